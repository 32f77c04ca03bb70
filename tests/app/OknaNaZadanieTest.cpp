// Windows made on their first use: the start makes the main window alone; a window shown
// from the main window is made then with its menu item; the pickers an invoice editor opens
// are made when it opens them and still deliver the chosen contractor and goods line; the
// settings' switch reaches an invoice list made after it was set.
#include "support/ProgramFixture.h"

#include "Fakturafrm.h"
#include "Kontrahencifrm.h"
#include "Listafakturfrm.h"
#include "OknoGl.h"
#include "Query.h"
#include "Ustawieniafrm.h"
#include "WyborKontrahentafrm.h"
#include "WyborTowarufrm.h"
#include "DataGrid.h"
#include "support/Rece.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

class OknaNaZadanie : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        start([this] {
            execOnDatabase(QStringLiteral(
                "INSERT INTO Kontraheci (Nazwa, NIP, Kod, Miasto, Ulica, Typ) VALUES "
                "('Hurtownia Zefir', '555-000-11-22', '30-001', 'Kraków', 'Długa 1', 'Odbiorca');"
                "INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto) VALUES "
                "(1, 'Śruba', 'Towar', 'szt.', 23, 10);"
                "INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (1, 10);"));
        });
        autoRun();
    }
    QStringList zrobione() const
    {
        QStringList tytuly;
        for (QWidget *okno : okna->zrobione())
            tytuly << okno->windowTitle();
        return tytuly;
    }
};

TEST_F(OknaNaZadanie, TheStartMakesTheMainWindowAloneAndAWindowIsMadeWhenFirstShown)
{
    EXPECT_EQ(okna->zrobione(), QList<QWidget *>{AOknoGl});
    EXPECT_EQ(okna->Kontrahenci.jesliJest(), nullptr);

    AOknoGl->BazaKontrahentow1->trigger();
    TKontrahenci *kontrahenci = okna->Kontrahenci.jesliJest();
    ASSERT_NE(kontrahenci, nullptr);
    EXPECT_TRUE(kontrahenci->isVisible());
    EXPECT_TRUE(AOknoGl->BazaKontrahentow1->isChecked());
    EXPECT_EQ(kontrahenci->menuItem(), AOknoGl->BazaKontrahentow1);
    EXPECT_EQ(kontrahenci->windowHandle()->transientParent(), AOknoGl->windowHandle());
    // The list and its editor; no invoice, goods or settings window.
    EXPECT_EQ(zrobione(), (QStringList{"Talvena", "Talvena - Baza Kontrahentów",
                                       "Talvena - [automatyczny wpis trybu pracy]"}))
        << zrobione().join(QLatin1Char('|')).toStdString();
    // Shown again it is the same window.
    AOknoGl->BazaKontrahentow1->trigger();
    AOknoGl->BazaKontrahentow1->trigger();
    EXPECT_EQ(okna->Kontrahenci.jesliJest(), kontrahenci);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(OknaNaZadanie, PickersMadeWhenTheEditorOpensThemDeliverTheContractorAndTheLine)
{
    AOknoGl->SpeedButton[1]->click(); // "dodaj fakturę sprzedaży"
    ASSERT_NE(okna->Faktura.jesliJest(), nullptr);
    ASSERT_TRUE(Faktura->isVisible());
    EXPECT_EQ(okna->WyborKontrahenta.jesliJest(), nullptr);

    // The buyer from the contractor picker, made by this click.
    Faktura->Button2->click();
    TWyborKontrahenta *wybor = okna->WyborKontrahenta.jesliJest();
    ASSERT_NE(wybor, nullptr);
    ASSERT_TRUE(wybor->isVisible());
    wybor->Edit1->setText(QStringLiteral("Zefir"));
    wybor->Button1->click();
    ASSERT_EQ(wybor->DBGrid1->model()->rowCount(), 1);
    doubleClickCell(wybor->DBGrid1, 0);
    EXPECT_FALSE(wybor->isVisible());
    EXPECT_EQ(Faktura->Memo2->toPlainText(), QStringLiteral("Hurtownia Zefir"));
    EXPECT_EQ(Faktura->Edit5->text(), QStringLiteral("30-001 Kraków"));
    EXPECT_EQ(Faktura->Edit7->text(), QStringLiteral("555-000-11-22"));

    // Three screws from the goods picker land among the editor's own lines.
    Faktura->BitBtn1->click();
    ASSERT_NE(okna->WyborTowaru.jesliJest(), nullptr);
    ASSERT_TRUE(WyborTowaru->isVisible());
    WyborTowaru->szukaj(QStringLiteral("Śruba"));
    WyborTowaru->wybierzTowar(0);
    WyborTowaru->Edit3->setText(QStringLiteral("3"));
    WyborTowaru->Button2->click();
    EXPECT_EQ(queryValue(QStringLiteral("SELECT group_concat(Towar || ' ' || CAST(Ilosc AS INTEGER), ', ') "
                                        "FROM Faktury_Detale WHERE ID_Faktury = %1")
                             .arg(Faktura->kluczPozycji()))
                  .toString(),
              QStringLiteral("Śruba 3"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Deleting invoices allowed in the settings before the invoice list is made: the list
// made later offers it; one made before follows the switch.
TEST_F(OknaNaZadanie, TheSettingsSwitchReachesAnInvoiceListMadeLater)
{
    AOknoGl->Ustawieniaprogramu1->trigger();
    ASSERT_EQ(okna->ListaFaktur.jesliJest(), nullptr);
    dialogs.queueAnswer(true);
    Ustawienia->CheckBox1->click();
    ASSERT_TRUE(Ustawienia->usuwanieFakturDozwolone());
    AOknoGl->BazaFaktur1->trigger();
    EXPECT_TRUE(ListaFaktur->Usufakturzbazydanychprogramu1->isVisible());
    Ustawienia->CheckBox1->click();
    EXPECT_FALSE(ListaFaktur->Usufakturzbazydanychprogramu1->isVisible());
}

} // namespace
