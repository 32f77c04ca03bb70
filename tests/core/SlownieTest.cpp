// Amount in words: the whole table of numbers and their exact Polish words.
#include "Slownie.h"

#include <gtest/gtest.h>

namespace {

TEST(Slownie, LiczbaNaSlowa)
{
    struct Case
    {
        const char *in;
        const char *out;
    };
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
        {"1234567890", ""},
        {"12,50", "tysiąc dwieście pięćdziesiąt"},
        {" -1 005 000", "milion pięć tysięcy"}, // signs and blanks are dropped
        {"0007", "siedem"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Slownie::Liczba_na_Slowa(QString::fromUtf8(c.in)).toStdString(),
                  std::string(c.out))
            << c.in;
}

// The words stored by an invoice never hold a double blank, nor one at either end.
TEST(Slownie, NoStrayBlanks)
{
    for (int n = 0; n <= 3000000; n += 997) {
        const QString words = Slownie::Liczba_na_Slowa(QString::number(n));
        EXPECT_FALSE(words.contains(QStringLiteral("  "))) << n;
        EXPECT_EQ(words, words.trimmed()) << n;
        EXPECT_EQ(words.isEmpty(), n == 0) << n;
    }
}

} // namespace
