// The invoice editor in a foreign currency: the rate read from a saved NBP table file for the
// tax point the header's dates give, the running VAT in złote under the lines, and the save
// with the currency, the rate, the table and the amount in words in euro.
#include "support/ProgramFixture.h"

#include "Fakturafrm.h"
#include "Listafakturfrm.h"
#include "OknoGl.h"
#include "Query.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class FakturaWalutaTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        start([this] {
            execOnDatabase(QStringLiteral("UPDATE Firma SET Nazwa = 'Moja Firma', Kod = '00-950', Miasto = 'Warszawa', "
                                          "Ulica = 'Prosta 1', NIP = '526-025-02-74'"));
        });
        autoRun();
    }
    QStringList wiersz(const QString &sql)
    {
        Query q(&AOknoGl->ADOConnection1);
        q.setSql(sql);
        q.open();
        QStringList out;
        for (int c = 0; !q.isEmpty() && c < q.columnCount(); ++c)
            out << Field::text(q.value(0, c));
        return out;
    }
};

TEST_F(FakturaWalutaTest, TheRateIsReadFromAnNbpFileAndSavedWithTheInvoice)
{
    ListaFaktur->nowaFakturaSprzedazy();
    Faktura->wpiszKupujacego({QStringLiteral("Odbiorca"), QStringLiteral("30-001 Kraków"), QStringLiteral("Długa 5"),
                              QStringLiteral("677-000-11-22")});
    // 1 234,56 EUR net at 23 %: VAT 283,95, gross 1 518,51.
    {
        Query q(&AOknoGl->ADOConnection1);
        q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, Cena_jednostkowa, Ilosc, "
                                "Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT) "
                                "VALUES (?, 'Usługa', 'usł.', 1234.56, 1, 1234.56, 283.95, 1518.51, '23')"));
        q.bind(Faktura->kluczPozycji());
        q.exec();
    }
    Faktura->odswiezPozycje();
    Faktura->DateTimePicker1->setDate(QDate(2026, 2, 5));
    Faktura->DateTimePicker2->setDate(QDate(2026, 2, 10));
    // In złote the rate's fields are closed.
    EXPECT_FALSE(Faktura->EditKurs->isEnabled());
    Faktura->ComboWaluta->setEditText(QStringLiteral("EUR"));
    EXPECT_TRUE(Faktura->PobierzKurs->isEnabled());

    // Issued on Thursday the 5th: the table of Wednesday the 4th.
    dialogs.queueFile(QStringLiteral(TALVENA_TESTS_DIR "/invoices/kursy_nbp/archiwum_tab_a_2026.csv"));
    Faktura->PobierzKurs->click();
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("z tabeli 023/A/NBP/2026 z dnia 2026-02-04: 4,2201 zł")))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(Faktura->EditKurs->text(), QStringLiteral("4,2201"));
    EXPECT_EQ(Faktura->EditTabelaKursu->text(), QStringLiteral("023/A/NBP/2026"));
    EXPECT_EQ(Faktura->DataKursu->date(), QDate(2026, 2, 4));
    // 283,95 × 4,2201 = 1 198,297395 → 1 198,30.
    EXPECT_TRUE(Faktura->LabelSumy->text().contains(QStringLiteral("brutto: 1\u00A0518,51 EUR")))
        << Faktura->LabelSumy->text().toStdString();
    EXPECT_TRUE(Faktura->LabelSumy->text().contains(QStringLiteral("VAT w złotych: 1\u00A0198,30 zł")));

    Faktura->BitBtn2->click();
    EXPECT_EQ(wiersz(QStringLiteral("SELECT Waluta, Kurs, Tabela_kursu, Data_kursu, Razem_brutto, Slowanie FROM Faktury "
                                    "WHERE ID_Faktury > 0")),
              (QStringList{QStringLiteral("EUR"), QStringLiteral("4.2201"), QStringLiteral("023/A/NBP/2026"),
                           QStringLiteral("2026-02-04"), QStringLiteral("1518,51"),
                           QStringLiteral("tysiąc pięćset osiemnaście euro pięćdziesiąt jeden centów")}));
    EXPECT_EQ(wiersz(QStringLiteral("SELECT Netto_PLN, VAT_PLN FROM Faktury_Stawki WHERE ID_Faktury > 0")),
              (QStringList{QStringLiteral("5209,97"), QStringLiteral("1198,3")}));

    // A table of the tax point's own day is refused: the rate is of the day before.
    Faktura->DataKursu->setDate(QDate(2026, 2, 5));
    Faktura->BitBtn2->click();
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("nie poprzedza dnia 2026-02-05"))) << dialogs.lastText().toStdString();
}

} // namespace
