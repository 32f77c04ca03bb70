// KSeF numbers (see NumerKsef.h).
#include "NumerKsef.h"

#include "Walidatory.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace NumerKsef {

namespace {

// Keeps only the ASCII digits, so "PL 526-587-76-35" becomes "5265877635".
QString cyfry(const QString &tekst)
{
    QString c;
    for (const QChar z : tekst)
        if (z >= QLatin1Char('0') && z <= QLatin1Char('9'))
            c += z;
    return c;
}

} // namespace

// Each byte is XORed into the register and shifted out bit by bit, high bit first; the quint8 cast
// keeps bytes above 0x7F from sign-extending.
quint8 crc8(const QByteArray &bajty)
{
    quint8 crc = 0;
    for (const char b : bajty) {
        crc ^= quint8(b);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x80) ? quint8((crc << 1) ^ 0x07) : quint8(crc << 1);
    }
    return crc;
}

QString sumaKontrolna(const QString &dane)
{
    // Two hexadecimal capitals, zero-padded, so a CRC of 0x0A gives "0A".
    return QStringLiteral("%1").arg(crc8(dane.toLatin1()), 2, 16, QLatin1Char('0')).toUpper();
}

QString blad(const QString &numer, const QDate &dzis)
{
    // Only a number that passes the form check reaches the day and check-character tests below.
    const QString forma = Walidatory::BladNumeruKSeF(numer);
    if (!forma.isEmpty())
        return forma;
    const QString poczatek = QStringLiteral("Błędny numer KSeF „%1”: ").arg(numer);
    // Characters 11 to 18 are the day, after the ten-digit NIP and its hyphen.
    const QDate nadany = QDate::fromString(numer.mid(11, 8), QStringLiteral("yyyyMMdd"));
    // An invalid dzis skips the later-than-today test.
    if (dzis.isValid() && nadany > dzis)
        return poczatek + QStringLiteral("data nadania numeru %1 jest późniejsza niż dzisiejsza (%2).")
                              .arg(nadany.toString(QStringLiteral("dd.MM.yyyy")), dzis.toString(QStringLiteral("dd.MM.yyyy")));
    // The first 32 characters run up to the last hyphen; the last two characters are compared with
    // their CRC.
    const QString suma = sumaKontrolna(numer.left(32));
    if (numer.right(2) != suma)
        return poczatek + QStringLiteral("suma kontrolna (dwa ostatnie znaki) to „%1”, a z pozostałych "
                                         "znaków wynika „%2”. Sprawdź, czy numer jest przepisany bez "
                                         "pomyłki.")
                              .arg(numer.right(2), suma);
    return QString();
}

QString blad(const QString &numer, const QString &nipSprzedawcy, const QDate &dzis)
{
    const QString b = blad(numer, dzis);
    if (!b.isEmpty())
        return b;
    const QString nip = cyfry(nipSprzedawcy);
    // An empty seller NIP never equals ten characters, and the message then says the seller has no
    // NIP.
    if (numer.left(10) != nip)
        return QStringLiteral("Błędny numer KSeF „%1”: zaczyna się od NIP %2, a sprzedawcą na fakturze "
                              "jest %3. Numer KSeF zaczyna się od NIP sprzedawcy.")
            .arg(numer, numer.left(10),
                 nip.isEmpty() ? QStringLiteral("podmiot bez NIP") : QStringLiteral("NIP ") + nip);
    return QString();
}

QList<QString> wTekscie(const QString &tekst)
{
    // The look-arounds keep a match from being cut out of a longer hexadecimal run. The text is
    // uppercased first, so lowercase letters match and the numbers come back in capitals.
    static const QRegularExpression wzor(QStringLiteral("(?<![0-9A-F])\\d{10}-\\d{8}-[0-9A-F]{12}-[0-9A-F]{2}(?![0-9A-F])"));
    QList<QString> numery;
    for (QRegularExpressionMatchIterator i = wzor.globalMatch(tekst.toUpper()); i.hasNext();) {
        const QString numer = i.next().captured();
        // Checked against today; a repeated number keeps its first place.
        if (blad(numer).isEmpty() && !numery.contains(numer))
            numery << numer;
    }
    return numery;
}

QString zNazwyPliku(const QString &sciezka)
{
    const QList<QString> numery = wTekscie(QFileInfo(sciezka).fileName());
    return numery.size() == 1 ? numery.first() : QString();
}

} // namespace NumerKsef
