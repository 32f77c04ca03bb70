// Pictures of every window at its default size on the screen the program runs on, for a
// person to look at: scripts/zrzuty runs this under a real window manager at 1366×768 and
// 1920×1080 (the window frames and titles are the manager's). Without TALVENA_ZRZUTY (the
// folder for the pictures) there is nothing to do and the test is skipped.
#include "support/ProgramFixture.h"

#include "ExportDanychfrm.h"
#include "Oprogramiefrm.h"
#include "Ustawieniafrm.h"
#include "Kontrahencifrm.h"
#include "Kontrahent_Edycjafrm.h"
#include "WyborKontrahentafrm.h"
#include "Magazynfrm.h"
#include "Towar_Edycjafrm.h"
#include "Towaryfrm.h"
#include "WyborTowarufrm.h"
#include "ZmianaStanuMagfrm.h"
#include "AutomatycznaFSFullfrm.h"
#include "Fakturafrm.h"
#include "FakturaZaliczkowafrm.h"
#include "Listafakturfrm.h"
#include "Raport.h"
#include "ReportPreview.h"
#include "OknoGl.h"
#include "Ewidencjefrm.h"
#include "PodatkowaKsiega_Edycjafrm.h"
#include "PodatkowaKsiegafrm.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QScreen>
#include <QTest>

namespace {

// Every picture comes from two helpers: pokaz brings a window to the front and waits until the
// screen shows it, and zrzut grabs the whole screen into a PNG in m_folder.
class Zrzuty : public ProgramFixture
{
protected:
    // The whole screen as the window manager shows it.
    void zrzut(const QString &nazwa)
    {
        // Processes events for 400 ms before the grab, so pending paints and the window manager's
        // redraws reach the screen first.
        QTest::qWait(400);
        const QString plik = QDir(m_folder).filePath(nazwa + QStringLiteral(".png"));
        QProcess p;
        // The import command with -window root grabs the whole root window, including frames and
        // titles, not just the program's window.
        p.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), plik});
        // A fatal assertion in a void helper returns only from zrzut. The test itself goes on to
        // the next window.
        ASSERT_TRUE(p.waitForFinished(30000));
        // A non-zero exit fails the test but does not stop it, and import's error output is
        // attached to the failure message.
        EXPECT_EQ(p.exitCode(), 0) << QString::fromLocal8Bit(p.readAllStandardError()).toStdString();
    }
    // show, raise and activateWindow together put the window above any earlier one still on
    // screen. If exposure times out, pokaz returns without a picture and the test continues.
    void pokaz(QWidget *okno, const QString &nazwa)
    {
        okno->show();
        okno->raise();
        okno->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(okno));
        zrzut(nazwa);
    }
    // Empty until the test reads the environment, so zrzut is only meaningful after that.
    QString m_folder;
};

// Walks every window in a fixed order, hiding each after its picture so that the next picture
// shows only the main window and the new one.
TEST_F(Zrzuty, EveryWindowAtItsDefaultSize)
{
    m_folder = qEnvironmentVariable("TALVENA_ZRZUTY");
    // import needs a real display, so the offscreen platform is skipped as well as a missing
    // folder.
    if (m_folder.isEmpty() || QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "TALVENA_ZRZUTY names no folder, or there is no screen to take pictures of";
    // Creates the folder together with any missing parent folders.
    QDir().mkpath(m_folder);
    // The seed rows go through start's callback: the firm's details and invoice number format, one
    // contractor, two goods (only the coffee has stock), one book entry with seven-digit amounts,
    // and invoice 50. The invoice's totals agree with its lines: net 450 + 20 = 470, VAT 103.5 +
    // 4.6 = 108.1, gross 578.1, and these also fill its single rate row.
    start([this] {
        execOnDatabase(QStringLiteral(
            "UPDATE Firma SET Nazwa = 'Kawiarnia „Pod Lipą” s.c. Jan Kowalski i Wspólnicy', Kod = '31-001', "
            "Miasto = 'Kraków', Ulica = 'ul. Floriańska 3', NIP = '676-101-37-17', Format_Numeru = 'FV/[NNN]/[RRRR]';"
            "INSERT INTO Kontraheci (Nazwa, NIP, Kod, Miasto, Ulica, Typ) VALUES "
            "('Hurtownia Spożywcza „Ziarno” Anna Nowak', '526-000-12-46', '00-950', 'Warszawa', "
            "'ul. Marszałkowska 100', 'Dostawca');"
            "INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto, Brutto, VAT, PKWiU) VALUES "
            "(1, 'Kawa ziarnista Arabica 1 kg', 'Towar', 'szt.', 23, 45, 55.35, 10.35, '10.83.11.0'),"
            "(2, 'Usługa dostawy', 'Usługa', 'usł.', 23, 20, 24.6, 4.6, '');"
            "INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (1, 1234.5);"
            "INSERT INTO Ksiega_podatkowa (Data, Numer, Nazwa, Adres, Opis, Przychod_wartosc, Przychod_pozostale, "
            "Przychod_razem, Zakup, Koszty, Wynagrodzenia, Pozostale, Razem_wydatki, Wartosc_BR) VALUES "
            "(date('now'), 'FV/1/2026', 'Hurtownia', 'Warszawa', 'Sprzedaż towarów i usług', 9999999.99, 0, "
            "9999999.99, 0, 0, 0, 0, 0, 1234567.89);"
            // A sale to be corrected: 10 kg of coffee and a delivery.
            "INSERT INTO Faktury (ID_Faktury, Numer_faktury, Data_wystawienia, Data_sprzedazy, Termin_zaplaty, "
            "Sposob_zaplaty, Miejsce_wystawienia, Sprz_Nazwa, Sprz_Miasto, Sprz_Ulica, Sprz_NIP, Kup_Nazwa, Kup_Miasto, "
            "Kup_Ulica, Kup_NIP, Rodzaj_faktury, Zaplacono, Rodzaj_kosztu, W_ewidencji_VAT, Razem_netto, Razem_VAT, "
            "Razem_brutto, Numer_KSeF) VALUES (50, 'FV/007/2026', '2026-11-03', '2026-11-03', '2026-11-17', "
            "'przelew 14 dni', 'Kraków', 'Kawiarnia „Pod Lipą” s.c.', '31-001 Kraków', 'ul. Floriańska 3', '6761013717', "
            "'Hurtownia Spożywcza „Ziarno” Anna Nowak', '00-950 Warszawa', 'ul. Marszałkowska 100', '5260001246', 'FS', "
            "'Nie', 'Sprzedaż towarów i usług', 'Tak', 470, 108.1, 578.1, '6761013717-20261103-0100001AF629-AF');"
            "INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, Cena_jednostkowa, Ilosc, Wartosc_Netto, "
            "Wartosc_VAT, Wartosc_Brutto, VAT, PKWiU) VALUES "
            "(50, 'Kawa ziarnista Arabica 1 kg', 'szt.', 45, 10, 450, 103.5, 553.5, '23', '10.83.11.0'),"
            "(50, 'Usługa dostawy', 'usł.', 20, 1, 20, 4.6, 24.6, '23', '');"
            "INSERT INTO Faktury_Stawki (ID_Faktury, Stawka, Netto, VAT, Brutto) VALUES (50, '23', 470, 108.1, 578.1)"));
    });
    autoRun();
    okna->pokazOknoGlowne();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(AOknoGl));
    // Every file name gets the primary screen's size as a prefix, for example
    // "1366x768-00-OknoGl.png", so runs at both resolutions can share one folder.
    const QSize ekran = QGuiApplication::primaryScreen()->size();
    const QString rozmiar = QStringLiteral("%1x%2-").arg(ekran.width()).arg(ekran.height());
    zrzut(rozmiar + QStringLiteral("00-OknoGl"));

    // These windows need no preparation. The number in each name keeps the files sorted in the
    // order they were taken.
    const QList<std::pair<QWidget *, QString>> listy = {
        {Ustawienia, QStringLiteral("01-Ustawienia")},     {Kontrahenci, QStringLiteral("02-Kontrahenci")},
        {Towary, QStringLiteral("03-Towary")},              {Magazyn, QStringLiteral("04-Magazyn")},
        {ListaFaktur, QStringLiteral("05-ListaFaktur")},    {Ewidencje, QStringLiteral("06-Ewidencje")},
        {PodatkowaKsiega, QStringLiteral("07-PodatkowaKsiega")}, {Oprogramie, QStringLiteral("08-Oprogramie")},
        {ExportDanych, QStringLiteral("09-ExportDanych")},
    };
    for (const auto &[okno, nazwa] : listy) {
        pokaz(okno, rozmiar + nazwa);
        // Hidden again before the next window is shown, so the pictures do not pile up.
        okno->hide();
    }
    // The settings' second page: units, rates and the two number series.
    Ustawienia->show();
    // Index 1 is the second page. It is put back to 0 afterwards, so later showings of the
    // settings start on the first page.
    Ustawienia->PageControl1->setCurrentIndex(1);
    pokaz(Ustawienia, rozmiar + QStringLiteral("01b-UstawieniaNumeracja"));
    Ustawienia->PageControl1->setCurrentIndex(0);
    Ustawienia->hide();
    // Key 0 in Dodawanie mode gives an empty editor for a new contractor. It is left through its
    // Button2 instead of hide().
    Kontrahent_Edycja->Wyswietl_kontrahenta(0, TKontrahent_Edycja::Tryb::Dodawanie, TKontrahent_Edycja::Okno::Kontrahenci);
    pokaz(Kontrahent_Edycja, rozmiar + QStringLiteral("10-Kontrahent_Edycja"));
    Kontrahent_Edycja->Button2->click();
    // Key 1 in Podglad mode shows the seeded coffee.
    Towar_Edycja->Wyswietl_towar(1, TTowar_Edycja::Tryb::Podglad, TTowar_Edycja::Okno::Towary);
    pokaz(Towar_Edycja, rozmiar + QStringLiteral("11-Towar_Edycja"));
    Towar_Edycja->hide();
    // The stock is passed as text with a decimal comma and matches the 1234.5 seeded in Magazyn.
    ZmianaStanuMag->pokaz(1, QStringLiteral("Kawa ziarnista Arabica 1 kg"), QStringLiteral("szt."), QStringLiteral("1234,5"));
    pokaz(ZmianaStanuMag, rozmiar + QStringLiteral("12-ZmianaStanuMag"));
    ZmianaStanuMag->hide();
    // Key 0 in Dodawanie mode opens an empty new book entry.
    PodatkowaKsiega_Edycja->Uruchom_wpis(0, TPodatkowaKsiega_Edycja::Tryb::Dodawanie);
    pokaz(PodatkowaKsiega_Edycja, rozmiar + QStringLiteral("13-PodatkowaKsiega_Edycja"));
    PodatkowaKsiega_Edycja->hide();
    // The new sale invoice is started from the list. Faktura stays open underneath while the two
    // selection windows are pictured on top of it.
    ListaFaktur->show();
    ListaFaktur->nowaFakturaSprzedazy();
    pokaz(Faktura, rozmiar + QStringLiteral("14-Faktura"));
    // Opened for the buyer's side. The empty search fills the grid before the picture.
    WyborKontrahenta->pokaz(KtoraStrona::Kupujacy);
    WyborKontrahenta->szukaj(QString());
    pokaz(WyborKontrahenta, rozmiar + QStringLiteral("15-WyborKontrahenta"));
    WyborKontrahenta->hide();
    WyborTowaru->pokaz();
    pokaz(WyborTowaru, rozmiar + QStringLiteral("16-WyborTowaru"));
    WyborTowaru->hide();
    pokaz(AutomatycznaFSFull, rozmiar + QStringLiteral("17-AutomatycznaFSFull"));
    AutomatycznaFSFull->hide();
    // A correcting invoice: two of the ten kilograms returned.
    Faktura->zacznijKorekte(50);
    queryValue(QStringLiteral("UPDATE Faktury_Detale SET Ilosc = 8, Wartosc_Netto = 360, Wartosc_VAT = 82.8, "
                              "Wartosc_Brutto = 442.8 WHERE ID_Faktury < 0 AND Towar LIKE 'Kawa%' RETURNING 1"));
    Faktura->odswiezPozycje();
    Faktura->PrzyczynaKorekty->setPlainText(QStringLiteral("Zwrot 2 szt. towaru (reklamacja z dnia 10.11.2026)"));
    pokaz(Faktura, rozmiar + QStringLiteral("14a-FakturaKorygujaca"));
    Faktura->PageControl1->setCurrentWidget(Faktura->ZakladkaKorekty);
    pokaz(Faktura, rozmiar + QStringLiteral("14b-FakturaKorygujacaZakladka"));
    // The correction is left through BitBtn3 before the invoice and the list are hidden.
    Faktura->BitBtn3->click();
    Faktura->hide();
    ListaFaktur->hide();

    // The book's second tab and the book's printout preview.
    PodatkowaKsiega->show();
    // The book's second tab, pictured under the name SpisyZNatury.
    PodatkowaKsiega->PageControl1->setCurrentIndex(1);
    pokaz(PodatkowaKsiega, rozmiar + QStringLiteral("18-SpisyZNatury"));
    PodatkowaKsiega->PageControl1->setCurrentIndex(0);
    // Button3 starts the book's printout, whose preview belongs to the main window's frxReport1.
    // With no preview window, no picture is taken and nothing fails.
    PodatkowaKsiega->Button3->click();
    if (ReportPreview *podglad = AOknoGl->frxReport1->previewWindow()) {
        pokaz(podglad, rozmiar + QStringLiteral("19-PodgladWydruku"));
        podglad->close();
    }
    PodatkowaKsiega->hide();
    // The register's preview, which also offers its template's tools.
    Ewidencje->show();
    // Button1 and then Button2 lead to the register's preview, which belongs to RaportEwidencji.
    // It is pictured only if it exists.
    Ewidencje->Button1->click();
    Ewidencje->Button2->click();
    if (ReportPreview *podglad = Ewidencje->RaportEwidencji->previewWindow()) {
        pokaz(podglad, rozmiar + QStringLiteral("20-PodgladEwidencji"));
        podglad->close();
    }
    Ewidencje->hide();

    // The advance invoice on an order at two rates, and the final invoice that settles it.
    FakturaZaliczkowa->nowaZaliczka();
    FakturaZaliczkowa->Nazwa->setText(QStringLiteral("Hurtownia Spożywcza „Ziarno” Anna Nowak"));
    FakturaZaliczkowa->Ulica->setText(QStringLiteral("ul. Marszałkowska 100"));
    FakturaZaliczkowa->Miasto->setText(QStringLiteral("00-950 Warszawa"));
    FakturaZaliczkowa->Nip->setText(QStringLiteral("526-000-12-46"));
    FakturaZaliczkowa->DodajPozycje->click();
    FakturaZaliczkowa->Pozycje->item(0, 0)->setText(QStringLiteral("Ekspres do kawy ciśnieniowy"));
    FakturaZaliczkowa->Pozycje->item(0, 3)->setText(QStringLiteral("10000"));
    FakturaZaliczkowa->DodajPozycje->click();
    FakturaZaliczkowa->Pozycje->item(1, 0)->setText(QStringLiteral("Kawa ziarnista Arabica 1 kg"));
    FakturaZaliczkowa->Pozycje->item(1, 2)->setText(QStringLiteral("100"));
    FakturaZaliczkowa->Pozycje->item(1, 3)->setText(QStringLiteral("50"));
    FakturaZaliczkowa->Pozycje->item(1, 4)->setText(QStringLiteral("8%"));
    FakturaZaliczkowa->Kwota->setText(QStringLiteral("5000,00"));
    pokaz(FakturaZaliczkowa, rozmiar + QStringLiteral("21-FakturaZaliczkowa"));
    // WystawClick returns the new advance invoice's key. A key that is not positive ends the test
    // here, because both the settlement and the correction below need it.
    const qint64 zaliczka = FakturaZaliczkowa->WystawClick();
    ASSERT_GT(zaliczka, 0);
    FakturaZaliczkowa->rozliczenie(zaliczka);
    pokaz(FakturaZaliczkowa, rozmiar + QStringLiteral("22-FakturaRozliczajaca"));
    FakturaZaliczkowa->hide();
    // The advance's correction: 2 000,00 of the 5 000,00 returned.
    Faktura->zacznijKorekte(zaliczka);
    Faktura->EditZaliczkaPo->setText(QStringLiteral("3 000,00"));
    Faktura->PrzyczynaKorekty->setPlainText(QStringLiteral("Zwrot części zaliczki (zmniejszenie zamówienia)"));
    Faktura->PageControl1->setCurrentWidget(Faktura->ZakladkaKorekty);
    pokaz(Faktura, rozmiar + QStringLiteral("23-KorektaZaliczkowej"));
    Faktura->BitBtn3->click();
    // A purchase's correction typed by hand, the corrected invoice not in the program.
    ListaFaktur->show();
    // BitBtn2 opens an invoice. KorektaSpoza1 then turns it into a correction of an invoice
    // missing from the database, so its number and KSeF number are typed by hand.
    ListaFaktur->BitBtn2->click();
    Faktura->KorektaSpoza1->trigger();
    Faktura->EditNrKorygowanej->setText(QStringLiteral("FV/1234/11/2026"));
    Faktura->EditKsefKorygowanej->setText(QStringLiteral("5260001246-20261103-0100001AF629-8C"));
    Faktura->PrzyczynaKorekty->setPlainText(QStringLiteral("Zwrot 2 szt. towaru"));
    pokaz(Faktura, rozmiar + QStringLiteral("24-KorektaZakupuSpozaProgramu"));
    Faktura->BitBtn3->click();
    ListaFaktur->hide();
    // The last message expected is the confirmation given when the advance invoice was issued.
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Wystawiono fakturę zaliczkową nr")));
    dialogs.clearShown();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
}

} // namespace
