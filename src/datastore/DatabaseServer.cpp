// Database on a PostgreSQL server: opening (an empty database gets the schema), creating,
// and what only the embedded file can do.
#include "Database.h"

#include "Errors.h"
#include "PgConnection.h"
#include "Schema.h"
#include "Transaction.h"

#include <sqlite3.h>

// Replaces whatever is open with the server at address. Every failure after the connection is made
// closes it again before the exception goes on, so the object is never left holding a server it
// refused.
void Database::openServer(const QString &address)
{
    close();
    m_server = std::make_unique<PgConnection>(address);
    m_path = m_server->address();
    try {
        // Workstations opening one empty database at once: the first lays out the schema
        // in its write transaction, the others wait for it and find it.
        if (!Schema::isPresent(*this)) {
            // The first check took no lock, so another workstation may have laid out the schema
            // since then. Once the write transaction holds its lock, isPresent is asked again, and
            // only one workstation ever runs Schema::create.
            Transaction t(*this, true);
            if (!Schema::isPresent(*this)) {
                // A database that has tables of its own but no schema is refused rather than
                // written into.
                if (!Schema::isEmpty(*this))
                    throw DbError(QStringLiteral("Baza danych \"%1\" na serwerze nie jest pusta, a nie zawiera "
                                                 "bazy danych programu.")
                                      .arg(m_path),
                                  SQLITE_NOTADB);
                Schema::create(*this);
            }
            t.commit();
        }
        // The version check runs after a fresh creation too, so a schema just laid out is also
        // compared with currentVersion.
        const int version = Schema::version(*this);
        if (version > Schema::currentVersion())
            throw DbError(QStringLiteral("Bazę danych \"%1\" zapisała nowsza wersja programu (wersja bazy %2, ten "
                                         "program zna wersje do %3). Zainstaluj nowszą wersję programu Talvena.")
                              .arg(m_path)
                              .arg(version)
                              .arg(Schema::currentVersion()),
                          SQLITE_NOTADB);
        if (Schema::needsUpgrade(*this))
            Schema::upgrade(*this);
    } catch (...) {
        close();
        throw;
    }
}

// Unlike openServer, any non-empty database is refused here, even one that already holds the
// schema. The schema is created at the version given.
void Database::createOnServer(const QString &address, int version)
{
    close();
    m_server = std::make_unique<PgConnection>(address);
    m_path = m_server->address();
    try {
        Transaction t(*this, true);
        if (!Schema::isEmpty(*this))
            throw DbError(QStringLiteral("Baza danych \"%1\" na serwerze nie jest pusta.").arg(m_path),
                          SQLITE_CANTOPEN);
        Schema::create(*this, version);
        t.commit();
    } catch (...) {
        close();
        throw;
    }
}

// Always throws. It carries SQLITE_MISUSE, so a caller can tell this refusal from a failure of the
// engine.
void Database::refuseOnServer() const
{
    throw DbError(QStringLiteral("Kopię zapasową bazy danych na serwerze PostgreSQL robi i przywraca jego "
                                 "administrator (pg_dump, pg_restore); program robi kopie tylko bazy w pliku."),
                  SQLITE_MISUSE);
}
