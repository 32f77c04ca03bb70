// Stopping a running statement (see Przerywanie.h): SQLite's progress handler, or on a
// server the connection's question while it waits and the server's cancel.
#include "Przerywanie.h"

#include "Database.h"
#include "PgConnection.h"

#include <sqlite3.h>

namespace {

// Engine steps between two questions: a few milliseconds of work.
constexpr int kKroki = 20000;

} // namespace

Przerywanie::Przerywanie(Database &db, std::function<bool()> przerwac)
    : m_db(db), m_przerwac(std::move(przerwac)), m_pamiec(sqlite3_memory_used())
{
    if (m_db.handle())
        sqlite3_progress_handler(m_db.handle(), kKroki, &Przerywanie::krok, this);
    // On a server the connection asks while it waits for the statement's result.
    if (m_db.server())
        m_db.server()->setInterrupt(m_przerwac);
}

Przerywanie::~Przerywanie()
{
    if (m_db.handle())
        sqlite3_progress_handler(m_db.handle(), 0, nullptr, nullptr);
    if (m_db.server())
        m_db.server()->setInterrupt(nullptr);
}

qint64 Przerywanie::przyrostPamieci() const { return sqlite3_memory_used() - m_pamiec; }

int Przerywanie::krok(void *self)
{
    const auto *p = static_cast<const Przerywanie *>(self);
    try {
        return p->m_przerwac() ? 1 : 0;
    } catch (...) {
        return 1; // nothing may cross the engine
    }
}
