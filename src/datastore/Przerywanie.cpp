// Stopping a running statement (see Przerywanie.h): SQLite's progress handler.
#include "Przerywanie.h"

#include "Database.h"

#include <sqlite3.h>

namespace {

// Engine steps between two questions: a few milliseconds of work.
constexpr int kKroki = 20000;

} // namespace

Przerywanie::Przerywanie(Database &db, std::function<bool()> przerwac)
    : m_db(db), m_przerwac(std::move(przerwac)), m_pamiec(sqlite3_memory_used())
{
    // On a server a statement runs to its end (its own statement timeout is the server's).
    if (m_db.handle())
        sqlite3_progress_handler(m_db.handle(), kKroki, &Przerywanie::krok, this);
}

Przerywanie::~Przerywanie()
{
    if (m_db.handle())
        sqlite3_progress_handler(m_db.handle(), 0, nullptr, nullptr);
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
