// The invoice editor with rate codes, fractional quantities and gross prices, as a user
// works it: a fuel invoice of 288,52 l through the goods picker, an exempt invoice of a
// sole trader with its legal basis, a reverse-charge invoice and a gross-priced one; each
// saved, its stored figures worked by hand, and its printout read back.
#include "support/PdfText.h"
#include "support/ProgramFixture.h"
#include "support/Odczyt.h"
#include "support/WydrukFaktury.h"

#include "Database.h"
#include "DataGrid.h"
#include "Faktura_Edycja_Towarufrm.h"
#include "Fakturafrm.h"
#include "Listafakturfrm.h"
#include "Okna.h"
#include "OknoGl.h"
#include "Query.h"
#include "Raport.h"
#include "SumyFaktury.h"
#include "WyborTowarufrm.h"
#include "Wydruki.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test builds an invoice through the same screens a user would, then reads it back three
// ways: the stored figures per rate through sumy, single values through value, and the printed
// text through wydruk. SetUp seeds the company, the rate codes and the goods that every test
// relies on.
class FakturaKodowTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The codes 'zw' and 'oo' are added to Stawki so the picker and the line editor can offer
        // them. Only the fuel gets a stock record (1 000,5 l), so only its level moves when it is
        // sold. The exemption basis and its text are set here so the exempt invoice can copy them.
        start([this] {
            execOnDatabase(QStringLiteral(
                "UPDATE Firma SET Nazwa = 'Stacja Paliw', Kod = '00-950', Miasto = 'Warszawa', Ulica = 'Prosta 1', "
                "NIP = '526-025-02-74', Format_Numeru = 'FV/[NNN]/[RRRR]', Ostatni_Numer_Faktury = 0, "
                "Zwolnienie_podstawa = 'P_19A', Zwolnienie_tekst = 'art. 113 ust. 1 ustawy o VAT';"
                "INSERT INTO Stawki (Stawka) VALUES ('zw'), ('oo');"
                "INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto) VALUES "
                "(1, 'Olej napędowy', 'Towar', 'l', '23', 6.49), (2, 'Usługa księgowa', 'Usługa', 'usł.', 'zw', 150), "
                "(3, 'Roboty budowlane', 'Usługa', 'usł.', 'oo', 10000);"
                "INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (1, 1000.5);"));
        });
        autoRun();
    }

    QVariant value(const QString &sql) { return queryValue(sql); }

    // A new sales invoice to Zakład O'Brien with one line through the picker.
    qint64 faktura(const QString &towar, const QString &ilosc, const QString &cena, const QString &metoda = QStringLiteral("netto"))
    {
        // The method is chosen before the line is picked. In the gross test, the net 6,49 typed in
        // the picker becomes a gross price of 7,98 only because 'brutto' is already set.
        ListaFaktur->nowaFakturaSprzedazy();
        Faktura->ComboBox5->setCurrentText(metoda);
        Faktura->wpiszKupujacego({QStringLiteral("Zakład O'Brien"), QStringLiteral("30-001 Kraków"),
                                  QStringLiteral("Długa 5"), QStringLiteral("677-000-11-22")});
        Faktura->BitBtn1->click();
        WyborTowaru->szukaj(towar);
        WyborTowaru->wybierzTowar(0);
        WyborTowaru->Edit3->setText(ilosc);
        WyborTowaru->Edit2->setText(cena);
        WyborTowaru->Button2->click();
        // A refused line shows a dialog. It is checked here, before saving, so its text appears in
        // the failure message.
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
        Faktura->BitBtn2->click();
        // The editor closes only on a successful save, so a visible editor means the save was
        // refused. The last dialog then explains why.
        EXPECT_FALSE(Faktura->isVisible()) << dialogs.lastText().toStdString();
        // The newest invoice has the largest ID, so the invoice just saved is found without
        // knowing its key.
        return value(QStringLiteral("SELECT max(ID_Faktury) FROM Faktury")).toLongLong();
    }

    // The result is one group per rate in the form "rate net tax = gross", as the expected strings
    // below show.
    QString sumy(qint64 id) { return Odczyt::stawki(AOknoGl->ADOConnection1, id); }

    // The printout's text; the PDF is kept where TALVENA_WYDRUKI names a folder.
    QString wydruk(qint64 id, const QString &nazwa)
    {
        // The invoice is printed as type FS into the temporary folder under the given name, and
        // the PDF's text is returned for matching.
        return tekstWydrukuFaktury(okna->raporty(), AOknoGl->ADOConnection1, id, QStringLiteral("FS"), dataFolder(),
                                   m_tmp.filePath(nazwa));
    }

    // Created with the fixture and removed with it, so the PDFs of one test never reach the next.
    QTemporaryDir m_tmp;
};

// 288,52 l × 6,49 = 1 872,4948 → 1 872,49; tax 430,6727 → 430,67; gross 2 303,16. Stock
// 1 000,5 − 288,52 = 711,98.
TEST_F(FakturaKodowTest, AFuelInvoiceByTheLitre)
{
    const qint64 id = faktura(QStringLiteral("Olej"), QStringLiteral("288,52"), QStringLiteral("6,49"));
    EXPECT_EQ(sumy(id), QStringLiteral("23 1872,49 430,67 = 2303,16"));
    // The sale takes the typed quantity off the stock record, fractions included.
    EXPECT_EQ(value(QStringLiteral("SELECT Stan FROM Magazyn WHERE ID_Towaru = 1")).toDouble(), 711.98);
    const QString t = wydruk(id, QStringLiteral("paliwo.pdf"));
    EXPECT_TRUE(t.contains(QStringLiteral("l 288,52 6,49 1 872,49 23% 430,67 2 303,16"))) << t.toStdString();
    // The price column's title wraps: "Cena jedn." over "netto".
    EXPECT_TRUE(t.contains(QStringLiteral("Wartość brutto netto VAT"))) << t.toStdString();
}

// An exempt sole trader: 2 × 150,00 "zw", tax 0; the invoice carries the settings' basis.
TEST_F(FakturaKodowTest, AnExemptInvoiceCarriesItsLegalBasis)
{
    const qint64 id = faktura(QStringLiteral("Usługa księgowa"), QStringLiteral("2"), QStringLiteral("150"));
    EXPECT_EQ(sumy(id), QStringLiteral("zw 300,00 0,00 = 300,00"));
    EXPECT_EQ(value(QStringLiteral("SELECT Zwolnienie_podstawa || ' ' || Zwolnienie_tekst FROM Faktury WHERE ID_Faktury = %1")
                        .arg(id))
                  .toString(),
              QStringLiteral("P_19A art. 113 ust. 1 ustawy o VAT"));
    const QString t = wydruk(id, QStringLiteral("zwolniona.pdf"));
    EXPECT_TRUE(t.contains(QStringLiteral("300,00 zw 0,00 300,00"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("podstawa prawna: art. 113 ust. 1 ustawy o VAT"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("odwrotne obciążenie")));
}

TEST_F(FakturaKodowTest, AReverseChargeInvoiceSaysSo)
{
    const qint64 id = faktura(QStringLiteral("Roboty"), QStringLiteral("1"), QStringLiteral("10000"));
    // The 'oo' code gives a tax of 0 like 'zw', but the printout differs. It names the reverse
    // charge and carries no legal basis, the opposite of the exempt case.
    EXPECT_EQ(sumy(id), QStringLiteral("oo 10000,00 0,00 = 10000,00"));
    const QString t = wydruk(id, QStringLiteral("odwrotne.pdf"));
    EXPECT_TRUE(t.contains(QStringLiteral("odwrotne obciążenie"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("10 000,00 oo 0,00 10 000,00"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("podstawa prawna")));
}

// Priced gross: the net 6,49 typed in the picker is 7,98 gross a litre (6,49 × 1,23 =
// 7,9827 → 7,98); 288,52 × 7,98 = 2 302,3896 → 2 302,39 gross; tax 2 302,39 × 23 / 123 =
// 430,528... → 430,53; net 1 871,86.
TEST_F(FakturaKodowTest, AGrossPricedInvoice)
{
    // Passing 'brutto' changes both the invoice's stored Metoda and how the line is priced.
    const qint64 id = faktura(QStringLiteral("Olej"), QStringLiteral("288,52"), QStringLiteral("6,49"), QStringLiteral("brutto"));
    EXPECT_EQ(value(QStringLiteral("SELECT Metoda FROM Faktury WHERE ID_Faktury = %1").arg(id)).toString(), QStringLiteral("brutto"));
    EXPECT_EQ(sumy(id), QStringLiteral("23 1871,86 430,53 = 2302,39"));
    const QString t = wydruk(id, QStringLiteral("brutto.pdf"));
    EXPECT_TRUE(t.contains(QStringLiteral("Wartość brutto brutto VAT"))) << t.toStdString();
    // The summary row shows X in the rate column because it totals across rates.
    EXPECT_TRUE(t.contains(QStringLiteral("Razem: 1 871,86 X 430,53 2 302,39"))) << t.toStdString();
}

// The line editor takes six decimals of quantity and eight of price, and a rate code.
TEST_F(FakturaKodowTest, TheLineEditorTakesDecimalsAndCodes)
{
    ListaFaktur->nowaFakturaSprzedazy();
    // Buyer details are left out here, because this test never saves the invoice.
    Faktura->BitBtn1->click();
    WyborTowaru->szukaj(QStringLiteral("Olej"));
    WyborTowaru->wybierzTowar(0);
    WyborTowaru->Edit3->setText(QStringLiteral("1"));
    WyborTowaru->Button2->click();
    Query pozycja(&AOknoGl->ADOConnection1);
    pozycja.setSql(QStringLiteral("SELECT * FROM Faktury_Detale WHERE ID_Faktury = %1").arg(Faktura->kluczPozycji()));
    pozycja.open();
    ASSERT_EQ(pozycja.recordCount(), 1);
    // The line editor is opened on the row the picker just wrote, found by its ID_Detalu.
    Faktura_Edycja_Towaru->otworz(pozycja.value(0, QStringLiteral("ID_Detalu")).toLongLong());
    Faktura_Edycja_Towaru->Edit1->setText(QStringLiteral("4001,490001"));
    Faktura_Edycja_Towaru->Edit2->setText(QStringLiteral("0,61234567"));
    // The rate is set last. The expected net and tax below show that the fields are recalculated
    // after each change, not only on confirm.
    Faktura_Edycja_Towaru->ComboBox1->setCurrentText(QStringLiteral("5"));
    // 4 001,490001 × 0,61234567 = 2 450,2950756... → 2 450,30; tax 122,515 → 122,52.
    EXPECT_EQ(Faktura_Edycja_Towaru->Edit5->text(), QStringLiteral("2450,30"));
    EXPECT_EQ(Faktura_Edycja_Towaru->Edit6->text(), QStringLiteral("122,52"));
    // Confirming shows a question first. This queued yes lets the line be written.
    dialogs.queueAnswer(true);
    Faktura_Edycja_Towaru->Button1->click();
    // SQLite's text form of a real drops trailing zeros, so the stored net 2 450,30 reads as
    // 2450.3. The six decimals of quantity and eight of price are kept exactly.
    EXPECT_EQ(value(QStringLiteral("SELECT Ilosc || ' ' || Cena_jednostkowa || ' ' || VAT || ' ' || Wartosc_Netto "
                                   "FROM Faktury_Detale WHERE ID_Faktury = %1").arg(Faktura->kluczPozycji()))
                  .toString(),
              QStringLiteral("4001.490001 0.61234567 5 2450.3"));
}

} // namespace
