// FA(3) files from the invoice windows (see KsefPliki.h).
#include "KsefPliki.h"

#include "Dialogs.h"


namespace KsefPliki {

namespace {

const QString kFiltr = QStringLiteral("Faktury KSeF FA(3) XML|*.xml");

} // namespace

bool eksportuj(Database &db, Dialogs &dialogs, qint64 id)
{
    // Whatever keeps the invoice out of the structure is said before a file is asked for.
    const KsefFa3::Plik plik = KsefFa3::dokument(db, id);
    const QString sciezka = dialogs.saveFileReplacing(QStringLiteral("Eksport faktury do pliku KSeF (FA(3) XML)"),
                                                      kFiltr, QStringLiteral(".xml"),
                                                      KsefFa3::nazwaPliku(plik.numer),
                                                      QStringLiteral("Eksport faktury do pliku KSeF"));
    if (sciezka.isEmpty())
        return false;
    dialogs.information(KsefFa3::zapisz(plik, sciezka));
    return true;
}

KsefFa3::Import importuj(Database &db, Dialogs &dialogs)
{
    const QString sciezka = dialogs.openFile(QStringLiteral("Import faktury zakupu z pliku KSeF (FA(3) XML)"),
                                             kFiltr);
    if (sciezka.isEmpty())
        return {};
    return KsefFa3::importuj(db, sciezka);
}

} // namespace KsefPliki
