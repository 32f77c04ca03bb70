// The goods list TTowary, caption "Talvena - Towary i Usługi": the catalogue of goods and
// services with each item's stock level, searched by a fragment of the name or by the
// identifier, sorted by a clicked column. From it items are viewed, edited and added in the
// goods editor, deleted with their stock record, shown in the warehouse or given a stock
// record.
#pragma once

#include "Query.h"
#include "Rekordy.h"
#include "ModuleWindow.h"
#include "Sasiad.h"

#include <memory>

class DataGrid;
class Database;
class Dialogs;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TMagazyn;
class TTowar_Edycja;

class TTowary : public ModuleWindow
{
    Q_OBJECT
public:
    TTowary(Database &db, Dialogs &dialogs, QWidget *parent = nullptr);

    // Peers, made when first used.
    void polacz(Sasiad<TTowar_Edycja> towar_edycja, Sasiad<TMagazyn> magazyn);

    // Opens the goods editor on a new item (the list's "dodaj nowy Towar").
    void dodajTowar() { dodajnowyTowar1Click(); }
    // Puts a name into the search field and searches (the list searches again when shown).
    void szukaj(const QString &tekst);
    // The same, and the window shows (the warehouse's "Znajdź towar w bazie towarów").
    void pokazTowar(const QString &nazwa);

    // State
    QString kolumna = QStringLiteral("Nazwa"); // the column the list is ordered by
    bool malejaco = false;                     // direction of the next listing
    RekordyTowarow::Szukaj szukanie;           // empty: no search

    // Controls
    QLineEdit *Edit1 = nullptr; // search
    QPushButton *Button1 = nullptr; // "szukaj"
    QPushButton *Button2 = nullptr; // "dodaj nowy Towar"
    QLabel *Label2 = nullptr;       // row count
    DataGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;    // the grid's menu
    QAction *Usutowar1 = nullptr;   // "usuń Towar z bazy" (main menu only)
    Query ADOQuery1; // the list, filled by the goods records

    // Handlers
    void WyswietlTowary();
    void Wyswietl_jeden_towar();
    void Button1Click(); // search
    void DBGrid1TitleClick(const QString &pole);
    void DBGrid1CellClick();
    void dodajnowyTowar1Click();
    void Usutowar1Click();
    void podgladwMagazynie1Click();
    void utworzwMagazynie1Click();

protected:
    void FormShow() override;
    void FormHide() override;

private:
    std::unique_ptr<Rekordy> m_rekordy;
    Dialogs &m_dialogs;
    Sasiad<TTowar_Edycja> m_towar_edycja;
    Sasiad<TMagazyn> m_magazyn;
};
