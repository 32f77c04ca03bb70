// Money and exact decimals (see Kwota.h).
#include "Kwota.h"

#include "Errors.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A 128-bit signed integer for every intermediate value, so a product such as grosze times 10^-8
// units, or a 30-digit text, is range-checked before it is narrowed to 64 bits.
__extension__ typedef __int128 Szeroka;

// The no-break space that grupuj writes between thousands; przeczytaj accepts it, a plain space
// and U+202F as group separators.
const QChar kOdstepGrup(0x00A0);

// A text as a message quotes it: a long one (a pasted page) is cut.
QString cytat(const QString &tekst)
{
    const int kPokazane = 40;
    return QLatin1Char('\'') + (tekst.size() > kPokazane ? tekst.left(kPokazane) + QChar(0x2026) : tekst)
           + QLatin1Char('\'');
}

[[noreturn]] void zlaLiczba(const QString &tekst)
{
    throw ConversionError(QStringLiteral("%1 nie jest poprawną wartością liczbową.").arg(cytat(tekst)));
}

[[noreturn]] void zaDuza(const QString &tekst)
{
    throw ConversionError(QStringLiteral("Wartość %1 jest za duża: program przyjmuje najwyżej "
                                         "9 999 999 999 999,99.")
                              .arg(cytat(tekst)));
}

constexpr Szeroka potega10(int n)
{
    Szeroka p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// a / b, halves away from zero (b > 0).
Szeroka podzielZaokraglij(Szeroka a, Szeroka b)
{
    // C++ division truncates toward zero, so q is rounded toward zero and r carries a's sign;
    // twice |r| reaching b means half or more. 575 / 10 gives q 57, r 5, and 10 ≥ 10, so 58; -7 /
    // 2 gives q -3, r -1, and 2 ≥ 2, so -4.
    const Szeroka q = a / b;
    const Szeroka r = a % b;
    const Szeroka r2 = (r < 0 ? -r : r) * 2;
    if (r2 >= b)
        return a < 0 ? q - 1 : q + 1;
    return q;
}

// The value of a decimal text in units of 10^-miejsc, halves away from zero: an optional
// sign, digits with group separators between them, a decimal comma or point, and an
// exponent ("1e3", as the number fields let through).
Szeroka przeczytaj(const QString &wejscie, int miejsc)
{
    const QString t = wejscie.trimmed();
    // Any index at or past the end reads as not a digit, so the lookahead at i + 1 needs no bound
    // check.
    const auto cyfra = [&t](int i) { return i < t.size() && t.at(i).unicode() >= '0' && t.at(i).unicode() <= '9'; };
    int i = 0;
    bool ujemna = false;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
        ujemna = t.at(i) == QLatin1Char('-');
        ++i;
    }
    // Integer and fractional digits go into one string; poPrzecinku counts the fractional ones, so
    // the value is cyfry × 10^-poPrzecinku.
    QString cyfry;
    int poPrzecinku = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (cyfra(i))
            cyfry += c;
        else if ((c == QLatin1Char(' ') || c == kOdstepGrup || c == QChar(0x202F)) && !cyfry.isEmpty()
                 && cyfra(i - 1) && cyfra(i + 1))
            continue; // a group separator stands between digits
        else
            break;
    }
    // Only one separator is read: "1.234,5" reads "1" and ".234", and the leftover ",5" fails the
    // end check.
    if (i < t.size() && (t.at(i) == QLatin1Char(',') || t.at(i) == QLatin1Char('.'))) {
        for (++i; cyfra(i); ++i, ++poPrzecinku)
            cyfry += t.at(i);
    }
    if (cyfry.isEmpty())
        zlaLiczba(wejscie);
    if (i < t.size() && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        ++i;
        bool minus = false;
        if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
            minus = t.at(i++) == QLatin1Char('-');
        if (!cyfra(i))
            zlaLiczba(wejscie);
        int wykladnik = 0;
        for (; cyfra(i); ++i)
            wykladnik = qMin(wykladnik * 10 + (t.at(i).unicode() - '0'), 1000);
        poPrzecinku += minus ? wykladnik : -wykladnik;
    }
    if (i != t.size())
        zlaLiczba(wejscie);
    // Leading zeros say nothing; what is left must fit.
    int start = 0;
    // At least one digit stays, so "000" becomes "0"; stripping keeps "0001" from counting against
    // the 30-digit limit.
    while (start < cyfry.size() - 1 && cyfry.at(start) == QLatin1Char('0'))
        ++start;
    cyfry = cyfry.mid(start);
    // The places the digits shift left to land in units of 10^-miejsc. "12,345" with miejsc 2 has
    // cyfry "12345" and poPrzecinku 3, so -1; the first four digits give 1234, and the dropped '5'
    // rounds it to 1235.
    const int przesuniecie = miejsc - poPrzecinku;
    if (int(cyfry.size()) + przesuniecie > 30)
        zaDuza(wejscie);
    Szeroka wartosc = 0;
    const int bierzemy = przesuniecie >= 0 ? int(cyfry.size()) : int(cyfry.size()) + przesuniecie;
    for (int k = 0; k < bierzemy; ++k)
        wartosc = wartosc * 10 + (cyfry.at(k).unicode() - '0');
    if (przesuniecie > 0)
        wartosc *= potega10(przesuniecie);
    else if (bierzemy >= 0 && bierzemy < cyfry.size() && cyfry.at(bierzemy) >= QLatin1Char('5'))
        wartosc += 1; // half a unit and more rounds up
    return ujemna ? -wartosc : wartosc;
}

// A double as its 15 significant digits read, in units of 10^-miejsc, halves away from zero.
Szeroka zDouble15(double v, int miejsc)
{
    if (!std::isfinite(v))
        throw ConversionError(QStringLiteral("Wartość nie jest liczbą skończoną."));
    if (v == 0)
        return 0;
    char bufor[40];
    // "%.14e" gives one digit, a point and 14 more (15 significant digits) and a signed exponent.
    // 0,575 prints "5.75000000000000e-01": mantysa 575000000000000, exponent -1, miejsc 2, so
    // przesuniecie is -13 and 57,5 rounds to 58.
    std::snprintf(bufor, sizeof bufor, "%.14e", std::fabs(v));
    // bufor: d.dddddddddddddde[+-]XX
    Szeroka mantysa = 0;
    const char *p = bufor;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            mantysa = mantysa * 10 + (*p - '0');
    const int wykladnik = *p == 'e' ? std::atoi(p + 1) : 0;
    const int przesuniecie = wykladnik - 14 + miejsc;
    Szeroka w = 0;
    if (przesuniecie >= 0) {
        if (przesuniecie > 20)
            throw ConversionError(QStringLiteral("Wartość %1 jest za duża.").arg(v));
        w = mantysa * potega10(przesuniecie);
    } else if (-przesuniecie <= 30) {
        w = podzielZaokraglij(mantysa, potega10(-przesuniecie));
    }
    return v < 0 ? -w : w;
}

std::int64_t doKwoty(Szeroka grosze, const QString &tekst)
{
    // Checked while the value is still 128-bit, so the narrowing cast never wraps; tekst only
    // fills the message.
    if (grosze > Kwota::kNajwiecej || grosze < -Kwota::kNajwiecej)
        zaDuza(tekst);
    return std::int64_t(grosze);
}

QString grupuj(const QString &cyfry)
{
    QString out;
    const int n = cyfry.size();
    for (int i = 0; i < n; ++i) {
        // A separator goes before each digit that has a multiple of three digits after it:
        // "1234567" gives "1 234 567".
        if (i > 0 && (n - i) % 3 == 0)
            out.append(kOdstepGrup);
        out.append(cyfry.at(i));
    }
    return out;
}

QString tekstKwoty(std::int64_t grosze, bool grupowany, QChar przecinek)
{
    const std::int64_t a = grosze < 0 ? -grosze : grosze;
    const QString calosc = QString::number(a / 100);
    // The sign comes from grosze, not from the zloty part, so -5 grosze prints "-0,05"; the grosze
    // are padded to two digits.
    return (grosze < 0 ? QStringLiteral("-") : QString()) + (grupowany ? grupuj(calosc) : calosc)
           + przecinek + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

Kwota Kwota::zTekstu(const QString &tekst) { return Kwota(doKwoty(przeczytaj(tekst, 2), tekst)); }

Kwota Kwota::zDouble(double wartosc)
{
    return Kwota(doKwoty(zDouble15(wartosc, 2), QString::number(wartosc, 'g', 15)));
}

double Kwota::naDouble() const { return double(m_grosze) / 100; }

QString Kwota::tekst() const { return tekstKwoty(m_grosze, false, QLatin1Char(',')); }
QString Kwota::tekstGrupowany() const { return tekstKwoty(m_grosze, true, QLatin1Char(',')); }
QString Kwota::xml() const { return tekstKwoty(m_grosze, false, QLatin1Char('.')); }

// 1999 grosze at 23 per cent: 45977 / 100 is 459,77, which rounds to 460 grosze.
Kwota Kwota::procent(int procent) const
{
    return Kwota(std::int64_t(podzielZaokraglij(Szeroka(m_grosze) * procent, 100)));
}

Kwota Kwota::czesc(std::int64_t licznik, std::int64_t mianownik) const
{
    return Kwota(std::int64_t(podzielZaokraglij(Szeroka(m_grosze) * licznik, mianownik)));
}

// d is in units of 10^-8, so the 128-bit product is divided by kSkala: 10000 grosze × 0,5
// (50000000 units) gives 5000 grosze.
Kwota Kwota::razy(const Dziesietna &d) const
{
    const Szeroka w = podzielZaokraglij(Szeroka(m_grosze) * d.jednostki(), Dziesietna::kSkala);
    return Kwota(doKwoty(w, tekst()));
}

// Reads in units of 10^-8 and compares the magnitude with 10^(kMiejsc + 11) before narrowing to 64
// bits.
Dziesietna Dziesietna::zTekstu(const QString &tekst)
{
    const Szeroka w = przeczytaj(tekst, kMiejsc);
    if (w > potega10(kMiejsc + 11) || w < -potega10(kMiejsc + 11))
        zaDuza(tekst);
    return Dziesietna(std::int64_t(w));
}

Dziesietna Dziesietna::zDouble(double wartosc)
{
    const Szeroka w = zDouble15(wartosc, kMiejsc);
    if (w > potega10(kMiejsc + 11) || w < -potega10(kMiejsc + 11))
        zaDuza(QString::number(wartosc, 'g', 15));
    return Dziesietna(std::int64_t(w));
}

double Dziesietna::naDouble() const
{
    // Through the text, so the double is the one nearest the decimal.
    return tekst().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

QString Dziesietna::tekst(int najmniej) const
{
    const std::int64_t a = m_jednostki < 0 ? -m_jednostki : m_jednostki;
    // The eight fractional digits are zero-padded, then trailing zeros are cut down to najmniej:
    // 250000000 units give "2,5" with 0 and "2,50" with 2, and a whole 2 prints "2" with no comma.
    QString ulamek = QStringLiteral("%1").arg(a % kSkala, kMiejsc, 10, QLatin1Char('0'));
    while (ulamek.size() > najmniej && ulamek.endsWith(QLatin1Char('0')))
        ulamek.chop(1);
    QString out = (m_jednostki < 0 ? QStringLiteral("-") : QString()) + QString::number(a / kSkala);
    if (!ulamek.isEmpty())
        out += QLatin1Char(',') + ulamek;
    return out;
}

// The product of two 10^-8 values is in 10^-16, so dividing by 10^14 gives grosze: 300000000 ×
// 199900000 / 10^14 is 599,7, rounded to 600 grosze.
Kwota iloczyn(const Dziesietna &ilosc, const Dziesietna &cena)
{
    // Units of 10^-16 to grosze.
    const Szeroka w = podzielZaokraglij(Szeroka(ilosc.jednostki()) * cena.jednostki(), potega10(14));
    if (w > Kwota::kNajwiecej || w < -Kwota::kNajwiecej)
        zaDuza(ilosc.tekst() + QStringLiteral(" × ") + cena.tekst());
    return Kwota::zGroszy(std::int64_t(w));
}
