// A correcting invoice through the windows: "Wystaw korektę" from the list opens the editor
// with the invoice's lines before (read-only) and after (changed as on any invoice), the
// differences and the amount to return as the save will store them; the save wants a reason
// and gives the corrections' number. Opening an issued invoice for editing suggests a
// correction first.
#include "support/ProgramFixture.h"
#include "support/WydrukFaktury.h"

#include "DataGrid.h"
#include "Fakturafrm.h"
#include "KsefFa3.h"
#include "Formats.h"
#include "Listafakturfrm.h"
#include "OknoGl.h"
#include "Query.h"
#include "RachunekFaktury.h"

#include <QAction>
#include <QRegularExpression>
#include <QFile>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

class KorektaOknaTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        start([this] {
            execOnDatabase(QStringLiteral(
                "UPDATE Firma SET Nazwa = 'Moja Firma', Kod = '00-950', Miasto = 'Warszawa', Ulica = 'Prosta 1', "
                "NIP = '526-025-02-74', Format_Numeru = 'FV/[NNN]', Ostatni_Numer_Faktury = 0, "
                "Format_Numeru_Korekty = 'KOR/[NNN]', Ostatni_Numer_Korekty = 0;"
                "INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto) VALUES "
                "(1, 'Śruba', 'Towar', 'szt.', 23, 10);"
                "INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (1, 10);"));
        });
        autoRun();
    }

    QVariant value(const QString &sql) { return queryValue(sql); }
    void exec(const QString &sql)
    {
        Query q(&AOknoGl->ADOConnection1);
        q.setSql(sql);
        q.exec();
    }
    // The line of the editor's invoice: `ilosc` screws at 10,00 net, 23 %.
    void sruby(int ilosc, bool nowa)
    {
        const RachunekFaktury::WartosciLinii w =
            RachunekFaktury::linia(Dziesietna::zCalkowitej(ilosc), Dziesietna::zCalkowitej(10), 23);
        Query q(&AOknoGl->ADOConnection1);
        q.setSql(nowa ? QStringLiteral("INSERT INTO Faktury_Detale (Ilosc, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, "
                                       "ID_Faktury, Towar, Jednostka_miary, Cena_jednostkowa, VAT) "
                                       "VALUES (?, ?, ?, ?, ?, 'Śruba', 'szt.', 10, '23')")
                      : QStringLiteral("UPDATE Faktury_Detale SET Ilosc = ?, Wartosc_Netto = ?, Wartosc_VAT = ?, "
                                       "Wartosc_Brutto = ? WHERE ID_Faktury = ?"));
        q.bind(ilosc).bind(w.netto.naDouble()).bind(w.vat.naDouble()).bind(w.brutto.naDouble());
        q.bind(Faktura->kluczPozycji());
        q.exec();
        Faktura->odswiezPozycje();
    }
    // Three screws sold and saved (30,00 + 6,90); the list shows it.
    void sprzedaz()
    {
        ListaFaktur->show();
        ListaFaktur->BitBtn1->click();
        sruby(3, true);
        Faktura->wpiszKupujacego({QStringLiteral("Odbiorca"), QStringLiteral("30-001 Kraków"), QStringLiteral("Długa 5"),
                                  QStringLiteral("677-000-11-22")});
        Faktura->BitBtn2->click();
        ASSERT_FALSE(Faktura->isVisible()) << dialogs.lastText().toStdString();
        ListaFaktur->DBGrid1->setCurrentRecord(0);
    }
};

TEST_F(KorektaOknaTest, TwoScrewsReturnedFromTheList)
{
    sprzedaz();
    EXPECT_EQ(value(QStringLiteral("SELECT Stan FROM Magazyn WHERE ID_Towaru = 1")).toDouble(), 7);
    ListaFaktur->WystawKorekte1->trigger();
    ASSERT_TRUE(Faktura->isVisible());
    EXPECT_EQ(Faktura->tryb_pracy, TFaktura::Tryb::Korekta);
    EXPECT_EQ(Faktura->Edit8->text(), QStringLiteral("KOR/001"));
    EXPECT_EQ(Faktura->KorygowanaOpis->text(), QStringLiteral("FV/001 z dnia ") + Formats::today());
    EXPECT_TRUE(Faktura->PageControl1->isTabVisible(Faktura->PageControl1->indexOf(Faktura->ZakladkaKorekty)));
    EXPECT_EQ(Faktura->DBGridPrzed->model()->rowCount(), 1);
    EXPECT_EQ(Faktura->DBGrid1->model()->rowCount(), 1);

    // After: one screw, 10,00 + 2,30; the difference -20,00, -4,60, -24,60 is to be returned.
    sruby(1, false);
    EXPECT_TRUE(Faktura->LabelSumy->text().contains(QStringLiteral("Różnica netto: -20,00 zł")))
        << Faktura->LabelSumy->text().toStdString();
    EXPECT_TRUE(Faktura->LabelRoznice->text().contains(QStringLiteral("Do zwrotu: 24,60 zł")))
        << Faktura->LabelRoznice->text().toStdString();

    // No reason: nothing saved, the tab of the correction shown.
    Faktura->BitBtn2->click();
    EXPECT_TRUE(Faktura->isVisible());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Nie można zapisać korekty: podaj przyczynę korekty."));
    EXPECT_EQ(Faktura->PageControl1->currentWidget(), Faktura->ZakladkaKorekty);
    Faktura->PrzyczynaKorekty->setPlainText(QStringLiteral("Zwrot 2 szt."));
    Faktura->BitBtn2->click();
    ASSERT_FALSE(Faktura->isVisible()) << dialogs.lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT Numer_faktury || ' ' || Typ_faktury || ' ' || printf('%.2f %.2f %.2f', "
                                   "Razem_netto, Razem_VAT, Razem_brutto) || ' ' || Przyczyna_korekty FROM Faktury "
                                   "WHERE Typ_faktury = 'KOR'"))
                  .toString(),
              QStringLiteral("KOR/001 KOR -20.00 -4.60 -24.60 Zwrot 2 szt."));
    EXPECT_EQ(value(QStringLiteral("SELECT Stan FROM Magazyn WHERE ID_Towaru = 1")).toDouble(), 9);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Szkice_Faktur")).toInt(), 0);
}

TEST_F(KorektaOknaTest, EditingAnIssuedInvoiceSuggestsACorrection)
{
    sprzedaz();
    // A draft invoice is edited as before, without a question.
    ListaFaktur->ButtonEdycja->click();
    EXPECT_EQ(Faktura->tryb_pracy, TFaktura::Tryb::Edycja);
    Faktura->BitBtn3->click();

    // Once in the book it is issued: the user is offered a correction, and may still edit.
    exec(QStringLiteral("INSERT INTO Ksiega_podatkowa (Data, Numer, Nazwa, Adres, Opis) VALUES "
                        "(date('now'), 'FV/001', 'Odbiorca', 'Kraków', 'Sprzedaż')"));
    dialogs.queueAnswer(true);
    ListaFaktur->ButtonEdycja->click();
    EXPECT_EQ(Faktura->tryb_pracy, TFaktura::Tryb::Korekta);
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("jest w Podatkowej Księdze"))) << dialogs.lastText().toStdString();
    Faktura->BitBtn3->click();
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Szkice_Faktur")).toInt(), 0);

    dialogs.queueAnswer(false);
    dialogs.queueAnswer(true);
    ListaFaktur->ButtonEdycja->click();
    EXPECT_EQ(Faktura->tryb_pracy, TFaktura::Tryb::Edycja);
    Faktura->BitBtn3->click();

    dialogs.queueAnswer(false);
    dialogs.queueAnswer(false);
    ListaFaktur->ButtonEdycja->click();
    EXPECT_FALSE(Faktura->isVisible());
}

// A correction of a purchase that is not in the program: a new purchase invoice marked as
// one, the corrected invoice's number, date and KSeF number typed, the two screws returned
// typed as the difference: -2 × 10,00 = -20,00, tax -4,60, -24,60 to get back.
TEST_F(KorektaOknaTest, APurchaseCorrectionOfAnInvoiceNotInTheProgram)
{
    ListaFaktur->show();
    ListaFaktur->BitBtn2->click();
    ASSERT_TRUE(Faktura->isVisible());
    Faktura->KorektaSpoza1->trigger();
    EXPECT_EQ(Faktura->tryb_pracy, TFaktura::Tryb::Korekta);
    EXPECT_TRUE(Faktura->PanelKorygowanej->isVisibleTo(Faktura->ZakladkaKorekty));
    EXPECT_FALSE(Faktura->DBGridPrzed->isVisibleTo(Faktura->ZakladkaKorekty));
    EXPECT_EQ(Faktura->PageControl1->currentWidget(), Faktura->ZakladkaKorekty);
    sruby(-2, true);
    EXPECT_TRUE(Faktura->LabelRoznice->text().contains(QStringLiteral("Do zwrotu: 24,60 zł")))
        << Faktura->LabelRoznice->text().toStdString();
    Faktura->wpiszSprzedajacego({QStringLiteral("Hurtownia Śrub"), QStringLiteral("00-001 Warszawa"),
                                 QStringLiteral("Długa 1"), QStringLiteral("526-587-76-35")});
    Faktura->Edit8->setText(QStringLiteral("KZ/7/2026"));
    Faktura->Edit9->setText(QStringLiteral("Warszawa"));
    Faktura->PrzyczynaKorekty->setPlainText(QStringLiteral("Zwrot 2 szt."));

    const struct
    {
        const char *numer, *ksef, *komunikat;
    } bledne[] = {
        {"", "", "Nie można zapisać korekty: podaj numer faktury korygowanej."},
        {"FZ/100/2026", "5265877635-20250826-0100001AF629-AA", "suma kontrolna"},
    };
    for (const auto &b : bledne) {
        Faktura->EditNrKorygowanej->setText(QLatin1String(b.numer));
        Faktura->EditKsefKorygowanej->setText(QLatin1String(b.ksef));
        Faktura->BitBtn2->click();
        EXPECT_TRUE(Faktura->isVisible());
        EXPECT_TRUE(dialogs.lastText().contains(QString::fromUtf8(b.komunikat), Qt::CaseInsensitive))
            << dialogs.lastText().toStdString();
    }
    Faktura->DataKorygowanej->setDate(QDate(2025, 8, 26));
    Faktura->EditKsefKorygowanej->setText(QStringLiteral("5265877635-20250826-0100001AF629-AF"));
    Faktura->BitBtn2->click();
    ASSERT_FALSE(Faktura->isVisible()) << dialogs.lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT Numer_faktury || ' ' || Rodzaj_faktury || ' ' || Typ_faktury || ' ' || "
                                   "printf('%.2f %.2f %.2f', Razem_netto, Razem_VAT, Razem_brutto) FROM Faktury "
                                   "WHERE Typ_faktury = 'KOR'"))
                  .toString(),
              QStringLiteral("KZ/7/2026 FZ KOR -20.00 -4.60 -24.60"));
    EXPECT_EQ(value(QStringLiteral("SELECT Numer || ' ' || Data_wystawienia || ' ' || Numer_KSeF || ' ' || "
                                   "coalesce(ID_korygowanej, '-') FROM Faktury_korygowane"))
                  .toString(),
              QStringLiteral("FZ/100/2026 2025-08-26 5265877635-20250826-0100001AF629-AF -"));
    // Two screws went back to the seller.
    EXPECT_EQ(value(QStringLiteral("SELECT Stan FROM Magazyn WHERE ID_Towaru = 1")).toDouble(), 8);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Szkice_Faktur")).toInt(), 0);

    // Its printout is the record of a correction received, its lines the differences.
    const qint64 id = value(QStringLiteral("SELECT ID_Faktury FROM Faktury WHERE Typ_faktury = 'KOR'")).toLongLong();
    const QString wydruk = tekstWydrukuFaktury(okna->raporty(), AOknoGl->ADOConnection1, id, QStringLiteral("FZ"),
                                               dataFolder(), programFolder() + QStringLiteral("/korekta_zakupu.pdf"));
    for (const char *tekst : {"Faktura korygująca zakupu", "nr KZ/7/2026", "zapis faktury korygującej otrzymanej od sprzedawcy",
                              "Dotyczy faktury nr: FZ/100/2026 z dnia 2025-08-26",
                              "faktury korygowanej nie ma w programie; poniżej różnice",
                              "Pozycje korekty (różnice):", "-2 10,00 -20,00 23% -4,60 -24,60", "Do zwrotu:",
                              "24,60 zł"})
        EXPECT_TRUE(wydruk.contains(QString::fromUtf8(tekst))) << tekst << "\n" << wydruk.toStdString();
    EXPECT_FALSE(wydruk.contains(QStringLiteral("ORYGINAŁ"))) << wydruk.toStdString();
    EXPECT_FALSE(wydruk.contains(QStringLiteral("Wartość brutto przed korektą"))) << wydruk.toStdString();
    EXPECT_FALSE(wydruk.contains(QStringLiteral("Podpis osoby"))) << wydruk.toStdString();
}

// A supplier's correction read from its FA(3) file prints as the record of a correction
// received, with the lines before and after as the file gives them (KSEF_02: two laptops at
// 2 032,52 lowered to 1 829,27 net, 500,00 gross returned).
TEST_F(KorektaOknaTest, ASuppliersCorrectionFromItsFilePrintsItsLinesBeforeAndAfter)
{
    exec(QStringLiteral("UPDATE Firma SET NIP = '1111111111'"));
    const KsefFa3::Import kor = KsefFa3::importuj(
        AOknoGl->ADOConnection1, QStringLiteral(TALVENA_TESTS_DIR "/invoices/przyklady_fa3/KSEF_02_KOR.xml"));
    ASSERT_GT(kor.id, 0) << kor.komunikat.toStdString();
    const QString wydruk = tekstWydrukuFaktury(okna->raporty(), AOknoGl->ADOConnection1, kor.id, QStringLiteral("FZ"),
                                               dataFolder(), programFolder() + QStringLiteral("/korekta_dostawcy.pdf"));
    for (const char *tekst : {"Faktura korygująca zakupu", "nr FK/2025/12/0001", "Dotyczy faktury nr: FV/2025/12/0001",
                              "Przed korektą:", "2 032,52 4 065,04", "Po korekcie:", "1 829,27 3 658,54",
                              "-406,50", "-93,50", "Do zwrotu:", "500,00 zł"})
        EXPECT_TRUE(wydruk.contains(QString::fromUtf8(tekst))) << tekst << "\n" << wydruk.toStdString();
    EXPECT_FALSE(wydruk.contains(QStringLiteral("nie ma w programie"))) << wydruk.toStdString();
    // The file gives no gross amount before the correction apart from its lines: none is made up.
    EXPECT_FALSE(wydruk.contains(QStringLiteral("Wartość brutto przed korektą: 0,00"))) << wydruk.toStdString();
}

// A correction of an invoice in euro is in euro: the editor shows its figures and the amount
// to return in euro, the saved correction keeps the currency, the rate and words in euro.
TEST_F(KorektaOknaTest, ACorrectionInEuroShowsEuro)
{
    sprzedaz();
    exec(QStringLiteral("UPDATE Faktury SET Waluta = 'EUR', Kurs = '4.2201', Tabela_kursu = '023/A/NBP/2026', "
                        "Data_kursu = date('now', '-3 days')"));
    ListaFaktur->WystawKorekte1->trigger();
    ASSERT_EQ(Faktura->tryb_pracy, TFaktura::Tryb::Korekta);
    EXPECT_EQ(Faktura->ComboWaluta->currentText(), QStringLiteral("EUR"));
    sruby(1, false);
    EXPECT_TRUE(Faktura->LabelSumy->text().contains(QStringLiteral("Różnica netto: -20,00 EUR")))
        << Faktura->LabelSumy->text().toStdString();
    EXPECT_FALSE(Faktura->LabelSumy->text().contains(QStringLiteral("zł"))) << Faktura->LabelSumy->text().toStdString();
    EXPECT_TRUE(Faktura->LabelRoznice->text().contains(QStringLiteral("Do zwrotu: 24,60 EUR</b> (słownie: dwadzieścia "
                                                                      "cztery euro sześćdziesiąt centów)")))
        << Faktura->LabelRoznice->text().toStdString();
    Faktura->PrzyczynaKorekty->setPlainText(QStringLiteral("Zwrot 2 szt."));
    Faktura->BitBtn2->click();
    ASSERT_FALSE(Faktura->isVisible()) << dialogs.lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT Waluta || ' ' || Kurs || ' ' || Slowanie FROM Faktury WHERE Typ_faktury = 'KOR'"))
                  .toString(),
              QStringLiteral("EUR 4.2201 dwadzieścia cztery euro sześćdziesiąt centów"));
    // Its printout says euro and the rate, as the invoice it corrects.
    const qint64 id = value(QStringLiteral("SELECT ID_Faktury FROM Faktury WHERE Typ_faktury = 'KOR'")).toLongLong();
    const QString wydruk = tekstWydrukuFaktury(okna->raporty(), AOknoGl->ADOConnection1, id, QStringLiteral("FS"),
                                               dataFolder(), programFolder() + QStringLiteral("/korekta_eur.pdf"));
    EXPECT_TRUE(wydruk.contains(QStringLiteral("Do zwrotu:")) && wydruk.contains(QStringLiteral("24,60 EUR"))) << wydruk.toStdString();
    EXPECT_TRUE(wydruk.contains(QStringLiteral("Kurs średni NBP: 1 EUR = 4,2201 zł, tabela nr 023/A/NBP/2026")))
        << wydruk.toStdString();
    EXPECT_FALSE(wydruk.contains(QStringLiteral("24,60 zł"))) << wydruk.toStdString();

    // A data folder keeps the correction template of a release before currencies: it would
    // print the euro as złote, so the euro correction prints through the program's own.
    QFile wlasny(QStringLiteral(":/Dane/FakturaKorekta.fr3"));
    ASSERT_TRUE(wlasny.open(QIODevice::ReadOnly));
    QString dawny = QString::fromUtf8(wlasny.readAll());
    const qsizetype od = dawny.indexOf(QStringLiteral("@-- Waluta"));
    ASSERT_GE(od, 0);
    dawny.remove(od, dawny.indexOf(QStringLiteral("@--"), od + 3) - od);
    dawny.replace(QRegularExpression(QStringLiteral("\\[GDY Waluta[^\\n]*\\[/GDY\\]")), QString());
    dawny.replace(QStringLiteral("[Waluta.Jednostka]"), QStringLiteral("zł"));
    ASSERT_FALSE(dawny.contains(QStringLiteral("Waluta")));
    QFile folder(dataFolder() + QStringLiteral("FakturaKorekta.fr3"));
    ASSERT_TRUE(folder.open(QIODevice::WriteOnly | QIODevice::Truncate));
    folder.write(dawny.toUtf8());
    folder.close();
    const QString zDawnego = tekstWydrukuFaktury(okna->raporty(), AOknoGl->ADOConnection1, id, QStringLiteral("FS"),
                                                 dataFolder(), programFolder() + QStringLiteral("/korekta_eur_dawny.pdf"));
    EXPECT_TRUE(zDawnego.contains(QStringLiteral("24,60 EUR"))) << zDawnego.toStdString();
    EXPECT_FALSE(zDawnego.contains(QStringLiteral("24,60 zł"))) << zDawnego.toStdString();
}

} // namespace
