// The template language evaluated on an in-memory data set: expressions, formats, sums and
// the layout of data bands over pages.
#include "reports/ReportEngine.h"

#include "datastore/Formats.h"

#include <gtest/gtest.h>

#include <QTextDocument>

namespace {

DataSet sample()
{
    DataSet t;
    t.columns = {QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("n")};
    t.rows = {{1.5, QStringLiteral("2024-03-01"), QStringLiteral("A & B")},
              {2.25, QStringLiteral("2024-05-01 10:30:00"), QStringLiteral("<b>x</b>")},
              {QVariant(), QStringLiteral("2023-12-31"), QStringLiteral("O'Brien")}};
    return t;
}

QString textOf(const PlacedBand &band) { return band.document->toPlainText().trimmed(); }

QString evaluate(const QString &expression, QStringList *notes = nullptr)
{
    const PreparedReport r = ReportEngine::prepare(
        QStringLiteral("@tekst\n<p>[%1]</p>").arg(expression), {{QStringLiteral("T"), sample()}},
        {Variable{QStringLiteral("kat"), QStringLiteral("zmienna"), QStringLiteral("'wartość ' + 2")}}, nullptr);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    if (notes)
        *notes = r.notes;
    if (r.pages.isEmpty() || r.pages.first().bands.isEmpty())
        return QStringLiteral("<brak>");
    return r.pages.first().bands.first().document->toRawText().trimmed();
}

TEST(ReportEngineTest, ExpressionsAndFormats)
{
    struct Case { const char *expression; QString expected; };
    const Case cases[] = {
        {"'O''Brien' + ' & syn'", QStringLiteral("O'Brien & syn")},
        {"2 + 3 * 4 - (1 + 1)", QStringLiteral("12")},
        {"10 / 4 | kwota", QStringLiteral("2,50")},
        {"T.a / 0", QString()},
        {"-T.a", QStringLiteral("-1,5")},
        {"1234567.891 | kwota_grupy", Formats::groupedAmount(1234567.891)},
        {"0.115 | kwota", QStringLiteral("0,12")},
        {"2.5 | stan", QStringLiteral("2,500")},
        {"7.6 | calkowita", QStringLiteral("8")},
        {"JEZELI(T.a > 1, 'tak', 'nie')", QStringLiteral("tak")},
        {"JEZELI(T.n = 'a & b', 'tak', 'nie')", QStringLiteral("nie")},
        {"SUMA(T.a) | kwota", QStringLiteral("3,75")},
        {"SUMA(T.a * 2) | kwota", QStringLiteral("7,50")},
        {"MAX(T.d) | data", QStringLiteral("2024-05-01")},
        {"MIN(T.d) | rok", QStringLiteral("2023")},
        {"ILOSC(T)", QStringLiteral("3")},
        {"T.n", QStringLiteral("A & B")},
        {"T.\"n\"", QStringLiteral("A & B")},
        {"$kat.zmienna", QStringLiteral("wartość 2")},
        {"$zmienna", QStringLiteral("wartość 2")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(evaluate(QString::fromUtf8(c.expression)), c.expected) << c.expression;

    QStringList notes;
    EXPECT_EQ(evaluate(QStringLiteral("T.brak"), &notes), QString());
    EXPECT_EQ(notes, QStringList{QStringLiteral("Nieznane pole: T.brak")});
    // Without a connection the company data set is not there: an empty value and a note.
    EXPECT_EQ(evaluate(QStringLiteral("Firma.Nazwa"), &notes), QString());
    EXPECT_EQ(notes, QStringList{QStringLiteral("Nieznany zbiór danych: Firma")});
}

TEST(ReportEngineTest, SectionsPrintTheirContentOnlyWhenTheConditionHolds)
{
    struct Case { const char *band; const char *expected; };
    const Case cases[] = {
        {"a[GDY T.n <> '']<br>nazwa: [T.n][/GDY]b", "a\nnazwa: A & Bb"},
        {"a[GDY T.n = '']<br>nazwa: [T.n][/GDY]b", "ab"},
        {"[GDY T.a][T.a][/GDY]|[gdy 0]zero[/gdy]|[GDY(1 > 2)]x[/GDY]", "1,5||"},
        {"[GDY 1]x[GDY 0]y[/GDY]z[/GDY]", "xz"},
        // Inside a hidden section nothing is evaluated, so nothing is noted either.
        {"[GDY 0]x[GDY T.brak]y[/GDY][T.brak][/GDY]z", "z"},
    };
    for (const Case &c : cases) {
        const PreparedReport r = ReportEngine::prepare(QStringLiteral("@tekst\n<p>%1</p>\n").arg(QString::fromUtf8(c.band)),
                                                       {{QStringLiteral("T"), sample()}}, {}, nullptr);
        ASSERT_TRUE(r.error.isEmpty()) << c.band << r.error.toStdString();
        ASSERT_EQ(r.pageCount(), 1);
        EXPECT_EQ(textOf(r.pages.first().bands.first()).toStdString(), c.expected) << c.band;
        EXPECT_TRUE(r.notes.isEmpty()) << c.band;
    }

    struct Broken { const char *text; const char *what; };
    const Broken broken[] = {
        {"@tekst\n<p>[GDY T.n]</p>\n@tekst\n<p>[/GDY]</p>\n", "wiersz 2: oczekiwano \"[/GDY]\""},
        {"@tekst\n<p>x</p>\n<p>[/GDY]</p>\n", "wiersz 3: \"[/GDY]\" bez otwierającego"},
        {"@tekst\n<p>[GDY ]x[/GDY]</p>\n", "wiersz 2: oczekiwano warunku"},
    };
    for (const Broken &b : broken) {
        const PreparedReport r = ReportEngine::prepare(QString::fromUtf8(b.text), {}, {}, nullptr);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(b.what))) << r.error.toStdString();
    }
}

TEST(ReportEngineTest, FieldValuesAreTextNotMarkup)
{
    const PreparedReport r = ReportEngine::prepare(
        QStringLiteral("@dane T\n<p>[NR]. [T.n]</p>\n"), {{QStringLiteral("T"), sample()}}, {}, nullptr);
    ASSERT_EQ(r.pageCount(), 1);
    QStringList lines;
    for (const PlacedBand &b : r.pages.first().bands)
        lines << textOf(b);
    EXPECT_EQ(lines, QStringList({QStringLiteral("1. A & B"), QStringLiteral("2. <b>x</b>"), QStringLiteral("3. O'Brien")}));
}

TEST(ReportEngineTest, DataBandWithAConditionSkipsRowsInNumbersAndSums)
{
    DataSet lines;
    lines.columns = {QStringLiteral("towar"), QStringLiteral("netto")};
    lines.rows = {{QVariant(), 7.0}, {QStringLiteral("młotek"), 10.0}, {QString(), 5.0},
                  {QStringLiteral("piła"), 30.0}};
    const QString text = QStringLiteral(
        "@tekst\n<p>Pierwszy wiersz: [T.netto]</p>\n"
        "@naglowek T\n<p>Nagłówek</p>\n"
        "@dane T gdy T.towar <> ''\n<p>[NR]. [T.towar] [T.netto]</p>\n"
        "@stopka T\n<p>[ILOSC(T)] [SUMA(T.netto)] [MIN(T.netto)] [SUMA_STRONY(T.netto)]</p>\n");
    const PreparedReport r = ReportEngine::prepare(text, {{QStringLiteral("T"), lines}}, {}, nullptr);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    ASSERT_EQ(r.pageCount(), 1);
    QStringList printed;
    for (const PlacedBand &b : r.pages.first().bands)
        printed << textOf(b);
    EXPECT_EQ(printed.join(QLatin1Char('|')).toStdString(),
              "Pierwszy wiersz: 7|Nagłówek|1. młotek 10|2. piła 30|2 40 10 40");

    // Every row skipped: the header and the footer stay, no row is printed.
    DataSet none;
    none.columns = lines.columns;
    none.rows = {{QVariant(), QVariant()}};
    const PreparedReport empty = ReportEngine::prepare(text, {{QStringLiteral("T"), none}}, {}, nullptr);
    ASSERT_EQ(empty.pageCount(), 1);
    printed.clear();
    for (const PlacedBand &b : empty.pages.first().bands)
        printed << textOf(b);
    EXPECT_EQ(printed.join(QLatin1Char('|')).toStdString(), "Pierwszy wiersz:|Nagłówek|0 0 0");

    for (const char *broken : {"@dane T gdy\n<p>x</p>\n", "@dane T gdy T.towar <>\n<p>x</p>\n",
                               "@dane T gdy T.towar 'x'\n<p>x</p>\n"}) {
        const PreparedReport bad = ReportEngine::prepare(QString::fromUtf8(broken), {}, {}, nullptr);
        EXPECT_TRUE(bad.error.contains(QStringLiteral("wiersz 1"))) << broken << bad.error.toStdString();
    }
}

TEST(ReportEngineTest, RowsFlowOverPagesWithRepeatedHeaderAndPageFooters)
{
    DataSet many;
    many.columns = {QStringLiteral("v")};
    for (int i = 1; i <= 200; ++i)
        many.rows << QVector<QVariant>{double(i)};
    const QString text = QStringLiteral(
        "@stopka_strony\n<p>strona [STRONA]/[STRON] suma [SUMA_STRONY(W.v)] z przeniesienia "
        "[PRZENIESIENIE(W.v)] razem [NARASTAJACO(W.v)]</p>\n"
        "@tekst\n<p>Tytuł</p>\n@naglowek W\n<p>Nagłówek</p>\n@dane W\n<p>[W.v]</p>\n"
        "@stopka W\n<p>Koniec [SUMA(W.v)]</p>\n");
    const PreparedReport r = ReportEngine::prepare(text, {{QStringLiteral("W"), many}}, {}, nullptr);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    ASSERT_GE(r.pageCount(), 3);
    double carried = 0;
    int printed = 0;
    for (int p = 0; p < r.pageCount(); ++p) {
        const ReportPage &page = r.pages.at(p);
        double sum = 0;
        for (const PlacedBand &b : page.bands) {
            EXPECT_LE(b.y + b.document->size().height(), r.contentHeight() + 1) << "page " << p + 1;
            if (b.kind == Band::Data) {
                sum += textOf(b).toDouble();
                ++printed;
            }
        }
        // The header comes back on every page the rows continue on.
        EXPECT_EQ(textOf(page.bands.first()), p == 0 ? QStringLiteral("Tytuł") : QStringLiteral("Nagłówek"));
        const QString footer = textOf(page.bands.last());
        EXPECT_EQ(footer, QStringLiteral("strona %1/%2 suma %3 z przeniesienia %4 razem %5")
                              .arg(p + 1).arg(r.pageCount())
                              .arg(Formats::general(sum), Formats::general(carried), Formats::general(carried + sum)));
        carried += sum;
    }
    EXPECT_EQ(printed, 200);
    EXPECT_EQ(carried, 20100.0);
}

} // namespace
