// The period of the tax records' windows (see Okres.h).
#include "Okres.h"

#include "Errors.h"
#include "Formats.h"

#include <QRegularExpression>

namespace Okres {

QStringList miesiace()
{
    QStringList out{QStringLiteral("wszystkie")};
    for (int m = 1; m <= 12; ++m)
        out << QStringLiteral("%1 - %2").arg(m, 2, 10, QLatin1Char('0')).arg(Formats::monthName(m));
    return out;
}

QStringList lata()
{
    QStringList out;
    const int rok = Formats::today().left(4).toInt();
    for (int r = rok; r >= 2011 || r == rok; --r)
        out << QString::number(r);
    return out;
}

QString nazwaMiesiaca(const QString &miesiac)
{
    // Only exactly two digits pass; "1" or "01 - styczeń" give an empty name.
    if (miesiac.size() != 2 || !miesiac.at(0).isDigit() || !miesiac.at(1).isDigit())
        return QString();
    const int m = miesiac.toInt();
    return Formats::monthName(m);
}

Zakres zakres(int rok, const QString &miesiac)
{
    // "wszystkie".left(2) reads as 0, which selects the whole year; a choice starting "03" covers
    // the first of March up to the first of April.
    const int m = miesiac.left(2).toInt();
    if (m < 1 || m > 12)
        return {QDate(rok, 1, 1), QDate(rok + 1, 1, 1)};
    const QDate od(rok, m, 1);
    // addMonths carries December into January of the next year.
    return {od, od.addMonths(1)};
}

Zakres zTekstu(const QString &tekst)
{
    static const QRegularExpression wzor(QStringLiteral("^(\\d{4})(?:-(\\d{2}))?$"));
    const QRegularExpressionMatch m = wzor.match(tekst.trimmed());
    const int rok = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int miesiac = m.hasMatch() && m.hasCaptured(2) ? m.captured(2).toInt() : 0;
    // Only years 1900 to 2050 are accepted. The month needs two digits, so "2026-3" does not match
    // at all.
    if (!m.hasMatch() || rok < 1900 || rok > 2050 || (m.hasCaptured(2) && (miesiac < 1 || miesiac > 12)))
        throw Error(QStringLiteral("Okres „%1” nie jest rokiem RRRR ani miesiącem RRRR-MM (na przykład "
                                   "2026 albo 2026-03).")
                        .arg(tekst));
    if (miesiac == 0)
        return {QDate(rok, 1, 1), QDate(rok + 1, 1, 1)};
    const QDate od(rok, miesiac, 1);
    return {od, od.addMonths(1)};
}

} // namespace Okres
