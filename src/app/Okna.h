// The composition root: the program's windows, one instance of each, created once in
// their fixed order (the main window first), each handed what it uses (the connection,
// the configuration file, the data folder, the dialog service, the report service and the
// peer windows it talks to), and destroyed in the reverse order. No window includes this
// header; the program's start and the tests build the windows through it.
#pragma once

#include "BlokadaFolderu.h"
#include "Database.h"
#include "ReportService.h"
#include "Zmiany.h"

#include <QList>
#include <QString>

class Dialogs;
class QWidget;

class TAOknoGl;
class TUstawienia;
class TKontrahenci;
class TTowary;
class TListaFaktur;
class TFaktura;
class TFakturaZaliczkowa;
class TWyborKontrahenta;
class TWyborTowaru;
class TEwidencje;
class TOprogramie;
class TMagazyn;
class TZmianaStanuMag;
class TFaktura_Edycja_Towaru;
class TExportDanych;
class TAutomatycznaFSFull;
class TTowar_Edycja;
class TKontrahent_Edycja;
class TPodatkowaKsiega;
class TPodatkowaKsiega_Edycja;

// The program's windows by their names.
struct OknaProgramu
{
    TAOknoGl *AOknoGl = nullptr;
    TUstawienia *Ustawienia = nullptr;
    TKontrahenci *Kontrahenci = nullptr;
    TTowary *Towary = nullptr;
    TListaFaktur *ListaFaktur = nullptr;
    TFaktura *Faktura = nullptr;
    TFakturaZaliczkowa *FakturaZaliczkowa = nullptr;
    TWyborKontrahenta *WyborKontrahenta = nullptr;
    TWyborTowaru *WyborTowaru = nullptr;
    TEwidencje *Ewidencje = nullptr;
    TOprogramie *Oprogramie = nullptr;
    TMagazyn *Magazyn = nullptr;
    TZmianaStanuMag *ZmianaStanuMag = nullptr;
    TFaktura_Edycja_Towaru *Faktura_Edycja_Towaru = nullptr;
    TExportDanych *ExportDanych = nullptr;
    TAutomatycznaFSFull *AutomatycznaFSFull = nullptr;
    TTowar_Edycja *Towar_Edycja = nullptr;
    TKontrahent_Edycja *Kontrahent_Edycja = nullptr;
    TPodatkowaKsiega *PodatkowaKsiega = nullptr;
    TPodatkowaKsiega_Edycja *PodatkowaKsiega_Edycja = nullptr;
};

class Okna : public OknaProgramu
{
public:
    // folderProgramu: the folder of the program file; the data folder "Dane" stands in it.
    // dialogs and reportUi outlive the windows. The data folder is locked for the whole
    // life of the windows: while another program works on it, Error says so
    // (BlokadaFolderu::komunikat) and no window is made.
    Okna(const QString &folderProgramu, Dialogs &dialogs, ReportUi &reportUi);
    ~Okna();
    Okna(const Okna &) = delete;
    Okna &operator=(const Okna &) = delete;

    // Shows the main window maximised.
    void pokazOknoGlowne();
    // All windows in the order of their creation, the main window first.
    QList<QWidget *> wszystkie() const;

    Database &baza() { return m_baza; }
    ReportService &raporty() { return m_raporty; }
    Zmiany &zmiany() { return m_zmiany; }

private:
    void polacz();

    Dialogs &m_dialogs;
    BlokadaFolderu m_blokada; // let go of after the connection is closed
    Database m_baza;
    ReportService m_raporty;
    Zmiany m_zmiany;
};
