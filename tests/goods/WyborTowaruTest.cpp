// The goods picker on a new invoice: the row display that follows the current row, the line
// values, the question before selling beyond the stock, and what it refuses to insert.
#include "TowaryFixture.h"

#include "Magazynfrm.h"
#include "WyborTowarufrm.h"
#include "Fakturafrm.h"
#include "Listafakturfrm.h"
#include "DataGrid.h"
#include "support/Rece.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Tests of the goods picker opened from an invoice.
class WyborTowaruTest : public TowaryFixture
{
protected:
    // A new invoice of the type and its picker, listing every item.
    void nowaFaktura(const QString &typ)
    {
        // "FS" opens a sales invoice; any other type opens a purchase invoice.
        if (typ == QLatin1String("FS"))
            ListaFaktur->nowaFakturaSprzedazy();
        else
            ListaFaktur->nowaFakturaZakupu();
        // BitBtn1 opens the picker. Emptying the search and running it with Button1 lists every
        // item.
        Faktura->BitBtn1->click();
        ASSERT_TRUE(WyborTowaru->isVisible());
        WyborTowaru->Edit1->clear();
        WyborTowaru->Button1->click();
    }
    // Rows are looked up in the picker's current order. A name that is missing fails the test
    // here.
    void wybierz(const QString &nazwa)
    {
        const int row = kolumna(WyborTowaru->ADOQuery1, QStringLiteral("Nazwa")).indexOf(nazwa);
        ASSERT_GE(row, 0) << nazwa.toStdString();
        WyborTowaru->DBGrid1->setCurrentRecord(row);
    }
    // Counts the lines of every invoice in the table, not just the current one.
    int linie() { return value(QStringLiteral("SELECT count(*) FROM Faktury_Detale")).toInt(); }
    // The one line of the invoice being written: net, VAT, gross, price and quantity.
    QString linia()
    {
        // All lines of the invoice being written, joined with ";", each as its fields joined with
        // "|". kluczPozycji gives the invoice's key.
        return value(QStringLiteral("SELECT group_concat(Towar || '|' || Ilosc || '|' || Cena_jednostkowa || "
                                    "'|' || Wartosc_Netto || '|' || Wartosc_VAT || '|' || Wartosc_Brutto || '|' "
                                    "|| VAT || '|' || Jednostka_miary || '|' || PKWiU, ';') "
                                    "FROM Faktury_Detale WHERE ID_Faktury = %1").arg(Faktura->kluczPozycji()))
            .toString();
    }
};

// The line's values by the one computation: 3 × 4,15 = 12,45, its own tax 2,8635 → 2,86,
// gross 15,31 (earlier stored unrounded: 2.8635 and 15.3135).
TEST_F(WyborTowaruTest, InsertsTheLineWithValuesRoundedToTheGroszAndRefreshesTheInvoice)
{
    // A purchase invoice, so the stock question below cannot arise.
    nowaFaktura(QStringLiteral("FZ"));
    // The quantity field starts at 1.
    EXPECT_EQ(WyborTowaru->Edit3->text(), QStringLiteral("1"));
    struct Case
    {
        QString nazwa;
        QString ilosc;
        QString cena;
        QString wynik;
    };
    // Typed prices override the catalogue price: the glue goes in at 10, not at its stored 5. 2 ×
    // 10 = 20,00, plus 4,60 tax, gives 24,60. An empty PKWiU leaves the line ending in "|".
    const Case cases[] = {
        {QStringLiteral("Śruba 12 mm"), QStringLiteral("3"), QStringLiteral("4,15"),
         QStringLiteral("Śruba 12 mm|3.0|4.15|12.45|2.86|15.31|23|szt.|25.94")},
        {QStringLiteral("Klej O'Brien"), QStringLiteral("2"), QStringLiteral("10"),
         QStringLiteral("Klej O'Brien|2.0|10.0|20.0|4.6|24.6|23|szt.|")},
    };
    for (const Case &c : cases) {
        // Lines are removed first, so linia returns the single line of this case.
        execOnDatabase(QStringLiteral("DELETE FROM Faktury_Detale"));
        wybierz(c.nazwa);
        WyborTowaru->Edit3->setText(c.ilosc);
        WyborTowaru->Edit2->setText(c.cena);
        // Button2 inserts the current row as a line.
        WyborTowaru->Button2->click();
        EXPECT_EQ(linia(), c.wynik);
        // The editor shows the line; the picker stays with its fields.
        EXPECT_EQ(Faktura->ADOQuery1.recordCount(), 1);
        EXPECT_EQ(WyborTowaru->Edit3->text(), c.ilosc);
        EXPECT_TRUE(WyborTowaru->isVisible());
    }
    // The picker moves no stock.
    EXPECT_EQ(stan(1), QVariant(5.0));
    EXPECT_EQ(stan(4), QVariant(-2.0));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
}

TEST_F(WyborTowaruTest, SellingBeyondTheStockAsksOnSalesInvoicesOnly)
{
    struct Case
    {
        QString typ;
        QString nazwa;
        QString ilosc;
        bool pytanie;
    };
    // The question comes when a sales quantity is above the stock. 5 of 5 does not ask, but 6 of 5
    // does. Quantity 0 asks for the glue, whose stock is -2. An item without a record asks for 1.
    // A service never asks, and neither does a purchase invoice.
    const Case cases[] = {
        {QStringLiteral("FS"), QStringLiteral("Śruba 12 mm"), QStringLiteral("5"), false},
        {QStringLiteral("FS"), QStringLiteral("Śruba 12 mm"), QStringLiteral("6"), true},
        {QStringLiteral("FS"), QStringLiteral("Klej O'Brien"), QStringLiteral("0"), true},
        {QStringLiteral("FS"), QStringLiteral("Młotek"), QStringLiteral("1"), true}, // no stock record
        {QStringLiteral("FS"), QStringLiteral("Montaż"), QStringLiteral("40"), false},
        {QStringLiteral("FZ"), QStringLiteral("Śruba 12 mm"), QStringLiteral("6"), false},
    };
    for (const Case &c : cases) {
        const std::string opis = (c.typ + QLatin1Char(' ') + c.nazwa + QLatin1Char(' ') + c.ilosc).toStdString();
        // Each case gets a new invoice of its type, with the full list.
        nowaFaktura(c.typ);
        wybierz(c.nazwa);
        WyborTowaru->Edit3->setText(c.ilosc);
        dialogs.clearShown();
        // The count before the click. Inserting must add exactly one line, whether or not the
        // question was asked.
        const int przed = linie();
        // No: nothing is inserted.
        if (c.pytanie)
            dialogs.queueAnswer(false);
        WyborTowaru->Button2->click();
        if (c.pytanie) {
            // One question, with its title and warning. After No, nothing has been inserted.
            ASSERT_EQ(dialogs.shown().size(), 1) << opis;
            EXPECT_EQ(dialogs.shown().constFirst().title, QStringLiteral("Wstawianie towaru spoza magazynu.")) << opis;
            EXPECT_EQ(dialogs.lastText(), QStringLiteral("Uwaga!!!\rCzy na pewno chcesz wstawić towar w ilości, "
                                                         "którego brak na magazynie?\rZatwierdzenie wygeneruje "
                                                         "ujemny stan magazynowy!"));
            EXPECT_EQ(linie(), przed) << opis;
            // Clicking again with Yes queued inserts the line.
            dialogs.queueAnswer(true);
            WyborTowaru->Button2->click();
        } else {
            // Without a question no dialog at all is shown.
            EXPECT_TRUE(dialogs.shown().isEmpty()) << opis;
            dialogs.clearShown();
        }
        EXPECT_EQ(linie(), przed + 1) << opis;
    }
}

TEST_F(WyborTowaruTest, TheRowDisplayFollowsTheCurrentRow)
{
    nowaFaktura(QStringLiteral("FS"));
    // After a search the first row is shown: its price, stock line and quantity.
    EXPECT_EQ(WyborTowaru->wybranyTowar().nazwa, QStringLiteral("Farba"));
    EXPECT_EQ(WyborTowaru->Edit2->text(), QStringLiteral("50,00"));
    EXPECT_EQ(WyborTowaru->Label6->text(), QStringLiteral("Brak towaru na magazynie!"));
    EXPECT_EQ(WyborTowaru->Label11->text(), QStringLiteral("54,00 zł"));
    EXPECT_EQ(WyborTowaru->LabelStawka->text(), QStringLiteral("8"));

    // The keyboard moves the row and the display with it.
    WyborTowaru->DBGrid1->setFocus();
    QTest::keyClick(WyborTowaru->DBGrid1, Qt::Key_Down);
    EXPECT_EQ(WyborTowaru->wybranyTowar().nazwa, QStringLiteral("Klej O'Brien"));
    // The stock line uses the item's stock and unit, here -2 szt. stan_towaru keeps the stock as
    // text.
    EXPECT_EQ(WyborTowaru->Label6->text(), QStringLiteral("Stan magazynowy: -2 szt."));
    EXPECT_EQ(WyborTowaru->Edit2->text(), QStringLiteral("5,00"));
    EXPECT_EQ(WyborTowaru->stan_towaru, QStringLiteral("-2"));
    // Two more rows down is the service "Montaż". The hammer before it has no record and set
    // stan_towaru to "0". The service leaves that value unchanged.
    QTest::keyClick(WyborTowaru->DBGrid1, Qt::Key_Down);
    QTest::keyClick(WyborTowaru->DBGrid1, Qt::Key_Down);
    EXPECT_EQ(WyborTowaru->Label6->text(), QStringLiteral("To jest Usługa"));
    EXPECT_EQ(WyborTowaru->stan_towaru, QStringLiteral("0")) << "the hammer's; the service leaves it";

    // With "wstaw wszystko z magazynu" goods take their stock, a service 1, goods
    // without a stock record 0.
    WyborTowaru->CheckBox1->setChecked(true);
    const struct
    {
        const char *nazwa;
        const char *ilosc;
        const char *linia;
    } rows[] = {{"Śruba 12 mm", "5", "Stan magazynowy: 5 szt."},
                {"Montaż", "1", "To jest Usługa"},
                {"Młotek", "0", "Brak towaru na magazynie!"},
                {"Papier", "1", "To jest Koszt"}};
    for (const auto &r : rows) {
        wybierz(QString::fromUtf8(r.nazwa));
        EXPECT_EQ(WyborTowaru->Edit3->text(), QString::fromUtf8(r.ilosc)) << r.nazwa;
        EXPECT_EQ(WyborTowaru->Label6->text(), QString::fromUtf8(r.linia)) << r.nazwa;
    }
    // A new search shows its first row, and the stock compared is that of the row inserted:
    // after the screws (stock 5) the hammer (no stock) is current, and selling one asks.
    wybierz(QStringLiteral("Śruba 12 mm"));
    WyborTowaru->szukaj(QStringLiteral("młot"));
    // The new first row is the hammer. Its price is 30,00, and its quantity is 0 because the box
    // is still checked and it has no record.
    EXPECT_EQ(WyborTowaru->Edit2->text(), QStringLiteral("30,00"));
    EXPECT_EQ(WyborTowaru->Edit3->text(), QStringLiteral("0"));
    // One hammer asks the stock question. After No, no line is inserted.
    WyborTowaru->Edit3->setText(QStringLiteral("1"));
    dialogs.queueAnswer(false);
    WyborTowaru->Button2->click();
    EXPECT_EQ(dialogs.shown().constLast().title, QStringLiteral("Wstawianie towaru spoza magazynu."));
    EXPECT_EQ(linie(), 0);
    // A search that finds nothing inserts nothing.
    WyborTowaru->szukaj(QStringLiteral("nic takiego"));
    dialogs.clearShown();
    WyborTowaru->Button2->click();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(linie(), 0);
    EXPECT_TRUE(WyborTowaru->LabelNetto->text().isEmpty());
}

// After another window changed the item (a purchase put 8,00 on the screws and 10 in stock),
// a click on the row already current, and the picker opened again, show it as it stands
// now; the line goes in at 8,00 without the question about missing stock.
TEST_F(WyborTowaruTest, AClickOnARowShowsItsPriceAndStockAsTheyStandNow)
{
    nowaFaktura(QStringLiteral("FS"));
    wybierz(QStringLiteral("Śruba 12 mm"));
    // The screws' row number, used to click the same row later.
    const int row = WyborTowaru->DBGrid1->currentRecord();
    EXPECT_EQ(WyborTowaru->Edit2->text(), QStringLiteral("4,15"));
    EXPECT_EQ(WyborTowaru->Label6->text(), QStringLiteral("Stan magazynowy: 5 szt."));

    // The item is changed behind the picker's back, straight in the database.
    execOnDatabase(QStringLiteral("UPDATE Towary SET Netto = 8 WHERE ID_Towaru = 1;"
                                  "UPDATE Magazyn SET Stan = 10 WHERE ID_Towaru = 1;"));
    clickCell(WyborTowaru->DBGrid1, row);
    // The row did not move, so the click landed on the row that was already current. Even so, the
    // row's values are read again.
    ASSERT_EQ(WyborTowaru->DBGrid1->currentRecord(), row);
    EXPECT_EQ(WyborTowaru->Edit2->text(), QStringLiteral("8,00"));
    EXPECT_EQ(WyborTowaru->LabelNetto->text(), QStringLiteral("8,00"));
    EXPECT_EQ(WyborTowaru->Label6->text(), QStringLiteral("Stan magazynowy: 10 szt."));
    // The new net 8,00 at 23 % gives a gross of 9,84.
    EXPECT_EQ(WyborTowaru->Label11->text(), QStringLiteral("9,84 zł"));

    // The picker put away and opened again for the next invoice shows the stock of now.
    WyborTowaru->close();
    execOnDatabase(QStringLiteral("UPDATE Towary SET Netto = 6 WHERE ID_Towaru = 1;"
                                  "UPDATE Magazyn SET Stan = 0 WHERE ID_Towaru = 1;"));
    Faktura->BitBtn1->click();
    ASSERT_TRUE(WyborTowaru->isVisible());
    // The reopened picker shows the screws as they are now, 6,00 with no stock. The quantity is
    // back at 1.
    EXPECT_EQ(WyborTowaru->Edit2->text(), QStringLiteral("6,00"));
    EXPECT_EQ(WyborTowaru->Label6->text(), QStringLiteral("Brak towaru na magazynie!"));
    EXPECT_EQ(WyborTowaru->Edit3->text(), QStringLiteral("1"));

    execOnDatabase(QStringLiteral("UPDATE Towary SET Netto = 8 WHERE ID_Towaru = 1;"
                                  "UPDATE Magazyn SET Stan = 10 WHERE ID_Towaru = 1;"));
    clickCell(WyborTowaru->DBGrid1, row);
    // Ten of a stock of 10 is not above the stock, so no question is asked.
    WyborTowaru->Edit3->setText(QStringLiteral("10"));
    WyborTowaru->Button2->click();
    // 10 × 8,00 = 80,00, 23 % of it 18,40, gross 98,40.
    EXPECT_EQ(linia(), QStringLiteral("Śruba 12 mm|10.0|8.0|80.0|18.4|98.4|23|szt.|25.94"));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
}

// The captions name what each field holds on the invoice's kind: the catalogue's price is
// no purchase price, and a purchase's price is no sale price.
TEST_F(WyborTowaruTest, TheCaptionsNameWhatTheFieldsHoldOnEachKindOfInvoice)
{
    struct Case
    {
        QString typ;
        QString grupa;
        QString cena;
        QString brutto;
    };
    // The third case repeats the first after a purchase invoice, to show that the captions are set
    // for each invoice and not just once.
    const Case cases[] = {
        {QStringLiteral("FS"), QStringLiteral("Obliczanie ceny jednostkowej sprzedaży:"),
         QStringLiteral("Cena sprzedaży netto:"), QStringLiteral("Cena sprzedaży brutto:")},
        {QStringLiteral("FZ"), QStringLiteral("Obliczanie ceny jednostkowej zakupu:"),
         QStringLiteral("Cena zakupu netto:"), QStringLiteral("Cena zakupu brutto:")},
        {QStringLiteral("FS"), QStringLiteral("Obliczanie ceny jednostkowej sprzedaży:"),
         QStringLiteral("Cena sprzedaży netto:"), QStringLiteral("Cena sprzedaży brutto:")},
    };
    for (const Case &c : cases) {
        nowaFaktura(c.typ);
        wybierz(QStringLiteral("Farba"));
        const std::string opis = c.typ.toStdString();
        EXPECT_EQ(WyborTowaru->GroupBoxCena->title(), c.grupa) << opis;
        // The catalogue net caption and its value, 50,00, are the same on both kinds.
        EXPECT_EQ(WyborTowaru->PodpisNetto->text(), QStringLiteral("Cena netto w bazie towarów:")) << opis;
        EXPECT_EQ(WyborTowaru->LabelNetto->text(), QStringLiteral("50,00")) << opis;
        EXPECT_EQ(WyborTowaru->PodpisCeny->text(), c.cena) << opis;
        EXPECT_EQ(WyborTowaru->PodpisBrutto->text(), c.brutto) << opis;
        // A refusal names the field by the caption it has.
        WyborTowaru->Edit2->clear();
        WyborTowaru->Button2->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Pole \"") + c.cena.chopped(1)
                                          + QStringLiteral("\" jest puste: należy wpisać liczbę."))
            << opis;
        dialogs.clearShown();
        // BitBtn3 closes the invoice, so the next case starts a new one.
        Faktura->BitBtn3->click();
    }
}

// Rows of one net price and different rates: the gross follows the rate of the row shown,
// 5,00 + 23 % = 6,15 and 5,00 + 8 % = 5,40, however the row became current.
TEST_F(WyborTowaruTest, TheGrossFollowsTheRateOfTheRowShown)
{
    // A second item at the glue's net price but at 8 %. It is stored without any gross.
    execOnDatabase(QStringLiteral("INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto) "
                                  "VALUES (21, 'Klej B', 'Towar', 'szt.', 8, 5)"));
    nowaFaktura(QStringLiteral("FS"));
    const struct
    {
        const char *nazwa;
        const char *brutto;
        bool mysz;
    } rows[] = {{"Klej O'Brien", "6,15 zł", false}, {"Klej B", "5,40 zł", false},
                {"Klej O'Brien", "6,15 zł", true},  {"Klej B", "5,40 zł", true}};
    for (const auto &r : rows) {
        const int row = kolumna(WyborTowaru->ADOQuery1, QStringLiteral("Nazwa")).indexOf(QString::fromUtf8(r.nazwa));
        ASSERT_GE(row, 0);
        if (r.mysz)
            clickCell(WyborTowaru->DBGrid1, row);
        else
            WyborTowaru->DBGrid1->setCurrentRecord(row);
        // The price is the same 5,00 for both rows. Only the gross tells which row's rate was
        // used.
        EXPECT_EQ(WyborTowaru->Edit2->text(), QStringLiteral("5,00")) << r.nazwa;
        EXPECT_EQ(WyborTowaru->Label11->text(), QString::fromUtf8(r.brutto)) << r.nazwa;
    }
}

TEST_F(WyborTowaruTest, ThePriceFieldTakesAmountKeysAndTheGrossFollowsEachKey)
{
    nowaFaktura(QStringLiteral("FS"));
    wybierz(QStringLiteral("Śruba 12 mm"));
    // The window must be active, so the focus move below counts as leaving the price field.
    WyborTowaru->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(WyborTowaru));
    WyborTowaru->Edit2->setFocus();
    WyborTowaru->Edit2->clear();
    // An empty price shows a gross of 0,00 zł.
    EXPECT_EQ(WyborTowaru->Label11->text(), QStringLiteral("0,00 zł"));
    QTest::keyClicks(WyborTowaru->Edit2, QStringLiteral("1"));
    // After the key "1": 1 × 1,23 = 1,23.
    EXPECT_EQ(WyborTowaru->Label11->text(), QStringLiteral("1,23 zł"));
    // The letter is refused and the full stop becomes a comma, giving 12,5. Its gross, 12,5 × 1,23
    // = 15,375, rounds to 15,38.
    QTest::keyClicks(WyborTowaru->Edit2, QStringLiteral("2x.5"));
    EXPECT_EQ(WyborTowaru->Edit2->text(), QStringLiteral("12,5"));
    EXPECT_EQ(WyborTowaru->Label11->text(), QStringLiteral("15,38 zł"));
    // Leaving the price field writes it with two decimals.
    WyborTowaru->Edit3->setFocus();
    EXPECT_EQ(WyborTowaru->Edit2->text(), QStringLiteral("12,50"));
    // The quantity takes no Enter and no letters.
    WyborTowaru->Edit3->clear();
    // The minus sign and the letter are refused, leaving "2". Enter in the quantity field inserts
    // nothing.
    QTest::keyClicks(WyborTowaru->Edit3, QStringLiteral("-2a"));
    QTest::keyClick(WyborTowaru->Edit3, Qt::Key_Return);
    EXPECT_EQ(WyborTowaru->Edit3->text(), QStringLiteral("2"));
    EXPECT_EQ(linie(), 0);
}

TEST_F(WyborTowaruTest, WhatALineCannotHoldIsSaidAndNothingIsWritten)
{
    const QString dluga = QString(151, QLatin1Char('d'));
    // A 151-character service name, one character over what an invoice line holds.
    execOnDatabase(QStringLiteral("INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto) "
                                  "VALUES (20, '%1', 'Usługa', 'szt.', 23, 1)").arg(dluga));
    nowaFaktura(QStringLiteral("FZ"));
    struct Case
    {
        QString nazwa;
        QString ilosc;
        QString cena;
        QString poczatek; // of the message
    };
    // The limits checked: quantity at most 999999999 with 6 decimals, price at most 8 decimals,
    // neither field empty or malformed. Each message names the field by its caption on a purchase
    // invoice. The name refusal quotes the whole name after a line break.
    const Case cases[] = {
        {QStringLiteral("Montaż"), QStringLiteral("1000000000"), QStringLiteral("1"),
         QStringLiteral("Wartość w polu \"Wybierz ilość\" jest za duża: pole przyjmuje najwyżej 999999999.")},
        {QStringLiteral("Montaż"), QStringLiteral("2,1234567"), QStringLiteral("1"),
         QStringLiteral("Pole \"Wybierz ilość\" przyjmuje najwyżej 6 miejsc po przecinku.")},
        {QStringLiteral("Montaż"), QString(), QStringLiteral("1"),
         QStringLiteral("Pole \"Wybierz ilość\" jest puste: należy wpisać liczbę.")},
        {QStringLiteral("Montaż"), QStringLiteral("1"), QStringLiteral("0,123456789"),
         QStringLiteral("Pole \"Cena zakupu netto\" przyjmuje najwyżej 8 miejsc po przecinku.")},
        {QStringLiteral("Montaż"), QStringLiteral("1"), QString(),
         QStringLiteral("Pole \"Cena zakupu netto\" jest puste: należy wpisać liczbę.")},
        {QStringLiteral("Montaż"), QStringLiteral("1"), QStringLiteral("1,2,3"),
         QStringLiteral("Pole \"Cena zakupu netto\" nie zawiera poprawnej liczby.")},
        {dluga, QStringLiteral("1"), QStringLiteral("1"),
         QStringLiteral("Nazwa towaru ma 151 znaków, a pozycja faktury mieści najwyżej 150:\r") + dluga},
    };
    for (const Case &c : cases) {
        // Each case raises exactly one dialog, of the information kind. Only the start of its text
        // is compared.
        wybierz(c.nazwa);
        WyborTowaru->Edit3->setText(c.ilosc);
        WyborTowaru->Edit2->setText(c.cena);
        dialogs.clearShown();
        WyborTowaru->Button2->click();
        ASSERT_EQ(dialogs.shown().size(), 1) << c.ilosc.toStdString() << c.cena.toStdString();
        EXPECT_EQ(dialogs.shown().constFirst().kind, ScriptedDialogs::Kind::Information);
        EXPECT_TRUE(dialogs.lastText().startsWith(c.poczatek)) << dialogs.lastText().toStdString();
    }
    // None of the refused cases wrote a line.
    EXPECT_EQ(linie(), 0);
    // A quantity of 288,52 and one beyond the old 16-bit limit go in; 288,52 × 6,49 =
    // 1 872,4948 → 1 872,49 net.
    wybierz(QStringLiteral("Montaż"));
    WyborTowaru->Edit3->setText(QStringLiteral("288,52"));
    WyborTowaru->Edit2->setText(QStringLiteral("6,49"));
    WyborTowaru->Button2->click();
    WyborTowaru->Edit3->setText(QStringLiteral("40000"));
    WyborTowaru->Edit2->setText(QStringLiteral("1"));
    WyborTowaru->Button2->click();
    EXPECT_EQ(linie(), 2);
    // The stored quantities keep their decimals: 288.52, and 40000.0 as a real number.
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(Ilosc || ' ' || Wartosc_Netto, '; ') FROM Faktury_Detale "
                                   "WHERE ID_Faktury = %1").arg(Faktura->kluczPozycji())).toString(),
              QStringLiteral("288.52 1872.49; 40000.0 40000.0"));
}

TEST_F(WyborTowaruTest, ClosingTheInvoiceClosesThePickerAndItsStockCommandsWork)
{
    nowaFaktura(QStringLiteral("FS"));
    // Paper has no stock record, so the picker's warehouse command only says so.
    wybierz(QStringLiteral("Papier"));
    WyborTowaru->pokazwMagazynie1Click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Towar nie znajduje się na magazynie!\rUżywając tego menu możesz "
                                                 "dodać Towar do spisu magazynowego!"));
    wybierz(QStringLiteral("Śruba 12 mm"));
    // The screws have a record, so the warehouse opens searched by their name.
    WyborTowaru->pokazwMagazynie1Click();
    EXPECT_TRUE(Magazyn->isVisible());
    EXPECT_EQ(Magazyn->Edit1->text(), QStringLiteral("Śruba 12 mm"));
    // Closing the invoice with BitBtn3 also hides its picker.
    Faktura->BitBtn3->click();
    EXPECT_FALSE(Faktura->isVisible());
    EXPECT_FALSE(WyborTowaru->isVisible());
}

} // namespace
