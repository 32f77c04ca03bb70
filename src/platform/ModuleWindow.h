// Base of the program's windows other than the main one. Every window is created once
// and lives for the whole run: showing it opens the module (FormShow), hiding it by any
// means closes it (FormHide) and clears the check mark of its main-menu item.
#pragma once

#include <QMainWindow>

#include <functional>

class Dialogs;
class QAction;
class QMenu;
class QTabWidget;

class ModuleWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit ModuleWindow(const QString &caption, QWidget *parent = nullptr);

    // The main-menu item that carries a check mark while this window shows.
    void setMenuItem(QAction *item) { m_menuItem = item; }
    QAction *menuItem() const { return m_menuItem; }

    // Adds the window menu "&Moduł" with "&Zamknij" (hides the window).
    QMenu *addModuleMenu();

    // Makes the window's page one tab of a tab control (named PageControl1) and returns
    // the tab's widget; the tab control is given back in `tabs` when asked for.
    QWidget *addTabPage(const QString &title, QTabWidget **tabs = nullptr);

    // Escape closes the window as its close box would, as in a dialog. With `nothingToLose`
    // given, only while it says that closing throws away nothing typed; otherwise Escape
    // does nothing, and the window's own buttons decide.
    void closeOnEscape(std::function<bool()> nothingToLose = {});

    // Closing the window (its close box, "&Zamknij", close()) while `changed` says that
    // something typed would be lost asks "Zapisać zmiany?": Tak runs `save` and closes
    // only when nothing is left unsaved after it (a refused save keeps the window), Nie
    // runs `discard` and closes, Anuluj keeps the window as it is.
    void askToSave(Dialogs &dialogs, std::function<bool()> changed, std::function<void()> save,
                   std::function<void()> discard = {});

    // Whether another module window that came to the front after this one lies over it
    // (the main window owns them all, so it never covers one).
    bool isCovered() const;
    // Shows the window at the front, with the focus.
    void bringForward();

protected:
    // Run through the guard on every show and hide done by the program or the user
    // (not when the window is only minimised or restored).
    virtual void FormShow() {}
    virtual void FormHide() {}

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QAction *m_menuItem = nullptr;
    bool m_placed = false;
    bool m_closeOnEscape = false;
    std::function<bool()> m_nothingToLose;
    quint64 m_frontStamp = 0; // when the window last came to the front
    Dialogs *m_saveDialogs = nullptr;
    std::function<bool()> m_changed;
    std::function<void()> m_save, m_discard;
};
