// Base of the program's windows other than the main one. Every window is created once
// and lives for the whole run: showing it opens the module (FormShow), hiding it by any
// means closes it (FormHide) and clears the check mark of its main-menu item.
#pragma once

#include <QMainWindow>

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

    // Adds the window menu "&Moduł" with "&Zamknij" (hides the window); captions may be
    // given without accelerators where the window's menu has none.
    QMenu *addModuleMenu(const QString &menu = QStringLiteral("&Moduł"),
                         const QString &close = QStringLiteral("&Zamknij"));

    // Lays the window out as one tab control filling it, with one tab of that caption;
    // returns the tab, on which the window lays out its controls.
    QWidget *singleTab(const QString &caption, QTabWidget **tabControl = nullptr);

protected:
    // Run through the guard on every show and hide done by the program or the user
    // (not when the window is only minimised or restored).
    virtual void FormShow() {}
    virtual void FormHide() {}

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QAction *m_menuItem = nullptr;
    bool m_placed = false;
};
