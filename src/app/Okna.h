// The composition root: the program's windows, one instance of each, in their fixed order
// (the main window first). The main window is made at start; every other window is made on
// its first use (shown from a menu or button, opened by a peer, reached by a test), handed
// what it uses (the connection, the configuration file, the data folder, the dialog
// service, the report service and the peer windows it talks to) and wired then; a window
// never used is never made. The windows are destroyed in the reverse order. No window
// includes this header; the program's start and the tests build the windows through it.
#pragma once

#include "BlokadaFolderu.h"
#include "Database.h"
#include "ReportService.h"
#include "Sasiad.h"
#include "Zmiany.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>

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

// A window of the program, made on its first use: the first get() (or ->, or the
// conversion to its pointer) makes it by the root's recipe (its constructor, then its
// wiring to the peers and its Zmiany connections) and every later one returns it. Copies
// share the one window. An empty Okno gives nullptr.
template <class T>
class Okno
{
public:
    T *get() const { return m_stan ? m_stan->zbuduj() : nullptr; }
    T *operator->() const { return get(); }
    operator T *() const { return get(); }
    // The window when it is made, else nullptr; never makes it.
    T *jesliJest() const { return m_stan ? m_stan->okno : nullptr; }
    // The window as a peer of another one (as itself or as a base of it): made when that
    // one first uses it.
    template <class U>
        requires std::is_convertible_v<T *, U *>
    operator Sasiad<U>() const
    {
        if (!m_stan)
            return {};
        auto stan = m_stan;
        return Sasiad<U>([stan]() -> U * { return stan->zbuduj(); }, [stan]() -> U * { return stan->okno; });
    }

private:
    friend class Okna;
    struct Stan
    {
        T *okno = nullptr;
        std::function<T *()> utworz;
        std::function<void(T *)> polacz;
        T *zbuduj()
        {
            if (!okno && utworz) {
                // Known before the wiring: a peer wired to this window finds it.
                okno = utworz();
                polacz(okno);
            }
            return okno;
        }
    };
    std::shared_ptr<Stan> m_stan;
};

// The program's windows by their names.
struct OknaProgramu
{
    TAOknoGl *AOknoGl = nullptr;
    Okno<TUstawienia> Ustawienia;
    Okno<TKontrahenci> Kontrahenci;
    Okno<TTowary> Towary;
    Okno<TListaFaktur> ListaFaktur;
    Okno<TFaktura> Faktura;
    Okno<TFakturaZaliczkowa> FakturaZaliczkowa;
    Okno<TWyborKontrahenta> WyborKontrahenta;
    Okno<TWyborTowaru> WyborTowaru;
    Okno<TEwidencje> Ewidencje;
    Okno<TOprogramie> Oprogramie;
    Okno<TMagazyn> Magazyn;
    Okno<TZmianaStanuMag> ZmianaStanuMag;
    Okno<TFaktura_Edycja_Towaru> Faktura_Edycja_Towaru;
    Okno<TExportDanych> ExportDanych;
    Okno<TAutomatycznaFSFull> AutomatycznaFSFull;
    Okno<TTowar_Edycja> Towar_Edycja;
    Okno<TKontrahent_Edycja> Kontrahent_Edycja;
    Okno<TPodatkowaKsiega> PodatkowaKsiega;
    Okno<TPodatkowaKsiega_Edycja> PodatkowaKsiega_Edycja;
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
    // All windows in their fixed order, the main window first; each one not made yet is
    // made now.
    QList<QWidget *> wszystkie() const;
    // The windows made so far, in the fixed order.
    QList<QWidget *> zrobione() const;

    Database &baza() { return m_baza; }
    ReportService &raporty() { return m_raporty; }
    Zmiany &zmiany() { return m_zmiany; }

private:
    // Gives `okno` its recipe: `utworz` makes the window, which then becomes a transient
    // window of the main one, and `polacz` wires it.
    template <class T>
    void przepis(Okno<T> &okno, std::function<T *()> utworz, std::function<void(T *)> polacz);
    void przepisy();
    void polaczGlowne();
    // The windows in the fixed order, made or not (nullptr).
    QList<QWidget *> okna(bool zrob) const;
    // Calls f with each Okno but the main window's, in the fixed order.
    template <class F>
    void zKazdym(F &&f) const
    {
        f(Ustawienia), f(Kontrahenci), f(Towary), f(ListaFaktur), f(Faktura), f(WyborKontrahenta);
        f(WyborTowaru), f(Ewidencje), f(Oprogramie), f(Magazyn), f(ZmianaStanuMag), f(Faktura_Edycja_Towaru);
        f(ExportDanych), f(AutomatycznaFSFull), f(Towar_Edycja), f(Kontrahent_Edycja), f(PodatkowaKsiega);
        f(PodatkowaKsiega_Edycja), f(FakturaZaliczkowa);
    }

    Dialogs &m_dialogs;
    BlokadaFolderu m_blokada; // let go of after the connection is closed
    Database m_baza;
    ReportService m_raporty;
    Zmiany m_zmiany;
};
