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
    // "7" becomes "007" and "42" becomes "042"; longer numbers stay as they are.
    if (n.size() == 1)
        n.prepend(QStringLiteral("00"));
    else if (n.size() == 2)
        n.prepend(QLatin1Char('0'));
    const QString inicjaly = (nazwisko.left(1) + imie.left(1)).toUpper();
    // The whole pattern is uppercased, literal text too: "fv/[nnn]/[mm]" with running number 7 in
    // March gives "FV/007/03".
    QString wynik = wzor.toUpper();
    wynik.replace(QStringLiteral("[NNN]"), n);
    // dzis is yyyy-mm-dd: characters 0 to 3 are the year, 5 and 6 the month.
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

// The series of invoices, or of corrections (their own counter and pattern).
Dane dane(Database &db, bool korekty = false)
{
    Query firma(&db);
    firma.setSql(korekty ? QStringLiteral("SELECT Ostatni_Numer_Korekty AS Licznik, Format_Numeru_Korekty AS Wzor FROM Firma")
                         : QStringLiteral("SELECT Ostatni_Numer_Faktury AS Licznik, Format_Numeru AS Wzor FROM Firma"));
    firma.open();
    Dane d;
    // The counter holds the last number given, so the next is one more.
    d.kolejny = Formats::toInteger(firma.field(QStringLiteral("Licznik")).asString()) + 1;
    d.wzor = firma.field(QStringLiteral("Wzor")).asString();
    // Only the corrections' pattern falls back to the default; an empty invoice pattern stays
    // empty.
    if (korekty && d.wzor.trimmed().isEmpty())
        d.wzor = kDomyslnyWzorKorekty;
    d.dzis = Formats::today();
    d.pracownik = Pracownik::biezacy(db);
    return d;
}

} // namespace

Numer nastepny(Database &db, bool korekta)
{
    const Dane d = dane(db, korekta);
    return {d.numer(d.kolejny), d.kolejny};
}

bool zajety(Database &db, const QString &numer)
{
    Query q(&db);
    // Only sales invoices ('FS') count, so a purchase with the same number does not block it.
    q.setSql(QStringLiteral("SELECT 1 FROM Faktury WHERE Numer_faktury = ? AND Rodzaj_faktury = 'FS' LIMIT 1"));
    q.bind(numer);
    q.open();
    return !q.isEmpty();
}

Numer wolny(Database &db, bool korekta)
{
    const Dane d = dane(db, korekta);
    Numer n{d.numer(d.kolejny), d.kolejny};
    // Each step passes a number some sales invoice has, so the walk ends.
    while (zajety(db, n.numer)) {
        const QString dalej = d.numer(n.kolejny + 1);
        // A pattern whose text does not change with the counter ends the walk here.
        if (dalej == n.numer)
            break;
        n = {dalej, n.kolejny + 1};
    }
    return n;
}

} // namespace Numeracja
