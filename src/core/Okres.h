// The period of the tax records' windows: the lists "rok:" (this year down to 2011) and
// "miesiąc:" ("wszystkie", "01 - styczeń" ... "12 - grudzień"), and the days a choice
// covers: from the first day of the month, or of the year for "wszystkie", up to but not
// including the first day of the next month (year).
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace Okres {

// "wszystkie" and the twelve months, "MM - name".
QStringList miesiace();
// This year (the first four characters of today's date) and every earlier one down to
// 2011, newest first; this year alone when it is earlier than 2011.
QStringList lata();
// The month name of a month number "01".."12"; any other text gives an empty name.
QString nazwaMiesiaca(const QString &miesiac);

struct Zakres
{
    QDate od;    // the first day
    QDate przed; // the first day after the period
};
// rok: the year; miesiac: a choice of miesiace() (its first two characters name the month).
Zakres zakres(int rok, const QString &miesiac);

// The period of a text "RRRR" (a year) or "RRRR-MM" (a month), as scripts write it;
// Error with a Polish message for any other text.
Zakres zTekstu(const QString &tekst);

} // namespace Okres
