// FA(3) files of every kind both ways: the corrections, advance, final and simplified
// invoices of the shared examples import with the figures they carry (typed here from each
// file), their lines before a correction, their orders and their links to the invoices they
// correct or settle; each kind saved here is exported, checked against the schema with
// xmllint, imported into a second data folder and compared value by value.
#include "support/Odczyt.h"
#include "support/NaglowekTestowy.h"
#include "support/Procesy.h"

#include "Database.h"
#include "Errors.h"
#include "Korekty.h"
#include "KsefFa3.h"
#include "NumerKsef.h"
#include "PowiazaniaFaktur.h"
#include "Query.h"
#include "RachunekFaktury.h"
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
QString przyklady() { return QStringLiteral(TALVENA_TESTS_DIR "/invoices/przyklady_fa3/"); }

using Odczyt::firma;
using Odczyt::stawki;
using Odczyt::wiersze;

qint64 idNumeru(Database &db, const QString &numer)
{
    const QStringList w = wiersze(db, QStringLiteral("SELECT ID_Faktury FROM Faktury WHERE Numer_faktury = '%1'").arg(numer));
    return w.size() == 1 ? w.first().toLongLong() : -1;
}

// What an invoice holds of its kind, as texts: the corrected invoices and the advances with
// the number of the invoice each is linked to ("-": none), the lines before, the order.
struct Rodzaj
{
    QString naglowek;
    QStringList korygowane, zaliczkowe, przed, zamowienie;
    bool operator==(const Rodzaj &) const = default;
};
Rodzaj rodzaj(Database &db, qint64 id)
{
    Rodzaj r;
    r.naglowek = wiersze(db, QStringLiteral("SELECT Typ_faktury, Przyczyna_korekty, Typ_korekty, Okres_korygowanej, "
                                            "Nr_korygowany, Kwota_przed_korekta, Wartosc_zamowienia FROM Faktury "
                                            "WHERE ID_Faktury = %1")
                                 .arg(id))
                     .join(QString());
    r.korygowane = wiersze(db, QStringLiteral("SELECT k.Numer, k.Data_wystawienia, k.Numer_KSeF, coalesce(f.Numer_faktury, '-') "
                                              "FROM Faktury_korygowane k LEFT JOIN Faktury f ON f.ID_Faktury = k.ID_korygowanej "
                                              "WHERE k.ID_Faktury = %1 ORDER BY k.ID")
                                   .arg(id));
    r.zaliczkowe = wiersze(db, QStringLiteral("SELECT z.Numer, z.Numer_KSeF, coalesce(f.Numer_faktury, '-') FROM "
                                              "Faktury_zaliczkowe z LEFT JOIN Faktury f ON f.ID_Faktury = z.ID_zaliczkowej "
                                              "WHERE z.ID_Faktury = %1 ORDER BY z.ID")
                                   .arg(id));
    const QString kolumny = QStringLiteral("Towar, Jednostka_miary, Ilosc, Cena_jednostkowa, Wartosc_Netto, Wartosc_VAT, "
                                           "Wartosc_Brutto, VAT, GTU");
    r.przed = wiersze(db, QStringLiteral("SELECT %1 FROM Faktury_Detale_Przed WHERE ID_Faktury = %2 ORDER BY ID_Detalu")
                              .arg(kolumny)
                              .arg(id));
    r.zamowienie = wiersze(db, QStringLiteral("SELECT %1, Stan_przed FROM Zamowienia_Detale WHERE ID_Faktury = %2 "
                                              "ORDER BY ID_Detalu")
                                   .arg(kolumny)
                                   .arg(id));
    return r;
}

void PrintTo(const Rodzaj &r, std::ostream *os)
{
    *os << r.naglowek.toStdString() << "\n k: " << r.korygowane.join(QStringLiteral("; ")).toStdString()
        << "\n z: " << r.zaliczkowe.join(QStringLiteral("; ")).toStdString()
        << "\n p: " << r.przed.join(QStringLiteral("; ")).toStdString()
        << "\n o: " << r.zamowienie.join(QStringLiteral("; ")).toStdString();
}

// --- The shared examples ---------------------------------------------------------------

// The examples in one data folder, one after another: each correction links to the invoices of
// the folder it names, by number, issue date and the seller's NIP (the examples' invoices have
// no KSeF number here: their made-up numbers are a character longer than a KSeF number). The
// final invoices name their advances by KSeF number only, so those stay without a key.
TEST(KsefFa3Rodzaje, TheExamplesImportWithTheirFiguresLinesAndLinks)
{
    const QString katalog = przyklady();
    struct Przypadek
    {
        const char *plik, *numer;
        const char *sumy;       // P_13_x, P_14_x and P_15 of the file
        const char *naglowek;   // kind, reason, type, period, number, P_15ZK, WartoscZamowienia
        QStringList korygowane; // number, date, KSeF number, the invoice linked
        QStringList zaliczkowe; // number, KSeF number, the invoice linked
        QStringList linie;      // the lines (after a correction): name, quantity, net, tax
        QStringList przed;      // the lines before a correction, the same
        QStringList zamowienie; // the order's lines: name, quantity, net, tax, before
    };
    const QString ksefZal = QStringLiteral("9999999999-20251001-A1B2C3-D4E5F6-AB");
    const QString ksefRoz = QStringLiteral("9999999999-20251115-A1B2C3-D4E5F6-AB");
    const Przypadek przypadki[] = {
        {"KSEF_01_VAT_STANDARD.xml", "FV/2025/12/0001", "23 4065,04 934,96 = 5000,00", "VAT||||||", {}, {},
         {"Laptop Dell XPS 15|2|4065,04|934,96"}, {}, {}},
        {"KSEF_02_KOR.xml", "FK/2025/12/0001", "23 -406,50 -93,50 = -500,00",
         "KOR|Rabat udzielony po dostawie - obnizka ceny o 500 PLN z tytulu promocji|3||||",
         {"FV/2025/12/0001|2025-12-15|9999999999-20251215-A1B2C3-D4E5F6-AB|FV/2025/12/0001"}, {},
         {"Laptop Dell XPS 15|2|3658,54|841,46"}, {"Laptop Dell XPS 15|2|4065,04|934,96"}, {}},
        {"KSEF_03_ZAL.xml", "FZ/2025/10/0001", "23 40650,41 9349,59 = 50000,00", "ZAL||||||500000", {}, {}, {}, {},
         {"Mieszkanie 60m2 - Osiedle Sloneczne, budynek A, lokal 15|1|406504,07|93495,93|0"}},
        {"KSEF_04_UPR.xml", "FU/2025/12/0001", "23 300,00 69,00 = 369,00", "UPR||||||", {}, {},
         {"Artykuly biurowe (zestaw)||300|69"}, {}, {}},
        {"KSEF_07_KOR_ZAL_A.xml", "FKZ/2025/10/0001", "23 -8130,08 -1869,92 = -10000,00",
         "KOR_ZAL|Czesciowe odstapienie od umowy - zmniejszenie zamowienia o uslugi dodatkowe|3|||50000|406504,07",
         {"FZ/2025/10/0001|2025-10-01|" + ksefZal + "|FZ/2025/10/0001"}, {}, {}, {},
         {"Mieszkanie 60m2 - Osiedle Sloneczne, budynek A, lokal 15|1|406504,07|93495,93|1",
          "Mieszkanie 60m2 - Osiedle Sloneczne, budynek A, lokal 15|1|406504,07|93495,93|0"},
         },
        {"KSEF_08_KOR_ZAL_B.xml", "FKZ/2025/10/0002", "23 -32520,33 -7479,67; 8 37037,04 2962,96 = 0,00",
         "KOR_ZAL|Bledna stawka VAT - korekta z 23% na 8% (budownictwo spoleczne)|1|||40000|439000",
         {"FZ/2025/10/0001|2025-10-01|" + ksefZal + "|FZ/2025/10/0001",
          "FKZ/2025/10/0001|2025-10-15|9999999999-20251015-A1B2C3-D4E5F6-AB|FKZ/2025/10/0001"},
         {}, {}, {},
         {"Mieszkanie 60m2 - Osiedle Sloneczne, budynek A, lokal 15|1|406504,07|93495,93|1",
          "Mieszkanie 60m2 - Osiedle Sloneczne, budynek A, lokal 15|1|406481,48|32518,52|0"},
         },
        {"KSEF_09_ROZ_A.xml", "FR/2025/11/0001", "8 185185,19 14814,81 = 200000,00", "ROZ||||||", {},
         {"|" + ksefZal + "|-"},
         {"Mieszkanie 60m2 - Osiedle Sloneczne, budynek A, lokal 15 - I etap rozliczenia|1|185185,19|14814,82"}, {}, {}},
        {"KSEF_10_ROZ_B.xml", "FR/2025/12/0001", "8 184259,26 14740,74 = 199000,00", "ROZ||||||", {},
         {"|" + ksefZal + "|-", "|" + ksefRoz + "|-"},
         {"Mieszkanie 60m2 - Osiedle Sloneczne, budynek A, lokal 15 - ROZLICZENIE KONCOWE|1|184259,26|14740,74"}, {}, {},
         },
        {"KSEF_11_KOR_ROZ_A.xml", "FKR/2025/11/0001", "8 -9259,26 -740,74 = -10000,00",
         "KOR_ROZ|Blad w obliczeniach - niezastosowana znizka 5% za wczesniejsza platnosc|1|||200000|",
         {"FR/2025/11/0001|2025-11-15|" + ksefRoz + "|FR/2025/11/0001"}, {"|" + ksefZal + "|-"},
         {"Mieszkanie 60m2 - Osiedle Sloneczne, budynek A, lokal 15 - I etap rozliczenia|1|175925,93|14074,07"},
         {"Mieszkanie 60m2 - Osiedle Sloneczne, budynek A, lokal 15 - I etap rozliczenia|1|185185,19|14814,82"}, {}},
        {"KSEF_12_KOR_ROZ_B.xml", "FKR/2025/12/0001", "8 -4629,63 -370,37 = -5000,00",
         "KOR_ROZ|Wada wykonczenia stwierdzona przy odbiorze - rysy na parkiecie w salonie|3|||199000|",
         {"FR/2025/12/0001|2025-12-20|9999999999-20251220-A1B2C3-D4E5F6-AB|FR/2025/12/0001"},
         {"|" + ksefZal + "|-", "|" + ksefRoz + "|-"},
         {"Mieszkanie 60m2 - Osiedle Sloneczne, budynek A, lokal 15 - ROZLICZENIE KONCOWE (po korekcie)|1|179629,63|14370,37"},
         {"Mieszkanie 60m2 - Osiedle Sloneczne, budynek A, lokal 15 - ROZLICZENIE KONCOWE|1|184259,26|14740,74"}, {}},
    };
    QTemporaryDir dir;
    Database db;
    db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
    firma(db, QStringLiteral("1111111111"));
    const auto linie = [&db](const char *tabela, qint64 id) {
        return wiersze(db, QStringLiteral("SELECT Towar, Ilosc, Wartosc_Netto, Wartosc_VAT FROM %1 WHERE ID_Faktury = %2 "
                                          "ORDER BY ID_Detalu")
                               .arg(QLatin1String(tabela))
                               .arg(id));
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.plik);
        KsefFa3::Import i;
        try {
            i = KsefFa3::importuj(db, katalog + QLatin1String(p.plik));
        } catch (const Error &e) {
            ADD_FAILURE() << e.message().toStdString();
            continue;
        }
        EXPECT_EQ(i.numer, QLatin1String(p.numer));
        EXPECT_EQ(i.ostrzezenie, QString());
        EXPECT_EQ(stawki(db, i.id), QString::fromUtf8(p.sumy));
        const Rodzaj r = rodzaj(db, i.id);
        EXPECT_EQ(r.naglowek, QString::fromUtf8(p.naglowek));
        EXPECT_EQ(r.korygowane, p.korygowane);
        EXPECT_EQ(r.zaliczkowe, p.zaliczkowe);
        EXPECT_EQ(linie("Faktury_Detale", i.id), p.linie);
        EXPECT_EQ(linie("Faktury_Detale_Przed", i.id), p.przed);
        QStringList zamowienie = wiersze(db, QStringLiteral("SELECT Towar, Ilosc, Wartosc_Netto, Wartosc_VAT, Stan_przed FROM "
                                                            "Zamowienia_Detale WHERE ID_Faktury = %1 ORDER BY ID_Detalu")
                                                 .arg(i.id));
        EXPECT_EQ(zamowienie, p.zamowienie);
        // A purchase, the file kept whole with it.
        EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Rodzaj_faktury, (SELECT count(*) FROM Pliki_otrzymane WHERE "
                                             "ID_Faktury = %1) FROM Faktury WHERE ID_Faktury = %1")
                                  .arg(i.id)),
                  QStringList{QStringLiteral("FZ|1")});
    }
}

// A correction imported before the invoice it corrects keeps that invoice's number, date and
// KSeF number without a key until the invoice arrives; a sales correction of the company's
// own invoice, issued in another program, links to that sale.
TEST(KsefFa3Rodzaje, ACorrectionWithoutItsInvoiceKeepsTheDataAndASaleLinksToTheSale)
{
    const QString katalog = przyklady();
    QTemporaryDir dir;
    Database db;
    db.create(dir.filePath(QStringLiteral("a.mdb")));
    firma(db, QStringLiteral("1111111111"));
    const KsefFa3::Import kor = KsefFa3::importuj(db, katalog + QStringLiteral("KSEF_02_KOR.xml"));
    EXPECT_EQ(rodzaj(db, kor.id).korygowane,
              QStringList{QStringLiteral("FV/2025/12/0001|2025-12-15|9999999999-20251215-A1B2C3-D4E5F6-AB|-")});
    EXPECT_TRUE(kor.komunikat.contains(QStringLiteral("faktury nie ma w programie"))) << kor.komunikat.toStdString();
    KsefFa3::importuj(db, katalog + QStringLiteral("KSEF_01_VAT_STANDARD.xml"));
    EXPECT_EQ(rodzaj(db, kor.id).korygowane.first().section(QLatin1Char('|'), 3), QStringLiteral("FV/2025/12/0001"));

    Database sprzedawca;
    sprzedawca.create(dir.filePath(QStringLiteral("b.mdb")));
    firma(sprzedawca, QStringLiteral("9999999999"));
    const qint64 fv = KsefFa3::importuj(sprzedawca, katalog + QStringLiteral("KSEF_01_VAT_STANDARD.xml")).id;
    const KsefFa3::Import fk = KsefFa3::importuj(sprzedawca, katalog + QStringLiteral("KSEF_02_KOR.xml"));
    EXPECT_EQ(wiersze(sprzedawca, QStringLiteral("SELECT Rodzaj_faktury, Typ_faktury FROM Faktury WHERE ID_Faktury = %1")
                                      .arg(fk.id)),
              QStringList{QStringLiteral("FS|KOR")});
    EXPECT_EQ(PowiazaniaFaktur::wczytaj(sprzedawca, fk.id).korygowane.value(0).id, fv);
    EXPECT_EQ(stawki(sprzedawca, fk.id), QStringLiteral("23 -406,50 -93,50 = -500,00"));
}

// What the program cannot hold refuses the file whole: the corrected invoice's other seller
// (Podmiot1K); a simplified invoice whose goods have no values and whose sums are in two rates.
TEST(KsefFa3Rodzaje, WhatCannotBeHeldRefusesTheFile)
{
    QFile f(przyklady() + QStringLiteral("KSEF_02_KOR.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray kor = f.readAll();
    QByteArray z1k = kor;
    z1k.replace("</DaneFaKorygowanej>",
                "</DaneFaKorygowanej><Podmiot1K><DaneIdentyfikacyjne><NIP>9999999999</NIP><Nazwa>Dawna nazwa</Nazwa>"
                "</DaneIdentyfikacyjne><Adres><KodKraju>PL</KodKraju><AdresL1>ul. Stara 1</AdresL1></Adres></Podmiot1K>");
    QFile u(przyklady() + QStringLiteral("KSEF_04_UPR.xml"));
    ASSERT_TRUE(u.open(QIODevice::ReadOnly));
    QByteArray upr = u.readAll();
    upr.replace("<P_15>369</P_15>", "<P_13_2>100.00</P_13_2><P_14_2>8.00</P_14_2><P_15>477</P_15>");
    const std::pair<QByteArray, const char *> przypadki[] = {
        {z1k, "Podmiot1K"},
        {upr, "bez stawki VAT i wartości"},
    };
    QTemporaryDir dir;
    Database db;
    db.create(dir.filePath(QStringLiteral("a.mdb")));
    firma(db, QStringLiteral("1111111111"));
    int n = 0;
    for (const auto &[bajty, powod] : przypadki) {
        SCOPED_TRACE(powod);
        const QString plik = dir.filePath(QStringLiteral("%1.xml").arg(++n));
        QFile w(plik);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        w.write(bajty);
        w.close();
        try {
            KsefFa3::importuj(db, plik);
            ADD_FAILURE() << "imported";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(powod))) << e.message().toStdString();
        }
        EXPECT_EQ(wiersze(db, QStringLiteral("SELECT count(*) FROM Faktury WHERE ID_Faktury > 0")), QStringList{QStringLiteral("0")});
    }
}

// --- Our own invoices of every kind, there and back -----------------------------------

ZapisFaktury::Pozycja pozycja(const char *towar, const char *ilosc, const char *cena, const char *kod)
{
    ZapisFaktury::Pozycja p;
    p.towar = QString::fromUtf8(towar);
    p.jednostka_miary = QStringLiteral("szt.");
    p.vat = QLatin1String(kod);
    p.ilosc = Dziesietna::zTekstu(QLatin1String(ilosc));
    p.cena_jednostkowa = Dziesietna::zTekstu(QLatin1String(cena));
    const RachunekFaktury::WartosciLinii w =
        RachunekFaktury::linia(*p.ilosc, p.cena_jednostkowa, RachunekFaktury::Stawka{p.vat}, RachunekFaktury::Metoda::OdNetto);
    p.wartosc_netto = w.netto;
    p.wartosc_vat = w.vat;
    p.wartosc_brutto = w.brutto;
    return p;
}

// One rate's figures as the invoice stores them.
RachunekFaktury::Sumy sumy(const char *kod, const char *netto, const char *vat)
{
    RachunekFaktury::Sumy s;
    const Kwota n = Kwota::zTekstu(QLatin1String(netto)), v = Kwota::zTekstu(QLatin1String(vat));
    s.stawki << RachunekFaktury::SumaStawki{RachunekFaktury::Stawka{QLatin1String(kod)}, n, v, n + v};
    s.zsumuj();
    return s;
}

struct Wlasna
{
    const char *numer;
    PowiazaniaFaktur::Dane dane;
    QList<ZapisFaktury::Pozycja> linie;
    RachunekFaktury::Sumy sumy;
    QList<const char *> elementy; // parts of the file, in this order
};

qint64 zapisz(Database &db, const Wlasna &w)
{
    ZapisFaktury::Naglowek n = NaglowekTestowy::sprzedaz(QLatin1String(w.numer));
    const qint64 id = ZapisFaktury::dodajZPozycjami(db, n, w.linie, w.sumy);
    PowiazaniaFaktur::Dane d = w.dane;
    for (PowiazaniaFaktur::Korygowana &k : d.korygowane)
        k.id = idNumeru(db, k.numer);
    for (PowiazaniaFaktur::Zaliczkowa &z : d.zaliczkowe)
        z.id = idNumeru(db, z.numer);
    PowiazaniaFaktur::zapisz(db, id, d);
    // A correction's words, as the program writes them: the amount to pay or to return.
    if (PowiazaniaFaktur::korekta(d.typ))
        db.execScript(QStringLiteral("UPDATE Faktury SET Slowanie = '%1' WHERE ID_Faktury = %2")
                          .arg(Korekty::slownie(w.sumy))
                          .arg(id));
    return id;
}

TEST(KsefFa3Rodzaje, EachKindExportsValidatesAndImportsWhole)
{
    using PowiazaniaFaktur::Typ;
    const QDate dzien(2026, 4, 2);
    const QString ksef = QStringLiteral("5265877635-20251230-0100001AF629-AF");
    // Figures by hand, 23 %:
    // FV/1: 2 × 500,00 = 1 000,00, tax 230,00.
    // FK/1 (a return of one): after 1 × 500,00 = 500,00 / 115,00; differences -500,00 / -115,00.
    // FZ/1: an advance of 1 000,00 gross: tax 1 000 × 23 / 123 = 186,99, net 813,01; the order
    //       1 × 4 065,04 = 4 065,04, tax 934,96, gross 5 000,00.
    // FKZ/1: the advance lowered to 800,00: tax 149,59, net 650,41; differences -162,60 / -37,40.
    // FR/1: the delivery 4 065,04 / 934,96; remaining after 800,00: 4 200,00, tax 785,37, net 3 414,63.
    // FKR/1: the price lowered to 3 658,54 (tax 841,46): differences -406,50 / -93,50.
    // FU/1: 1 × 100,00 = 100,00, tax 23,00.
    PowiazaniaFaktur::Dane kor;
    kor.typ = Typ::KOR;
    kor.przyczyna = QStringLiteral("Zwrot 1 szt. towaru");
    kor.typ_korekty = 2;
    kor.korygowane << PowiazaniaFaktur::Korygowana{0, QStringLiteral("FV/1/2026"), dzien, QString()};
    kor.wiersze_przed << pozycja("Stół", "2", "500", "23");
    PowiazaniaFaktur::Dane zal;
    zal.typ = Typ::ZAL;
    zal.wartosc_zamowienia = Kwota::zGroszy(500000);
    zal.zamowienie << PowiazaniaFaktur::WierszZamowienia{pozycja("Szafa", "1", "4065,04", "23"), false};
    PowiazaniaFaktur::Dane korZal;
    korZal.typ = Typ::KOR_ZAL;
    korZal.przyczyna = QStringLiteral("Zaliczka zwrócona w części");
    korZal.typ_korekty = 1;
    korZal.kwota_przed_korekta = Kwota::zGroszy(100000);
    korZal.wartosc_zamowienia = Kwota::zGroszy(500000);
    korZal.korygowane << PowiazaniaFaktur::Korygowana{0, QStringLiteral("FZ/1/2026"), dzien, QString()};
    korZal.zamowienie << PowiazaniaFaktur::WierszZamowienia{pozycja("Szafa", "1", "4065,04", "23"), true}
                      << PowiazaniaFaktur::WierszZamowienia{pozycja("Szafa", "1", "4065,04", "23"), false};
    PowiazaniaFaktur::Dane roz;
    roz.typ = Typ::ROZ;
    roz.zaliczkowe << PowiazaniaFaktur::Zaliczkowa{0, QStringLiteral("FZ/1/2026"), QString(), std::nullopt};
    PowiazaniaFaktur::Dane korRoz;
    korRoz.typ = Typ::KOR_ROZ;
    korRoz.przyczyna = QStringLiteral("Obniżka ceny");
    korRoz.typ_korekty = 3;
    korRoz.kwota_przed_korekta = Kwota::zGroszy(420000);
    // The final invoice as issued in KSeF: its number, and a copy in the buyer's folder
    // without it, found by number, date and NIP.
    korRoz.korygowane << PowiazaniaFaktur::Korygowana{0, QStringLiteral("FR/1/2026"), dzien, ksef};
    korRoz.zaliczkowe = roz.zaliczkowe;
    korRoz.wiersze_przed << pozycja("Szafa", "1", "4065,04", "23");
    PowiazaniaFaktur::Dane upr;
    upr.typ = Typ::UPR;

    const QList<Wlasna> wlasne = {
        {"FV/1/2026", {}, {pozycja("Stół", "2", "500", "23")}, sumy("23", "1000", "230"), {"<RodzajFaktury>VAT<"}},
        {"FK/1/2026", kor, {pozycja("Stół", "1", "500", "23")}, sumy("23", "-500", "-115"),
         {"<P_13_1>-500.00<", "<P_15>-615.00<", "<RodzajFaktury>KOR<", "<PrzyczynaKorekty>Zwrot 1 szt. towaru<",
          "<TypKorekty>2<", "<DataWystFaKorygowanej>2026-04-02<", "<NrFaKorygowanej>FV/1/2026<", "<NrKSeFN>1<",
          "<P_8B>2<", "<StanPrzed>1<", "<P_8B>1<"}},
        {"FZ/1/2026", zal, {}, sumy("23", "813,01", "186,99"),
         {"<P_13_1>813.01<", "<P_15>1000.00<", "<RodzajFaktury>ZAL<", "<Zamowienie>", "<WartoscZamowienia>5000.00<",
          "<P_7Z>Szafa<", "<P_11NettoZ>4065.04<", "<P_11VatZ>934.96<", "<P_12Z>23<"}},
        {"FKZ/1/2026", korZal, {}, sumy("23", "-162,60", "-37,40"),
         {"<P_15>-200.00<", "<RodzajFaktury>KOR_ZAL<", "<NrFaKorygowanej>FZ/1/2026<", "<P_15ZK>1000.00<",
          "<StanPrzedZ>1<", "</ZamowienieWiersz>"}},
        {"FR/1/2026", roz, {pozycja("Szafa", "1", "4065,04", "23")}, sumy("23", "3414,63", "785,37"),
         {"<P_13_1>3414.63<", "<P_15>4200.00<", "<RodzajFaktury>ROZ<", "<NrKSeFZN>1<", "<NrFaZaliczkowej>FZ/1/2026<",
          "<P_11>4065.04<"}},
        {"FKR/1/2026", korRoz, {pozycja("Szafa", "1", "3658,54", "23")}, sumy("23", "-406,50", "-93,50"),
         {"<RodzajFaktury>KOR_ROZ<", "<NrKSeF>1<", "<NrKSeFFaKorygowanej>5265877635-20251230-0100001AF629-AF<",
          "<P_15ZK>4200.00<", "<NrFaZaliczkowej>FZ/1/2026<", "<P_11>4065.04<", "<StanPrzed>1<", "<P_11>3658.54<"}},
        {"FU/1/2026", upr, {pozycja("Artykuły biurowe", "1", "100", "23")}, sumy("23", "100", "23"),
         {"<RodzajFaktury>UPR<"}},
    };
    QTemporaryDir dir;
    Database a;
    a.create(dir.filePath(QStringLiteral("sprzedawca.mdb")));
    firma(a, QStringLiteral("5260250274"));
    Database b;
    b.create(dir.filePath(QStringLiteral("nabywca.mdb")));
    firma(b, QStringLiteral("6770001122"));
    const QString naglowek = QStringLiteral("SELECT Numer_faktury, Data_wystawienia, Data_sprzedazy, Razem_netto, Razem_VAT, "
                                            "Razem_brutto, Slowanie FROM Faktury WHERE ID_Faktury = %1");
    const QString linie = QStringLiteral(
        "SELECT Towar, Jednostka_miary, Ilosc, Cena_jednostkowa, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT "
        "FROM Faktury_Detale WHERE ID_Faktury = %1 ORDER BY ID_Detalu");
    for (const Wlasna &w : wlasne) {
        SCOPED_TRACE(w.numer);
        const qint64 id = zapisz(a, w);
        const QString plik = dir.filePath(KsefFa3::nazwaPliku(QLatin1String(w.numer)));
        try {
            KsefFa3::eksportuj(a, id, plik);
        } catch (const Error &e) {
            ADD_FAILURE() << e.message().toStdString();
            continue;
        }
        EXPECT_EQ(Procesy::xmllint(plik, kKsef + QStringLiteral("/schemat_FA(3)_v1-0E.xsd"),
                                   kKsef + QStringLiteral("/catalog.xml")),
                  QString());
        QFile x(plik);
        ASSERT_TRUE(x.open(QIODevice::ReadOnly));
        const QByteArray xml = x.readAll();
        qsizetype od = 0;
        for (const char *czesc : w.elementy) {
            const qsizetype gdzie = xml.indexOf(czesc, od);
            EXPECT_GE(gdzie, 0) << czesc << " after " << od;
            od = std::max<qsizetype>(gdzie, od);
        }

        KsefFa3::Import i;
        try {
            i = KsefFa3::importuj(b, plik);
        } catch (const Error &e) {
            ADD_FAILURE() << e.message().toStdString();
            continue;
        }
        EXPECT_EQ(i.ostrzezenie, QString());
        EXPECT_EQ(stawki(b, i.id), stawki(a, id));
        EXPECT_EQ(wiersze(b, naglowek.arg(i.id)), wiersze(a, naglowek.arg(id)));
        EXPECT_EQ(wiersze(b, linie.arg(i.id)), wiersze(a, linie.arg(id)));
        EXPECT_EQ(rodzaj(b, i.id), rodzaj(a, id));
    }
    // The links in the buyer's folder are to its own copies.
    EXPECT_EQ(rodzaj(b, idNumeru(b, QStringLiteral("FKR/1/2026"))).korygowane,
              QStringList{QStringLiteral("FR/1/2026|2026-04-02|") + ksef + QStringLiteral("|FR/1/2026")});

    // A KSeF number links first: the final invoice in a third folder, under another number
    // but with the KSeF number the correction names.
    Database c;
    c.create(dir.filePath(QStringLiteral("trzeci.mdb")));
    firma(c, QStringLiteral("6770001122"));
    const qint64 fr = KsefFa3::importuj(c, dir.filePath(KsefFa3::nazwaPliku(QStringLiteral("FR/1/2026")))).id;
    c.execScript(QStringLiteral("UPDATE Faktury SET Numer_faktury = 'FR/1/2026/A', Numer_KSeF = '%1' WHERE ID_Faktury = %2")
                     .arg(ksef)
                     .arg(fr));
    const qint64 fkr = KsefFa3::importuj(c, dir.filePath(KsefFa3::nazwaPliku(QStringLiteral("FKR/1/2026")))).id;
    EXPECT_EQ(PowiazaniaFaktur::wczytaj(c, fkr).korygowane.value(0).id, fr);
}

// The later arrival links: a correction or final invoice received first waits; the invoice it
// names, imported or typed later, is found by its KSeF number, else by number, issue date and
// the seller's NIP. The examples name their advances by KSeF number only, with a number of a
// made-up form that no KSeF number has: here a whole one (the seller's NIP, its day, the check
// characters worked by CRC-8) takes its place, the advance's file named by it as KSeF names
// the files it gives.
TEST(KsefFa3Rodzaje, AnInvoiceArrivingAfterItsCorrectionOrFinalInvoiceIsLinkedThen)
{
    const QString katalog = przyklady();
    QTemporaryDir dir;
    const auto plik = [&katalog](const char *nazwa) {
        QFile f(katalog + QLatin1String(nazwa));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto zapiszPlik = [&dir](const QString &nazwa, const QByteArray &bajty) {
        QFile f(dir.filePath(nazwa));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bajty);
        return f.fileName();
    };
    const QString dane = QStringLiteral("9999999999-20251001-0100001AF629");
    const QString ksefZal = dane + QLatin1Char('-') + NumerKsef::sumaKontrolna(dane);
    ASSERT_EQ(NumerKsef::blad(ksefZal, QStringLiteral("9999999999")), QString());
    QByteArray roz = plik("KSEF_09_ROZ_A.xml");
    roz.replace("9999999999-20251001-A1B2C3-D4E5F6-AB", ksefZal.toLatin1());
    const QString plikRoz = zapiszPlik(QStringLiteral("roz.xml"), roz);
    const QString plikZal = zapiszPlik(ksefZal + QStringLiteral(".xml"), plik("KSEF_03_ZAL.xml"));

    // The purchase of KSEF_01 typed by hand: its number, issue date and seller.
    const auto wpisz = [](Database &db, const char *nip) {
        ZapisFaktury::Naglowek n = NaglowekTestowy::sprzedaz(QStringLiteral("FV/2025/12/0001"));
        n.rodzaj_faktury = QStringLiteral("FZ");
        n.rodzaj_kosztu = QStringLiteral("Zakup towarów handlowych");
        n.data_wystawienia = n.data_sprzedazy = n.data_wplywu = QDate(2025, 12, 15);
        n.sprz_nip = QLatin1String(nip);
        n.kup_nip = QStringLiteral("1111111111");
        const qint64 szkic = SzkiceFaktur::zaloz(db, n.rodzaj_faktury);
        PowiazaniaFaktur::wpiszPozycje(db, szkic, {pozycja("Laptop", "2", "2032,52", "23")});
        return ZapisFaktury::dodaj(db, n, szkic).id;
    };
    struct Przypadek
    {
        const char *nazwa;
        std::function<qint64(Database &)> pierwsza; // the correction or final invoice: its key
        std::function<void(Database &)> pozniej;    // what arrives later
        const char *powiazana; // the number it is then linked to, "-": none
    };
    const Przypadek przypadki[] = {
        {"the corrected invoice imported after its correction",
         [&](Database &db) { return KsefFa3::importuj(db, katalog + QStringLiteral("KSEF_02_KOR.xml")).id; },
         [&](Database &db) { KsefFa3::importuj(db, katalog + QStringLiteral("KSEF_01_VAT_STANDARD.xml")); },
         "FV/2025/12/0001"},
        {"the corrected invoice typed after its correction",
         [&](Database &db) { return KsefFa3::importuj(db, katalog + QStringLiteral("KSEF_02_KOR.xml")).id; },
         [&](Database &db) { wpisz(db, "9999999999"); }, "FV/2025/12/0001"},
        {"an invoice of the same number from another seller",
         [&](Database &db) { return KsefFa3::importuj(db, katalog + QStringLiteral("KSEF_02_KOR.xml")).id; },
         [&](Database &db) { wpisz(db, "5260250274"); }, "-"},
        {"the advance imported after the final invoice, by its KSeF number",
         [&](Database &db) { return KsefFa3::importuj(db, plikRoz).id; },
         [&](Database &db) { KsefFa3::importuj(db, plikZal); }, "FZ/2025/10/0001"},
        {"the advance imported first",
         [&](Database &db) {
             KsefFa3::importuj(db, plikZal);
             return KsefFa3::importuj(db, plikRoz).id;
         },
         [](Database &) {}, "FZ/2025/10/0001"},
    };
    int n = 0;
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Database db;
        db.create(dir.filePath(QStringLiteral("%1.mdb").arg(++n)));
        firma(db, QStringLiteral("1111111111"));
        try {
            const qint64 id = p.pierwsza(db);
            p.pozniej(db);
            const Rodzaj r = rodzaj(db, id);
            const QStringList linki = r.korygowane.isEmpty() ? r.zaliczkowe : r.korygowane;
            ASSERT_EQ(linki.size(), 1);
            EXPECT_EQ(linki.first().section(QLatin1Char('|'), -1), QLatin1String(p.powiazana));
        } catch (const Error &e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
}

} // namespace
