// The contractor picker TWyborKontrahenta, caption "Talvena - Wybór Kontrahenta": finds
// contractors by a fragment of the name or the beginning of the tax number and writes the
// chosen one into the invoice editor's seller or buyer fields; a seller also brings the
// place of issue of its latest invoice. It can start the contractor editor on a new
// contractor. Its list stays open with the last search's result between uses.
#pragma once

#include "Query.h"
#include "ModuleWindow.h"
#include "Sasiad.h"
#include "Rekordy.h"
#include "StronaFaktury.h"

#include <memory>

class DataGrid;
class Database;
class QLineEdit;
class QPushButton;
class TKontrahent_Edycja;

class TWyborKontrahenta : public ModuleWindow
{
    Q_OBJECT

signals:
    // The choice, for the side the picker was shown for; the composition root passes it
    // to the invoice editor.
    void sprzedajacyWybrany(const StronaFaktury &strona);
    void kupujacyWybrany(const StronaFaktury &strona);
    // The place of issue of the chosen seller's latest invoice.
    void miejsceWystawieniaWybrane(const QString &miejsce);

public:
    explicit TWyborKontrahenta(Database &db, QWidget *parent = nullptr);

    // Peers, each made when first used.
    void polacz(Sasiad<TKontrahent_Edycja> kontrahent_Edycja) { m_edycja = std::move(kontrahent_Edycja); }

    // Shows the picker for one side of the invoice: its choice fills the seller or the buyer.
    void pokaz(KtoraStrona strona);
    // Puts the text into the search box and runs the search (the contractor editor does so
    // after saving a contractor started from here).
    void szukaj(const QString &tekst);

    KtoraStrona typ = KtoraStrona::Kupujacy;

    // Controls
    QLineEdit *Edit1 = nullptr;     // search box
    QPushButton *Button1 = nullptr; // "Szukaj"
    QPushButton *Button2 = nullptr; // "dodaj nowego Kontrahenta"
    DataGrid *DBGrid1 = nullptr;
    QPushButton *Button3 = nullptr; // "Wstaw do faktury"

    // The picker's list, filled by the contractors' records: closed until the first search.
    Query ADOQuery1;

private:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    // The row chosen in the grid, -1 when none is listed or selected.
    int wybranyWiersz() const;

    std::unique_ptr<Rekordy> m_rekordy;
    Sasiad<TKontrahent_Edycja> m_edycja;
};
