// The invoice list: the filter's date ranges, the 1000-row cap, search as typed, sorting
// and its refusal, the row colours and marks, mark as paid, delete, printing; and the
// line editor's computations.
#include "support/ProgramFixture.h"

#include "Formats.h"
#include "Query.h"
#include "Transaction.h"
#include "Faktura_Edycja_Towarufrm.h"
#include "Fakturafrm.h"
#include "Listafakturfrm.h"
#include "DataGrid.h"
#include "Raport.h"
#include "ReportPreview.h"
#include "OknoGl.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest/QTest>

namespace {

// zakresDat turns a year and the month combo's text into the first and last day that the filter
// takes.
TEST(ZakresDat, MonthsAndYearsEndOnTheirLastDay)
{
    using P = std::pair<QDate, QDate>;
    // 2016 is a leap year, so its February ends on the 29th; 2015's ends on the 28th.
    EXPECT_EQ(TListaFaktur::zakresDat(2016, QStringLiteral("02 - luty")), P(QDate(2016, 2, 1), QDate(2016, 2, 29)));
    EXPECT_EQ(TListaFaktur::zakresDat(2015, QStringLiteral("02 - luty")), P(QDate(2015, 2, 1), QDate(2015, 2, 28)));
    EXPECT_EQ(TListaFaktur::zakresDat(2015, QStringLiteral("12 - grudzień")), P(QDate(2015, 12, 1), QDate(2015, 12, 31)));
    // The month text "wszystkie" widens the range to the whole year, 1 January to 31 December.
    EXPECT_EQ(TListaFaktur::zakresDat(2015, QStringLiteral("wszystkie")), P(QDate(2015, 1, 1), QDate(2015, 12, 31)));
}

// kolorWiersza takes the paid flag, the due date and today; the arguments are fixed here, so no
// test depends on the real date.
TEST(KolorWiersza, UnpaidRowsTurnRedOnTheirDueDay)
{
    const QDate dzis(2016, 3, 10);
    // Due today or earlier and unpaid gives the red (255, 23, 23): the due day itself already
    // counts as overdue.
    EXPECT_EQ(TListaFaktur::kolorWiersza(QStringLiteral("Nie"), dzis, dzis), QColor(255, 23, 23));
    EXPECT_EQ(TListaFaktur::kolorWiersza(QStringLiteral("Nie"), dzis.addDays(-3), dzis), QColor(255, 23, 23));
    // Due tomorrow gives the lighter (255, 181, 106).
    EXPECT_EQ(TListaFaktur::kolorWiersza(QStringLiteral("Nie"), dzis.addDays(1), dzis), QColor(255, 181, 106));
    // A paid invoice gets an invalid colour, even three days past due, so the grid keeps its own
    // background.
    EXPECT_FALSE(TListaFaktur::kolorWiersza(QStringLiteral("Tak"), dzis.addDays(-3), dzis).isValid());
}

class ListaFakturTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        start();
        autoRun();
    }
    Database &db() { return AOknoGl->ADOConnection1; }
    // Writes the row straight into Faktury with bound values. The issue date equals the sale date,
    // and an invalid due date falls back to the sale date. Every row gets seller 'Sprzedawca' and
    // buyer 'Nabywca', which the buyer search below relies on. It returns the new key.
    qint64 faktura(const QString &numer, const QDate &sprzedaz, const QString &rodzaj = QStringLiteral("FS"),
                   const QString &zaplacono = QStringLiteral("Tak"), const QDate &termin = QDate())
    {
        Query q(&db());
        q.setSql(QStringLiteral("INSERT INTO Faktury (Numer_faktury, Data_sprzedazy, Data_wystawienia, "
                                "Termin_zaplaty, Rodzaj_faktury, Zaplacono, Sprz_Nazwa, Kup_Nazwa, "
                                "W_ewidencji_VAT) VALUES (?, ?, ?, ?, ?, ?, 'Sprzedawca', 'Nabywca', 'Tak')"));
        q.bind(numer).bind(sprzedaz).bind(sprzedaz).bind(termin.isValid() ? termin : sprzedaz);
        q.bind(rodzaj).bind(zaplacono);
        q.exec();
        return q.lastInsertId();
    }
    QStringList numery()
    {
        QStringList out;
        // Reads the loaded rows in the query's own order, so the tests also compare the order
        // shown.
        for (int r = 0; r < ListaFaktur->ADOQuery1.recordCount(); ++r)
            out << Field::text(ListaFaktur->ADOQuery1.value(r, QStringLiteral("Numer_faktury")));
        return out;
    }
    void filtr(const QString &rok, const QString &miesiac)
    {
        // Both combos are set before the click; the click on Button5 reruns the list with them.
        ListaFaktur->ComboBox1->setCurrentText(rok);
        ListaFaktur->ComboBox2->setCurrentText(miesiac);
        ListaFaktur->Button5->click();
    }
    int wiersz(const QString &numer)
    {
        // Gives -1 when the number is not among the rows shown.
        return numery().indexOf(numer);
    }
};

TEST_F(ListaFakturTest, TheFilterTakesWholeMonthsAndTheSearchSpansEveryYear)
{
    // A/2015 falls on the last day of February 2015, B on the leap day of 2016, C a day later in
    // March, and D is an unpaid purchase at the start of February.
    faktura(QStringLiteral("A/2015"), QDate(2015, 2, 28));
    faktura(QStringLiteral("B/2016"), QDate(2016, 2, 29));
    faktura(QStringLiteral("C/2016"), QDate(2016, 3, 1));
    faktura(QStringLiteral("D/2016"), QDate(2016, 2, 1), QStringLiteral("FZ"), QStringLiteral("Nie"));
    ListaFaktur->show();
    filtr(QStringLiteral("2016"), QStringLiteral("02 - luty"));
    // February 2016 takes B and D but not C, which lies one day past the range. B comes first
    // because its sale date is newer.
    EXPECT_EQ(numery(), QStringList({QStringLiteral("B/2016"), QStringLiteral("D/2016")}));
    filtr(QStringLiteral("2015"), QStringLiteral("02 - luty"));
    EXPECT_EQ(numery(), QStringList({QStringLiteral("A/2015")}));
    // "zakup" keeps only the FZ invoice D.
    ListaFaktur->ComboBox3->setCurrentText(QStringLiteral("zakup"));
    filtr(QStringLiteral("2016"), QStringLiteral("wszystkie"));
    EXPECT_EQ(numery(), QStringList({QStringLiteral("D/2016")}));
    ListaFaktur->ComboBox3->setCurrentText(QStringLiteral("wszystkie"));
    // "Tak" keeps only paid invoices, so the unpaid D drops out and C, the newest, leads.
    ListaFaktur->ComboBox4->setCurrentText(QStringLiteral("Tak"));
    filtr(QStringLiteral("2016"), QStringLiteral("wszystkie"));
    EXPECT_EQ(numery(), QStringList({QStringLiteral("C/2016"), QStringLiteral("B/2016")}));
    EXPECT_EQ(ListaFaktur->Label3->text(), QStringLiteral("Wyświetlonych faktur: 2"));

    // The search ignores the filter; the text is taken as typed (an apostrophe, a % sign).
    faktura(QStringLiteral("O'B/1"), QDate(2014, 5, 5));
    faktura(QStringLiteral("X%1"), QDate(2014, 5, 6));
    // Three rows, D among them, although the paid filter set above would hide D.
    QTest::keyClicks(ListaFaktur->Edit1, QStringLiteral("/2016"));
    QTest::keyClick(ListaFaktur->Edit1, Qt::Key_Return);
    EXPECT_EQ(numery().size(), 3);
    // Lower case finds O'B/1: the match ignores case, and the apostrophe does not break the
    // statement.
    ListaFaktur->Edit1->setText(QStringLiteral("o'b"));
    ListaFaktur->Button4->click();
    EXPECT_EQ(numery(), QStringList({QStringLiteral("O'B/1")}));
    // The % sign is matched as a character, not as a wildcard: only X%1 comes back.
    ListaFaktur->Edit1->setText(QStringLiteral("%"));
    ListaFaktur->Button4->click();
    EXPECT_EQ(numery(), QStringList({QStringLiteral("X%1")}));
    ListaFaktur->RadioButton3->setChecked(true);
    // All six invoices match "nabyw" through the buyer name 'Nabywca' that faktura() writes; no
    // number and no seller name contains it.
    ListaFaktur->Edit1->setText(QStringLiteral("nabyw"));
    ListaFaktur->Button4->click();
    EXPECT_EQ(numery().size(), 6);
}

TEST_F(ListaFakturTest, TheSearchFindsAKsefNumberWholeOrInPart)
{
    const QString ksef = QStringLiteral("5260250274-20260115-0A1B2C3D4E5F-64");
    // Only FZ/1 gets the KSeF number; FZ/2 has none, and the invoice numbered 0A1B2C carries a
    // piece of it as its own number.
    const qint64 z = faktura(QStringLiteral("FZ/1"), QDate(2026, 1, 15), QStringLiteral("FZ"));
    faktura(QStringLiteral("FZ/2"), QDate(2026, 1, 16), QStringLiteral("FZ"));
    faktura(QStringLiteral("0A1B2C"), QDate(2026, 1, 17));
    Query q(&db());
    q.setSql(QStringLiteral("UPDATE Faktury SET Numer_KSeF = ? WHERE ID_Faktury = ?"));
    q.bind(ksef).bind(z);
    q.exec();
    ListaFaktur->show();
    EXPECT_EQ(ListaFaktur->RadioButton4->text(), QStringLiteral("w numerze KSeF"));
    ListaFaktur->RadioButton4->setChecked(true);
    // The whole number, the number in lower case, a lower-case middle part and the last part each
    // find FZ/1 alone, so the match ignores case and takes any part.
    const QStringList szukane = {ksef, ksef.toLower(), QStringLiteral("0a1b2c"), QStringLiteral("-64")};
    for (const QString &tekst : szukane) {
        ListaFaktur->Edit1->setText(tekst);
        ListaFaktur->Button4->click();
        EXPECT_EQ(numery(), QStringList{QStringLiteral("FZ/1")}) << tekst.toStdString();
    }
    // The number search does not look into KSeF numbers.
    ListaFaktur->RadioButton1->setChecked(true);
    ListaFaktur->Edit1->setText(QStringLiteral("0a1b2c"));
    ListaFaktur->Button4->click();
    // With RadioButton1 the same text finds only the invoice whose own number is 0A1B2C, and not
    // FZ/1.
    EXPECT_EQ(numery(), QStringList{QStringLiteral("0A1B2C")});
}

TEST_F(ListaFakturTest, AtMostAThousandRowsInTheCurrentOrder)
{
    {
        Transaction t(db());
        // The sale dates repeat every 300 days, so i = 299, 599 and 899 share the newest day,
        // 2016-01-01 plus 299 days. All 1005 rows fall in 2016.
        for (int i = 0; i < 1005; ++i)
            faktura(QStringLiteral("N/%1").arg(i, 4, 10, QLatin1Char('0')), QDate(2016, 1, 1).addDays(i % 300));
        t.commit();
    }
    ListaFaktur->show();
    filtr(QStringLiteral("2016"), QStringLiteral("wszystkie"));
    // 1005 rows match, and the list stops at 1000; the label counts the rows loaded, not the rows
    // that match.
    EXPECT_EQ(ListaFaktur->ADOQuery1.recordCount(), 1000);
    EXPECT_EQ(ListaFaktur->Label3->text(), QStringLiteral("Wyświetlonych faktur: 1000"));
    // Newest sale first, highest key first within a day.
    EXPECT_EQ(numery().first(), QStringLiteral("N/0899"));
}

TEST_F(ListaFakturTest, SortingFlipsTheDirectionAndRefusesComputedColumns)
{
    faktura(QStringLiteral("B"), QDate::currentDate());
    faktura(QStringLiteral("A"), QDate::currentDate());
    faktura(QStringLiteral("C"), QDate::currentDate());
    ListaFaktur->show();
    // The first click on a title sorts ascending, and a second click on the same title reverses
    // the order.
    ListaFaktur->DBGrid1TitleClick(QStringLiteral("Numer_faktury"));
    EXPECT_EQ(numery(), QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    ListaFaktur->DBGrid1TitleClick(QStringLiteral("Numer_faktury"));
    EXPECT_EQ(numery(), QStringList({QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));
    // Brutto is a computed column and has no database field to order by, so the click shows a
    // message instead.
    ListaFaktur->DBGrid1TitleClick(QStringLiteral("Brutto"));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Opcja sortowania dla kolumny Brutto jest obecnie niedostępna!"));
    // The KSeF state and the file's sums are computed too: refused, not a database error.
    for (const QString &wyliczana : {QStringLiteral("Stan_KSeF"), QStringLiteral("Sumy_pliku")}) {
        ListaFaktur->DBGrid1TitleClick(wyliczana);
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Opcja sortowania dla kolumny %1 jest obecnie niedostępna!").arg(wyliczana));
    }
    // The refusals leave the order of the last accepted click.
    EXPECT_EQ(ListaFaktur->filtr().porzadek, QStringLiteral("Numer_faktury"));
    // A name that is no column of the grid never reaches the statement.
    ListaFaktur->DBGrid1TitleClick(QStringLiteral("1; DROP TABLE Faktury"));
    // The name matches no grid column, so the order stays as it was.
    EXPECT_EQ(ListaFaktur->filtr().porzadek, QStringLiteral("Numer_faktury"));
}

TEST_F(ListaFakturTest, UnpaidRowsAreColouredAndTheMarksFollowTheBookAndTheRegister)
{
    const QDate dzis = QDate::currentDate();
    // Unpaid and due today: red.
    faktura(QStringLiteral("dzis"), dzis, QStringLiteral("FS"), QStringLiteral("Nie"), dzis);
    // Unpaid and due tomorrow: the lighter colour.
    faktura(QStringLiteral("jutro"), dzis, QStringLiteral("FS"), QStringLiteral("Nie"), dzis.addDays(1));
    // Paid, with a due date nine days past: no colour.
    faktura(QStringLiteral("zaplacona"), dzis, QStringLiteral("FS"), QStringLiteral("Tak"), dzis.addDays(-9));
    Query q(&db());
    // An entry in Ksiega_podatkowa with the same number as the invoice gives that row Ksiega = 1;
    // "jutro" has no entry and gets 0.
    q.setSql(QStringLiteral("INSERT INTO Ksiega_podatkowa (Numer, Data) VALUES ('dzis', ?)"));
    q.bind(dzis);
    q.exec();
    ListaFaktur->show();
    DataSetModel *m = ListaFaktur->DBGrid1->dataModel();
    const auto kolor = [&](const QString &numer) {
        // Reads the background of the row's first column, found by invoice number.
        return m->data(m->index(wiersz(numer), 0), Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(kolor(QStringLiteral("dzis")), QColor(255, 23, 23));
    EXPECT_EQ(kolor(QStringLiteral("jutro")), QColor(255, 181, 106));
    EXPECT_FALSE(kolor(QStringLiteral("zaplacona")).isValid());
    EXPECT_EQ(ListaFaktur->ADOQuery1.value(wiersz(QStringLiteral("dzis")), QStringLiteral("Ksiega")).toInt(), 1);
    EXPECT_EQ(ListaFaktur->ADOQuery1.value(wiersz(QStringLiteral("jutro")), QStringLiteral("Ksiega")).toInt(), 0);
    // The grid paints with its marks without complaint.
    ListaFaktur->resize(1200, 600);
    // grab() paints the whole window, the marks included; a null image would mean nothing was
    // painted.
    EXPECT_FALSE(ListaFaktur->grab().isNull());
}

TEST_F(ListaFakturTest, MarkAsPaidAndDeleteAskFirst)
{
    faktura(QStringLiteral("FV/1"), QDate::currentDate(), QStringLiteral("FS"), QStringLiteral("Nie"));
    Query q(&db());
    // Both lines belong to key 1, the only invoice, so the delete below has lines to take with it.
    q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Ilosc) VALUES (1, 'x', 1), (1, 'y', 2)"));
    q.exec();
    ListaFaktur->show();
    ListaFaktur->DBGrid1->setCurrentRecord(0);

    // The first answer is no; the test checks only that the question came with this title.
    dialogs.queueAnswer(false);
    ListaFaktur->Oznaczfakturjakoopacon1->trigger();
    EXPECT_EQ(dialogs.shown().at(0).title, QStringLiteral("Rozliczenie Faktury"));
    dialogs.queueAnswer(true);
    ListaFaktur->Oznaczfakturjakoopacon1->trigger();
    // After yes, the message names the invoice and the reloaded row shows Zaplacono = 'Tak'.
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Rozliczono fakturę numer: FV/1"));
    EXPECT_EQ(Field::text(ListaFaktur->ADOQuery1.value(0, QStringLiteral("Zaplacono"))), QStringLiteral("Tak"));

    // Deleting is offered only when the settings allow it, and takes lines and header.
    EXPECT_FALSE(ListaFaktur->Usufakturzbazydanychprogramu1->isVisible());
    // The menu item is hidden until this call allows deleting.
    ListaFaktur->pozwolUsuwanieFaktur(true);
    ListaFaktur->DBGrid1->setCurrentRecord(0);
    dialogs.queueAnswer(true);
    ListaFaktur->Usufakturzbazydanychprogramu1->trigger();
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Poprawnie usunięto Fakturę VAT numer FV/1 wraz ze wszystkimi jej elementami!"));
    q.setSql(QStringLiteral("SELECT (SELECT count(*) FROM Faktury) + (SELECT count(*) FROM Faktury_Detale) AS n"));
    q.open();
    // Both counts are zero, so the header and its two lines went together.
    EXPECT_EQ(q.field(QStringLiteral("n")).asInteger(), 0);
    EXPECT_EQ(ListaFaktur->ADOQuery1.recordCount(), 0);
    // On an empty list the row operations do nothing.
    dialogs.clearShown();
    // With no rows, marking paid, editing and printing show no dialog and do not open the invoice
    // window.
    ListaFaktur->Oznaczfakturjakoopacon1->trigger();
    ListaFaktur->ButtonEdycja->click();
    ListaFaktur->BitBtn3->click();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(Faktura->isVisible());
}

TEST_F(ListaFakturTest, PrintingTakesTheTemplateOfTheInvoiceType)
{
    faktura(QStringLiteral("FS/1"), QDate::currentDate(), QStringLiteral("FS"));
    // The purchase is a day older, so it sorts second; the rows are picked through wiersz anyway.
    faktura(QStringLiteral("FZ/1"), QDate::currentDate().addDays(-1), QStringLiteral("FZ"));
    ListaFaktur->show();
    ListaFaktur->DBGrid1->setCurrentRecord(wiersz(QStringLiteral("FS/1")));
    ListaFaktur->BitBtn3->click();
    // A sales invoice prints from FakturaQZ.fr3, a purchase from FakturaQZKupno.fr3.
    EXPECT_TRUE(AOknoGl->frxReport1->fileName().endsWith(QStringLiteral("/FakturaQZ.fr3")));
    EXPECT_GT(AOknoGl->frxReport1->pageCount(), 0);
    ListaFaktur->DBGrid1->setCurrentRecord(wiersz(QStringLiteral("FZ/1")));
    ListaFaktur->BitBtn3->click();
    EXPECT_TRUE(AOknoGl->frxReport1->fileName().endsWith(QStringLiteral("/FakturaQZKupno.fr3")));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    // The preview is closed only if one opened, so that the next print opens a fresh one.
    if (AOknoGl->frxReport1->previewWindow())
        AOknoGl->frxReport1->previewWindow()->close();

    // The preview's PDF export proposes the invoice's number, its slashes as dashes, and
    // the status bar says where the file went.
    ListaFaktur->DBGrid1->setCurrentRecord(wiersz(QStringLiteral("FS/1")));
    ListaFaktur->BitBtn3->click();
    ReportPreview *podglad = AOknoGl->frxReport1->previewWindow();
    ASSERT_NE(podglad, nullptr);
    const QString pdf = programFolder() + QStringLiteral("/faktura.pdf");
    dialogs.queueFile(pdf);
    dialogs.clearShown();
    podglad->findChild<QAction *>(QStringLiteral("eksportPdf"))->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].kind, ScriptedDialogs::Kind::SaveFile);
    // The proposed name comes from the invoice number: FS/1 becomes "Faktura FS-1.pdf".
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Faktura FS-1.pdf"));
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    // The status bar gives the path with the platform's separators.
    EXPECT_EQ(podglad->statusBar()->currentMessage(), QStringLiteral("Zapisano plik: %1").arg(QDir::toNativeSeparators(pdf)));
    // A cancelled dialog writes nothing and says nothing.
    dialogs.queueFile(QString());
    podglad->findChild<QAction *>(QStringLiteral("eksportXlsx"))->trigger();
    EXPECT_EQ(dialogs.shown().constLast().text, QStringLiteral("Faktura FS-1.xlsx"));
    podglad->close();

    // In design mode the designer opens on the template with the invoice's rows.
    okna->raporty().setDesignMode(true);
    ListaFaktur->DBGrid1->setCurrentRecord(wiersz(QStringLiteral("FS/1")));
    ListaFaktur->BitBtn3->click();
    ReportDesigner *projektant = AOknoGl->frxReport1->designerWindow();
    ASSERT_NE(projektant, nullptr);
    EXPECT_TRUE(AOknoGl->frxReport1->fileName().endsWith(QStringLiteral("/FakturaQZ.fr3")));
    // The designer's own preview holds one page, filled from the chosen invoice.
    EXPECT_EQ(projektant->preview().pageCount(), 1);
    projektant->close();
}

// The line editor on one line of a new invoice.
class LiniaTest : public ListaFakturTest
{
protected:
    void SetUp() override
    {
        ListaFakturTest::SetUp();
        // Opens a new purchase invoice; its line key is taken below through kluczPozycji.
        ListaFaktur->nowaFakturaZakupu();
        Query q(&db());
        // One line: price 10, quantity 3, rate 23 %, net 30; the editor recomputes the other
        // values when it opens.
        q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Cena_jednostkowa, Ilosc, VAT, "
                                "Wartosc_Netto) VALUES (?, 'Śruba', 10, 3, 23, 30)"));
        q.bind(Faktura->kluczPozycji());
        q.exec();
        Faktura->odswiezPozycje();
        Faktura->DBGrid1->setCurrentRecord(0);
        Faktura->Poprawpozycjfaktury1->trigger();
        e = Faktura_Edycja_Towaru;
        // The rules that follow typing look at the keyboard focus: the window is active.
        e->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    }
    QStringList pola() const
    {
        // In order: unit VAT, unit gross, net, VAT and gross.
        return {e->Edit3->text(), e->Edit4->text(), e->Edit5->text(), e->Edit6->text(), e->Edit7->text()};
    }
    static void wpisz(QLineEdit *pole, const QString &tekst)
    {
        // Focus and select all, so that the typed text replaces the field and the rules tied to
        // typing run as they would for a user.
        pole->setFocus();
        pole->selectAll();
        QTest::keyClicks(pole, tekst);
    }
    TFaktura_Edycja_Towaru *e = nullptr;
};

TEST_F(LiniaTest, OpeningShowsTheValuesComputedFromPriceQuantityAndRate)
{
    ASSERT_TRUE(e->isVisible());
    EXPECT_EQ(e->PageControl1->tabText(0), QStringLiteral("Pozycja: Śruba"));
    EXPECT_EQ(e->Edit1->text(), QStringLiteral("3"));
    EXPECT_EQ(e->Edit2->text(), QStringLiteral("10,00"));
    EXPECT_EQ(e->ComboBox1->currentText(), QStringLiteral("23"));
    // 10 × 23 % = 2,30 unit VAT and 12,30 unit gross; 3 × 10 = 30,00 net, with 6,90 VAT and 36,90
    // gross.
    EXPECT_EQ(pola(), QStringList({QStringLiteral("2,30"), QStringLiteral("12,30"), QStringLiteral("30,00"),
                                   QStringLiteral("6,90"), QStringLiteral("36,90")}));
    // The net is shown only, never typed.
    EXPECT_TRUE(e->Edit5->isReadOnly());
}

// The line's own tax and gross by the one computation: half a grosz rounds up and the
// gross is net plus tax (2,50 at 23 %: 0,575 → 0,58, gross 3,08, where 0,57 was shown).
TEST_F(LiniaTest, HalfAGroszRoundsUpAndTheLineAddsUp)
{
    struct Przypadek
    {
        const char *ilosc, *cena, *stawka;
        QStringList pola; // unit VAT, unit gross, net, VAT, gross
    };
    const Przypadek przypadki[] = {
        {"1", "2,50", "23", {"0,58", "3,08", "2,50", "0,58", "3,08"}},
        {"3", "0,50", "23", {"0,12", "0,62", "1,50", "0,35", "1,85"}},  // 0,115; 0,345
        {"1", "1,50", "7", {"0,11", "1,61", "1,50", "0,11", "1,61"}},   // 0,105
        {"7", "0,50", "3", {"0,02", "0,52", "3,50", "0,11", "3,61"}},   // 0,015; 0,105
    };
    for (const Przypadek &p : przypadki) {
        // The rate and the quantity are set first, and the price is typed last, so the computation
        // sees all three.
        e->ComboBox1->setCurrentText(QString::fromUtf8(p.stawka));
        e->Edit1->setText(QString::fromUtf8(p.ilosc));
        wpisz(e->Edit2, QString::fromUtf8(p.cena));
        EXPECT_EQ(pola(), p.pola) << p.ilosc << " x " << p.cena;
    }
}

TEST_F(LiniaTest, TheRulesOfTheAutomaticAndTheManualMode)
{
    e->Edit1->setText(QStringLiteral("1"));
    // A gross of 10 at 23 % gives a net price of 10 / 1,23 = 8,13, and the VAT is the remainder,
    // 1,87.
    wpisz(e->Edit4, QStringLiteral("10"));
    EXPECT_EQ(e->Edit3->text(), QStringLiteral("1,87"));
    EXPECT_EQ(e->Edit2->text(), QStringLiteral("8,13"));
    EXPECT_EQ(e->Edit5->text(), QStringLiteral("8,13"));
    EXPECT_EQ(e->Edit6->text(), QStringLiteral("1,87"));
    EXPECT_EQ(e->Edit7->text(), QStringLiteral("10,00"));
    // 123 gross gives exactly 100,00 net and 23,00 VAT.
    wpisz(e->Edit4, QStringLiteral("123"));
    EXPECT_EQ(e->Edit3->text(), QStringLiteral("23,00"));
    EXPECT_EQ(e->Edit2->text(), QStringLiteral("100,00"));
    // A new rate keeps the net price of 100 and recomputes the VAT and the gross: 8 % gives 8,00
    // and 108,00.
    e->ComboBox1->setCurrentText(QStringLiteral("8"));
    EXPECT_EQ(e->Edit3->text(), QStringLiteral("8,00"));
    EXPECT_EQ(e->Edit4->text(), QStringLiteral("108,00"));

    // A full stop is a comma, a letter is dropped; leaving the field writes two decimals.
    wpisz(e->Edit2, QStringLiteral("12.5x"));
    EXPECT_EQ(e->Edit2->text(), QStringLiteral("12,5"));
    e->Edit1->setFocus();
    // Only the loss of focus pads the price to two decimals.
    EXPECT_EQ(e->Edit2->text(), QStringLiteral("12,50"));

    // Manual mode: a typed unit VAT stays, the line values still follow.
    e->CheckBox1->click();
    EXPECT_FALSE(e->Edit3->isReadOnly());
    wpisz(e->Edit3, QStringLiteral("5,55"));
    wpisz(e->Edit2, QStringLiteral("20"));
    EXPECT_EQ(e->Edit3->text(), QStringLiteral("5,55"));
    EXPECT_EQ(e->Edit5->text(), QStringLiteral("20,00"));
    // The line still uses the rate, 8 % from above: 20,00 net plus 1,60 gives 21,60, not 20 +
    // 5,55.
    EXPECT_EQ(e->Edit7->text(), QStringLiteral("21,60"));
}

TEST_F(LiniaTest, EscapeIsCancelWhileTheLineIsAsOpenedAndKeepsWhatWasTyped)
{
    // Untouched: Escape closes as "anuluj" does, nothing written.
    e->Edit1->setFocus();
    // Nothing has been typed yet, so Escape closes the window without a question.
    QTest::keyClick(e->Edit1, Qt::Key_Escape);
    EXPECT_FALSE(e->isVisible());

    // Typed into: Escape leaves the window and the typed quantity; the buttons decide.
    Faktura->Poprawpozycjfaktury1->trigger();
    e->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    // After typing, Escape no longer closes the window: the typed 4 stays and the net follows, 4 ×
    // 10 = 40,00.
    wpisz(e->Edit1, QStringLiteral("4"));
    QTest::keyClick(e->Edit1, Qt::Key_Escape);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->Edit1->text(), QStringLiteral("4"));
    EXPECT_EQ(e->Edit5->text(), QStringLiteral("40,00"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(LiniaTest, SaveAsksWritesTheLineAndRefusesTextsThatAreNoNumbers)
{
    wpisz(e->Edit2, QStringLiteral("20"));
    dialogs.queueAnswer(false);
    // The answer no keeps the window open and writes nothing.
    e->Button1->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Uwaga!!!\rCzy na pewno chcesz zmienić wartości dla:  Śruba?"));
    EXPECT_TRUE(e->isVisible());

    // Two commas: the conversion error, nothing written.
    e->Edit2->setText(QStringLiteral("1,2,3"));
    dialogs.queueAnswer(true);
    e->Button1->click();
    EXPECT_EQ(dialogs.shown().last().kind, ScriptedDialogs::Kind::Error);
    Query q(&db());
    q.setSql(QStringLiteral("SELECT Cena_jednostkowa, Wartosc_Brutto FROM Faktury_Detale"));
    q.open();
    EXPECT_DOUBLE_EQ(q.field(QStringLiteral("Cena_jednostkowa")).asFloat(), 10);

    e->Edit2->setText(QStringLiteral("20"));
    dialogs.queueAnswer(true);
    e->Button1->click();
    EXPECT_FALSE(e->isVisible());
    q.open();
    EXPECT_DOUBLE_EQ(q.field(QStringLiteral("Cena_jednostkowa")).asFloat(), 20);
    // 3 × 20 = 60 net, and 60 × 1,23 = 73,8 gross; the save closes the window.
    EXPECT_DOUBLE_EQ(q.field(QStringLiteral("Wartosc_Brutto")).asFloat(), 73.8);
    // The invoice window's lines are reloaded with the saved gross.
    EXPECT_EQ(Faktura->ADOQuery1.value(0, QStringLiteral("Wartosc_Brutto")).toDouble(), 73.8);
}

} // namespace

namespace {

// The ✗ of "w Księdze" stands on a white disc: on the red row of an overdue invoice the
// cell shows white and the mark's red beside the row's red.
TEST_F(ListaFakturTest, TheMarksShowOnARedRow)
{
    // Sold 20 days ago, due 5 days ago and unpaid: the row is red, and with no register entry its
    // mark is the ✗.
    faktura(QStringLiteral("FS/9"), QDate::currentDate().addDays(-20), QStringLiteral("FS"), QStringLiteral("Nie"),
            QDate::currentDate().addDays(-5));
    ListaFaktur->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(numery(), QStringList{QStringLiteral("FS/9")});
    DataGrid *grid = ListaFaktur->DBGrid1;
    int kolumna = -1;
    // The column is found by its field, Ksiega, so its position in the grid does not matter.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->dataModel()->columns().at(c).field == QLatin1String("Ksiega"))
            kolumna = c;
    ASSERT_GE(kolumna, 0);
    // With no selection and no current cell, the row's own background is painted rather than a
    // highlight.
    grid->clearSelection();
    grid->setCurrentIndex(QModelIndex());
    const QRect komorka = grid->visualRect(grid->model()->index(0, kolumna));
    const QImage obraz = grid->viewport()->grab(komorka).toImage();
    int biale = 0, czerwoneTla = 0;
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x) {
            const QColor c = obraz.pixelColor(x, y);
            // Counts the near-white pixels (each channel above 240) and the pixels in exactly the
            // row's red.
            biale += c.red() > 240 && c.green() > 240 && c.blue() > 240;
            czerwoneTla += c == QColor(255, 23, 23);
        }
    EXPECT_GT(czerwoneTla, 0) << "the row is red";
    // More than 20 white pixels means that the disc behind the mark is drawn.
    EXPECT_GT(biale, 20) << "the mark stands on white";
}

} // namespace
