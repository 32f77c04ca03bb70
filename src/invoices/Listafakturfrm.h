// The invoice list window TListaFaktur, caption "Talvena - Lista Faktur". For now it
// holds the invoice grid with its design columns and column layout file, the window size
// kept in the configuration file, and the delete item that the settings switch shows.
#pragma once

#include "platform/ModuleWindow.h"

class DataGrid;
class Konfiguracja;
class QAction;
class QMenu;

class TListaFaktur : public ModuleWindow
{
    Q_OBJECT
public:
    // The window's size goes to `konfiguracja`; the grid's columns are read from
    // `sciezka_tabela_faktur` when that file exists.
    TListaFaktur(Konfiguracja &konfiguracja, const QString &sciezka_tabela_faktur,
                 QWidget *parent = nullptr);

    DataGrid *DBGrid1 = nullptr;
    QMenu *PopupMenuListyFaktur = nullptr;
    // "Usuń fakturę z bazy danych programu": hidden unless the settings allow deleting.
    QAction *Usufakturzbazydanychprogramu1 = nullptr;

    // Starts a new sales or purchase invoice ("dodaj fakturę Sprzedaży", "dodaj fakturę
    // Zakupu").
    void nowaFakturaSprzedazy() { BitBtn1Click(); }
    void nowaFakturaZakupu() { BitBtn2Click(); }
    // Shows or hides the delete item.
    void pozwolUsuwanieFaktur(bool pozwol);
    // Writes the grid's current columns to the layout file.
    void zapiszUkladTabeli(const QString &sciezka);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void FormHide() override;

private:
    void FormCreate(const QString &sciezka_tabela_faktur);
    void BitBtn1Click() {}
    void BitBtn2Click() {}

    Konfiguracja &m_konfiguracja;
};
