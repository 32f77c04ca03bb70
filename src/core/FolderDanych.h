// The data folder of a first start: the folder, a new database with its default rows,
// and the default files (templates, postal codes, wallpaper) beside it.
#pragma once

#include <QString>

// Makes sure sciezka_dane holds a database: creates the folder and, when it has no
// "BazaTLQZ.mdb", a new database plus the default files. A file already there is never
// overwritten. Throws Error naming the folder or file that cannot be made.
void przygotujFolderDanych(const QString &sciezka_dane);

// Copies every default file that the folder does not have yet; returns the names copied.
QStringList rozlozPlikiDomyslne(const QString &sciezka_dane);
