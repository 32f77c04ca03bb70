// Damaged or foreign data files are refused untouched with a message that says what to do,
// and backups: a consistent copy while the program runs, a checked restore that keeps the
// replaced file and brings every open window up to date.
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
        contractors(db, 3000, QStringLiteral("Kontrahent o długiej nazwie, żeby zająć strony"));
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
