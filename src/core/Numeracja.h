// Numbers of sales invoices: a pattern with the placeholders "[NNN]" (the running number,
// at least three digits), "[RRRR]" (the year), "[MM]" (the month) and "[IN]" (the
// employee's initials, surname first). The running number comes from the company's
// counter (Firma.Ostatni_Numer_Faktury, the last one given); an invoice takes its number
// when it is saved, inside the save's write transaction (ZapisFaktury::dodaj), so that two
// editors, or two programs, never give one number twice.
#pragma once

#include <QString>

class Database;

namespace Numeracja {

// The number the pattern gives for the running number `numer` (its decimal text) on the
// day `dzis` (yyyy-mm-dd) for the employee `nazwisko` `imie`. The pattern is taken in
// capitals, so "[nnn]" works like "[NNN]".
QString numerFaktury(const QString &wzor, const QString &numer, const QString &dzis,
                     const QString &nazwisko, const QString &imie);

// A sales invoice's number and the running number it takes.
struct Numer
{
    QString numer;
    int kolejny = 0;
};

// The number the next sales invoice would get today: the counter's next value in the
// company's pattern with the stored employee's initials. A counter that is not a whole
// number stops here (ConversionError). An editor shows it; the save decides. A correction
// (`korekta`) takes its number from the corrections' own series: the pattern
// Firma.Format_Numeru_Korekty and the counter Firma.Ostatni_Numer_Korekty, by the same rules.
Numer nastepny(Database &db, bool korekta = false);

// The number a sales invoice saved now takes: the next one, or, when a sales invoice
// already has it (another save took it since), the first one after it that none has. A
// pattern without "[NNN]" gives one number for every counter value: that number is taken
// as it is. Called inside the save's write transaction, so nothing changes between this
// read and the save's write of the counter.
Numer wolny(Database &db, bool korekta = false);

// The corrections' pattern of a company row that has none.
inline const QString kDomyslnyWzorKorekty = QStringLiteral("KOR/[NNN]/[MM]/[RRRR]");

// Whether a sales invoice has the number `numer`.
bool zajety(Database &db, const QString &numer);

} // namespace Numeracja
