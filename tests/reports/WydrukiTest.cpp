// The printouts at the sizes a working business reaches: an invoice of 38 lines at four
// rates, a register over pages with sums near ten million, a stock list with negative and
// fractional levels, the stocktaking sheet. Read back with pdftotext: every amount, date
// and document number stands whole on one line, page sums carry over, and what a sheet
// must not show is not there. TALVENA_WYDRUKI=folder keeps the PDF files to look at.
#include "ReportSamples.h"
#include "Raport.h"
#include "SumyFaktury.h"
#include "SzablonFaktury.h"

#include "Database.h"
#include "Formats.h"
#include "Query.h"
#include "support/PdfText.h"
#include "support/ScriptedDialogs.h"
#include "support/TestReportUi.h"
#include "EwidencjaVat.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using ReportSamples::exec;

// 120 characters, as a long company name with its legal form.
const QString kLongName = QStringLiteral(
    "Przedsiębiorstwo Handlowo-Usługowe \"Zażółć Gęślą Jaźń\" Zbigniew Żółtowski i Wspólnicy "
    "Spółka Komandytowa Oddział w Łodzi");
// The longest document number the columns hold (20 characters).
const QString kLongNumber = QStringLiteral("FS/2026/01/123456789");

class WydrukiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(kLongName.size(), 120);
        ASSERT_EQ(kLongNumber.size(), 20);
        db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
        ReportSamples::company(db);
    }

    QString templateFile(const QString &name) { return ReportSamples::templateCopy(dir.path(), name); }

    // Prepares the report, writes its PDF (kept when asked) and returns the text.
    QString render(Raport &r, const QString &name)
    {
        EXPECT_TRUE(r.prepare()) << r.errorText().toStdString();
        EXPECT_TRUE(r.notes().isEmpty()) << r.notes().join(QLatin1Char(';')).toStdString();
        const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
        r.exportPdf(pdf);
        const QString keep = qEnvironmentVariable("TALVENA_WYDRUKI");
        if (!keep.isEmpty()) {
            QFile::remove(keep + QLatin1Char('/') + name + QStringLiteral(".pdf"));
            QFile::copy(pdf, keep + QLatin1Char('/') + name + QStringLiteral(".pdf"));
        }
        return pdfText(pdf);
    }

    QString pdfPath(const QString &name) const { return dir.filePath(name + QStringLiteral(".pdf")); }

    // Every text stands whole on one printed line (blanks between columns simplified).
    static void expectWhole(const QString &text, const QStringList &values)
    {
        QStringList lines;
        for (const QString &line : text.split(QLatin1Char('\n')))
            lines << line.simplified();
        const QString simplified = lines.join(QLatin1Char('\n'));
        for (const QString &v : values)
            EXPECT_TRUE(simplified.contains(v)) << "not whole on one line: " << v.toStdString();
    }

    QTemporaryDir dir;
    Database db;
    ScriptedDialogs dialogs;
    TestReportUi reportUi;
    ReportService service{db, dialogs, reportUi};
};

// A sales invoice of 38 lines at 23, 8, 5 and 0%, whose gross total is 8 310 000,00.
qint64 bigInvoice(Database &db, const QString &rodzaj)
{
    QVector<ReportSamples::Line> lines;
    static const int rates[] = {23, 8, 5, 0};
    static QList<QByteArray> names;
    names.clear();
    for (int i = 0; i < 38; ++i) {
        names << QStringLiteral("Ekspres ciśnieniowy kolbowy model %1 z młynkiem żarnowym").arg(i + 1).toUtf8();
    }
    for (int i = 0; i < 38; ++i)
        lines << ReportSamples::Line{names.at(i).constData(), "szt.", 100, 2000.0, rates[i % 4], ""};
    const qint64 id = ReportSamples::invoice(db, kLongNumber, rodzaj, false, QStringLiteral("słownie"), lines);
    exec(db, QStringLiteral("UPDATE Faktury SET Kup_Nazwa=? WHERE ID_Faktury=?"), {kLongName, id});
    return id;
}

TEST_F(WydrukiTest, InvoiceOfManyLinesPrintsEveryAmountWholeAndTheOriginalOrBothCopies)
{
    const qint64 id = bigInvoice(db, QStringLiteral("FS"));
    Raport r(service, false);
    r.setDataSet(QStringLiteral("Faktura"), QStringLiteral("SELECT * FROM Zestawienie_Faktur WHERE ID_Faktury=?"), {id});
    ASSERT_TRUE(r.loadFromFile(templateFile(QStringLiteral("FakturaQZ.fr3"))));
    const QString text = render(r, QStringLiteral("faktura"));
    ASSERT_GE(r.pageCount(), 2);
    // Lines: 200 000,00 net each; per rate: 23% 10 lines, 8% 10, 5% 9, 0% 9.
    expectWhole(text, {QStringLiteral("200 000,00"), QStringLiteral("246 000,00"), QStringLiteral("7 600 000,00"),
                       QStringLiteral("2 000 000,00 23% 460 000,00 2 460 000,00"),
                       QStringLiteral("1 800 000,00 5% 90 000,00 1 890 000,00"),
                       QStringLiteral("1 800 000,00 0% KR 0,00 1 800 000,00"),
                       QStringLiteral("Razem: 7 600 000,00 X 710 000,00 8 310 000,00"),
                       QStringLiteral("8 310 000,00 zł"), kLongNumber});
    // The seller and the account once each, the original alone.
    EXPECT_EQ(text.count(QStringLiteral("526-000-12-46")), 1);
    EXPECT_EQ(text.count(QStringLiteral("12 1020 1026 0000 0002 0123 4567")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("ORYGINAŁ")));
    EXPECT_FALSE(text.contains(QStringLiteral("KOPIA")));
    // The buyer's long name wraps between words.
    EXPECT_TRUE(text.contains(QStringLiteral("Przedsiębiorstwo Handlowo-Usługowe")));

    // "Oryginał i kopia": the copy follows on pages of its own.
    const int pages = r.pageCount();
    r.setAllCopies(true);
    const QString both = render(r, QStringLiteral("faktura-z-kopia"));
    ASSERT_EQ(r.pageCount(), 2 * pages);
    EXPECT_TRUE(pdfText(pdfPath(QStringLiteral("faktura-z-kopia")), 1).contains(QStringLiteral("ORYGINAŁ")));
    const QString copy = pdfText(pdfPath(QStringLiteral("faktura-z-kopia")), pages + 1);
    EXPECT_TRUE(copy.contains(QStringLiteral("KOPIA")));
    EXPECT_FALSE(copy.contains(QStringLiteral("ORYGINAŁ")));
    EXPECT_TRUE(copy.contains(QStringLiteral("Strona 1 z %1").arg(pages)));
}

// The review's invoice: 6 × 220,25 at 3 %, 130,45 at 5 %, 6 × 9,25 at 5 %, its lines as
// the goods picker once stored them (unrounded line taxes 39,645, 6,5225 and 2,775, which
// add to 48,9425 and printed "Razem VAT 48,94" and "1 556,39"). By hand, per rate: 5 %:
// 185,95, tax 9,2975 → 9,30, gross 195,25; 3 %: 1 321,50, tax 39,645 → 39,65, gross
// 1 361,15; totals 1 507,45, 48,95, 1 556,40. The printout's per-rate table adds up to its
// "Razem" row and to "Do zapłaty", with the shipped template and with a data folder's
// template of an earlier release alike.
TEST_F(WydrukiTest, InvoicePrintsItsStoredPerRateFiguresAndTheyAddUp)
{
    const qint64 id = ReportSamples::invoice(db, QStringLiteral("FS/7/2024"), QStringLiteral("FS"), false,
                                             QStringLiteral("tysiąc pięćset pięćdziesiąt sześć zł czterdzieści gr"), {});
    struct L { const char *towar; double cena; int ilosc; double netto, vat, brutto; int stawka; };
    const L linie[] = {{"Kawa", 220.25, 6, 1321.5, 39.645, 1361.145, 3},
                       {"Herbata", 130.45, 1, 130.45, 6.5225, 136.9725, 5},
                       {"Cukier", 9.25, 6, 55.5, 2.775, 58.275, 5}};
    for (const L &l : linie)
        exec(db, QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, Cena_jednostkowa, "
                                "Ilosc, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT) VALUES (?,?,'szt.',?,?,?,?,?,?)"),
             {id, QString::fromUtf8(l.towar), l.cena, l.ilosc, l.netto, l.vat, l.brutto, l.stawka});
    SumyFaktury::zapisz(db, id, SumyFaktury::zPozycji(db, id));

    QFile plik(templateFile(QStringLiteral("FakturaQZ.fr3")));
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    const QString nowy = QString::fromUtf8(plik.readAll());
    // The template of earlier releases: the per-rate data set and the sums over the lines.
    QString stary = nowy;
    stary.replace(SzablonFaktury::zapytanieStawek(),
                  QStringLiteral("SELECT VAT AS Stawka, SUM(Wartosc_Netto) AS Netto, SUM(Wartosc_VAT) AS Kwota_VAT,\n"
                                 "       SUM(Wartosc_Brutto) AS Brutto\n"
                                 "FROM Faktury_Detale WHERE ID_Faktury = [Faktura.ID_Faktury]\n"
                                 "GROUP BY VAT ORDER BY VAT DESC"));
    stary.replace(QStringLiteral("Faktura.Razem_netto"), QStringLiteral("SUMA(Faktura.Wartosc_Netto)"));
    stary.replace(QStringLiteral("Faktura.Razem_VAT"), QStringLiteral("SUMA(Faktura.Wartosc_VAT)"));
    stary.replace(QStringLiteral("Faktura.Razem_brutto"), QStringLiteral("SUMA(Faktura.Wartosc_Brutto)"));
    ASSERT_NE(stary, nowy);
    ASSERT_EQ(SzablonFaktury::uaktualnij(stary), nowy);

    for (const QString &szablon : {nowy, SzablonFaktury::uaktualnij(stary)}) {
        Raport r(service, false);
        r.setDataSet(QStringLiteral("Faktura"), QStringLiteral("SELECT * FROM Zestawienie_Faktur WHERE ID_Faktury=?"), {id});
        r.setTemplateText(szablon);
        const QString text = render(r, QStringLiteral("faktura-stawki"));
        EXPECT_EQ(lineWith(text, QStringLiteral("Razem:")), QStringLiteral("Razem: 1 507,45 X 48,95 1 556,40"));
        expectWhole(text, {QStringLiteral("w tym: 185,95 5% 9,30 195,25"), QStringLiteral("1 321,50 3% 39,65 1 361,15"),
                           QStringLiteral("1 556,40 zł"), QStringLiteral("Pozostało do zapłaty: 1 556,40 zł")});
    }
}

TEST_F(WydrukiTest, PurchaseInvoiceIsARecordOfAReceivedDocumentWithoutIssuerSignatures)
{
    const qint64 id = bigInvoice(db, QStringLiteral("FZ"));
    Raport r(service, false);
    r.setDataSet(QStringLiteral("Faktura"), QStringLiteral("SELECT * FROM Zestawienie_Faktur WHERE ID_Faktury=?"), {id});
    ASSERT_TRUE(r.loadFromFile(templateFile(QStringLiteral("FakturaQZKupno.fr3"))));
    const QString text = render(r, QStringLiteral("faktura-zakupu"));
    EXPECT_TRUE(text.contains(QStringLiteral("Faktura zakupu nr")));
    expectWhole(text, {kLongNumber});
    EXPECT_FALSE(text.contains(QStringLiteral("Podpis osoby upoważnionej")));
    EXPECT_FALSE(text.contains(QStringLiteral("ORYGINAŁ")));
    expectWhole(text, {QStringLiteral("8 310 000,00 zł")});
}

// 60 sales of a month whose gross values add up to 9 999 999,99, the register built from
// them as the program builds it: a line of 135 501,36 net at 23% is 166 666,67 gross (VAT
// 31 165,3128 to the grosz), the last one of 135 501,19 net 166 666,46.
void bigRegister(Database &db)
{
    for (int i = 0; i < 60; ++i) {
        const double netto = i < 59 ? 135501.36 : 135501.19;
        const qint64 id = ReportSamples::invoice(db, i == 0 ? kLongNumber : QStringLiteral("FS/%1/03/2024").arg(i + 1),
                                                 QStringLiteral("FS"), false, QStringLiteral("słownie"),
                                                 {{"Ekspres ciśnieniowy", "szt.", 1, netto, 23, ""}});
        if (i == 0)
            exec(db, QStringLiteral("UPDATE Faktury SET Kup_Nazwa=? WHERE ID_Faktury=?"), {kLongName, id});
    }
    EwidencjaVat::buduj(db, QStringLiteral("FS"), QDate(2024, 3, 1), QDate(2024, 4, 1));
}


TEST_F(WydrukiTest, RegisterCarriesItsPageSumsOverAndPrintsTheTotalsWhole)
{
    bigRegister(db);
    Query ewidencja(&db);
    EwidencjaVat::otworz(ewidencja);
    ASSERT_EQ(ewidencja.recordCount(), 60);
    Raport r(service, true);
    r.setDataSet(QStringLiteral("Ewidencja"), &ewidencja);
    ASSERT_TRUE(r.loadFromFile(templateFile(QStringLiteral("EwidencjaVAT.fr3"))));
    r.setVariable(QStringLiteral("DataEwidencji"), QStringLiteral("miesiac"), QStringLiteral("'marzec 2024'"));
    r.setVariable(QStringLiteral("DataEwidencji"), QStringLiteral("rodzaj"), QStringLiteral("'Sprzedaż'"));
    const QString text = render(r, QStringLiteral("ewidencja"));
    ASSERT_GE(r.pageCount(), 2);
    const QString total = lineWith(text, QStringLiteral("Razem ewidencja:"));
    EXPECT_TRUE(total.startsWith(QStringLiteral("Razem ewidencja: 9 999 999,99 "))) << total.toStdString();
    // Gross, the groups 23/22, 8/7, 5 and 4/3 (net and VAT), 0 KR, 0 WDT, 0 EX, zw, np, oo,
    // and the net and VAT totals.
    EXPECT_EQ(amountsOf(total).size(), 17) << total.toStdString();
    expectWhole(text, {kLongNumber, QStringLiteral("166 666,67")});
    // No zero of an empty rate column on the rows; the 8% column holds nothing.
    EXPECT_FALSE(lineWith(text, QStringLiteral("FS/2/03/2024")).contains(QStringLiteral("0,00")));

    const QString first = pdfText(pdfPath(QStringLiteral("ewidencja")), 1);
    const QString second = pdfText(pdfPath(QStringLiteral("ewidencja")), 2);
    const QVector<double> pageSum = amountsOf(lineWith(first, QStringLiteral("Razem na stronie:")));
    const QVector<double> carried = amountsOf(lineWith(second, QStringLiteral("Przeniesienie z poprzedniej strony:")));
    ASSERT_EQ(pageSum.size(), 17);
    ASSERT_EQ(carried.size(), 17);
    for (int c = 0; c < 17; ++c)
        EXPECT_DOUBLE_EQ(carried[c], pageSum[c]) << "column " << c;
    EXPECT_GT(carried[0], 0.0);
}

TEST_F(WydrukiTest, PurchaseRegisterNamesItsColumnsForPurchases)
{
    // A purchase of January 2026 (100,00 + 23 %), its register built as the program builds it.
    const qint64 id = ReportSamples::invoice(db, QStringLiteral("412/01/2026"), QStringLiteral("FZ"), false,
                                             QStringLiteral("słownie"), {{"Kawa ziarnista", "kg", 1, 100.0, 23, ""}});
    exec(db, QStringLiteral("UPDATE Faktury SET Data_wystawienia = '2026-01-05', Data_sprzedazy = '2026-01-05' "
                            "WHERE ID_Faktury = ?"),
         {id});
    EwidencjaVat::buduj(db, QStringLiteral("FZ"), QDate(2026, 1, 1), QDate(2026, 2, 1));
    Query ewidencja(&db);
    EwidencjaVat::otworz(ewidencja);
    ASSERT_EQ(ewidencja.recordCount(), 1);
    Raport r(service, true);
    r.setDataSet(QStringLiteral("Ewidencja"), &ewidencja);
    ASSERT_TRUE(r.loadFromFile(templateFile(QStringLiteral("EwidencjaVAT.fr3"))));
    r.setVariable(QStringLiteral("DataEwidencji"), QStringLiteral("miesiac"), QStringLiteral("'styczeń 2026'"));
    r.setVariable(QStringLiteral("DataEwidencji"), QStringLiteral("rodzaj"), QStringLiteral("'Zakup'"));
    const QString text = render(r, QStringLiteral("ewidencja-zakupow"));
    EXPECT_TRUE(text.contains(QStringLiteral("Ewidencja zakupów VAT")));
    // Column titles wrap in their cells: their words are looked for.
    for (const char *word : {"zakupu", "sprzedawcy", "dostawca", "naliczony"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word;
    for (const char *word : {"sprzedaży", "nabywcy", "należny"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(word))) << word;
}

TEST_F(WydrukiTest, StockReportIsByNameWithPlainQuantitiesAndMarkedNegatives)
{
    ReportSamples::goods(db);
    exec(db, QStringLiteral("UPDATE Magazyn SET Stan = 1500 WHERE ID_Towaru = 6"), {});
    Raport r(service, true);
    r.setDataSet(QStringLiteral("StanMagazynu"), QStringLiteral("SELECT * FROM Stan_Magazynu Order by Stan DESC"));
    ASSERT_TRUE(r.loadFromFile(templateFile(QStringLiteral("RaportMagazynu.fr3"))));
    const QString text = render(r, QStringLiteral("raport-magazynu"));
    QStringList order;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.contains(QRegularExpression(QStringLiteral("^\\s*\\d+\\s+\\S"))))
            order << line.simplified().section(QLatin1Char(' '), 1, 2);
    EXPECT_EQ(order, QStringList({QStringLiteral("Cukier trzcinowy"), QStringLiteral("Herbata czarna"),
                                  QStringLiteral("Kawa mielona"), QStringLiteral("Kawa ziarnista"),
                                  QStringLiteral("Kubki papierowe"), QStringLiteral("Syrop waniliowy")}));
    EXPECT_TRUE(lineWith(text, QStringLiteral("Kubki")).contains(QStringLiteral("1500 op. 9,90 14 850,00")))
        << lineWith(text, QStringLiteral("Kubki")).toStdString();
    EXPECT_TRUE(lineWith(text, QStringLiteral("Herbata")).contains(QStringLiteral("2,5 szt.")));
    EXPECT_TRUE(lineWith(text, QStringLiteral("Syrop")).contains(QStringLiteral("-3 szt.")));
    EXPECT_EQ(text.count(QStringLiteral("stan ujemny")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("wartości według cen sprzedaży")));
}

TEST_F(WydrukiTest, StocktakingSheetListsItemsByNameWithoutTheBookQuantity)
{
    ReportSamples::goods(db);
    Raport r(service, true);
    r.setDataSet(QStringLiteral("StanMagazynu"),
                 QStringLiteral("SELECT * FROM Stan_Magazynu WHERE Stan<>0 Order by Stan DESC"));
    ASSERT_TRUE(r.loadFromFile(templateFile(QStringLiteral("ArkuszSpisuZNatury.fr3"))));
    const QString text = render(r, QStringLiteral("arkusz-spisu"));
    EXPECT_EQ(lineWith(text, QStringLiteral("Herbata")), QStringLiteral("1 Herbata czarna liściasta 100 g szt. 8,50"));
    EXPECT_EQ(lineWith(text, QStringLiteral("Syrop")), QStringLiteral("5 Syrop waniliowy 0,7 l szt. 24,00"));
    EXPECT_FALSE(text.contains(QStringLiteral("ewidencyjny")));
    for (const char *level : {"37", "2,5", "-3", "120"})
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\s%1(,0+)?\\s").arg(QRegularExpression::escape(QString::fromUtf8(level))))))
            << level;
    EXPECT_TRUE(text.contains(QStringLiteral("właściciel / kierownik jednostki")));
}

// 45 entries of January to March 2026, sales of 200 000,00 and purchases of 20 000,00, with
// KSeF numbers, tax numbers, research costs and notes; their year adds up to 7 200 000,00 of
// sales.
void bigBook(Database &db)
{
    for (int i = 0; i < 45; ++i) {
        const bool sale = i % 3 != 2;
        exec(db, QStringLiteral("INSERT INTO Ksiega_podatkowa (Data, Numer_KSeF, Numer, NIP, Nazwa, Adres, Opis, "
                                "Przychod_wartosc, Przychod_pozostale, Przychod_razem, Zakup, Koszty, Wynagrodzenia, "
                                "Pozostale, Razem_wydatki, Opis_BR, Wartosc_BR, Uwagi) "
                                "VALUES (?,?,?,?,?,?,?,?,0,?,?,0,0,0,?,?,?,?)"),
             {QDate(2026, 1 + i / 15, 1 + i % 15),
              i % 2 ? QStringLiteral("5260001246-%1-0123456789AB-CD").arg(QDate(2026, 1 + i / 15, 1 + i % 15).toString(QStringLiteral("yyyyMMdd")))
                    : QString(),
              i == 0 ? kLongNumber : QStringLiteral("%1/%2/2026").arg(sale ? QStringLiteral("FS") : QStringLiteral("FZ")).arg(i + 1),
              QStringLiteral("676-101-37-17"),
              i == 0 ? kLongName : QStringLiteral("Kawiarnia Pod Lipą s.c. Jan Kowalski & Maria Kowalska"),
              QStringLiteral("31-001 Kraków, ul. Floriańska 3"),
              sale ? QStringLiteral("Sprzedaż towarów i usług") : QStringLiteral("Zakup towarów handlowych"),
              sale ? 240000.0 : 0.0, sale ? 240000.0 : 0.0, sale ? 0.0 : 20000.0, sale ? 0.0 : 20000.0,
              i == 4 ? QStringLiteral("Prototyp młynka") : QString(), i == 4 ? 15000.0 : 0.0,
              i == 7 ? QStringLiteral("korekta") : QString()});
    }
}

TEST_F(WydrukiTest, BookInBothLayoutsHasNineteenNumberedColumnsMonthlySummariesAndCarryOver)
{
    bigBook(db);
    Query ksiega(&db);
    ksiega.setSql(QStringLiteral("SELECT * FROM Ksiega_podatkowa ORDER BY Data, ID_Ksiegi"));
    ksiega.open();
    for (const char *name : {"PodatkowaKsiega.fr3", "PodatkowaKsiegaA4.fr3"}) {
        SCOPED_TRACE(name);
        Raport r(service, false);
        r.setDataSet(QStringLiteral("KsiegaPodatkowa"), &ksiega);
        ASSERT_TRUE(r.loadFromFile(templateFile(QString::fromLatin1(name))));
        const QString file = QString::fromLatin1(name).remove(QStringLiteral(".fr3"));
        const QString text = render(r, file);
        ASSERT_GE(r.pageCount(), 2);
        // Each month: 10 sales of 240 000,00 and 5 purchases of 20 000,00.
        const struct { const char *month; double sales, total; } months[] = {
            {"styczeń 2026", 2400000, 2400000}, {"luty 2026", 2400000, 4800000}, {"marzec 2026", 2400000, 7200000}};
        for (const auto &m : months) {
            const QString line = lineWith(text, QStringLiteral("Razem miesiąc %1:").arg(QString::fromUtf8(m.month)));
            ASSERT_FALSE(line.isEmpty()) << m.month;
            const QVector<double> sums = amountsOf(line);
            ASSERT_GE(sums.size(), 2) << line.toStdString();
            EXPECT_DOUBLE_EQ(sums[0], m.sales) << line.toStdString();
            expectWhole(text, {Formats::groupedAmount(m.total).replace(QChar(QChar::Nbsp), QLatin1Char(' '))});
        }
        EXPECT_EQ(text.count(QStringLiteral("Razem od początku roku do końca miesiąca:")), 3);
        expectWhole(text, {kLongNumber, QStringLiteral("7 200 000,00"), QStringLiteral("240 000,00"),
                           QStringLiteral("15 000,00")});
        // Carry-over on page 2 equals page 1's sum.
        const QString first = pdfText(pdfPath(file), 1);
        const QString second = pdfText(pdfPath(file), 2);
        const QVector<double> pageSum = amountsOf(lineWith(first, QStringLiteral("Podsumowanie strony:")));
        const QVector<double> carried = amountsOf(lineWith(second, QStringLiteral("Przeniesienie z poprzedniej strony:")));
        ASSERT_FALSE(pageSum.isEmpty());
        EXPECT_EQ(carried, pageSum);
    }
    // The standard layout numbers its 19 columns in one row.
    const QString standard = pdfText(pdfPath(QStringLiteral("PodatkowaKsiega")), 1);
    EXPECT_TRUE(standard.contains(QRegularExpression(QStringLiteral("\\b1\\s+2\\s+3\\s+4\\s+5\\s+6\\s+7\\s+8\\s+9\\s+10\\s+11\\s+12\\s+13\\s+14\\s+15\\s+16\\s+17\\s+18\\s+19\\b"))))
        << standard.toStdString();
}

} // namespace
