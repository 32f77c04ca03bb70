// What the invoice windows do with FA(3) e-invoice files: the file dialog, the work of
// KsefFa3 and the confirmation. A refusal is thrown as Error for the handler's guard.
#pragma once

#include "KsefFa3.h"

class Database;
class Dialogs;

namespace KsefPliki {

// Checks the sales invoice, asks where to write it (a file already there is replaced only
// when the user says so) and writes it; false when the user gave no file.
bool eksportuj(Database &db, Dialogs &dialogs, qint64 id);
// Asks for a file and imports the purchase invoice in it; the new invoice's key (0 when the
// user gave no file), its number and the confirmation to show once the list shows it.
// A ZIP file chosen there is imported file by file as importujPakiet does (key 0 then).
KsefFa3::Import importuj(Database &db, Dialogs &dialogs);
// Asks for a folder and imports every FA(3) file in it; false when the user gave none.
bool importujFolder(Database &db, Dialogs &dialogs);
// Imports a folder or a ZIP file of FA(3) files and shows the table of files, outcomes and
// reasons.
void importujPakiet(Database &db, Dialogs &dialogs, const QString &sciezka);

} // namespace KsefPliki
