// Parties abroad on databases of their own (no windows): a "0 WDT" line needs the buyer's
// VAT number of another member state; the FA(3) buyer of each kind of identifier is
// written as the structure says and read back; the library's reverse-charge sample (a
// German buyer of an "np II" service) imports with its buyer and makes the contractor; a
// sale to a German company goes out, validates against the shipped schema and comes back
// into a second data folder value by value; and a month of an intra-Community supply, an
// export and an "np II" service gives the JPK_V7M fields worked by hand.
#include "Database.h"
#include "Errors.h"
#include "FaktyFa3.h"
#include "JpkV7m.h"
#include "KsefFa3.h"
#include "KsefXml.h"
#include "Query.h"
#include "SzkiceFaktur.h"
#include "ZapisFaktury.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

const QString kPrzyklady = QStringLiteral(TALVENA_TESTS_DIR "/invoices/przyklady_fa3");

QByteArray czytaj(const QString &sciezka)
{
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QVariant wartosc(Database &db, const QString &sql)
{
    Query q(&db);
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? QVariant() : q.value(0, 0);
}

// A data folder's database whose company (a sole trader, for JPK_V7M) has that tax number.
void firma(Database &db, const QString &sciezka, const QString &nip)
{
    db.create(sciezka);
    Query q(&db);
    q.setSql(QStringLiteral("UPDATE Firma SET Nazwa = 'Usługi Jan Kowalski', Kod = '00-950', Miasto = 'Warszawa', "
                            "Ulica = 'ul. Prosta 1', NIP = ?, \"E-mail\" = 'biuro@kowalski.pl', "
                            "Kod_urzedu_skarbowego = '1206', Imie = 'Jan', Nazwisko = 'Kowalski', "
                            "Data_urodzenia = '1980-01-01'"));
    q.bind(nip);
    q.exec();
}

struct Linia
{
    const char *towar;
    const char *stawka;
    double netto, vat;
};

// The buyer of a sale: name, identifier, its kind and country.
struct Kupujacy
{
    QString nazwa, nip, rodzaj, kraj, miasto, ulica;
};

const Kupujacy kNiemiecka{QStringLiteral("Kunde GmbH"), QStringLiteral("DE123456789"), QStringLiteral("UE"),
                          QStringLiteral("DE"), QStringLiteral("10115 Berlin"), QStringLiteral("Hauptstraße 100")};

// A sales invoice saved through the program's own save, its lines written first into its
// editor's draft as the goods picker writes them. Error when the save refuses it.
qint64 sprzedaz(Database &db, const Kupujacy &k, const QList<Linia> &linie, const QDate &data = QDate(2026, 3, 2))
{
    const qint64 szkic = SzkiceFaktur::zaloz(db, QStringLiteral("FS"));
    for (const Linia &l : linie) {
        Query q(&db);
        q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, Cena_jednostkowa, "
                                "Ilosc, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT) VALUES (?, ?, 'szt.', ?, 1, ?, ?, ?, ?)"));
        q.bind(szkic).bind(QString::fromUtf8(l.towar)).bind(l.netto).bind(l.netto).bind(l.vat).bind(l.netto + l.vat);
        q.bind(QString::fromUtf8(l.stawka));
        q.exec();
    }
    ZapisFaktury::Naglowek n;
    n.numer = QStringLiteral("FV");
    n.rodzaj_faktury = QStringLiteral("FS");
    n.rodzaj_kosztu = QStringLiteral("Sprzedaż towarów i usług");
    n.w_ewidencji_vat = QStringLiteral("Tak");
    n.zaplacono = QStringLiteral("Nie");
    n.sprz_nazwa = QStringLiteral("Usługi Jan Kowalski");
    n.sprz_miasto = QStringLiteral("00-950 Warszawa");
    n.sprz_ulica = QStringLiteral("ul. Prosta 1");
    n.sprz_nip = QStringLiteral("5260250274");
    n.miejsce_wystawienia = QStringLiteral("Warszawa");
    n.data_wystawienia = n.data_sprzedazy = n.termin_zaplaty = data;
    n.kup_nazwa = k.nazwa;
    n.kup_nip = k.nip;
    n.kup_rodzaj = k.rodzaj;
    n.kup_kraj = k.kraj;
    n.kup_miasto = k.miasto;
    n.kup_ulica = k.ulica;
    return ZapisFaktury::dodaj(db, n, szkic).id;
}

// A document without the blanks between its elements, to compare runs of elements.
QByteArray zwarty(const QByteArray &xml)
{
    return QString::fromUtf8(xml).replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><")).toUtf8();
}
// An element's text in a document (the first of that name).
QString element(const QByteArray &xml, const char *nazwa)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String(nazwa))
            return r.readElementText();
    return QString();
}

class ZagranicaTest : public ::testing::Test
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

// "0 WDT" is the rate of an intra-Community supply: only to a buyer with a VAT number of
// another member state of a right form. Refused, nothing is saved and the draft stays.
TEST_F(ZagranicaTest, ZeroWdtNeedsTheBuyersVatNumberOfAnotherMemberState)
{
    struct Przypadek
    {
        const char *nazwa;
        Kupujacy kupujacy;
        const char *blad; // a part of the refusal; empty: saved
    };
    const QString wstep = QStringLiteral("Stawkę 0% WDT (wewnątrzwspólnotowa dostawa towarów) stosuje się tylko do "
                                         "dostawy dla nabywcy z ważnym numerem VAT UE innego państwa członkowskiego niż Polska.");
    const Przypadek przypadki[] = {
        {"niemiecki numer VAT UE", kNiemiecka, ""},
        {"numer VAT UE wpisany bez rodzaju", {QStringLiteral("Kunde GmbH"), QStringLiteral("DE 123 456 789"), {}, {}, {}, {}}, ""},
        {"polski NIP", {QStringLiteral("Odbiorca SA"), QStringLiteral("5260250274"), QStringLiteral("NIP"), QStringLiteral("PL"), {}, {}},
         "Nabywca „Odbiorca SA” nie ma numeru VAT UE"},
        {"polski numer VAT UE", {QStringLiteral("Odbiorca SA"), QStringLiteral("PL5260250274"), QStringLiteral("UE"), QStringLiteral("PL"), {}, {}},
         "Nabywca „Odbiorca SA” ma polski numer VAT UE PL5260250274."},
        {"numer złej postaci", {QStringLiteral("Kunde GmbH"), QStringLiteral("DE12345"), QStringLiteral("UE"), QStringLiteral("DE"), {}, {}},
         "Numer VAT UE „DE12345” ma błędną postać"},
        {"osoba prywatna", {QStringLiteral("Hans Müller"), QString(), QStringLiteral("BRAK"), QStringLiteral("DE"), {}, {}},
         "Nabywca „Hans Müller” nie ma numeru VAT UE"},
        {"spoza UE", {QStringLiteral("Acme Inc."), QStringLiteral("12-3456789"), QStringLiteral("INNY"), QStringLiteral("US"), {}, {}},
         "Nabywca „Acme Inc.” nie ma numeru VAT UE"},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const int przed = wartosc(m_db, QStringLiteral("SELECT count(*) FROM Faktury")).toInt();
        QString blad;
        try {
            sprzedaz(m_db, p.kupujacy, {{"Maszyna", "0 WDT", 1000, 0}});
        } catch (const Error &e) {
            blad = e.message();
        }
        const int po = wartosc(m_db, QStringLiteral("SELECT count(*) FROM Faktury")).toInt();
        if (*p.blad == 0) {
            EXPECT_EQ(blad, QString());
            EXPECT_EQ(po, przed + 1);
            continue;
        }
        EXPECT_TRUE(blad.startsWith(QStringLiteral("Nie można zapisać Faktury.\r") + wstep)) << blad.toStdString();
        EXPECT_TRUE(blad.contains(QString::fromUtf8(p.blad))) << blad.toStdString();
        EXPECT_EQ(po, przed);
    }
    // The other rates abroad need no EU number: an export to the United States.
    EXPECT_NO_THROW(sprzedaz(m_db, {QStringLiteral("Acme Inc."), QStringLiteral("12-3456789"), QStringLiteral("INNY"),
                                    QStringLiteral("US"), {}, {}},
                             {{"Maszyna", "0 EX", 1000, 0}}));
}

// The FA(3) buyer of each kind: a NIP, KodUE and NrVatUE, KodKraju and NrID, BrakID; the
// address carries the buyer's country; the file validates and reads back the same kind and
// country.
TEST_F(ZagranicaTest, TheFa3BuyerOfEachKindOfIdentifierGoesOutAndComesBack)
{
    struct Przypadek
    {
        Kupujacy kupujacy;
        const char *stawka;
        const char *identyfikacja; // DaneIdentyfikacyjne without Nazwa
        const char *kraj;          // Adres/KodKraju
        const char *p18;
        const char *zapisany;      // Kup_NIP|Kup_Rodzaj_identyfikatora|Kup_Kraj read back
    };
    const Przypadek przypadki[] = {
        {{QStringLiteral("Odbiorca SA"), QStringLiteral("526-025-02-74"), QStringLiteral("NIP"), QStringLiteral("PL"),
          QStringLiteral("30-001 Kraków"), QStringLiteral("Długa 5")},
         "23", "<NIP>5260250274</NIP>", "PL", "2", "5260250274|NIP|PL"},
        {kNiemiecka, "np II", "<KodUE>DE</KodUE><NrVatUE>123456789</NrVatUE>", "DE", "1", "DE123456789|UE|DE"},
        {{QStringLiteral("Société SARL"), QStringLiteral("FR 12 345678901"), QStringLiteral("UE"), QStringLiteral("FR"),
          QStringLiteral("75001 Paris"), QStringLiteral("Rue de Rivoli 1")},
         "0 WDT", "<KodUE>FR</KodUE><NrVatUE>12345678901</NrVatUE>", "FR", "2", "FR12345678901|UE|FR"},
        {{QStringLiteral("Acme Inc."), QStringLiteral("12-3456789"), QStringLiteral("INNY"), QStringLiteral("US"),
          QStringLiteral("New York, NY 10001"), QStringLiteral("5th Avenue 1")},
         "0 EX", "<KodKraju>US</KodKraju><NrID>12-3456789</NrID>", "US", "2", "12-3456789|INNY|US"},
        {{QStringLiteral("Hans Müller"), QString(), QStringLiteral("BRAK"), QStringLiteral("DE"),
          QStringLiteral("10115 Berlin"), QStringLiteral("Hauptstraße 1")},
         "23", "<BrakID>1</BrakID>", "DE", "2", "|BRAK|DE"},
    };
    int nr = 0;
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.identyfikacja);
        const qint64 id = sprzedaz(m_db, p.kupujacy, {{"Pozycja", p.stawka, 100, QByteArray(p.stawka) == "23" ? 23.0 : 0.0}});
        const KsefFa3::Plik f = KsefFa3::dokument(m_db, id);
        // The program's own check against the shipped schema.
        EXPECT_EQ(KsefXml::schemaError(KsefXml::parseOwn(f.xml).get()), QString());
        const QByteArray xml = zwarty(f.xml);
        const QByteArray podmiot2 = xml.mid(xml.indexOf("<Podmiot2>"), xml.indexOf("</Podmiot2>") - xml.indexOf("<Podmiot2>"));
        EXPECT_TRUE(podmiot2.contains(QByteArray("<DaneIdentyfikacyjne>") + p.identyfikacja + "<Nazwa>")) << podmiot2.constData();
        EXPECT_TRUE(podmiot2.contains(QByteArray("<Adres><KodKraju>") + p.kraj + "</KodKraju>")) << podmiot2.constData();
        EXPECT_EQ(element(f.xml, "P_18"), QString::fromUtf8(p.p18));
        EXPECT_EQ(element(f.xml, "BrakID") == QLatin1String("1"), QByteArray(p.identyfikacja).contains("BrakID"));

        // Read into a second data folder of the same company: the same buyer.
        const QString sciezka = plik(QStringLiteral("k%1.xml").arg(++nr));
        KsefFa3::zapisz(f, sciezka);
        Database druga;
        firma(druga, plik(QStringLiteral("b%1.db").arg(nr)), QStringLiteral("5260250274"));
        const KsefFa3::Import w = KsefFa3::importuj(druga, sciezka);
        EXPECT_EQ(wartosc(druga, QStringLiteral("SELECT Kup_NIP || '|' || Kup_Rodzaj_identyfikatora || '|' || Kup_Kraj "
                                                "FROM Faktury WHERE ID_Faktury = %1").arg(w.id)).toString(),
                  QString::fromUtf8(p.zapisany));
    }
}

// The library's sample of reverse charge: a German buyer (KodUE DE, NrVatUE 111111125) of
// an "np II" service of 5 000,00 zł, issued by the company. It imports as the company's
// sale with that buyer, and the buyer becomes a contractor of Germany with a VAT number.
TEST_F(ZagranicaTest, TheReverseChargeSampleImportsItsGermanBuyerAndItsContractor)
{
    Database db;
    firma(db, plik(QStringLiteral("rc.db")), QStringLiteral("9876543210"));
    const KsefFa3::Import w = KsefFa3::importuj(db, kPrzyklady + QStringLiteral("/b-invoice-reverse-charge.xml"));
    EXPECT_TRUE(w.komunikat.contains(QStringLiteral("Dopisano nowego kontrahenta „EU Business GmbH”."))) << w.komunikat.toStdString();
    EXPECT_EQ(wartosc(db, QStringLiteral("SELECT Numer_faktury || '|' || Rodzaj_faktury || '|' || Kup_Nazwa || '|' || Kup_NIP "
                                         "|| '|' || Kup_Rodzaj_identyfikatora || '|' || Kup_Kraj || '|' || Nabywca_bez_ID || '|' "
                                         "|| Sprz_Kraj || '|' || Razem_netto || '|' || Razem_VAT FROM Faktury WHERE ID_Faktury = %1")
                              .arg(w.id))
                  .toString(),
              QStringLiteral("RC-001|FS|EU Business GmbH|DE111111125|UE|DE|0|PL|5000.0|0.0"));
    EXPECT_EQ(wartosc(db, QStringLiteral("SELECT group_concat(Stawka || ' ' || Netto) FROM Faktury_Stawki WHERE ID_Faktury = %1")
                              .arg(w.id))
                  .toString(),
              QStringLiteral("np II 5000.0"));
    EXPECT_EQ(wartosc(db, QStringLiteral("SELECT Nazwa || '|' || NIP || '|' || Rodzaj_identyfikatora || '|' || Kraj || '|' || "
                                         "Typ || '|' || Kod || '|' || Ulica FROM Kontraheci"))
                  .toString(),
              QStringLiteral("EU Business GmbH|DE111111125|UE|DE|Odbiorca||Hauptstraße 100, 10115, Berlin"));
    // Written out again the buyer is the same, and the service is reverse charge.
    const KsefFa3::Plik f = KsefFa3::dokument(db, w.id);
    EXPECT_TRUE(zwarty(f.xml).contains("<KodUE>DE</KodUE><NrVatUE>111111125</NrVatUE>"));
    EXPECT_EQ(element(f.xml, "P_18"), QStringLiteral("1"));
    EXPECT_EQ(element(f.xml, "P_13_9"), QStringLiteral("5000.00"));
    // A second invoice of the same buyer adds no second contractor.
    QByteArray druga = czytaj(kPrzyklady + QStringLiteral("/b-invoice-reverse-charge.xml"));
    druga.replace("<P_2>RC-001</P_2>", "<P_2>RC-002</P_2>");
    QFile z(plik(QStringLiteral("rc2.xml")));
    ASSERT_TRUE(z.open(QIODevice::WriteOnly));
    z.write(druga);
    z.close();
    EXPECT_EQ(KsefFa3::importuj(db, plik(QStringLiteral("rc2.xml"))).kontrahent, 0);
    EXPECT_EQ(wartosc(db, QStringLiteral("SELECT count(*) FROM Kontraheci")).toInt(), 1);
}

// A sale to a German company (goods at "0 WDT", a service "np II") out through FA(3), valid
// against the shipped schema, and into a second data folder: every value of the header,
// the parties, the lines and the figures equal.
TEST_F(ZagranicaTest, ASaleToAGermanCompanyMakesTheRoundTripWhole)
{
    // 12 000,00 of goods and 3 500,50 of a service: 15 500,50, no tax.
    const qint64 id = sprzedaz(m_db, kNiemiecka, {{"Obrabiarka CNC", "0 WDT", 12000, 0}, {"Montaż i szkolenie", "np II", 3500.50, 0}});
    const QString sciezka = plik(QStringLiteral("de.xml"));
    KsefFa3::eksportuj(m_db, id, sciezka);
    const QByteArray xml = czytaj(sciezka);
    EXPECT_EQ(KsefXml::schemaError(KsefXml::parseOwn(xml).get()), QString());
    EXPECT_TRUE(zwarty(xml).contains("<KodUE>DE</KodUE><NrVatUE>123456789</NrVatUE><Nazwa>Kunde GmbH</Nazwa>"));
    EXPECT_TRUE(zwarty(xml).contains("<Adres><KodKraju>DE</KodKraju><AdresL1>Hauptstraße 100</AdresL1><AdresL2>10115 Berlin</AdresL2>"));
    EXPECT_EQ(element(xml, "P_13_6_2"), QStringLiteral("12000.00"));
    EXPECT_EQ(element(xml, "P_13_9"), QStringLiteral("3500.50"));
    EXPECT_EQ(element(xml, "P_15"), QStringLiteral("15500.50"));
    EXPECT_EQ(element(xml, "P_18"), QStringLiteral("1"));

    Database druga;
    firma(druga, plik(QStringLiteral("b.db")), QStringLiteral("5260250274"));
    const KsefFa3::Import w = KsefFa3::importuj(druga, sciezka);
    const QString naglowek = QStringLiteral(
        "SELECT Numer_faktury, Data_wystawienia, Data_sprzedazy, Miejsce_wystawienia, Sprz_Nazwa, Sprz_Miasto, Sprz_Ulica, "
        "Sprz_NIP, Sprz_Kraj, Sprz_Rodzaj_identyfikatora, Kup_Nazwa, Kup_Miasto, Kup_Ulica, Kup_NIP, Kup_Kraj, "
        "Kup_Rodzaj_identyfikatora, Nabywca_bez_ID, Rodzaj_faktury, Razem_netto, Razem_VAT, Razem_brutto, Slowanie "
        "FROM Faktury WHERE ID_Faktury = %1");
    const QString linie = QStringLiteral("SELECT Towar, Ilosc, Cena_jednostkowa, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT "
                                         "FROM Faktury_Detale WHERE ID_Faktury = %1 ORDER BY ID_Detalu");
    const QString stawki = QStringLiteral("SELECT Stawka, Netto, VAT, Brutto FROM Faktury_Stawki WHERE ID_Faktury = %1 ORDER BY Stawka");
    for (const QString &sql : {naglowek, linie, stawki}) {
        Query a(&m_db), b(&druga);
        a.setSql(sql.arg(id));
        a.open();
        b.setSql(sql.arg(w.id));
        b.open();
        ASSERT_EQ(a.recordCount(), b.recordCount()) << sql.toStdString();
        ASSERT_GT(a.recordCount(), 0);
        for (int r = 0; r < a.recordCount(); ++r)
            for (int c = 0; c < a.columnCount(); ++c)
                EXPECT_EQ(Field::text(a.value(r, c)), Field::text(b.value(r, c))) << a.columnName(c).toStdString();
    }
    EXPECT_EQ(wartosc(druga, QStringLiteral("SELECT Kup_Kraj || ' ' || Kup_Rodzaj_identyfikatora || ' ' || Razem_brutto "
                                            "FROM Faktury WHERE ID_Faktury = %1").arg(w.id)).toString(),
              QStringLiteral("DE UE 15500.5"));
    EXPECT_EQ(wartosc(druga, QStringLiteral("SELECT Nazwa || '|' || NIP || '|' || Kraj || '|' || Rodzaj_identyfikatora || '|' "
                                            "|| Miasto FROM Kontraheci"))
                  .toString(),
              QStringLiteral("Kunde GmbH|DE123456789|DE|UE|10115 Berlin"));
}

// A March of intra-Community supplies to Germany and Greece, an export to the United States
// and an "np II" service to France: each in its own field of JPK_V7M, the buyer by its
// country's code and number. By hand: K_21 = 1 000,00 and 500,00; K_22 = 2 500,50; K_11 =
// K_12 = 800,00. The declaration in whole złote: P_11 = P_12 = 800, P_21 = 1500, P_22 = 2501
// (2 500,50 rounds up); P_37 = 800 + 1500 + 2501 = 4801; no tax: P_38 = 0.
TEST_F(ZagranicaTest, AMonthOfWdtExportAndAServiceAbroadGivesItsJpkFields)
{
    sprzedaz(m_db, kNiemiecka, {{"Maszyna", "0 WDT", 1000, 0}}, QDate(2026, 3, 2));
    sprzedaz(m_db, {QStringLiteral("Acme Inc."), QStringLiteral("12-3456789"), QStringLiteral("INNY"), QStringLiteral("US"), {}, {}},
             {{"Części", "0 EX", 2500.50, 0}}, QDate(2026, 3, 3));
    sprzedaz(m_db, {QStringLiteral("Société SARL"), QStringLiteral("FR12345678901"), QStringLiteral("UE"), QStringLiteral("FR"), {}, {}},
             {{"Projekt", "np II", 800, 0}}, QDate(2026, 3, 4));
    // Greece: the schema has no country code for it (GR is excluded, EL is none), so its
    // number goes whole; before, "EL" went into KodKrajuNadaniaTIN and the file was invalid.
    sprzedaz(m_db, {QStringLiteral("Ellinika AE"), QStringLiteral("EL123456789"), QStringLiteral("UE"), QStringLiteral("GR"), {}, {}},
             {{"Pompa", "0 WDT", 500, 0}}, QDate(2026, 3, 5));
    const QDateTime wytworzono(QDate(2026, 4, 10), QTime(9, 0), QTimeZone::utc());
    const JpkV7m::Plik p = JpkV7m::dokument(m_db, JpkV7m::miesiac(QStringLiteral("2026-03")), 0, wytworzono);
    EXPECT_EQ(KsefXml::schemaError(KsefXml::parseOwn(p.xml).get(), KsefXml::Schemat::JpkV7m), QString());

    // Each sales row: the buyer's identification and its fields.
    QStringList wiersze;
    QXmlStreamReader r(p.xml);
    QString wiersz;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("SprzedazWiersz"))
            wiersz = QStringLiteral("+");
        else if (r.isEndElement() && r.name() == QLatin1String("SprzedazWiersz")) {
            wiersze << wiersz.mid(2);
            wiersz.clear();
        }
        else if (r.isStartElement() && !wiersz.isEmpty()
                 && (r.name().startsWith(QLatin1String("K_")) || r.name() == QLatin1String("KodKrajuNadaniaTIN")
                     || r.name() == QLatin1String("NrKontrahenta")))
            wiersz += QLatin1Char(' ') + r.name().toString() + QLatin1Char('=') + r.readElementText();
    }
    EXPECT_EQ(wiersze, (QStringList{QStringLiteral("KodKrajuNadaniaTIN=DE NrKontrahenta=123456789 K_21=1000.00"),
                                    QStringLiteral("KodKrajuNadaniaTIN=US NrKontrahenta=123456789 K_22=2500.50"),
                                    QStringLiteral("KodKrajuNadaniaTIN=FR NrKontrahenta=12345678901 K_11=800.00 K_12=800.00"),
                                    QStringLiteral("NrKontrahenta=EL123456789 K_21=500.00")}));
    const std::pair<const char *, const char *> deklaracja[] = {{"P_11", "800"}, {"P_12", "800"},  {"P_21", "1500"},
                                                                {"P_22", "2501"}, {"P_37", "4801"}, {"P_38", "0"}};
    for (const auto &[pole, kwota] : deklaracja)
        EXPECT_EQ(element(p.xml, pole), QString::fromUtf8(kwota)) << pole;
    EXPECT_EQ(element(p.xml, "PodatekNalezny"), QStringLiteral("0.00"));
}

} // namespace
