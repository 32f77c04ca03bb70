// Windows made on their first use: the start makes the main window alone; a window shown
// from the main window is made then with its menu item; the pickers an invoice editor opens
// are made when it opens them and still deliver the chosen contractor and goods line; the
// settings' switch reaches an invoice list made after it was set.
#include "support/ProgramFixture.h"

#include "Fakturafrm.h"
#include "Kontrahencifrm.h"
#include "Kontrahent_Edycjafrm.h"
#include "Magazynfrm.h"
#include "Listafakturfrm.h"
#include "OknoGl.h"
#include "Query.h"
#include "Towaryfrm.h"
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
    // The list alone: no editor, invoice, goods or settings window.
    EXPECT_EQ(zrobione(), (QStringList{"Talvena", "Talvena - Baza Kontrahentów"}))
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

// A list shown from the main window makes none of the windows it talks to; each is made
// when a command first needs it, and is then wired as if made with the list: the contractor
// editor saves through the change service and the list on the screen finds the saved name;
// the warehouse shows the item and finds it again in the same goods list.
TEST_F(OknaNaZadanie, AListsPeersAreMadeWhenACommandFirstNeedsThemAndAreWired)
{
    AOknoGl->BazaKontrahentow1->trigger();
    AOknoGl->BazaTowarowiUslug1->trigger();
    AOknoGl->BazaFaktur1->trigger();
    EXPECT_EQ(zrobione(), (QStringList{"Talvena", "Talvena - Baza Kontrahentów", "Talvena - Towary i Usługi",
                                       "Talvena - Lista Faktur"}))
        << zrobione().join(QLatin1Char('|')).toStdString();

    // The contractor editor, made by the list's "podgląd": it saves and the list finds it.
    ASSERT_TRUE(Kontrahenci->isVisible());
    ASSERT_EQ(okna->Kontrahent_Edycja.jesliJest(), nullptr);
    ASSERT_EQ(Kontrahenci->DBGrid1->model()->rowCount(), 1);
    doubleClickCell(Kontrahenci->DBGrid1, 0);
    TKontrahent_Edycja *edycja = okna->Kontrahent_Edycja.jesliJest();
    ASSERT_NE(edycja, nullptr);
    ASSERT_TRUE(edycja->isVisible());
    EXPECT_EQ(edycja->windowHandle()->transientParent(), AOknoGl->windowHandle());
    EXPECT_EQ(edycja->Memo1->toPlainText(), QStringLiteral("Hurtownia Zefir"));
    edycja->Memo1->selectAll();
    QTest::keyClicks(edycja->Memo1, QStringLiteral("Hurtownia Zefir i Syn"));
    edycja->Button1->click();
    EXPECT_EQ(queryValue(QStringLiteral("SELECT Nazwa FROM Kontraheci")).toString(),
              QStringLiteral("Hurtownia Zefir i Syn"));
    EXPECT_EQ(Kontrahenci->Edit1->text(), QStringLiteral("Hurtownia Zefir i Syn"));

    // The warehouse, made by the goods list's "podgląd towaru w Magazynie".
    ASSERT_EQ(okna->Magazyn.jesliJest(), nullptr);
    ASSERT_EQ(Towary->DBGrid1->model()->rowCount(), 1);
    Towary->podgladwMagazynie1Click();
    TMagazyn *magazyn = okna->Magazyn.jesliJest();
    ASSERT_NE(magazyn, nullptr);
    ASSERT_TRUE(magazyn->isVisible());
    EXPECT_EQ(magazyn->Edit1->text(), QStringLiteral("Śruba"));
    EXPECT_EQ(okna->ZmianaStanuMag.jesliJest(), nullptr);
    // Its peer is the goods list already made.
    Towary->hide();
    magazyn->Znajdtowarwbazietowarw1Click();
    EXPECT_TRUE(Towary->isVisible());
    EXPECT_EQ(Towary->Edit1->text(), QStringLiteral("Śruba"));
    EXPECT_EQ(okna->Towary.jesliJest(), static_cast<TTowary *>(Towary));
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
