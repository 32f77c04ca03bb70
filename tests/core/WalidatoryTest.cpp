// Identifier checks: NIP, REGON, account number and digits-only, as tables of cases.
#include "Walidatory.h"

#include <gtest/gtest.h>

namespace {

struct KodCase
{
    const char *text;
    int expected;
};

TEST(Walidatory, AnalizaNIP)
{
    const KodCase cases[] = {
        {"1234563218", 0},  {"1234563217", 4},  {"123456321", 1},    {"12345632181", 2},
        {"123456321X", 3},  {"", 5},            {"0000000000", 10},  {"123 456 32 18", 2},
        {"5260250995", 0},  // a real tax number
        {"1234567890", 4},  // the weighted sum leaves 10, which no digit matches
        {"12345678ź0", 3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Walidatory::AnalizaNIP(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(Walidatory, AnalizaREGON)
{
    const KodCase cases[] = {
        {"123456785", 0}, {"123456784", 4},      {"12345678512345", 2}, {"000000000", 10},
        {"12345678", 1},  {"", 5},               {"12345678A", 3},
        {"123456160", 0}, // the weighted sum leaves 10, taken as check digit 0
    };
    for (const auto &c : cases)
        EXPECT_EQ(Walidatory::AnalizaREGON(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(Walidatory, TestIBAN)
{
    struct Case
    {
        const char *text;
        bool valid;
    };
    const Case cases[] = {
        {"96123456780000000000000001", true},
        {"97123456780000000000000001", false},
        {"9612345678000000000000001", false},   // 25 digits
        {"961234567800000000000000011", false}, // 27 digits
        {"", false},
        {"61109010140000071219812874", true},   // an account number of a real bank
        // A letter or a blank among 26 characters is an invalid number, not an error.
        {"9612345678000000000000000A", false},
        {"96 12345678000000000000001", false},  // 25 digits once the blank is gone
        {"PL123456780000000000000001", false},  // 24 digits after the country
        // The country in front and blanks between the groups, as a bank prints the number.
        {"PL61109010140000071219812874", true},
        {"PL 61 1090 1014 0000 0712 1981 2874", true},
        {"pl61109010140000071219812874", true},
        {"PL62109010140000071219812874", false},
        {"DE61109010140000071219812874", false},
        {"PLPL61109010140000071219812874", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Walidatory::TestIBAN(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(Walidatory, CzySameCyfry)
{
    EXPECT_TRUE(Walidatory::Czy_same_cyfry(QStringLiteral("0042")));
    EXPECT_TRUE(Walidatory::Czy_same_cyfry(QString()));
    EXPECT_FALSE(Walidatory::Czy_same_cyfry(QStringLiteral("42a")));
    EXPECT_FALSE(Walidatory::Czy_same_cyfry(QStringLiteral(" 42")));
    EXPECT_FALSE(Walidatory::Czy_same_cyfry(QStringLiteral("4,2")));
    // Digits of other scripts are not the digits 0-9.
    EXPECT_FALSE(Walidatory::Czy_same_cyfry(QString::fromUtf8("٤٢")));
}

} // namespace
