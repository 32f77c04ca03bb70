// FA(3) facts both ways, on databases of their own (no windows): an invoice with every fact
// (paid and when, the payment form, split payment, cash accounting, a billing period, a
// buyer's EU VAT number, a line's discount and delivery date, GTU and annex 15) is written,
// validated with xmllint against the shipped schema, and read into a second data folder
// value by value; a sales file of the company imports as its sales invoice and a download
// named by its KSeF number gives the invoice that number; the refusals of the import and the
// export stand in one table.
#include "support/Procesy.h"

#include "Database.h"
#include "Errors.h"
#include "FaktyFa3.h"
#include "KsefFa3.h"
#include "KsefPakiet.h"
#include "Query.h"
#include "SumyFaktury.h"
#include "SzkiceFaktur.h"
#include "ZapisFaktury.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kKsef = QStringLiteral(TALVENA_KSEF_DIR);
const QString kPrzyklady = QStringLiteral(TALVENA_TESTS_DIR "/invoices/przyklady_fa3");

QByteArray czytaj(const QString &sciezka)
{
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void zapisz(const QString &sciezka, const QByteArray &bajty)
{
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bajty);
}

QString xmllint(const QString &plik)
{
    return Procesy::xmllint(plik, kKsef + QStringLiteral("/schemat_FA(3)_v1-0E.xsd"), kKsef + QStringLiteral("/catalog.xml"));
}

QVariant wartosc(Database &db, const QString &sql)
{
    Query q(&db);
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? QVariant() : q.value(0, 0);
}

// A data folder's database whose company has that tax number.
void firma(Database &db, const QString &sciezka, const QString &nip)
{
    db.create(sciezka);
    Query q(&db);
    q.setSql(QStringLiteral("UPDATE Firma SET Nazwa = 'Moja Firma Sp. z o.o.', Kod = '00-950', Miasto = 'Warszawa', "
                            "Ulica = 'ul. Prosta 1', NIP = ?, Numer_konta = '61 1090 1014 0000 0712 1981 2874', "
                            "Nazwa_banku = 'Bank Zachodni'"));
    q.bind(nip);
    q.exec();
}

struct Linia
{
    const char *towar;
    double cena;
    int ilosc;
    double netto, vat;
    int stawka;
    FaktyFa3::Wiersz fakty;
};

// A sales invoice saved through the program's own save, its lines written first under the
// temporary key as the goods picker writes them.
qint64 sprzedaz(Database &db, ZapisFaktury::Naglowek n, const QList<Linia> &linie)
{
    const qint64 szkic = SzkiceFaktur::zaloz(db, QStringLiteral("FS"));
    for (const Linia &l : linie) {
        Query q(&db);
        q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, Cena_jednostkowa, "
                                "Ilosc, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT) VALUES (?, ?, 'szt.', ?, ?, ?, ?, ?, ?)"));
        q.bind(szkic).bind(QString::fromUtf8(l.towar)).bind(l.cena).bind(l.ilosc).bind(l.netto).bind(l.vat).bind(l.netto + l.vat);
        q.bind(QString::number(l.stawka));
        q.exec();
        FaktyFa3::zapiszWiersz(db, q.lastInsertId(), l.fakty);
    }
    n.rodzaj_faktury = QStringLiteral("FS");
    n.rodzaj_kosztu = QStringLiteral("Sprzedaż towarów i usług");
    n.w_ewidencji_vat = QStringLiteral("Tak");
    n.sprz_nazwa = QStringLiteral("Moja Firma Sp. z o.o.");
    n.sprz_miasto = QStringLiteral("00-950 Warszawa");
    n.sprz_ulica = QStringLiteral("ul. Prosta 1");
    n.sprz_nip = QStringLiteral("5260250274");
    if (n.miejsce_wystawienia.isEmpty())
        n.miejsce_wystawienia = QStringLiteral("Warszawa");
    if (!n.data_wystawienia.isValid())
        n.data_wystawienia = n.data_sprzedazy = n.termin_zaplaty = QDate(2026, 3, 2);
    if (n.zaplacono.isEmpty())
        n.zaplacono = QStringLiteral("Nie");
    return ZapisFaktury::dodaj(db, n, szkic).id;
}

ZapisFaktury::Naglowek naglowek(const QString &numer, const QString &kupNip, const QString &kupNazwa = QStringLiteral("Odbiorca SA"))
{
    ZapisFaktury::Naglowek n;
    n.numer = numer;
    n.kup_nazwa = kupNazwa;
    n.kup_nip = kupNip;
    n.kup_miasto = QStringLiteral("30-001 Kraków");
    n.kup_ulica = QStringLiteral("Długa 5");
    n.sposob_zaplaty = QStringLiteral("przelew 14 dni");
    return n;
}

const QList<Linia> kJednaLinia = {{"Usługa", 100, 1, 100, 23, 23, {}}};

struct Elementy
{
    QByteArray xml;
    bool jest(const char *element) const { return xml.contains(QByteArray("<") + element + ">"); }
    QString operator[](const char *element) const
    {
        const QByteArray otw = QByteArray("<") + element + ">";
        const qsizetype a = xml.indexOf(otw);
        if (a < 0)
            return QString();
        const qsizetype b = xml.indexOf(QByteArray("</") + element + ">", a);
        return QString::fromUtf8(xml.mid(a + otw.size(), b - a - otw.size()));
    }
};

class KsefFa3FaktyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        firma(m_db, m_tmp.filePath(QStringLiteral("a.db")), QStringLiteral("526-025-02-74"));
    }
    QString plik(const QString &nazwa) const { return m_tmp.filePath(nazwa); }
    QTemporaryDir m_tmp;
    Database m_db;
};

// Every fact is written as FA(3) says, the file validates, and read into a second data
// folder whose company is the seller it makes the same sales invoice, value by value.
TEST_F(KsefFa3FaktyTest, EveryFactIsWrittenValidatedAndReadBackWhole)
{
    ZapisFaktury::Naglowek n = naglowek(QStringLiteral("FV/1/03/2026"), QStringLiteral("DE 123456789"),
                                        QStringLiteral("Kunde GmbH"));
    n.zaplacono = QStringLiteral("Tak");
    FaktyFa3::Naglowek f;
    f.data_zaplaty = QDate(2026, 3, 5);
    f.forma_platnosci = 6;
    f.mpp = true;
    f.metoda_kasowa = true;
    f.okres_od = QDate(2026, 2, 1);
    f.okres_do = QDate(2026, 2, 28);
    n.fakty = f;
    FaktyFa3::Wiersz w1;
    w1.rabat = Dziesietna::zTekstu(QStringLiteral("12,5"));
    w1.data_dostawy = QDate(2026, 2, 10);
    w1.gtu = QStringLiteral("GTU_06");
    w1.zalacznik15 = true;
    FaktyFa3::Wiersz w2;
    w2.data_dostawy = QDate(2026, 2, 20);
    // 20 000,00 at 23 %: 4 600,00; 10,00 at 23 %: 2,30. Gross 24 612,30.
    const qint64 id = sprzedaz(m_db, n, {{"Telefon", 2000, 10, 20000, 4600, 23, w1}, {"Etui", 10, 1, 10, 2.3, 23, w2}});
    // The save gives a sales invoice its number from the counter.
    const QString numer = wartosc(m_db, QStringLiteral("SELECT Numer_faktury FROM Faktury WHERE ID_Faktury = %1").arg(id)).toString();

    const QString sciezka = plik(QStringLiteral("fakty.xml"));
    KsefFa3::eksportuj(m_db, id, sciezka);
    EXPECT_EQ(xmllint(sciezka), QString());
    const Elementy e{czytaj(sciezka)};
    const std::pair<const char *, const char *> oczekiwane[] = {
        {"KodUE", "DE"},          {"NrVatUE", "123456789"},  {"P_6_Od", "2026-02-01"}, {"P_6_Do", "2026-02-28"},
        {"P_16", "1"},            {"P_17", "2"},             {"P_18A", "1"},           {"P_6A", "2026-02-10"},
        {"P_10", "12.50"},        {"P_12_Zal_15", "1"},      {"GTU", "GTU_06"},        {"Zaplacono", "1"},
        {"DataZaplaty", "2026-03-05"}, {"FormaPlatnosci", "6"}, {"P_15", "24612.30"}};
    for (const auto &[element, tekst] : oczekiwane)
        EXPECT_EQ(e[element], QString::fromUtf8(tekst)) << element;
    EXPECT_FALSE(e.jest("P_6")) << "a billing period stands in place of the sale date";
    EXPECT_FALSE(e.jest("BrakID"));
    EXPECT_TRUE(e.xml.contains("<KodKraju>DE</KodKraju>"));

    // The second data folder: the same company, so the file is its sales invoice.
    Database druga;
    firma(druga, plik(QStringLiteral("b.db")), QStringLiteral("5260250274"));
    const KsefFa3::Import wynik = KsefFa3::importuj(druga, sciezka);
    EXPECT_TRUE(wynik.komunikat.startsWith(QStringLiteral("Zaimportowano fakturę sprzedaży numer ") + numer))
        << wynik.komunikat.toStdString();
    const QString naglowki = QStringLiteral(
        "SELECT Numer_faktury || '|' || Rodzaj_faktury || '|' || Kup_Nazwa || '|' || Kup_NIP || '|' || Zaplacono || '|' "
        "|| Data_zaplaty || '|' || Forma_platnosci || '|' || MPP || '|' || Metoda_kasowa || '|' || Samofakturowanie "
        "|| '|' || Okres_od || '|' || Okres_do || '|' || Nabywca_bez_ID || '|' || Razem_brutto FROM Faktury WHERE ID_Faktury = %1");
    EXPECT_EQ(wartosc(druga, naglowki.arg(wynik.id)).toString(),
              numer + QStringLiteral("|FS|Kunde GmbH|DE123456789|Tak|2026-03-05|6|1|1|0|2026-02-01|2026-02-28|0|24612.3"));
    const QString linie = QStringLiteral(
        "SELECT group_concat(Towar || '|' || (CASE WHEN Ilosc = CAST(Ilosc AS INTEGER) THEN CAST(Ilosc AS INTEGER) ELSE Ilosc END) "
        "|| '|' || Wartosc_Netto || '|' || coalesce(Rabat, '') || '|' || "
        "coalesce(Data_dostawy, '') || '|' || coalesce(GTU, '') || '|' || Zalacznik_15, ';') "
        "FROM (SELECT * FROM Faktury_Detale WHERE ID_Faktury = %1 ORDER BY ID_Detalu)");
    EXPECT_EQ(wartosc(druga, linie.arg(wynik.id)).toString(),
              QStringLiteral("Telefon|10|20000.0|12.5|2026-02-10|GTU_06|1;Etui|1|10.0||2026-02-20||0"));
    EXPECT_EQ(wartosc(druga, linie.arg(wynik.id)).toString(), wartosc(m_db, linie.arg(id)).toString());
    // The file is kept whole with the invoice; the counter stayed.
    EXPECT_EQ(wartosc(druga, QStringLiteral("SELECT Plik FROM Pliki_otrzymane WHERE ID_Faktury = %1").arg(wynik.id)).toByteArray(),
              czytaj(sciezka));
    EXPECT_EQ(wartosc(druga, QStringLiteral("SELECT Ostatni_Numer_Faktury FROM Firma")).toInt(), 0);
}

// Partial payments of an unpaid invoice: written as FA(3) ZaplataCzesciowa, each with its
// amount, date and form where given, and read back into the second data folder as they were.
TEST_F(KsefFa3FaktyTest, PartialPaymentsAreWrittenAndReadBack)
{
    ZapisFaktury::Naglowek n = naglowek(QStringLiteral("FV/2/03/2026"), QStringLiteral("6770001122"));
    FaktyFa3::Naglowek f;
    f.zaplaty_czesciowe = QStringLiteral("100.00 2026-03-03 1\r20.50 2026-03-04");
    n.fakty = f;
    // 100,00 at 23 %: 23,00, gross 123,00.
    const qint64 id = sprzedaz(m_db, n, {{"Usługa", 100, 1, 100, 23, 23, {}}});
    const QString sciezka = plik(QStringLiteral("czesciowe.xml"));
    KsefFa3::eksportuj(m_db, id, sciezka);
    EXPECT_EQ(xmllint(sciezka), QString());
    const QByteArray xml = czytaj(sciezka);
    EXPECT_TRUE(xml.contains("<ZnacznikZaplatyCzesciowej>1</ZnacznikZaplatyCzesciowej>"));
    EXPECT_TRUE(xml.contains("<ZaplataCzesciowa><KwotaZaplatyCzesciowej>100.00</KwotaZaplatyCzesciowej>"
                             "<DataZaplatyCzesciowej>2026-03-03</DataZaplatyCzesciowej><FormaPlatnosci>1</FormaPlatnosci>"
                             "</ZaplataCzesciowa>")
                || xml.contains("<KwotaZaplatyCzesciowej>100.00</KwotaZaplatyCzesciowej>"))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains("<KwotaZaplatyCzesciowej>20.50</KwotaZaplatyCzesciowej>"));
    Database druga;
    firma(druga, plik(QStringLiteral("c.db")), QStringLiteral("5260250274"));
    const KsefFa3::Import wynik = KsefFa3::importuj(druga, sciezka);
    EXPECT_EQ(wartosc(druga, QStringLiteral("SELECT Zaplaty_czesciowe FROM Faktury WHERE ID_Faktury = %1").arg(wynik.id)).toString(),
              QStringLiteral("100.00 2026-03-03 1\r20.50 2026-03-04"));
}

// A sale of the company downloaded from KSeF, named by its number: the invoice of that
// number takes it; a folder of such downloads does the same, and a second pass skips.
TEST_F(KsefFa3FaktyTest, ADownloadNamedByItsKsefNumberGivesTheSalesInvoiceItsNumber)
{
    const qint64 id = sprzedaz(m_db, naglowek(QStringLiteral("FV/2/03/2026"), QStringLiteral("6770001122")), kJednaLinia);
    const QByteArray xml = KsefFa3::dokument(m_db, id).xml;
    // CRC-8 of "5260250274-20260303-0000000000AB", worked apart from the program: 51.
    const QString numer = QStringLiteral("5260250274-20260303-0000000000AB-51");
    QDir(m_tmp.path()).mkdir(QStringLiteral("pobrane"));
    zapisz(plik(QStringLiteral("pobrane/") + numer + QStringLiteral(".xml")), xml);
    const KsefPakiet::Wynik w = KsefPakiet::importuj(m_db, plik(QStringLiteral("pobrane")));
    ASSERT_EQ(w.wiersze.size(), 1);
    EXPECT_EQ(w.wiersze.at(0).wynik, KsefPakiet::kNumerKsef) << w.wiersze.at(0).powod.toStdString();
    EXPECT_EQ(wartosc(m_db, QStringLiteral("SELECT Numer_KSeF FROM Faktury WHERE ID_Faktury = %1").arg(id)).toString(), numer);
    EXPECT_EQ(wartosc(m_db, QStringLiteral("SELECT count(*) FROM Faktury WHERE ID_Faktury > 0")).toInt(), 1);
    const KsefPakiet::Wynik znowu = KsefPakiet::importuj(m_db, plik(QStringLiteral("pobrane")));
    EXPECT_EQ(znowu.wiersze.at(0).wynik, KsefPakiet::kPominieto) << znowu.wiersze.at(0).powod.toStdString();
}

// A sales file of the company not yet here (issued in another program) imports as a sales
// invoice with its own number, a 27-character one included, and moves no stock.
TEST_F(KsefFa3FaktyTest, ASalesFileOfTheCompanyImportsAsItsSalesInvoice)
{
    QByteArray b = czytaj(kKsef + QStringLiteral("/example-minimal.xml"));
    b.replace("<NIP>1111111111</NIP>", "<NIP>5260250274</NIP>");
    b.replace("<NIP>2222222222</NIP>", "<NIP>6770001122</NIP>");
    b.replace("<P_2>FS/1/12/2026</P_2>", "<P_2>FS/1/12/2026/ODDZIAL/KRAKOW</P_2>");
    b.replace("<P_7>Usługa</P_7>", "<P_7>Śruba M6</P_7>");
    zapisz(plik(QStringLiteral("obca.xml")), b);
    m_db.execScript(QStringLiteral("INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto) VALUES "
                                   "(1, 'Śruba M6', 'Towar', 'szt.', 23, 10); INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (1, 10)"));
    const KsefFa3::Import w = KsefFa3::importuj(m_db, plik(QStringLiteral("obca.xml")));
    EXPECT_EQ(wartosc(m_db, QStringLiteral("SELECT Numer_faktury || '|' || Rodzaj_faktury || '|' || Kup_NIP || '|' || "
                                           "Kup_Ulica || '|' || Kup_Miasto FROM Faktury WHERE ID_Faktury = %1").arg(w.id))
                  .toString(),
              QStringLiteral("FS/1/12/2026/ODDZIAL/KRAKOW|FS|6770001122|ul. Krzywa 2|30-001 Kraków"));
    EXPECT_EQ(wartosc(m_db, QStringLiteral("SELECT Stan FROM Magazyn WHERE ID_Towaru = 1")).toDouble(), 10.0);
}

// A file whose sums do not add up keeps its figures, and the invoice keeps the warning
// (the list marks it) naming the figures.
TEST_F(KsefFa3FaktyTest, AMismatchIsKeptWithTheInvoice)
{
    QByteArray b = czytaj(kKsef + QStringLiteral("/example-minimal.xml"));
    b.replace("<NIP>2222222222</NIP>", "<NIP>5260250274</NIP>");
    b.replace("<P_15>123.00</P_15>", "<P_15>130.00</P_15>");
    zapisz(plik(QStringLiteral("niezgodny.xml")), b);
    const KsefFa3::Import w = KsefFa3::importuj(m_db, plik(QStringLiteral("niezgodny.xml")));
    const QString zdanie = QStringLiteral("Wartości brutto pozycji dają razem 123,00, a faktura podaje należność ogółem (P_15) 130,00.");
    EXPECT_TRUE(w.ostrzezenie.contains(zdanie)) << w.ostrzezenie.toStdString();
    EXPECT_EQ(FaktyFa3::odczytaj(m_db, w.id).niezgodnosci, zdanie);
    EXPECT_EQ(wartosc(m_db, QStringLiteral("SELECT printf('%.2f %.2f', Razem_brutto, (SELECT sum(Wartosc_Brutto) FROM "
                                           "Faktury_Detale WHERE ID_Faktury = %1)) FROM Faktury WHERE ID_Faktury = %1").arg(w.id))
                  .toString(),
              QStringLiteral("130.00 123.00"));
}

// The refusals of the import (a file is held whole or refused naming what) and of the
// export (the file says what the invoice is, or is not written), as one table.
TEST_F(KsefFa3FaktyTest, RefusalsOfTheImportAndTheExport)
{
    const QByteArray minimal = czytaj(kKsef + QStringLiteral("/example-minimal.xml"));
    const auto zmieniony = [&minimal](const QList<std::pair<QByteArray, QByteArray>> &zmiany) {
        QByteArray b = minimal;
        b.replace("<NIP>2222222222</NIP>", "<NIP>5260250274</NIP>");
        for (const auto &[co, czym] : zmiany) {
            EXPECT_TRUE(b.contains(co)) << co.constData();
            b.replace(co, czym);
        }
        return b;
    };
    // An import: the file under that name; what it says or nothing.
    const auto import = [this](const QString &nazwa, const QByteArray &bajty) {
        return [this, nazwa, bajty]() {
            zapisz(plik(nazwa), bajty);
            KsefFa3::importuj(m_db, plik(nazwa));
        };
    };
    // An export of a sales invoice made by `zmien` from a plain one.
    const auto eksport = [this](const std::function<void(ZapisFaktury::Naglowek &, QList<Linia> &)> &zmien) {
        return [this, zmien]() {
            ZapisFaktury::Naglowek n = naglowek(QStringLiteral("FV/E"), QStringLiteral("6770001122"));
            QList<Linia> linie = kJednaLinia;
            zmien(n, linie);
            const qint64 id = sprzedaz(m_db, n, linie);
            KsefFa3::eksportuj(m_db, id, plik(QStringLiteral("eksport.xml")));
        };
    };
    const auto kupujacy = [](const QString &nip, bool bezId = false) {
        return [nip, bezId](ZapisFaktury::Naglowek &n, QList<Linia> &) {
            n.kup_nip = nip;
            FaktyFa3::Naglowek f;
            f.nabywca_bez_id = bezId;
            n.fakty = f;
        };
    };
    struct Przypadek
    {
        const char *nazwa;
        std::function<void()> akcja;
        QString komunikat; // empty: done
    };
    const QList<Przypadek> przypadki = {
        // Import.
        {"skonto (plik wzorcowy ze skontem)",
         import(QStringLiteral("skonto.xml"),
                czytaj(kPrzyklady + QStringLiteral("/b-long-invoice.xml"))
                    .replace("</ns0:RachunekBankowy>", "</ns0:RachunekBankowy><ns0:Skonto><ns0:WarunkiSkonta>zapłata w 3 dni"
                                                       "</ns0:WarunkiSkonta><ns0:WysokoscSkonta>2%</ns0:WysokoscSkonta></ns0:Skonto>")),
         QStringLiteral("Plik zawiera element Fa/Platnosc/Skonto (wiersz 525 pliku): skonto.")},
        {"skonto",
         import(QStringLiteral("skonto.xml"),
                zmieniony({{"<FormaPlatnosci>6</FormaPlatnosci>",
                            "<FormaPlatnosci>6</FormaPlatnosci><Skonto><WarunkiSkonta>7 dni</WarunkiSkonta>"
                            "<WysokoscSkonta>2%</WysokoscSkonta></Skonto>"}})),
         QStringLiteral("Plik zawiera element Fa/Platnosc/Skonto (wiersz 37 pliku): skonto. Program nie przechowuje tej "
                        "informacji, więc faktury nie zaimportowano, aby jej nie utracić.")},
        {"procedura trójstronna", import(QStringLiteral("p23.xml"), zmieniony({{"<P_23>2</P_23>", "<P_23>1</P_23>"}})),
         QStringLiteral("Fa/Adnotacje/P_23 (wiersz 29 pliku): procedura uproszczona w transakcji trójstronnej")},
        // CRC-8 of "5265877635-20250826-0100001AF629" is AF (the KSeF documentation's example).
        {"numer KSeF innego sprzedawcy", import(QStringLiteral("5265877635-20250826-0100001AF629-AF.xml"), zmieniony({})),
         QStringLiteral("Numer KSeF z nazwy pliku nie należy do tej faktury. Błędny numer KSeF "
                        "„5265877635-20250826-0100001AF629-AF”: zaczyna się od NIP 5265877635, a sprzedawcą na "
                        "fakturze jest NIP 1111111111.")},
        // Export.
        {"NIP nabywcy z błędną cyfrą", eksport(kupujacy(QStringLiteral("677-000-11-23"))),
         QStringLiteral("NIP nabywcy „677-000-11-23” ma błędną cyfrę kontrolną")},
        {"numer spoza UE", eksport(kupujacy(QStringLiteral("US123456"))),
         QStringLiteral("Identyfikator nabywcy „US123456” nie jest ani NIP (10 cyfr), ani numerem VAT innego państwa UE")},
        {"nabywca bez identyfikatora", eksport(kupujacy(QString())),
         QStringLiteral("Nabywca (Odbiorca SA) nie ma NIP ani numeru VAT UE. Wpisz go albo oznacz nabywcę jako osobę "
                        "bez identyfikatora podatkowego (osoba prywatna).")},
        {"osoba prywatna", eksport(kupujacy(QString(), true)), QString()},
        {"faktura bez pozycji", eksport([](ZapisFaktury::Naglowek &, QList<Linia> &l) { l.clear(); }),
         QStringLiteral("Faktura nie ma żadnej pozycji; KSeF nie przyjmuje faktury bez pozycji.")},
        {"znak sterujący w nazwie",
         // An en dash of Windows-1250 read as Latin-1.
         eksport([](ZapisFaktury::Naglowek &n, QList<Linia> &) { n.kup_nazwa = QStringLiteral("Kowalski \u0096 Nowak"); }),
         QStringLiteral("Pole Nazwa zawiera znak U+0096, którego KSeF nie przyjmuje")},
        {"data wystawienia jutro",
         eksport([](ZapisFaktury::Naglowek &n, QList<Linia> &) {
             n.data_wystawienia = n.data_sprzedazy = n.termin_zaplaty = QDate::currentDate().addDays(1);
         }),
         QStringLiteral("jest późniejsza niż dzisiejsza")},
        {"zapłacona bez daty",
         eksport([](ZapisFaktury::Naglowek &n, QList<Linia> &) { n.zaplacono = QStringLiteral("Tak"); }),
         QStringLiteral("Faktura jest oznaczona jako zapłacona, ale nie ma daty zapłaty")},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        m_db.execScript(QStringLiteral("DELETE FROM Faktury_Detale; DELETE FROM Faktury; DELETE FROM Faktury_Stawki"));
        QFile::remove(plik(QStringLiteral("eksport.xml")));
        QString blad;
        try {
            p.akcja();
        } catch (const Error &e) {
            blad = e.message();
        }
        if (p.komunikat.isEmpty()) {
            EXPECT_EQ(blad, QString());
            EXPECT_EQ(xmllint(plik(QStringLiteral("eksport.xml"))), QString());
            EXPECT_TRUE(czytaj(plik(QStringLiteral("eksport.xml"))).contains("<BrakID>1</BrakID>"));
            continue;
        }
        EXPECT_TRUE(blad.contains(p.komunikat)) << blad.toStdString();
        EXPECT_FALSE(QFile::exists(plik(QStringLiteral("eksport.xml"))));
        // A refused import stores nothing (an export's one invoice is its own).
        EXPECT_LE(wartosc(m_db, QStringLiteral("SELECT count(*) FROM Faktury WHERE ID_Faktury > 0")).toInt(), 1);
        EXPECT_EQ(wartosc(m_db, QStringLiteral("SELECT count(*) FROM Pliki_otrzymane")).toInt(), 0);
    }
}

// The elements of the tax administration's and library files that only describe the
// invoice are kept in the stored file and named in the message.
TEST_F(KsefFa3FaktyTest, DescriptiveElementsAreKeptInTheStoredFileAndNamed)
{
    QByteArray b = czytaj(kKsef + QStringLiteral("/example-minimal.xml"));
    b.replace("<NIP>2222222222</NIP>", "<NIP>5260250274</NIP>");
    b.replace("</Podmiot1>", "<DaneKontaktowe><Email>biuro@example.com</Email></DaneKontaktowe></Podmiot1>");
    b.replace("</Faktura>", "<Stopka><Rejestry><KRS>0000123456</KRS></Rejestry></Stopka></Faktura>");
    zapisz(plik(QStringLiteral("opis.xml")), b);
    ASSERT_EQ(xmllint(plik(QStringLiteral("opis.xml"))), QString());
    const KsefFa3::Import w = KsefFa3::importuj(m_db, plik(QStringLiteral("opis.xml")));
    EXPECT_TRUE(w.komunikat.contains(QStringLiteral(
        "Zachowane w zapisanym pliku faktury (poza jej polami): Podmiot1/DaneKontaktowe, Stopka.")))
        << w.komunikat.toStdString();
    EXPECT_EQ(wartosc(m_db, QStringLiteral("SELECT Plik FROM Pliki_otrzymane")).toByteArray(), b);
}

} // namespace
