// Bands printed through their forms look exactly as their markup laid out by the rich-text
// layout itself: each page is painted by the report and, band by band, by each band's own
// document, and the two pictures must be the same pixel for pixel, the bands' heights the
// documents' heights.
#include "ReportEngine.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTextDocument>

namespace {

DataSet rows(const QVector<QVector<QVariant>> &values)
{
    DataSet t;
    t.columns = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("k")};
    t.rows = values;
    return t;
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
    painter.translate(r.contentOrigin());
    for (const PlacedBand &band : r.pages.at(page).bands) {
        painter.save();
        painter.translate(0, band.y);
        band.document()->drawContents(&painter);
        painter.restore();
    }
    return image;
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
