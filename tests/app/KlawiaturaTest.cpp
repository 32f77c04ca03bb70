// Every window from the keyboard: Tab walks the fields in the order they stand on screen.
#include "support/Klawiatura.h"
#include "support/ProgramFixture.h"

#include "platform/MonthCalendar.h"
#include "platform/TabOrder.h"
#include "shell/OknoGl.h"

#include <QRadioButton>
#include <QToolButton>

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
        okno->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(okno)) << okno->objectName().toStdString();
    }
};

TEST_F(KlawiaturaTest, TabInEveryWindowFollowsItsLayoutWithoutStrayStops)
{
    for (QWidget *okno : wszystkieOkna()) {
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

} // namespace
