// The goods list and the goods picker over more rows than the grid shows at first: the count
// says every row, and the commands and the picker reach rows not yet shown. 600 services
// "Artykuł 001" to "Artykuł 600" come before the fixture's six items, which by the Polish
// alphabet are then rows 600 to 605: Farba, Klej O'Brien, Młotek, Montaż, Papier, Śruba 12 mm.
#include "TowaryFixture.h"
#include "support/Menu.h"

#include "DataGrid.h"
#include "ListaTowarow.h"
#include "Towaryfrm.h"
#include "WyborTowarufrm.h"

#include <QAction>
#include <QLabel>

namespace {

class TowaryDlugaListaTest : public TowaryFixture
{
protected:
    void SetUp() override
    {
        TowaryFixture::SetUp();
        execOnDatabase(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
            "INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto) "
            "SELECT 100 + i, printf('Artykuł %03d', i), 'Usługa', 'szt.', '23', 1 FROM n"));
    }
};

TEST_F(TowaryDlugaListaTest, TheCountAndTheCommandsReachRowsNotYetShown)
{
    Towary->show();
    EXPECT_EQ(Towary->Label2->text(), QStringLiteral("Ilość wyświetlonych towarów: 606"));
    ASSERT_LT(Towary->DBGrid1->model()->rowCount(), 600);
    Towary->DBGrid1->setCurrentRecord(603);
    dialogs.queueAnswer(true);
    pozycjaMenu(Towary, QStringLiteral("usuń Towar z bazy"))->trigger();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Usunięto towar:\rMontaż\rz bazy towarów i stanów magazynowych!"));
    EXPECT_FALSE(value(QStringLiteral("SELECT Nazwa FROM Towary WHERE ID_Towaru = 2")).isValid());
    // Read again: one row less, the same row current, now the next item.
    EXPECT_EQ(Towary->Label2->text(), QStringLiteral("Ilość wyświetlonych towarów: 605"));
    EXPECT_EQ(Towary->DBGrid1->currentRecord(), 603);
    EXPECT_EQ(ListaTowarow::wiersz(Towary->ADOQuery1, 603).nazwa, QStringLiteral("Papier"));
    EXPECT_EQ(ListaTowarow::wiersz(Towary->ADOQuery1, 0).nazwa, QStringLiteral("Artykuł 001"));
}

TEST_F(TowaryDlugaListaTest, ThePickerCountsAndShowsTheLastRow)
{
    AOknoGl->dodajFaktureSprzedazy();
    WyborTowaru->pokaz();
    WyborTowaru->szukaj(QString());
    EXPECT_EQ(WyborTowaru->liczbaTowarow(), 606);
    WyborTowaru->wybierzTowar(605);
    EXPECT_EQ(WyborTowaru->wybranyTowar().nazwa, QStringLiteral("Śruba 12 mm"));
    EXPECT_EQ(WyborTowaru->Label6->text(), QStringLiteral("Stan magazynowy: 5 szt."));
    EXPECT_EQ(WyborTowaru->LabelNetto->text(), QStringLiteral("4,15"));
}

} // namespace
