// The program's printouts set up on a report job: the data set and the template from the
// data folder, the variables and the name an export proposes. The windows' previews, the
// command line's PDFs, the tests and the benchmarks start here; each returns false when its
// template cannot be read.
#pragma once

#include <QString>

class Query;
class ReportJob;

namespace Wydruki {

// Invoice `id` of kind `rodzaj` ("FS" or any other): `faktura` reopened on its rows as the
// data set "Faktura", the sales or the purchase template (a template of an earlier
// release made to print the stored figures), named after the invoice's number.
bool faktura(ReportJob &raport, Query &faktura, qint64 id, const QString &rodzaj, const QString &sciezka_dane);

// The VAT register `ewidencja` (open on the last build, EwidencjaVat::otworz): the data
// set "Ewidencja", the template for rows or for none, and the period ("miesiąc:" choice
// and year) and kind as the variables.
bool ewidencjaVat(ReportJob &raport, const Query &ewidencja, const QString &miesiac, const QString &rok,
                  bool sprzedaz, const QString &sciezka_dane);

// The book `ksiega` (open on a period, KsiegaOkresu::otworz): the data set
// "KsiegaPodatkowa" and the standard or the A4 template.
bool ksiega(ReportJob &raport, const Query &ksiega, bool a4, const QString &sciezka_dane);

} // namespace Wydruki
