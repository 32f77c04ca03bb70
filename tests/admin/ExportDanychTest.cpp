// The data export window: its checks and messages, the save dialog, both files written
// through the window, and a folder that cannot take the file.
#include "support/Klawiatura.h"
#include "support/ProgramFixture.h"

#include "ExportDanychfrm.h"
#include "Okna.h"
#include "Dialogs.h"
#include "OknoGl.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Each test starts the program through ProgramFixture. startWithData passes its inserts to start
// as a callback, giving two contractors, two goods and one stock row.
class ExportDanychTest : public ProgramFixture
{
protected:
    void startWithData()
    {
        start([this] {
            // The first contractor's name holds double quotes and the second has an empty NIP.
            // Only goods 1 (Wkręt) gets a stock row, so the goods test expects 0 stock for Montaż.
            execOnDatabase(QStringLiteral(
                "INSERT INTO Kontraheci (Nazwa, NIP, Typ, Kod, Miasto, Ulica) VALUES "
                "('Hurtownia \"Beta\"', '5260250995', 'Dostawca', '30-001', 'Kraków', 'Rynek 1'),"
                "('Jan Nowak', '', 'Odbiorca', '90-001', 'Łódź', 'Długa 2');"
                "INSERT INTO Towary (Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto, Brutto, VAT, "
                "PKWiU) VALUES ('Wkręt', 'Towar', 'szt.', 23, 0.1, 0.12, 0.02, ''),"
                "('Montaż', 'Usługa', 'godz.', 8, 10, 10.8, 0.8, '43.21');"
                "INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (1, 150)"));
        });
    }
    QString target(const QString &name) const { return programFolder() + '/' + name; }
    // A file that cannot be opened reads as an empty array, so a missing file fails the content
    // checks instead of stopping the test.
    QByteArray read(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The start of every refused-export message, with its \r breaks; each check appends its own
    // reason.
    static const QString kNieMozna;
};

const QString ExportDanychTest::kNieMozna =
    QStringLiteral("Nie można wykonać eksportu danych!\rWykryto następujący błąd: \r");

// Opens the window from the main menu action. It checks the fixed size (equal minimum and
// maximum), the tab titles, that every goods box starts ticked and in this order, and the
// placeholder in the read-only file field.
TEST_F(ExportDanychTest, LooksAsDesigned)
{
    start();
    AOknoGl->EksportdanychzTalvena1->trigger();
    ASSERT_TRUE(ExportDanych->isVisible());
    EXPECT_EQ(ExportDanych->windowTitle(), QStringLiteral("Talvena - Export danych z bazy"));
    EXPECT_EQ(ExportDanych->PageControl1->tabText(0), QStringLiteral("Eksport danych kontrahentów"));
    EXPECT_EQ(ExportDanych->PageControl1->tabText(1),
              QStringLiteral("Eksport danych towarów i stanów magazynowych"));
    EXPECT_EQ(ExportDanych->minimumSize(), ExportDanych->maximumSize()); // fixed size
    QStringList goods;
    for (QCheckBox *box : ExportDanych->TowaryPola) {
        goods << box->text();
        EXPECT_TRUE(box->isChecked());
    }
    EXPECT_EQ(goods, (QStringList{"Nazwa towaru", "Rodzaj towaru", "Jednostka miary", "PKWiU",
                                  "Stawka VAT", "Cena netto", "Cena brutto", "Wartość VAT",
                                  "Stan magazynowy"}));
    EXPECT_EQ(ExportDanych->KontrahenciPola.last()->text(),
              QStringLiteral("Ulica z numerami domu/lokalu"));
    EXPECT_EQ(ExportDanych->Edit1->text(), QStringLiteral("nie wybrano pliku docelowego..."));
    EXPECT_TRUE(ExportDanych->Edit1->isReadOnly());
    EXPECT_EQ(ExportDanych->Button2->text(), QStringLiteral("eksportuj dane z Talvena do pliku CSV"));
}

// The window must be active before Tab moves focus, so the test waits for it. Each list is the
// focus chain walked from the tab bar and compared through kolejnosc.
TEST_F(ExportDanychTest, TabReadsTheBoxesRowByRowThenTheFileAndTheExport)
{
    start();
    AOknoGl->EksportdanychzTalvena1->trigger();
    ExportDanych->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ExportDanych));
    QTabBar *zakladki = ExportDanych->PageControl1->tabBar();
    const QStringList kontrahenci{"zakładki", "Nazwa kontrahenta", "NIP", "Rodzaj kontrahenta",
                                  "Kod pocztowy", "Miejscowość", "Ulica z numerami domu/lokalu",
                                  "Edit1", "Button1", "Button2"};
    EXPECT_EQ(kolejnosc(przejdzTabem(zakladki)), kolejnosc(kontrahenci));
    // On screen: "Nazwa towaru" | "Stawka VAT", "Rodzaj towaru" | "Cena netto", ...
    ExportDanych->PageControl1->setCurrentIndex(1);
    const QStringList towary{"zakładki", "Nazwa towaru", "Stawka VAT", "Rodzaj towaru",
                             "Cena netto", "Jednostka miary", "Cena brutto", "Wartość VAT",
                             "PKWiU", "Stan magazynowy", "Edit2", "Button3", "Button4"};
    EXPECT_EQ(kolejnosc(przejdzTabem(zakladki)), kolejnosc(towary));
}

TEST_F(ExportDanychTest, ChecksComeFirstAndTouchNoFile)
{
    start();
    // With no file chosen, the first click gives exactly one message, of the Information kind.
    ExportDanych->Button2->click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).kind, ScriptedDialogs::Kind::Information);
    EXPECT_EQ(dialogs.shown().at(0).text, kNieMozna + QStringLiteral("Nie wybrano pliku docelowego!"));

    // Both checks fail: the second one is reported.
    for (QCheckBox *box : ExportDanych->TowaryPola)
        box->setChecked(false);
    ExportDanych->Button4->click();
    EXPECT_EQ(dialogs.lastText(), kNieMozna + QStringLiteral("Nie wybrano żadnych danych do eksportu!"));

    // A file chosen but no column: still nothing is written.
    dialogs.queueFile(target(QStringLiteral("towary.csv")));
    ExportDanych->Button3->click();
    // The file check now passes, so the column check alone refuses, and the chosen file is never
    // created.
    ExportDanych->Button4->click();
    EXPECT_EQ(dialogs.lastText(), kNieMozna + QStringLiteral("Nie wybrano żadnych danych do eksportu!"));
    EXPECT_FALSE(QFile::exists(target(QStringLiteral("towary.csv"))));
}

// Each page's button opens a save dialog with the same title, proposing its own file name. An
// empty queued answer stands for cancel and leaves the field unchanged; on the goods page that
// field still shows its placeholder.
TEST_F(ExportDanychTest, SaveDialogProposesThePageFileAndCancelKeepsTheField)
{
    start();
    dialogs.queueFile(target(QStringLiteral("k.csv")));
    ExportDanych->Button1->click();
    EXPECT_EQ(ExportDanych->Edit1->text(), target(QStringLiteral("k.csv")));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).kind, ScriptedDialogs::Kind::SaveFile);
    EXPECT_EQ(dialogs.shown().at(0).title, QStringLiteral("Zapis dane do pliku"));
    EXPECT_EQ(dialogs.shown().at(0).text, QStringLiteral("kontrahenciTalvena.csv"));

    dialogs.queueFile(QString()); // cancelled
    ExportDanych->Button1->click();
    EXPECT_EQ(ExportDanych->Edit1->text(), target(QStringLiteral("k.csv")));

    dialogs.queueFile(QString());
    ExportDanych->Button3->click();
    EXPECT_EQ(dialogs.shown().last().text, QStringLiteral("towaryTalvena.csv"));
    EXPECT_EQ(ExportDanych->Edit2->text(), QStringLiteral("nie wybrano pliku docelowego..."));
}

// Unticking boxes 0 and 2 leaves NIP, postal code, town and street. Each value is quoted, fields
// are separated by ";" and lines end in \r\n. The street header is shorter than its box text, and
// the empty NIP exports as "". The progress bar's maximum equals the two contractors, and the bar
// ends full.
TEST_F(ExportDanychTest, ContractorFileThroughTheWindow)
{
    startWithData();
    const QString path = target(QStringLiteral("kontrahenci.csv"));
    dialogs.queueFile(path);
    ExportDanych->Button1->click();
    ExportDanych->KontrahenciPola.at(0)->setChecked(false); // name
    ExportDanych->KontrahenciPola.at(2)->setChecked(false); // kind
    ExportDanych->Button2->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Poprawnie zakończono eksport danych do pliku CSV!"));
    EXPECT_EQ(read(path),
              QByteArray("\"NIP\";\"Kod pocztowy\";\"Miejscowo\x9c\xe6\";\"Ulica\"\r\n"
                         "\"5260250995\";\"30-001\";\"Krak\xf3w\";\"Rynek 1\"\r\n"
                         "\"\";\"90-001\";\"\xa3\xf3" "d\x9f\";\"D\xb3uga 2\"\r\n"));
    EXPECT_EQ(ExportDanych->ProgressBar1->value(), ExportDanych->ProgressBar1->maximum());
    EXPECT_EQ(ExportDanych->ProgressBar1->maximum(), 2);

    // Exporting again overwrites the file.
    ExportDanych->KontrahenciPola.at(1)->setChecked(false);
    ExportDanych->KontrahenciPola.at(3)->setChecked(false);
    ExportDanych->KontrahenciPola.at(5)->setChecked(false);
    ExportDanych->Button2->click();
    EXPECT_EQ(read(path), QByteArray("\"Miejscowo\x9c\xe6\"\r\n\"Krak\xf3w\"\r\n\"\xa3\xf3" "d\x9f\"\r\n"));
}

// Boxes 8, 6 and 0 are ticked in that order, yet the columns follow box order: name, gross price,
// stock. Montaż comes before Wkręt, the reverse of their inserts. Prices have a decimal comma and
// two places, so 10.8 becomes 10,80.
TEST_F(ExportDanychTest, GoodsFileKeepsItsColumnOrder)
{
    startWithData();
    const QString path = target(QStringLiteral("towary.csv"));
    dialogs.queueFile(path);
    ExportDanych->Button3->click();
    for (QCheckBox *box : ExportDanych->TowaryPola)
        box->setChecked(false);
    // Ticked in another order than the file's.
    for (int i : {8, 6, 0})
        ExportDanych->TowaryPola.at(i)->setChecked(true);
    ExportDanych->Button4->click();
    EXPECT_EQ(read(path), QByteArray("\"Nazwa towaru\";\"Cena brutto\";\"Stan magazynowy\"\r\n"
                                     "\"Monta\xbf\";\"10,80\";\"0\"\r\n"
                                     "\"Wkr\xea" "t\";\"0,12\";\"150\"\r\n"));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Poprawnie zakończono eksport danych do pliku CSV!"));
}

// The path lies in a folder "brak" that does not exist. clearShown drops the save dialog, so the
// count covers only the export: one Error message naming the path, no file written, and the export
// button enabled again.
TEST_F(ExportDanychTest, FolderThatCannotTakeTheFileIsAnErrorWithoutSuccess)
{
    startWithData();
    const QString path = programFolder() + QStringLiteral("/brak/kontrahenci.csv");
    dialogs.queueFile(path);
    ExportDanych->Button1->click();
    dialogs.clearShown();
    ExportDanych->Button2->click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).kind, ScriptedDialogs::Kind::Error);
    EXPECT_TRUE(dialogs.shown().at(0).text.contains(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(ExportDanych->Button2->isEnabled());
}

} // namespace
