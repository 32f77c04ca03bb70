// A party's identifier: the form of EU VAT numbers per member state, the identifier of each
// kind against its country, and what an identifier typed alone is taken for. The forms are
// the member states' published ones, worked by hand into each case.
#include "Identyfikator.h"

#include <gtest/gtest.h>

namespace {

using Identyfikator::Rodzaj;

TEST(Identyfikator, FormOfEuVatNumbersPerMemberState)
{
    struct Przypadek
    {
        const char *numer;
        bool dobry;
    };
    const Przypadek przypadki[] = {
        // Germany: 9 digits.
        {"DE123456789", true},
        {"DE 123 456 789", true},
        {"de123456789", true},
        {"DE12345678", false},
        {"DE1234567890", false},
        {"DE12345678A", false},
        // France: 2 characters (letters but I and O, or digits) and 9 digits.
        {"FR12345678901", true},
        {"FRXX123456789", true},
        {"FRIO123456789", false},
        {"FR1234567890", false},
        // Austria: U and 8 digits.
        {"ATU12345678", true},
        {"AT12345678", false},
        {"ATU1234567", false},
        // The Netherlands: 9 digits, B, 2 digits.
        {"NL123456789B01", true},
        {"NL123456789C01", false},
        {"NL123456789B1", false},
        // Czechia: 8, 9 or 10 digits.
        {"CZ12345678", true},
        {"CZ123456789", true},
        {"CZ1234567890", true},
        {"CZ1234567", false},
        {"CZ12345678901", false},
        // Greece writes EL, not GR; Spain may begin or end with a letter; Sweden ends in 01.
        {"EL123456789", true},
        {"GR123456789", false},
        {"ESX1234567X", true},
        {"SE123456789001", true},
        {"SE123456789002", false},
        // Poland: a NIP with its check digit.
        {"PL5260250274", true},
        {"PL5260250275", false},
        // Not a member state.
        {"US123456789", false},
        {"123456789", false},
    };
    for (const Przypadek &p : przypadki) {
        const QString blad = Identyfikator::bladVatUE(QString::fromUtf8(p.numer));
        EXPECT_EQ(blad.isEmpty(), p.dobry) << p.numer << " " << blad.toStdString();
    }
    EXPECT_EQ(Identyfikator::bladVatUE(QStringLiteral("NL123456789C01")),
              QStringLiteral("Numer VAT UE „NL123456789C01” ma błędną postać: po kodzie NL powinno być: 9 cyfr, "
                             "litera B i 2 cyfry."));
    EXPECT_EQ(Identyfikator::bladVatUE(QStringLiteral("DE12345678")),
              QStringLiteral("Numer VAT UE „DE12345678” ma błędną postać: po kodzie DE powinno być: 9 cyfr."));
}

TEST(Identyfikator, EachKindAgainstItsCountry)
{
    struct Przypadek
    {
        Rodzaj rodzaj;
        const char *numer, *kraj;
        const char *blad; // a part of the refusal; empty: accepted
    };
    const Przypadek przypadki[] = {
        {Rodzaj::Nip, "526-025-02-74", "PL", ""},
        {Rodzaj::Nip, "PL 5260250274", "PL", ""},
        {Rodzaj::Nip, "5260250275", "PL", "jest błędny"},
        {Rodzaj::Nip, "", "PL", "Wpisz NIP"},
        {Rodzaj::Nip, "123456789", "DE", "NIP jest numerem polskim, a kraj kontrahenta to DE"},
        {Rodzaj::VatUE, "DE123456789", "DE", ""},
        {Rodzaj::VatUE, "EL123456789", "GR", ""},
        {Rodzaj::VatUE, "DE123456789", "AT", "ma kod DE, a kraj kontrahenta to AT"},
        {Rodzaj::VatUE, "DE12345", "DE", "ma błędną postać"},
        {Rodzaj::VatUE, "", "DE", "Wpisz numer VAT UE"},
        {Rodzaj::Inny, "12-3456789", "US", ""},
        {Rodzaj::Inny, "", "US", "Wpisz identyfikator"},
        {Rodzaj::Inny, "X1", "PL", "Kontrahent z Polski ma NIP"},
        {Rodzaj::Brak, "", "PL", ""},
        {Rodzaj::Brak, "", "DE", ""},
        {Rodzaj::Brak, "5260250274", "PL", "nie może mieć wpisanego numeru"},
    };
    for (const Przypadek &p : przypadki) {
        const QString blad = Identyfikator::blad(p.rodzaj, QString::fromUtf8(p.numer), QLatin1String(p.kraj));
        if (*p.blad == 0)
            EXPECT_EQ(blad, QString()) << p.numer;
        else
            EXPECT_TRUE(blad.contains(QString::fromUtf8(p.blad))) << p.numer << ": " << blad.toStdString();
    }
}

TEST(Identyfikator, WhatAnIdentifierTypedAloneIsAndHowItIsShown)
{
    struct Przypadek
    {
        const char *numer;
        Rodzaj rodzaj;
        const char *kraj;
    };
    const Przypadek przypadki[] = {
        {"5260250274", Rodzaj::Nip, "PL"},     {"PL5260250274", Rodzaj::Nip, "PL"},
        {"DE 123456789", Rodzaj::VatUE, "DE"}, {"EL123456789", Rodzaj::VatUE, "GR"},
        {"XI123456789", Rodzaj::VatUE, "GB"},  {"US123456", Rodzaj::Nip, "PL"},
        {"", Rodzaj::Nip, "PL"},
    };
    for (const Przypadek &p : przypadki) {
        const Identyfikator::Rozpoznanie r = Identyfikator::rozpoznaj(QString::fromUtf8(p.numer));
        EXPECT_EQ(r.rodzaj, p.rodzaj) << p.numer;
        EXPECT_EQ(r.kraj, QLatin1String(p.kraj)) << p.numer;
    }
    EXPECT_EQ(Identyfikator::opis(Rodzaj::VatUE, QStringLiteral("de 123 456 789")), QStringLiteral("VAT UE: DE123456789"));
    EXPECT_EQ(Identyfikator::opis(Rodzaj::Nip, QStringLiteral("526-025-02-74")), QStringLiteral("NIP: 526-025-02-74"));
    EXPECT_EQ(Identyfikator::opis(Rodzaj::Inny, QStringLiteral("12-3456789")), QStringLiteral("NIP zagr.: 12-3456789"));
    EXPECT_EQ(Identyfikator::opis(Rodzaj::Brak, QString()), QString());
    for (Rodzaj r : {Rodzaj::Nip, Rodzaj::VatUE, Rodzaj::Inny, Rodzaj::Brak})
        EXPECT_EQ(Identyfikator::zKodu(Identyfikator::kod(r)), r);
}

} // namespace
