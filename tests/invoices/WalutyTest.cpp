// Invoices in a foreign currency: the NBP rate of the last working day before the tax point
// picked from a saved table A archive (tests/invoices/kursy_nbp: two small files in the
// archive's form, the 2025 one in UTF-8 with the bare table number, the 2026 one in
// Windows-1250 with the full number), the amount in words in a currency, the shared FA(3)
// files in euro and dollars imported with their figures, an EUR invoice's round trip through
// FA(3), and one EUR sale's month in the VAT register, the JPK_V7M file and the book.
// Every złoty figure below is worked by hand: amount × rate rounded half up to the grosz.
#include "support/NaglowekTestowy.h"
#include "support/Odczyt.h"
#include "support/Procesy.h"

#include "Database.h"
#include "Errors.h"
#include "EwidencjaVat.h"
#include "JpkV7m.h"
#include "KsefFa3.h"
#include "Query.h"
#include "RachunekFaktury.h"
#include "Slownie.h"
#include "SumyFaktury.h"
#include "Waluty.h"
#include "WpisKsiegi.h"
#include "ZapisFaktury.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kKsef = QStringLiteral(TALVENA_KSEF_DIR);
QString kursy(const char *plik) { return QStringLiteral(TALVENA_TESTS_DIR "/invoices/kursy_nbp/") + QLatin1String(plik); }
QString przyklad(const char *plik) { return QStringLiteral(TALVENA_TESTS_DIR "/invoices/przyklady_fa3/") + QLatin1String(plik); }

using Odczyt::wiersze;

QString blad(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

// --- Rate days ----------------------------------------------------------------------------

TEST(Waluty, TheRateIsThatOfTheLastTableBeforeTheTaxPoint)
{
    const Waluty::TabelaNbp t2025 = Waluty::wczytajArchiwum(kursy("archiwum_tab_a_2025.csv"));
    const Waluty::TabelaNbp t2026 = Waluty::wczytajArchiwum(kursy("archiwum_tab_a_2026.csv"));
    struct Przypadek
    {
        const char *opis;
        int rok;
        QDate sprzedaz, wystawienie;
        const char *waluta, *kurs, *tabela;
        QDate dzien;
    };
    const Przypadek przypadki[] = {
        // Monday 12 January: Friday the 9th.
        {"a Friday", 2026, QDate(2026, 1, 12), QDate(2026, 1, 12), "EUR", "4,2512", "005/A/NBP/2026", QDate(2026, 1, 9)},
        // Saturday 10 January: Friday the 9th too.
        {"a Saturday", 2026, QDate(2026, 1, 10), QDate(2026, 1, 10), "USD", "3,619", "005/A/NBP/2026", QDate(2026, 1, 9)},
        // Monday 29 December 2025 after Christmas Eve (a holiday from 2025 on), Christmas
        // and Boxing Day: Tuesday the 23rd; the bare "247" becomes the table's full number.
        {"a Monday after holidays", 2025, QDate(2025, 12, 29), QDate(2025, 12, 29), "EUR", "4,2135", "247/A/NBP/2025",
         QDate(2025, 12, 23)},
        // Wednesday 7 January after Epiphany (Tuesday): Monday the 5th.
        {"the day after Epiphany", 2026, QDate(2026, 1, 7), QDate(2026, 1, 7), "EUR", "4,2139", "002/A/NBP/2026",
         QDate(2026, 1, 5)},
        // Friday 2 January 2026, the year's first working day: 31 December of the file before.
        {"the first working day of a year", 2025, QDate(2026, 1, 2), QDate(2026, 1, 2), "EUR", "4,2087", "250/A/NBP/2025",
         QDate(2025, 12, 31)},
        // Issued on the 8th for a sale on the 13th: the issue date is the tax point.
        {"issued before the sale", 2026, QDate(2026, 1, 13), QDate(2026, 1, 8), "EUR", "4,2201", "003/A/NBP/2026",
         QDate(2026, 1, 7)},
        // 1,0881 for 100 HUF is 0,010881 for one.
        {"a rate of 100 units", 2026, QDate(2026, 1, 12), QDate(2026, 1, 12), "HUF", "0,010881", "005/A/NBP/2026",
         QDate(2026, 1, 9)},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const Waluty::Kurs k = Waluty::kursNaDzien(p.rok == 2025 ? t2025 : t2026, QString::fromLatin1(p.waluta),
                                                   Waluty::dzienObowiazku(p.sprzedaz, p.wystawienie));
        EXPECT_EQ(k.waluta, QString::fromLatin1(p.waluta));
        EXPECT_EQ(k.kurs.tekst(), QString::fromUtf8(p.kurs));
        EXPECT_EQ(k.tabela, QString::fromLatin1(p.tabela));
        EXPECT_EQ(k.data, p.dzien);
    }
    // The year's first day in the year's own file: it has no day before; the message says
    // the previous year's file is needed.
    EXPECT_TRUE(blad([&] { Waluty::kursNaDzien(t2026, QStringLiteral("EUR"), QDate(2026, 1, 2)); })
                    .contains(QStringLiteral("poprzedniego roku")));
    // A day long after the file ends: a later table may exist.
    EXPECT_TRUE(blad([&] { Waluty::kursNaDzien(t2025, QStringLiteral("EUR"), QDate(2026, 3, 2)); })
                    .contains(QStringLiteral("kończy się na dniu 2025-12-31")));
    EXPECT_TRUE(blad([&] { Waluty::kursNaDzien(t2026, QStringLiteral("XYZ"), QDate(2026, 1, 9)); })
                    .contains(QStringLiteral("nie ma kursów waluty XYZ")));
}

TEST(Waluty, AFileThatIsNoArchiveOrHasABadRowIsRefusedWithItsReason)
{
    struct Przypadek
    {
        const char *opis;
        const char *tekst;
        const char *powod;
    };
    const Przypadek przypadki[] = {
        {"no header", "20260102;4,2112\r\n", "nie ma w nim wiersza nagłówka"},
        {"no currency columns", "data;nr tabeli\r\n20260102;1\r\n", "nie ma kolumn walut"},
        {"no days", "data;1EUR;nr tabeli\r\n;euro;\r\n", "żadnego dnia notowań"},
        {"a bad rate", "data;1EUR;nr tabeli\r\n20260102;4,2x12;1\r\n", "błędny kurs „4,2x12”"},
        {"a bad date", "data;1EUR;nr tabeli\r\n20260231;4,2112;1\r\n", "błędną datę „20260231”"},
        {"a day twice", "data;1EUR\r\n20260102;4,2112\r\n20260102;4,2113\r\n", "dwa wiersze z dnia 2026-01-02"},
        {"an XML file", "<?xml version=\"1.0\"?><tabela/>", "nie ma w nim wiersza nagłówka"},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString b = blad([&] { Waluty::czytajArchiwum(QByteArray(p.tekst)); });
        EXPECT_TRUE(b.contains(QString::fromUtf8(p.powod))) << b.toStdString();
    }
    // The variants of the header: quoted fields, "pełny numer tabeli" alone, a BOM.
    const Waluty::TabelaNbp t = Waluty::czytajArchiwum(
        QByteArray("\xEF\xBB\xBF\"data\";\"1EUR\";\"pełny numer tabeli\"\r\n\"20260102\";\"4,2112\";\"001/A/NBP/2026\"\r\n"));
    ASSERT_EQ(t.dni.size(), 1);
    EXPECT_EQ(t.dni.first().numer, QStringLiteral("001/A/NBP/2026"));
    EXPECT_EQ(t.dni.first().kursy.value(QStringLiteral("EUR")).tekst(), QStringLiteral("4,2112"));
}

TEST(Waluty, ATypedRateIsExactAndPositive)
{
    EXPECT_EQ(Waluty::kursZTekstu(QStringLiteral(" 4,2512 ")).tekst(), QStringLiteral("4,2512"));
    EXPECT_EQ(Waluty::kursXml(Waluty::kursZTekstu(QStringLiteral("0.010881"))), QStringLiteral("0.010881"));
    for (const char *zly : {"0", "0,0000", "-4,25", "4,2512345", "4.25.1", "", "kurs"})
        EXPECT_THROW(Waluty::kursZTekstu(QString::fromUtf8(zly)), Error) << zly;
    // 1 234,56 EUR at 4,2201: 5 209,966656 → 5 209,97; a half grosz rounds up: 0,05 × 4,1 = 0,205 → 0,21.
    EXPECT_EQ(Waluty::naZlote(Kwota::zTekstu(QStringLiteral("1234,56")), Waluty::kursZTekstu(QStringLiteral("4,2201"))).tekst(),
              QStringLiteral("5209,97"));
    EXPECT_EQ(Waluty::naZlote(Kwota::zTekstu(QStringLiteral("0,05")), Waluty::kursZTekstu(QStringLiteral("4,1"))).tekst(),
              QStringLiteral("0,21"));
    // A sale's header needs the rate, the table and a table date before the tax point.
    Waluty::Kurs k;
    k.waluta = QStringLiteral("EUR");
    EXPECT_TRUE(Waluty::bledy(k, QDate(2026, 1, 12)).contains(QStringLiteral("Brak kursu waluty")));
    EXPECT_EQ(Waluty::bledy(k, QDate(2026, 1, 12), false), QString());
    k.kurs = Waluty::kursZTekstu(QStringLiteral("4,2512"));
    k.tabela = QStringLiteral("005/A/NBP/2026");
    k.data = QDate(2026, 1, 12);
    EXPECT_TRUE(Waluty::bledy(k, QDate(2026, 1, 12)).contains(QStringLiteral("nie poprzedza dnia 2026-01-12")));
    k.data = QDate(2026, 1, 9);
    EXPECT_EQ(Waluty::bledy(k, QDate(2026, 1, 12)), QString());
    k.waluta = QStringLiteral("eu");
    EXPECT_TRUE(Waluty::bledy(k, QDate(2026, 1, 12)).contains(QStringLiteral("ISO 4217")));
}

// --- Amount in words ------------------------------------------------------------------------

TEST(Waluty, TheAmountInWordsNamesTheCurrency)
{
    struct Przypadek
    {
        const char *kwota, *waluta, *slowa;
    };
    const Przypadek tabela[] = {
        {"100,00", "EUR", "sto euro zero centów"},
        {"21,01", "EUR", "dwadzieścia jeden euro jeden cent"},
        {"1 518,51", "EUR", "tysiąc pięćset osiemnaście euro pięćdziesiąt jeden centów"},
        {"1,00", "USD", "jeden dolar zero centów"},
        {"2,22", "USD", "dwa dolary dwadzieścia dwa centy"},
        {"15 000,00", "USD", "piętnaście tysięcy dolarów zero centów"},
        {"-3,13", "USD", "minus trzy dolary trzynaście centów"},
        {"5,12", "GBP", "pięć funtów dwanaście pensów"},
        {"4,04", "CHF", "cztery franki cztery centymy"},
        {"25,03", "CZK", "dwadzieścia pięć koron czeskich trzy halerze"},
        {"0,50", "EUR", "zero euro pięćdziesiąt centów"},
        // A code whose words the program does not know: the code and the hundredths as a fraction.
        {"100,50", "XYZ", "sto XYZ 50/100"},
        {"1 234,05", "JPY", "tysiąc dwieście trzydzieści cztery JPY 05/100"},
        // Złote stay as they were.
        {"100,00", "PLN", "sto zł zero gr"},
        {"100,00", "", "sto zł zero gr"},
    };
    for (const Przypadek &p : tabela)
        EXPECT_EQ(Slownie::Kwota_slownie(QString::fromUtf8(p.kwota), QString::fromLatin1(p.waluta)).toStdString(),
                  std::string(p.slowa))
            << p.kwota << " " << p.waluta;
}

// --- FA(3) ------------------------------------------------------------------------------------

void firma(Database &db, const QString &nip)
{
    db.execScript(QStringLiteral("UPDATE Firma SET Nazwa = 'Firma testowa', Kod = '00-950', Miasto = 'Warszawa', "
                                 "Ulica = 'ul. Prosta 1', NIP = '%1', Kod_urzedu_skarbowego = '1206', "
                                 "\"E-mail\" = 'biuro@firma.pl', Imie = 'Jan', Nazwisko = 'Kowalski', "
                                 "Data_urodzenia = '1980-01-01'")
                      .arg(nip));
}

// The stored per-rate figures, "code net tax [net PLN VAT PLN]", the total, the currency
// and the rate as stored.
QString figury(Database &db, qint64 id)
{
    return wiersze(db, QStringLiteral("SELECT S.Stawka, S.Netto, S.VAT, coalesce(S.Netto_PLN, ''), coalesce(S.VAT_PLN, '') "
                                      "FROM Faktury_Stawki S WHERE S.ID_Faktury = %1 ORDER BY S.Stawka")
                           .arg(id))
               .join(QStringLiteral("; "))
           + QStringLiteral(" = ")
           + wiersze(db, QStringLiteral("SELECT Razem_brutto, coalesce(Waluta, ''), coalesce(Kurs, '') FROM Faktury "
                                        "WHERE ID_Faktury = %1")
                             .arg(id))
                 .join(QString());
}

TEST(Waluty, TheSharedFilesInEuroAndDollarsImportWithTheirFigures)
{
    struct Przypadek
    {
        const char *plik;
        const char *nip; // the company: the seller (a sale issued elsewhere) or the buyer
        const char *figury;
        const char *komunikat;
        const char *ostrzezenie; // a part of the warning where the file's sums disagree
    };
    // Figures as the files give them: P_13_x, P_14_x, P_14_xW, P_15, KodWaluty, the rate.
    // b-invoice-foreign-currency: 1 000,00 × 4,3120 = 4 312,00 and 750,00 × 4,3120 = 3 234,00
    // in złote net; its VAT in złote is the file's P_14_1W 991,76 (230 × 4,312) and
    // P_14_2W 258,72 (60 × 4,312).
    const Przypadek przypadki[] = {
        {"KSEF_05_WDT.xml", "9999999999", "0 WDT|10000|0|| = 10000|EUR|", "nie podaje kursu waluty EUR", ""},
        // The export's net stands in the file's intra-EU field (P_13_6_2) and its export field
        // (P_13_6_3) is absent: the invoice keeps the file's sums, 0 for export and 15 000,00
        // due, and the warning names the difference.
        {"KSEF_06_EXP.xml", "1111111111", "0 EX|0|0|| = 15000|USD|", "wartość brutto: 15\u00A0000,00 USD.",
         "P_13_6_2 kwotę 15000,00"},
        {"b-invoice-foreign-currency.xml", "9876543210", "23|1000|230|4312|991,76; 8|750|60|3234|258,72 = 2040|EUR|4.312",
         "Kurs waluty z pliku: 4,3120 zł za 1 EUR.", ""},
    };
    QTemporaryDir dir;
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.plik);
        Database db;
        db.create(dir.filePath(QString::fromUtf8(p.plik) + QStringLiteral(".mdb")));
        firma(db, QString::fromUtf8(p.nip));
        KsefFa3::Import i;
        try {
            i = KsefFa3::importuj(db, przyklad(p.plik));
        } catch (const Error &e) {
            ADD_FAILURE() << e.message().toStdString();
            continue;
        }
        if (*p.ostrzezenie)
            EXPECT_TRUE(i.ostrzezenie.contains(QString::fromUtf8(p.ostrzezenie))) << i.ostrzezenie.toStdString();
        else
            EXPECT_EQ(i.ostrzezenie, QString());
        EXPECT_EQ(figury(db, i.id).toStdString(), std::string(p.figury));
        EXPECT_TRUE(i.komunikat.contains(QString::fromUtf8(p.komunikat))) << i.komunikat.toStdString();
    }
}

// A saved EUR sale: 1 234,56 EUR net at 23 % (VAT 283,95 EUR), issued on Thursday 5 February
// 2026 for a sale on Tuesday the 10th, at the rate of the 4th (4,2201, table 023/A/NBP/2026).
qint64 sprzedazEur(Database &db)
{
    ZapisFaktury::Naglowek n = NaglowekTestowy::sprzedaz(QStringLiteral("FV/1/02/2026"));
    n.data_wystawienia = QDate(2026, 2, 5);
    n.data_sprzedazy = QDate(2026, 2, 10);
    n.termin_zaplaty = QDate(2026, 2, 24);
    n.waluta.waluta = QStringLiteral("EUR");
    n.waluta.kurs = Waluty::kursZTekstu(QStringLiteral("4,2201"));
    n.waluta.tabela = QStringLiteral("023/A/NBP/2026");
    n.waluta.data = QDate(2026, 2, 4);
    EXPECT_EQ(ZapisFaktury::bledy(n), QString());
    ZapisFaktury::Pozycja p;
    p.towar = QStringLiteral("Usługa programistyczna");
    p.jednostka_miary = QStringLiteral("usł.");
    p.ilosc = Dziesietna::zCalkowitej(1);
    p.cena_jednostkowa = Dziesietna::zTekstu(QStringLiteral("1234,56"));
    p.vat = QStringLiteral("23");
    const RachunekFaktury::WartosciLinii w =
        RachunekFaktury::linia(*p.ilosc, p.cena_jednostkowa, RachunekFaktury::Stawka{p.vat}, RachunekFaktury::Metoda::OdNetto);
    p.wartosc_netto = w.netto;
    p.wartosc_vat = w.vat;
    p.wartosc_brutto = w.brutto;
    return ZapisFaktury::dodajZPozycjami(db, n, {p},
                                         RachunekFaktury::policz({RachunekFaktury::Linia{RachunekFaktury::Stawka{p.vat}, w.netto, w.brutto}},
                                                                 RachunekFaktury::Metoda::OdNetto));
}

// 1 234,56 × 4,2201 = 5 209,966656 → 5 209,97 net; 283,95 × 4,2201 = 1 198,297395 → 1 198,30
// VAT (not 23 % of the złoty net, 1 198,29); gross 1 518,51 EUR.
const QString kFiguryEur = QStringLiteral("23|1234,56|283,95|5209,97|1198,3 = 1518,51|EUR|4.2201");

TEST(Waluty, AnEurInvoiceGoesThroughFa3AndBackWhole)
{
    QTemporaryDir dir;
    Database a;
    a.create(dir.filePath(QStringLiteral("sprzedawca.mdb")));
    firma(a, QStringLiteral("5260250274"));
    Database b;
    b.create(dir.filePath(QStringLiteral("nabywca.mdb")));
    firma(b, QStringLiteral("6770001122"));
    const qint64 id = sprzedazEur(a);
    EXPECT_EQ(figury(a, id).toStdString(), kFiguryEur.toStdString());
    EXPECT_EQ(wiersze(a, QStringLiteral("SELECT Slowanie FROM Faktury")),
              QStringList{QStringLiteral("tysiąc pięćset osiemnaście euro pięćdziesiąt jeden centów")});

    const QString plik = dir.filePath(QStringLiteral("eur.xml"));
    KsefFa3::eksportuj(a, id, plik);
    EXPECT_EQ(Procesy::xmllint(plik, kKsef + QStringLiteral("/schemat_FA(3)_v1-0E.xsd"), kKsef + QStringLiteral("/catalog.xml")),
              QString());
    QFile x(plik);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    const QByteArray xml = x.readAll();
    for (const char *element : {"<KodWaluty>EUR</KodWaluty>", "<P_13_1>1234.56</P_13_1>", "<P_14_1>283.95</P_14_1>",
                                "<P_14_1W>1198.30</P_14_1W>", "<P_15>1518.51</P_15>", "<KursWaluty>4.2201</KursWaluty>"})
        EXPECT_TRUE(xml.contains(element)) << element;

    const KsefFa3::Import i = KsefFa3::importuj(b, plik);
    EXPECT_EQ(i.ostrzezenie, QString());
    EXPECT_EQ(figury(b, i.id).toStdString(), figury(a, id).toStdString());
    const QString linie = QStringLiteral("SELECT Towar, Jednostka_miary, Ilosc, Cena_jednostkowa, Wartosc_Netto, Wartosc_VAT, "
                                         "Wartosc_Brutto, VAT FROM Faktury_Detale WHERE ID_Faktury = %1 ORDER BY ID_Detalu");
    EXPECT_EQ(wiersze(b, linie.arg(i.id)), wiersze(a, linie.arg(id)));
    const QString naglowek = QStringLiteral("SELECT Numer_faktury, Data_wystawienia, Data_sprzedazy, Razem_netto, Razem_VAT, "
                                            "Razem_brutto, Waluta, Kurs, Slowanie FROM Faktury WHERE ID_Faktury = %1");
    EXPECT_EQ(wiersze(b, naglowek.arg(i.id)), wiersze(a, naglowek.arg(id)));

    // Without its rate the invoice is not written: it would have no VAT in złote.
    a.execScript(QStringLiteral("UPDATE Faktury SET Kurs = NULL"));
    EXPECT_TRUE(blad([&] { KsefFa3::dokument(a, id); }).contains(QStringLiteral("nie ma kursu NBP")));
}

// --- The register, JPK_V7M and the book of February 2026 -----------------------------------

TEST(Waluty, TheMonthOfOneEurSaleIsInZloteInTheRegisterJpkAndBook)
{
    QTemporaryDir dir;
    Database db;
    db.create(dir.filePath(QStringLiteral("firma.mdb")));
    firma(db, QStringLiteral("5260250274"));
    const qint64 id = sprzedazEur(db);

    EwidencjaVat::buduj(db, QStringLiteral("FS"), QDate(2026, 2, 1), QDate(2026, 3, 1));
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Numer_faktury, Brutto, \"23_netto\", \"23_vat\", Netto, VAT "
                                         "FROM temp.Ewidencja_Vat")),
              QStringList{QStringLiteral("FV/1/02/2026|6408,27|5209,97|1198,3|5209,97|1198,3")});

    const JpkV7m::Plik jpk = JpkV7m::dokument(db, JpkV7m::miesiac(QStringLiteral("2026-02")), 0);
    EXPECT_EQ(jpk.sprzedazy, 1);
    EXPECT_EQ(jpk.podatekNalezny, 119830);
    EXPECT_TRUE(jpk.xml.contains("<K_19>5209.97</K_19>")) << jpk.xml.constData();
    EXPECT_TRUE(jpk.xml.contains("<K_20>1198.30</K_20>"));

    // The book: the revenue day is the sale date, the 10th, so the rate is that of Monday the
    // 9th (4,2387, table 026/A/NBP/2026), not the VAT rate: 1 234,56 × 4,2387 = 5 232,929472
    // → 5 232,93.
    const Waluty::TabelaNbp t2026 = Waluty::wczytajArchiwum(kursy("archiwum_tab_a_2026.csv"));
    const std::optional<WpisKsiegi::Ksiegowanie> k = WpisKsiegi::zFaktury(db, id, &t2026);
    ASSERT_TRUE(k.has_value());
    EXPECT_EQ(k->uwagaKursu, QString());
    EXPECT_EQ(k->wpis.kwoty.at(0), QStringLiteral("5232,93"));
    EXPECT_EQ(k->wpis.kwoty.at(2), QStringLiteral("5232,93"));
    ASSERT_TRUE(k->wpis.waluta.has_value());
    EXPECT_EQ(k->wpis.uwagi, QStringLiteral("1\u00A0234,56 EUR po kursie 4,2387 (tabela 026/A/NBP/2026 z 2026-02-09)"));
    WpisKsiegi::zapisz(db, k->wpis, 0);
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Data, Przychod_wartosc, Przychod_razem, Waluta, Kwota_waluty, Kurs, "
                                         "Tabela_kursu, Data_kursu FROM Ksiega_podatkowa")),
              QStringList{QStringLiteral("2026-02-10|5232,93|5232,93|EUR|1234,56|4.2387|026/A/NBP/2026|2026-02-09")});

    // Without a table the invoice's own rate is of another day (the 4th): the entry takes it
    // and the user is told to check it.
    db.execScript(QStringLiteral("DELETE FROM Ksiega_podatkowa"));
    const std::optional<WpisKsiegi::Ksiegowanie> bez = WpisKsiegi::zFaktury(db, id);
    ASSERT_TRUE(bez.has_value());
    EXPECT_TRUE(bez->uwagaKursu.contains(QStringLiteral("Sprawdź kwoty i kurs wpisu")));
    EXPECT_EQ(bez->wpis.kwoty.at(0), QStringLiteral("5209,97"));
}

} // namespace
