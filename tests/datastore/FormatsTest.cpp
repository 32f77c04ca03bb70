// Number and date texts: rounding of amounts, grouping, stock levels, the general
// format, and conversions that must fail with a clear message.
#include "Errors.h"
#include "Formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// One row of the amount table: the input value, the expected plain amount text, and the grouped
// text, where groups of three digits are split by a non-breaking space (U+00A0).
struct AmountCase
{
    double value;
    const char *amount;
    const char *grouped;
};

// Halves round up, away from zero for negatives, on the decimal value (art. 106e ust. 11
// of the VAT act): 0,575 is held as 0,57499999999999995559 in binary but is the decimal
// 0,575, and rounds to 0,58. Earlier the binary expansion was rounded, and about half of
// all exact half-grosz amounts went down (0,615 to 0,61, 0,575 to 0,57, 9,995 to 9,99).
TEST(Formats, AmountsRoundHalfAwayFromZeroOnTheDecimalValue)
{
    // The first four values are computed as a tax share, so they carry binary error like real
    // invoice sums. 9.995 and 999.999 show the carry into the integer part, which adds a group in
    // 1 000,00. -0.004 rounds to 0,00 with no minus sign.
    const AmountCase cases[] = {
        {0.5 * 23 / 100, "0,12", "0,12"},        // 0.115
        {0.5 + 0.5 * 23 / 100, "0,62", "0,62"},  // 0.615
        {2.5 * 23 / 100, "0,58", "0,58"},        // 0.575
        {2.5 + 2.5 * 23 / 100, "3,08", "3,08"},  // 3.075
        {0.345, "0,35", "0,35"},
        {0, "0,00", "0,00"},
        {10, "10,00", "10,00"},
        {0.005, "0,01", "0,01"},
        {-0.004, "0,00", "0,00"},
        {-1.005, "-1,01", "-1,01"},
        {-2.675, "-2,68", "-2,68"},
        {9.995, "10,00", "10,00"},
        {9.994999, "9,99", "9,99"},
        {9.9951, "10,00", "10,00"},
        {1234567.891, "1234567,89", "1\u00A0234\u00A0567,89"},
        {-1234.5, "-1234,50", "-1\u00A0234,50"},
        {999.999, "1000,00", "1\u00A0000,00"},
    };
    // Both functions are checked for each value, and streaming c.value names the failing input in
    // the report.
    for (const auto &c : cases) {
        EXPECT_EQ(Formats::amount(c.value), QString::fromUtf8(c.amount)) << c.value;
        EXPECT_EQ(Formats::groupedAmount(c.value), QString::fromUtf8(c.grouped)) << c.value;
    }
}

TEST(Formats, StockAndGeneralFormats)
{
    // stock always prints three decimals, so a whole -3 becomes -3,000.
    EXPECT_EQ(Formats::stock(12.5), QStringLiteral("12,500"));
    EXPECT_EQ(Formats::stock(-3), QStringLiteral("-3,000"));
    // general drops trailing zeros, and drops the comma for whole numbers. 0.1 + 0.2 is
    // 0.30000000000000004 in binary but prints as 0,3, so general keeps fewer than 17 significant
    // digits.
    EXPECT_EQ(Formats::general(12.5), QStringLiteral("12,5"));
    EXPECT_EQ(Formats::general(100), QStringLiteral("100"));
    EXPECT_EQ(Formats::general(0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(Formats::general(-7.25), QStringLiteral("-7,25"));
    EXPECT_EQ(Formats::general(0), QStringLiteral("0"));
}

TEST(Formats, GeneralValueIsWhatTheGeneralTextReadsBackAs)
{
    // generalValue returns the number that general's text stands for. The cases show 15
    // significant digits: 1/3 gives 0.333333333333333, and -2/3 rounds its last digit up to
    // ...667.
    EXPECT_EQ(Formats::generalValue(0.1 + 0.2), 0.3);
    EXPECT_EQ(Formats::generalValue(1.0 / 3), 0.333333333333333);
    EXPECT_EQ(Formats::generalValue(-2.0 / 3), -0.666666666666667);
    EXPECT_EQ(Formats::generalValue(1e20 / 3), 3.33333333333333e19);
    EXPECT_EQ(Formats::generalValue(0), 0.0);
    // Sums of amounts, and values of every size, against the text round trip.
    std::mt19937_64 random(20240229);
    // Whole grosz counts up to one million złoty either way, divided by 100, so each sum picks up
    // the same binary error as a sum of amounts.
    std::uniform_int_distribution<int> cents(-100000000, 100000000);
    std::uniform_real_distribution<double> any(-1.0, 1.0);
    // i % 9 gives sums of 1 to 9 terms. i % 40 - 20 scales the wide value by 10^-20 up to 10^19.
    for (int i = 0; i < 20000; ++i) {
        double sum = 0;
        for (int k = 0; k < 1 + i % 9; ++k)
            sum += cents(random) / 100.0;
        const double wide = any(random) * std::pow(10.0, i % 40 - 20);
        // ASSERT stops at the first mismatch instead of reporting up to 40,000 failures.
        for (double v : {sum, wide})
            ASSERT_EQ(Formats::generalValue(v), Formats::toNumber(Formats::general(v))) << v;
    }
}

TEST(Formats, TextToNumberTakesTheDecimalComma)
{
    // toNumber takes a decimal comma and ignores surrounding spaces. Either the integer digits or
    // the fraction digits may be missing.
    EXPECT_DOUBLE_EQ(Formats::toNumber(QStringLiteral("12,50")), 12.5);
    EXPECT_DOUBLE_EQ(Formats::toNumber(QStringLiteral(" -3 ")), -3);
    EXPECT_DOUBLE_EQ(Formats::toNumber(QStringLiteral(",5")), 0.5);
    EXPECT_DOUBLE_EQ(Formats::toNumber(QStringLiteral("7,")), 7);
    // Each refusal must quote the input in single quotes. The refused inputs are: an empty text,
    // letters, a decimal dot, more than one comma, a space inside the number, and a doubled sign.
    for (const char *bad : {"", "abc", "12a", "1.5", "1,2,3", "12 500", "--1"}) {
        try {
            Formats::toNumber(QString::fromUtf8(bad));
            ADD_FAILURE() << "accepted " << bad;
        } catch (const ConversionError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("'%1'").arg(QString::fromUtf8(bad))))
                << e.message().toStdString();
        }
    }
    // isNumber answers false instead of throwing; here a letter O stands where a zero would be.
    EXPECT_FALSE(Formats::isNumber(QStringLiteral("1O")));
    // A pasted page is quoted by its beginning only.
    try {
        // Only the first 40 characters are quoted, followed by an ellipsis.
        Formats::toNumber(QString(10000, QLatin1Char('x')));
        ADD_FAILURE();
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'%1…' nie jest poprawną wartością liczbową.")
                                   .arg(QString(40, QLatin1Char('x'))));
    }
}

// What a user typed into a field: the value, or the refusal naming the field.
TEST(Formats, FieldNumbersNameTheFieldInEveryRefusal)
{
    struct Przypadek
    {
        const char *tekst;
        // Passed as fieldNumber's third argument: with false, "-5" is refused; with true, "-3" is
        // taken.
        bool ujemna;
        double wartosc;  // when taken
        const char *blad; // the refusal, "%1" the field; null when taken
    };
    // 9999999999999,99 itself is taken. Anything beyond it gets the too-large message, including a
    // text that overflows to infinity (1e999) and -1e300 where negatives are allowed, so the limit
    // bounds the magnitude.
    const Przypadek przypadki[] = {
        {"12,50", false, 12.5, nullptr},
        {" 0 ", false, 0, nullptr},
        {"-3", true, -3, nullptr},
        {"9999999999999,99", false, 9999999999999.99, nullptr},
        {"", false, 0, "Pole \"%1\" jest puste: należy wpisać liczbę."},
        {"   ", false, 0, "Pole \"%1\" jest puste: należy wpisać liczbę."},
        {"12abc", false, 0, "Pole \"%1\" nie zawiera poprawnej liczby."},
        {"O'Brien", false, 0, "Pole \"%1\" nie zawiera poprawnej liczby."},
        {"-5", false, 0, "Wartość w polu \"%1\" nie może być ujemna."},
        {"1e300", false, 0, "Wartość w polu \"%1\" jest za duża: pole przyjmuje najwyżej 9999999999999,99."},
        {"-1e300", true, 0, "Wartość w polu \"%1\" jest za duża: pole przyjmuje najwyżej 9999999999999,99."},
        {"99999999999999999999", false, 0, "Wartość w polu \"%1\" jest za duża: pole przyjmuje najwyżej 9999999999999,99."},
        {"1e999", false, 0, "Wartość w polu \"%1\" jest za duża: pole przyjmuje najwyżej 9999999999999,99."},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.tekst);
        // A value that is taken must also have no expected refusal. A refusal must match its
        // expected text with the field name filled in.
        try {
            EXPECT_EQ(Formats::fieldNumber(QString::fromUtf8(p.tekst), QStringLiteral("Netto"), p.ujemna),
                      p.wartosc);
            EXPECT_EQ(p.blad, nullptr);
        } catch (const ConversionError &e) {
            // When a case meant to be taken is refused, the empty expected text cannot equal the
            // message, so the case fails here.
            EXPECT_EQ(e.message(), QString::fromUtf8(p.blad ? p.blad : "").arg(QStringLiteral("Netto")));
        }
    }
    // Ten thousand digits far exceed any double; only the exception type is checked, not the
    // wording.
    const QString digits(10000, QLatin1Char('9'));
    EXPECT_THROW(Formats::fieldNumber(digits, QStringLiteral("Netto")), ConversionError);

    // The bounds are inclusive: 32767 is taken when the upper bound is 32767.
    EXPECT_EQ(Formats::fieldInteger(QStringLiteral(" 32767 "), QStringLiteral("Ilość"), 0, 32767), 32767);
    const QString zakres = QStringLiteral("Wartość w polu \"Ilość\" musi być liczbą całkowitą od 0 do 32767.");
    // Below the range, one above it, and a value beyond even 64-bit integers all get the same
    // range message.
    for (const char *tekst : {"-1", "32768", "99999999999999999999"}) {
        try {
            Formats::fieldInteger(QString::fromUtf8(tekst), QStringLiteral("Ilość"), 0, 32767);
            ADD_FAILURE() << tekst;
        } catch (const ConversionError &e) {
            EXPECT_EQ(e.message(), zakres);
        }
    }
    EXPECT_THROW(Formats::fieldInteger(QStringLiteral("1,5"), QStringLiteral("Ilość"), 0, 9), ConversionError);
    EXPECT_THROW(Formats::fieldInteger(QString(), QStringLiteral("Ilość"), 0, 9), ConversionError);
}

TEST(Formats, WholeNumbersAndDates)
{
    // toInteger trims spaces; a comma fraction and an empty text are refused.
    EXPECT_EQ(Formats::toInteger(QStringLiteral(" 500 ")), 500);
    EXPECT_EQ(Formats::toInteger(QStringLiteral("-12")), -12);
    EXPECT_THROW(Formats::toInteger(QStringLiteral("5,5")), ConversionError);
    EXPECT_THROW(Formats::toInteger(QString()), ConversionError);

    // Dates are year-month-day with zero padding. dateTime leaves out the time when it is exactly
    // midnight.
    EXPECT_EQ(Formats::date(QDate(2015, 12, 3)), QStringLiteral("2015-12-03"));
    EXPECT_EQ(Formats::dateTime(QDateTime(QDate(2015, 2, 1), QTime(0, 0))), QStringLiteral("2015-02-01"));
    EXPECT_EQ(Formats::dateTime(QDateTime(QDate(2015, 2, 1), QTime(9, 5, 7))),
              QStringLiteral("2015-02-01 09:05:07"));
    // A trailing time is accepted and dropped. 29 February is checked against the year: 2016 is a
    // leap year, 2015 is not. The day-first dotted form is refused.
    EXPECT_EQ(Formats::toDate(QStringLiteral("2016-02-29")), QDate(2016, 2, 29));
    EXPECT_EQ(Formats::toDate(QStringLiteral("2016-02-29 10:00:00")), QDate(2016, 2, 29));
    EXPECT_THROW(Formats::toDate(QStringLiteral("2015-02-29")), ConversionError);
    EXPECT_THROW(Formats::toDate(QStringLiteral("03.12.2015")), ConversionError);
    // Ten characters, the length of the yyyy-MM-dd text that date produces.
    EXPECT_EQ(Formats::today().size(), 10);
}

} // namespace
