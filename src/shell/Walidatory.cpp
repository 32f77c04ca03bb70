// Identifier checks (see Walidatory.h).
#include "Walidatory.h"

namespace Walidatory {

int AnalizaNIP(const QString &) { return 0; }
int AnalizaREGON(const QString &) { return 0; }
bool TestIBAN(const QString &) { return true; }
bool Czy_same_cyfry(const QString &) { return true; }

} // namespace Walidatory
