// One figure for an invoice everywhere: random invoices (rates 23, 8, 5 and 0 and the others
// the settings may hold, prices with a tenth of a grosz so that lines and rates hit halves,
// negative lines of returns) saved through the program's own save, and for each the
// printout read back from its PDF, the FA(3) file's P_13_x, P_14_x and P_15, the VAT
// register row, the book entry and the list's "Wartość faktury" are the same figures, equal
// to the computation below: exact integers of grosze and tenths of a grosz, by the VAT act's
// rules, written here on their own.
#include "reports/ReportSamples.h"
#include "support/PdfText.h"
#include "support/ScriptedDialogs.h"
#include "support/TestReportUi.h"

#include "Database.h"
#include "Query.h"
#include "KsefFa3.h"
#include "Listafakturfrm.h"
#include "SzkiceFaktur.h"
#include "ZapisFaktury.h"
#include "Raport.h"
#include "Konfiguracja.h"
#include "EwidencjaVat.h"
#include "Wydruki.h"
#include "WpisKsiegi.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <random>

namespace {

// a / b rounded half away from zero (b > 0).
qint64 zaokraglij(qint64 a, qint64 b)
{
    // q and r truncate toward zero, so a remainder of at least half of b moves the quotient one
    // step away from zero: 15/10 gives 2, -15/10 gives -2, and 14/10 gives 1.
    const qint64 q = a / b, r = a % b;
    if (2 * (r < 0 ? -r : r) >= b)
        return a < 0 ? q - 1 : q + 1;
    return q;
}

// Formats grosze as złote with two decimal digits, the sign in front of the absolute value. The
// separator is inserted every three digits from the right, so earlier positions stay valid:
// -123456 with " " gives "1 234" and then "-1 234,56".
QString zGroszy(qint64 g, const QString &odstep, QChar przecinek)
{
    const qint64 a = g < 0 ? -g : g;
    QString calosc = QString::number(a / 100);
    for (int i = calosc.size() - 3; i > 0 && !odstep.isEmpty(); i -= 3)
        calosc.insert(i, odstep);
    return (g < 0 ? QStringLiteral("-") : QString()) + calosc + przecinek
           + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}
// The printout's form, with a space between thousands and a decimal comma.
QString druk(qint64 g) { return zGroszy(g, QStringLiteral(" "), QLatin1Char(',')); }
// The book entry's form, with no grouping and a decimal comma.
QString tekst(qint64 g) { return zGroszy(g, QString(), QLatin1Char(',')); }
// The FA(3) file's form, with no grouping and a decimal point.
QString xml(qint64 g) { return zGroszy(g, QString(), QLatin1Char('.')); }

// One invoice line as the test draws it.
struct Linia
{
    int ilosc;
    qint64 cenaTysieczne; // unit net price in tenths of a grosz
    int stawka;
    // Rounds the line's value from tenths of a grosz to grosze, half away from zero: 3 × 12345 =
    // 37035 tenths, which becomes 3704 grosze. The product is taken in qint64.
    qint64 netto() const { return zaokraglij(ilosc * cenaTysieczne, 10); }
};

struct Oczekiwane
{
    // Keyed by rate; QMap iterates these in ascending rate order.
    QMap<int, qint64> netto, vat; // per rate
    // polowa sums half of each rate's VAT, each half rounded on its own.
    qint64 razemNetto = 0, razemVat = 0, polowa = 0;
    qint64 brutto() const { return razemNetto + razemVat; }
};

// Sums the lines' rounded nets per rate, then takes VAT once per rate from that sum, not per line.
// For example, nets of 10001 grosze at 23 give 230023 / 100, which rounds to 2300 grosze of VAT.
Oczekiwane policz(const QList<Linia> &linie)
{
    Oczekiwane o;
    for (const Linia &l : linie)
        o.netto[l.stawka] += l.netto();
    for (auto it = o.netto.cbegin(); it != o.netto.cend(); ++it) {
        const qint64 vat = zaokraglij(it.value() * it.key(), 100);
        o.vat[it.key()] = vat;
        o.razemNetto += it.value();
        o.razemVat += vat;
        o.polowa += zaokraglij(vat, 2);
    }
    return o;
}

// Maps a rate to its P_13_x/P_14_x index. Rate 0, and any rate not listed, gives 0, which the
// callers turn into P_13_6_1 or the register's no-tax group.
int grupaFa3(int stawka)
{
    switch (stawka) {
    case 23: case 22: return 1;
    case 8: case 7: return 2;
    case 5: return 3;
    case 4: case 3: return 4;
    default: return 0;
    }
}

// Collects the text of every P_13_x, P_14_x and P_15 element by local name. A repeated name keeps
// its last value, because QMap::insert overwrites.
QMap<QString, QString> sumyPliku(const QString &sciezka)
{
    QFile f(sciezka);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader r(f.readAll());
    QMap<QString, QString> out;
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement) {
            const QString nazwa = r.name().toString();
            if (nazwa.startsWith(QLatin1String("P_13_")) || nazwa.startsWith(QLatin1String("P_14_"))
                || nazwa == QLatin1String("P_15"))
                out.insert(nazwa, r.readElementText());
        }
    }
    return out;
}

// Collapses runs of whitespace within each line but keeps the line breaks, so lineWith can still
// find a whole line.
QString uproszczony(const QString &t)
{
    QStringList linie;
    for (const QString &l : t.split(QLatin1Char('\n')))
        linie << l.simplified();
    return linie.join(QLatin1Char('\n'));
}

TEST(SumyWszedzie, EveryPlaceShowsTheInvoicesOwnFiguresForRandomInvoices)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Database db;
    // Adds the rates 22, 7, 4 and 3 to Stawki, so that the settings hold the rates beyond 23, 8, 5
    // and 0 used below.
    db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
    db.execScript(QStringLiteral(
        "UPDATE Firma SET Nazwa = 'Moja Firma Sp. z o.o.', Kod = '00-950', Miasto = 'Warszawa', "
        "Ulica = 'ul. Prosta 1', NIP = '526-025-02-74', Numer_konta = '61 1090 1014 0000 0712 1981 2874', "
        "Nazwa_banku = 'Bank Zachodni'; INSERT INTO Stawki (Stawka) VALUES (22), (7), (4), (3)"));
    ScriptedDialogs dialogs;
    TestReportUi reportUi;
    ReportService service{db, dialogs, reportUi};
    ReportSamples::templateCopy(dir.path(), QStringLiteral("FakturaQZ.fr3"));
    ReportSamples::templateCopy(dir.path(), QStringLiteral("FakturaQZKupno.fr3"));

    // A fixed seed gives the same 200 invoices on every run.
    std::mt19937 los(20261213);
    // Both bounds are inclusive.
    const auto z = [&los](int od, int doWl) { return std::uniform_int_distribution<int>(od, doWl)(los); };
    const int stawki[] = {23, 8, 5, 0, 22, 7, 4, 3};
    const char *const koszty[] = {"Zakup towarów handlowych", "Koszty inne",
                                  "Koszty wykorzystania samochodu 50/50", "Koszty biurowe - pełne brutto"};
    const int kFaktur = 200;

    struct Zapisana
    {
        qint64 id;
        QString numer, rodzaj, koszt;
        Oczekiwane o;
    };
    QList<Zapisana> zapisane;
    for (int i = 0; i < kFaktur; ++i) {
        QList<Linia> linie;
        const int ile = z(1, 8);
        for (int l = 0; l < ile; ++l) {
            // Prices of whole grosze, and of a half or another tenth of a grosz; now and
            // then a return (a negative quantity).
            const qint64 cena = z(0, 2) == 0 ? z(1, 20000) * 10 + 5 : z(0, 3) == 0 ? z(1, 999999) : z(1, 50000) * 10;
            // About one line in sixteen is a return of 1 to 3 pieces.
            const int ilosc = z(0, 15) == 0 ? -z(1, 3) : z(1, 40);
            linie << Linia{ilosc, cena, stawki[z(0, 7)]};
        }
        Query q(&db);
        // Every fourth invoice (i = 3, 7, 11, …) is a purchase.
        const bool sprzedaz = i % 4 != 3;
        // The draft's key, under which the lines are inserted before the save.
        const qint64 szkic = SzkiceFaktur::zaloz(db, sprzedaz ? QStringLiteral("FS") : QStringLiteral("FZ"));
        for (const Linia &l : linie) {
            // As the goods picker writes a line: the price, and its net rounded to the grosz.
            q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, Cena_jednostkowa, "
                                    "Ilosc, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT) "
                                    "VALUES (?, 'Towar', 'szt.', ?, ?, ?, ?, ?, ?)"));
            // Each line's VAT is stored as a per-line figure only; the expected totals still come
            // from policz, per rate.
            const qint64 vat = zaokraglij(l.netto() * l.stawka, 100);
            // The price is bound in złote, as tenths of a grosz divided by 1000.
            q.bind(szkic).bind(double(l.cenaTysieczne) / 1000).bind(l.ilosc).bind(double(l.netto()) / 100);
            q.bind(double(vat) / 100).bind(double(l.netto() + vat) / 100).bind(l.stawka);
            q.exec();
        }
        ZapisFaktury::Naglowek n;
        n.numer = QStringLiteral("W/%1").arg(i + 1);
        // The dates stay within March 2026, the period the registers are built for.
        n.data_wystawienia = n.data_sprzedazy = n.termin_zaplaty = QDate(2026, 3, 1 + i % 28);
        n.sposob_zaplaty = QStringLiteral("gotówka");
        n.miejsce_wystawienia = QStringLiteral("Warszawa");
        n.sprz_nazwa = sprzedaz ? QStringLiteral("Moja Firma Sp. z o.o.") : QStringLiteral("Dostawca %1").arg(i);
        n.sprz_miasto = QStringLiteral("00-950 Warszawa");
        n.sprz_ulica = QStringLiteral("ul. Prosta 1");
        n.sprz_nip = sprzedaz ? QStringLiteral("5260250274") : QStringLiteral("6770001122");
        n.kup_nazwa = sprzedaz ? QStringLiteral("Odbiorca %1").arg(i) : QStringLiteral("Moja Firma Sp. z o.o.");
        n.kup_miasto = QStringLiteral("30-001 Kraków");
        n.kup_ulica = QStringLiteral("Długa 5");
        n.kup_nip = sprzedaz ? QStringLiteral("6770001122") : QStringLiteral("5260250274");
        n.rodzaj_faktury = sprzedaz ? QStringLiteral("FS") : QStringLiteral("FZ");
        n.zaplacono = QStringLiteral("Nie");
        // The purchases have i/4 = 0, 1, 2, 3, …, so they cycle through the four cost kinds in
        // turn.
        n.rodzaj_kosztu = sprzedaz ? QStringLiteral("Sprzedaż towarów i usług") : QString::fromUtf8(koszty[i / 4 % 4]);
        n.w_ewidencji_vat = QStringLiteral("Tak");
        // A sale takes its number from the counter at the save.
        const ZapisFaktury::Nowa nowa = ZapisFaktury::dodaj(db, n, szkic);
        // The number the save returns is kept, since a sale's number comes from the counter rather
        // than from n.numer.
        zapisane << Zapisana{nowa.id, nowa.numer, n.rodzaj_faktury, n.rodzaj_kosztu, policz(linie)};
    }

    // The registers of the month and the list of the year, each once.
    QMap<QString, QVector<double>> wiersze;
    for (const char *kod : {"FS", "FZ"}) {
        // Each kind's register is read straight after it is built, and its rows are keyed by
        // invoice number.
        EwidencjaVat::buduj(db, QString::fromLatin1(kod), QDate(2026, 3, 1), QDate(2026, 4, 1));
        Query e(&db);
        e.setSql(QStringLiteral("SELECT * FROM Ewidencja_Vat"));
        e.open();
        for (e.first(); !e.eof(); e.next()) {
            QVector<double> w;
            // This field order matches the wiersz vector built for the comparison below.
            for (const char *pole : {"Brutto", "23_netto", "23_vat", "8_netto", "8_vat", "5_netto", "5_vat",
                                     "4_netto", "4_vat", "0_netto", "0_vat", "Netto", "VAT"})
                w << e.field(QLatin1String(pole)).asFloat();
            wiersze.insert(e.field(QStringLiteral("Numer_faktury")).asString(), w);
        }
    }
    Konfiguracja konfiguracja(dialogs);
    konfiguracja.setPath(dir.filePath(QStringLiteral("konfiguracja.dat")));
    TListaFaktur lista({db, dialogs, konfiguracja, dir.filePath(QStringLiteral("tabela_faktur.dat")),
                        dir.path() + QLatin1Char('/'), nullptr});
    lista.show();
    lista.ComboBox1->setCurrentText(QStringLiteral("2026"));
    // After the year is chosen, the list's query holds the invoices to read back.
    lista.Button5Click();
    QMap<QString, double> wartosci;
    for (int r = 0; r < lista.ADOQuery1.recordCount(); ++r)
        wartosci.insert(lista.ADOQuery1.value(r, QStringLiteral("Numer_faktury")).toString(),
                        lista.ADOQuery1.value(r, QStringLiteral("Brutto")).toDouble());
    // One entry per invoice also shows that every saved number is distinct.
    ASSERT_EQ(wartosci.size(), kFaktur);

    for (const Zapisana &f : zapisane) {
        SCOPED_TRACE(f.numer.toStdString());
        const Oczekiwane &o = f.o;

        // The printout: each rate's row, "Razem" and the amount due.
        Query dane(&db);
        Raport r(service, false);
        // The template depends on the invoice's kind; the data query is filled for the invoice's
        // id.
        ASSERT_TRUE(Wydruki::faktura(r, dane, f.id, f.rodzaj, dir.path() + QLatin1Char('/')));
        ASSERT_TRUE(r.prepare()) << r.errorText().toStdString();
        const QString pdf = dir.filePath(QStringLiteral("faktura.pdf"));
        r.exportPdf(pdf);
        const QString wydruk = uproszczony(pdfText(pdf));
        // The totals line holds net, an X in the rate column, VAT and gross.
        EXPECT_EQ(lineWith(wydruk, QStringLiteral("Razem:")),
                  QStringLiteral("Razem: %1 X %2 %3").arg(druk(o.razemNetto), druk(o.razemVat), druk(o.brutto())));
        for (auto it = o.netto.cbegin(); it != o.netto.cend(); ++it)
            EXPECT_TRUE(wydruk.contains(QStringLiteral("%1 %2 %3 %4")
                                            .arg(druk(it.value()))
                                            .arg(it.key() == 0 ? QStringLiteral("0% KR") : QStringLiteral("%1%").arg(it.key()))
                                            .arg(druk(o.vat[it.key()]), druk(it.value() + o.vat[it.key()]))))
                << "the rate " << it.key();
        EXPECT_TRUE(wydruk.contains(QStringLiteral("Pozostało do zapłaty: %1 zł").arg(druk(o.brutto()))));

        // The list.
        EXPECT_EQ(wartosci.value(f.numer), double(o.brutto()) / 100);

        // The register row: the groups 23/22, 8/7, 5, 4/3 and 0 (no tax); a car's half of
        // the tax.
        const bool polowa = f.koszt == QStringLiteral("Koszty wykorzystania samochodu 50/50");
        // Groups 0–3 come from grupaFa3 minus one, and rate 0 goes to group 4.
        QVector<qint64> grupyN(5), grupyV(5);
        for (auto it = o.netto.cbegin(); it != o.netto.cend(); ++it) {
            const int g = it.key() == 0 ? 4 : grupaFa3(it.key()) - 1;
            grupyN[g] += it.value();
            // For a 50/50 car cost, only half of each rate's VAT, rounded per rate, is entered.
            grupyV[g] += polowa ? zaokraglij(o.vat[it.key()], 2) : o.vat[it.key()];
        }
        QVector<double> wiersz{double(o.brutto()) / 100};
        for (int g = 0; g < 5; ++g)
            wiersz << double(grupyN[g]) / 100 << double(grupyV[g]) / 100;
        // The total net includes the no-tax group, but the total VAT sums groups 0–3 only.
        wiersz << double(grupyN[0] + grupyN[1] + grupyN[2] + grupyN[3] + grupyN[4]) / 100
               << double(grupyV[0] + grupyV[1] + grupyV[2] + grupyV[3]) / 100;
        EXPECT_EQ(wiersze.value(f.numer), wiersz);

        // The book entry.
        const std::optional<WpisKsiegi::Ksiegowanie> k = WpisKsiegi::zFaktury(db, f.id);
        ASSERT_TRUE(k.has_value());
        ASSERT_FALSE(k->wKsiedze);
        // The eight amount columns, each "0,00" unless set below.
        QStringList kwoty(8, QStringLiteral("0,00"));
        if (f.rodzaj == QLatin1String("FS")) {
            // A sale puts its net into columns 0 and 2.
            kwoty[0] = kwoty[2] = tekst(o.razemNetto);
        } else if (f.koszt.startsWith(QLatin1String("Zakup"))) {
            kwoty[3] = tekst(o.razemNetto);
        } else if (polowa) {
            // 75 % of the gross less the deductible half of the VAT. For example, net 10000 and
            // VAT 2300 with a half of 1150 give 11150 × 75 / 100 = 8362.5, which rounds to 8363
            // grosze.
            kwoty[6] = kwoty[7] = tekst(zaokraglij(75 * (o.razemNetto + o.razemVat - o.polowa), 100));
        } else if (f.koszt.contains(QStringLiteral("pełne brutto"))) {
            // A full-gross cost puts the gross into the last two columns.
            kwoty[6] = kwoty[7] = tekst(o.brutto());
        } else {
            kwoty[6] = kwoty[7] = tekst(o.razemNetto);
        }
        EXPECT_EQ(k->wpis.kwoty, kwoty);

        // The FA(3) file of a sale.
        if (f.rodzaj != QLatin1String("FS"))
            continue;
        const QString plik = dir.filePath(QStringLiteral("faktura.xml"));
        // Each sale's export overwrites the same file before it is read.
        KsefFa3::eksportuj(db, f.id, plik);
        QMap<QString, QString> sumyOczekiwane;
        QMap<int, qint64> n13, n14;
        for (auto it = o.netto.cbegin(); it != o.netto.cend(); ++it) {
            // Rates in one group, such as 23 and 22, add into a single P_13_x/P_14_x pair.
            n13[grupaFa3(it.key())] += it.value();
            n14[grupaFa3(it.key())] += o.vat[it.key()];
        }
        for (auto it = n13.cbegin(); it != n13.cend(); ++it) {
            if (it.key() == 0) {
                // The zero group gets only P_13_6_1, with no P_14 entry.
                sumyOczekiwane.insert(QStringLiteral("P_13_6_1"), xml(it.value()));
                continue;
            }
            sumyOczekiwane.insert(QStringLiteral("P_13_%1").arg(it.key()), xml(it.value()));
            sumyOczekiwane.insert(QStringLiteral("P_14_%1").arg(it.key()), xml(n14[it.key()]));
        }
        // P_15 is the invoice's gross, as printed and listed.
        sumyOczekiwane.insert(QStringLiteral("P_15"), xml(o.brutto()));
        EXPECT_EQ(sumyPliku(plik), sumyOczekiwane);
    }
}

} // namespace
