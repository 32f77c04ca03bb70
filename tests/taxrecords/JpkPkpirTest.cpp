// The book as a JPK_PKPIR (3) file: the file of a fixture year, written from the book
// window, validates with xmllint against the project's copy of the schema (no network),
// carries one row per entry with the book's columns and has the book's row count and
// revenue sum; a month goes on with the year's numbering; a company without an owner is
// named by its name; every refusal (a malformed KSeF number, what the schema refuses,
// missing settings, an empty period) is said and writes nothing; and the command line
// does the same without windows.
#include "DanePodatkowe.h"
#include "support/Menu.h"
#include "support/PelnyDysk.h"
#include "support/Procesy.h"
#include "support/ProgramFixture.h"

#include "Query.h"
#include "OknoGl.h"
#include "JpkPkpir.h"
#include "PodatkowaKsiegafrm.h"
#include "DataGrid.h"
#include "SpisyZNatury.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace DanePodatkowe;

namespace {

// Drives the JPK_PKPIR (3) export end to end over a fixture database and checks the files it
// writes. SetUp fills the company settings, four stocktakings and six book entries, four of which
// fall in 2025. Each test then exports in one of three ways: through the book window's menu action
// (eksportuj), through JpkPkpir::eksportuj directly, or by running the program as a separate
// process. Each written file is validated by xmllint against the local schema, read back by czytaj
// into header fields and rows, and its sums are compared with a query on the book table
// (przychodKsiegi). A refusal is checked by its single message and by no file existing at the
// target path.
const QString kJpk = QStringLiteral(TALVENA_JPK_DIR);

// Validates a written file against the schema copy in kJpk, with the catalog passed along. The
// tests compare the result with an empty QString, so any non-empty text counts as a validation
// failure.
QString xmllint(const QString &plik)
{
    return Procesy::xmllint(plik, kJpk + QStringLiteral("/Schemat_JPK_PKPIR(3)_v1-0.xsd"),
                            kJpk + QStringLiteral("/catalog.xml"));
}

// A document read back: the first text of each element outside the rows, and each row's
// elements by name.
struct Dokument
{
    // Element name to trimmed text, for elements outside PKPIRWiersz. Only the first occurrence of
    // a name is kept, so the company NIP in the header wins over any later NIP. Parent elements
    // also land here with empty text, so contains() tells an absent element from a present one.
    QMap<QString, QString> pola;
    // One map per PKPIRWiersz, in document order, keyed by the child element names such as K_1 or
    // K_5A.
    QList<QMap<QString, QString>> wiersze;
};

// Returns an empty Dokument when the file cannot be opened, so a missing file fails the later size
// and value checks rather than crashing.
Dokument czytaj(const QString &sciezka)
{
    Dokument d;
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        return d;
    QXmlStreamReader r(&f);
    QString tekst;
    // Set between a PKPIRWiersz start and end, so the end of each child element goes to the
    // current row. wiersze.last() is only reached after a row has been appended.
    bool wWierszu = false;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            // Each new element starts its own text. For a parent element, only the whitespace
            // after its last child remains, and trimming turns that into an empty value.
            tekst.clear();
            // r.name() is the local name, so a namespace prefix on the element does not stop the
            // match.
            if (r.name() == QLatin1String("PKPIRWiersz")) {
                wWierszu = true;
                d.wiersze << QMap<QString, QString>();
            }
            break;
        case QXmlStreamReader::Characters:
            tekst += r.text();
            break;
        case QXmlStreamReader::EndElement:
            if (r.name() == QLatin1String("PKPIRWiersz"))
                wWierszu = false;
            else if (wWierszu)
                d.wiersze.last().insert(r.name().toString(), tekst.trimmed());
            else if (!d.pola.contains(r.name().toString()))
                d.pola.insert(r.name().toString(), tekst.trimmed());
            // Cleared after every end tag so that text following a child does not run into the
            // next sibling's value.
            tekst.clear();
            break;
        default:
            break;
        }
    }
    return d;
}

// A KSeF number the export accepts; it is stored on the January sale and expected verbatim as that
// row's K_3B.
const QString kKsef = QStringLiteral("5260250274-20250110-0A1B2C3D4E5F-62");

// Each test starts from the database prepared in SetUp and writes its files into its own temporary
// directory, m_tmp.
class JpkPkpirTest : public ProgramFixture
{
protected:
    // ASSERT_TRUE in SetUp aborts the test when no temporary directory could be made, so no test
    // writes outside it.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_TRUE(m_tmp.isValid());
        // The company name carries double quotes and the NIP has dashes, so the tests check both
        // that quoting survives into PelnaNazwa and that the header NIP is written as digits only
        // (5260250274).
        execOnDatabase(QStringLiteral(
            "UPDATE Firma SET Nazwa = 'Usługi \"Kowalski\" Jan Kowalski', NIP = '526-025-02-74', "
            "\"E-mail\" = 'biuro@kowalski.pl', Telefon = '+48 22 555 01 02', Kod_urzedu_skarbowego = '1206', "
            "Imie = 'Jan', Nazwisko = 'Kowalski', Data_urodzenia = '1980-01-01'"));
        start();
        autoRun();
        // The stocktakings of 2025 (one made within the year) and the opening one of 2026.
        SpisyZNatury::dodaj(db(), QDate(2025, 1, 1), SpisyZNatury::poczatekRoku(), QStringLiteral("1000"));
        SpisyZNatury::dodaj(db(), QDate(2025, 3, 15), SpisyZNatury::wCiaguRoku(), QStringLiteral("777,77"));
        SpisyZNatury::dodaj(db(), QDate(2025, 12, 31), SpisyZNatury::koniecRoku(), QStringLiteral("1500"));
        SpisyZNatury::dodaj(db(), QDate(2026, 1, 1), SpisyZNatury::poczatekRoku(), QStringLiteral("1500"));
        // The year 2025 and one entry on each side of it.
        const qint64 sprzedaz = wpis(db(), QDate(2025, 1, 10), QStringLiteral("FS/1/01/2025"),
                                     QStringLiteral("Kawiarnia O'Hara & Syn"), QStringLiteral("Sprzedaż towarów i usług"), 1000.10);
        const qint64 zakup = wpis(db(), QDate(2025, 1, 15), QStringLiteral("FZ/7"), QStringLiteral("Hurtownia <Ziarno>"),
                                  QStringLiteral("Zakup towarów handlowych"), 0);
        const qint64 place = wpis(db(), QDate(2025, 3, 2), QStringLiteral("LP/03/2025"), QStringLiteral("Pracownicy"),
                                  QStringLiteral("Koszty inne"), 0, 3100);
        wpis(db(), QDate(2025, 3, 31), QStringLiteral("FS/2/03/2025"), QStringLiteral("Sklep"),
             QStringLiteral("Sprzedaż towarów i usług"), 2500.35);
        // The entries on 2024-12-31 and 2026-01-01 sit one day outside 2025, so a 2025 export that
        // counts 4 rows has cut the period exactly at both ends. The 2026 entry also keeps the
        // 2026 export from being refused as empty.
        wpis(db(), QDate(2024, 12, 31), QStringLiteral("FS/9/12/2024"));
        wpis(db(), QDate(2026, 1, 1), QStringLiteral("FS/1/01/2026"));
        // The sale gets a dashed Polish NIP, which is expected as K_4A "PL" and K_4B "6761013717".
        // The purchase gets a lower-case foreign prefix, expected as "DE" and "123456789". The
        // payroll gets R&D fields and a remark with <, > and &.
        zmien(sprzedaz, QStringLiteral("Numer_KSeF = '%1', NIP = '676-101-37-17'").arg(kKsef));
        zmien(zakup, QStringLiteral("NIP = 'de 123456789', Zakup = 400, Koszty = 20"));
        zmien(place, QStringLiteral("Wynagrodzenia = 3000, Pozostale = 100, Opis_BR = 'Prototyp czujnika', "
                                    "Wartosc_BR = 250.25, Uwagi = 'wypłaty <marzec> & premie'"));
    }
    // The connection held by the main window, so direct SQL and the windows work on the same data.
    Database &db() { return AOknoGl->ADOConnection1; }
    // Builds the UPDATE by plain text substitution; only this file's own literals are passed in.
    void zmien(qint64 id, const QString &zmiany)
    {
        db().execScript(QStringLiteral("UPDATE Ksiega_podatkowa SET %1 WHERE ID_Ksiegi = %2").arg(zmiany).arg(id));
    }
    // A path inside m_tmp; the directory and everything written there are removed with the
    // fixture.
    QString plik(const QString &nazwa) const { return m_tmp.filePath(nazwa); }
    // "Eksportuj Księgę do pliku JPK_PKPIR…" of the book window for a month (or "wszystkie").
    // A refusal comes before the file dialog: `zapisany` false queues no file.
    void eksportuj(const QString &sciezka, const QString &miesiac = QStringLiteral("wszystkie"), bool zapisany = true)
    {
        PodatkowaKsiega->show();
        PodatkowaKsiega->ComboBox1->setCurrentText(QStringLiteral("2025"));
        // Checks that the year was accepted; if 2025 were not in the year list, the export would
        // run for whatever year stayed selected.
        ASSERT_EQ(PodatkowaKsiega->ComboBox1->currentText(), QStringLiteral("2025"));
        PodatkowaKsiega->ComboBox2->setCurrentIndex(PodatkowaKsiega->ComboBox2->findText(miesiac));
        // The path is queued before the trigger so the save dialog returns it. For an expected
        // refusal nothing is queued, because no save dialog should appear.
        if (zapisany)
            dialogs.queueFile(sciezka);
        // Clears earlier dialogs so shown() holds only this export's: two (save, then
        // confirmation) on success, one on refusal.
        dialogs.clearShown();
        PodatkowaKsiega->EksportJpk1->trigger();
    }
    // The book's own sum of revenue of a period, as two decimals with a dot.
    QString przychodKsiegi(const QString &od, const QString &przed)
    {
        Query q(&db());
        // printf('%.2f') gives two decimals with a dot, as in SumaPrzychodow. The range includes
        // od and excludes przed, so 2025-01-01 to 2026-01-01 covers 2025 only: 1000.10 + 2500.35
        // gives "3500.45" with count 4.
        q.setSql(QStringLiteral("SELECT printf('%.2f', sum(Przychod_razem)) AS s, count(*) AS n FROM Ksiega_podatkowa "
                                "WHERE Data >= ? AND Data < ?"));
        q.bind(od).bind(przed);
        q.open();
        // Joined as "sum/count" to match the file's SumaPrzychodow and LiczbaWierszy joined the
        // same way in the tests, e.g. "3500.45/4".
        return q.field(QStringLiteral("s")).asString() + QLatin1Char('/') + q.field(QStringLiteral("n")).asString();
    }

private:
    QTemporaryDir m_tmp;
};

TEST_F(JpkPkpirTest, TheYearsFileValidatesAndHasTheBooksRowsAndSums)
{
    EXPECT_EQ(bezAkceleratora(PodatkowaKsiega->EksportJpk1->text()), QStringLiteral("Eksportuj Księgę do pliku JPK_PKPIR…"));
    const QString sciezka = plik(QStringLiteral("ksiega.xml"));
    eksportuj(sciezka);
    // The expected two dialogs are the save dialog and the confirmation; on failure, the last
    // dialog's text is printed to show why.
    ASSERT_EQ(dialogs.shown().size(), 2) << dialogs.lastText().toStdString();
    EXPECT_EQ(dialogs.shown().at(0).kind, ScriptedDialogs::Kind::SaveFile);
    // The save dialog's text is the proposed file name, built from the period.
    EXPECT_EQ(dialogs.shown().at(0).text, QStringLiteral("JPK_PKPIR_2025.xml"));
    // The window message uses \r line breaks and a no-break space as the thousands separator. The
    // command-line test expects the same text with \n.
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Zapisano Księgę za okres 2025 w pliku JPK_PKPIR:\r%1\r"
                                                 "Wpisów: 4, przychód razem: 3\u00a0500,45 zł.")
                                      .arg(sciezka));
    EXPECT_EQ(xmllint(sciezka), QString());

    const Dokument d = czytaj(sciezka);
    // The control sums are the book's.
    EXPECT_EQ(d.pola.value(QStringLiteral("SumaPrzychodow")) + QLatin1Char('/') + d.pola.value(QStringLiteral("LiczbaWierszy")),
              przychodKsiegi(QStringLiteral("2025-01-01"), QStringLiteral("2026-01-01")));
    // The literal 3500.45 and 4 are checked as well as the query, so a wrong book total cannot
    // pass by agreeing with itself.
    ASSERT_EQ(d.wiersze.size(), 4);
    EXPECT_EQ(d.pola.value(QStringLiteral("LiczbaWierszy")), QStringLiteral("4"));
    EXPECT_EQ(d.pola.value(QStringLiteral("SumaPrzychodow")), QStringLiteral("3500.45"));

    // DataDo is the period's last day, 2025-12-31, while DataOd is its first. The header NIP has
    // the dashes of the settings removed.
    const QMap<QString, QString> naglowek = {
        {"CelZlozenia", "1"}, {"DataOd", "2025-01-01"}, {"DataDo", "2025-12-31"}, {"KodUrzedu", "1206"},
        {"NIP", "5260250274"}, {"ImiePierwsze", "Jan"}, {"Nazwisko", "Kowalski"}, {"DataUrodzenia", "1980-01-01"},
        {"Email", "biuro@kowalski.pl"}, {"Telefon", "+48 22 555 01 02"},
        // The year's stocktakings; costs 1000 + 400 + 20 + 3100 - 1500; income 3500,45 - 3020; the
        // one made in March follows.
        {"P_1", "1000.00"}, {"P_2", "1500.00"}, {"P_3", "3020.00"}, {"P_4", "480.45"},
        {"P_5A", "2025-03-15"}, {"P_5B", "777.77"}};
    // The key is streamed on failure, so a mismatch names the header field.
    for (auto i = naglowek.cbegin(); i != naglowek.cend(); ++i)
        EXPECT_EQ(d.pola.value(i.key()), i.value()) << i.key().toStdString();

    // One row per entry, in the book's order, with its columns.
    const QList<QMap<QString, QString>> wiersze = {
        {{"K_1", "1"}, {"K_2", "2025-01-10"}, {"K_3A", "FS/1/01/2025"}, {"K_3B", kKsef}, {"K_4A", "PL"},
         {"K_4B", "6761013717"}, {"K_5A", "Kawiarnia O'Hara & Syn"}, {"K_5B", "Kraków"},
         {"K_6", "Sprzedaż towarów i usług"}, {"K_7", "1000.10"}, {"K_8", "0.00"}, {"K_9", "1000.10"},
         {"K_10", "0.00"}, {"K_11", "0.00"}, {"K_12", "0.00"}, {"K_13", "0.00"}, {"K_14", "0.00"}},
        {{"K_1", "2"}, {"K_2", "2025-01-15"}, {"K_3A", "FZ/7"}, {"K_4A", "DE"}, {"K_4B", "123456789"},
         {"K_5A", "Hurtownia <Ziarno>"}, {"K_5B", "Kraków"}, {"K_6", "Zakup towarów handlowych"}, {"K_7", "0.00"},
         {"K_8", "0.00"}, {"K_9", "0.00"}, {"K_10", "400.00"}, {"K_11", "20.00"}, {"K_12", "0.00"},
         {"K_13", "0.00"}, {"K_14", "0.00"}},
        {{"K_1", "3"}, {"K_2", "2025-03-02"}, {"K_3A", "LP/03/2025"}, {"K_5A", "Pracownicy"}, {"K_5B", "Kraków"},
         {"K_6", "Koszty inne"}, {"K_7", "0.00"}, {"K_8", "0.00"}, {"K_9", "0.00"}, {"K_10", "0.00"},
         {"K_11", "0.00"}, {"K_12", "3000.00"}, {"K_13", "100.00"}, {"K_14", "3100.00"},
         {"K_16A", "Prototyp czujnika"}, {"K_16B", "250.25"}, {"K_17", "wypłaty <marzec> & premie"}},
        {{"K_1", "4"}, {"K_2", "2025-03-31"}, {"K_3A", "FS/2/03/2025"}, {"K_5A", "Sklep"}, {"K_5B", "Kraków"},
         {"K_6", "Sprzedaż towarów i usług"}, {"K_7", "2500.35"}, {"K_8", "0.00"}, {"K_9", "2500.35"},
         {"K_10", "0.00"}, {"K_11", "0.00"}, {"K_12", "0.00"}, {"K_13", "0.00"}, {"K_14", "0.00"}},
    };
    // A row compared as a whole map also fails on an extra element, e.g. a K_4A written for the
    // payroll entry, which has no contractor NIP.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(d.wiersze.at(i), wiersze.at(i));
    }

    // The rows are laid out as the rest of the document: an element a line, two spaces a
    // level, &, < and > written as entities, from the stocktaking before them to the
    // control sums after them.
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString tekst = QString::fromUtf8(f.readAll());
    // Each fragment crosses an element boundary, so together they pin the line breaks and
    // two-space indentation, the escaping of &, < and >, and the order stocktaking, rows, control
    // sums.
    const QString fragmenty[] = {
        QStringLiteral("</PKPIRSpis>\n  <PKPIRWiersz>\n    <K_1>1</K_1>\n    <K_2>2025-01-10</K_2>\n"),
        QStringLiteral("\n    <K_5A>Kawiarnia O'Hara &amp; Syn</K_5A>\n    <K_5B>Kraków</K_5B>\n"),
        QStringLiteral("\n  <PKPIRWiersz>\n    <K_1>2</K_1>\n    <K_2>2025-01-15</K_2>\n    <K_3A>FZ/7</K_3A>\n"
                       "    <K_4A>DE</K_4A>\n    <K_4B>123456789</K_4B>\n    <K_5A>Hurtownia &lt;Ziarno&gt;</K_5A>\n"),
        QStringLiteral("\n    <K_13>100.00</K_13>\n    <K_14>3100.00</K_14>\n    <K_16A>Prototyp czujnika</K_16A>\n"
                       "    <K_16B>250.25</K_16B>\n    <K_17>wypłaty &lt;marzec&gt; &amp; premie</K_17>\n"
                       "  </PKPIRWiersz>\n  <PKPIRWiersz>\n"),
        QStringLiteral("\n    <K_14>0.00</K_14>\n  </PKPIRWiersz>\n  <PKPIRCtrl>\n    <LiczbaWierszy>4</LiczbaWierszy>\n"),
    };
    for (const QString &fragment : fragmenty)
        EXPECT_TRUE(tekst.contains(fragment)) << fragment.toStdString();
}

TEST_F(JpkPkpirTest, AMonthGoesOnWithTheYearsNumberingAndACompanyIsNamedByItsName)
{
    // The owner's first name is NULL and the surname empty, so the owner counts as absent. The
    // e-mail has no @ sign and the phone carries an extension.
    db().execScript(QStringLiteral("UPDATE Firma SET Imie = NULL, Nazwisko = '', Data_urodzenia = NULL, "
                                   "\"E-mail\" = 'bez małpy', Telefon = '+48 22 555 01 02 wew. 12'"));
    const QString sciezka = plik(QStringLiteral("marzec.xml"));
    eksportuj(sciezka, QStringLiteral("03 - marzec"));
    // A month's file name carries year and month, e.g. JPK_PKPIR_2025-03.xml.
    EXPECT_EQ(dialogs.shown().at(0).text, QStringLiteral("JPK_PKPIR_2025-03.xml"));
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Zapisano Księgę za okres 2025-03 w pliku JPK_PKPIR:")))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(xmllint(sciezka), QString());
    const Dokument d = czytaj(sciezka);
    EXPECT_EQ(d.pola.value(QStringLiteral("DataOd")), QStringLiteral("2025-03-01"));
    EXPECT_EQ(d.pola.value(QStringLiteral("DataDo")), QStringLiteral("2025-03-31"));
    // With no owner, the company is named by PelnaNazwa, taken whole from Nazwa with its quotes.
    EXPECT_EQ(d.pola.value(QStringLiteral("PelnaNazwa")), QStringLiteral("Usługi \"Kowalski\" Jan Kowalski"));
    EXPECT_FALSE(d.pola.contains(QStringLiteral("ImiePierwsze")));
    // An e-mail or phone the structure cannot hold is left out.
    EXPECT_FALSE(d.pola.contains(QStringLiteral("Email")));
    EXPECT_FALSE(d.pola.contains(QStringLiteral("Telefon")));
    ASSERT_EQ(d.wiersze.size(), 2);
    // January holds entries 1 and 2, so March's two rows go on as 3 and 4 rather than starting
    // again at 1.
    EXPECT_EQ(d.wiersze.at(0).value(QStringLiteral("K_1")), QStringLiteral("3"));
    EXPECT_EQ(d.wiersze.at(1).value(QStringLiteral("K_1")), QStringLiteral("4"));
    // The book's sum for March alone, 2500.35 over one... the query counts every entry dated in
    // March, here the payroll and the sale, giving 2500.35/2.
    EXPECT_EQ(d.pola.value(QStringLiteral("SumaPrzychodow")) + QLatin1Char('/') + d.pola.value(QStringLiteral("LiczbaWierszy")),
              przychodKsiegi(QStringLiteral("2025-03-01"), QStringLiteral("2025-04-01")));
}

TEST_F(JpkPkpirTest, EachFileTakesTheStocktakingsOfItsPeriodOnly)
{
    struct Przypadek
    {
        const char *miesiac;
        // The value "-" marks a field that must be absent; it is not a literal to compare.
        QMap<QString, QString> pola; // P_... as written; P_5A absent when "-"
    };
    // January: the opening one, costs 1000 + 400 + 20, income 1000,10 - 1420. March: none
    // of the year's, costs 3100, income 2500,35 - 3100, the one made on 15 March.
    // December: only the closing one, no entries of the month.
    const Przypadek przypadki[] = {
        {"01 - styczeń", {{"P_1", "1000.00"}, {"P_2", "0.00"}, {"P_3", "1420.00"}, {"P_4", "-419.90"}, {"P_5A", "-"}}},
        {"03 - marzec",
         {{"P_1", "0.00"}, {"P_2", "0.00"}, {"P_3", "3100.00"}, {"P_4", "-599.65"}, {"P_5A", "2025-03-15"},
          {"P_5B", "777.77"}}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.miesiac);
        // The file is named by the month's first two characters, e.g. "01.xml", so each case
        // writes its own file.
        const QString sciezka = plik(QString::fromUtf8(p.miesiac).left(2) + QStringLiteral(".xml"));
        eksportuj(sciezka, QString::fromUtf8(p.miesiac));
        ASSERT_EQ(dialogs.shown().size(), 2) << dialogs.lastText().toStdString();
        EXPECT_EQ(xmllint(sciezka), QString());
        const Dokument d = czytaj(sciezka);
        for (auto i = p.pola.cbegin(); i != p.pola.cend(); ++i) {
            // An absent P_5A means no stocktaking made within the period; January has only the
            // opening one.
            if (i.value() == QLatin1String("-"))
                EXPECT_FALSE(d.pola.contains(i.key())) << i.key().toStdString();
            else
                EXPECT_EQ(d.pola.value(i.key()), i.value()) << i.key().toStdString();
        }
    }
    // The year 2026 has its own opening stocktaking, not 2025's closing figures doubled.
    const QString rok2026 = plik(QStringLiteral("2026.xml"));
    PodatkowaKsiega->show();
    PodatkowaKsiega->ComboBox1->setCurrentText(QStringLiteral("2026"));
    // Index 0 is the first entry of the month list.
    PodatkowaKsiega->ComboBox2->setCurrentIndex(0);
    dialogs.queueFile(rok2026);
    dialogs.clearShown();
    PodatkowaKsiega->EksportJpk1->trigger();
    ASSERT_EQ(dialogs.shown().size(), 2) << dialogs.lastText().toStdString();
    const Dokument d = czytaj(rok2026);
    // 2026's opening stocktaking (1500) is P_1. No closing stocktaking of 2026 exists, so P_2 is
    // 0.00, and the 2026-01-01 entry keeps the period from being empty.
    EXPECT_EQ(d.pola.value(QStringLiteral("P_1")), QStringLiteral("1500.00"));
    EXPECT_EQ(d.pola.value(QStringLiteral("P_2")), QStringLiteral("0.00"));
}

TEST_F(JpkPkpirTest, AnEntrysTotalsAreItsPartsAddedWhateverAnOlderVersionStored)
{
    // Revenue 1000,10 stored with a total of 90; expenses 3000 + 100 stored as 3000.
    db().execScript(QStringLiteral("UPDATE Ksiega_podatkowa SET Przychod_razem = 90 WHERE Numer = 'FS/1/01/2025';"
                                   "UPDATE Ksiega_podatkowa SET Razem_wydatki = 3000 WHERE Numer = 'LP/03/2025'"));
    const QString sciezka = plik(QStringLiteral("sumy.xml"));
    eksportuj(sciezka);
    ASSERT_EQ(dialogs.shown().size(), 2) << dialogs.lastText().toStdString();
    const Dokument d = czytaj(sciezka);
    ASSERT_EQ(d.wiersze.size(), 4);
    // K_9 comes from the revenue parts, 1000.10 + 0, not from the stored 90.
    EXPECT_EQ(d.wiersze.at(0).value(QStringLiteral("K_9")), QStringLiteral("1000.10"));
    // K_14 is 3000 + 100 = 3100, not the stored 3000. P_3 below still uses 3100 in 1000 + 400 + 20
    // + 3100 - 1500 = 3020.
    EXPECT_EQ(d.wiersze.at(2).value(QStringLiteral("K_14")), QStringLiteral("3100.00"));
    EXPECT_EQ(d.pola.value(QStringLiteral("SumaPrzychodow")), QStringLiteral("3500.45"));
    EXPECT_EQ(d.pola.value(QStringLiteral("P_3")), QStringLiteral("3020.00"));
}

TEST_F(JpkPkpirTest, TheContractorsTaxNumberIsCheckedBeforeItIsWritten)
{
    struct Przypadek
    {
        const char *nip;
        // Two empty strings mean neither K_4A nor K_4B may appear. QMap::value gives an empty
        // QString for a missing key, so the equality checks pass there and the contains() check
        // tells absent from present.
        QString kraj, numer; // K_4A, K_4B; both empty: left out
        QString blad;        // a refusal's text, empty when written
    };
    // Spaces and dashes are dropped and a two-letter prefix is upper-cased. "676-101-37-18"
    // differs from an accepted number only in its last digit yet is refused, and "DE 12.34" is
    // refused for its form rather than as a bad NIP.
    const Przypadek przypadki[] = {
        {"brak", {}, {}, {}},
        {"-", {}, {}, {}},
        {"PL6761013717", QStringLiteral("PL"), QStringLiteral("6761013717"), {}},
        {"676 101 37 17", QStringLiteral("PL"), QStringLiteral("6761013717"), {}},
        {"de 123456789", QStringLiteral("DE"), QStringLiteral("123456789"), {}},
        {"676-101-37-18", {}, {}, QStringLiteral("NIP kontrahenta „676-101-37-18” jest błędny")},
        {"12345", {}, {}, QStringLiteral("NIP kontrahenta „12345” jest błędny")},
        {"DE 12.34", {}, {}, QStringLiteral("Numer podatkowy kontrahenta „DE 12.34” nie ma postaci")},
    };
    const QString sciezka = plik(QStringLiteral("nip.xml"));
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nip);
        // Removed before each case, so the existence check after a refusal cannot see a file from
        // an earlier case.
        QFile::remove(sciezka);
        // ID 1 is the January sale, as the refusal text naming Lp. 1 and FS/1/01/2025 bears out.
        // The January export has that entry as its first row.
        zmien(1, QStringLiteral("NIP = '%1'").arg(QString::fromUtf8(p.nip)));
        // Only cases expecting a file queue a path for the save dialog.
        eksportuj(sciezka, QStringLiteral("01 - styczeń"), p.blad.isEmpty());
        if (!p.blad.isEmpty()) {
            // A refusal shows one dialog and no save dialog. The message names the entry by Lp.,
            // date and document number, then the cause after a \r.
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("Wpis Lp. 1 z dnia 2025-01-10 (dowód FS/1/01/2025):\r")
                                                    + p.blad))
                << dialogs.lastText().toStdString();
            EXPECT_FALSE(QFile::exists(sciezka));
            continue;
        }
        ASSERT_EQ(dialogs.shown().size(), 2) << dialogs.lastText().toStdString();
        const QMap<QString, QString> w = czytaj(sciezka).wiersze.value(0);
        EXPECT_EQ(w.value(QStringLiteral("K_4A")), p.kraj);
        EXPECT_EQ(w.value(QStringLiteral("K_4B")), p.numer);
        EXPECT_EQ(w.contains(QStringLiteral("K_4A")), !p.kraj.isEmpty());
    }
}

TEST_F(JpkPkpirTest, StocktakingsAreEnteredAndDeletedInTheBookWindow)
{
    PodatkowaKsiega->show();
    // Tab 1 is the stocktaking page, as the tab text check confirms.
    PodatkowaKsiega->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(PodatkowaKsiega->PageControl1->tabText(1), QStringLiteral("Spisy z natury"));
    // The four stocktakings added in SetUp.
    EXPECT_EQ(PodatkowaKsiega->ADOQuery2.recordCount(), 4);
    // A kind proposes its day: the closing one 31 December of the year shown.
    PodatkowaKsiega->DateTimePicker1->setDate(QDate(2027, 6, 10));
    // Choosing a kind moves the date within the picker's year: a closing stocktaking proposes 31
    // December, an opening one 1 January.
    PodatkowaKsiega->ComboBox4->setCurrentText(SpisyZNatury::koniecRoku());
    EXPECT_EQ(PodatkowaKsiega->DateTimePicker1->date(), QDate(2027, 12, 31));
    PodatkowaKsiega->ComboBox4->setCurrentText(SpisyZNatury::poczatekRoku());
    EXPECT_EQ(PodatkowaKsiega->DateTimePicker1->date(), QDate(2027, 1, 1));
    PodatkowaKsiega->ComboBox4->setCurrentText(SpisyZNatury::wCiaguRoku());
    // The date is set after the kind, because choosing the kind may move it.
    PodatkowaKsiega->DateTimePicker1->setDate(QDate(2027, 6, 10));

    struct Przypadek
    {
        QString rodzaj;
        QDate data;
        QString wartosc;
        QString blad; // empty: added
    };
    // "12345,67" is entered with a decimal comma and stored as 12345.67. A second closing
    // stocktaking of 2027 is refused and names the existing one's date. An empty or non-numeric
    // value is refused with the field's label in the message.
    const QList<Przypadek> przypadki = {
        {SpisyZNatury::wCiaguRoku(), QDate(2027, 6, 10), QStringLiteral("12345,67"), {}},
        {SpisyZNatury::koniecRoku(), QDate(2027, 12, 31), QStringLiteral("0"), {}},
        {SpisyZNatury::koniecRoku(), QDate(2027, 12, 30), QStringLiteral("10"),
         QStringLiteral("Spis z natury na koniec roku 2027 jest już wpisany (z dnia 2027-12-31)")},
        {SpisyZNatury::poczatekRoku(), QDate(2027, 1, 1), QString(), QStringLiteral("\"Wartość spisu\"")},
        {SpisyZNatury::poczatekRoku(), QDate(2027, 1, 1), QStringLiteral("abc"), QStringLiteral("\"Wartość spisu\"")},
    };
    // Counts the expected rows: 4 from SetUp, and only added cases raise it, giving 6 after the
    // loop.
    int wierszy = 4;
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.wartosc.toStdString());
        PodatkowaKsiega->ComboBox4->setCurrentText(p.rodzaj);
        PodatkowaKsiega->DateTimePicker1->setDate(p.data);
        PodatkowaKsiega->Edit1->setText(p.wartosc);
        dialogs.clearShown();
        PodatkowaKsiega->Button4->click();
        if (p.blad.isEmpty()) {
            EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
            ++wierszy;
        } else {
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_TRUE(dialogs.lastText().contains(p.blad)) << dialogs.lastText().toStdString();
        }
        EXPECT_EQ(PodatkowaKsiega->ADOQuery2.recordCount(), wierszy);
    }
    EXPECT_EQ(queryValue(QStringLiteral("SELECT Data || ' ' || Rodzaj || ' ' || Wartosc FROM Spisy_z_natury "
                                        "WHERE Data LIKE '2027-06%'"))
                  .toString(),
              QStringLiteral("2027-06-10 w ciągu roku 12345.67"));

    // Deleting asks; only Tak deletes the current row.
    const int wiersz = PodatkowaKsiega->DBGrid2->currentRecord();
    ASSERT_GE(wiersz, 0);
    dialogs.clearShown();
    // The answer is queued before the click, so the confirmation receives "no" and nothing is
    // deleted.
    dialogs.queueAnswer(false);
    PodatkowaKsiega->Button5->click();
    EXPECT_EQ(PodatkowaKsiega->ADOQuery2.recordCount(), wierszy);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Czy na pewno usunąć spis z natury na koniec roku z dnia 2027-12-31 "
                                                 "(0,00 zł)?"));
    dialogs.queueAnswer(true);
    PodatkowaKsiega->Button5->click();
    EXPECT_EQ(PodatkowaKsiega->ADOQuery2.recordCount(), wierszy - 1);
    // The row is gone from the table, not only from the grid.
    EXPECT_EQ(queryValue(QStringLiteral("SELECT count(*) FROM Spisy_z_natury WHERE Data = '2027-12-31'")).toInt(), 0);
}

TEST_F(JpkPkpirTest, EveryRefusalIsSaidBeforeAFileIsAskedForAndWritesNothing)
{
    struct Przypadek
    {
        const char *nazwa;
        QString zmiana; // statements run before the export
        QString miesiac;
        QStringList komunikat;
    };
    // Changes go to the purchase FZ/7, Lp. 2 in the year and in January, so the refusal texts name
    // Lp. 2 with date 2025-01-15.
    const QString kZakupu = QStringLiteral("UPDATE Ksiega_podatkowa SET %1 WHERE Numer = 'FZ/7'");
    // The first KSeF number is one character short of 35. The 257-character name passes the
    // program's own checks and is refused only by the schema, reported with the element path and
    // the maxLength facet.
    const QList<Przypadek> przypadki = {
        {"błędny numer KSeF", kZakupu.arg(QStringLiteral("Numer_KSeF = '5260250274-2025011-0A1B2C3D4E5F-7C'")),
         QStringLiteral("wszystkie"),
         {QStringLiteral("Wpis Lp. 2 z dnia 2025-01-15 (dowód FZ/7):\rBłędny numer KSeF "
                         "„5260250274-2025011-0A1B2C3D4E5F-7C”: ma długość 34, a numer KSeF ma 35 znaków.")}},
        {"litery w NIP numeru KSeF", kZakupu.arg(QStringLiteral("Numer_KSeF = '52602502AB-20250110-0A1B2C3D4E5F-7C'")),
         QStringLiteral("01 - styczeń"), {QStringLiteral("część NIP „52602502AB” musi się składać z samych cyfr.")}},
        {"za długa nazwa: schemat", kZakupu.arg(QStringLiteral("Nazwa = '%1'").arg(QString(257, QLatin1Char('N')))),
         QStringLiteral("wszystkie"),
         {QStringLiteral("Plik nie spełnia schematu JPK_PKPIR(3): JPK/PKPIRWiersz/K_5A (wiersz "),
          QStringLiteral("Element 'K_5A': [facet 'maxLength']")}},
        {"bez adresu", kZakupu.arg(QStringLiteral("Adres = ''")), QStringLiteral("wszystkie"),
         {QStringLiteral("Wpis Lp. 2 z dnia 2025-01-15 (dowód FZ/7) nie ma adresu kontrahenta.")}},
        {"wartość B+R bez opisu", kZakupu.arg(QStringLiteral("Wartosc_BR = 10")), QStringLiteral("wszystkie"),
         {QStringLiteral("Wpis Lp. 2 z dnia 2025-01-15 (dowód FZ/7) ma wartość kosztów działalności "
                         "badawczo-rozwojowej bez ich opisu.")}},
        {"bez kodu urzędu", QStringLiteral("UPDATE Firma SET Kod_urzedu_skarbowego = NULL"), QStringLiteral("wszystkie"),
         {QStringLiteral("W ustawieniach programu nie wpisano kodu urzędu skarbowego (okno ustawień programu, "
                         "zakładka „Dane firmy”).")}},
        {"kod spoza wykazu", QStringLiteral("UPDATE Firma SET Kod_urzedu_skarbowego = '9999'"), QStringLiteral("wszystkie"),
         {QStringLiteral("Kodu urzędu skarbowego 9999 z ustawień programu nie ma w wykazie urzędów skarbowych")}},
        {"część danych właściciela", QStringLiteral("UPDATE Firma SET Data_urodzenia = NULL"), QStringLiteral("wszystkie"),
         {QStringLiteral("podano tylko część danych właściciela")}},
        {"błędny NIP firmy", QStringLiteral("UPDATE Firma SET NIP = '526-025-02-75'"), QStringLiteral("wszystkie"),
         {QStringLiteral("NIP firmy w ustawieniach programu (5260250275) jest pusty albo błędny.")}},
        {"pusty miesiąc", QString(), QStringLiteral("02 - luty"),
         {QStringLiteral("W tym okresie w Księdze nie ma żadnych wpisów.")}},
    };
    const QString sciezka = plik(QStringLiteral("odrzucony.xml"));
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Each case's change is undone at the savepoint. The rollback runs before the asserts, so
        // a failing ASSERT cannot leave the change in place for later tests.
        db().execScript(QStringLiteral("SAVEPOINT przypadek"));
        if (!p.zmiana.isEmpty())
            db().execScript(p.zmiana);
        eksportuj(sciezka, p.miesiac, false);
        db().execScript(QStringLiteral("ROLLBACK TO przypadek; RELEASE przypadek"));
        ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.lastText().toStdString();
        EXPECT_EQ(dialogs.shown().constFirst().kind, ScriptedDialogs::Kind::Error);
        const QString tekst = dialogs.lastText();
        // "za okres 2025" is a prefix of the month form "2025-01" too, so the January case passes
        // the same check.
        EXPECT_TRUE(tekst.startsWith(QStringLiteral("Nie zapisano Księgi za okres 2025")))
            << tekst.toStdString();
        for (const QString &czesc : p.komunikat)
            EXPECT_TRUE(tekst.contains(czesc)) << tekst.toStdString();
        EXPECT_FALSE(QFile::exists(sciezka));
    }
}

// The year of a busy business: thirteen thousand entries with long names make a file of
// more than the 10 MB a file from outside may have; the program's own file is checked
// against the schema all the same and written whole.
TEST_F(JpkPkpirTest, ABusyYearLargerThanTheCapOfFilesFromOutsideIsWrittenWhole)
{
    // 13000 rows dated 2027-01-01 plus i % 365 days, so all fall within 2027. hex(zeroblob(150))
    // is 300 zeros, and replacing "00" gives 150 Ż characters in each name; the remark gets 90 ł
    // the same way.
    db().execScript(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 13000) "
        "INSERT INTO Ksiega_podatkowa (Data, Numer, Nazwa, Adres, Opis, Przychod_wartosc, Przychod_pozostale, "
        "Przychod_razem, Zakup, Koszty, Wynagrodzenia, Pozostale, Razem_wydatki, Uwagi) "
        "SELECT date('2027-01-01', '+' || (i % 365) || ' days'), 'D/' || i, "
        "'Przedsiębiorstwo Handlowo-Usługowe „Źródło” Zakład nr ' || i || ' ' || replace(hex(zeroblob(150)), '00', 'Ż'), "
        "'ul. Długa ' || i || ', 30-001 Kraków', 'Sprzedaż towarów i usług', "
        "i % 1000 + 0.25, 0, i % 1000 + 0.25, 0, 0, 0, 0, 0, replace(hex(zeroblob(90)), '00', 'ł') FROM n"));
    const QString sciezka = plik(QStringLiteral("rok2027.xml"));
    // Calls the export directly with a path, without windows or dialogs; it returns the
    // confirmation text.
    const QString potwierdzenie = JpkPkpir::eksportuj(db(), Okres::zTekstu(QStringLiteral("2027")), sciezka);
    EXPECT_TRUE(potwierdzenie.contains(QStringLiteral("Wpisów: 13000"))) << potwierdzenie.toStdString();
    // More than 10 MiB (10 × 1024 × 1024 bytes).
    EXPECT_GT(QFileInfo(sciezka).size(), 10 * 1024 * 1024);
    const Dokument d = czytaj(sciezka);
    EXPECT_EQ(d.wiersze.size(), 13000);
    // The last row's K_1 of 13000 shows the numbering ran through every entry.
    EXPECT_EQ(d.wiersze.last().value(QStringLiteral("K_1")), QStringLiteral("13000"));
    EXPECT_EQ(d.pola.value(QStringLiteral("SumaPrzychodow")) + QLatin1Char('/') + d.pola.value(QStringLiteral("LiczbaWierszy")),
              przychodKsiegi(QStringLiteral("2027-01-01"), QStringLiteral("2028-01-01")));
}

TEST_F(JpkPkpirTest, TheCommandLineWritesTheSameFileWithoutWindows)
{
    // The windows end first: one program at a time works on the data folder.
    stop();
    const QString sciezka = plik(QStringLiteral("skrypt.xml"));
    // The program runs as a separate process with the data folder stopped above. Output and errors
    // come back in w, and exit code 0 means written.
    Procesy::Wynik w = Procesy::talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--jpk-pkpir"),
                                         QStringLiteral("2025"), sciezka});
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    // Standard output carries the window's confirmation, with \n instead of \r.
    EXPECT_EQ(w.wyjscie, QStringLiteral("Zapisano Księgę za okres 2025 w pliku JPK_PKPIR:\n%1\n"
                                        "Wpisów: 4, przychód razem: 3\u00a0500,45 zł.\n")
                             .arg(sciezka));
    EXPECT_EQ(xmllint(sciezka), QString());
    EXPECT_EQ(czytaj(sciezka).wiersze.size(), 4);

    const QString miesiac = plik(QStringLiteral("styczen.xml"));
    // --dane after --jpk-pkpir: the options are taken in either order.
    w = Procesy::talvena({QStringLiteral("--jpk-pkpir"), QStringLiteral("2025-01"), miesiac, QStringLiteral("--dane"),
                          dataFolder()});
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    // January 2025 holds two entries.
    EXPECT_EQ(czytaj(miesiac).wiersze.size(), 2);

    struct Przypadek
    {
        QStringList argumenty;
        int kod;
        QString bledy;
    };
    const QString nowy = plik(QStringLiteral("nie.xml"));
    // Exit code 1 for a malformed month (13) and for a refused export, e.g. 2023 has no entries;
    // exit code 2 for --jpk-pkpir missing its file argument.
    const QList<Przypadek> przypadki = {
        {{QStringLiteral("--jpk-pkpir"), QStringLiteral("2025-13"), nowy}, 1,
         QStringLiteral("Okres „2025-13” nie jest rokiem RRRR ani miesiącem RRRR-MM (na przykład 2026 albo 2026-03).\n")},
        {{QStringLiteral("--jpk-pkpir"), QStringLiteral("2023"), nowy}, 1,
         QStringLiteral("Nie zapisano Księgi za okres 2023 do pliku JPK_PKPIR.\nW tym okresie w Księdze nie ma "
                        "żadnych wpisów.\n")},
        {{QStringLiteral("--jpk-pkpir"), QStringLiteral("2025")}, 2,
         QStringLiteral("Opcja --jpk-pkpir wymaga argumentów: RRRR|RRRR-MM PLIK.xml.")},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.argumenty.join(QLatin1Char(' ')).toStdString());
        w = Procesy::talvena(QStringList{QStringLiteral("--dane"), dataFolder()} + p.argumenty);
        EXPECT_EQ(w.kod, p.kod);
        EXPECT_TRUE(w.bledy.startsWith(p.bledy)) << w.bledy.toStdString();
        // No case may create the target file.
        EXPECT_FALSE(QFile::exists(nowy));
    }
    w = Procesy::talvena({QStringLiteral("--help")});
    EXPECT_TRUE(w.wyjscie.contains(QStringLiteral("Talvena [--dane FOLDER] --jpk-pkpir RRRR|RRRR-MM PLIK.xml")));
}

// Over an existing file on a full disk: refused with the cause and the file named, exit 1,
// and the old file as it was (not an empty one with "Zapisano").
TEST_F(JpkPkpirTest, TheCommandLineOnAFullDiskLeavesTheOldFileAndSaysWhy)
{
    stop();
    PelnyDysk dysk;
    // The test goes on only where the macro lets it; the disk is filled only after the old file is
    // written.
    PELNY_DYSK_LUB_POMIN(dysk);
    const QString sciezka = dysk.path(QStringLiteral("ksiega.xml"));
    {
        QFile f(sciezka);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The old content whose survival is checked after the failed export.
        f.write("poprzedni plik");
    }
    dysk.fill();
    const Procesy::Wynik w = Procesy::talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--jpk-pkpir"),
                                               QStringLiteral("2025"), sciezka});
    EXPECT_EQ(w.kod, 1);
    // Nothing goes to standard output, so no confirmation is printed for a file not written.
    EXPECT_EQ(w.wyjscie, QString());
    EXPECT_TRUE(w.bledy.contains(QStringLiteral("Brak miejsca na dysku: nie zapisano pliku \"%1\"").arg(sciezka)))
        << w.bledy.toStdString();
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The old file is byte for byte as before, neither truncated nor emptied.
    EXPECT_EQ(f.readAll(), QByteArray("poprzedni plik"));
}

} // namespace
