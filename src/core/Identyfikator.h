// A party's country and tax identifier. A contractor and each side of an invoice has a
// country (ISO 3166 alpha-2, "PL" unless said otherwise) and an identifier of one kind: a
// Polish NIP, a VAT number of an EU member state with its prefix ("DE123456789"; Greece's
// prefix is EL, Northern Ireland's XI), another tax identifier (free text, a number of a
// country outside the EU), or none (a private person). The kind is stored by its code
// (Kontraheci.Rodzaj_identyfikatora, Faktury.Kup_/Sprz_Rodzaj_identyfikatora).
//
// The form of an EU VAT number is checked against the member state's fixed pattern (one
// table here); the program has no network, so whether the number is registered (VIES) is
// the user's to check. None of these shows a message: callers refuse with the texts.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Identyfikator {

enum class Rodzaj { Nip, VatUE, Inny, Brak };

// The stored code of a kind: "NIP", "UE", "INNY", "BRAK"; and back (an empty or unknown
// code is a NIP, as every contractor was before the kinds).
QString kod(Rodzaj r);
Rodzaj zKodu(const QString &kod);
// The kinds as a choice list shows them, in the order of the enum.
QStringList nazwy();
// The label of an identifier on screen and paper: "NIP", "VAT UE", "NIP zagr." (another).
QString etykieta(Rodzaj r);
// "NIP: 526-025-02-74", "VAT UE: DE123456789", "NIP zagr.: 12-3456789"; empty for none or
// an empty identifier.
QString opis(Rodzaj r, const QString &identyfikator);

// The identifier as written: capitals, without blanks, dots and dashes.
QString znaki(const QString &identyfikator);

// Whether an ISO country code is a member state of the EU; the prefix of its VAT numbers
// ("GR" gives "EL") and the country of a prefix ("EL" gives "GR", "XI" gives "GB").
bool czyKrajUE(const QString &kraj);
QString prefiksVat(const QString &kraj);
QString krajPrefiksu(const QString &prefiks);

// An EU VAT number taken apart: its prefix ("DE", "EL", "XI") and the number after it.
struct NumerUE
{
    QString prefiks, numer;
};
// The prefix and number of a text that begins with the prefix of a member state (or XI),
// none otherwise; the form is not checked here.
std::optional<NumerUE> rozbierzUE(const QString &identyfikator);
// Empty when the text is an EU VAT number of a right form for its member state; otherwise
// the Polish text that says what is wrong.
QString bladVatUE(const QString &identyfikator);

// Empty when the identifier fits its kind and the country: a NIP of 10 digits with its
// check digit (dashes, blanks and "PL" allowed), an EU VAT number of its form whose
// prefix is the country's, another identifier not empty, none empty. Otherwise the Polish
// text that says what is wrong.
QString blad(Rodzaj r, const QString &identyfikator, const QString &kraj);

// The kind and country an identifier typed without them has: an EU VAT number of another
// member state (by its prefix) is one, with that state's country; anything else a NIP of
// Poland (an empty text too: a buyer written without an identifier is not taken for a
// private person).
struct Rozpoznanie
{
    Rodzaj rodzaj = Rodzaj::Nip;
    QString kraj = QStringLiteral("PL");
};
Rozpoznanie rozpoznaj(const QString &identyfikator);

// Whether a text is an ISO 3166 alpha-2 code in form (two capital letters).
bool czyKodKraju(const QString &kraj);

} // namespace Identyfikator
