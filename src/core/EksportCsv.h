// The CSV files of the data export: which columns each file can hold, in their fixed
// order, and how a header or a record becomes one line of the file.
//
// A line is its fields, each between double quotes (a double quote inside a field
// doubled), joined by ";", ended by CR LF, in Windows-1250 without a byte-order mark.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;
class Query;

namespace EksportCsv {

enum class Rodzaj {
    Tekst,            // the text, trimmed
    NazwaKontrahenta, // trimmed; CR becomes a blank, double quotes are removed
    Kwota,            // trimmed, "0" when empty, written as "######0.00"
    Stan              // trimmed, "0" when empty, as the database gives it
};

struct Kolumna
{
    QString naglowek; // header field
    QString pole;     // column of the query
    Rodzaj rodzaj;
};

// The columns of each file, in the order they are written whatever order they are chosen in.
const QList<Kolumna> &kolumnyKontrahentow();
const QList<Kolumna> &kolumnyTowarow();

// The statements that read each file's records.
extern const QString kZapytanieKontrahentow;
extern const QString kZapytanieTowarow;

// The value of one column of the query's current record, as the file holds it.
QString wartosc(const Kolumna &kolumna, const Query &zapytanie);
// One line of the file from its fields.
QByteArray linia(const QStringList &pola);
QByteArray naglowek(const QList<Kolumna> &kolumny);
QByteArray rekord(const QList<Kolumna> &kolumny, const Query &zapytanie);

// Writes the header line and one line for each record of the opened query, from its first
// record, calling postep after each record. A failed write raises an error naming the file.
void zapisz(QIODevice &plik, const QString &nazwaPliku, const QList<Kolumna> &kolumny,
            Query &zapytanie, const std::function<void()> &postep = {});

} // namespace EksportCsv
