// The 2026 invoice model in FA(3) files: rate codes (0 KR, 0 WDT, 0 EX, zw with its legal
// basis, oo, np I and np II), fractional quantities, lines of a value only and gross-priced
// invoices. The files of others in the shared examples import with the figures they carry
// (read from each file by hand) or are refused with their reason; each case of our own is
// exported, checked against the schema with xmllint, imported into a second data folder
// and compared value by value.
#include "support/Odczyt.h"
#include "support/NaglowekTestowy.h"
#include "support/Procesy.h"

#include "Database.h"
#include "Errors.h"
#include "KsefFa3.h"
#include "Query.h"
#include "RachunekFaktury.h"
#include "SumyFaktury.h"
#include "ZapisFaktury.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kKsef = QStringLiteral(TALVENA_KSEF_DIR);
// The FA(3) files written by others, kept with the tests.
QString przyklady() { return QStringLiteral(TALVENA_TESTS_DIR "/invoices/przyklady_fa3/"); }

using Odczyt::firma;
using Odczyt::stawki;
using Odczyt::wiersze;

// --- The shared examples ---------------------------------------------------------------

TEST(KodyStawek, TheSharedExamplesImportWithTheirFiguresOrAreRefusedWithTheirReason)
{
    const QString katalog = przyklady();
    ASSERT_TRUE(QDir(katalog).exists()) << katalog.toStdString();
    struct Przypadek
    {
        const char *plik;
        const char *nip;    // the company: the file's buyer
        const char *wynik;  // the stored figures, or a part of the refusal
        bool przyjety;
    };
    // Figures as each file gives them in P_13_x / P_14_x / P_15 (for a correction the
    // differences, for an advance the advance, for a final invoice what remains to pay).
    const Przypadek przypadki[] = {
        {"KSEF_01_VAT_STANDARD.xml", "1111111111", "23 4065,04 934,96 = 5000,00", true},
        {"KSEF_02_KOR.xml", "1111111111", "23 -406,50 -93,50 = -500,00", true},
        {"KSEF_03_ZAL.xml", "1111111111", "23 40650,41 9349,59 = 50000,00", true},
        {"KSEF_04_UPR.xml", "1111111111", "23 300,00 69,00 = 369,00", true},
        // In euro to a German buyer: not a purchase of the company (see WalutyTest for its sale).
        {"KSEF_05_WDT.xml", "1111111111", "Nabywca na fakturze (GERMAN ELECTRONICS GmbH) nie ma numeru NIP", false},
        // In dollars, the figures in the currency as its sums give them: the export's net
        // stands in the intra-EU field P_13_6_2, so export (P_13_6_3) is 0 (with a warning).
        {"KSEF_06_EXP.xml", "1111111111", "0 EX 0,00 0,00 = 15000,00", true},
        {"KSEF_07_KOR_ZAL_A.xml", "1111111111", "23 -8130,08 -1869,92 = -10000,00", true},
        {"KSEF_08_KOR_ZAL_B.xml", "1111111111", "23 -32520,33 -7479,67; 8 37037,04 2962,96 = 0,00", true},
        {"KSEF_09_ROZ_A.xml", "1111111111", "8 185185,19 14814,81 = 200000,00", true},
        {"KSEF_10_ROZ_B.xml", "1111111111", "8 184259,26 14740,74 = 199000,00", true},
        {"KSEF_11_KOR_ROZ_A.xml", "1111111111", "8 -9259,26 -740,74 = -10000,00", true},
        {"KSEF_12_KOR_ROZ_B.xml", "1111111111", "8 -4629,63 -370,37 = -5000,00", true},
        // The invoice number (23 characters) is longer than the column holds today.
        // 2,91 + 0,67 + 17,29 + 1,39 + 69,96 + 3,50 = 95,72 (P_15).
        {"b-discount-invoice.xml", "2222222222", "23 2,91 0,67; 8 17,29 1,39; 5 69,96 3,50 = 95,72", true},
        {"b-invoice-exempt.xml", "1111111111", "zw 200,00 0,00 = 200,00", true},
        {"b-invoice-foreign-currency.xml", "1111111111", "Nabywca na fakturze (German Client GmbH) nie ma numeru NIP", false},
        {"b-invoice-prices-include-vat.xml", "1111111111", "23 28,46 6,54 = 35,00", true},
        // The buyer has an EU VAT number, no NIP: not a purchase of the company.
        {"b-invoice-reverse-charge.xml", "1111111111", "Nabywca na fakturze (EU Business GmbH) nie ma numeru NIP", false},
        {"b-invoice-standard.xml", "1111111111", "23 1000,00 230,00; 8 750,00 60,00 = 2040,00", true},
        {"b-invoice-with-spaces.xml", "2222222222", "23 385,00 88,55 = 473,55", true},
        {"b-long-invoice.xml", "2222222222", "23 4,84 1,11; 8 43,85 3,51; 5 853,96 42,70 = 949,97", true},
        {"b-no-unit-price.xml", "9876543210", "23 3244,70 746,28 = 3990,98", true},
    };
    ASSERT_EQ(QDir(katalog).entryList({QStringLiteral("*.xml")}).size(), int(std::size(przypadki)));
    QTemporaryDir dir;
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.plik);
        Database db;
        db.create(dir.filePath(QString::fromUtf8(p.plik) + QStringLiteral(".mdb")));
        firma(db, QString::fromUtf8(p.nip));
        if (!p.przyjety) {
            try {
                KsefFa3::importuj(db, katalog + QString::fromUtf8(p.plik));
                ADD_FAILURE() << "imported";
            } catch (const Error &e) {
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(p.wynik))) << e.message().toStdString();
            }
            EXPECT_EQ(wiersze(db, QStringLiteral("SELECT count(*) FROM Faktury")), QStringList{QStringLiteral("0")});
            continue;
        }
        KsefFa3::Import i;
        try {
            i = KsefFa3::importuj(db, katalog + QString::fromUtf8(p.plik));
        } catch (const Error &e) {
            ADD_FAILURE() << e.message().toStdString();
            continue;
        }
        EXPECT_EQ(stawki(db, i.id), QString::fromUtf8(p.wynik)) << i.ostrzezenie.toStdString();
    }
}

// What the examples carry beyond their sums: the exemption's basis, a gross-priced
// invoice's method and gross values, fractional quantities kept.
TEST(KodyStawek, TheExamplesKeepBasisMethodAndQuantities)
{
    const QString katalog = przyklady();
    ASSERT_TRUE(QDir(katalog).exists()) << katalog.toStdString();
    QTemporaryDir dir;
    Database db;
    db.create(dir.filePath(QStringLiteral("a.mdb")));
    firma(db, QStringLiteral("1111111111"));
    const qint64 zw = KsefFa3::importuj(db, katalog + QStringLiteral("b-invoice-exempt.xml")).id;
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Zwolnienie_podstawa, Zwolnienie_tekst, Metoda FROM Faktury "
                                         "WHERE ID_Faktury = %1").arg(zw)),
              QStringList{QStringLiteral("P_19A|Exempt from VAT under Article 43(1)(18) of the Polish VAT Act - "
                                         "medical services.|netto")});
    const qint64 brutto = KsefFa3::importuj(db, katalog + QStringLiteral("b-invoice-prices-include-vat.xml")).id;
    // The line: P_9B 35.00, P_11A 35.00; its tax 35 × 23 / 123 = 6,544 → 6,54, net 28,46.
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Metoda FROM Faktury WHERE ID_Faktury = %1").arg(brutto)),
              QStringList{QStringLiteral("brutto")});
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Ilosc, Cena_jednostkowa, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT "
                                         "FROM Faktury_Detale WHERE ID_Faktury = %1").arg(brutto)),
              QStringList{QStringLiteral("1|35|28,46|6,54|35|23")});
    firma(db, QStringLiteral("2222222222"));
    const qint64 dlugi = KsefFa3::importuj(db, katalog + QStringLiteral("b-long-invoice.xml")).id;
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT count(*) FROM Faktury_Detale WHERE ID_Faktury = %1").arg(dlugi)),
              QStringList{QStringLiteral("36")});
    // Its partial payment (ZaplataCzesciowa: 13.78 on 2026-03-12) is held with it.
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Zaplaty_czesciowe FROM Faktury WHERE ID_Faktury = %1").arg(dlugi)),
              QStringList{QStringLiteral("13.78 2026-03-12")});
}

// --- Our own invoices, there and back -------------------------------------------------

struct Linia
{
    const char *towar, *jm, *ilosc, *cena, *kod; // ilosc "": a line of a value only
    const char *wartosc;                         // the value of a line without a quantity
};

struct Faktura
{
    const char *nazwa;
    RachunekFaktury::Metoda metoda;
    const char *podstawa, *zwolnienie;
    QList<Linia> linie;
    const char *sumy; // the stored figures, worked by hand
    // What the file says beyond the lines: elements and their texts.
    QList<std::pair<const char *, const char *>> elementy;
};

// A saved sales invoice of these lines, computed by the one computation as a save does.
qint64 zapisz(Database &db, const Faktura &f)
{
    ZapisFaktury::Naglowek n = NaglowekTestowy::sprzedaz(QStringLiteral("FV/%1/2026").arg(QString::fromUtf8(f.nazwa).left(8)));
    n.metoda = f.metoda;
    n.zwolnienie_podstawa = QString::fromUtf8(f.podstawa);
    n.zwolnienie_tekst = QString::fromUtf8(f.zwolnienie);
    QList<ZapisFaktury::Pozycja> pozycje;
    QList<RachunekFaktury::Linia> rachunek;
    for (const Linia &l : f.linie) {
        ZapisFaktury::Pozycja p;
        p.towar = QString::fromUtf8(l.towar);
        p.jednostka_miary = QString::fromUtf8(l.jm);
        p.vat = QString::fromUtf8(l.kod);
        const RachunekFaktury::Stawka stawka{p.vat};
        RachunekFaktury::WartosciLinii w;
        if (*l.ilosc) {
            p.ilosc = Dziesietna::zTekstu(QString::fromUtf8(l.ilosc));
            p.cena_jednostkowa = Dziesietna::zTekstu(QString::fromUtf8(l.cena));
            w = RachunekFaktury::linia(*p.ilosc, p.cena_jednostkowa, stawka, f.metoda);
        } else {
            const Kwota k = Kwota::zTekstu(QString::fromUtf8(l.wartosc));
            w = f.metoda == RachunekFaktury::Metoda::OdBrutto ? RachunekFaktury::liniaOdBrutto(k, stawka.procentPodatku())
                                                              : RachunekFaktury::linia(k, stawka.procentPodatku());
        }
        p.wartosc_netto = w.netto;
        p.wartosc_vat = w.vat;
        p.wartosc_brutto = w.brutto;
        pozycje << p;
        rachunek << RachunekFaktury::Linia{stawka, w.netto, w.brutto};
    }
    return ZapisFaktury::dodajZPozycjami(db, n, pozycje, RachunekFaktury::policz(rachunek, f.metoda));
}

TEST(KodyStawek, EachCaseExportsValidatesAndImportsWhole)
{
    using RachunekFaktury::Metoda;
    // Figures by hand:
    // paliwo: 288,52 l × 6,49 = 1 872,4948 → 1 872,49; tax 430,6727 → 430,67.
    // zwolniona: 2 × 150,00 = 300,00 zw (art. 113 ust. 1), tax 0.
    // odwrotne: 1 × 10 000,00 oo, tax 0, the file says P_18 1.
    // zero i np: 0 KR 100,00; 0 EX 3 × 33,333333 = 99,999999 → 100,00; np I 20,00; np II 30,00. (A
    //         "0 WDT" line needs a buyer with another member state's VAT number, which the buyer
    //         here, a Polish company, has not: the parties abroad have their own tests.)
    // brutto: 23 %: 288,52 × 6,49 = 1 872,49 gross, tax 1 872,49 × 23 / 123 = 350,1404 → 350,14,
    //         net 1 522,35; 8 %: a value of 10,80 gross, tax 0,80, net 10,00.
    // energia: 4 001,49 kWh × 0,6123 = 2 450,1123 → 2 450,11 and a fee without a quantity of
    //          19,99, 23 %: 2 470,10, tax 568,123 → 568,12; 40 000 units × 0,01 = 400,00 at 5 %: 20,00.
    const QList<Faktura> faktury = {
        {"paliwo", Metoda::OdNetto, "", "", {{"Olej napędowy", "l", "288,52", "6,49", "23", ""}},
         "23 1872,49 430,67 = 2303,16", {{"P_8B", "288.52"}, {"P_9A", "6.49"}, {"P_13_1", "1872.49"}, {"P_14_1", "430.67"}}},
        {"zwolnion", Metoda::OdNetto, "P_19A", "art. 113 ust. 1 ustawy o VAT",
         {{"Usługa księgowa", "usł.", "2", "150", "zw", ""}},
         "zw 300,00 0,00 = 300,00",
         {{"P_13_7", "300.00"}, {"P_19", "1"}, {"P_19A", "art. 113 ust. 1 ustawy o VAT"}, {"P_12", "zw"}}},
        {"odwrotne", Metoda::OdNetto, "", "", {{"Roboty budowlane", "usł.", "1", "10000", "oo", ""}},
         "oo 10000,00 0,00 = 10000,00", {{"P_13_10", "10000.00"}, {"P_18", "1"}, {"P_19N", "1"}}},
        {"zero", Metoda::OdNetto, "", "",
         {{"Krajowa", "szt.", "1", "100", "0 KR", ""}, {"Eksport", "szt.", "3", "33,333333", "0 EX", ""},
          {"Poza krajem", "usł.", "1", "20", "np I", ""}, {"Art. 100", "usł.", "1", "30", "np II", ""}},
         "0 KR 100,00 0,00; 0 EX 100,00 0,00; np I 20,00 0,00; np II 30,00 0,00 = 250,00",
         {{"P_13_6_1", "100.00"}, {"P_13_6_3", "100.00"}, {"P_13_8", "20.00"}, {"P_13_9", "30.00"}, {"P_18", "1"}}},
        {"brutto", Metoda::OdBrutto, "", "",
         {{"Benzyna", "l", "288,52", "6,49", "23", ""}, {"Opłata", "", "", "", "8", "10,80"}},
         "23 1522,35 350,14; 8 10,00 0,80 = 1883,29",
         {{"P_9B", "6.49"}, {"P_11A", "1872.49"}, {"P_13_1", "1522.35"}, {"P_14_1", "350.14"}, {"P_15", "1883.29"}}},
        {"energia", Metoda::OdNetto, "", "",
         {{"Energia czynna", "kWh", "4001,49", "0,6123", "23", ""}, {"Opłata stała", "", "", "", "23", "19,99"},
          {"Drobne", "szt.", "40000", "0,01", "5", ""}},
         "23 2470,10 568,12; 5 400,00 20,00 = 3458,22",
         {{"P_8B", "4001.49"}, {"P_9A", "0.6123"}, {"P_13_1", "2470.10"}, {"P_13_3", "400.00"}}},
    };
    QTemporaryDir dir;
    Database a;
    a.create(dir.filePath(QStringLiteral("sprzedawca.mdb")));
    firma(a, QStringLiteral("5260250274"));
    Database b;
    b.create(dir.filePath(QStringLiteral("nabywca.mdb")));
    firma(b, QStringLiteral("6770001122"));
    for (const Faktura &f : faktury) {
        SCOPED_TRACE(f.nazwa);
        const qint64 id = zapisz(a, f);
        EXPECT_EQ(stawki(a, id), QString::fromUtf8(f.sumy));
        const QString plik = dir.filePath(QString::fromUtf8(f.nazwa) + QStringLiteral(".xml"));
        KsefFa3::eksportuj(a, id, plik);
        EXPECT_EQ(Procesy::xmllint(plik, kKsef + QStringLiteral("/schemat_FA(3)_v1-0E.xsd"),
                                   kKsef + QStringLiteral("/catalog.xml")),
                  QString());
        QFile x(plik);
        ASSERT_TRUE(x.open(QIODevice::ReadOnly));
        const QByteArray xml = x.readAll();
        for (const auto &[element, tekst] : f.elementy)
            EXPECT_TRUE(xml.contains(QByteArray("<") + element + ">" + tekst + "</" + element + ">"))
                << element << " " << tekst;

        const KsefFa3::Import i = KsefFa3::importuj(b, plik);
        EXPECT_EQ(i.ostrzezenie, QString());
        EXPECT_EQ(stawki(b, i.id), stawki(a, id));
        const QString linie = QStringLiteral(
            "SELECT Towar, Jednostka_miary, Ilosc, Cena_jednostkowa, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT "
            "FROM Faktury_Detale WHERE ID_Faktury = %1 ORDER BY ID_Detalu");
        EXPECT_EQ(wiersze(b, linie.arg(i.id)), wiersze(a, linie.arg(id)));
        const QString naglowek = QStringLiteral(
            "SELECT Numer_faktury, Data_wystawienia, Data_sprzedazy, Razem_netto, Razem_VAT, Razem_brutto, Metoda, "
            "Zwolnienie_podstawa, Zwolnienie_tekst, Slowanie FROM Faktury WHERE ID_Faktury = %1");
        EXPECT_EQ(wiersze(b, naglowek.arg(i.id)), wiersze(a, naglowek.arg(id)));
    }
    // The two lines of a value only (the gross fee and the fixed charge) came back without
    // quantity and price, as they were written.
    EXPECT_EQ(wiersze(b, QStringLiteral("SELECT Towar FROM Faktury_Detale WHERE Ilosc IS NULL AND Cena_jednostkowa IS NULL "
                                        "ORDER BY ID_Detalu")),
              (QStringList{QStringLiteral("Opłata"), QStringLiteral("Opłata stała")}));
}

// The export refuses what it cannot write whole: an exempt line without a basis, a code the
// structure does not know.
TEST(KodyStawek, TheExportRefusesAnExemptLineWithoutItsBasis)
{
    QTemporaryDir dir;
    Database a;
    a.create(dir.filePath(QStringLiteral("a.mdb")));
    firma(a, QStringLiteral("5260250274"));
    const Faktura f{"bez", RachunekFaktury::Metoda::OdNetto, "", "", {{"Usługa", "usł.", "1", "100", "zw", ""}}, "", {}};
    const qint64 id = zapisz(a, f);
    try {
        KsefFa3::dokument(a, id);
        ADD_FAILURE() << "written";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nie podaje podstawy prawnej zwolnienia"))) << e.message().toStdString();
    }
}

} // namespace
