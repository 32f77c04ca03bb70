// Money and the one computation of an invoice. Every expected figure is worked by hand
// from the VAT act's rules: a line's net is quantity × price rounded to the grosz, per rate
// the tax is the rate on the sum of the nets rounded (half a grosz up, away from zero for
// negatives, on the decimal value), the totals are the sums of the per-rate figures.
#include "Kwota.h"
#include "RachunekFaktury.h"
#include "Errors.h"

#include <gtest/gtest.h>

namespace {

using namespace RachunekFaktury;

Kwota k(const char *tekst) { return Kwota::zTekstu(QString::fromUtf8(tekst)); }
Dziesietna d(const char *tekst) { return Dziesietna::zTekstu(QString::fromUtf8(tekst)); }

TEST(Kwota, TypedTextsConvertExactlyAndHalvesRoundUpOnTheDecimal)
{
    const std::pair<const char *, const char *> cases[] = {
        {"2,50", "2,50"},        {"2.5", "2,50"},          {" 1 234,5 ", "1234,50"},
        {"1\u00A0234,56", "1234,56"}, {"0,575", "0,58"},   {"0,615", "0,62"},
        {"0,345", "0,35"},       {"9,995", "10,00"},       {"-1,005", "-1,01"},
        {"-0,004", "0,00"},      {"0,5749999", "0,57"},    {"+3", "3,00"},
        {",5", "0,50"},          {"9999999999999,99", "9999999999999,99"},
        {"1e3", "1000,00"},      {"2,5E-1", "0,25"},       {"0,0000000001", "0,00"},
        {"000,005", "0,01"},
    };
    for (const auto &[wpis, wynik] : cases)
        EXPECT_EQ(k(wpis).tekst(), QString::fromUtf8(wynik)) << wpis;
    for (const char *zly : {"", "abc", "1,2,3", "12a", "1e", "1e400", "10000000000000,00", "--1", ","})
        EXPECT_THROW(k(zly), ConversionError) << zly;
}

TEST(Kwota, ColumnValuesReadAsTheirFifteenDigitText)
{
    // Doubles as a REAL column holds them: each is the decimal its 15-digit text reads.
    EXPECT_EQ(Kwota::zDouble(2.5 * 23 / 100).grosze(), 58);         // 0,575
    EXPECT_EQ(Kwota::zDouble(0.5 + 0.5 * 23 / 100).grosze(), 62);   // 0,615
    EXPECT_EQ(Kwota::zDouble(9.995).grosze(), 1000);
    EXPECT_EQ(Kwota::zDouble(-1.005).grosze(), -101);
    EXPECT_EQ(Kwota::zDouble(0.1 + 0.2).grosze(), 30);
    EXPECT_EQ(Kwota::zDouble(9999999999999.99).grosze(), 999999999999999);
    // What is stored reads back the same amount.
    for (std::int64_t g : {std::int64_t(1), std::int64_t(-5), std::int64_t(123456789012345), std::int64_t(-999999999999999)})
        EXPECT_EQ(Kwota::zDouble(Kwota::zGroszy(g).naDouble()).grosze(), g);
    EXPECT_EQ(Kwota::zGroszy(-123456).tekstGrupowany(), QStringLiteral("-1\u00A0234,56"));
    EXPECT_EQ(Kwota::zGroszy(-5).xml(), QStringLiteral("-0.05"));
    EXPECT_EQ(Dziesietna::zDouble(0.12345678).tekst(), QStringLiteral("0,12345678"));
    EXPECT_EQ(d("288,520000").tekst(2), QStringLiteral("288,52"));
}

// The table of half-grosz cases through the one computation.
TEST(RachunekFaktury, HalfGroszCasesRoundUp)
{
    struct Przypadek
    {
        const char *ilosc, *cena;
        int stawka;
        const char *netto, *vat, *brutto;
    };
    const Przypadek cases[] = {
        {"1", "2,50", 23, "2,50", "0,58", "3,08"},      // 0,575
        {"1", "1,50", 7, "1,50", "0,11", "1,61"},       // 0,105
        {"1", "0,50", 3, "0,50", "0,02", "0,52"},       // 0,015
        {"1", "9,995", 0, "10,00", "0,00", "10,00"},    // a price of 9,995
        {"-1", "1,005", 0, "-1,01", "0,00", "-1,01"},   // a return
        {"3", "0,335", 23, "1,01", "0,23", "1,24"},     // 1,005 → 1,01; 0,2323
        {"-2", "2,50", 23, "-5,00", "-1,15", "-6,15"},
        {"2,5", "0,10000001", 8, "0,25", "0,02", "0,27"}, // 0,250000025; 0,02
        {"0,000001", "99999999,99999999", 23, "100,00", "23,00", "123,00"},
    };
    for (const Przypadek &c : cases) {
        const WartosciLinii w = linia(d(c.ilosc), d(c.cena), c.stawka);
        EXPECT_EQ(w.netto, k(c.netto)) << c.ilosc << " x " << c.cena;
        EXPECT_EQ(w.vat, k(c.vat)) << c.ilosc << " x " << c.cena;
        EXPECT_EQ(w.brutto, k(c.brutto)) << c.ilosc << " x " << c.cena;
    }
    // From gross: 10,00 at 8 % holds 0,7407… of tax → 0,74, net 9,26.
    const WartosciLinii zBrutto = liniaOdBrutto(k("10,00"), 8);
    EXPECT_EQ(zBrutto.vat, k("0,74"));
    EXPECT_EQ(zBrutto.netto, k("9,26"));
}

struct Wiersz
{
    const char *ilosc, *cena;
    int stawka;
};

Sumy faktura(const QList<Wiersz> &wiersze)
{
    QList<Linia> linie;
    for (const Wiersz &w : wiersze)
        linie << Linia{Stawka{w.stawka}, linia(d(w.ilosc), d(w.cena), w.stawka).netto};
    return policz(linie);
}

// The review's first invoice: 6 × 220,25 at 3 %, 130,45 at 5 %, 6 × 9,25 at 5 %.
// By hand: 3 %: 1 321,50, tax 39,645 → 39,65, gross 1 361,15; 5 %: 130,45 + 55,50 =
// 185,95, tax 9,2975 → 9,30, gross 195,25; totals 1 507,45 + 48,95 = 1 556,40.
TEST(RachunekFaktury, ThreeLinesAtTwoRates)
{
    const Sumy s = faktura({{"6", "220,25", 3}, {"1", "130,45", 5}, {"6", "9,25", 5}});
    ASSERT_EQ(s.stawki.size(), 2);
    EXPECT_EQ(s.stawki[0].stawka.procent, 5);
    EXPECT_EQ(s.stawki[0].netto, k("185,95"));
    EXPECT_EQ(s.stawki[0].vat, k("9,30"));
    EXPECT_EQ(s.stawki[0].brutto, k("195,25"));
    EXPECT_EQ(s.stawki[1].stawka.procent, 3);
    EXPECT_EQ(s.stawki[1].netto, k("1321,50"));
    EXPECT_EQ(s.stawki[1].vat, k("39,65"));
    EXPECT_EQ(s.stawki[1].brutto, k("1361,15"));
    EXPECT_EQ(s.netto, k("1507,45"));
    EXPECT_EQ(s.vat, k("48,95"));
    EXPECT_EQ(s.brutto, k("1556,40"));
}

// Ten lines at seven rates. By hand: 23 %: 0,02 + 0,02 + 0,99 = 1,03, tax 0,2369 → 0,24;
// 22 %: 3 × 2,50 = 7,50, 1,65; 8 %: 0,30 + 0,30 = 0,60, 0,048 → 0,05; 7 %: 4,86, 0,3402 →
// 0,34; 5 %: 4 × 2,50 = 10,00, 0,50; 4 %: 2 × 5,00 = 10,00, 0,40; 3 %: 8 × 1,25 = 10,00,
// 0,30. Net 43,99, tax 3,48, gross 47,47; the 8 % and 7 % group's tax (P_14_2) 0,39.
// Rounding every line's tax first gives 47,45 and 0,38.
TEST(RachunekFaktury, TenLinesAtSevenRates)
{
    const Sumy s = faktura({{"1", "0,02", 23}, {"1", "0,02", 23}, {"1", "0,99", 23}, {"3", "2,50", 22},
                            {"1", "0,30", 8}, {"1", "0,30", 8}, {"1", "4,86", 7}, {"4", "2,50", 5},
                            {"2", "5,00", 4}, {"8", "1,25", 3}});
    ASSERT_EQ(s.stawki.size(), 7);
    QStringList kolejnosc;
    Kwota grupa2;
    for (const SumaStawki &st : s.stawki) {
        kolejnosc << st.stawka.kod();
        if (st.stawka.procent == 8 || st.stawka.procent == 7)
            grupa2 += st.vat;
        EXPECT_EQ(st.brutto, st.netto + st.vat);
    }
    EXPECT_EQ(kolejnosc, (QStringList{"23", "22", "8", "7", "5", "4", "3"}));
    EXPECT_EQ(s.stawki[0].vat, k("0,24"));
    EXPECT_EQ(s.stawki[2].vat, k("0,05"));
    EXPECT_EQ(grupa2, k("0,39"));
    EXPECT_EQ(s.netto, k("43,99"));
    EXPECT_EQ(s.vat, k("3,48"));
    EXPECT_EQ(s.brutto, k("47,47"));
}

// A car used also privately: the deductible half of each rate's tax, halves up.
TEST(RachunekFaktury, HalfOfTheTaxPerRate)
{
    Sumy s = faktura({{"1", "100,00", 23}});
    EXPECT_EQ(polowaPodatku(s), k("11,50"));
    s = faktura({{"1", "2,50", 23}, {"1", "1,50", 7}}); // 0,58 → 0,29; 0,11 → 0,055 → 0,06
    EXPECT_EQ(polowaPodatku(s), k("0,35"));
}

} // namespace
