// The printouts' set-ups (see Wydruki.h).
#include "Wydruki.h"

#include "FolderDanych.h"
#include "Okres.h"
#include "PowiazaniaFaktur.h"
#include "Query.h"
#include "ReportJob.h"
#include "SzablonFaktury.h"

#include <QFileInfo>

namespace {

// Whether the invoice is in a currency other than the złoty. A template of a release before
// currencies would print its amounts as złote and no rate, so such an invoice prints through
// the program's own template.
bool obcaWaluta(const Query &faktura, qint64 id)
{
    Query waluta(faktura.database());
    waluta.setSql(QStringLiteral("SELECT 1 FROM Faktury WHERE ID_Faktury = ? AND Waluta IS NOT NULL AND Waluta <> 'PLN'"));
    waluta.bind(id);
    waluta.open();
    return !waluta.isEmpty();
}

} // namespace

namespace Wydruki {

bool faktura(ReportJob &raport, Query &faktura, qint64 id, const QString &rodzaj, const QString &sciezka_dane)
{
    faktura.close();
    faktura.setSql(QStringLiteral("SELECT * FROM Zestawienie_Faktur WHERE ID_Faktury = ?"));
    faktura.bind(id);
    faktura.open();
    raport.setDataSet(QStringLiteral("Faktura"), &faktura);
    const PowiazaniaFaktur::Typ typ = faktura.database() ? PowiazaniaFaktur::typ(*faktura.database(), id)
                                                         : PowiazaniaFaktur::Typ::VAT;
    // A correction prints as "FAKTURA KORYGUJĄCA", a purchase's as the record of the one
    // received, with its lines before and after: the data folder's template, or the
    // program's own where a folder made by an earlier release has none.
    if (PowiazaniaFaktur::korekta(typ)) {
        const QString korekta = rodzaj == QLatin1String("FS") ? QStringLiteral("FakturaKorekta.fr3")
                                                              : QStringLiteral("FakturaKorektaKupno.fr3");
        if (!raport.loadFromFile(sciezka_dane + korekta) && !raport.loadFromFile(QStringLiteral(":/Dane/") + korekta))
            return false;
        if (!SzablonFaktury::znaWaluty(raport.templateText()) && obcaWaluta(faktura, id)
            && !raport.loadFromFile(QStringLiteral(":/Dane/") + korekta))
            return false;
        if (!faktura.isEmpty())
            raport.setDocumentName(QStringLiteral("Faktura korygująca ")
                                   + faktura.field(QStringLiteral("Numer_faktury")).asString());
        return true;
    }
    // An advance invoice and a final invoice of a sale print from templates of their own; a
    // data folder made before they were shipped gets them on their first use.
    QString szablon = rodzaj == QLatin1String("FS") ? QStringLiteral("FakturaQZ.fr3") : QStringLiteral("FakturaQZKupno.fr3");
    if (rodzaj == QLatin1String("FS")) {
        if (typ == PowiazaniaFaktur::Typ::ZAL)
            szablon = QStringLiteral("FakturaZaliczkowa.fr3");
        else if (typ == PowiazaniaFaktur::Typ::ROZ)
            szablon = QStringLiteral("FakturaRozliczajaca.fr3");
        if (szablon != QLatin1String("FakturaQZ.fr3") && !QFileInfo::exists(sciezka_dane + szablon))
            rozlozPlikiDomyslne(sciezka_dane);
    }
    if (!raport.loadFromFile(sciezka_dane + szablon))
        return false;
    // A template of an earlier release prints the stored figures too.
    raport.setTemplateText(SzablonFaktury::uaktualnij(raport.templateText()));
    // An invoice in a foreign currency through a template of a release before currencies
    // prints through the program's own.
    if (!SzablonFaktury::znaWaluty(raport.templateText()) && obcaWaluta(faktura, id)
        && !raport.loadFromFile(QStringLiteral(":/Dane/") + szablon))
        return false;
    // An export proposes the invoice's number as the file's name.
    if (!faktura.isEmpty())
        raport.setDocumentName(QStringLiteral("Faktura ") + faktura.field(QStringLiteral("Numer_faktury")).asString());
    return true;
}

bool ewidencjaVat(ReportJob &raport, const Query &ewidencja, const QString &miesiac, const QString &rok,
                  bool sprzedaz, const QString &sciezka_dane)
{
    raport.setDataSet(QStringLiteral("Ewidencja"), &ewidencja);
    const bool wczytany = raport.loadFromFile(sciezka_dane + (ewidencja.isEmpty()
                                                                   ? QStringLiteral("EwidencjaVATPusty.fr3")
                                                                   : QStringLiteral("EwidencjaVAT.fr3")));
    // The period and the kind of the build the rows come from: a month and its year, or the
    // year alone.
    const QString nazwa = Okres::nazwaMiesiaca(miesiac.left(2));
    raport.setVariable(QStringLiteral("DataEwidencji"), QStringLiteral("miesiac"),
                       QLatin1Char('\'') + (nazwa.isEmpty() ? rok : nazwa + QLatin1Char(' ') + rok)
                           + QLatin1Char('\''));
    raport.setVariable(QStringLiteral("DataEwidencji"), QStringLiteral("rodzaj"),
                       sprzedaz ? QStringLiteral("'Sprzedaż'") : QStringLiteral("'Zakup'"));
    // An export proposes the register and its period as the file's name.
    const QString mm = miesiac.left(2);
    const bool jedenMiesiac = mm.size() == 2 && mm.at(0).isDigit() && mm.at(1).isDigit();
    raport.setDocumentName(QStringLiteral("Ewidencja VAT %1 %2")
                               .arg(sprzedaz ? QStringLiteral("sprzedaży") : QStringLiteral("zakupu"),
                                    jedenMiesiac ? rok + QLatin1Char('-') + mm : rok));
    return wczytany;
}

bool ksiega(ReportJob &raport, const Query &ksiega, bool a4, const QString &sciezka_dane)
{
    raport.setDataSet(QStringLiteral("KsiegaPodatkowa"), &ksiega);
    return raport.loadFromFile(sciezka_dane + (a4 ? QStringLiteral("PodatkowaKsiegaA4.fr3")
                                                  : QStringLiteral("PodatkowaKsiega.fr3")));
}

} // namespace Wydruki
