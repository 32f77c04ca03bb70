// A correcting invoice through the windows: "Wystaw korektę" from the list opens the editor
// with the invoice's lines before (read-only) and after (changed as on any invoice), the
// differences and the amount to return as the save will store them; the save wants a reason
// and gives the corrections' number. Opening an issued invoice for editing suggests a
// correction first.
#include "support/ProgramFixture.h"

#include "DataGrid.h"
#include "Fakturafrm.h"
#include "Formats.h"
#include "Listafakturfrm.h"
#include "OknoGl.h"
#include "Query.h"
#include "RachunekFaktury.h"

#include <QAction>
#include <QComboBox>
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

    QVariant value(const QString &sql)
    {
        Query q(&AOknoGl->ADOConnection1);
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? QVariant() : q.value(0, 0);
    }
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

} // namespace
