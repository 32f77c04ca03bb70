// The one place where numbers and dates become texts and texts become numbers and dates.
// Regional settings are fixed: decimal comma, dates yyyy-mm-dd.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace Formats {

// "######0.00": two decimals, no grouping, halves away from zero on the decimal value the
// number's 15 significant digits give (0.115 -> "0,12", 0.575 -> "0,58", -1.005 -> "-1,01").
QString amount(double value);
// "#,###,##0.00": as amount(), thousands grouped with a no-break space.
QString groupedAmount(double value);
// "######0.000": stock levels.
QString stock(double value);
// General format: at most 15 significant digits, no trailing zeros ("12,5").
QString general(double value);
// The number that general(value) reads back as: value rounded to 15 significant digits
// (0.1 + 0.2 gives 0.3). NaN and infinities stay as they are.
double generalValue(double value);
// Fixed decimals with the rounding rule of amount(); grouping optional.
QString fixed(double value, int decimals, bool grouped = false);

// An amount in whole grosze, rounded as amount() rounds it (12.345 -> 1235).
qint64 cents(double value);
// Grosze as the structured files of the tax administration write an amount: a dot and
// two decimals ("-12.05").
QString xmlAmount(qint64 cents);

// Text with a decimal comma to a number; blanks around are allowed.
// A text that does not convert raises ConversionError naming it.
double toNumber(const QString &text);
// Whole number in decimal digits, optionally signed.
int toInteger(const QString &text);
// True when toNumber() would succeed.
bool isNumber(const QString &text);

// The largest amount the program keeps to the grosz: a floating-point column holds 15
// significant digits, thirteen before the decimal comma and two after it.
inline constexpr double kMaxAmount = 9999999999999.99;
// The number a user typed into the field captioned `field`. Every refusal is a
// ConversionError that names the field and does not repeat the text: an empty text, one
// that is no number, a number beyond kMaxAmount either way, a negative number unless
// negativeAllowed.
double fieldNumber(const QString &text, const QString &field, bool negativeAllowed = false);
// The whole number a user typed into the field captioned `field`, from min to max; the
// refusals as fieldNumber's.
int fieldInteger(const QString &text, const QString &field, int min, int max);

// yyyy-mm-dd
QString date(const QDate &date);
// yyyy-mm-dd, with " hh:mm:ss" only when the time is not midnight.
QString dateTime(const QDateTime &dateTime);
// yyyy-mm-dd (a time part after it is ignored); ConversionError otherwise.
QDate toDate(const QString &text);
QDateTime toDateTime(const QString &text);
// The name of month 1..12 in the nominative ("styczeń"); empty for any other number.
QString monthName(int month);

// Today's date as text, the source of the year (characters 1-4) and month (6-7).
QString today();

} // namespace Formats
