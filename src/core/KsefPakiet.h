// Received FA(3) invoices in bulk: a folder or a ZIP file of them (the way downloads from
// the national system arrive) imported as purchase invoices, each file on its own: it is
// imported, skipped when its invoice is already there (same seller and number, or same
// KSeF number, which a downloaded file's name carries), or refused with the reason the
// single import gives. The result is a table of file, outcome and reason.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

namespace KsefPakiet {

inline const QString kZaimportowano = QStringLiteral("zaimportowano");
inline const QString kPominieto = QStringLiteral("pominięto");
inline const QString kOdrzucono = QStringLiteral("odrzucono");
// A sales invoice of the company downloaded from KSeF gave its invoice the KSeF number.
inline const QString kNumerKsef = QStringLiteral("numer KSeF");

struct Wiersz
{
    QString plik;  // the name in the folder or in the ZIP file
    QString wynik; // kZaimportowano, kPominieto, kNumerKsef or kOdrzucono
    QString powod; // the invoice imported, or why not (one line)
};

struct Wynik
{
    QList<Wiersz> wiersze;
    int ile(const QString &wynik) const;
    bool odrzucono() const { return ile(kOdrzucono) > 0; }
    // The table's columns and one line of it per file, as the window shows them.
    static QStringList naglowki();
    QList<QStringList> tabela() const;
    // The table as text with the counts at the end (the command line).
    QString tekst() const;
    QString podsumowanie() const;
};

// A folder or a file whose name ends in ".zip" (any letter case).
bool czyPakiet(const QString &sciezka);
// Imports every file named *.xml in the folder (not its subfolders) or in the ZIP file, in
// the order of their names; other files are passed over. Error when the folder or the ZIP
// file cannot be read or holds no XML file at all; a file's own refusal is its table line.
Wynik importuj(Database &db, const QString &sciezka);

} // namespace KsefPakiet
