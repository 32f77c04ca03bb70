// No description compiled in: the program that makes it, and a build that cannot run it
// (a cross-compilation), make the newest schema in memory when they check a file.
#include "WzorSchematu.h"

QByteArrayView WzorSchematu::opisWbudowany() { return {}; }
