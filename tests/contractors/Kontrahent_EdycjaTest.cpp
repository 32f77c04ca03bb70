// The contractor editor through its boxes and buttons: the two looks and the caption,
// adding with the city taken from the postal code, the tax number's marker and duplicate
// warning, saving and cancelling, and the input it refuses.
#include "KontrahenciFixture.h"

#include "Kontrahencifrm.h"
#include "Kontrahent_Edycjafrm.h"
#include "Cp1250.h"
#include "Dialogs.h"
#include "EditorLook.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>

namespace {

class Kontrahent_EdycjaTest : public KontrahenciFixture
{
protected:
    void SetUp() override
    {
        KontrahenciFixture::SetUp();
        start([this] {
            writeFile(QStringLiteral("BazaKody.csv"),
                      Cp1250::encode(QStringLiteral("PNA;Miejscowość\n30-001;Kraków\n90-001;Łódź\n")));
        });
        autoRun();
        m_id = dodaj({QStringLiteral("Hurtownia Wiśnia"), QStringLiteral("123-456-32-18"),
                      QStringLiteral("90-001"), QStringLiteral("Łódź"), QStringLiteral("Kwiatowa 1"),
                      QStringLiteral("Dostawca")});
        Kontrahenci->show();
    }

    TKontrahent_Edycja *e() const { return Kontrahent_Edycja; }
    QList<QWidget *> pola() const { return {e()->Memo1, e()->Edit1, e()->Edit2, e()->Edit3, e()->Edit4}; }
    bool wygladPodgladu() const
    {
        for (QWidget *p : pola())
            if (EditorLook::of(p) != EditorLook::kView)
                return false;
        return e()->Button1->isHidden() && e()->Button2->isHidden();
    }
    bool wygladEdycji() const
    {
        for (QWidget *p : pola())
            if (EditorLook::of(p) != EditorLook::kEdit)
                return false;
        return e()->Button1->isVisible() && e()->Button2->isVisible();
    }
    QStringList zapisany(qint64 id)
    {
        Query q(&AOknoGl->ADOConnection1);
        q.setSql(QStringLiteral("SELECT * FROM Kontraheci WHERE ID_Kontrahenta=?"));
        q.bind(id);
        q.open();
        if (q.isEmpty())
            return {};
        QStringList out;
        for (const char *c : {"Nazwa", "NIP", "Kod", "Miasto", "Ulica", "Typ"})
            out << q.field(QString::fromLatin1(c)).asString();
        return out;
    }
    int liczba() { return kolumna(QStringLiteral("SELECT COUNT(*) FROM Kontraheci")).value(0).toInt(); }

    qint64 m_id = 0;
};

TEST_F(Kontrahent_EdycjaTest, AddingFillsTheCityFromASixCharacterCodeAndSavesAsTyped)
{
    Kontrahenci->Button2->click();
    ASSERT_TRUE(e()->isVisible());
    EXPECT_EQ(e()->windowTitle(), QStringLiteral("Talvena - Dodawanie nowego Kontrahenta"));
    EXPECT_EQ(e()->Label6->text(), QStringLiteral("automatycznie nadawany"));
    EXPECT_EQ(e()->Button1->text(), QStringLiteral("dodaj"));
    EXPECT_EQ(e()->ComboBox1->currentText(), QStringLiteral("Ogólny"));
    EXPECT_TRUE(wygladEdycji());
    for (QLineEdit *p : {e()->Edit1, e()->Edit2, e()->Edit3, e()->Edit4})
        EXPECT_TRUE(p->text().isEmpty());

    type(e()->Edit2, QStringLiteral("30-00"));
    EXPECT_EQ(e()->Edit3->text(), QString());
    type(e()->Edit2, QStringLiteral("1"));
    EXPECT_EQ(e()->Edit3->text(), QStringLiteral("Kraków"));
    // An unknown code leaves the city as it is.
    retype(e()->Edit2, QStringLiteral("99-999"));
    EXPECT_EQ(e()->Edit3->text(), QStringLiteral("Kraków"));
    // The box holds ten characters (postal codes abroad are longer): a blank typed first
    // stays, and the code without it brings its city.
    retype(e()->Edit2, QStringLiteral(" 90-001"));
    EXPECT_EQ(e()->Edit2->text(), QStringLiteral(" 90-001"));
    EXPECT_EQ(e()->Edit3->text(), QStringLiteral("Łódź"));
    // A contractor abroad: a code of that form is not a Polish one.
    EXPECT_EQ(e()->EditKraj->text(), QStringLiteral("PL"));
    retype(e()->EditKraj, QStringLiteral("de"));
    EXPECT_EQ(e()->EditKraj->text(), QStringLiteral("DE"));
    retype(e()->Edit2, QStringLiteral("30-001"));
    EXPECT_EQ(e()->Edit3->text(), QStringLiteral("Łódź"));
    retype(e()->EditKraj, QStringLiteral("PL"));
    retype(e()->Edit2, QStringLiteral("90-001"));
    EXPECT_EQ(e()->Edit3->text(), QStringLiteral("Łódź"));

    type(e()->Memo1, QStringLiteral("  Zakład \"Pod Dębem\" O'Connor  "));
    type(e()->Edit1, QStringLiteral("777-00-00-000"));
    type(e()->Edit4, QStringLiteral("ul. Św. Anny 5"));
    e()->ComboBox1->setCurrentIndex(1);
    e()->Button1->click();
    EXPECT_TRUE(dialogs.shown().isEmpty());

    const qint64 nowy = m_id + 1;
    EXPECT_EQ(zapisany(nowy), (QStringList{"Zakład \"Pod Dębem\" O'Connor", "777-00-00-000", "90-001",
                                            "Łódź", "ul. Św. Anny 5", "Odbiorca"}));
    // The editor shows the saved contractor; the list found it by its name.
    EXPECT_TRUE(e()->isVisible());
    EXPECT_EQ(e()->Label6->text(), QString::number(nowy));
    EXPECT_EQ(e()->tryb_uruchomienia, TKontrahent_Edycja::Tryb::Podglad);
    EXPECT_EQ(e()->windowTitle(), QStringLiteral("Talvena - Kontrahent: Zakład \"Pod Dębem\" O'Connor"));
    EXPECT_TRUE(wygladPodgladu());
    EXPECT_EQ(Kontrahenci->Edit1->text(), QStringLiteral("Zakład \"Pod Dębem\" O'Connor"));
    EXPECT_EQ(shown(Kontrahenci->DBGrid1), QStringList{"Zakład \"Pod Dębem\" O'Connor"});

    // The postal code of an existing contractor never brings its city.
    retype(e()->Edit2, QStringLiteral("30-001"));
    EXPECT_EQ(e()->Edit3->text(), QStringLiteral("Łódź"));
    EXPECT_TRUE(wygladEdycji());
}

TEST_F(Kontrahent_EdycjaTest, TypingTurnsTheViewIntoAnEditAndCancelRestoresTheStoredValues)
{
    doubleClickCell(Kontrahenci->DBGrid1, 0);
    ASSERT_TRUE(e()->isVisible());
    EXPECT_TRUE(wygladPodgladu());
    EXPECT_EQ(e()->windowTitle(), QStringLiteral("Talvena - Kontrahent: Hurtownia Wiśnia"));
    EXPECT_EQ(e()->Label6->text(), QString::number(m_id));
    EXPECT_EQ(e()->Edit1->text(), QStringLiteral("123-456-32-18"));
    EXPECT_EQ(e()->ComboBox1->currentText(), QStringLiteral("Dostawca"));
    EXPECT_TRUE(e()->Panel1->isHidden());

    type(e()->Edit4, QStringLiteral("x"));
    EXPECT_TRUE(wygladEdycji());
    EXPECT_EQ(e()->Button1->text(), QStringLiteral("zapisz"));
    retype(e()->Memo1, QStringLiteral("Inna nazwa"));
    retype(e()->Edit3, QStringLiteral("Kraków"));
    e()->Button2->click();
    EXPECT_TRUE(wygladPodgladu());
    EXPECT_EQ(e()->Memo1->toPlainText(), QStringLiteral("Hurtownia Wiśnia"));
    EXPECT_EQ(e()->Edit3->text(), QStringLiteral("Łódź"));
    EXPECT_EQ(e()->Edit4->text(), QStringLiteral("Kwiatowa 1"));
    EXPECT_EQ(zapisany(m_id).value(0), QStringLiteral("Hurtownia Wiśnia"));

    // Saved changes update the row, the list searches for the name, the view comes back.
    retype(e()->Memo1, QStringLiteral("Hurtownia Wiśnia i Syn"));
    retype(e()->Edit4, QStringLiteral("Kwiatowa 1'2"));
    e()->ComboBox1->setCurrentIndex(2);
    e()->Button1->click();
    EXPECT_EQ(zapisany(m_id), (QStringList{"Hurtownia Wiśnia i Syn", "123-456-32-18", "90-001", "Łódź",
                                            "Kwiatowa 1'2", "Ogólny"}));
    EXPECT_EQ(liczba(), 1);
    EXPECT_TRUE(wygladPodgladu());
    EXPECT_EQ(e()->windowTitle(), QStringLiteral("Talvena - Kontrahent: Hurtownia Wiśnia i Syn"));
    EXPECT_EQ(Kontrahenci->Edit1->text(), QStringLiteral("Hurtownia Wiśnia i Syn"));
    EXPECT_EQ(shown(Kontrahenci->DBGrid1), QStringList{"Hurtownia Wiśnia i Syn"});
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // Cancel of a new contractor closes the window.
    Kontrahenci->dodajKontrahenta();
    type(e()->Memo1, QStringLiteral("Porzucony"));
    e()->Button2->click();
    EXPECT_FALSE(e()->isVisible());
    EXPECT_EQ(liczba(), 1);
}

TEST_F(Kontrahent_EdycjaTest, CaptionShowsAHundredCharactersOfALongName)
{
    const QString nazwa = QString(100, QLatin1Char('a')) + QString(50, QLatin1Char('b'));
    const qint64 id = dodaj({nazwa, QStringLiteral("1"), {}, {}, {}, QStringLiteral("Inny")});
    e()->Wyswietl_kontrahenta(id, TKontrahent_Edycja::Tryb::Podglad, TKontrahent_Edycja::Okno::Kontrahenci);
    EXPECT_EQ(e()->windowTitle(),
              QStringLiteral("Talvena - Kontrahent: ") + QString(100, QLatin1Char('a')) + QStringLiteral("..."));
    EXPECT_EQ(e()->Memo1->toPlainText(), nazwa);
    // A kind outside the list leaves no kind chosen.
    EXPECT_EQ(e()->ComboBox1->currentIndex(), -1);
}

TEST_F(Kontrahent_EdycjaTest, TaxNumberMarkerAndTheWarningOfAContractorWithTheSameNumber)
{
    Kontrahenci->dodajKontrahenta();
    const QString ostrzezenie =
        QStringLiteral("UWAGA!!!\r\rW systemie znajduje się już Kontrahent o numerze NIP: "
                       "123-456-32-18\rHurtownia Wiśnia");
    const struct
    {
        const char *nip;
        bool bledny;
        bool ostrzezenie;
    } przypadki[] = {
        {" 123-456-32-18 ", false, true}, // as stored, blanks around trimmed
        // The same digits are the same number, with other dashes, blanks or "PL".
        {"1234563218", false, true},
        {"12-34-56-32-18", false, true},
        {"123 456 32 18", true, true},    // the marker still wants dashes or nothing
        {"PL 1234563218", true, true},
        {"1234563217", true, false},      // check digit
        {"12345", true, false},
        {"DE1234563218", true, false},    // another country's number
    };
    for (const auto &p : przypadki) {
        dialogs.clearShown();
        retype(e()->Edit1, QString::fromLatin1(p.nip));
        leave(e()->Edit1);
        EXPECT_EQ(e()->Panel1->isVisible(), p.bledny) << p.nip;
        if (p.ostrzezenie)
            EXPECT_EQ(dialogs.lastText(), QString(ostrzezenie).replace(QStringLiteral("123-456-32-18"),
                                                                       QString::fromLatin1(p.nip).trimmed()))
                << p.nip;
        else
            EXPECT_TRUE(dialogs.shown().isEmpty()) << p.nip;
    }
    // Enter checks too; an emptied box keeps the marker as it was.
    retype(e()->Edit1, QStringLiteral("1234563217"));
    QTest::keyClick(e()->Edit1, Qt::Key_Return);
    EXPECT_TRUE(e()->Panel1->isVisible());
    retype(e()->Edit1, QString());
    leave(e()->Edit1);
    EXPECT_TRUE(e()->Panel1->isVisible());

    // Neither the marker nor the warning stops the save.
    dialogs.clearShown();
    type(e()->Memo1, QStringLiteral("Druga hurtownia"));
    retype(e()->Edit1, QStringLiteral("123-456-32-18"));
    e()->Button1->click();
    EXPECT_EQ(kolumna(QStringLiteral("SELECT Nazwa FROM Kontraheci WHERE NIP='123-456-32-18' ORDER BY Nazwa")),
              (QStringList{"Druga hurtownia", "Hurtownia Wiśnia"}));

    // A shown contractor only gets its marker: no look-up of its own number.
    dialogs.clearShown();
    retype(e()->Edit1, QStringLiteral("123-456-32-17"));
    leave(e()->Edit1);
    EXPECT_TRUE(e()->Panel1->isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    e()->Wyswietl_kontrahenta(m_id, TKontrahent_Edycja::Tryb::Podglad, TKontrahent_Edycja::Okno::Kontrahenci);
    EXPECT_TRUE(e()->Panel1->isHidden());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(Kontrahent_EdycjaTest, RefusedInputWritesNothingAndKeepsTheWindow)
{
    const QString komunikat = QStringLiteral(
        "Nieprawidłowe dane!\r\rNależy wypełnić podstawowe informacje o Kontrahencie: \r"
        " - nazwę Kontrahenta,\r - Numer Identyfikacji Podatkowej (NIP).");
    const struct
    {
        const char *nazwa;
        const char *nip;
        const char *ulica;
        const char *blad; // the error box names this, or the message above when empty
    } przypadki[] = {
        {"", "1234563218", "", ""},
        {"   ", "1234563218", "", ""},
        {"Firma", "   ", "", ""},
    };
    Kontrahenci->dodajKontrahenta();
    for (const auto &p : przypadki) {
        dialogs.clearShown();
        retype(e()->Memo1, QString::fromUtf8(p.nazwa));
        retype(e()->Edit1, QString::fromLatin1(p.nip));
        retype(e()->Edit4, QString::fromLatin1(p.ulica));
        e()->Button1->click();
        ASSERT_EQ(dialogs.shown().size(), 1) << p.nazwa << p.nip;
        if (*p.blad) {
            EXPECT_EQ(dialogs.shown()[0].kind, ScriptedDialogs::Kind::Error);
            EXPECT_TRUE(dialogs.lastText().contains(QString::fromLatin1(p.blad))) << dialogs.lastText().toStdString();
        } else {
            EXPECT_EQ(dialogs.shown()[0].kind, ScriptedDialogs::Kind::Information);
            EXPECT_EQ(dialogs.lastText(), komunikat);
        }
        EXPECT_EQ(liczba(), 1);
        EXPECT_TRUE(e()->isVisible());
        EXPECT_EQ(e()->Button1->text(), QStringLiteral("dodaj"));
        EXPECT_EQ(e()->Edit4->text(), QString::fromLatin1(p.ulica));
    }

    // An existing contractor keeps its stored row and the typed values.
    const QStringList przed = zapisany(m_id);
    e()->Wyswietl_kontrahenta(m_id, TKontrahent_Edycja::Tryb::Podglad, TKontrahent_Edycja::Okno::Kontrahenci);
    dialogs.clearShown();
    retype(e()->Memo1, QString());
    e()->Button1->click();
    EXPECT_EQ(dialogs.lastText(), komunikat);
    EXPECT_EQ(zapisany(m_id), przed);
    EXPECT_TRUE(wygladEdycji());
    e()->Button2->click();
}

TEST_F(Kontrahent_EdycjaTest, TheBoxesHoldWhatTheirColumnsHoldWhileTyping)
{
    Kontrahenci->dodajKontrahenta();
    const struct
    {
        QLineEdit *pole;
        int znakow;
    } pola[] = {{e()->Edit1, 15}, {e()->Edit2, 10}, {e()->Edit3, 50}, {e()->Edit4, 60}};
    for (const auto &p : pola) {
        SCOPED_TRACE(p.pole->objectName().toStdString());
        retype(p.pole, QString(p.znakow + 5, QLatin1Char('7')));
        EXPECT_EQ(p.pole->text(), QString(p.znakow, QLatin1Char('7')));
    }
    // What the boxes hold is saved as it stands, nothing refused late.
    type(e()->Memo1, QStringLiteral("Firma"));
    dialogs.clearShown();
    e()->Button1->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(kolumna(QStringLiteral("SELECT length(NIP) || '/' || length(Kod) || '/' || length(Miasto) || '/' || "
                                     "length(Ulica) FROM Kontraheci WHERE Nazwa = 'Firma'")),
              QStringList{QStringLiteral("15/10/50/60")});
}

TEST_F(Kontrahent_EdycjaTest, ClosingWithSomethingTypedAsksWhetherToSaveIt)
{
    const QStringList przed = zapisany(m_id);
    const auto otworz = [this] {
        e()->Wyswietl_kontrahenta(m_id, TKontrahent_Edycja::Tryb::Podglad, TKontrahent_Edycja::Okno::Kontrahenci);
    };
    // Nothing typed: the window closes without a word.
    otworz();
    e()->close();
    EXPECT_FALSE(e()->isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // Anuluj: the window stays with what was typed.
    otworz();
    retype(e()->Edit4, QStringLiteral("Polna 2"));
    dialogs.queueChoice(Dialogs::SaveChoice::Cancel);
    e()->close();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].kind, ScriptedDialogs::Kind::SaveChanges);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Zapisać zmiany?"));
    EXPECT_TRUE(e()->isVisible());
    EXPECT_EQ(e()->Edit4->text(), QStringLiteral("Polna 2"));
    EXPECT_EQ(zapisany(m_id), przed);

    // Nie: closed, nothing written; the next showing has the stored values.
    dialogs.clearShown();
    dialogs.queueChoice(Dialogs::SaveChoice::Discard);
    e()->close();
    EXPECT_FALSE(e()->isVisible());
    EXPECT_EQ(zapisany(m_id), przed);
    otworz();
    EXPECT_EQ(e()->Edit4->text(), QStringLiteral("Kwiatowa 1"));

    // Tak: saved, then closed.
    retype(e()->Edit4, QStringLiteral("Polna 2"));
    dialogs.clearShown();
    dialogs.queueChoice(Dialogs::SaveChoice::Save);
    e()->close();
    EXPECT_FALSE(e()->isVisible());
    EXPECT_EQ(zapisany(m_id).value(4), QStringLiteral("Polna 2"));

    // Tak on a new contractor that cannot be saved: the refusal is said, the window stays.
    Kontrahenci->dodajKontrahenta();
    type(e()->Edit3, QStringLiteral("Radom"));
    dialogs.clearShown();
    dialogs.queueChoice(Dialogs::SaveChoice::Save);
    e()->close();
    EXPECT_TRUE(e()->isVisible());
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Nieprawidłowe dane!")));
    EXPECT_EQ(liczba(), 1);
    // "anuluj" throws the typing away without asking.
    dialogs.clearShown();
    e()->Button2->click();
    EXPECT_FALSE(e()->isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace
