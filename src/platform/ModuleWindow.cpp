// Module window base (see ModuleWindow.h).
#include "ModuleWindow.h"

#include "Guard.h"

#include <QAction>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

ModuleWindow::ModuleWindow(const QString &caption, QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(caption);
    setAttribute(Qt::WA_QuitOnClose, false);
}

QMenu *ModuleWindow::addModuleMenu(const QString &menu, const QString &close)
{
    QMenu *m = menuBar()->addMenu(menu);
    QAction *zamknij = m->addAction(close);
    zamknij->setObjectName(QStringLiteral("Zamknij1"));
    connect(zamknij, &QAction::triggered, this, guarded([this] { hide(); }));
    return m;
}

QWidget *ModuleWindow::singleTab(const QString &caption, QTabWidget **tabControl)
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *tabs = new QTabWidget(page);
    auto *tab = new QWidget(tabs);
    tabs->addTab(tab, caption);
    layout->addWidget(tabs);
    setCentralWidget(page);
    if (tabControl)
        *tabControl = tabs;
    return tab;
}

void ModuleWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    if (!m_placed) {
        // The first showing puts the window in the middle of the screen's work area;
        // later showings keep wherever the user moved it.
        m_placed = true;
        if (QScreen *s = screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(s->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    Guard::run([this] { FormShow(); });
}

void ModuleWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    if (event->spontaneous())
        return;
    if (m_menuItem)
        m_menuItem->setChecked(false);
    Guard::run([this] { FormHide(); });
}
