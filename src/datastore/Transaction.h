// All-or-nothing writes: commit() keeps the work; leaving the scope without it undoes it.
// Transactions nest (savepoints), so an operation can run inside a larger one.
#pragma once

#include <QString>

class Database;

class Transaction
{
public:
    explicit Transaction(Database &db);
    // zapis: a write transaction from the start (BEGIN IMMEDIATE when none is open), so
    // what it reads to decide a write (is this invoice there yet?) cannot change under it:
    // another program's write waits for it, or it waits for that write.
    Transaction(Database &db, bool zapis);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Database &m_db;
    QString m_name;
    bool m_done = false;
    bool m_begun = false; // it began the transaction (BEGIN IMMEDIATE) and ends it
};
