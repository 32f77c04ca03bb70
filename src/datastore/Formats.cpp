// Number and date texts of the program (see Formats.h).
#include "Formats.h"

#include "Errors.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace Formats {

namespace {

// A no-break space (U+00A0), so a grouped amount is never split across two lines.
const QChar kGroupSeparator(0x00A0);

// The decimal value of a value (its 15 significant digits, as its general text reads:
// the program keeps amounts of at most 15 digits), rounded half away from zero at
// `decimals` places: 0,575, held as 0,57499999999999995559, is the decimal 0,575 and
// rounds to 0,58. Its digits (with `first` the first to print before the point), the
// count before the point and the sign. Worked on bytes: every amount of a printout, an
// export and a file goes through here.
struct Rounded
{
    std::string digits;
    int pointPos = 0;
    int first = 0;
    bool negative = false;
};

// Worked example for 0.575 at two decimals: the digits are 575000000000000 and the exponent is -1,
// so pointPos is 0 and keep is 2. digits[2] is '5', so "57" becomes "58" and the result prints as
// "0,58". For 999.995 the carry runs through every '9', a '1' is put in front and pointPos grows
// from 3 to 4, giving "1000,00".
Rounded roundDecimal(double value, int decimals)
{
    Rounded out;
    // d.dddddddddddddde[+-]XX, as "%.14e" writes it: 15 significant digits.
    char buffer[64];
    // The sign is dropped here and decided at the end from the printed digits. Precision 14 in
    // scientific form gives 15 significant digits, correctly rounded.
    const char *const end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                          std::chars_format::scientific, 14).ptr;
    std::string &digits = out.digits;
    digits.reserve(24);
    const char *p = buffer;
    for (; p < end && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
    }
    int exponent = 0;
    // std::from_chars does not accept a leading '+', so that sign is skipped.
    if (p + 1 < end && *p == 'e')
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    // For example, 1234.5 has exponent 3 and so 4 digits before the point.
    int pointPos = exponent + 1; // digits before the decimal point
    const int keep = pointPos + decimals;

    // When keep is negative, the value is below half a unit of the last decimal and prints as
    // zeros. When keep is 0, as for 0.005 at two decimals, the rounding still runs on an empty
    // string and the carry yields "1", giving "0,01".
    if (keep < 0) {
        digits.clear();
    } else if (keep < int(digits.size())) {
        const bool roundUp = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (roundUp) {
            int i = int(digits.size()) - 1;
            for (; i >= 0; --i) {
                if (digits[size_t(i)] == '9') {
                    digits[size_t(i)] = '0';
                } else {
                    ++digits[size_t(i)];
                    break;
                }
            }
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            }
        }
    }
    // Lay the digits out around the decimal point.
    if (pointPos <= 0) {
        digits.insert(0, size_t(-pointPos), '0');
        pointPos = 0;
    }
    const int needed = pointPos + decimals;
    if (int(digits.size()) < needed)
        digits.append(size_t(needed - int(digits.size())), '0');
    digits.resize(size_t(needed));
    // Skips leading zeros but always keeps the last digit before the point, so zero prints as "0".
    while (out.first + 1 < pointPos && digits[size_t(out.first)] == '0')
        ++out.first;
    out.pointPos = pointPos;
    // The minus sign is set only when a printed digit is non-zero, so -0.001 at two decimals
    // prints as "0,00", not "-0,00".
    if (value < 0)
        for (int i = out.first; i < needed; ++i)
            out.negative = out.negative || digits[size_t(i)] != '0';
    return out;
}

// Groups are counted from the right. For "1234567" (n = 7), a separator goes before i = 1 and
// before i = 4, giving "1 234 567".
QString group(const QString &integral)
{
    QString out;
    const int n = integral.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.append(kGroupSeparator);
        out.append(integral.at(i));
    }
    return out;
}

// A text as a message quotes it: a long one (a pasted page) is cut.
QString quoted(const QString &text)
{
    const int kShown = 40;
    return QLatin1Char('\'') + (text.size() > kShown ? text.left(kShown) + QChar(0x2026) : text)
           + QLatin1Char('\'');
}

[[noreturn]] void notANumber(const QString &text)
{
    throw ConversionError(QStringLiteral("%1 nie jest poprawną wartością liczbową.").arg(quoted(text)));
}

// The pattern takes a decimal comma only and an optional exponent: "2,5", ",5", "5," and "1e3"
// match, while "2.5" and texts with group separators do not.
const QRegularExpression &numberPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?(\\d+(,\\d*)?|,\\d+)([eE][+-]?\\d+)?$"));
    return pattern;
}

} // namespace

// NaN and infinities are answered first, because roundDecimal works only on the digits of a finite
// value.
QString fixed(double value, int decimals, bool grouped)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const Rounded r = roundDecimal(value, decimals);
    const QString integral = r.pointPos == 0
                                 ? QStringLiteral("0")
                                 : QString::fromLatin1(r.digits.data() + r.first, r.pointPos - r.first);
    QString out = r.negative ? QStringLiteral("-") : QString();
    out += grouped ? group(integral) : integral;
    if (decimals > 0)
        out += QLatin1Char(',') + QString::fromLatin1(r.digits.data() + r.pointPos, decimals);
    return out;
}

QString amount(double value) { return fixed(value, 2); }
QString groupedAmount(double value) { return fixed(value, 2, true); }
QString stock(double value) { return fixed(value, 3); }

// Negative zero compares equal to zero, so it also prints as "0" rather than "-0".
QString general(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    QString text = QString::fromLatin1(buffer);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

// back starts as value, so the input comes back unchanged if the text cannot be read.
double generalValue(double value)
{
    if (value == 0 || !std::isfinite(value))
        return value;
    // The shortest way to the same digits as "%.15g" and back, both correctly rounded:
    // a register build calls it for every sum of every invoice.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::general, 15);
    double back = value;
    std::from_chars(buffer, written.ptr, back);
    return back;
}

double toNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!numberPattern().match(trimmed).hasMatch())
        notANumber(text);
    QString c = trimmed;
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = c.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        notANumber(text);
    return v;
}

// Runs the whole conversion and throws the value away.
bool isNumber(const QString &text)
{
    try {
        toNumber(text);
        return true;
    } catch (const ConversionError &) {
        return false;
    }
}

// Accepts a leading sign. A decimal comma or a value outside int range makes ok false, and the
// message quotes the text as typed, before trimming.
int toInteger(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw ConversionError(
            QStringLiteral("%1 nie jest poprawną liczbą całkowitą.").arg(quoted(text)));
    return v;
}

double fieldNumber(const QString &text, const QString &field, bool negativeAllowed)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        throw ConversionError(
            QStringLiteral("Pole \"%1\" jest puste: należy wpisać liczbę.").arg(field));
    if (!numberPattern().match(t).hasMatch())
        throw ConversionError(QStringLiteral("Pole \"%1\" nie zawiera poprawnej liczby.").arg(field));
    QString c = t;
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    const double v = c.toDouble();
    // Digits beyond the range of a double read as infinite.
    if (!std::isfinite(v) || std::fabs(v) > kMaxAmount)
        throw ConversionError(QStringLiteral("Wartość w polu \"%1\" jest za duża: pole przyjmuje "
                                             "najwyżej %2.")
                                  .arg(field, amount(kMaxAmount)));
    // "-0" is accepted even when negatives are not allowed, because -0.0 is not less than zero.
    if (v < 0 && !negativeAllowed)
        throw ConversionError(QStringLiteral("Wartość w polu \"%1\" nie może być ujemna.").arg(field));
    return v;
}

// The text is read as qlonglong so that a value outside int range, such as 3000000000, still gets
// the from-to message. Digits beyond qlonglong make ok false and lead to the same message.
int fieldInteger(const QString &text, const QString &field, int min, int max)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?\\d+$"));
    const QString t = text.trimmed();
    if (t.isEmpty())
        throw ConversionError(QStringLiteral("Pole \"%1\" jest puste: należy wpisać liczbę całkowitą.")
                                  .arg(field));
    if (!pattern.match(t).hasMatch())
        throw ConversionError(QStringLiteral("Pole \"%1\" nie zawiera liczby całkowitej.").arg(field));
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v < min || v > max)
        throw ConversionError(
            QStringLiteral("Wartość w polu \"%1\" musi być liczbą całkowitą od %2 do %3.")
                .arg(field)
                .arg(min)
                .arg(max));
    return int(v);
}

QString date(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// A time of exactly midnight prints as the date alone, and toDateTime reads a bare date back as
// midnight, so the value survives the round trip.
QString dateTime(const QDateTime &dt)
{
    if (!dt.isValid())
        return QString();
    if (dt.time() == QTime(0, 0))
        return date(dt.date());
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Worked example: 12.345 rounds to the digits "1235" with first at 0, so the result is 1235. A
// negative value whose printed digits are all zero gives 0, not a negative number.
qint64 cents(double value)
{
    // The amount's digits as a whole number, as its text without the comma reads; beyond
    // what a whole number holds (and for NAN, INF), as that text reads (0).
    if (!std::isfinite(value))
        return 0;
    const Rounded r = roundDecimal(value, 2);
    const int count = int(r.digits.size()) - r.first;
    // More than 18 digits may not fit in qint64, so the value goes through its text instead.
    if (count > 18)
        return amount(value).remove(QLatin1Char(',')).toLongLong();
    qint64 n = 0;
    for (int i = r.first; i < int(r.digits.size()); ++i)
        n = n * 10 + (r.digits[size_t(i)] - '0');
    return r.negative ? -n : n;
}

// Works on the magnitude so that the remainder is never negative: -5 gives "-0.05".
QString xmlAmount(qint64 cents)
{
    const qint64 a = cents < 0 ? -cents : cents;
    const qint64 grosze = a % 100;
    QString out = cents < 0 ? QStringLiteral("-") : QString();
    out += QString::number(a / 100);
    out += QLatin1Char('.');
    out += QLatin1Char(char('0' + grosze / 10));
    out += QLatin1Char(char('0' + grosze % 10));
    return out;
}

// Only the first ten characters are parsed. A longer text must have a space or 'T' as its eleventh
// character; what follows is not checked here.
QDate toDate(const QString &text)
{
    const QString t = text.trimmed();
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid() || (t.size() > 10 && t.at(10) != QLatin1Char(' ')
                         && t.at(10) != QLatin1Char('T')))
        throw ConversionError(QStringLiteral("%1 nie jest poprawną datą.").arg(quoted(text)));
    return d;
}

// Tries hh:mm:ss first and then hh:mm. A text that is a date followed only by a space has an empty
// time part and is refused.
QDateTime toDateTime(const QString &text)
{
    const QDate d = toDate(text);
    const QString t = text.trimmed();
    QTime time(0, 0);
    if (t.size() > 10) {
        time = QTime::fromString(t.mid(11, 8), QStringLiteral("hh:mm:ss"));
        if (!time.isValid())
            time = QTime::fromString(t.mid(11, 5), QStringLiteral("hh:mm"));
        if (!time.isValid())
            throw ConversionError(QStringLiteral("%1 nie jest poprawną datą.").arg(quoted(text)));
    }
    return QDateTime(d, time);
}

QString monthName(int month)
{
    static const char *const names[] = {"styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec",
                                         "lipiec", "sierpień", "wrzesień", "październik",
                                         "listopad", "grudzień"};
    // Guards the index into names, which holds twelve entries.
    if (month < 1 || month > 12)
        return QString();
    return QString::fromUtf8(names[month - 1]);
}

QString today() { return date(QDate::currentDate()); }

} // namespace Formats
