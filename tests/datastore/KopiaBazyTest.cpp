// Damaged or foreign data files are refused untouched with a message that says what to do,
// and backups: a consistent copy while the program runs, a checked restore that keeps the
// replaced file and brings every open window up to date.
#include "support/PelnyDysk.h"
#include "support/ProgramFixture.h"

#include "Kontrahencifrm.h"
#include "Database.h"
#include "Errors.h"
#include "Query.h"
#include "Transaction.h"
#include "OknoGl.h"

#include <QAction>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

QByteArray digest(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

// n contractors in one transaction: one write to the disk, not one per row.
void contractors(Database &db, int n, const QString &prefix)
{
    Transaction t(db);
    Query q(&db);
    for (int i = 0; i < n; ++i) {
        q.setSql(QStringLiteral("INSERT INTO Kontraheci (Nazwa, Miasto) VALUES (?, 'Łódź')"));
        q.bind(QStringLiteral("%1 %2").arg(prefix).arg(i));
        q.exec();
    }
    t.commit();
}

TEST(PlikBazy, DamagedOrForeignFilesAreRefusedUntouchedWithWhatToDo)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("dobra.mdb"));
    {
        Database db;
        db.create(good);
        contractors(db, 500, QStringLiteral("Kontrahent"));
    }
    struct Case
    {
        QString name;
        std::function<void(const QString &)> make;
        QString message;
    };
    const QString restore = QStringLiteral("Przywróć bazę danych z kopii zapasowej");
    // A copy of the good file changed by statements (without the program's functions).
    const auto zmieniona = [&good](const char *sql) {
        return [&good, sql](const QString &p) {
            QFile::copy(good, p);
            sqlite3 *raw = nullptr;
            sqlite3_open(p.toUtf8().constData(), &raw);
            sqlite3_exec(raw, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
            sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
            sqlite3_close(raw);
        };
    };
    const Case cases[] = {
        {QStringLiteral("tekst.mdb"),
         [](const QString &p) {
             QFile f(p);
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray(8192, 'x'));
         },
         restore},
        {QStringLiteral("ucieta.mdb"),
         [&](const QString &p) {
             QFile::copy(good, p);
             QFile f(p);
             f.resize(f.size() / 2);
         },
         QStringLiteral("jest uszkodzony")},
        {QStringLiteral("obca.mdb"),
         [](const QString &p) {
             sqlite3 *raw = nullptr;
             sqlite3_open(p.toUtf8().constData(), &raw);
             sqlite3_exec(raw, "CREATE TABLE Notatki (Tekst TEXT)", nullptr, nullptr, nullptr);
             sqlite3_close(raw);
         },
         QStringLiteral("nie zawiera bazy danych programu")},
        // Four tables of the right names and nothing else of the schema.
        {QStringLiteral("cztery_tabele.mdb"),
         [](const QString &p) {
             sqlite3 *raw = nullptr;
             sqlite3_open(p.toUtf8().constData(), &raw);
             sqlite3_exec(raw, "CREATE TABLE Firma (a); CREATE TABLE Faktury (a); CREATE TABLE Faktury_Detale (a); "
                               "CREATE TABLE Towary (a)", nullptr, nullptr, nullptr);
             sqlite3_close(raw);
         },
         QStringLiteral("nie jest bazą danych programu Talvena (wersja bazy 1): brak tabeli Ewidencja_Vat")},
        // A copy of the program's database without five of its tables.
        {QStringLiteral("bez_tabel.mdb"),
         zmieniona("DROP VIEW Stan_Magazynu; DROP TABLE Magazyn; DROP TABLE Miary; DROP TABLE Stawki; "
                   "DROP TABLE Pracownicy; DROP TABLE Ewidencja_Vat"),
         QStringLiteral("brak tabeli Ewidencja_Vat")},
        // A column of another kind.
        {QStringLiteral("inna_kolumna.mdb"),
         zmieniona("DROP VIEW Stan_Magazynu; DROP TABLE Magazyn; "
                   "CREATE TABLE Magazyn (ID_Mag INTEGER, ID_Towaru INTEGER, Stan TEXT)"),
         QStringLiteral("kolumna Stan (tabeli Magazyn) ma inny rodzaj danych")},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(c.name);
        c.make(path);
        const QByteArray before = digest(path);
        Database db;
        try {
            db.open(path);
            ADD_FAILURE() << "opened " << c.name.toStdString();
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.message)) << e.message().toStdString();
            // Every refused file names the way out.
            EXPECT_TRUE(e.message().contains(restore)) << e.message().toStdString();
        }
        EXPECT_EQ(digest(path), before) << c.name.toStdString();
        // A restore refuses it the same way, before anything changes.
        try {
            Database::checkCopy(path);
            ADD_FAILURE() << "accepted " << c.name.toStdString();
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(c.name == QLatin1String("tekst.mdb") ? QStringLiteral("bazą danych")
                                                                                  : c.message))
                << e.message().toStdString();
        }
        EXPECT_EQ(digest(path), before) << c.name.toStdString();
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-shm"))) << c.name.toStdString();
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal"))) << c.name.toStdString();
    }

    // A file another program holds locked: the message says to close it.
    sqlite3 *other = nullptr;
    sqlite3_open(good.toUtf8().constData(), &other);
    sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    Database db;
    try {
        db.open(good);
        ADD_FAILURE() << "opened a locked file";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Zamknij inny program"))) << e.message().toStdString();
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    db.open(good);
    Query q(&db);
    q.setSql(QStringLiteral("PRAGMA journal_mode"));
    q.open();
    EXPECT_EQ(Field::text(q.value(0, 0)), QStringLiteral("wal"));
}

TEST(PlikBazy, ABackupOfADamagedDatabaseIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BazaTLQZ.mdb"));
    {
        Database db;
        db.create(path);
        Transaction t(db);
        contractors(db, 3000, QStringLiteral("Kontrahent o długiej nazwie, żeby zająć strony"));
        t.commit();
        db.execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(f.size() - 3 * 4096 + 100);
        f.write(QByteArray(600, '\xff'));
    }
    Database db;
    db.open(path);
    const QString copy = dir.filePath(QStringLiteral("kopia.mdb"));
    try {
        db.backupTo(copy);
        ADD_FAILURE() << "copied a damaged database";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("jest uszkodzona"))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_THROW(Database::checkCopy(path), DbError);
}

qint64 liczba(const QString &path, const char *sql)
{
    Database db;
    db.open(path);
    Query q(&db);
    q.setSql(QString::fromUtf8(sql));
    q.open();
    return q.value(0, 0).toLongLong();
}

// The saves still in the live database's log (it could not be checkpointed: another
// program reads) are neither lost nor left out of the kept file: the restore refuses while
// it cannot write them back, and once it can, the kept file holds them whole.
TEST(PlikBazy, ARestoreKeepsEverySaveOfTheLiveDatabase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BazaTLQZ.mdb"));
    const QString copy = dir.filePath(QStringLiteral("kopia.mdb"));
    const QString kept = path + QStringLiteral(".przed-przywroceniem");
    Database db;
    db.create(path);
    contractors(db, 2, QStringLiteral("W kopii"));
    db.backupTo(copy);

    // Another program reads, so nothing can be written back from the log...
    sqlite3 *reader = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
    // ... while an invoice of 10,000 lines is saved.
    db.execScript(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    {
        Transaction t(db);
        db.execScript(QStringLiteral("INSERT INTO Faktury (ID_Faktury, Numer_faktury, Rodzaj_faktury) VALUES "
                                     "(7, 'FV/1', 'FS')"));
        Query q(&db);
        for (int i = 0; i < 10000; ++i) {
            q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Ilosc) VALUES (7, ?, 1)"));
            q.bind(QStringLiteral("Pozycja %1").arg(i));
            q.exec();
        }
        t.commit();
    }
    ASSERT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 100000);
    try {
        db.restoreFrom(copy, path);
        ADD_FAILURE() << "restored while the log could not be written back";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Nic nie zostało zmienione"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(kept));
    EXPECT_EQ(liczba(path, "SELECT count(*) FROM Faktury_Detale"), 10000);

    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    db.restoreFrom(copy, path);
    EXPECT_EQ(liczba(path, "SELECT count(*) FROM Faktury_Detale"), 0);
    EXPECT_EQ(liczba(path, "SELECT count(*) FROM Kontraheci"), 2);
    EXPECT_NO_THROW(Database::checkCopy(kept));
    EXPECT_EQ(liczba(kept, "SELECT count(*) FROM Faktury_Detale"), 10000);
    EXPECT_TRUE(db.isOpen());
}

// A copy taken with its log beside it (the last saves not yet in the file) is restored
// with those saves; checking it leaves nothing of its own beside it.
TEST(PlikBazy, ACopyIsRestoredWithTheNewestChangesOfItsOwnLog)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BazaTLQZ.mdb"));
    const QString copy = dir.filePath(QStringLiteral("kopia.mdb"));
    {
        Database db;
        db.create(path);
        contractors(db, 1, QStringLiteral("Bieżący"));
    }
    {
        Database zrodlo;
        zrodlo.create(dir.filePath(QStringLiteral("zrodlo.mdb")));
        zrodlo.execScript(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        contractors(zrodlo, 40, QStringLiteral("Z dziennika"));
        // The files as they lie while it is open: the rows are in the log only.
        ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("zrodlo.mdb")), copy));
        ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("zrodlo.mdb-wal")), copy + QStringLiteral("-wal")));
    }
    EXPECT_NO_THROW(Database::checkCopy(copy));
    EXPECT_FALSE(QFile::exists(copy + QStringLiteral("-shm")));
    Database db;
    db.restoreFrom(copy, path);
    EXPECT_EQ(liczba(path, "SELECT count(*) FROM Kontraheci WHERE Nazwa LIKE 'Z dziennika%'"), 40);
    EXPECT_EQ(liczba(path, "SELECT count(*) FROM Kontraheci WHERE Nazwa LIKE 'Bieżący%'"), 0);
    EXPECT_EQ(liczba(path + QStringLiteral(".przed-przywroceniem"), "SELECT count(*) FROM Kontraheci"), 1);
    EXPECT_FALSE(QFile::exists(copy + QStringLiteral("-shm")));
}

// A full disk at the start is named as such, not as read-only media.
TEST(PlikBazy, AFullDiskAtOpenIsNamed)
{
    PelnyDysk dysk(2048);
    PELNY_DYSK_LUB_POMIN(dysk);
    const QString path = dysk.path(QStringLiteral("BazaTLQZ.mdb"));
    {
        Database db;
        db.create(path);
    }
    dysk.fill();
    Database db;
    try {
        db.open(path);
        contractors(db, 200, QStringLiteral("Na pełnym dysku"));
        ADD_FAILURE() << "saved on a full disk";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Brak miejsca na dysku"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("tylko do odczytu"))) << e.message().toStdString();
    }
}

using KopiaZapasowa = ProgramFixture;

TEST_F(KopiaZapasowa, BackupAndRestoreWithAWindowOpen)
{
    start();
    autoRun();
    Database &db = AOknoGl->ADOConnection1;
    contractors(db, 3, QStringLiteral("Przed kopią"));
    Kontrahenci->show();
    Kontrahenci->szukaj(QString());
    const QString copy = programFolder() + QStringLiteral("/kopia.mdb");

    dialogs.queueFile(copy);
    AOknoGl->Kopiazapasowa1->trigger();
    ASSERT_TRUE(QFile::exists(copy)) << dialogs.lastText().toStdString();
    EXPECT_EQ(dialogs.shown().at(0).text.left(20), QStringLiteral("BazaTLQZ-kopia-") + QDate::currentDate().toString(QStringLiteral("yyyy")) + QLatin1Char('-'));
    EXPECT_NO_THROW(Database::checkCopy(copy));

    contractors(db, 2, QStringLiteral("Po kopii"));
    Kontrahenci->szukaj(QString());
    EXPECT_EQ(Kontrahenci->ADOQuery1.recordCount(), 5);

    // Restoring asks first; No changes nothing.
    dialogs.queueFile(copy);
    dialogs.queueAnswer(false);
    AOknoGl->Przywroczkopii1->trigger();
    Query q(&db);
    q.setSql(QStringLiteral("SELECT count(*) FROM Kontraheci"));
    q.open();
    EXPECT_EQ(q.value(0, 0).toInt(), 5);

    dialogs.queueFile(copy);
    dialogs.queueAnswer(true);
    AOknoGl->Przywroczkopii1->trigger();
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Przywrócono bazę danych z kopii:")))
        << dialogs.lastText().toStdString();
    q.open();
    EXPECT_EQ(q.value(0, 0).toInt(), 3);
    // The open list shows the restored data; the replaced file is kept.
    EXPECT_TRUE(Kontrahenci->isVisible());
    EXPECT_EQ(Kontrahenci->ADOQuery1.recordCount(), 3);
    const QString kept = dataFolder() + QStringLiteral("BazaTLQZ.mdb.przed-przywroceniem");
    ASSERT_TRUE(QFile::exists(kept));
    Database old;
    old.open(kept);
    Query o(&old);
    o.setSql(QStringLiteral("SELECT count(*) FROM Kontraheci"));
    o.open();
    EXPECT_EQ(o.value(0, 0).toInt(), 5);

    // A file that is no copy of this program's database is refused before anything changes.
    dialogs.queueFile(kept + QStringLiteral("-brak"));
    AOknoGl->Przywroczkopii1->trigger();
    EXPECT_EQ(dialogs.shown().last().kind, ScriptedDialogs::Kind::Error);
    q.open();
    EXPECT_EQ(q.value(0, 0).toInt(), 3);
}

} // namespace
