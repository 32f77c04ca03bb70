// The composition root (see Okna.h).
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
#include "platform/Guard.h"
#include "shell/OknoGl.h"
#include "taxrecords/Ewidencjefrm.h"
#include "taxrecords/PodatkowaKsiega_Edycjafrm.h"
#include "taxrecords/PodatkowaKsiegafrm.h"

#include <QDir>
#include <QScreen>
#include <QTimer>

Okna::Okna(const QString &folderProgramu, Dialogs &dialogs, ReportUi &reportUi)
    : m_dialogs(dialogs), m_raporty(m_baza, dialogs, reportUi)
{
    // One program per data folder: a second copy is refused before it touches anything. A
    // folder that cannot be made or written is the main window's to report.
    const QString dane = QDir(folderProgramu).filePath(QStringLiteral("Dane"));
    QDir().mkpath(dane);
    m_blokada.zajmij(dane);
    // A handler's error is shown in this service's error box.
    Guard::setErrorBox(&dialogs);

    // The main window opens the connection and lays out the data folder.
    AOknoGl = new TAOknoGl(folderProgramu, m_baza, dialogs, m_raporty);
    const QString sciezka_tabela_faktur = AOknoGl->sciezka_tabela_faktur;
    Ustawienia = new TUstawienia(m_baza, dialogs, m_raporty, sciezka_tabela_faktur);
    Kontrahenci = new TKontrahenci(m_baza, dialogs);
    Towary = new TTowary(m_baza, dialogs);
    ListaFaktur = new TListaFaktur({m_baza, dialogs, AOknoGl->konfiguracja, sciezka_tabela_faktur,
                                    AOknoGl->sciezka_dane, AOknoGl->frxReport1});
    Faktura = new TFaktura(m_baza, dialogs);
    WyborKontrahenta = new TWyborKontrahenta(m_baza);
    WyborTowaru = new TWyborTowaru(m_baza, dialogs);
    Ewidencje = new TEwidencje(m_baza, m_raporty, AOknoGl->sciezka_dane);
    Oprogramie = new TOprogramie;
    Magazyn = new TMagazyn(m_baza, dialogs, m_raporty, AOknoGl->sciezka_dane);
    ZmianaStanuMag = new TZmianaStanuMag(m_baza, dialogs);
    Faktura_Edycja_Towaru = new TFaktura_Edycja_Towaru(m_baza, dialogs);
    ExportDanych = new TExportDanych(m_baza, dialogs);
    AutomatycznaFSFull = new TAutomatycznaFSFull(dialogs);
    Towar_Edycja = new TTowar_Edycja(m_baza, dialogs);
    TAOknoGl *glowne = AOknoGl;
    Kontrahent_Edycja = new TKontrahent_Edycja(
        m_baza, dialogs, [glowne](const QString &kod) { return glowne->Miasto_z_kodu(kod); });
    PodatkowaKsiega = new TPodatkowaKsiega(m_baza, dialogs, AOknoGl->sciezka_dane, AOknoGl->frxReport1);
    PodatkowaKsiega_Edycja = new TPodatkowaKsiega_Edycja(m_baza, dialogs);
    polacz();

    // The start-up work that needs every window runs once the message loop turns.
    AOknoGl->AutoRun->start();
}

void Okna::polacz()
{
    TAOknoGl::Moduly moduly;
    moduly.Ustawienia = Ustawienia;
    moduly.Kontrahenci = Kontrahenci;
    moduly.Towary = Towary;
    moduly.Magazyn = Magazyn;
    moduly.ListaFaktur = ListaFaktur;
    moduly.Ewidencje = Ewidencje;
    moduly.PodatkowaKsiega = PodatkowaKsiega;
    moduly.Oprogramie = Oprogramie;
    moduly.ExportDanych = ExportDanych;
    moduly.Towar_Edycja = Towar_Edycja;
    moduly.Faktura_Edycja_Towaru = Faktura_Edycja_Towaru;
    AOknoGl->polacz(moduly);
    TAOknoGl *glowne = AOknoGl;
    Faktura->polacz({ListaFaktur, Ustawienia, WyborKontrahenta, Faktura_Edycja_Towaru, WyborTowaru,
                     [glowne] { return glowne->pracownik; }});
    Faktura_Edycja_Towaru->polacz(Faktura);
    ListaFaktur->polacz(Faktura, Ustawienia, PodatkowaKsiega_Edycja, AutomatycznaFSFull);
    PodatkowaKsiega->polacz(PodatkowaKsiega_Edycja);
    WyborKontrahenta->polacz(Faktura);
    WyborKontrahenta->polacz(Kontrahent_Edycja);
    Kontrahenci->polacz(Kontrahent_Edycja);
    Kontrahent_Edycja->polacz(Kontrahenci, WyborKontrahenta);
    Towary->polacz(Towar_Edycja, Magazyn);
    Towar_Edycja->polacz(Towary, WyborTowaru);
    WyborTowaru->polacz(Faktura, Towar_Edycja, Magazyn);
    Magazyn->polacz(Towary, ZmianaStanuMag);
    ZmianaStanuMag->polacz(Magazyn);
    AutomatycznaFSFull->polacz(ListaFaktur, Faktura, WyborTowaru);

    // What the settings change elsewhere.
    QObject::connect(Ustawienia, &TUstawienia::pracownikZapisany, AOknoGl,
                     &TAOknoGl::pokazPracownika);
    QObject::connect(Ustawienia, &TUstawienia::trybProjektowaniaZmieniony, AOknoGl,
                     &TAOknoGl::pokazTrybProjektowania);
    QObject::connect(Ustawienia, &TUstawienia::usuwanieFakturZmienione, ListaFaktur,
                     &TListaFaktur::pozwolUsuwanieFaktur);
    QObject::connect(Ustawienia, &TUstawienia::przywroconoDomyslneTabele, AOknoGl,
                     [glowne] { glowne->czyszczenie_ustawien = true; });
}

QList<QWidget *> Okna::wszystkie() const
{
    return {AOknoGl,          Ustawienia,   Kontrahenci,           Towary,
            ListaFaktur,      Faktura,      WyborKontrahenta,      WyborTowaru,
            Ewidencje,        Oprogramie,   Magazyn,               ZmianaStanuMag,
            Faktura_Edycja_Towaru, ExportDanych, AutomatycznaFSFull, Towar_Edycja,
            Kontrahent_Edycja, PodatkowaKsiega, PodatkowaKsiega_Edycja};
}

void Okna::pokazOknoGlowne()
{
    // Without a window manager "maximised" means nothing: take the screen's work area.
    if (QScreen *screen = AOknoGl->screen())
        AOknoGl->setGeometry(screen->availableGeometry());
    AOknoGl->showMaximized();
}

Okna::~Okna()
{
    // The reverse order of creation: a window may still use a peer while it goes.
    const QList<QWidget *> okna = wszystkie();
    for (auto it = okna.crbegin(); it != okna.crend(); ++it)
        delete *it;
    if (Guard::errorBox() == &m_dialogs)
        Guard::setErrorBox(nullptr);
}
