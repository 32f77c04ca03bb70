// Amount in words (see Slownie.h).
#include "Slownie.h"

namespace Slownie {

QString Liczba_na_Slowa(const QString &liczbaIn) { return liczbaIn; }

} // namespace Slownie
