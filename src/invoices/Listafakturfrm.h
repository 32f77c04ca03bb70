// The invoice list window TListaFaktur, caption "Talvena - Lista Faktur". For now it
// holds the invoice grid with its design columns and column layout file, the window size
// kept in the configuration file, and the delete item that the settings switch shows.
#pragma once

#include "platform/ModuleWindow.h"

class DataGrid;
class QAction;
class QMenu;

class TListaFaktur : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TListaFaktur(QWidget *parent = nullptr);

    DataGrid *DBGrid1 = nullptr;
    QMenu *PopupMenuListyFaktur = nullptr;
    // "Usuń fakturę z bazy danych programu": hidden unless the settings allow deleting.
    QAction *Usufakturzbazydanychprogramu1 = nullptr;

    // "dodaj fakturę Sprzedaży", "dodaj fakturę Zakupu"
    void BitBtn1Click() {}
    void BitBtn2Click() {}

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate();
};
