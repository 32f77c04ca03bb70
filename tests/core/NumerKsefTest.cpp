// KSeF numbers checked whole. The check characters below were computed apart from the
// program, by a CRC-8 of polynomial 0x07 and initial value 0 written anew in Python; the
// first is the example of the KSeF documentation.
#include "NumerKsef.h"

#include <gtest/gtest.h>

namespace {

const QDate kDzis(2026, 12, 13);

TEST(NumerKsef, CrcOfTheDocumentationsExampleAndOthers)
{
    const struct
    {
        const char *dane;
        const char *suma;
    } przypadki[] = {{"5265877635-20250826-0100001AF629", "AF"}, // the documentation's example
                     {"5265877635-20260301-00000000ABCD", "B8"},
                     {"1111111111-20261212-0A1B2C3D4E5F", "4B"},
                     {"5260250274-20260115-0A1B2C3D4E5F", "64"},
                     {"5265877635-20261231-0100001AF629", "CB"}};
    for (const auto &p : przypadki)
        EXPECT_EQ(NumerKsef::sumaKontrolna(QLatin1String(p.dane)), QLatin1String(p.suma)) << p.dane;
    // The check value of the CRC-8 of these parameters ("123456789" gives 0xF4).
    EXPECT_EQ(NumerKsef::crc8("123456789"), 0xF4);
}

TEST(NumerKsef, EachFaultIsNamed)
{
    const struct
    {
        const char *nazwa;
        QString numer, nip; // nip: the seller's; empty: not compared
        QString komunikat;  // a part of the message; empty: the number is whole
    } przypadki[] = {
        {"przykład dokumentacji", QStringLiteral("5265877635-20250826-0100001AF629-AF"), QString(), {}},
        {"NIP sprzedawcy z kreskami", QStringLiteral("5265877635-20250826-0100001AF629-AF"),
         QStringLiteral("PL 526-587-76-35"), {}},
        {"zła suma kontrolna", QStringLiteral("5265877635-20250826-0100001AF629-AE"), QString(),
         QStringLiteral("suma kontrolna (dwa ostatnie znaki) to „AE”, a z pozostałych znaków wynika „AF”")},
        {"jeden znak przepisany źle", QStringLiteral("5265877635-20250826-0100001AF628-AF"), QString(),
         QStringLiteral("a z pozostałych znaków wynika")},
        {"cudzy NIP", QStringLiteral("5265877635-20250826-0100001AF629-AF"), QStringLiteral("5260250274"),
         QStringLiteral("zaczyna się od NIP 5265877635, a sprzedawcą na fakturze jest NIP 5260250274")},
        {"sprzedawca bez NIP", QStringLiteral("5265877635-20250826-0100001AF629-AF"), QStringLiteral("brak"),
         QStringLiteral("sprzedawcą na fakturze jest podmiot bez NIP")},
        {"data z przyszłości", QStringLiteral("5265877635-20261231-0100001AF629-CB"), QString(),
         QStringLiteral("data nadania numeru 31.12.2026 jest późniejsza niż dzisiejsza (13.12.2026)")},
        {"małe litery", QStringLiteral("5265877635-20250826-0100001af629-AF"), QString(),
         QStringLiteral("może zawierać tylko cyfry i wielkie litery A–F")},
        {"za krótki", QStringLiteral("5265877635-20250826-0100001AF629-A"), QString(),
         QStringLiteral("ma długość 34, a numer KSeF ma 35 znaków")},
        {"NIP z błędną cyfrą", QStringLiteral("5265877636-20250826-0100001AF629-AF"), QString(),
         QStringLiteral("NIP 5265877636 ma błędną cyfrę kontrolną")},
        {"nie ma takiego dnia", QStringLiteral("5265877635-20250230-0100001AF629-AF"), QString(),
         QStringLiteral("„20250230” nie jest datą nadania numeru")},
    };
    for (const auto &p : przypadki) {
        const QString b = p.nip.isNull() ? NumerKsef::blad(p.numer, kDzis) : NumerKsef::blad(p.numer, p.nip, kDzis);
        if (p.komunikat.isEmpty())
            EXPECT_TRUE(b.isEmpty()) << p.nazwa << ": " << b.toStdString();
        else
            EXPECT_TRUE(b.contains(p.komunikat)) << p.nazwa << ": " << b.toStdString();
    }
}

TEST(NumerKsef, ReadFromFileNames)
{
    const QString dobry = QStringLiteral("5265877635-20250826-0100001AF629-AF");
    const QString drugi = QStringLiteral("5265877635-20260301-00000000ABCD-B8");
    const struct
    {
        QString sciezka, numer;
    } przypadki[] = {
        {QStringLiteral("/pobrane/5265877635-20250826-0100001AF629-AF.xml"), dobry},
        {QStringLiteral("/pobrane/faktura_5265877635-20250826-0100001af629-af (1).xml"), dobry},
        {QStringLiteral("/pobrane/5265877635-20250826-0100001AF629-AE.xml"), QString()}, // check characters
        {QStringLiteral("/5265877635-20250826-0100001AF629-AF/faktura.xml"), QString()}, // the folder's
        {QStringLiteral("/pobrane/faktura.xml"), QString()},
        // Two different numbers in one name: which one is meant is not known.
        {QStringLiteral("/p/5265877635-20250826-0100001AF629-AF_5265877635-20260301-00000000ABCD-B8.xml"), QString()},
        // A longer run of hexadecimal characters is no number.
        {QStringLiteral("/p/5265877635-20250826-0100001AF629-AF0.xml"), QString()},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(NumerKsef::zNazwyPliku(p.sciezka), p.numer) << p.sciezka.toStdString();
    EXPECT_EQ(NumerKsef::wTekscie(dobry + QLatin1Char(' ') + drugi + QLatin1Char(' ') + dobry),
              (QList<QString>{dobry, drugi}));
}

} // namespace
