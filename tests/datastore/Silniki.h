// The data store's tests on both engines: the embedded file, and a PostgreSQL server whose
// address the environment gives as TALVENA_PG (scripts/test starts a throwaway one). Without
// it the server's runs are skipped, saying so.
#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

enum class Silnik { Plik, Serwer };

std::string nazwaSilnika(const ::testing::TestParamInfo<Silnik> &info);
inline void PrintTo(Silnik silnik, std::ostream *os) { *os << (silnik == Silnik::Plik ? "Plik" : "Serwer"); }

// A new empty database on the test server for one test, dropped when it goes.
class BazaNaSerwerze
{
public:
    BazaNaSerwerze();
    ~BazaNaSerwerze();
    BazaNaSerwerze(const BazaNaSerwerze &) = delete;
    BazaNaSerwerze &operator=(const BazaNaSerwerze &) = delete;

    // The server's address (TALVENA_PG), or empty when the environment gives none.
    static QString serwer();
    static constexpr const char *kBezSerwera =
        "TALVENA_PG nie jest ustawione: testy na serwerze PostgreSQL pominięto (scripts/test uruchamia "
        "własny serwer i ustawia TALVENA_PG).";

    const QString &adres() const { return m_adres; }

private:
    QString m_nazwa;
    QString m_adres;
};
