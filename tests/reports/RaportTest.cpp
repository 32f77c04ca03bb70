// The report object over the real templates: each is rendered on a small database to PDF
// and its text read back with pdftotext; exports, the designer and broken templates.
#include "ReportSamples.h"
#include "Raport.h"

#include "Database.h"
#include "Errors.h"
#include "Query.h"
#include "Transaction.h"
#include "Dialogs.h"
#include "support/PdfText.h"
#include "support/PelnyDysk.h"
#include "support/ScriptedDialogs.h"
#include "support/TestReportUi.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <zip.h>

namespace {

// Runs an external tool and returns its standard output as UTF-8. If the tool cannot start or
// outlasts the 30-second wait, whatever output has arrived (often nothing) is returned, so a
// caller's contains check fails instead of the test hanging.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a zip package's member, or empty.
QString zipMember(const QString &path, const char *name)
{
    // The error code that libzip fills in is not used further. A missing or unreadable archive
    // just yields an empty string.
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return QString();
    QByteArray data;
    zip_stat_t st;
    // The member's size from zip_stat sizes the buffer before reading, so the whole member is read
    // in one zip_fread call. A missing member leaves data empty.
    if (zip_stat(zip, name, 0, &st) == 0) {
        if (zip_file_t *f = zip_fopen(zip, name, 0)) {
            data.resize(qsizetype(st.size));
            zip_fread(f, data.data(), st.size);
            zip_fclose(f);
        }
    }
    // The archive is closed on every path after a successful open, including when the member was
    // absent.
    zip_close(zip);
    return QString::fromUtf8(data);
}

// Each test gets its own temporary folder holding a fresh database seeded with the company's data.
// Scripted dialogs and a test report UI stand in for real windows, and the report service is built
// on all of them.
class RaportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp stops the test before it uses a database in an unusable
        // folder.
        ASSERT_TRUE(dir.isValid());
        db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
        ReportSamples::company(db);
    }

    // The template as the program lays it out in a new data folder.
    QString templateFile(const QString &name) { return ReportSamples::templateCopy(dir.path(), name); }

    // Text of the report's pages (all, or one 1-based page), no-break spaces as blanks.
    QString pdfText(Raport &r, int page = 0)
    {
        // Every call writes the same file name, so each export overwrites the previous one. Later
        // checks on this file, such as the VAT register's page size, see the last report exported
        // here.
        const QString pdf = dir.filePath(QStringLiteral("wydruk.pdf"));
        r.exportPdf(pdf);
        // The global qualifier is needed because this member function hides the free pdfText
        // helper of the same name.
        return ::pdfText(pdf, page);
    }

    // The report object as the invoice print sets it up: one invoice's rows as "Faktura".
    void useInvoice(Raport &r, Query &faktura, qint64 id, const QString &templateName = QString())
    {
        // The placeholder is bound to the invoice id, so only that invoice's rows reach the report
        // even when other invoices exist in the database.
        faktura.setSql(QStringLiteral("SELECT * FROM Zestawienie_Faktur WHERE ID_Faktury=?"));
        faktura.bind(id);
        faktura.open();
        // The query is handed over by address, which is why every test declares its Query before
        // the Raport that reads it.
        r.setDataSet(QStringLiteral("Faktura"), &faktura);
        // With no template name the caller supplies the template text itself, as the unknown-field
        // and designer tests do.
        if (!templateName.isEmpty()) {
            ASSERT_TRUE(r.loadFromFile(templateFile(templateName)));
        }
    }

    // Members are built in declaration order and destroyed in reverse. The folder outlives the
    // database stored in it, and db, dialogs and reportUi exist before service is built from them.
    QTemporaryDir dir;
    Database db;
    ScriptedDialogs dialogs;
    TestReportUi reportUi;
    ReportService service{db, dialogs, reportUi};
};

TEST_F(RaportTest, SalesInvoicePrintsItsLinesSumsByRateAndWords)
{
    const qint64 id = ReportSamples::salesInvoice(db);
    // A second invoice's lines in the same view show that the query filter and the template print
    // only the chosen invoice.
    ReportSamples::purchaseInvoice(db); // another invoice's lines must stay out
    Query faktura(&db);
    Raport r(service, false);
    useInvoice(r, faktura, id, QStringLiteral("FakturaQZ.fr3"));
    ASSERT_TRUE(r.prepare()) << r.errorText().toStdString();
    EXPECT_TRUE(r.notes().isEmpty()) << r.notes().join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(r.pageCount(), 1);

    const QString text = pdfText(r);
    EXPECT_TRUE(text.contains(QStringLiteral("Faktura VAT nr FS/3/2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("Kawiarnia Pod Lipą s.c. Jan Kowalski & Maria")));
    EXPECT_TRUE(text.contains(QStringLiteral("NIP: 676-101-37-17")));
    EXPECT_TRUE(text.contains(QStringLiteral("12 1020 1026 0000 0002 0123 4567 (PKO BP)")));
    // Worked line: 3 × 45,00 = 135,00 net, and 23% of that is 31,05 VAT, so 135,00 + 31,05 =
    // 166,05 gross. The next line is 10 × 8,50 = 85,00 net, with 8% giving 6,80.
    EXPECT_EQ(lineWith(text, QStringLiteral("Kawa ziarnista")),
              QStringLiteral("1 Kawa ziarnista Arabica 1 kg 10.83.11.0 szt. 3 45,00 135,00 23% 31,05 166,05"));
    EXPECT_EQ(lineWith(text, QStringLiteral("Herbata")),
              QStringLiteral("2 Herbata czarna liściasta 100 g 10.83.13.0 szt. 10 8,50 85,00 8% 6,80 91,80"));
    // The totals add the three rates: net 155,00 + 85,00 + 78,00 = 318,00 and VAT 35,65 + 6,80 +
    // 3,90 = 46,35, giving gross 364,35. An "X" stands in the rate column of the sum.
    EXPECT_EQ(lineWith(text, QStringLiteral("Razem:")), QStringLiteral("Razem: 318,00 X 46,35 364,35"));
    EXPECT_EQ(lineWith(text, QStringLiteral("w tym:")), QStringLiteral("w tym: 155,00 23% 35,65 190,65"));
    // The per-rate summary rows are matched with white-space runs, so it does not matter whether
    // pdftotext keeps a column on the same line or breaks it.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\s85,00\\s+8%\\s+6,80\\s+91,80"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\s78,00\\s+5%\\s+3,90\\s+81,90"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Do zapłaty:\\s+Termin zapłaty: 2024-03-19\\s+364,35 zł"))));
    // The amount in words must spell out exactly the gross total checked above.
    EXPECT_TRUE(text.contains(QStringLiteral("Słownie: trzysta sześćdziesiąt cztery zł trzydzieści pięć gr")));
    EXPECT_TRUE(text.contains(QStringLiteral("Termin zapłaty: 2024-03-19")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Data sprzedaży:\\s+2024-03-04"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Anna Nowak")));
}

TEST_F(RaportTest, PurchaseInvoiceTemplatePrintsTheReceivedInvoice)
{
    ReportSamples::salesInvoice(db);
    const qint64 id = ReportSamples::purchaseInvoice(db);
    Query faktura(&db);
    Raport r(service, false);
    useInvoice(r, faktura, id, QStringLiteral("FakturaQZKupno.fr3"));
    ASSERT_TRUE(r.prepare()) << r.errorText().toStdString();
    EXPECT_TRUE(r.notes().isEmpty()) << r.notes().join(QLatin1Char(';')).toStdString();
    const QString text = pdfText(r);
    EXPECT_TRUE(text.contains(QStringLiteral("412/03/2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("Palarnia Kawy Arabica Sp. z o.o.")));
    // Amounts of a thousand or more print with a space as the thousands separator: 1 255,00 net
    // plus 288,65 VAT gives 1 543,65.
    EXPECT_EQ(lineWith(text, QStringLiteral("Razem:")), QStringLiteral("Razem: 1 255,00 X 288,65 1 543,65"));
    EXPECT_TRUE(text.contains(QStringLiteral("jeden tysiąc pięćset czterdzieści trzy zł sześćdziesiąt pięć gr")));
    // Only the ending of the line is tested, as the label's position in the line can differ.
    EXPECT_TRUE(lineWith(text, QStringLiteral("Pozostało do zapłaty:")).endsWith(QStringLiteral("0,00 zł")));
}

TEST_F(RaportTest, AccountNumberIsPrintedWithItsLabelOrNotAtAll)
{
    const qint64 id = ReportSamples::purchaseInvoice(db);
    struct Case { QVariant account; bool printed; };
    // An empty string and a null value must both hide the account line together with its label.
    // Only a real number prints it.
    const Case cases[] = {{QStringLiteral(""), false}, {QVariant(), false},
                          {QStringLiteral("45 1140 2004 0000 3102 7654 3210 (mBank)"), true}};
    // Every account case is run against both invoice templates, the purchase one and the sales
    // one.
    for (const char *name : {"FakturaQZKupno.fr3", "FakturaQZ.fr3"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(name) + " / " + c.account.toString().toStdString());
            // The UPDATE runs before useInvoice opens the query, so the freshly opened query sees
            // this case's value.
            ReportSamples::exec(db, QStringLiteral("UPDATE Faktury SET Sprz_Bank=? WHERE ID_Faktury=?"), {c.account, id});
            Query faktura(&db);
            Raport r(service, false);
            useInvoice(r, faktura, id, QString::fromLatin1(name));
            ASSERT_TRUE(r.prepare()) << r.errorText().toStdString();
            const QString text = pdfText(r);
            // The seller's tax number is checked in every case, so a missing account line cannot
            // be explained by an empty page.
            EXPECT_TRUE(text.contains(QStringLiteral("NIP: 583-10-20-304")));
            if (c.printed) {
                // Once, with the payment terms.
                EXPECT_EQ(text.count(QStringLiteral("Nr konta: 45 1140 2004 0000 3102 7654 3210 (mBank)")), 1) << text.toStdString();
            } else {
                // Neither form of the label may remain when the account is empty or null.
                EXPECT_FALSE(text.contains(QStringLiteral("Nr konta"))) << text.toStdString();
                EXPECT_FALSE(text.contains(QStringLiteral("Numer konta"))) << text.toStdString();
            }
        }
    }
}

TEST_F(RaportTest, InvoiceWithoutLinesPrintsNoEmptyLine)
{
    for (const char *name : {"FakturaQZ.fr3", "FakturaQZKupno.fr3"}) {
        SCOPED_TRACE(name);
        // This creates an invoice with an empty list of lines. Each pass of the loop creates a new
        // one, so each template reads its own invoice.
        const qint64 id = ReportSamples::invoice(db, QStringLiteral("FS/9/2024"), QStringLiteral("FS"), false,
                                                 QStringLiteral("zero zł zero gr"), {});
        Query faktura(&db);
        Raport r(service, false);
        useInvoice(r, faktura, id, QString::fromLatin1(name));
        ASSERT_EQ(faktura.recordCount(), 1); // the invoice's own row, without a line
        ASSERT_TRUE(r.prepare()) << r.errorText().toStdString();
        const QString text = pdfText(r);
        EXPECT_TRUE(text.contains(QStringLiteral("FS/9/2024")));
        EXPECT_TRUE(text.contains(QStringLiteral("Nazwa towaru lub usługi")));
        EXPECT_EQ(lineWith(text, QStringLiteral("Razem:")), QStringLiteral("Razem: 0,00 X 0,00 0,00"));
        // A line starting with "1" followed by white space would be a numbered first item, which
        // an invoice without lines must not print.
        static const QRegularExpression numberedLine(QStringLiteral("(^|\\n)\\s*1\\s"));
        EXPECT_FALSE(text.contains(numberedLine)) << text.toStdString();
        // A percent sign after a blank would be the empty rate cell of an item line.
        EXPECT_FALSE(text.contains(QStringLiteral(" %"))) << text.toStdString();
    }
}

TEST_F(RaportTest, MissingTemplateGivesAnEmptyReportWithoutAMessage)
{
    Raport r(service, false);
    // Loading fails without raising an error or a dialog, and the report stays empty.
    EXPECT_FALSE(r.loadFromFile(dir.filePath(QStringLiteral("BrakTakiego.fr3"))));
    // Showing an empty report still opens the preview, with no pages and no error text.
    r.showReport();
    ASSERT_NE(r.previewWindow(), nullptr);
    EXPECT_EQ(r.pageCount(), 0);
    EXPECT_TRUE(r.errorText().isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Exporting the empty report still writes a valid file.
    r.exportPdf(dir.filePath(QStringLiteral("pusty.pdf")));
    // pdfinfo prints the "Pages:" line only for a file it could parse, so this shows the empty
    // export is a readable PDF.
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {dir.filePath(QStringLiteral("pusty.pdf"))}).contains(QStringLiteral("Pages:")));
    r.previewWindow()->close();
}

TEST_F(RaportTest, TemplateQueriesMayReadButNeverChangeTheDatabase)
{
    ReportSamples::goods(db);
    const QString attached = dir.filePath(QStringLiteral("obca.db"));
    struct Case
    {
        QString sql;
        QString message;
    };
    const QString readOnly = QStringLiteral("może tylko odczytywać dane");
    // Each statement is refused with the read-only message, except extension loading and a second
    // statement. Those two have their own messages, naming the cause or the trailing text.
    const Case cases[] = {
        {QStringLiteral("DELETE FROM Towary"), readOnly},
        {QStringLiteral("BEGIN"), readOnly},
        {QStringLiteral("SAVEPOINT x"), readOnly},
        {QStringLiteral("ATTACH DATABASE '%1' AS e").arg(attached), readOnly},
        {QStringLiteral("PRAGMA query_only=1"), readOnly},
        {QStringLiteral("SELECT count(*) AS n FROM pragma_table_info('Towary')"), readOnly},
        {QStringLiteral("SELECT load_extension('libbrak') AS n"),
         QStringLiteral("nie może wczytywać rozszerzeń bazy danych")},
        {QStringLiteral("SELECT 1 AS n; DELETE FROM Towary"),
         QStringLiteral("tylko jedno polecenie; po pierwszym następuje jeszcze: \"DELETE FROM Towary\"")},
    };
    // Counts the rows inserted after the refusals. The final check compares it with the table
    // after reopening.
    int saved = 0;
    for (const Case &c : cases) {
        Raport r(service, false);
        r.setTemplateText(QStringLiteral("@zapytanie Z\n%1\n@tekst\n<p>[ILOSC(Z)]</p>\n").arg(c.sql));
        EXPECT_FALSE(r.prepare()) << c.sql.toStdString();
        EXPECT_TRUE(r.errorText().contains(c.message)) << r.errorText().toStdString();
        // A save after the print is written for good.
        Transaction t(db);
        ReportSamples::exec(db, QStringLiteral("INSERT INTO Kontraheci (Nazwa) VALUES (?)"),
                            {QStringLiteral("zapis %1").arg(++saved)});
        // Committing after each refusal shows the connection is left writable and outside any
        // transaction the template query might have opened.
        t.commit();
    }
    // The ATTACH was refused before SQLite could create the file it names.
    EXPECT_FALSE(QFile::exists(attached));

    // Reading goes on as before: views, recursive WITH, a closing ";" and comments.
    Raport r(service, false);
    // A trailing semicolon followed by a comment, a block comment and a recursive WITH must all
    // still pass as single read-only statements.
    r.setTemplateText(QStringLiteral(
        "@zapytanie S\nSELECT * FROM Stan_Magazynu WHERE Stan > [0]; -- dodatnie\n"
        "@zapytanie N\nWITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4)\n"
        "SELECT i FROM n /* cztery */ ;\n"
        "@tekst\n<p>[ILOSC(S)] [SUMA(N.i)]</p>\n"));
    ASSERT_TRUE(r.prepare()) << r.errorText().toStdString();
    // The recursive WITH yields 1 to 4, so SUMA(N.i) is 1 + 2 + 3 + 4 = 10, printed after the 4
    // rows counted in S.
    EXPECT_TRUE(pdfText(r).contains(QStringLiteral("4 10")));

    // Closing and reopening reads the counts from the file, so only committed writes count. Every
    // insert above must be there, and none of the six goods may have been deleted.
    const QString path = db.path();
    db.close();
    db.open(path);
    Query q(&db);
    q.setSql(QStringLiteral("SELECT (SELECT count(*) FROM Kontraheci) AS k, (SELECT count(*) FROM Towary) AS t"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("k")).asInteger(), saved);
    EXPECT_EQ(q.field(QStringLiteral("t")).asInteger(), 6);
}

// A query that never ends: after a second the box offers "Przerwij" and the choice stops
// it; one that yields rows without end stops at the row limit. Each refusal names the
// template and the data set, and the connection works on.
TEST_F(RaportTest, ARunawayTemplateQueryIsStoppedNamingTheTemplateAndTheDataSet)
{
    const QString sciezka = dir.filePath(QStringLiteral("Petla.fr3"));
    // The recursion has no stop condition, so any query over n runs until something stops it.
    const QString bezKonca = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) ");
    struct Case
    {
        QString sql;
        bool przerwij;
        QString message;
    };
    // The first case filters out every row, so it runs without ever yielding one and the scripted
    // box interrupts it. The second yields rows endlessly and must hit the row limit with no
    // interruption.
    const Case cases[] = {
        {bezKonca + QStringLiteral("SELECT i FROM n WHERE i < 0"), true, QStringLiteral("przerwano po 1 s")},
        {bezKonca + QStringLiteral("SELECT i FROM n"), false, QStringLiteral("więcej niż")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        // The template is written to a file for each case so the error text can be checked for
        // that file's path.
        QFile plik(sciezka);
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write(QStringLiteral("@zapytanie Liczby\n%1\n@tekst\n<p>[ILOSC(Liczby)]</p>\n").arg(c.sql).toUtf8());
        plik.close();
        // Cleared so that the dialog list checked below holds only this case's dialogs.
        dialogs.clearShown();
        // Tells the scripted progress box whether to answer with the interruption.
        dialogs.interruptProgress(c.przerwij);
        Raport r(service, false);
        ASSERT_TRUE(r.loadFromFile(sciezka));
        EXPECT_FALSE(r.prepare());
        // Both cases must fail to prepare, and the error must carry the cause, the template's path
        // and the data set as "Zapytanie Liczby".
        EXPECT_TRUE(r.errorText().contains(c.message)) << r.errorText().toStdString();
        EXPECT_TRUE(r.errorText().contains(sciezka)) << r.errorText().toStdString();
        EXPECT_TRUE(r.errorText().contains(QStringLiteral("Zapytanie Liczby"))) << r.errorText().toStdString();
        if (c.przerwij) {
            ASSERT_FALSE(dialogs.shown().isEmpty());
            // The first dialog shown must be the progress box, and its text names the template by
            // its file's base name.
            EXPECT_EQ(dialogs.shown().at(0).kind, ScriptedDialogs::Kind::Progress);
            EXPECT_TRUE(dialogs.shown().at(0).text.contains(QStringLiteral("Petla"))) << dialogs.shown().at(0).text.toStdString();
        }
    }
    // Reset so that the closing check is not interrupted.
    dialogs.interruptProgress(false);
    // The connection reads on, and no handler is left behind on it.
    Raport r(service, false);
    // A fresh query on the same connection must succeed once the runaway queries have been
    // stopped.
    r.setTemplateText(QStringLiteral("@zapytanie F\nSELECT Nazwa FROM Firma\n@tekst\n<p>[ILOSC(F)]</p>\n"));
    EXPECT_TRUE(r.prepare()) << r.errorText().toStdString();
}

// A template that is empty or does not parse is never written; a template or a PDF over
// an existing file on a full disk leaves the old file whole and says why.
TEST_F(RaportTest, TemplatesAndPrintoutsAreWrittenWholeOrNotAtAll)
{
    const QString sciezka = dir.filePath(QStringLiteral("Szablon.fr3"));
    // The known content that each failed write must leave in place, byte for byte.
    const QByteArray dobry = "@tekst\n<p>Dobry</p>\n";
    {
        QFile f(sciezka);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dobry);
    }
    // Reads the whole file, or returns empty if it cannot be opened.
    const auto czytaj = [](const QString &p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    struct Case
    {
        QString tekst;
        QString message;
    };
    // The cases are a null text, a text of white space only and an unknown directive, and none may
    // reach the file. The first message is followed by a carriage return and the path.
    const Case cases[] = {
        {QString(), QStringLiteral("Szablon wydruku jest pusty i nie został zapisany w pliku:\r") + sciezka},
        {QStringLiteral(" \n"), QStringLiteral("Szablon wydruku jest pusty")},
        {QStringLiteral("@nieznane\n"), QStringLiteral("Szablon wydruku zawiera błąd i nie został zapisany")},
    };
    for (const Case &c : cases) {
        Raport r(service, false);
        r.setTemplateText(c.tekst);
        try {
            // saveToFile signals refusal by throwing Error, so returning normally counts as a
            // failure.
            r.saveToFile(sciezka);
            ADD_FAILURE() << "wrote " << c.tekst.toStdString();
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
        }
        // The previously written good template is still there after each refusal.
        EXPECT_EQ(czytaj(sciezka), dobry);
    }

    PelnyDysk dysk;
    PELNY_DYSK_LUB_POMIN(dysk);
    const QString szablon = dysk.path(QStringLiteral("Szablon.fr3"));
    const QString pdf = dysk.path(QStringLiteral("wydruk.pdf"));
    // Both target files exist with known content before the disk is filled, so each write below
    // tries to replace an existing file.
    for (const QString &p : {szablon, pdf}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dobry);
    }
    dysk.fill();
    Raport r(service, false);
    r.setTemplateText(QStringLiteral("@tekst\n<p>Nowy</p>\n"));
    ASSERT_TRUE(r.prepare());
    // The PDF goes through exportPdf and the template through saveToFile. Both must throw a
    // message that starts the same way and names the path.
    for (const QString &p : {szablon, pdf}) {
        try {
            if (p == pdf)
                r.exportPdf(p);
            else
                r.saveToFile(p);
            ADD_FAILURE() << "wrote on a full disk";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Brak miejsca na dysku: nie zapisano pliku \"%1\"").arg(p)))
                << e.message().toStdString();
        }
        // The old content survives the failed write whole.
        EXPECT_EQ(czytaj(p), dobry);
    }
}

TEST_F(RaportTest, BrokenTemplateShowsWhereInThePreview)
{
    struct Case { const char *text; const char *where; const char *what; };
    // Each case pairs broken template text with the line number and the parser message the error
    // must contain. Lines count from 1 at the first line of the text.
    const Case cases[] = {
        {"@tekst\n<p>[Faktura.Numer_faktury</p>\n", "wiersz 2", "oczekiwano \"]\""},
        {"@tekst\n<p>[Faktura.Ilosc * ]</p>\n", "wiersz 2", "oczekiwano wyrażenia"},
        {"@tekst\n<p>[Faktura.Ilosc Faktura.VAT]</p>\n", "wiersz 2", "oczekiwano \"]\", a jest \"F\""},
        {"@tekst\n<p>ok</p>\n<p>[SUMA(1)]</p>\n", "wiersz 3", "oczekiwano pola zbioru danych"},
        {"@tekst\n<p>[Faktura.Ilosc | waluta]</p>\n", "wiersz 2", "nieznany format"},
        {"@strona A4 ukośna\n", "wiersz 1", "oczekiwano \"pionowa\" lub \"pozioma\""},
        {"@dane\n", "wiersz 1", "oczekiwano nazwy zbioru danych"},
        {"<p>bez dyrektywy</p>\n", "wiersz 1", "oczekiwano dyrektywy"},
        {"@tekst\n[JEZELI(1, 'a')]\n", "wiersz 2", "funkcja JEZELI oczekuje 3"},
        {"@tekst\n['bez końca]\n", "wiersz 2", "oczekiwano apostrofu"},
    };
    for (const Case &c : cases) {
        Raport r(service, true);
        r.setTemplateText(QString::fromUtf8(c.text));
        EXPECT_FALSE(r.prepare()) << c.text;
        EXPECT_TRUE(r.errorText().contains(QString::fromUtf8(c.where))) << r.errorText().toStdString();
        EXPECT_TRUE(r.errorText().contains(QString::fromUtf8(c.what))) << r.errorText().toStdString();
        // A template that fails to parse yields no pages.
        EXPECT_EQ(r.pageCount(), 0);
    }
    Raport r(service, true);
    const QString path = dir.filePath(QStringLiteral("Zepsuty.fr3"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("@tekst\n<p>[Faktura.Numer_faktury</p>\n");
    f.close();
    // The return value is not checked: the broken file is loaded and the error surfaces in the
    // preview.
    r.loadFromFile(path);
    r.showReport();
    ASSERT_NE(r.previewWindow(), nullptr);
    // The preview shows the line and the message together, and no dialog is raised for it.
    EXPECT_TRUE(r.previewWindow()->errorText().contains(QStringLiteral("wiersz 2: oczekiwano \"]\"")));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    r.previewWindow()->close();
}

TEST_F(RaportTest, UnknownFieldPrintsEmptyAndIsNotedInTheDesigner)
{
    const qint64 id = ReportSamples::salesInvoice(db);
    Query faktura(&db);
    Raport r(service, false);
    useInvoice(r, faktura, id);
    // The template holds a known field, an unknown field of a known set, a field of an unknown set
    // and an unknown variable, each followed by a bar.
    r.setTemplateText(QStringLiteral("@tekst\n<p>Nr [Faktura.Numer_faktury]|[Faktura.Rabat]|[Magazyn.Stan]|[$brak]|</p>\n"));
    ASSERT_TRUE(r.prepare());
    // The notes list the three unknown names in the order they appear in the template.
    EXPECT_EQ(r.notes(), QStringList({QStringLiteral("Nieznane pole: Faktura.Rabat"),
                                      QStringLiteral("Nieznany zbiór danych: Magazyn"),
                                      QStringLiteral("Nieznana zmienna: brak")}));
    // Each unknown value prints as nothing, so the bars after the invoice number run together.
    EXPECT_TRUE(pdfText(r).contains(QStringLiteral("Nr FS/3/2024||||")));

    // With design mode on, showReport opens the designer instead of the preview, and its messages
    // carry the same notes.
    service.setDesignMode(true);
    r.showReport();
    ASSERT_NE(r.designerWindow(), nullptr);
    const QString messages = r.designerWindow()->messages().join(QLatin1Char('\n'));
    EXPECT_TRUE(messages.contains(QStringLiteral("Nieznane pole: Faktura.Rabat"))) << messages.toStdString();
    r.designerWindow()->close();
}

TEST_F(RaportTest, DesignModeOpensTheDesignerWhoseSaveWritesTheTemplate)
{
    const qint64 id = ReportSamples::salesInvoice(db);
    Query faktura(&db);
    Raport r(service, false);
    useInvoice(r, faktura, id);
    const QString path = templateFile(QStringLiteral("FakturaQZ.fr3"));
    r.loadFromFile(path);
    service.setDesignMode(true);
    r.showReport();
    ReportDesigner *designer = r.designerWindow();
    ASSERT_NE(designer, nullptr);
    // In design mode no preview window is opened alongside the designer.
    EXPECT_EQ(r.previewWindow(), nullptr);
    // The live preview already holds the invoice's rows.
    EXPECT_EQ(designer->preview().pageCount(), 1);
    EXPECT_TRUE(designer->preview().error.isEmpty());

    const QString edited = QStringLiteral("@tekst\n<p>Zmieniona faktura [Faktura.Numer_faktury]</p>\n");
    // Editing the text alone does not redraw the preview; refreshPreview lays it out again.
    designer->editor()->setPlainText(edited);
    designer->refreshPreview();
    EXPECT_EQ(designer->preview().pageCount(), 1);
    EXPECT_TRUE(designer->isModified());
    // Save writes to the file the template was loaded from and clears the modified flag.
    ASSERT_TRUE(designer->save());
    EXPECT_FALSE(designer->isModified());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), edited);
    designer->close();

    service.setDesignMode(false);
    // A new report in normal mode, loading the same path, prints the edited text with the
    // invoice's number.
    Raport again(service, false);
    again.setDataSet(QStringLiteral("Faktura"), &faktura);
    again.loadFromFile(path);
    ASSERT_TRUE(again.prepare());
    EXPECT_TRUE(pdfText(again).contains(QStringLiteral("Zmieniona faktura FS/3/2024")));
}

// The text of every band of a prepared report.
QString bandsText(const PreparedReport &r)
{
    // Each band's document text is followed by a newline, over all pages in order, so a search can
    // find a row wherever the page breaks fall.
    QString text;
    for (const ReportPage &page : r.pages)
        for (const PlacedBand &band : page.bands)
            text += band.document()->toPlainText() + QLatin1Char('\n');
    return text;
}

TEST_F(RaportTest, PreviewKeepsTheRowsItWasShownWithAfterTheWindowClosesItsQuery)
{
    const qint64 id = ReportSamples::salesInvoice(db);
    Query faktura(&db);
    Raport r(service, true);
    useInvoice(r, faktura, id, QStringLiteral("FakturaQZ.fr3"));
    r.showReport();
    ASSERT_NE(r.previewWindow(), nullptr);
    // The invoice query is closed while the preview stays open. What follows shows the report
    // still holds the rows it was shown with.
    faktura.close(); // the window hides and closes its data set; the preview stays open

    // The template edited from the preview, and the template loaded again.
    auto *edit = r.previewWindow()->findChild<QAction *>(QStringLiteral("edytujSzablon"));
    ASSERT_NE(edit, nullptr);
    // The preview's edit action opens the designer, whose preview must still contain an invoice
    // line after the query was closed.
    edit->trigger();
    ASSERT_NE(r.designerWindow(), nullptr);
    EXPECT_TRUE(bandsText(r.designerWindow()->preview()).contains(QStringLiteral("Kawa ziarnista Arabica 1 kg")));
    r.designerWindow()->close();
    // Loading the template again and preparing must also print the invoice from the rows kept
    // earlier.
    ASSERT_TRUE(r.loadFromFile(templateFile(QStringLiteral("FakturaQZ.fr3"))));
    ASSERT_TRUE(r.prepare());
    const QString text = pdfText(r);
    EXPECT_TRUE(text.contains(QStringLiteral("Faktura VAT nr FS/3/2024")));
    EXPECT_TRUE(lineWith(text, QStringLiteral("Razem:")).contains(QStringLiteral("364,35")));

    // A data set set again is read again.
    useInvoice(r, faktura, ReportSamples::purchaseInvoice(db));
    ASSERT_TRUE(r.prepare());
    EXPECT_TRUE(pdfText(r).contains(QStringLiteral("412/03/2024")));
    r.previewWindow()->close();
}

TEST_F(RaportTest, PdfCarriesAuthorAndSubject)
{
    Raport r(service, false);
    r.setTemplateText(QStringLiteral("@tekst\n<p>Zażółć gęślą jaźń</p>\n"));
    ASSERT_TRUE(r.prepare());
    const QString pdf = dir.filePath(QStringLiteral("opis.pdf"));
    r.exportPdf(pdf);
    // pdfinfo lists the document's metadata. The author and subject must match exactly up to the
    // line end, and the file must not be encrypted.
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Korvix - Weltram\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Subject:\\s+Talvena - Generator PDF\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Encrypted:\\s+no"))));
    // The Polish letters must come back as text extracted from the PDF, not only as drawn glyphs.
    EXPECT_TRUE(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("Zażółć gęślą jaźń")));
}

TEST_F(RaportTest, XlsxAndDocxHoldTheReportsCellsAndText)
{
    const qint64 id = ReportSamples::salesInvoice(db);
    Query faktura(&db);
    Raport r(service, false);
    useInvoice(r, faktura, id, QStringLiteral("FakturaQZ.fr3"));
    ASSERT_TRUE(r.prepare());

    const QString xlsx = dir.filePath(QStringLiteral("faktura.xlsx"));
    r.exportXlsx(xlsx);
    // In the workbook, text cells are kept in the shared strings part, and numbers sit in the
    // sheet part as plain values with a dot as the decimal point.
    const QString strings = zipMember(xlsx, "xl/sharedStrings.xml");
    const QString sheet = zipMember(xlsx, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(strings.contains(QStringLiteral("Kawa ziarnista Arabica 1 kg")));
    EXPECT_TRUE(strings.contains(QStringLiteral("Faktura VAT nr FS/3/2024")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>364.35</v>"))) << "gross total as a number";
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>166.05</v>")));

    const QString docx = dir.filePath(QStringLiteral("faktura.docx"));
    r.exportDocx(docx);
    // The docx content-types part must exist for the package to open.
    EXPECT_FALSE(zipMember(docx, "[Content_Types].xml").isEmpty());
    const QString document = zipMember(docx, "word/document.xml");
    EXPECT_TRUE(document.contains(QStringLiteral("Kawa ziarnista Arabica 1 kg")));
    EXPECT_TRUE(document.contains(QStringLiteral("trzysta sześćdziesiąt cztery zł trzydzieści pięć gr")));
    // The ampersand appears escaped, as XML requires inside the document part.
    EXPECT_TRUE(document.contains(QStringLiteral("Jan Kowalski &amp; Maria Kowalska")));
    // The invoice's table is exported as a Word table, not as loose paragraphs.
    EXPECT_TRUE(document.contains(QStringLiteral("<w:tbl>")));
}

TEST_F(RaportTest, StockReportAndStocktakingSheetListTheStock)
{
    ReportSamples::goods(db);
    Raport r(service, true);
    // Here the data set is given as SQL text rather than an open query, and the stock is ordered
    // by quantity, highest first.
    r.setDataSet(QStringLiteral("StanMagazynu"), QStringLiteral("SELECT * FROM Stan_Magazynu Order by Stan DESC"));
    ASSERT_TRUE(r.loadFromFile(templateFile(QStringLiteral("RaportMagazynu.fr3"))));
    ASSERT_TRUE(r.prepare()) << r.errorText().toStdString();
    EXPECT_TRUE(r.notes().isEmpty()) << r.notes().join(QLatin1Char(';')).toStdString();
    QString text = pdfText(r);
    EXPECT_TRUE(text.contains(QStringLiteral("Raport stanów magazynowych")));
    // Worked line: 37 × 45,00 = 1 665,00 net. At 23% the unit gross is 45,00 × 1,23 = 55,35, and
    // the line gross is 1 665,00 × 1,23 = 2 047,95.
    EXPECT_EQ(lineWith(text, QStringLiteral("Kawa ziarnista")),
              QStringLiteral("4 Kawa ziarnista Arabica 1 kg 37 szt. 45,00 1 665,00 23% 55,35 2 047,95"));
    // A negative stock carries its sign through every derived amount: -3 × 24,00 = -72,00, and
    // -72,00 × 1,23 = -88,56.
    EXPECT_EQ(lineWith(text, QStringLiteral("Syrop")),
              QStringLiteral("6 Syrop waniliowy 0,7 l -3 szt. 24,00 -72,00 23% 29,52 -88,56"));
    // The sum row prints "X" in the rate and unit-gross columns, which cannot be summed.
    EXPECT_EQ(lineWith(text, QStringLiteral("Razem:")), QStringLiteral("Razem: 3 177,25 X X 3 905,34"));

    // The sheet gets the list without zero stocks, as the warehouse window prepares it.
    r.setDataSet(QStringLiteral("StanMagazynu"),
                 QStringLiteral("SELECT * FROM Stan_Magazynu WHERE Stan<>0 Order by Stan DESC"));
    // The same report object takes a new data set and a new template. The SQL keeps only non-zero
    // quantities, and the item checked as absent below is expected to fall out through that
    // filter.
    ASSERT_TRUE(r.loadFromFile(templateFile(QStringLiteral("ArkuszSpisuZNatury.fr3"))));
    ASSERT_TRUE(r.prepare()) << r.errorText().toStdString();
    text = pdfText(r);
    EXPECT_TRUE(text.contains(QStringLiteral("Arkusz spisu z natury")));
    EXPECT_TRUE(text.contains(QStringLiteral("stwierdzona")));
    EXPECT_EQ(lineWith(text, QStringLiteral("Herbata")), QStringLiteral("1 Herbata czarna liściasta 100 g szt. 8,50"));
    EXPECT_FALSE(text.contains(QStringLiteral("Cukier")));
    // The closing sentence names the number of the last listed item, here five.
    EXPECT_TRUE(text.contains(QStringLiteral("Spis zakończono na pozycji nr 5.")));
    EXPECT_TRUE(text.contains(QStringLiteral("podpisy członków komisji spisowej")));
    EXPECT_TRUE(text.contains(QStringLiteral("osoba materialnie odpowiedzialna")));
}

TEST_F(RaportTest, VatRegisterIsLandscapeAndSumsEveryAmountColumn)
{
    ReportSamples::vatRegister(db);
    Query ewidencja(&db);
    ewidencja.setSql(QStringLiteral("SELECT * FROM Ewidencja_Vat ORDER BY Data_sprzedazy ASC"));
    ewidencja.open();
    // The register of a month and of a year, whose first and last sales fall inside it.
    struct Case { const char *miesiac; const char *period; };
    // The period variable is a quoted expression. A value holding only a blank and a year asks for
    // the whole year.
    const Case cases[] = {{"'marzec 2024'", "Okres: marzec 2024; liczba faktur: 3"},
                          {"' 2024'", "Okres: 2024; liczba faktur: 3"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.miesiac);
        Raport r(service, true);
        r.setDataSet(QStringLiteral("Ewidencja"), &ewidencja);
        ASSERT_TRUE(r.loadFromFile(templateFile(QStringLiteral("EwidencjaVAT.fr3"))));
        // Variables are set after loading the template, since loading resets them, as the next
        // test checks.
        r.setVariable(QStringLiteral("DataEwidencji"), QStringLiteral("miesiac"), QString::fromUtf8(c.miesiac));
        r.setVariable(QStringLiteral("DataEwidencji"), QStringLiteral("rodzaj"), QStringLiteral("'Sprzedaż'"));
        ASSERT_TRUE(r.prepare()) << r.errorText().toStdString();
        EXPECT_TRUE(r.notes().isEmpty()) << r.notes().join(QLatin1Char(';')).toStdString();
        const QString text = pdfText(r);
        EXPECT_TRUE(text.contains(QStringLiteral("Ewidencja sprzedaży VAT")));
        EXPECT_EQ(lineWith(text, QStringLiteral("Okres:")), QString::fromUtf8(c.period));
        // The period line must show the month or year itself, not a range starting at the first
        // sale's date.
        EXPECT_FALSE(text.contains(QStringLiteral("od 2024-03-04"))) << "the first sale is no start of the period";
        // The running title repeats the period with its quotes removed and the surrounding blanks
        // trimmed.
        EXPECT_TRUE(text.contains(QStringLiteral("Ewidencja VAT - Sprzedaż - %1 - Talvena")
                                      .arg(QString::fromUtf8(c.miesiac).remove(QLatin1Char('\'')).trimmed())));
        // Worked row: 155,00 + 85,00 + 78,00 = 318,00 net and 35,65 + 6,80 + 3,90 = 46,35 VAT,
        // giving gross 364,35.
        EXPECT_EQ(lineWith(text, QStringLiteral("FS/1/2024")).toStdString(),
                  // The address column is narrower since the register has the groups 4/3,
                  // 0 WDT, 0 EX, zw, np and oo: the rest of the name and the address go below.
                  QStringLiteral("1 2024-03-04 FS/1/2024 676-101-37-17 Kawiarnia Pod Lipą 364,35 "
                                 "155,00 35,65 85,00 6,80 78,00 3,90 318,00 46,35").toStdString());
        // The register totals add up: net 3 655,50 + 205,00 + 78,00 + 50,00 = 3 988,50 and VAT
        // 840,77 + 16,40 + 3,90 = 861,07, whose sum is the gross 4 849,57.
        EXPECT_EQ(lineWith(text, QStringLiteral("Razem ewidencja:")).toStdString(),
                  QStringLiteral("Razem ewidencja: 4 849,57 3 655,50 840,77 205,00 16,40 78,00 3,90 0,00 0,00 50,00 "
                                 "0,00 0,00 0,00 0,00 0,00 3 988,50 861,07")
                      .toStdString());
        // This is the file pdfText wrote just above; 842 × 595 points is A4 in landscape.
        const QString pdf = dir.filePath(QStringLiteral("wydruk.pdf"));
        EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595"))));
    }
}

TEST_F(RaportTest, EmptyRegisterNamesMonthYearAndKindFromTheVariables)
{
    struct Case { const char *miesiac; const char *rodzaj; const char *title; const char *period; };
    const Case cases[] = {
        {"'luty 2016'", "'Sprzedaż'", "Ewidencja VAT - Sprzedaż", "Okres: luty 2016"},
        {"' 2015'", "'Zakup'", "Ewidencja VAT - Zakup", "Okres: 2015"},
    };
    // The register query may hold rows, but the empty-register template prints none of them and
    // names the period from the variables alone.
    Query ewidencja(&db);
    ewidencja.setSql(QStringLiteral("SELECT * FROM Ewidencja_Vat ORDER BY Data_sprzedazy ASC"));
    ewidencja.open();
    for (const Case &c : cases) {
        Raport r(service, true);
        r.setDataSet(QStringLiteral("Ewidencja"), &ewidencja);
        ASSERT_TRUE(r.loadFromFile(templateFile(QStringLiteral("EwidencjaVATPusty.fr3"))));
        r.setVariable(QStringLiteral("DataEwidencji"), QStringLiteral("miesiac"), QString::fromUtf8(c.miesiac));
        r.setVariable(QStringLiteral("DataEwidencji"), QStringLiteral("rodzaj"), QString::fromUtf8(c.rodzaj));
        ASSERT_TRUE(r.prepare()) << r.errorText().toStdString();
        EXPECT_TRUE(r.notes().isEmpty()) << r.notes().join(QLatin1Char(';')).toStdString();
        const QString text = pdfText(r);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.period))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("nie zawiera żadnych faktur")));

        // Loading the template again forgets the variables, as a new print starts afresh.
        r.loadFromFile(templateFile(QStringLiteral("EwidencjaVATPusty.fr3")));
        ASSERT_TRUE(r.prepare());
        EXPECT_TRUE(r.notes().contains(QStringLiteral("Nieznana zmienna: DataEwidencji.miesiac")));
    }
    Raport r(service, true);
    r.setTemplateText(QStringLiteral("@tekst\n<p>[$miesiac]</p>\n"));
    // The value opens a quote it never closes, so preparing fails and the error names the
    // variable.
    r.setVariable(QStringLiteral("DataEwidencji"), QStringLiteral("miesiac"), QStringLiteral("'luty 2016"));
    EXPECT_FALSE(r.prepare());
    EXPECT_TRUE(r.errorText().contains(QStringLiteral("DataEwidencji.miesiac"))) << r.errorText().toStdString();
}


// The nine sums of a footer row of the book in column order (9 to 16, then 18). The A4
// layout stacks them: 9, 11, 13, 15 on the row's line, 10, 12, 14, 16, 18 on the next.
QVector<double> bookSums(const QString &text, const QString &label, bool a4)
{
    // Scans for the first line containing the label and reads its amounts.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).contains(label))
            continue;
        const QVector<double> first = amountsOf(lines.at(i));
        if (!a4)
            return first;
        // Guards a label on the last line, which has no next line.
        const QVector<double> second = i + 1 < lines.size() ? amountsOf(lines.at(i + 1)) : QVector<double>();
        // Any other count means the layout is not the expected one. The empty result then makes
        // the caller's size check fail.
        if (first.size() != 4 || second.size() != 5)
            return {};
        // Worked order: the first line's 9, 11, 13, 15 and the second line's 10, 12, 14, 16, 18
        // are interleaved back into 9, 10, 11, 12, 13, 14, 15, 16, 18.
        return {first[0], second[0], first[1], second[1], first[2], second[2], first[3], second[3], second[4]};
    }
    return {};
}

TEST_F(RaportTest, BookFootersCarryThePageSumsOverFromPageToPage)
{
    // At 100,00 per sale and 40,00 per purchase, the year totals must come to 3 500,00 and 1
    // 400,00.
    ReportSamples::book(db, 70); // 35 sales of 100,00 and 35 purchases of 40,00
    Query ksiega(&db);
    // The date range is half-open: the first day of the year is included and the first day of the
    // next year excluded.
    ksiega.setSql(QStringLiteral("SELECT * FROM Ksiega_podatkowa WHERE Data>=? AND Data<? ORDER BY Data, ID_Ksiegi ASC"));
    ksiega.bind(QDate(2024, 1, 1)).bind(QDate(2025, 1, 1));
    ksiega.open();
    // A book row begins with its ordinal and a date in the booked year; header and footer lines do
    // not match.
    static const QRegularExpression rowRe(QStringLiteral("^\\s*\\d+\\s+2024-\\d\\d-\\d\\d\\s"));
    for (const char *name : {"PodatkowaKsiega.fr3", "PodatkowaKsiegaA4.fr3"}) {
        SCOPED_TRACE(name);
        // The A4 template stacks each footer's sums on two lines, which bookSums must undo.
        const bool a4 = QString::fromLatin1(name).contains(QStringLiteral("A4"));
        Raport r(service, false);
        r.setDataSet(QStringLiteral("KsiegaPodatkowa"), &ksiega);
        ASSERT_TRUE(r.loadFromFile(templateFile(QString::fromLatin1(name))));
        ASSERT_TRUE(r.prepare()) << r.errorText().toStdString();
        EXPECT_TRUE(r.notes().isEmpty()) << r.notes().join(QLatin1Char(';')).toStdString();
        ASSERT_GE(r.pageCount(), 3);
        // Nothing is carried onto the first page, so the expected carry starts at zero in all nine
        // columns.
        QVector<double> before(9, 0.0);
        int rows = 0;
        for (int page = 1; page <= r.pageCount(); ++page) {
            const QString text = pdfText(r, page);
            EXPECT_TRUE(text.contains(QStringLiteral("Podatkowa księga przychodów i rozchodów za rok 2024")));
            EXPECT_TRUE(text.contains(QStringLiteral("Strona %1 z %2").arg(page).arg(r.pageCount())));
            // The page's own rows, counted from the text.
            int sales = 0, purchases = 0;
            for (const QString &line : text.split(QLatin1Char('\n'))) {
                if (!rowRe.match(line).hasMatch())
                    continue;
                (line.contains(QStringLiteral("Sprzedaż")) ? sales : purchases) += 1;
            }
            rows += sales + purchases;
            // Each footer row is read into nine sums in column order.
            const QVector<double> sum = bookSums(text, QStringLiteral("Podsumowanie strony:"), a4);
            const QVector<double> carried = bookSums(text, QStringLiteral("Przeniesienie z poprzedniej strony:"), a4);
            const QVector<double> total = bookSums(text, QStringLiteral("Razem od początku roku:"), a4);
            ASSERT_EQ(sum.size(), 9);
            ASSERT_EQ(carried.size(), 9);
            ASSERT_EQ(total.size(), 9);
            // Indexes 0 and 2 are columns 9 and 11, which hold sales; indexes 3 and 7 are columns
            // 12 and 16, which hold purchases. A page with 20 sales, for example, shows 2 000,00
            // in both sales columns.
            EXPECT_DOUBLE_EQ(sum[0], 100.0 * sales) << "page " << page;
            EXPECT_DOUBLE_EQ(sum[2], 100.0 * sales);
            EXPECT_DOUBLE_EQ(sum[3], 40.0 * purchases);
            EXPECT_DOUBLE_EQ(sum[7], 40.0 * purchases);
            for (int c = 0; c < 9; ++c) {
                // A page's carried sums must equal the previous page's year-to-date totals.
                EXPECT_DOUBLE_EQ(carried[c], before[c]) << "page " << page << " column " << c;
                // The tolerance absorbs rounding of the printed amounts when they are added.
                EXPECT_NEAR(total[c], carried[c] + sum[c], 0.001) << "page " << page << " column " << c;
            }
            // This page's totals become what the next page must carry.
            before = total;
        }
        // Every book row is counted exactly once across the pages, none dropped or repeated at a
        // page break.
        EXPECT_EQ(rows, 70);
        EXPECT_DOUBLE_EQ(before[2], 3500.0);
        EXPECT_DOUBLE_EQ(before[7], 1400.0);
    }
}

TEST_F(RaportTest, PrintingFromThePreviewGoesThroughThePrinterDialogToThePrinter)
{
    const qint64 id = ReportSamples::salesInvoice(db);
    Query faktura(&db);
    Raport r(service, false);
    useInvoice(r, faktura, id, QStringLiteral("FakturaQZ.fr3"));
    // The preview is opened with showPreview here, and its print action is found by object name.
    r.showPreview();
    ASSERT_NE(r.previewWindow(), nullptr);
    auto *drukuj = r.previewWindow()->findChild<QAction *>(QStringLiteral("drukuj"));
    ASSERT_NE(drukuj, nullptr);

    // Cancelled in the printer dialog: nothing is printed.
    drukuj->trigger();
    // The printer dialog was shown once and offered the report's page count, while no PDF path is
    // set yet.
    EXPECT_EQ(reportUi.printerDialogs, 1);
    EXPECT_EQ(reportUi.lastPageCount, r.pageCount());

    // Accepted: the pages go to the printer, here one that writes a PDF file.
    reportUi.pdfPath = dir.filePath(QStringLiteral("drukarka.pdf"));
    // With a target path set, the second dialog is accepted and the pages go to a printer that
    // writes this file.
    drukuj->trigger();
    EXPECT_EQ(reportUi.printerDialogs, 2);
    ASSERT_TRUE(QFile::exists(reportUi.pdfPath));
    // -layout keeps the page's columns together in the extracted text.
    const QString printed = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), reportUi.pdfPath,
                                                              QStringLiteral("-")});
    EXPECT_TRUE(printed.contains(QStringLiteral("FS/3/2024"))) << printed.toStdString();
    // Neither printing run raises a message box.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    r.previewWindow()->close();
}

} // namespace

// A query's rows are read from the query as the report prints them: sorted by the template
// (a second sort keeps the first one's order among equal keys), summed on every page, and
// the caller's query itself left as it was.
TEST_F(RaportTest, RowsOfAQueryPrintInTheTemplatesOrderAndTheirSumsAddUp)
{
    // Five rows are inserted in this order, in two groups, with names beginning in Polish letters
    // and one NULL amount.
    db.execScript(QStringLiteral("CREATE TABLE Pozycje (Nazwa TEXT, Grupa INTEGER, Kwota REAL);"
                                 "INSERT INTO Pozycje VALUES ('Śruba', 2, 1.5), ('ćwiek', 1, 2.25), "
                                 "('Zawias', 2, 10), ('Łata', 1, NULL), ('Anoda', 2, 0.25);"));
    Query pozycje(&db);
    pozycje.setSql(QStringLiteral("SELECT * FROM Pozycje"));
    pozycje.open();
    Raport r(service, false);
    r.setDataSet(QStringLiteral("P"), &pozycje);
    // The first directive sorts by name and the second by group. Because the second keeps equal
    // groups in name order, rows come by group first, then by name.
    r.setTemplateText(QStringLiteral("@porzadek P Nazwa\n@porzadek P Grupa\n"
                                     "@dane P\n<p>[NR]. [P.Nazwa] [P.Grupa] [P.Kwota | kwota]</p>\n"
                                     "@tekst\n<p>Razem: [SUMA(P.Kwota) | kwota] z [ILOSC(P)]</p>"));
    // The NULL amount prints as nothing and is left out of the sum: 2,25 + 1,50 + 10,00 + 0,25 =
    // 14,00 over 5 rows.
    ASSERT_TRUE(r.prepare()) << r.errorText().toStdString();
    // Empty lines are dropped, so the first six lines are the five rows and the sum.
    const QStringList lines = pdfText(r).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // By group, and within a group by name in the Polish order (ć after c, Ł after L, Ś after S).
    EXPECT_EQ(lines.mid(0, 6), (QStringList{QStringLiteral("1. ćwiek 1 2,25"), QStringLiteral("2. Łata 1"),
                                            QStringLiteral("3. Anoda 2 0,25"), QStringLiteral("4. Śruba 2 1,50"),
                                            QStringLiteral("5. Zawias 2 10,00"), QStringLiteral("Razem: 14,00 z 5")}));
    // The caller's query still holds all five rows, and its first row is still the first one
    // inserted, so the template's sorting left its order as it was.
    EXPECT_EQ(pozycje.recordCount(), 5);
    EXPECT_EQ(Field::text(pozycje.value(0, 0)), QStringLiteral("Śruba"));
}
