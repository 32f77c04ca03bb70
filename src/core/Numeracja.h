// Numbers of sales invoices: a pattern with the placeholders "[NNN]" (the running number,
// at least three digits), "[RRRR]" (the year), "[MM]" (the month) and "[IN]" (the
// employee's initials, surname first).
#pragma once

#include <QString>

namespace Numeracja {

// The number the pattern gives for the running number `numer` (its decimal text) on the
// day `dzis` (yyyy-mm-dd) for the employee `nazwisko` `imie`. The pattern is taken in
// capitals, so "[nnn]" works like "[NNN]".
QString numerFaktury(const QString &wzor, const QString &numer, const QString &dzis,
                     const QString &nazwisko, const QString &imie);

} // namespace Numeracja
