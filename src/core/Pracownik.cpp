// The current employee (see Pracownik.h).
#include "Pracownik.h"

#include "Query.h"

Pracownik Pracownik::biezacy(Database &db)
{
    Query q(&db);
    // With no ORDER BY, the engine decides which row LIMIT 1 returns when Pracownicy holds
    // several.
    q.setSql(QStringLiteral("SELECT Nazwisko, Imie FROM Pracownicy LIMIT 1"));
    q.open();
    if (q.isEmpty())
        return {};
    return {q.field(QStringLiteral("Nazwisko")).asString(), q.field(QStringLiteral("Imie")).asString()};
}
