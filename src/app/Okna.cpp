// The composition root (see Okna.h).
#include "Okna.h"

#include "ExportDanychfrm.h"
#include "Oprogramiefrm.h"
#include "Ustawieniafrm.h"
#include "Kontrahencifrm.h"
#include "Kontrahent_Edycjafrm.h"
#include "WyborKontrahentafrm.h"
#include "Magazynfrm.h"
#include "Towar_Edycjafrm.h"
#include "Towaryfrm.h"
#include "WyborTowarufrm.h"
#include "ZmianaStanuMagfrm.h"
#include "FakturaZaliczkowafrm.h"
#include "AutomatycznaFSFullfrm.h"
#include "Faktura_Edycja_Towarufrm.h"
#include "Fakturafrm.h"
#include "Listafakturfrm.h"
#include "Guard.h"
#include "Pracownik.h"
#include "OknoGl.h"
#include "Ewidencjefrm.h"
#include "PodatkowaKsiega_Edycjafrm.h"
#include "PodatkowaKsiegafrm.h"

#include <QDir>
#include <QScreen>
#include <QTimer>
#include <QWindow>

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
    Ustawienia->ustawKonfiguracje(&AOknoGl->konfiguracja);
    Kontrahenci = new TKontrahenci(m_baza, dialogs);
    Towary = new TTowary(m_baza, dialogs);
    ListaFaktur = new TListaFaktur({m_baza, dialogs, AOknoGl->konfiguracja, sciezka_tabela_faktur,
                                    AOknoGl->sciezka_dane, AOknoGl->frxReport1});
    Faktura = new TFaktura(m_baza, dialogs);
    FakturaZaliczkowa = new TFakturaZaliczkowa(m_baza, dialogs);
    WyborKontrahenta = new TWyborKontrahenta(m_baza);
    WyborTowaru = new TWyborTowaru(m_baza, dialogs);
    Ewidencje = new TEwidencje(m_baza, dialogs, m_raporty, AOknoGl->sciezka_dane);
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
    Ustawienia->ustawMiastoZKodu([glowne](const QString &kod) { return glowne->Miasto_z_kodu(kod); });
    PodatkowaKsiega = new TPodatkowaKsiega(m_baza, dialogs, AOknoGl->sciezka_dane, AOknoGl->frxReport1);
    PodatkowaKsiega_Edycja = new TPodatkowaKsiega_Edycja(m_baza, dialogs);
    polacz();
    // The main window owns the others (each is its transient window): they stay above it
    // and never vanish behind it. They are no children of it, so each keeps its own Tab
    // chain.
    AOknoGl->winId();
    for (QWidget *okno : wszystkie()) {
        if (okno == AOknoGl)
            continue;
        okno->winId();
        okno->windowHandle()->setTransientParent(AOknoGl->windowHandle());
    }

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
    TListaFaktur *lista = ListaFaktur;
    TTowary *towary = Towary;
    TKontrahenci *kontrahenci = Kontrahenci;
    moduly.nowaFakturaSprzedazy = [lista] { lista->nowaFakturaSprzedazy(); };
    moduly.nowaFakturaZakupu = [lista] { lista->nowaFakturaZakupu(); };
    moduly.nowyTowar = [towary] { towary->dodajTowar(); };
    moduly.nowyKontrahent = [kontrahenci] { kontrahenci->dodajKontrahenta(); };
    moduly.zapiszUkladTabeli = [lista](const QString &plik) { lista->zapiszUkladTabeli(plik); };
    // The rates and units the editors offer are the settings' tables (the company and
    // employee data sets open with them and stay open for reports and numbering).
    moduly.wczytajListyPomocnicze = [this] {
        Ustawienia->otworzDaneStale();
        const QStringList stawki = Ustawienia->stawki();
        Towar_Edycja->odswiezListy(stawki, Ustawienia->jednostki());
        Faktura_Edycja_Towaru->odswiezStawki(stawki);
    };
    AOknoGl->polacz(moduly);
    TAOknoGl *glowne = AOknoGl;
    // A sales invoice is signed by the employee stored at the moment of its save.
    Database *baza = &m_baza;
    TFaktura *faktura = Faktura;
    TWyborKontrahenta *wyborKontrahenta = WyborKontrahenta;
    TWyborTowaru *wyborTowaru = WyborTowaru;
    TFaktura::Peers peers;
    peers.zmiany = &m_zmiany;
    peers.wybierzKontrahenta = [wyborKontrahenta](const QString &strona) { wyborKontrahenta->pokaz(strona); };
    peers.Faktura_Edycja_Towaru = Faktura_Edycja_Towaru;
    peers.wybierzTowar = [wyborTowaru] { wyborTowaru->pokaz(QStringLiteral("1")); };
    peers.WyborTowaru = WyborTowaru;
    peers.pracownik = [baza] { return Pracownik::biezacy(*baza).nazwiskoImie(); };
    Faktura->polacz(peers);
    // The contractor picker's choice fills the editor.
    QObject::connect(WyborKontrahenta, &TWyborKontrahenta::sprzedajacyWybrany, Faktura,
                     [faktura](const StronaFaktury &s) { faktura->wpiszSprzedajacego(s); });
    QObject::connect(WyborKontrahenta, &TWyborKontrahenta::kupujacyWybrany, Faktura,
                     [faktura](const StronaFaktury &s) { faktura->wpiszKupujacego(s); });
    QObject::connect(WyborKontrahenta, &TWyborKontrahenta::miejsceWystawieniaWybrane, Faktura,
                     [faktura](const QString &m) { faktura->wpiszMiejsceWystawienia(m); });
    Faktura_Edycja_Towaru->polacz(Faktura);
    TPodatkowaKsiega_Edycja *ksiega = PodatkowaKsiega_Edycja;
    ListaFaktur->polacz(Faktura, [ksiega](qint64 id) { ksiega->Dodaj_fakture(id); }, AutomatycznaFSFull);
    FakturaZaliczkowa->polacz(&m_zmiany, peers.pracownik);
    ListaFaktur->polaczZaliczki(FakturaZaliczkowa);
    PodatkowaKsiega->polacz(PodatkowaKsiega_Edycja);
    PodatkowaKsiega_Edycja->polacz(&m_zmiany);
    WyborKontrahenta->polacz(Kontrahent_Edycja);
    Kontrahenci->polacz(Kontrahent_Edycja);
    Kontrahent_Edycja->polacz(&m_zmiany);
    Towary->polacz(Towar_Edycja, Magazyn);
    Towar_Edycja->polacz(&m_zmiany);
    WyborTowaru->polacz({[faktura] { return faktura->typFaktury(); }, [faktura] { return faktura->kluczPozycji(); },
                         [faktura] { faktura->odswiezPozycje(); }, [faktura] { return faktura->metoda(); }},
                        Towar_Edycja, Magazyn);
    Magazyn->polacz(Towary, ZmianaStanuMag);
    ZmianaStanuMag->polacz(&m_zmiany);
    // The automatic invoice starts a new sales invoice of its own and fills it through the
    // goods picker.
    AutomatycznaFSFull->polacz(
        [lista, faktura] {
            faktura->porzucNowa();
            lista->nowaFakturaSprzedazy();
            faktura->dodajTowar();
        },
        [faktura] { faktura->odswiezPozycje(); }, WyborTowaru,
        [faktura] { return faktura->isVisible() ? faktura->kluczPozycji() : qint64(0); });

    // What the settings change elsewhere.
    QObject::connect(Ustawienia, &TUstawienia::pracownikZapisany, AOknoGl,
                     &TAOknoGl::pokazPracownika);
    QObject::connect(Ustawienia, &TUstawienia::trybProjektowaniaZmieniony, AOknoGl,
                     &TAOknoGl::pokazTrybProjektowania);
    QObject::connect(Ustawienia, &TUstawienia::usuwanieFakturZmienione, ListaFaktur,
                     &TListaFaktur::pozwolUsuwanieFaktur);
    QObject::connect(Ustawienia, &TUstawienia::przywroconoDomyslneTabele, AOknoGl,
                     [glowne] { glowne->czyszczenie_ustawien = true; });
    QObject::connect(Ustawienia, &TUstawienia::listyZmienione, &m_zmiany, &Zmiany::listyZmienione);

    // Who shows what a change touches refreshes itself.
    QObject::connect(&m_zmiany, &Zmiany::fakturyZmienione, ListaFaktur, [lista] { lista->odswiez(); });
    // An invoice posted to the book shows its mark "w Księdze".
    QObject::connect(&m_zmiany, &Zmiany::ksiegaZmieniona, ListaFaktur, [lista] { lista->odswiez(); });
    TUstawienia *ustawienia = Ustawienia;
    QObject::connect(&m_zmiany, &Zmiany::firmaZmieniona, Ustawienia, [ustawienia] { ustawienia->odswiezFirme(); });
    QObject::connect(&m_zmiany, &Zmiany::listyZmienione, AOknoGl,
                     [glowne] { Guard::run([glowne] { glowne->Wczytaj_listy_pomocnicze(); }); });
    // A saved item or contractor is found in the lists and pickers on the screen; a stock
    // level set by hand shows in the warehouse.
    QObject::connect(&m_zmiany, &Zmiany::towaryZmienione, Towary, [towary](const QString &nazwa) {
        if (towary->isVisible())
            towary->szukaj(nazwa);
    });
    QObject::connect(&m_zmiany, &Zmiany::towaryZmienione, WyborTowaru, [wyborTowaru](const QString &nazwa) {
        if (wyborTowaru->isVisible())
            wyborTowaru->szukaj(nazwa);
    });
    QObject::connect(&m_zmiany, &Zmiany::kontrahenciZmienieni, Kontrahenci, [kontrahenci](const QString &nazwa) {
        if (kontrahenci->isVisible())
            kontrahenci->szukaj(nazwa);
    });
    QObject::connect(&m_zmiany, &Zmiany::kontrahenciZmienieni, WyborKontrahenta,
                     [wyborKontrahenta](const QString &nazwa) {
                         if (wyborKontrahenta->isVisible())
                             wyborKontrahenta->szukaj(nazwa);
                     });
    TMagazyn *magazyn = Magazyn;
    QObject::connect(&m_zmiany, &Zmiany::stanyZmienione, Magazyn, [magazyn] { magazyn->odswiez(); });
}

QList<QWidget *> Okna::wszystkie() const
{
    return {AOknoGl,          Ustawienia,   Kontrahenci,           Towary,
            ListaFaktur,      Faktura,      WyborKontrahenta,      WyborTowaru,
            Ewidencje,        Oprogramie,   Magazyn,               ZmianaStanuMag,
            Faktura_Edycja_Towaru, ExportDanych, AutomatycznaFSFull, Towar_Edycja,
            Kontrahent_Edycja, PodatkowaKsiega, PodatkowaKsiega_Edycja, FakturaZaliczkowa};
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
