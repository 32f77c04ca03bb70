// Every window from the keyboard: Tab walks the fields in the order they stand on screen,
// every menu item has an accelerator letter of its own, and Escape closes the dialogs
// as their close box would, but never throws away what was typed.
#include "support/Klawiatura.h"
#include "support/Menu.h"
#include "support/ProgramFixture.h"

#include "ExportDanychfrm.h"
#include "Oprogramiefrm.h"
#include "Ustawieniafrm.h"
#include "Kontrahent_Edycjafrm.h"
#include "WyborKontrahentafrm.h"
#include "Magazynfrm.h"
#include "Towar_Edycjafrm.h"
#include "WyborTowarufrm.h"
#include "ZmianaStanuMagfrm.h"
#include "AutomatycznaFSFullfrm.h"
#include "Listafakturfrm.h"
#include "MonthCalendar.h"
#include "TabOrder.h"
#include "OknoGl.h"
#include "PodatkowaKsiega_Edycjafrm.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QToolButton>

#include <functional>

namespace {

class KlawiaturaTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        start([this] {
            execOnDatabase(QStringLiteral(
                "INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto, Brutto, "
                "VAT, PKWiU) VALUES (1, 'Śruba', 'Towar', 'szt.', 23, 10, 12.3, 2.3, '');"
                "INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (1, 5);"
                "INSERT INTO Kontraheci (ID_Kontrahenta, Nazwa, NIP, Typ, Kod, Miasto, Ulica) VALUES "
                "(1, 'Hurtownia', '', 'Dostawca', '30-001', 'Kraków', 'Rynek 1')"));
        });
        autoRun();
    }

    static void aktywuj(QWidget *okno)
    {
        // A window hidden just before hands the activation to the main window that owns it;
        // that comes first.
        QCoreApplication::processEvents();
        okno->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(okno)) << okno->objectName().toStdString();
    }

    // Escape pressed where the focus is, as a user presses it.
    static void escape(QWidget *okno)
    {
        QWidget *cel = QApplication::focusWidget();
        QTest::keyClick(cel && cel->window() == okno ? cel : okno, Qt::Key_Escape);
    }
};

bool wKalendarzu(const QObject *o)
{
    for (; o; o = o->parent())
        if (qobject_cast<const QCalendarWidget *>(o))
            return true;
    return false;
}

// A menu's items (its title too for a menu bar) each with one accelerator, none twice.
void sprawdzAkceleratory(const QString &gdzie, const QList<QAction *> &pozycje)
{
    QSet<QString> litery;
    for (const QAction *a : pozycje) {
        if (a->isSeparator())
            continue;
        const QString litera = akcelerator(a->text());
        EXPECT_FALSE(litera.isEmpty()) << (gdzie + QStringLiteral(": ") + a->text()).toStdString();
        EXPECT_FALSE(litery.contains(litera))
            << (gdzie + QStringLiteral(": ") + a->text() + QStringLiteral(" repeats &") + litera)
                   .toStdString();
        litery.insert(litera);
    }
}

TEST_F(KlawiaturaTest, EveryMenuItemHasAnAcceleratorLetterOfItsOwnWithinItsMenu)
{
    int menus = 0;
    for (QWidget *okno : wszystkieOkna()) {
        for (QMenuBar *bar : okno->findChildren<QMenuBar *>()) {
            sprawdzAkceleratory(okno->objectName() + QStringLiteral(" menu bar"), bar->actions());
            ++menus;
        }
        // Window menus, their submenus and the context menus of grids and fields; the
        // calendar's own month list is the toolkit's.
        for (QMenu *menu : okno->findChildren<QMenu *>()) {
            if (wKalendarzu(menu))
                continue;
            sprawdzAkceleratory(okno->objectName() + QLatin1Char(' ') + menu->title(),
                                menu->actions());
            ++menus;
        }
    }
    // The walk reaches the menus of the windows (the main window alone has six).
    EXPECT_GE(menus, 25);
    // Captions stay as they were; only the marks were added.
    EXPECT_EQ(bezAkceleratora(AOknoGl->Oprogramie1->text()), QStringLiteral("O programie..."));
    EXPECT_EQ(bezAkceleratora(AOknoGl->PodatkowaKsiega1->text()),
              QStringLiteral("Podatkowa Księga Przychodów i Rozchodów"));
}

TEST_F(KlawiaturaTest, TabInEveryWindowFollowsItsLayoutWithoutStrayStops)
{
    for (QWidget *okno : wszystkieOkna()) {
        // The book's entry editor opens as the program opens it, on a new entry with its
        // amounts 0,00 (shown bare, its amounts are empty, and leaving one says so).
        if (okno == PodatkowaKsiega_Edycja)
            PodatkowaKsiega_Edycja->Uruchom_wpis(0, TPodatkowaKsiega_Edycja::Tryb::Dodawanie);
        else
            okno->show();
        aktywuj(okno);
        // The stops a user can reach now, each as the widget that takes the focus; of a
        // group of radio buttons only the chosen one (the arrows move between them).
        QList<QWidget *> oczekiwane;
        for (QWidget *w : TabOrder::visual(okno)) {
            if (!w->isVisibleTo(okno) || !w->isEnabled())
                continue;
            if (auto *radio = qobject_cast<QRadioButton *>(w); radio && !radio->isChecked())
                continue;
            while (w->focusProxy())
                w = w->focusProxy();
            oczekiwane << w;
        }
        ASSERT_FALSE(oczekiwane.isEmpty()) << okno->objectName().toStdString();
        EXPECT_EQ(kolejnosc(przejdzTabem(oczekiwane.first())), kolejnosc(oczekiwane))
            << okno->objectName().toStdString();
        if (okno != AOknoGl)
            okno->hide();
    }
}

TEST_F(KlawiaturaTest, MainWindowTabsThroughTheQuickButtonsBeforeTheCalendar)
{
    AOknoGl->show();
    aktywuj(AOknoGl);
    const QList<QWidget *> stops = przejdzTabem(static_cast<QWidget *>(AOknoGl->SpeedButton[0]));
    ASSERT_GE(stops.size(), 10);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(stops.at(i), static_cast<QWidget *>(AOknoGl->SpeedButton[i])) << i;
    EXPECT_TRUE(AOknoGl->MonthCalendar1->isAncestorOf(stops.at(9)));
}

TEST_F(KlawiaturaTest, EscapeClosesDialogsAndPickersButKeepsWhatWasTyped)
{
    struct Przypadek
    {
        const char *opis;
        QWidget *okno;
        std::function<void()> otworz;
        std::function<QLineEdit *()> pole; // a field typed into before Escape, if any
        bool zamyka;
    };
    const auto pokaz = [](QWidget *w) { return [w] { w->show(); }; };
    const Przypadek przypadki[] = {
        {"about box", Oprogramie, [this] { AOknoGl->Oprogramie1->trigger(); }, {}, true},
        {"export", ExportDanych, [this] { AOknoGl->EksportdanychzTalvena1->trigger(); }, {}, true},
        {"contractor picker", WyborKontrahenta, pokaz(WyborKontrahenta), {}, true},
        {"goods picker", WyborTowaru, pokaz(WyborTowaru), {}, true},
        {"stock invoice", AutomatycznaFSFull, pokaz(AutomatycznaFSFull), {}, true},
        {"stock level as shown", ZmianaStanuMag,
         [this] { ZmianaStanuMag->pokaz(1, QStringLiteral("Śruba"), QStringLiteral("szt."), QStringLiteral("5")); },
         {}, true},
        {"stock level typed", ZmianaStanuMag,
         [this] { ZmianaStanuMag->pokaz(1, QStringLiteral("Śruba"), QStringLiteral("szt."), QStringLiteral("5")); },
         [this] { return ZmianaStanuMag->Edit1; }, false},
        {"goods editor looking", Towar_Edycja,
         [this] { Towar_Edycja->Wyswietl_towar(1, TTowar_Edycja::Tryb::Podglad, TTowar_Edycja::Okno::Towary); },
         {}, true},
        {"goods editor typed", Towar_Edycja,
         [this] { Towar_Edycja->Wyswietl_towar(1, TTowar_Edycja::Tryb::Podglad, TTowar_Edycja::Okno::Towary); },
         [this] { return Towar_Edycja->Edit2; }, false},
        {"contractor editor looking", Kontrahent_Edycja,
         [this] {
             Kontrahent_Edycja->Wyswietl_kontrahenta(1, TKontrahent_Edycja::Tryb::Podglad, TKontrahent_Edycja::Okno::Kontrahenci);
         },
         {}, true},
        {"contractor editor typed", Kontrahent_Edycja,
         [this] {
             Kontrahent_Edycja->Wyswietl_kontrahenta(1, TKontrahent_Edycja::Tryb::Podglad, TKontrahent_Edycja::Okno::Kontrahenci);
         },
         [this] { return Kontrahent_Edycja->Edit4; }, false},
        // Module windows are no dialogs: Escape leaves them open.
        {"settings", Ustawienia, [this] { AOknoGl->Ustawieniaprogramu1->trigger(); }, {}, false},
        {"invoice list", ListaFaktur, [this] { AOknoGl->BazaFaktur1->trigger(); }, {}, false},
        {"warehouse", Magazyn, [this] { AOknoGl->Magazyn1->trigger(); }, {}, false},
    };
    for (const Przypadek &p : przypadki) {
        p.otworz();
        aktywuj(p.okno);
        QLineEdit *pole = p.pole ? p.pole() : nullptr;
        if (pole) {
            pole->setFocus();
            pole->end(false);
            QTest::keyClicks(pole, QStringLiteral("7"));
        }
        const QString wpisane = pole ? pole->text() : QString();
        escape(p.okno);
        EXPECT_EQ(p.okno->isVisible(), !p.zamyka) << p.opis;
        if (pole) {
            EXPECT_EQ(pole->text(), wpisane) << p.opis;
        }
        p.okno->hide();
    }
}

} // namespace
