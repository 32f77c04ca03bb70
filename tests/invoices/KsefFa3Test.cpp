// FA(3) e-invoice files: a sales invoice written from the list and the editor validates
// with xmllint against the project's schema and carries the invoice's sums; a refused
// export writes nothing; a file read back as a purchase gives the same lines and sums; the
// schema's own example imports; every refusal of an import has its message and writes
// nothing; and the command line does the same without windows.
#include "support/PelnyDysk.h"
#include "support/Procesy.h"
#include "support/ProgramFixture.h"

#include "SumyFaktury.h"
#include "Database.h"
#include "Errors.h"
#include "Query.h"
#include "Fakturafrm.h"
#include "KsefFa3.h"
#include "SzkiceFaktur.h"
#include "ZapisFaktury.h"
#include "Listafakturfrm.h"
#include "DataGrid.h"
#include "Dialogs.h"
#include "OknoGl.h"
#include "Slownie.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Exercises the FA(3) export and import along three routes: the invoice list and editor windows
// answered by scripted dialogs, the KsefFa3 functions called directly on a Database, and the
// program started as a child process with command-line options. SetUp writes the company row and
// one goods item before anything else. Tests that need windows call startOkna, after which db()
// reaches the main window's connection; tests that start a child process either write through
// their own scoped Database or call stop() first. Invoices come from fakturaSprzedazy or from the
// schema's example file as edited by przyklad. Exported files are checked with xmllint and read
// back by elementy, and dialog answers are queued before the action that asks for them.
const QString kKsef = QStringLiteral(TALVENA_KSEF_DIR);
const QString kSchemat = kKsef + QStringLiteral("/schemat_FA(3)_v1-0E.xsd");

// Returns the whole file, or an empty array when it can't be opened, so a missing file and an
// empty one read the same; tests compare the result with the old contents to show that nothing was
// written.
QByteArray czytajPlik(const QString &sciezka)
{
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates, then writes. A failed open is a fatal gtest failure that returns from this helper
// only, so the calling test goes on running.
void zapiszPlik(const QString &sciezka, const QByteArray &bajty)
{
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bajty);
}

// xmllint against the project's copy of the schema, without network.
QString xmllint(const QString &plik)
{
    // Returns xmllint's complaints; the tests take an empty string to mean that the file
    // validates.
    return Procesy::xmllint(plik, kSchemat, kKsef + QStringLiteral("/catalog.xml"));
}

// The texts of the elements of a document by their local names (the first of each name,
// and every P_12 and P_11 in order).
struct Elementy
{
    // Keyed by local name, so namespace prefixes don't matter. A name seen again later, such as
    // the buyer's NIP after the seller's, keeps the first text.
    QMap<QString, QString> pierwszy;
    // The text of each P_12 (rate) and P_11 (net) in document order, one per invoice line, so
    // per-line values can be checked in sequence.
    QStringList stawki, netto;
    bool jest(const QString &nazwa) const { return pierwszy.contains(nazwa); }
    // A missing name gives an empty string, the same as an element that is present but empty; use
    // jest() where presence itself is being tested.
    QString operator[](const QString &nazwa) const { return pierwszy.value(nazwa); }
};

// Walks the document once and records the text of leaf elements only. In <Fa><P_1>x</P_1></Fa>,
// the end of P_1 records x and clears lisc, so the end of Fa is skipped. An empty leaf such as
// <a/> is recorded with an empty text.
Elementy elementy(const QByteArray &xml)
{
    Elementy e;
    QXmlStreamReader r(xml);
    QString tekst;
    bool lisc = false;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            // Clearing at each start tag drops the whitespace between elements, so a leaf's text
            // is only what sits inside it.
            tekst.clear();
            lisc = true;
            break;
        case QXmlStreamReader::Characters:
            // Appended rather than assigned, so a text reported in several pieces is kept whole.
            tekst += r.text();
            break;
        case QXmlStreamReader::EndElement: {
            if (!lisc)
                break;
            lisc = false;
            const QString nazwa = r.name().toString();
            if (!e.pierwszy.contains(nazwa))
                e.pierwszy.insert(nazwa, tekst);
            if (nazwa == QLatin1String("P_12"))
                e.stawki << tekst;
            if (nazwa == QLatin1String("P_11"))
                e.netto << tekst;
            break;
        }
        default:
            break;
        }
    }
    return e;
}

// Three statements joined by ';': the company row, one goods item, and its stock of 10. The
// refusal test re-runs only the first by splitting at ';', so the UPDATE must stay first and its
// values must contain no ';'.
const char *const kFirma =
    "UPDATE Firma SET Nazwa = 'Moja Firma Sp. z o.o.', Kod = '00-950', Miasto = 'Warszawa', "
    "Ulica = 'ul. Prosta 1', NIP = '526-025-02-74', Numer_konta = '61 1090 1014 0000 0712 1981 2874', "
    "Nazwa_banku = 'Bank Zachodni';"
    "INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto) VALUES "
    "(1, 'Śruba M6', 'Towar', 'szt.', 23, 10);"
    "INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (1, 10);";

// Each test gets its own temporary folder for files, which is removed with the fixture, and a
// database prepared by SetUp.
class KsefFa3Test : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_TRUE(m_tmp.isValid());
        // Written before any window opens, so every test, with or without windows, starts from the
        // company settings and goods item 1 with stock 10.
        execOnDatabase(QString::fromUtf8(kFirma));
    }
    // db(), wybierz and importuj go through the program's windows, so they are used only after
    // this call.
    void startOkna()
    {
        start();
        autoRun();
    }
    // The main window's connection; tests that run without windows open their own Database
    // instead.
    Database &db() { return AOknoGl->ADOConnection1; }
    // A path inside the fixture's temporary folder, so files a test writes vanish with it.
    QString plik(const QString &nazwa) const { return m_tmp.filePath(nazwa); }

    // A saved sales invoice with lines in the four rate groups (23, 8, 5 and 0%), made on
    // the given connection.
    static qint64 fakturaSprzedazy(Database &db, const QString &numer, const QString &kupNip,
                                   const QString &kupNazwa = QStringLiteral("Jan O'Brien & Syn"))
    {
        // Values are bound through placeholders, so names containing quotes and ampersands go in
        // exactly as they are.
        Query q(&db);
        q.setSql(QStringLiteral(
            "INSERT INTO Faktury (Numer_faktury, Data_wystawienia, Data_sprzedazy, Termin_zaplaty, "
            "Sposob_zaplaty, Miejsce_wystawienia, Sprz_Nazwa, Sprz_Miasto, Sprz_Ulica, Sprz_NIP, "
            "Kup_Nazwa, Kup_Miasto, Kup_Ulica, Kup_NIP, Rodzaj_faktury, Zaplacono, Rodzaj_kosztu, "
            "W_ewidencji_VAT, Slowanie) VALUES (?, '2026-03-02', '2026-03-01', '2026-03-15', "
            "'przelew 14 dni', 'Warszawa', 'Moja Firma Sp. z o.o.', '00-950 Warszawa', "
            "'ul. Prosta 1', '526-025-02-74', ?, '30-001 Kraków', 'Długa 5', ?, 'FS', 'Nie', "
            "'Sprzedaż towarów i usług', 'Tak', '')"));
        q.bind(numer).bind(kupNazwa).bind(kupNip);
        q.exec();
        // Key of the new header; each line below is inserted under it.
        const qint64 id = q.lastInsertId();
        struct Linia
        {
            const char *towar, *jm;
            double cena;
            int ilosc;
            double netto, vat, brutto;
            const char *stawka;
        };
        // Net, tax and gross are given already rounded, as stored; for example 12.345 × 2 = 24.69
        // net, and 5% of that is 1.2345 → 1.23. The 23% group sums to 231 net (30 + 201) and 53.13
        // tax (6.9 + 46.23), the other groups are 8%, 5% and 0 KR, and the gross of all lines is
        // 464.04.
        const Linia linie[] = {
            {"Śruba M6", "szt.", 10, 3, 30, 6.9, 36.9, "23"},
            {"Montaż", "godz.", 100.5, 2, 201, 46.23, 247.23, "23"},
            {"Farba", "l", 49.99, 1, 49.99, 4, 53.99, "8"},
            {"Książka", "szt.", 12.345, 2, 24.69, 1.23, 25.92, "5"},
            {"Usługa eksportowa", "usł.", 100, 1, 100, 0, 100, "0 KR"},
        };
        for (const Linia &l : linie) {
            q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, "
                                    "Cena_jednostkowa, Ilosc, Wartosc_Netto, Wartosc_VAT, "
                                    "Wartosc_Brutto, VAT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            q.bind(id).bind(QString::fromUtf8(l.towar)).bind(QString::fromUtf8(l.jm)).bind(l.cena);
            q.bind(l.ilosc).bind(l.netto).bind(l.vat).bind(l.brutto).bind(QString::fromUtf8(l.stawka));
            q.exec();
        }
        // The invoice keeps its figures, as a save stores them.
        SumyFaktury::zapisz(db, id, SumyFaktury::zPozycji(db, id));
        // A buyer without a tax number is a private person.
        if (kupNip.isEmpty())
            db.execScript(QStringLiteral("UPDATE Faktury SET Nabywca_bez_ID = 1 WHERE ID_Faktury = %1").arg(id));
        return id;
    }

    // The first column of the first row, or a null QVariant when the query returns no rows; a null
    // converts to 0 or to an empty string.
    QVariant wartosc(const QString &sql)
    {
        Query q(&db());
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? QVariant() : q.value(0, 0);
    }
    // Counts every row of the table, so a test that uses it relies on tables it has emptied or
    // filled itself.
    int ile(const QString &tabela) { return wartosc(QStringLiteral("SELECT count(*) FROM ") + tabela).toInt(); }

    // The list shows the invoice of that number and stands on it.
    void wybierz(const QString &numer)
    {
        ListaFaktur->show();
        // Edit1 holds the number to search for and Button4 runs the search; the assertion stops
        // the test when no invoice matched.
        ListaFaktur->Edit1->setText(numer);
        ListaFaktur->Button4->click();
        ASSERT_GE(ListaFaktur->ADOQuery1.recordCount(), 1);
        // Standing on the first row makes it the invoice that the list's export and editor act on.
        ListaFaktur->DBGrid1->setCurrentRecord(0);
    }

    void importuj(const QString &sciezka)
    {
        // The path must be queued before the action runs, because the action opens the file dialog
        // and takes the queued answer.
        dialogs.queueFile(sciezka);
        ListaFaktur->ImportKsef1->trigger();
    }

    QTemporaryDir m_tmp;
};

TEST_F(KsefFa3Test, TheExportValidatesAgainstTheSchemaAndCarriesTheInvoicesSums)
{
    startOkna();
    // An empty tax number makes the buyer a private person, so BrakID is expected in the file.
    fakturaSprzedazy(db(), QStringLiteral("FV/7/03/2026"), QString());
    wybierz(QStringLiteral("FV/7/03/2026"));
    const QString sciezka = plik(QStringLiteral("wybrany.xml"));
    // Answers the save dialog with this path.
    dialogs.queueFile(sciezka);
    ListaFaktur->EksportKsef1->trigger();

    // The entry before the confirmation is the save dialog. Its text is the suggested name: here
    // each '/' of FV/7/03/2026 becomes '_', and .xml is added.
    ASSERT_EQ(dialogs.shown().at(dialogs.shown().size() - 2).text, QStringLiteral("FV_7_03_2026.xml"));
    // The lines of the message are separated by \r, and the path comes last.
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Zapisano fakturę numer FV/7/03/2026 w pliku KSeF (FA(3) XML):\r") + sciezka);
    EXPECT_EQ(xmllint(sciezka), QString());

    const Elementy e = elementy(czytajPlik(sciezka));
    // The sums per rate group are those of the lines, to the grosz; the seller comes from
    // the settings, the buyer has no tax number, payment is by transfer to the company's
    // account.
    const std::pair<const char *, const char *> oczekiwane[] = {
        {"P_13_1", "231.00"}, {"P_14_1", "53.13"}, {"P_13_2", "49.99"}, {"P_14_2", "4.00"},
        {"P_13_3", "24.69"}, {"P_14_3", "1.23"}, {"P_13_6_1", "100.00"}, {"P_15", "464.04"},
        {"P_9A", "10.00"}, {"NIP", "5260250274"}, {"Nazwa", "Moja Firma Sp. z o.o."},
        {"AdresL1", "ul. Prosta 1"}, {"AdresL2", "00-950 Warszawa"}, {"BrakID", "1"},
        {"P_1", "2026-03-02"}, {"P_1M", "Warszawa"}, {"P_6", "2026-03-01"},
        {"Termin", "2026-03-15"}, {"FormaPlatnosci", "6"}, {"NrRB", "61109010140000071219812874"},
        {"SystemInfo", "Talvena"}, {"RodzajFaktury", "VAT"}};
    // Each expectation is matched against the first element of that name, so NIP and Nazwa match
    // the seller, whose part comes before the buyer's.
    for (const auto &[pole, tekst] : oczekiwane)
        EXPECT_EQ(e[QLatin1String(pole)], QString::fromUtf8(tekst)) << pole;
    // P_15 must also equal the stored gross of the lines to two decimals: 36.90 + 247.23 + 53.99 +
    // 25.92 + 100.00 = 464.04. The filter ID_Faktury > 0 takes every line, which is right only
    // because this test made a single invoice.
    EXPECT_EQ(e[QStringLiteral("P_15")],
              QString::number(wartosc(QStringLiteral("SELECT sum(Wartosc_Brutto) FROM Faktury_Detale "
                                                     "WHERE ID_Faktury > 0")).toDouble(), 'f', 2));
    // No line is at 4% or 3%, the rates that the next test shows under P_13_4, so that group is
    // absent from the file.
    EXPECT_FALSE(e.jest(QStringLiteral("P_13_4")));
    // One P_12 per line, in line order; the zero-rated line keeps its text rate 0 KR.
    EXPECT_EQ(e.stawki, QStringList({"23", "23", "8", "5", "0 KR"}));
    // Net amounts carry two decimals, so 30 is written as 30.00.
    EXPECT_EQ(e.netto, QStringList({"30.00", "201.00", "49.99", "24.69", "100.00"}));
    // Checked on the raw bytes because elementy would decode the escape: the ampersand of the
    // buyer's name is escaped, and the apostrophe is written as is.
    EXPECT_TRUE(czytajPlik(sciezka).contains("<Nazwa>Jan O'Brien &amp; Syn</Nazwa>"));
}

// Ten lines at seven rates through the program's own save, worked by hand: 23 %: 0,02 +
// 0,02 + 0,99 = 1,03, tax 0,2369 → 0,24; 22 %: 7,50, 1,65; 8 %: 0,60, 0,048 → 0,05; 7 %:
// 4,86, 0,3402 → 0,34; 5 %: 10,00, 0,50; 4 %: 10,00, 0,40; 3 %: 10,00, 0,30. The groups
// of the file: P_13_1 8,53 / P_14_1 1,89; P_13_2 5,46 / P_14_2 0,39; P_13_3 (5 %) 10,00 /
// P_14_3 0,50; P_13_4 (4 % and 3 %) 20,00 / P_14_4 0,70; P_15 47,47. (Each line's tax
// rounded first gave P_14_2 0,38 and P_15 47,45.)
TEST_F(KsefFa3Test, TheFileCarriesTheFiguresPerRateOfTheSave)
{
    startOkna();
    struct L { double cena; int ilosc, stawka; };
    const L linie[] = {{0.02, 1, 23}, {0.02, 1, 23}, {0.99, 1, 23}, {2.5, 3, 22}, {0.3, 1, 8},
                       {0.3, 1, 8},   {4.86, 1, 7},  {2.5, 4, 5},   {5, 2, 4},     {1.25, 8, 3}};
    Query q(&db());
    // A draft invoice key. The lines below are inserted under it before any header exists.
    const qint64 szkic = SzkiceFaktur::zaloz(db(), QStringLiteral("FS"));
    for (const L &l : linie) {
        // As the goods picker writes a line: its net and its own tax, each to the grosz.
        const double netto = std::round(l.cena * l.ilosc * 100) / 100;
        // The line's tax comes from the rounded net. For example, 0.99 × 23 = 22.77 → 23 → 0.23,
        // and 0.30 × 8 = 2.4 → 2 → 0.02, so the two 8% lines carry 0.04 while the tax of their
        // group is 0.05.
        const double vat = std::round(netto * l.stawka) / 100;
        q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, Cena_jednostkowa, "
                                "Ilosc, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT) "
                                "VALUES (?, 'Drobiazg', 'szt.', ?, ?, ?, ?, ?, ?)"));
        q.bind(szkic).bind(l.cena).bind(l.ilosc).bind(netto).bind(vat).bind(netto + vat).bind(l.stawka);
        q.exec();
    }
    // The header for the save. dodaj also receives the draft key, and the id in its result is the
    // saved invoice.
    ZapisFaktury::Naglowek n;
    n.numer = QStringLiteral("FV/10/2026");
    n.data_wystawienia = n.data_sprzedazy = n.termin_zaplaty = QDate(2026, 3, 2);
    n.sposob_zaplaty = QStringLiteral("gotówka");
    n.miejsce_wystawienia = QStringLiteral("Warszawa");
    n.sprz_nazwa = QStringLiteral("Moja Firma Sp. z o.o.");
    n.kup_nazwa = QStringLiteral("Odbiorca");
    n.kup_nip = QStringLiteral("6770001122");
    n.rodzaj_faktury = QStringLiteral("FS");
    n.zaplacono = QStringLiteral("Nie");
    n.rodzaj_kosztu = QStringLiteral("Sprzedaż towarów i usług");
    n.w_ewidencji_vat = QStringLiteral("Tak");
    const qint64 id = ZapisFaktury::dodaj(db(), n, szkic).id;
    const QString sciezka = plik(QStringLiteral("siedem.xml"));
    // Exported directly, without dialogs; windows were started only so that db() exists.
    KsefFa3::eksportuj(db(), id, sciezka);
    EXPECT_EQ(xmllint(sciezka), QString());
    const Elementy e = elementy(czytajPlik(sciezka));
    // P_14_2 0.39 is 0.05 (8%) plus 0.34 (7%), both taken from group totals; adding the per-line
    // taxes would give 0.04 + 0.34 = 0.38.
    const std::pair<const char *, const char *> oczekiwane[] = {
        {"P_13_1", "8.53"},  {"P_14_1", "1.89"}, {"P_13_2", "5.46"},  {"P_14_2", "0.39"}, {"P_13_3", "10.00"},
        {"P_14_3", "0.50"},  {"P_13_4", "20.00"}, {"P_14_4", "0.70"}, {"P_15", "47.47"}};
    for (const auto &[pole, tekst] : oczekiwane)
        EXPECT_EQ(e[QLatin1String(pole)], QString::fromUtf8(tekst)) << pole;
    // The save stores the amount in words, and it follows the group figures (47.47), not the
    // per-line total.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Slowanie FROM Faktury WHERE ID_Faktury = %1").arg(id)).toString(),
              QStringLiteral("czterdzieści siedem zł czterdzieści siedem gr"));
}

TEST_F(KsefFa3Test, PaymentFormsAndABuyerWithATaxNumber)
{
    startOkna();
    // The buyer's number is given with its PL prefix; the file must carry the ten digits only.
    const qint64 id = fakturaSprzedazy(db(), QStringLiteral("FV/8"), QStringLiteral("PL6770001122"));
    struct Przypadek
    {
        const char *sposob, *forma, *inna;
    };
    // Each case holds the stored payment text, the expected FormaPlatnosci code and the expected
    // OpisPlatnosci text. An empty expectation means the element is missing or empty, since
    // Elementy can't tell those apart.
    const Przypadek przypadki[] = {{"gotówka", "1", ""}, {"karta płatnicza", "2", ""},
                                   {"przelew PayU", "6", ""}, {"barter", "", "barter"}};
    // The same invoice is changed in place for each case and rebuilt with KsefFa3::dokument,
    // without writing a file.
    for (const Przypadek &p : przypadki) {
        Query q(&db());
        q.setSql(QStringLiteral("UPDATE Faktury SET Sposob_zaplaty = ? WHERE ID_Faktury = ?"));
        q.bind(QString::fromUtf8(p.sposob)).bind(id);
        q.exec();
        const Elementy e = elementy(KsefFa3::dokument(db(), id).xml);
        EXPECT_EQ(e[QStringLiteral("FormaPlatnosci")], QLatin1String(p.forma)) << p.sposob;
        EXPECT_EQ(e[QStringLiteral("OpisPlatnosci")], QString::fromUtf8(p.inna)) << p.sposob;
        // The account only for a transfer.
        EXPECT_EQ(e.jest(QStringLiteral("NrRB")), QLatin1String(p.forma) == QLatin1String("6")) << p.sposob;
    }
    // After the loop the payment is barter, which doesn't affect the parties checked below.
    const Elementy e = elementy(KsefFa3::dokument(db(), id).xml);
    EXPECT_FALSE(e.jest(QStringLiteral("BrakID")));
    // The first NIP is the seller's, taken from the settings with its dashes removed.
    EXPECT_EQ(e.pierwszy.value(QStringLiteral("NIP")), QStringLiteral("5260250274"));
    // The buyer's NIP is searched in the raw XML, because Elementy keeps only the first NIP.
    EXPECT_TRUE(KsefFa3::dokument(db(), id).xml.contains("<NIP>6770001122</NIP>"));
}

TEST_F(KsefFa3Test, TheEditorExportsTheSavedSalesInvoiceOnly)
{
    startOkna();
    fakturaSprzedazy(db(), QStringLiteral("FV/9"), QString());
    wybierz(QStringLiteral("FV/9"));
    // Opens the selected invoice in the editor; the editor's own export action works on the
    // invoice loaded there.
    ListaFaktur->ButtonEdycja->click();
    ASSERT_TRUE(Faktura->isVisible());
    const QString sciezka = plik(QStringLiteral("z edytora.xml"));
    dialogs.queueFile(sciezka);
    Faktura->EksportKsef1->trigger();
    EXPECT_EQ(xmllint(sciezka), QString());
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Zapisano fakturę numer FV/9")));

    // A file already there is replaced only when the user says so.
    zapiszPlik(sciezka, "stary");
    // The path already exists, so the save asks whether to overwrite. The false answer, queued
    // after the file, declines, and the old bytes stay.
    dialogs.queueFile(sciezka);
    dialogs.queueAnswer(false);
    Faktura->EksportKsef1->trigger();
    EXPECT_EQ(czytajPlik(sciezka), QByteArray("stary"));

    // A new invoice is not in the database yet.
    dialogs.clearShown();
    // Opens the editor on a new, unsaved invoice.
    ListaFaktur->BitBtn1->click();
    Faktura->EksportKsef1->trigger();
    // Only the message is shown: the export stops before it asks for a file.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Do pliku KSeF zapisuje się fakturę zapisaną w bazie "
                                                 "danych programu: najpierw zapisz fakturę."));
}

TEST_F(KsefFa3Test, AnInvoiceOutsideTheSchemaIsNotWritten)
{
    struct Przypadek
    {
        const char *nazwa;
        const char *sql; // run before the export; %1 is the invoice's key
        const char *komunikat;
    };
    // Each case breaks one thing in an otherwise valid invoice. The expected text is either part
    // of the schema check's message, which gives the element's path and line, or the program's own
    // message.
    const Przypadek przypadki[] = {
        {"NIP firmy nie ma dziesięciu cyfr", "UPDATE Firma SET NIP = '526-025-02'",
         "Faktura nie spełnia schematu FA(3): Faktura/Podmiot1/DaneIdentyfikacyjne/NIP (wiersz 11): "
         "Element 'NIP': [facet 'pattern'] The value '52602502' is not accepted by the pattern "
         "'[1-9]((\\d[1-9])|([1-9]\\d))\\d{7}'."},
        {"pusta nazwa nabywcy", "UPDATE Faktury SET Kup_Nazwa = '  ' WHERE ID_Faktury = %1",
         "Faktura nie spełnia schematu FA(3): Faktura/Podmiot2/DaneIdentyfikacyjne/Nazwa (wiersz 23): "
         "Element 'Nazwa': [facet 'minLength']"},
        {"pusta nazwa pozycji", "UPDATE Faktury_Detale SET Towar = '' WHERE ID_Detalu = 2",
         "Faktura/Fa/FaWiersz/P_7 (wiersz"},
        {"błędna cyfra kontrolna NIP firmy", "UPDATE Firma SET NIP = '5260250275'",
         "NIP firmy w ustawieniach programu (5260250275) ma błędną cyfrę kontrolną."},
        {"stawka spoza struktury", "UPDATE Faktury_Detale SET VAT = 15 WHERE ID_Detalu = 3",
         "Pozycja 3 („Farba”) ma stawkę VAT „15”, której struktura FA(3) nie zna (zna 23, 22, 8, 7, 5, 4, 3, "
         "0 KR, 0 WDT, 0 EX, zw, oo, np I, np II)."},
        {"zwolnienie bez podstawy", "UPDATE Faktury_Detale SET VAT = 'zw' WHERE ID_Detalu = 3",
         "Faktura ma pozycje zwolnione od podatku (zw), a nie podaje podstawy prawnej zwolnienia."},
        {"faktura zakupu", "UPDATE Faktury SET Rodzaj_faktury = 'FZ' WHERE ID_Faktury = %1",
         "To jest faktura zakupu; do pliku KSeF zapisuje się tylko faktury sprzedaży (FS)."},
    };
    startOkna();
    const QString sciezka = plik(QStringLiteral("stary.xml"));
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // The tables and SQLite's key counters are cleared so the new invoice's lines get keys 1
        // to 5 again; the cases' ID_Detalu 2 and 3 (3 is Farba) rely on this. Then the first
        // statement of kFirma restores the company row, which an earlier case may have changed.
        db().execScript(QStringLiteral("DELETE FROM Faktury; DELETE FROM Faktury_Detale; "
                                       "DELETE FROM sqlite_sequence;")
                        + QString::fromUtf8(kFirma).section(QLatin1Char(';'), 0, 0));
        const qint64 id = fakturaSprzedazy(db(), QStringLiteral("FV/1"), QString());
        const QString sql = QString::fromUtf8(p.sql);
        // Only SQL containing %1 is given the key; calling arg on text without a placeholder would
        // warn and leave the text unchanged.
        db().execScript(sql.contains(QLatin1String("%1")) ? sql.arg(id) : sql);
        // The old file that the refused export must leave alone. Its path is never queued, since
        // no file dialog should appear.
        zapiszPlik(sciezka, "stary");
        dialogs.clearShown();
        wybierz(QStringLiteral("FV/1"));
        ListaFaktur->EksportKsef1->trigger();
        // Said before a file is asked for; the old file stays.
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown().constFirst().kind, ScriptedDialogs::Kind::Error);
        // The box starts with the refusal naming the invoice, then gives the case's reason after
        // \r.
        EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Nie zapisano faktury numer FV/1 do pliku KSeF.\r")))
            << dialogs.lastText().toStdString();
        EXPECT_TRUE(dialogs.lastText().contains(QString::fromUtf8(p.komunikat))) << dialogs.lastText().toStdString();
        EXPECT_EQ(czytajPlik(sciezka), QByteArray("stary"));
    }
}

TEST_F(KsefFa3Test, ASalesInvoiceReadBackAsAPurchaseHasTheSameLinesAndSums)
{
    startOkna();
    // The buyer's number is given with dashes; the purchase later stores it without them.
    const qint64 fs = fakturaSprzedazy(db(), QStringLiteral("FV/11/2026"), QStringLiteral("677-000-11-22"));
    const QString sciezka = plik(QStringLiteral("obieg.xml"));
    KsefFa3::eksportuj(db(), fs, sciezka);
    // The buyer receives it: its company is the buyer of the file.
    db().execScript(QStringLiteral("UPDATE Firma SET Nazwa = 'Odbiorca SA', NIP = '6770001122'"));
    importuj(sciezka);

    // The purchase is the newest invoice; it must be a new row, not the sale.
    const qint64 fz = wartosc(QStringLiteral("SELECT max(ID_Faktury) FROM Faktury")).toLongLong();
    ASSERT_NE(fz, fs);
    // Flattens each line into one text in ID_Detalu order, so the purchase's lines must match the
    // sale's in order and in every stored column.
    const QString pozycje = QStringLiteral(
        "SELECT group_concat(Towar || '|' || Jednostka_miary || '|' || Ilosc || '|' || Cena_jednostkowa "
        "|| '|' || Wartosc_Netto || '|' || Wartosc_VAT || '|' || Wartosc_Brutto || '|' || VAT, ';') "
        "FROM (SELECT * FROM Faktury_Detale WHERE ID_Faktury = %1 ORDER BY ID_Detalu)");
    EXPECT_EQ(wartosc(pozycje.arg(fz)).toString().toStdString(), wartosc(pozycje.arg(fs)).toString().toStdString());
    const QString sumy = QStringLiteral("SELECT printf('%.2f %.2f %.2f', sum(Wartosc_Netto), "
                                        "sum(Wartosc_VAT), sum(Wartosc_Brutto)) FROM Faktury_Detale "
                                        "WHERE ID_Faktury = %1");
    // 405.68 net is 30 + 201 + 49.99 + 24.69 + 100, and 58.36 tax is 6.9 + 46.23 + 4 + 1.23.
    EXPECT_EQ(wartosc(sumy.arg(fz)).toString(), QStringLiteral("405.68 58.36 464.04"));
    // The invoice's figures travel whole: per rate and the total.
    const QString stawki = QStringLiteral(
        "SELECT group_concat(Stawka || ' ' || Netto || ' ' || VAT || ' ' || Brutto, '; ') FROM "
        "(SELECT * FROM Faktury_Stawki WHERE ID_Faktury = %1 ORDER BY CAST(Stawka AS INTEGER) DESC)");
    // Casting the rate to an integer orders the groups 23, 8, 5, with 0 KR last because it casts
    // to 0. Whole amounts print as 231.0 because the values are reals.
    EXPECT_EQ(wartosc(stawki.arg(fz)).toString(), wartosc(stawki.arg(fs)).toString());
    EXPECT_EQ(wartosc(stawki.arg(fz)).toString(),
              QStringLiteral("23 231.0 53.13 284.13; 8 49.99 4.0 53.99; 5 24.69 1.23 25.92; 0 KR 100.0 0.0 100.0"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Razem_brutto FROM Faktury WHERE ID_Faktury = %1").arg(fz)).toDouble(), 464.04);

    Query n(&db());
    n.setSql(QStringLiteral("SELECT * FROM Faktury WHERE ID_Faktury = ?"));
    n.bind(fz);
    n.open();
    const auto pole = [&n](const char *nazwa) { return n.field(QLatin1String(nazwa)).asString(); };
    EXPECT_EQ(pole("Rodzaj_faktury"), QStringLiteral("FZ"));
    EXPECT_EQ(pole("Numer_faktury"), QStringLiteral("FV/11/2026"));
    EXPECT_EQ(pole("Sprz_Nazwa"), QStringLiteral("Moja Firma Sp. z o.o."));
    EXPECT_EQ(pole("Sprz_NIP"), QStringLiteral("5260250274"));
    EXPECT_EQ(pole("Sprz_Ulica"), QStringLiteral("ul. Prosta 1"));
    // The seller's second address line lands whole in Sprz_Miasto, postal code included.
    EXPECT_EQ(pole("Sprz_Miasto"), QStringLiteral("00-950 Warszawa"));
    // The account number and the bank's name from the file are joined into one field, with the
    // name in brackets.
    EXPECT_EQ(pole("Sprz_Bank"), QStringLiteral("61109010140000071219812874 (Bank Zachodni)"));
    EXPECT_EQ(pole("Kup_Nazwa"), QStringLiteral("Odbiorca SA"));
    EXPECT_EQ(pole("Kup_NIP"), QStringLiteral("6770001122"));
    EXPECT_EQ(pole("Data_wystawienia"), QStringLiteral("2026-03-02"));
    EXPECT_EQ(pole("Data_sprzedazy"), QStringLiteral("2026-03-01"));
    EXPECT_EQ(pole("Termin_zaplaty"), QStringLiteral("2026-03-15"));
    EXPECT_EQ(pole("Sposob_zaplaty"), QStringLiteral("przelew 14 dni"));
    EXPECT_EQ(pole("Miejsce_wystawienia"), QStringLiteral("Warszawa"));
    EXPECT_EQ(pole("Zaplacono"), QStringLiteral("Nie"));
    // The purchase gets a purchase cost kind rather than the sale's.
    EXPECT_EQ(pole("Rodzaj_kosztu"), QStringLiteral("Zakup towarów handlowych"));
    EXPECT_EQ(pole("W_ewidencji_VAT"), QStringLiteral("Tak"));
    EXPECT_EQ(pole("Wystawil"), QString());
    // The amount in words is built from the gross written with a decimal comma.
    EXPECT_EQ(pole("Slowanie"), Slownie::Kwota_slownie(QStringLiteral("464,04")));

    // Stock stays; the confirmation says so, and that the seller, new here, became a
    // contractor; the list stands on the new invoice.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Stan FROM Magazyn WHERE ID_Towaru = 1")).toDouble(), 10.0);
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Zaimportowano fakturę zakupu numer FV/11/2026.\rSprzedawca: Moja Firma Sp. z o.o.\r"
                             "Pozycji: 5, wartość brutto: 464,04 zł.\rStany magazynowe nie zostały "
                             "zmienione (faktura może dotyczyć usług): towary przyjęte na magazyn "
                             "wpisz w oknie magazynu.\rDopisano nowego kontrahenta „Moja Firma Sp. z o.o.”."));
    // The new contractor's postal code and city are split from the seller's second address line.
    // It is stored as a supplier, with country PL and a NIP identifier.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Nazwa || '|' || NIP || '|' || Kod || '|' || Miasto || '|' || Typ || '|' || Kraj "
                                     "|| '|' || Rodzaj_identyfikatora FROM Kontraheci WHERE NIP = '5260250274'"))
                  .toString(),
              QStringLiteral("Moja Firma Sp. z o.o.|5260250274|00-950|Warszawa|Dostawca|PL|NIP"));
    // After the import, the list's current row is the new purchase.
    const int wiersz = ListaFaktur->DBGrid1->currentRecord();
    ASSERT_GE(wiersz, 0);
    EXPECT_EQ(ListaFaktur->ADOQuery1.value(wiersz, QStringLiteral("ID_Faktury")).toLongLong(), fz);
}

TEST_F(KsefFa3Test, TheSchemasOwnExampleImports)
{
    startOkna();
    // The example is addressed to a buyer with this tax number; the company must have it, or the
    // import is refused as addressed to someone else.
    db().execScript(QStringLiteral("UPDATE Firma SET NIP = '2222222222'"));
    importuj(kKsef + QStringLiteral("/example-minimal.xml"));
    Query n(&db());
    n.setSql(QStringLiteral("SELECT * FROM Faktury F JOIN Faktury_Detale D ON D.ID_Faktury = F.ID_Faktury"));
    n.open();
    // The join gives one row for the example's single line; the import's message is printed when
    // the count is wrong.
    ASSERT_EQ(n.recordCount(), 1) << dialogs.lastText().toStdString();
    const auto pole = [&n](const char *nazwa) { return n.field(QLatin1String(nazwa)).asString(); };
    EXPECT_EQ(pole("Numer_faktury"), QStringLiteral("FS/1/12/2026"));
    EXPECT_EQ(pole("Sprz_Nazwa"), QStringLiteral("Sprzedawca"));
    EXPECT_EQ(pole("Sprz_NIP"), QStringLiteral("1111111111"));
    // One address line is split at its postal code; the city is the place of issue.
    EXPECT_EQ(pole("Sprz_Ulica"), QStringLiteral("ul. Prosta 1"));
    EXPECT_EQ(pole("Sprz_Miasto"), QStringLiteral("00-001 Warszawa"));
    EXPECT_EQ(pole("Miejsce_wystawienia"), QStringLiteral("Warszawa"));
    EXPECT_EQ(pole("Termin_zaplaty"), QStringLiteral("2026-12-26"));
    EXPECT_EQ(pole("Sposob_zaplaty"), QStringLiteral("przelew 14 dni"));
    EXPECT_EQ(pole("Towar"), QStringLiteral("Usługa"));
    EXPECT_EQ(pole("Jednostka_miary"), QStringLiteral("szt."));
    // Quantities and amounts are read back as text in their stored number form: 1, 100, 23, 123.
    EXPECT_EQ(pole("Ilosc"), QStringLiteral("1"));
    EXPECT_EQ(pole("Wartosc_Netto"), QStringLiteral("100"));
    EXPECT_EQ(pole("Wartosc_VAT"), QStringLiteral("23"));
    EXPECT_EQ(pole("Wartosc_Brutto"), QStringLiteral("123"));
    EXPECT_EQ(pole("VAT"), QStringLiteral("23"));
}

TEST_F(KsefFa3Test, AFileNamedByItsKsefNumberGivesThePurchaseThatNumber)
{
    startOkna();
    db().execScript(QStringLiteral("UPDATE Firma SET NIP = '2222222222'"));
    const QString ksef = QStringLiteral("1111111111-20261212-0A1B2C3D4E5F-4B");
    const QByteArray przyklad = czytajPlik(kKsef + QStringLiteral("/example-minimal.xml"));
    // As fetched from the system: the file is named after the number (any letter case).
    const QString pobrany = plik(QStringLiteral("FA_") + ksef.toLower() + QStringLiteral(".xml"));
    zapiszPlik(pobrany, przyklad);
    importuj(pobrany);
    // The confirmation ends by naming the number taken from the file name.
    EXPECT_TRUE(dialogs.lastText().endsWith(QStringLiteral("\rNumer KSeF faktury (z nazwy pliku): %1.").arg(ksef)))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Numer_KSeF FROM Faktury")).toString(), ksef);

    // The same number again is the same invoice, whatever its number says.
    const QString kopia = plik(ksef + QStringLiteral(".xml"));
    // Same content with another invoice number, under a file named by the same KSeF number without
    // FA_. The duplicate is found by the KSeF number, and the message gives the invoice number
    // already stored.
    QByteArray inny = przyklad;
    inny.replace("<P_2>FS/1/12/2026</P_2>", "<P_2>FS/2/12/2026</P_2>");
    zapiszPlik(kopia, inny);
    importuj(kopia);
    EXPECT_TRUE(dialogs.lastText().endsWith(
        QStringLiteral("Faktura o numerze KSeF %1 jest już w bazie danych programu (numer faktury FS/1/12/2026).").arg(ksef)))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(ile(QStringLiteral("Faktury")), 1);

    // A name without a number of the right form gives none; the user types it.
    const struct
    {
        const char *nazwa;
        QString numer;
    } nazwy[] = {{"faktura.xml", QString()},
                 {"1111111112-20261212-0A1B2C3D4E5F-7C.xml", QString()}, // the NIP's check digit
                 {"x1111111111-20261212-0A1B2C3D4E5F-4B-kopia.xml", ksef}};
    // The cases are: no number at all; a number whose first part fails its check digit; and a
    // number inside a longer name, which is still found.
    for (const auto &n : nazwy)
        EXPECT_EQ(KsefFa3::numerKsefZNazwy(QStringLiteral("/tmp/") + QLatin1String(n.nazwa)), n.numer) << n.nazwa;
    // Only the file's own name is searched; a number in a folder name gives nothing.
    EXPECT_EQ(KsefFa3::numerKsefZNazwy(QStringLiteral("/1111111111-20261212-0A1B2C3D4E5F-4B/faktura.xml")), QString())
        << "the folder's name is not the file's";
}

// The official example with some of its text replaced.
QByteArray przyklad(const QList<std::pair<QByteArray, QByteArray>> &zmiany = {})
{
    // Each replacement must hit the example, otherwise the test fails instead of checking an
    // unchanged file. replace changes every occurrence, not just the first.
    QByteArray b = czytajPlik(kKsef + QStringLiteral("/example-minimal.xml"));
    for (const auto &[co, czym] : zmiany) {
        EXPECT_TRUE(b.contains(co)) << co.constData();
        b.replace(co, czym);
    }
    return b;
}

TEST_F(KsefFa3Test, EveryRefusedFileIsSaidAndNothingIsWritten)
{
    struct Przypadek
    {
        const char *nazwa;
        QByteArray plik;
        QString komunikat;
    };
    // 3000 nested start tags with no closing tags, which must be refused for their depth.
    QByteArray gleboki;
    for (int i = 0; i < 3000; ++i)
        gleboki += "<a>";
    // Each case gives the file's bytes and a part of the message that the refusal must contain.
    const QList<Przypadek> przypadki = {
        {"nie XML", "to nie jest XML", QStringLiteral("Plik nie jest poprawnym dokumentem XML (wiersz 1): ")},
        {"FA(2)",
         przyklad({{"2025/06/25/13775", "2023/06/29/12648"}, {"FA (3)", "FA (2)"}}),
         QStringLiteral("Plik jest fakturą w strukturze FA (2) (przestrzeń nazw "
                        "http://crd.gov.pl/wzor/2023/06/29/12648/), a program czyta tylko strukturę FA (3).")},
        {"JPK", "<?xml version=\"1.0\"?>\n<JPK xmlns=\"http://jpk.mf.gov.pl/wzor/2022/02/17/02171/\"/>",
         QStringLiteral("Plik nie jest fakturą w strukturze FA (3): jego element główny to JPK "
                        "(przestrzeń nazw http://jpk.mf.gov.pl/wzor/2022/02/17/02171/).")},
        {"błąd schematu", przyklad({{"<NIP>1111111111</NIP>", "<NIP>111</NIP>"}}),
         QStringLiteral("Plik nie jest zgodny ze schematem FA(3): Faktura/Podmiot1/DaneIdentyfikacyjne/NIP "
                        "(wiersz 9): Element 'NIP': [facet 'pattern'] The value '111' is not accepted")},
        {"brak elementu", przyklad({{"<P_2>FS/1/12/2026</P_2>", ""}}),
         QStringLiteral("Faktura/Fa/P_6 (wiersz 21): Element 'P_6': This element is not expected. "
                        "Expected is one of ( P_1M, P_2 ).")},
        {"nabywca to nie firma", przyklad({{"<NIP>2222222222</NIP>", "<NIP>6770001122</NIP>"}}),
         QStringLiteral("Nabywcą na fakturze jest Nabywca (NIP 6770001122), a nie firma z ustawień "
                        "programu (NIP 2222222222).")},
        {"nabywca bez NIP", przyklad({{"<NIP>2222222222</NIP>", "<BrakID>1</BrakID>"}}),
         QStringLiteral("Nabywca na fakturze (Nabywca) nie ma numeru NIP")},
        {"ilość ponad miliard", przyklad({{"<P_8B>1</P_8B>", "<P_8B>1000000000</P_8B>"}}),
         QStringLiteral("Pozycja 1 ma ilość 1000000000, większą niż program zapisuje (do 999 999 999,999999).")},
        {"ani ilości z ceną, ani wartości", przyklad({{"<P_8B>1</P_8B>", ""}, {"<P_11>100.00</P_11>", ""}}),
         QStringLiteral("Pozycja 1 („Usługa”) nie podaje ceny netto z ilością (P_9A, P_8B) ani wartości netto (P_11).")},
        {"bez stawki", przyklad({{"<P_12>23</P_12>", ""}}),
         QStringLiteral("Pozycja 1 („Usługa”) nie podaje stawki VAT (P_12).")},
        {"encja zewnętrzna",
         przyklad({{"<Faktura ", "<!DOCTYPE Faktura [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<Faktura "},
                   {"<P_7>Usługa", "<P_7>&x;"}}),
         QStringLiteral("Plik zawiera deklarację typu dokumentu (<!DOCTYPE>), której faktura w strukturze "
                        "FA(3) nie ma; takich plików program nie czyta.")},
        {"głębokie zagnieżdżenie", gleboki,
         QStringLiteral("Plik nie jest poprawnym dokumentem XML (wiersz 1): Excessive depth in document")},
        {"ponad 10 MB", przyklad({{"</Faktura>", "</Faktura>\n<!--" + QByteArray(10 * 1024 * 1024, 'x') + "-->"}}),
         QStringLiteral("Plik jest większy niż 10 MB.")},
        {"pusty", QByteArray(), QStringLiteral("Plik jest pusty.")},
    };
    startOkna();
    // The company takes the example's buyer number, so only each case's change can cause the
    // refusal.
    db().execScript(QStringLiteral("UPDATE Firma SET NIP = '2222222222'"));
    const QString sciezka = plik(QStringLiteral("odrzucony.xml"));
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        zapiszPlik(sciezka, p.plik);
        dialogs.clearShown();
        importuj(sciezka);
        ASSERT_EQ(dialogs.shown().size(), 2); // the file dialog and the error box
        EXPECT_EQ(dialogs.shown().constLast().kind, ScriptedDialogs::Kind::Error);
        const QString tekst = dialogs.lastText();
        // The message starts with the refusal, then the path, each followed by \r, then the
        // reason.
        EXPECT_TRUE(tekst.startsWith(QStringLiteral("Nie zaimportowano faktury z pliku:\r") + sciezka + QLatin1Char('\r')))
            << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(p.komunikat)) << tekst.toStdString();
        // Nothing from a refused file is stored, neither the header nor the lines.
        EXPECT_EQ(ile(QStringLiteral("Faktury")), 0);
        EXPECT_EQ(ile(QStringLiteral("Faktury_Detale")), 0);
    }

    // The same invoice twice: the second is refused.
    zapiszPlik(sciezka, przyklad());
    // The unchanged example imports once; a second import of the same seller's number is refused.
    importuj(sciezka);
    ASSERT_EQ(ile(QStringLiteral("Faktury")), 1) << dialogs.lastText().toStdString();
    importuj(sciezka);
    EXPECT_TRUE(dialogs.lastText().endsWith(QStringLiteral(
        "Faktura numer FS/1/12/2026 od sprzedawcy o NIP 1111111111 jest już w bazie danych programu.")))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(ile(QStringLiteral("Faktury")), 1);
    // The lines also stay at the single line from the first import.
    EXPECT_EQ(ile(QStringLiteral("Faktury_Detale")), 1);
}

// A file whose sums do not add up is imported all the same, every figure of its lines as
// the file has it, with a warning that names each sum that differs.
TEST_F(KsefFa3Test, AFileWhoseSumsDoNotAddUpKeepsItsFiguresAndIsImportedWithAWarning)
{
    struct Przypadek
    {
        const char *nazwa;
        QByteArray plik;
        QString ostrzezenie;
        QString linie; // net, tax and gross of the lines as stored
    };
    // Ten lines of 1,00 at 23% whose document says 33,00 of tax: no line takes the ten
    // zloty (each keeps its 0,23).
    QByteArray dziesiec;
    // Ten lines of 1.00 at 23%. Each line keeps its tax of 0.23, 2.30 in all, while the document's
    // P_14_1 is changed to 12.30.
    for (int i = 1; i <= 10; ++i)
        dziesiec += "<FaWiersz><NrWierszaFa>" + QByteArray::number(i) + "</NrWierszaFa><P_7>Drobiazg</P_7>"
                    "<P_8B>1</P_8B><P_9A>1.00</P_9A><P_11>1.00</P_11><P_12>23</P_12></FaWiersz>";
    QByteArray drobne = przyklad({{"<P_13_1>100.00", "<P_13_1>10.00"}, {"<P_14_1>23.00", "<P_14_1>12.30"},
                                  {"<P_15>123.00", "<P_15>22.30"}});
    // Cuts out the example's only FaWiersz, including its 11-character end tag, and puts the ten
    // lines in its place.
    const int od = drobne.indexOf("<FaWiersz>"), doKonca = drobne.indexOf("</FaWiersz>") + 11;
    drobne.replace(od, doKonca - od, dziesiec);
    // In each case the stored lines are the file's. With P_15 or P_13_1 changed they stay 100.00 /
    // 23.00 / 123.00, and a line's P_11Vat of 20.00 is kept as its tax, giving 120.00 gross.
    const QList<Przypadek> przypadki = {
        {"należność", przyklad({{"<P_15>123.00", "<P_15>130.00"}}),
         QStringLiteral("Wartości brutto pozycji dają razem 123,00, a faktura podaje należność ogółem (P_15) 130,00."),
         QStringLiteral("100.00 23.00 123.00")},
        {"netto grupy", przyklad({{"<P_13_1>100.00", "<P_13_1>90.00"}}),
         QStringLiteral("Wartości netto pozycji ze stawką 23% i 22% dają razem 100,00, a faktura podaje w "
                        "P_13_1 kwotę 90,00."),
         QStringLiteral("100.00 23.00 123.00")},
        {"podatek pozycji z pliku", przyklad({{"<P_12>23</P_12>", "<P_11Vat>20.00</P_11Vat><P_12>23</P_12>"}}),
         QStringLiteral("Podatek pozycji ze stawką 23% i 22% daje razem 20,00, a faktura podaje w P_14_1 kwotę 23,00."),
         QStringLiteral("100.00 20.00 120.00")},
        {"dziesięć złotych podatku za dużo", drobne,
         QStringLiteral("Podatek pozycji ze stawką 23% i 22% daje razem 2,30, a faktura podaje w P_14_1 kwotę 12,30."),
         QStringLiteral("10.00 2.30 12.30")},
    };
    startOkna();
    db().execScript(QStringLiteral("UPDATE Firma SET NIP = '2222222222'"));
    const QString sciezka = plik(QStringLiteral("niezgodny.xml"));
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Cleared each round so the same invoice number can be imported again.
        db().execScript(QStringLiteral("DELETE FROM Faktury_Detale; DELETE FROM Faktury"));
        zapiszPlik(sciezka, p.plik);
        dialogs.clearShown();
        importuj(sciezka);
        EXPECT_EQ(ile(QStringLiteral("Faktury")), 1) << dialogs.lastText().toStdString();
        // The warning comes in an error box, even though the invoice is stored.
        EXPECT_EQ(dialogs.shown().constLast().kind, ScriptedDialogs::Kind::Error);
        EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Zaimportowano fakturę zakupu numer FS/1/12/2026")))
            << dialogs.lastText().toStdString();
        EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("sumy faktury FS/1/12/2026 w pliku nie zgadzają się")))
            << dialogs.lastText().toStdString();
        EXPECT_TRUE(dialogs.lastText().contains(p.ostrzezenie)) << dialogs.lastText().toStdString();
        EXPECT_EQ(wartosc(QStringLiteral("SELECT printf('%.2f %.2f %.2f', sum(Wartosc_Netto), sum(Wartosc_VAT), "
                                         "sum(Wartosc_Brutto)) FROM Faktury_Detale")).toString(),
                  p.linie);
    }

    // The command line prints the same warning and ends with success.
    db().execScript(QStringLiteral("DELETE FROM Faktury_Detale; DELETE FROM Faktury"));
    // The first case, whose P_15 differs from the lines.
    zapiszPlik(sciezka, przypadki.at(0).plik);
    // The windowed program is stopped before the child opens the same data folder.
    stop();
    const Procesy::Wynik w = Procesy::talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--import-fa3"), sciezka});
    // A warning still ends with exit code 0, and the warning goes to standard output.
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_TRUE(w.wyjscie.contains(przypadki.at(0).ostrzezenie)) << w.wyjscie.toStdString();
}

// Two imports of one file at the same moment, each by a program of its own (the child
// imports without the folder's lock, as two workstations of an office would): exactly one
// stores the invoice, the other says it is there. Behind it, the database itself refuses a
// second purchase of a seller and number.
TEST_F(KsefFa3Test, ImportsAtTheSameMomentStoreTheInvoiceOnce)
{
    // Written before anything starts; this test runs no windows.
    execOnDatabase(QStringLiteral("UPDATE Firma SET NIP = '2222222222'"));
    const QString sciezka = plik(QStringLiteral("dwa_razy.xml"));
    zapiszPlik(sciezka, przyklad());
    // The database file in the data folder, opened directly both by the children and by sql.
    const QString baza = dataFolder() + QStringLiteral("BazaTLQZ.mdb");
    // Opens a fresh connection for each query, so it sees what the children wrote.
    const auto sql = [&baza](const QString &tekst) {
        Database d;
        d.open(baza);
        Query q(&d);
        q.setSql(tekst);
        q.open();
        return q.value(0, 0).toInt();
    };
    int odmowy = 0;
    // Ten rounds give the two starts many chances to overlap, and every round must still end with
    // exactly one invoice.
    for (int proba = 0; proba < 10; ++proba) {
        SCOPED_TRACE(proba);
        {
            // Cleared through a connection that closes before the children start.
            Database d;
            d.open(baza);
            d.execScript(QStringLiteral("DELETE FROM Faktury_Detale; DELETE FROM Faktury"));
        }
        QProcess a, b;
        // The test executable itself is each importer, given the database file and the invoice
        // file.
        const QStringList argumenty{QStringLiteral("--importuj-fa3"), baza, sciezka};
        a.start(QCoreApplication::applicationFilePath(), argumenty);
        b.start(QCoreApplication::applicationFilePath(), argumenty);
        ASSERT_TRUE(a.waitForFinished(30000));
        ASSERT_TRUE(b.waitForFinished(30000));
        EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM Faktury")), 1);
        EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM Faktury_Detale")), 1);
        // A sum of 1 means one process ended with 0 and the other with 1.
        EXPECT_EQ(a.exitCode() + b.exitCode(), 1);
        const QString bledy = QString::fromUtf8(a.readAllStandardError() + b.readAllStandardError());
        EXPECT_TRUE(bledy.contains(QStringLiteral("jest już w bazie danych programu"))) << bledy.toStdString();
        // Counts the rounds whose error output reports the duplicate; all ten must.
        odmowy += bledy.contains(QStringLiteral("jest już")) ? 1 : 0;
    }
    EXPECT_EQ(odmowy, 10);

    // The database: a second purchase of the same seller and number, in any letter case.
    Database d;
    // The last round left the example's purchase in the tables, so the inserts below are tested
    // against it.
    d.open(baza);
    const QString wstaw = QStringLiteral(
        "INSERT INTO Faktury (Numer_faktury, Sprz_NIP, Rodzaj_faktury) VALUES ('%1', '1111111111', '%2')");
    try {
        // The number in lower case is still the same purchase for the database, which must refuse
        // it with its own message.
        d.execScript(wstaw.arg(QStringLiteral("fs/1/12/2026"), QStringLiteral("FZ")));
        ADD_FAILURE() << "a second purchase was stored";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Faktura zakupu o tym numerze od sprzedawcy o tym numerze NIP jest "
                                              "już w bazie danych programu."));
    }
    // A sale of that number, and a purchase of another seller, are other invoices.
    EXPECT_NO_THROW(d.execScript(wstaw.arg(QStringLiteral("FS/1/12/2026"), QStringLiteral("FS"))));
    EXPECT_NO_THROW(d.execScript(QStringLiteral("INSERT INTO Faktury (Numer_faktury, Sprz_NIP, Rodzaj_faktury) "
                                                "VALUES ('FS/1/12/2026', '3333333333', 'FZ')")));
}

// The file written over an existing one on a full disk: refused, naming the disk's lack
// of space and the file; the old file is as it was.
TEST_F(KsefFa3Test, AnExportOnAFullDiskLeavesTheOldFileAndSaysWhy)
{
    PelnyDysk dysk;
    PELNY_DYSK_LUB_POMIN(dysk);
    {
        // A scoped connection that is closed before the child program opens the same database.
        Database baza;
        baza.open(dataFolder() + QStringLiteral("BazaTLQZ.mdb"));
        fakturaSprzedazy(baza, QStringLiteral("FV/12/2026"), QStringLiteral("6770001122"));
    }
    const QString sciezka = dysk.path(QStringLiteral("faktura.xml"));
    // The old file exists before the disk is filled, so the export has to replace it.
    zapiszPlik(sciezka, "stary plik");
    dysk.fill();
    // Run as a child program, without windows.
    const Procesy::Wynik w = Procesy::talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--eksport-fa3"),
                                               QStringLiteral("FV/12/2026"), sciezka});
    EXPECT_EQ(w.kod, 1);
    // A failed export prints nothing on standard output; the reason goes to standard error.
    EXPECT_EQ(w.wyjscie, QString());
    EXPECT_TRUE(w.bledy.contains(QStringLiteral("Brak miejsca na dysku: nie zapisano pliku \"%1\"").arg(sciezka)))
        << w.bledy.toStdString();
    EXPECT_EQ(czytajPlik(sciezka), QByteArray("stary plik"));
    // Two entries are expected: the old file and one other file in that folder. A temporary file
    // left by the refused write would raise the count.
    EXPECT_EQ(QDir(QFileInfo(sciezka).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "no temporary file is left";
}

// The file's own figures are the invoice's: no line is changed to make the sums fit.
TEST_F(KsefFa3Test, TheFilesPerRateFiguresAreKeptAndNoLineChanges)
{
    startOkna();
    db().execScript(QStringLiteral("UPDATE Firma SET NIP = '2222222222'"));
    // Three lines of 0,10 at 23%: each line's own tax rounds to 0,02; the document taxes
    // their sum, 0,30, at 0,069 → 0,07, and is due 0,37.
    const QByteArray linia = "<FaWiersz><NrWierszaFa>%1</NrWierszaFa><P_7>Drobiazg %1</P_7>"
                             "<P_8B>1</P_8B><P_9A>0.10</P_9A><P_11>0.10</P_11><P_12>23</P_12></FaWiersz>";
    QByteArray linie;
    // QByteArray::replace fills every %1 of the template with the line number.
    for (int i = 1; i <= 3; ++i)
        linie += QByteArray(linia).replace("%1", QByteArray::number(i));
    const QByteArray xml = przyklad({{"<P_13_1>100.00</P_13_1>", "<P_13_1>0.30</P_13_1>"},
                                     {"<P_14_1>23.00</P_14_1>", "<P_14_1>0.07</P_14_1>"},
                                     {"<P_15>123.00</P_15>", "<P_15>0.37</P_15>"}});
    // The same cut as in the sums test: the example's only FaWiersz is replaced by the three
    // lines.
    const int od = xml.indexOf("<FaWiersz>"), doKonca = xml.indexOf("</FaWiersz>") + 11;
    zapiszPlik(plik(QStringLiteral("drobne.xml")), QByteArray(xml).replace(od, doKonca - od, linie));
    importuj(plik(QStringLiteral("drobne.xml")));
    // Each line keeps its own tax, 0.10 × 23% = 0.023 → 0.02, and a gross of 0.12.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT group_concat(printf('%.2f %.2f', Wartosc_VAT, Wartosc_Brutto), '; ') "
                                     "FROM Faktury_Detale")).toString(),
              QStringLiteral("0.02 0.12; 0.02 0.12; 0.02 0.12"))
        << dialogs.lastText().toStdString();
    // The rate figure carries the document's 0.07, not the lines' 0.06.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT printf('%s %.2f %.2f %.2f', Stawka, Netto, VAT, Brutto) "
                                     "FROM Faktury_Stawki")).toString(),
              QStringLiteral("23 0.30 0.07 0.37"));
    // The header's totals and the amount in words follow the rate figures too.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT printf('%.2f %.2f %.2f|%s', Razem_netto, Razem_VAT, Razem_brutto, "
                                     "Slowanie) FROM Faktury")).toString(),
              QStringLiteral("0.30 0.07 0.37|zero zł trzydzieści siedem gr"));
}

// --- The command line ------------------------------------------------------------------

using Procesy::talvena;
using Procesy::Wynik;

TEST_F(KsefFa3Test, TheCommandLineExportsAndImportsWithoutWindows)
{
    {
        // A scoped connection that closes before the child program starts.
        Database baza;
        baza.open(dataFolder() + QStringLiteral("BazaTLQZ.mdb"));
        fakturaSprzedazy(baza, QStringLiteral("FV/12/2026"), QStringLiteral("6770001122"));
    }
    const QString sciezka = plik(QStringLiteral("skrypt.xml"));
    // Exports by invoice number; --dane points the child at the data folder.
    Wynik w = talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--eksport-fa3"),
                       QStringLiteral("FV/12/2026"), sciezka});
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    // On the command line the message's lines end with \n instead of a window's \r.
    EXPECT_EQ(w.wyjscie, QStringLiteral("Zapisano fakturę numer FV/12/2026 w pliku KSeF (FA(3) XML):\n%1\n").arg(sciezka));
    EXPECT_EQ(xmllint(sciezka), QString());

    // The same file, received by the buyer.
    execOnDatabase(QStringLiteral("UPDATE Firma SET NIP = '677-000-11-22'"));
    // Options are accepted in either order, and the company's dashed NIP matches the file's plain
    // one.
    w = talvena({QStringLiteral("--import-fa3"), sciezka, QStringLiteral("--dane"), dataFolder()});
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_TRUE(w.wyjscie.startsWith(QStringLiteral("Zaimportowano fakturę zakupu numer FV/12/2026")));
    {
        Database baza;
        baza.open(dataFolder() + QStringLiteral("BazaTLQZ.mdb"));
        Query q(&baza);
        q.setSql(QStringLiteral("SELECT count(*) FROM Faktury WHERE Rodzaj_faktury = 'FZ'"));
        q.open();
        EXPECT_EQ(q.value(0, 0).toInt(), 1);
        // A second import is refused with the text a window shows.
        QString komunikat;
        try {
            // The same refusal produced in-process, to compare with the child's output.
            KsefFa3::importuj(baza, sciezka);
        } catch (const Error &e) {
            komunikat = e.message();
        }
        ASSERT_FALSE(komunikat.isEmpty());
        w = talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--import-fa3"), sciezka});
        EXPECT_EQ(w.kod, 1);
        // The child prints the window text, passed through Dialogs::displayText, plus a newline;
        // it exits with 1 and prints nothing on standard output.
        EXPECT_EQ(w.bledy, Dialogs::displayText(komunikat) + QLatin1Char('\n'));
        EXPECT_EQ(w.wyjscie, QString());
    }

    // A file that is not an invoice, an invoice that is not there, a wrong command line.
    zapiszPlik(plik(QStringLiteral("zly.xml")), "<a>");
    w = talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--import-fa3"), plik(QStringLiteral("zly.xml"))});
    EXPECT_EQ(w.kod, 1);
    EXPECT_TRUE(w.bledy.contains(QStringLiteral("Plik nie jest poprawnym dokumentem XML"))) << w.bledy.toStdString();
    w = talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--eksport-fa3"), QStringLiteral("BRAK"), sciezka});
    EXPECT_EQ(w.kod, 1);
    EXPECT_EQ(w.bledy, QStringLiteral("Nie ma faktury sprzedaży numer BRAK w bazie danych programu.\n"));
    // The temporary folder holds no database file.
    w = talvena({QStringLiteral("--dane"), m_tmp.path(), QStringLiteral("--import-fa3"), sciezka});
    EXPECT_EQ(w.kod, 1);
    EXPECT_TRUE(w.bledy.startsWith(QStringLiteral("Nie znaleziono pliku bazy danych"))) << w.bledy.toStdString();
    // A missing file argument gives exit code 2, the code for a wrong command line, as with the
    // unknown option below.
    w = talvena({QStringLiteral("--eksport-fa3"), QStringLiteral("FV/12/2026")});
    EXPECT_EQ(w.kod, 2);
    EXPECT_TRUE(w.bledy.startsWith(QStringLiteral("Opcja --eksport-fa3 wymaga argumentów: NUMER PLIK.xml.\n")))
        << w.bledy.toStdString();
    w = talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--eksportuj")});
    EXPECT_EQ(w.kod, 2);
    EXPECT_TRUE(w.bledy.startsWith(QStringLiteral("Nieznana opcja: --eksportuj\n"))) << w.bledy.toStdString();

    // Help exits with 0 and lists both command forms.
    w = talvena({QStringLiteral("--help")});
    EXPECT_EQ(w.kod, 0);
    EXPECT_TRUE(w.wyjscie.contains(QStringLiteral("Talvena [--dane FOLDER] --eksport-fa3 NUMER PLIK.xml")));
    EXPECT_TRUE(w.wyjscie.contains(QStringLiteral("Talvena [--dane FOLDER] --import-fa3 PLIK.xml")));
}

} // namespace
