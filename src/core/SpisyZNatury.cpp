// Stocktakings of the book (see SpisyZNatury.h).
#include "SpisyZNatury.h"

#include "Database.h"
#include "Errors.h"
#include "Formats.h"
#include "Query.h"

namespace SpisyZNatury {

QString poczatekRoku() { return QStringLiteral("na początek roku"); }
QString koniecRoku() { return QStringLiteral("na koniec roku"); }
QString wCiaguRoku() { return QStringLiteral("w ciągu roku"); }
// The three kinds in this order; dodaj accepts only these texts and lists them in its error
// message.
QStringList rodzaje() { return {poczatekRoku(), koniecRoku(), wCiaguRoku()}; }

// A start-of-year stocktaking proposes 1 January of the day's year and an end-of-year one 31
// December; any other kind keeps the day itself.
QDate proponowanaData(const QString &rodzaj, const QDate &dzien)
{
    if (rodzaj == poczatekRoku())
        return QDate(dzien.year(), 1, 1);
    if (rodzaj == koniecRoku())
        return QDate(dzien.year(), 12, 31);
    return dzien;
}

qint64 dodaj(Database &db, const QDate &data, const QString &rodzaj, const QString &wartosc)
{
    if (!data.isValid())
        throw Error(QStringLiteral("Nie podano daty spisu z natury."));
    if (!rodzaje().contains(rodzaj))
        throw Error(QStringLiteral("Wybierz rodzaj spisu z natury: %1.").arg(rodzaje().join(QStringLiteral(", "))));
    // The value is parsed by Formats::fieldNumber under the label "Wartość spisu" and converted to
    // grosze; it is written back in złote below.
    const qint64 grosze = Formats::cents(Formats::fieldNumber(wartosc, QStringLiteral("Wartość spisu")));
    // One stocktaking opens a year and one closes it.
    if (rodzaj != wCiaguRoku()) {
        Query q(&db);
        // The year is the half-open range from 1 January of the date's year to 1 January of the
        // next, so a second entry of the same kind anywhere in that calendar year is refused,
        // naming the date of the one found.
        q.setSql(QStringLiteral("SELECT Data FROM Spisy_z_natury WHERE Rodzaj = ? AND Data >= ? AND Data < ? LIMIT 1"));
        q.bind(rodzaj).bind(QDate(data.year(), 1, 1)).bind(QDate(data.year() + 1, 1, 1));
        q.open();
        if (!q.isEmpty())
            throw Error(QStringLiteral("Spis z natury %1 %2 jest już wpisany (z dnia %3); usuń go, zanim wpiszesz nowy.")
                            .arg(rodzaj)
                            .arg(data.year())
                            .arg(q.field(QStringLiteral("Data")).asString()));
    }
    Query q(&db);
    q.setSql(QStringLiteral("INSERT INTO Spisy_z_natury (Data, Rodzaj, Wartosc) VALUES (?, ?, ?)"));
    // Stored in złote: 12345 grosze are written as 123.45.
    q.bind(data).bind(rodzaj).bind(double(grosze) / 100);
    q.exec();
    return q.lastInsertId();
}

void usun(Database &db, qint64 id)
{
    Query q(&db);
    q.setSql(QStringLiteral("DELETE FROM Spisy_z_natury WHERE ID_Spisu = ?"));
    q.bind(id);
    // No deleted row means the id is no longer there, and that is reported as an error.
    if (q.exec() == 0)
        throw Error(QStringLiteral("Tego spisu z natury nie ma już w bazie danych."));
}

QList<Spis> zOkresu(Database &db, const Okres::Zakres &okres)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT ID_Spisu, Data, Rodzaj, Wartosc FROM Spisy_z_natury WHERE Data >= ? AND Data < ? "
                            "ORDER BY Data, ID_Spisu"));
    // The range is half-open, with od included and przed excluded; rows come by date, then by id.
    q.bind(okres.od).bind(okres.przed);
    q.open();
    QList<Spis> out;
    for (int r = 0; r < q.recordCount(); ++r)
        out << Spis{q.value(r, 0).toLongLong(), Formats::toDate(Field::text(q.value(r, 1))),
                    Field::text(q.value(r, 2)), Formats::cents(q.value(r, 3).toDouble())};
    return out;
}

Okresu dlaOkresu(Database &db, const Okres::Zakres &okres)
{
    Okresu o;
    // Start and end values are summed in grosze over every row in the range, so a range spanning
    // two years adds both years' entries; in-year stocktakings are kept one by one in date order.
    for (const Spis &s : zOkresu(db, okres)) {
        if (s.rodzaj == poczatekRoku())
            o.poczatek += s.grosze;
        else if (s.rodzaj == koniecRoku())
            o.koniec += s.grosze;
        else
            o.wCiagu << s;
    }
    return o;
}

} // namespace SpisyZNatury
