// The program's windows: one instance of each, created once at start in a fixed order
// (the main window first) and reachable from every other through these pointers.
#pragma once

#include <QList>
#include <QString>

class QWidget;

class TAOknoGl;
class TUstawienia;
class TKontrahenci;
class TTowary;
class TListaFaktur;
class TFaktura;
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

extern TAOknoGl *AOknoGl;
extern TUstawienia *Ustawienia;
extern TKontrahenci *Kontrahenci;
extern TTowary *Towary;
extern TListaFaktur *ListaFaktur;
extern TFaktura *Faktura;
extern TWyborKontrahenta *WyborKontrahenta;
extern TWyborTowaru *WyborTowaru;
extern TEwidencje *Ewidencje;
extern TOprogramie *Oprogramie;
extern TMagazyn *Magazyn;
extern TZmianaStanuMag *ZmianaStanuMag;
extern TFaktura_Edycja_Towaru *Faktura_Edycja_Towaru;
extern TExportDanych *ExportDanych;
extern TAutomatycznaFSFull *AutomatycznaFSFull;
extern TTowar_Edycja *Towar_Edycja;
extern TKontrahent_Edycja *Kontrahent_Edycja;
extern TPodatkowaKsiega *PodatkowaKsiega;
extern TPodatkowaKsiega_Edycja *PodatkowaKsiega_Edycja;

// Creates all windows for the program folder (the data folder "Dane" stands in it), in
// their order, and links each module window to its main-menu item.
void utworzOkna(const QString &folderProgramu);
// Shows the main window maximised.
void pokazOknoGlowne();
// All windows in the order of their creation, the main window first.
QList<QWidget *> wszystkieOkna();
// Destroys the windows in the reverse order; the pointers become null.
void zniszczOkna();
