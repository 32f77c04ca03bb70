// The book in its 2026 form: the entry editor's KSeF number (its form checked, empty
// allowed), the contractor's tax number, the research and development cost and notes,
// with the looks and amount rules of the other fields; posting a sale and a purchase
// fills the tax number and the KSeF number; the list shows the new columns in the tint
// groups of the old ones.
#include "DanePodatkowe.h"
#include "support/ProgramFixture.h"

#include "Query.h"
#include "Listafakturfrm.h"
#include "DataGrid.h"
#include "EditorLook.h"
#include "OknoGl.h"
#include "PodatkowaKsiega_Edycjafrm.h"
#include "PodatkowaKsiegafrm.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>

using namespace DanePodatkowe;

namespace {

// Sample KSeF number, 35 characters long; the too-short and too-long cases below cut one character
// from it or append one, so the messages quote lengths 34 and 36.
const QString kKsef = QStringLiteral("5260250274-20260115-0A1B2C3D4E5F-64");

// Fixture for the 2026 fields, sharing the program start with the other book tests and keeping the
// entry editor in e for every test.
class Ksiega2026Test : public ProgramFixture
{
protected:
    void SetUp() override
    {
        // The base setup runs first; start and autoRun follow, and the editor pointer is read only
        // after both, so e holds what they leave in PodatkowaKsiega_Edycja.
        ProgramFixture::SetUp();
        start();
        autoRun();
        e = PodatkowaKsiega_Edycja;
    }
    // Uses the main window's own connection, so the counts and reads below see exactly the rows
    // the editor writes.
    Database &db() { return AOknoGl->ADOConnection1; }
    // Re-enters adding mode and fills the five basic fields a save requires, leaving the 2026
    // fields as adding mode sets them; each case of the first test calls it, so no case inherits
    // the previous one's text.
    void nowyWpis()
    {
        e->Uruchom_wpis(0, TPodatkowaKsiega_Edycja::Tryb::Dodawanie);
        e->Edit1->setText(QStringLiteral("2026-01-20"));
        e->Edit2->setText(QStringLiteral("FV/7/01/2026"));
        e->Memo1->setPlainText(QStringLiteral("Kawiarnia O'Hara"));
        e->Edit3->setText(QStringLiteral("Kraków, Floriańska 3"));
        e->ComboBox1->setCurrentText(QStringLiteral("Sprzedaż towarów i usług"));
    }
    // The whole book's row count; tests compare it with a running expectation to tell whether a
    // save wrote a row.
    qint64 wpisow() { return liczba(db(), QStringLiteral("SELECT count(*) FROM Ksiega_podatkowa")); }
    // Reads one column, as text, of the row with the highest ID_Ksiegi, that is the latest
    // inserted; after an update it still reads the updated entry when that entry is also the
    // newest.
    QString kolumna(const char *nazwa)
    {
        Query q(&db());
        q.setSql(QStringLiteral("SELECT * FROM Ksiega_podatkowa ORDER BY ID_Ksiegi DESC LIMIT 1"));
        q.open();
        return q.field(QLatin1String(nazwa)).asString();
    }

    // Not owned here; points at the program's editor window.
    TPodatkowaKsiega_Edycja *e = nullptr;
};

TEST_F(Ksiega2026Test, TheKsefNumberIsCheckedForItsFormAndMayBeEmpty)
{
    // A case uses zapisany when komunikat is empty and the save must succeed, otherwise komunikat,
    // a part of the one dialog expected.
    struct Przypadek
    {
        const char *nazwa;
        QString wpisany;
        QString zapisany;   // stored when the save goes through
        QString komunikat;  // else a part of the message
    };
    // Message head with the typed number quoted; only the too-short case checks it whole, the
    // other refused cases check a tail.
    const QString blad = QStringLiteral("Błędny numer KSeF „%1”: ");
    // Each refused case keeps every part but one in valid form, so the message can name that part;
    // the lower-case case is accepted and stored upper-cased.
    const QList<Przypadek> przypadki = {
        {"poprawny", kKsef, kKsef, {}},
        {"pusty", QString(), QString(), {}},
        {"małe litery stają się wielkimi", kKsef.toLower(), kKsef, {}},
        {"za krótki", kKsef.left(34),  {},
         blad.arg(kKsef.left(34)) + QStringLiteral("ma długość 34, a numer KSeF ma 35 znaków.")},
        {"za długi", kKsef + QStringLiteral("0"), {}, QStringLiteral("ma długość 36, a numer KSeF ma 35 znaków.")},
        {"bez myślników", QStringLiteral("5260250274 20260115 0A1B2C3D4E5F 7C"), {},
         QStringLiteral("części numeru nie są rozdzielone myślnikami")},
        {"litery w NIP", QStringLiteral("52602502AB-20260115-0A1B2C3D4E5F-7C"), {},
         QStringLiteral("część NIP „52602502AB” musi się składać z samych cyfr.")},
        {"błędna cyfra kontrolna NIP", QStringLiteral("5260250275-20260115-0A1B2C3D4E5F-7C"), {},
         QStringLiteral("NIP 5260250275 ma błędną cyfrę kontrolną.")},
        {"nie ma takiego dnia", QStringLiteral("5260250274-20260230-0A1B2C3D4E5F-7C"), {},
         QStringLiteral("„20260230” nie jest datą nadania numeru (RRRRMMDD, od roku 2020).")},
        {"miesiąc 13", QStringLiteral("5260250274-20261301-0A1B2C3D4E5F-7C"), {},
         QStringLiteral("„20261301” nie jest datą nadania numeru")},
        {"przed KSeF", QStringLiteral("5260250274-20191231-0A1B2C3D4E5F-7C"), {},
         QStringLiteral("„20191231” nie jest datą nadania numeru")},
        {"litera spoza A-F", QStringLiteral("5260250274-20260115-0A1B2C3D4E5G-7C"), {},
         QStringLiteral("„0A1B2C3D4E5G” po dacie może zawierać tylko cyfry i wielkie litery A–F.")},
        {"końcówka", QStringLiteral("5260250274-20260115-0A1B2C3D4E5F-7Z"), {},
         QStringLiteral("końcówka „7Z” może zawierać tylko cyfry i wielkie litery A–F.")},
    };
    // Adding mode is opened and the window activated once before the loop, because QTest key
    // clicks need an active window; nowyWpis re-enters adding mode for every case.
    e->Uruchom_wpis(0, TPodatkowaKsiega_Edycja::Tryb::Dodawanie);
    e->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    // Rows expected so far: each accepted case adds one, each refused case none.
    qint64 zapisane = 0;
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        nowyWpis();
        // Typed, as the user types it.
        e->Edit12->setFocus();
        // Typed key by key rather than set, so whatever the field does on input, such as
        // upper-casing, takes part.
        QTest::keyClicks(e->Edit12, p.wpisany);
        // Cleared so shown() holds only the dialogs of this case's save.
        dialogs.clearShown();
        e->Button2->click();
        if (p.komunikat.isEmpty()) {
            EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
            // Fatal, because kolumna reads the newest row and, without an insert, would read the
            // previous case's row.
            ASSERT_EQ(wpisow(), ++zapisane);
            EXPECT_EQ(kolumna("Numer_KSeF"), p.zapisany);
            // After a successful add the editor views the stored entry, so the field shows the
            // stored form and the button reads "zapisz"; an empty number stays empty.
            EXPECT_EQ(e->Edit12->text(), p.zapisany);
            EXPECT_EQ(e->Button2->text(), QStringLiteral("zapisz"));
        } else {
            // A refused save shows exactly one information dialog.
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.shown().constFirst().kind, ScriptedDialogs::Kind::Information);
            EXPECT_TRUE(dialogs.lastText().contains(p.komunikat)) << dialogs.lastText().toStdString();
            // Every form message carries the general pattern hint; the two cases whose expected
            // text mentions the NIP are exempt.
            EXPECT_TRUE(dialogs.lastText().contains(
                QStringLiteral("Numer KSeF ma postać NIP-RRRRMMDD-XXXXXXXXXXXX-XX")) || p.komunikat.contains(QLatin1String("NIP ")));
            EXPECT_EQ(wpisow(), zapisane) << "nothing is written";
            // The window keeps what was typed, still adding.
            EXPECT_EQ(e->Edit12->text(), p.wpisany.toUpper());
            // Still adding: the button keeps "dodaj" and the next click would insert.
            EXPECT_EQ(e->Button2->text(), QStringLiteral("dodaj"));
        }
    }
}

TEST_F(Ksiega2026Test, TheNewFieldsAreStoredShownAndFollowTheEditorsRules)
{
    nowyWpis();
    // Edit look while adding, the value of the research costs starts at 0,00.
    for (QWidget *pole : {static_cast<QWidget *>(e->Edit12), static_cast<QWidget *>(e->Edit13),
                          static_cast<QWidget *>(e->Edit14), static_cast<QWidget *>(e->Edit15),
                          static_cast<QWidget *>(e->Edit16)})
        EXPECT_EQ(EditorLook::of(pole), EditorLook::kEdit) << pole->objectName().toStdString();
    // The research value starts at 0,00, like the eight amount fields, so an untouched value is a
    // valid zero.
    EXPECT_EQ(e->Edit15->text(), QStringLiteral("0,00"));

    // The value takes the amount keys only: a letter does not appear, a full stop is a comma;
    // leaving the field reformats it.
    e->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    e->Edit15->setFocus();
    e->Edit15->selectAll();
    // Keys 1, 2, x, full stop, 5, minus: the letter and the minus are dropped and the full stop
    // becomes a comma, giving 12,5.
    QTest::keyClicks(e->Edit15, QStringLiteral("12x.5-"));
    EXPECT_EQ(e->Edit15->text(), QStringLiteral("12,5"));
    // Focus leaving the value field reformats it to two decimals: 12,5 becomes 12,50.
    e->Edit16->setFocus();
    EXPECT_EQ(e->Edit15->text(), QStringLiteral("12,50"));

    // A value without its description is refused.
    dialogs.clearShown();
    // Value 12,50 with an empty description is refused before anything is written.
    e->Button2->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Podano wartość kosztów działalności badawczo-rozwojowej bez ich "
                                                 "opisu.\rNależy podać opis kosztu albo wartość 0,00."));
    EXPECT_EQ(wpisow(), 0);

    // The number, tax number, description and note are set directly; the apostrophes check that
    // quotes reach the database unchanged.
    e->Edit12->setText(kKsef);
    e->Edit13->setText(QStringLiteral("676-101-37-17"));
    e->Edit14->setText(QStringLiteral("Prototyp czujnika O'Neill"));
    e->Edit16->setText(QStringLiteral("korekta z 's'"));
    // An overlong note is refused with the field's heading.
    e->Edit16->setText(QString(101, QLatin1Char('u')));
    // A note of 101 characters, one over the limit of 100 named in the message.
    dialogs.clearShown();
    e->Button2->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Tekst w polu \"Uwagi\" jest za długi: pole mieści najwyżej 100 znaków."));
    // Back to a valid note, so this save goes through.
    e->Edit16->setText(QStringLiteral("korekta z 's'"));
    dialogs.clearShown();
    e->Button2->click();
    ASSERT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    ASSERT_EQ(wpisow(), 1);
    EXPECT_EQ(kolumna("Numer_KSeF"), kKsef);
    EXPECT_EQ(kolumna("NIP"), QStringLiteral("676-101-37-17"));
    EXPECT_EQ(kolumna("Opis_BR"), QStringLiteral("Prototyp czujnika O'Neill"));
    // Read back as text the stored value is 12,5: the column holds the number, and the two
    // decimals are only the editor's display.
    EXPECT_EQ(kolumna("Wartosc_BR"), QStringLiteral("12,5"));
    EXPECT_EQ(kolumna("Uwagi"), QStringLiteral("korekta z 's'"));

    // Shown in the view look; typing into a new field switches to the edit look, and
    // "anuluj" shows the stored values again.
    EXPECT_EQ(EditorLook::of(e->Edit14), EditorLook::kView);
    // After the save both new fields show the view look, like the older ones.
    EXPECT_EQ(EditorLook::of(e->Edit15), EditorLook::kView);
    EXPECT_EQ(e->Edit15->text(), QStringLiteral("12,50"));
    // In view the save button is hidden until something is typed.
    EXPECT_FALSE(e->Button2->isVisible());
    e->Edit16->setFocus();
    // One typed character in any field switches every field to the edit look, checked here on the
    // KSeF field.
    QTest::keyClicks(e->Edit16, QStringLiteral("!"));
    EXPECT_EQ(EditorLook::of(e->Edit12), EditorLook::kEdit);
    EXPECT_TRUE(e->Button2->isVisible());
    e->Edit13->setText(QStringLiteral("PL6761013717"));
    // "anuluj" reloads the stored row, dropping both the changed tax number and the typed "!".
    e->Button3->click();
    EXPECT_EQ(e->Edit13->text(), QStringLiteral("676-101-37-17"));
    EXPECT_EQ(e->Edit16->text(), QStringLiteral("korekta z 's'"));

    // Editing clears the number and the research cost: stored empty and 0.
    e->Edit12->clear();
    // The number is cleared just before; with the description cleared and the value at 0,00, the
    // save passes the check that a value needs a description.
    e->Edit14->clear();
    e->Edit15->setText(QStringLiteral("0,00"));
    // The editor views an existing entry, so this save updates it and the row count stays 1.
    e->Button2->click();
    EXPECT_EQ(kolumna("Numer_KSeF"), QString());
    EXPECT_EQ(kolumna("Opis_BR"), QString());
    // A value of 0,00 is stored as the number 0, read back as text "0".
    EXPECT_EQ(kolumna("Wartosc_BR"), QStringLiteral("0"));
    EXPECT_EQ(wpisow(), 1);
}

// Adds a posting helper that expects one matching invoice.
class Ksiegowanie2026Test : public Ksiega2026Test
{
protected:
    // Searches the invoice list by number, requires exactly one hit, selects it and triggers the
    // posting action; the editor must then be open.
    void zaksieguj(const QString &numer)
    {
        ListaFaktur->show();
        ListaFaktur->Edit1->setText(numer);
        ListaFaktur->Button4Click();
        ASSERT_EQ(ListaFaktur->ADOQuery1.recordCount(), 1);
        ListaFaktur->DBGrid1->setCurrentRecord(0);
        ListaFaktur->DodajfakturedoKsiegi1->trigger();
        ASSERT_TRUE(e->isVisible());
    }
};

TEST_F(Ksiegowanie2026Test, ASaleAndAPurchaseFillTheContractorsTaxNumberAndTheKsefNumber)
{
    // The fixture's invoices: seller 526-000-12-46, buyer 676-101-37-17.
    const qint64 sprzedaz = faktura(db(), {QStringLiteral("FS/1/01/2026"), QDate(2026, 1, 12)});
    // The purchase invoice; its cost kind decides which expense column its net goes to.
    NowaFaktura z{QStringLiteral("FZ/88/2026"), QDate(2026, 1, 14), QStringLiteral("FZ")};
    z.rodzaj_kosztu = QStringLiteral("Koszty biurowe");
    const qint64 zakup = faktura(db(), z);
    // One line each at a rate of 23 with nets 100 and 40, so the sale posts 100,00 and the
    // purchase 40,00.
    pozycja(db(), sprzedaz, 23, 100);
    pozycja(db(), zakup, 23, 40);
    Query q(&db());
    // Only the purchase gets a KSeF number, so the two postings differ in that field.
    q.setSql(QStringLiteral("UPDATE Faktury SET Numer_KSeF = ? WHERE ID_Faktury = ?"));
    q.bind(kKsef).bind(zakup);
    q.exec();

    // For a sale the contractor's tax number is the buyer's.
    zaksieguj(QStringLiteral("FS/1/01/2026"));
    EXPECT_EQ(e->Edit13->text(), QStringLiteral("676-101-37-17")) << "the buyer's";
    EXPECT_EQ(e->Edit12->text(), QString()) << "a sale not sent to KSeF has none";
    EXPECT_EQ(e->Edit4->text(), QStringLiteral("100,00"));
    // Saving stores both fields as filled by the posting.
    e->Button2->click();
    EXPECT_EQ(kolumna("NIP"), QStringLiteral("676-101-37-17"));
    EXPECT_EQ(kolumna("Numer_KSeF"), QString());

    zaksieguj(QStringLiteral("FZ/88/2026"));
    // For a purchase the contractor's tax number is the seller's, and the invoice's KSeF number is
    // copied.
    EXPECT_EQ(e->Edit13->text(), QStringLiteral("526-000-12-46")) << "the seller's";
    EXPECT_EQ(e->Edit12->text(), kKsef);
    // Office costs post the net into the other-expenses field, Edit10.
    EXPECT_EQ(e->Edit10->text(), QStringLiteral("40,00"));
    e->Button2->click();
    EXPECT_EQ(kolumna("Numer"), QStringLiteral("FZ/88/2026"));
    EXPECT_EQ(kolumna("NIP"), QStringLiteral("526-000-12-46"));
    EXPECT_EQ(kolumna("Numer_KSeF"), kKsef);
    // Each of the two postings added one row.
    EXPECT_EQ(wpisow(), 2);
}

TEST_F(Ksiega2026Test, TheListShowsTheNewColumnsInTheTintsOfTheirGroups)
{
    // The entry comes from the helper, and the new columns are written directly, bypassing the
    // editor's checks.
    const qint64 id = wpis(db(), QDate(2026, 2, 3), QStringLiteral("FV/1"));
    Query q(&db());
    q.setSql(QStringLiteral("UPDATE Ksiega_podatkowa SET Numer_KSeF = ?, NIP = '6761013717', Opis_BR = 'Badanie', "
                            "Wartosc_BR = 1234.5, Uwagi = 'uwaga' WHERE ID_Ksiegi = ?"));
    q.bind(kKsef).bind(id);
    q.exec();
    PodatkowaKsiega->show();
    // Year 2026, then the load button, so the grid holds the single 2026 entry.
    PodatkowaKsiega->ComboBox1->setCurrentText(QStringLiteral("2026"));
    PodatkowaKsiega->Button1Click();
    // The grid's designed columns; the map gives each field its position for the tint and order
    // checks.
    const QVector<ColumnSpec> kolumny = PodatkowaKsiega->DBGrid1->designColumns();
    QMap<QString, int> numer;
    for (int i = 0; i < kolumny.size(); ++i)
        numer.insert(kolumny.at(i).field, i);
    // A field missing from the map yields index 0, so it would be compared with the first column's
    // tint.
    const auto kolor = [&](const char *pole) { return kolumny.at(numer.value(QLatin1String(pole))).background; };
    // The KSeF number and the notes with the number; the tax number with the name; the
    // research costs with the expenses.
    EXPECT_EQ(kolor("Numer_KSeF"), kolor("Numer"));
    EXPECT_EQ(kolor("Uwagi"), kolor("Numer"));
    EXPECT_EQ(kolor("NIP"), kolor("Nazwa"));
    EXPECT_EQ(kolor("Opis_BR"), kolor("Razem_wydatki"));
    EXPECT_EQ(kolor("Wartosc_BR"), kolor("Razem_wydatki"));
    // The tax number must differ from the number's tint, so the equalities above are not met by
    // all columns sharing one tint.
    EXPECT_NE(kolor("NIP"), kolor("Numer"));
    // The KSeF number stands right after the document number, and the tax number right before the
    // name.
    EXPECT_EQ(numer.value(QStringLiteral("Numer_KSeF")), numer.value(QStringLiteral("Numer")) + 1);
    EXPECT_EQ(numer.value(QStringLiteral("NIP")), numer.value(QStringLiteral("Nazwa")) - 1);
    ASSERT_EQ(PodatkowaKsiega->ADOQuery1.recordCount(), 1);
    DataSetModel *m = PodatkowaKsiega->DBGrid1->dataModel();
    EXPECT_EQ(m->displayText(0, numer.value(QStringLiteral("Numer_KSeF"))), kKsef);
    // The stored 1234.5 is shown with a decimal comma and two decimals.
    EXPECT_EQ(m->displayText(0, numer.value(QStringLiteral("Wartosc_BR"))), QStringLiteral("1234,50"));
    EXPECT_EQ(m->displayText(0, numer.value(QStringLiteral("Uwagi"))), QStringLiteral("uwaga"));
}

} // namespace
