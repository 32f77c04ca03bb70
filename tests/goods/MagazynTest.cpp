// The warehouse through its window: order, search, filter, sorting, a counted level,
// zeroing the negative levels, finding the item in the goods list, the two reports.
#include "TowaryFixture.h"
#include "support/Rece.h"

#include "Magazynfrm.h"
#include "Towaryfrm.h"
#include "ZmianaStanuMagfrm.h"
#include "DataGrid.h"
#include "Raport.h"
#include "ReportPreview.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

namespace {

// Each test starts from the fixture's goods with two more stock rows: item 5 at 12 and item 12 at
// -7.5. Together with the fixture's levels the list holds the five levels 12, 5, 0, -2 and -7,5
// that the tests expect.
class MagazynTest : public TowaryFixture
{
protected:
    void SetUp() override
    {
        TowaryFixture::SetUp();
        execOnDatabase(QStringLiteral("INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (5, 12), (12, -7.5)"));
    }
    // Both helpers read the window's query in its current row order, with the shown decimal comma.
    // Row indexes taken from them follow the search, filter and sort in force at that moment.
    QStringList nazwy() const { return kolumna(Magazyn->ADOQuery1, QStringLiteral("Nazwa")); }
    QStringList stany() const { return kolumna(Magazyn->ADOQuery1, QStringLiteral("Stan")); }
    // "Zmień stan magazynowy" from the context menu over an item's row.
    void zmienStan(const QString &nazwa)
    {
        // The row is looked up by name, so the helper only works while the item is in the shown
        // list. A failed ASSERT here ends only this helper, not the calling test.
        const int row = int(nazwy().indexOf(nazwa));
        ASSERT_GE(row, 0) << nazwa.toStdString();
        chooseFromContextMenu(Magazyn->DBGrid1, row, QStringLiteral("Zmień stan magazynowy"));
    }
    // The text of the report's prepared pages.
    QString tekstRaportu() const
    {
        // Joins the plain text of every band on every prepared page, one line per band, so the
        // tests can look for a name with contains().
        QString t;
        for (const ReportPage &page : Magazyn->RaportStanuMagazynu->prepared().pages)
            for (const PlacedBand &band : page.bands)
                t += band.document()->toPlainText() + QLatin1Char('\n');
        return t;
    }
};

TEST_F(MagazynTest, ListsSearchesFiltersAndSortsTheStock)
{
    AOknoGl->Magazyn1->trigger();
    ASSERT_TRUE(Magazyn->isVisible());
    // At first showing: the largest stock first.
    EXPECT_EQ(stany(), (QStringList{"12", "5", "0", "-2", "-7,5"}));
    EXPECT_EQ(Magazyn->DBGrid1->dataModel()->displayText(4, 1), QStringLiteral("-7,5"));

    // The leading and trailing spaces and the lower-case letters still find "Klej O'Brien", and
    // the apostrophe in the search does not break the query.
    Magazyn->Edit1->setText(QStringLiteral(" o'b "));
    QTest::keyClick(Magazyn->Edit1, Qt::Key_Return);
    EXPECT_EQ(nazwy(), QStringList{QStringLiteral("Klej O'Brien")});
    // A title click drops the search: ascending, then descending, whatever the column.
    clickTitle(Magazyn->DBGrid1, QStringLiteral("Nazwa"));
    EXPECT_EQ(Magazyn->kolumna, QStringLiteral("Nazwa"));
    EXPECT_FALSE(Magazyn->malejaco);
    EXPECT_EQ(nazwy(), (QStringList{"Farba", "Klej O'Brien", "Młotek", "Papier", "Śruba 12 mm"}));
    // The direction alternates with each click, whatever the column: Nazwa ascending, then Stan
    // descending, then Netto ascending.
    clickTitle(Magazyn->DBGrid1, QStringLiteral("Stan"));
    EXPECT_EQ(stany(), (QStringList{"12", "5", "0", "-2", "-7,5"}));
    clickTitle(Magazyn->DBGrid1, QStringLiteral("Netto"));
    EXPECT_EQ(kolumna(Magazyn->ADOQuery1, QStringLiteral("Netto")), (QStringList{"2", "4,15", "5", "30", "50"}));
    // No title carries a name that is no column; the grid's signal brings it.
    emit Magazyn->DBGrid1->titleClicked(QStringLiteral("Stan; DELETE FROM Magazyn"));
    // The ignored name leaves both the sort column and the direction as the Netto click set them.
    EXPECT_EQ(Magazyn->kolumna, QStringLiteral("Netto"));
    EXPECT_FALSE(Magazyn->malejaco);

    // The filter hides zero stock, keeps the negative; a search drops the filter.
    Magazyn->CheckBox1->click();
    EXPECT_EQ(nazwy(), (QStringList{"Papier", "Śruba 12 mm", "Klej O'Brien", "Młotek"}));
    Magazyn->Edit1->setText(QStringLiteral("a"));
    Magazyn->Button4->click();
    EXPECT_EQ(nazwy(), (QStringList{"Papier", "Śruba 12 mm", "Farba"}));
    // The box stays ticked even though the search shows Farba, whose stock is zero, so the filter
    // is not applied to the search results.
    EXPECT_TRUE(Magazyn->CheckBox1->isChecked());

    // Hiding closes the list; the state survives.
    Magazyn->close();
    // Closing deactivates the query and unticks the main menu item. Showing the window again
    // repeats the last search, not the first ordering.
    EXPECT_FALSE(Magazyn->ADOQuery1.isActive());
    EXPECT_FALSE(AOknoGl->Magazyn1->isChecked());
    Magazyn->show();
    EXPECT_EQ(nazwy(), (QStringList{"Papier", "Śruba 12 mm", "Farba"}));
}

TEST_F(MagazynTest, ACountedLevelReplacesTheStock)
{
    Magazyn->show();
    zmienStan(QStringLiteral("Śruba 12 mm"));
    ASSERT_TRUE(ZmianaStanuMag->isVisible());
    // The dialog takes its id, name, unit and current level from the chosen row and prefills the
    // edit field with that level.
    EXPECT_EQ(ZmianaStanuMag->LabelId->text(), QStringLiteral("1"));
    EXPECT_EQ(ZmianaStanuMag->LabelNazwa->text(), QStringLiteral("Śruba 12 mm"));
    EXPECT_EQ(ZmianaStanuMag->LabelJednostka->text(), QStringLiteral("szt."));
    EXPECT_EQ(ZmianaStanuMag->LabelJednostka2->text(), QStringLiteral("szt."));
    EXPECT_EQ(ZmianaStanuMag->LabelStan->text(), QStringLiteral("5"));
    EXPECT_EQ(ZmianaStanuMag->Edit1->text(), QStringLiteral("5"));

    // An empty level: said, nothing written, the dialog stays.
    ZmianaStanuMag->Edit1->clear();
    ZmianaStanuMag->Button1->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Nie podano stanu magazynowego!\rWpisz ilość towaru, która jest "
                                                 "na magazynie."));
    EXPECT_TRUE(ZmianaStanuMag->isVisible());
    // A level that does not convert: the conversion error, nothing written.
    ZmianaStanuMag->Edit1->setText(QStringLiteral("2,,5"));
    ZmianaStanuMag->Button1->click();
    EXPECT_EQ(dialogs.shown().constLast().kind, ScriptedDialogs::Kind::Error);
    EXPECT_EQ(stan(1), QVariant(5.0));
    EXPECT_TRUE(ZmianaStanuMag->isVisible());

    // 2.5 typed with a full stop; no minus sign can be typed.
    ZmianaStanuMag->Edit1->clear();
    // Typing rejects the minus sign and turns the full stop into a comma, so "-2.5" becomes "2,5"
    // and is stored as 2.5.
    QTest::keyClicks(ZmianaStanuMag->Edit1, QStringLiteral("-2.5"));
    EXPECT_EQ(ZmianaStanuMag->Edit1->text(), QStringLiteral("2,5"));
    ZmianaStanuMag->Button1->click();
    EXPECT_EQ(stan(1), QVariant(2.5));
    EXPECT_FALSE(ZmianaStanuMag->isVisible());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Zmieniono stan magazynowy dla towaru:\rŚruba 12 mm\rPoprzedni "
                                                 "stan: 5\rObecny stan: 2,5"));
    EXPECT_TRUE(stany().contains(QStringLiteral("2,5")));

    // "anuluj" writes nothing.
    zmienStan(QStringLiteral("Farba"));
    ZmianaStanuMag->Edit1->setText(QStringLiteral("9"));
    ZmianaStanuMag->Button2->click();
    EXPECT_EQ(stan(3), QVariant(0.0));
    // On an empty list there is nothing to change.
    Magazyn->Edit1->setText(QStringLiteral("nic takiego"));
    Magazyn->Button4->click();
    ASSERT_EQ(Magazyn->ADOQuery1.recordCount(), 0);
    Magazyn->PopupMenu1->actions().constFirst()->trigger();
    EXPECT_FALSE(ZmianaStanuMag->isVisible());
}

TEST_F(MagazynTest, ZeroingTurnsOnlyTheNegativeLevelsToZero)
{
    Magazyn->show();
    // The first confirmation is declined, so item 4 keeps its level of -2.
    dialogs.queueAnswer(false);
    Magazyn->Wyzerujujemnestanymagazynowe1->trigger();
    EXPECT_EQ(dialogs.shown().constLast().title, QStringLiteral("Zerowanie ujemnych stanów magazynowych."));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Uwaga!!!\rCzy na pewno chcesz wyzerować ujemne stany magazynowe?"));
    EXPECT_EQ(stan(4), QVariant(-2.0));
    dialogs.queueAnswer(true);
    Magazyn->Wyzerujujemnestanymagazynowe1->trigger();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Poprawnie wyzerowane ujemne stany magazynowe!"));
    // Ordered by item id, only the two negative levels, -2 and -7.5, become 0.0. Levels of 5, 0
    // and 12 keep their values.
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(Stan, ' ') FROM (SELECT Stan FROM Magazyn ORDER BY ID_Towaru)"))
                  .toString(),
              QStringLiteral("5.0 0.0 0.0 12.0 0.0"));
    EXPECT_EQ(stany(), (QStringList{"12", "5", "0", "0", "0"}));
}

TEST_F(MagazynTest, FindsTheItemInTheGoodsList)
{
    // The goods list starts with its own search "farba", which the command must replace with the
    // item's name.
    Towary->show();
    Towary->Edit1->setText(QStringLiteral("farba"));
    Magazyn->show();
    chooseFromContextMenu(Magazyn->DBGrid1, nazwy().indexOf(QStringLiteral("Klej O'Brien")),
                          QStringLiteral("Znajdź towar w bazie towarów"));
    EXPECT_TRUE(Towary->isVisible());
    EXPECT_TRUE(AOknoGl->BazaTowarowiUslug1->isChecked());
    EXPECT_EQ(Towary->Edit1->text(), QStringLiteral("Klej O'Brien"));
    // After the command the goods list narrows to the one item, id 4, and the goods menu item is
    // ticked.
    EXPECT_EQ(kolumna(Towary->ADOQuery1, QStringLiteral("ID_Towaru")), QStringList{QStringLiteral("4")});
}

TEST_F(MagazynTest, TheReportPrintsTheListAsShownTheSheetOnlyTheStockedItems)
{
    Magazyn->show();
    Magazyn->Edit1->setText(QStringLiteral("a"));
    // The report follows the list as shown: the search "a" keeps Farba and Papier and leaves out
    // Młotek.
    Magazyn->Button4->click();
    Magazyn->BitBtn3->click();
    EXPECT_TRUE(Magazyn->RaportStanuMagazynu->fileName().endsWith(QStringLiteral("/RaportMagazynu.fr3")));
    QString tekst = tekstRaportu();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Raport stanów magazynowych")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Farba")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Papier")));
    EXPECT_FALSE(tekst.contains(QStringLiteral("Młotek")));
    // A preview window, if one opened, is closed so it does not outlast the report.
    if (Magazyn->RaportStanuMagazynu->previewWindow())
        Magazyn->RaportStanuMagazynu->previewWindow()->close();

    // The sheet: the filter ticked for good, zero stock and the search gone.
    Magazyn->ComboBox1->setCurrentText(QStringLiteral("arkusz spisu z natury"));
    Magazyn->BitBtn3->click();
    EXPECT_TRUE(Magazyn->RaportStanuMagazynu->fileName().endsWith(QStringLiteral("/ArkuszSpisuZNatury.fr3")));
    EXPECT_TRUE(Magazyn->CheckBox1->isChecked());
    tekst = tekstRaportu();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Młotek")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Klej O'Brien")));
    EXPECT_FALSE(tekst.contains(QStringLiteral("Farba")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Spis zakończono na pozycji nr 4.")));
    // The sheet is printed without a single message box.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    if (Magazyn->RaportStanuMagazynu->previewWindow())
        Magazyn->RaportStanuMagazynu->previewWindow()->close();
}

} // namespace

namespace {

TEST_F(MagazynTest, AnItemDeletedMeanwhileIsSaidAndNoChangeIsReported)
{
    Magazyn->show();
    zmienStan(QStringLiteral("Śruba 12 mm"));
    ASSERT_TRUE(ZmianaStanuMag->isVisible());
    // Another window deletes the item while the dialog is open.
    AOknoGl->ADOConnection1.execScript(QStringLiteral("DELETE FROM Magazyn WHERE ID_Towaru = 1"));
    ZmianaStanuMag->Edit1->setText(QStringLiteral("7"));
    // Earlier messages are cleared so that exactly one message, an error, is counted for the save.
    dialogs.clearShown();
    ZmianaStanuMag->Button1->click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].kind, ScriptedDialogs::Kind::Error);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Towaru o numerze 1 nie ma już w bazie danych; stanu magazynowego "
                                                 "nie zmieniono."));
    // The save neither updates nor inserts: item 1 still has no stock row. The dialog stays open
    // and is then cancelled.
    EXPECT_FALSE(stan(1).isValid()) << "no stock row was made";
    EXPECT_TRUE(ZmianaStanuMag->isVisible());
    ZmianaStanuMag->Button2->click();
}

} // namespace
