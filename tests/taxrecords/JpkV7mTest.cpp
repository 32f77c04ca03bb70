// The month's JPK_V7M (3) file: a November of sales at every rate group the program's
// invoices produce, a fixed asset, a car used also privately, a purchase issued in
// October and received in November, and one issued in November and received in December.
// The file validates with xmllint against the project's copy of the schema (no network);
// its rows, control sums and declaration positions equal the figures worked by hand below;
// the purchase register of a month follows the receipt date as the file does; a second
// file of a month is a correction, and the next month carries the surplus; refusals write
// nothing; the arithmetic check accepts the administration's samples and names what a
// changed figure breaks; the command line does the same without windows.
#include "DanePodatkowe.h"
#include "support/Procesy.h"
#include "support/ProgramFixture.h"

#include "EwidencjaVat.h"
#include "Ewidencjefrm.h"
#include "OknoGl.h"
#include "JpkV7m.h"
#include "Query.h"
#include "Errors.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEvent>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeZone>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace DanePodatkowe;

namespace {

// Directory of the project's JPK_V7M (3) files; the tests read the schema, its catalog and the
// sample declarations from it.
const QString kV7m = QStringLiteral(TALVENA_JPK_V7M_DIR);
// KSeF number stored on the first November sale and expected back as that row's NrKSeF.
const QString kKsefSprzedazy = QStringLiteral("5260250274-20261102-0A1B2C3D4E5F-AB");
// KSeF number stored on the HZ/5/11 purchase; the purchase rows show that it replaces the BFK
// marker.
const QString kKsefZakupu = QStringLiteral("5260001246-20261105-0A1B2C3D4E5F-CD");

// Runs xmllint against the local schema, with the catalog resolving its imports so nothing is
// fetched. The tests treat an empty result as a valid file, so any returned text is the
// validator's complaint.
QString xmllint(const QString &plik)
{
    return Procesy::xmllint(plik, kV7m + QStringLiteral("/schemat.xsd"), kV7m + QStringLiteral("/catalog.xml"));
}

// Returns the whole file, or an empty array when it cannot be opened, so a missing file shows up
// as an empty document rather than an exception.
QByteArray bajty(const QString &sciezka)
{
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A document read back: each element's text outside the rows (the first of a name), and
// the rows of sales and of purchases by their elements.
struct Dokument
{
    // Keeps the first occurrence of each name only, so a name that appears in the header and again
    // later reads as its header value.
    QMap<QString, QString> pola;
    QMap<QString, QString> deklaracja; // PozycjeSzczegolowe's children
    // One map per SprzedazWiersz or ZakupWiersz, in the file's order, keyed by child element name.
    QList<QMap<QString, QString>> sprzedaz, zakupy;
};

// Walks the stream once, collecting text per element and routing each closed element to the
// current row, the declaration or the header fields, in that order of precedence. A child of a row
// never reaches pola, even if it has the same name as a header element.
Dokument czytaj(const QByteArray &xml)
{
    Dokument d;
    QXmlStreamReader r(xml);
    // Cleared on every start and end tag, so it only ever holds the text of the innermost leaf
    // element being read.
    QString tekst;
    // Set while inside a sales or purchase row; while it is set, every closing child lands in that
    // row's map.
    QList<QMap<QString, QString>> *wiersze = nullptr;
    bool wDeklaracji = false;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            // Dropping the text gathered so far keeps whitespace between a parent's tags out of
            // the child's value.
            tekst.clear();
            if (r.name() == QLatin1String("SprzedazWiersz"))
                wiersze = &d.sprzedaz;
            else if (r.name() == QLatin1String("ZakupWiersz"))
                wiersze = &d.zakupy;
            else if (r.name() == QLatin1String("PozycjeSzczegolowe"))
                wDeklaracji = true;
            // A new empty map is appended only on the row element itself, so wiersze->last() in
            // the end branch is always the row being read.
            if (wiersze && (r.name() == QLatin1String("SprzedazWiersz") || r.name() == QLatin1String("ZakupWiersz")))
                wiersze->append(QMap<QString, QString>());
            break;
        case QXmlStreamReader::Characters:
            // A value can arrive in several Characters chunks, so they are appended rather than
            // assigned.
            tekst += r.text();
            break;
        case QXmlStreamReader::EndElement:
            // The row and block tags are checked before the leaf branches, so closing a row never
            // inserts the row's own name as a field.
            if (r.name() == QLatin1String("SprzedazWiersz") || r.name() == QLatin1String("ZakupWiersz"))
                wiersze = nullptr;
            else if (r.name() == QLatin1String("PozycjeSzczegolowe"))
                wDeklaracji = false;
            else if (wiersze)
                wiersze->last().insert(r.name().toString(), tekst.trimmed());
            else if (wDeklaracji)
                d.deklaracja.insert(r.name().toString(), tekst.trimmed());
            else if (!d.pola.contains(r.name().toString()))
                d.pola.insert(r.name().toString(), tekst.trimmed());
            tekst.clear();
            break;
        default:
            break;
        }
    }
    return d;
}

// A row as "field=value" pairs of its amounts and markers, in the file's order of names.
QString opis(const QMap<QString, QString> &w, const QStringList &bez)
{
    // QMap iterates its keys in ascending order, so the expected strings list fields
    // alphabetically: BFK, then GTU_02, then K_17, and so on.
    QStringList out;
    for (auto it = w.cbegin(); it != w.cend(); ++it)
        if (!bez.contains(it.key()))
            out << it.key() + QLatin1Char('=') + it.value();
    return out.join(QLatin1Char(' '));
}

// One per-rate line of an invoice: the rate text as stored, and net and VAT as decimal texts that
// Kwota::zTekstu parses.
struct Stawka
{
    QString kod;
    QString netto, vat;
};

// Each test starts from the same data: the company settings, November sales in every rate group,
// sales outside the month or outside the register, and five purchases with separate issue and
// receipt dates.
class JpkV7mTest : public ProgramFixture
{
protected:
    // The order matters: the company row is updated before start() and autoRun(), and the invoices
    // are inserted afterwards through db(), which needs the running main window.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_TRUE(m_tmp.isValid());
        // The tests read these values back: NIP 526-025-02-74 appears in the file as 5260250274,
        // tax office 1206 as KodUrzedu, and the e-mail address as Email. Blanking the e-mail is
        // one of the refusal cases.
        execOnDatabase(QStringLiteral(
            "UPDATE Firma SET Nazwa = 'Usługi Jan Kowalski', NIP = '526-025-02-74', "
            "\"E-mail\" = 'biuro@kowalski.pl', Telefon = '+48 22 555 01 02', Kod_urzedu_skarbowego = '1206', "
            "Imie = 'Jan', Nazwisko = 'Kowalski', Data_urodzenia = '1980-01-01'"));
        start();
        autoRun();

        // Sales of November 2026 by their sale date, one rate group after another; the
        // stored rate texts are the whole percents and the codes ("0" is "0 KR").
        const qint64 s1 = sprzedaz(QStringLiteral("FS/1/11/2026"), QDate(2026, 11, 2),
                                   {{QStringLiteral("23"), QStringLiteral("1000.00"), QStringLiteral("230.00")},
                                    {QStringLiteral("8"), QStringLiteral("100.00"), QStringLiteral("8.00")}});
        // With a KSeF number the row carries NrKSeF instead of BFK=1, as the expected FS/1/11/2026
        // row shows.
        zmien(s1, QStringLiteral("Numer_KSeF = '%1'").arg(kKsefSprzedazy));
        // Its lines carry GTU codes (a phone GTU_06 twice, fuel GTU_02): each code once.
        execOnDatabase(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, VAT, GTU) VALUES "
                                      "(%1, 'Telefon', '23', 'GTU_06'), (%1, 'Etui', '23', 'GTU_06'), "
                                      "(%1, 'Olej', '23', 'GTU_02'), (%1, 'Usługa', '8', NULL)").arg(s1));
        // The 22% and 7% texts land in the same fields as 23% and 8% (K_19/K_20 and K_17/K_18),
        // and 5% lands in K_15/K_16.
        sprzedaz(QStringLiteral("FS/2/11/2026"), QDate(2026, 11, 3),
                 {{QStringLiteral("22"), QStringLiteral("200.50"), QStringLiteral("44.11")},
                  {QStringLiteral("7"), QStringLiteral("50.00"), QStringLiteral("3.50")},
                  {QStringLiteral("5"), QStringLiteral("40.00"), QStringLiteral("2.00")}});
        // Both zero-rate texts share K_13, so this row shows a single K_13=310.00 (300.00 +
        // 10.00).
        sprzedaz(QStringLiteral("FS/3/11/2026"), QDate(2026, 11, 4),
                 {{QStringLiteral("0"), QStringLiteral("300.00"), QStringLiteral("0")},
                  {QStringLiteral("0 KR"), QStringLiteral("10.00"), QStringLiteral("0")}});
        // This exempt sale is the invoice the refusal cases change, first its rate text and then
        // its VAT.
        sprzedaz(QStringLiteral("FS/4/11/2026"), QDate(2026, 11, 5), {{QStringLiteral("zw"), QStringLiteral("120.40"), QStringLiteral("0")}});
        // An EU supply whose buyer NIP has a country prefix: the row splits it into
        // KodKrajuNadaniaTIN=DE and NrKontrahenta=123456789.
        const qint64 wdt = sprzedaz(QStringLiteral("FS/5/11/2026"), QDate(2026, 11, 6),
                                    {{QStringLiteral("0 WDT"), QStringLiteral("500.00"), QStringLiteral("0")}});
        zmien(wdt, QStringLiteral("Kup_NIP = 'DE 123456789', Kup_Nazwa = 'Kaffee GmbH'"));
        // An export with the buyer NIP "brak" is expected back as NrKontrahenta=BRAK.
        const qint64 eksport = sprzedaz(QStringLiteral("FS/6/11/2026"), QDate(2026, 11, 7),
                                        {{QStringLiteral("0 EX"), QStringLiteral("700.25"), QStringLiteral("0")}});
        zmien(eksport, QStringLiteral("Kup_NIP = 'brak'"));
        sprzedaz(QStringLiteral("FS/7/11/2026"), QDate(2026, 11, 8),
                 {{QStringLiteral("np I"), QStringLiteral("80.00"), QStringLiteral("0")},
                  {QStringLiteral("np II"), QStringLiteral("60.00"), QStringLiteral("0")},
                  {QStringLiteral("oo"), QStringLiteral("25.00"), QStringLiteral("0")}});
        // The Pliki_KSeF row with Offline = 1 marks this invoice as issued offline; its row
        // carries OFF=1 and no BFK. Its sale date of 30 November keeps it in November even though
        // it is issued on 1 December.
        const qint64 offline = sprzedaz(QStringLiteral("FS/8/11/2026"), QDate(2026, 11, 30),
                                        {{QStringLiteral("23"), QStringLiteral("0.40"), QStringLiteral("0.09")}});
        // The stored file bytes, hash and link only have to fill the table's columns; the hash is
        // 64 hex characters, the length of a SHA-256.
        db().execScript(QStringLiteral("INSERT INTO Pliki_KSeF (ID_Faktury, Wyeksportowano, SHA256, Plik, Link_KoduI, "
                                       "Offline) VALUES (%1, '2026-11-30T10:00:00', '%2', x'00', 'link', 1)")
                            .arg(offline)
                            .arg(QString(64, QLatin1Char('a'))));
        // Outside the month, or outside the register.
        sprzedaz(QStringLiteral("FS/9/10/2026"), QDate(2026, 10, 31), {{QStringLiteral("23"), QStringLiteral("1.00"), QStringLiteral("0.23")}});
        // December's 10000.00 at 23% is left out of November. It becomes December's P_19/P_20,
        // which the correction test works against the carried surplus.
        sprzedaz(QStringLiteral("FS/1/12/2026"), QDate(2026, 12, 1), {{QStringLiteral("23"), QStringLiteral("10000.00"), QStringLiteral("2300.00")}});
        // Inside the month by date, but flagged out of the VAT register, so the sales count stays
        // 8.
        const qint64 poza = sprzedaz(QStringLiteral("FS/10/11/2026"), QDate(2026, 11, 9),
                                     {{QStringLiteral("23"), QStringLiteral("5.00"), QStringLiteral("1.15")}});
        zmien(poza, QStringLiteral("W_ewidencji_VAT = 'Nie'"));

        // Purchases: sale date, issue date, receipt date.
        zakup(QStringLiteral("ST/2026/11"), JpkV7m::kSrodekTrwaly, QDate(2026, 11, 10), QDate(2026, 11, 10),
              {{QStringLiteral("23"), QStringLiteral("5000.00"), QStringLiteral("1150.00")}});
        // The car purchase has two rates; the file is expected to halve each rate's VAT (23.00 →
        // 11.50, 0.81 → 0.405 → 0.41) but keep the full net of 110.00.
        zakup(QStringLiteral("PAL/77"), JpkV7m::kSamochod5050, QDate(2026, 11, 12), QDate(2026, 11, 12),
              {{QStringLiteral("23"), QStringLiteral("100.00"), QStringLiteral("23.00")},
               {QStringLiteral("8"), QStringLiteral("10.00"), QStringLiteral("0.81")}});
        // Issued in October and received in November, so it is deducted in November: it has no row
        // in October's register and appears in November's file with DataWplywu.
        zakup(QStringLiteral("PAZ/10/2026"), QStringLiteral("Koszty inne"), QDate(2026, 10, 28), QDate(2026, 11, 3),
              {{QStringLiteral("23"), QStringLiteral("200.00"), QStringLiteral("46.00")}});
        // Issued in November and received in December, so it is December's single purchase row and
        // its only P_42/P_43.
        zakup(QStringLiteral("GR/11/2026"), QStringLiteral("Koszty inne"), QDate(2026, 11, 25), QDate(2026, 12, 2),
              {{QStringLiteral("23"), QStringLiteral("50.00"), QStringLiteral("11.50")}});
        // The only purchase dated the same day it arrived; its expected row has no DataWplywu,
        // unlike PAZ/10/2026.
        const qint64 ksef = zakup(QStringLiteral("HZ/5/11"), QStringLiteral("Zakup towarów handlowych"), QDate(2026, 11, 5),
                                  QDate(2026, 11, 5), {{QStringLiteral("8"), QStringLiteral("333.33"), QStringLiteral("26.67")}});
        zmien(ksef, QStringLiteral("Numer_KSeF = '%1'").arg(kKsefZakupu));
    }
    // Every helper works on the main window's open connection, so the data the fixture writes and
    // the code under test reads are the same.
    Database &db() { return AOknoGl->ADOConnection1; }
    // The id and the SET text are spliced into the SQL as they are, so callers pass ready-quoted
    // SQL.
    void zmien(qint64 id, const QString &zmiany)
    {
        db().execScript(QStringLiteral("UPDATE Faktury SET %1 WHERE ID_Faktury = %2").arg(zmiany).arg(id));
    }
    // Every output path lies in the test's temporary directory, which is created per fixture, so
    // files from one test never exist in another.
    QString plik(const QString &nazwa) const { return m_tmp.filePath(nazwa); }

    // An invoice with its stored per-rate figures, as a save keeps them.
    qint64 faktura(const NowaFaktura &f, const QList<Stawka> &stawki)
    {
        // The invoice row comes first; the per-rate rows refer to it through its id.
        const qint64 id = DanePodatkowe::faktura(db(), f);
        Query q(&db());
        for (const Stawka &s : stawki) {
            // The statement is set again on each pass and then bound from its first parameter.
            q.setSql(QStringLiteral("INSERT INTO Faktury_Stawki (ID_Faktury, Stawka, Netto, VAT, Brutto) "
                                    "VALUES (?, ?, ?, ?, ?)"));
            // The amounts are parsed as Kwota and the gross is summed there before converting to
            // double, so 200.50 + 44.11 is added exactly and stored as 244.61.
            const Kwota n = Kwota::zTekstu(s.netto), v = Kwota::zTekstu(s.vat);
            q.bind(id).bind(s.kod).bind(n.naDouble()).bind(v.naDouble()).bind((n + v).naDouble());
            q.exec();
        }
        return id;
    }
    // Sales keep the default kind, and only the number and sale date are set.
    qint64 sprzedaz(const QString &numer, const QDate &data, const QList<Stawka> &stawki)
    {
        NowaFaktura f;
        f.numer = numer;
        f.sprzedaz = data;
        return faktura(f, stawki); // issued the day after
    }
    qint64 zakup(const QString &numer, const QString &rodzaj, const QDate &wystawiona, const QDate &wplynela,
                 const QList<Stawka> &stawki)
    {
        NowaFaktura f;
        f.numer = numer;
        // The issue date is given as the sale date, and both dates are overwritten below.
        f.sprzedaz = wystawiona;
        f.rodzaj = QStringLiteral("FZ");
        f.rodzaj_kosztu = rodzaj;
        // Issue and receipt dates are written after the insert, because NowaFaktura sets only the
        // sale date here and the tests need all three to differ.
        const qint64 id = faktura(f, stawki);
        zmien(id, QStringLiteral("Data_wystawienia = '%1', Data_wplywu = '%2'")
                      .arg(wystawiona.toString(Qt::ISODate), wplynela.toString(Qt::ISODate)));
        return id;
    }
    // Counts the rows kept in Pliki_JPK_V7M: one for each file written. Refusals and previews must
    // leave it unchanged.
    int zachowanych() { return queryValue(QStringLiteral("SELECT count(*) FROM Pliki_JPK_V7M")).toInt(); }

private:
    // Checked valid in SetUp; the directory and everything in it go away with the fixture.
    QTemporaryDir m_tmp;
};

// A fixed creation time, given to JpkV7m::dokument in the first test, so the file it writes does
// not depend on the clock.
const QDateTime kWytworzono(QDate(2026, 12, 10), QTime(9, 0), QTimeZone::utc());

TEST_F(JpkV7mTest, NovembersFileValidatesAndEqualsTheFiguresWorkedByHand)
{
    // 100 is the P_39 surplus typed in; it enters P_48 alongside the purchase positions.
    const JpkV7m::Plik p = JpkV7m::dokument(db(), JpkV7m::miesiac(QStringLiteral("2026-11")), 100, kWytworzono);
    const QString sciezka = plik(JpkV7m::nazwaPliku(p.miesiac));
    EXPECT_EQ(JpkV7m::nazwaPliku(p.miesiac), QStringLiteral("JPK_V7M_2026-11.xml"));
    // Writing also keeps a row in Pliki_JPK_V7M, which the last check of this test reads back.
    JpkV7m::zapisz(db(), p, sciezka);
    EXPECT_EQ(xmllint(sciezka), QString());
    // Parsed after validation, so the field comparisons below only mean something for a file that
    // passed the schema.
    const Dokument d = czytaj(bajty(sciezka));

    // 1 because no November file has been kept before this one.
    EXPECT_EQ(d.pola.value(QStringLiteral("CelZlozenia")), QStringLiteral("1"));
    EXPECT_EQ(d.pola.value(QStringLiteral("KodUrzedu")), QStringLiteral("1206"));
    EXPECT_EQ(d.pola.value(QStringLiteral("Rok")) + QLatin1Char('-') + d.pola.value(QStringLiteral("Miesiac")),
              QStringLiteral("2026-11"));
    EXPECT_EQ(d.pola.value(QStringLiteral("NIP")), QStringLiteral("5260250274"));
    EXPECT_EQ(d.pola.value(QStringLiteral("Email")), QStringLiteral("biuro@kowalski.pl"));

    // Sales: by sale date, the register's invoices only; each rate in its group's fields.
    const QStringList tozsamosc = {QStringLiteral("LpSprzedazy"), QStringLiteral("NazwaKontrahenta"),
                                   QStringLiteral("DataWystawienia"), QStringLiteral("DataSprzedazy")};
    // Each expected string omits the identity fields and DowodSprzedazy, which are checked
    // separately. Every row not carrying a KSeF number or OFF=1 is expected to carry BFK=1.
    const QList<std::pair<QString, QString>> sprzedaz = {
        {QStringLiteral("FS/1/11/2026"), QStringLiteral("GTU_02=1 GTU_06=1 K_17=100.00 K_18=8.00 K_19=1000.00 K_20=230.00 NrKSeF=%1 "
                                                        "NrKontrahenta=6761013717").arg(kKsefSprzedazy)},
        {QStringLiteral("FS/2/11/2026"), QStringLiteral("BFK=1 K_15=40.00 K_16=2.00 K_17=50.00 K_18=3.50 K_19=200.50 "
                                                        "K_20=44.11 NrKontrahenta=6761013717")},
        {QStringLiteral("FS/3/11/2026"), QStringLiteral("BFK=1 K_13=310.00 NrKontrahenta=6761013717")},
        {QStringLiteral("FS/4/11/2026"), QStringLiteral("BFK=1 K_10=120.40 NrKontrahenta=6761013717")},
        {QStringLiteral("FS/5/11/2026"), QStringLiteral("BFK=1 K_21=500.00 KodKrajuNadaniaTIN=DE NrKontrahenta=123456789")},
        {QStringLiteral("FS/6/11/2026"), QStringLiteral("BFK=1 K_22=700.25 NrKontrahenta=BRAK")},
        {QStringLiteral("FS/7/11/2026"), QStringLiteral("BFK=1 K_11=165.00 K_12=60.00 NrKontrahenta=6761013717")},
        {QStringLiteral("FS/8/11/2026"), QStringLiteral("K_19=0.40 K_20=0.09 NrKontrahenta=6761013717 OFF=1")},
    };
    // The count is checked before indexing, so a missing or extra row fails once instead of
    // reading out of range.
    ASSERT_EQ(d.sprzedaz.size(), sprzedaz.size());
    for (int i = 0; i < sprzedaz.size(); ++i) {
        QMap<QString, QString> w = d.sprzedaz.at(i);
        // LpSprzedazy is expected to number the rows 1 to 8 in the order the file lists them.
        EXPECT_EQ(w.value(QStringLiteral("LpSprzedazy")), QString::number(i + 1));
        // take() removes the document number, so opis() does not print it a second time.
        EXPECT_EQ(w.take(QStringLiteral("DowodSprzedazy")), sprzedaz.at(i).first);
        // The invoice number streamed after the comparison names the row whose fields differ.
        EXPECT_EQ(opis(w, tozsamosc), sprzedaz.at(i).second) << sprzedaz.at(i).first.toStdString();
    }
    // Issued the day after the sale (the fixture's rows): the sale date goes in too; the
    // invoice of 30 November issued on 1 December is November's by its sale date.
    EXPECT_EQ(d.sprzedaz.at(0).value(QStringLiteral("DataWystawienia")), QStringLiteral("2026-11-03"));
    EXPECT_EQ(d.sprzedaz.at(0).value(QStringLiteral("DataSprzedazy")), QStringLiteral("2026-11-02"));
    EXPECT_EQ(d.sprzedaz.at(7).value(QStringLiteral("DataWystawienia")), QStringLiteral("2026-12-01"));

    // Purchases: by the month of deduction; the October invoice received in November is
    // here, the November one received in December is not; the car's VAT is the half of
    // each rate (11,50 + 0,405 → 0,41).
    const QList<std::pair<QString, QString>> zakupy = {
        {QStringLiteral("PAZ/10/2026"), QStringLiteral("BFK=1 DataWplywu=2026-11-03 DataZakupu=2026-10-28 K_42=200.00 K_43=46.00")},
        {QStringLiteral("HZ/5/11"), QStringLiteral("DataZakupu=2026-11-05 K_42=333.33 K_43=26.67 NrKSeF=%1").arg(kKsefZakupu)},
        {QStringLiteral("ST/2026/11"), QStringLiteral("BFK=1 DataZakupu=2026-11-10 K_40=5000.00 K_41=1150.00")},
        {QStringLiteral("PAL/77"), QStringLiteral("BFK=1 DataZakupu=2026-11-12 K_42=110.00 K_43=11.91")},
    };
    // PAZ/10/2026 comes first and the car last, which suggests ordering by sale date (10-28,
    // 11-05, 11-10, 11-12); GR/11/2026 is missing because it was received in December.
    ASSERT_EQ(d.zakupy.size(), zakupy.size());
    for (int i = 0; i < zakupy.size(); ++i) {
        QMap<QString, QString> w = d.zakupy.at(i);
        EXPECT_EQ(w.take(QStringLiteral("DowodZakupu")), zakupy.at(i).first);
        // Every purchase has the same supplier NIP, so it is taken out of each row and checked
        // once per row.
        EXPECT_EQ(w.take(QStringLiteral("NrDostawcy")), QStringLiteral("5260001246"));
        // LpZakupu and NazwaDostawcy are left out of the comparison; the remaining fields carry
        // the rates, dates and markers.
        EXPECT_EQ(opis(w, {QStringLiteral("LpZakupu"), QStringLiteral("NazwaDostawcy")}), zakupy.at(i).second)
            << zakupy.at(i).first.toStdString();
    }

    // Control sums: 230,00 + 8,00 + 44,11 + 3,50 + 2,00 + 0,09; 1150,00 + 46,00 + 26,67 + 11,91.
    EXPECT_EQ(d.pola.value(QStringLiteral("LiczbaWierszySprzedazy")), QStringLiteral("8"));
    // Sum of the K_16, K_18 and K_20 amounts over the rows, in grosze: 230.00 + 8.00 + 44.11 +
    // 3.50 + 2.00 + 0.09 = 287.70.
    EXPECT_EQ(d.pola.value(QStringLiteral("PodatekNalezny")), QStringLiteral("287.70"));
    EXPECT_EQ(d.pola.value(QStringLiteral("LiczbaWierszyZakupow")), QStringLiteral("4"));
    // 1150.00 + 46.00 + 26.67 + 11.91 = 1234.58. The car counts at its halved VAT, not the 23.81
    // on the invoice.
    EXPECT_EQ(d.pola.value(QStringLiteral("PodatekNaliczony")), QStringLiteral("1234.58"));

    // The declaration in whole złote: K_19 1200,90 → 1201; K_18 11,50 → 12; K_20 274,20 → 274;
    // K_42 643,33 → 643; K_43 84,58 → 85. P_37 = 120 + 165 + 310 + 40 + 150 + 1201 + 500 + 700;
    // P_38 = 2 + 12 + 274; P_48 = 100 (typed) + 1150 + 85; P_53 = P_62 = 1335 − 288.
    const QMap<QString, QString> deklaracja = {
        {QStringLiteral("P_10"), QStringLiteral("120")},  {QStringLiteral("P_11"), QStringLiteral("165")},
        {QStringLiteral("P_12"), QStringLiteral("60")},   {QStringLiteral("P_13"), QStringLiteral("310")},
        {QStringLiteral("P_15"), QStringLiteral("40")},   {QStringLiteral("P_16"), QStringLiteral("2")},
        {QStringLiteral("P_17"), QStringLiteral("150")},  {QStringLiteral("P_18"), QStringLiteral("12")},
        {QStringLiteral("P_19"), QStringLiteral("1201")}, {QStringLiteral("P_20"), QStringLiteral("274")},
        {QStringLiteral("P_21"), QStringLiteral("500")},  {QStringLiteral("P_22"), QStringLiteral("700")},
        {QStringLiteral("P_37"), QStringLiteral("3186")}, {QStringLiteral("P_38"), QStringLiteral("288")},
        {QStringLiteral("P_39"), QStringLiteral("100")},  {QStringLiteral("P_40"), QStringLiteral("5000")},
        {QStringLiteral("P_41"), QStringLiteral("1150")}, {QStringLiteral("P_42"), QStringLiteral("643")},
        {QStringLiteral("P_43"), QStringLiteral("85")},   {QStringLiteral("P_48"), QStringLiteral("1335")},
        {QStringLiteral("P_51"), QStringLiteral("0")},    {QStringLiteral("P_53"), QStringLiteral("1047")},
        {QStringLiteral("P_62"), QStringLiteral("1047")},
    };
    // Comparing whole maps also fails on any position the file writes beyond those listed, for
    // example a nonzero P_14 or P_45.
    EXPECT_EQ(d.deklaracja, deklaracja);
    EXPECT_EQ(d.pola.value(QStringLiteral("Pouczenia")), QStringLiteral("1"));
    EXPECT_EQ(p.sprzedazy, 8);
    EXPECT_EQ(p.zakupow, 4);
    // P_62 carried forward is 1335 − 288 = 1047, so the input tax exceeds the output tax and P_51
    // stays 0.
    EXPECT_EQ(p.doPrzeniesienia, 1047);

    // Kept: the month, purpose, hash and bytes of the file written.
    EXPECT_EQ(queryValue(QStringLiteral("SELECT Okres || ' ' || Cel || ' ' || Do_przeniesienia || ' ' || SHA256 "
                                        "FROM Pliki_JPK_V7M")).toString(),
              QStringLiteral("2026-11 1 1047 ") + QString::fromLatin1(QCryptographicHash::hash(bajty(sciezka), QCryptographicHash::Sha256).toHex()));
}

// The purchase register of a month lists what the month deducts: by receipt, not by sale.
TEST_F(JpkV7mTest, ThePurchaseRegisterOfAMonthFollowsTheReceiptDate)
{
    // Builds the purchase register for the month starting at od into temp.Ewidencja_Vat and
    // returns the invoice numbers sorted and separated by spaces.
    const auto numery = [this](const QDate &od) {
        // The end date is one month after od, so passing the first of a month covers that whole
        // month.
        EwidencjaVat::buduj(db(), QStringLiteral("FZ"), od, od.addMonths(1), {});
        Query q(&db());
        q.setSql(QStringLiteral("SELECT group_concat(Numer_faktury, ' ') FROM (SELECT Numer_faktury FROM "
                                "temp.Ewidencja_Vat ORDER BY Numer_faktury)"));
        // The aggregate always returns one row; with no matching invoice the test expects the text
        // to be empty.
        q.open();
        return Field::text(q.value(0, 0));
    };
    // October is empty even though PAZ/10/2026 was issued on 28 October, because it arrived on 3
    // November.
    EXPECT_EQ(numery(QDate(2026, 10, 1)), QString());
    EXPECT_EQ(numery(QDate(2026, 11, 1)), QStringLiteral("HZ/5/11 PAL/77 PAZ/10/2026 ST/2026/11"));
    // Only GR/11/2026 here: issued 25 November, received 2 December.
    EXPECT_EQ(numery(QDate(2026, 12, 1)), QStringLiteral("GR/11/2026"));
}

// A second file of November is its correction; December carries November's surplus
// (P_62 of the newest November file) as its P_39: 2300 − (1047 + 12) to pay.
TEST_F(JpkV7mTest, ASecondFileIsACorrectionAndTheNextMonthCarriesTheSurplus)
{
    const JpkV7m::Miesiac listopad = JpkV7m::miesiac(QStringLiteral("2026-11"));
    // With no November file kept yet, the next file would be a first filing.
    EXPECT_EQ(JpkV7m::celZlozenia(db(), listopad), 1);
    // December has no previous-month surplus until a November file is kept.
    EXPECT_FALSE(JpkV7m::nadwyzkaPoprzednia(db(), JpkV7m::miesiac(QStringLiteral("2026-12"))).has_value());
    JpkV7m::eksportuj(db(), listopad, plik(QStringLiteral("a.xml")), 100);
    // The second export of the same month finds the first one kept and writes purpose 2.
    JpkV7m::eksportuj(db(), listopad, plik(QStringLiteral("b.xml")), 100);
    const Dokument korekta = czytaj(bajty(plik(QStringLiteral("b.xml"))));
    EXPECT_EQ(korekta.pola.value(QStringLiteral("CelZlozenia")), QStringLiteral("2"));
    EXPECT_EQ(xmllint(plik(QStringLiteral("b.xml"))), QString());

    const QString grudzien = plik(QStringLiteral("c.xml"));
    // Without a P_39 argument, December takes November's P_62 from the newest file kept, b.xml:
    // 1047.
    JpkV7m::eksportuj(db(), JpkV7m::miesiac(QStringLiteral("2026-12")), grudzien);
    EXPECT_EQ(xmllint(grudzien), QString());
    const Dokument d = czytaj(bajty(grudzien));
    EXPECT_EQ(d.pola.value(QStringLiteral("CelZlozenia")), QStringLiteral("1"));
    // P_43 is 11.50 → 12; P_48 = 1047 + 12 = 1059; P_51 = 2300 − 1059 = 1241 to pay, so there is
    // no P_53 or P_62.
    const QMap<QString, QString> deklaracja = {
        {QStringLiteral("P_19"), QStringLiteral("10000")}, {QStringLiteral("P_20"), QStringLiteral("2300")},
        {QStringLiteral("P_37"), QStringLiteral("10000")}, {QStringLiteral("P_38"), QStringLiteral("2300")},
        {QStringLiteral("P_39"), QStringLiteral("1047")},  {QStringLiteral("P_42"), QStringLiteral("50")},
        {QStringLiteral("P_43"), QStringLiteral("12")},    {QStringLiteral("P_48"), QStringLiteral("1059")},
        {QStringLiteral("P_51"), QStringLiteral("1241")},
    };
    EXPECT_EQ(d.deklaracja, deklaracja);
    ASSERT_EQ(d.zakupy.size(), 1);
    EXPECT_EQ(d.zakupy.at(0).value(QStringLiteral("DataWplywu")), QStringLiteral("2026-12-02"));
    // Three files kept: two for November and one for December.
    EXPECT_EQ(zachowanych(), 3);
}

// What the file cannot hold is refused before anything is written, naming the invoice or
// the setting; nothing is kept.
TEST_F(JpkV7mTest, RefusalsNameTheCauseAndWriteNothing)
{
    // Every case writes to the same path, so a single existence check per case shows whether
    // anything was written.
    const QString sciezka = plik(QStringLiteral("nie.xml"));
    // Returns the error text, or "zapisano" when the export finished without throwing.
    const auto odmowa = [&](const QString &miesiac) -> QString {
        try {
            JpkV7m::eksportuj(db(), JpkV7m::miesiac(miesiac), sciezka, 0);
        } catch (const Error &e) {
            return e.message();
        }
        // The P_39 passed is 0, so the success case also runs with no typed surplus.
        return QStringLiteral("zapisano");
    };
    struct Przypadek
    {
        QString zmiana, cofniecie, miesiac, poczatek;
    };
    // A subquery gives the id, so the SQL does not depend on the id SetUp assigned.
    const QString fs4 = QStringLiteral("(SELECT ID_Faktury FROM Faktury WHERE Numer_faktury = 'FS/4/11/2026')");
    // The date in each invoice message is the issue date, the day after the sale: FS/4/11/2026 was
    // sold on 11-05 and is named with 11-06, FS/3/11/2026 with 11-05.
    const QList<Przypadek> przypadki = {
        {QString(), QString(), QStringLiteral("2026-1"), QStringLiteral("„2026-1” nie jest miesiącem w postaci RRRR-MM")},
        {QString(), QString(), QStringLiteral("2026-01"),
         QStringLiteral("Plik JPK_V7M (3) obejmuje miesiące od lutego 2026 r.")},
        {QStringLiteral("UPDATE Faktury_Stawki SET Stawka = '3' WHERE ID_Faktury = ") + fs4,
         QStringLiteral("UPDATE Faktury_Stawki SET Stawka = 'zw' WHERE ID_Faktury = ") + fs4, QStringLiteral("2026-11"),
         QStringLiteral("Nie zapisano pliku JPK_V7M za miesiąc 2026-11.\rFaktura sprzedaży FS/4/11/2026 z dnia "
                        "2026-11-06 ma stawkę „3”, dla której deklaracja VAT-7 nie ma pola.")},
        {QStringLiteral("UPDATE Faktury_Stawki SET VAT = 1 WHERE ID_Faktury = ") + fs4,
         QStringLiteral("UPDATE Faktury_Stawki SET VAT = 0 WHERE ID_Faktury = ") + fs4, QStringLiteral("2026-11"),
         QStringLiteral("Nie zapisano pliku JPK_V7M za miesiąc 2026-11.\rFaktura sprzedaży FS/4/11/2026 z dnia "
                        "2026-11-06 ma przy stawce „zw” podatek 1,00 zł, a ta stawka podatku nie ma.")},
        {QStringLiteral("UPDATE Faktury SET Kup_NIP = '123-456-78-90' WHERE Numer_faktury = 'FS/3/11/2026'"),
         QStringLiteral("UPDATE Faktury SET Kup_NIP = '676-101-37-17' WHERE Numer_faktury = 'FS/3/11/2026'"),
         QStringLiteral("2026-11"),
         QStringLiteral("Nie zapisano pliku JPK_V7M za miesiąc 2026-11.\rFaktura sprzedaży FS/3/11/2026 z dnia "
                        "2026-11-05:\rNIP kontrahenta „123-456-78-90” jest błędny")},
        {QStringLiteral("UPDATE Firma SET \"E-mail\" = ''"),
         QStringLiteral("UPDATE Firma SET \"E-mail\" = 'biuro@kowalski.pl'"), QStringLiteral("2026-11"),
         QStringLiteral("Nie zapisano pliku JPK_V7M za miesiąc 2026-11.\rW ustawieniach programu nie ma adresu e-mail "
                        "firmy")},
    };
    // Each case is undone right after its export, before the assertions, so a failed assertion
    // never leaves the change in place for later cases.
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.poczatek.toStdString());
        // The two month-format cases need no data change and leave zmiana empty.
        if (!p.zmiana.isEmpty())
            db().execScript(p.zmiana);
        const QString blad = odmowa(p.miesiac);
        EXPECT_TRUE(blad.startsWith(p.poczatek)) << blad.toStdString();
        if (!p.cofniecie.isEmpty())
            db().execScript(p.cofniecie);
        // No file may exist after any refusal, so the checks must run before the path is ever
        // written.
        EXPECT_FALSE(QFile::exists(sciezka));
        EXPECT_EQ(zachowanych(), 0);
    }
    // Restored, the month is written.
    EXPECT_EQ(odmowa(QStringLiteral("2026-11")), QStringLiteral("zapisano"));
}

// The arithmetic check read from the text: the administration's samples add up; a changed
// figure is named.
TEST_F(JpkV7mTest, TheArithmeticCheckAcceptsTheSamplesAndNamesAChangedFigure)
{
    // The sample was made outside this program, so passing it checks the arithmetic rules on their
    // own.
    const QByteArray przyklad = bajty(kV7m + QStringLiteral("/example-minimal.xml"));
    // bajty() returns an empty array for a missing file; asserting here stops an empty input from
    // passing the check vacuously.
    ASSERT_FALSE(przyklad.isEmpty());
    EXPECT_EQ(JpkV7m::sprawdzRachunek(przyklad), QString());
    EXPECT_EQ(JpkV7m::sprawdzRachunek(bajty(kV7m + QStringLiteral("/example-person.xml"))), QString());
    // Each edit changes exactly one figure and names the position the check must report. The
    // declared value comes first in the message and the value worked from the register second.
    const QList<std::pair<std::pair<const char *, const char *>, QString>> zmiany = {
        {{"<P_20>230</P_20>", "<P_20>231</P_20>"}, QStringLiteral("Deklaracja/P_20 = 231, a z ewidencji wynika 230.")},
        {{"<P_51>184</P_51>", "<P_51>185</P_51>"}, QStringLiteral("Deklaracja/P_51 = 185, a z ewidencji wynika 184.")},
        {{"<K_43>46.00</K_43>", "<K_43>46.60</K_43>"},
         QStringLiteral("ZakupCtrl/PodatekNaliczony = 46,00, a z ewidencji wynika 46,60.")},
        {{"<LiczbaWierszySprzedazy>1<", "<LiczbaWierszySprzedazy>2<"},
         QStringLiteral("SprzedazCtrl/LiczbaWierszySprzedazy = 2, a z ewidencji wynika 1.")},
    };
    // Each edit starts from a fresh copy of the sample, so only one figure differs per check.
    for (const auto &[zmiana, komunikat] : zmiany) {
        QByteArray xml = przyklad;
        ASSERT_TRUE(xml.contains(zmiana.first)) << zmiana.first;
        // replace() changes every occurrence, so each pattern includes its tags; the row-count
        // pattern ends at "<" so that a 1 followed by more digits would not match.
        xml.replace(zmiana.first, zmiana.second);
        // Changing K_43 in a row to 46.60 is reported on the control sum, which still declares
        // 46.00 while the rows now add up to 46.60.
        EXPECT_EQ(JpkV7m::sprawdzRachunek(xml), komunikat);
    }
}

// The rate texts the program stores, before and after rate codes: each to its fields.
TEST(JpkV7mStawki, EveryRateTextHasItsFieldsAndTheUnknownNone)
{
    struct Przypadek
    {
        const char *stawka;
        int netto, vat, wTym;
    };
    // Field numbers per rate text: net, VAT (0 when the rate has no VAT field) and wTym. Only "np
    // II" has wTym, 12, the P_12 that November's file shows as 60 within P_11's 165.
    const Przypadek przypadki[] = {
        {"23", 19, 20, 0}, {"22", 19, 20, 0}, {"8", 17, 18, 0}, {"7", 17, 18, 0}, {"5", 15, 16, 0},
        {"0", 13, 0, 0},   {"0 KR", 13, 0, 0}, {"0 WDT", 21, 0, 0}, {"0 EX", 22, 0, 0}, {"zw", 10, 0, 0},
        {"np I", 11, 0, 0}, {"np II", 11, 0, 12}, {"oo", 11, 0, 0},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.stawka);
        const std::optional<JpkV7m::PolaStawki> k = JpkV7m::polaStawki(QString::fromUtf8(p.stawka));
        ASSERT_TRUE(k.has_value());
        EXPECT_EQ(k->netto, p.netto);
        EXPECT_EQ(k->vat, p.vat);
        EXPECT_EQ(k->wTym, p.wTym);
    }
    // Rates without a declaration field, and the empty text, have no fields; dokument turns such a
    // rate into the refusal naming the invoice.
    for (const char *brak : {"4", "3", "15", ""})
        EXPECT_FALSE(JpkV7m::polaStawki(QString::fromUtf8(brak)).has_value()) << brak;
    // Whole złote: 50 groszy and more up, away from zero.
    const std::pair<qint64, qint64> zlote[] = {{0, 0}, {49, 0}, {50, 1}, {120090, 1201}, {1150, 12},
                                               {8458, 85}, {-150, -2}, {-149, -1}};
    // 120090 grosze is 1200.90 zł and rounds to 1201; −150 rounds to −2 and −149 to −1, so
    // negative halves round away from zero too.
    for (const auto &[grosze, wynik] : zlote)
        EXPECT_EQ(JpkV7m::zlote(grosze), wynik) << grosze;
}

// The registers window: the month's declaration and counts first, nothing written; then
// the file; prepared again, the month's next file is a correction; the next month takes
// the surplus from the file kept.
// The JPK_V7M page is a second tab beside the registers: the registers' page and its
// buttons outlive the event loop (a page added as the window's new contents deleted them).
TEST_F(JpkV7mTest, TheJpkPageStandsBesideTheRegistersPage)
{
    // A guarded pointer becomes null once the button is deleted, so it can detect a deletion that
    // was only scheduled.
    QPointer<QPushButton> wydruk = Ewidencje->Button2;
    // Runs every pending deleteLater before the check; without this a scheduled deletion would not
    // have happened yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(wydruk.isNull());
    // The tabs are looked up by object name.
    const auto *zakladki = Ewidencje->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_NE(zakladki, nullptr);
    // Exactly two tabs, in this order: the registers, then JPK_V7M.
    ASSERT_EQ(zakladki->count(), 2);
    EXPECT_EQ(zakladki->tabText(0), QStringLiteral("Ewidencje VAT Zakup/Sprzedaż"));
    EXPECT_EQ(zakladki->tabText(1), QStringLiteral("JPK_V7M"));
}

TEST_F(JpkV7mTest, TheRegistersWindowShowsTheMonthBeforeItWritesIt)
{
    Ewidencje->show();
    Ewidencje->ComboBoxJpkRok->setCurrentText(QStringLiteral("2026"));
    ASSERT_EQ(Ewidencje->ComboBoxJpkRok->currentText(), QStringLiteral("2026"));
    // The month combo counts from zero, so index 10 is November; the next line confirms it by the
    // "11" prefix.
    Ewidencje->ComboBoxJpkMiesiac->setCurrentIndex(10);
    ASSERT_EQ(Ewidencje->ComboBoxJpkMiesiac->currentText().left(2), QStringLiteral("11"));
    // The same 100 as the first test's P_39, so the table below must match that test's
    // declaration.
    Ewidencje->EditP39->setText(QStringLiteral("100"));
    // Preparing only computes: the label and table are filled, no file is written and nothing is
    // kept, as the count below checks.
    Ewidencje->ButtonJpkPrzygotuj->click();
    // No dialog is allowed here; if one appears, its text is printed.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(Ewidencje->LabelJpk->text(),
              QStringLiteral("Cel złożenia: 1 (złożenie). Wierszy sprzedaży: 8, zakupów: 4. Podatek należny: 287,70 zł, "
                             "naliczony: 1\u00a0234,58 zł."));
    // Collects the table as position=value pairs in row order and compares them with the first
    // test's figures.
    QStringList pozycje;
    for (int r = 0; r < Ewidencje->TabelaDeklaracji->rowCount(); ++r)
        pozycje << Ewidencje->TabelaDeklaracji->item(r, 0)->text() + QLatin1Char('=')
                       + Ewidencje->TabelaDeklaracji->item(r, 1)->text();
    EXPECT_EQ(pozycje.join(QLatin1Char(' ')),
              QStringLiteral("P_10=120 P_11=165 P_12=60 P_13=310 P_15=40 P_16=2 P_17=150 P_18=12 P_19=1201 P_20=274 "
                             "P_21=500 P_22=700 P_37=3186 P_38=288 P_39=100 P_40=5000 P_41=1150 P_42=643 P_43=85 "
                             "P_48=1335 P_51=0 P_53=1047 P_62=1047"));
    EXPECT_EQ(zachowanych(), 0);

    const QString sciezka = plik(QStringLiteral("okno.xml"));
    // The queued path answers the save dialog, so the file goes to the temporary directory.
    dialogs.queueFile(sciezka);
    ASSERT_TRUE(Ewidencje->ButtonJpkEksport->isEnabled());
    Ewidencje->ButtonJpkEksport->click();
    // Two dialogs: the save dialog, proposing JPK_V7M_2026-11.xml, and the confirmation naming the
    // path written.
    ASSERT_EQ(dialogs.shown().size(), 2) << dialogs.lastText().toStdString();
    EXPECT_EQ(dialogs.shown().at(0).text, QStringLiteral("JPK_V7M_2026-11.xml"));
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Zapisano plik JPK_V7M za miesiąc 2026-11 (złożenie):\r%1\r")
                                                  .arg(sciezka)))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(xmllint(sciezka), QString());
    // Export is disabled after writing, so the same prepared month cannot be written twice without
    // preparing again.
    EXPECT_FALSE(Ewidencje->ButtonJpkEksport->isEnabled());
    EXPECT_TRUE(Ewidencje->LabelJpkPliki->text().contains(QStringLiteral("(cel 1, SHA-256 ")));
    dialogs.clearShown();

    // Preparing again after the kept file turns the month into a correction.
    Ewidencje->ButtonJpkPrzygotuj->click();
    EXPECT_TRUE(Ewidencje->LabelJpk->text().startsWith(QStringLiteral("Cel złożenia: 2 (korekta).")));

    Ewidencje->ComboBoxJpkMiesiac->setCurrentIndex(11);
    // Changing the month clears P_39, so November's typed 100 does not carry into December.
    EXPECT_TRUE(Ewidencje->EditP39->text().isEmpty());
    Ewidencje->ButtonJpkPrzygotuj->click();
    // Filled from the P_62 of November's kept file (1335 − 288 = 1047), and the label next to it
    // says where it came from.
    EXPECT_EQ(Ewidencje->EditP39->text(), QStringLiteral("1047"));
    EXPECT_EQ(Ewidencje->LabelP39->text(), QStringLiteral("z pliku poprzedniego miesiąca (P_62)"));

    // 12,50 is not whole złote; preparing refuses it with a message and leaves export disabled.
    Ewidencje->EditP39->setText(QStringLiteral("12,50"));
    Ewidencje->ButtonJpkPrzygotuj->click();
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Nadwyżka z poprzedniej deklaracji (P_39) to kwota w pełnych "
                                                             "złotych")));
    EXPECT_FALSE(Ewidencje->ButtonJpkEksport->isEnabled());
}

// The command line: the file and its confirmation, exit code 0; a wrong month or missing
// arguments: a Polish message on standard error, exit code 1 or 2, no file.
TEST_F(JpkV7mTest, TheCommandLineWritesTheMonthWithoutWindows)
{
    // Stops the in-process program before a separate process works on the same data folder.
    stop();
    const QString sciezka = plik(QStringLiteral("skrypt.xml"));
    // With no P_39 given, P_48 = 1150 + 85 = 1235 and P_62 = 1235 − 288 = 947, instead of the
    // window's 1047.
    Procesy::Wynik w = Procesy::talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--jpk-v7m"),
                                         QStringLiteral("2026-11"), sciezka},
                                        QStringLiteral("brak-platformy"));
    // On failure the process's standard error is printed, which holds the message.
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    // The console message separates its lines with \n, while the dialogs use \r.
    EXPECT_TRUE(w.wyjscie.startsWith(QStringLiteral("Zapisano plik JPK_V7M za miesiąc 2026-11 (złożenie):\n%1\n"
                                                    "Wierszy sprzedaży: 8, zakupów: 4. Podatek do wpłaty (P_51): 0 zł, "
                                                    "nadwyżka do przeniesienia (P_62): 947 zł.")
                                         .arg(sciezka)))
        << w.wyjscie.toStdString();
    EXPECT_EQ(xmllint(sciezka), QString());

    const QString nowy = plik(QStringLiteral("nie.xml"));
    // A malformed month exits with code 1, and a missing file argument exits with code 2 before
    // any month is read.
    const std::tuple<QStringList, int, QString> przypadki[] = {
        {{QStringLiteral("--jpk-v7m"), QStringLiteral("2026-13"), nowy}, 1,
         QStringLiteral("„2026-13” nie jest miesiącem w postaci RRRR-MM")},
        {{QStringLiteral("--jpk-v7m"), QStringLiteral("2026-11")}, 2,
         QStringLiteral("Opcja --jpk-v7m wymaga argumentów: RRRR-MM PLIK.xml.")},
    };
    for (const auto &[argumenty, kod, bledy] : przypadki) {
        w = Procesy::talvena(QStringList{QStringLiteral("--dane"), dataFolder()} + argumenty);
        EXPECT_EQ(w.kod, kod);
        EXPECT_TRUE(w.bledy.startsWith(bledy)) << w.bledy.toStdString();
        // The "nie.xml" path is never created: the first case names it and fails on the month, and
        // the second does not reach it.
        EXPECT_FALSE(QFile::exists(nowy));
    }
}

} // namespace
