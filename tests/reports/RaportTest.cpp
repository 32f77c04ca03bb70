// The report object over the real templates: each is rendered on a small database to PDF
// and its text read back with pdftotext; exports, the designer and broken templates.
#include "ReportSamples.h"
#include "reports/Raport.h"

#include "datastore/Database.h"
#include "datastore/Query.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <zip.h>

namespace {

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
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return QString();
    QByteArray data;
    zip_stat_t st;
    if (zip_stat(zip, name, 0, &st) == 0) {
        if (zip_file_t *f = zip_fopen(zip, name, 0)) {
            data.resize(qsizetype(st.size));
            zip_fread(f, data.data(), st.size);
            zip_fclose(f);
        }
    }
    zip_close(zip);
    return QString::fromUtf8(data);
}

class RaportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Dialogs::setScripted(true);
        Dialogs::clearShown();
        Raport::setDesignMode(false);
        db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
        ReportSamples::company(db);
    }
    void TearDown() override { Raport::setDesignMode(false); }

    // The template as the program lays it out in a new data folder.
    QString templateFile(const QString &name)
    {
        const QString path = dir.filePath(name);
        if (!QFile::exists(path)) {
            EXPECT_TRUE(QFile::copy(QStringLiteral(":/Dane/") + name, path)) << name.toStdString();
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        }
        return path;
    }

    // Text of the report's pages (all, or one 1-based page), no-break spaces as blanks.
    QString pdfText(Raport &r, int page = 0)
    {
        const QString pdf = dir.filePath(QStringLiteral("wydruk.pdf"));
        r.exportPdf(pdf);
        QStringList args{QStringLiteral("-layout")};
        if (page > 0)
            args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
        args << pdf << QStringLiteral("-");
        return run(QStringLiteral("pdftotext"), args).replace(QChar(0x00A0), QLatin1Char(' '));
    }

    static QString lineWith(const QString &text, const QString &marker)
    {
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (line.contains(marker))
                return line.simplified();
        return QString();
    }

    // The report object as the invoice print sets it up: one invoice's rows as "Faktura".
    void useInvoice(Raport &r, Query &faktura, qint64 id, const QString &templateName = QString())
    {
        faktura.setSql(QStringLiteral("SELECT * FROM Zestawienie_Faktur WHERE ID_Faktury=?"));
        faktura.bind(id);
        faktura.open();
        r.setDataSet(QStringLiteral("Faktura"), &faktura);
        if (!templateName.isEmpty())
            ASSERT_TRUE(r.loadFromFile(templateFile(templateName)));
    }

    QTemporaryDir dir;
    Database db;
};

TEST_F(RaportTest, SalesInvoicePrintsItsLinesSumsByRateAndWords)
{
    const qint64 id = ReportSamples::salesInvoice(db);
    ReportSamples::purchaseInvoice(db); // another invoice's lines must stay out
    Query faktura(&db);
    Raport r(&db, false);
    useInvoice(r, faktura, id, QStringLiteral("FakturaQZ.fr3"));
    ASSERT_TRUE(r.prepare()) << r.errorText().toStdString();
    EXPECT_TRUE(r.notes().isEmpty()) << r.notes().join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(r.pageCount(), 1);

    const QString text = pdfText(r);
    EXPECT_TRUE(text.contains(QStringLiteral("Faktura VAT nr FS/3/2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("Kawiarnia Pod Lipą s.c. Jan Kowalski & Maria")));
    EXPECT_TRUE(text.contains(QStringLiteral("NIP: 676-101-37-17")));
    EXPECT_TRUE(text.contains(QStringLiteral("12 1020 1026 0000 0002 0123 4567 (PKO BP)")));
    EXPECT_EQ(lineWith(text, QStringLiteral("Kawa ziarnista")),
              QStringLiteral("1 Kawa ziarnista Arabica 1 kg 10.83.11.0 szt. 3 45,00 135,00 23% 31,05 166,05"));
    EXPECT_EQ(lineWith(text, QStringLiteral("Herbata")),
              QStringLiteral("2 Herbata czarna liściasta 100 g 10.83.13.0 szt. 10 8,50 85,00 8% 6,80 91,80"));
    EXPECT_EQ(lineWith(text, QStringLiteral("Razem:")), QStringLiteral("Razem: 318,00 X 46,35 364,35"));
    EXPECT_EQ(lineWith(text, QStringLiteral("w tym:")), QStringLiteral("w tym: 155,00 23% 35,65 190,65"));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\s85,00\\s+8%\\s+6,80\\s+91,80"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\s78,00\\s+5%\\s+3,90\\s+81,90"))));
    EXPECT_TRUE(lineWith(text, QStringLiteral("Do zapłaty:")).endsWith(QStringLiteral("364,35 zł")));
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
    Raport r(&db, false);
    useInvoice(r, faktura, id, QStringLiteral("FakturaQZKupno.fr3"));
    ASSERT_TRUE(r.prepare()) << r.errorText().toStdString();
    EXPECT_TRUE(r.notes().isEmpty()) << r.notes().join(QLatin1Char(';')).toStdString();
    const QString text = pdfText(r);
    EXPECT_TRUE(text.contains(QStringLiteral("412/03/2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("Palarnia Kawy Arabica Sp. z o.o.")));
    EXPECT_EQ(lineWith(text, QStringLiteral("Razem:")), QStringLiteral("Razem: 1 255,00 X 288,65 1 543,65"));
    EXPECT_TRUE(text.contains(QStringLiteral("jeden tysiąc pięćset czterdzieści trzy zł sześćdziesiąt pięć gr")));
    EXPECT_TRUE(lineWith(text, QStringLiteral("Pozostało do zapłaty:")).endsWith(QStringLiteral("0,00 zł")));
}

TEST_F(RaportTest, MissingTemplateGivesAnEmptyReportWithoutAMessage)
{
    Raport r(&db, false);
    EXPECT_FALSE(r.loadFromFile(dir.filePath(QStringLiteral("BrakTakiego.fr3"))));
    r.showReport();
    ASSERT_NE(r.previewWindow(), nullptr);
    EXPECT_EQ(r.pageCount(), 0);
    EXPECT_TRUE(r.errorText().isEmpty());
    EXPECT_TRUE(Dialogs::shown().isEmpty());
    // Exporting the empty report still writes a valid file.
    r.exportPdf(dir.filePath(QStringLiteral("pusty.pdf")));
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {dir.filePath(QStringLiteral("pusty.pdf"))}).contains(QStringLiteral("Pages:")));
    r.previewWindow()->close();
}

TEST_F(RaportTest, BrokenTemplateShowsWhereInThePreview)
{
    struct Case { const char *text; const char *where; const char *what; };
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
        Raport r(&db, true);
        r.setTemplateText(QString::fromUtf8(c.text));
        EXPECT_FALSE(r.prepare()) << c.text;
        EXPECT_TRUE(r.errorText().contains(QString::fromUtf8(c.where))) << r.errorText().toStdString();
        EXPECT_TRUE(r.errorText().contains(QString::fromUtf8(c.what))) << r.errorText().toStdString();
        EXPECT_EQ(r.pageCount(), 0);
    }
    Raport r(&db, true);
    const QString path = dir.filePath(QStringLiteral("Zepsuty.fr3"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("@tekst\n<p>[Faktura.Numer_faktury</p>\n");
    f.close();
    r.loadFromFile(path);
    r.showReport();
    ASSERT_NE(r.previewWindow(), nullptr);
    EXPECT_TRUE(r.previewWindow()->errorText().contains(QStringLiteral("wiersz 2: oczekiwano \"]\"")));
    EXPECT_TRUE(Dialogs::shown().isEmpty());
    r.previewWindow()->close();
}

TEST_F(RaportTest, UnknownFieldPrintsEmptyAndIsNotedInTheDesigner)
{
    const qint64 id = ReportSamples::salesInvoice(db);
    Query faktura(&db);
    Raport r(&db, false);
    useInvoice(r, faktura, id);
    r.setTemplateText(QStringLiteral("@tekst\n<p>Nr [Faktura.Numer_faktury]|[Faktura.Rabat]|[Magazyn.Stan]|[$brak]|</p>\n"));
    ASSERT_TRUE(r.prepare());
    EXPECT_EQ(r.notes(), QStringList({QStringLiteral("Nieznane pole: Faktura.Rabat"),
                                      QStringLiteral("Nieznany zbiór danych: Magazyn"),
                                      QStringLiteral("Nieznana zmienna: brak")}));
    EXPECT_TRUE(pdfText(r).contains(QStringLiteral("Nr FS/3/2024||||")));

    Raport::setDesignMode(true);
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
    Raport r(&db, false);
    useInvoice(r, faktura, id);
    const QString path = templateFile(QStringLiteral("FakturaQZ.fr3"));
    r.loadFromFile(path);
    Raport::setDesignMode(true);
    r.showReport();
    ReportDesigner *designer = r.designerWindow();
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(r.previewWindow(), nullptr);
    // The live preview already holds the invoice's rows.
    EXPECT_EQ(designer->preview().pageCount(), 1);
    EXPECT_TRUE(designer->preview().error.isEmpty());

    const QString edited = QStringLiteral("@tekst\n<p>Zmieniona faktura [Faktura.Numer_faktury]</p>\n");
    designer->editor()->setPlainText(edited);
    designer->refreshPreview();
    EXPECT_EQ(designer->preview().pageCount(), 1);
    EXPECT_TRUE(designer->isModified());
    ASSERT_TRUE(designer->save());
    EXPECT_FALSE(designer->isModified());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), edited);
    designer->close();

    Raport::setDesignMode(false);
    Raport again(&db, false);
    again.setDataSet(QStringLiteral("Faktura"), &faktura);
    again.loadFromFile(path);
    ASSERT_TRUE(again.prepare());
    EXPECT_TRUE(pdfText(again).contains(QStringLiteral("Zmieniona faktura FS/3/2024")));
}

TEST_F(RaportTest, PdfCarriesAuthorAndSubject)
{
    Raport r(&db, false);
    r.setTemplateText(QStringLiteral("@tekst\n<p>Zażółć gęślą jaźń</p>\n"));
    ASSERT_TRUE(r.prepare());
    const QString pdf = dir.filePath(QStringLiteral("opis.pdf"));
    r.exportPdf(pdf);
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Korvix - Weltram\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Subject:\\s+Talvena - Generator PDF\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Encrypted:\\s+no"))));
    EXPECT_TRUE(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("Zażółć gęślą jaźń")));
}

TEST_F(RaportTest, XlsxAndDocxHoldTheReportsCellsAndText)
{
    const qint64 id = ReportSamples::salesInvoice(db);
    Query faktura(&db);
    Raport r(&db, false);
    useInvoice(r, faktura, id, QStringLiteral("FakturaQZ.fr3"));
    ASSERT_TRUE(r.prepare());

    const QString xlsx = dir.filePath(QStringLiteral("faktura.xlsx"));
    r.exportXlsx(xlsx);
    const QString strings = zipMember(xlsx, "xl/sharedStrings.xml");
    const QString sheet = zipMember(xlsx, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(strings.contains(QStringLiteral("Kawa ziarnista Arabica 1 kg")));
    EXPECT_TRUE(strings.contains(QStringLiteral("Faktura VAT nr FS/3/2024")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>364.35</v>"))) << "gross total as a number";
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>166.05</v>")));

    const QString docx = dir.filePath(QStringLiteral("faktura.docx"));
    r.exportDocx(docx);
    EXPECT_FALSE(zipMember(docx, "[Content_Types].xml").isEmpty());
    const QString document = zipMember(docx, "word/document.xml");
    EXPECT_TRUE(document.contains(QStringLiteral("Kawa ziarnista Arabica 1 kg")));
    EXPECT_TRUE(document.contains(QStringLiteral("trzysta sześćdziesiąt cztery zł trzydzieści pięć gr")));
    EXPECT_TRUE(document.contains(QStringLiteral("Jan Kowalski &amp; Maria Kowalska")));
    EXPECT_TRUE(document.contains(QStringLiteral("<w:tbl>")));
}

} // namespace
