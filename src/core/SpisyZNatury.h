// The stocktakings of the book (spis z natury): dated records, each of one kind — the one
// at the start of a tax year, the one at its end, and those made within the year (on a
// change of the form of taxation, a liquidation and the like). A period's JPK_PKPIR file
// takes the records dated within its period: a month holds only what was counted in it.
// The book window enters them; the file reads them.
#pragma once

#include "Okres.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

namespace SpisyZNatury {

// The kinds as stored and shown.
QString poczatekRoku(); // "na początek roku"
QString koniecRoku();   // "na koniec roku"
QString wCiaguRoku();   // "w ciągu roku"
QStringList rodzaje();

struct Spis
{
    qint64 id = 0;
    QDate data;
    QString rodzaj;
    qint64 grosze = 0; // the value in whole grosze
};

// The date a new record of a kind proposes in a year: 1 January, 31 December, or the
// given day for one made within the year.
QDate proponowanaData(const QString &rodzaj, const QDate &dzien);

// Checks and stores a new record; the value is the text typed into the field captioned
// "Wartość spisu". Refusals are Errors with a Polish text: no date, a kind not in
// rodzaje(), a value that is no amount or is negative, and a second record at the start
// (at the end) of one year. Returns the record's id.
qint64 dodaj(Database &db, const QDate &data, const QString &rodzaj, const QString &wartosc);
// Deletes a record; one already gone is said so.
void usun(Database &db, qint64 id);

// The records dated within a period, by date (and the order of their entry).
QList<Spis> zOkresu(Database &db, const Okres::Zakres &okres);

// What a period's file says of its stocktakings: the one at the start and at the end of
// the year when they fall within the period (0 otherwise), and those within the year.
struct Okresu
{
    qint64 poczatek = 0, koniec = 0;
    QList<Spis> wCiagu;
};
Okresu dlaOkresu(Database &db, const Okres::Zakres &okres);

} // namespace SpisyZNatury
