// Bad input in every editor that saves (and in the goods picker, which writes invoice
// lines), through its own fields and buttons: apostrophes
// and quotes, 10 000 characters, letters and signs in amounts, empty required texts,
// emoji and other scripts, negative amounts and numbers beyond a column's range. Every
// case ends either in a faithful save (the stored value is the text the field holds) or
// in a Polish message that names the field, with the database untouched.
#include "support/ProgramFixture.h"

#include "EdycjaTabeli.h"
#include "Nawigator.h"
#include "Ustawieniafrm.h"
#include "Kontrahent_Edycjafrm.h"
#include "Query.h"
#include "Magazynfrm.h"
#include "Towar_Edycjafrm.h"
#include "WyborTowarufrm.h"
#include "ZmianaStanuMagfrm.h"
#include "Faktura_Edycja_Towarufrm.h"
#include "Fakturafrm.h"
#include "Listafakturfrm.h"
#include "DataGrid.h"
#include "OknoGl.h"
#include "PodatkowaKsiega_Edycjafrm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Drives each data editor of the program through a table of hostile inputs and checks how each
// input ends. edytor turns the suite parameter into an Edytor: callbacks that open the form on a
// record ready to save and press its save button, the field captions mapped to their widgets and
// columns, and the cases to run. For each case the test reopens the editor, clears the list of
// shown dialogs, snapshots the listed tables, pastes the text through wklej, notes what the field
// then shows, saves and snapshots again. A case meant to save must raise no error dialog and must
// read back the expected text through the editor's query. A refused case must show a message,
// leave the snapshot unchanged and contain the expected part. The forms and the fixture's dialog
// recorder are shared by every case in a run, so the opening callbacks cancel or replace whatever
// the previous case left.
const QString kApostrof = QStringLiteral("O'Brien \"Bis\"");
// Ten thousand copies of one letter, far beyond every column shown here. Some fields cut it, and
// their cases compare against left(n). Other fields refuse it by name.
const QString kDlugi = QString(10000, QChar(u'ż'));
const QString kObce = QStringLiteral("Zażółć 😀 日本 Ελλάδα");
// Six UTF-16 units fit the narrow postal-code and unit-of-measure fields, so those fields are
// tested with other scripts without being cut.
const QString kObceKrotkie = QStringLiteral("Ż😀日Ελ"); // five letters, six UTF-16 units
// Digits come first, so a parser that stops at the first bad character would read 12 and accept
// the value. Each case that uses this text expects a refusal.
const QString kLitery = QStringLiteral("12abc");
const QString kUjemna = QStringLiteral("-5");
// Exponent notation. Every case that uses it expects a refusal, even where a parser would accept
// it as a very large number.
const QString kOgromna = QStringLiteral("1e300");
// Twenty nines, about 1e20, is above the largest signed or unsigned 64-bit integer (about 1.8e19),
// so it overflows any integer conversion.
const QString kDwadziesciaCyfr = QStringLiteral("99999999999999999999");
// Ten thousand nines: a valid digit string that overflows any numeric type and is long enough that
// a message quoting it breaks the 400-character limit the test enforces.
const QString kCyfry = QString(10000, QChar(u'9'));

// One case: what is pasted into a field, and how it must end.
struct Przypadek
{
    // Must equal one Edytor::Pole::nazwa byte for byte after UTF-8 decoding. Otherwise the lookup
    // in the test fails its ASSERT_NE.
    const char *pole; // the field, by its caption in the window
    QString wpis;
    // Zapis cases are judged by the stored value. Odmowa cases are judged by the dialogs and the
    // unchanged snapshot.
    enum { Zapis, Odmowa } wynik;
    // Zapis: the value read back (the pasted text when empty); Odmowa: a part of the
    // message, found whatever the letter case.
    QString oczekiwane;
};

// An editor: how it opens on a record ready to save, its fields, its save, the tables a
// save touches and how the stored value of a field's column is read back.
struct Edytor
{
    // Called once before every case, so it also has to drop whatever the previous case left open
    // or half-edited.
    std::function<void()> otworz;
    std::function<void()> zapisz;
    // Snapshotted before and after a refused save. Any difference in these tables fails the case.
    QStringList tabele;
    // The column name is put inside double quotes, which lets names such as E-mail, with a hyphen,
    // work as identifiers.
    QString odczyt; // %1: the column
    struct Pole
    {
        const char *nazwa;
        // A callback rather than a pointer, so the widget is fetched after otworz has run.
        std::function<QWidget *()> widzet;
        // Substituted into odczyt to read the stored value back.
        QString kolumna;
    };
    QList<Pole> pola;
    QList<Przypadek> przypadki;
};

// The texts a user sees must not be those of the engine or the programmer.
bool surowy(const QString &tekst)
{
    // Each word is matched case-insensitively anywhere in the text. For example, "CHECK constraint
    // failed" matches three of them, and one match is enough to return true.
    for (const char *s : {"constraint", "failed", "CHECK", "SQL", "syntax", "error", "no such",
                          "datatype", "cannot", "dlugosc_", "zakres_"})
        if (tekst.contains(QLatin1String(s), Qt::CaseInsensitive))
            return true;
    return false;
}

// The parameter is the editor's name, which edytor maps to its setup and cases.
class ZleDaneTest : public ProgramFixture, public ::testing::WithParamInterface<const char *>
{
protected:
    // Seeds goods row 1 and a stock of 5 for it. The stock editor reads that row back by ID_Towaru
    // = 1, and the goods picker and stock window select row 0 of their grids.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The seeding is passed to start, and autoRun follows only after it.
        start([this] {
            execOnDatabase(QStringLiteral(
                "INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto) "
                "VALUES (1, 'Śruba', 'Towar', 'szt.', 23, 10);"
                "INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (1, 5)"));
        });
        autoRun();
    }
    Database &db() { return AOknoGl->ADOConnection1; }

    // Writes every row of each table in rowid order, each column's text followed by '|' and each
    // row by a newline, with tables one after another. Two dumps differ if any row was inserted,
    // deleted or changed.
    QString zrzut(const QStringList &tabele)
    {
        QString out;
        for (const QString &t : tabele) {
            Query q(&db());
            // The table name is placed straight into the SQL. Only fixed names from edytor reach
            // this line.
            q.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t));
            q.open();
            for (; !q.eof(); q.next()) {
                for (int c = 0; c < q.columnCount(); ++c)
                    out += Field::text(q.value(q.recNo(), c)) + QLatin1Char('|');
                out += QLatin1Char('\n');
            }
        }
        return out;
    }
    // Returns the text of the first column of the first row. When there is no row it returns the
    // marker text instead of reading row 0, so a missing save shows up as an ordinary mismatch.
    QString odczytaj(const QString &sql)
    {
        Query q(&db());
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? QStringLiteral("<brak wiersza>") : Field::text(q.value(0, 0));
    }

    static void aktywne(QWidget *okno)
    {
        okno->activateWindow();
        // Keyboard focus and the Tab key press in wklej act only on an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(okno));
    }
    // Pasting over the whole text of a field, then leaving it with Tab.
    static void wklej(QWidget *pole, const QString &tekst)
    {
        aktywne(pole->window());
        // Focus is set before any editing so that the Tab at the end leaves this field and not
        // another.
        pole->setFocus(Qt::MouseFocusReason);
        // An editable combo is filled through its line edit, while tekstPola still reads it
        // through currentText.
        if (auto *c = qobject_cast<QComboBox *>(pole))
            pole = c->lineEdit();
        if (auto *e = qobject_cast<QLineEdit *>(pole)) {
            // Select, delete and insert goes through QLineEdit's own editing, so its maximum
            // length and validator apply as they would to a paste. That is why some long texts are
            // expected back cut to left(n).
            e->selectAll();
            e->del();
            e->insert(tekst);
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(pole)) {
            m->selectAll();
            // textCursor returns a cursor on the same document, so the selection made just above
            // is removed from the field itself.
            m->textCursor().removeSelectedText();
            m->insertPlainText(tekst);
        } else if (auto *g = qobject_cast<EdycjaTabeli *>(pole)) {
            // The grid takes text through its own entry method, and the Tab step is skipped for
            // it.
            g->wpisz(tekst);
            return;
        }
        // Tab goes to whichever widget has focus now, so the form's leave-field handling runs
        // before the save is pressed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Returns an empty string for any other widget, such as the grid. The test skips the
    // shown-text check for grids.
    static QString tekstPola(QWidget *pole)
    {
        if (auto *c = qobject_cast<QComboBox *>(pole))
            return c->currentText();
        if (auto *e = qobject_cast<QLineEdit *>(pole))
            return e->text();
        if (auto *m = qobject_cast<QPlainTextEdit *>(pole))
            return m->toPlainText();
        return QString();
    }

    Edytor edytor(const QString &nazwa);
};

// A name with no branch returns an Edytor with no cases, which the test rejects with ASSERT_FALSE.
Edytor ZleDaneTest::edytor(const QString &nazwa)
{
    using P = Przypadek;
    Edytor e;
    if (nazwa == QLatin1String("Kontrahent")) {
        TKontrahent_Edycja *k = Kontrahent_Edycja;
        e.otworz = [k] {
            // Opens in add mode, then fills each other field the form needs with valid text, so
            // only the pasted field can decide the outcome.
            k->Wyswietl_kontrahenta(0, TKontrahent_Edycja::Tryb::Dodawanie, TKontrahent_Edycja::Okno::Kontrahenci);
            k->Memo1->setPlainText(QStringLiteral("Hurtownia"));
            k->Edit1->setText(QStringLiteral("526-104-08-28"));
            k->Edit2->setText(QStringLiteral("00-950"));
            k->Edit3->setText(QStringLiteral("Warszawa"));
            k->Edit4->setText(QStringLiteral("Długa 1"));
        };
        e.zapisz = [k] { k->Button1->click(); };
        e.tabele = {QStringLiteral("Kontraheci")};
        // The newest contractor row, which is the one this add just saved. The table name is used
        // as it stands.
        e.odczyt = QStringLiteral("SELECT \"%1\" FROM Kontraheci ORDER BY ID_Kontrahenta DESC LIMIT 1");
        e.pola = {{"Nazwa", [k] { return k->Memo1; }, QStringLiteral("Nazwa")},
                  {"NIP", [k] { return k->Edit1; }, QStringLiteral("NIP")},
                  {"Kod", [k] { return k->Edit2; }, QStringLiteral("Kod")},
                  {"Miasto", [k] { return k->Edit3; }, QStringLiteral("Miasto")},
                  {"Ulica", [k] { return k->Edit4; }, QStringLiteral("Ulica")}};
        // The text cases check the value stored for a real character count. For example, the
        // apostrophe text cut to 10 for the postal code is O'Brien "B: seven letters and the
        // apostrophe, a space, the quote and B.
        e.przypadki = {
            {"Nazwa", kApostrof, P::Zapis, {}},
            {"Nazwa", kDlugi, P::Zapis, {}},
            {"Nazwa", kObce, P::Zapis, {}},
            {"Nazwa", QString(), P::Odmowa, QStringLiteral("nazwę Kontrahenta")},
            {"NIP", kApostrof, P::Zapis, {}},
            {"NIP", QString(), P::Odmowa, QStringLiteral("(NIP)")},
            // The boxes take at most what their columns hold (NIP 15, postal code 10, city
            // 50, street 60), as the goods editor's do.
            {"NIP", kDlugi, P::Zapis, kDlugi.left(15)},
            {"NIP", kObce, P::Zapis, kObce.left(15)},
            {"Kod", kObceKrotkie, P::Zapis, {}},
            {"Kod", kApostrof, P::Zapis, kApostrof.left(10)},
            {"Miasto", kApostrof, P::Zapis, {}},
            {"Miasto", kObce, P::Zapis, {}},
            {"Miasto", kDlugi, P::Zapis, kDlugi.left(50)},
            {"Ulica", kApostrof, P::Zapis, {}},
            {"Ulica", kDlugi, P::Zapis, kDlugi.left(60)},
        };
    } else if (nazwa == QLatin1String("Towar")) {
        TTowar_Edycja *t = Towar_Edycja;
        e.otworz = [t] {
            // A new record: a name and a net amount are set, and the computation is run from the
            // net amount before any field is pasted.
            t->Wyswietl_towar(0, TTowar_Edycja::Tryb::Dodawanie, TTowar_Edycja::Okno::Towary);
            t->Edit2->setText(QStringLiteral("Wkręt"));
            t->Edit4->setText(QStringLiteral("10"));
            t->Oblicz_kwoty_z_netto();
        };
        e.zapisz = [t] { t->Button1->click(); };
        // Both tables are snapshotted, so a refused goods save must leave the stock table
        // unchanged as well.
        e.tabele = {QStringLiteral("Towary"), QStringLiteral("Magazyn")};
        e.odczyt = QStringLiteral("SELECT \"%1\" FROM Towary ORDER BY ID_Towaru DESC LIMIT 1");
        e.pola = {{"Nazwa", [t] { return t->Edit2; }, QStringLiteral("Nazwa")},
                  {"PKWiU", [t] { return t->Edit3; }, QStringLiteral("PKWiU")},
                  {"Wartość Netto", [t] { return t->Edit4; }, QStringLiteral("Netto")},
                  {"Wartość Brutto", [t] { return t->Edit5; }, QStringLiteral("Brutto")}};
        // Amounts typed with a decimal comma are expected back exactly as typed. In the PKWiU
        // case, fourteen digits plus an emoji make 16 UTF-16 units, so a limit of 15 falls inside
        // the emoji's pair.
        e.przypadki = {
            {"Nazwa", kApostrof, P::Zapis, {}},
            {"Nazwa", kObce, P::Zapis, {}},
            // The field takes at most the 200 characters of its column.
            {"Nazwa", kDlugi, P::Zapis, kDlugi.left(200)},
            {"Nazwa", QString(), P::Odmowa, QStringLiteral("nazwę Towaru")},
            {"PKWiU", kApostrof, P::Zapis, {}},
            {"PKWiU", kDlugi, P::Zapis, kDlugi.left(15)},
            // Cut at 15 where an emoji's two halves would part: the whole letter stays out.
            {"PKWiU", QStringLiteral("12345678901234😀"), P::Zapis, QStringLiteral("12345678901234")},
            {"Wartość Netto", QStringLiteral("12,5"), P::Zapis, QStringLiteral("12,5")},
            {"Wartość Netto", QString(), P::Odmowa, QStringLiteral("wartość netto")},
            {"Wartość Netto", kLitery, P::Odmowa, QStringLiteral("\"Wartość Netto\"")},
            {"Wartość Netto", kUjemna, P::Odmowa, QStringLiteral("\"Wartość Netto\"")},
            {"Wartość Netto", kOgromna, P::Odmowa, QStringLiteral("\"Wartość Netto\"")},
            {"Wartość Netto", kDwadziesciaCyfr, P::Odmowa, QStringLiteral("\"Wartość Netto\"")},
            {"Wartość Netto", kCyfry, P::Odmowa, QStringLiteral("\"Wartość Netto\"")},
            {"Wartość Netto", kApostrof, P::Odmowa, QStringLiteral("\"Wartość Netto\"")},
            {"Wartość Brutto", kLitery, P::Odmowa, QStringLiteral("\"Wartość Brutto\"")},
            {"Wartość Brutto", kUjemna, P::Odmowa, QStringLiteral("\"Wartość Brutto\"")},
            {"Wartość Brutto", kOgromna, P::Odmowa, QStringLiteral("\"Wartość Brutto\"")},
        };
    } else if (nazwa == QLatin1String("Faktura")) {
        TFaktura *f = Faktura;
        TListaFaktur *l = ListaFaktur;
        // Each case a purchase of its own number: the database keeps one purchase of a
        // seller and number.
        auto numer = std::make_shared<int>(0);
        e.otworz = [f, l, numer] {
            // Each case starts a fresh purchase invoice and fills its seller, number and place
            // before the pasted field is touched.
            l->nowaFakturaZakupu();
            f->wpiszSprzedajacego({QStringLiteral("Hurtownia"), QStringLiteral("00-950 Warszawa"),
                                   QStringLiteral("Długa 1"), QStringLiteral("5261040828")});
            f->Edit8->setText(QStringLiteral("H/%1").arg(++*numer));
            f->Edit9->setText(QStringLiteral("Kraków"));
            // In euro, so the rate is read (a purchase may wait for its table and date).
            f->ComboWaluta->setEditText(QStringLiteral("EUR"));
        };
        e.zapisz = [f] { f->BitBtn2->click(); };
        // A refused invoice save must leave all four tables as they were, including Firma.
        e.tabele = {QStringLiteral("Faktury"), QStringLiteral("Faktury_Detale"),
                    QStringLiteral("Magazyn"), QStringLiteral("Firma")};
        e.odczyt = QStringLiteral("SELECT \"%1\" FROM Faktury ORDER BY ID_Faktury DESC LIMIT 1");
        e.pola = {{"Numer faktury", [f] { return f->Edit8; }, QStringLiteral("Numer_faktury")},
                  {"Miejsce wystawienia", [f] { return f->Edit9; }, QStringLiteral("Miejsce_wystawienia")},
                  {"Kurs średni NBP (zł)", [f] { return f->EditKurs; }, QStringLiteral("Kurs")}};
        // The capitals case shows the effect on a worked string: O'Brien "Bis" is stored as
        // O'BRIEN "BIS". A long number is cut to 256 upper-case letters rather than refused. The
        // rate is expected back with a point even though it is typed with a comma, and zero is
        // refused like a negative rate.
        e.przypadki = {
            // The number shows in capitals as it is typed; its field holds 20 characters.
            {"Numer faktury", kApostrof, P::Zapis, QStringLiteral("O'BRIEN \"BIS\"")},
            {"Numer faktury", kObce, P::Zapis, QStringLiteral("ZAŻÓŁĆ 😀 日本 ΕΛΛΆΔΑ")},
            // An invoice number holds what FA(3) allows (256 characters).
            {"Numer faktury", kDlugi, P::Zapis, QString(256, QChar(u'Ż'))},
            {"Numer faktury", QString(), P::Odmowa, QStringLiteral("Brak numeru Faktury")},
            {"Miejsce wystawienia", kApostrof, P::Zapis, {}},
            {"Miejsce wystawienia", kObce, P::Zapis, {}},
            {"Miejsce wystawienia", kDlugi, P::Zapis, kDlugi.left(256)},
            {"Miejsce wystawienia", QString(), P::Odmowa, QStringLiteral("miejsca sprzedaży")},
            // The rate is kept as its exact text with a point; anything but a positive number
            // of at most six decimals is refused by name.
            {"Kurs średni NBP (zł)", QStringLiteral("4,2512"), P::Zapis, QStringLiteral("4.2512")},
            {"Kurs średni NBP (zł)", kLitery, P::Odmowa, QStringLiteral("Kurs waluty")},
            {"Kurs średni NBP (zł)", kUjemna, P::Odmowa, QStringLiteral("Kurs waluty")},
            {"Kurs średni NBP (zł)", kOgromna, P::Odmowa, QStringLiteral("Kurs waluty")},
            {"Kurs średni NBP (zł)", kDwadziesciaCyfr, P::Odmowa, QStringLiteral("Kurs waluty")},
            {"Kurs średni NBP (zł)", QStringLiteral("0"), P::Odmowa, QStringLiteral("Kurs waluty")},
        };
    } else if (nazwa == QLatin1String("Pozycja") || nazwa == QLatin1String("PozycjaRecznie")) {
        const bool recznie = nazwa == QLatin1String("PozycjaRecznie");
        TFaktura *f = Faktura;
        TListaFaktur *l = ListaFaktur;
        TFaktura_Edycja_Towaru *p = Faktura_Edycja_Towaru;
        Database *baza = &db();
        // Gives the new invoice exactly one known line, 3 at 10 net with 23 VAT making 30, then
        // refreshes the grid, selects row 0 and starts the line-editing action. The manual variant
        // also clicks the check box.
        e.otworz = [f, l, p, baza, recznie] {
            // One line in the new invoice's draft.
            l->nowaFakturaZakupu();
            Query q(baza);
            // Any lines the draft already holds are deleted first, so that row 0 is surely the
            // inserted line.
            q.setSql(QStringLiteral("DELETE FROM Faktury_Detale WHERE ID_Faktury = ?"));
            q.bind(f->kluczPozycji());
            q.exec();
            q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Cena_jednostkowa, "
                                    "Ilosc, VAT, Wartosc_Netto) VALUES (?, 'Śruba', 10, 3, 23, 30)"));
            q.bind(f->kluczPozycji());
            q.exec();
            f->odswiezPozycje();
            f->DBGrid1->setCurrentRecord(0);
            f->Poprawpozycjfaktury1->trigger();
            if (recznie)
                p->CheckBox1->click();
        };
        // A pointer to the fixture's dialog recorder, taken so that the save lambda can reach it.
        ScriptedDialogs *d = &dialogs;
        e.zapisz = [p, d] {
            // An answer of yes is queued before the click for a question the save may ask. The
            // test ignores Question dialogs when it judges the messages.
            d->queueAnswer(true);
            p->Button1->click();
        };
        e.tabele = {QStringLiteral("Faktury_Detale")};
        e.odczyt = QStringLiteral("SELECT \"%1\" FROM Faktury_Detale ORDER BY ID_Detalu DESC LIMIT 1");
        e.pola = {{"Ilość", [p] { return p->Edit1; }, QStringLiteral("Ilosc")},
                  {"Cena netto", [p] { return p->Edit2; }, QStringLiteral("Cena_jednostkowa")},
                  {"Stawka VAT", [p] { return p->ComboBox1; }, QStringLiteral("VAT")},
                  {"Wartość brutto", [p] { return p->Edit7; }, QStringLiteral("Wartosc_Brutto")}};
        // The manual variant tests only the gross amount. The other variant tests quantity, net
        // price and VAT rate, where 40000,5 is saved but 1000000000 and a seventh decimal place
        // are refused.
        if (recznie) {
            e.przypadki = {
                {"Wartość brutto", QStringLiteral("40,5"), P::Zapis, QStringLiteral("40,5")},
                {"Wartość brutto", kLitery, P::Odmowa, QStringLiteral("\"Wartość brutto\"")},
                {"Wartość brutto", QString(), P::Odmowa, QStringLiteral("\"Wartość brutto\"")},
                {"Wartość brutto", kUjemna, P::Odmowa, QStringLiteral("\"Wartość brutto\"")},
                {"Wartość brutto", kOgromna, P::Odmowa, QStringLiteral("\"Wartość brutto\"")},
            };
        } else {
            e.przypadki = {
                {"Ilość", QStringLiteral("7"), P::Zapis, {}},
                {"Ilość", kLitery, P::Odmowa, QStringLiteral("\"Ilość\"")},
                {"Ilość", QString(), P::Odmowa, QStringLiteral("\"Ilość\"")},
                {"Ilość", kUjemna, P::Odmowa, QStringLiteral("\"Ilość\"")},
                {"Ilość", QStringLiteral("40000,5"), P::Zapis, QStringLiteral("40000,5")},
                {"Ilość", QStringLiteral("1000000000"), P::Odmowa, QStringLiteral("\"Ilość\"")},
                {"Ilość", QStringLiteral("1,1234567"), P::Odmowa, QStringLiteral("\"Ilość\"")},
                {"Ilość", kDwadziesciaCyfr, P::Odmowa, QStringLiteral("\"Ilość\"")},
                {"Ilość", kCyfry, P::Odmowa, QStringLiteral("\"Ilość\"")},
                {"Cena netto", QStringLiteral("12,5"), P::Zapis, QStringLiteral("12,5")},
                {"Cena netto", kLitery, P::Odmowa, QStringLiteral("\"Cena netto\"")},
                {"Cena netto", QString(), P::Odmowa, QStringLiteral("\"Cena netto\"")},
                {"Cena netto", kUjemna, P::Odmowa, QStringLiteral("\"Cena netto\"")},
                {"Cena netto", kOgromna, P::Odmowa, QStringLiteral("\"Cena netto\"")},
                {"Cena netto", kDwadziesciaCyfr, P::Odmowa, QStringLiteral("\"Cena netto\"")},
                {"Cena netto", kObce, P::Odmowa, QStringLiteral("\"Cena netto\"")},
                {"Stawka VAT", QStringLiteral("8"), P::Zapis, {}},
                {"Stawka VAT", kLitery, P::Odmowa, QStringLiteral("\"Stawka VAT\"")},
                {"Stawka VAT", QString(), P::Odmowa, QStringLiteral("\"Stawka VAT\"")},
                {"Stawka VAT", kUjemna, P::Odmowa, QStringLiteral("\"Stawka VAT\"")},
                {"Stawka VAT", kDwadziesciaCyfr, P::Odmowa, QStringLiteral("\"Stawka VAT\"")},
            };
        }
    } else if (nazwa == QLatin1String("WyborTowaru")) {
        // The goods picker writes the first line of an invoice.
        TFaktura *f = Faktura;
        TListaFaktur *l = ListaFaktur;
        TWyborTowaru *w = WyborTowaru;
        // Starts a purchase, opens the picker with BitBtn1, empties Edit1 and presses Button1,
        // then makes grid row 0 current. Quantity 1 and price 10,00 are filled so that only the
        // pasted field can fail.
        e.otworz = [f, l, w] {
            l->nowaFakturaZakupu();
            f->BitBtn1->click();
            w->Edit1->clear();
            w->Button1->click();
            w->DBGrid1->setCurrentRecord(0);
            w->Edit3->setText(QStringLiteral("1"));
            w->Edit2->setText(QStringLiteral("10,00"));
        };
        e.zapisz = [w] { w->Button2->click(); };
        e.tabele = {QStringLiteral("Faktury_Detale")};
        e.odczyt = QStringLiteral("SELECT \"%1\" FROM Faktury_Detale ORDER BY ID_Detalu DESC LIMIT 1");
        e.pola = {{"Wybierz ilość", [w] { return w->Edit3; }, QStringLiteral("Ilosc")},
                  {"Cena zakupu netto", [w] { return w->Edit2; }, QStringLiteral("Cena_jednostkowa")}};
        // The messages for these fields are expected to quote the field caption inside double
        // quotes.
        const QString ilosc = QStringLiteral("\"Wybierz ilość\"");
        const QString cena = QStringLiteral("\"Cena zakupu netto\"");
        e.przypadki = {
            {"Wybierz ilość", QStringLiteral("7"), P::Zapis, {}},
            {"Wybierz ilość", kLitery, P::Odmowa, ilosc},
            {"Wybierz ilość", QString(), P::Odmowa, ilosc},
            {"Wybierz ilość", kUjemna, P::Odmowa, ilosc},
            {"Wybierz ilość", QStringLiteral("40000,5"), P::Zapis, QStringLiteral("40000,5")},
            {"Wybierz ilość", QStringLiteral("1000000000"), P::Odmowa, ilosc},
            {"Wybierz ilość", QStringLiteral("1,1234567"), P::Odmowa, ilosc},
            {"Wybierz ilość", kCyfry, P::Odmowa, ilosc},
            {"Cena zakupu netto", QStringLiteral("12,5"), P::Zapis, QStringLiteral("12,5")},
            {"Cena zakupu netto", kLitery, P::Odmowa, cena},
            {"Cena zakupu netto", QString(), P::Odmowa, cena},
            {"Cena zakupu netto", kUjemna, P::Odmowa, cena},
            {"Cena zakupu netto", kOgromna, P::Odmowa, cena},
            {"Cena zakupu netto", kDwadziesciaCyfr, P::Odmowa, cena},
            {"Cena zakupu netto", kApostrof, P::Odmowa, cena},
            {"Cena zakupu netto", kObce, P::Odmowa, cena},
        };
    } else if (nazwa == QLatin1String("WpisKsiegi")) {
        TPodatkowaKsiega_Edycja *k = PodatkowaKsiega_Edycja;
        e.otworz = [k] {
            // Opens an add entry with a date, document number, name, address and category already
            // filled.
            k->Uruchom_wpis(0, TPodatkowaKsiega_Edycja::Tryb::Dodawanie);
            k->Edit1->setText(QStringLiteral("2024-03-15"));
            k->Edit2->setText(QStringLiteral("FV/1/2024"));
            k->Memo1->setPlainText(QStringLiteral("Hurtownia"));
            k->Edit3->setText(QStringLiteral("Kraków"));
            k->ComboBox1->setCurrentText(QStringLiteral("Koszty inne"));
        };
        e.zapisz = [k] { k->Button2->click(); };
        e.tabele = {QStringLiteral("Ksiega_podatkowa")};
        e.odczyt = QStringLiteral("SELECT \"%1\" FROM Ksiega_podatkowa ORDER BY ID_Ksiegi DESC LIMIT 1");
        e.pola = {{"Numer dowodu księgowego", [k] { return k->Edit2; }, QStringLiteral("Numer")},
                  {"Imię i nazwisko (firma)", [k] { return k->Memo1; }, QStringLiteral("Nazwa")},
                  {"Adres", [k] { return k->Edit3; }, QStringLiteral("Adres")},
                  {"wartość sprzedanych towarów i usług", [k] { return k->Edit4; },
                   QStringLiteral("Przychod_wartosc")},
                  {"pozostałe wydatki", [k] { return k->Edit10; }, QStringLiteral("Pozostale")}};
        // Empty required texts in this editor get this shared message instead of one naming the
        // field. Texts that are too long are refused by name here rather than cut as in the
        // contractor editor.
        const QString brak = QStringLiteral("Nie wypełniono podstawowych danych");
        const QString przychod = QStringLiteral("\"wartość sprzedanych towarów i usług\"");
        e.przypadki = {
            {"Numer dowodu księgowego", kApostrof, P::Zapis, {}},
            {"Numer dowodu księgowego", kObce, P::Zapis, {}},
            {"Numer dowodu księgowego", kDlugi, P::Odmowa, QStringLiteral("\"Numer dowodu księgowego\"")},
            {"Numer dowodu księgowego", QString(), P::Odmowa, brak},
            {"Imię i nazwisko (firma)", kApostrof, P::Zapis, {}},
            {"Imię i nazwisko (firma)", kObce, P::Zapis, {}},
            {"Imię i nazwisko (firma)", kDlugi, P::Odmowa, QStringLiteral("\"Imię i nazwisko (firma)\"")},
            {"Imię i nazwisko (firma)", QString(), P::Odmowa, brak},
            {"Adres", kApostrof, P::Zapis, {}},
            {"Adres", kObce, P::Zapis, {}},
            {"Adres", kDlugi, P::Odmowa, QStringLiteral("\"Adres\"")},
            {"Adres", QString(), P::Odmowa, brak},
            {"wartość sprzedanych towarów i usług", QStringLiteral("1234,5"), P::Zapis, QStringLiteral("1234,5")},
            {"wartość sprzedanych towarów i usług", kLitery, P::Odmowa, przychod},
            {"wartość sprzedanych towarów i usług", QString(), P::Odmowa, przychod},
            {"wartość sprzedanych towarów i usług", kUjemna, P::Odmowa, przychod},
            {"wartość sprzedanych towarów i usług", kOgromna, P::Odmowa, przychod},
            {"wartość sprzedanych towarów i usług", kDwadziesciaCyfr, P::Odmowa, przychod},
            {"wartość sprzedanych towarów i usług", kCyfry, P::Odmowa, przychod},
            // "razem wydatki" is added up, never typed.
            {"pozostałe wydatki", QStringLiteral("123,45"), P::Zapis, {}},
            {"pozostałe wydatki", kLitery, P::Odmowa, QStringLiteral("\"pozostałe wydatki\"")},
        };
    } else if (nazwa == QLatin1String("Firma") || nazwa == QLatin1String("Pracownik")) {
        TUstawienia *u = Ustawienia;
        const bool firma = nazwa == QLatin1String("Firma");
        // Shows the settings window and cancels pending edits on both the record's navigator and
        // DBNavigator5. The numbering editor saves through DBNavigator5 into the same Firma table.
        e.otworz = [u, firma] {
            u->show();
            // What a refused post left in editing is dropped.
            (firma ? u->DBNavigator1 : u->DBNavigator2)->przycisk(Nawigator::Anuluj)->click();
            u->DBNavigator5->przycisk(Nawigator::Anuluj)->click();
        };
        e.zapisz = [u, firma] {
            (firma ? u->DBNavigator1 : u->DBNavigator2)->przycisk(Nawigator::Zapisz)->click();
        };
        e.tabele = {firma ? QStringLiteral("Firma") : QStringLiteral("Pracownicy")};
        // No WHERE or ORDER BY is used: the value read is from the first row the query returns.
        e.odczyt = firma ? QStringLiteral("SELECT \"%1\" FROM Firma")
                         : QStringLiteral("SELECT \"%1\" FROM Pracownicy");
        if (firma) {
            e.pola = {{"Nazwa firmy", [u] { return u->DBMemo1; }, QStringLiteral("Nazwa")},
                      {"Kod pocztowy", [u] { return u->DBEdit1; }, QStringLiteral("Kod")},
                      {"Miasto", [u] { return u->DBEdit2; }, QStringLiteral("Miasto")},
                      {"Ulica", [u] { return u->DBEdit3; }, QStringLiteral("Ulica")},
                      {"NIP", [u] { return u->DBEdit4; }, QStringLiteral("NIP")},
                      {"Regon", [u] { return u->DBEdit5; }, QStringLiteral("Regon")},
                      {"Nazwa Banku", [u] { return u->DBEdit6; }, QStringLiteral("Nazwa_banku")},
                      {"Numer konta bankowego", [u] { return u->DBEdit7; }, QStringLiteral("Numer_konta")},
                      {"Telefon", [u] { return u->DBEdit8; }, QStringLiteral("Telefon")},
                      {"Adres poczty e-mail", [u] { return u->DBEdit9; }, QStringLiteral("E-mail")},
                      {"Strona WWW", [u] { return u->DBEdit10; }, QStringLiteral("Stwona_www")}};
            // Unlike the contractor editor, where long texts are cut, these fields refuse long
            // text by name. The postal code here refuses the apostrophe text instead of cutting it
            // to 10.
            e.przypadki = {
                {"Nazwa firmy", kApostrof, P::Zapis, {}},
                {"Nazwa firmy", kDlugi, P::Zapis, {}},
                {"Nazwa firmy", kObce, P::Zapis, {}},
                {"Kod pocztowy", kObceKrotkie, P::Zapis, {}},
                {"Kod pocztowy", kApostrof, P::Odmowa, QStringLiteral("\"Kod pocztowy\"")},
                {"Miasto", kApostrof, P::Zapis, {}},
                {"Miasto", kDlugi, P::Odmowa, QStringLiteral("\"Miasto\"")},
                {"Ulica", kObce, P::Zapis, {}},
                {"Ulica", kDlugi, P::Odmowa, QStringLiteral("\"Ulica\"")},
                {"NIP", kApostrof, P::Zapis, {}},
                {"NIP", kDlugi, P::Odmowa, QStringLiteral("\"NIP\"")},
                {"Regon", kDlugi, P::Odmowa, QStringLiteral("\"Regon\"")},
                {"Nazwa Banku", kObce, P::Zapis, {}},
                {"Nazwa Banku", kDlugi, P::Odmowa, QStringLiteral("\"Nazwa Banku\"")},
                {"Numer konta bankowego", kDlugi, P::Odmowa, QStringLiteral("\"Numer konta bankowego\"")},
                {"Telefon", kObce, P::Zapis, {}},
                {"Telefon", kDlugi, P::Odmowa, QStringLiteral("\"Telefon\"")},
                {"Adres poczty e-mail", kApostrof, P::Zapis, {}},
                {"Adres poczty e-mail", kDlugi, P::Odmowa, QStringLiteral("\"Adres poczty e-mail\"")},
                {"Strona WWW", kDlugi, P::Odmowa, QStringLiteral("\"Strona WWW\"")},
            };
        } else {
            e.pola = {{"Nazwisko pracownika", [u] { return u->DBEdit11; }, QStringLiteral("Nazwisko")},
                      {"Imię pracownika", [u] { return u->DBEdit12; }, QStringLiteral("Imie")}};
            e.przypadki = {
                {"Nazwisko pracownika", kApostrof, P::Zapis, {}},
                {"Nazwisko pracownika", kObce, P::Zapis, {}},
                {"Nazwisko pracownika", kDlugi, P::Odmowa, QStringLiteral("\"Nazwisko pracownika\"")},
                {"Imię pracownika", kObce, P::Zapis, {}},
                {"Imię pracownika", kDlugi, P::Odmowa, QStringLiteral("\"Imię pracownika\"")},
            };
        }
    } else if (nazwa == QLatin1String("Numeracja")) {
        TUstawienia *u = Ustawienia;
        // Any edit left pending by an earlier case is cancelled before the next paste.
        e.otworz = [u] {
            u->show();
            u->DBNavigator5->przycisk(Nawigator::Anuluj)->click();
        };
        e.zapisz = [u] { u->DBNavigator5->przycisk(Nawigator::Zapisz)->click(); };
        e.tabele = {QStringLiteral("Firma")};
        e.odczyt = QStringLiteral("SELECT \"%1\" FROM Firma");
        e.pola = {{"Format numeracji", [u] { return u->DBEdit13; }, QStringLiteral("Format_Numeru")},
                  {"Ostatni Numer Faktury", [u] { return u->DBEdit14; },
                   QStringLiteral("Ostatni_Numer_Faktury")}};
        // Only the last-number field has numeric cases. Twenty digits and a negative number are
        // refused there, and 41 is saved as typed.
        e.przypadki = {
            // Typed letters become capitals.
            {"Format numeracji", kApostrof, P::Zapis, QStringLiteral("O'BRIEN \"BIS\"")},
            {"Format numeracji", kDlugi, P::Odmowa, QStringLiteral("wzór numeracji")},
            {"Ostatni Numer Faktury", QStringLiteral("41"), P::Zapis, {}},
            {"Ostatni Numer Faktury", kLitery, P::Odmowa, QStringLiteral("\"Ostatni Numer Faktury\"")},
            {"Ostatni Numer Faktury", QString(), P::Odmowa, QStringLiteral("\"Ostatni Numer Faktury\"")},
            {"Ostatni Numer Faktury", kUjemna, P::Odmowa, QStringLiteral("\"Ostatni Numer Faktury\"")},
            {"Ostatni Numer Faktury", kDwadziesciaCyfr, P::Odmowa, QStringLiteral("\"Ostatni Numer Faktury\"")},
        };
    } else if (nazwa == QLatin1String("Jednostki") || nazwa == QLatin1String("Stawki")) {
        TUstawienia *u = Ustawienia;
        const bool jednostki = nazwa == QLatin1String("Jednostki");
        // The two grid editors differ only in which grid, navigator, table and column they use.
        EdycjaTabeli *g = jednostki ? u->DBGrid1 : u->DBGrid2;
        Nawigator *n = jednostki ? u->DBNavigator3 : u->DBNavigator4;
        e.otworz = [u, g, n] {
            u->show();
            // An unsaved row left by the previous case is cancelled before the insert button
            // starts a new row for the paste.
            g->anuluj();
            n->przycisk(Nawigator::Wstaw)->click();
        };
        e.zapisz = [n] { n->przycisk(Nawigator::Zapisz)->click(); };
        e.tabele = {jednostki ? QStringLiteral("Miary") : QStringLiteral("Stawki")};
        // The newest row by rowid is the one the insert just saved.
        e.odczyt = jednostki ? QStringLiteral("SELECT \"%1\" FROM Miary ORDER BY rowid DESC LIMIT 1")
                             : QStringLiteral("SELECT \"%1\" FROM Stawki ORDER BY rowid DESC LIMIT 1");
        if (jednostki) {
            // The grid itself is the field, so the paste goes through its own entry path and no
            // shown text is compared.
            e.pola = {{"Jednostka miary", [g] { return g; }, QStringLiteral("Nazwa")}};
            e.przypadki = {
                {"Jednostka miary", QStringLiteral("m³"), P::Zapis, {}},
                {"Jednostka miary", kObceKrotkie, P::Zapis, {}},
                {"Jednostka miary", kApostrof, P::Odmowa, QStringLiteral("\"Jednostka miary\"")},
                {"Jednostka miary", kDlugi, P::Odmowa, QStringLiteral("\"Jednostka miary\"")},
                {"Jednostka miary", QString(), P::Odmowa, QStringLiteral("\"Jednostka miary\"")},
            };
        } else {
            e.pola = {{"Stawka VAT", [g] { return g; }, QStringLiteral("Stawka")}};
            e.przypadki = {
                {"Stawka VAT", QStringLiteral("12"), P::Zapis, {}},
                {"Stawka VAT", kLitery, P::Odmowa, QStringLiteral("\"Stawka VAT\"")},
                {"Stawka VAT", QString(), P::Odmowa, QStringLiteral("\"Stawka VAT\"")},
                {"Stawka VAT", kUjemna, P::Odmowa, QStringLiteral("\"Stawka VAT\"")},
                {"Stawka VAT", kDwadziesciaCyfr, P::Odmowa, QStringLiteral("\"Stawka VAT\"")},
            };
        }
    } else if (nazwa == QLatin1String("StanMagazynu")) {
        TMagazyn *m = Magazyn;
        TZmianaStanuMag *z = ZmianaStanuMag;
        // Selects grid row 0, the seeded item, and starts the stock change handler, whose dialog
        // holds the field and the save button.
        e.otworz = [m] {
            m->show();
            m->DBGrid1->setCurrentRecord(0);
            m->Zmiestanmagazynowy1Click();
        };
        e.zapisz = [z] { z->Button1->click(); };
        e.tabele = {QStringLiteral("Magazyn")};
        // Reads the seeded item's stock by its ID, so a refused case can be compared against the
        // starting value of 5.
        e.odczyt = QStringLiteral("SELECT \"%1\" FROM Magazyn WHERE ID_Towaru = 1");
        e.pola = {{"Ustaw stan magazynowy na", [z] { return z->Edit1; }, QStringLiteral("Stan")}};
        const QString pole = QStringLiteral("\"Ustaw stan magazynowy na\"");
        // The comma value 2,5 is expected back as typed. The empty field has its own message, and
        // every other refusal names the field.
        e.przypadki = {
            {"Ustaw stan magazynowy na", QStringLiteral("2,5"), P::Zapis, {}},
            {"Ustaw stan magazynowy na", QString(), P::Odmowa, QStringLiteral("Nie podano stanu magazynowego")},
            {"Ustaw stan magazynowy na", kLitery, P::Odmowa, pole},
            {"Ustaw stan magazynowy na", kUjemna, P::Odmowa, pole},
            {"Ustaw stan magazynowy na", kOgromna, P::Odmowa, pole},
            {"Ustaw stan magazynowy na", kDwadziesciaCyfr, P::Odmowa, pole},
            {"Ustaw stan magazynowy na", kCyfry, P::Odmowa, pole},
            {"Ustaw stan magazynowy na", kObce, P::Odmowa, pole},
        };
    }
    return e;
}

TEST_P(ZleDaneTest, EveryCaseEndsInAFaithfulSaveOrAPolishMessageNamingTheField)
{
    // The suite passes ASCII names, so fromLatin1 gives the same text edytor compares against.
    const Edytor e = edytor(QString::fromLatin1(GetParam()));
    ASSERT_FALSE(e.przypadki.isEmpty());
    for (const Przypadek &p : e.przypadki) {
        const QString nazwaPola = QString::fromUtf8(p.pole);
        // Only the first 40 characters go into the trace, which keeps failures with the 10
        // 000-character inputs readable.
        SCOPED_TRACE(nazwaPola.toStdString() + " <- " + p.wpis.left(40).toStdString());
        const auto pole = std::find_if(e.pola.begin(), e.pola.end(), [&](const Edytor::Pole &x) {
            return QString::fromUtf8(x.nazwa) == nazwaPola;
        });
        ASSERT_NE(pole, e.pola.end());
        // Opening comes before clearing the dialogs and before the first snapshot. Messages raised
        // while opening are not counted, and rows the opening writes, such as the invoice line,
        // become part of the baseline.
        e.otworz();
        dialogs.clearShown();
        const QString przed = zrzut(e.tabele);
        QWidget *w = pole->widzet();
        wklej(w, p.wpis);
        // Read after the paste and Tab but before saving, this is the text the field actually held
        // when save was pressed.
        const QString wPolu = tekstPola(w);
        e.zapisz();
        const QString po = zrzut(e.tabele);

        QStringList bledy;
        // Only Error dialogs count against a save. Questions and other kinds are allowed.
        for (const auto &s : dialogs.shown())
            if (s.kind == ScriptedDialogs::Kind::Error)
                bledy << s.text;
        if (p.wynik == Przypadek::Zapis) {
            EXPECT_TRUE(bledy.isEmpty()) << bledy.join(QLatin1Char('\n')).left(300).toStdString();
            // A null expectation means the pasted text itself must be stored.
            const QString oczekiwane = p.oczekiwane.isNull() ? p.wpis : p.oczekiwane;
            const QString zapisane = odczytaj(e.odczyt.arg(pole->kolumna));
            EXPECT_EQ(zapisane, oczekiwane);
            // What was stored is what the field showed when it was saved.
            if (!qobject_cast<EdycjaTabeli *>(w) && p.oczekiwane.isNull()) {
                EXPECT_EQ(wPolu, p.wpis);
            }
        } else {
            // A refusal with no dialog at all is counted as a failure. The case then moves on
            // without the other checks.
            if (dialogs.shown().isEmpty()) {
                ADD_FAILURE() << "no message";
                continue;
            }
            EXPECT_EQ(po, przed) << "a refused save changed the database";
            // Question dialogs are skipped. Every other shown text must be free of engine or
            // programmer words and at most 400 characters, so a message that quotes a 10
            // 000-character input fails.
            for (const auto &s : dialogs.shown()) {
                if (s.kind == ScriptedDialogs::Kind::Question)
                    continue;
                EXPECT_FALSE(surowy(s.text)) << s.text.toStdString();
                EXPECT_LE(s.text.size(), 400) << "the message repeats what was typed";
            }
            // Only the last shown text is searched for the expected part, and the match ignores
            // letter case.
            EXPECT_TRUE(dialogs.lastText().contains(p.oczekiwane, Qt::CaseInsensitive))
                << dialogs.lastText().left(300).toStdString();
        }
    }
}

// Each name here must match a branch in edytor. A name without one gets an empty case list and
// fails at the first assertion.
INSTANTIATE_TEST_SUITE_P(Edytory, ZleDaneTest,
                         ::testing::Values("Kontrahent", "Towar", "Faktura", "WyborTowaru",
                                           "Pozycja", "PozycjaRecznie", "WpisKsiegi", "Firma", "Pracownik",
                                           "Numeracja", "Jednostki", "Stawki", "StanMagazynu"));

} // namespace
