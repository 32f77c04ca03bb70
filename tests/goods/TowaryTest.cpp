// The goods list and the goods editor through their windows: search by name or identifier,
// sorting, deleting with the stock record, the stock commands, the editor's amounts, looks,
// saving and cancelling.
#include "TowaryFixture.h"
#include "support/Rece.h"
#include "support/Menu.h"

#include "Magazynfrm.h"
#include "Towar_Edycjafrm.h"
#include "Towaryfrm.h"
#include "WyborTowarufrm.h"
#include "Fakturafrm.h"
#include "DataGrid.h"
#include "EditorLook.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Tests of the goods list window. The helpers work through the list's own search field and grid,
// so every step runs the window's handlers rather than setting its state directly.
class TowaryTest : public TowaryFixture
{
protected:
    // Pressing Enter is what starts the search; the tests then read the results back from
    // ADOQuery1.
    void szukaj(const QString &tekst)
    {
        Towary->Edit1->setText(tekst);
        QTest::keyClick(Towary->Edit1, Qt::Key_Return);
    }
    void wybierz(const QString &nazwa)
    {
        // The row is looked up in the list's current order, so call this after any search or sort
        // that reorders it. A name not in the list fails the test here instead of leaving some
        // other row current.
        const int row = kolumna(Towary->ADOQuery1, QStringLiteral("Nazwa")).indexOf(nazwa);
        ASSERT_GE(row, 0) << nazwa.toStdString();
        // The row commands of the list's menu act on this current row.
        Towary->DBGrid1->setCurrentRecord(row);
    }
    // Finds a menu action of the list by its visible text.
    QAction *menu(const QString &tekst) { return pozycjaMenu(Towary, tekst); }
};

TEST_F(TowaryTest, SearchesByNameFragmentOrDigitsAsIdentifier)
{
    // Before any search the list holds all six fixture items, and the search state is empty: no
    // name and identifier 0.
    Towary->show();
    EXPECT_EQ(Towary->ADOQuery1.recordCount(), 6);
    EXPECT_EQ(Towary->Label2->text(), QStringLiteral("Ilość wyświetlonych towarów: 6"));
    EXPECT_EQ(Towary->szukanie.nazwa, QString());
    EXPECT_EQ(Towary->szukanie.id, 0);
    // A typed text and the names it must list. The names are in the list's order, with "Śruba"
    // after "Papier".
    struct Case
    {
        QString tekst;
        QStringList nazwy;
    };
    // " 4 " has its spaces dropped and finds item 4, whose name holds no digit. "o'b" keeps its
    // apostrophe and ignores case. "ŚRUBA" matches a lower-case Polish letter. "%" is matched as a
    // plain character and finds nothing. A number too large for an identifier also finds nothing,
    // and raises no dialog. An empty text lists everything again.
    const Case cases[] = {
        // Digits match names that hold them and the item with that identifier.
        {QStringLiteral("12"), {QStringLiteral("Młotek"), QStringLiteral("Śruba 12 mm")}},
        {QStringLiteral(" 4 "), {QStringLiteral("Klej O'Brien")}},
        {QStringLiteral("o'b"), {QStringLiteral("Klej O'Brien")}},
        {QStringLiteral("ŚRUBA"), {QStringLiteral("Śruba 12 mm")}},
        {QStringLiteral("%"), {}},
        {QStringLiteral("99999999999999999999999"), {}},
        {QString(), {QStringLiteral("Farba"), QStringLiteral("Klej O'Brien"), QStringLiteral("Młotek"),
                     QStringLiteral("Montaż"), QStringLiteral("Papier"), QStringLiteral("Śruba 12 mm")}},
    };
    // Each search starts from the result of the one before it, so every case must hold whatever
    // was searched previously.
    for (const Case &c : cases) {
        szukaj(c.tekst);
        EXPECT_EQ(kolumna(Towary->ADOQuery1, QStringLiteral("Nazwa")), c.nazwy) << c.tekst.toStdString();
    }
    // None of the searches, including the oversized number, may show a dialog. If one did, the
    // last dialog's text is printed.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();

    // The field's own menu clears the search.
    szukaj(QStringLiteral("Farba"));
    // The action is looked up by its object name. It both empties the field and lists all six
    // items again.
    Towary->findChild<QAction *>(QStringLiteral("czyscwyszukiwanie1"))->trigger();
    EXPECT_TRUE(Towary->Edit1->text().isEmpty());
    EXPECT_EQ(Towary->ADOQuery1.recordCount(), 6);
    // Hiding closes the list; showing searches with what the field holds.
    Towary->Edit1->setText(QStringLiteral("mont"));
    // Closing deactivates the query.
    Towary->close();
    EXPECT_FALSE(Towary->ADOQuery1.isActive());
    // Showing the window again runs the search with "mont" still in the field. Only "Montaż"
    // matches, so the Ż in the name is no obstacle.
    Towary->show();
    EXPECT_EQ(kolumna(Towary->ADOQuery1, QStringLiteral("Nazwa")), QStringList{QStringLiteral("Montaż")});
}

// The sort direction flips on every title click, whichever column is clicked: ascending,
// descending, ascending, descending. So the first click on a new column does not restart at
// ascending by itself.
TEST_F(TowaryTest, EachTitleClickFlipsTheDirectionWhateverTheColumn)
{
    Towary->show();
    // Searching "a" leaves items 1, 2, 3 and 5. "Klej O'Brien" and "Młotek" hold no "a".
    szukaj(QStringLiteral("a"));
    const QStringList nazwy = {QStringLiteral("Farba"), QStringLiteral("Montaż"), QStringLiteral("Papier"),
                               QStringLiteral("Śruba 12 mm")};
    // The first click gives ascending name order.
    clickTitle(Towary->DBGrid1, QStringLiteral("Nazwa"));
    EXPECT_EQ(kolumna(Towary->ADOQuery1, QStringLiteral("Nazwa")), nazwy);
    // The second click on the same column gives the reverse of that order.
    clickTitle(Towary->DBGrid1, QStringLiteral("Nazwa"));
    EXPECT_EQ(kolumna(Towary->ADOQuery1, QStringLiteral("Nazwa")),
              QStringList(nazwy.crbegin(), nazwy.crend()));
    // The identifier, ascending again; the search stays.
    clickTitle(Towary->DBGrid1, QStringLiteral("ID_Towaru"));
    // The window's kolumna holds the column of the last accepted sort.
    EXPECT_EQ(Towary->kolumna, QStringLiteral("ID_Towaru"));
    // The third click is on the identifier and sorts ascending. The "a" search still applies, so
    // items 4 and 12 stay out.
    EXPECT_EQ(kolumna(Towary->ADOQuery1, QStringLiteral("ID_Towaru")),
              (QStringList{"1", "2", "3", "5"}));
    // By stock, descending: the items without a stock record together at the end.
    clickTitle(Towary->DBGrid1, QStringLiteral("Stan"));
    // The fourth click sorts by stock, descending: 5 for the screws, 0 for the paint. The service
    // and the cost item have no stock record, show as empty text and come last.
    EXPECT_EQ(kolumna(Towary->ADOQuery1, QStringLiteral("Stan")), (QStringList{"5", "0", "", ""}));
    // A name that is no column of the grid changes nothing (no title carries one, so the
    // grid's signal brings it).
    emit Towary->DBGrid1->titleClicked(QStringLiteral("Nazwa; DROP TABLE Towary"));
    EXPECT_EQ(Towary->kolumna, QStringLiteral("Stan"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Towary")).toInt(), 6);
}

TEST_F(TowaryTest, DeletingTakesTheStockRecordAndKeepsSearchAndOrder)
{
    Towary->show();
    // Only "Klej O'Brien" holds an apostrophe. Searching for it also checks that a lone quote in
    // the search does no harm.
    szukaj(QStringLiteral("'"));
    wybierz(QStringLiteral("Klej O'Brien"));
    QAction *usun = menu(QStringLiteral("usuń Towar z bazy"));
    ASSERT_NE(usun, nullptr);
    // The next question is answered No.
    dialogs.queueAnswer(false);
    usun->trigger();
    // The question names the item, with \r as line breaks. After No the item's stock record is
    // still there.
    EXPECT_EQ(dialogs.shown().constLast().title, QStringLiteral("Usuwanie towaru z bazy programu."));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Uwaga!!!\rCzy na pewno chcesz usunąć towar: \r\rKlej "
                                                 "O'Brien\r\rUsunięcie jest nieodwracalne?"));
    EXPECT_TRUE(stan(4).isValid());

    // After Yes, both the item and its stock record are gone. The field still holds "'", and the
    // list is searched again with it, so it comes back empty rather than showing everything.
    dialogs.queueAnswer(true);
    usun->trigger();
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Usunięto towar:\rKlej O'Brien\rz bazy towarów i stanów magazynowych!"));
    EXPECT_FALSE(value(QStringLiteral("SELECT Nazwa FROM Towary WHERE ID_Towaru = 4")).isValid());
    EXPECT_FALSE(stan(4).isValid());
    EXPECT_EQ(Towary->Edit1->text(), QStringLiteral("'"));
    EXPECT_EQ(Towary->ADOQuery1.recordCount(), 0);
    // On an empty list the row commands do nothing.
    dialogs.clearShown();
    // With no row in the list, deleting, showing one item and creating a stock record each do
    // nothing, and the editor stays hidden.
    usun->trigger();
    Towary->Wyswietl_jeden_towar();
    menu(QStringLiteral("utwórz towar na Magazynie"))->trigger();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(Towar_Edycja->isVisible());
}

TEST_F(TowaryTest, StockCommandsRefuseServicesAndCreateARecordOnce)
{
    Towary->show();
    // Both actions are looked up once. Each acts on whichever row is current when it is triggered.
    QAction *podglad = menu(QStringLiteral("podgląd towaru w Magazynie"));
    QAction *utworz = menu(QStringLiteral("utwórz towar na Magazynie"));
    // "Montaż" is of kind "Usługa". Both commands refuse it with the same message, and no stock
    // record is created.
    wybierz(QStringLiteral("Montaż"));
    podglad->trigger();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Wskazana pozycja jest usługą i nie może znajdować się na Magazynie!"));
    utworz->trigger();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Wskazana pozycja jest usługą i nie może znajdować się na Magazynie!"));
    EXPECT_FALSE(stan(2).isValid());

    // "Papier" is a cost item without a stock record. Preview only says so and points to the
    // create command.
    wybierz(QStringLiteral("Papier"));
    podglad->trigger();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Towar nie znajduje się na Magazynie!\rUżywając tego menu "
                                                 "możesz dodać Towar do spisu magazynowego!"));
    // Answering No to the create question leaves the item without a record.
    dialogs.queueAnswer(false);
    utworz->trigger();
    EXPECT_EQ(dialogs.shown().constLast().title, QStringLiteral("Dodawanie towaru do stanu na Magazynie."));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Uwaga!!!\rCzy na pewno chcesz dodać: \rPapier\rdo stanów magazynowych?"));
    EXPECT_FALSE(stan(5).isValid());
    // A cost item gets its record like goods; the warehouse shows it, searched by name.
    dialogs.queueAnswer(true);
    // After Yes the record is created with stock 0, held as a double. The warehouse window then
    // opens, the main window's Magazyn1 action is checked, and the warehouse is searched by the
    // item's name.
    utworz->trigger();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Popraniwe dodano:\rPapier\rdo stanów na Magazynie!"));
    EXPECT_EQ(stan(5), QVariant(0.0));
    EXPECT_TRUE(Magazyn->isVisible());
    EXPECT_TRUE(AOknoGl->Magazyn1->isChecked());
    EXPECT_EQ(Magazyn->Edit1->text(), QStringLiteral("Papier"));
    EXPECT_EQ(kolumna(Magazyn->ADOQuery1, QStringLiteral("Nazwa")), QStringList{QStringLiteral("Papier")});

    // Twice: refused, nothing changes.
    utworz->trigger();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Towar JUŻ ZNAJDUJE SIĘ na Magazynie!\rUżywając tego menu "
                                                 "możesz przejść do jego stanu na Magazynie"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Magazyn WHERE ID_Towaru = 5")).toInt(), 1);
    // The warehouse window is closed first, so the visibility check below shows that preview
    // opened it again.
    Magazyn->close();
    wybierz(QStringLiteral("Śruba 12 mm"));
    // The screws have a record with stock 5, so preview opens the warehouse filtered to that one
    // row.
    podglad->trigger();
    EXPECT_TRUE(Magazyn->isVisible());
    EXPECT_EQ(kolumna(Magazyn->ADOQuery1, QStringLiteral("Stan")), QStringList{QStringLiteral("5")});
}

TEST_F(TowaryTest, ASingleClickOpensTheEditorOnlyWhileItShows)
{
    Towary->show();
    // Row numbers follow the list's current order.
    const auto wiersz = [this](const QString &nazwa) {
        return int(kolumna(Towary->ADOQuery1, QStringLiteral("Nazwa")).indexOf(nazwa));
    };
    // With the editor hidden, a single click only moves the row.
    clickCell(Towary->DBGrid1, wiersz(QStringLiteral("Farba")));
    EXPECT_FALSE(Towar_Edycja->isVisible());
    // A double click opens the editor on the clicked item.
    doubleClickCell(Towary->DBGrid1, wiersz(QStringLiteral("Farba")));
    ASSERT_TRUE(Towar_Edycja->isVisible());
    EXPECT_EQ(Towar_Edycja->Edit2->text(), QStringLiteral("Farba"));
    // While the editor is visible, a single click loads the clicked item into it. The name, the
    // identifier, a caption made of "Talvena - Towar: " plus the name, and the view look all
    // follow the new row.
    clickCell(Towary->DBGrid1, wiersz(QStringLiteral("Młotek")));
    EXPECT_EQ(Towar_Edycja->Edit2->text(), QStringLiteral("Młotek"));
    EXPECT_EQ(Towar_Edycja->ID_Towaru_Label->text(), QStringLiteral("12"));
    EXPECT_EQ(Towar_Edycja->windowTitle(), QStringLiteral("Talvena - Towar: Młotek"));
    EXPECT_EQ(EditorLook::of(Towar_Edycja->Edit2), EditorLook::kView);
}

// Tests of the goods editor, mostly started blank from the goods list.
class TowarEdycjaTest : public TowaryFixture
{
protected:
    // The editor on a new item, active, so leaving a field is a real focus change.
    void nowy()
    {
        // dodajTowar opens the editor on a blank new item.
        Towary->dodajTowar();
        Towar_Edycja->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Towar_Edycja));
    }
    // Typing key by key, unlike setText, runs the field's key filtering. Setting focus first lets
    // a later focus move count as leaving this field.
    void wpisz(QLineEdit *pole, const QString &tekst)
    {
        pole->setFocus();
        pole->clear();
        QTest::keyClicks(pole, tekst);
    }
    // Note the order: net is Edit4, VAT is Edit6, and gross is Edit5.
    QStringList kwoty() const
    {
        return {Towar_Edycja->Edit4->text(), Towar_Edycja->Edit6->text(), Towar_Edycja->Edit5->text()};
    }
};

// Net, VAT and gross are worked out from whichever amount field was typed into. The remaining two
// are derived from it, each rounded to the grosz.
TEST_F(TowarEdycjaTest, NetVatAndGrossKeepInStepWithTheirOwnRounding)
{
    struct Case
    {
        const char *stawka;
        bool zBrutto;     // typed into the gross field, else into the net field
        bool enter;       // Enter, else leaving the field
        const char *wpis; // keys as typed
        QStringList wynik; // net, VAT, gross
    };
    // Gross to net: 123 at 23 % gives 123 / 1,23 = 100,00 with VAT 23,00. 10 at 8 % gives 10 /
    // 1,08 = 9,259… → 9,26, with VAT the remainder 0,74. Net "10.123" is cut to 10,12, whose tax
    // 2,3276 rounds to 2,33, for a gross of 12,45. Under the "0 KR" rate the letter is refused,
    // leaving 12,5 with no tax.
    const Case cases[] = {
        {"23", false, false, "100", {"100,00", "23,00", "123,00"}},
        // Net plus its tax rounded half up (0,115 → 0,12; 0,575 → 0,58): the gross adds up.
        {"23", false, false, "0,50", {"0,50", "0,12", "0,62"}},
        {"23", false, true, "2,50", {"2,50", "0,58", "3,08"}},
        {"23", false, false, "10.123", {"10,12", "2,33", "12,45"}},
        {"23", true, true, "123", {"100,00", "23,00", "123,00"}},
        {"8", true, false, "10", {"9,26", "0,74", "10,00"}},
        {"0 KR", false, false, "12a,5", {"12,50", "0,00", "12,50"}},
    };
    nowy();
    for (const Case &c : cases) {
        const QString opis = QString::fromUtf8(c.wpis);
        // The rate is set before typing, so the computation uses it.
        Towar_Edycja->ComboBox1->setCurrentText(QString::fromUtf8(c.stawka));
        // All three fields are emptied, so no amount from the previous case feeds this one.
        for (QLineEdit *e : {Towar_Edycja->Edit4, Towar_Edycja->Edit5, Towar_Edycja->Edit6})
            e->clear();
        // The field typed into decides which direction the computation goes: from gross, or from
        // net.
        QLineEdit *pole = c.zBrutto ? Towar_Edycja->Edit5 : Towar_Edycja->Edit4;
        wpisz(pole, opis);
        // The full stop is turned into a comma while it is typed, not when the field is left.
        if (opis == QLatin1String("10.123")) {
            EXPECT_EQ(pole->text(), QStringLiteral("10,123")) << "a full stop becomes a comma";
        }
        // Enter and moving focus to the name field must both trigger the computation.
        if (c.enter)
            QTest::keyClick(pole, Qt::Key_Return);
        else
            Towar_Edycja->Edit2->setFocus();
        EXPECT_EQ(kwoty(), c.wynik) << c.stawka << " " << c.wpis;
    }
    // A new rate recomputes from the net; the net stays.
    wpisz(Towar_Edycja->Edit4, QStringLiteral("100"));
    Towar_Edycja->Edit2->setFocus();
    Towar_Edycja->ComboBox1->setCurrentText(QStringLiteral("8"));
    EXPECT_EQ(kwoty(), (QStringList{"100,00", "8,00", "108,00"}));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
}

TEST_F(TowarEdycjaTest, ViewLookTurnsToEditOnAChangeAndCancelRestores)
{
    // The item is opened from the list through the same path as a double click, in view mode.
    Towary->show();
    Towary->DBGrid1->setCurrentRecord(kolumna(Towary->ADOQuery1, QStringLiteral("Nazwa")).indexOf(QStringLiteral("Klej O'Brien")));
    Towary->Wyswietl_jeden_towar();
    ASSERT_TRUE(Towar_Edycja->isVisible());
    EXPECT_EQ(Towar_Edycja->windowTitle(), QStringLiteral("Talvena - Towar: Klej O'Brien"));
    // In view mode the save button already reads "zapisz" but is hidden, like the cancel button.
    // The amounts, unit, kind and rate come from the stored row, formatted with commas.
    EXPECT_EQ(Towar_Edycja->Button1->text(), QStringLiteral("zapisz"));
    EXPECT_FALSE(Towar_Edycja->Button1->isVisible());
    EXPECT_FALSE(Towar_Edycja->Button2->isVisible());
    EXPECT_EQ(EditorLook::of(Towar_Edycja->Edit4), EditorLook::kView);
    EXPECT_EQ(kwoty(), (QStringList{"5,00", "1,15", "6,15"}));
    EXPECT_EQ(Towar_Edycja->ComboBox2->currentText(), QStringLiteral("szt."));
    EXPECT_EQ(Towar_Edycja->ComboBox3->currentText(), QStringLiteral("Towar"));
    EXPECT_EQ(Towar_Edycja->ComboBox1->currentText(), QStringLiteral("23"));

    // A single typed key switches the editor to editing: the save button shows and the fields take
    // the edit look.
    QTest::keyClicks(Towar_Edycja->Edit2, QStringLiteral("x"));
    EXPECT_TRUE(Towar_Edycja->Button1->isVisible());
    EXPECT_EQ(EditorLook::of(Towar_Edycja->Edit4), EditorLook::kEdit);
    // Cancel reloads the stored name and returns the editor to view.
    Towar_Edycja->Button2->click();
    EXPECT_EQ(Towar_Edycja->Edit2->text(), QStringLiteral("Klej O'Brien"));
    EXPECT_FALSE(Towar_Edycja->Button1->isVisible());
    EXPECT_EQ(EditorLook::of(Towar_Edycja->Edit2), EditorLook::kView);

    // A changed item is saved with "zapisz": updated, the list searched by its name.
    Towar_Edycja->Edit2->setText(QStringLiteral("Klej O'Brien extra"));
    Towar_Edycja->Edit3->setText(QStringLiteral("20.52"));
    Towar_Edycja->Edit4->setText(QStringLiteral("7,00"));
    Towar_Edycja->Edit5->setText(QStringLiteral("8,61"));
    Towar_Edycja->Edit6->setText(QStringLiteral("1,61"));
    Towar_Edycja->Button1->click();
    // The stored row is read as one joined text. The net shows as 7.0 because it is stored as a
    // number, while the PKWiU stays the text "20.52".
    EXPECT_EQ(value(QStringLiteral("SELECT Nazwa || '|' || PKWiU || '|' || Netto || '|' || Brutto || '|' || VAT "
                                   "FROM Towary WHERE ID_Towaru = 4")).toString(),
              QStringLiteral("Klej O'Brien extra|20.52|7.0|8.61|1.61"));
    // After saving, the list is searched by the new name and finds only item 4. The editor stays
    // on that item, back in view mode.
    EXPECT_EQ(Towary->Edit1->text(), QStringLiteral("Klej O'Brien extra"));
    EXPECT_EQ(kolumna(Towary->ADOQuery1, QStringLiteral("ID_Towaru")), QStringList{QStringLiteral("4")});
    EXPECT_FALSE(Towar_Edycja->Button1->isVisible());
    EXPECT_EQ(Towar_Edycja->ID_Towaru_Label->text(), QStringLiteral("4"));

    // A long name shows in the caption cut to 100 characters.
    const QString dluga = QString(150, QLatin1Char('n'));
    // The 150-character name is written straight into the table. Only the display below is being
    // tested.
    execOnDatabase(QStringLiteral("UPDATE Towary SET Nazwa = '%1' WHERE ID_Towaru = 3").arg(dluga));
    Towar_Edycja->Wyswietl_towar(3, TTowar_Edycja::Tryb::Podglad, TTowar_Edycja::Okno::Towary);
    // The caption keeps the first 100 characters of the name and adds "...".
    EXPECT_EQ(Towar_Edycja->windowTitle(), QStringLiteral("Talvena - Towar: ") + dluga.left(100) + QStringLiteral("..."));
}

TEST_F(TowarEdycjaTest, ANewItemOfKindTowarGetsAStockRecordOthersDoNot)
{
    struct Case
    {
        QString rodzaj;
        bool rekord;
    };
    // Only the kind "Towar" gets a stock record. A service does not, and neither does a kind
    // outside the catalogue's own kinds.
    const Case cases[] = {{QStringLiteral("Towar"), true}, {QStringLiteral("Usługa"), false},
                          {QStringLiteral("Inny"), false}};
    Towary->show();
    for (const Case &c : cases) {
        // Each round opens the editor on a blank new item. It starts as kind "Towar", with an
        // automatic identifier and a "dodaj" button.
        nowy();
        EXPECT_EQ(Towar_Edycja->windowTitle(), QStringLiteral("Talvena - Dodawanie nowego Towaru"));
        EXPECT_EQ(Towar_Edycja->ID_Towaru_Label->text(), QStringLiteral("automatycznie nadawany"));
        EXPECT_EQ(Towar_Edycja->Button1->text(), QStringLiteral("dodaj"));
        EXPECT_EQ(Towar_Edycja->ComboBox3->currentText(), QStringLiteral("Towar"));
        // The apostrophe is part of the name, and the kind in it keeps the three names distinct.
        const QString nazwa = QStringLiteral("Nowy '") + c.rodzaj;
        Towar_Edycja->Edit2->setText(nazwa);
        Towar_Edycja->ComboBox3->setCurrentText(c.rodzaj);
        wpisz(Towar_Edycja->Edit4, QStringLiteral("10"));
        // Focus moves to the button before the click, so leaving the net fills VAT and gross: 10
        // at 23 % gives 12,30.
        Towar_Edycja->Button1->setFocus(); // leaving the net computes VAT and gross
        Towar_Edycja->Button1->click();
        // The apostrophe is doubled to write the name as an SQL literal.
        const qint64 id = value(QStringLiteral("SELECT ID_Towaru FROM Towary WHERE Nazwa = '%1'")
                                    .arg(QString(nazwa).replace(QLatin1Char('\''), QStringLiteral("''"))))
                              .toLongLong();
        // The new identifier is above 12, the highest one in the fixture.
        ASSERT_GT(id, 12) << c.rodzaj.toStdString();
        // The unit "szt." and the rate 23 are the new item's defaults. The stored gross is 12.3.
        EXPECT_EQ(value(QStringLiteral("SELECT Rodzaj || '|' || Jednostka || '|' || Stawka_VAT || '|' || Brutto "
                                       "FROM Towary WHERE ID_Towaru = %1").arg(id)).toString(),
                  c.rodzaj + QStringLiteral("|szt.|23|12.3"));
        EXPECT_EQ(stan(int(id)).isValid(), c.rekord) << c.rodzaj.toStdString();
        // The list searches the new name; the editor shows the stored item.
        EXPECT_EQ(Towary->Edit1->text(), nazwa);
        EXPECT_EQ(Towar_Edycja->ID_Towaru_Label->text(), QString::number(id));
        EXPECT_EQ(Towar_Edycja->Button1->text(), QStringLiteral("zapisz"));
        EXPECT_FALSE(Towar_Edycja->Button1->isVisible());
    }
    // After the last round the list holds only the last name searched.
    EXPECT_EQ(Towary->ADOQuery1.recordCount(), 1);
}

// Goods carry their GTU code and the annex-15 marker (split payment): stored with a new
// item, shown again, changed and stored with a saved one.
TEST_F(TowarEdycjaTest, TheGtuCodeAndTheAnnex15MarkerAreKept)
{
    Towary->show();
    nowy();
    // A new item starts with no GTU code and the marker unchecked.
    EXPECT_EQ(Towar_Edycja->ComboGTU->currentText(), QString());
    EXPECT_FALSE(Towar_Edycja->Zalacznik15->isChecked());
    Towar_Edycja->Edit2->setText(QStringLiteral("Telefon komórkowy"));
    Towar_Edycja->ComboGTU->setCurrentText(QStringLiteral("GTU_06"));
    Towar_Edycja->Zalacznik15->setChecked(true);
    wpisz(Towar_Edycja->Edit4, QStringLiteral("1000"));
    Towar_Edycja->Button1->setFocus();
    Towar_Edycja->Button1->click();
    // The same query reads the stored code and marker after both saves.
    const QString sql = QStringLiteral("SELECT GTU || '|' || Zalacznik_15 FROM Towary WHERE Nazwa = 'Telefon komórkowy'");
    // The checked marker is stored as 1.
    EXPECT_EQ(value(sql).toString(), QStringLiteral("GTU_06|1"));
    EXPECT_EQ(Towar_Edycja->ComboGTU->currentText(), QStringLiteral("GTU_06"));
    EXPECT_TRUE(Towar_Edycja->Zalacznik15->isChecked());
    // A change of the marker alone turns the editor to editing and is saved.
    Towar_Edycja->Zalacznik15->setChecked(false);
    // Unchecking the marker, with nothing else changed, is enough to show the save button.
    EXPECT_TRUE(Towar_Edycja->Button1->isVisible());
    Towar_Edycja->Button1->click();
    // The marker is now stored as 0, and the code is kept.
    EXPECT_EQ(value(sql).toString(), QStringLiteral("GTU_06|0"));
}

TEST_F(TowarEdycjaTest, MissingDataIsSaidAndNothingIsWritten)
{
    nowy();
    // The count taken before any attempt must still hold at the end.
    const int przed = value(QStringLiteral("SELECT count(*) FROM Towary")).toInt();
    // With neither name nor net filled in, one message names both.
    Towar_Edycja->Button1->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Nieprawidłowe dane!\r\rNależy wypełnić podstawowe informacje "
                                                 "o Towarze: \r - nazwę Towaru lub Usługi,\r - wartość netto "
                                                 "Towaru lub Usługi."));
    // A name without a net is still refused with the same message.
    Towar_Edycja->Edit2->setText(QStringLiteral("Bez netto"));
    Towar_Edycja->Button1->click();
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Nieprawidłowe dane!")));
    // A net that is no number: the conversion error, the fields as typed.
    Towar_Edycja->Edit4->setText(QStringLiteral("1,2,3"));
    dialogs.clearShown();
    Towar_Edycja->Button1->click();
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_EQ(dialogs.shown().constLast().kind, ScriptedDialogs::Kind::Error);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Pole \"Wartość Netto\" nie zawiera poprawnej liczby."));
    EXPECT_EQ(Towar_Edycja->Edit4->text(), QStringLiteral("1,2,3"));
    // No rate chosen.
    Towar_Edycja->Edit4->setText(QStringLiteral("5"));
    // An index of -1 leaves no rate chosen. This is refused even though name and net are now
    // valid.
    Towar_Edycja->ComboBox1->setCurrentIndex(-1);
    Towar_Edycja->Button1->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Nieprawidłowe dane!\r\rNależy wybrać stawkę VAT Towaru lub Usługi."));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Towary")).toInt(), przed);
    // "anuluj" of a new item closes the window.
    Towar_Edycja->Button2->click();
    EXPECT_FALSE(Towar_Edycja->isVisible());
}

TEST_F(TowarEdycjaTest, ANewItemFromThePickerLeavesThePickerOnItAndCloses)
{
    // A new sales invoice, whose BitBtn1 opens the goods picker.
    AOknoGl->dodajFaktureSprzedazy();
    Faktura->BitBtn1->click();
    ASSERT_TRUE(WyborTowaru->isVisible());
    // The empty search lists every item.
    WyborTowaru->szukaj(QString());
    WyborTowaru->Button3->click(); // "dodaj nowy towar"
    ASSERT_TRUE(Towar_Edycja->isVisible());
    // The editor remembers that it was opened for the invoice.
    EXPECT_EQ(Towar_Edycja->okno_wywolujace, TTowar_Edycja::Okno::Faktura);
    // The name and net are set directly, with no focus change.
    Towar_Edycja->Edit2->setText(QStringLiteral("Wiertło 6"));
    Towar_Edycja->Edit4->setText(QStringLiteral("3"));
    Towar_Edycja->Button1->click();
    // Adding from the picker closes the editor. The picker is searched by the new name, with that
    // item current. The item has a stock record of 0, as a new item of kind "Towar".
    EXPECT_FALSE(Towar_Edycja->isVisible());
    EXPECT_EQ(WyborTowaru->Edit1->text(), QStringLiteral("Wiertło 6"));
    EXPECT_EQ(kolumna(WyborTowaru->ADOQuery1, QStringLiteral("Nazwa")), QStringList{QStringLiteral("Wiertło 6")});
    EXPECT_EQ(WyborTowaru->wybranyTowar().nazwa, QStringLiteral("Wiertło 6"));
    EXPECT_EQ(Field::text(WyborTowaru->wybranyTowar().stan), QStringLiteral("0"));
}

// An item changed from the goods list while an invoice's picker is on the screen: the save
// is said through the change service, and both the list and the picker find it as saved.
TEST_F(TowarEdycjaTest, AChangedItemShowsInTheListAndInThePickerOnTheScreen)
{
    AOknoGl->dodajFaktureSprzedazy();
    Faktura->BitBtn1->click();
    ASSERT_TRUE(WyborTowaru->isVisible());
    // Both the invoice's picker and the goods list are open while item 3 is changed from the list.
    Towary->show();
    Towar_Edycja->Wyswietl_towar(3, TTowar_Edycja::Tryb::Podglad, TTowar_Edycja::Okno::Towary);
    Towar_Edycja->Edit2->setText(QStringLiteral("Farba biała"));
    Towar_Edycja->Button1->click();
    // Saving here raises no dialog.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    // Each pair is a window's search field and its list. Both must be searched by the new name and
    // list only the changed item.
    for (const auto &[okno, lista] : {std::pair{Towary->Edit1, &Towary->ADOQuery1},
                                      std::pair{WyborTowaru->Edit1, &WyborTowaru->ADOQuery1}}) {
        EXPECT_EQ(okno->text(), QStringLiteral("Farba biała"));
        EXPECT_EQ(kolumna(*lista, QStringLiteral("Nazwa")), QStringList{QStringLiteral("Farba biała")});
    }
}

} // namespace

namespace {

TEST_F(TowarEdycjaTest, ClosingWithSomethingTypedAsksWhetherToSaveIt)
{
    // Nothing typed into a shown item: closed without a word.
    Towar_Edycja->Wyswietl_towar(3, TTowar_Edycja::Tryb::Podglad, TTowar_Edycja::Okno::Towary);
    Towar_Edycja->close();
    EXPECT_FALSE(Towar_Edycja->isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // The answer to the save question, whether the editor stays open afterwards, and the name
    // stored as a result.
    struct Przypadek
    {
        Dialogs::SaveChoice odpowiedz;
        bool otwarte;
        QString zapisana; // the stored name
    };
    // Cancel keeps the window open and stores nothing. Discard closes it and stores nothing. Save
    // closes it and stores the typed name. Save comes last because it changes the name the other
    // rounds expect.
    const Przypadek przypadki[] = {
        {Dialogs::SaveChoice::Cancel, true, QStringLiteral("Farba")},
        {Dialogs::SaveChoice::Discard, false, QStringLiteral("Farba")},
        {Dialogs::SaveChoice::Save, false, QStringLiteral("Farba biala")},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(int(p.odpowiedz));
        // Each round reloads item 3, so typing starts from the stored name.
        Towar_Edycja->Wyswietl_towar(3, TTowar_Edycja::Tryb::Podglad, TTowar_Edycja::Okno::Towary);
        Towar_Edycja->Edit2->setFocus();
        // The cursor goes to the end, so " biala" is appended, giving "Farba biala".
        Towar_Edycja->Edit2->end(false);
        QTest::keyClicks(Towar_Edycja->Edit2, QStringLiteral(" biala"));
        // The shown list is emptied and the answer queued before closing, so the one question
        // asked is the one checked below.
        dialogs.clearShown();
        dialogs.queueChoice(p.odpowiedz);
        Towar_Edycja->close();
        // Exactly one dialog, of the save-changes kind.
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].kind, ScriptedDialogs::Kind::SaveChanges);
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Zapisać zmiany?"));
        EXPECT_EQ(Towar_Edycja->isVisible(), p.otwarte);
        EXPECT_EQ(value(QStringLiteral("SELECT Nazwa FROM Towary WHERE ID_Towaru = 3")).toString(), p.zapisana);
        // After Cancel the window is still open. Cancel restores the stored item, so the close
        // below asks nothing.
        if (p.otwarte)
            Towar_Edycja->Button2->click(); // "anuluj" shows the stored item without asking
        Towar_Edycja->close();
    }

    // A new item that cannot be saved keeps the window after Tak, the refusal said.
    nowy();
    // The new item gets only a PKWiU, which is enough to count as something typed.
    wpisz(Towar_Edycja->Edit3, QStringLiteral("25.94"));
    dialogs.clearShown();
    dialogs.queueChoice(Dialogs::SaveChoice::Save);
    // Answering Save runs the save. The save is refused for the missing name and net, and the
    // window stays open.
    Towar_Edycja->close();
    EXPECT_TRUE(Towar_Edycja->isVisible());
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Nieprawidłowe dane!")));
    dialogs.clearShown();
    // Cancel on the new item then closes it without any further dialog.
    Towar_Edycja->Button2->click();
    EXPECT_FALSE(Towar_Edycja->isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace
