// Amount in words: the whole table of numbers and their exact Polish words.
#include "Slownie.h"

#include <gtest/gtest.h>

namespace {

// Each row feeds its UTF-8 input to Liczba_na_Slowa and compares the result with the exact
// expected words. Zero, an empty input and a fourteen-digit input all expect an empty string.
TEST(Slownie, LiczbaNaSlowa)
{
    struct Case
    {
        const char *in;
        const char *out;
    };
    // The rows pin the Polish plural forms. 22000 takes "tysiące" because its last digit is 2–4
    // and its last two digits are not 12–14, while 12000 and 14000 take "tysięcy". A lone thousand
    // or million is spoken without "jeden". The comma in "12,50" is dropped like any other
    // non-digit, so the row reads 1250.
    const Case cases[] = {
        {"0", ""},
        {"", ""},
        {"7", "siedem"},
        {"10", "dziesięć"},
        {"11", "jedenaście"},
        {"12", "dwanaście"},
        {"13", "trzynaście"},
        {"14", "czternaście"},
        {"21", "dwadzieścia jeden"},
        {"22", "dwadzieścia dwa"},
        {"100", "sto"},
        {"110", "sto dziesięć"},
        {"112", "sto dwanaście"},
        {"999", "dziewięćset dziewięćdziesiąt dziewięć"},
        {"1000", "tysiąc"},
        {"1001", "tysiąc jeden"},
        {"2345", "dwa tysiące trzysta czterdzieści pięć"},
        {"5000", "pięć tysięcy"},
        {"12000", "dwanaście tysięcy"},
        {"14000", "czternaście tysięcy"},
        {"22000", "dwadzieścia dwa tysiące"},
        {"101000", "sto jeden tysięcy"},
        {"112000", "sto dwanaście tysięcy"},
        {"124000", "sto dwadzieścia cztery tysiące"},
        {"1000000", "milion"},
        {"1001000", "milion tysiąc"},
        {"2500000", "dwa miliony pięćset tysięcy"},
        {"3000450", "trzy miliony czterysta pięćdziesiąt"},
        {"12000000", "dwanaście milionów"},
        {"22000000", "dwadzieścia dwa miliony"},
        {"123456789",
         "sto dwadzieścia trzy miliony czterysta pięćdziesiąt sześć tysięcy siedemset "
         "osiemdziesiąt dziewięć"},
        {"999999999",
         "dziewięćset dziewięćdziesiąt dziewięć milionów dziewięćset dziewięćdziesiąt "
         "dziewięć tysięcy dziewięćset dziewięćdziesiąt dziewięć"},
        {"1234567890",
         "miliard dwieście trzydzieści cztery miliony pięćset sześćdziesiąt siedem tysięcy "
         "osiemset dziewięćdziesiąt"},
        {"2000000000", "dwa miliardy"},
        {"5000000000", "pięć miliardów"},
        {"22000000000", "dwadzieścia dwa miliardy"},
        {"1000000000000", "bilion"},
        {"3000000001000", "trzy biliony tysiąc"},
        {"9999999999999",
         "dziewięć bilionów dziewięćset dziewięćdziesiąt dziewięć miliardów dziewięćset "
         "dziewięćdziesiąt dziewięć milionów dziewięćset dziewięćdziesiąt dziewięć tysięcy "
         "dziewięćset dziewięćdziesiąt dziewięć"},
        {"12345678901234", ""}, // beyond what the program holds
        {"0001000000000", "miliard"},
        {"12,50", "tysiąc dwieście pięćdziesiąt"},
        {" -1 005 000", "milion pięć tysięcy"}, // signs and blanks are dropped
        {"0007", "siedem"},
    };
    // The raw input is streamed after a failed comparison, so the report names the row that broke.
    for (const auto &c : cases)
        EXPECT_EQ(Slownie::Liczba_na_Slowa(QString::fromUtf8(c.in)).toStdString(),
                  std::string(c.out))
            << c.in;
}

// Amounts as an invoice's total reaches the words: negatives (a correction) and the
// largest amount the program keeps.
TEST(Slownie, KwotaSlownie)
{
    // Each amount uses a decimal comma, and the larger ones use the no-break space U+00A0 between
    // digit groups. "-0,50" keeps "minus" while "-0,00" and the empty text both read "zero zł zero
    // gr", so the sign is spoken only for a nonzero amount.
    const std::pair<const char *, const char *> cases[] = {
        {"-123,00", "minus sto dwadzieścia trzy zł zero gr"},
        {"-0,50", "minus zero zł pięćdziesiąt gr"},
        {"-0,00", "zero zł zero gr"},
        {"", "zero zł zero gr"},
        {"4,83", "cztery zł osiemdziesiąt trzy gr"},
        {"1\u00A0556,40", "tysiąc pięćset pięćdziesiąt sześć zł czterdzieści gr"},
        {"9\u00A0999\u00A0999\u00A0999\u00A0999,99",
         "dziewięć bilionów dziewięćset dziewięćdziesiąt dziewięć miliardów dziewięćset "
         "dziewięćdziesiąt dziewięć milionów dziewięćset dziewięćdziesiąt dziewięć tysięcy "
         "dziewięćset dziewięćdziesiąt dziewięć zł dziewięćdziesiąt dziewięć gr"},
        {"2\u00A0000\u00A0000\u00A0000,02", "dwa miliardy zł dwa gr"},
    };
    for (const auto &[kwota, slowa] : cases)
        EXPECT_EQ(Slownie::Kwota_slownie(QString::fromUtf8(kwota)).toStdString(), std::string(slowa)) << kwota;
}

// The words stored by an invoice never hold a double blank, nor one at either end.
TEST(Slownie, NoStrayBlanks)
{
    // Stepping by 997 from 0 gives 3010 values up to 2999973, which mixes the digits in every
    // group up to the millions. Because 0 comes first, the empty case is covered too.
    for (int n = 0; n <= 3000000; n += 997) {
        const QString words = Slownie::Liczba_na_Slowa(QString::number(n));
        EXPECT_FALSE(words.contains(QStringLiteral("  "))) << n;
        EXPECT_EQ(words, words.trimmed()) << n;
        // Only zero may give empty words; every other n in the range must give some text.
        EXPECT_EQ(words.isEmpty(), n == 0) << n;
    }
}

} // namespace
