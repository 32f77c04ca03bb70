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
        linie << Linia{Stawka::zProcentu(w.stawka), linia(d(w.ilosc), d(w.cena), w.stawka).netto, {}};
    return policz(linie);
}

// The review's first invoice: 6 × 220,25 at 3 %, 130,45 at 5 %, 6 × 9,25 at 5 %.
// By hand: 3 %: 1 321,50, tax 39,645 → 39,65, gross 1 361,15; 5 %: 130,45 + 55,50 =
// 185,95, tax 9,2975 → 9,30, gross 195,25; totals 1 507,45 + 48,95 = 1 556,40.
TEST(RachunekFaktury, ThreeLinesAtTwoRates)
{
    const Sumy s = faktura({{"6", "220,25", 3}, {"1", "130,45", 5}, {"6", "9,25", 5}});
    ASSERT_EQ(s.stawki.size(), 2);
    EXPECT_EQ(s.stawki[0].stawka.procent(), 5);
    EXPECT_EQ(s.stawki[0].netto, k("185,95"));
    EXPECT_EQ(s.stawki[0].vat, k("9,30"));
    EXPECT_EQ(s.stawki[0].brutto, k("195,25"));
    EXPECT_EQ(s.stawki[1].stawka.procent(), 3);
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
        kolejnosc << st.stawka.kod;
        if (st.stawka.procent() == 8 || st.stawka.procent() == 7)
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

// Rate codes as typed, stored or read from a file, and what each carries: the values of
// the structure's P_12, a bare 0 as "0 KR" (the only zero rate of earlier versions).
TEST(RachunekFaktury, RateCodes)
{
    const std::pair<const char *, const char *> cases[] = {
        {"23", "23"},   {" 8% ", "8"},      {"0", "0 KR"},  {"0%", "0 KR"},  {"0 kr", "0 KR"},
        {"0% WDT", "0 WDT"}, {"0ex", "0 EX"}, {"ZW", "zw"}, {"oo", "oo"},     {"np i", "np I"},
        {"NP II", "np II"}, {"12", "12"},   {"", ""},       {"abc", ""},     {"-5", ""},
        {"100", ""},    {"np III", ""},     {"0 XX", ""}};
    for (const auto &[tekst, kod] : cases)
        EXPECT_EQ(Stawka::normalizuj(QString::fromUtf8(tekst)), QString::fromUtf8(kod)) << tekst;
    struct Kod
    {
        const char *kod;
        int procent, podatek;
        bool fa3;
        const char *tekst;
    };
    const Kod kody[] = {{"23", 23, 23, true, "23%"},     {"0 KR", 0, 0, true, "0% KR"},
                        {"0 WDT", 0, 0, true, "0% WDT"}, {"zw", -1, 0, true, "zw"},
                        {"oo", -1, 0, true, "oo"},       {"np II", -1, 0, true, "np II"},
                        {"12", 12, 12, false, "12%"}};
    for (const Kod &k : kody) {
        const Stawka s{QString::fromUtf8(k.kod)};
        EXPECT_EQ(s.procent(), k.procent) << k.kod;
        EXPECT_EQ(s.procentPodatku(), k.podatek) << k.kod;
        EXPECT_EQ(s.zFa3(), k.fa3) << k.kod;
        EXPECT_EQ(s.tekst(), QString::fromUtf8(k.tekst)) << k.kod;
    }
}

// Lines at codes without tax: each code is a row of its own with tax 0, in the order of the
// structure (percents first, then 0 KR, 0 WDT, 0 EX, zw, oo, np I, np II); an older percent
// (12) between 23 and 8. By hand: 23 %: 100,00 → 23,00; 12 %: 10,00 → 1,20; the rest net only.
TEST(RachunekFaktury, CodesWithoutTaxAreRowsOfTheirOwn)
{
    const auto l = [](const char *kod, const char *netto) { return Linia{Stawka{QString::fromUtf8(kod)}, k(netto), {}}; };
    const Sumy s = policz({l("np II", "7,00"), l("zw", "50,00"), l("oo", "1000,00"), l("0 WDT", "3,00"),
                           l("23", "100,00"), l("0 KR", "4,00"), l("zw", "25,50"), l("12", "10,00"),
                           l("0 EX", "5,00"), l("np I", "6,00")});
    QStringList kolejnosc;
    for (const SumaStawki &st : s.stawki)
        kolejnosc << st.stawka.kod;
    EXPECT_EQ(kolejnosc, (QStringList{"23", "12", "0 KR", "0 WDT", "0 EX", "zw", "oo", "np I", "np II"}));
    EXPECT_EQ(s.stawki[5].netto, k("75,50"));
    EXPECT_EQ(s.stawki[5].vat, Kwota());
    EXPECT_EQ(s.stawki[6].brutto, k("1000,00"));
    EXPECT_EQ(s.netto, k("1210,50"));
    EXPECT_EQ(s.vat, k("24,20"));
    EXPECT_EQ(s.brutto, k("1234,70"));
}

// A gross-priced invoice (art. 106e ust. 7 and 8): per rate the tax is the sum of the gross
// values × rate / (100 + rate), rounded half up; the net is the rest. By hand:
// 23 %: 288,52 l × 6,49 = 1 872,4948 → 1 872,49; + 10,00 = 1 882,49; tax
// 1 882,49 × 23 / 123 = 352,0103... → 352,01; net 1 530,48.
// 8 %: three lines of 1,00: gross 3,00; tax 3,00 × 8 / 108 = 0,2222... → 0,22; net 2,78 (each
// line's own tax, 0,0740... → 0,07, would add up to 0,21).
// zw: 12,34, tax 0.
TEST(RachunekFaktury, FromGrossPerRate)
{
    const auto l = [](const char *ilosc, const char *cena, const char *kod) {
        const Stawka s{QString::fromUtf8(kod)};
        const WartosciLinii w = linia(d(ilosc), d(cena), s, Metoda::OdBrutto);
        return Linia{s, w.netto, w.brutto};
    };
    const Sumy s = policz({l("288,52", "6,49", "23"), l("1", "10,00", "23"), l("1", "1,00", "8"),
                           l("1", "1,00", "8"), l("1", "1,00", "8"), l("1", "12,34", "zw")},
                          Metoda::OdBrutto);
    ASSERT_EQ(s.stawki.size(), 3);
    EXPECT_EQ(s.stawki[0].brutto, k("1882,49"));
    EXPECT_EQ(s.stawki[0].vat, k("352,01"));
    EXPECT_EQ(s.stawki[0].netto, k("1530,48"));
    EXPECT_EQ(s.stawki[1].brutto, k("3,00"));
    EXPECT_EQ(s.stawki[1].vat, k("0,22"));
    EXPECT_EQ(s.stawki[1].netto, k("2,78"));
    EXPECT_EQ(s.stawki[2].vat, Kwota());
    EXPECT_EQ(s.stawki[2].netto, k("12,34"));
    EXPECT_EQ(s.brutto, k("1897,83"));
    EXPECT_EQ(s.vat, k("352,23"));
    EXPECT_EQ(metoda(nazwa(Metoda::OdBrutto)), Metoda::OdBrutto);
    EXPECT_EQ(metoda(QString()), Metoda::OdNetto);
}

// Quantities take six decimals and no 16-bit limit, prices eight; more, or a negative or
// malformed text, is refused naming the field.
TEST(RachunekFaktury, TypedQuantitiesAndPrices)
{
    EXPECT_EQ(ilosc(QStringLiteral("288,52"), QStringLiteral("Ilość")).tekst(), QStringLiteral("288,52"));
    EXPECT_EQ(ilosc(QStringLiteral("4001,490000"), QStringLiteral("Ilość")).tekst(), QStringLiteral("4001,49"));
    EXPECT_EQ(ilosc(QStringLiteral("40000"), QStringLiteral("Ilość")).tekst(), QStringLiteral("40000"));
    EXPECT_EQ(ilosc(QStringLiteral("0,000001"), QStringLiteral("Ilość")).jednostki(), 100);
    EXPECT_EQ(cena(QStringLiteral("0,12345678"), QStringLiteral("Cena")).tekst(), QStringLiteral("0,12345678"));
    for (const char *zla : {"0,0000001", "-1", "abc", "", "1000000000"})
        EXPECT_THROW(ilosc(QString::fromUtf8(zla), QStringLiteral("Ilość")), ConversionError) << zla;
    EXPECT_THROW(cena(QStringLiteral("1,123456789"), QStringLiteral("Cena")), ConversionError);
    // 288,52 l at 6,49 zł: 1 872,4948 → 1 872,49 net; its tax 430,6727 → 430,67.
    const WartosciLinii w = linia(d("288,52"), d("6,49"), Stawka{QStringLiteral("23")}, Metoda::OdNetto);
    EXPECT_EQ(w.netto, k("1872,49"));
    EXPECT_EQ(w.vat, k("430,67"));
}

} // namespace
