// The number the national e-invoicing system (KSeF) gives an invoice, checked whole:
// NIP-RRRRMMDD-XXXXXXXXXXXX-CC, 35 characters: the issuer's tax number (10 digits with a
// right check digit), the day the number was given (a real day from 2020 on, not later than
// today), 12 hexadecimal characters in capitals, and CC, the CRC-8 of the first 32
// characters (polynomial 0x07, initial value 0, no reflection, no final XOR) as two
// hexadecimal capitals. Every text a user sees is Polish and names the number.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace NumerKsef {

// The CRC-8 of the bytes (polynomial 0x07, initial value 0).
quint8 crc8(const QByteArray &bajty);
// The check characters of the first 32 characters of a number ("AF").
QString sumaKontrolna(const QString &dane);

// Empty when the number is whole (form, day no later than `dzis`, check characters);
// otherwise the Polish text that says what is wrong. Whether an empty number is allowed
// is the caller's to say.
QString blad(const QString &numer, const QDate &dzis = QDate::currentDate());
// The same, and the number's tax number must be the seller's (compared by digits; a
// seller's number written "PL 526-587-76-35" is the same as 5265877635).
QString blad(const QString &numer, const QString &nipSprzedawcy, const QDate &dzis = QDate::currentDate());

// Every whole number a text carries (a file's name: "5265877635-20250826-0100001AF629-AF.xml"),
// in their order; letters are read in any case, a number of the wrong check characters is
// left out.
QList<QString> wTekscie(const QString &tekst);
// The one whole number in a file's name (without its folder); empty when it carries none or
// more than one different.
QString zNazwyPliku(const QString &sciezka);

} // namespace NumerKsef
