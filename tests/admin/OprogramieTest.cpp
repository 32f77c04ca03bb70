// The about box: its texts, fixed size, the check mark of its menu item, Escape and the
// maker's addresses as links.
#include "support/Klawiatura.h"
#include "support/ProgramFixture.h"

#include "Oprogramiefrm.h"
#include "Okna.h"
#include "OknoGl.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

// Takes the addresses the program asks the system to open, instead of a browser or a
// mail program.
class Odnosniki : public QObject
{
    Q_OBJECT
public:
    // URLs in the order they were handed over. The test compares the whole list, so the two Enter
    // presses must give exactly two entries, the web address first and the mail address second.
    QList<QUrl> otwarte;

public slots:
    // Reached by name through QDesktopServices::setUrlHandler, so it has to stay a slot with this
    // exact name and a const QUrl& parameter, or the handler call finds nothing to invoke.
    void otworz(const QUrl &url) { otwarte << url; }
};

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
    // Equal minimum and maximum sizes are how a window that cannot be resized is checked.
    EXPECT_EQ(Oprogramie->minimumSize(), Oprogramie->maximumSize());

    AOknoGl->Oprogramie1->trigger();
    EXPECT_TRUE(Oprogramie->isVisible());
    // The menu item's check mark follows the window: it is set while the window is shown and
    // cleared when it closes.
    EXPECT_TRUE(AOknoGl->Oprogramie1->isChecked());
    Oprogramie->close();
    EXPECT_FALSE(AOknoGl->Oprogramie1->isChecked());
}

TEST_F(OprogramieTest, EscapeClosesItAsItsCloseBoxDoes)
{
    start();
    AOknoGl->Oprogramie1->trigger();
    Oprogramie->activateWindow();
    // Escape is sent to whatever holds the focus, so the window must really be active first;
    // otherwise the key could land in another window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Oprogramie));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(Oprogramie->isVisible());
    EXPECT_FALSE(AOknoGl->Oprogramie1->isChecked());
}

TEST_F(OprogramieTest, WebSiteAndMailAreLinksReachedByTabAndOpenedByEnter)
{
    start();
    EXPECT_TRUE(Oprogramie->Label5->openExternalLinks());
    EXPECT_TRUE(Oprogramie->Label7->openExternalLinks());
    EXPECT_EQ(Oprogramie->Label5->textFormat(), Qt::RichText);

    Odnosniki odnosniki;
    // Routing both schemes to the local object means no browser or mail program starts. The scope
    // guard below removes both handlers even when an ASSERT leaves early, so later tests get the
    // system defaults back.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &odnosniki, "otworz");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &odnosniki, "otworz");
    const auto bezObslugi = qScopeGuard([] {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    });

    AOknoGl->Oprogramie1->trigger();
    Oprogramie->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Oprogramie));
    // One stop for each link, after the tab of the page.
    EXPECT_EQ(kolejnosc(przejdzTabem(Oprogramie->PageControl1->tabBar())),
              kolejnosc(QStringList{"zakładki", "Label5", "Label7"}));

    // Focus restarts at the tab bar, so the first Tab lands on Label5 and the second on Label7,
    // each followed by Return to open its link.
    Oprogramie->PageControl1->tabBar()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(odnosniki.otwarte,
              (QList<QUrl>{QUrl(QStringLiteral("https://www.korvix.pl")),
                           QUrl(QStringLiteral("mailto:biuro@korvix.pl"))}));
    // The texts read as before.
    EXPECT_TRUE(Oprogramie->Label5->text().contains(QStringLiteral(">www.korvix.pl</a>")));
    EXPECT_TRUE(Oprogramie->Label7->text().contains(QStringLiteral(">biuro@korvix.pl</a>")));
}

} // namespace

#include "OprogramieTest.moc"
