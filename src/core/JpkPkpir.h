// The revenue and expense book as the structured file of the tax administration,
// JPK_PKPIR (3): the entries of a year or a month with the company as the taxpayer, its
// tax office, the stocktakings dated within the period (SpisyZNatury) and the control
// sums. The entries are numbered from the start of the year; the costs and income of
// PKPIRInfo are those of the file's entries with the period's opening and closing
// stocktakings, and those made within the year follow as PKPIRSpis. An entry's total
// revenue and total expenses are its parts added. The document is checked against the
// shipped schema before it is written; a
// refusal is an Error with a Polish text that says why (naming the entry, or the element
// the schema refuses), and nothing is written then. The book window and the command line
// call these same functions.
#pragma once

#include "Okres.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>

class Database;

namespace JpkPkpir {

// The period as "RRRR" or "RRRR-MM".
QString nazwaOkresu(const Okres::Zakres &okres);
// A file name for the period ("JPK_PKPIR_2026-03.xml").
QString nazwaPliku(const Okres::Zakres &okres);

// The document of the book's entries of the period, checked against the schema, with
// the figures its confirmation gives.
struct Plik
{
    QString okres;
    QByteArray xml;
    int wierszy = 0;
    qint64 przychody = 0; // the revenue sum (column 11, K_9) in grosze
};
Plik dokument(Database &db, const Okres::Zakres &okres,
              const QDateTime &wytworzono = QDateTime::currentDateTimeUtc());
// Writes the document to the file, whole or not at all; returns the confirmation text.
QString zapisz(const Plik &plik, const QString &sciezka);
// Both in one.
QString eksportuj(Database &db, const Okres::Zakres &okres, const QString &sciezka);

// The tax offices of the schema's list: code, name.
const QMap<QString, QString> &urzedySkarbowe();

} // namespace JpkPkpir
