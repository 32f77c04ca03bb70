// Module window base (see ModuleWindow.h).
#include "ModuleWindow.h"

#include "Dialogs.h"
#include "Guard.h"
#include "TabOrder.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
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
    connect(zamknij, &QAction::triggered, this, guarded([this] { close(); }));
    return m;
}

namespace {
quint64 g_frontCounter = 0;
}

bool ModuleWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_frontStamp = ++g_frontCounter;
    return QMainWindow::event(event);
}

bool ModuleWindow::isCovered() const
{
    if (!isVisible())
        return false;
    const QRect here = frameGeometry();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const auto *other = qobject_cast<const ModuleWindow *>(w);
        if (other && other != this && other->isVisible() && !other->isMinimized()
            && other->m_frontStamp > m_frontStamp && other->frameGeometry().intersects(here))
            return true;
    }
    return false;
}

void ModuleWindow::bringForward()
{
    show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    m_frontStamp = ++g_frontCounter;
}

void ModuleWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    m_frontStamp = ++g_frontCounter;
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
            // A window larger than the screen's work area is made to fit it, frame and all
            // (a frame the window manager has not drawn yet is taken as a title bar's).
            const QRect area = s->availableGeometry();
            QSize ramka = frameGeometry().size() - size();
            if (ramka.isEmpty())
                ramka = QSize(10, 40);
            const QSize miesci = size().boundedTo(area.size() - ramka).expandedTo(minimumSize());
            if (miesci != size())
                resize(miesci);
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

void ModuleWindow::askToSave(Dialogs &dialogs, std::function<bool()> changed, std::function<void()> save,
                             std::function<void()> discard)
{
    m_saveDialogs = &dialogs;
    m_changed = std::move(changed);
    m_save = std::move(save);
    m_discard = std::move(discard);
}

void ModuleWindow::closeEvent(QCloseEvent *event)
{
    bool close = true;
    if (m_changed && isVisible()) {
        Guard::run([&] {
            if (!m_changed())
                return;
            switch (m_saveDialogs->saveChanges(windowTitle(), QStringLiteral("Zapisać zmiany?"))) {
            case Dialogs::SaveChoice::Save:
                close = false;
                m_save();
                close = !m_changed();
                break;
            case Dialogs::SaveChoice::Discard:
                if (m_discard)
                    m_discard();
                break;
            case Dialogs::SaveChoice::Cancel:
                close = false;
                break;
            }
        });
    }
    if (close)
        QMainWindow::closeEvent(event);
    else
        event->ignore();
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
