// The window layer: the handler guard, the amount key filter and the grid component.
#include "Database.h"
#include "Errors.h"
#include "Query.h"
#include "AmountKeyFilter.h"
#include "DataGrid.h"
#include "Dialogs.h"
#include "support/ScriptedDialogs.h"
#include "Guard.h"
#include "MonthCalendar.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace {

TEST(Guard, ShowsTheErrorAndKeepsWhatRanBefore)
{
    ScriptedDialogs dialogs;
    // Installing the scripted box sends every shown error into dialogs.shown() instead of a
    // window; it is reset to nullptr at the end so no later test reaches this local object once it
    // is gone.
    Guard::setErrorBox(&dialogs);
    int steps = 0;
    // The wrapper catches the thrown error and shows it, but undoes nothing: steps stays at 1
    // because the first increment ran and the second is never reached.
    auto handler = guarded([&] {
        ++steps;
        throw ConversionError(QStringLiteral("'abc' nie jest poprawną wartością liczbową."));
        ++steps;
    });
    handler();
    EXPECT_EQ(steps, 1);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).kind, ScriptedDialogs::Kind::Error);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("'abc' nie jest poprawną wartością liczbową."));
    // Guard::run reports true for a body that throws nothing.
    EXPECT_TRUE(Guard::run([] {}));
    // The carriage return used inside stored messages is shown as a newline, so "Uwaga!!!\rCzy na
    // pewno?" shows as two lines.
    EXPECT_EQ(Dialogs::displayText(QStringLiteral("Uwaga!!!\rCzy na pewno?")),
              QStringLiteral("Uwaga!!!\nCzy na pewno?"));
    Guard::setErrorBox(nullptr);
}

TEST(Dialogs, ScriptedAnswersAndFiles)
{
    ScriptedDialogs dialogs;
    // Answers and files are queued ahead and handed out in order; each dialog asked is recorded in
    // shown(), three here: the question and both saves.
    dialogs.queueAnswer(true);
    EXPECT_TRUE(dialogs.question(QStringLiteral("Tytuł"), QStringLiteral("Pytanie?")));
    dialogs.queueFile(QStringLiteral("/tmp/plik.csv"));
    EXPECT_EQ(dialogs.saveFile(QStringLiteral("Zapis"), QStringLiteral("CSV|*.csv"), QStringLiteral(".csv"),
                                QStringLiteral("eksport.csv")),
              QStringLiteral("/tmp/plik.csv"));
    // With no file left in the queue the save returns an empty path, as a cancelled dialog would.
    EXPECT_TRUE(dialogs.saveFile(QStringLiteral("Zapis"), QString(), QString(), QString()).isEmpty());
    EXPECT_EQ(dialogs.shown().size(), 3);
    // A save dialog is recorded with the suggested file name as its text.
    EXPECT_EQ(dialogs.shown().at(1).text, QStringLiteral("eksport.csv"));
}

TEST(AmountKeyFilter, TypesDigitsAndTheCommaOnly)
{
    QLineEdit edit;
    AmountKeyFilter::install(&edit);
    // Letters, the space and the minus are dropped, while the dot is typed as a comma and a second
    // comma is still let through: "1a2 b.5x,-" becomes "12,5,".
    QTest::keyClicks(&edit, QStringLiteral("1a2 b.5x,-"));
    EXPECT_EQ(edit.text(), QStringLiteral("12,5,"));
    // Backspace removes the trailing comma ("12,5"), then Home and Delete remove the leading 1,
    // giving "2,5".
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QStringLiteral("2,5"));
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClicks(&edit, QStringLiteral("0"));
    EXPECT_EQ(edit.text(), QStringLiteral("2,50"));

    // Installed without the second argument the filter swallows Return, so returnPressed is not
    // emitted; installed with true it is emitted once.
    QSignalSpy enter(&edit, &QLineEdit::returnPressed);
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(enter.count(), 0);
    QLineEdit acting;
    AmountKeyFilter::install(&acting, true);
    QSignalSpy acted(&acting, &QLineEdit::returnPressed);
    QTest::keyClick(&acting, Qt::Key_Return);
    EXPECT_EQ(acted.count(), 1);
}

class DataGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
        Query insert(&db);
        insert.setSql(QStringLiteral("INSERT INTO Towary (Nazwa, Netto, Stawka_VAT) VALUES (?, ?, ?)"));
        // A 60-character name, cut to 50 by the first column's limit, and an amount with a third
        // decimal to show rounding.
        insert.bind(QString(60, QLatin1Char('n'))).bind(1234567.891).bind(23);
        insert.exec();
        // The second row has a NULL Netto and no Stawka_VAT.
        insert.setSql(QStringLiteral("INSERT INTO Towary (Nazwa, Netto) VALUES ('krótka', NULL)"));
        insert.exec();
        query.setDatabase(&db);
        query.setSql(QStringLiteral("SELECT * FROM Towary ORDER BY ID_Towaru"));
        query.open();
        // The last column names a field the query does not return.
        grid.setColumns({
            {QStringLiteral("Nazwa"), QStringLiteral("Nazwa"), 200, Qt::AlignLeft, {}, 50, true},
            {QStringLiteral("Netto"), QStringLiteral("Netto"), 90, Qt::AlignRight, QStringLiteral("#,###,##0.00"), 0, true},
            {QStringLiteral("Netto"), QStringLiteral("Netto bez grup"), 90, Qt::AlignRight, QStringLiteral("######0.00"), 0, true},
            {QStringLiteral("Stawka_VAT"), QStringLiteral("Stawka"), 60, Qt::AlignCenter, {}, 0, true},
            {QStringLiteral("Brak"), QStringLiteral("Brak"), 60, Qt::AlignCenter, {}, 0, true},
        });
        grid.setDataSet(&query);
    }

    QTemporaryDir dir;
    Database db;
    Query query;
    DataGrid grid;
};

TEST_F(DataGridTest, ShowsFormattedAndCutValues)
{
    DataSetModel *m = grid.dataModel();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->displayText(0, 0), QString(50, QLatin1Char('n')));
    // Grouped format: 1234567.891 rounds to 1234567,89 with a decimal comma and non-breaking
    // spaces between the thousands; the format without grouping gives "1234567,89".
    EXPECT_EQ(m->displayText(0, 1), QStringLiteral("1\u00A0234\u00A0567,89"));
    EXPECT_EQ(m->displayText(0, 2), QStringLiteral("1234567,89"));
    EXPECT_EQ(m->displayText(0, 3), QStringLiteral("23"));
    EXPECT_EQ(m->displayText(0, 4), QString()); // a field the data set lacks shows nothing
    EXPECT_EQ(m->displayText(1, 1), QString()); // NULL stays empty
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Netto"));

    // An invalid QColor from the callback means no background role at all, as row 0 shows.
    grid.setRowBackground([](int row) { return row == 1 ? QColor(255, 23, 23) : QColor(); });
    EXPECT_EQ(m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 23, 23));
    EXPECT_FALSE(m->data(m->index(0, 0), Qt::BackgroundRole).isValid());

    // A closed query refreshes to no rows and no current record (-1).
    query.close();
    grid.refresh();
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_EQ(grid.currentRecord(), -1);
}

TEST_F(DataGridTest, TitleClickNamesTheField)
{
    QSignalSpy spy(&grid, &DataGrid::titleClicked);
    // The signal carries the field of the clicked section, Stawka_VAT, not its title "Stawka".
    emit grid.horizontalHeader()->sectionClicked(3);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("Stawka_VAT"));
}

TEST_F(DataGridTest, LayoutFileRoundTrip)
{
    const QString path = dir.filePath(QStringLiteral("uklad.dat"));
    // Stawka is moved first on screen; width 321 goes to logical column 0 (Nazwa) and Brak is
    // hidden.
    grid.horizontalHeader()->moveSection(3, 0);
    grid.setColumnWidth(0, 321);
    grid.setColumnHidden(4, true);
    grid.saveLayout(path);

    DataGrid other;
    other.setColumns(grid.designColumns());
    other.loadLayout(path);
    // After loading, columns() follows the saved screen order: Stawka_VAT first, then Nazwa with
    // its width and its 50-character limit kept from the design.
    const QVector<ColumnSpec> cols = other.columns();
    ASSERT_EQ(cols.size(), 5);
    EXPECT_EQ(cols.at(0).field, QStringLiteral("Stawka_VAT"));
    EXPECT_EQ(cols.at(1).width, 321);
    EXPECT_EQ(cols.at(1).maxChars, 50);
    EXPECT_FALSE(cols.at(4).visible);
    // Back to the design columns: the logical order is restored too.
    other.setColumns(other.designColumns());
    EXPECT_EQ(other.columns().at(0).field, QStringLiteral("Nazwa"));

    // A layout file that does not exist throws instead of being ignored.
    EXPECT_THROW(other.loadLayout(dir.filePath(QStringLiteral("brak.dat"))), Error);
}

TEST(MonthCalendar, ClickPicksADayShiftClickExtendsTheRange)
{
    MonthCalendar c;
    const QDate day(2015, 12, 3);
    c.setRange(day, day);
    EXPECT_EQ(c.date(), day);
    EXPECT_EQ(c.endDate(), day);
    // A range given end first is put in order: 1 to 3 December, with the 2nd painted between; a
    // one-day range clears that paint.
    c.setRange(day, QDate(2015, 12, 1)); // backwards is the same range
    EXPECT_EQ(c.date(), QDate(2015, 12, 1));
    EXPECT_EQ(c.endDate(), day);
    EXPECT_TRUE(c.dateTextFormat(QDate(2015, 12, 2)).background().style() != Qt::NoBrush);
    c.setRange(day, day);
    EXPECT_EQ(c.dateTextFormat(QDate(2015, 12, 2)).background().style(), Qt::NoBrush);
}

// Clicks the cell of `day` in the calendar's grid (the month must be the one shown).
void clickDay(MonthCalendar &c, const QDate &day, Qt::KeyboardModifiers modifiers = {})
{
    auto *view = c.findChild<QTableView *>();
    ASSERT_NE(view, nullptr);
    QAbstractItemModel *model = view->model();
    // The month's own days come before the next month's in the grid.
    for (int row = 1; row < model->rowCount(); ++row) {
        for (int column = 1; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (model->data(index).toInt() != day.day())
                continue;
            // The first week row can hold only days 1 to 7 of the shown month, so a larger number
            // there belongs to the previous month.
            if (row == 1 && day.day() > 7)
                continue; // the previous month's tail
            QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                              view->visualRect(index).center());
            return;
        }
    }
    // ADD_FAILURE lets the calling test go on and report the day that had no cell.
    ADD_FAILURE() << "no cell for " << day.toString(Qt::ISODate).toStdString();
}

TEST(MonthCalendar, ShiftClickExtendsFromTheLastPlainClickInEitherDirection)
{
    MonthCalendar c;
    // At least 320 by 220 so each day cell has a visible centre to click.
    c.resize(c.sizeHint().expandedTo(QSize(320, 220)));
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    // May 2026 must be the page shown, since clickDay searches only the cells of the current page.
    c.setCurrentPage(2026, 5);

    struct Step
    {
        int day;
        bool shift;
        int start, end;
    };
    // The Shift anchor is the last plain click: after 10 and then Shift on 5, Shift on 20 gives 10
    // to 20, not 5 to 20.
    const Step steps[] = {
        {10, false, 10, 10}, // a plain click picks one day
        {5, true, 5, 10},    // backwards with Shift
        {20, true, 10, 20},  // again from the day picked without Shift
        {12, false, 12, 12},
        {14, true, 12, 14},  // forwards
        {12, true, 12, 12},
    };
    for (const Step &s : steps) {
        clickDay(c, QDate(2026, 5, s.day), s.shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(c.date(), QDate(2026, 5, s.start)) << s.day;
        EXPECT_EQ(c.endDate(), QDate(2026, 5, s.end)) << s.day;
    }
    // The days between are painted as selected, and no longer once the range shrinks.
    clickDay(c, QDate(2026, 5, 20), Qt::ShiftModifier);
    EXPECT_NE(c.dateTextFormat(QDate(2026, 5, 16)).background().style(), Qt::NoBrush);
    clickDay(c, QDate(2026, 5, 13));
    EXPECT_EQ(c.dateTextFormat(QDate(2026, 5, 16)).background().style(), Qt::NoBrush);
}

} // namespace
