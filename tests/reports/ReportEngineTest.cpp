// The template language evaluated on an in-memory data set: expressions, formats, sums and
// the layout of data bands over pages.
#include "ReportEngine.h"

#include "Formats.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QColor>
#include <QFont>

namespace {

// Three rows over columns a, d and n. The third row has a null a, so SUMA(T.a) adds only 1.5 +
// 2.25 = 3.75, while ILOSC(T) still counts 3 rows. The d values mix plain dates with a date-time:
// MAX takes "2024-05-01 10:30:00" and MIN takes "2023-12-31". The n values carry an ampersand,
// markup and an apostrophe, so escaping shows in the printed text.
DataSet sample()
{
    DataSet t;
    t.columns = {QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("n")};
    t.rows = {{1.5, QStringLiteral("2024-03-01"), QStringLiteral("A & B")},
              {2.25, QStringLiteral("2024-05-01 10:30:00"), QStringLiteral("<b>x</b>")},
              {QVariant(), QStringLiteral("2023-12-31"), QStringLiteral("O'Brien")}};
    return t;
}

// The band's text as printed: the joiners and break opportunities of the layout are
// invisible.
QString printedText(const QTextDocument &doc)
{
    // U+2060 (word joiner) and U+200B (zero-width space) are what the layout inserts to glue or
    // split values. Stripping both compares the text as a reader sees it.
    return doc.toRawText().remove(QChar(0x2060)).remove(QChar(0x200B));
}

QString textOf(const PlacedBand &band)
{
    // toRawText keeps Qt's paragraph and line separators and non-breaking spaces as they are.
    // Mapping them to newline and space lets tests compare plain strings such as "a\nnazwa: A &
    // Bb".
    return printedText(*band.document()).replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'))
        .replace(QChar(QChar::LineSeparator), QLatin1Char('\n')).replace(QChar(QChar::Nbsp), QLatin1Char(' '))
        .trimmed();
}

QString evaluate(const QString &expression, QStringList *notes = nullptr)
{
    // The expression is placed alone in one paragraph of a text band, with data set T and one
    // variable in group kat whose value is itself an expression. Outside a data band a field reads
    // the first row, e.g. "-T.a" gives "-1,5" and "T.d | miesiac" reads 2024-03-01.
    const PreparedReport r = ReportEngine::prepare(
        QStringLiteral("@tekst\n<p>[%1]</p>").arg(expression), {{QStringLiteral("T"), sample()}},
        {Variable{QStringLiteral("kat"), QStringLiteral("zmienna"), QStringLiteral("'wartość ' + 2")}}, nullptr);
    // EXPECT rather than ASSERT, so one failing case still lets the loop in the caller report the
    // others.
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // The caller's list is overwritten on each call, not appended to, so each check sees only the
    // notes of its own expression.
    if (notes)
        *notes = r.notes;
    // "<brak>" marks that no band was laid out, so it cannot be confused with an expression that
    // evaluates to empty text.
    if (r.pages.isEmpty() || r.pages.first().bands.isEmpty())
        return QStringLiteral("<brak>");
    return printedText(*r.pages.first().bands.first().document()).trimmed();
}

TEST(ReportEngineTest, ExpressionsAndFormats)
{
    struct Case { const char *expression; QString expected; };
    // Edge cases in the table: a doubled quote inside a string literal stands for one quote.
    // Division by zero prints nothing. 0.115 | kwota rounds to 0,12. kwota_niezerowa prints
    // nothing for 0.004 and -0.001, which round to zero. Comparison with '=' tells "A & B" from "a
    // & b". SUMA(T.a * 2) evaluates the expression per row: 3 + 4.5 = 7.5.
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
        {"1234.5 | kwota_niezerowa", Formats::groupedAmount(1234.5)},
        {"0.004 | kwota_niezerowa", QString()},
        {"-0.001 | kwota_niezerowa", QString()},
        {"T.d | miesiac", QStringLiteral("marzec 2024")},
        {"MIESIAC(MAX(T.d))", QStringLiteral("2024-05")},
        {"MIESIAC('brak')", QString()},
        {"1500 | liczba", QStringLiteral("1500")},
        {"2.5 | liczba", QStringLiteral("2,5")},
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
    // The case's expression is streamed with the failure so a mismatch names the expression that
    // produced it.
    for (const Case &c : cases)
        EXPECT_EQ(evaluate(QString::fromUtf8(c.expression)), c.expected) << c.expression;

    QStringList notes;
    // An unknown field of a known data set yields empty text and exactly one note naming the
    // field.
    EXPECT_EQ(evaluate(QStringLiteral("T.brak"), &notes), QString());
    EXPECT_EQ(notes, QStringList{QStringLiteral("Nieznane pole: T.brak")});
    // Without a connection the company data set is not there: an empty value and a note.
    EXPECT_EQ(evaluate(QStringLiteral("Firma.Nazwa"), &notes), QString());
    EXPECT_EQ(notes, QStringList{QStringLiteral("Nieznany zbiór danych: Firma")});
}

TEST(ReportEngineTest, SectionsPrintTheirContentOnlyWhenTheConditionHolds)
{
    struct Case { const char *band; const char *expected; };
    // Sections: the keyword is matched in any case ("gdy"), the condition may be bracketed, and a
    // number is true unless zero (T.a = 1.5 shows, 0 hides). Nested sections close innermost
    // first, so "[GDY 1]x[GDY 0]y[/GDY]z[/GDY]" gives "xz".
    const Case cases[] = {
        {"a[GDY T.n <> '']<br>nazwa: [T.n][/GDY]b", "a\nnazwa: A & Bb"},
        {"a[GDY T.n = '']<br>nazwa: [T.n][/GDY]b", "ab"},
        {"[GDY T.a][T.a][/GDY]|[gdy 0]zero[/gdy]|[GDY(1 > 2)]x[/GDY]", "1,5||"},
        {"[GDY 1]x[GDY 0]y[/GDY]z[/GDY]", "xz"},
        // Inside a hidden section nothing is evaluated, so nothing is noted either.
        {"[GDY 0]x[GDY T.brak]y[/GDY][T.brak][/GDY]z", "z"},
    };
    for (const Case &c : cases) {
        // Each case is one paragraph of a text band. Its printed text is the first band of the
        // single page.
        const PreparedReport r = ReportEngine::prepare(QStringLiteral("@tekst\n<p>%1</p>\n").arg(QString::fromUtf8(c.band)),
                                                       {{QStringLiteral("T"), sample()}}, {}, nullptr);
        ASSERT_TRUE(r.error.isEmpty()) << c.band << r.error.toStdString();
        ASSERT_EQ(r.pageCount(), 1);
        EXPECT_EQ(textOf(r.pages.first().bands.first()).toStdString(), c.expected) << c.band;
        // Every condition here names only known fields or constants, so no case may leave a note.
        EXPECT_TRUE(r.notes.isEmpty()) << c.band;
    }

    struct Broken { const char *text; const char *what; };
    const Broken broken[] = {
        {"@tekst\n<p>[GDY T.n]</p>\n@tekst\n<p>[/GDY]</p>\n", "wiersz 2: oczekiwano \"[/GDY]\""},
        {"@tekst\n<p>x</p>\n<p>[/GDY]</p>\n", "wiersz 3: \"[/GDY]\" bez otwierającego"},
        {"@tekst\n<p>[GDY ]x[/GDY]</p>\n", "wiersz 2: oczekiwano warunku"},
    };
    for (const Broken &b : broken) {
        // Errors come from parsing the template, so no data sets are needed.
        const PreparedReport r = ReportEngine::prepare(QString::fromUtf8(b.text), {}, {}, nullptr);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(b.what))) << r.error.toStdString();
    }
}

TEST(ReportEngineTest, FieldValuesAreTextNotMarkup)
{
    // A data band prints once per row of T. NR numbers the rows from 1, and field values go in as
    // text: "<b>x</b>" stays literal and "&" is not turned into an entity.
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
    // The first and third rows have a null and an empty towar, so the band's condition skips them
    // and only rows 2 and 4 print.
    lines.rows = {{QVariant(), 7.0}, {QStringLiteral("młotek"), 10.0}, {QString(), 5.0},
                  {QStringLiteral("piła"), 30.0}};
    // The text band before the data band reads T.netto from the first row (7), even though the
    // data band skips that row. NR counts printed rows only (1, 2). The footer's count, sum,
    // minimum and page sum cover only the printed rows: 2, 10 + 30 = 40, 10, 40.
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
    // One row with every value null: the condition skips it. The text band prints an empty value,
    // and the footer prints zeros with no data band between header and footer.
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
    // 200 rows of values 1 to 200 are more than one page holds, so the rows must continue over at
    // least three pages.
    for (int i = 1; i <= 200; ++i)
        many.rows << QVector<QVariant>{double(i)};
    // The page footer is declared before the bands it closes, so its place in the template does
    // not set where it prints.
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
            // Every band must end inside the content area. The extra 1 allows for fractional
            // layout heights.
            EXPECT_LE(b.y + b.document()->size().height(), r.contentHeight() + 1) << "page " << p + 1;
            if (b.kind == Band::Data) {
                // Values 1 to 200 print as plain integers, so the printed text converts back to
                // the exact value.
                sum += textOf(b).toDouble();
                ++printed;
            }
        }
        // The header comes back on every page the rows continue on.
        EXPECT_EQ(textOf(page.bands.first()), p == 0 ? QStringLiteral("Tytuł") : QStringLiteral("Nagłówek"));
        // The last band of each page is the page footer. It shows the page's own sum, the sum
        // carried from earlier pages, and their running total, e.g. carried + sum on page 2 equals
        // the sum of all rows on pages 1 and 2.
        const QString footer = textOf(page.bands.last());
        EXPECT_EQ(footer, QStringLiteral("strona %1/%2 suma %3 z przeniesienia %4 razem %5")
                              .arg(p + 1).arg(r.pageCount())
                              .arg(Formats::general(sum), Formats::general(carried), Formats::general(carried + sum)));
        carried += sum;
    }
    EXPECT_EQ(printed, 200);
    // 1 + 2 + ... + 200 = 200 × 201 / 2 = 20100, so every row was counted once on exactly one
    // page.
    EXPECT_EQ(carried, 20100.0);
}

// Over a dozen pages, with rows a condition skips and month groups that run across page
// breaks: every page footer's sums are those of the rows printed on the pages, every group
// footer's those of its rows, and the number of pages is right on every page, printed
// alone (filled in at the end) or inside a condition (the pages laid out again).
TEST(ReportEngineTest, PageAndGroupSumsFollowThePrintedRowsOnEveryPageOfALongReport)
{
    DataSet w;
    w.columns = {QStringLiteral("m"), QStringLiteral("v"), QStringLiteral("k")};
    // The month is 1 + i / 101, so rows 1 to 100 fall in 2026-01 and each later month holds 101
    // rows up to 2026-12. Every fourth row has an empty k, which the data band's condition skips.
    for (int i = 1; i <= 1200; ++i)
        w.rows << QVector<QVariant>{QStringLiteral("2026-%1").arg(1 + i / 101, 2, 10, QLatin1Char('0')), double(i),
                                    i % 4 ? QStringLiteral("x") : QString()};
    const QString rest = QStringLiteral(
        "@dane W gdy W.k <> ''\n<p>[W.v]</p>\n"
        "@stopka_grupy W W.m\n<p>grupa [W.m] [SUMA_GRUPY(W.v)] dotąd [SUMA_DOTAD(W.v)]</p>\n");
    // Two page footers differ only in a trailing section that compares the page number with the
    // page count. That forces pages to be laid out again once the count is known, instead of
    // filling the count in afterwards.
    const struct
    {
        const char *jak;
        QString stopka;
    } przypadki[] = {
        {"the number alone", QStringLiteral("@stopka_strony\n<p>strona [STRONA]/[STRON] suma [SUMA_STRONY(W.v)] "
                                            "z przeniesienia [PRZENIESIENIE(W.v)] razem [NARASTAJACO(W.v)]</p>\n")},
        {"the number in a condition",
         QStringLiteral("@stopka_strony\n<p>strona [STRONA]/[STRON] suma [SUMA_STRONY(W.v)] z przeniesienia "
                        "[PRZENIESIENIE(W.v)] razem [NARASTAJACO(W.v)][GDY STRONA = STRON] ostatnia[/GDY]</p>\n")},
    };
    for (const auto &c : przypadki) {
        SCOPED_TRACE(c.jak);
        // The page footer variant comes first and the shared data band and group footer follow it.
        const PreparedReport r = ReportEngine::prepare(c.stopka + rest, {{QStringLiteral("W"), w}}, {}, nullptr);
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        ASSERT_GE(r.pageCount(), 12);
        double carried = 0;
        double group = 0;
        int printed = 0;
        for (int p = 0; p < r.pageCount(); ++p) {
            double sum = 0;
            for (const PlacedBand &b : r.pages.at(p).bands) {
                const QString text = textOf(b);
                if (b.kind == Band::Data) {
                    const double v = text.toDouble();
                    // A skipped row has i divisible by 4, so any printed value that is a multiple
                    // of 4 means the condition was ignored.
                    EXPECT_NE(int(v) % 4, 0) << "a skipped row is printed: " << v;
                    sum += v;
                    group += v;
                    ++printed;
                } else if (b.kind == Band::GroupFooter) {
                    // A group footer prints five words: the keyword, the month, the group's sum,
                    // the keyword, and the sum so far. The sum so far must equal what the previous
                    // pages carried plus this page's rows up to the footer.
                    const QStringList parts = text.split(QLatin1Char(' '));
                    ASSERT_EQ(parts.size(), 5) << text.toStdString();
                    EXPECT_EQ(parts.at(2), Formats::general(group)) << text.toStdString();
                    EXPECT_EQ(parts.at(4), Formats::general(carried + sum)) << text.toStdString();
                    // The group sum restarts after each group footer, even when the group ran
                    // across a page break.
                    group = 0;
                }
            }
            const bool last = p + 1 == r.pageCount();
            EXPECT_EQ(textOf(r.pages.at(p).bands.last()),
                      QStringLiteral("strona %1/%2 suma %3 z przeniesienia %4 razem %5%6")
                          .arg(p + 1).arg(r.pageCount())
                          .arg(Formats::general(sum), Formats::general(carried), Formats::general(carried + sum),
                               last && c.stopka.contains(QLatin1String("GDY")) ? QStringLiteral(" ostatnia") : QString()));
            carried += sum;
        }
        // 1200 rows less every fourth; 1 + ... + 1200 less 4 + 8 + ... + 1200.
        EXPECT_EQ(printed, 900);
        EXPECT_EQ(carried, 720600.0 - 180600.0);
    }
}

// The layout's lines of the block holding text, or 0 when no block does.
int linesOf(const PreparedReport &r, const QString &text)
{
    for (const ReportPage &page : r.pages)
        for (const PlacedBand &b : page.bands) {
            const auto document = b.document();
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
                if (block.text().remove(QChar(0x2060)).remove(QChar(0x200B)).replace(QChar(QChar::Nbsp), QLatin1Char(' ')) == text)
                    return block.layout()->lineCount();
        }
    return 0;
}

TEST(ReportEngineTest, NumbersDatesAndDocumentNumbersNeverBreakAndTextWrapsBetweenWords)
{
    // Narrow columns beside a long name: the values keep one line and take the room they
    // need from the text column, which wraps between its words.
    DataSet t;
    t.columns = {QStringLiteral("kwota"), QStringLiteral("data"), QStringLiteral("numer"), QStringLiteral("nazwa")};
    // The three value columns are 5% wide each, far too narrow for their text.
    t.rows = {{9999999.99, QStringLiteral("2026-01-31"), QStringLiteral("P/2024/01/99887/7"),
               QStringLiteral("Przedsiębiorstwo Handlowo Usługowe Produkcyjne Zażółć Gęślą Jaźń spółka z o.o.")}};
    const QString text = QStringLiteral(
        "@strona A5 pionowa 10 10 10 10\n"
        "@dane T\n<table width=\"100%\" border=\"1\"><tr><td width=\"5%\">[T.kwota | kwota_grupy]</td>"
        "<td width=\"5%\">[T.data | data]</td><td width=\"5%\">[T.numer | numer]</td>"
        "<td width=\"85%\">[T.nazwa]</td></tr></table>\n");
    const PreparedReport r = ReportEngine::prepare(text, {{QStringLiteral("T"), t}}, {}, nullptr);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // kwota_grupy groups thousands with non-breaking spaces, which linesOf turns back into the
    // plain spaces of this string.
    EXPECT_EQ(linesOf(r, QStringLiteral("9 999 999,99")), 1);
    EXPECT_EQ(linesOf(r, QStringLiteral("2026-01-31")), 1);
    EXPECT_EQ(linesOf(r, QStringLiteral("P/2024/01/99887/7")), 1);
    // A KSeF number keeps its parts whole; a line may end only after a hyphen.
    DataSet k;
    k.columns = {QStringLiteral("ksef")};
    k.rows = {{QStringLiteral("5260001246-20260115-0123456789AB-CD")}};
    // The 20% wide table is narrower than the whole number, so the value must wrap.
    const PreparedReport parts = ReportEngine::prepare(
        QStringLiteral("@dane K\n<table width=\"20%\"><tr><td>[K.ksef | numer_czesci]</td></tr></table>\n"),
        {{QStringLiteral("K"), k}}, {}, nullptr);
    ASSERT_EQ(parts.pageCount(), 1);
    const auto document = parts.pages.first().bands.first().document();
    const QTextDocument &doc = *document;
    bool found = false;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QString number = block.text();
        // The block text may contain word joiners between digits, so they are removed before the
        // prefix is matched.
        if (!QString(number).remove(QChar(0x2060)).startsWith(QStringLiteral("5260001246")))
            continue;
        found = true;
        EXPECT_GT(block.layout()->lineCount(), 1);
        for (int i = 0; i + 1 < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            // line.textStart and textLength index the raw block text, invisible characters
            // included. They are removed only after the line's slice is taken.
            QString shown = number.mid(line.textStart(), line.textLength());
            shown.remove(QChar(0x2060)).remove(QChar(0x200B));
            // Every line but the last must end right after a hyphen, never inside a digit group.
            EXPECT_TRUE(shown.endsWith(QLatin1Char('-'))) << shown.toStdString();
        }
    }
    EXPECT_TRUE(found);

    const int nameLines = linesOf(r, t.rows.first().last().toString());
    EXPECT_GT(nameLines, 1);
    // Between words: every line of the name ends at a word.
    for (const ReportPage &page : r.pages)
        for (const PlacedBand &b : page.bands) {
            const auto laidOut = b.document();
            for (QTextBlock block = laidOut->begin(); block.isValid(); block = block.next())
                if (block.text().startsWith(QStringLiteral("Przedsiębiorstwo")))
                    for (int i = 0; i + 1 < block.layout()->lineCount(); ++i) {
                        const QTextLine line = block.layout()->lineAt(i);
                        // QTextLayout keeps the space at which it breaks at the end of the line,
                        // so a break between words leaves a space as that line's last character.
                        EXPECT_TRUE(block.text().at(line.textStart() + line.textLength() - 1).isSpace()) << i;
                    }
        }

    // One endless word still breaks rather than pushing the table off the page.
    t.rows = {{1.0, QString(), QString(), QString(200, QLatin1Char('W'))}};
    const PreparedReport endless = ReportEngine::prepare(text, {{QStringLiteral("T"), t}}, {}, nullptr);
    ASSERT_EQ(endless.pageCount(), 1);
    EXPECT_LE(endless.pages.first().bands.first().document()->size().width(), endless.contentWidth() + 1);
}

TEST(ReportEngineTest, CellsWithTheirOwnStyleKeepTheBordersOfTheStyleSheet)
{
    // @styl is a style sheet. A cell with its own style attribute but no border keeps the sheet's
    // border (column 1 stays bordered and turns bold). Class "bez" and an inline "border-style:
    // none" both remove it (columns 2 and 3).
    const PreparedReport r = ReportEngine::prepare(
        QStringLiteral("@styl\ntable.s td { border: 1.5px solid #000000; padding: 3px; }\ntable.s td.bez { border-style: none; }\n"
                       "@tekst\n<table class=\"s\"><tr><td>a</td><td style=\"font-weight: bold; font-size: 11pt;\">b</td>"
                       "<td class=\"bez\" style=\"color: #ff0000;\">c</td><td style=\"border-style: none;\">d</td></tr></table>\n"),
        {}, {}, nullptr);
    ASSERT_EQ(r.pageCount(), 1);
    const auto document = r.pages.first().bands.first().document();
    const QTextDocument &doc = *document;
    QTextTable *table = nullptr;
    // The table is the first child frame of the root frame found by the iterator.
    for (auto it = doc.rootFrame()->begin(); !it.atEnd() && !table; ++it)
        table = qobject_cast<QTextTable *>(it.currentFrame());
    ASSERT_NE(table, nullptr);
    struct Case { int column; bool bordered; int weight; };
    const Case cases[] = {{0, true, QFont::Normal}, {1, true, QFont::Bold}, {2, false, QFont::Normal}, {3, false, QFont::Normal}};
    for (const Case &c : cases) {
        const QTextTableCellFormat f = table->cellAt(0, c.column).format().toTableCellFormat();
        EXPECT_EQ(f.topBorderStyle() != QTextFrameFormat::BorderStyle_None && f.topBorder() > 0, c.bordered) << c.column;
        EXPECT_EQ(f.rightBorderStyle() != QTextFrameFormat::BorderStyle_None && f.rightBorder() > 0, c.bordered) << c.column;
        // The weight is read from the first character of the cell, where the inline font-weight
        // lands.
        EXPECT_EQ(table->cellAt(0, c.column).firstCursorPosition().charFormat().fontWeight(), c.weight) << c.column;
    }
}

TEST(ReportEngineTest, SizesBeyondAnyPageAreTamedAndColoursKept)
{
    // Forty digits of cell spacing and padding would keep the layout busy for minutes.
    const PreparedReport r = ReportEngine::prepare(
        QStringLiteral("@styl\ntd { border: 1px solid #000000; padding: 5555555555555555555555px; }\n"
                       "@tekst\n<table cellspacing=\"0555555555555555555555555555555555555555555\" width=\"100%\">"
                       "<tr><td>12345678 [1234567 | liczba]</td></tr></table>\n"),
        {}, {}, nullptr);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    ASSERT_GE(r.pageCount(), 1);
    const auto document = r.pages.first().bands.first().document();
    const QTextDocument &doc = *document;
    // The text between tags is untouched; the colour of the borders is still black.
    EXPECT_TRUE(printedText(doc).contains(QStringLiteral("12345678 1234567")));
    QTextTable *table = nullptr;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd() && !table; ++it)
        table = qobject_cast<QTextTable *>(it.currentFrame());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->cellAt(0, 0).format().toTableCellFormat().topBorderBrush().color(), QColor(Qt::black));
    // The bound is checked only loosely: the spacing must come out no larger than 9999.
    EXPECT_LE(table->format().cellSpacing(), 9999.0);
}

TEST(ReportEngineTest, GroupFootersSumTheirGroupAndEverythingSoFar)
{
    DataSet book;
    book.columns = {QStringLiteral("Data"), QStringLiteral("v")};
    book.rows = {{QStringLiteral("2026-01-05"), 10.0}, {QStringLiteral("2026-01-20"), 5.0},
                 {QStringLiteral("2026-02-01"), 7.0}, {QStringLiteral("2026-03-03"), 1.0},
                 {QStringLiteral("2026-03-30"), 2.0}};
    // The group key is MIESIAC(K.Data), so a footer follows the last row of each month. January
    // gives 10 + 5 = 15 (so far 15), February 7 (so far 22), March 1 + 2 = 3 (so far 25). NR keeps
    // counting across groups (1 to 5).
    const QString text = QStringLiteral(
        "@dane K\n<p>[NR] [K.v]</p>\n"
        "@stopka_grupy K MIESIAC(K.Data)\n<p>[K.Data | miesiac]: [SUMA_GRUPY(K.v)] od początku roku [SUMA_DOTAD(K.v)]</p>\n"
        "@stopka K\n<p>Razem [SUMA(K.v)]</p>\n");
    const PreparedReport r = ReportEngine::prepare(text, {{QStringLiteral("K"), book}}, {}, nullptr);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    QStringList printed;
    for (const PlacedBand &b : r.pages.first().bands)
        printed << textOf(b);
    EXPECT_EQ(printed.join(QLatin1Char('|')).toStdString(),
              "1 10|2 5|styczeń 2026: 15 od początku roku 15|3 7|luty 2026: 7 od początku roku 22|"
              "4 1|5 2|marzec 2026: 3 od początku roku 25|Razem 25");

    // A group footer is rejected when no data band precedes it, when it has no key expression, or
    // when it names another data set than the data band. Each error mentions the directive.
    for (const char *broken : {"@stopka_grupy K MIESIAC(K.Data)\n<p>x</p>\n",
                               "@dane K\n<p>x</p>\n@stopka_grupy K\n<p>x</p>\n",
                               "@dane K\n<p>x</p>\n@stopka_grupy L L.a\n<p>x</p>\n"}) {
        const PreparedReport bad = ReportEngine::prepare(QString::fromUtf8(broken), {}, {}, nullptr);
        EXPECT_TRUE(bad.error.contains(QStringLiteral("@stopka_grupy"))) << broken << bad.error.toStdString();
    }
}

TEST(ReportEngineTest, CopiesPrintTheOriginalOrEveryCopyOnPagesOfTheirOwn)
{
    // @egzemplarze lists copy names. $egzemplarz holds the name of the copy being printed.
    const QString text = QStringLiteral("@egzemplarze ORYGINAŁ KOPIA\n@tekst\n<p>[$egzemplarz] [STRONA]/[STRON]</p>\n");
    // By default only the first name is printed, but copies still lists every name.
    const PreparedReport original = ReportEngine::prepare(text, {}, {}, nullptr);
    ASSERT_EQ(original.pageCount(), 1);
    EXPECT_EQ(textOf(original.pages.at(0).bands.first()), QStringLiteral("ORYGINAŁ 1/1"));
    EXPECT_EQ(original.copies, QStringList({QStringLiteral("ORYGINAŁ"), QStringLiteral("KOPIA")}));
    // With the fifth argument true each copy is laid out on pages of its own. Page numbering
    // restarts per copy, so the second copy's page reads 1/1.
    const PreparedReport both = ReportEngine::prepare(text, {}, {}, nullptr, true);
    ASSERT_EQ(both.pageCount(), 2);
    EXPECT_EQ(textOf(both.pages.at(1).bands.first()), QStringLiteral("KOPIA 1/1"));
}

} // namespace
