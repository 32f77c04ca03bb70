// FA(3) files from the invoice windows (see KsefPliki.h).
#include "KsefPliki.h"

#include "Dialogs.h"
#include "KsefPakiet.h"
#include "KsefWyslane.h"


namespace KsefPliki {

namespace {

// The filter is a caption and a pattern joined by "|"; the export offers XML files only.
const QString kFiltr = QStringLiteral("Faktury KSeF FA(3) XML|*.xml");
// The import also offers ZIP archives, which importuj sends to the package import instead of the
// single-file one.
const QString kFiltrImportu = QStringLiteral("Faktury KSeF FA(3) XML|*.xml|Archiwum ZIP faktur KSeF|*.zip");

} // namespace

bool eksportuj(Database &db, Dialogs &dialogs, qint64 id)
{
    // Whatever keeps the invoice out of the structure is said before a file is asked for.
    const KsefFa3::Plik plik = KsefWyslane::doEksportu(db, id);
    // The file is built before the dialog opens, so the dialog can suggest a file name made from
    // the invoice number inside it.
    const QString sciezka = dialogs.saveFileReplacing(QStringLiteral("Eksport faktury do pliku KSeF (FA(3) XML)"),
                                                      kFiltr, QStringLiteral(".xml"),
                                                      KsefFa3::nazwaPliku(plik.numer),
                                                      QStringLiteral("Eksport faktury do pliku KSeF"));
    // A cancelled dialog writes nothing and reports false.
    if (sciezka.isEmpty())
        return false;
    dialogs.information(KsefWyslane::zapisz(db, id, plik, sciezka));
    return true;
}

KsefFa3::Import importuj(Database &db, Dialogs &dialogs)
{
    const QString sciezka = dialogs.openFile(QStringLiteral("Import faktury zakupu z pliku KSeF (FA(3) XML)"),
                                             kFiltrImportu);
    if (sciezka.isEmpty())
        return {};
    // A package can bring several invoices, so the Import returned is empty (key 0);
    // ImportKsef1Click then only refreshes the list.
    if (KsefPakiet::czyPakiet(sciezka)) {
        importujPakiet(db, dialogs, sciezka);
        return {};
    }
    return KsefFa3::importuj(db, sciezka);
}

bool importujFolder(Database &db, Dialogs &dialogs)
{
    const QString folder = dialogs.openFolder(QStringLiteral("Import faktur zakupu z folderu plików KSeF (FA(3) XML)"));
    if (folder.isEmpty())
        return false;
    // True once the table of outcomes has been shown, whatever each file's outcome was.
    importujPakiet(db, dialogs, folder);
    return true;
}

void importujPakiet(Database &db, Dialogs &dialogs, const QString &sciezka)
{
    const KsefPakiet::Wynik w = KsefPakiet::importuj(db, sciezka);
    dialogs.table(QStringLiteral("Import faktur zakupu z plików KSeF"), KsefPakiet::Wynik::naglowki(), w.tabela(),
                  w.podsumowanie());
}

} // namespace KsefPliki
