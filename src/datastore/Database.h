// The one connection of the program to its SQLite file, with the Polish text rules
// (case-insensitive comparison, ordering and `like`) registered on it, and the function
// liczba_ogolna(x): x rounded to the 15 significant digits of the general number text
// (Formats::generalValue), so that sums are stored as their text would give them.
#pragma once

#include <QString>

#include <memory>

class PgConnection;
struct sqlite3;
struct sqlite3_stmt;

class Database
{
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an existing database file (never creates one). Throws DbError naming the file
    // when it is missing, unreadable or not a database. A "postgresql://…" address opens a
    // database on a PostgreSQL server instead (DatabaseServer.cpp): an empty one gets the
    // schema and the default rows.
    void open(const QString &path);
    // Creates a new database file with the schema and the default rows, in the current
    // version or (to try upgrades) an older one. Throws when the file already exists or
    // cannot be written.
    void create(const QString &path, int version = 0);
    void close();
    bool isOpen() const { return m_db != nullptr || m_server != nullptr; }
    QString path() const { return m_path; }
    // The embedded file's connection; null on a server.
    sqlite3 *handle() const { return m_db; }
    // The server's connection; null on the embedded file.
    PgConnection *server() const { return m_server.get(); }

    // Writes a consistent copy of the open database to `target` with SQLite's online
    // backup, while the program runs; a file already there is replaced only by a whole
    // copy. A damaged database is refused with the reason (DbError).
    void backupTo(const QString &target);
    // Checks that `path` holds a whole database of this program that this version can
    // open (integrity, the whole schema of its version, schema version); DbError says what
    // is wrong. Nothing is left beside the file (no -shm or -wal of its own making).
    static void checkCopy(const QString &path);
    // Replaces the database `target` with the checked copy `copy` and opens it. The live
    // database is first checkpointed (a refusal when its log cannot be written back, with
    // nothing changed) and kept whole as target + ".przed-przywroceniem" through SQLite's
    // backup; then the copy, with the newest changes of a -wal beside it, is written into
    // it through SQLite's backup too, in one transaction: on a failure it is as it was.
    // Works with or without an open connection.
    void restoreFrom(const QString &copy, const QString &target);

    // Runs statements without bound values (schema text, pragmas).
    void execScript(const QString &sql);

    // Prepares the one statement of a UTF-8 text; the caller finalizes it (null when the
    // text holds no statement). Text after the first statement other than blanks, ";"
    // and comments is refused: it would never run. Throws DbError.
    sqlite3_stmt *prepare(const QByteArray &sql) const;
    // The same for a statement that may only read (SELECT, WITH, views): transactions,
    // savepoints, ATTACH, PRAGMA and every write are refused before anything runs.
    sqlite3_stmt *prepareReadOnly(const QByteArray &sql) const;

    // Turns the engine's last error into a DbError with a Polish text.
    [[noreturn]] void raise(int code, const QString &context = QString()) const;
    // The error of work that needs a connection which is not open.
    [[noreturn]] static void raiseNotOpen();

private:
    void openHandle(const QString &path, int flags);
    void registerPolishText();
    void openChecked(const QString &path);
    void checkLength(const QString &path);
    // Every table, column (name and type) and view of the schema of the file's version is
    // there; DbError (NOTADB) naming the first that is not.
    void checkSchema(const QString &path);
    // A whole copy through SQLite's backup, written beside `target` and renamed over it.
    void copyTo(const QString &target);
    void useSafeJournal();
    sqlite3_stmt *prepareStatement(const QByteArray &sql, bool readOnly) const;
    void openServer(const QString &address);
    void createOnServer(const QString &address, int version);
    [[noreturn]] void refuseOnServer() const;

    sqlite3 *m_db = nullptr;
    std::unique_ptr<PgConnection> m_server;
    QString m_path;
};

// Compares two texts as the database does: letter case ignored, Polish alphabet order;
// letters of other Latin alphabets stand with their base letter (ü with u, ø with o),
// just after it when the texts are otherwise the same.
int comparePolish(const QString &a, const QString &b);
// The Polish text of an engine's refusal given as SQLite's extended code and message
// ("CHECK constraint failed: dlugosc_Nazwa_200"); column: set to the refused value's column
// when the refusal names one. The server's refusals are told through it too.
QString describeRefusal(int code, const QString &engineText, const QString &file, QString *column);
// `like` as the database does it: % and _ wildcards, letter case ignored (Polish too).
bool likePolish(const QString &pattern, const QString &text);
