// libpq connection, statements with values and the translation of the server's refusals.
#include "PgConnection.h"

#include "Database.h"
#include "Errors.h"
#include "SchemaPg.h"

#include <QRegularExpression>
#include <QUrl>

#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>

#include <cerrno>

namespace {

// Installed as the notice processor so that server notices are dropped instead of being printed by
// libpq's default processor.
void ignoreNotice(void *, const char *) {}

// A null result gives an empty text, so raise can work after a statement that produced no result.
QString field(const pg_result *r, int code)
{
    const char *v = r ? PQresultErrorField(r, code) : nullptr;
    return v ? QString::fromUtf8(v) : QString();
}

// The columns of a unique key the server names in its detail ("Key (a, b)=(…) already exists.").
QString keyColumns(const QString &detail)
{
    // Captures what lies between "Key (" and ")=". When the detail has any other shape, the result
    // is empty.
    static const QRegularExpression key(QStringLiteral("^Key \\(([^)]*)\\)="));
    const auto m = key.match(detail);
    return m.hasMatch() ? m.captured(1) : QString();
}

// A write transaction's lock: one number for the whole database, taken until its end.
constexpr qint64 kWriteLock = 0x54616c76656e61; // "Talvena"

} // namespace

// Checks only the scheme prefix, in any letter case; nothing else in the text is validated.
bool PgConnection::isAddress(const QString &text)
{
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
           || text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

// The password is removed before the address appears in any message. An address QUrl cannot parse
// is shown as the scheme alone.
QString PgConnection::shown(const QString &address)
{
    QUrl url(address);
    if (!url.isValid())
        return QStringLiteral("postgresql://…");
    url.setPassword(QString());
    return url.toString();
}

PgConnection::PgConnection(const QString &address) : m_shown(shown(address))
{
    const QByteArray dbname = address.toUtf8();
    const char *keys[] = {"dbname", "client_encoding", "application_name", "connect_timeout", "options",
                          nullptr};
    // Dates as yyyy-mm-dd and floating values with every digit, whatever the server's
    // defaults; the program's own functions and collation before the system's.
    const char *values[] = {dbname.constData(), "UTF8", "Talvena", "10",
                            "-c DateStyle=ISO -c extra_float_digits=3", nullptr};
    // The final argument 1 makes libpq expand the dbname value, here the whole address, as a
    // connection URI. The keys listed with it set the encoding, the timeout and the session
    // options.
    m_conn = PQconnectdbParams(keys, values, 1);
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        // The reason is read before PQfinish, because PQerrorMessage reads from the connection
        // that PQfinish frees.
        const QString reason = m_conn ? QString::fromUtf8(PQerrorMessage(m_conn)).trimmed() : QString();
        PQfinish(m_conn);
        m_conn = nullptr;
        throw DbError(QStringLiteral("Nie można połączyć się z serwerem bazy danych \"%1\": %2")
                          .arg(m_shown, reason),
                      SQLITE_CANTOPEN);
    }
    PQsetNoticeProcessor(m_conn, ignoreNotice, nullptr);
}

PgConnection::~PgConnection() { PQfinish(m_conn); }

void PgConnection::ResultDeleter::operator()(pg_result *r) const { PQclear(r); }

// A connection lost inside a transaction is not reset: a fresh session would run the rest of the
// transaction's statements without the earlier ones. Every call keeps failing until execQuietly
// sees the plain ROLLBACK and clears m_lostInTransaction.
void PgConnection::reconnectIfLost()
{
    if (PQstatus(m_conn) != CONNECTION_BAD)
        return;
    if (m_lostInTransaction)
        raiseLost();
    PQreset(m_conn);
    if (PQstatus(m_conn) != CONNECTION_OK)
        raiseLost();
}

void PgConnection::exec(const QByteArray &sql)
{
    reconnectIfLost();
    // The transaction state is recorded before the statement runs, so raise knows whether a
    // connection lost during it was inside a transaction.
    m_inTransaction = inTransaction();
    Result r(PQexec(m_conn, sql.constData()));
    const ExecStatusType s = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK && s != PGRES_EMPTY_QUERY)
        raise(r.get());
}

// Results and errors are discarded. It serves savepoints and rollbacks, which must not throw while
// another exception may already be on its way.
void PgConnection::execQuietly(const QByteArray &sql) noexcept
{
    if (PQstatus(m_conn) == CONNECTION_BAD) {
        // The server ended the lost transaction with the connection: its ROLLBACK is done.
        if (sql.startsWith("ROLLBACK") && !sql.startsWith("ROLLBACK TO"))
            m_lostInTransaction = false;
        return;
    }
    PQclear(PQexec(m_conn, sql.constData()));
}

// A null Value goes in as a null pointer, which libpq takes as SQL NULL. Lengths matter only for
// binary values. Results come back in text format, and an empty statement counts as a failure
// here, unlike in exec.
PgConnection::Result PgConnection::execParams(const QByteArray &sql, const std::vector<Value> &values)
{
    std::vector<const char *> texts;
    std::vector<int> lengths, formats;
    std::vector<Oid> types;
    texts.reserve(values.size());
    for (const Value &v : values) {
        texts.push_back(v.null ? nullptr : v.bytes.constData());
        lengths.push_back(int(v.bytes.size()));
        formats.push_back(v.binary ? 1 : 0);
        types.push_back(v.type);
    }
    reconnectIfLost();
    m_inTransaction = inTransaction();
    Result r;
    // With no m_przerwac set, the call blocks. Otherwise the statement is sent asynchronously, so
    // the wait can ask m_przerwac and cancel it. If the send fails, r stays empty and raise takes
    // its text from PQerrorMessage.
    if (!m_przerwac) {
        r.reset(PQexecParams(m_conn, sql.constData(), int(values.size()), types.data(), texts.data(),
                             lengths.data(), formats.data(), 0));
    } else if (PQsendQueryParams(m_conn, sql.constData(), int(values.size()), types.data(), texts.data(),
                                 lengths.data(), formats.data(), 0)) {
        r = waitForResult();
    }
    const ExecStatusType s = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
        raise(r.get());
    return r;
}

// Polls the socket in 50 ms steps and asks m_przerwac after each step until a cancel has been
// sent. After that it only waits for the server, whose refusal arrives as SQLSTATE 57014. A poll
// error other than EINTR, or a failed read, ends the wait early.
PgConnection::Result PgConnection::waitForResult()
{
    bool cancelled = false;
    while (PQisBusy(m_conn)) {
        pollfd fd{PQsocket(m_conn), POLLIN, 0};
        if (poll(&fd, 1, 50) < 0 && errno != EINTR)
            break;
        if (!PQconsumeInput(m_conn))
            break;
        bool stop = false;
        try {
            stop = !cancelled && m_przerwac();
        } catch (...) {
            stop = !cancelled; // nothing may cross the wait; a failing question stops
        }
        if (stop) {
            // The server ends the statement with "canceling statement due to user request".
            if (PGcancel *cancel = PQgetCancel(m_conn)) {
                char error[256];
                PQcancel(cancel, error, sizeof error);
                PQfreeCancel(cancel);
            }
            cancelled = true;
        }
    }
    // The statement's result is the last one the server sends.
    Result last;
    // libpq needs every pending result read before the connection takes another command, so the
    // loop drains them all.
    while (pg_result *next = PQgetResult(m_conn))
        last.reset(next);
    return last;
}

// A failed transaction waiting for its rollback (INERROR) and a command still running (ACTIVE)
// both count as inside a transaction.
bool PgConnection::inTransaction() const
{
    const PGTransactionStatusType s = PQtransactionStatus(m_conn);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

// Returns text for the caller to run rather than running it. A write transaction takes a
// transaction-scoped advisory lock on one fixed key, so write transactions of all workstations on
// the database run one at a time, and the lock is released at commit or rollback. The two
// statements must go through exec, because execParams accepts a single command.
QByteArray PgConnection::begin(bool zapis)
{
    if (!zapis)
        return QByteArrayLiteral("BEGIN");
    return QByteArrayLiteral("BEGIN; SELECT pg_advisory_xact_lock(") + QByteArray::number(kWriteLock)
           + QByteArrayLiteral(")");
}

// PQexec is called directly instead of exec, so a failing lastval() throws nothing and the result
// stays 0. Inside a transaction, the failed statement would abort it; rolling back to the
// savepoint undoes that.
qint64 PgConnection::lastInsertId()
{
    // lastval() has nothing to give before the first key of the session: asked inside a
    // savepoint, so that a transaction around it stays usable.
    const bool inside = inTransaction();
    if (inside)
        execQuietly("SAVEPOINT ostatni_klucz");
    Result r(PQexec(m_conn, "SELECT lastval()"));
    qint64 id = 0;
    if (r && PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) == 1)
        id = QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong();
    if (inside)
        execQuietly(id ? "RELEASE ostatni_klucz" : "ROLLBACK TO ostatni_klucz; RELEASE ostatni_klucz");
    return id;
}

void PgConnection::raiseLost() const
{
    throw DbError(QStringLiteral("Utracono połączenie z serwerem bazy danych \"%1\": ostatnia zmiana nie "
                                 "została zapisana. To, co wpisano, zostaje w oknie: sprawdź połączenie z "
                                 "siecią i zapisz jeszcze raz.")
                      .arg(m_shown),
                  SQLITE_IOERR);
}

void PgConnection::raise(const pg_result *r) const
{
    const QString state = field(r, PG_DIAG_SQLSTATE);
    // SQLSTATE class 08 is a connection failure and 57P an operator intervention such as a server
    // shutdown. Both count as a lost connection. m_lostInTransaction then blocks reconnecting
    // until the rollback.
    if (PQstatus(m_conn) == CONNECTION_BAD || state.startsWith(QLatin1String("08"))
        || state.startsWith(QLatin1String("57P"))) {
        if (m_inTransaction)
            m_lostInTransaction = true;
        raiseLost();
    }
    const QString message = r ? field(r, PG_DIAG_MESSAGE_PRIMARY)
                              : QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    const QString constraint = field(r, PG_DIAG_CONSTRAINT_NAME);
    // Table and column names from the server pass through SchemaPg::spelling before they appear in
    // any text.
    const QString table = SchemaPg::spelling(field(r, PG_DIAG_TABLE_NAME));
    QString column;
    // Refusals of a value are told as the embedded file tells them, naming the field.
    const auto refuse = [&](int code, const QString &engineText) {
        // describeRefusal builds the message from a text in the embedded engine's form and is
        // handed column, which the thrown DbError then carries.
        const QString text = describeRefusal(code, engineText, m_shown, &column);
        throw DbError(text, code, column);
    };
    if (state == QLatin1String("23514"))
        refuse(SQLITE_CONSTRAINT_CHECK, QStringLiteral("CHECK constraint failed: ") + constraint);
    // Unique violation. The detail "Key (a, b)=…" on table t becomes "UNIQUE constraint failed:
    // t.a, t.b", the same shape the embedded engine writes.
    if (state == QLatin1String("23505")) {
        QStringList kolumny;
        for (const QString &k : keyColumns(field(r, PG_DIAG_MESSAGE_DETAIL)).split(QStringLiteral(", ")))
            kolumny << table + QLatin1Char('.') + SchemaPg::spelling(k);
        refuse(SQLITE_CONSTRAINT_UNIQUE, QStringLiteral("UNIQUE constraint failed: ") + kolumny.join(QStringLiteral(", ")));
    }
    if (state == QLatin1String("23502")) {
        column = SchemaPg::spelling(field(r, PG_DIAG_COLUMN_NAME));
        throw DbError(QStringLiteral("Pole \"%1\" musi mieć wartość.").arg(column), SQLITE_CONSTRAINT_NOTNULL,
                      column);
    }
    // Any other integrity violation (class 23) that has no case of its own above.
    if (state.startsWith(QLatin1String("23")))
        refuse(SQLITE_CONSTRAINT, message);
    // 22P02 is invalid text for a type, and 22007 and 22008 are bad or out-of-range dates and
    // times. For "type numeric: "2,5"", type is "numeric" and the value is "2,5". integer, bigint
    // and smallint all contain "int", so they count as numbers too.
    if (state == QLatin1String("22P02") || state == QLatin1String("22007") || state == QLatin1String("22008")) {
        // The server names the type and the value, not the column: "invalid input syntax
        // for type numeric: "2,5"".
        static const QRegularExpression input(QStringLiteral("type ([a-z ]+): \"(.*)\"$"));
        const auto m = input.match(message);
        const QString type = m.hasMatch() ? m.captured(1) : QString();
        const bool number = type == QLatin1String("numeric") || type.contains(QLatin1String("int"))
                            || type == QLatin1String("double precision") || type == QLatin1String("real");
        if (number)
            throw DbError(QStringLiteral("Pole przyjmuje tylko liczby: wartości \"%1\" baza danych nie przyjęła.")
                              .arg(m.captured(2)),
                          SQLITE_CONSTRAINT_DATATYPE);
        throw DbError(QStringLiteral("Wartości \"%1\" baza danych nie przyjęła: pole jest innego rodzaju.")
                          .arg(m.hasMatch() ? m.captured(2) : message),
                      SQLITE_CONSTRAINT_DATATYPE);
    }
    // Numeric out of range. The server's own message is kept in the text.
    if (state == QLatin1String("22003"))
        throw DbError(QStringLiteral("Wartość jest poza dopuszczalnym zakresem liczb (%1).").arg(message),
                      SQLITE_CONSTRAINT_CHECK);
    // Serialization failure, deadlock and a lock that is not available all mean that nothing was
    // written, so the same action can be tried again.
    if (state == QLatin1String("40001") || state == QLatin1String("40P01") || state == QLatin1String("55P03"))
        throw DbError(QStringLiteral("Baza danych \"%1\" jest w tej chwili zajęta przez innego użytkownika: "
                                     "nic nie zostało zapisane. Spróbuj ponownie.")
                          .arg(m_shown),
                      SQLITE_BUSY);
    // The server's answer to the PQcancel sent from waitForResult.
    if (state == QLatin1String("57014"))
        throw DbError(QStringLiteral("Zapytanie przerwano."), SQLITE_INTERRUPT);
    if (state == QLatin1String("25006"))
        throw DbError(QStringLiteral("To zapytanie może tylko odczytywać dane; polecenie zmieniające bazę "
                                     "danych nie zostało wykonane."),
                      SQLITE_READONLY);
    if (state == QLatin1String("42501"))
        throw DbError(QStringLiteral("Brak uprawnień do bazy danych \"%1\" na serwerze.").arg(m_shown), SQLITE_PERM);
    if (state == QLatin1String("53100"))
        throw DbError(QStringLiteral("Brak miejsca na dysku serwera bazy danych \"%1\".").arg(m_shown), SQLITE_FULL);
    // The server sends this syntax error when the extended protocol used by execParams receives
    // several statements in one text.
    if (state == QLatin1String("42601") && message.contains(QLatin1String("multiple commands")))
        throw DbError(QStringLiteral("Zapytanie może zawierać tylko jedno polecenie; nic nie zostało wykonane."),
                      SQLITE_MISUSE);
    // Any other state is reported with the server's primary message.
    throw DbError(QStringLiteral("Błąd bazy danych: %1").arg(message), SQLITE_ERROR);
}
