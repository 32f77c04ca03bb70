// The contractor picker of the invoice editor: searching by a fragment of the name or the
// start of the tax number, writing the seller (with the place of its latest invoice) or the
// buyer, the insert that has nothing to insert, and a new contractor added from here.
#include "KontrahenciFixture.h"

#include "Kontrahencifrm.h"
#include "Kontrahent_Edycjafrm.h"
#include "WyborKontrahentafrm.h"
#include "Fakturafrm.h"

#include <QItemSelectionModel>
#include <QPushButton>

namespace {

class WyborKontrahentaTest : public KontrahenciFixture
{
protected:
    void SetUp() override
    {
        KontrahenciFixture::SetUp();
        start();
        dodaj({QStringLiteral("Beta 12"), QStringLiteral("555-000-11-22"), QStringLiteral("30-001"),
               QStringLiteral("Kraków"), QStringLiteral("Długa 1"), QStringLiteral("Dostawca")});
        dodaj({QStringLiteral("Alfa"), QStringLiteral("12-345-67-890"), QStringLiteral("00-950"),
               QStringLiteral("Warszawa"), QStringLiteral("Polna 2"), QStringLiteral("Odbiorca")});
        dodaj({QStringLiteral("Gamma"), QStringLiteral("3412"), {}, {}, {}, QStringLiteral("Ogólny")});
        dodaj({QStringLiteral("O'Reilly"), QStringLiteral("777"), QStringLiteral("80-001"),
               QStringLiteral("Gdańsk"), {}, QStringLiteral("Ogólny")});
    }
    void faktura(const char *nip, const char *data, const char *miejsce)
    {
        Query q(&AOknoGl->ADOConnection1);
        q.setSql(QStringLiteral("INSERT INTO Faktury (Sprz_NIP, Data_wystawienia, Miejsce_wystawienia) "
                                "VALUES (?, ?, ?)"));
        q.bind(QString::fromLatin1(nip)).bind(QString::fromLatin1(data)).bind(QString::fromUtf8(miejsce));
        q.exec();
    }
    TWyborKontrahenta *w() const { return WyborKontrahenta; }
    // Searches from the box and picks the row of that name with a double click.
    void wybierz(const QString &szukane, const QString &nazwa)
    {
        retype(w()->Edit1, szukane);
        QTest::keyClick(w()->Edit1, Qt::Key_Return);
        const int wiersz = shown(w()->DBGrid1).indexOf(nazwa);
        ASSERT_GE(wiersz, 0) << nazwa.toStdString();
        doubleClickCell(w()->DBGrid1, wiersz);
    }
    QStringList sprzedajacy() const
    {
        return {Faktura->Memo1->toPlainText(), Faktura->Edit1->text(), Faktura->Edit2->text(),
                Faktura->Edit3->text()};
    }
    QStringList kupujacy() const
    {
        return {Faktura->Memo2->toPlainText(), Faktura->Edit5->text(), Faktura->Edit6->text(),
                Faktura->Edit7->text()};
    }
};

TEST_F(WyborKontrahentaTest, FindsAFragmentOfTheNameOrTheStartOfTheTaxNumber)
{
    Faktura->Button2->click();
    ASSERT_TRUE(w()->isVisible());
    EXPECT_EQ(w()->typ, KtoraStrona::Kupujacy);
    // Nothing is listed before the first search.
    EXPECT_EQ(w()->DBGrid1->model()->rowCount(), 0);

    const struct
    {
        const char *tekst;
        QStringList nazwy;
    } przypadki[] = {
        {"12", {"Alfa", "Beta 12"}}, // name contains 12, or the number starts with it
        {"12-3", {"Alfa"}},
        {"341", {"Gamma"}},
        {"eta", {"Beta 12"}},
        {"o'r", {"O'Reilly"}},
        {"", {"Alfa", "Beta 12", "Gamma", "O'Reilly"}},
        {"x", {}},
        // The tax number by its digits, with or without dashes, blanks or "PL".
        {"5550001122", {"Beta 12"}},
        {"555 000", {"Beta 12"}},
        {"PL 555-000-11", {"Beta 12"}},
        {"1234567", {"Alfa"}},
        // % and _ as typed: no name holds them.
        {"%", {}},
        {"_", {}},
    };
    for (const auto &p : przypadki) {
        retype(w()->Edit1, QString::fromUtf8(p.tekst));
        w()->Button1->click();
        EXPECT_EQ(shown(w()->DBGrid1), p.nazwy) << p.tekst;
    }
    // The last result stays between uses of the picker.
    w()->szukaj(QStringLiteral("12"));
    w()->hide();
    Faktura->Button1->click();
    EXPECT_EQ(shown(w()->DBGrid1), (QStringList{"Alfa", "Beta 12"}));
    // Each with its country and its identifier (a NIP as typed).
    EXPECT_EQ(shown(w()->DBGrid1, 2), (QStringList{"PL", "PL"}));
    EXPECT_EQ(shown(w()->DBGrid1, 3), (QStringList{"12-345-67-890", "555-000-11-22"}));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(WyborKontrahentaTest, SellerBringsThePlaceOfItsLatestInvoiceBuyerLeavesIt)
{
    faktura("555-000-11-22", "2015-01-10", "Kraków");
    faktura("555-000-11-22", "2015-03-01", "  Gdańsk ");
    faktura("555-000-11-22", "2015-03-01", "Poznań"); // same day, written later
    faktura("555-000-11-22", "2014-12-31", "Sopot");
    faktura("5550001122", "2015-02-01", "Radom");     // the same number written otherwise
    faktura("12-345-67-890", "2016-01-01", "   ");
    Faktura->Edit9->setText(QStringLiteral("Tczew"));

    Faktura->Button1->click();
    EXPECT_EQ(w()->typ, KtoraStrona::Sprzedajacy);
    wybierz(QStringLiteral("Beta"), QStringLiteral("Beta 12"));
    EXPECT_FALSE(w()->isVisible());
    EXPECT_EQ(sprzedajacy(), (QStringList{"Beta 12", "30-001 Kraków", "Długa 1", "555-000-11-22"}));
    EXPECT_EQ(Faktura->Edit9->text(), QStringLiteral("Poznań"));
    // The latest invoice of the number written without dashes counts as the same seller's.
    faktura("5550001122", "2015-04-01", "Radom");
    Faktura->Button1->click();
    wybierz(QStringLiteral("Beta"), QStringLiteral("Beta 12"));
    EXPECT_EQ(Faktura->Edit9->text(), QStringLiteral("Radom"));
    faktura("555-000-11-22", "2015-05-01", "Poznań");
    Faktura->Button1->click();
    wybierz(QStringLiteral("Beta"), QStringLiteral("Beta 12"));
    EXPECT_EQ(Faktura->Edit9->text(), QStringLiteral("Poznań"));
    EXPECT_EQ(kupujacy(), (QStringList{"", "", "", ""}));

    // A seller whose latest place is blank, or who has no invoice, leaves the place.
    for (const char *nazwa : {"Alfa", "Gamma"}) {
        Faktura->Button1->click();
        wybierz(QString::fromLatin1(nazwa), QString::fromLatin1(nazwa));
        EXPECT_EQ(sprzedajacy().value(0), QString::fromLatin1(nazwa));
        EXPECT_EQ(Faktura->Edit9->text(), QStringLiteral("Poznań")) << nazwa;
    }
    EXPECT_EQ(Faktura->Edit1->text(), QStringLiteral(" ")); // code and city empty

    // The buyer's side; the place of issue stays.
    Faktura->Button2->click();
    wybierz(QStringLiteral("o'r"), QStringLiteral("O'Reilly"));
    EXPECT_EQ(kupujacy(), (QStringList{"O'Reilly", "80-001 Gdańsk", "", "777"}));
    EXPECT_EQ(sprzedajacy().value(0), QStringLiteral("Gamma"));
    EXPECT_EQ(Faktura->Edit9->text(), QStringLiteral("Poznań"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(WyborKontrahentaTest, InsertWithNothingListedOrSelectedLeavesTheInvoiceAlone)
{
    Faktura->Edit9->setText(QStringLiteral("Tczew"));
    const QStringList pusta{"", "", "", ""};
    for (const KtoraStrona typ : {KtoraStrona::Sprzedajacy, KtoraStrona::Kupujacy}) {
        w()->pokaz(typ);
        w()->Button3->click(); // before the first search
        w()->szukaj(QStringLiteral("nikt"));
        w()->Button3->click(); // nothing found
        w()->szukaj(QStringLiteral("a"));
        w()->DBGrid1->selectionModel()->clearSelection();
        w()->Button3->click(); // nothing selected
        EXPECT_EQ(sprzedajacy(), pusta) << int(typ);
        EXPECT_EQ(kupujacy(), pusta) << int(typ);
        EXPECT_EQ(Faktura->Edit9->text(), QStringLiteral("Tczew"));
        EXPECT_TRUE(w()->isVisible());
    }
    // With a row selected the button inserts it.
    w()->DBGrid1->setCurrentRecord(1);
    w()->Button3->click();
    EXPECT_EQ(kupujacy().value(0), QStringLiteral("Beta 12"));
    EXPECT_FALSE(w()->isVisible());
}

TEST_F(WyborKontrahentaTest, ContractorAddedFromThePickerClosesTheEditorAndIsListed)
{
    Faktura->Button2->click();
    w()->Button2->click();
    ASSERT_TRUE(Kontrahent_Edycja->isVisible());
    EXPECT_EQ(Kontrahent_Edycja->tryb_uruchomienia, TKontrahent_Edycja::Tryb::Dodawanie);
    EXPECT_EQ(Kontrahent_Edycja->okno_wywolujace, TKontrahent_Edycja::Okno::Faktura);

    type(Kontrahent_Edycja->Memo1, QStringLiteral("Alfa O'Neil"));
    type(Kontrahent_Edycja->Edit1, QStringLiteral("1234563218"));
    Kontrahent_Edycja->Button1->click();
    EXPECT_FALSE(Kontrahent_Edycja->isVisible());
    EXPECT_TRUE(w()->isVisible());
    EXPECT_EQ(w()->Edit1->text(), QStringLiteral("Alfa O'Neil"));
    EXPECT_EQ(shown(w()->DBGrid1), QStringList{"Alfa O'Neil"});
    // The contractor list was not opened for it.
    EXPECT_FALSE(Kontrahenci->isVisible());

    w()->Button3->click();
    EXPECT_EQ(kupujacy(), (QStringList{"Alfa O'Neil", " ", "", "1234563218"}));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace
