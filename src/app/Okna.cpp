// Creation of the program's windows (see Okna.h).
#include "Okna.h"

#include "admin/ExportDanychfrm.h"
#include "admin/Oprogramiefrm.h"
#include "admin/Ustawieniafrm.h"
#include "contractors/Kontrahencifrm.h"
#include "contractors/Kontrahent_Edycjafrm.h"
#include "contractors/WyborKontrahentafrm.h"
#include "goods/Magazynfrm.h"
#include "goods/Towar_Edycjafrm.h"
#include "goods/Towaryfrm.h"
#include "goods/WyborTowarufrm.h"
#include "goods/ZmianaStanuMagfrm.h"
#include "invoices/AutomatycznaFSFullfrm.h"
#include "invoices/Faktura_Edycja_Towarufrm.h"
#include "invoices/Fakturafrm.h"
#include "invoices/Listafakturfrm.h"
#include "shell/OknoGl.h"
#include "taxrecords/Ewidencjefrm.h"
#include "taxrecords/PodatkowaKsiega_Edycjafrm.h"
#include "taxrecords/PodatkowaKsiegafrm.h"

#include <QAction>
#include <QScreen>
#include <QTimer>

TAOknoGl *AOknoGl = nullptr;
TUstawienia *Ustawienia = nullptr;
TKontrahenci *Kontrahenci = nullptr;
TTowary *Towary = nullptr;
TListaFaktur *ListaFaktur = nullptr;
TFaktura *Faktura = nullptr;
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

void utworzOkna(const QString &folderProgramu)
{
    AOknoGl = new TAOknoGl(folderProgramu);
    Ustawienia = new TUstawienia;
    Kontrahenci = new TKontrahenci;
    Towary = new TTowary;
    ListaFaktur = new TListaFaktur;
    Faktura = new TFaktura;
    WyborKontrahenta = new TWyborKontrahenta;
    WyborTowaru = new TWyborTowaru;
    Ewidencje = new TEwidencje;
    Oprogramie = new TOprogramie;
    Magazyn = new TMagazyn;
    ZmianaStanuMag = new TZmianaStanuMag;
    Faktura_Edycja_Towaru = new TFaktura_Edycja_Towaru;
    ExportDanych = new TExportDanych;
    AutomatycznaFSFull = new TAutomatycznaFSFull;
    Towar_Edycja = new TTowar_Edycja;
    Kontrahent_Edycja = new TKontrahent_Edycja;
    PodatkowaKsiega = new TPodatkowaKsiega;
    PodatkowaKsiega_Edycja = new TPodatkowaKsiega_Edycja;

    Ustawienia->setMenuItem(AOknoGl->Ustawieniaprogramu1);
    Kontrahenci->setMenuItem(AOknoGl->BazaKontrahentow1);
    Towary->setMenuItem(AOknoGl->BazaTowarowiUslug1);
    Magazyn->setMenuItem(AOknoGl->Magazyn1);
    ListaFaktur->setMenuItem(AOknoGl->BazaFaktur1);
    Ewidencje->setMenuItem(AOknoGl->EwidencjeVAT1);
    PodatkowaKsiega->setMenuItem(AOknoGl->PodatkowaKsiega1);
    Oprogramie->setMenuItem(AOknoGl->Oprogramie1);

    // The start-up work that needs every window runs once the message loop turns.
    AOknoGl->AutoRun->start();
}

QList<QWidget *> wszystkieOkna()
{
    return {AOknoGl, Ustawienia, Kontrahenci, Towary, ListaFaktur, Faktura, WyborKontrahenta, WyborTowaru, Ewidencje, Oprogramie, Magazyn, ZmianaStanuMag, Faktura_Edycja_Towaru, ExportDanych, AutomatycznaFSFull, Towar_Edycja, Kontrahent_Edycja, PodatkowaKsiega, PodatkowaKsiega_Edycja};
}

void pokazOknoGlowne()
{
    // Without a window manager "maximised" means nothing: take the screen's work area.
    if (QScreen *screen = AOknoGl->screen())
        AOknoGl->setGeometry(screen->availableGeometry());
    AOknoGl->showMaximized();
}

template<typename T>
static void usun(T *&okno)
{
    delete okno;
    okno = nullptr;
}

void zniszczOkna()
{
    usun(PodatkowaKsiega_Edycja);
    usun(PodatkowaKsiega);
    usun(Kontrahent_Edycja);
    usun(Towar_Edycja);
    usun(AutomatycznaFSFull);
    usun(ExportDanych);
    usun(Faktura_Edycja_Towaru);
    usun(ZmianaStanuMag);
    usun(Magazyn);
    usun(Oprogramie);
    usun(Ewidencje);
    usun(WyborTowaru);
    usun(WyborKontrahenta);
    usun(Faktura);
    usun(ListaFaktur);
    usun(Towary);
    usun(Kontrahenci);
    usun(Ustawienia);
    usun(AOknoGl);
}
