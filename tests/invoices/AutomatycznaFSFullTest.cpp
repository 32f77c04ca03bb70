// The automatic sales invoice of the whole stock, run from the invoice list's menu: one line
// per stocked item with a positive whole level, the result left unsaved in the editor.
#include "goods/TowaryFixture.h"

#include "WyborTowarufrm.h"
#include "AutomatycznaFSFullfrm.h"
#include "Fakturafrm.h"
#include "Listafakturfrm.h"

#include <QAction>
#include <QMetaObject>

#include <functional>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

class AutomatycznaFSFullTest : public TowaryFixture
{
protected:
    void SetUp() override
    {
        TowaryFixture::SetUp();
        AutomatycznaFSFull->przerwa_ms = 0;
        ListaFaktur->show();
        ListaFaktur->findChild<QAction *>(QStringLiteral("UtworzFSzewszystkimitowarami1"))->trigger();
    }
    QString linie()
    {
        return value(QStringLiteral("SELECT group_concat(Towar || '|' || (CASE WHEN Ilosc = CAST(Ilosc AS INTEGER) THEN "
                                    "CAST(Ilosc AS INTEGER) ELSE Ilosc END) || '|' || Cena_jednostkowa || '|' || "
                                    "Wartosc_Brutto, ';') FROM (SELECT * FROM Faktury_Detale WHERE ID_Faktury = %1 "
                                    "ORDER BY ID_Detalu)").arg(Faktura->kluczPozycji()))
            .toString();
    }
    // A new invoice left unsaved in the editor, with the line "stara", its window closed.
    void staraFaktura()
    {
        ListaFaktur->nowaFakturaZakupu();
        execOnDatabase(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Ilosc) VALUES (%1, 'stara', 1)")
                           .arg(Faktura->kluczPozycji()));
        Faktura->close();
    }
};

TEST_F(AutomatycznaFSFullTest, TakesEveryStockedItemWithAPositiveLevel)
{
    ASSERT_TRUE(AutomatycznaFSFull->isVisible());
    // A line left by an earlier unsaved invoice goes first.
    staraFaktura();
    dialogs.queueAnswer(true);
    AutomatycznaFSFull->Button1->click();
    EXPECT_EQ(dialogs.shown().constFirst().title, QStringLiteral("Tworzenie faktury zbiorczej."));
    EXPECT_EQ(dialogs.shown().constFirst().text,
              QStringLiteral("Uwaga!!!\rCzy na pewno chcesz utworzyć fakturę ze wszystkimi towarami na stanie?"));
    // Goods with 5, 0 and -2, a service, a cost and goods without a stock record: one line,
    // 5 × 4,15 = 20,75 with its own tax 4,7725 → 4,77, gross 25,52.
    EXPECT_EQ(linie(), QStringLiteral("Śruba 12 mm|5|4.15|25.52"));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Poprawnie utworzono zbiorczą fakturę Sprzedaży (FS)!"));
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_FALSE(AutomatycznaFSFull->isVisible());
    EXPECT_TRUE(AutomatycznaFSFull->Button1->isEnabled());
    EXPECT_EQ(AutomatycznaFSFull->ProgressBar1->value(), 0);
    // An unsaved new sales invoice in the editor; the picker closed with its option ticked.
    ASSERT_TRUE(Faktura->isVisible());
    EXPECT_EQ(Faktura->tryb_pracy, TFaktura::Tryb::Nowa);
    EXPECT_EQ(Faktura->LabelTyp->text(), QStringLiteral("FS"));
    EXPECT_EQ(Faktura->ADOQuery1.recordCount(), 1);
    EXPECT_FALSE(WyborTowaru->isVisible());
    EXPECT_TRUE(WyborTowaru->CheckBox1->isChecked());
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Faktury")).toInt(), 0);
    EXPECT_EQ(stan(1), QVariant(5.0));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Faktury_Detale WHERE Towar = 'stara'")).toInt(), 0);
}

// Fractional stock and stock beyond the old 16-bit limit go on the invoice whole: 2,5 l of
// paint at 50,00 + 8 % = 135,00; 32 767 hammers at 30,00 = 983 010,00 + 226 092,30; 40 000
// screws at 4,15 = 166 000,00 + 38 180,00. Only a level with more than six decimals (a
// hand-typed 0,1234567) is left out and said.
TEST_F(AutomatycznaFSFullTest, FractionalAndLargeStockGoesOnTheInvoice)
{
    execOnDatabase(QStringLiteral("UPDATE Magazyn SET Stan = 40000 WHERE ID_Towaru = 1;"
                                  "UPDATE Magazyn SET Stan = 2.5 WHERE ID_Towaru = 3;"
                                  "UPDATE Magazyn SET Stan = 0.1234567 WHERE ID_Towaru = 4;"
                                  "INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (12, 32767);"));
    dialogs.queueAnswer(true);
    AutomatycznaFSFull->Button1->click();
    EXPECT_EQ(linie(), QStringLiteral("Farba|2.5|50.0|135.0;Młotek|32767|30.0|1209102.3;Śruba 12 mm|40000|4.15|204180.0"));
    ASSERT_EQ(dialogs.shown().size(), 3);
    EXPECT_EQ(dialogs.shown().at(1).text,
              QStringLiteral("Tych towarów nie wstawiono na fakturę: pozycja faktury przyjmuje ilość do 999999999 "
                             "z najwyżej sześcioma miejscami po przecinku.\r\rKlej O'Brien: 0,1234567 szt."));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Poprawnie utworzono zbiorczą fakturę Sprzedaży (FS)!"));
}

// The user acts on the editor while the run waits after its first item (paint, 2 l): the run
// writes nothing more, into no other invoice, and says it was stopped instead of done.
TEST_F(AutomatycznaFSFullTest, TheRunStopsWhenItsEditorNoLongerHoldsItsInvoice)
{
    execOnDatabase(QStringLiteral("UPDATE Magazyn SET Stan = 2 WHERE ID_Towaru = 3"));
    struct Case
    {
        const char *opis;
        std::function<void()> uzytkownik;
        QString farba;  // the lines left in the run's draft
        QString komunikat;
    };
    const QString zamknieto =
        QStringLiteral("Przerwano tworzenie zbiorczej faktury: okno faktury zostało zamknięte.");
    const QString inna =
        QStringLiteral("Przerwano tworzenie zbiorczej faktury: okno faktury nie zawiera już tej faktury.");
    const Case cases[] = {
        {"the editor closed", [this] { Faktura->close(); }, QStringLiteral("Farba|2.0"), zamknieto},
        {"the invoice cancelled", [this] { Faktura->BitBtn3->click(); }, QString(), zamknieto},
        {"cancelled and a purchase begun",
         [this] {
             Faktura->BitBtn3->click();
             ListaFaktur->nowaFakturaZakupu();
         },
         QString(), inna},
    };
    for (const Case &c : cases) {
        AutomatycznaFSFull->show();
        dialogs.clearShown();
        qint64 klucz = 0;
        QMetaObject::Connection raz;
        raz = QObject::connect(AutomatycznaFSFull->ProgressBar1, &QProgressBar::valueChanged,
                               [&, c](int v) {
                                   if (v != 1)
                                       return;
                                   QObject::disconnect(raz);
                                   klucz = Faktura->kluczPozycji();
                                   c.uzytkownik();
                               });
        dialogs.queueAnswer(true);
        AutomatycznaFSFull->Button1->click();
        QObject::disconnect(raz);
        ASSERT_NE(klucz, 0) << c.opis;
        EXPECT_EQ(value(QStringLiteral("SELECT group_concat(Towar || '|' || Ilosc, ';') FROM Faktury_Detale "
                                       "WHERE ID_Faktury = %1").arg(klucz)).toString(), c.farba) << c.opis;
        // No screws anywhere: not in the run's draft, not in the invoice begun meanwhile.
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Faktury_Detale WHERE Towar = 'Śruba 12 mm'")).toInt(), 0)
            << c.opis;
        EXPECT_EQ(dialogs.lastText(), c.komunikat) << c.opis;
        for (const auto &d : dialogs.shown())
            EXPECT_FALSE(d.text.startsWith(QStringLiteral("Poprawnie"))) << c.opis;
        EXPECT_TRUE(AutomatycznaFSFull->Button1->isEnabled()) << c.opis;
        EXPECT_EQ(AutomatycznaFSFull->ProgressBar1->value(), 0) << c.opis;
        Faktura->BitBtn3->click();
    }
}

TEST_F(AutomatycznaFSFullTest, NoChangesNothing)
{
    staraFaktura();
    dialogs.queueAnswer(false);
    AutomatycznaFSFull->Button1->click();
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(Towar) FROM Faktury_Detale")).toString(), QStringLiteral("stara"));
    EXPECT_TRUE(AutomatycznaFSFull->Button1->isEnabled());
    EXPECT_TRUE(AutomatycznaFSFull->isVisible());
    EXPECT_FALSE(Faktura->isVisible());
    EXPECT_EQ(dialogs.shown().size(), 1);
}

TEST_F(AutomatycznaFSFullTest, AFailedStartLeavesTheButtonEnabled)
{
    // A counter that is no whole number stops the new sales invoice.
    execOnDatabase(QStringLiteral("UPDATE Firma SET Ostatni_Numer_Faktury = NULL"));
    dialogs.queueAnswer(true);
    AutomatycznaFSFull->Button1->click();
    EXPECT_EQ(dialogs.shown().constLast().kind, ScriptedDialogs::Kind::Error);
    EXPECT_TRUE(AutomatycznaFSFull->Button1->isEnabled());
    EXPECT_EQ(linie(), QString());
}

} // namespace
