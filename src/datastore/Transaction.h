// All-or-nothing writes: commit() keeps the work; leaving the scope without it undoes it.
// Transactions nest (savepoints), so an operation can run inside a larger one.
#pragma once

#include <QString>

class Database;

class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Database &m_db;
    QString m_name;
    bool m_done = false;
};
