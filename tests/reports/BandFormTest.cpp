// Bands printed through their forms look exactly as their markup laid out by the rich-text
// layout itself: each page is painted by the report and, band by band, by each band's own
// document, and the two pictures must be the same pixel for pixel, the bands' heights the
// documents' heights.
#include "ReportEngine.h"

#include "support/PdfText.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

DataSet rows(const QVector<QVector<QVariant>> &values)
{
    DataSet t;
    t.columns = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("k")};
    t.rows = values;
    return t;
}

// A page painted band by band by each band's own document.
void paintByDocuments(const PreparedReport &r, int page, QPainter &painter)
{
    painter.save();
    painter.translate(r.contentOrigin());
    for (const PlacedBand &band : r.pages.at(page).bands) {
        painter.save();
        painter.translate(0, band.y);
        band.document()->drawContents(&painter);
        painter.restore();
    }
    painter.restore();
}

QImage painted(const PreparedReport &r, int page, bool byDocuments)
{
    const double scale = 0.4;
    const QSizeF size = r.paperSize() * scale;
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (!byDocuments) {
        r.paintPage(page, &painter, scale);
        return image;
    }
    painter.scale(scale, scale);
    paintByDocuments(r, page, painter);
    return image;
}

// The report written as a PDF file, painted by the report or band by band by each band's
// own document.
void writePdf(const PreparedReport &r, const QString &path, bool byDocuments)
{
    QPdfWriter writer(path);
    writer.setResolution(int(PreparedReport::kDpi));
    writer.setPageLayout(QPageLayout(QPageSize(r.page.size), r.page.orientation, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    for (int p = 0; p < r.pageCount(); ++p) {
        if (p > 0)
            writer.newPage();
        if (byDocuments)
            paintByDocuments(r, p, painter);
        else
            r.paintPage(p, &painter, 1.0);
    }
}

// A page of a PDF file as pdftoppm draws it at 100 dots an inch (null when it cannot).
QImage pdfPage(const QString &pdf, int page)
{
    const QString out = pdf + QStringLiteral("-%1").arg(page);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
                                         QString::number(page), QStringLiteral("-l"), QString::number(page),
                                         QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, out});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QImage();
    return QImage(out + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

const QString kStyl = QStringLiteral(
    "@styl\n"
    "table.s { border-collapse: collapse; }\n"
    "table.s td { border: 1.5px solid #000000; padding: 2px 2px; font-size: 7pt; }\n"
    "td.kwota { text-align: right; background-color: #f2f2f2; }\n"
    ".maly { font-size: 7pt; color: #444444; }\n");

} // namespace

TEST(BandFormTest, BandsPrintAsTheirDocumentsLayThemOut)
{
    // Every row a line of its own, and rows that wrap, are empty, hold a line break.
    const QVector<QVector<QVariant>> plain = {
        {QStringLiteral("Sprzedaż towarów"), 1234.5, QStringLiteral("FV/1/2024")},
        {QStringLiteral("Zakup materiałów biurowych do sklepu przy ulicy Długiej w Krakowie"), 0.0,
         QStringLiteral("FV/2/2024")},
        {QString(), 7.0, QString()},
        {QStringLiteral("Pierwszy wiersz\ndrugi wiersz"), -12.34, QStringLiteral("K/3")},
    };
    const QString table = QStringLiteral(
        "<table class=\"s\" width=\"100%\" cellspacing=\"0\"><tr>"
        "<td width=\"6%\" align=\"center\">[NR]</td>"
        "<td width=\"14%\">[T.k | numer]</td>"
        "<td width=\"40%\">[T.a]</td>"
        "<td width=\"20%\" class=\"kwota\">&nbsp;[T.b | kwota_niezerowa]<br>&nbsp;[T.b | kwota]</td>"
        "<td width=\"20%\"><span class=\"maly\">[T.a]</span></td>"
        "</tr></table>\n");
    struct Case
    {
        const char *what;
        QString body;
        QVector<QVector<QVariant>> data;
        bool byForm; // the rows print through the band's form
    };
    const Case cases[] = {
        {"cells of one format, amounts to the right, empty values, a line break", table, plain, true},
        {"a cell of two formats",
         QStringLiteral("<table class=\"s\" width=\"100%\" cellspacing=\"0\"><tr>"
                        "<td width=\"50%\"><b>[T.k]</b>, [T.a]</td><td width=\"50%\">[T.b | kwota]</td>"
                        "</tr></table>\n"),
         plain, true},
        {"a number wider than its column widens it",
         QStringLiteral("<table class=\"s\" width=\"100%\" cellspacing=\"0\"><tr>"
                        "<td width=\"3%\">[T.k | numer]</td><td width=\"97%\">[T.a]</td>"
                        "</tr></table>\n"),
         plain, true},
        {"a section shown on some rows only",
         QStringLiteral("<table class=\"s\" width=\"100%\" cellspacing=\"0\"><tr>"
                        "<td width=\"50%\">[T.k][GDY T.b > 10]<br><i>duża: [T.b | kwota]</i>[/GDY]</td>"
                        "<td width=\"50%\">[T.a]</td></tr></table>\n"),
         plain, true},
        {"white space the markup folds: laid out as a document",
         table,
         {{QStringLiteral("  dwie  spacje  "), 1.0, QStringLiteral("A")}},
         false},
        {"columns sized by their content: laid out as documents",
         QStringLiteral("<table class=\"s\" cellspacing=\"0\"><tr><td>[T.k]</td><td>[T.a]</td></tr></table>\n"),
         plain, false},
    };
    for (const Case &c : cases) {
        const QString tpl = QStringLiteral("@strona A4 pionowa 10 8 12 8\n") + kStyl
                            + QStringLiteral("@naglowek_strony\n<p class=\"maly\">Nagłówek</p>\n"
                                             "@stopka_strony\n<p class=\"maly\" align=\"right\">"
                                             "Strona [STRONA] z [STRON]</p>\n@dane T\n")
                            + c.body;
        // Enough rows for a few pages.
        DataSet set = rows({});
        for (int i = 0; i < 60; ++i)
            set.rows << c.data.at(i % c.data.size());
        const PreparedReport r = ReportEngine::prepare(tpl, {{QStringLiteral("T"), set}}, {}, nullptr);
        ASSERT_TRUE(r.error.isEmpty()) << c.what << ": " << r.error.toStdString();
        ASSERT_GE(r.pageCount(), 2) << c.what;
        bool byForm = false;
        for (int p = 0; p < r.pageCount(); ++p) {
            for (const PlacedBand &band : r.pages.at(p).bands) {
                EXPECT_DOUBLE_EQ(band.height, band.document()->size().height()) << c.what << ", page " << p + 1;
                byForm = byForm || (band.kind == Band::Data && band.form);
            }
            EXPECT_TRUE(painted(r, p, false) == painted(r, p, true)) << c.what << ", page " << p + 1;
        }
        EXPECT_EQ(byForm, c.byForm) << c.what;
    }
}

TEST(BandFormTest, PdfPagesLookAsTheBandsDocumentsPrintThem)
{
    // On a PDF the kept glyphs are drawn at their own scale: the pages, drawn back by
    // pdftoppm, must be those of the bands' documents, and their text the same. The texts
    // alone: a PDF viewer smooths the borders drawn as one shape a little differently.
    const QString tpl = QStringLiteral("@strona A4 pionowa 10 8 12 8\n"
                                       "@styl\n"
                                       "table.s td { padding: 2px 2px; font-size: 7pt; }\n"
                                       "td.kwota { text-align: right; color: #333333; }\n"
                                       ".maly { font-size: 7pt; color: #444444; }\n")
                        + QStringLiteral("@naglowek_strony\n<p class=\"maly\">Nagłówek</p>\n@dane T\n"
                                         "<table class=\"s\" width=\"100%\" cellspacing=\"0\"><tr>"
                                         "<td width=\"6%\" align=\"center\">[NR]</td>"
                                         "<td width=\"14%\">[T.k | numer]</td>"
                                         "<td width=\"40%\"><b>[T.k]</b>, [T.a]</td>"
                                         "<td width=\"20%\" class=\"kwota\">[T.b | kwota]</td>"
                                         "<td width=\"20%\"><span class=\"maly\">[T.a]</span></td>"
                                         "</tr></table>\n");
    DataSet set = rows({});
    for (int i = 0; i < 70; ++i)
        set.rows << QVector<QVariant>{QStringLiteral("Zakup materiałów biurowych nr %1").arg(i * 37),
                                      1234.5 + i * 1001.25, QStringLiteral("FV/%1/2024").arg(i + 1)};
    const PreparedReport r = ReportEngine::prepare(tpl, {{QStringLiteral("T"), set}}, {}, nullptr);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    ASSERT_GE(r.pageCount(), 2);
    QTemporaryDir dir;
    const QString byForms = dir.filePath(QStringLiteral("formy.pdf"));
    const QString byDocuments = dir.filePath(QStringLiteral("dokumenty.pdf"));
    writePdf(r, byForms, false);
    writePdf(r, byDocuments, true);
    EXPECT_EQ(pdfText(byForms), pdfText(byDocuments));
    EXPECT_TRUE(pdfText(byForms).contains(QStringLiteral("1234,50")));
    for (int p = 1; p <= r.pageCount(); ++p) {
        const QImage a = pdfPage(byForms, p);
        const QImage b = pdfPage(byDocuments, p);
        ASSERT_FALSE(a.isNull()) << "page " << p;
        EXPECT_TRUE(a == b) << "page " << p;
    }
}
