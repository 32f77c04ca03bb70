// The hands of a user on a grid: clicking a title, a cell or a cell twice, and opening
// the context menu over a row to choose one of its items, as the mouse would; every
// handler then runs the way the program runs it, through its guard.
#pragma once

#include "DataGrid.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTest>

inline void clickTitle(DataGrid *grid, int column)
{
    QHeaderView *h = grid->horizontalHeader();
    const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}
// The title of the column that shows a field; a test fails when the grid shows no such
// column.
inline void clickTitle(DataGrid *grid, const QString &field)
{
    QCoreApplication::processEvents();
    QString title;
    for (const ColumnSpec &c : grid->designColumns())
        if (c.field == field)
            title = c.title;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!title.isEmpty() && grid->model()->headerData(c, Qt::Horizontal).toString() == title) {
            clickTitle(grid, c);
            return;
        }
    ADD_FAILURE() << "the grid shows no column " << field.toStdString();
}
inline QPoint cell(DataGrid *grid, int row)
{
    // A window just shown lays out its widgets when the events run.
    QCoreApplication::processEvents();
    return grid->visualRect(grid->model()->index(row, 0)).center();
}
inline void clickCell(DataGrid *grid, int row)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell(grid, row));
}
// What a real double click delivers: a click, then a press that is a double click.
inline void doubleClickCell(DataGrid *grid, int row)
{
    const QPoint at = cell(grid, row);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}
// A right click on a row: the row becomes current and the grid's context menu opens;
// the item whose text (without its accelerator's "&") is `item` is chosen.
inline void chooseFromContextMenu(DataGrid *grid, int row, const QString &item)
{
    const QPoint at = cell(grid, row);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(grid->viewport(), &menu);
    auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr) << "no context menu opened";
    QAction *chosen = nullptr;
    for (QAction *a : popup->actions())
        if (QString(a->text()).remove(QLatin1Char('&')) == item)
            chosen = a;
    ASSERT_NE(chosen, nullptr) << "the menu has no item " << item.toStdString();
    ASSERT_TRUE(chosen->isEnabled() && chosen->isVisible()) << item.toStdString();
    popup->setActiveAction(chosen);
    QTest::keyClick(popup, Qt::Key_Return);
    QCoreApplication::processEvents();
}
