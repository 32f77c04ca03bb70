// Identifier checks (see Walidatory.h).
#include "Walidatory.h"

#include <QDate>

namespace Walidatory {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
int digit(const QString &s, int i) { return s.at(i).unicode() - '0'; }

// Length and character checks shared by NIP and REGON: 5, 1, 2, 3 or 0 when they pass.
int checkShape(const QString &s, int length)
{
    // The empty check comes first, so an empty text is reported as 5 and never reaches
    // zerosOrValid, where 0 zeros would equal a size of 0.
    if (s.isEmpty())
        return 5;
    // Length is checked before the characters, so "12a" reports 1 (too short), not 3.
    if (s.size() < length)
        return 1;
    if (s.size() > length)
        return 2;
    if (!Czy_same_cyfry(s))
        return 3;
    return 0;
}

// An all-zero number passes the checksum: its weighted sum is 0 and the check digit is 0. That is
// why the all-zeros case is tested only after the check digit.
int zerosOrValid(const QString &s) { return s.count(QLatin1Char('0')) == s.size() ? 10 : 0; }

} // namespace

int AnalizaNIP(const QString &ciagNIP)
{
    if (const int shape = checkShape(ciagNIP, 10))
        return shape;
    static constexpr int kWeights[9] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    int s = 0;
    // digit() is valid here because checkShape has already confirmed ten digits. Example
    // "1234563218": the weighted sum of the first nine digits is 118, and 118 % 11 = 8, which
    // equals the tenth digit, so the result is 0.
    for (int i = 0; i < 9; ++i)
        s += kWeights[i] * digit(ciagNIP, i);
    // A remainder of 10 never equals a digit.
    if (s % 11 != digit(ciagNIP, 9))
        return 4;
    return zerosOrValid(ciagNIP);
}

int AnalizaREGON(const QString &ciagREGON)
{
    if (const int shape = checkShape(ciagREGON, 9))
        return shape;
    static constexpr int kWeights[8] = {8, 9, 2, 3, 4, 5, 6, 7};
    int s = 0;
    for (int i = 0; i < 8; ++i)
        s += kWeights[i] * digit(ciagREGON, i);
    // Unlike the NIP check, a remainder of 10 counts as check digit 0. Example "123456785": the
    // sum is 192, 192 % 11 = 5, which equals the last digit.
    int r = s % 11;
    if (r == 10)
        r = 0;
    if (r != digit(ciagREGON, 8))
        return 4;
    // As with NIP, all zeros pass the checksum and are reported as 10.
    return zerosOrValid(ciagREGON);
}

bool TestIBAN(const QString &numer)
{
    // Blanks group the digits; "PL" in front is the country of the number, as printed
    // on a bank statement.
    QString numer_konta = numer;
    // Both ordinary and non-breaking spaces are dropped, so a number copied from formatted text
    // still checks.
    numer_konta.remove(QLatin1Char(' ')).remove(QChar(0x00A0));
    if (numer_konta.startsWith(QLatin1String("PL"), Qt::CaseInsensitive))
        numer_konta.remove(0, 2);
    if (numer_konta.size() != 26)
        return false;
    // A letter or sign among the 26 characters is simply an invalid number.
    if (!Czy_same_cyfry(numer_konta))
        return false;
    // Account digits 3-26, "PL" as 2521, then the two check digits: the remainder of that
    // 30-digit number divided by 97 must be 1.
    const QString rearranged = numer_konta.mid(2) + QStringLiteral("2521") + numer_konta.left(2);
    int remainder = 0;
    for (const QChar c : rearranged)
        remainder = (remainder * 10 + (c.unicode() - '0')) % 97;
    return remainder == 1;
}

namespace {

bool isHex(const QString &s)
{
    // An empty text counts as hexadecimal, but callers only pass fixed-length slices of a
    // 35-character number.
    for (const QChar c : s)
        if (!isDigit(c) && (c < QLatin1Char('A') || c > QLatin1Char('F')))
            return false;
    return true;
}

} // namespace

QString BladNumeruKSeF(const QString &numer)
{
    const QString postac = QStringLiteral("\rNumer KSeF ma postać NIP-RRRRMMDD-XXXXXXXXXXXX-XX: "
                                          "10 cyfr NIP wystawcy, data nadania numeru, 12 i 2 znaki "
                                          "szesnastkowe (cyfry i wielkie litery A–F).");
    const QString blad = QStringLiteral("Błędny numer KSeF „%1”: ").arg(numer);
    // The length is checked first, so the fixed positions 10, 19 and 32 read below are always in
    // range.
    if (numer.size() != kDlugoscNumeruKSeF)
        return blad + QStringLiteral("ma długość %1, a numer KSeF ma %2 znaków.")
                          .arg(numer.size())
                          .arg(kDlugoscNumeruKSeF)
               + postac;
    if (numer.at(10) != QLatin1Char('-') || numer.at(19) != QLatin1Char('-') || numer.at(32) != QLatin1Char('-'))
        return blad + QStringLiteral("części numeru nie są rozdzielone myślnikami w miejscach, w których "
                                     "powinny.")
               + postac;
    const QString nip = numer.left(10);
    if (!Czy_same_cyfry(nip))
        return blad + QStringLiteral("część NIP „%1” musi się składać z samych cyfr.").arg(nip) + postac;
    // This refusal omits the description of the form, since the number's shape was right and only
    // the NIP's check digit is wrong.
    if (AnalizaNIP(nip) != 0)
        return blad + QStringLiteral("NIP %1 ma błędną cyfrę kontrolną.").arg(nip);
    const QString dzien = numer.mid(11, 8);
    // The digits test guards the parse, so text such as "2024-1-1" cannot slip through
    // fromString's format. Any non-digit gives an invalid date.
    const QDate data = Czy_same_cyfry(dzien) ? QDate::fromString(dzien, QStringLiteral("yyyyMMdd")) : QDate();
    if (!data.isValid() || data.year() < 2020)
        return blad + QStringLiteral("„%1” nie jest datą nadania numeru (RRRRMMDD, od roku 2020).").arg(dzien)
               + postac;
    const QString znaki = numer.mid(20, 12);
    // Lowercase a–f are refused, since only capitals are allowed. Each check returns at the first
    // failure, so one message names one fault.
    if (!isHex(znaki))
        return blad + QStringLiteral("„%1” po dacie może zawierać tylko cyfry i wielkie litery A–F.").arg(znaki)
               + postac;
    const QString suma = numer.right(2);
    if (!isHex(suma))
        return blad + QStringLiteral("końcówka „%1” może zawierać tylko cyfry i wielkie litery A–F.").arg(suma)
               + postac;
    return QString();
}

bool Czy_same_cyfry(const QString &ciag)
{
    // An empty text passes as all digits, so callers that need content must test for emptiness
    // first, as checkShape does.
    for (const QChar c : ciag)
        if (!isDigit(c))
            return false;
    return true;
}

} // namespace Walidatory
