// Keyboard order of a window (see TabOrder.h).
#include "TabOrder.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

namespace {

class Walk
{
public:
    QList<QWidget *> order;

    void contents(QWidget *w)
    {
        m_seen.insert(w);
        if (QLayout *l = w->layout())
            layout(l);
        // Children placed by hand, outside the layout, in the order they were made.
        for (QObject *o : w->children())
            if (auto *child = qobject_cast<QWidget *>(o))
                widget(child);
    }

private:
    void widget(QWidget *w)
    {
        if (w->isWindow() || m_seen.contains(w))
            return;
        m_seen.insert(w);
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            // The tab bar stands for the tab control; the pages follow it in their order.
            add(tabs->tabBar());
            for (int i = 0; i < tabs->count(); ++i)
                contents(tabs->widget(i));
            return;
        }
        if (auto *stack = qobject_cast<QStackedWidget *>(w)) {
            for (int i = 0; i < stack->count(); ++i)
                contents(stack->widget(i));
            return;
        }
        if (auto *box = qobject_cast<QGroupBox *>(w)) {
            // A group box with a check box of its own takes the focus before its fields.
            if (box->isCheckable())
                add(box);
            contents(box);
            return;
        }
        if (w->focusPolicy() != Qt::NoFocus || w->focusProxy()) {
            // A field, or a compound widget that orders its own inner parts.
            add(w);
            return;
        }
        contents(w);
    }

    void layout(QLayout *l)
    {
        if (auto *grid = qobject_cast<QGridLayout *>(l)) {
            struct Miejsce
            {
                int row, column, index;
            };
            QList<Miejsce> miejsca;
            for (int i = 0; i < grid->count(); ++i) {
                int row = 0, column = 0, rows = 0, columns = 0;
                grid->getItemPosition(i, &row, &column, &rows, &columns);
                miejsca.append({row, column, i});
            }
            std::stable_sort(miejsca.begin(), miejsca.end(), [](const Miejsce &a, const Miejsce &b) {
                return a.row != b.row ? a.row < b.row : a.column < b.column;
            });
            for (const Miejsce &m : miejsca)
                item(grid->itemAt(m.index));
            return;
        }
        if (auto *form = qobject_cast<QFormLayout *>(l)) {
            for (int row = 0; row < form->rowCount(); ++row)
                for (const auto role :
                     {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
                    item(form->itemAt(row, role));
            return;
        }
        const auto *box = qobject_cast<QBoxLayout *>(l);
        const bool reversed = box
                              && (box->direction() == QBoxLayout::RightToLeft
                                  || box->direction() == QBoxLayout::BottomToTop);
        const int n = l->count();
        for (int i = 0; i < n; ++i)
            item(l->itemAt(reversed ? n - 1 - i : i));
    }

    void item(QLayoutItem *it)
    {
        if (!it)
            return;
        if (QWidget *w = it->widget())
            widget(w);
        else if (QLayout *l = it->layout())
            layout(l);
    }

    void add(QWidget *w)
    {
        m_seen.insert(w);
        if (w->focusPolicy() & Qt::TabFocus)
            order.append(w);
    }

    QSet<QWidget *> m_seen;
};

} // namespace

namespace TabOrder {

QList<QWidget *> visual(QWidget *root)
{
    Walk walk;
    if (root)
        walk.contents(root);
    return walk.order;
}

void apply(QWidget *root)
{
    if (!root)
        return;
    // A tab control hands the focus to its tab bar, and Tab stops at it wherever it stands
    // in the chain: moved away from its bar, it would pull Tab back to the tabs out of
    // turn. The tab bar alone is the stop.
    for (QTabWidget *tabs : root->findChildren<QTabWidget *>()) {
        if (tabs->focusProxy() == tabs->tabBar()) {
            tabs->setFocusProxy(nullptr);
            tabs->setFocusPolicy(Qt::NoFocus);
        }
    }
    const QList<QWidget *> order = visual(root);
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

} // namespace TabOrder
