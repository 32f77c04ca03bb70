// Money and exact decimals. An amount is a whole number of grosze; a quantity or a unit
// price is an exact decimal with up to eight places. Nothing here passes through binary
// floating point on its way to a figure: a typed text converts digit by digit, and a value
// read from a REAL column is taken as its 15-digit text reads (the columns hold amounts of
// at most 15 significant digits, which that text gives back exactly).
//
// Rounding is the VAT act's (art. 106e ust. 11): half a grosz and more rounds up, away from
// zero for a negative value, on the decimal value (0,575 is 0,58).
#pragma once

#include <QString>

#include <compare>
#include <cstdint>

class Dziesietna;

class Kwota
{
public:
    constexpr Kwota() = default;
    static constexpr Kwota zGroszy(std::int64_t grosze) { return Kwota(grosze); }

    // A text as a user types it or a file writes it: an optional sign, digits with blanks or
    // no-break spaces between groups, a decimal comma or point, any number of decimals
    // (more than two are rounded half up). An empty or malformed text, or one beyond
    // kNajwiecej, raises ConversionError.
    static Kwota zTekstu(const QString &tekst);
    // A REAL column's value, as its 15-digit text reads, rounded to the grosz.
    static Kwota zDouble(double wartosc);

    constexpr std::int64_t grosze() const { return m_grosze; }
    // The value a REAL column stores; its 15-digit text reads back this amount exactly.
    double naDouble() const;

    // "1234,50", "-0,05": as the program shows an amount, without grouping.
    QString tekst() const;
    // "1 234,50" with a no-break space between thousands.
    QString tekstGrupowany() const;
    // "1234.50": as the structured files of the tax administration write an amount.
    QString xml() const;

    // The tax on this amount at a rate of `procent` per cent, rounded to the grosz.
    Kwota procent(int procent) const;
    // This amount × licznik / mianownik (mianownik > 0), rounded to the grosz.
    Kwota czesc(std::int64_t licznik, std::int64_t mianownik) const;
    // This amount times an exact decimal (a share, a quantity), rounded to the grosz.
    Kwota razy(const Dziesietna &d) const;

    constexpr Kwota operator+(Kwota k) const { return Kwota(m_grosze + k.m_grosze); }
    constexpr Kwota operator-(Kwota k) const { return Kwota(m_grosze - k.m_grosze); }
    constexpr Kwota operator-() const { return Kwota(-m_grosze); }
    Kwota &operator+=(Kwota k)
    {
        m_grosze += k.m_grosze;
        return *this;
    }
    Kwota &operator-=(Kwota k)
    {
        m_grosze -= k.m_grosze;
        return *this;
    }
    constexpr auto operator<=>(const Kwota &) const = default;
    constexpr bool czyZero() const { return m_grosze == 0; }

    // The largest amount the program keeps: thirteen digits before the comma, two after.
    static constexpr std::int64_t kNajwiecej = 999999999999999;

private:
    constexpr explicit Kwota(std::int64_t grosze) : m_grosze(grosze) {}
    std::int64_t m_grosze = 0;
};

// An exact decimal: a whole number of 10^-8 (so a quantity with six places and a unit price
// with eight fit), within ±92 233 720 368.
class Dziesietna
{
public:
    static constexpr int kMiejsc = 8;
    static constexpr std::int64_t kSkala = 100000000;

    constexpr Dziesietna() = default;
    static constexpr Dziesietna zCalkowitej(std::int64_t n) { return Dziesietna(n * kSkala); }
    static constexpr Dziesietna zJednostek(std::int64_t jednostki) { return Dziesietna(jednostki); }
    // A typed text as Kwota::zTekstu reads one; more than eight decimals are rounded half up.
    static Dziesietna zTekstu(const QString &tekst);
    // A REAL column's value, as its 15-digit text reads.
    static Dziesietna zDouble(double wartosc);

    constexpr std::int64_t jednostki() const { return m_jednostki; }
    double naDouble() const;
    // The shortest text of the value with at least `najmniej` decimals ("2,5" with 0,
    // "2,50" with 2).
    QString tekst(int najmniej = 0) const;

    constexpr auto operator<=>(const Dziesietna &) const = default;

private:
    constexpr explicit Dziesietna(std::int64_t j) : m_jednostki(j) {}
    std::int64_t m_jednostki = 0;
};

// quantity × unit price, rounded to the grosz (the net value of an invoice line).
Kwota iloczyn(const Dziesietna &ilosc, const Dziesietna &cena);
