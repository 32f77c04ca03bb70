// The invoice templates of a data folder. A data folder keeps the template files it was
// given at its first start, and templates of earlier releases summed the lines' own values
// for the per-rate table, "Razem" and "Do zapłaty". Their known fragments are read as the
// stored figures when a template is loaded for printing: the per-rate data set from the
// invoice's stored per-rate figures, the sums over the lines from its stored totals.
// Everything else of a template, the user's changes too, stays as it is.
#pragma once

#include <QString>

namespace SzablonFaktury {

// The SQL text of a rate code column as an invoice prints it: "23%", "0% KR", "zw", "np I".
QString tekstStawki(const QString &kolumna);
// The data set of the per-rate rows the shipped templates read ("StawkiVAT": Stawka,
// Netto, Kwota_VAT, Brutto), as its @zapytanie text.
QString zapytanieStawek();
// A template's text with the fragments of earlier releases replaced.
QString uaktualnij(const QString &szablon);
// Whether an invoice template prints an invoice's currency (its data set "Waluta", which
// the templates have since invoices may be in another currency than złoty).
bool znaWaluty(const QString &szablon);

} // namespace SzablonFaktury
