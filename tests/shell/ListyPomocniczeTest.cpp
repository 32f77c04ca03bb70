// The start-up timer's auxiliary lists and postal codes, through the main window: the
// choice lists of the goods editor and the invoice line editor, the settings window's data
// sets opened for the whole run, and the postal-code dictionary of the data folder.
#include "support/ProgramFixture.h"

#include "EdycjaRekordu.h"
#include "Ustawieniafrm.h"
#include "Okna.h"
#include "Towar_Edycjafrm.h"
#include "Faktura_Edycja_Towarufrm.h"
#include "Dialogs.h"
#include "OknoGl.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using ListyPomocnicze = ProgramFixture;

QStringList items(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

TEST_F(ListyPomocnicze, FillsTheEditorsListsAndSelectsTheDefaults)
{
    start([this] { execOnDatabase(QStringLiteral("INSERT INTO Stawki (Stawka) VALUES (7)")); });
    autoRun();
    // Codes in the order invoices show them.
    const QStringList rates = {"23", "8", "7", "5", "0 KR"};
    EXPECT_EQ(items(Towar_Edycja->ComboBox1), rates);
    EXPECT_EQ(Towar_Edycja->ComboBox1->currentText(), QStringLiteral("23"));
    EXPECT_EQ(items(Faktura_Edycja_Towaru->ComboBox1), rates);
    EXPECT_EQ(Faktura_Edycja_Towaru->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(items(Towar_Edycja->ComboBox2).size(), 8);
    EXPECT_EQ(items(Towar_Edycja->ComboBox2).first(), QStringLiteral("godz."));
    EXPECT_EQ(Towar_Edycja->ComboBox2->currentText(), QStringLiteral("szt."));
    EXPECT_EQ(Towar_Edycja->ComboBox3->currentText(), QStringLiteral("Towar"));
    EXPECT_TRUE(Ustawienia->DaneFirmy->isActive());
    EXPECT_TRUE(Ustawienia->DanePracownika->isActive());
    EXPECT_EQ(Ustawienia->DBEdit11->text(), QStringLiteral("Kowalski"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(ListyPomocnicze, DefaultsMissingFromTheTablesLeaveNothingSelected)
{
    start([this] {
        execOnDatabase(QStringLiteral("DELETE FROM Stawki WHERE Stawka = 23; "
                                      "DELETE FROM Miary WHERE Nazwa = 'szt.'"));
    });
    autoRun();
    EXPECT_EQ(items(Towar_Edycja->ComboBox1), (QStringList{"8", "5", "0 KR"}));
    EXPECT_EQ(Towar_Edycja->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(Towar_Edycja->ComboBox2->currentIndex(), -1);
}

TEST_F(ListyPomocnicze, PostalCodesOfTheDataFolder)
{
    start();
    autoRun();
    // The dictionary laid out on the first start.
    EXPECT_EQ(AOknoGl->Miasto_z_kodu(QStringLiteral("00-950")), QStringLiteral("Warszawa"));
    EXPECT_EQ(AOknoGl->Miasto_z_kodu(QStringLiteral("80-001")), QString::fromUtf8("Gdańsk"));
    EXPECT_EQ(AOknoGl->Miasto_z_kodu(QStringLiteral("99-999")), QString());
    stop();

    // A file of the user's, odd lines included, replaces it.
    start([this] {
        writeFile(QStringLiteral("BazaKody.csv"),
                  "PNA;Miasto\r\n\r\nbez srednika\r\n62-800;Kalisz\r\n62-800;Nowe Skalmierzyce\r\n"
                  + QByteArray(100000, ';') + "\r\n");
    });
    autoRun();
    EXPECT_EQ(AOknoGl->Miasto_z_kodu(QStringLiteral("62-800")), QStringLiteral("Nowe Skalmierzyce"));
    EXPECT_EQ(AOknoGl->Miasto_z_kodu(QStringLiteral("00-950")), QString());
    EXPECT_EQ(AOknoGl->kody_pocztowe.liczba(), 5);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace
