// Two invoice editors at once, each with its own draft: the program's editor and a second
// one on the same database, told of the other's saves as a window of this program is, or
// not, as another program would be. Lines come through the goods picker; each save takes
// its own lines and a number of its own; a cancel drops only its editor's lines; a new
// invoice another run left unsaved is offered once, to a new invoice of its kind.
#include "support/ProgramFixture.h"

#include "Fakturafrm.h"
#include "FaktyFa3.h"
#include "Formats.h"
#include "Listafakturfrm.h"
#include "Pracownik.h"
#include "Query.h"
#include "Rekordy.h"
#include "WyborTowarufrm.h"
#include "DataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

class SzkiceFakturTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        start([this] {
            execOnDatabase(QStringLiteral(
                "UPDATE Firma SET Nazwa = 'Moja Firma', Kod = '00-950', Miasto = 'Warszawa', "
                "Ulica = 'Prosta 1', NIP = '526-025-02-74', Format_Numeru = 'FV/[NNN]/[RRRR]/[IN]', "
                "Ostatni_Numer_Faktury = 41;"
                "INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto) VALUES "
                "(1, 'Śruba', 'Towar', 'szt.', 23, 10), (2, 'Montaż', 'Usługa', 'godz.', 23, 100);"
                "INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (1, 10);"));
        });
        autoRun();
    }
    void TearDown() override
    {
        drugi.reset();
        ProgramFixture::TearDown();
    }

    // A second editor; powiadamiany: told of the changes through the program's service.
    TFaktura *drugiEdytor(bool powiadamiany)
    {
        drugi = std::make_unique<TFaktura>(okna->baza(), dialogs);
        TFaktura::Peers peers;
        peers.zmiany = powiadamiany ? &okna->zmiany() : nullptr;
        TWyborTowaru *wybor = WyborTowaru;
        peers.wybierzTowar = [wybor] { wybor->pokaz(); };
        peers.WyborTowaru = WyborTowaru;
        Database *baza = &okna->baza();
        peers.pracownik = [baza] { return Pracownik::biezacy(*baza).nazwiskoImie(); };
        drugi->polacz(peers);
        return drugi.get();
    }
    TFaktura::DaneFirmy firma() { return Rekordy::otworz(okna->baza())->faktury().firma(); }
    // A line through the goods picker, given to editor `f` as the composition root gives it.
    void dodaj(TFaktura *f, const QString &towar, const QString &ilosc)
    {
        WyborTowaru->polacz({[f] { return f->typFaktury(); }, [f] { return f->kluczPozycji(); },
                             [f] { f->odswiezPozycje(); }, [f] { return f->metoda(); }},
                            Towar_Edycja, Magazyn);
        f->BitBtn1->click();
        ASSERT_TRUE(WyborTowaru->isVisible());
        WyborTowaru->szukaj(towar);
        WyborTowaru->wybierzTowar(0);
        WyborTowaru->Edit3->setText(ilosc);
        WyborTowaru->Button2->click();
    }
    void kupujacy(TFaktura *f)
    {
        f->wpiszKupujacego({QStringLiteral("Zakład O'Brien"), QStringLiteral("30-001 Kraków"),
                            QStringLiteral("Długa 5"), QStringLiteral("677-000-11-22")});
    }
    QVariant value(const QString &sql) { return queryValue(sql); }
    // Every invoice: its number, lines (name quantity) and gross total.
    QString faktury()
    {
        return value(QStringLiteral(
                         "SELECT group_concat(opis, '; ') FROM (SELECT F.Numer_faktury || ': ' || "
                         "(SELECT group_concat(Towar || ' ' || (CASE WHEN Ilosc = CAST(Ilosc AS INTEGER) THEN CAST(Ilosc AS INTEGER) ELSE Ilosc END), ', ') FROM (SELECT * FROM Faktury_Detale D "
                         "WHERE D.ID_Faktury = F.ID_Faktury ORDER BY ID_Detalu)) || ' = ' || "
                         "printf('%.2f', F.Razem_brutto) AS opis FROM Faktury F ORDER BY F.ID_Faktury)"))
            .toString();
    }
    QString numer(int n) const
    {
        return QStringLiteral("FV/%1/%2/KJ").arg(n, 3, 10, QLatin1Char('0')).arg(Formats::today().left(4));
    }
    // A new sales invoice a previous run left with two lines.
    void pozostawiona()
    {
        Query q(&okna->baza());
        q.setSql(QStringLiteral("INSERT INTO Szkice_Faktur (ID_Faktury, Rodzaj_faktury, Sesja, Zalozono) "
                                "VALUES (NULL, 'FS', 'poprzednia', '2026-12-01 10:15:00')"));
        q.exec();
        const qint64 klucz = -q.lastInsertId();
        for (const char *towar : {"Śruba", "Montaż"}) {
            q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, "
                                    "Cena_jednostkowa, Ilosc, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT) "
                                    "VALUES (?, ?, 'szt.', 10, 1, 10, 2.3, 12.3, 23)"));
            q.bind(klucz).bind(QString::fromUtf8(towar));
            q.exec();
        }
    }

    // The program stops with the editor's draft unsaved; the next run's editor, started by
    // `nowa`, takes it over when asked.
    TFaktura *poAwarii(const std::function<void(TFaktura *)> &nowa)
    {
        Query q(&okna->baza());
        q.setSql(QStringLiteral("UPDATE Szkice_Faktur SET Sesja = 'poprzednia'"));
        q.exec();
        TFaktura *f = drugiEdytor(false);
        dialogs.queueAnswer(true);
        nowa(f);
        return f;
    }

    std::unique_ptr<TFaktura> drugi;
};

// Both editors open at once show FV/042. The first save takes it; the second editor is
// told through the change service and shows FV/043, which its save gets. Each invoice has
// its own lines: 3 × 10,00 = 30,00 + 6,90 = 36,90; 2 × 10,00 + 100,00 = 120,00 + 27,60 =
// 147,60.
TEST_F(SzkiceFakturTest, TwoEditorsOfNewInvoicesOpenAtOnceSaveTheirOwnLinesAndDistinctNumbers)
{
    ListaFaktur->nowaFakturaSprzedazy();
    TFaktura *b = drugiEdytor(true);
    b->nowaSprzedaz(firma());
    ASSERT_TRUE(Faktura->isVisible());
    ASSERT_TRUE(b->isVisible());
    EXPECT_EQ(Faktura->Edit8->text(), numer(42));
    EXPECT_EQ(b->Edit8->text(), numer(42));
    EXPECT_NE(Faktura->kluczPozycji(), b->kluczPozycji());

    dodaj(Faktura, QStringLiteral("Śruba"), QStringLiteral("3"));
    dodaj(b, QStringLiteral("Śruba"), QStringLiteral("2"));
    dodaj(b, QStringLiteral("Montaż"), QStringLiteral("1"));
    EXPECT_EQ(Faktura->DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(b->DBGrid1->model()->rowCount(), 2);
    kupujacy(Faktura);
    kupujacy(b);

    Faktura->BitBtn2->click();
    EXPECT_FALSE(Faktura->isVisible()) << dialogs.lastText().toStdString();
    EXPECT_EQ(b->Edit8->text(), numer(43));
    EXPECT_EQ(b->DBGrid1->model()->rowCount(), 2);
    b->BitBtn2->click();
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();

    EXPECT_EQ(faktury(), QStringLiteral("%1: Śruba 3 = 36.90; %2: Śruba 2, Montaż 1 = 147.60").arg(numer(42), numer(43)));
    EXPECT_EQ(value(QStringLiteral("SELECT Ostatni_Numer_Faktury FROM Firma")).toInt(), 43);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Stan FROM Magazyn WHERE ID_Towaru = 1")).toDouble(), 5);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Szkice_Faktur")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Faktury_Detale WHERE ID_Faktury <= 0")).toInt(), 0);
}

// An editor nobody told (another program's, as it were) still shows FV/042 when the other
// has saved it: its save gets FV/043, and the user is told which.
TEST_F(SzkiceFakturTest, ANumberTakenMeanwhileGoesToTheNextAndTheUserIsTold)
{
    ListaFaktur->nowaFakturaSprzedazy();
    TFaktura *b = drugiEdytor(false);
    b->nowaSprzedaz(firma());
    dodaj(Faktura, QStringLiteral("Montaż"), QStringLiteral("1"));
    dodaj(b, QStringLiteral("Śruba"), QStringLiteral("1"));
    kupujacy(Faktura);
    kupujacy(b);
    Faktura->BitBtn2->click();
    EXPECT_EQ(b->Edit8->text(), numer(42));
    b->BitBtn2->click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Numer %1 nadano w międzyczasie innej fakturze.\rZapisana faktura otrzymała numer %2.")
                  .arg(numer(42), numer(43)));
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(faktury(), QStringLiteral("%1: Montaż 1 = 123.00; %2: Śruba 1 = 12.30").arg(numer(42), numer(43)));
}

// Cancelling one editor drops its lines alone; the other saves exactly its own.
TEST_F(SzkiceFakturTest, CancellingOneEditorLeavesTheOthersLines)
{
    ListaFaktur->nowaFakturaSprzedazy();
    TFaktura *b = drugiEdytor(true);
    b->nowaSprzedaz(firma());
    dodaj(Faktura, QStringLiteral("Montaż"), QStringLiteral("1"));
    dodaj(b, QStringLiteral("Śruba"), QStringLiteral("4"));
    Faktura->BitBtn3->click();
    EXPECT_FALSE(Faktura->isVisible());
    EXPECT_EQ(b->DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(Towar) FROM Faktury_Detale")).toString(), QStringLiteral("Śruba"));
    kupujacy(b);
    b->BitBtn2->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    // The cancelled invoice gave no number away.
    EXPECT_EQ(faktury(), QStringLiteral("%1: Śruba 4 = 49.20").arg(numer(42)));
    // The program's editor starts empty again.
    ListaFaktur->nowaFakturaSprzedazy();
    EXPECT_EQ(Faktura->DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(Faktura->Edit8->text(), numer(43));
}

// A sales invoice a previous run left is not offered to a purchase; offered to a sale and
// refused, it is gone; offered and taken, its lines are the invoice's.
TEST_F(SzkiceFakturTest, ANewInvoiceLeftByAnotherRunIsOfferedOnceToItsKind)
{
    pozostawiona();
    ListaFaktur->nowaFakturaZakupu();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(Faktura->DBGrid1->model()->rowCount(), 0);
    Faktura->BitBtn3->click();

    dialogs.queueAnswer(false);
    ListaFaktur->nowaFakturaSprzedazy();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).title, QStringLiteral("Niezapisana faktura"));
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Znaleziono fakturę, której nie zapisano przy poprzedniej pracy programu (rozpoczętą "
                             "2026-12-01 10:15, pozycji: 2).\rCzy wstawić jej pozycje na tę fakturę?\rJeśli nie, "
                             "zostaną usunięte."));
    EXPECT_EQ(Faktura->DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Faktury_Detale")).toInt(), 0);
    Faktura->BitBtn3->click();
    ListaFaktur->nowaFakturaSprzedazy();
    EXPECT_EQ(dialogs.shown().size(), 1); // not asked again
    Faktura->BitBtn3->click();

    pozostawiona();
    dialogs.queueAnswer(true);
    ListaFaktur->nowaFakturaSprzedazy();
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(Faktura->DBGrid1->model()->rowCount(), 2);
    kupujacy(Faktura);
    Faktura->BitBtn2->click();
    EXPECT_EQ(dialogs.shown().size(), 2) << dialogs.lastText().toStdString();
    EXPECT_EQ(faktury(), QStringLiteral("%1: Śruba 1, Montaż 1 = 24.60").arg(numer(42)));
}

// A purchase left by a crash comes back whole: its number, seller, sale date and prices
// "brutto" as well as its line. The line was priced gross (net 10,00 at 23 % gives 12,30 a
// piece, 2 pieces 24,60 gross, of which VAT 24,60 × 23 / 123 = 4,60): under the method it
// was added by, the invoice keeps those figures; put back under "netto" it could not be
// switched (it has lines) and would be computed as another invoice.
TEST_F(SzkiceFakturTest, APurchaseLeftByACrashComesBackWithItsHeader)
{
    ListaFaktur->nowaFakturaZakupu();
    Faktura->Edit8->setText(QStringLiteral("FZ 7/2026"));
    Faktura->wpiszSprzedajacego({QStringLiteral("Hurtownia O'Neill"), QStringLiteral("60-001 Poznań"),
                                 QStringLiteral("Polna 3"), QStringLiteral("779-000-22-33")});
    Faktura->DateTimePicker2->setDate(QDate(2026, 11, 30));
    Faktura->ComboBox5->setCurrentText(QStringLiteral("brutto"));
    dodaj(Faktura, QStringLiteral("Śruba"), QStringLiteral("2"));
    const QString sumy = QStringLiteral("Razem netto: 20,00 zł     VAT: 4,60 zł     brutto: 24,60 zł");
    ASSERT_EQ(Faktura->LabelSumy->text(), sumy);
    TFaktura *f = poAwarii([this](TFaktura *e) { e->nowyZakup(firma()); });
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(f->DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(f->Edit8->text(), QStringLiteral("FZ 7/2026"));
    EXPECT_EQ(f->Memo1->toPlainText(), QStringLiteral("Hurtownia O'Neill"));
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("60-001 Poznań"));
    EXPECT_EQ(f->Edit3->text(), QStringLiteral("779-000-22-33"));
    EXPECT_EQ(f->DateTimePicker2->date(), QDate(2026, 11, 30));
    EXPECT_EQ(f->ComboBox5->currentText(), QStringLiteral("brutto"));
    EXPECT_EQ(f->LabelSumy->text(), sumy);
    // The buyer is still the company.
    EXPECT_EQ(f->Memo2->toPlainText(), QStringLiteral("Moja Firma"));
}

// A sale left by a crash comes back with what its FA(3) tab said and its currency, not with
// the tab as a new invoice starts it (the company keeps no cash accounting, so a restored
// tick is the draft's): paid on 2 December by transfer (form 6), split payment, cash
// accounting, a billing period of November; euro at 4,2512 of table 233/A/NBP/2026.
TEST_F(SzkiceFakturTest, ASaleLeftByACrashComesBackWithItsFa3FactsAndCurrency)
{
    ListaFaktur->nowaFakturaSprzedazy();
    kupujacy(Faktura);
    Faktura->ComboBox2->setCurrentText(QStringLiteral("Tak"));
    Faktura->DataZaplaty->setDate(QDate(2026, 12, 2));
    const QString przelew = FaktyFa3::formyPlatnosci().at(6);
    ASSERT_TRUE(przelew.startsWith(QLatin1String("6 ")));
    Faktura->FormaPlatnosci->setCurrentText(przelew);
    Faktura->MPP->setChecked(true);
    Faktura->MetodaKasowa->setChecked(true);
    Faktura->Okres->setChecked(true);
    Faktura->OkresOd->setDate(QDate(2026, 11, 1));
    Faktura->OkresDo->setDate(QDate(2026, 11, 30));
    Faktura->ComboWaluta->setEditText(QStringLiteral("EUR"));
    Faktura->EditKurs->setText(QStringLiteral("4,2512"));
    Faktura->EditTabelaKursu->setText(QStringLiteral("233/A/NBP/2026"));
    Faktura->DataKursu->setDate(QDate(2026, 11, 30));
    dodaj(Faktura, QStringLiteral("Śruba"), QStringLiteral("2"));
    TFaktura *f = poAwarii([this](TFaktura *e) { e->nowaSprzedaz(firma()); });
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(f->DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(f->ComboBox2->currentText(), QStringLiteral("Tak"));
    const FaktyFa3::Naglowek fakty = f->faktyFa3();
    EXPECT_EQ(fakty.data_zaplaty, QDate(2026, 12, 2));
    EXPECT_TRUE(f->DataZaplaty->isEnabled());
    EXPECT_EQ(fakty.forma_platnosci, 6);
    EXPECT_EQ(f->FormaPlatnosci->currentText(), przelew);
    EXPECT_TRUE(fakty.mpp);
    EXPECT_TRUE(fakty.metoda_kasowa);
    EXPECT_FALSE(fakty.samofakturowanie);
    EXPECT_FALSE(fakty.nabywca_bez_id);
    EXPECT_EQ(fakty.okres_od, QDate(2026, 11, 1));
    EXPECT_EQ(fakty.okres_do, QDate(2026, 11, 30));
    EXPECT_TRUE(f->OkresOd->isEnabled());
    EXPECT_EQ(f->ComboWaluta->currentText(), QStringLiteral("EUR"));
    EXPECT_EQ(f->EditKurs->text(), QStringLiteral("4,2512"));
    EXPECT_TRUE(f->EditKurs->isEnabled());
    EXPECT_EQ(f->EditTabelaKursu->text(), QStringLiteral("233/A/NBP/2026"));
    EXPECT_EQ(f->DataKursu->date(), QDate(2026, 11, 30));
    // 2 × 10,00 = 20,00 net at 23 %: 4,60 VAT, 24,60 gross, in euro; the VAT in złote
    // 4,60 × 4,2512 = 19,55552 → 19,56.
    EXPECT_EQ(f->LabelSumy->text(), QStringLiteral("Razem netto: 20,00 EUR     VAT: 4,60 EUR     brutto: 24,60 EUR     "
                                                   "VAT w złotych: 19,56 zł"));
}

} // namespace
