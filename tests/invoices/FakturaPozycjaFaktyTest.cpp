// The invoice line editor's FA(3) facts of a line, as a user types them: a discount, the
// line's own delivery date, a GTU code and the annex-15 marker are stored with the line's
// figures in the same save, shown again when the line is opened, and written to the FA(3)
// file of the saved invoice; a discount that is no amount is refused naming the field, with
// nothing of the line written.
#include "support/ProgramFixture.h"

#include "Faktura_Edycja_Towarufrm.h"
#include "Fakturafrm.h"
#include "KsefFa3.h"
#include "Listafakturfrm.h"
#include "OknoGl.h"
#include "Query.h"
#include "WyborTowarufrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class FakturaPozycjaFaktyTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        start([this] {
            execOnDatabase(QStringLiteral(
                "UPDATE Firma SET Nazwa = 'Hurtownia', Kod = '00-950', Miasto = 'Warszawa', Ulica = 'Prosta 1', "
                "NIP = '526-025-02-74', Format_Numeru = 'FV/[NNN]/[RRRR]', Ostatni_Numer_Faktury = 0;"
                "INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto) VALUES "
                "(1, 'Olej napędowy', 'Towar', 'l', '23', 6.49);"
                "INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (1, 1000);"));
        });
        autoRun();
    }

    QVariant value(const QString &sql) { return queryValue(sql); }

    // A new sales invoice with 10 l of oil through the goods picker; the line editor opened
    // on its line.
    void nowaZPozycja()
    {
        ListaFaktur->nowaFakturaSprzedazy();
        Faktura->wpiszKupujacego({QStringLiteral("Zakład O'Brien"), QStringLiteral("30-001 Kraków"),
                                  QStringLiteral("Długa 5"), QStringLiteral("677-000-11-22")});
        Faktura->BitBtn1->click();
        WyborTowaru->szukaj(QStringLiteral("Olej"));
        WyborTowaru->wybierzTowar(0);
        WyborTowaru->Edit3->setText(QStringLiteral("10"));
        WyborTowaru->Button2->click();
        otworzPozycje();
    }
    void otworzPozycje()
    {
        Query pozycja(&AOknoGl->ADOConnection1);
        pozycja.setSql(QStringLiteral("SELECT * FROM Faktury_Detale WHERE ID_Faktury = %1").arg(Faktura->kluczPozycji()));
        pozycja.open();
        ASSERT_EQ(pozycja.recordCount(), 1);
        Faktura_Edycja_Towaru->otworz(pozycja.value(0, QStringLiteral("ID_Detalu")).toLongLong());
    }
    // The line as stored: quantity, discount, delivery date, GTU code, annex-15 marker.
    QString wiersz()
    {
        return value(QStringLiteral("SELECT Ilosc || '|' || coalesce(Rabat, '') || '|' || coalesce(Data_dostawy, '') "
                                    "|| '|' || coalesce(GTU, '') || '|' || Zalacznik_15 FROM Faktury_Detale "
                                    "WHERE ID_Faktury = %1")
                         .arg(Faktura->kluczPozycji()))
            .toString();
    }
};

TEST_F(FakturaPozycjaFaktyTest, TheDiscountDateAndGtuAreStoredShownAgainAndExported)
{
    nowaZPozycja();
    TFaktura_Edycja_Towaru *e = Faktura_Edycja_Towaru;
    // A line of goods without codes opens with none of the facts.
    EXPECT_EQ(e->Edit8->text(), QString());
    EXPECT_FALSE(e->CheckBox2->isChecked());
    EXPECT_FALSE(e->DateEdit1->isEnabled());
    EXPECT_EQ(e->ComboBox2->currentText(), QString());
    EXPECT_FALSE(e->CheckBox3->isChecked());

    e->Edit8->setText(QStringLiteral("12,50"));
    e->CheckBox2->setChecked(true);
    EXPECT_TRUE(e->DateEdit1->isEnabled());
    e->DateEdit1->setDate(QDate(2026, 3, 2));
    e->ComboBox2->setCurrentText(QStringLiteral("GTU_06"));
    e->CheckBox3->setChecked(true);
    dialogs.queueAnswer(true);
    e->Button1->click();
    ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.lastText().toStdString(); // the question only
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(wiersz(), QStringLiteral("10.0|12.5|2026-03-02|GTU_06|1"));

    // Opened again, the line shows what was saved.
    otworzPozycje();
    EXPECT_EQ(e->Edit8->text(), QStringLiteral("12,50"));
    EXPECT_TRUE(e->CheckBox2->isChecked());
    EXPECT_TRUE(e->DateEdit1->isEnabled());
    EXPECT_EQ(e->DateEdit1->date(), QDate(2026, 3, 2));
    EXPECT_EQ(e->ComboBox2->currentText(), QStringLiteral("GTU_06"));
    EXPECT_TRUE(e->CheckBox3->isChecked());
    e->Button2->click();

    dialogs.clearShown();
    Faktura->BitBtn2->click();
    ASSERT_FALSE(Faktura->isVisible()) << dialogs.lastText().toStdString();
    const qint64 id = value(QStringLiteral("SELECT max(ID_Faktury) FROM Faktury")).toLongLong();
    const QString xml = QString::fromUtf8(KsefFa3::dokument(AOknoGl->ADOConnection1, id).xml);
    for (const char *element : {"<P_10>12.50</P_10>", "<P_6A>2026-03-02</P_6A>", "<GTU>GTU_06</GTU>",
                                "<P_12_Zal_15>1</P_12_Zal_15>"})
        EXPECT_TRUE(xml.contains(QLatin1String(element))) << element;
}

TEST_F(FakturaPozycjaFaktyTest, ClearedFactsAreStoredAsNone)
{
    nowaZPozycja();
    TFaktura_Edycja_Towaru *e = Faktura_Edycja_Towaru;
    e->Edit8->setText(QStringLiteral("3"));
    e->CheckBox2->setChecked(true);
    e->DateEdit1->setDate(QDate(2026, 3, 2));
    e->ComboBox2->setCurrentText(QStringLiteral("GTU_01"));
    dialogs.queueAnswer(true);
    e->Button1->click();
    EXPECT_EQ(wiersz(), QStringLiteral("10.0|3.0|2026-03-02|GTU_01|0"));

    otworzPozycje();
    e->Edit8->clear();
    e->CheckBox2->setChecked(false); // the date stays in its box but is no longer the line's
    e->ComboBox2->setCurrentIndex(0);
    dialogs.queueAnswer(true);
    e->Button1->click();
    EXPECT_EQ(wiersz(), QStringLiteral("10.0||||0"));
}

// A discount that is no amount the program keeps is refused naming the field; neither the
// line's figures nor its facts are written.
TEST_F(FakturaPozycjaFaktyTest, ABadDiscountIsRefusedAndNothingIsWritten)
{
    const struct
    {
        const char *nazwa;
        QString rabat, komunikat;
    } przypadki[] = {
        {"nie liczba", QStringLiteral("12,5x"), QStringLiteral("Pole \"Rabat\" nie zawiera poprawnej liczby.")},
        {"ujemny", QStringLiteral("-1,00"), QStringLiteral("Wartość w polu \"Rabat\" nie może być ujemna.")},
        {"dziewięć miejsc", QStringLiteral("0,123456789"),
         QStringLiteral("Pole \"Rabat\" przyjmuje najwyżej 8 miejsc po przecinku.")},
    };
    nowaZPozycja();
    TFaktura_Edycja_Towaru *e = Faktura_Edycja_Towaru;
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        otworzPozycje();
        e->Edit1->setText(QStringLiteral("3"));
        e->Edit8->setText(p.rabat);
        e->ComboBox2->setCurrentText(QStringLiteral("GTU_06"));
        dialogs.clearShown();
        dialogs.queueAnswer(true);
        e->Button1->click();
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_TRUE(dialogs.lastText().contains(p.komunikat)) << dialogs.lastText().toStdString();
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(wiersz(), QStringLiteral("10.0||||0"));
    }
}

} // namespace
