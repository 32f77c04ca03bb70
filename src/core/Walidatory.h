// Checks of identifiers typed by the user: NIP, REGON, bank account number, digits only,
// the number of an invoice in the national e-invoicing system (KSeF). None shows a
// message; callers turn a failed check into a marker, a refusal or another search.
#pragma once

#include <QString>

namespace Walidatory {

// 0 valid; 1 too short; 2 too long; 3 not all digits; 4 check digit wrong; 5 empty;
// 10 all zeros.
int AnalizaNIP(const QString &ciagNIP);
int AnalizaREGON(const QString &ciagREGON);
// The MOD 97-10 check of a 26-digit Polish account number, written with or without "PL"
// in front and blanks between its groups; any other length or another character makes the
// number invalid.
bool TestIBAN(const QString &numer_konta);
// True when every character is a digit 0-9 (the empty text included).
bool Czy_same_cyfry(const QString &ciag);

// The form of a KSeF number, NIP-RRRRMMDD-XXXXXXXXXXXX-XX (35 characters): the issuer's
// tax number (10 digits with a right check digit), the day the number was given (a real
// day, 2020 or later), 12 and 2 hexadecimal characters in capitals. Empty when the text
// has that form; otherwise the Polish text that says what is wrong, naming the number.
// Whether an empty number is allowed is the caller's to say.
QString BladNumeruKSeF(const QString &numer);
// The length of a KSeF number.
constexpr int kDlugoscNumeruKSeF = 35;

} // namespace Walidatory
