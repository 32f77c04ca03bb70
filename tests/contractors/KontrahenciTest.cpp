// The contractor list through its search box, column titles, grid, menus and buttons:
// sorting with the alternating direction, searching as typed, the counter, the editor
// opened and following the selection, and deleting with its question.
#include "KontrahenciFixture.h"

#include "Kontrahencifrm.h"
#include "Kontrahent_Edycjafrm.h"
#include "Dialogs.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// The three contractors are inserted in the order Cezar, Adam, Bolek, so any name order the grid
// shows comes from sorting, not from insertion. Each has a different city and type, which makes
// those columns easy to check too.
class KontrahenciTest : public KontrahenciFixture
{
protected:
    void SetUp() override
    {
        KontrahenciFixture::SetUp();
        // start comes first because dodaj writes through the main window's connection. The list is
        // shown only after all three inserts, so its first listing holds all of them.
        start();
        dodaj({QStringLiteral("Cezar"), QStringLiteral("111"), {}, QStringLiteral("Kraków"), {},
               QStringLiteral("Dostawca")});
        dodaj({QStringLiteral("Adam i s-ka"), QStringLiteral("222"), {}, QStringLiteral("Zabrze"),
               {}, QStringLiteral("Odbiorca")});
        dodaj({QStringLiteral("Bolek O'Hara"), QStringLiteral("333"), {}, QStringLiteral("Łódź"),
               {}, QStringLiteral("Ogólny")});
        Kontrahenci->show();
    }
    QStringList nazwy() const { return shown(Kontrahenci->DBGrid1, 0); }
    QStringList miasta() const { return shown(Kontrahenci->DBGrid1, 1); }
};

TEST_F(KontrahenciTest, ShowsTheListByNameWithItsCounter)
{
    // The type column follows the name order: Adam's Odbiorca, Bolek's Ogólny, Cezar's Dostawca.
    EXPECT_EQ(nazwy(), (QStringList{"Adam i s-ka", "Bolek O'Hara", "Cezar"}));
    EXPECT_EQ(shown(Kontrahenci->DBGrid1, 2), (QStringList{"Odbiorca", "Ogólny", "Dostawca"}));
    EXPECT_EQ(Kontrahenci->Label2->text(), QStringLiteral("Kontrahentów: 3"));
    const auto &kolumny = Kontrahenci->DBGrid1->designColumns();
    ASSERT_EQ(kolumny.size(), 3);
    EXPECT_EQ(kolumny[0].title, QStringLiteral("Nazwa kontrahenta"));
    EXPECT_EQ(kolumny[2].alignment, Qt::AlignCenter);

    // Hiding closes the list and clears the main menu's check mark; showing opens it again.
    AOknoGl->BazaKontrahentow1->trigger();
    AOknoGl->BazaKontrahentow1->trigger();
    EXPECT_TRUE(AOknoGl->BazaKontrahentow1->isChecked());
    Kontrahenci->close();
    EXPECT_FALSE(AOknoGl->BazaKontrahentow1->isChecked());
    EXPECT_FALSE(Kontrahenci->ADOQuery1.isActive());
    Kontrahenci->show();
    EXPECT_EQ(nazwy().size(), 3);
}

TEST_F(KontrahenciTest, TitleClicksAlternateTheDirectionWhateverTheColumnAndDropTheSearch)
{
    // "a" matches all three names, so nothing is filtered. "ce" leaves only Cezar, showing that
    // Return and Button1 both run the search.
    retype(Kontrahenci->Edit1, QStringLiteral("a"));
    QTest::keyClick(Kontrahenci->Edit1, Qt::Key_Return);
    EXPECT_EQ(nazwy(), (QStringList{"Adam i s-ka", "Bolek O'Hara", "Cezar"}));
    retype(Kontrahenci->Edit1, QStringLiteral("ce"));
    Kontrahenci->Button1->click();
    EXPECT_EQ(nazwy(), QStringList{"Cezar"});
    EXPECT_EQ(Kontrahenci->Label2->text(), QStringLiteral("Kontrahentów: 1"));

    // "Miasto" three times: ascending (the filter is gone), descending, ascending.
    clickTitle(Kontrahenci->DBGrid1, 1);
    EXPECT_EQ(miasta(), (QStringList{"Kraków", "Łódź", "Zabrze"}));
    EXPECT_EQ(Kontrahenci->Label2->text(), QStringLiteral("Kontrahentów: 3"));
    clickTitle(Kontrahenci->DBGrid1, 1);
    EXPECT_EQ(miasta(), (QStringList{"Zabrze", "Łódź", "Kraków"}));
    clickTitle(Kontrahenci->DBGrid1, 1);
    EXPECT_EQ(miasta(), (QStringList{"Kraków", "Łódź", "Zabrze"}));
    // The next click, on another column, sorts descending.
    clickTitle(Kontrahenci->DBGrid1, 0);
    EXPECT_EQ(nazwy(), (QStringList{"Cezar", "Bolek O'Hara", "Adam i s-ka"}));
    EXPECT_FALSE(Kontrahenci->malejaco);

    // A search keeps the last order without changing the direction; an empty box lists all.
    clickTitle(Kontrahenci->DBGrid1, 1); // Miasto ascending; the next listing descends
    // After the ascending click on Miasto, malejaco is true and the search lists the cities in
    // descending order. Neither this search nor the empty one changes malejaco.
    Kontrahenci->szukaj(QStringLiteral("a"));
    EXPECT_EQ(miasta(), (QStringList{"Zabrze", "Łódź", "Kraków"}));
    Kontrahenci->szukaj(QString());
    EXPECT_EQ(miasta(), (QStringList{"Zabrze", "Łódź", "Kraków"}));
    EXPECT_TRUE(Kontrahenci->malejaco);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(KontrahenciTest, SearchTakesTheTextAsTypedApostrophesToo)
{
    // The prefix is 35 characters and 45 x's follow, which makes 80. Only the first 50 of them
    // appear in the grid.
    const QString dluga = QStringLiteral("Przedsiębiorstwo Handlowo-Usługowe ") + QString(45, QLatin1Char('x'));
    ASSERT_EQ(dluga.size(), 80);
    dodaj({dluga, QStringLiteral("444"), {}, {}, {}, QStringLiteral("Ogólny")});
    const struct
    {
        const char *tekst;
        QStringList nazwy;
    } przypadki[] = {
        {"O'H", {"Bolek O'Hara"}},
        {"o'h", {"Bolek O'Hara"}},       // letter case ignored
        {"bolek o'", {"Bolek O'Hara"}},
        {"'", {"Bolek O'Hara"}},
        {" i ", {"Adam i s-ka"}},        // blanks count as typed
        // % and _ are taken as typed, as in every search of the program.
        {"s_ka", {}},
        {"%", {}},
        {"s%a", {}},
        {"x", {dluga.left(50)}},         // the grid shows 50 characters of the name
        {"zz", {}},
    };
    // Each case replaces the whole box and presses Return, and the counter must equal the number
    // of expected names.
    for (const auto &p : przypadki) {
        retype(Kontrahenci->Edit1, QString::fromUtf8(p.tekst));
        QTest::keyClick(Kontrahenci->Edit1, Qt::Key_Return);
        EXPECT_EQ(nazwy(), p.nazwy) << p.tekst;
        EXPECT_EQ(Kontrahenci->Label2->text(),
                  QStringLiteral("Kontrahentów: %1").arg(p.nazwy.size())) << p.tekst;
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(KontrahenciTest, EditorOpensOnADoubleClickOrTheMenusAndFollowsSingleClicksWhileShown)
{
    // A single click with the editor hidden opens nothing.
    clickCell(Kontrahenci->DBGrid1, 1);
    EXPECT_FALSE(Kontrahent_Edycja->isVisible());

    doubleClickCell(Kontrahenci->DBGrid1, 1);
    ASSERT_TRUE(Kontrahent_Edycja->isVisible());
    EXPECT_EQ(Kontrahent_Edycja->windowTitle(), QStringLiteral("Talvena - Kontrahent: Bolek O'Hara"));
    EXPECT_EQ(Kontrahent_Edycja->tryb_uruchomienia, TKontrahent_Edycja::Tryb::Podglad);
    EXPECT_EQ(Kontrahent_Edycja->okno_wywolujace, TKontrahent_Edycja::Okno::Kontrahenci);

    // With the editor shown, a single click on row 2 reloads it with Cezar.
    clickCell(Kontrahenci->DBGrid1, 2);
    EXPECT_EQ(Kontrahent_Edycja->Memo1->toPlainText(), QStringLiteral("Cezar"));
    EXPECT_EQ(Kontrahent_Edycja->Edit3->text(), QStringLiteral("Kraków"));

    Kontrahent_Edycja->hide();
    Kontrahenci->DBGrid1->setCurrentRecord(0);
    // The two menu actions each open the editor on the grid's current record, whether row 0 or row
    // 2.
    Kontrahenci->podgldedycjaKontrahenta1->trigger();
    EXPECT_EQ(Kontrahent_Edycja->Memo1->toPlainText(), QStringLiteral("Adam i s-ka"));
    Kontrahenci->DBGrid1->setCurrentRecord(2);
    Kontrahenci->podgldedycjaKontrahenta2->trigger();
    EXPECT_EQ(Kontrahent_Edycja->Memo1->toPlainText(), QStringLiteral("Cezar"));

    // "dodaj nowego Kontrahenta" from the button, both menus and the main window's quick button.
    int sposob = 0;
    for (const auto &dodaj : std::initializer_list<std::function<void()>>{
             [this] { Kontrahenci->Button2->click(); },
             [this] { Kontrahenci->dodajnowegoKontrahenta1->trigger(); },
             [this] { Kontrahenci->dodajnowegoKontrahenta2->trigger(); },
             [this] {
                 Kontrahenci->hide();
                 AOknoGl->SpeedButton[4]->click();
             }}) {
        // Before each way, the editor is set back to Podglad for key 1. A passing check therefore
        // proves that this way switched it to Dodawanie.
        Kontrahent_Edycja->Wyswietl_kontrahenta(1, TKontrahent_Edycja::Tryb::Podglad, TKontrahent_Edycja::Okno::Kontrahenci);
        SCOPED_TRACE(sposob++);
        dodaj();
        EXPECT_EQ(Kontrahent_Edycja->tryb_uruchomienia, TKontrahent_Edycja::Tryb::Dodawanie);
        EXPECT_EQ(Kontrahent_Edycja->okno_wywolujace, TKontrahent_Edycja::Okno::Kontrahenci);
        EXPECT_EQ(Kontrahent_Edycja->windowTitle(),
                  QStringLiteral("Talvena - Dodawanie nowego Kontrahenta"));
    }
    // The fourth way hid the list first, so this also shows that the main window's button brings
    // the list back.
    EXPECT_TRUE(Kontrahenci->isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(KontrahenciTest, DeleteAsksAndOnlyYesRemovesTheContractorAndNothingElse)
{
    // An invoice names Bolek by name and NIP, so the test can check that deleting him leaves
    // invoices alone. The doubled quote is the SQL escape for O'Hara.
    Query faktura(&AOknoGl->ADOConnection1);
    faktura.setSql(QStringLiteral("INSERT INTO Faktury (Numer_faktury, Kup_Nazwa, Kup_NIP) "
                                  "VALUES ('FV/1', 'Bolek O''Hara', '333')"));
    faktura.exec();
    Kontrahenci->DBGrid1->setCurrentRecord(1);

    // Answering no still shows the question once, and both the table and the grid keep all three
    // names.
    dialogs.queueAnswer(false);
    Kontrahenci->usuKontrahentazbazy1->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].kind, ScriptedDialogs::Kind::Question);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Usuwanie Kontrahenta z bazy programu."));
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("Uwaga!!!\rCzy na pewno chcesz usunąć Kontrahenta: \r\rBolek O'Hara"
                             "\r\rUsunięcie jest nieodwracalne?"));
    EXPECT_EQ(kolumna(QStringLiteral("SELECT Nazwa FROM Kontraheci ORDER BY Nazwa")),
              (QStringList{"Adam i s-ka", "Bolek O'Hara", "Cezar"}));
    EXPECT_EQ(nazwy().size(), 3);

    dialogs.clearShown();
    dialogs.queueAnswer(true);
    Kontrahenci->usuKontrahentazbazy1->trigger();
    // Answering yes adds an information message after the question, giving two messages in all.
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[1].kind, ScriptedDialogs::Kind::Information);
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Usunięto Kontrahenta:\rBolek O'Hara\rz bazy danych programu!"));
    EXPECT_EQ(kolumna(QStringLiteral("SELECT Nazwa FROM Kontraheci ORDER BY Nazwa")),
              (QStringList{"Adam i s-ka", "Cezar"}));
    EXPECT_EQ(nazwy(), (QStringList{"Adam i s-ka", "Cezar"}));
    EXPECT_EQ(Kontrahenci->Label2->text(), QStringLiteral("Kontrahentów: 2"));
    EXPECT_EQ(kolumna(QStringLiteral("SELECT Kup_Nazwa FROM Faktury")), QStringList{"Bolek O'Hara"});

    // With nothing listed there is nothing to ask about.
    dialogs.clearShown();
    // "zz" lists nothing, so the delete action shows no dialog.
    Kontrahenci->szukaj(QStringLiteral("zz"));
    Kontrahenci->usuKontrahentazbazy1->trigger();
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace
