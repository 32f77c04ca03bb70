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

#include <optional>
#include <utility>

class Database;
namespace KsefXml {
class Pisarz;
}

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

// What the taxpayer's files of the tax administration (this one and JPK_V7M) share.

// What the settings say of the taxpayer, checked: the tax office of the list, a valid
// tax number, and either the owner's first name, surname and date of birth (a sole
// trader) or none of them and the company's name. Error in Polish otherwise.
struct Podatnik
{
    QString nip, nazwa, imie, nazwisko, email, telefon, urzad;
    QDate urodzenie;
};
Podatnik podatnik(Database &db);
// The taxpayer as Podmiot1: a sole trader is a person with a first name, surname and date
// of birth (in the base types' namespace `etd`), otherwise the company is named. E-mail
// and phone go in when they fit the structure.
void piszPodatnika(KsefXml::Pisarz &p, const Podatnik &d, const QString &etd);
// A contractor's tax number as (country, number): two letters in front name the country,
// otherwise it is Polish; blanks and dashes are dropped. A text without a digit ("brak")
// is no number (nullopt); a Polish number must pass its check digit and a foreign one
// hold letters and digits only, or Error names the number.
std::optional<std::pair<QString, QString>> identyfikator(const QString &nip);

} // namespace JpkPkpir
