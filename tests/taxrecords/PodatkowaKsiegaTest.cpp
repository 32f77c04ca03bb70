// The revenue and expense book: the entry editor's three states, its amount fields and
// its refusals; the list's period, order, display and printout of a year; posting
// invoices from the invoice list, with nothing written before the save and an invoice
// already in the book refused.
#include "DanePodatkowe.h"
#include "WpisKsiegi.h"
#include "support/PdfText.h"
#include "support/Menu.h"
#include "support/ProgramFixture.h"

#include "Query.h"
#include "Listafakturfrm.h"
#include "DataGrid.h"
#include "EditorLook.h"
#include "Guard.h"
#include "Raport.h"
#include "OknoGl.h"
#include "PodatkowaKsiega_Edycjafrm.h"
#include "PodatkowaKsiegafrm.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest/QTest>

#include <functional>

using namespace DanePodatkowe;

namespace {

// Fixture for the book's editor and list; e is the program's entry editor, read after start and
// autoRun.
class KsiegaTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        start();
        autoRun();
        e = PodatkowaKsiega_Edycja;
    }
    Database &db() { return AOknoGl->ADOConnection1; }
    // Activates the editor and waits for it, since keyed input below needs focus.
    void aktywne()
    {
        e->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    }
    // Selects the field's text first, so the typed keys replace it, and types key by key so the
    // field's input filter applies.
    static void wpisz(QLineEdit *pole, const QString &tekst)
    {
        pole->setFocus();
        pole->selectAll();
        QTest::keyClicks(pole, tekst);
    }
    // The eight amount fields' texts in the editor's order: revenue value, other revenue, revenue
    // total, purchases, incidental costs, pay, other expenses, expense total, as the checks below
    // bear out.
    QStringList kwoty() const
    {
        QStringList out;
        for (QLineEdit *k : e->kwoty())
            out << k->text();
        return out;
    }
    // Judged on the number field alone; the other fields are assumed to follow it.
    bool wygladEdycji() const { return EditorLook::of(e->Edit2) == EditorLook::kEdit; }
    bool wygladPodgladu() const { return EditorLook::of(e->Edit2) == EditorLook::kView; }
    // A new entry with its basic data filled in, the date through the picker.
    void wypelnij()
    {
        // The first click opens the date picker, the second takes its date; the rest are the basic
        // fields a save requires.
        e->Button1->click();
        e->DateTimePicker1->setDate(QDate(2024, 3, 15));
        e->Button1->click();
        e->Edit2->setText(QStringLiteral("FV/1'A/2024"));
        e->Memo1->setPlainText(QStringLiteral("O'Neill & Syn Sp. z o.o."));
        e->Edit3->setText(QStringLiteral("Kraków, ul. Długa 5"));
        e->ComboBox1->setCurrentText(QStringLiteral("Koszty inne"));
    }
    qint64 wpisow() { return liczba(db(), QStringLiteral("SELECT count(*) FROM Ksiega_podatkowa")); }

    TPodatkowaKsiega_Edycja *e = nullptr;
};

TEST_F(KsiegaTest, ANewEntryStoresUntouchedAmountsAsZeroAndIsShownWithItsKey)
{
    // Adding mode: key 0, button "dodaj", edit look and eight zero amounts.
    e->Uruchom_wpis(0, TPodatkowaKsiega_Edycja::Tryb::Dodawanie);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Talvena - Wpis do Podatkowej Księgi Przychodów i Rozchodów - "
                                               "Dodawanie nowego wpisu"));
    EXPECT_EQ(e->Button2->text(), QStringLiteral("dodaj"));
    EXPECT_EQ(e->id_wpisu, 0);
    EXPECT_TRUE(wygladEdycji());
    EXPECT_EQ(EditorLook::of(e->Memo1), EditorLook::kEdit);
    EXPECT_EQ(kwoty(), QStringList(8, QStringLiteral("0,00")));
    EXPECT_TRUE(e->Button2->isVisible());

    // The date comes from the picker, which opens on the date shown.
    e->Button1->click();
    // While the picker is open the date text is hidden and the button reads "OK".
    EXPECT_EQ(e->Button1->text(), QStringLiteral("OK"));
    EXPECT_TRUE(e->DateTimePicker1->isVisible());
    EXPECT_FALSE(e->Edit1->isVisible());
    // 29 February is accepted, 2024 being a leap year.
    e->DateTimePicker1->setDate(QDate(2024, 2, 29));
    e->Button1->click();
    EXPECT_EQ(e->Edit1->text(), QStringLiteral("2024-02-29"));
    // Reopening the picker starts from the date shown, then the fourth click closes it, so
    // wypelnij's first click opens it again.
    e->Button1->click();
    EXPECT_EQ(e->DateTimePicker1->date(), QDate(2024, 2, 29));
    e->Button1->click();

    wypelnij();
    // The save writes one row with the date picked in wypelnij.
    e->Button2->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    ASSERT_EQ(wpisow(), 1);
    Query q(&db());
    q.setSql(QStringLiteral("SELECT * FROM Ksiega_podatkowa"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("Data")).asString(), QStringLiteral("2024-03-15"));
    EXPECT_EQ(q.field(QStringLiteral("Numer")).asString(), QStringLiteral("FV/1'A/2024"));
    EXPECT_EQ(q.field(QStringLiteral("Nazwa")).asString(), QStringLiteral("O'Neill & Syn Sp. z o.o."));
    EXPECT_EQ(q.field(QStringLiteral("Opis")).asString(), QStringLiteral("Koszty inne"));
    // Untouched amounts are stored as 0, not as NULL, in all eight columns.
    for (const char *kolumna : {"Przychod_wartosc", "Przychod_pozostale", "Przychod_razem", "Zakup", "Koszty",
                                "Wynagrodzenia", "Pozostale", "Razem_wydatki"}) {
        EXPECT_FALSE(q.field(QLatin1String(kolumna)).isNull()) << kolumna;
        EXPECT_EQ(q.field(QLatin1String(kolumna)).asFloat(), 0.0) << kolumna;
    }
    // Viewing the new entry.
    EXPECT_EQ(e->id_wpisu, q.field(QStringLiteral("ID_Ksiegi")).asInteger());
    // After adding, the editor switches to viewing the new row, under its key.
    EXPECT_EQ(e->tryb_wpisu, TPodatkowaKsiega_Edycja::Tryb::Podglad);
    EXPECT_EQ(e->Button2->text(), QStringLiteral("zapisz"));
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Talvena - Wpis do Podatkowej Księgi Przychodów i Rozchodów"));
    EXPECT_TRUE(wygladPodgladu());
    EXPECT_FALSE(e->Button1->isVisible());
    EXPECT_FALSE(e->Button2->isVisible());
    EXPECT_FALSE(e->Button3->isVisible());
    EXPECT_EQ(e->Memo1->toPlainText(), QStringLiteral("O'Neill & Syn Sp. z o.o."));

    // A date picked and saved without "OK" is the one stored.
    e->Edit2->setText(QStringLiteral("FV/1'A/2024"));
    // The picker is opened and a date set but never confirmed; the save takes the picker's date
    // and shows it in the text field.
    e->Button1->click();
    e->DateTimePicker1->setDate(QDate(2024, 3, 16));
    e->Button2->click();
    // The save updated the single row, so reopening the query reads the new date.
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("Data")).asString(), QStringLiteral("2024-03-16"));
    EXPECT_EQ(e->Edit1->text(), QStringLiteral("2024-03-16"));
}

TEST_F(KsiegaTest, MissingOrOverlongDataIsRefusedAndTheWindowKeepsItsContents)
{
    // Shared message for every missing field; the parts are separated by carriage returns.
    const QString brak = QStringLiteral("UWAGA!!!\rNie wypełniono podstawowych danych wpisu!\rNależy podać brakujące dane!");
    // Each case fills a valid entry, breaks one field with zmiana and expects one message.
    struct Case { const char *co; std::function<void(TPodatkowaKsiega_Edycja *)> zmiana; QString komunikat; };
    // Two spaces count as a missing number; each overlong case is one character over its limit of
    // 255, 60 or 20.
    const Case cases[] = {
        {"no date", [](TPodatkowaKsiega_Edycja *w) { w->Edit1->clear(); }, brak},
        {"blank number", [](TPodatkowaKsiega_Edycja *w) { w->Edit2->setText(QStringLiteral("  ")); }, brak},
        {"no name", [](TPodatkowaKsiega_Edycja *w) { w->Memo1->clear(); }, brak},
        {"no address", [](TPodatkowaKsiega_Edycja *w) { w->Edit3->clear(); }, brak},
        {"no description", [](TPodatkowaKsiega_Edycja *w) { w->ComboBox1->setCurrentIndex(-1); }, brak},
        {"name of 256", [](TPodatkowaKsiega_Edycja *w) { w->Memo1->setPlainText(QString(256, QLatin1Char('n'))); },
         QStringLiteral("Tekst w polu \"Imię i nazwisko (firma)\" jest za długi: pole mieści najwyżej 255 znaków.")},
        {"address of 61", [](TPodatkowaKsiega_Edycja *w) { w->Edit3->setText(QString(61, QLatin1Char('a'))); },
         QStringLiteral("Tekst w polu \"Adres\" jest za długi: pole mieści najwyżej 60 znaków.")},
        {"number of 21", [](TPodatkowaKsiega_Edycja *w) { w->Edit2->setText(QString(21, QLatin1Char('1'))); },
         QStringLiteral("Tekst w polu \"Numer dowodu księgowego\" jest za długi: pole mieści najwyżej 20 znaków.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.co);
        // Re-entering adding mode per case, because a refused save leaves the window in adding
        // mode.
        e->Uruchom_wpis(0, TPodatkowaKsiega_Edycja::Tryb::Dodawanie);
        wypelnij();
        c.zmiana(e);
        // The contents before the save, to show a refused save keeps them.
        const QString nazwa = e->Memo1->toPlainText(), adres = e->Edit3->text();
        dialogs.clearShown();
        e->Button2->click();
        // Exactly one dialog, so one refusal does not trigger a second message.
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.lastText(), c.komunikat);
        EXPECT_EQ(wpisow(), 0);
        // Still adding after a refusal.
        EXPECT_EQ(e->Button2->text(), QStringLiteral("dodaj"));
        EXPECT_EQ(e->Memo1->toPlainText(), nazwa);
        EXPECT_EQ(e->Edit3->text(), adres);
    }
    // Exactly at the limits the entry is saved.
    e->Uruchom_wpis(0, TPodatkowaKsiega_Edycja::Tryb::Dodawanie);
    wypelnij();
    // Exactly 255 and 60 characters, the limits themselves, are saved.
    e->Memo1->setPlainText(QString(255, QLatin1Char('n')));
    e->Edit3->setText(QString(60, QLatin1Char('a')));
    e->Button2->click();
    EXPECT_EQ(wpisow(), 1);
}

TEST_F(KsiegaTest, AmountFieldsTakeDigitsReformatAndTheTotalsAreTheirPartsAdded)
{
    e->Uruchom_wpis(0, TPodatkowaKsiega_Edycja::Tryb::Dodawanie);
    aktywne();
    // The totals are computed, never typed.
    EXPECT_TRUE(e->Edit6->isReadOnly());
    // Both totals are read-only and shown in the view look even while adding.
    EXPECT_TRUE(e->Edit11->isReadOnly());
    EXPECT_EQ(EditorLook::of(e->Edit6), EditorLook::kView);
    // Keys 1, 2, full stop, 5, a, minus give 12,5; the total 12,50 updates on each key as revenue
    // value plus other revenue.
    wpisz(e->Edit4, QStringLiteral("12.5a-"));
    EXPECT_EQ(e->Edit4->text(), QStringLiteral("12,5"));
    EXPECT_EQ(e->Edit6->text(), QStringLiteral("12,50")) << "razem przychód: 7 + 8";
    e->Edit5->setFocus(); // leaving reformats
    EXPECT_EQ(e->Edit4->text(), QStringLiteral("12,50"));
    // 12,50 plus 100 gives 112,50.
    wpisz(e->Edit5, QStringLiteral("100"));
    EXPECT_EQ(e->Edit6->text(), QStringLiteral("112,50"));

    // 123,45 in "pozostałe wydatki" is 123,45 in "razem wydatki"; with the pay 7,126 (7,13
    // to the grosz) 130,58.
    wpisz(e->Edit10, QStringLiteral("123,45"));
    // With the other expenses at 123,45 and no pay, the expense total is 123,45.
    EXPECT_EQ(e->Edit11->text(), QStringLiteral("123,45"));
    // Set directly, so no key filter: 7,126 plus 123,45 is 130,576, shown as 130,58.
    e->Edit9->setText(QStringLiteral("7,126"));
    EXPECT_EQ(e->Edit11->text(), QStringLiteral("130,58"));
    // Purchases and incidental costs are no part of "razem wydatki".
    e->Edit7->setText(QStringLiteral("40"));
    // The total counts only pay and other expenses, so 40 in purchases leaves it at 130,58.
    EXPECT_EQ(e->Edit11->text(), QStringLiteral("130,58"));
    e->Edit7->setText(QStringLiteral("0,00"));
    // Enter reformats all eight.
    QTest::keyClick(e->Edit5, Qt::Key_Return);
    // Every field shows two decimals after Enter, the pay rounded from 7,126 to 7,13.
    EXPECT_EQ(kwoty(), QStringList({QStringLiteral("12,50"), QStringLiteral("100,00"), QStringLiteral("112,50"),
                                    QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("7,13"),
                                    QStringLiteral("123,45"), QStringLiteral("130,58")}));

    // A text that is no number stays as typed, with the conversion error; the save writes
    // nothing.
    dialogs.clearShown();
    // Three commas are no number; focus moving in and out runs the conversion, which shows an
    // error and keeps the text.
    e->Edit7->setText(QStringLiteral("1,2,3"));
    e->Edit7->setFocus();
    e->Edit8->setFocus();
    EXPECT_EQ(e->Edit7->text(), QStringLiteral("1,2,3"));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).kind, ScriptedDialogs::Kind::Error);
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Pole \"zakup towarów handlowych i usług\" nie zawiera poprawnej liczby."));
    wypelnij();
    // The save repeats the same error and writes nothing until the field holds a number.
    e->Button2->click();
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Pole \"zakup towarów handlowych i usług\" nie zawiera poprawnej liczby."));
    EXPECT_EQ(wpisow(), 0);
    EXPECT_EQ(e->Edit7->text(), QStringLiteral("1,2,3"));
    e->Edit7->setText(QStringLiteral("5"));
    e->Button2->click();
    EXPECT_EQ(wpisow(), 1);
    // Purchases 5 and revenue value 12,5: 5 × 100 + 12,5 × 10 = 625. The totals below read 112.50
    // and 130.58: the pay is stored as the 7,13 shown, and 7,13 + 123,45 = 130,58.
    EXPECT_EQ(liczba(db(), QStringLiteral("SELECT Zakup * 100 + Przychod_wartosc * 10 FROM Ksiega_podatkowa")), 625);
    // Stored as shown: the totals are the parts added.
    EXPECT_EQ(queryValue(QStringLiteral("SELECT printf('%.2f/%.2f', Przychod_razem, Razem_wydatki) "
                                        "FROM Ksiega_podatkowa"))
                  .toString(),
              QStringLiteral("112.50/130.58"));
}

TEST_F(KsiegaTest, TheStoredTotalsAreThePartsAddedWhateverTheCallerGives)
{
    // Saves through WpisKsiegi::zapisz directly, with key 0 for a new row, so the totals are those
    // the saving code computes.
    WpisKsiegi::Wpis w;
    w.data = QStringLiteral("2025-03-01");
    w.numer = QStringLiteral("LP/1");
    w.nazwa = QStringLiteral("Pracownicy");
    w.adres = QStringLiteral("Kraków");
    w.opis = QStringLiteral("Koszty inne");
    // Parts 100 + 0,10 and 3000 + 0,016 (0,02 to the grosz); totals given wrong.
    w.kwoty = {QStringLiteral("100"), QStringLiteral("0,10"), QStringLiteral("90"), QStringLiteral("0"),
               QStringLiteral("0"), QStringLiteral("3000"), QStringLiteral("0,016"), QStringLiteral("1")};
    const qint64 id = WpisKsiegi::zapisz(db(), w, 0);
    Query q(&db());
    q.setSql(QStringLiteral("SELECT Przychod_razem, Razem_wydatki FROM Ksiega_podatkowa WHERE ID_Ksiegi = ?"));
    q.bind(id);
    q.open();
    // Totals given as 90 and 1 are ignored: 100 + 0,10 = 100,10, and 3000 + 0,02 = 3000,02, the
    // pay rounded to the grosz before adding.
    EXPECT_EQ(q.field(QStringLiteral("Przychod_razem")).asFloat(), 100.10);
    EXPECT_EQ(q.field(QStringLiteral("Razem_wydatki")).asFloat(), 3000.02);
}

TEST_F(KsiegaTest, ViewingEditingAndCancelling)
{
    // The helper's last amount, 45,5, lands in other expenses, shown as 45,50 in Edit10.
    const qint64 id = wpis(db(), QDate(2024, 4, 2), QStringLiteral("FV/7/2024"), QStringLiteral("Jan Kowalski"),
                           QStringLiteral("Koszty biurowe"), 0, 45.5);
    // Viewing mode: view look and no date button.
    e->Uruchom_wpis(id, TPodatkowaKsiega_Edycja::Tryb::Podglad);
    EXPECT_TRUE(wygladPodgladu());
    EXPECT_EQ(e->Edit1->text(), QStringLiteral("2024-04-02"));
    EXPECT_EQ(e->ComboBox1->currentText(), QStringLiteral("Koszty biurowe"));
    EXPECT_EQ(e->Edit10->text(), QStringLiteral("45,50"));
    EXPECT_FALSE(e->Button1->isVisible());

    // Typing switches to the edit look; "anuluj" shows the stored entry again.
    aktywne();
    // After typing, "anuluj" reloads the stored row and the window stays open, unlike in adding
    // mode.
    wpisz(e->Edit2, QStringLiteral("X"));
    EXPECT_TRUE(wygladEdycji());
    EXPECT_TRUE(e->Button3->isVisible());
    EXPECT_EQ(e->Button2->text(), QStringLiteral("zapisz"));
    e->Button3->click();
    EXPECT_TRUE(e->isVisible());
    EXPECT_TRUE(wygladPodgladu());
    EXPECT_EQ(e->Edit2->text(), QStringLiteral("FV/7/2024"));

    // A change saved is an update of the same entry.
    wpisz(e->Edit10, QStringLiteral("99"));
    // Typed 99 in other expenses also sets the total to 99,00.
    EXPECT_EQ(e->Edit11->text(), QStringLiteral("99,00"));
    e->Button2->click();
    // The save updates the same key; the row count stays 1 and the total is 99.
    EXPECT_EQ(wpisow(), 1);
    EXPECT_EQ(liczba(db(), QStringLiteral("SELECT Razem_wydatki FROM Ksiega_podatkowa")), 99);
    EXPECT_EQ(e->id_wpisu, id);
    EXPECT_TRUE(wygladPodgladu());

    // A stored description that is none of the six shows none and must be chosen.
    Query q(&db());
    // A description none of the list's six is written directly; viewing then selects nothing, and
    // the save is refused as missing data.
    q.setSql(QStringLiteral("UPDATE Ksiega_podatkowa SET Opis = 'Inny opis'"));
    q.exec();
    e->Uruchom_wpis(id, TPodatkowaKsiega_Edycja::Tryb::Podglad);
    EXPECT_EQ(e->ComboBox1->currentIndex(), -1);
    e->Edit3->setText(QStringLiteral("Gdańsk"));
    dialogs.clearShown();
    e->Button2->click();
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("UWAGA!!!")));
    // Index 2 is "Koszty biurowe", as the check after the next call shows.
    e->ComboBox1->setCurrentIndex(2);
    // Adding after viewing keeps the description chosen; "anuluj" then closes the window.
    e->Uruchom_wpis(0, TPodatkowaKsiega_Edycja::Tryb::Dodawanie);
    // Adding clears the other fields but keeps the chosen description.
    EXPECT_EQ(e->ComboBox1->currentText(), QStringLiteral("Koszty biurowe"));
    EXPECT_TRUE(e->Edit2->text().isEmpty());
    // "anuluj" in adding mode closes the window without writing.
    e->Button3->click();
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(wpisow(), 1);

    // An entry that is not there is said to be missing.
    dialogs.clearShown();
    // Key 777 has no row; the call is wrapped in Guard::run, and the message names the key.
    Guard::run([&] { e->Uruchom_wpis(777, TPodatkowaKsiega_Edycja::Tryb::Podglad); });
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("W Podatkowej Księdze nie ma wpisu o identyfikatorze 777."));
}

class ListaKsiegiTest : public KsiegaTest
{
protected:
    // The Numer of every loaded row, in list order.
    QStringList numery()
    {
        QStringList out;
        for (int r = 0; r < PodatkowaKsiega->ADOQuery1.recordCount(); ++r)
            out << Field::text(PodatkowaKsiega->ADOQuery1.value(r, QStringLiteral("Numer")));
        return out;
    }
    // Sets year and month, then reloads through the load button.
    void ustaw(const QString &rok, const QString &miesiac)
    {
        PodatkowaKsiega->ComboBox1->setCurrentText(rok);
        PodatkowaKsiega->ComboBox2->setCurrentText(miesiac);
        PodatkowaKsiega->Button1->click();
    }
};

TEST_F(ListaKsiegiTest, TheMonthOrYearIsListedByDateAndKeyWithShortenedNames)
{
    wpis(db(), QDate(2016, 1, 31), QStringLiteral("A"));
    // C is inserted before D on the same day, so it gets the lower key; names of 51 and 50
    // characters test the shortening.
    wpis(db(), QDate(2016, 2, 29), QStringLiteral("C"), QString(51, QLatin1Char('x')));
    wpis(db(), QDate(2016, 2, 1), QStringLiteral("B"), QString(50, QLatin1Char('y')));
    wpis(db(), QDate(2016, 2, 29), QStringLiteral("D"));
    wpis(db(), QDate(2016, 3, 1), QStringLiteral("E"));
    wpis(db(), QDate(2017, 1, 1), QStringLiteral("F"));
    PodatkowaKsiega->show();
    // The list opens on the whole year and the A4 layout.
    EXPECT_EQ(PodatkowaKsiega->ComboBox2->currentText(), QStringLiteral("wszystkie"));
    EXPECT_EQ(PodatkowaKsiega->ComboBox3->currentText(), QStringLiteral("Księga Korvix - format A4"));
    ustaw(QStringLiteral("2016"), QStringLiteral("02 - luty"));
    // February in order of date, then key: B on the 1st, then C and D on the 29th.
    EXPECT_EQ(numery(), QStringList({QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}));
    EXPECT_EQ(PodatkowaKsiega->Label4->text(), QStringLiteral("Wyświetlonych pozycji: 3"));
    ustaw(QStringLiteral("2016"), QStringLiteral("wszystkie"));
    // The whole of 2016: F, dated 2017, is left out.
    EXPECT_EQ(numery().join(QString()), QStringLiteral("ABCDE"));

    // The KSeF number and the contractor's tax number stand after the document's number.
    DataSetModel *m = PodatkowaKsiega->DBGrid1->dataModel();
    // A name of 50 characters is shown whole; one of 51 is cut to 45 plus "...".
    EXPECT_EQ(m->displayText(1, 4), QString(50, QLatin1Char('y')));
    EXPECT_EQ(m->displayText(2, 4), QString(45, QLatin1Char('x')) + QStringLiteral("..."));
    // Row 0 is A; column 7 shows the helper's default sale of 100,00.
    EXPECT_EQ(m->displayText(0, 7), QStringLiteral("100,00"));
    EXPECT_EQ(m->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Opis zdarzenia gospodarczego"));
    const auto kolor = [&](int kolumna) { return m->data(m->index(0, kolumna), Qt::BackgroundRole).value<QColor>(); };
    // Tints by column group: columns 0 and 6 share one, 4, 9, 11 and 14 each show another.
    EXPECT_EQ(kolor(0), QColor(255, 255, 215));
    EXPECT_EQ(kolor(6), QColor(255, 255, 215));
    EXPECT_EQ(kolor(4), QColor(255, 242, 230));
    EXPECT_EQ(kolor(9), QColor(230, 255, 230));
    EXPECT_EQ(kolor(11), QColor(236, 245, 255));
    EXPECT_EQ(kolor(14), QColor(255, 236, 217));

    // The context menu opens the current entry; the button a new one.
    PodatkowaKsiega->DBGrid1->setCurrentRecord(3);
    // Record 3 is D; the menu action opens it in viewing mode.
    PodatkowaKsiega->podgladedycjaWpisuKsiegi1->trigger();
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->Edit2->text(), QStringLiteral("D"));
    EXPECT_TRUE(wygladPodgladu());
    // The list's button opens the editor in adding mode.
    PodatkowaKsiega->Button2->click();
    EXPECT_EQ(e->Button2->text(), QStringLiteral("dodaj"));

    PodatkowaKsiega->hide();
    // Hiding the list closes its query.
    EXPECT_FALSE(PodatkowaKsiega->ADOQuery1.isActive());
}

TEST_F(ListaKsiegiTest, PrintingTakesTheWholeYearAndRefusesAnEmptyOne)
{
    PodatkowaKsiega->show();
    // March of 2016 with no entries at all, so printing is refused for the whole year.
    ustaw(QStringLiteral("2016"), QStringLiteral("03 - marzec"));
    PodatkowaKsiega->Button3->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("W wybranym roku nie ma żadnych wpisów!\rWybierz inny rok rozliczeniowy!"));
    // No report was loaded, and the month filter goes back to the whole year.
    EXPECT_TRUE(AOknoGl->frxReport1->fileName().isEmpty());
    EXPECT_EQ(PodatkowaKsiega->ComboBox2->currentText(), QStringLiteral("wszystkie"));

    // Sales of 100,00 and purchases of 40,00 over the year: enough for three pages.
    for (int i = 0; i < 70; ++i) {
        // 70 entries 5 days apart from 1 January reach 11 December; the even ones are 35 sales of
        // 100, the odd ones 35 purchases of 40.
        const bool sprzedaz = i % 2 == 0;
        wpis(db(), QDate(2016, 1, 1).addDays(i * 5), QStringLiteral("%1/%2/2016").arg(sprzedaz ? "FS" : "FZ").arg(i),
             QStringLiteral("Kontrahent %1").arg(i),
             sprzedaz ? QStringLiteral("Sprzedaż towarów i usług") : QStringLiteral("Zakup towarów handlowych"),
             sprzedaz ? 100 : 0, sprzedaz ? 0 : 40);
    }
    // A 2017 entry, which the 2016 printout must leave out.
    wpis(db(), QDate(2017, 1, 1), QStringLiteral("następny rok"));
    dialogs.clearShown();
    // March again, yet printing lists the whole year: all 70 rows, the month reset.
    ustaw(QStringLiteral("2016"), QStringLiteral("03 - marzec"));
    PodatkowaKsiega->ComboBox3->setCurrentText(QStringLiteral("Standardowa Księga PiR"));
    PodatkowaKsiega->Button3->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(PodatkowaKsiega->ComboBox2->currentText(), QStringLiteral("wszystkie"));
    EXPECT_EQ(PodatkowaKsiega->ADOQuery1.recordCount(), 70);
    Raport *r = AOknoGl->frxReport1;
    // The standard layout prints from the template named here.
    EXPECT_TRUE(r->fileName().endsWith(QStringLiteral("/PodatkowaKsiega.fr3")));
    ASSERT_GE(r->pageCount(), 3);
    // Exported to PDF so the pages' text can be read back.
    const QString pdf = programFolder() + QStringLiteral("/ksiega.pdf");
    r->exportPdf(pdf);

    // Each page's sums, carried over and added up from the rows the page prints.
    // The nine sums: columns 9 to 16 and the research costs of 18.
    const auto kwoty = [](const QString &linia) { return amountsOf(linia); };
    // A printed row: an ordinal, a 2016 date, then a number starting FS/ or FZ/.
    static const QRegularExpression wiersz(QStringLiteral("^\\s*\\d+\\s+2016-\\d\\d-\\d\\d\\s+F[SZ]/"));
    // Running year-to-date values of the nine sums, carried from page to page; zero before page
    // one.
    QVector<double> dotad(9, 0.0);
    int wierszy = 0;
    for (int strona = 1; strona <= r->pageCount(); ++strona) {
        SCOPED_TRACE(strona);
        const QString tekst = pdfText(pdf, strona);
        int sprzedaz = 0, zakup = 0;
        for (const QString &linia : tekst.split(QLatin1Char('\n')))
            if (wiersz.match(linia).hasMatch())
                ++(linia.contains(QStringLiteral("FS/")) ? sprzedaz : zakup);
        wierszy += sprzedaz + zakup;
        const QVector<double> suma = kwoty(lineWith(tekst, QStringLiteral("Podsumowanie strony:")));
        const QVector<double> przeniesienie = kwoty(lineWith(tekst, QStringLiteral("Przeniesienie z poprzedniej strony:")));
        const QVector<double> narastajaco = kwoty(lineWith(tekst, QStringLiteral("Razem od początku roku:")));
        ASSERT_EQ(suma.size(), 9);
        ASSERT_EQ(przeniesienie.size(), 9);
        ASSERT_EQ(narastajaco.size(), 9);
        // Each sale adds 100 to the revenue value and the revenue total, sums 0 and 2; each
        // purchase adds 40 to other expenses and the expense total, sums 6 and 7.
        EXPECT_EQ(suma[0], 100.0 * sprzedaz);
        EXPECT_EQ(suma[2], 100.0 * sprzedaz);
        EXPECT_EQ(suma[6], 40.0 * zakup);
        EXPECT_EQ(suma[7], 40.0 * zakup);
        for (int k = 0; k < 9; ++k) {
            // The carried amount equals the previous page's year-to-date, and the year-to-date
            // equals carried plus page, within 0.001.
            EXPECT_EQ(przeniesienie[k], dotad[k]) << k;
            EXPECT_NEAR(narastajaco[k], przeniesienie[k] + suma[k], 0.001) << k;
        }
        dotad = narastajaco;
    }
    // Every row printed once: 35 × 100 = 3500 revenue and 35 × 40 = 1400 expenses.
    EXPECT_EQ(wierszy, 70);
    EXPECT_EQ(dotad[2], 3500.0);
    EXPECT_EQ(dotad[7], 1400.0);
    // The preview is closed only when one was opened.
    if (r->previewWindow())
        r->previewWindow()->close();

    PodatkowaKsiega->ComboBox3->setCurrentText(QStringLiteral("Księga Korvix - format A4"));
    PodatkowaKsiega->Button3->click();
    // The A4 layout prints from its own template.
    EXPECT_TRUE(r->fileName().endsWith(QStringLiteral("/PodatkowaKsiegaA4.fr3")));
    EXPECT_GT(r->pageCount(), 0);
    if (r->previewWindow())
        r->previewWindow()->close();
}

// Posting from the invoice list's context menu.
class KsiegowanieTest : public KsiegaTest
{
protected:
    // An invoice of net 1000,00 and gross 1230,00.
    qint64 tysiac(const NowaFaktura &f)
    {
        // Lines of 600 and 400 at 23: net 1000,00, VAT 230,00, gross 1230,00.
        const qint64 id = faktura(db(), f);
        pozycja(db(), id, 23, 600);
        pozycja(db(), id, 23, 400);
        return id;
    }
    // Searches by number and selects the last row whose number matches exactly; with no match the
    // current record stays as it was before the action runs.
    void zaksieguj(const QString &numer)
    {
        ListaFaktur->show();
        ListaFaktur->Edit1->setText(numer);
        ListaFaktur->Button4Click();
        for (int r = 0; r < ListaFaktur->ADOQuery1.recordCount(); ++r)
            if (Field::text(ListaFaktur->ADOQuery1.value(r, QStringLiteral("Numer_faktury"))) == numer)
                ListaFaktur->DBGrid1->setCurrentRecord(r);
        ListaFaktur->DodajfakturedoKsiegi1->trigger();
    }
};

TEST_F(KsiegowanieTest, TheMenuItemStandsLastAfterASeparator)
{
    // The context menu ends with the posting action, a separator before it, and the invoice delete
    // action before that.
    const QList<QAction *> pozycje = ListaFaktur->PopupMenuListyFaktur->actions();
    ASSERT_GE(pozycje.size(), 2);
    EXPECT_EQ(pozycje.last(), ListaFaktur->DodajfakturedoKsiegi1);
    EXPECT_EQ(bezAkceleratora(pozycje.last()->text()),
              QStringLiteral("Dodaj fakturę do Podatkowej Księgi Przychodów i Rozchodów"));
    EXPECT_TRUE(pozycje.at(pozycje.size() - 2)->isSeparator());
    EXPECT_EQ(pozycje.at(pozycje.size() - 3), ListaFaktur->Usufakturzbazydanychprogramu1);
}

TEST_F(KsiegowanieTest, ASalesInvoiceFillsBothRevenueFieldsWithItsNet)
{
    // Quotes and apostrophes in the number and buyer check the values reach the book unchanged.
    NowaFaktura f{QStringLiteral("FS/1'A/2024"), QDate(2024, 3, 4)};
    f.miejsce = QStringLiteral("Łódź, ul. D'Artagnana 1");
    f.kupujacy = QStringLiteral("Bar \"Pod Kogutem\" O'Connor");
    tysiac(f);
    zaksieguj(f.numer);
    ASSERT_TRUE(e->isVisible());
    EXPECT_EQ(e->Button2->text(), QStringLiteral("dodaj"));
    EXPECT_EQ(e->Edit1->text(), QStringLiteral("2024-03-04"));
    EXPECT_EQ(e->Edit2->text(), QStringLiteral("FS/1'A/2024"));
    EXPECT_EQ(e->Memo1->toPlainText(), QStringLiteral("Bar \"Pod Kogutem\" O'Connor"));
    // The address is the buyer's, not the place of issue.
    EXPECT_EQ(e->Edit3->text(), QStringLiteral("31-001 Kraków, Floriańska 3"));
    EXPECT_EQ(e->ComboBox1->currentText(), QStringLiteral("Sprzedaż towarów i usług"));
    // A sale puts the net, not the gross, in both the revenue value and the revenue total.
    EXPECT_EQ(kwoty(), QStringList({QStringLiteral("1000,00"), QStringLiteral("0,00"), QStringLiteral("1000,00"),
                                    QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00"),
                                    QStringLiteral("0,00"), QStringLiteral("0,00")}));
    EXPECT_EQ(wpisow(), 0) << "nothing is written before the save";

    // Saved, the invoice is in the book: the list marks it and a second posting is refused.
    e->Button2->click();
    EXPECT_EQ(wpisow(), 1);
    // The query doubles the apostrophes, so it matches only if the stored text is unchanged.
    EXPECT_EQ(liczba(db(), QStringLiteral("SELECT count(*) FROM Ksiega_podatkowa WHERE Numer = 'FS/1''A/2024' "
                                          "AND Nazwa = 'Bar \"Pod Kogutem\" O''Connor' AND Adres = '31-001 Kraków, Floriańska 3' "
                                          "AND Przychod_wartosc = 1000 AND Przychod_razem = 1000 AND Zakup = 0")), 1);
    // After a new search the list marks the invoice as posted.
    ListaFaktur->Button4Click();
    EXPECT_EQ(ListaFaktur->ADOQuery1.value(0, QStringLiteral("Ksiega")).toInt(), 1);
    dialogs.clearShown();
    e->close();
    // A second posting is refused and the editor stays closed.
    zaksieguj(f.numer);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Faktura o numerze: FS/1'A/2024 z dnia: 2024-03-04\r"
                                                 "już znajduje się w Podatkowej Księdze Przychodów i Rozchodów!"));
    EXPECT_FALSE(e->isVisible());

    // An entry whose number or date was changed no longer blocks the invoice.
    Query q(&db());
    // Moving the entry's date one day stops it matching, so the invoice posts again.
    q.setSql(QStringLiteral("UPDATE Ksiega_podatkowa SET Data = '2024-03-05'"));
    q.exec();
    dialogs.clearShown();
    zaksieguj(f.numer);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->Edit4->text(), QStringLiteral("1000,00"));
}

TEST_F(KsiegowanieTest, APurchaseInvoiceFillsTheColumnsOfItsKindOfExpense)
{
    struct Case { const char *rodzaj; const char *zakup; const char *pozostale; };
    // Only "Zakup towarów handlowych" fills purchases; office and other costs put the net in other
    // expenses and the total; the full-gross kind takes 1230,00. The sale kind, an empty kind and
    // the lower-case "koszty inne" post nothing.
    const Case cases[] = {
        {"Sprzedaż towarów i usług", "0,00", "0,00"},
        {"Zakup towarów handlowych", "1000,00", "0,00"},
        {"Koszty biurowe", "0,00", "1000,00"},
        {"Koszty biurowe - pełne brutto", "0,00", "1230,00"},
        // 75 % of the net and of the VAT's half that may not be deducted: 0,75 × (1000,00 +
        // 115,00) = 836,25 (not half of the gross, 615,00).
        {"Koszty wykorzystania samochodu 50/50", "0,00", "836,25"},
        {"Koszty inne", "0,00", "1000,00"},
        {"", "0,00", "0,00"},
        {"koszty inne", "0,00", "0,00"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rodzaj);
        // Each case gets its own number, day and seller, so no posting is refused as a duplicate.
        NowaFaktura f{QStringLiteral("FZ/%1").arg(++n), QDate(2024, 5, n), QStringLiteral("FZ")};
        f.rodzaj_kosztu = QString::fromUtf8(c.rodzaj);
        f.sprzedajacy = QStringLiteral("Dostawca %1").arg(n);
        tysiac(f);
        zaksieguj(f.numer);
        ASSERT_TRUE(e->isVisible());
        EXPECT_EQ(e->Memo1->toPlainText(), f.sprzedajacy);
        // The description is shown except for the empty and lower-case kinds, which show none.
        EXPECT_EQ(e->ComboBox1->currentText(), QString::fromUtf8(c.rodzaj).startsWith(QLatin1Char('k')) ? QString()
                                                                                                     : QString::fromUtf8(c.rodzaj));
        const QString z = QString::fromUtf8(c.zakup), p = QString::fromUtf8(c.pozostale);
        const QString o = QStringLiteral("0,00");
        EXPECT_EQ(kwoty(), QStringList({o, o, o, z, o, o, p, p}));
    }
    // Eight postings, no save: nothing is written.
    EXPECT_EQ(wpisow(), 0);
    // Without a description the entry cannot be saved until one is chosen.
    dialogs.clearShown();
    // The last case left the description empty, so the save is refused until one is chosen.
    e->Button2->click();
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("UWAGA!!!")));
    e->ComboBox1->setCurrentText(QStringLiteral("Koszty inne"));
    e->Button2->click();
    EXPECT_EQ(wpisow(), 1);
}

// A car used also privately, as the income tax act allows it: net 100,00 and VAT 23,00
// post 0,75 × (100,00 + 11,50) = 83,625 → 83,63.
TEST_F(KsiegowanieTest, ACarUsedAlsoPrivatelyPostsThreeQuartersOfNetAndTheNonDeductibleVat)
{
    NowaFaktura f{QStringLiteral("FZ/auto"), QDate(2024, 5, 20), QStringLiteral("FZ")};
    f.rodzaj_kosztu = QStringLiteral("Koszty wykorzystania samochodu 50/50");
    pozycja(db(), faktura(db(), f), 23, 100);
    zaksieguj(f.numer);
    ASSERT_TRUE(e->isVisible());
    const QString o = QStringLiteral("0,00"), koszt = QStringLiteral("83,63");
    // Nothing goes to purchases; 83,63 fills other expenses and the expense total.
    EXPECT_EQ(kwoty(), QStringList({o, o, o, o, o, o, koszt, koszt}));
    // The seller's address.
    EXPECT_EQ(e->Edit3->text(), QStringLiteral("00-950 Warszawa, Marszałkowska 1"));
}

// Already posted means the same number and date for the same contractor: a second
// supplier's invoice of that number and date posts.
TEST_F(KsiegowanieTest, AnotherSuppliersInvoiceOfTheSameNumberAndDatePosts)
{
    NowaFaktura pierwsza{QStringLiteral("1/05/2024"), QDate(2024, 5, 7), QStringLiteral("FZ")};
    pierwsza.rodzaj_kosztu = QStringLiteral("Koszty inne");
    pierwsza.sprzedajacy = QStringLiteral("Dostawca A");
    tysiac(pierwsza);
    zaksieguj(pierwsza.numer);
    ASSERT_TRUE(e->isVisible());
    e->Button2->click();
    ASSERT_EQ(wpisow(), 1);
    e->close();

    // Same number and date, another seller and tax number.
    NowaFaktura druga = pierwsza;
    druga.sprzedajacy = QStringLiteral("Dostawca B");
    druga.sprz_nip = QStringLiteral("6770001122");
    tysiac(druga);
    dialogs.clearShown();
    ListaFaktur->show();
    ListaFaktur->Edit1->setText(druga.numer);
    ListaFaktur->Button4Click();
    // The search finds both; only the first seller's invoice is marked as posted.
    ASSERT_EQ(ListaFaktur->ADOQuery1.recordCount(), 2);
    for (int r = 0; r < 2; ++r) {
        const bool b = ListaFaktur->ADOQuery1.value(r, QStringLiteral("Sprz_Nazwa")).toString() == druga.sprzedajacy;
        EXPECT_EQ(ListaFaktur->ADOQuery1.value(r, QStringLiteral("Ksiega")).toInt(), b ? 0 : 1) << r;
        if (b)
            ListaFaktur->DBGrid1->setCurrentRecord(r);
    }
    // The second seller's invoice posts without a refusal, and saving adds a second row.
    ListaFaktur->DodajfakturedoKsiegi1->trigger();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    ASSERT_TRUE(e->isVisible());
    EXPECT_EQ(e->Memo1->toPlainText(), QStringLiteral("Dostawca B"));
    e->Button2->click();
    EXPECT_EQ(wpisow(), 2);
}

TEST_F(KsiegowanieTest, PostingAgainBeforeTheSaveStartsAfreshAndAnEmptyListDoesNothing)
{
    NowaFaktura f{QStringLiteral("FZ/9"), QDate(2024, 6, 1), QStringLiteral("FZ")};
    f.rodzaj_kosztu = QStringLiteral("Koszty inne");
    tysiac(f);
    zaksieguj(f.numer);
    e->Edit9->setText(QStringLiteral("55,00"));
    e->Memo1->setPlainText(QStringLiteral("zmieniona nazwa"));
    // Posting again before a save reloads the invoice, dropping the typed pay and changed name.
    zaksieguj(f.numer);
    EXPECT_EQ(e->Edit9->text(), QStringLiteral("0,00"));
    EXPECT_EQ(e->Memo1->toPlainText(), QStringLiteral("Hurtownia \"Ziarno\" Anna Nowak"));
    EXPECT_EQ(wpisow(), 0);
    // An invoice without lines posts zero amounts.
    faktura(db(), {QStringLiteral("FS/bez"), QDate(2024, 6, 2)});
    // An invoice with no lines posts 0,00 but keeps its number.
    zaksieguj(QStringLiteral("FS/bez"));
    EXPECT_EQ(e->Edit4->text(), QStringLiteral("0,00"));
    EXPECT_EQ(e->Edit2->text(), QStringLiteral("FS/bez"));
    e->close();

    ListaFaktur->Edit1->setText(QStringLiteral("nie ma takiej"));
    ListaFaktur->Button4Click();
    dialogs.clearShown();
    // With an empty list the action shows nothing and opens no editor.
    ListaFaktur->DodajfakturedoKsiegi1->trigger();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(e->isVisible());
}

} // namespace
