// Statements of a connection that may be stopped while they run: while a Przerywanie
// lives, the engine asks `przerwac` every few thousand steps of its work, and true stops
// the running statement, which then fails with DbError (SQLITE_INTERRUPT). For statements
// that come from a user-editable file (the templates' queries), which may never end.
#pragma once

#include <QString>

#include <functional>

class Database;

class Przerywanie
{
public:
    Przerywanie(Database &db, std::function<bool()> przerwac);
    ~Przerywanie();
    Przerywanie(const Przerywanie &) = delete;
    Przerywanie &operator=(const Przerywanie &) = delete;

    // Bytes the engine holds now beyond what it held when this object was made.
    qint64 przyrostPamieci() const;

private:
    static int krok(void *self);

    Database &m_db;
    std::function<bool()> m_przerwac;
    qint64 m_pamiec = 0;
};
