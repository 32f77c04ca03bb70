// The contractor list TKontrahenci, caption "Talvena - Baza Kontrahentów": lists the rows
// of Kontraheci, searches them by a fragment of the name, sorts them by a clicked column
// title (the direction alternates on every click), opens one in the contractor editor to
// view or edit, starts the editor on a new contractor and deletes a contractor.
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
class TKontrahent_Edycja;

class TKontrahenci : public ModuleWindow
{
    Q_OBJECT
public:
    TKontrahenci(Database &db, Dialogs &dialogs, QWidget *parent = nullptr);

    // Peers, each made when first used.
    void polacz(Sasiad<TKontrahent_Edycja> kontrahent_Edycja) { m_edycja = std::move(kontrahent_Edycja); }

    // Opens the contractor editor on a new contractor (the list's "dodaj nowego
    // Kontrahenta").
    void dodajKontrahenta() { dodajnowegoKontrahenta1Click(); }
    // Puts the text into the search box and runs the search (the editor does so after a
    // save, with the saved name).
    void szukaj(const QString &tekst);
    // Opens the current row in the editor in view mode.
    void Wyswietl_jednego_kontrahenta();

    // State
    QString kolumna_sortowania = QStringLiteral("Nazwa"); // a column of the grid
    bool malejaco = false;                                // the next listing's direction
    QString szukanie;                                     // a part of the name; empty: all

    // Controls
    QLineEdit *Edit1 = nullptr;     // search box
    QPushButton *Button1 = nullptr; // "szukaj"
    QPushButton *Button2 = nullptr; // "dodaj nowego Kontrahenta"
    DataGrid *DBGrid1 = nullptr;
    QLabel *Label2 = nullptr; // "Kontrahentów: " + rows
    QAction *podgldedycjaKontrahenta1 = nullptr;
    QAction *dodajnowegoKontrahenta1 = nullptr;
    QAction *usuKontrahentazbazy1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *podgldedycjaKontrahenta2 = nullptr;
    QAction *dodajnowegoKontrahenta2 = nullptr;

    // The list, filled by the contractors' records.
    Query ADOQuery1;

protected:
    void FormShow() override;
    void FormHide() override;

private:
    void Button1Click();
    void DBGrid1TitleClick(const QString &pole);
    void DBGrid1CellClick();
    void dodajnowegoKontrahenta1Click();
    void usuKontrahentazbazy1Click();
    // Lists the contractors of the search in the order chosen and counts the rows.
    void otworzListe();

    std::unique_ptr<Rekordy> m_rekordy;
    Dialogs &m_dialogs;
    Sasiad<TKontrahent_Edycja> m_edycja;
};
