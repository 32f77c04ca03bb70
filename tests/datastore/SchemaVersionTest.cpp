// Schema versions: a file of an older version is brought up to date on opening, keeping
// its rows; a file of a newer version or of another program is refused untouched.
#include "Database.h"
#include "Errors.h"
#include "Query.h"
#include "Schema.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

int storedVersion(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr);
    const int v = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return v;
}

// The newest version whose table has no such column: the version before the step that
// adds it, wherever the step stands among the others.
int wersjaBez(const QString &tabela, const QString &kolumna)
{
    QTemporaryDir dir;
    for (int v = Schema::currentVersion(); v > 1; --v) {
        Database db;
        db.create(dir.filePath(QStringLiteral("v%1.db").arg(v)), v);
        Query q(&db);
        q.setSql(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ?"));
        q.bind(tabela).bind(kolumna);
        q.open();
        if (q.value(0, 0).toInt() == 0)
            return v;
    }
    return 1;
}

// The schema's text (tables, views, indexes), to compare two files.
QStringList schemaOf(Database &db)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    q.open();
    QStringList out;
    for (int i = 0; i < q.recordCount(); ++i)
        out << Field::text(q.value(i, QStringLiteral("type"))) + QLatin1Char(' ')
                   + Field::text(q.value(i, QStringLiteral("name"))) + QLatin1Char(' ')
                   + Field::text(q.value(i, QStringLiteral("sql")));
    return out;
}

// The rows a statement gives, each as its fields' texts joined by "|".
QStringList wiersze(Database &db, const QString &sql)
{
    Query q(&db);
    q.setSql(sql);
    q.open();
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r) {
        QStringList pola;
        for (int c = 0; c < q.columnCount(); ++c)
            pola << Field::text(q.value(r, c));
        out << pola.join(QLatin1Char('|'));
    }
    return out;
}

TEST(SchemaVersion, AFileOfTheFirstVersionIsUpgradedKeepingItsRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BazaTLQZ.mdb"));
    {
        Database old;
        old.create(path, 1);
        // The first release wrote no version into its files.
        old.execScript(QStringLiteral(
            "PRAGMA user_version = 0;"
            "INSERT INTO Kontraheci (Nazwa, Kod, Miasto, NIP, Typ) "
            "VALUES ('Zakład O''Brien', '00-950', 'Warszawa', '5260250274', 'Odbiorca');"
            "INSERT INTO Towary (Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto, Brutto, VAT) "
            "VALUES ('Śruba', 'Towar', 'szt.', 23, 10, 12.3, 2.3);"
            "INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (1, 5.5);"
            // A second stock row of the same item, which the first schema let in.
            "INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (1, 2);"
            // A time kept with a date, and a day that does not exist.
            "INSERT INTO Faktury (Numer_faktury, Data_wystawienia, Data_sprzedazy, "
            "Rodzaj_faktury, Zaplacono, W_ewidencji_VAT) "
            "VALUES ('FV/001/02/2016', '2016-02-03', '2016-02-03 10:30:00', 'FS', 'Nie', 'Tak');"
            "INSERT INTO Faktury (Numer_faktury, Data_sprzedazy, Termin_zaplaty) "
            "VALUES ('FV/002/02/2016', '2016-02-04', '2016-19-04');"
            "INSERT INTO Faktury (Numer_faktury) VALUES ('usunieta');"
            "DELETE FROM Faktury WHERE Numer_faktury = 'usunieta';"
            "INSERT INTO Ksiega_podatkowa (Data, Numer) VALUES ('2016-02-03 00:00:00', 'FV/001/02/2016');"
            "INSERT INTO Faktury_Detale (ID_Faktury, Towar, Ilosc, Wartosc_Netto, VAT) "
            "VALUES (1, 'Śruba', 2, 20, 23);"));
    }
    ASSERT_EQ(storedVersion(path), 0);

    Database db;
    db.open(path);
    EXPECT_EQ(Schema::version(db), Schema::currentVersion());
    EXPECT_EQ(storedVersion(path), Schema::currentVersion());

    Query q(&db);
    q.setSql(QStringLiteral("SELECT K.Nazwa AS K, T.Nazwa AS T, M.Stan AS S, F.Numer_faktury AS F, "
                            "F.Data_sprzedazy AS DS, D.Ilosc AS I FROM Kontraheci K, Towary T, "
                            "Magazyn M, Faktury F, Faktury_Detale D WHERE F.ID_Faktury = 1"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("K")).asString(), QStringLiteral("Zakład O'Brien"));
    EXPECT_EQ(q.field(QStringLiteral("T")).asString(), QStringLiteral("Śruba"));
    // The two stock rows of one item are one, with both levels.
    EXPECT_EQ(q.field(QStringLiteral("S")).asFloat(), 7.5);
    EXPECT_EQ(q.field(QStringLiteral("F")).asString(), QStringLiteral("FV/001/02/2016"));
    EXPECT_EQ(q.field(QStringLiteral("I")).asInteger(), 2);
    // Dates keep their day only; a day that does not exist is empty.
    EXPECT_EQ(q.field(QStringLiteral("DS")).asString(), QStringLiteral("2016-02-03"));
    q.setSql(QStringLiteral("SELECT Termin_zaplaty AS T, (SELECT Data FROM Ksiega_podatkowa) AS K "
                            "FROM Faktury WHERE ID_Faktury = 2"));
    q.open();
    EXPECT_TRUE(q.field(QStringLiteral("T")).isNull());
    EXPECT_EQ(q.field(QStringLiteral("K")).asString(), QStringLiteral("2016-02-03"));
    // The views still answer, and a deleted invoice's key is not given again.
    q.setSql(QStringLiteral("SELECT count(*) AS n FROM Zestawienie_Faktur"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("n")).asInteger(), 2);
    q.setSql(QStringLiteral("SELECT Stan FROM Stan_Magazynu"));
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    q.setSql(QStringLiteral("INSERT INTO Faktury (Numer_faktury) VALUES ('nowa')"));
    q.exec();
    q.setSql(QStringLiteral("SELECT max(ID_Faktury) AS id FROM Faktury"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("id")).asInteger(), 4);
    q.setSql(QStringLiteral("DELETE FROM Faktury WHERE ID_Faktury = 4"));
    q.exec();

    // An upgraded file and a new one have the same schema.
    Database fresh;
    fresh.create(dir.filePath(QStringLiteral("nowa.mdb")));
    EXPECT_EQ(schemaOf(db), schemaOf(fresh));

    // Opening it again changes nothing.
    db.close();
    const QByteArray before = digest(path);
    db.open(path);
    db.close();
    EXPECT_EQ(digest(path), before);
}

TEST(SchemaVersion, AFileOfVersion3KeepsItsBookAndInvoicesAndGetsEmptyNewColumns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BazaTLQZ.mdb"));
    const QString ksiega = QStringLiteral(
        "SELECT ID_Ksiegi, Data, Numer, Nazwa, Adres, Opis, Przychod_wartosc, Przychod_pozostale, "
        "Przychod_razem, Zakup, Koszty, Wynagrodzenia, Pozostale, Razem_wydatki FROM Ksiega_podatkowa "
        "ORDER BY ID_Ksiegi");
    const QString faktury = QStringLiteral("SELECT * FROM Faktury ORDER BY ID_Faktury");
    QStringList przedKsiega, przedFaktury;
    {
        Database old;
        old.create(path, 3);
        old.execScript(QStringLiteral(
            "UPDATE Firma SET Nazwa = 'Firma', NIP = '5260250274';"
            "INSERT INTO Faktury (Numer_faktury, Data_sprzedazy, Kup_NIP, Rodzaj_faktury) "
            "VALUES ('FV/1/2025', '2025-03-04', '6761013717', 'FS');"
            "INSERT INTO Ksiega_podatkowa (Data, Numer, Nazwa, Adres, Opis, Przychod_wartosc, "
            "Przychod_pozostale, Przychod_razem, Zakup, Koszty, Wynagrodzenia, Pozostale, Razem_wydatki) "
            "VALUES ('2025-03-04', 'FV/1/2025', 'Kawiarnia O''Hara', 'Kraków', 'Sprzedaż towarów i usług', "
            "1000.1, 2, 1002.1, 3, 4, 5, 6, 15);"
            "INSERT INTO Ksiega_podatkowa (Data, Numer, Nazwa, Adres, Opis, Razem_wydatki) "
            "VALUES ('2025-03-05', 'FZ/9', 'Hurtownia', 'Łódź', 'Koszty inne', 99.99);"));
        przedKsiega = wiersze(old, ksiega);
        przedFaktury = wiersze(old, faktury);
    }
    ASSERT_EQ(storedVersion(path), 3);
    ASSERT_EQ(przedKsiega.size(), 2);

    Database db;
    db.open(path);
    EXPECT_EQ(storedVersion(path), Schema::currentVersion());
    EXPECT_EQ(wiersze(db, ksiega), przedKsiega);
    // Every earlier column of an invoice is kept; the KSeF number comes after them, empty,
    // then the totals of an invoice without lines, 0, the method (from net) with an empty
    // exemption basis, then the FA(3) facts: no paid date, no payment form, the markers 0,
    // no billing period, a buyer not marked, no warning, no partial payments, and the receipt date,
    // which a sale has none of; then a plain invoice's kind, "VAT", without the facts of a
    // correction or an advance; then the parties in Poland, each with a NIP.
    QStringList poFakturach = wiersze(db, faktury);
    ASSERT_EQ(poFakturach.size(), 1);
    EXPECT_EQ(poFakturach.constFirst(),
              przedFaktury.constFirst() + QStringLiteral("||0|0|0|netto||") + QStringLiteral("|||0|0|0|||0||") + QStringLiteral("|")
                  + QStringLiteral("|VAT||||||") + QStringLiteral("|PL|NIP|PL|NIP")
                  // The currency, rate, table and table date: none.
                  + QStringLiteral("||||"));
    Query q(&db);
    q.setSql(QStringLiteral("SELECT count(*) AS n FROM Ksiega_podatkowa WHERE Numer_KSeF IS NULL AND NIP IS NULL "
                            "AND Opis_BR IS NULL AND Wartosc_BR IS NULL AND Uwagi IS NULL"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("n")).asInteger(), 2);
    q.setSql(QStringLiteral("SELECT * FROM Firma"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("Nazwa")).asString(), QStringLiteral("Firma"));
    EXPECT_TRUE(q.field(QStringLiteral("Kod_urzedu_skarbowego")).isNull());
    EXPECT_TRUE(q.field(QStringLiteral("Data_urodzenia")).isNull());
    EXPECT_EQ(q.field(QStringLiteral("Spis_z_natury_poczatek")).asFloat(), 0.0);
    EXPECT_EQ(q.field(QStringLiteral("Spis_z_natury_koniec")).asFloat(), 0.0);
    // The view of invoices gives the number; the new columns keep their limits.
    q.setSql(QStringLiteral("SELECT Numer_KSeF FROM Zestawienie_Faktur"));
    q.open();
    EXPECT_TRUE(q.field(QStringLiteral("Numer_KSeF")).isNull());
    q.setSql(QStringLiteral("UPDATE Ksiega_podatkowa SET Uwagi = ? WHERE ID_Ksiegi = 1"));
    q.bind(QString(101, QLatin1Char('u')));
    try {
        q.exec();
        ADD_FAILURE() << "a note of 101 characters was stored";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Uwagi"))) << e.message().toStdString();
    }
    // An upgraded file and a new one have the same schema.
    Database fresh;
    fresh.create(dir.filePath(QStringLiteral("nowa.mdb")));
    EXPECT_EQ(schemaOf(db), schemaOf(fresh));
}

// A file of version 4 holds amounts as the program computed them in doubles: lines of the
// goods picker unrounded (39,645 of tax), values with binary tails (0,1 + 0,2). The upgrade
// converts each to the decimal its 15-digit text reads and gives every saved invoice its
// figures per rate and its totals by the VAT act's rule, worked by hand below; nothing
// else of an invoice changes.
TEST(SchemaVersion, AFileOfVersion4GetsEachInvoicesFiguresPerRate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BazaTLQZ.mdb"));
    const QString faktury = QStringLiteral("SELECT ID_Faktury, Numer_faktury, Slowanie, Kup_Nazwa FROM Faktury "
                                           "ORDER BY ID_Faktury");
    QStringList przed;
    {
        Database old;
        old.create(path, 4);
        Query q(&old);
        for (const char *numer : {"FS/1", "FZ/2", "FS/3"}) {
            q.setSql(QStringLiteral("INSERT INTO Faktury (Numer_faktury, Data_sprzedazy, Rodzaj_faktury, "
                                    "Slowanie, Kup_Nazwa) VALUES (?, '2026-03-02', ?, ?, 'Kupiec')"));
            q.bind(QString::fromUtf8(numer)).bind(QString::fromUtf8(numer).left(2));
            q.bind(QStringLiteral("tysiąc pięćset pięćdziesiąt sześć zł trzydzieści dziewięć gr"));
            q.exec();
        }
        struct L { int id; double cena; int ilosc; double netto, vat, brutto; int stawka; };
        const L linie[] = {
            // The review's invoice, as the goods picker stored it.
            {1, 220.25, 6, 1321.5, 39.645, 1361.145, 3},
            {1, 130.45, 1, 130.45, 6.5225, 136.9725, 5},
            {1, 9.25, 6, 55.5, 2.775, 58.275, 5},
            // A purchase whose net came with a binary tail, and a half grosz.
            {2, 0.1 + 0.2, 1, 0.1 + 0.2, 0.069, 0.369, 23},
            {2, 2.5, 1, 2.5, 2.5 * 23 / 100, 2.5 + 2.5 * 23 / 100, 23},
            // The temporary invoice's line belongs to no invoice.
            {0, 5, 1, 5, 1.15, 6.15, 23},
        };
        for (const L &l : linie) {
            q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Cena_jednostkowa, Ilosc, "
                                    "Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT) VALUES (?, 'x', ?, ?, ?, ?, ?, ?)"));
            q.bind(l.id).bind(l.cena).bind(l.ilosc).bind(l.netto).bind(l.vat).bind(l.brutto).bind(l.stawka);
            q.exec();
        }
        przed = wiersze(old, faktury);
    }
    ASSERT_EQ(storedVersion(path), 4);

    Database db;
    db.open(path);
    EXPECT_EQ(storedVersion(path), Schema::currentVersion());
    EXPECT_EQ(wiersze(db, faktury), przed) << "headers and words stay as they were";
    // 1: 3 %: 1 321,50, tax 39,645 → 39,65; 5 %: 130,45 + 55,50 = 185,95, tax 9,2975 → 9,30;
    // totals 1 507,45, 48,95, 1 556,40. 2: 23 %: 0,30 + 2,50 = 2,80, tax 0,644 → 0,64,
    // gross 3,44. 3: no lines, totals 0, no rows.
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT ID_Faktury, Stawka, printf('%.2f', Netto), printf('%.2f', VAT), "
                                         "printf('%.2f', Brutto) FROM Faktury_Stawki ORDER BY ID_Faktury, "
                                         "CAST(Stawka AS INTEGER) DESC")),
              QStringList({"1|5|185.95|9.30|195.25", "1|3|1321.50|39.65|1361.15", "2|23|2.80|0.64|3.44"}));
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT printf('%.2f %.2f %.2f', Razem_netto, Razem_VAT, Razem_brutto) "
                                         "FROM Faktury ORDER BY ID_Faktury")),
              QStringList({"1507.45 48.95 1556.40", "2.80 0.64 3.44", "0.00 0.00 0.00"}));
    // The stored figures are exact decimals: their general text is what is shown.
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Razem_brutto = 1556.4 AND Razem_VAT = 48.95 FROM Faktury "
                                         "WHERE ID_Faktury = 1")),
              QStringList({"1"}));
    // Lines keep their values, each as its 15-digit text reads (0,1 + 0,2 is 0,3 now).
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Wartosc_Netto = 0.3, Cena_jednostkowa = 0.3, Wartosc_VAT FROM "
                                         "Faktury_Detale WHERE ID_Faktury = 2 ORDER BY ID_Detalu LIMIT 1")),
              QStringList({"1|1|0,069"}));
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Wartosc_VAT FROM Faktury_Detale WHERE ID_Faktury = 1 "
                                         "ORDER BY ID_Detalu LIMIT 1")),
              QStringList({"39,645"}));
    // The invoice view gives the totals to the templates.
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT DISTINCT Razem_brutto FROM Zestawienie_Faktur WHERE ID_Faktury = 1")),
              QStringList({"1556,4"}));
    // An upgraded file and a new one have the same schema.
    Database fresh;
    fresh.create(dir.filePath(QStringLiteral("nowa.mdb")));
    EXPECT_EQ(schemaOf(db), schemaOf(fresh));
}

// Version 8: a unique index refuses a second purchase of one seller and number. The
// duplicates an earlier version let in stay (the user deletes them); a new one is refused.
TEST(SchemaVersion, AFileOfVersion4KeepsItsDuplicatePurchasesAndRefusesNewOnes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BazaTLQZ.mdb"));
    const QString wstaw = QStringLiteral("INSERT INTO Faktury (Numer_faktury, Sprz_NIP, Rodzaj_faktury) "
                                         "VALUES ('%1', '%2', '%3')");
    {
        Database db;
        db.create(path, 4);
        for (const char *nip : {"1111111111", "1111111111", "1111111111", "2222222222"})
            db.execScript(wstaw.arg(QStringLiteral("FZ/1"), QLatin1String(nip), QStringLiteral("FZ")));
        db.execScript(wstaw.arg(QStringLiteral("FZ/1"), QStringLiteral("1111111111"), QStringLiteral("FS")));
    }
    ASSERT_EQ(storedVersion(path), 4);
    Database db;
    db.open(path);
    EXPECT_EQ(storedVersion(path), Schema::currentVersion());
    Query q(&db);
    q.setSql(QStringLiteral("SELECT count(*) FROM Faktury"));
    q.open();
    EXPECT_EQ(q.value(0, 0).toInt(), 5);
    EXPECT_THROW(db.execScript(wstaw.arg(QStringLiteral("FZ/1"), QStringLiteral("1111111111"), QStringLiteral("FZ"))),
                 DbError);
    EXPECT_THROW(db.execScript(wstaw.arg(QStringLiteral("FZ/1"), QStringLiteral("2222222222"), QStringLiteral("FZ"))),
                 DbError);
    EXPECT_NO_THROW(db.execScript(wstaw.arg(QStringLiteral("FZ/2"), QStringLiteral("1111111111"), QStringLiteral("FZ"))));
    // Deleting a kept duplicate frees nothing for a third copy.
    db.execScript(QStringLiteral("DELETE FROM Faktury WHERE ID_Faktury = 3"));
    EXPECT_THROW(db.execScript(wstaw.arg(QStringLiteral("FZ/1"), QStringLiteral("1111111111"), QStringLiteral("FZ"))),
                 DbError);
}

TEST(SchemaVersion, NewerOrForeignFilesAreRefusedUntouched)
{
    QTemporaryDir dir;
    const QString newer = dir.filePath(QStringLiteral("nowsza.mdb"));
    {
        Database db;
        db.create(newer);
        db.execScript(QStringLiteral("PRAGMA user_version = %1").arg(Schema::currentVersion() + 1));
    }
    const QString foreign = dir.filePath(QStringLiteral("obca.mdb"));
    {
        sqlite3 *raw = nullptr;
        sqlite3_open(foreign.toUtf8().constData(), &raw);
        sqlite3_exec(raw, "CREATE TABLE Notatki (Tekst TEXT); INSERT INTO Notatki VALUES ('x')",
                     nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    struct Case
    {
        QString path;
        QString message;
    };
    const Case cases[] = {
        {newer, QStringLiteral("zapisała nowsza wersja programu (wersja bazy %1, ten program zna "
                               "wersje do %2)")
                    .arg(Schema::currentVersion() + 1)
                    .arg(Schema::currentVersion())},
        {foreign, QStringLiteral("nie zawiera bazy danych programu")},
    };
    for (const Case &c : cases) {
        const QByteArray before = digest(c.path);
        Database db;
        try {
            db.open(c.path);
            ADD_FAILURE() << "opened " << c.path.toStdString();
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(c.path)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.message)) << e.message().toStdString();
        }
        EXPECT_FALSE(db.isOpen());
        EXPECT_EQ(digest(c.path), before) << c.path.toStdString();
    }
}

// The contractor picker's seller's last place of issue is one step through an index, in
// a file of version 4 opened (and so upgraded) and in a new one, not a read of every
// invoice and a sort.
TEST(SchemaVersion, TheSellersLastPlaceOfIssueIsReadThroughAnIndex)
{
    QTemporaryDir dir;
    for (const int wersja : {4, 0}) {
        SCOPED_TRACE(wersja);
        const QString path = dir.filePath(QStringLiteral("BazaTLQZ%1.mdb").arg(wersja));
        {
            Database file;
            file.create(path, wersja);
        }
        Database db;
        db.open(path);
        ASSERT_EQ(Schema::version(db), Schema::currentVersion());
        Query q(&db);
        // The contractor picker's statement: the seller by the key of the tax number.
        q.setSql(QStringLiteral("EXPLAIN QUERY PLAN SELECT Miejsce_wystawienia FROM Faktury WHERE "
                                "klucz_nip(Sprz_NIP) = ? ORDER BY Data_wystawienia DESC, ID_Faktury DESC LIMIT 1"));
        q.bind(QStringLiteral("5260250274"));
        q.open();
        QString plan;
        for (int r = 0; r < q.recordCount(); ++r)
            plan += Field::text(q.value(r, QStringLiteral("detail"))) + QLatin1Char('\n');
        EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX Faktury_Sprz_NIP"))) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
    }
}

} // namespace

namespace {

// Version 5: the company's one undated pair of stocktaking values becomes two dated records
// of the book's latest year; a pair of zeros none; a book without entries takes this year.
TEST(SchemaVersion, TheStocktakingsOfTheCompanyBecomeDatedRecords)
{
    struct Przypadek
    {
        const char *nazwa;
        QString przed;        // statements on a file of version 4
        QStringList spisy;    // the records after the upgrade: date, kind, value
    };
    const QString rok = QDate::currentDate().toString(QStringLiteral("yyyy"));
    const QList<Przypadek> przypadki = {
        {"a pair and a book of 2024-2025",
         QStringLiteral("UPDATE Firma SET Spis_z_natury_poczatek = 1000.5, Spis_z_natury_koniec = 1500;"
                        "INSERT INTO Ksiega_podatkowa (Data, Numer) VALUES ('2024-06-01', 'A'), ('2025-02-01', 'B')"),
         {QStringLiteral("2025-01-01|na początek roku|1000.5"), QStringLiteral("2025-12-31|na koniec roku|1500.0")}},
        {"only the closing value", QStringLiteral("UPDATE Firma SET Spis_z_natury_koniec = 20;"
                                                  "INSERT INTO Ksiega_podatkowa (Data, Numer) VALUES ('2023-05-05', 'A')"),
         {QStringLiteral("2023-12-31|na koniec roku|20.0")}},
        {"zeros", QStringLiteral("INSERT INTO Ksiega_podatkowa (Data, Numer) VALUES ('2023-05-05', 'A')"), {}},
        {"no entries", QStringLiteral("UPDATE Firma SET Spis_z_natury_poczatek = 7"),
         {rok + QStringLiteral("-01-01|na początek roku|7.0")}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("BazaTLQZ.mdb"));
        {
            Database old;
            old.create(path, 4);
            old.execScript(p.przed);
        }
        Database db;
        db.open(path);
        EXPECT_EQ(storedVersion(path), Schema::currentVersion());
        Query q(&db);
        q.setSql(QStringLiteral("SELECT Data || '|' || Rodzaj || '|' || Wartosc FROM Spisy_z_natury ORDER BY Data"));
        q.open();
        QStringList spisy;
        for (int r = 0; r < q.recordCount(); ++r)
            spisy << Field::text(q.value(r, 0));
        EXPECT_EQ(spisy, p.spisy);
    }
}

} // namespace

namespace {

// The rate codes' step: a file of the version before it keeps every value and figure; its
// whole-percent rates become codes, 0 becoming "0 KR" (0 % at home, the only zero rate the
// program had), in the lines, the goods, the settings' list and the stored figures; a
// quantity takes decimals and values above 32 767; every invoice is computed from net.
TEST(SchemaVersion, RatesBecomeCodesAndEveryFigureStays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BazaTLQZ.mdb"));
    const int przed = wersjaBez(QStringLiteral("Faktury"), QStringLiteral("Metoda")); // before the rate codes
    const QString faktury = QStringLiteral("SELECT ID_Faktury, Numer_faktury, Slowanie, Razem_netto, Razem_VAT, "
                                           "Razem_brutto FROM Faktury ORDER BY ID_Faktury");
    const QString linie = QStringLiteral("SELECT ID_Detalu, ID_Faktury, Towar, Cena_jednostkowa, Ilosc, Wartosc_Netto, "
                                         "Wartosc_VAT, Wartosc_Brutto FROM Faktury_Detale ORDER BY ID_Detalu");
    const QString stawki = QStringLiteral("SELECT ID_Faktury, Netto, VAT, Brutto FROM Faktury_Stawki "
                                          "ORDER BY ID_Faktury, Netto");
    QStringList fakturyPrzed, liniePrzed, stawkiPrzed;
    {
        Database old;
        old.create(path, przed);
        old.execScript(QStringLiteral(
            "INSERT INTO Stawki (Stawka) VALUES (7);"
            "INSERT INTO Towary (Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto) VALUES ('Eksport', 'Towar', 'szt.', 0, 10), "
            "('Śruba', 'Towar', 'szt.', 23, 4.15);"
            "INSERT INTO Faktury (Numer_faktury, Rodzaj_faktury, Slowanie, Razem_netto, Razem_VAT, Razem_brutto) "
            "VALUES ('FS/1', 'FS', 'słownie', 130, 23, 153);"
            "INSERT INTO Faktury_Detale (ID_Faktury, Towar, Cena_jednostkowa, Ilosc, Wartosc_Netto, Wartosc_VAT, "
            "Wartosc_Brutto, VAT) VALUES (1, 'Śruba', 10, 10, 100, 23, 123, 23), (1, 'Eksport', 10, 3, 30, 0, 30, 0);"
            "INSERT INTO Faktury_Stawki (ID_Faktury, Stawka, Netto, VAT, Brutto) VALUES (1, '23', 100, 23, 123), "
            "(1, '0', 30, 0, 30);"));
        fakturyPrzed = wiersze(old, faktury);
        liniePrzed = wiersze(old, linie);
        stawkiPrzed = wiersze(old, stawki);
    }
    Database db;
    db.open(path);
    EXPECT_EQ(storedVersion(path), Schema::currentVersion());
    EXPECT_EQ(wiersze(db, faktury), fakturyPrzed);
    EXPECT_EQ(wiersze(db, linie), liniePrzed);
    EXPECT_EQ(wiersze(db, stawki), stawkiPrzed);
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT VAT FROM Faktury_Detale ORDER BY ID_Detalu")),
              QStringList({"23", "0 KR"}));
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Stawka FROM Faktury_Stawki ORDER BY Netto DESC")),
              QStringList({"23", "0 KR"}));
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Stawka_VAT FROM Towary ORDER BY ID_Towaru")), QStringList({"0 KR", "23"}));
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Stawka FROM Stawki ORDER BY rowid")),
              QStringList({"0 KR", "5", "8", "23", "7"}));
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Metoda, Stawka_domyslna FROM Faktury, Firma")),
              QStringList({"netto|23"}));
    // The invoice view prints the codes.
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Stawka_VAT FROM Zestawienie_Faktur ORDER BY Towar")),
              QStringList({"0% KR", "23%"}));
    // Quantities with decimals and above the old limit, a line without one, codes as text.
    db.execScript(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Ilosc, VAT) VALUES "
                                 "(1, 'Olej', 288.52, '23'), (1, 'Energia', 40000, 'zw'), (1, 'Opłata', NULL, 'np I')"));
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Ilosc FROM Faktury_Detale WHERE ID_Detalu > 2 ORDER BY ID_Detalu")),
              QStringList({"288,52", "40000", ""}));
    // An upgraded file and a new one have the same schema.
    Database fresh;
    fresh.create(dir.filePath(QStringLiteral("nowa.mdb")));
    EXPECT_EQ(schemaOf(db), schemaOf(fresh));
}

} // namespace

namespace {

// The FA(3) facts' step: texts take the FA(3) lengths in place (no row copied, the keys and
// rows as they were), the new columns are empty or 0, a too long text is still refused
// naming its new limit, and the received files go with their invoice.
TEST(SchemaVersion, TheFa3FactsLengthenTextsInPlaceAndAddEmptyColumns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fakty.db"));
    const int przed = wersjaBez(QStringLiteral("Faktury"), QStringLiteral("Nabywca_bez_ID")); // before the FA(3) facts
    QStringList przedFaktury;
    {
        Database old;
        old.create(path, przed);
        old.execScript(QStringLiteral(
            "INSERT INTO Faktury (ID_Faktury, Numer_faktury, Rodzaj_faktury) VALUES (7, 'FV/1/2026', 'FS');"
            "INSERT INTO Faktury_Detale (ID_Faktury, Towar, Ilosc, VAT) VALUES (7, 'Śruba', 2, 23);"
            "INSERT INTO Towary (Nazwa, Stawka_VAT) VALUES ('Śruba', 23)"));
        przedFaktury = wiersze(old, QStringLiteral("SELECT rowid, Numer_faktury, Rodzaj_faktury FROM Faktury"));
        // Before the step a number of 21 characters does not fit.
        EXPECT_THROW(old.execScript(QStringLiteral("UPDATE Faktury SET Numer_faktury = '%1'").arg(QString(21, QLatin1Char('N')))),
                     Error);
    }
    Database db;
    db.open(path);
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT rowid, Numer_faktury, Rodzaj_faktury FROM Faktury")), przedFaktury);
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT coalesce(Data_zaplaty, 'brak'), coalesce(Forma_platnosci, 'brak'), MPP, "
                                         "Metoda_kasowa, Samofakturowanie, Nabywca_bez_ID FROM Faktury")),
              QStringList{QStringLiteral("brak|brak|0|0|0|0")});
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT coalesce(Rabat, 'brak'), coalesce(GTU, 'brak'), Zalacznik_15 FROM Faktury_Detale")),
              QStringList{QStringLiteral("brak|brak|0")});
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Zalacznik_15, Metoda_kasowa FROM Towary, Firma")), QStringList{QStringLiteral("0|0")});
    EXPECT_EQ(wiersze(db, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});

    // 256 characters fit, 257 are refused naming the limit.
    db.execScript(QStringLiteral("UPDATE Faktury SET Numer_faktury = '%1'").arg(QString(256, QLatin1Char('N'))));
    try {
        db.execScript(QStringLiteral("UPDATE Faktury SET Numer_faktury = '%1'").arg(QString(257, QLatin1Char('N'))));
        ADD_FAILURE() << "257 characters stored";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Tekst w polu \"Numer_faktury\" jest za długi: pole mieści najwyżej 256 znaków.")))
            << e.message().toStdString();
    }
    db.execScript(QStringLiteral("UPDATE Faktury_Detale SET Towar = '%1'").arg(QString(512, QLatin1Char('T'))));
    EXPECT_THROW(db.execScript(QStringLiteral("UPDATE Faktury SET MPP = 2")), Error);

    // A received file goes with its invoice.
    db.execScript(QStringLiteral("INSERT INTO Pliki_otrzymane (ID_Faktury, Zaimportowano, SHA256, Plik) "
                                 "VALUES (7, '2026-03-01T10:00:00Z', '%1', x'3C61')").arg(QString(64, QLatin1Char('0'))));
    db.execScript(QStringLiteral("DELETE FROM Faktury WHERE ID_Faktury = 7"));
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT count(*) FROM Pliki_otrzymane")), QStringList{QStringLiteral("0")});
}

} // namespace

namespace {

// A purchase stored before receipt dates were kept was received, as far as anyone knows,
// on its issue date; a sale has no receipt date. The month's JPK_V7M files start empty.
TEST(SchemaVersion, PurchasesOfTheVersionBeforeReceiptDatesAreReceivedOnTheirIssueDate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BazaTLQZ.mdb"));
    const int przed = wersjaBez(QStringLiteral("Faktury"), QStringLiteral("Data_wplywu"));
    {
        Database db;
        db.create(path, przed);
        db.execScript(QStringLiteral(
            "INSERT INTO Faktury (Numer_faktury, Data_wystawienia, Data_sprzedazy, Sprz_NIP, Rodzaj_faktury) VALUES "
            "('Z/1', '2026-12-30', '2026-12-28', '1111111111', 'FZ'), "
            "('S/1', '2026-12-30', '2026-12-30', '', 'FS')"));
    }
    ASSERT_EQ(storedVersion(path), przed);
    Database db;
    db.open(path);
    EXPECT_EQ(storedVersion(path), Schema::currentVersion());
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Numer_faktury, Data_wplywu FROM Faktury ORDER BY Numer_faktury")),
              (QStringList{QStringLiteral("S/1|"), QStringLiteral("Z/1|2026-12-30")}));
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT count(*) FROM Pliki_JPK_V7M")), QStringList{QStringLiteral("0")});
    // A receipt date is a real day.
    EXPECT_THROW(db.execScript(QStringLiteral("UPDATE Faktury SET Data_wplywu = '2026-02-30'")), DbError);
}

// Stored contractors and invoices get their parties' countries and kinds of identifier from
// the numbers they hold: another member state's prefix makes an EU VAT number of that
// country, any other number a Polish NIP; no number is none for a contractor and a
// purchase's seller, and for a buyer only when the invoice says it has no identifier.
TEST(SchemaVersion, PartiesGetTheirCountryAndKindOfIdentifierFromTheirNumbers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zagranica.db"));
    const int przed = wersjaBez(QStringLiteral("Kontraheci"), QStringLiteral("Kraj"));
    {
        Database db;
        db.create(path, przed);
        db.execScript(QStringLiteral(
            "INSERT INTO Kontraheci (Nazwa, NIP) VALUES ('Krajowa', '526-025-02-74'), ('Kunde', 'de 123456789'), "
            "('Grecka', 'EL123456789'), ('Osoba', ''), ('Bez', NULL), ('Z PL', 'PL5260250274');\n"
            "INSERT INTO Faktury (Numer_faktury, Kup_NIP, Sprz_NIP, Rodzaj_faktury, Nabywca_bez_ID) VALUES "
            "('S/1', 'DE123456789', '5260250274', 'FS', 0), ('S/2', '', '5260250274', 'FS', 1), "
            "('S/3', '', '5260250274', 'FS', 0), ('Z/1', '5260250274', 'ATU12345678', 'FZ', 0), "
            "('Z/2', '5260250274', '', 'FZ', 0)"));
    }
    ASSERT_EQ(storedVersion(path), przed);
    Database db;
    db.open(path);
    EXPECT_EQ(storedVersion(path), Schema::currentVersion());
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Nazwa, Kraj, Rodzaj_identyfikatora FROM Kontraheci ORDER BY ID_Kontrahenta")),
              (QStringList{QStringLiteral("Krajowa|PL|NIP"), QStringLiteral("Kunde|DE|UE"), QStringLiteral("Grecka|GR|UE"),
                           QStringLiteral("Osoba|PL|BRAK"), QStringLiteral("Bez|PL|BRAK"), QStringLiteral("Z PL|PL|NIP")}));
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Numer_faktury, Kup_Kraj, Kup_Rodzaj_identyfikatora, Nabywca_bez_ID, "
                                         "Sprz_Kraj, Sprz_Rodzaj_identyfikatora FROM Faktury ORDER BY Numer_faktury")),
              (QStringList{QStringLiteral("S/1|DE|UE|0|PL|NIP"), QStringLiteral("S/2|PL|BRAK|1|PL|NIP"),
                           QStringLiteral("S/3|PL|NIP|0|PL|NIP"), QStringLiteral("Z/1|PL|NIP|0|AT|UE"),
                           QStringLiteral("Z/2|PL|NIP|0|PL|BRAK")}));
    // A new contractor is Polish with a NIP until said otherwise; a kind is one of the four.
    db.execScript(QStringLiteral("INSERT INTO Kontraheci (Nazwa, NIP) VALUES ('Nowy', '5260250274')"));
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Kraj, Rodzaj_identyfikatora FROM Kontraheci WHERE Nazwa = 'Nowy'")),
              QStringList{QStringLiteral("PL|NIP")});
    EXPECT_THROW(db.execScript(QStringLiteral("UPDATE Kontraheci SET Rodzaj_identyfikatora = 'VAT'")), DbError);
    EXPECT_THROW(db.execScript(QStringLiteral("UPDATE Faktury SET Kup_Kraj = 'Niemcy'")), DbError);
}

} // namespace

namespace {

// The step of the invoice kinds: every stored invoice is a plain one, corrections get their
// own series, and what ties a correction or a final invoice to others goes with it.
TEST(SchemaVersion, StoredInvoicesArePlainAndLinksGoWithTheirInvoice)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BazaTLQZ.mdb"));
    {
        Database db;
        db.create(path, 13);
        db.execScript(QStringLiteral(
            "INSERT INTO Faktury (ID_Faktury, Numer_faktury, Data_wystawienia, Rodzaj_faktury) VALUES "
            "(1, 'FV/001/11/2026', '2026-11-03', 'FS'), (2, 'FV/002/11/2026', '2026-11-04', 'FS')"));
    }
    Database db;
    db.open(path);
    ASSERT_EQ(storedVersion(path), Schema::currentVersion());
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Typ_faktury FROM Faktury ORDER BY ID_Faktury")),
              (QStringList{QStringLiteral("VAT"), QStringLiteral("VAT")}));
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Format_Numeru_Korekty, Ostatni_Numer_Korekty FROM Firma")),
              QStringList{QStringLiteral("KOR/[NNN]/[MM]/[RRRR]|0")});
    EXPECT_THROW(db.execScript(QStringLiteral("UPDATE Faktury SET Typ_faktury = 'KORR' WHERE ID_Faktury = 1")), DbError);
    EXPECT_THROW(db.execScript(QStringLiteral("UPDATE Faktury SET Typ_korekty = 4 WHERE ID_Faktury = 1")), DbError);
    // Invoice 2 corrects invoice 1 and settles it as an advance; its lines before the correction
    // and an order line are kept with it.
    db.execScript(QStringLiteral(
        "UPDATE Faktury SET Typ_faktury = 'KOR', Przyczyna_korekty = 'Zwrot towaru', Typ_korekty = 2 "
        "WHERE ID_Faktury = 2;\n"
        "INSERT INTO Faktury_korygowane (ID_Faktury, ID_korygowanej, Numer, Data_wystawienia) "
        "VALUES (2, 1, 'FV/001/11/2026', '2026-11-03');\n"
        "INSERT INTO Faktury_zaliczkowe (ID_Faktury, ID_zaliczkowej, Numer, Kwota) VALUES (2, 1, 'FV/001/11/2026', 123);\n"
        "INSERT INTO Faktury_Detale_Przed (ID_Faktury, Towar, Ilosc, VAT) VALUES (2, 'Krzesło', 2.5, '23');\n"
        "INSERT INTO Zamowienia_Detale (ID_Faktury, Towar, Ilosc, VAT, Stan_przed) VALUES (2, 'Stół', 1, '23', 1)"));
    // An advance invoice is named by a number or a KSeF number; a corrected one has its date.
    EXPECT_THROW(db.execScript(QStringLiteral("INSERT INTO Faktury_zaliczkowe (ID_Faktury) VALUES (2)")), DbError);
    EXPECT_THROW(db.execScript(QStringLiteral("INSERT INTO Faktury_korygowane (ID_Faktury, Numer) VALUES (2, 'X')")),
                 DbError);
    // The corrected invoice deleted: the correction keeps its number and date, not the key.
    db.execScript(QStringLiteral("DELETE FROM Faktury WHERE ID_Faktury = 1"));
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT coalesce(ID_korygowanej, '-'), Numer FROM Faktury_korygowane")),
              QStringList{QStringLiteral("-|FV/001/11/2026")});
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT coalesce(ID_zaliczkowej, '-'), Kwota FROM Faktury_zaliczkowe")),
              QStringList{QStringLiteral("-|123")});
    // The correction deleted: all of it goes.
    db.execScript(QStringLiteral("DELETE FROM Faktury WHERE ID_Faktury = 2"));
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT (SELECT count(*) FROM Faktury_korygowane) || (SELECT count(*) FROM "
                                         "Faktury_zaliczkowe) || (SELECT count(*) FROM Faktury_Detale_Przed) || "
                                         "(SELECT count(*) FROM Zamowienia_Detale)")),
              QStringList{QStringLiteral("0000")});
}

} // namespace

namespace {

// The currency step: a file of the version before it keeps its invoices, per-rate figures and
// book entries, all in złote (no currency, no rate, no złoty columns filled); a rate is
// stored as its exact text with a decimal point, nothing else.
TEST(SchemaVersion, InvoicesOfTheVersionBeforeCurrenciesStayInZlote)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BazaTLQZ.mdb"));
    const int przed = wersjaBez(QStringLiteral("Faktury"), QStringLiteral("Waluta"));
    {
        Database db;
        db.create(path, przed);
        db.execScript(QStringLiteral(
            "INSERT INTO Faktury (ID_Faktury, Numer_faktury, Data_wystawienia, Data_sprzedazy, Rodzaj_faktury, "
            "Razem_netto, Razem_VAT, Razem_brutto) VALUES (7, 'S/7', '2026-01-12', '2026-01-12', 'FS', 100, 23, 123);\n"
            "INSERT INTO Faktury_Stawki (ID_Faktury, Stawka, Netto, VAT, Brutto) VALUES (7, '23', 100, 23, 123);\n"
            "INSERT INTO Ksiega_podatkowa (Data, Numer, Nazwa, Adres, Opis, Przychod_wartosc, Przychod_razem) "
            "VALUES ('2026-01-12', 'S/7', 'Nabywca', 'Adres', 'Sprzedaż', 100, 100)"));
    }
    ASSERT_EQ(storedVersion(path), przed);
    Database db;
    db.open(path);
    EXPECT_EQ(storedVersion(path), Schema::currentVersion());
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Numer_faktury, Razem_brutto, Waluta, Kurs, Tabela_kursu, Data_kursu "
                                         "FROM Faktury")),
              QStringList{QStringLiteral("S/7|123||||")});
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Stawka, Netto, VAT, Netto_PLN, VAT_PLN FROM Faktury_Stawki")),
              QStringList{QStringLiteral("23|100|23||")});
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Numer, Przychod_razem, Waluta, Kwota_waluty, Kurs FROM Ksiega_podatkowa")),
              QStringList{QStringLiteral("S/7|100|||")});
    db.execScript(QStringLiteral("UPDATE Faktury SET Waluta = 'EUR', Kurs = '4.2512', Data_kursu = '2026-01-09'"));
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT Kurs, typeof(Kurs) FROM Faktury")), QStringList{QStringLiteral("4.2512|text")});
    EXPECT_THROW(db.execScript(QStringLiteral("UPDATE Faktury SET Kurs = '4,2512'")), DbError);
    EXPECT_THROW(db.execScript(QStringLiteral("UPDATE Faktury SET Data_kursu = '2026-02-30'")), DbError);
    EXPECT_THROW(db.execScript(QStringLiteral("UPDATE Faktury SET Waluta = 'EURO'")), DbError);
}

} // namespace
