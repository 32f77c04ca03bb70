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
#include "Query.h"
#include "RachunekFaktury.h"
#include "Rekordy.h"

#include <QDir>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

// The units or the rates the settings' tables hold now (the rates in the order invoices
// show them: 23, 8, 5, 0 KR, zw, ...), for an editor made before or without the settings
// window.
QStringList listaUstawien(Database &baza, RekordyUstawien::Lista lista)
{
    Query dane(&baza);
    Rekordy::otworz(baza)->ustawienia().otworz(dane, lista);
    QStringList wartosci;
    const QString kolumna = RekordyUstawien::kolumna(lista);
    for (int i = 0; i < dane.recordCount(); ++i)
        wartosci << Field::text(dane.value(i, kolumna));
    if (lista == RekordyUstawien::Lista::Stawki)
        std::stable_sort(wartosci.begin(), wartosci.end(), [](const QString &a, const QString &b) {
            return RachunekFaktury::Stawka{a}.kolejnosc() < RachunekFaktury::Stawka{b}.kolejnosc();
        });
    return wartosci;
}

} // namespace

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

    // The main window opens the connection and lays out the data folder; the others are
    // made when first used.
    AOknoGl = new TAOknoGl(folderProgramu, m_baza, dialogs, m_raporty);
    AOknoGl->winId();
    przepisy();
    polaczGlowne();

    // The start-up work runs once the message loop turns.
    AOknoGl->AutoRun->start();
}

template <class T>
void Okna::przepis(Okno<T> &okno, std::function<T *()> utworz, std::function<void(T *)> polacz)
{
    okno.m_stan = std::make_shared<typename Okno<T>::Stan>();
    TAOknoGl *glowne = AOknoGl;
    okno.m_stan->utworz = [glowne, zrob = std::move(utworz)] {
        T *nowe = zrob();
        // The main window owns the others (each is its transient window): they stay above
        // it and never vanish behind it. They are no children of it, so each keeps its own
        // Tab chain.
        nowe->winId();
        nowe->windowHandle()->setTransientParent(glowne->windowHandle());
        return nowe;
    };
    okno.m_stan->polacz = std::move(polacz);
}

void Okna::przepisy()
{
    TAOknoGl *glowne = AOknoGl;
    Database *baza = &m_baza;
    Zmiany *zmiany = &m_zmiany;
    // A sales invoice is signed by the employee stored at the moment of its save.
    const std::function<QString()> pracownik = [baza] { return Pracownik::biezacy(*baza).nazwiskoImie(); };
    const auto miastoZKodu = [glowne](const QString &kod) { return glowne->Miasto_z_kodu(kod); };

    przepis<TUstawienia>(
        Ustawienia,
        [this, glowne] {
            return new TUstawienia(m_baza, m_dialogs, m_raporty, glowne->sciezka_tabela_faktur);
        },
        [this, glowne, zmiany, miastoZKodu](TUstawienia *u) {
            u->setMenuItem(glowne->Ustawieniaprogramu1);
            u->ustawKonfiguracje(&glowne->konfiguracja);
            u->ustawMiastoZKodu(miastoZKodu);
            // What the settings change elsewhere.
            QObject::connect(u, &TUstawienia::pracownikZapisany, glowne, &TAOknoGl::pokazPracownika);
            QObject::connect(u, &TUstawienia::trybProjektowaniaZmieniony, glowne, &TAOknoGl::pokazTrybProjektowania);
            QObject::connect(u, &TUstawienia::usuwanieFakturZmienione, u, [this](bool pozwol) {
                if (TListaFaktur *lista = ListaFaktur.jesliJest())
                    lista->pozwolUsuwanieFaktur(pozwol);
            });
            QObject::connect(u, &TUstawienia::przywroconoDomyslneTabele, glowne,
                             [glowne] { glowne->czyszczenie_ustawien = true; });
            QObject::connect(u, &TUstawienia::listyZmienione, zmiany, &Zmiany::listyZmienione);
            QObject::connect(zmiany, &Zmiany::firmaZmieniona, u, [u] { u->odswiezFirme(); });
            // The company and employee data sets open with the window and stay open.
            if (m_baza.isOpen())
                Guard::run([u] { u->otworzDaneStale(); });
        });

    przepis<TKontrahenci>(
        Kontrahenci, [this] { return new TKontrahenci(m_baza, m_dialogs); },
        [this, glowne, zmiany](TKontrahenci *k) {
            k->setMenuItem(glowne->BazaKontrahentow1);
            k->polacz(Kontrahent_Edycja);
            // A saved contractor is found in the list on the screen.
            QObject::connect(zmiany, &Zmiany::kontrahenciZmienieni, k, [k](const QString &nazwa) {
                if (k->isVisible())
                    k->szukaj(nazwa);
            });
        });

    przepis<TTowary>(
        Towary, [this] { return new TTowary(m_baza, m_dialogs); },
        [this, glowne, zmiany](TTowary *t) {
            t->setMenuItem(glowne->BazaTowarowiUslug1);
            t->polacz(Towar_Edycja, Magazyn);
            QObject::connect(zmiany, &Zmiany::towaryZmienione, t, [t](const QString &nazwa) {
                if (t->isVisible())
                    t->szukaj(nazwa);
            });
        });

    przepis<TListaFaktur>(
        ListaFaktur,
        [this, glowne] {
            return new TListaFaktur({m_baza, m_dialogs, glowne->konfiguracja, glowne->sciezka_tabela_faktur,
                                     glowne->sciezka_dane, glowne->frxReport1});
        },
        [this, glowne, zmiany](TListaFaktur *lista) {
            lista->setMenuItem(glowne->BazaFaktur1);
            // Posting to the book is the book entry editor's, made when first posted.
            lista->polacz(Faktura, [this](qint64 id) { PodatkowaKsiega_Edycja->Dodaj_fakture(id); },
                          AutomatycznaFSFull);
            lista->polaczZaliczki(FakturaZaliczkowa);
            // Deleting invoices as the settings allow it now (the settings window made).
            if (TUstawienia *u = Ustawienia.jesliJest())
                lista->pozwolUsuwanieFaktur(u->usuwanieFakturDozwolone());
            // A saved invoice shows; one posted to the book shows its mark "w Księdze".
            QObject::connect(zmiany, &Zmiany::fakturyZmienione, lista, [lista] { lista->odswiez(); });
            QObject::connect(zmiany, &Zmiany::ksiegaZmieniona, lista, [lista] { lista->odswiez(); });
            // Its size from the configuration file.
            Guard::run([glowne] { glowne->Wczytaj_konfiguracje(); });
        });

    przepis<TFaktura>(
        Faktura, [this] { return new TFaktura(m_baza, m_dialogs); },
        [this, zmiany, pracownik](TFaktura *f) {
            TFaktura::Peers peers;
            peers.zmiany = zmiany;
            peers.wybierzKontrahenta = [this](KtoraStrona strona) { WyborKontrahenta->pokaz(strona); };
            peers.Faktura_Edycja_Towaru = Faktura_Edycja_Towaru;
            peers.wybierzTowar = [this] { WyborTowaru->pokaz(); };
            peers.WyborTowaru = WyborTowaru;
            peers.pracownik = pracownik;
            f->polacz(peers);
        });

    przepis<TFakturaZaliczkowa>(
        FakturaZaliczkowa, [this] { return new TFakturaZaliczkowa(m_baza, m_dialogs); },
        [zmiany, pracownik](TFakturaZaliczkowa *z) { z->polacz(zmiany, pracownik); });

    przepis<TWyborKontrahenta>(
        WyborKontrahenta, [this] { return new TWyborKontrahenta(m_baza); },
        [this, zmiany](TWyborKontrahenta *w) {
            w->polacz(Kontrahent_Edycja);
            // The contractor picker's choice fills the invoice editor.
            QObject::connect(w, &TWyborKontrahenta::sprzedajacyWybrany, w,
                             [this](const StronaFaktury &s) { Faktura->wpiszSprzedajacego(s); });
            QObject::connect(w, &TWyborKontrahenta::kupujacyWybrany, w,
                             [this](const StronaFaktury &s) { Faktura->wpiszKupujacego(s); });
            QObject::connect(w, &TWyborKontrahenta::miejsceWystawieniaWybrane, w,
                             [this](const QString &m) { Faktura->wpiszMiejsceWystawienia(m); });
            QObject::connect(zmiany, &Zmiany::kontrahenciZmienieni, w, [w](const QString &nazwa) {
                if (w->isVisible())
                    w->szukaj(nazwa);
            });
        });

    przepis<TWyborTowaru>(
        WyborTowaru, [this] { return new TWyborTowaru(m_baza, m_dialogs); },
        [this, zmiany](TWyborTowaru *w) {
            // The goods picker writes into the invoice of the editor.
            w->polacz({[this] { return Faktura->typFaktury(); }, [this] { return Faktura->kluczPozycji(); },
                       [this] { Faktura->odswiezPozycje(); }, [this] { return Faktura->metoda(); }},
                      Towar_Edycja, Magazyn);
            QObject::connect(zmiany, &Zmiany::towaryZmienione, w, [w](const QString &nazwa) {
                if (w->isVisible())
                    w->szukaj(nazwa);
            });
        });

    przepis<TEwidencje>(
        Ewidencje, [this, glowne] { return new TEwidencje(m_baza, m_dialogs, m_raporty, glowne->sciezka_dane); },
        [glowne](TEwidencje *e) { e->setMenuItem(glowne->EwidencjeVAT1); });

    przepis<TOprogramie>(
        Oprogramie, [] { return new TOprogramie; },
        [glowne](TOprogramie *o) { o->setMenuItem(glowne->Oprogramie1); });

    przepis<TMagazyn>(
        Magazyn, [this, glowne] { return new TMagazyn(m_baza, m_dialogs, m_raporty, glowne->sciezka_dane); },
        [this, glowne, zmiany](TMagazyn *m) {
            m->setMenuItem(glowne->Magazyn1);
            m->polacz(Towary, ZmianaStanuMag);
            // A stock level set by hand shows in the warehouse.
            QObject::connect(zmiany, &Zmiany::stanyZmienione, m, [m] { m->odswiez(); });
        });

    przepis<TZmianaStanuMag>(
        ZmianaStanuMag, [this] { return new TZmianaStanuMag(m_baza, m_dialogs); },
        [zmiany](TZmianaStanuMag *z) { z->polacz(zmiany); });

    przepis<TFaktura_Edycja_Towaru>(
        Faktura_Edycja_Towaru, [this] { return new TFaktura_Edycja_Towaru(m_baza, m_dialogs); },
        [this, baza](TFaktura_Edycja_Towaru *e) {
            e->polacz(Faktura);
            // The rates the editor offers; a change of them reaches it through the lists.
            // Without a connection they stay empty (the start said why).
            if (baza->isOpen())
                Guard::run([e, baza] { e->odswiezStawki(listaUstawien(*baza, RekordyUstawien::Lista::Stawki)); });
        });

    przepis<TExportDanych>(
        ExportDanych, [this] { return new TExportDanych(m_baza, m_dialogs); }, [](TExportDanych *) {});

    przepis<TAutomatycznaFSFull>(
        AutomatycznaFSFull, [this] { return new TAutomatycznaFSFull(m_dialogs); },
        [this](TAutomatycznaFSFull *a) {
            // The automatic invoice starts a new sales invoice of its own and fills it
            // through the goods picker; it stops when the editor no longer holds it.
            a->polacz(
                [this] {
                    Faktura->porzucNowa();
                    ListaFaktur->nowaFakturaSprzedazy();
                    Faktura->dodajTowar();
                },
                [this] { Faktura->odswiezPozycje(); }, WyborTowaru,
                [this] {
                    TFaktura *faktura = Faktura.jesliJest();
                    return faktura && faktura->isVisible() ? faktura->kluczPozycji() : qint64(0);
                });
        });

    przepis<TTowar_Edycja>(
        Towar_Edycja, [this] { return new TTowar_Edycja(m_baza, m_dialogs); },
        [baza, zmiany](TTowar_Edycja *t) {
            t->polacz(zmiany);
            // The rates and units the editor offers; a change of them reaches it through
            // the lists. Without a connection they stay empty (the start said why).
            if (baza->isOpen())
                Guard::run([t, baza] {
                    t->odswiezListy(listaUstawien(*baza, RekordyUstawien::Lista::Stawki),
                                    listaUstawien(*baza, RekordyUstawien::Lista::Jednostki));
                });
        });

    przepis<TKontrahent_Edycja>(
        Kontrahent_Edycja, [this, miastoZKodu] { return new TKontrahent_Edycja(m_baza, m_dialogs, miastoZKodu); },
        [zmiany](TKontrahent_Edycja *k) { k->polacz(zmiany); });

    przepis<TPodatkowaKsiega>(
        PodatkowaKsiega,
        [this, glowne] {
            return new TPodatkowaKsiega(m_baza, m_dialogs, glowne->sciezka_dane, glowne->frxReport1);
        },
        [this, glowne](TPodatkowaKsiega *k) {
            k->setMenuItem(glowne->PodatkowaKsiega1);
            k->polacz(PodatkowaKsiega_Edycja);
        });

    przepis<TPodatkowaKsiega_Edycja>(
        PodatkowaKsiega_Edycja, [this] { return new TPodatkowaKsiega_Edycja(m_baza, m_dialogs); },
        [zmiany](TPodatkowaKsiega_Edycja *k) { k->polacz(zmiany); });
}

void Okna::polaczGlowne()
{
    // The main window reaches its module windows through functions that make them.
    TAOknoGl::Moduly moduly;
    moduly.Ustawienia = [this]() -> ModuleWindow * { return Ustawienia; };
    moduly.Kontrahenci = [this]() -> ModuleWindow * { return Kontrahenci; };
    moduly.Towary = [this]() -> ModuleWindow * { return Towary; };
    moduly.Magazyn = [this]() -> ModuleWindow * { return Magazyn; };
    moduly.ListaFaktur = [this]() -> ModuleWindow * { return ListaFaktur; };
    moduly.Ewidencje = [this]() -> ModuleWindow * { return Ewidencje; };
    moduly.PodatkowaKsiega = [this]() -> ModuleWindow * { return PodatkowaKsiega; };
    moduly.Oprogramie = [this]() -> ModuleWindow * { return Oprogramie; };
    moduly.ExportDanych = [this]() -> QWidget * { return ExportDanych; };
    moduly.nowaFakturaSprzedazy = [this] { ListaFaktur->nowaFakturaSprzedazy(); };
    moduly.nowaFakturaZakupu = [this] { ListaFaktur->nowaFakturaZakupu(); };
    moduly.nowyTowar = [this] { Towary->dodajTowar(); };
    moduly.nowyKontrahent = [this] { Kontrahenci->dodajKontrahenta(); };
    // A list never made has its layout as the file holds it.
    moduly.zapiszUkladTabeli = [this](const QString &plik) {
        if (TListaFaktur *lista = ListaFaktur.jesliJest())
            lista->zapiszUkladTabeli(plik);
    };
    // The rates and units the editors offer are the settings' tables, read again into the
    // editors made so far (one made later reads them then).
    moduly.wczytajListyPomocnicze = [this] {
        if (TUstawienia *u = Ustawienia.jesliJest())
            u->otworzDaneStale();
        TTowar_Edycja *towar = Towar_Edycja.jesliJest();
        TFaktura_Edycja_Towaru *pozycja = Faktura_Edycja_Towaru.jesliJest();
        if (!towar && !pozycja)
            return;
        const QStringList stawki = listaUstawien(m_baza, RekordyUstawien::Lista::Stawki);
        if (towar)
            towar->odswiezListy(stawki, listaUstawien(m_baza, RekordyUstawien::Lista::Jednostki));
        if (pozycja)
            pozycja->odswiezStawki(stawki);
    };
    AOknoGl->polacz(moduly);

    TAOknoGl *glowne = AOknoGl;
    QObject::connect(&m_zmiany, &Zmiany::listyZmienione, AOknoGl,
                     [glowne] { Guard::run([glowne] { glowne->Wczytaj_listy_pomocnicze(); }); });
}

QList<QWidget *> Okna::okna(bool zrob) const
{
    QList<QWidget *> lista{AOknoGl};
    zKazdym([&lista, zrob](const auto &okno) { lista << (zrob ? okno.get() : okno.jesliJest()); });
    return lista;
}

QList<QWidget *> Okna::wszystkie() const { return okna(true); }

QList<QWidget *> Okna::zrobione() const
{
    QList<QWidget *> lista = okna(false);
    lista.removeAll(nullptr);
    return lista;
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
    // The reverse of the fixed order: a window may still use a peer while it goes. No
    // window is made from here on.
    const QList<QWidget *> lista = zrobione();
    zKazdym([](const auto &okno) { okno.m_stan->utworz = nullptr; });
    for (auto it = lista.crbegin(); it != lista.crend(); ++it)
        delete *it;
    zKazdym([](const auto &okno) { okno.m_stan->okno = nullptr; });
    if (Guard::errorBox() == &m_dialogs)
        Guard::setErrorBox(nullptr);
}
