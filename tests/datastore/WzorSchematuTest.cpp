// The schema a file must hold: the newest version's description compiled into the program
// is the schema a new database gets, and a file of the newest version whose schema was
// altered by hand is refused by name, untouched, as it was when the schema was made in
// memory at every opening.
#include "Database.h"
#include "Errors.h"
#include "Schema.h"
#include "WzorSchematu.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace {

QByteArray skrot(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

} // namespace

TEST(WzorSchematu, TheCompiledDescriptionIsTheSchemaOfANewDatabase)
{
    int wersja = 0;
    const std::optional<WzorSchematu::Obraz> wbudowany = WzorSchematu::zOpisu(WzorSchematu::opisWbudowany(), wersja);
    ASSERT_TRUE(wbudowany.has_value()) << "no description compiled in";
    EXPECT_EQ(wersja, Schema::currentVersion());

    // A new file of the newest version, read back from the disk as the check reads it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nowa.mdb"));
    {
        Database db;
        db.create(path);
    }
    Database db;
    db.open(path);
    const WzorSchematu::Obraz plik = WzorSchematu::odczytaj(db);
    EXPECT_TRUE(*wbudowany == plik);
    EXPECT_EQ(WzorSchematu::roznica(*wbudowany, plik), QString());
    // Columns of the first schema, of a middle step and of the search index.
    EXPECT_TRUE(wbudowany->tabele.value(QStringLiteral("Faktury")).contains(QStringLiteral("ID_Faktury INTEGER")));
    EXPECT_TRUE(wbudowany->tabele.value(QStringLiteral("Faktury")).contains(QStringLiteral("Waluta TEXT")));
    EXPECT_TRUE(wbudowany->tabele.contains(QStringLiteral("Faktury_Teksty")));
    EXPECT_TRUE(wbudowany->widoki.contains(QStringLiteral("Stan_Magazynu")));
    // The newest version's pattern is the compiled one; an older one is made in memory.
    EXPECT_TRUE(WzorSchematu::wzor(Schema::currentVersion()) == *wbudowany);
    EXPECT_TRUE(WzorSchematu::wzor(1) == WzorSchematu::zbuduj(1));
    EXPECT_FALSE(WzorSchematu::wzor(1).tabele.contains(QStringLiteral("Faktury_Teksty")));
}

TEST(WzorSchematu, ADescriptionReadsBackAndAnythingElseIsNone)
{
    WzorSchematu::Obraz o;
    o.tabele.insert(QStringLiteral("Towary"), {QStringLiteral("ID_Towaru INTEGER"), QStringLiteral("Nazwa TEXT")});
    o.tabele.insert(QStringLiteral("Pusta"), {});
    o.widoki.insert(QStringLiteral("Stan \"ż\""), {QStringLiteral("Wyliczona ")});
    int wersja = 0;
    const std::optional<WzorSchematu::Obraz> z = WzorSchematu::zOpisu(WzorSchematu::opis(o, 7), wersja);
    ASSERT_TRUE(z.has_value());
    EXPECT_EQ(wersja, 7);
    EXPECT_TRUE(*z == o);
    for (const char *zly : {"", "wersja 7", "wersja x\n", "wersja 7\nk A TEXT\n", "wersja 7\nt\n", "wersja 7\nx A\n"})
        EXPECT_FALSE(WzorSchematu::zOpisu(QByteArrayView(zly), wersja).has_value()) << zly;
}

TEST(WzorSchematu, AFileOfTheNewestVersionAlteredByHandIsRefusedUntouched)
{
    QTemporaryDir dir;
    const QString dobra = dir.filePath(QStringLiteral("dobra.mdb"));
    {
        Database db;
        db.create(dobra);
        db.execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    struct Przypadek
    {
        const char *nazwa;
        const char *sql;
        QString brak;
    };
    const Przypadek przypadki[] = {
        {"bez_kolumny.mdb", "ALTER TABLE Faktury RENAME COLUMN Waluta TO Waluta_reczna",
         QStringLiteral("brak kolumny Waluta (tabeli Faktury)")},
        {"inny_rodzaj.mdb",
         "DROP TABLE Faktury_Teksty; CREATE TABLE Faktury_Teksty (ID_Faktury INTEGER PRIMARY KEY, Numer BLOB, "
         "Sprzedajacy TEXT, Kupujacy TEXT, Numer_KSeF TEXT)",
         QStringLiteral("kolumna Numer (tabeli Faktury_Teksty) ma inny rodzaj danych")},
        {"bez_tabeli.mdb", "DROP TABLE Faktury_Teksty", QStringLiteral("brak tabeli Faktury_Teksty")},
        {"bez_widoku.mdb", "DROP VIEW Stan_Magazynu", QStringLiteral("brak widoku Stan_Magazynu")},
    };
    for (const Przypadek &p : przypadki) {
        const QString path = dir.filePath(QLatin1String(p.nazwa));
        ASSERT_TRUE(QFile::copy(dobra, path));
        sqlite3 *raw = nullptr;
        sqlite3_open(path.toUtf8().constData(), &raw);
        // The program's collation and function only as far as the engine must know them to
        // alter the schema; no row is compared.
        sqlite3_create_collation(raw, "PL", SQLITE_UTF8, nullptr,
                                 [](void *, int n1, const void *a, int n2, const void *b) {
                                     const int c = std::memcmp(a, b, size_t(std::min(n1, n2)));
                                     return c != 0 ? c : n1 - n2;
                                 });
        sqlite3_create_function(raw, "tekst_szukania", 1, SQLITE_UTF8, nullptr,
                                [](sqlite3_context *ctx, int, sqlite3_value **) { sqlite3_result_null(ctx); },
                                nullptr, nullptr);
        sqlite3_exec(raw, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
        char *blad = nullptr;
        ASSERT_EQ(sqlite3_exec(raw, p.sql, nullptr, nullptr, &blad), SQLITE_OK) << p.nazwa << ": " << blad;
        sqlite3_close(raw);
        const QByteArray przed = skrot(path);
        const QString oczekiwany = QStringLiteral("Plik \"%1\" nie jest bazą danych programu Talvena (wersja bazy "
                                                  "%2): %3.")
                                       .arg(path)
                                       .arg(Schema::currentVersion())
                                       .arg(p.brak);
        Database db;
        try {
            db.open(path);
            ADD_FAILURE() << "opened " << p.nazwa;
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().startsWith(oczekiwany)) << e.message().toStdString();
        }
        EXPECT_EQ(skrot(path), przed) << p.nazwa;
        try {
            Database::checkCopy(path);
            ADD_FAILURE() << "accepted " << p.nazwa;
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(p.brak)) << e.message().toStdString();
        }
    }
}
