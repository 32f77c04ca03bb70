// The current employee: the first row of Pracownicy, as stored. A sales invoice is signed
// by this name and its number takes these initials.
#pragma once

#include <QString>

class Database;

struct Pracownik
{
    QString nazwisko, imie;

    // "surname first-name", as the invoice's issuer and the status bar give it.
    QString nazwiskoImie() const { return nazwisko + QLatin1Char(' ') + imie; }

    // The stored employee; both names empty when there is none.
    static Pracownik biezacy(Database &db);
};
