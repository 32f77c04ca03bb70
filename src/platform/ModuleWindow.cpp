// Module window base (see ModuleWindow.h).
#include "ModuleWindow.h"

#include "Guard.h"
#include "TabOrder.h"

#include <QAction>
#include <QKeyEvent>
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

QMenu *ModuleWindow::addModuleMenu()
{
    QMenu *m = menuBar()->addMenu(QStringLiteral("&Moduł"));
    QAction *zamknij = m->addAction(QStringLiteral("&Zamknij"));
    zamknij->setObjectName(QStringLiteral("Zamknij1"));
    connect(zamknij, &QAction::triggered, this, guarded([this] { hide(); }));
    return m;
}

void ModuleWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    // However the window came up (its menu item, a quick button, another window), the
    // main-menu item's check mark shows it.
    if (m_menuItem)
        m_menuItem->setChecked(true);
    // Tab follows the fields as the window shows them, whatever order they were made in.
    TabOrder::apply(this);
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

void ModuleWindow::closeOnEscape(std::function<bool()> nothingToLose)
{
    m_closeOnEscape = true;
    m_nothingToLose = std::move(nothingToLose);
}

void ModuleWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape reaches the window only when the field that has the focus did not use it
    // (an open list or a cell being edited keeps it).
    if (m_closeOnEscape && event->key() == Qt::Key_Escape
        && event->modifiers() == Qt::NoModifier) {
        event->accept();
        Guard::run([this] {
            if (!m_nothingToLose || m_nothingToLose())
                close();
        });
        return;
    }
    QMainWindow::keyPressEvent(event);
}

QWidget *ModuleWindow::addTabPage(const QString &title, QTabWidget **tabs)
{
    auto *page = new QWidget(this);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(8, 8, 8, 8);
    auto *control = new QTabWidget(page);
    control->setObjectName(QStringLiteral("PageControl1"));
    auto *tab = new QWidget(control);
    control->addTab(tab, title);
    outer->addWidget(control);
    setCentralWidget(page);
    if (tabs)
        *tabs = control;
    return tab;
}
