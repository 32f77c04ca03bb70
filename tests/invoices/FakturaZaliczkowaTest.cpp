// The advance invoice window as a user works it: an order at 23 % and 8 % typed, 5 000,00
// received, issued from the invoice list; then the final invoice from the advance, its
// lines the order; both printed and read back from their PDFs. The figures are worked by
// hand in tests/core/ZaliczkiTest.cpp (the same order and amount).
#include "support/PdfText.h"
#include "support/ProgramFixture.h"
#include "support/Odczyt.h"
#include "support/WydrukFaktury.h"

#include "Errors.h"
#include "FakturaZaliczkowafrm.h"
#include "Listafakturfrm.h"
#include "Okna.h"
#include "OknoGl.h"
#include "Query.h"
#include "Raport.h"
#include "SumyFaktury.h"
#include "Wydruki.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fixture for the advance-invoice window. Each test starts with a company whose numbering restarts
// from zero, one product at 23 % and 50 of it in stock.
class FakturaZaliczkowaTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        start([this] {
            // The statements run inside start()'s callback, before autoRun().
            // Ostatni_Numer_Faktury = 0 is what makes the first invoice FV/001 of the current
            // year, and the stock of 50 is what the final invoice later brings down to 40.
            execOnDatabase(QStringLiteral(
                "UPDATE Firma SET Nazwa = 'Meble Kowalski', Kod = '00-950', Miasto = 'Warszawa', Ulica = 'Prosta 1', "
                "NIP = '526-025-02-74', Format_Numeru = 'FV/[NNN]/[RRRR]', Ostatni_Numer_Faktury = 0;"
                "INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto) VALUES "
                "(1, 'Stół dębowy', 'Towar', 'szt.', '23', 1000);"
                "INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (1, 50);"));
        });
        autoRun();
    }

    // Per-rate totals of a saved invoice as one line, in the form the test compares, e.g. "23
    // 2824,86 649,72; 8 1412,43 112,99 = 5000,00".
    QString sumy(qint64 id) { return Odczyt::stawki(AOknoGl->ADOConnection1, id); }

    // The printout's text; the PDF is kept where TALVENA_WYDRUKI names a folder.
    QString wydruk(qint64 id, const QString &nazwa)
    {
        // Prints through the report engine as invoice type "FS" from the program's data folder,
        // writing the PDF under the given name in the temporary folder, and returns its text.
        return tekstWydrukuFaktury(okna->raporty(), AOknoGl->ADOConnection1, id, QStringLiteral("FS"), dataFolder(),
                                   m_tmp.filePath(nazwa));
    }

    // Each call adds a line with the window's button and then fills row w, so w must be the row
    // the click just added: calls go 0, 1, … in order. Column 1 is not touched.
    void wiersz(int w, const QString &nazwa, const QString &ilosc, const QString &cena, const QString &stawka)
    {
        TFakturaZaliczkowa *f = FakturaZaliczkowa;
        f->DodajPozycje->click();
        f->Pozycje->item(w, 0)->setText(nazwa);
        f->Pozycje->item(w, 2)->setText(ilosc);
        f->Pozycje->item(w, 3)->setText(cena);
        f->Pozycje->item(w, 4)->setText(stawka);
    }

    // Holds the printed PDFs and is removed with the fixture.
    QTemporaryDir m_tmp;
};

TEST_F(FakturaZaliczkowaTest, AnAdvanceAndItsFinalInvoiceFromTheWindows)
{
    ListaFaktur->show();
    ListaFaktur->WystawZaliczkowa1->trigger();
    TFakturaZaliczkowa *f = FakturaZaliczkowa;
    ASSERT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Talvena - Faktura zaliczkowa"));
    f->Nazwa->setText(QStringLiteral("Hotel „Pod Lipą” Sp. z o.o."));
    f->Miasto->setText(QStringLiteral("30-001 Kraków"));
    f->Nip->setText(QStringLiteral("677-000-11-22"));
    f->DataZaplaty->setDate(QDate(2026, 10, 15));
    // The order: 10 × 1 000,00 at 23 % (12 300,00 gross) and 100 × 50,00 at 8 % (5 400,00 gross),
    // 17 700,00 in all. The second rate is typed with a percent sign and the first without.
    wiersz(0, QStringLiteral("Stół dębowy"), QStringLiteral("10"), QStringLiteral("1000"), QStringLiteral("23"));
    wiersz(1, QStringLiteral("Projekt wnętrza"), QStringLiteral("100"), QStringLiteral("50"), QStringLiteral("8%"));
    f->Kwota->setText(QStringLiteral("5 000,00"));
    // The advance's figures show per rate as they are typed.
    EXPECT_TRUE(f->Uwaga->text().isEmpty()) << f->Uwaga->text().toStdString();
    ASSERT_EQ(f->Stawki->columnCount(), 3);
    // The advance is split by each rate's share of the gross: 5 000,00 × 12 300 / 17 700 = 3
    // 474,58 at 23 %, then 3 474,58 / 1,23 = 2 824,86 net and 649,72 tax. The cell uses
    // non-breaking spaces between thousands, so they are replaced before comparing.
    EXPECT_EQ(f->Stawki->item(0, 2)->text().replace(QChar(0xA0), QLatin1Char(' ')), QStringLiteral("2 824,86 netto + 649,72 VAT = 3 474,58"));
    // An amount above the order's value is refused before anything is saved.
    f->Kwota->setText(QStringLiteral("17 700,01"));
    // 17 700,01 is one grosz above the order's gross of 17 700,00.
    EXPECT_TRUE(f->Uwaga->text().startsWith(QStringLiteral("Kwota zaliczki"))) << f->Uwaga->text().toStdString();
    f->Kwota->setText(QStringLiteral("5 000,00"));

    // WystawClick returns the saved invoice's id, and a positive value means it was saved.
    const qint64 zal = f->WystawClick();
    ASSERT_GT(zal, 0);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Wystawiono fakturę zaliczkową nr FV/001/%1.").arg(QDate::currentDate().year()));
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(sumy(zal), QStringLiteral("23 2824,86 649,72; 8 1412,43 112,99 = 5000,00"));
    // Still 50: issuing the advance moves no goods out of stock.
    EXPECT_EQ(queryValue(QStringLiteral("SELECT CAST(Stan AS INTEGER) FROM Magazyn WHERE ID_Towaru = 1")).toInt(), 50);

    const QString z = wydruk(zal, QStringLiteral("zaliczkowa.pdf"));
    for (const char *tekst : {"FAKTURA ZALICZKOWA nr", "Data otrzymania zapłaty: 2026-10-15", "Stół dębowy",
                              "Wartość zamówienia brutto: 17 700,00", "zaliczka: 2 824,86 23% 649,72 3 474,58",
                              "1 412,43 8% 112,99 1 525,42", "Razem: 4 237,29 X 762,71 5 000,00",
                              "Otrzymano: 5 000,00 zł", "Słownie: pięć tysięcy zł zero gr"})
        EXPECT_TRUE(z.contains(QString::fromUtf8(tekst))) << tekst << "\n" << z.toStdString();

    // The final invoice from the advance: the order's lines, the advance ticked.
    f->rozliczenie(zal);
    // rozliczenie turns the same window into the final invoice: it loads the advance's order lines
    // and lists the advance ticked.
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Talvena - Faktura rozliczająca"));
    ASSERT_EQ(f->Pozycje->rowCount(), 2);
    ASSERT_EQ(f->Zaliczki->count(), 1);
    EXPECT_EQ(f->Zaliczki->item(0)->checkState(), Qt::Checked);
    f->DataZaplaty->setDate(QDate(2026, 12, 5));
    const qint64 roz = f->WystawClick();
    ASSERT_GT(roz, 0);
    // 23 %: 10 000,00 − 2 824,86 = 7 175,14 net, 2 300,00 − 649,72 = 1 650,28 tax;
    // 8 %: 5 000,00 − 1 412,43 = 3 587,57 net, 400,00 − 112,99 = 287,01 tax; 12 700,00 to pay.
    EXPECT_EQ(sumy(roz), QStringLiteral("23 7175,14 1650,28; 8 3587,57 287,01 = 12700,00"));
    // 50 − 10 tables = 40: only the final invoice takes the goods out of stock.
    EXPECT_EQ(queryValue(QStringLiteral("SELECT CAST(Stan AS INTEGER) FROM Magazyn WHERE ID_Towaru = 1")).toInt(), 40);
    const QString r = wydruk(roz, QStringLiteral("rozliczajaca.pdf"));
    // The whole order is printed as delivered (15 000,00 net, 17 700,00 gross). The advance's 5
    // 000,00 is then subtracted, giving 12 700,00 to pay.
    for (const char *tekst : {"FAKTURA ROZLICZAJĄCA nr", "Dostawa: 15 000,00 X 2 700,00 17 700,00",
                              "w tym: 10 000,00 23% 2 300,00 12 300,00", "Rozliczone zaliczki",
                              "1 FV/001/", "2026-10-15 4 237,29 762,71 5 000,00",
                              "Razem: 10 762,71 X 1 937,29 12 700,00", "w tym: 7 175,14 23% 1 650,28 8 825,42",
                              "3 587,57 8% 287,01 3 874,58", "Słownie: dwanaście tysięcy siedemset zł zero gr"})
        EXPECT_TRUE(r.contains(QString::fromUtf8(tekst))) << tekst << "\n" << r.toStdString();

    // Settled: the window refuses the advance a second time.
    EXPECT_THROW(f->rozliczenie(zal), Error);
}

} // namespace
