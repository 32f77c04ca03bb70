// The connection to an office's PostgreSQL server through libpq: the engine under
// Database and Query when the database is a "postgresql://…" address instead of a file.
// Statements are sent with their values apart (never pasted into the text); the server's
// refusals become DbError with the same Polish texts as the embedded file's.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;

class PgConnection
{
public:
    // True for a server's address ("postgresql://…" or "postgres://…").
    static bool isAddress(const QString &text);
    // The address as it may be shown: without its password.
    static QString shown(const QString &address);

    // Connects (UTF-8 texts, ISO dates); DbError (SQLITE_CANTOPEN) naming the server and
    // the reason when it cannot.
    explicit PgConnection(const QString &address);
    ~PgConnection();
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    pg_conn *handle() const { return m_conn; }
    const QString &address() const { return m_shown; }

    // Runs statements without values (schema text, BEGIN, COMMIT); DbError on a refusal.
    // A connection lost while no transaction was open is made again for the next statement;
    // one lost inside a transaction refuses every statement until that transaction's
    // ROLLBACK, so none of its writes runs outside it.
    void exec(const QByteArray &sql);
    // The same without a refusal ever leaving it (rolling back in a destructor).
    void execQuietly(const QByteArray &sql) noexcept;

    // One value of a statement: its text (UTF-8), NULL, or bytes sent as they are.
    struct Value
    {
        QByteArray bytes;
        bool null = false;
        bool binary = false;
        unsigned int type = 0; // the value's type when the server must be told (0: its guess)
    };
    struct ResultDeleter
    {
        void operator()(pg_result *r) const;
    };
    using Result = std::unique_ptr<pg_result, ResultDeleter>;
    // Runs one statement with its values ($1…$n) and gives its rows; DbError on a refusal.
    Result execParams(const QByteArray &sql, const std::vector<Value> &values);

    // While set, a running statement asks `przerwac` every few hundredths of a second and
    // is cancelled on the server when it says so (DbError SQLITE_INTERRUPT); see Przerywanie.
    void setInterrupt(std::function<bool()> przerwac) { m_przerwac = std::move(przerwac); }

    // True inside a transaction (BEGIN … COMMIT/ROLLBACK), also one that a refusal spoilt.
    bool inTransaction() const;
    // The statement that begins a transaction: a write transaction (zapis) also waits for
    // every other connection's write transaction, as the embedded file's BEGIN IMMEDIATE
    // does, so what it reads to decide a write cannot change under it.
    static QByteArray begin(bool zapis);
    // The key the last INSERT of this connection took from its table's counter, or 0.
    qint64 lastInsertId();

    // The refusal of a statement's result (or of the connection, when it is lost) as
    // DbError with a Polish text.
    [[noreturn]] void raise(const pg_result *result) const;

private:
    // The result of a statement sent, waiting for it and asking m_przerwac meanwhile.
    Result waitForResult();
    // Before a statement: a lost connection made again where that is safe (see exec).
    void reconnectIfLost();
    [[noreturn]] void raiseLost() const;

    pg_conn *m_conn = nullptr;
    QString m_shown;
    std::function<bool()> m_przerwac;
    bool m_inTransaction = false;           // as it was when the last statement was sent
    mutable bool m_lostInTransaction = false; // lost inside a transaction not yet rolled back
};
