// Checks of identifiers typed by the user: NIP, REGON, bank account number, digits only.
// None shows a message; callers turn a failed check into a marker or another search.
#pragma once

#include <QString>

namespace Walidatory {

// 0 valid; 1 too short; 2 too long; 3 not all digits; 4 check digit wrong; 5 empty;
// 10 all zeros.
int AnalizaNIP(const QString &ciagNIP);
int AnalizaREGON(const QString &ciagREGON);
// The MOD 97-10 check of a 26-digit Polish account number; any other length or a character
// other than a digit makes the number invalid.
bool TestIBAN(const QString &numer_konta);
// True when every character is a digit 0-9 (the empty text included).
bool Czy_same_cyfry(const QString &ciag);

} // namespace Walidatory
