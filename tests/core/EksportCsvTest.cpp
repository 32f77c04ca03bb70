// CSV export files byte for byte: Windows-1250, CR LF, every field quoted (inner quotes
// doubled), the fixed column order, and the value rules of each column.
#include "EksportCsv.h"

#include "Database.h"
#include "Errors.h"
#include "Query.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

namespace {

class EksportCsvTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An invalid temporary directory stops SetUp here, before create is called with a path
        // inside it.
        ASSERT_TRUE(dir.isValid());
        db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
    }

    // Inserts one contractor with the values bound in column order; nip is a QVariant so that a
    // test can pass an empty QVariant, as addContractors does for its second row, which then
    // exports as an empty field.
    void addContractor(const QString &nazwa, const QVariant &nip, const QString &typ,
                       const QString &kod, const QString &miasto, const QString &ulica)
    {
        Query q(&db);
        q.setSql(QStringLiteral(
            "INSERT INTO Kontraheci (Nazwa, NIP, Typ, Kod, Miasto, Ulica) VALUES (?,?,?,?,?,?)"));
        q.bind(nazwa).bind(nip).bind(typ).bind(kod).bind(miasto).bind(ulica);
        q.exec();
    }

    // Inserts a goods row and, only when stan is valid, a Magazyn row for it, so a test can leave
    // a product without stock; that product exports its stock as "0".
    void addGoods(const QString &nazwa, const QString &rodzaj, const QString &jednostka,
                  int stawka, double netto, double brutto, double vat, const QVariant &pkwiu,
                  const QVariant &stan)
    {
        Query q(&db);
        q.setSql(QStringLiteral("INSERT INTO Towary (Nazwa, Rodzaj, Jednostka, Stawka_VAT, "
                                "Netto, Brutto, VAT, PKWiU) VALUES (?,?,?,?,?,?,?,?)"));
        q.bind(nazwa).bind(rodzaj).bind(jednostka).bind(stawka).bind(netto).bind(brutto);
        q.bind(vat).bind(pkwiu);
        q.exec();
        if (stan.isValid()) {
            q.setSql(QStringLiteral("INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (?, ?)"));
            // lastInsertId is read from the Towary insert just executed on this same Query, before
            // the Magazyn insert runs.
            q.bind(q.lastInsertId()).bind(stan);
            q.exec();
        }
    }

    // Opens the query, lets zapisz write it into an in-memory buffer and returns the bytes, so
    // each test compares a whole file. When steps is given it receives the number of callback
    // calls; in ContractorFileAllColumns that is 2, matching the two rows.
    QByteArray exportFile(const QString &sql, const QList<EksportCsv::Kolumna> &kolumny,
                          int *steps = nullptr)
    {
        Query q(&db);
        q.setSql(sql);
        q.open();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        int count = 0;
        EksportCsv::zapisz(out, QStringLiteral("plik.csv"), kolumny, q, [&] { ++count; });
        if (steps)
            *steps = count;
        return out.data();
    }

    // The first name has outer blanks, inner quotes and a CR LF, and its NIP has blanks around it;
    // the second has a character outside the code page and no NIP. Together they cover the
    // trimming, quoting and conversion rules checked below.
    void addContractors()
    {
        addContractor(QString::fromUtf8(" Zakład \"Alfa\"\r\nUsługi "),
                      QStringLiteral(" 123-456-32-18 "), QStringLiteral("Dostawca"),
                      QStringLiteral("00-950"), QStringLiteral("Warszawa"),
                      QString::fromUtf8("ul. \"Długa\" 5"));
        addContractor(QString::fromUtf8("  Łódzka Spółdzielnia Ω "), QVariant(),
                      QStringLiteral("Odbiorca"), QStringLiteral("90-001"),
                      QString::fromUtf8("Łódź"), QStringLiteral("Piotrkowska 1"));
    }

    // Declared before db, so it is built first and destroyed last; the database file lives inside
    // it for the whole test.
    QTemporaryDir dir;
    Database db;
};

TEST_F(EksportCsvTest, ContractorFileAllColumns)
{
    addContractors();
    int steps = 0;
    const QByteArray file = exportFile(EksportCsv::kZapytanieKontrahentow,
                                       EksportCsv::kolumnyKontrahentow(), &steps);
    const QByteArray expected =
        "\"Nazwa kontrahenta\";\"NIP\";\"Rodzaj kontrahenta\";\"Kod pocztowy\";"
        "\"Miejscowo\x9c\xe6\";\"Ulica\"\r\n"
        // The name loses its quotes, its CR becomes a blank, its LF stays; a quote in the
        // street is doubled.
        "\"Zak\xb3" "ad Alfa \nUs\xb3" "ugi\";\"123-456-32-18\";\"Dostawca\";\"00-950\";"
        "\"Warszawa\";\"ul. \"\"D\xb3" "uga\"\" 5\"\r\n"
        // A character outside the code page becomes "?"; an empty NIP is an empty field.
        "\"\xa3\xf3" "dzka Sp\xf3\xb3" "dzielnia ?\";\"\";\"Odbiorca\";\"90-001\";"
        "\"\xa3\xf3" "d\x9f\";\"Piotrkowska 1\"\r\n";
    EXPECT_EQ(file, expected);
    EXPECT_EQ(steps, 2);
}

TEST_F(EksportCsvTest, ContractorFileChosenColumns)
{
    addContractors();
    const auto &all = EksportCsv::kolumnyKontrahentow();
    // A subset of the column list, here indices 1 and 4, writes only those columns, in the order
    // given, in both the header and each row.
    EXPECT_EQ(exportFile(EksportCsv::kZapytanieKontrahentow, {all[1], all[4]}),
              QByteArray("\"NIP\";\"Miejscowo\x9c\xe6\"\r\n"
                         "\"123-456-32-18\";\"Warszawa\"\r\n"
                         "\"\";\"\xa3\xf3" "d\x9f\"\r\n"));
}

TEST_F(EksportCsvTest, GoodsFileWithStockAndAmounts)
{
    addGoods(QString::fromUtf8("Usługa montażu"), QString::fromUtf8("Usługa"),
             QStringLiteral("godz."), 8, 100, 108, 8, QVariant(), QVariant());
    addGoods(QStringLiteral("Akumulator 12V"), QStringLiteral("Towar"), QStringLiteral("szt."),
             23, 1234.5, 1518.44, 283.94, QStringLiteral("27.20.23"), -3.0);
    // The VAT of 0.115 is written with two decimals, and the PKWiU holds a quote that the file
    // must double.
    addGoods(QString::fromUtf8("Śruba M6"), QStringLiteral("Towar"), QStringLiteral("szt."), 8,
             0.5, 0.62, 0.115, QStringLiteral("A\"B"), 12.5);
    const QByteArray expected =
        "\"Nazwa towaru\";\"Rodzaj towaru\";\"Jednostka miary\";\"PKWiU\";\"Stawka VAT\";"
        "\"Cena netto\";\"Cena brutto\";\"Warto\x9c\xe6 VAT\";\"Stan magazynowy\"\r\n"
        "\"Akumulator 12V\";\"Towar\";\"szt.\";\"27.20.23\";\"23\";\"1234,50\";\"1518,44\";"
        "\"283,94\";\"-3\"\r\n"
        "\"\x8cruba M6\";\"Towar\";\"szt.\";\"A\"\"B\";\"8\";\"0,50\";\"0,62\";\"0,12\";"
        "\"12,5\"\r\n"
        // No stock row: the stock is "0".
        "\"Us\xb3" "uga monta\xbfu\";\"Us\xb3" "uga\";\"godz.\";\"\";\"8\";\"100,00\";"
        "\"108,00\";\"8,00\";\"0\"\r\n";
    // The expected rows are in name order, not in insert order, and the stock column keeps its own
    // decimals, as "-3" and "12,5" show, unlike the amounts, which are always written with two.
    EXPECT_EQ(exportFile(EksportCsv::kZapytanieTowarow, EksportCsv::kolumnyTowarow()), expected);
}

// With no rows inserted, the file is the header line alone, still ending in CR LF.
TEST_F(EksportCsvTest, EmptyTableGivesTheHeaderAlone)
{
    const auto &all = EksportCsv::kolumnyTowarow();
    EXPECT_EQ(exportFile(EksportCsv::kZapytanieTowarow, {all[0], all[6]}),
              QByteArray("\"Nazwa towaru\";\"Cena brutto\"\r\n"));
}

// A buffer opened read-only refuses every write, even the header's, so zapisz must throw Error
// rather than return quietly.
TEST_F(EksportCsvTest, FailedWriteIsAnError)
{
    Query q(&db);
    q.setSql(EksportCsv::kZapytanieKontrahentow);
    q.open();
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_THROW(EksportCsv::zapisz(readOnly, QStringLiteral("plik.csv"),
                                    EksportCsv::kolumnyKontrahentow(), q),
                 Error);
}

} // namespace
