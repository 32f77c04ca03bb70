// The settings window through its own boxes, navigators, grids, switches and menu: the
// company and employee records, units and rates, the numbering example, the error markers,
// the two switches and the restored table defaults.
#include "support/Klawiatura.h"
#include "support/ProgramFixture.h"

#include "EdycjaRekordu.h"
#include "EdycjaTabeli.h"
#include "Nawigator.h"
#include "Ustawieniafrm.h"
#include "Okna.h"
#include "Cp1250.h"
#include "Formats.h"
#include "Query.h"
#include "Listafakturfrm.h"
#include "Dialogs.h"
#include "Raport.h"
#include "ReportService.h"
#include "OknoGl.h"

#include <QAction>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The helpers below check stored values by reading the database directly. They drive the boxes
// with synthesized key and focus events rather than setText, so the window's own key and focus
// handlers run as they would for a user.
class UstawieniaTest : public ProgramFixture
{
protected:
    // The value of one column of the database's first row of a table.
    QString stored(const QString &table, const QString &column)
    {
        Query q(&AOknoGl->ADOConnection1);
        // The column name is put in double quotes because names such as E-mail contain a dash. The
        // table name is inserted bare. The value is read from the query's current row right after
        // open.
        q.setSql(QStringLiteral("SELECT \"%1\" AS v FROM %2").arg(column, table));
        q.open();
        return q.field(QStringLiteral("v")).asString();
    }
    QStringList column(const QString &sql)
    {
        Query q(&AOknoGl->ADOConnection1);
        q.setSql(sql);
        q.open();
        QStringList values;
        // Walks the rows in the order the SQL returns them and keeps only column 0; a query with
        // no rows gives an empty list.
        for (; !q.eof(); q.next())
            values << q.field(q.columnName(0)).asString();
        return values;
    }
    // Typing into a box, Polish letters too: the record goes into editing.
    static void type(QLineEdit *box, const QString &text)
    {
        // Selecting everything first makes the typed text replace the box's content instead of
        // being appended to it.
        box->selectAll();
        for (const QChar c : text) {
            // Key code 0 with the character as the event text, so letters such as Ł arrive exactly
            // as typed, without a key mapping for each one.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(box, &press);
        }
    }
    static void leave(QWidget *box)
    {
        // The event is sent straight to the box without moving the real focus, which is enough to
        // run the box's on-leave checks.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
    }
    // Clicks the navigator's own button, so its enabled state and its handler are both exercised.
    static void press(Nawigator *nav, Nawigator::Przycisk p) { nav->przycisk(p)->click(); }

    QList<ScriptedDialogs::Kind> kinds() const
    {
        QList<ScriptedDialogs::Kind> k;
        // Kinds in the order the dialogs were shown, so a test can compare the whole sequence in
        // one assertion.
        for (const auto &s : dialogs.shown())
            k << s.kind;
        return k;
    }
};

TEST_F(UstawieniaTest, ShowOpensItsDataOnTheFirstTabAndHideClosesUnitsAndRates)
{
    start();
    // Switching to the second page before showing proves that showing the window goes back to the
    // first tab.
    Ustawienia->PageControl1->setCurrentIndex(1);
    AOknoGl->Ustawieniaprogramu1->trigger();
    ASSERT_TRUE(Ustawienia->isVisible());
    EXPECT_EQ(Ustawienia->PageControl1->currentIndex(), 0);
    EXPECT_EQ(Ustawienia->PageControl1->tabText(0), QStringLiteral("Dane firmy"));
    EXPECT_EQ(Ustawienia->PageControl1->tabText(1),
              QStringLiteral("Jednostki miary i wartości stałe"));
    EXPECT_EQ(Ustawienia->DBMemo1->toPlainText(), QStringLiteral("Nazwa firmy"));
    EXPECT_EQ(Ustawienia->DBEdit11->text(), QStringLiteral("Kowalski"));
    EXPECT_EQ(Ustawienia->DBEdit13->text(), QStringLiteral("FV/[NNN]/[MM]/[RRRR]"));
    EXPECT_TRUE(Ustawienia->DBGrid1->isActive());
    EXPECT_EQ(Ustawienia->DBGrid2->model()->rowCount(), 4);
    EXPECT_EQ(Ustawienia->DBGrid2->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Stawka (kod)"));
    for (QLabel *marker : {Ustawienia->Label20, Ustawienia->Label21, Ustawienia->Label22})
        EXPECT_TRUE(marker->isHidden());
    EXPECT_FALSE(Ustawienia->CheckBox1->isChecked());
    EXPECT_FALSE(Ustawienia->CheckBox2->isChecked());
    EXPECT_EQ(Ustawienia->DBNavigator3->przycisk(Nawigator::Wstaw)->toolTip(),
              QStringLiteral("Dodaj nowy"));
    EXPECT_EQ(Ustawienia->DBNavigator4->przycisk(Nawigator::Anuluj)->toolTip(),
              QStringLiteral("Anuluj zmiany"));

    Ustawienia->close();
    EXPECT_FALSE(AOknoGl->Ustawieniaprogramu1->isChecked());
    EXPECT_FALSE(Ustawienia->DBGrid1->isActive());
    EXPECT_FALSE(Ustawienia->DBGrid2->isActive());
    EXPECT_TRUE(Ustawienia->DaneFirmy->isActive()); // open for the whole run
    // A plain show and close asks nothing and reports no error.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(UstawieniaTest, CompanyRecordPostsTypedValuesAndCancelRestoresThem)
{
    start();
    Ustawienia->show();
    // Save is disabled until a key press puts the record into editing.
    EXPECT_FALSE(Ustawienia->DBNavigator1->przycisk(Nawigator::Zapisz)->isEnabled());
    type(Ustawienia->DBEdit2, QString::fromUtf8("Łódź"));
    type(Ustawienia->DBEdit3, QStringLiteral("ul. O'Briena 5"));
    ASSERT_TRUE(Ustawienia->DaneFirmy->wEdycji());
    EXPECT_TRUE(Ustawienia->DBNavigator1->przycisk(Nawigator::Zapisz)->isEnabled());
    // The numbering group's navigator enables too, because its boxes belong to the same company
    // record.
    EXPECT_TRUE(Ustawienia->DBNavigator5->przycisk(Nawigator::Zapisz)->isEnabled());
    press(Ustawienia->DBNavigator1, Nawigator::Zapisz);
    EXPECT_FALSE(Ustawienia->DaneFirmy->wEdycji());
    EXPECT_EQ(stored(QStringLiteral("Firma"), QStringLiteral("Miasto")), QString::fromUtf8("Łódź"));
    EXPECT_EQ(stored(QStringLiteral("Firma"), QStringLiteral("Ulica")), QStringLiteral("ul. O'Briena 5"));

    // The numbering group posts the same company record.
    type(Ustawienia->DBEdit14, QStringLiteral("41"));
    press(Ustawienia->DBNavigator5, Nawigator::Zapisz);
    EXPECT_EQ(stored(QStringLiteral("Firma"), QStringLiteral("Ostatni_Numer_Faktury")), QStringLiteral("41"));

    type(Ustawienia->DBEdit9, QStringLiteral("biuro@firma.pl"));
    // Cancel restores the box from the stored record; the e-mail was never posted, so both the box
    // and the database stay empty.
    press(Ustawienia->DBNavigator1, Nawigator::Anuluj);
    EXPECT_EQ(Ustawienia->DBEdit9->text(), QString());
    EXPECT_EQ(stored(QStringLiteral("Firma"), QStringLiteral("E-mail")), QString());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(UstawieniaTest, RefusedPostShowsTheErrorAndKeepsTheRecordInEditing)
{
    start();
    Ustawienia->show();
    // One character longer than the field takes, so the post is refused with an error box whose
    // text names the field.
    type(Ustawienia->DBEdit1, QStringLiteral("00-9501")); // postal code: six characters
    press(Ustawienia->DBNavigator1, Nawigator::Zapisz);
    ASSERT_EQ(kinds(), QList<ScriptedDialogs::Kind>{ScriptedDialogs::Kind::Error});
    EXPECT_TRUE(dialogs.shown().at(0).text.contains(QStringLiteral("Kod")));
    EXPECT_TRUE(Ustawienia->DaneFirmy->wEdycji());
    // After a refusal the typed value stays in the box and the record stays in editing, so the
    // user can correct it.
    EXPECT_EQ(Ustawienia->DBEdit1->text(), QStringLiteral("00-9501"));
    EXPECT_EQ(stored(QStringLiteral("Firma"), QStringLiteral("Kod")), QString());

    // A last number that is not a whole number is refused the same way.
    dialogs.clearShown();
    // The code is corrected first, so the whole-number check on the last invoice number is the
    // only refusal left.
    type(Ustawienia->DBEdit1, QStringLiteral("00-950"));
    type(Ustawienia->DBEdit14, QStringLiteral("12a"));
    press(Ustawienia->DBNavigator5, Nawigator::Zapisz);
    ASSERT_EQ(kinds(), QList<ScriptedDialogs::Kind>{ScriptedDialogs::Kind::Error});
    EXPECT_EQ(dialogs.shown().at(0).text,
              QStringLiteral("Pole \"Ostatni Numer Faktury\" nie zawiera liczby całkowitej."));
    EXPECT_TRUE(Ustawienia->DaneFirmy->wEdycji());

    type(Ustawienia->DBEdit14, QStringLiteral("12"));
    press(Ustawienia->DBNavigator5, Nawigator::Zapisz);
    EXPECT_FALSE(Ustawienia->DaneFirmy->wEdycji());
    // Posting from DBNavigator5 posts the whole company record, so the postal code typed in the
    // address group is stored with the number.
    EXPECT_EQ(stored(QStringLiteral("Firma"), QStringLiteral("Kod")), QStringLiteral("00-950"));
}

TEST_F(UstawieniaTest, PostedEmployeeShowsInTheStatusBar)
{
    start();
    Ustawienia->show();
    type(Ustawienia->DBEdit11, QStringLiteral("Nowak"));
    type(Ustawienia->DBEdit12, QStringLiteral("Anna"));
    press(Ustawienia->DBNavigator2, Nawigator::Zapisz);
    // The status bar takes the new name at once, while AOknoGl->pracownik keeps the name read when
    // the program started.
    EXPECT_EQ(AOknoGl->statusPanel(2), QStringLiteral("Pracownik: Nowak Anna"));
    EXPECT_EQ(stored(QStringLiteral("Pracownicy"), QStringLiteral("Imie")), QStringLiteral("Anna"));
    EXPECT_EQ(AOknoGl->pracownik, QStringLiteral("Kowalski Jan")); // until the next start
}

TEST_F(UstawieniaTest, TheBooksFileSettingsAreCheckedAndStoredWithTheCompany)
{
    start();
    Ustawienia->show();
    // A new file: no office, no owner. The stocktakings are the book's (its window).
    EXPECT_EQ(Ustawienia->DBEdit15->text(), QString());
    EXPECT_EQ(Ustawienia->Label23->text(), QString());
    EXPECT_EQ(Ustawienia->findChild<QLineEdit *>(QStringLiteral("DBEdit19")), nullptr);

    // The office's name shows while its code is typed.
    type(Ustawienia->DBEdit15, QStringLiteral("1471"));
    // The label follows each key press, so the office name shows as soon as the fourth digit is
    // typed.
    EXPECT_EQ(Ustawienia->Label23->text(), QStringLiteral("PIERWSZY MAZOWIECKI URZĄD SKARBOWY W WARSZAWIE"));
    type(Ustawienia->DBEdit15, QStringLiteral("9999"));
    EXPECT_EQ(Ustawienia->Label23->text(), QStringLiteral("nie ma takiego kodu w wykazie urzędów"));

    struct Przypadek
    {
        QLineEdit *pole;
        QString tekst;
        QString komunikat;
    };
    // Emptying a box as the user does: everything selected, then Delete.
    const auto wyczysc = [](QLineEdit *box) {
        box->selectAll();
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &del);
    };
    // The first case is a code missing from the list of offices. The two date cases fail for
    // different reasons: 1980-02-30 has the right layout but no 30th of February, and 17.05.1980
    // is a real date in the wrong layout.
    const QList<Przypadek> odmowy = {
        {Ustawienia->DBEdit15, QStringLiteral("9999"),
         QStringLiteral("Kodu urzędu skarbowego „9999” nie ma w wykazie urzędów skarbowych.\rWpisz czterocyfrowy "
                        "kod swojego urzędu (na przykład 1471) albo zostaw pole puste.")},
        {Ustawienia->DBEdit18, QStringLiteral("1980-02-30"),
         QStringLiteral("Data urodzenia „1980-02-30” nie jest datą w postaci RRRR-MM-DD (na przykład 1980-05-17).")},
        {Ustawienia->DBEdit18, QStringLiteral("17.05.1980"),
         QStringLiteral("Data urodzenia „17.05.1980” nie jest datą w postaci RRRR-MM-DD (na przykład 1980-05-17).")},
    };
    for (const Przypadek &p : odmowy) {
        SCOPED_TRACE(p.tekst.toStdString());
        // Each pass resets the office code to a valid one and empties the date, so only the box of
        // that case is wrong; in the office case the typed 9999 then replaces the reset code.
        type(Ustawienia->DBEdit15, QStringLiteral("1471"));
        wyczysc(Ustawienia->DBEdit18);
        type(p.pole, p.tekst);
        // Cleared after typing and before the post, so the check sees only what the post shows.
        dialogs.clearShown();
        press(Ustawienia->DBNavigator1, Nawigator::Zapisz);
        ASSERT_EQ(kinds(), QList<ScriptedDialogs::Kind>{ScriptedDialogs::Kind::Error});
        EXPECT_EQ(dialogs.lastText(), p.komunikat);
        EXPECT_TRUE(Ustawienia->DaneFirmy->wEdycji());
        // No post has succeeded yet, so the stored office code is still empty.
        EXPECT_EQ(stored(QStringLiteral("Firma"), QStringLiteral("Kod_urzedu_skarbowego")), QString());
    }

    type(Ustawienia->DBEdit15, QStringLiteral("1471"));
    type(Ustawienia->DBEdit16, QStringLiteral("Zofia"));
    type(Ustawienia->DBEdit17, QStringLiteral("Żółkiewska-O'Neill"));
    type(Ustawienia->DBEdit18, QStringLiteral("1980-05-17"));
    dialogs.clearShown();
    press(Ustawienia->DBNavigator1, Nawigator::Zapisz);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_FALSE(Ustawienia->DaneFirmy->wEdycji());
    EXPECT_EQ(stored(QStringLiteral("Firma"), QStringLiteral("Kod_urzedu_skarbowego")), QStringLiteral("1471"));
    EXPECT_EQ(stored(QStringLiteral("Firma"), QStringLiteral("Imie")), QStringLiteral("Zofia"));
    EXPECT_EQ(stored(QStringLiteral("Firma"), QStringLiteral("Nazwisko")), QStringLiteral("Żółkiewska-O'Neill"));
    EXPECT_EQ(stored(QStringLiteral("Firma"), QStringLiteral("Data_urodzenia")), QStringLiteral("1980-05-17"));
    // The employee is another record.
    EXPECT_EQ(Ustawienia->DBEdit11->text(), QStringLiteral("Kowalski"));
    EXPECT_EQ(stored(QStringLiteral("Pracownicy"), QStringLiteral("Nazwisko")), QStringLiteral("Kowalski"));

    // Emptied again: no date.
    wyczysc(Ustawienia->DBEdit18);
    EXPECT_TRUE(Ustawienia->DaneFirmy->wEdycji());
    press(Ustawienia->DBNavigator1, Nawigator::Zapisz);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    // An empty date box is stored as NULL rather than as an empty text; IS NULL tells the two
    // apart, which stored() could not.
    EXPECT_EQ(queryValue(QStringLiteral("SELECT Data_urodzenia IS NULL FROM Firma")).toInt(), 1);
}

TEST_F(UstawieniaTest, TabWalksEachPageTopToBottomWithEachRecordsButtonsUnderIt)
{
    start();
    autoRun();
    AOknoGl->Ustawieniaprogramu1->trigger();
    Ustawienia->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Ustawienia));
    // Both records in editing, so their post and cancel buttons take the focus too.
    type(Ustawienia->DBEdit10, QStringLiteral("www.firma.pl"));
    type(Ustawienia->DBEdit12, QStringLiteral("Anna"));

    const QStringList daneFirmy{"zakładki", "DBMemo1", "DBEdit1", "DBEdit2", "DBEdit3",
                                "DBEdit4", "DBEdit5", "DBEdit6", "DBEdit7", "DBEdit8", "DBEdit9",
                                "DBEdit10", "DBEdit15", "DBEdit16", "DBEdit17", "DBEdit18",
                                "DBNavigator1.Zapisz", "DBNavigator1.Anuluj",
                                "DBEdit11", "DBEdit12", "DBNavigator2.Zapisz",
                                "DBNavigator2.Anuluj"};
    // Both sides go through kolejnosc, so the lists are compared in the same form.
    EXPECT_EQ(kolejnosc(przejdzTabem(Ustawienia->PageControl1->tabBar())), kolejnosc(daneFirmy));

    // The second page: units, then rates, each with its navigator, then the numbering group
    // and the switches.
    Ustawienia->PageControl1->setCurrentIndex(1);
    // The three switches have no object names in this list; they are matched by their visible
    // texts.
    const QStringList wartosciStale{"zakładki", "DBGrid1", "DBNavigator3.Wstaw",
                                    "DBNavigator3.Usun", "DBNavigator3.Edytuj", "DBGrid2",
                                    "DBNavigator4.Wstaw", "DBNavigator4.Usun",
                                    "DBNavigator4.Edytuj", "DBEdit13", "DBEdit14",
                                    "FormatKorekty", "LicznikKorekty", "DBNavigator5.Zapisz", "DBNavigator5.Anuluj",
                                    "StawkaDomyslna", "ZwolnieniePodstawa", "ZwolnienieTekst",
                                    "Zezwalaj na usunięcie faktur z bazy danych.",
                                    "Pracuj z wydrukami w trybie projektowania.",
                                    "Firma rozlicza VAT metodą kasową (faktury sprzedaży z oznaczeniem „metoda kasowa”)."};
    EXPECT_EQ(kolejnosc(przejdzTabem(Ustawienia->PageControl1->tabBar())),
              kolejnosc(wartosciStale));
}

TEST_F(UstawieniaTest, MarkersFollowTheIdentifiersOnLeavingTheirBoxes)
{
    start();
    Ustawienia->show();
    struct Case
    {
        QLineEdit *box;
        QLabel *marker;
        const char *text;
        bool shown;
    };
    // A shown marker means the value was rejected. The first two identifier cases differ only in
    // the last digit, so the marker follows a check on the digits, not just the length. The dashed
    // form with spaces around it passes, while the form split by inner spaces is marked.
    const Case cases[] = {
        {Ustawienia->DBEdit4, Ustawienia->Label20, "1234563217", true},
        {Ustawienia->DBEdit4, Ustawienia->Label20, " 123-456-32-18 ", false},
        {Ustawienia->DBEdit4, Ustawienia->Label20, "123 456 32 18", true},
        {Ustawienia->DBEdit5, Ustawienia->Label21, "123456784", true},
        {Ustawienia->DBEdit5, Ustawienia->Label21, " 123 456 785", false},
        {Ustawienia->DBEdit7, Ustawienia->Label22, "9612345678000000000000000A", true},
        {Ustawienia->DBEdit7, Ustawienia->Label22, "96 1234 5678 0000 0000 0000 0001", false},
        {Ustawienia->DBEdit7, Ustawienia->Label22, "96 1234", true},
    };
    for (const Case &c : cases) {
        // setText alone triggers no check here; the check runs only when leave() sends the
        // focus-out.
        c.box->setText(QString::fromUtf8(c.text));
        leave(c.box);
        EXPECT_EQ(c.marker->isVisible(), c.shown) << c.text;
    }
    // A letter in the account number is just an invalid number: no error box.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(UstawieniaTest, NumberingExample)
{
    start([this] {
        // The setup sets last number 5, a pattern with [IN], and lowercase employee names. [IN]
        // gives the initials, surname first, in capitals: nowak anna becomes NA, so the first
        // example reads FV/005/NA/ and the year.
        execOnDatabase(QStringLiteral("UPDATE Firma SET Format_Numeru = 'FV/[NNN]/[IN]/[RRRR]', "
                                      "Ostatni_Numer_Faktury = 5; UPDATE Pracownicy SET "
                                      "Nazwisko = 'nowak', Imie = 'anna'"));
    });
    // Year and month come from Formats::today() (characters 0–3 and 5–6), so the expected examples
    // follow the run's date.
    const QString rok = Formats::today().left(4);
    const QString miesiac = Formats::today().mid(5, 2);
    Ustawienia->show();
    EXPECT_EQ(Ustawienia->Label19->text(), QStringLiteral("FV/005/NA/") + rok);

    struct Case
    {
        const char *numer;
        const char *format; // as typed
        QString example;
    };
    // [NNN] pads to three digits (23 becomes 023) and may appear more than once, while 1234 is
    // longer than three digits and shows whole. The last case shows lowercase letters typed into
    // the pattern.
    const Case cases[] = {
        {"23", "[NNN]-[NNN]", QStringLiteral("023-023")},
        {"1234", "FV/[NNN]/[MM]/[RRRR]", QStringLiteral("FV/1234/") + miesiac + '/' + rok},
        {"7", "[IN][NNN]", QStringLiteral("NA007")},
        {"7", "[nnn]", QStringLiteral("007")}, // typed letters become capitals
    };
    for (const Case &c : cases) {
        type(Ustawienia->DBEdit14, QString::fromUtf8(c.numer));
        type(Ustawienia->DBEdit13, QString::fromUtf8(c.format));
        EXPECT_EQ(Ustawienia->Label19->text(), c.example) << c.format;
    }
    // The capitals are written into the box itself, not only into the example.
    EXPECT_EQ(Ustawienia->DBEdit13->text(), QStringLiteral("[NNN]"));

    // An empty format leaves the example as it was.
    Ustawienia->DBEdit13->clear();
    EXPECT_EQ(Ustawienia->Label19->text(), QStringLiteral("007"));
    // A hidden window computes nothing.
    Ustawienia->hide();
    // setText on a hidden window leaves the example unchanged.
    Ustawienia->DBEdit13->setText(QStringLiteral("X[NNN]"));
    EXPECT_EQ(Ustawienia->Label19->text(), QStringLiteral("007"));
}

TEST_F(UstawieniaTest, APatternWhoseNumbersOutgrowTheInvoiceNumberIsRefused)
{
    start();
    Ustawienia->show();
    const QString stored = this->stored(QStringLiteral("Firma"), QStringLiteral("Format_Numeru"));
    type(Ustawienia->DBEdit13, QStringLiteral("FAKTURA VAT/[NNN]/[MM]/[RRRR]"));
    // The stored pattern gives 12 characters for FAKTURA VAT/, 3 for the number, 2 for the month,
    // 4 for the year and 2 slashes: 23, over the field's 20.
    EXPECT_EQ(Ustawienia->Label19->text().size(), 23);
    press(Ustawienia->DBNavigator5, Nawigator::Zapisz);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).kind, ScriptedDialogs::Kind::Error);
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Numer faktury według tego wzoru ma długość 23, a pole numeru faktury "
                             "mieści najwyżej 20 znaków.\rSkróć wzór numeracji."));
    // Nothing posted; the typed pattern waits in editing.
    EXPECT_EQ(this->stored(QStringLiteral("Firma"), QStringLiteral("Format_Numeru")), stored);
    EXPECT_TRUE(Ustawienia->DaneFirmy->wEdycji());

    // Twenty characters fit, also when the counter gains a digit on the next invoice.
    dialogs.clearShown();
    type(Ustawienia->DBEdit14, QStringLiteral("999"));
    // With last number 999 the example is 12 + 3 + 1 + 4 = 20 characters. The post still refuses
    // it with 21, because the next invoice, 1000, adds a digit. With 998 the next is 999, 20
    // characters, and the post goes through.
    type(Ustawienia->DBEdit13, QStringLiteral("FAKTURA VAT/[NNN]/[RRRR]"));
    EXPECT_EQ(Ustawienia->Label19->text().size(), 20);
    press(Ustawienia->DBNavigator5, Nawigator::Zapisz);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Numer faktury według tego wzoru ma "
                                                             "długość 21,")));
    type(Ustawienia->DBEdit14, QStringLiteral("998"));
    dialogs.clearShown();
    press(Ustawienia->DBNavigator5, Nawigator::Zapisz);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(this->stored(QStringLiteral("Firma"), QStringLiteral("Format_Numeru")),
              QStringLiteral("FAKTURA VAT/[NNN]/[RRRR]"));
}

TEST_F(UstawieniaTest, UnitsGridInsertsEditsDeletesAndKeepsARefusedRecordInEditing)
{
    start();
    Ustawienia->show();
    EdycjaTabeli *grid = Ustawienia->DBGrid1;
    // Read sorted by name, so only membership is checked, not where a row lands.
    const QString units = QStringLiteral("SELECT Nazwa FROM Miary ORDER BY Nazwa");

    press(Ustawienia->DBNavigator3, Nawigator::Wstaw);
    EXPECT_EQ(grid->stan(), EdycjaTabeli::Stan::Wstawianie);
    // Six characters is more than a unit name takes, so this post is refused.
    grid->wpisz(QStringLiteral("paczka")); // six characters: too long for a unit
    press(Ustawienia->DBNavigator3, Nawigator::Zapisz);
    ASSERT_EQ(kinds(), QList<ScriptedDialogs::Kind>{ScriptedDialogs::Kind::Error});
    // The refused row stays in inserting, so the user can retype it without inserting again.
    EXPECT_EQ(grid->stan(), EdycjaTabeli::Stan::Wstawianie);
    EXPECT_FALSE(column(units).contains(QStringLiteral("paczka")));

    grid->wpisz(QStringLiteral("op."));
    press(Ustawienia->DBNavigator3, Nawigator::Zapisz);
    EXPECT_EQ(grid->stan(), EdycjaTabeli::Stan::Przegladanie);
    EXPECT_TRUE(column(units).contains(QStringLiteral("op.")));
    // After a post the current row moves to the new record.
    EXPECT_EQ(grid->currentIndex().data().toString(), QStringLiteral("op."));

    // Edit the current record, then cancel: nothing changes.
    press(Ustawienia->DBNavigator3, Nawigator::Edytuj);
    grid->wpisz(QStringLiteral("opak"));
    press(Ustawienia->DBNavigator3, Nawigator::Anuluj);
    EXPECT_EQ(grid->currentIndex().data().toString(), QStringLiteral("op."));
    EXPECT_FALSE(column(units).contains(QStringLiteral("opak")));

    // Delete asks first; No keeps the record, Yes deletes it.
    dialogs.clearShown();
    // Answers are used in order: No for the first delete question, then Yes for the second. Each
    // press asks exactly one question.
    dialogs.queueAnswer(false);
    press(Ustawienia->DBNavigator3, Nawigator::Usun);
    EXPECT_TRUE(column(units).contains(QStringLiteral("op.")));
    dialogs.queueAnswer(true);
    press(Ustawienia->DBNavigator3, Nawigator::Usun);
    EXPECT_FALSE(column(units).contains(QStringLiteral("op.")));
    EXPECT_EQ(kinds(), (QList<ScriptedDialogs::Kind>{ScriptedDialogs::Kind::Question, ScriptedDialogs::Kind::Question}));
}

// The grid lists rates as codes, sorted as texts ("0 KR", "23", "5", "8"); a typed code is
// stored as the structure writes it ("ZW" as "zw", a bare 0 as "0 KR").
TEST_F(UstawieniaTest, RatesGridTakesRateCodesOnly)
{
    start();
    Ustawienia->show();
    EdycjaTabeli *grid = Ustawienia->DBGrid2;
    // Rows sort as texts, 0 KR, 23, 5, 8, so row 1 is 23.
    grid->setCurrentIndex(grid->model()->index(1, 0)); // 23
    grid->wpisz(QStringLiteral("2x"));
    EXPECT_EQ(grid->stan(), EdycjaTabeli::Stan::Edycja);
    press(Ustawienia->DBNavigator4, Nawigator::Zapisz);
    ASSERT_EQ(kinds(), QList<ScriptedDialogs::Kind>{ScriptedDialogs::Kind::Error});
    EXPECT_EQ(dialogs.shown().at(0).text,
              QStringLiteral("Pole \"Stawka VAT\" nie zawiera stawki VAT, którą program zna: 23, 22, 8, 7, 5, 4, 3, "
                             "0 KR, 0 WDT, 0 EX, zw, oo, np I, np II."));
    EXPECT_EQ(grid->stan(), EdycjaTabeli::Stan::Edycja);

    grid->wpisz(QStringLiteral("ZW"));
    press(Ustawienia->DBNavigator4, Nawigator::Zapisz);
    // ZW is stored as zw, and 23 is replaced, so four rows remain.
    EXPECT_EQ(column(QStringLiteral("SELECT Stawka FROM Stawki ORDER BY Stawka")),
              (QStringList{"0 KR", "5", "8", "zw"}));

    // Typed into the cell's own editor and left for another row: posted on the way.
    const QModelIndex first = grid->model()->index(0, 0);
    grid->setCurrentIndex(first);
    // Opening the cell's own editor tests the path where the grid's wpisz helper is not used.
    grid->edit(first);
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(first));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("np i"));
    // Moving to another row commits the editor's text; processEvents lets that commit run before
    // the state is checked. np i is stored as np I, which sorts after 8 as a text.
    grid->setCurrentIndex(grid->model()->index(2, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->stan(), EdycjaTabeli::Stan::Przegladanie);
    EXPECT_EQ(column(QStringLiteral("SELECT Stawka FROM Stawki ORDER BY Stawka")),
              (QStringList{"5", "8", "np I", "zw"}));

    // A record typed and left by hiding the window is kept.
    press(Ustawienia->DBNavigator4, Nawigator::Wstaw);
    grid->wpisz(QStringLiteral("23"));
    Ustawienia->hide();
    EXPECT_EQ(column(QStringLiteral("SELECT Stawka FROM Stawki ORDER BY Stawka")),
              (QStringList{"23", "5", "8", "np I", "zw"}));
}

TEST_F(UstawieniaTest, DesignModeSwitchTellsTheReportsAndTheStatusBar)
{
    start();
    Ustawienia->show();
    Ustawienia->CheckBox2->click();
    // One switch updates both the report service's design mode and status panel 3; a second click
    // turns both back.
    EXPECT_TRUE(okna->raporty().designMode());
    EXPECT_EQ(AOknoGl->statusPanel(3),
              QStringLiteral("Praca w trybie projektowania szablonów wydruku..."));
    Ustawienia->CheckBox2->click();
    EXPECT_FALSE(okna->raporty().designMode());
    EXPECT_EQ(AOknoGl->statusPanel(3), QString());
}

TEST_F(UstawieniaTest, DeletePermissionSwitchShowsTheInvoiceDeleteItem)
{
    start();
    Ustawienia->show();
    QAction *item = ListaFaktur->Usufakturzbazydanychprogramu1;
    ASSERT_FALSE(item->isVisible());

    // Answering No to the question leaves the switch unchecked and the menu item hidden.
    dialogs.queueAnswer(false);
    Ustawienia->CheckBox1->click();
    EXPECT_FALSE(Ustawienia->CheckBox1->isChecked());
    EXPECT_FALSE(item->isVisible());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).kind, ScriptedDialogs::Kind::Question);
    EXPECT_EQ(dialogs.shown().at(0).title, QStringLiteral("Zezwolenie na usuwanie Faktur VAT!"));
    EXPECT_EQ(dialogs.shown().at(0).text,
              QStringLiteral("Uwaga!!!\rCzy na pewno chcesz zezwolić na usuwanie Faktur VAT z "
                             "bazy danych programu?"));

    dialogs.queueAnswer(true);
    Ustawienia->CheckBox1->click();
    EXPECT_TRUE(Ustawienia->CheckBox1->isChecked());
    // The setting is also readable from the window through usuwanieFakturDozwolone().
    EXPECT_TRUE(Ustawienia->usuwanieFakturDozwolone());
    EXPECT_TRUE(item->isVisible());

    // Only checking asks, so the total stays at the two questions from the two checking clicks.
    Ustawienia->CheckBox1->click(); // unchecking asks nothing
    EXPECT_FALSE(item->isVisible());
    EXPECT_EQ(dialogs.shown().size(), 2);
}

TEST_F(UstawieniaTest, RestoringTableDefaultsDeletesTheLayoutForGood)
{
    start();
    const QString layout = dataFolder() + QStringLiteral("tabela_faktur.dat");
    // An existing layout file is created first so its deletion can be seen.
    writeFile(QStringLiteral("tabela_faktur.dat"), "[]");

    // No keeps the file and leaves the main window's flag false.
    dialogs.queueAnswer(false);
    Ustawienia->Przywrocdomyslneustawienia1->trigger();
    EXPECT_TRUE(QFile::exists(layout));
    EXPECT_FALSE(AOknoGl->czyszczenie_ustawien);

    dialogs.clearShown();
    // Yes deletes the file, sets czyszczenie_ustawien and shows a confirmation, so two dialogs in
    // all.
    dialogs.queueAnswer(true);
    Ustawienia->Przywrocdomyslneustawienia1->trigger();
    EXPECT_FALSE(QFile::exists(layout));
    EXPECT_TRUE(AOknoGl->czyszczenie_ustawien);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().at(0).title, QStringLiteral("Domyślne ustawienia tabel programu."));
    EXPECT_EQ(dialogs.shown().at(0).text,
              QStringLiteral("Uwaga!!!\rCzy na pewno chcesz przywrócić domyślne ustawienia tabel "
                             "w programi?"));
    EXPECT_EQ(dialogs.shown().at(1).kind, ScriptedDialogs::Kind::Information);
    EXPECT_EQ(dialogs.shown().at(1).text,
              QStringLiteral("Domyślne ustawienie tabel zostało wykonane poprawnie!\rBy w pełni "
                             "skorzystać z nowych ustawień należy ponownie uruchomić program!"));

    // Closing the main window afterwards must not write the layout file back.
    AOknoGl->close();
    EXPECT_FALSE(QFile::exists(layout));
}

// The window needs no other window: built with only the services it uses, it tells its
// switches and the restored defaults through its signals.
TEST(UstawieniaAlone, BuiltWithOnlyItsServicesTellsWhatItChanges)
{
    // Built from a fresh database, scripted dialogs and its own report service, with no main
    // window or other forms.
    QTemporaryDir dir;
    Database db;
    db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
    ScriptedDialogs dialogs;
    TestReportUi reportUi;
    ReportService raporty(db, dialogs, reportUi);
    const QString layout = dir.filePath(QStringLiteral("tabela_faktur.dat"));
    // An empty layout file, so the restore can be seen deleting it.
    QFile(layout).open(QIODevice::WriteOnly);

    TUstawienia u(db, dialogs, raporty, layout);
    QSignalSpy usuwanie(&u, &TUstawienia::usuwanieFakturZmienione);
    QSignalSpy projekt(&u, &TUstawienia::trybProjektowaniaZmieniony);
    QSignalSpy domyslne(&u, &TUstawienia::przywroconoDomyslneTabele);
    u.show();
    EXPECT_EQ(u.DBEdit11->text(), QStringLiteral("Kowalski"));
    // stawki() lists the rates in this order, not in the grid's text order.
    EXPECT_EQ(u.stawki(), QStringList({QStringLiteral("23"), QStringLiteral("8"), QStringLiteral("5"),
                                       QStringLiteral("0 KR")}));

    dialogs.queueAnswer(true);
    // The first click asks, is answered Yes and checks; the second unchecks without asking. Each
    // click emits the signal once, true then false.
    u.CheckBox1->click();
    u.CheckBox1->click();
    ASSERT_EQ(usuwanie.size(), 2);
    EXPECT_TRUE(usuwanie.at(0).at(0).toBool());
    EXPECT_FALSE(usuwanie.at(1).at(0).toBool());

    u.CheckBox2->click();
    EXPECT_TRUE(raporty.designMode());
    ASSERT_EQ(projekt.size(), 1);
    EXPECT_TRUE(projekt.at(0).at(0).toBool());

    // Yes to the restore question deletes the file and emits the signal once.
    dialogs.queueAnswer(true);
    u.Przywrocdomyslneustawienia1->trigger();
    EXPECT_EQ(domyslne.size(), 1);
    EXPECT_FALSE(QFile::exists(layout));
}

TEST_F(UstawieniaTest, ClosingWithAChangeNotPostedAsksWhetherToSaveIt)
{
    start();
    autoRun();
    Ustawienia->show();
    // The stored street, to compare against after the Cancel and Discard answers.
    const QString ulica = stored(QStringLiteral("Firma"), QStringLiteral("Ulica"));
    // Nothing changed: closed without a word.
    Ustawienia->close();
    EXPECT_FALSE(Ustawienia->isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty());

    struct Przypadek
    {
        Dialogs::SaveChoice odpowiedz;
        bool otwarte;      // the window after the answer
        QString zapisane;  // the stored street
    };
    // Cancel keeps the window open with the typed text unposted, Discard closes it and keeps the
    // stored street, and Save posts the text and closes.
    const Przypadek przypadki[] = {
        {Dialogs::SaveChoice::Cancel, true, ulica},
        {Dialogs::SaveChoice::Discard, false, ulica},
        {Dialogs::SaveChoice::Save, false, QStringLiteral("Polna 7")},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(int(p.odpowiedz));
        Ustawienia->show();
        type(Ustawienia->DBEdit3, QStringLiteral("Polna 7"));
        ASSERT_TRUE(Ustawienia->DaneFirmy->wEdycji());
        dialogs.clearShown();
        dialogs.queueChoice(p.odpowiedz);
        Ustawienia->close();
        ASSERT_EQ(kinds(), QList<ScriptedDialogs::Kind>{ScriptedDialogs::Kind::SaveChanges});
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Zapisać zmiany?"));
        EXPECT_EQ(Ustawienia->isVisible(), p.otwarte);
        EXPECT_EQ(stored(QStringLiteral("Firma"), QStringLiteral("Ulica")), p.zapisane);
        if (p.otwarte) {
            EXPECT_EQ(Ustawienia->DBEdit3->text(), QStringLiteral("Polna 7"));
            // Cancel drops the edit, so the next pass starts from the stored record.
            press(Ustawienia->DBNavigator1, Nawigator::Anuluj);
        } else {
            // Shown again, the boxes hold what is stored.
            Ustawienia->show();
            EXPECT_EQ(Ustawienia->DBEdit3->text(), p.zapisane);
            EXPECT_FALSE(Ustawienia->DaneFirmy->wEdycji());
        }
        Ustawienia->close();
    }

    // A change the post refuses keeps the window, the refusal said.
    Ustawienia->show();
    // An office code missing from the list makes the Save answer fail at the post: the window
    // stays open and the error follows the question.
    type(Ustawienia->DBEdit15, QStringLiteral("9999"));
    dialogs.clearShown();
    dialogs.queueChoice(Dialogs::SaveChoice::Save);
    Ustawienia->close();
    EXPECT_TRUE(Ustawienia->isVisible());
    EXPECT_EQ(kinds(), (QList<ScriptedDialogs::Kind>{ScriptedDialogs::Kind::SaveChanges, ScriptedDialogs::Kind::Error}));
    press(Ustawienia->DBNavigator1, Nawigator::Anuluj);
}

TEST_F(UstawieniaTest, AFullPostalCodeTypedFillsTheCity)
{
    start([this] {
        // Written in the program's single-byte encoding with the header row, then one code and
        // city per line separated by semicolons.
        writeFile(QStringLiteral("BazaKody.csv"),
                  Cp1250::encode(QStringLiteral("PNA;Miejscowość\n30-001;Kraków\n90-001;Łódź\n")));
    });
    autoRun();
    Ustawienia->show();
    const QString miasto = Ustawienia->DBEdit2->text();
    // An unknown or incomplete code leaves the city.
    type(Ustawienia->DBEdit1, QStringLiteral("99-999"));
    EXPECT_EQ(Ustawienia->DBEdit2->text(), miasto);
    type(Ustawienia->DBEdit1, QStringLiteral("90-00"));
    EXPECT_EQ(Ustawienia->DBEdit2->text(), miasto);
    type(Ustawienia->DBEdit1, QStringLiteral("90-001"));
    EXPECT_EQ(Ustawienia->DBEdit2->text(), QStringLiteral("Łódź"));
    press(Ustawienia->DBNavigator1, Nawigator::Zapisz);
    EXPECT_EQ(stored(QStringLiteral("Firma"), QStringLiteral("Miasto")), QStringLiteral("Łódź"));
    EXPECT_EQ(stored(QStringLiteral("Firma"), QStringLiteral("Kod")), QStringLiteral("90-001"));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
}

} // namespace
