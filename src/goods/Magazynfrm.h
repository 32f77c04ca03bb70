// The warehouse TMagazyn, caption "Talvena - Magazyn": the stock level of every item with a
// stock record (the stored query Stan_Magazynu), searched by name, filtered to the items
// in stock, sorted by a clicked column. From it a level is set to a counted value (in
// TZmianaStanuMag), the negative levels are zeroed, an item is found in the goods list, and
// the stock report or the stocktaking sheet is printed.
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
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class Raport;
class ReportService;
class TTowary;
class TZmianaStanuMag;

class TMagazyn : public ModuleWindow
{
    Q_OBJECT
public:
    // sciezka_dane: the data folder, where the report templates are.
    TMagazyn(Database &db, Dialogs &dialogs, ReportService &raporty, const QString &sciezka_dane,
             QWidget *parent = nullptr);

    // Peers, each made when first used.
    void polacz(Sasiad<TTowary> towary, Sasiad<TZmianaStanuMag> zmianaStanu);

    // Shows the window searched by an item's name (the goods list and the picker).
    void pokazTowar(const QString &nazwa);
    // Reloads the list with its current search and order (after a level changed).
    void odswiez();

    // State
    QString kolumna = QStringLiteral("Stan"); // the column the list is ordered by
    bool malejaco = true;                     // and its direction
    bool nastepnyMalejaco = false;            // the direction of the next title click

    // Controls
    QLineEdit *Edit1 = nullptr; // search
    QPushButton *Button4 = nullptr; // "szukaj"
    QCheckBox *CheckBox1 = nullptr; // "Pokaż tylko towary dostępne w magazynie"
    QComboBox *ComboBox1 = nullptr; // the kind of report
    QPushButton *BitBtn3 = nullptr; // "przygotuj raport Magazynu"
    DataGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Wyzerujujemnestanymagazynowe1 = nullptr;
    Query ADOQuery1; // the list, also the report's data set "StanMagazynu"

    // Its own report object: the preview also loads, saves and edits templates.
    Raport *RaportStanuMagazynu = nullptr;

    // Handlers
    void Button4Click(); // search
    void CheckBox1Click();
    void DBGrid1TitleClick(const QString &pole);
    void BitBtn3Click();
    void Zmiestanmagazynowy1Click();
    void Wyzerujujemnestanymagazynowe1Click();
    void Znajdtowarwbazietowarw1Click();

protected:
    void FormShow() override;
    void FormHide() override;

private:
    // Sets the search (a part of the name, or only the levels other than 0); lists while
    // the window shows.
    void ustaw(const QString &nazwa, bool tylkoNiezerowe);
    void otworz();

    std::unique_ptr<Rekordy> m_rekordy;
    QString m_nazwa;
    bool m_tylkoNiezerowe = false;
    Dialogs &m_dialogs;
    QString m_sciezka_dane;
    Sasiad<TTowary> m_towary;
    Sasiad<TZmianaStanuMag> m_zmianaStanu;
};
