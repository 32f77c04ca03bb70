// The VAT registers: the periods at their borders, the invoices each register takes, the
// build against the invoice-by-invoice computation, a failed build, one build at a time,
// and the printout's period and kind.
#include "DanePodatkowe.h"
#include "support/PdfText.h"
#include "support/ProgramFixture.h"

#include "Formats.h"
#include "Query.h"
#include "DataGrid.h"
#include "Raport.h"
#include "OknoGl.h"
#include "Ewidencjefrm.h"
#include "EwidencjaVat.h"
#include "Okres.h"

#include <QComboBox>
#include <QMap>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <cmath>

using namespace DanePodatkowe;

namespace {

TEST(Okres, MonthsAndYearsEndBeforeTheFirstDayAfterThem)
{
    struct Case { int rok; const char *miesiac; QDate od, przed; };
    const Case cases[] = {
        {2016, "02 - luty", QDate(2016, 2, 1), QDate(2016, 3, 1)},
        {2015, "02 - luty", QDate(2015, 2, 1), QDate(2015, 3, 1)},
        {2015, "01 - styczeń", QDate(2015, 1, 1), QDate(2015, 2, 1)},
        {2015, "12 - grudzień", QDate(2015, 12, 1), QDate(2016, 1, 1)},
        {2015, "wszystkie", QDate(2015, 1, 1), QDate(2016, 1, 1)},
    };
    for (const Case &c : cases) {
        const Okres::Zakres z = Okres::zakres(c.rok, QString::fromUtf8(c.miesiac));
        EXPECT_EQ(z.od, c.od) << c.miesiac;
        EXPECT_EQ(z.przed, c.przed) << c.miesiac;
    }
    const QStringList miesiace = Okres::miesiace();
    ASSERT_EQ(miesiace.size(), 13);
    EXPECT_EQ(miesiace.at(0), QStringLiteral("wszystkie"));
    EXPECT_EQ(miesiace.at(10), QStringLiteral("10 - październik"));
}

TEST(Okres, MonthNumbersGiveTheirNames)
{
    const char *const nazwy[] = {"styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec", "lipiec",
                                 "sierpień", "wrzesień", "październik", "listopad", "grudzień"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(TEwidencje::zamien_miesiac(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))),
                  QString::fromUtf8(nazwy[m - 1]));
    for (const char *inny : {"00", "13", "1", "wszystkie", "", "ws", "1 "})
        EXPECT_EQ(TEwidencje::zamien_miesiac(QString::fromLatin1(inny)), QString()) << inny;
}

class EwidencjeTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        start();
        autoRun();
        Ewidencje->show();
    }
    Database &db() { return AOknoGl->ADOConnection1; }
    void buduj(const QString &rok, const QString &miesiac, const QString &rodzaj = QStringLiteral("dla sprzedaży"))
    {
        if (Ewidencje->ComboBox1->findText(rok) < 0)
            Ewidencje->ComboBox1->addItem(rok);
        Ewidencje->ComboBox1->setCurrentText(rok);
        Ewidencje->ComboBox2->setCurrentText(miesiac);
        Ewidencje->ComboBox3->setCurrentText(rodzaj);
        Ewidencje->Button1->click();
    }
    QStringList numery()
    {
        QStringList out;
        Query q(&db());
        q.setSql(QStringLiteral("SELECT Numer_faktury FROM Ewidencja_Vat ORDER BY Data_sprzedazy, rowid"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << q.field(QStringLiteral("Numer_faktury")).asString();
        return out;
    }
    // The printout of the register as the window last prepared it.
    QString wydruk()
    {
        const QString pdf = programFolder() + QStringLiteral("/ewidencja.pdf");
        Ewidencje->RaportEwidencji->exportPdf(pdf);
        if (Ewidencje->RaportEwidencji->previewWindow())
            Ewidencje->RaportEwidencji->previewWindow()->close();
        return pdfText(pdf);
    }
};

TEST_F(EwidencjeTest, PeriodsKeepTheirBordersAndEachRegisterItsOwnInvoices)
{
    for (const QDate &d : {QDate(2024, 1, 31), QDate(2024, 2, 1), QDate(2024, 2, 29), QDate(2024, 3, 1),
                           QDate(2024, 12, 31), QDate(2023, 12, 31), QDate(2025, 1, 1)})
        faktura(db(), {d.toString(Qt::ISODate), d});
    NowaFaktura poza{QStringLiteral("Nie-w-ewidencji"), QDate(2024, 2, 10)};
    poza.w_ewidencji = QStringLiteral("Nie");
    faktura(db(), poza);
    NowaFaktura zakup{QStringLiteral("Zakup"), QDate(2024, 2, 10), QStringLiteral("FZ")};
    faktura(db(), zakup);

    buduj(QStringLiteral("2024"), QStringLiteral("02 - luty"));
    EXPECT_EQ(numery(), QStringList({QStringLiteral("2024-02-01"), QStringLiteral("2024-02-29")}));
    EXPECT_EQ(Ewidencje->Label5->text(), QStringLiteral("Wyświetlonych pozycji: 2"));
    EXPECT_EQ(Ewidencje->ADOQuery1.recordCount(), 2);
    EXPECT_EQ(Ewidencje->rodzaj_ewidencji, QStringLiteral("dla sprzedaży"));
    EXPECT_TRUE(Ewidencje->Button2->isEnabled());
    EXPECT_EQ(Ewidencje->ProgressBar1->value(), Ewidencje->ProgressBar1->maximum());

    buduj(QStringLiteral("2024"), QStringLiteral("wszystkie"));
    EXPECT_EQ(numery(), QStringList({QStringLiteral("2024-01-31"), QStringLiteral("2024-02-01"),
                                     QStringLiteral("2024-02-29"), QStringLiteral("2024-03-01"),
                                     QStringLiteral("2024-12-31")}));
    EXPECT_EQ(Ewidencje->ProgressBar1->maximum(), 12);

    buduj(QStringLiteral("2024"), QStringLiteral("02 - luty"), QStringLiteral("dla zakupów"));
    EXPECT_EQ(numery(), QStringList({QStringLiteral("Zakup")}));
    EXPECT_EQ(Ewidencje->rodzaj_ewidencji, QStringLiteral("dla zakupów"));

    // Showing the window again waits for a build before printing; hiding closes the rows.
    Ewidencje->hide();
    EXPECT_FALSE(Ewidencje->ADOQuery1.isActive());
    Ewidencje->show();
    EXPECT_FALSE(Ewidencje->Button2->isEnabled());
}

// The register row of one invoice, worked out here on its own from the invoice's lines by
// the VAT act's rules, in whole grosze: a line's net rounded to the grosz (half up, on the
// decimal value), per rate the sum of the nets and the tax on it rounded; the groups add
// their rates; Netto and VAT add the four groups; the gross is the invoice's total of every
// rate. A purchase of a car used also privately shows half of each rate's tax, halves up.
struct Wiersz
{
    QStringList teksty;     // dates, number, NIP, name, address, kind
    QVector<double> kwoty;  // Brutto, the four pairs, Netto, VAT
};

// A stored value in grosze, by its decimal digits: the value to eight places (well below
// any binary noise of the amounts used here), then half up at the third.
qint64 grosze(double v)
{
    const QString t = QString::number(std::fabs(v), 'f', 8);
    const int kropka = t.indexOf(QLatin1Char('.'));
    qint64 g = t.left(kropka).toLongLong() * 100 + t.mid(kropka + 1, 2).toLongLong();
    if (t.at(kropka + 3) >= QLatin1Char('5'))
        ++g;
    return v < 0 ? -g : g;
}
qint64 podatekOd(qint64 netto, int stawka) { return (netto * stawka + 50) / 100; }

QVector<Wiersz> wedlugFaktur(Database &db, const QString &kod, const QDate &od, const QDate &przed)
{
    const QString strona = kod == QLatin1String("FS") ? QStringLiteral("Kup") : QStringLiteral("Sprz");
    Query f(&db);
    f.setSql(QStringLiteral("SELECT * FROM Faktury WHERE W_ewidencji_VAT = 'Tak' AND Rodzaj_faktury = ? "
                            "AND Data_sprzedazy >= ? AND Data_sprzedazy < ? ORDER BY Data_sprzedazy, ID_Faktury"));
    f.bind(kod).bind(od).bind(przed);
    f.open();
    QVector<Wiersz> out;
    for (f.first(); !f.eof(); f.next()) {
        const QString id = f.field(QStringLiteral("ID_Faktury")).asString();
        const auto pole = [&](const QString &nazwa) { return f.field(nazwa).asString(); };
        const bool polowa = pole(QStringLiteral("Rodzaj_kosztu")) == QStringLiteral("Koszty wykorzystania samochodu 50/50");
        Wiersz w;
        w.teksty << pole(QStringLiteral("Data_wystawienia")) << pole(QStringLiteral("Data_sprzedazy"))
                 << pole(QStringLiteral("Numer_faktury")) << pole(strona + QStringLiteral("_NIP"))
                 << pole(strona + QStringLiteral("_Nazwa"))
                 << QStringList{pole(strona + QStringLiteral("_Miasto")).trimmed(),
                                pole(strona + QStringLiteral("_Ulica")).trimmed()}
                            .filter(QRegularExpression(QStringLiteral(".")))
                            .join(QStringLiteral(", "))
                 << kod;
        Query s(&db);
        s.setSql(QStringLiteral("SELECT VAT, Wartosc_Netto FROM Faktury_Detale WHERE ID_Faktury = ") + id);
        s.open();
        QMap<int, qint64> nettoStawki;
        for (int r = 0; r < s.recordCount(); ++r)
            nettoStawki[s.value(r, 0).toInt()] += grosze(s.value(r, 1).toDouble());
        qint64 brutto = 0;
        // The groups 23/22, 8/7, 5, 4/3 and 0 % at home.
        QVector<qint64> netto(5), vat(5);
        for (auto it = nettoStawki.cbegin(); it != nettoStawki.cend(); ++it) {
            const qint64 podatek = podatekOd(it.value(), it.key());
            brutto += it.value() + podatek;
            const int grupa = QList<int>{23, 22}.contains(it.key()) ? 0
                              : QList<int>{8, 7}.contains(it.key()) ? 1
                              : it.key() == 5                       ? 2
                              : QList<int>{4, 3}.contains(it.key()) ? 3
                              : it.key() == 0                       ? 4
                                                                    : -1;
            if (grupa < 0)
                continue;
            netto[grupa] += it.value();
            vat[grupa] += polowa ? (podatek + 1) / 2 : podatek;
        }
        w.kwoty << brutto / 100.0;
        for (int g = 0; g < 5; ++g)
            w.kwoty << netto[g] / 100.0 << vat[g] / 100.0;
        w.kwoty << (netto[0] + netto[1] + netto[2] + netto[3] + netto[4]) / 100.0
                << (vat[0] + vat[1] + vat[2] + vat[3]) / 100.0;
        out << w;
    }
    return out;
}

QVector<Wiersz> zbudowane(Database &db)
{
    Query e(&db);
    e.setSql(QStringLiteral("SELECT * FROM Ewidencja_Vat ORDER BY Data_sprzedazy, rowid"));
    e.open();
    QVector<Wiersz> out;
    for (e.first(); !e.eof(); e.next()) {
        Wiersz w;
        for (const char *pole : {"Data_wystawienia", "Data_sprzedazy", "Numer_faktury", "NIP", "Nazwa", "Adres", "Rodzaj"})
            w.teksty << e.field(QLatin1String(pole)).asString();
        for (const char *pole : {"Brutto", "23_netto", "23_vat", "8_netto", "8_vat", "5_netto", "5_vat",
                                 "4_netto", "4_vat", "0_netto", "0_vat", "Netto", "VAT"}) {
            EXPECT_FALSE(e.field(QLatin1String(pole)).isNull()) << pole;
            w.kwoty << e.field(QLatin1String(pole)).asFloat();
        }
        out << w;
    }
    return out;
}

TEST_F(EwidencjeTest, TheBuildGivesExactlyTheInvoiceByInvoiceSums)
{
    // Every rate group, the older rates 22, 7 and 3, a rate outside the groups (gross only),
    // sums whose last digits the general text drops, an invoice without lines, and texts
    // with apostrophes.
    const qint64 a = faktura(db(), {QStringLiteral("O'Brien/1"), QDate(2024, 2, 3)});
    pozycja(db(), a, 23, 0.1, 0.023, 0.123);
    pozycja(db(), a, 22, 0.2, 0.044, 0.244);
    pozycja(db(), a, 8, 1.0 / 3, 0.0266666666666667, 0.36);
    pozycja(db(), a, 7, 2.0 / 3, 0.0466666666666667, 0.71);
    pozycja(db(), a, 5, 1234567.891, 61728.39455, 1296296.28555);
    pozycja(db(), a, 3, 0.7, 0.021, 0.721);
    pozycja(db(), a, 0, 19.99, 0, 19.99);
    pozycja(db(), a, 0, 0.01, 0, 0.01);
    pozycja(db(), a, 12, 100, 12, 112);
    NowaFaktura b{QStringLiteral("FV/2"), QDate(2024, 2, 3)};
    b.kupujacy = QStringLiteral("Bar \"U Zosi\" d'Artagnan");
    const qint64 bid = faktura(db(), b);
    for (int i = 0; i < 7; ++i)
        pozycja(db(), bid, 23, 0.1 * (i + 1));
    faktura(db(), {QStringLiteral("Bez pozycji"), QDate(2024, 2, 10)});
    const qint64 c = faktura(db(), {QStringLiteral("Tylko 50%"), QDate(2024, 2, 11)});
    pozycja(db(), c, 50, 10, 5, 15);
    const qint64 e = faktura(db(), {QStringLiteral("Grupy 0,1 + 0,2"), QDate(2024, 2, 29)});
    pozycja(db(), e, 23, 0.1);
    pozycja(db(), e, 8, 0.2);
    const qint64 d = faktura(db(), {QStringLiteral("FZ/1"), QDate(2024, 2, 12), QStringLiteral("FZ")});
    pozycja(db(), d, 8, 0.3);
    pozycja(db(), d, 8, 0.6);

    for (const char *rodzaj : {"dla sprzedaży", "dla zakupów"}) {
        SCOPED_TRACE(rodzaj);
        buduj(QStringLiteral("2024"), QStringLiteral("02 - luty"), QString::fromUtf8(rodzaj));
        const QString kod = QString::fromUtf8(rodzaj) == QStringLiteral("dla sprzedaży") ? QStringLiteral("FS")
                                                                                         : QStringLiteral("FZ");
        const QVector<Wiersz> oczekiwane = wedlugFaktur(db(), kod, QDate(2024, 2, 1), QDate(2024, 3, 1));
        const QVector<Wiersz> jest = zbudowane(db());
        ASSERT_EQ(jest.size(), oczekiwane.size());
        for (int i = 0; i < jest.size(); ++i) {
            EXPECT_EQ(jest[i].teksty, oczekiwane[i].teksty) << i;
            ASSERT_EQ(jest[i].kwoty.size(), oczekiwane[i].kwoty.size());
            for (int k = 0; k < jest[i].kwoty.size(); ++k)
                EXPECT_EQ(jest[i].kwoty[k], oczekiwane[i].kwoty[k]) << "row " << i << " amount " << k;
        }
    }

    // What the rows hold, spelled out for the first sales invoice, by hand: 23 %: 0,10, tax
    // 0,023 → 0,02; 22 %: 0,20, 0,044 → 0,04 (group 0,30 / 0,06); 8 %: 0,33, 0,0264 → 0,03;
    // 7 %: 0,67, 0,0469 → 0,05 (1,00 / 0,08); 5 %: 1 234 567,89, 61 728,3945 → 61 728,39;
    // 3 % (with 4 %): 0,70, 0,021 → 0,02; 0 %: 20,00; 12 %: 100,00 and
    // 12,00, in the gross only: 1 234 689,89 + 61 740,55 = 1 296 430,44.
    buduj(QStringLiteral("2024"), QStringLiteral("02 - luty"));
    const QVector<Wiersz> rows = zbudowane(db());
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].teksty, QStringList({QStringLiteral("2024-02-04"), QStringLiteral("2024-02-03"),
                                           QStringLiteral("O'Brien/1"), QStringLiteral("676-101-37-17"),
                                           QStringLiteral("Kawiarnia Pod Lipą s.c."),
                                           QStringLiteral("31-001 Kraków, Floriańska 3"), QStringLiteral("FS")}));
    EXPECT_EQ(rows[0].kwoty, QVector<double>({1296430.44, 0.3, 0.06, 1.0, 0.08, 1234567.89, 61728.39, 0.7, 0.02, 20.0,
                                              0.0, 1234589.89, 61728.55}));
    EXPECT_EQ(rows[1].teksty[4], QStringLiteral("Bar \"U Zosi\" d'Artagnan"));
    // Seven lines at 23 % whose own taxes add to 0,65: the invoice's tax is 2,80 × 23 % =
    // 0,644 → 0,64, and so is the register's.
    EXPECT_EQ(rows[1].kwoty[1], 2.8);
    EXPECT_EQ(rows[1].kwoty[2], 0.64);
    EXPECT_EQ(rows[2].kwoty, QVector<double>(13, 0.0)) << "an invoice without lines";
    EXPECT_EQ(rows[3].kwoty, QVector<double>({15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << "a rate outside the groups";
    EXPECT_EQ(rows[4].kwoty[11], 0.3) << "Netto of 0,1 and 0,2";
}

// A purchase for a car used also privately: the register shows the deductible half of the
// tax (23,00 → 11,50; 0,57 → 0,285 → 0,29).
// Rows of one sale date come in the order they were entered: by the month the build took
// them in (a purchase deducted in a later month after those deducted in its sale month), then
// as the invoices were saved, not by number; the window's rows have the register table's
// columns, in its order.
TEST_F(EwidencjeTest, RowsOfOneSaleDateKeepTheOrderOfEntry)
{
    const auto zakup = [this](const char *numer, const QDate &sprzedaz, const QDate &wplyw) {
        NowaFaktura z{QString::fromUtf8(numer), sprzedaz, QStringLiteral("FZ")};
        z.rodzaj_kosztu = QStringLiteral("Zakup towarów handlowych");
        const qint64 id = faktura(db(), z);
        Query q(&db());
        q.setSql(QStringLiteral("UPDATE Faktury SET Data_wplywu = ? WHERE ID_Faktury = ?"));
        q.bind(wplyw).bind(id);
        q.exec();
    };
    zakup("Z/kwiecień", QDate(2024, 3, 10), QDate(2024, 4, 2));
    zakup("Z/marzec-b", QDate(2024, 3, 10), QDate(2024, 3, 12));
    zakup("Z/marzec-a", QDate(2024, 3, 10), QDate(2024, 3, 15));
    zakup("Z/wcześniej", QDate(2024, 3, 9), QDate(2024, 3, 20));
    faktura(db(), {QStringLiteral("S/2"), QDate(2024, 5, 6)});
    faktura(db(), {QStringLiteral("S/1"), QDate(2024, 5, 6)});
    faktura(db(), {QStringLiteral("S/0"), QDate(2024, 5, 5)});
    const auto wiersze = [this] {
        QStringList out;
        for (int r = 0; r < Ewidencje->ADOQuery1.recordCount(); ++r)
            out << Ewidencje->ADOQuery1.value(r, QStringLiteral("Numer_faktury")).toString();
        return out;
    };

    buduj(QStringLiteral("2024"), QStringLiteral("wszystkie"), QStringLiteral("dla zakupów"));
    EXPECT_EQ(wiersze(), QStringList({QStringLiteral("Z/wcześniej"), QStringLiteral("Z/marzec-b"),
                                      QStringLiteral("Z/marzec-a"), QStringLiteral("Z/kwiecień")}));
    buduj(QStringLiteral("2024"), QStringLiteral("wszystkie"));
    EXPECT_EQ(wiersze(), QStringList({QStringLiteral("S/0"), QStringLiteral("S/2"), QStringLiteral("S/1")}));

    Query plik(&db());
    plik.setSql(QStringLiteral("SELECT * FROM main.Ewidencja_Vat WHERE 1 = 0"));
    plik.open();
    EXPECT_EQ(Ewidencje->ADOQuery1.columnNames(), plik.columnNames());
}

TEST_F(EwidencjeTest, ACarUsedAlsoPrivatelyShowsTheDeductibleHalfOfTheTax)
{
    NowaFaktura auto_{QStringLiteral("FZ/auto"), QDate(2024, 2, 12), QStringLiteral("FZ")};
    auto_.rodzaj_kosztu = QStringLiteral("Koszty wykorzystania samochodu 50/50");
    const qint64 a = faktura(db(), auto_);
    pozycja(db(), a, 23, 100);
    pozycja(db(), a, 8, 7.13); // 0,5704 → 0,57
    buduj(QStringLiteral("2024"), QStringLiteral("02 - luty"), QStringLiteral("dla zakupów"));
    const QVector<Wiersz> rows = zbudowane(db());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].kwoty, QVector<double>({130.70, 100.0, 11.5, 7.13, 0.29, 0, 0, 0, 0, 0, 0, 107.13, 11.79}));
}

TEST_F(EwidencjeTest, AFailedBuildLeavesThePreviousRegisterWhole)
{
    faktura(db(), {QStringLiteral("FV/1/02"), QDate(2024, 2, 5)});
    faktura(db(), {QStringLiteral("FV/2/11"), QDate(2024, 11, 5)});
    buduj(QStringLiteral("2024"), QStringLiteral("02 - luty"));
    ASSERT_EQ(numery(), QStringList({QStringLiteral("FV/1/02")}));

    // The November row cannot be written: the year's build stops in its eleventh stage.
    Query t(&db());
    t.setSql(QStringLiteral("CREATE TEMP TRIGGER awaria BEFORE INSERT ON Ewidencja_Vat "
                            "WHEN NEW.Numer_faktury = 'FV/2/11' BEGIN SELECT RAISE(ABORT, 'awaria dysku'); END"));
    t.exec();
    dialogs.clearShown();
    buduj(QStringLiteral("2024"), QStringLiteral("wszystkie"));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).kind, ScriptedDialogs::Kind::Error);
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("awaria dysku"))) << dialogs.lastText().toStdString();
    EXPECT_EQ(numery(), QStringList({QStringLiteral("FV/1/02")}));
    EXPECT_TRUE(Ewidencje->Button1->isEnabled());

    // The register still prints as the February sales it is.
    Ewidencje->Button2->click();
    const QString tekst = wydruk();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Ewidencja sprzedaży VAT")));
    EXPECT_EQ(lineWith(tekst, QStringLiteral("Okres:")), QStringLiteral("Okres: luty 2024; liczba faktur: 1"));

    t.setSql(QStringLiteral("DROP TRIGGER temp.awaria"));
    t.exec();
    buduj(QStringLiteral("2024"), QStringLiteral("wszystkie"));
    EXPECT_EQ(numery(), QStringList({QStringLiteral("FV/1/02"), QStringLiteral("FV/2/11")}));
}

// A register built by another program on the same file (a command-line job, another
// connection) while the window shows its own: each keeps its own rows, the window prints
// what it built.
TEST_F(EwidencjeTest, TwoBuildsOnOneFileNeverMeet)
{
    faktura(db(), {QStringLiteral("FV/S/1"), QDate(2024, 2, 5)});
    NowaFaktura zakup{QStringLiteral("FZ/Z/1"), QDate(2024, 2, 6)};
    zakup.rodzaj = QStringLiteral("FZ");
    zakup.rodzaj_kosztu = QStringLiteral("Zakup towarów handlowych");
    faktura(db(), zakup);
    buduj(QStringLiteral("2024"), QStringLiteral("02 - luty"));
    ASSERT_EQ(numery(), QStringList({QStringLiteral("FV/S/1")}));

    Database inna;
    inna.open(db().path());
    EwidencjaVat::buduj(inna, QStringLiteral("FZ"), QDate(2024, 2, 1), QDate(2024, 3, 1));
    Query jej(&inna);
    EwidencjaVat::otworz(jej);
    ASSERT_EQ(jej.recordCount(), 1);
    EXPECT_EQ(jej.field(QStringLiteral("Numer_faktury")).asString(), QStringLiteral("FZ/Z/1"));

    EXPECT_EQ(numery(), QStringList({QStringLiteral("FV/S/1")}));
    Ewidencje->Button2->click();
    const QString tekst = wydruk();
    EXPECT_TRUE(tekst.contains(QStringLiteral("FV/S/1"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("FZ/Z/1"))) << tekst.toStdString();
}

TEST_F(EwidencjeTest, PrzygotujStartsNoSecondBuildWhileOneRuns)
{
    faktura(db(), {QStringLiteral("FV/1"), QDate(2024, 5, 5)});
    bool wlaczony = true;
    int wywolan = 0;
    // Runs between the stages of the build, as a click on the button would.
    QTimer::singleShot(0, Ewidencje, [&] {
        ++wywolan;
        wlaczony = Ewidencje->Button1->isEnabled();
        Ewidencje->Button1Click();
    });
    buduj(QStringLiteral("2024"), QStringLiteral("wszystkie"));
    EXPECT_EQ(wywolan, 1);
    EXPECT_FALSE(wlaczony);
    EXPECT_EQ(numery(), QStringList({QStringLiteral("FV/1")}));
    EXPECT_TRUE(Ewidencje->Button1->isEnabled());
}

TEST_F(EwidencjeTest, ThePrintoutNamesThePeriodAndTheKindOfTheBuild)
{
    faktura(db(), {QStringLiteral("FV/1/2024"), QDate(2024, 2, 5)});
    struct Case { const char *miesiac; const char *szablon; const char *okres; const char *stopka; };
    const Case cases[] = {
        {"02 - luty", "/EwidencjaVAT.fr3", "Okres: luty 2024; liczba faktur: 1", "Ewidencja VAT - Sprzedaż - luty 2024 - Talvena"},
        {"wszystkie", "/EwidencjaVAT.fr3", "Okres: 2024; liczba faktur: 1", "Ewidencja VAT - Sprzedaż - 2024 - Talvena"},
        {"03 - marzec", "/EwidencjaVATPusty.fr3", "Okres: marzec 2024", "Ewidencja VAT - Sprzedaż - marzec 2024 - Talvena"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.miesiac);
        buduj(QStringLiteral("2024"), QString::fromUtf8(c.miesiac));
        // Choices changed after the build do not change what its printout says.
        Ewidencje->ComboBox2->setCurrentText(QStringLiteral("07 - lipiec"));
        Ewidencje->ComboBox3->setCurrentText(QStringLiteral("dla zakupów"));
        Ewidencje->Button2->click();
        EXPECT_TRUE(Ewidencje->RaportEwidencji->fileName().endsWith(QString::fromUtf8(c.szablon)));
        const QString tekst = wydruk();
        EXPECT_EQ(lineWith(tekst, QStringLiteral("Okres:")), QString::fromUtf8(c.okres)) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(c.stopka))) << tekst.toStdString();
        EXPECT_TRUE(Ewidencje->RaportEwidencji->notes().isEmpty());
    }
    // An empty purchase register of a whole year: the year alone and "Zakup".
    buduj(QStringLiteral("2023"), QStringLiteral("wszystkie"), QStringLiteral("dla zakupów"));
    EXPECT_EQ(Ewidencje->Label5->text(), QStringLiteral("Wyświetlonych pozycji: 0"));
    Ewidencje->Button2->click();
    const QString tekst = wydruk();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Ewidencja VAT - Zakup")));
    EXPECT_EQ(lineWith(tekst, QStringLiteral("Okres:")), QStringLiteral("Okres: 2023"));
    EXPECT_TRUE(tekst.contains(QStringLiteral("nie zawiera żadnych faktur")));
}

} // namespace

namespace {

// The address is the city and the street as the user typed it: a street typed with its
// "ul." prints it once, one typed without gets none added; and an export proposes the
// register and its period as the file's name.
TEST_F(EwidencjeTest, TheStreetIsPrintedAsTypedAndTheExportIsNamedByThePeriod)
{
    struct Przypadek
    {
        QString miasto, ulica, adres;
    };
    const QList<Przypadek> przypadki = {
        {QStringLiteral("00-950 Warszawa"), QStringLiteral("ul. Marszałkowska 100"),
         QStringLiteral("00-950 Warszawa, ul. Marszałkowska 100")},
        {QStringLiteral("31-001 Kraków"), QStringLiteral("Rynek Główny 1"), QStringLiteral("31-001 Kraków, Rynek Główny 1")},
        {QStringLiteral("Sopot"), QString(), QStringLiteral("Sopot")},
        {QString(), QStringLiteral("al. Jerozolimskie 2"), QStringLiteral("al. Jerozolimskie 2")},
    };
    for (int i = 0; i < przypadki.size(); ++i) {
        const qint64 id = faktura(db(), {QStringLiteral("A/%1").arg(i + 1), QDate(2024, 5, 2 + i)});
        Query q(&db());
        q.setSql(QStringLiteral("UPDATE Faktury SET Kup_Miasto = ?, Kup_Ulica = ? WHERE ID_Faktury = ?"));
        q.bind(przypadki[i].miasto).bind(przypadki[i].ulica).bind(id);
        q.exec();
    }
    buduj(QStringLiteral("2024"), QStringLiteral("05 - maj"));
    Query e(&db());
    e.setSql(QStringLiteral("SELECT Adres FROM Ewidencja_Vat ORDER BY Data_sprzedazy"));
    e.open();
    ASSERT_EQ(e.recordCount(), przypadki.size());
    for (int i = 0; i < przypadki.size(); ++i)
        EXPECT_EQ(Field::text(e.value(i, 0)), przypadki[i].adres) << i;

    Ewidencje->Button2->click();
    EXPECT_EQ(Ewidencje->RaportEwidencji->documentName(), QStringLiteral("Ewidencja VAT sprzedaży 2024-05"));
    const QString tekst = wydruk();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Marszałkowska")));
    EXPECT_FALSE(tekst.contains(QStringLiteral("ul. ul.")));
}

} // namespace
