// The about box: its texts, fixed size, the check mark of its menu item and Escape.
#include "support/ProgramFixture.h"

#include "admin/Oprogramiefrm.h"
#include "app/Okna.h"
#include "shell/OknoGl.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

namespace {

using OprogramieTest = ProgramFixture;

TEST_F(OprogramieTest, ShowsVersionAndBuildDateAndTogglesFromTheMenu)
{
    start();
    EXPECT_EQ(Oprogramie->windowTitle(), QStringLiteral("Talvena - O programie..."));
    EXPECT_EQ(Oprogramie->PageControl1->tabText(0), QStringLiteral("Informacje o programie Talvena"));
    EXPECT_EQ(Oprogramie->Label2->text(),
              QStringLiteral("Prezentowana wersja 3.1.0 jest wersją rozwojowo - użytkową."));
    EXPECT_EQ(Oprogramie->Label3->text(), QStringLiteral("2015-12-23"));
    EXPECT_EQ(Oprogramie->Label4->text(), QStringLiteral("Weltram"));
    EXPECT_FALSE(Oprogramie->Image1->pixmap().isNull());
    EXPECT_EQ(Oprogramie->minimumSize(), Oprogramie->maximumSize());

    AOknoGl->Oprogramie1->trigger();
    EXPECT_TRUE(Oprogramie->isVisible());
    EXPECT_TRUE(AOknoGl->Oprogramie1->isChecked());
    Oprogramie->close();
    EXPECT_FALSE(AOknoGl->Oprogramie1->isChecked());
}

TEST_F(OprogramieTest, EscapeClosesItAsItsCloseBoxDoes)
{
    start();
    AOknoGl->Oprogramie1->trigger();
    Oprogramie->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Oprogramie));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(Oprogramie->isVisible());
    EXPECT_FALSE(AOknoGl->Oprogramie1->isChecked());
}

} // namespace
