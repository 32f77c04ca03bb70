// Invoice numbering (see Numeracja.h).
#include "Numeracja.h"

#include "Formats.h"
#include "Pracownik.h"
#include "Query.h"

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

namespace {

// The pattern, the counter's next value, today and the initials, read once.
struct Dane
{
    QString wzor, dzis;
    Pracownik pracownik;
    int kolejny = 0;

    QString numer(int k) const
    {
        return numerFaktury(wzor, QString::number(k), dzis, pracownik.nazwisko, pracownik.imie);
    }
};

Dane dane(Database &db)
{
    Query firma(&db);
    firma.setSql(QStringLiteral("SELECT Ostatni_Numer_Faktury, Format_Numeru FROM Firma"));
    firma.open();
    Dane d;
    d.kolejny = Formats::toInteger(firma.field(QStringLiteral("Ostatni_Numer_Faktury")).asString()) + 1;
    d.wzor = firma.field(QStringLiteral("Format_Numeru")).asString();
    d.dzis = Formats::today();
    d.pracownik = Pracownik::biezacy(db);
    return d;
}

} // namespace

Numer nastepny(Database &db)
{
    const Dane d = dane(db);
    return {d.numer(d.kolejny), d.kolejny};
}

bool zajety(Database &db, const QString &numer)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT 1 FROM Faktury WHERE Numer_faktury = ? AND Rodzaj_faktury = 'FS' LIMIT 1"));
    q.bind(numer);
    q.open();
    return !q.isEmpty();
}

Numer wolny(Database &db)
{
    const Dane d = dane(db);
    Numer n{d.numer(d.kolejny), d.kolejny};
    // Each step passes a number some sales invoice has, so the walk ends.
    while (zajety(db, n.numer)) {
        const QString dalej = d.numer(n.kolejny + 1);
        if (dalej == n.numer)
            break;
        n = {dalej, n.kolejny + 1};
    }
    return n;
}

} // namespace Numeracja
