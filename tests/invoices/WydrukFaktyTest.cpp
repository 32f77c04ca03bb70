// The printed invoice shows its FA(3) facts: split payment, cash accounting and self-billing
// as the law's words, a billing period in place of the sale date, the payment form and the
// day it was paid, and the lines' discounts and delivery dates; an invoice without them
// prints as before. Read back from the PDF with pdftotext.
#include "support/PdfText.h"
#include "support/Procesy.h"
#include "support/ProgramFixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class WydrukFaktyTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_TRUE(m_tmp.isValid());
        execOnDatabase(QStringLiteral(
            "UPDATE Firma SET Nazwa = 'Moja Firma', NIP = '5260250274';"
            "INSERT INTO Faktury (ID_Faktury, Numer_faktury, Data_wystawienia, Data_sprzedazy, Termin_zaplaty, "
            "Sposob_zaplaty, Miejsce_wystawienia, Sprz_Nazwa, Sprz_NIP, Kup_Nazwa, Kup_NIP, Rodzaj_faktury, "
            "Zaplacono, Slowanie) VALUES (5, 'FV/5/2026', '2026-03-02', '2026-03-01', '2026-03-15', 'przelew 14 dni', "
            "'Warszawa', 'Moja Firma', '5260250274', 'Kupiec', '6770001122', 'FS', 'Nie', '');"
            "INSERT INTO Faktury_Detale (ID_Detalu, ID_Faktury, Towar, Jednostka_miary, Cena_jednostkowa, Ilosc, "
            "Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT) VALUES "
            "(1, 5, 'Telefon', 'szt.', 100, 1, 100, 23, 123, 23), (2, 5, 'Etui', 'szt.', 10, 1, 10, 2.3, 12.3, 23);"));
    }
    QString tekst(const QString &nazwa)
    {
        const QString plik = m_tmp.filePath(nazwa);
        const Procesy::Wynik w =
            Procesy::talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--pdf-faktura"), QStringLiteral("FV/5/2026"), plik});
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        return pdfText(plik).simplified();
    }
    QTemporaryDir m_tmp;
};

TEST_F(WydrukFaktyTest, TheMarkersThePeriodThePaymentAndTheLinesFactsArePrinted)
{
    const QString przed = tekst(QStringLiteral("przed.pdf"));
    for (const char *brak : {"mechanizm podzielonej płatności", "metoda kasowa", "samofakturowanie", "Okres rozliczeniowy",
                             "Forma płatności", "Data zapłaty", "Rabaty i daty dostawy"})
        EXPECT_FALSE(przed.contains(QString::fromUtf8(brak))) << brak;
    EXPECT_TRUE(przed.contains(QStringLiteral("Data sprzedaży:"))) << przed.toStdString();

    execOnDatabase(QStringLiteral(
        "UPDATE Faktury SET MPP = 1, Metoda_kasowa = 1, Samofakturowanie = 1, Okres_od = '2026-02-01', "
        "Okres_do = '2026-02-28', Forma_platnosci = 6, Zaplacono = 'Tak', Data_zaplaty = '2026-03-04';"
        "UPDATE Faktury_Detale SET Rabat = 5, Data_dostawy = '2026-02-10' WHERE ID_Detalu = 2"));
    const QString po = tekst(QStringLiteral("po.pdf"));
    for (const char *jest : {"mechanizm podzielonej płatności", "metoda kasowa", "samofakturowanie",
                             "Okres rozliczeniowy:", "Forma płatności: przelew", "Data zapłaty:",
                             "Rabaty i daty dostawy pozycji: poz. 2: rabat 5,00 zł data dostawy"})
        EXPECT_TRUE(po.contains(QString::fromUtf8(jest))) << jest << "\n" << po.toStdString();
    EXPECT_FALSE(po.contains(QStringLiteral("Data sprzedaży:")));
}

// The parties abroad: the identifier with its kind and the country beside the address; an
// np II service prints the words of reverse charge; a private person has no identifier.
TEST_F(WydrukFaktyTest, TheBuyerAbroadIsPrintedWithItsCountryAndTheKindOfItsIdentifier)
{
    const QString przed = tekst(QStringLiteral("kraj.pdf"));
    EXPECT_TRUE(przed.contains(QStringLiteral("NIP: 6770001122"))) << przed.toStdString();
    EXPECT_FALSE(przed.contains(QStringLiteral("Kraj:")));
    EXPECT_FALSE(przed.contains(QStringLiteral("odwrotne obciążenie")));

    execOnDatabase(QStringLiteral("UPDATE Faktury SET Kup_NIP = 'DE123456789', Kup_Rodzaj_identyfikatora = 'UE', "
                                  "Kup_Kraj = 'DE';"
                                  "UPDATE Faktury_Detale SET VAT = 'np II', Wartosc_VAT = 0, Wartosc_Brutto = 10 "
                                  "WHERE ID_Detalu = 2"));
    const QString ue = tekst(QStringLiteral("ue.pdf"));
    for (const char *jest : {"NIP: 5260250274", "VAT UE: DE123456789", "Kraj: DE", "odwrotne obciążenie"})
        EXPECT_TRUE(ue.contains(QString::fromUtf8(jest))) << jest << "\n" << ue.toStdString();

    execOnDatabase(QStringLiteral("UPDATE Faktury SET Kup_NIP = '', Kup_Rodzaj_identyfikatora = 'BRAK', Kup_Kraj = 'PL'"));
    const QString osoba = tekst(QStringLiteral("osoba.pdf"));
    EXPECT_EQ(osoba.count(QStringLiteral("NIP")), 1) << osoba.toStdString();
    EXPECT_FALSE(osoba.contains(QStringLiteral("Kraj:")));
}

// An invoice in euro prints its amounts in euro, the NBP rate with the table's number and
// date, and each rate's net and VAT in złote as stored: 110,00 × 4,2201 = 464,211 → 464,21;
// 25,30 × 4,2201 = 106,76853 → 106,77.
TEST_F(WydrukFaktyTest, AForeignCurrencyInvoicePrintsItsRateAndVatInZlote)
{
    execOnDatabase(QStringLiteral(
        "UPDATE Faktury SET Waluta = 'EUR', Kurs = '4.2201', Tabela_kursu = '003/A/NBP/2026', Data_kursu = '2026-02-27', "
        "Razem_netto = 110, Razem_VAT = 25.3, Razem_brutto = 135.3, "
        "Slowanie = 'sto trzydzieści pięć euro trzydzieści centów';"
        "INSERT INTO Faktury_Stawki (ID_Faktury, Stawka, Netto, VAT, Brutto, Netto_PLN, VAT_PLN) "
        "VALUES (5, '23', 110, 25.3, 135.3, 464.21, 106.77)"));
    const QString t = tekst(QStringLiteral("eur.pdf"));
    for (const char *jest : {"135,30 EUR Zapłacono: 0,00 EUR Pozostało do zapłaty: 135,30 EUR", "Kurs średni NBP: 1 EUR = 4,2201 zł, tabela nr 003/A/NBP/2026 z dnia 2026-02-27",
                             "w złotych: 464,21 zł 23% 106,77 zł", "sto trzydzieści pięć euro trzydzieści centów"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(jest))) << jest << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("135,30 zł")));
}

// A data folder made before currencies keeps its invoice template, which prints every amount
// in złote and no rate: an invoice in euro prints through the program's own template, so its
// amounts are not shown as złote. A plain invoice keeps the folder's template.
TEST_F(WydrukFaktyTest, AForeignCurrencyInvoiceThroughAnOlderTemplateIsNotPrintedInZlote)
{
    const QString szablon = dataFolder() + QStringLiteral("FakturaQZ.fr3");
    ASSERT_TRUE(QFile::remove(szablon));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALVENA_TESTS_DIR "/invoices/szablony/FakturaQZ-przed-walutami.fr3"), szablon));
    const QString pln = tekst(QStringLiteral("pln.pdf"));
    EXPECT_FALSE(pln.contains(QStringLiteral("Kurs średni NBP"))) << pln.toStdString();
    EXPECT_TRUE(pln.contains(QStringLiteral(" zł"))) << pln.toStdString();

    execOnDatabase(QStringLiteral(
        "UPDATE Faktury SET Waluta = 'EUR', Kurs = '4.2201', Tabela_kursu = '003/A/NBP/2026', Data_kursu = '2026-02-27', "
        "Razem_netto = 110, Razem_VAT = 25.3, Razem_brutto = 135.3, "
        "Slowanie = 'sto trzydzieści pięć euro trzydzieści centów';"
        "INSERT INTO Faktury_Stawki (ID_Faktury, Stawka, Netto, VAT, Brutto, Netto_PLN, VAT_PLN) "
        "VALUES (5, '23', 110, 25.3, 135.3, 464.21, 106.77)"));
    const QString t = tekst(QStringLiteral("eur-stary.pdf"));
    for (const char *jest : {"Pozostało do zapłaty: 135,30 EUR", "Kurs średni NBP: 1 EUR = 4,2201 zł",
                             "w złotych: 464,21 zł 23% 106,77 zł"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(jest))) << jest << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("135,30 zł")));
    // The folder's own template is left as the user had it.
    QFile f(szablon);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("@zapytanie Waluta")));
}

} // namespace
