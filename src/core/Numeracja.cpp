// Invoice numbering (see Numeracja.h).
#include "Numeracja.h"

namespace Numeracja {

QString numerFaktury(const QString &wzor, const QString &numer, const QString &dzis,
                     const QString &nazwisko, const QString &imie)
{
    QString n = numer;
    if (n.size() == 1)
        n.prepend(QStringLiteral("00"));
    else if (n.size() == 2)
        n.prepend(QLatin1Char('0'));
    const QString inicjaly = (nazwisko.left(1) + imie.left(1)).toUpper();
    QString wynik = wzor.toUpper();
    wynik.replace(QStringLiteral("[NNN]"), n);
    wynik.replace(QStringLiteral("[RRRR]"), dzis.mid(0, 4));
    wynik.replace(QStringLiteral("[MM]"), dzis.mid(5, 2));
    wynik.replace(QStringLiteral("[IN]"), inicjaly);
    return wynik;
}

} // namespace Numeracja
