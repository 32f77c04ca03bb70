// The data store on a fresh database: schema, Polish text rules, limits, bound values,
// transactions, reading fields, and files that are not databases. What the program asks of
// either engine runs on both (the embedded file and the test server); the embedded file's
// own rules and files on it alone.
#include "Database.h"
#include "Errors.h"
#include "Query.h"
#include "Schema.h"
#include "Silniki.h"
#include "Transaction.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <sqlite3.h>

namespace {

// Shared base of the engine-parametrised suite and the file-only suite. It owns a temporary
// folder, an optional test server and one connection, so each test starts on a database of its
// own.
class BazaTestowa
{
protected:
    // Creates the schema on the chosen engine. The server branch returns before the folder check
    // because it never touches the temporary folder. A failed ASSERT here returns only from zaloz,
    // not from the caller's SetUp.
    void zaloz(Silnik silnik)
    {
        if (silnik == Silnik::Serwer) {
            serwer = std::make_unique<BazaNaSerwerze>();
            db.create(serwer->adres());
            return;
        }
        ASSERT_TRUE(dir.isValid());
        db.create(path());
    }
    // True only after zaloz(Silnik::Serwer), the one place serwer is set. Tests use it to choose
    // the server's own table list or error text.
    bool naSerwerze() const { return serwer != nullptr; }
    // The same file name inside this fixture's own temporary folder. Every call gives the same
    // path, and no two tests share it.
    QString path() const { return dir.filePath(QStringLiteral("BazaTLQZ.mdb")); }

    // Runs sql and collects the named column of each row as text, in the query's row order. A
    // query with no rows gives an empty list. Tests alias aggregates (count(*) AS n) so they can
    // be read by name here.
    QStringList column(const QString &sql, const QString &name)
    {
        Query q(&db);
        q.setSql(sql);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(name).asString();
        return out;
    }

    // Goes through bound parameters, so quotes, semicolons or comments in the name stay data. The
    // apostrophe test relies on this. Without a city, an empty QString is bound.
    void insertContractor(const QString &name, const QString &city = QString())
    {
        Query q(&db);
        q.setSql(QStringLiteral("INSERT INTO Kontraheci (Nazwa, Miasto) VALUES (?, ?)"));
        q.bind(name).bind(city);
        q.exec();
    }

    QTemporaryDir dir;
    std::unique_ptr<BazaNaSerwerze> serwer; // outlives the connection to its database
    // Declared after dir and serwer, so it is destroyed first: members go in reverse order of
    // declaration. The connection therefore closes before the server's database or the temporary
    // folder goes away.
    Database db;
};

// What every engine must do alike.
class DatabaseTest : public BazaTestowa, public ::testing::TestWithParam<Silnik>
{
protected:
    // GTEST_SKIP inside SetUp skips the test body, so the server run of every case is reported as
    // skipped when no server is configured.
    void SetUp() override
    {
        if (GetParam() == Silnik::Serwer && BazaNaSerwerze::serwer().isEmpty())
            GTEST_SKIP() << BazaNaSerwerze::kBezSerwera;
        zaloz(GetParam());
    }
};

// Runs each TEST_P of DatabaseTest twice, once per engine. nazwaSilnika names the two runs.
INSTANTIATE_TEST_SUITE_P(Silniki, DatabaseTest, ::testing::Values(Silnik::Plik, Silnik::Serwer), nazwaSilnika);

// The embedded file's own rules: its collation and `like` registered on the connection.
class DatabaseFileTest : public BazaTestowa, public ::testing::Test
{
protected:
    // Always the embedded file, because the collation and LIKE tested with this suite are
    // registered only on that connection.
    void SetUp() override { zaloz(Silnik::Plik); }
};

// Lists from the two engines are lower-cased and sorted before comparing. The check therefore does
// not depend on the case or order in which each engine reports names.
TEST_P(DatabaseTest, NewDatabaseHoldsTheTablesViewsAndDefaultRows)
{
    // The tables and views both engines hold. Each engine then adds the objects it keeps apart.
    QStringList expected = {"Ewidencja_Vat", "Faktury", "Faktury_Detale", "Faktury_Detale_Przed", "Faktury_Stawki",
                            "Faktury_Teksty", "Faktury_korygowane", "Faktury_zaliczkowe", "Firma",
                            "Kontraheci", "Ksiega_podatkowa", "Magazyn", "Miary",
                            "Pliki_JPK_V7M", "Pliki_KSeF", "Pliki_otrzymane", "Pracownicy", "Spisy_z_natury",
                            "Stan_Magazynu", "Stawki", "Szkice_Faktur", "Towary",
                            "Zamowienia_Detale", "Zestawienie_Faktur"};
    QStringList tables;
    if (naSerwerze()) {
        // The server keeps the version in a table; the search's index is an index there.
        expected << QStringLiteral("Wersja_schematu");
        // current_schema() limits the list to the test's own schema, leaving out the server's
        // catalogue tables.
        tables = column(QStringLiteral("SELECT table_name AS name FROM information_schema.tables "
                                       "WHERE table_schema = current_schema()"),
                        QStringLiteral("name"));
    } else {
        // The search's index: the FTS5 table and its own tables.
        expected << QStringList{"Faktury_Szukaj", "Faktury_Szukaj_config", "Faktury_Szukaj_data",
                                "Faktury_Szukaj_idx"};
        // Leaves out SQLite's internal sqlite_ tables, which the schema does not create.
        tables = column(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                                       "AND name NOT LIKE 'sqlite%'"),
                        QStringLiteral("name"));
    }
    // Loops over pointers so both lists are lowered and sorted in place by the same code.
    for (QStringList *names : {&expected, &tables}) {
        for (QString &name : *names)
            name = name.toLower();
        names->sort();
    }
    EXPECT_EQ(tables, expected);
    // A fresh database is created at the current version, so it never asks for an upgrade.
    EXPECT_EQ(Schema::version(db), Schema::currentVersion());
    EXPECT_FALSE(Schema::needsUpgrade(db));
    // The rates are codes: 0 % at home is "0 KR"; as texts they sort "0 KR", "23", "5", "8".
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM Stawki ORDER BY Stawka ASC"), QStringLiteral("Stawka")),
              (QStringList{"0 KR", "23", "5", "8"}));
    // The unit "szt." used by the invoice lines of other tests comes with every new database.
    EXPECT_TRUE(column(QStringLiteral("SELECT * FROM Miary ORDER BY Nazwa ASC"), QStringLiteral("Nazwa"))
                    .contains(QStringLiteral("szt.")));
    // The last invoice number starts at 0, so the first invoice issued gets number 1.
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM Firma"), QStringLiteral("Ostatni_Numer_Faktury")),
              QStringList{"0"});
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM Firma"), QStringLiteral("Format_Numeru")),
              QStringList{Schema::kDefaultNumbering});
    // A new database holds exactly one employee row.
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) AS n FROM Pracownicy"), QStringLiteral("n")),
              QStringList{"1"});

    // Columns that begin with a digit and the hyphenated one are reachable quoted.
    Query q(&db);
    // Opening is enough: a missing column or unquoted name would throw from open().
    q.setSql(QStringLiteral("SELECT \"23_netto\", \"0_vat\" FROM Ewidencja_Vat"));
    EXPECT_NO_THROW(q.open());
    q.setSql(QStringLiteral("SELECT \"E-mail\" FROM Firma"));
    EXPECT_NO_THROW(q.open());
}

TEST_P(DatabaseTest, StoredQueriesJoinAsTheCallersNeed)
{
    // On a fresh database the first item and the two invoices get keys 1, 1 and 2, which the stock
    // row and the lines refer to. The line "Piła" has no item, so lines are free text.
    db.execScript(QStringLiteral(
        "INSERT INTO Towary (Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto, Brutto, VAT) "
        "VALUES ('Młotek', 'Towar', 'szt.', 23, 10, 12.3, 2.3);"
        "INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (1, 4.5);"
        "INSERT INTO Faktury (Numer_faktury, Rodzaj_faktury) VALUES ('FV/001/01/2015', 'FS');"
        "INSERT INTO Faktury (Numer_faktury, Rodzaj_faktury) VALUES ('bez pozycji', 'FZ');"
        "INSERT INTO Faktury_Detale (ID_Faktury, Towar, Ilosc, Wartosc_Netto) VALUES (1, 'Młotek', 2, 20);"
        "INSERT INTO Faktury_Detale (ID_Faktury, Towar, Ilosc, Wartosc_Netto) VALUES (1, 'Piła', 1, 30);"));
    Query q(&db);
    // "%MŁOT%" finds "Młotek", so the view's like ignores case on Polish letters too.
    q.setSql(QStringLiteral("SELECT * FROM Stan_Magazynu WHERE Nazwa like ? AND Stan<>0 ORDER BY Netto"));
    q.bind(QStringLiteral("%MŁOT%"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    // "stan" finds the view's Stan column, so field lookup ignores case. The stored 4.5 reads back
    // as "4,5", with a decimal comma.
    EXPECT_EQ(q.field(QStringLiteral("stan")).asString(), QStringLiteral("4,5"));
    EXPECT_EQ(q.field(QStringLiteral("Jednostka")).asString(), QStringLiteral("szt."));

    // The view gives one row per invoice line, repeating the header's fields. Invoice 1 has two
    // lines, so two rows come back, and "Młotek" comes first by Towar.
    q.setSql(QStringLiteral("SELECT * FROM Zestawienie_Faktur WHERE ID_Faktury=? ORDER BY Towar"));
    q.bind(1);
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.field(QStringLiteral("Numer_faktury")).asString(), QStringLiteral("FV/001/01/2015"));
    // An invoice without lines still has its header row.
    q.setSql(QStringLiteral("SELECT * FROM Zestawienie_Faktur WHERE ID_Faktury=2"));
    // Invoice 2 has no lines but still gives one row, with the line's fields null, as an outer
    // join does.
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_TRUE(q.field(QStringLiteral("Towar")).isNull());
}

TEST_P(DatabaseTest, TextComparesAndSortsIgnoringCaseInPolishOrder)
{
    // Inserted out of order so that only the collation can produce the expected list.
    for (const char *name : {"źródło", "Łódź Sp. z o.o.", "lampa", "Żuraw", "ćma", "cegła",
                             "Ądrzej", "azot", "Zenon", "bóbr"})
        insertContractor(QString::fromUtf8(name));
    // Each Polish letter follows its base letter (a < ą < b, c < ć, l < ł < m, z < ź < ż) and case
    // is ignored. So "azot" precedes "Ądrzej", and "Zenon" precedes "źródło".
    EXPECT_EQ(column(QStringLiteral("SELECT Nazwa FROM Kontraheci ORDER BY Nazwa ASC"), QStringLiteral("Nazwa")),
              (QStringList{"azot", "Ądrzej", "bóbr", "cegła", "ćma", "lampa", "Łódź Sp. z o.o.",
                           "Zenon", "źródło", "Żuraw"}));

    Query q(&db);
    q.setSql(QStringLiteral("SELECT Nazwa FROM Kontraheci WHERE Nazwa = ?"));
    // Equality ignores case on Polish letters as well: the upper-case text finds the stored
    // mixed-case name.
    q.bind(QStringLiteral("ŁÓDŹ SP. Z O.O."));
    q.open();
    EXPECT_EQ(q.recordCount(), 1);

    struct LikeCase
    {
        const char *pattern;
        int matches;
    };
    // "%LODZ%" finds nothing because Ł is not L. "%A%" counts lampa, Żuraw, ćma, cegła and azot,
    // but not "Ądrzej", because ą is not a. "_ma" matches "ćma" because _ takes one character, not
    // one byte. In "%sp._z%" the dot is literal and _ takes the blank.
    const LikeCase cases[] = {{"%ŁÓDŹ%", 1}, {"%ódź%", 1}, {"%LODZ%", 0}, {"ż%", 1},
                              {"%A%", 5},    {"_ma", 1},   {"%", 10},     {"%sp._z%", 1}};
    for (const auto &c : cases) {
        q.setSql(QStringLiteral("SELECT Nazwa FROM Kontraheci WHERE Nazwa like ?"));
        q.bind(QString::fromUtf8(c.pattern));
        q.open();
        EXPECT_EQ(q.recordCount(), c.matches) << c.pattern;
    }
    // comparePolish answers -1, 0 or 1. Here ą sorts before B despite the different case.
    EXPECT_EQ(comparePolish(QStringLiteral("ą"), QStringLiteral("B")), -1);
    // likePolish takes the pattern first and the text second, the reverse of SQL's "text LIKE
    // pattern".
    EXPECT_TRUE(likePolish(QStringLiteral("%ŻÓŁW%"), QStringLiteral("mały żółw")));
}

// Needs COLLATE PL, registered only on the embedded file's connection.
TEST_F(DatabaseFileTest, LettersOfOtherAlphabetsSortWithTheirBaseLetter)
{
    for (const char *name : {"Nowak", "Mytnik", "Müller", "Malinowski", "Muller", "MÜLLER",
                             "Æbelø", "Adamski", "Émile", "Ewa", "Edward", "ęsi", "Straße",
                             "Strasse", "Øster", "Oskar", "Óskar", "Żaba", "Zuza"})
        insertContractor(QString::fromUtf8(name));
    // ID_Kontrahenta, the insertion order, breaks ties between names the collation holds equal.
    // That is why "Müller" stays before "MÜLLER".
    const QStringList sorted = column(
        QStringLiteral("SELECT Nazwa FROM Kontraheci ORDER BY Nazwa COLLATE PL, ID_Kontrahenta"),
        QStringLiteral("Nazwa"));
    // ß is one s: "Straße" compares as "Strase".
    EXPECT_EQ(sorted.join(QStringLiteral(", ")).toStdString(),
              "Æbelø, Adamski, Edward, Émile, Ewa, ęsi, Malinowski, Muller, Müller, MÜLLER, Mytnik, "
              "Nowak, Oskar, Øster, Óskar, Straße, Strasse, Zuza, Żaba");

    // Only letter case makes texts equal: a letter with a mark is not its base letter.
    struct Case
    {
        const char *a;
        const char *b;
        int order;
    };
    // A foreign letter sorts with its base letter (ü as u, ø as o, đ as d, ß as s), and its mark
    // decides only when the rest is equal. So "Müller" < "Mullera": "Muller" < "Mullera" by
    // length, before the mark is looked at. Polish marked letters are letters of their own: é < ę,
    // ø < ó, ż > ź.
    const Case cases[] = {{"Müller", "MÜLLER", 0}, {"Muller", "Müller", -1}, {"Müller", "Mullera", -1},
                          {"ü", "v", -1},          {"é", "ę", -1},          {"ø", "ó", -1},
                          {"ß", "t", -1},          {"đ", "e", -1},          {"ż", "ź", 1}};
    for (const Case &c : cases) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(comparePolish(a, b), c.order) << c.a << " / " << c.b;
        // Swapping the arguments must flip the sign, so the order is antisymmetric for every pair.
        EXPECT_EQ(comparePolish(b, a), -c.order) << c.b << " / " << c.a;
    }
    Query q(&db);
    q.setSql(QStringLiteral("SELECT count(*) AS n FROM Kontraheci WHERE Nazwa = ?"));
    q.bind(QStringLiteral("müller"));
    q.open();
    // "müller" equals "Müller" and "MÜLLER" but not "Muller", so two rows match.
    EXPECT_EQ(q.field(QStringLiteral("n")).asInteger(), 2);
}

// A file made at schema version 2 gets rows written under the earlier PL order through a raw
// SQLite connection. Opening it through Database must leave the file intact and lookups by the
// current order correct.
TEST(DatabaseFiles, IndexWrittenInTheEarlierLetterOrderIsRebuiltOnOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BazaTLQZ.mdb"));
    {
        Database db;
        // The inner block closes this connection before the raw one opens the file.
        db.create(path, 2);
    }
    {
        // The earlier order: letters outside the Polish alphabet after every other letter,
        // as a file of schema version 2 holds it.
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // The lambda captures nothing, so it converts to the plain function pointer that
        // sqlite3_create_collation expects. na and nb are byte lengths of UTF-8 text.
        auto earlier = [](void *, int na, const void *a, int nb, const void *b) {
            return QString::fromUtf8(static_cast<const char *>(a), na)
                .compare(QString::fromUtf8(static_cast<const char *>(b), nb), Qt::CaseInsensitive);
        };
        sqlite3_create_collation(raw, "PL", SQLITE_UTF8, nullptr, earlier);
        // Any index built with PL is filled in the earlier order while this connection is open.
        ASSERT_EQ(sqlite3_exec(raw, "INSERT INTO Kontraheci (Nazwa) VALUES ('Malinowski'), "
                                    "('Müller'), ('Mytnik'), ('Nowak')", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    Database db;
    db.open(path);
    Query q(&db);
    q.setSql(QStringLiteral("PRAGMA integrity_check"));
    q.open();
    // "ok" from integrity_check shows that no index disagrees with the order the opened connection
    // uses.
    EXPECT_EQ(q.value(0, 0).toString().toStdString(), "ok");
    q.setSql(QStringLiteral("SELECT count(*) AS n FROM Kontraheci WHERE Nazwa = ?"));
    q.bind(QStringLiteral("MÜLLER"));
    q.open();
    // Only "Müller" equals "MÜLLER" among the rows written by the raw connection, so one row is
    // found.
    EXPECT_EQ(q.field(QStringLiteral("n")).asInteger(), 1);
}

// Edge cases of the embedded file's LIKE. An empty pattern matches only empty text. "%aab" on
// "aaab" needs a retry after a partial match. "%a%b" must end in b. "%_%_%" needs two characters.
// A trailing "!" with nothing after it is taken literally.
TEST_F(DatabaseFileTest, LikeMatchesWildcardsEscapesAndPolishLetters)
{
    struct Case
    {
        const char *pattern;
        const char *text;
        bool matches;
    };
    // ESCAPE is "!" throughout.
    const Case cases[] = {
        {"", "", true},
        {"", "a", false},
        {"%", "", true},
        {"%%", "abc", true},
        {"_", "", false},
        {"_", "ż", true},
        {"__", "ż", false},
        {"a%", "abc", true},
        {"%c", "abc", true},
        {"%c", "abcd", false},
        {"%b%", "abc", true},
        {"a_c", "abc", true},
        {"a_c", "ac", false},
        {"%_%_%", "ab", true},
        {"%_%_%", "a", false},
        {"%a%b", "xaxbxb", true},
        {"%a%b", "xaxbxa", false},
        {"%aab", "aaab", true},
        {"a%a%a", "aa", false},
        {"100!%", "100%", true},
        {"100!%", "1000", false},
        {"%!_%", "nr_1", true},
        {"%!_%", "nr 1", false},
        {"a!!b", "a!b", true},
        {"a!", "a!", true},
        {"ŻÓŁW", "żółw", true},
        {"%ĄĘ%", "prząęśl", true},
        {"%ą%", "a", false},
        {"ł_dź", "ŁÓDŹ", true},
        {"Müller", "MÜLLER", true},
    };
    Query q(&db);
    for (const Case &c : cases) {
        q.setSql(QStringLiteral("SELECT ? LIKE ? ESCAPE '!' AS wynik"));
        q.bind(QString::fromUtf8(c.text)).bind(QString::fromUtf8(c.pattern));
        q.open();
        EXPECT_EQ(q.field(QStringLiteral("wynik")).asInteger(), c.matches ? 1 : 0)
            << c.pattern << " / " << c.text;
        // likePolish has no escape character, so cases that use "!" are checked only through SQL.
        if (!QString::fromUtf8(c.pattern).contains(QLatin1Char('!'))) {
            EXPECT_EQ(likePolish(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text)), c.matches)
                << c.pattern << " / " << c.text;
        }
    }
}

// The pattern is folded once for a statement's rows: a pattern that is a column is each
// row's own, and a statement run again with another pattern uses the new one.
TEST_F(DatabaseFileTest, LikeUsesEachRowsPatternAndTheNewBoundOne)
{
    Query q(&db);
    // column1 and column2 are SQLite's default names for a VALUES list. The rows give 1 ('abc'
    // LIKE 'a%'), 0 ('xyz' LIKE '%c'), 1, 1, 1. Reusing the first row's pattern for the others
    // would break the second through fifth results.
    q.setSql(QStringLiteral("SELECT group_concat(column2 LIKE column1) AS wyniki FROM "
                            "(VALUES ('a%', 'abc'), ('%c', 'xyz'), ('ż_', 'ŻÓ'), ('b', 'b'), ('%ł%', 'ŁÓDŹ'))"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("wyniki")).asString(), QStringLiteral("1,0,1,1,1"));

    insertContractor(QStringLiteral("Łódzka Spółka"));
    insertContractor(QStringLiteral("Kraków Handel"));
    insertContractor(QStringLiteral("Handel Łąka"));
    // The same Query is re-prepared with a new bound pattern each time. "%HANDEL%" finds "Kraków
    // Handel" and "Handel Łąka", and "%łó%" finds only "Łódzka Spółka".
    for (const auto &[wzor, ile] : {std::pair{"%HANDEL%", 2}, std::pair{"%łó%", 1}, std::pair{"%spół%", 1},
                                    std::pair{"%x%", 0}}) {
        q.setSql(QStringLiteral("SELECT count(*) AS n FROM Kontraheci WHERE Nazwa like ?"));
        q.bind(QString::fromUtf8(wzor));
        q.open();
        EXPECT_EQ(q.field(QStringLiteral("n")).asInteger(), ile) << wzor;
    }
}

TEST_P(DatabaseTest, LikeWithManyPercentSignsAnswersOnLongNames)
{
    // A pattern with many "%" over long names that almost match is where a matcher that
    // tries every split of the text never finishes.
    {
        // One transaction for the 201 inserts. The commit keeps them for the query below.
        Transaction t(db);
        // 40 a's and a number: no b, so each row is a long near-miss with many ways to place the
        // eight a's.
        for (int i = 0; i < 200; ++i)
            insertContractor(QString(40, QLatin1Char('a')) + QString::number(i));
        // The one name with a b, after 30 a's, so eight a's fit before it and the pattern matches.
        insertContractor(QString(30, QLatin1Char('a')) + QStringLiteral("b") + QString(9, QLatin1Char('a')));
        t.commit();
    }
    Query q(&db);
    q.setSql(QStringLiteral("SELECT Nazwa FROM Kontraheci WHERE Nazwa like ?"));
    q.bind(QStringLiteral("%a%a%a%a%a%a%a%a%b%"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("Nazwa")).asString(),
              QString(30, QLatin1Char('a')) + QStringLiteral("b") + QString(9, QLatin1Char('a')));
}

TEST_P(DatabaseTest, AnApostropheIsStoredAndSearchedAsTyped)
{
    // The apostrophes, quotes, semicolon and comment are all data once bound. The table is still
    // there for the query that follows.
    const QString name = QStringLiteral("Bar \"Pod Kogutem\" O'Brien'); DROP TABLE Kontraheci; --");
    insertContractor(name, QStringLiteral("Kraków"));
    Query q(&db);
    q.setSql(QStringLiteral("SELECT * FROM Kontraheci WHERE Nazwa like ?"));
    // The pattern holds the apostrophe too, and finds the one row with its name unchanged.
    q.bind(QStringLiteral("%O'Brien'%"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("Nazwa")).asString(), name);
}

TEST_P(DatabaseTest, LimitsAndTypesAreRefusedWithTheColumnNamed)
{
    struct Case
    {
        QString sql;
        QVariant value;
        QString expected;
    };
    // Each message names the column and its limit. The server's refusal of a non-number names the
    // value instead of the column. "00-950 1234" is 11 characters against Kod's 10, and "np II i
    // inne" is 12 against VAT's 10.
    const Case cases[] = {
        {QStringLiteral("INSERT INTO Kontraheci (Kod) VALUES (?)"), QStringLiteral("00-950 1234"),
         QStringLiteral("Tekst w polu \"Kod\" jest za długi: pole mieści najwyżej 10 znaków.")},
        {QStringLiteral("INSERT INTO Towary (Nazwa) VALUES (?)"), QString(201, QLatin1Char('x')),
         QStringLiteral("Tekst w polu \"Nazwa\" jest za długi: pole mieści najwyżej 200 znaków.")},
        {QStringLiteral("INSERT INTO Faktury_Detale (Ilosc) VALUES (?)"), QStringLiteral("2,5"),
         naSerwerze() ? QStringLiteral("Pole przyjmuje tylko liczby: wartości \"2,5\" baza danych nie przyjęła.")
                      : QStringLiteral("Pole \"Ilosc\" przyjmuje tylko liczby.")},
        {QStringLiteral("INSERT INTO Faktury_Detale (VAT) VALUES (?)"), QStringLiteral("np II i inne"),
         QStringLiteral("Tekst w polu \"VAT\" jest za długi: pole mieści najwyżej 10 znaków.")},
        {QStringLiteral("INSERT INTO Towary (Netto) VALUES (?)"), QStringLiteral("12,50"),
         naSerwerze() ? QStringLiteral("Pole przyjmuje tylko liczby: wartości \"12,50\" baza danych nie przyjęła.")
                      : QStringLiteral("Pole \"Netto\" przyjmuje tylko liczby.")},
        {QStringLiteral("INSERT INTO Faktury (Data_sprzedazy) VALUES (?)"), QStringLiteral("jutro"),
         QStringLiteral("Pole \"Data_sprzedazy\" przyjmuje tylko daty w postaci rrrr-mm-dd.")},
        {QStringLiteral("UPDATE Firma SET \"E-mail\"=?"), QString(61, QLatin1Char('a')),
         QStringLiteral("Tekst w polu \"E-mail\" jest za długi: pole mieści najwyżej 60 znaków.")},
    };
    for (const auto &c : cases) {
        // A new Query per case, so a refused statement leaves nothing behind for the next one.
        Query q(&db);
        q.setSql(c.sql);
        q.bind(c.value);
        try {
            q.exec();
            ADD_FAILURE() << "accepted: " << c.sql.toStdString();
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), c.expected);
        }
    }
    // A Polish text of exactly the limit fits: the limit counts characters, not bytes.
    Query q(&db);
    q.setSql(QStringLiteral("INSERT INTO Kontraheci (Miasto) VALUES (?)"));
    // 50 × ą is 100 bytes in UTF-8 but 50 characters, the Miasto limit, so it is accepted.
    q.bind(QString(50, QChar(0x0105)));
    EXPECT_NO_THROW(q.exec());
}

TEST_P(DatabaseTest, DateColumnsHoldOnlyTheDayOfARealDate)
{
    const QString refused = QStringLiteral("Pole \"%1\" przyjmuje tylko daty w postaci rrrr-mm-dd.");
    struct Case
    {
        QString column;
        QString text;
    };
    // Refused: a time after the day, month 19, 30 February, and month or day without a leading
    // zero.
    const Case cases[] = {
        {QStringLiteral("Data_sprzedazy"), QStringLiteral("2015-02-28 10:30")},
        {QStringLiteral("Data_wystawienia"), QStringLiteral("2015-19-01")},
        {QStringLiteral("Termin_zaplaty"), QStringLiteral("2015-02-30")},
        {QStringLiteral("Data_sprzedazy"), QStringLiteral("2015-2-3")},
    };
    for (const Case &c : cases) {
        Query q(&db);
        q.setSql(QStringLiteral("INSERT INTO Faktury (\"%1\") VALUES (?)").arg(c.column));
        q.bind(c.text);
        try {
            q.exec();
            ADD_FAILURE() << "accepted " << c.text.toStdString();
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), refused.arg(c.column));
        }
    }
    Query q(&db);
    q.setSql(QStringLiteral("INSERT INTO Ksiega_podatkowa (Data) VALUES (?)"));
    // A real day with a midnight time is still refused when bound as text, unlike the QDateTime
    // below.
    q.bind(QStringLiteral("2016-02-29 00:00:00"));
    EXPECT_THROW(q.exec(), DbError);

    // A date-time bound to a date column stores its day, so the invoice stays in its
    // month's list.
    q.setSql(QStringLiteral("INSERT INTO Faktury (Numer_faktury, Data_sprzedazy) VALUES ('A', ?)"));
    // Stored as "2015-02-28". As text, "2015-02-28 10:30" would sort after '2015-02-28' and fall
    // outside the BETWEEN below.
    q.bind(QDateTime(QDate(2015, 2, 28), QTime(10, 30)));
    q.exec();
    EXPECT_EQ(column(QStringLiteral("SELECT Numer_faktury FROM Faktury WHERE Data_sprzedazy "
                                    "BETWEEN '2015-02-01' AND '2015-02-28'"),
                     QStringLiteral("Numer_faktury")),
              QStringList({QStringLiteral("A")}));
    EXPECT_EQ(column(QStringLiteral("SELECT Data_sprzedazy FROM Faktury"), QStringLiteral("Data_sprzedazy")),
              QStringList({QStringLiteral("2015-02-28")}));
}

TEST_P(DatabaseTest, OneStockRowPerItemForEveryItemKey)
{
    Query q(&db);
    // Item keys run past 16 bits and so do stock rows' references to them.
    q.setSql(QStringLiteral("INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (?, 0)"));
    // 40000 is past the signed 16-bit range, and 2147483647 is the largest signed 32-bit value.
    q.bind(40000);
    EXPECT_NO_THROW(q.exec());
    q.setSql(QStringLiteral("INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (?, 0)"));
    q.bind(2147483647);
    EXPECT_NO_THROW(q.exec());
    q.setSql(QStringLiteral("INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (?, 0)"));
    // A second stock row for item 40000 breaks the one-row-per-item rule. The message must name
    // Magazyn.ID_Towaru.
    q.bind(40000);
    try {
        q.exec();
        ADD_FAILURE() << "a second stock row for one item";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Magazyn.ID_Towaru"))) << e.message().toStdString();
    }
}

TEST_P(DatabaseTest, TextWithASecondStatementIsRefusedWholly)
{
    Query q(&db);
    // The error quotes the second statement. The count below shows that "pierwszy" was never
    // inserted either.
    q.setSql(QStringLiteral("INSERT INTO Kontraheci (Nazwa) VALUES ('pierwszy'); DELETE FROM Towary"));
    try {
        q.exec();
        ADD_FAILURE() << "the first statement ran, the second was dropped";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"DELETE FROM Towary\"")))
            << e.message().toStdString();
    }
    // Closing semicolons and comments are no statement.
    q.setSql(QStringLiteral("INSERT INTO Kontraheci (Nazwa) VALUES ('drugi');; -- koniec\n/* uwaga */"));
    EXPECT_EQ(q.exec(), 1);
    EXPECT_EQ(column(QStringLiteral("SELECT Nazwa FROM Kontraheci"), QStringLiteral("Nazwa")),
              QStringList{"drugi"});
}

TEST_P(DatabaseTest, TransactionKeepsAllOrNothing)
{
    try {
        // The throw leaves the scope before commit, so the transaction's destructor undoes
        // "pierwszy" and the count is 0.
        Transaction t(db);
        insertContractor(QStringLiteral("pierwszy"));
        Query q(&db);
        q.setSql(QStringLiteral("INSERT INTO Kontraheci (Kod) VALUES ('12345678901')"));
        q.exec(); // too long: throws
        t.commit();
    } catch (const DbError &) {
    }
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) AS n FROM Kontraheci"), QStringLiteral("n")), QStringList{"0"});

    {
        // The inner transaction is left uncommitted. Only its insert is undone, and the outer
        // commit keeps "zewnętrzny".
        Transaction outer(db);
        insertContractor(QStringLiteral("zewnętrzny"));
        {
            Transaction inner(db);
            insertContractor(QStringLiteral("wewnętrzny"));
        } // left without commit: only the inner work is undone
        outer.commit();
    }
    EXPECT_EQ(column(QStringLiteral("SELECT Nazwa FROM Kontraheci"), QStringLiteral("Nazwa")),
              QStringList{"zewnętrzny"});
}

TEST_P(DatabaseTest, FieldsReadAsTextNumberWholeNumberAndDate)
{
    Query q(&db);
    q.setSql(QStringLiteral("INSERT INTO Faktury (Numer_faktury, Data_sprzedazy, Termin_zaplaty, Data_wystawienia) "
                            "VALUES (:n, :d, :t, :w)"));
    // Named parameters are bound by name, in any order.
    q.bind(QStringLiteral(":n"), QStringLiteral("1/2015"));
    q.bind(QStringLiteral(":d"), QDate(2015, 2, 28));
    q.bind(QStringLiteral(":t"), QDateTime(QDate(2015, 3, 14), QTime(0, 0)));
    q.bind(QStringLiteral(":w"), QDateTime(QDate(2015, 2, 28), QTime(13, 30)));
    q.exec();
    // The first row of a fresh table gets key 1, which the line below refers to.
    EXPECT_EQ(q.lastInsertId(), 1);
    q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Wartosc_Netto, Ilosc) VALUES (1, ?, 3)"));
    q.bind(1234.5);
    q.exec();

    q.setSql(QStringLiteral("SELECT F.*, D.Wartosc_Netto, D.Ilosc, D.PKWiU FROM Faktury F JOIN Faktury_Detale D ON D.ID_Faktury=F.ID_Faktury"));
    q.open();
    // Lookup ignores case, and the date reads back as rrrr-mm-dd text.
    EXPECT_EQ(q.field(QStringLiteral("data_sprzedazy")).asString(), QStringLiteral("2015-02-28"));
    // Bound as a midnight date-time and read back as a plain QDate.
    EXPECT_EQ(q.field(QStringLiteral("Termin_zaplaty")).asDate(), QDate(2015, 3, 14));
    // A date column keeps the day of a date-time bound to it.
    EXPECT_EQ(q.field(QStringLiteral("Data_wystawienia")).asString(), QStringLiteral("2015-02-28"));
    // A number read as text takes the decimal comma: 1234.5 → "1234,5".
    EXPECT_EQ(q.field(QStringLiteral("Wartosc_Netto")).asString(), QStringLiteral("1234,5"));
    EXPECT_DOUBLE_EQ(q.field(QStringLiteral("Wartosc_Netto")).asFloat(), 1234.5);
    EXPECT_EQ(q.field(QStringLiteral("Ilosc")).asInteger(), 3);
    // PKWiU was never set. Its null reads as an empty string.
    EXPECT_EQ(q.field(QStringLiteral("PKWiU")).asString(), QString());
    // An unknown field name throws from field() itself, before any conversion.
    EXPECT_THROW(q.field(QStringLiteral("Nieistniejace")), DbError);
    // Text that is not a number throws ConversionError, not DbError.
    EXPECT_THROW(q.field(QStringLiteral("Numer_faktury")).asFloat(), ConversionError);
}

TEST(DatabaseFiles, FileThatIsNotADatabaseIsReportedByName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BazaTLQZ.mdb"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' are not an SQLite file. The size is checked again below.
    f.write(QByteArray(4096, 'x'));
    f.close();
    Database db;
    try {
        db.open(path);
        ADD_FAILURE() << "opened a file that is not a database";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
    // A failed open leaves the connection closed.
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(QFile(path).size(), 4096); // nothing written over it

    try {
        // A missing file is not created by open. The error names it instead.
        db.open(dir.filePath(QStringLiteral("brak.mdb")));
        ADD_FAILURE();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("brak.mdb")));
    }
}

TEST(DatabaseFiles, EmptyFileGetsTheSchemaAndForeignDatabaseIsRefused)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("pusta.mdb"));
    // Creates an empty file. The temporary QFile closes it at the end of the statement.
    QFile(empty).open(QIODevice::WriteOnly);
    Database db;
    // An empty file is taken as a new database and gets the schema.
    db.open(empty);
    EXPECT_TRUE(Schema::isPresent(db));
    db.close();

    const QString foreign = dir.filePath(QStringLiteral("obca.mdb"));
    {
        Database other;
        other.create(foreign);
        // The view goes first because it reads Faktury. Without Faktury the file no longer counts
        // as this program's database.
        other.execScript(QStringLiteral("DROP VIEW Zestawienie_Faktur; DROP TABLE Faktury"));
    }
    // A database that lacks this program's tables is refused, not upgraded or given a schema.
    EXPECT_THROW(db.open(foreign), DbError);
    EXPECT_THROW(db.create(foreign), DbError); // never over an existing file
}

} // namespace
