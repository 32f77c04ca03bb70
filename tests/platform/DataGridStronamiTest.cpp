// The grid over a paged list: rows shown a part at a time as the view scrolls to its end,
// every row in its order once it got there; the current row beyond the rows shown and after
// a refresh; a failed read shown once, not thrown out of the painting. The list: items 1 to
// 1000 named "Towar NNNN" with NNNN = 1001 − key, so by name row r is "Towar r+1".
#include "Database.h"
#include "Errors.h"
#include "Query.h"
#include "DataGrid.h"
#include "Guard.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace {

class DataGridStronamiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
        db.execScript(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
            "INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj) SELECT i, printf('Towar %04d', 1001 - i), 'Towar' FROM n"));
        query.setDatabase(&db);
        PagedList lista;
        lista.columns = QStringLiteral("ID_Towaru, Nazwa");
        lista.from = QStringLiteral("Towary");
        lista.key = QStringLiteral("ID_Towaru");
        lista.orderBy = QStringLiteral("Nazwa");
        query.openPaged(lista);
        grid.setColumns({{QStringLiteral("Nazwa"), QStringLiteral("Nazwa"), 200, Qt::AlignLeft, {}, 0, true}});
        grid.setDataSet(&query);
        grid.resize(300, 300);
    }
    static QString nazwa(int wiersz) { return QStringLiteral("Towar %1").arg(wiersz + 1, 4, 10, QLatin1Char('0')); }

    QTemporaryDir dir;
    Database db;
    Query query;
    DataGrid grid;
};

TEST_F(DataGridStronamiTest, ShowsMoreRowsAsTheViewScrollsToItsEnd)
{
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    DataSetModel *m = grid.dataModel();
    EXPECT_EQ(m->recordCount(), 1000);
    EXPECT_EQ(m->rowCount(), DataSetModel::kShownStep);
    EXPECT_TRUE(m->canFetchMore(QModelIndex()));
    for (int krok = 0; krok < 20 && m->canFetchMore(QModelIndex()); ++krok) {
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(m->rowCount(), 1000);
    EXPECT_FALSE(m->canFetchMore(QModelIndex()));
    QStringList pokazane, oczekiwane;
    for (int r = 0; r < m->rowCount(); ++r) {
        pokazane << m->data(m->index(r, 0), Qt::DisplayRole).toString();
        oczekiwane << nazwa(r);
    }
    EXPECT_EQ(pokazane, oczekiwane);
}

TEST_F(DataGridStronamiTest, TheCurrentRowBeyondTheRowsShownAndAfterARefresh)
{
    DataSetModel *m = grid.dataModel();
    grid.setCurrentRecord(900);
    EXPECT_EQ(grid.currentRecord(), 900);
    EXPECT_GT(m->rowCount(), 900);
    EXPECT_EQ(m->displayText(900, 0), QStringLiteral("Towar 0901"));
    // The list read again: the same row stays current.
    query.reopen();
    grid.refresh();
    EXPECT_EQ(grid.currentRecord(), 900);
    EXPECT_EQ(m->displayText(grid.currentRecord(), 0), QStringLiteral("Towar 0901"));
    // Keys 1 to 200 (names 0801 to 1000) deleted: the list is 800 rows, its last one current.
    db.execScript(QStringLiteral("DELETE FROM Towary WHERE ID_Towaru <= 200"));
    query.reopen();
    grid.refresh();
    EXPECT_EQ(m->recordCount(), 800);
    EXPECT_EQ(grid.currentRecord(), 799);
    EXPECT_EQ(m->displayText(799, 0), QStringLiteral("Towar 0800"));
    // Past the end nothing changes.
    grid.setCurrentRecord(800);
    EXPECT_EQ(grid.currentRecord(), 799);
}

TEST_F(DataGridStronamiTest, AFailedReadLeavesTheCellEmptyAndIsShownOnceAfterThePainting)
{
    QString tekst;
    try {
        Database::raiseNotOpen();
    } catch (const Error &e) {
        tekst = e.message();
    }
    ScriptedDialogs dialogs;
    Guard::setErrorBox(&dialogs);
    DataSetModel *m = grid.dataModel();
    EXPECT_EQ(m->data(m->index(1, 0), Qt::DisplayRole).toString(), nazwa(1)); // its page is read
    db.close();
    EXPECT_EQ(m->data(m->index(1, 0), Qt::DisplayRole).toString(), nazwa(1));
    EXPECT_FALSE(m->data(m->index(200, 0), Qt::DisplayRole).isValid());
    EXPECT_FALSE(m->data(m->index(255, 0), Qt::DisplayRole).isValid());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).kind, ScriptedDialogs::Kind::Error);
    EXPECT_EQ(dialogs.lastText(), tekst);
    Guard::setErrorBox(nullptr);
}

} // namespace
