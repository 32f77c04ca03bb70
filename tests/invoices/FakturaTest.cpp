// Invoices through their windows on a fresh data folder: numbering, the road of a sales
// and a purchase invoice from start to save, saving again, cancelling, the checks, a
// failed save, the due-date rule and the amount in words.
#include "support/ProgramFixture.h"

#include "Ustawieniafrm.h"
#include "Formats.h"
#include "Query.h"
#include "WyborKontrahentafrm.h"
#include "WyborTowarufrm.h"
#include "Faktura_Edycja_Towarufrm.h"
#include "Fakturafrm.h"
#include "Listafakturfrm.h"
#include "Numeracja.h"
#include "RachunekFaktury.h"
#include "DataGrid.h"
#include "OknoGl.h"
#include "Slownie.h"
#include "Towar_Edycjafrm.h"
#include "Kontrahent_Edycjafrm.h"
#include "PodatkowaKsiega_Edycjafrm.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>

#include <functional>

namespace {

// Each case gives a pattern, a counter, a surname and a first name, with the issue date fixed at
// 2015-12-03. Traced through the expectations: [NNN] pads to three digits (1 → "001"), but 1000
// stays "1000"; lower-case tokens work the same; [MM] gives "12"; [IN] gives the initials surname
// first and in capitals ("Kowalski", "jan" → "KJ"); a repeated token is filled each time; and text
// outside brackets comes out in capitals ("faktura" → "FAKTURA").
TEST(Numeracja, PatternsGiveTheNumbers)
{
    struct Case
    {
        const char *wzor;
        int numer;
        const char *nazwisko, *imie;
        const char *wynik;
    };
    // With an empty surname, [IN] gives only the first name's initial ("J"), and the two [NNN]
    // tokens both become "007".
    const Case cases[] = {
        {"[NNN]", 1, "", "", "001"},
        {"[NNN]", 10, "", "", "010"},
        {"[NNN]", 99, "", "", "099"},
        {"[NNN]", 1000, "", "", "1000"},
        {"[nnn]/[rrrr]", 1, "", "", "001/2015"},
        {"FS/[NNN]/[MM]/[RRRR]/[IN]", 42, "Kowalski", "jan", "FS/042/12/2015/KJ"},
        {"[IN]-[NNN]-[NNN]", 7, "", "Jan", "J-007-007"},
        {"faktura", 5, "Nowak", "Anna", "FAKTURA"},
    };
    // The pattern is streamed into the failure message, so a failing case names itself.
    for (const Case &c : cases)
        EXPECT_EQ(Numeracja::numerFaktury(QString::fromUtf8(c.wzor), QString::number(c.numer),
                                          QStringLiteral("2015-12-03"), QString::fromUtf8(c.nazwisko),
                                          QString::fromUtf8(c.imie)),
                  QString::fromUtf8(c.wynik))
            << c.wzor;
}

// The amount comes in as displayed text: a comma before the grosze, and a no-break space grouping
// the thousands. Every expected reading starts with a word, never a blank, and an empty string
// reads as zero złoty and zero grosze.
TEST(KwotaSlownie, ZloteAndGroszeNeverStartWithABlank)
{
    struct Case
    {
        const char *kwota;
        const char *slowa;
    };
    const Case cases[] = {
        {"1\u00a0234,50", "tysiąc dwieście trzydzieści cztery zł pięćdziesiąt gr"},
        {"12,00", "dwanaście zł zero gr"},
        {"0,50", "zero zł pięćdziesiąt gr"},
        {"", "zero zł zero gr"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Slownie::Kwota_slownie(QString::fromUtf8(c.kwota)), QString::fromUtf8(c.slowa)) << c.kwota;
}

// "przelew N dni" adds N days to the given date: 20 Dec 2015 + 14 = 3 Jan 2016, across the year's
// end. Cash and "przelew PayU" keep the date itself. A method the rule does not know gives an
// invalid QDate, which callers must check.
TEST(TerminZaplaty, FollowsThePaymentMethod)
{
    const QDate d(2015, 12, 20);
    EXPECT_EQ(TFaktura::terminZaplaty(QStringLiteral("przelew 7 dni"), d), QDate(2015, 12, 27));
    EXPECT_EQ(TFaktura::terminZaplaty(QStringLiteral("przelew 10 dni"), d), QDate(2015, 12, 30));
    EXPECT_EQ(TFaktura::terminZaplaty(QStringLiteral("przelew 14 dni"), d), QDate(2016, 1, 3));
    EXPECT_EQ(TFaktura::terminZaplaty(QStringLiteral("gotówka"), d), d);
    EXPECT_EQ(TFaktura::terminZaplaty(QStringLiteral("przelew PayU"), d), d);
    EXPECT_FALSE(TFaktura::terminZaplaty(QStringLiteral("karta"), d).isValid());
}

// Every test starts from the same seeded company. The counter is 41, so the next sales number is
// 042. The number format ends in [IN], so numbers end in "KJ", the initials of "Kowalski Jan",
// whom the saved invoice records in Wystawil. There are four goods: two with stock rows, one
// service, and one without a stock row whose name holds an apostrophe. There is also one buyer.
class FakturaTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The seed SQL runs inside the callback handed to start. The doubled quotes in 'O''Brien'
        // are SQL's escape for a single apostrophe.
        start([this] {
            execOnDatabase(QStringLiteral(
                "UPDATE Firma SET Nazwa = 'Moja Firma', Kod = '00-950', Miasto = 'Warszawa', "
                "Ulica = 'Prosta 1', NIP = '526-025-02-74', Numer_konta = '12 3456', "
                "Nazwa_banku = 'Bank', Format_Numeru = 'FV/[NNN]/[RRRR]/[IN]', "
                "Ostatni_Numer_Faktury = 41;"
                "INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto) VALUES "
                "(1, 'Śruba', 'Towar', 'szt.', 23, 10), (2, 'Montaż', 'Usługa', 'godz.', 23, 100), "
                "(3, 'Farba', 'Towar', 'l', 8, 50), (4, 'Klej O''Brien', 'Towar', 'szt.', 23, 5);"
                "INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (1, 10), (3, 2.5);"
                "INSERT INTO Kontraheci (Nazwa, Kod, Miasto, Ulica, NIP, Typ) VALUES "
                "('Zakład O''Brien', '30-001', 'Kraków', 'Długa 5', '677-000-11-22', 'Odbiorca');"));
        });
        autoRun();
    }

    // Returns the first column of the first row, or a null QVariant when the query returns no
    // rows.
    QVariant value(const QString &sql)
    {
        Query q(&AOknoGl->ADOConnection1);
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? QVariant() : q.value(0, 0);
    }
    // A missing Magazyn row reads as 0.0, since a null QVariant converts to zero. So tests that
    // need to tell "no row" from "zero stock" count rows instead.
    double stan(int towar)
    {
        return value(QStringLiteral("SELECT Stan FROM Magazyn WHERE ID_Towaru = %1").arg(towar)).toDouble();
    }
    // A line of the invoice being written, as the goods picker would insert it.
    void linia(const QString &towar, int ilosc, double cena, int vat = 23)
    {
        // linia writes the row straight into Faktury_Detale under the editor's current key,
        // bypassing the goods picker. The unit is always 'szt.' whatever the goods.
        Query q(&AOknoGl->ADOConnection1);
        q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, "
                                "Cena_jednostkowa, Ilosc, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, "
                                "VAT) VALUES (?, ?, 'szt.', ?, ?, ?, ?, ?, ?)"));
        // The figures come from RachunekFaktury::linia, so they are rounded the same way as the
        // save. For example, 3 × 10,00 at 23 % gives net 30,00, VAT 6,90 and gross 36,90, the
        // "Śruba 3 36.9" checked after saving.
        const RachunekFaktury::WartosciLinii w =
            RachunekFaktury::linia(Dziesietna::zCalkowitej(ilosc), Dziesietna::zDouble(cena), vat);
        // The bind calls must follow the eight placeholders in order: key, name, price, quantity,
        // net, VAT, gross, rate.
        q.bind(Faktura->kluczPozycji()).bind(towar).bind(cena).bind(ilosc);
        q.bind(w.netto.naDouble()).bind(w.vat.naDouble()).bind(w.brutto.naDouble()).bind(vat);
        q.exec();
        // Refreshes the editor's lines, so its grid and totals include the row just inserted; the
        // grid row counts checked later depend on this.
        Faktura->odswiezPozycje();
    }
    // One sales invoice saved (one screw), the list shown.
    void jednaZapisana()
    {
    // Builds one saved sales invoice: one screw at 10,00 for the seeded buyer. The ASSERT here
    // ends only this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ListaFaktur->show();
    ListaFaktur->BitBtn1->click();
    linia(QStringLiteral("Śruba"), 1, 10);
    kupujacy();
    Faktura->BitBtn2->click();
    ASSERT_FALSE(Faktura->isVisible()) << dialogs.lastText().toStdString();
    }
    void kupujacy()
    {
        // Fills the four buyer fields (name, postcode with city, street, NIP) directly, without
        // the contractor picker.
        Faktura->wpiszKupujacego({QStringLiteral("Zakład O'Brien"), QStringLiteral("30-001 Kraków"),
                                  QStringLiteral("Długa 5"), QStringLiteral("677-000-11-22")});
    }
};

TEST_F(FakturaTest, ASalesInvoiceFromStartToSave)
{
    ListaFaktur->show();
    ListaFaktur->BitBtn1->click();
    ASSERT_TRUE(Faktura->isVisible());
    // On a new sales invoice, the number is counter 41 + 1, padded to 042, with this year and the
    // initials. It cannot be edited. The seller's side is filled from the Firma row: the name, the
    // postcode with city, the account with the bank in brackets, and the city again as the place
    // of issue.
    EXPECT_EQ(Faktura->windowTitle(), QStringLiteral("Talvena - Nowa Faktura Sprzedaży (FS)"));
    const QString rok = Formats::today().left(4);
    EXPECT_EQ(Faktura->Edit8->text(), QStringLiteral("FV/042/") + rok + QStringLiteral("/KJ"));
    EXPECT_FALSE(Faktura->Edit8->isEnabled());
    EXPECT_EQ(Faktura->LabelTyp->text(), QStringLiteral("FS"));
    EXPECT_EQ(Faktura->Memo1->toPlainText(), QStringLiteral("Moja Firma"));
    EXPECT_EQ(Faktura->Edit1->text(), QStringLiteral("00-950 Warszawa"));
    EXPECT_EQ(Faktura->Edit4->text(), QStringLiteral("12 3456 (Bank)"));
    EXPECT_EQ(Faktura->Edit9->text(), QStringLiteral("Warszawa"));
    // Of the two "..." buttons, only Button2 is enabled; Button2 opens the contractor picker for
    // the buyer.
    EXPECT_FALSE(Faktura->Button1->isEnabled());
    EXPECT_TRUE(Faktura->Button2->isEnabled());
    EXPECT_EQ(Faktura->ComboBox3->currentText(), QStringLiteral("Sprzedaż towarów i usług"));
    EXPECT_FALSE(Faktura->ComboBox3->isEnabled());
    EXPECT_EQ(Faktura->ComboBox4->currentText(), QStringLiteral("Tak"));

    // Three lines, all at 23 %: 3 × 10, 1 × 1000 and 1 × 0,50.
    linia(QStringLiteral("Śruba"), 3, 10);
    linia(QStringLiteral("Montaż"), 1, 1000);
    linia(QStringLiteral("Farba"), 1, 0.5);
    // The buyer comes from the contractor picker.
    Faktura->Button2->click();
    ASSERT_TRUE(WyborKontrahenta->isVisible());
    // Searching "o'b" must find "Zakład O'Brien": lower case matches, and the apostrophe must not
    // break the search.
    WyborKontrahenta->szukaj(QStringLiteral("o'b"));
    WyborKontrahenta->DBGrid1->setCurrentRecord(0);
    WyborKontrahenta->Button3->click();
    EXPECT_FALSE(WyborKontrahenta->isVisible());
    EXPECT_EQ(Faktura->Memo2->toPlainText(), QStringLiteral("Zakład O'Brien"));
    EXPECT_EQ(Faktura->Edit5->text(), QStringLiteral("30-001 Kraków"));
    // Choosing a buyer leaves the three lines untouched.
    EXPECT_EQ(Faktura->DBGrid1->model()->rowCount(), 3);
    Faktura->BitBtn2->click();
    // No dialog at all means the save neither asked a question nor reported an error.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_FALSE(Faktura->isVisible());

    // The highest ID is the invoice just saved; the fixture starts with no invoices.
    const qint64 id = value(QStringLiteral("SELECT max(ID_Faktury) FROM Faktury")).toLongLong();
    Query h(&AOknoGl->ADOConnection1);
    h.setSql(QStringLiteral("SELECT * FROM Faktury WHERE ID_Faktury = ?"));
    h.bind(id);
    h.open();
    EXPECT_EQ(h.field(QStringLiteral("Numer_faktury")).asString(), QStringLiteral("FV/042/") + rok + QStringLiteral("/KJ"));
    EXPECT_EQ(h.field(QStringLiteral("Rodzaj_faktury")).asString(), QStringLiteral("FS"));
    // Wystawil holds the issuer as "Kowalski Jan", surname first, matching the "KJ" in the number.
    EXPECT_EQ(h.field(QStringLiteral("Wystawil")).asString(), QStringLiteral("Kowalski Jan"));
    EXPECT_EQ(h.field(QStringLiteral("Kup_Nazwa")).asString(), QStringLiteral("Zakład O'Brien"));
    EXPECT_EQ(h.field(QStringLiteral("Data_sprzedazy")).asDate(), QDate::currentDate());
    // One rate: 30,00 + 1000,00 + 0,50 = 1030,50, tax 237,015 → 237,02, gross 1267,52: the
    // invoice keeps these figures, and its words are those of the total.
    EXPECT_EQ(h.field(QStringLiteral("Slowanie")).asString(),
              QStringLiteral("tysiąc dwieście sześćdziesiąt siedem zł pięćdziesiąt dwa gr"));
    // printf with two decimals compares the stored doubles as money and ignores binary noise. Line
    // VATs 6,90 + 230,00 + 0,12 make the same 237,02 as the rounded tax on the rate's total.
    EXPECT_EQ(value(QStringLiteral("SELECT printf('%.2f %.2f %.2f', Razem_netto, Razem_VAT, Razem_brutto) "
                                   "FROM Faktury")).toString(),
              QStringLiteral("1030.50 237.02 1267.52"));
    // Faktury_Stawki holds one row per VAT rate of the invoice; one rate here gives one row equal
    // to the totals.
    EXPECT_EQ(value(QStringLiteral("SELECT printf('%s %.2f %.2f %.2f', Stawka, Netto, VAT, Brutto) "
                                   "FROM Faktury_Stawki WHERE ID_Faktury = %1").arg(id)).toString(),
              QStringLiteral("23 1030.50 237.02 1267.52"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Faktury_Detale WHERE ID_Faktury = %1").arg(id)).toInt(), 3);
    // The draft became the invoice: nothing of it is left.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Faktury_Detale WHERE ID_Faktury <= 0")).toInt(), 0);
    // Saving also empties the drafts table.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Szkice_Faktur")).toInt(), 0);
    // The counter moves from 41 to 42 only at the save.
    EXPECT_EQ(value(QStringLiteral("SELECT Ostatni_Numer_Faktury FROM Firma")).toInt(), 42);
    // Stock: goods move, services do not, fractions stay.
    EXPECT_DOUBLE_EQ(stan(1), 7);
    EXPECT_DOUBLE_EQ(stan(3), 1.5);
    // The service's stock is checked by counting rows, because stan would read a missing row as 0
    // too.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Magazyn WHERE ID_Towaru = 2")).toInt(), 0);
    // The list shows it, with its stored total as "Wartość faktury".
    EXPECT_EQ(ListaFaktur->Label3->text(), QStringLiteral("Wyświetlonych faktur: 1"));
    // The list's Brutto column is the total the invoice stored, not a sum recalculated from its
    // lines.
    EXPECT_EQ(ListaFaktur->ADOQuery1.value(0, QStringLiteral("Brutto")).toDouble(), 1267.52);

    // The next one takes the next number.
    ListaFaktur->nowaFakturaSprzedazy();
    // The counter now holds 42, so the next number is 043.
    EXPECT_EQ(Faktura->Edit8->text(), QStringLiteral("FV/043/") + rok + QStringLiteral("/KJ"));

    // Opened and saved again: neither stock nor the counter moves a second time.
    Faktura->BitBtn3->click();
    // After cancelling the new one, the saved invoice is opened for editing. Marking it paid and
    // saving again must change only Zaplacono: stock stays at 7, the counter at 42, and there is
    // still one invoice.
    ListaFaktur->DBGrid1->setCurrentRecord(0);
    ListaFaktur->ButtonEdycja->click();
    EXPECT_EQ(Faktura->tryb_pracy, TFaktura::Tryb::Edycja);
    EXPECT_EQ(Faktura->DBGrid1->model()->rowCount(), 3);
    Faktura->ComboBox2->setCurrentText(QStringLiteral("Tak"));
    Faktura->BitBtn2->click();
    EXPECT_DOUBLE_EQ(stan(1), 7);
    EXPECT_EQ(value(QStringLiteral("SELECT Ostatni_Numer_Faktury FROM Firma")).toInt(), 42);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Faktury")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Zaplacono FROM Faktury")).toString(), QStringLiteral("Tak"));
}

// Editing a saved invoice is all or nothing: a changed line is held until "zapisz
// fakturę", which stores it with the new figures, the new words and stock moved by the
// difference; "anuluj fakturę" leaves the invoice exactly as it was.
TEST_F(FakturaTest, EditingASavedInvoiceIsAllOrNothing)
{
    ListaFaktur->show();
    ListaFaktur->BitBtn1->click();
    linia(QStringLiteral("Śruba"), 3, 10);
    linia(QStringLiteral("Montaż"), 1, 1000);
    linia(QStringLiteral("Farba"), 1, 0.5);
    kupujacy();
    Faktura->BitBtn2->click();
    ASSERT_FALSE(Faktura->isVisible()) << dialogs.lastText().toStdString();
    const qint64 id = value(QStringLiteral("SELECT max(ID_Faktury) FROM Faktury")).toLongLong();
    // Puts the invoice's state into one string: each line as name, whole quantity and gross in ID
    // order; then the stored gross total, the words, and net/VAT per rate. Comparing the whole
    // string catches any half-written change. The CAST keeps "3" from showing as "3.0".
    const auto stanFaktury = [&] {
        return value(QStringLiteral(
                         "SELECT (SELECT group_concat(Towar || ' ' || CAST(Ilosc AS INTEGER) || ' ' || Wartosc_Brutto, '; ') FROM "
                         "(SELECT * FROM Faktury_Detale WHERE ID_Faktury = %1 ORDER BY ID_Detalu)) || '|' || "
                         "printf('%.2f', Razem_brutto) || '|' || Slowanie || '|' || "
                         "(SELECT group_concat(Netto || '/' || VAT, ' ') FROM Faktury_Stawki WHERE ID_Faktury = %1) "
                         "FROM Faktury WHERE ID_Faktury = %1")
                         .arg(id))
            .toString();
    };
    const QString zapisana = stanFaktury();
    // Farba's 0,62 is 0,50 plus 0,115 VAT, rounded up.
    ASSERT_EQ(zapisana, QStringLiteral("Śruba 3 36.9; Montaż 1 1230.0; Farba 1 0.62|1267.52|tysiąc dwieście "
                                       "sześćdziesiąt siedem zł pięćdziesiąt dwa gr|1030.5/237.02"));
    ASSERT_DOUBLE_EQ(stan(1), 7);

    // Opens the first saved invoice, edits its first line's quantity in the line editor and
    // confirms the question. The check reads the editor's own query, which must show the new
    // quantity before any save. An ASSERT here ends only the lambda.
    const auto otworzIZmien = [&](const QString &ilosc) {
        ListaFaktur->DBGrid1->setCurrentRecord(0);
        ListaFaktur->ButtonEdycja->click();
        ASSERT_TRUE(Faktura->isVisible());
        Faktura->DBGrid1->setCurrentRecord(0);
        Faktura->Poprawpozycjfaktury1->trigger();
        ASSERT_TRUE(Faktura_Edycja_Towaru->isVisible());
        Faktura_Edycja_Towaru->Edit1->setText(ilosc);
        dialogs.queueAnswer(true);
        Faktura_Edycja_Towaru->Button1->click();
        EXPECT_EQ(Faktura->ADOQuery1.value(0, QStringLiteral("Ilosc")).toInt(), ilosc.toInt());
    };
    // The grid shows the change; the saved invoice does not have it.
    otworzIZmien(QStringLiteral("5"));
    EXPECT_EQ(stanFaktury(), zapisana);
    Faktura->BitBtn3->click();
    EXPECT_EQ(stanFaktury(), zapisana);
    EXPECT_DOUBLE_EQ(stan(1), 7);
    // No line rows exist under any key other than the invoice's, so cancelling leaves no working
    // copy behind.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Faktury_Detale WHERE ID_Faktury <> %1").arg(id)).toInt(), 0);

    // Saved: 50,00 + 1000,00 + 0,50 = 1050,50 at 23 %, tax 241,615 → 241,62, gross
    // 1292,12; two more screws leave the stock.
    otworzIZmien(QStringLiteral("5"));
    Faktura->BitBtn2->click();
    EXPECT_FALSE(Faktura->isVisible()) << dialogs.lastText().toStdString();
    EXPECT_EQ(stanFaktury(), QStringLiteral("Śruba 5 61.5; Montaż 1 1230.0; Farba 1 0.62|1292.12|tysiąc dwieście "
                                            "dziewięćdziesiąt dwa zł dwanaście gr|1050.5/241.62"));
    // The quantity went from 3 to 5, so stock falls by the difference of two: 7 → 5.
    EXPECT_DOUBLE_EQ(stan(1), 5);
    // And back to one: four return.
    otworzIZmien(QStringLiteral("1"));
    Faktura->BitBtn2->click();
    // From 5 back to 1 returns four screws: 5 → 9.
    EXPECT_DOUBLE_EQ(stan(1), 9);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Faktury_Detale WHERE ID_Faktury <> %1").arg(id)).toInt(), 0);
}

TEST_F(FakturaTest, APurchaseInvoiceAddsStockAndCreatesMissingRows)
{
    // On a purchase the sides swap. The seller is blank, the buyer is the own company, the number
    // is typed and starts empty, the account is hidden, and the sales kind is taken out of
    // ComboBox3.
    ListaFaktur->nowaFakturaZakupu();
    EXPECT_EQ(Faktura->windowTitle(), QStringLiteral("Talvena - Nowa Faktura Zakupu (FZ)"));
    EXPECT_TRUE(Faktura->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(Faktura->Memo2->toPlainText(), QStringLiteral("Moja Firma"));
    EXPECT_TRUE(Faktura->Edit8->isEnabled());
    EXPECT_TRUE(Faktura->Edit8->text().isEmpty());
    EXPECT_FALSE(Faktura->Edit4->isVisibleTo(Faktura));
    EXPECT_EQ(Faktura->ComboBox3->findText(QStringLiteral("Sprzedaż towarów i usług")), -1);
    EXPECT_EQ(Faktura->ComboBox3->currentText(), QStringLiteral("Zakup towarów handlowych"));

    Faktura->wpiszSprzedajacego({QStringLiteral("Hurtownia"), QStringLiteral("00-001 Warszawa"),
                                 QStringLiteral("Krótka 2"), QStringLiteral("111")});
    // A typed number with an apostrophe must be stored exactly as typed.
    Faktura->Edit8->setText(QStringLiteral("H/7/'2016"));
    Faktura->Edit9->setText(QStringLiteral("Warszawa"));
    linia(QStringLiteral("Śruba"), 5, 8);
    linia(QStringLiteral("Klej O'Brien"), 4, 5);
    Faktura->BitBtn2->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    // A purchase adds stock: 10 + 5 = 15.
    EXPECT_DOUBLE_EQ(stan(1), 15);
    // Glue had no stock row, so the save creates one holding the 4 bought.
    EXPECT_DOUBLE_EQ(stan(4), 4); // the row is made
    // Purchases neither use nor move the sales counter, and they store no issuer.
    EXPECT_EQ(value(QStringLiteral("SELECT Ostatni_Numer_Faktury FROM Firma")).toInt(), 41);
    EXPECT_EQ(value(QStringLiteral("SELECT Numer_faktury FROM Faktury")).toString(), QStringLiteral("H/7/'2016"));
    EXPECT_EQ(value(QStringLiteral("SELECT Wystawil FROM Faktury")).toString(), QString());

    // A sales invoice after it brings the sales kind back, as the last item.
    ListaFaktur->nowaFakturaSprzedazy();
    // The sales kind comes back at the end of ComboBox3's items, not in its old place.
    EXPECT_EQ(Faktura->ComboBox3->itemText(Faktura->ComboBox3->count() - 1),
              QStringLiteral("Sprzedaż towarów i usług"));
}

TEST_F(FakturaTest, TheKsefNumberIsShownStoredAndCheckedForItsForm)
{
    // A well-formed number of 35 characters, used only for its form and length.
    const QString ksef = QStringLiteral("5260250274-20260115-0A1B2C3D4E5F-64");
    ListaFaktur->nowaFakturaZakupu();
    EXPECT_EQ(Faktura->Edit10->text(), QString());
    Faktura->wpiszSprzedajacego({QStringLiteral("Hurtownia"), QStringLiteral("00-001 Warszawa"),
                                 QStringLiteral("Krótka 2"), QStringLiteral("5260250274")});
    Faktura->Edit8->setText(QStringLiteral("H/8/2026"));
    Faktura->Edit9->setText(QStringLiteral("Warszawa"));
    // Typed in small letters, it shows in capitals; a wrong form is one more failed check.
    Faktura->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Faktura));
    Faktura->Edit10->setFocus();
    // The first 30 characters are typed in lower case, key by key. The refusal quotes them in
    // capitals, as the field holds them, and gives the length 30 against the required 35.
    QTest::keyClicks(Faktura->Edit10, ksef.left(30).toLower());
    Faktura->BitBtn2->click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith(
        QStringLiteral("Nie można zapisać Faktury!!!\rWykryto następujące błędy i niezgodności:\r - Błędny numer "
                       "KSeF „%1”: ma długość 30, a numer KSeF ma 35 znaków.")
            .arg(ksef.left(30))))
        << dialogs.lastText().toStdString();
    // A refused save writes no invoice.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Faktury")).toInt(), 0);
    // Typing the last five characters completes the number; the whole field then reads in
    // capitals.
    QTest::keyClicks(Faktura->Edit10, ksef.mid(30).toLower());
    EXPECT_EQ(Faktura->Edit10->text(), ksef);
    dialogs.clearShown();
    Faktura->BitBtn2->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT Numer_KSeF FROM Faktury")).toString(), ksef);

    // Opened again it shows; a sales invoice gets its number once it was sent, and an
    // emptied field stores none.
    Query n(&AOknoGl->ADOConnection1);
    n.setSql(QStringLiteral("SELECT * FROM Faktury"));
    n.open();
    // otworz loads the invoice at the query's first row, the only one here.
    Faktura->otworz(n);
    EXPECT_EQ(Faktura->Edit10->text(), ksef);
    Faktura->Edit10->clear();
    Faktura->BitBtn2->click();
    // An emptied field is stored as NULL, not as an empty string.
    EXPECT_TRUE(value(QStringLiteral("SELECT Numer_KSeF FROM Faktury")).isNull());
    ListaFaktur->nowaFakturaSprzedazy();
    // A new sales invoice does not carry over the previous invoice's KSeF number.
    EXPECT_EQ(Faktura->Edit10->text(), QString());
}

TEST_F(FakturaTest, SellingGoodsWithoutAStockRowMakesANegativeRow)
{
    ListaFaktur->nowaFakturaSprzedazy();
    linia(QStringLiteral("Klej O'Brien"), 2, 5);
    kupujacy();
    Faktura->BitBtn2->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    // Selling goods with no stock row creates a row holding the negative quantity: 0 − 2 = −2.
    EXPECT_DOUBLE_EQ(stan(4), -2);
}

TEST_F(FakturaTest, CancelEmptiesTheEditorsDraftTheCloseBoxKeepsIt)
{
    // The close box keeps the editor's lines, and they still show on a new purchase. So the draft
    // belongs to the editor, not to the invoice kind.
    ListaFaktur->nowaFakturaSprzedazy();
    linia(QStringLiteral("Śruba"), 1, 10);
    Faktura->close();
    ListaFaktur->nowaFakturaZakupu();
    EXPECT_EQ(Faktura->DBGrid1->model()->rowCount(), 1); // still there
    // BitBtn3 cancels: it closes the editor and deletes every line row.
    Faktura->BitBtn3->click();
    EXPECT_FALSE(Faktura->isVisible());
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Faktury_Detale")).toInt(), 0);
    // Cancelling gave no number away.
    ListaFaktur->nowaFakturaSprzedazy();
    // No number was used up, so the next sales invoice still gets 042.
    EXPECT_TRUE(Faktura->Edit8->text().startsWith(QStringLiteral("FV/042/")));
}

TEST_F(FakturaTest, EveryFailedCheckIsListedOnceAndNothingIsWritten)
{
    // A purchase whose buyer box is cleared and whose seller, number and place are left empty. The
    // single message lists the four failures once each, every one on its own "\r"-ended line.
    ListaFaktur->nowaFakturaZakupu();
    Faktura->Memo2->clear();
    linia(QStringLiteral("Śruba"), 1, 10);
    Faktura->BitBtn2->click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Nie można zapisać Faktury!!!\rWykryto następujące błędy i niezgodności:\r"
                             " - Brak numeru Faktury!\r - Brak danych Sprzedającego!\r"
                             " - Brak danych Kupującego!\r - Brak danych miejsca sprzedaży!\r"));
    EXPECT_TRUE(Faktura->isVisible());
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Faktury")).toInt(), 0);
    // Stock stays at 10, so a refused save moved nothing.
    EXPECT_DOUBLE_EQ(stan(1), 10);
}

TEST_F(FakturaTest, AFailedSaveLeavesNothingBehindAndASecondSaveInsertsOnce)
{
    // The warehouse refuses the stock move: the last step of the save fails.
    Query q(&AOknoGl->ADOConnection1);
    // The trigger aborts any stock update, so the save fails at its last step, the stock move.
    // Everything written before it must be undone.
    q.setSql(QStringLiteral("CREATE TRIGGER awaria BEFORE UPDATE ON Magazyn "
                            "BEGIN SELECT RAISE(ABORT, 'dysk pełny'); END"));
    q.exec();
    ListaFaktur->nowaFakturaSprzedazy();
    linia(QStringLiteral("Śruba"), 3, 10);
    kupujacy();
    Faktura->BitBtn2->click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("dysk pełny"))) << dialogs.lastText().toStdString();
    EXPECT_TRUE(Faktura->isVisible());
    // After the failure there is no invoice, the counter is still 41 and stock is still 10. The
    // editor's line stays under its key, so the same editor can save again.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Faktury")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Faktury_Detale WHERE ID_Faktury = %1")
                        .arg(Faktura->kluczPozycji())).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Ostatni_Numer_Faktury FROM Firma")).toInt(), 41);
    EXPECT_DOUBLE_EQ(stan(1), 10);

    q.setSql(QStringLiteral("DROP TRIGGER awaria"));
    q.exec();
    // With the trigger gone, the same save succeeds once: one invoice, stock 10 → 7, counter 42.
    Faktura->BitBtn2->click();
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Faktury")).toInt(), 1);
    EXPECT_DOUBLE_EQ(stan(1), 7);
    EXPECT_EQ(value(QStringLiteral("SELECT Ostatni_Numer_Faktury FROM Firma")).toInt(), 42);
}

TEST_F(FakturaTest, ACounterThatIsNotAWholeNumberStopsTheStart)
{
    Query q(&AOknoGl->ADOConnection1);
    // A NULL counter cannot give a number, so the new sales invoice does not open, and exactly one
    // error dialog is shown.
    q.setSql(QStringLiteral("UPDATE Firma SET Ostatni_Numer_Faktury = NULL"));
    q.exec();
    ListaFaktur->BitBtn1->click();
    EXPECT_FALSE(Faktura->isVisible());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).kind, ScriptedDialogs::Kind::Error);
}

TEST_F(FakturaTest, TheDueDateFollowsThePaymentMethodAndTheSaleDate)
{
    ListaFaktur->nowaFakturaSprzedazy();
    Faktura->DateTimePicker2->setDate(QDate(2015, 12, 20));
    Faktura->ComboBox1->setCurrentText(QStringLiteral("przelew 14 dni"));
    // setCurrentText does not emit activated, a Qt signal sent only by user choice, so the test
    // emits it to trigger the due-date rule. 20 Dec + 14 days = 3 Jan.
    emit Faktura->ComboBox1->activated(Faktura->ComboBox1->currentIndex());
    EXPECT_EQ(Faktura->DateTimePicker3->date(), QDate(2016, 1, 3));
    // Changing the sale date recomputes the due date with the current method: 22 Dec + 14 = 5 Jan.
    Faktura->DateTimePicker2->setDate(QDate(2015, 12, 22));
    EXPECT_EQ(Faktura->DateTimePicker3->date(), QDate(2016, 1, 5));
    Faktura->ComboBox1->setCurrentText(QStringLiteral("gotówka"));
    emit Faktura->ComboBox1->activated(Faktura->ComboBox1->currentIndex());
    // With cash, the due date equals the sale date.
    EXPECT_EQ(Faktura->DateTimePicker3->date(), QDate(2015, 12, 22));
    // A date set by hand stands until the next change.
    Faktura->DateTimePicker3->setDate(QDate(2016, 2, 1));
    EXPECT_EQ(Faktura->DateTimePicker3->date(), QDate(2016, 2, 1));
}

TEST_F(FakturaTest, DeletingALineAsksAndIsFinal)
{
    ListaFaktur->nowaFakturaSprzedazy();
    linia(QStringLiteral("Śruba"), 1, 10);
    Faktura->DBGrid1->setCurrentRecord(0);
    // The popup's handler enables the line actions only when there is a line to act on.
    Faktura->PopupListyPozycjiPopup();
    EXPECT_TRUE(Faktura->Usupozycjfaktury1->isEnabled());
    // Answering no to the question keeps the line; answering yes deletes it at once.
    dialogs.queueAnswer(false);
    Faktura->Usupozycjfaktury1->trigger();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Uwaga!!!\rCzy na pewno chcesz usunąć pozycję: Śruba"));
    EXPECT_EQ(Faktura->DBGrid1->model()->rowCount(), 1);
    dialogs.queueAnswer(true);
    Faktura->Usupozycjfaktury1->trigger();
    EXPECT_EQ(Faktura->DBGrid1->model()->rowCount(), 0);
    Faktura->PopupListyPozycjiPopup();
    EXPECT_FALSE(Faktura->Usupozycjfaktury1->isEnabled());
    EXPECT_FALSE(Faktura->Poprawpozycjfaktury1->isEnabled());
}

TEST_F(FakturaTest, LinesComeThroughTheGoodsPickerAndMoveStockAtTheSave)
{
    ListaFaktur->nowaFakturaSprzedazy();
    Faktura->BitBtn1->click();
    ASSERT_TRUE(WyborTowaru->isVisible());
    WyborTowaru->szukaj(QStringLiteral("Śruba"));
    // The picker fills the line from the chosen goods. 3 × 10,00 at 23 % gives gross 36,9, and the
    // stock moves from 10 to 7 once the invoice is saved.
    WyborTowaru->wybierzTowar(0);
    WyborTowaru->Edit3->setText(QStringLiteral("3"));
    WyborTowaru->Button2->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    ASSERT_EQ(Faktura->DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Wartosc_Brutto FROM Faktury_Detale WHERE ID_Faktury = %1")
                        .arg(Faktura->kluczPozycji())).toDouble(), 36.9);
    kupujacy();
    Faktura->BitBtn2->click();
    EXPECT_FALSE(Faktura->isVisible());
    EXPECT_DOUBLE_EQ(stan(1), 7);
}

// A new contractor or goods editor and the pickers start with the focus in the field typed
// first, wherever it was when the window last closed.
TEST_F(FakturaTest, NewEditorsAndPickersStartWithTheFocusInTheirFirstField)
{
    ListaFaktur->show();
    ListaFaktur->BitBtn1->click();
    ASSERT_TRUE(Faktura->isVisible());
    struct Case
    {
        const char *okno;
        std::function<void()> otworz;
        QWidget *pierwsze;
        QWidget *inne; // where the focus was left the time before
    };
    // Each case opens a window, moves the focus to another field, closes the window and opens it
    // again. The focus must then be back in the first field.
    const Case cases[] = {
        {"nowy kontrahent",
         [this] { Kontrahent_Edycja->Wyswietl_kontrahenta(0, TKontrahent_Edycja::Tryb::Dodawanie, TKontrahent_Edycja::Okno::Kontrahenci); },
         Kontrahent_Edycja->Memo1, Kontrahent_Edycja->Edit4},
        {"nowy towar",
         [this] { Towar_Edycja->Wyswietl_towar(0, TTowar_Edycja::Tryb::Dodawanie, TTowar_Edycja::Okno::Towary); },
         Towar_Edycja->Edit2, Towar_Edycja->Edit3},
        {"wybór towaru", [this] { Faktura->BitBtn1->click(); }, WyborTowaru->Edit1, WyborTowaru->Edit3},
        {"wybór kontrahenta", [this] { Faktura->Button2->click(); }, WyborKontrahenta->Edit1,
         WyborKontrahenta->DBGrid1},
    };
    for (const Case &c : cases) {
        c.otworz();
        // The window is taken from the expected first field, so one Case needs no separate window
        // pointer.
        QWidget *okno = c.pierwsze->window();
        ASSERT_TRUE(okno->isVisible()) << c.okno;
        c.inne->setFocus();
        ASSERT_EQ(okno->focusWidget(), c.inne) << c.okno;
        okno->close();
        c.otworz();
        EXPECT_EQ(okno->focusWidget(), c.pierwsze) << c.okno;
        okno->close();
    }
}

// Tab walks the invoice's own fields and the "..." buttons, not the read-only boxes of the
// seller and the buyer that those buttons fill.
TEST_F(FakturaTest, TabPassesOverTheReadOnlySidesOfTheInvoice)
{
    ListaFaktur->show();
    ListaFaktur->BitBtn1->click();
    Faktura->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Faktura));
    const QList<QWidget *> strony{Faktura->Memo1, Faktura->Edit1, Faktura->Edit2, Faktura->Edit3, Faktura->Edit4,
                                  Faktura->Memo2, Faktura->Edit5, Faktura->Edit6, Faktura->Edit7};
    // Tab is pressed 40 times from the place of issue, recording each focus. The seller's and
    // buyer's read-only boxes must never appear. Edit9 appearing again shows the Tab order returns
    // to where it began within those presses.
    Faktura->Edit9->setFocus();
    QList<QWidget *> droga;
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        droga << QApplication::focusWidget();
    }
    for (QWidget *w : strony)
        EXPECT_FALSE(droga.contains(w)) << w->objectName().toStdString();
    EXPECT_TRUE(droga.contains(Faktura->Button2)) << "the buyer's \"...\"";
    EXPECT_TRUE(droga.contains(Faktura->Edit9));
    // A click still reaches them, to copy a text.
    EXPECT_TRUE(Faktura->Memo2->focusPolicy() & Qt::ClickFocus);
}

TEST_F(FakturaTest, ANewBookEntryStartsWithTodaysDate)
{
    PodatkowaKsiega_Edycja->Uruchom_wpis(0, TPodatkowaKsiega_Edycja::Tryb::Dodawanie);
    // A new book entry shows today both as ISO text in Edit1 and in the date picker.
    EXPECT_EQ(PodatkowaKsiega_Edycja->Edit1->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(PodatkowaKsiega_Edycja->DateTimePicker1->date(), QDate::currentDate());
}

// A saved invoice opened again is named by its number; the next new one is new again.
TEST_F(FakturaTest, ASavedInvoiceIsCaptionedWithItsNumber)
{
    // ASSERT_NO_FATAL_FAILURE stops this test if the helper's own ASSERT failed.
    ASSERT_NO_FATAL_FAILURE(jednaZapisana());
    const QString numer = value(QStringLiteral("SELECT Numer_faktury FROM Faktury")).toString();
    ASSERT_TRUE(numer.startsWith(QStringLiteral("FV/042/"))) << numer.toStdString();
    ListaFaktur->DBGrid1->setCurrentRecord(0);
    ListaFaktur->ButtonEdycja->click();
    ASSERT_TRUE(Faktura->isVisible());
    // An opened saved invoice shows its number both in the window title and on the first tab.
    EXPECT_EQ(Faktura->windowTitle(), QStringLiteral("Talvena - Faktura Sprzedaży (FS) nr ") + numer);
    EXPECT_EQ(Faktura->PageControl1->tabText(0), QStringLiteral("Faktura ") + numer);
    Faktura->BitBtn3->click();
    ListaFaktur->BitBtn1->click();
    // After a cancel, a new invoice goes back to the "Nowa" captions, so the previous number does
    // not linger.
    EXPECT_EQ(Faktura->windowTitle(), QStringLiteral("Talvena - Nowa Faktura Sprzedaży (FS)"));
    EXPECT_EQ(Faktura->PageControl1->tabText(0), QStringLiteral("Nowa Faktura"));
}

// Posting an invoice to the book marks it "w Księdze" in the list at once.
TEST_F(FakturaTest, TheListMarksAnInvoicePostedToTheBook)
{
    ASSERT_NO_FATAL_FAILURE(jednaZapisana());
    ListaFaktur->DBGrid1->setCurrentRecord(0);
    ASSERT_EQ(ListaFaktur->ADOQuery1.value(0, QStringLiteral("Ksiega")).toInt(), 0);
    // Posting opens the book entry editor, and Button2 there stores the entry. The list's query
    // then reads Ksiega as 1 without being reopened.
    ListaFaktur->DodajfakturedoKsiegi1->trigger();
    ASSERT_TRUE(PodatkowaKsiega_Edycja->isVisible());
    PodatkowaKsiega_Edycja->Button2->click();
    ASSERT_EQ(value(QStringLiteral("SELECT count(*) FROM Ksiega_podatkowa")).toInt(), 1) << dialogs.lastText().toStdString();
    EXPECT_EQ(ListaFaktur->ADOQuery1.value(0, QStringLiteral("Ksiega")).toInt(), 1);
}

// The editor shows its lines' figures as the save computes them, per rate: 12,45 at 23 %
// and 50,00 at 8 % give tax 2,86 + 4,00 = 6,86, gross 69,31; two lines of 0,02 at 23 %
// have no tax each (0,0046) but 0,04 has 0,01.
TEST_F(FakturaTest, TheEditorShowsTheRunningTotalsOfItsLines)
{
    ListaFaktur->show();
    ListaFaktur->BitBtn1->click();
    const auto sumy = [](const char *netto, const char *vat, const char *brutto) {
        return QStringLiteral("Razem netto: %1 zł     VAT: %2 zł     brutto: %3 zł")
            .arg(QString::fromUtf8(netto), QString::fromUtf8(vat), QString::fromUtf8(brutto));
    };
    // A new invoice with no lines shows zeros in the label's fixed format.
    EXPECT_EQ(Faktura->LabelSumy->text(), sumy("0,00", "0,00", "0,00"));
    Faktura->BitBtn1->click();
    ASSERT_TRUE(WyborTowaru->isVisible());
    const auto wstaw = [this](const QString &nazwa, const QString &ilosc, const QString &cena) {
        WyborTowaru->szukaj(nazwa);
        WyborTowaru->Edit3->setText(ilosc);
        WyborTowaru->Edit2->setText(cena);
        WyborTowaru->Button2->click();
    };
    // The price typed in the picker is used, not the goods' stored 100: 3 × 4,15 = 12,45 net, VAT
    // 2,8635 → 2,86.
    wstaw(QStringLiteral("Montaż"), QStringLiteral("3"), QStringLiteral("4,15"));
    EXPECT_EQ(Faktura->LabelSumy->text(), sumy("12,45", "2,86", "15,31"));
    wstaw(QStringLiteral("Farba"), QStringLiteral("1"), QStringLiteral("50"));
    EXPECT_EQ(Faktura->LabelSumy->text(), sumy("62,45", "6,86", "69,31"));

    Faktura->BitBtn3->click();
    ListaFaktur->BitBtn1->click();
    // Cancelling and starting again shows zeros, so no total carries over from the cancelled
    // lines.
    EXPECT_EQ(Faktura->LabelSumy->text(), sumy("0,00", "0,00", "0,00"));
    Faktura->BitBtn1->click();
    wstaw(QStringLiteral("Montaż"), QStringLiteral("1"), QStringLiteral("0,02"));
    wstaw(QStringLiteral("Montaż"), QStringLiteral("1"), QStringLiteral("0,02"));
    // Tax is taken on each rate's total, not on each line: 0,04 × 23 % = 0,0092 → 0,01, where each
    // line alone would round to 0,00.
    EXPECT_EQ(Faktura->LabelSumy->text(), sumy("0,04", "0,01", "0,05"));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
}

} // namespace

namespace {

// A purchase's receipt date: shown for purchases only, the issue date until the user sets
// another, refused before the issue date, stored, and shown when the invoice is opened.
TEST_F(FakturaTest, APurchaseKeepsItsReceiptDate)
{
    ListaFaktur->nowaFakturaSprzedazy();
    // The receipt date DateTimePicker4 is hidden on a sales invoice and shown on a purchase.
    EXPECT_FALSE(Faktura->DateTimePicker4->isVisibleTo(Faktura));
    Faktura->BitBtn3->click();

    ListaFaktur->nowaFakturaZakupu();
    EXPECT_TRUE(Faktura->DateTimePicker4->isVisibleTo(Faktura));
    Faktura->DateTimePicker1->setDate(QDate(2026, 12, 28));
    // Until the user sets it, the receipt date follows the issue date.
    EXPECT_EQ(Faktura->DateTimePicker4->date(), QDate(2026, 12, 28));
    Faktura->wpiszSprzedajacego({QStringLiteral("Hurtownia"), QStringLiteral("00-001 Warszawa"),
                                 QStringLiteral("Krótka 2"), QStringLiteral("526-000-12-46")});
    Faktura->Edit8->setText(QStringLiteral("H/9"));
    Faktura->Edit9->setText(QStringLiteral("Warszawa"));
    linia(QStringLiteral("Śruba"), 1, 10);

    // 27 Dec is before the 28 Dec issue date, so the save is refused with that one reason.
    Faktura->DateTimePicker4->setDate(QDate(2026, 12, 27));
    Faktura->BitBtn2->click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Nie można zapisać Faktury!!!\rWykryto następujące błędy i niezgodności:\r"
                                                 " - Data wpływu jest wcześniejsza niż data wystawienia!\r"));
    dialogs.clearShown();

    // Set by the user, it stays when the issue date changes.
    Faktura->DateTimePicker4->setDate(QDate(2027, 1, 4));
    Faktura->DateTimePicker1->setDate(QDate(2026, 12, 29));
    EXPECT_EQ(Faktura->DateTimePicker4->date(), QDate(2027, 1, 4));
    Faktura->BitBtn2->click();
    EXPECT_FALSE(Faktura->isVisible()) << dialogs.lastText().toStdString();
    // Both dates are stored as ISO text, so joining them gives "2026-12-29 2027-01-04".
    EXPECT_EQ(value(QStringLiteral("SELECT Data_wystawienia || ' ' || Data_wplywu FROM Faktury WHERE Numer_faktury = 'H/9'"))
                  .toString(),
              QStringLiteral("2026-12-29 2027-01-04"));

    Query q(&AOknoGl->ADOConnection1);
    q.setSql(QStringLiteral("SELECT * FROM Faktury WHERE Numer_faktury = 'H/9'"));
    q.open();
    // Reopening the stored purchase shows the picker again, with the saved receipt date rather
    // than the issue date.
    Faktura->otworz(q);
    EXPECT_TRUE(Faktura->DateTimePicker4->isVisibleTo(Faktura));
    EXPECT_EQ(Faktura->DateTimePicker4->date(), QDate(2027, 1, 4));
    Faktura->BitBtn3->click();
}

} // namespace
