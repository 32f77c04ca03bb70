// The elements of a received FA(3) file (see KsefFa3Elementy.h).
#include "KsefFa3Elementy.h"

#include "Errors.h"
#include "KsefFa3Rodzaje.h"
#include "KsefXml.h"

#include <QHash>
#include <QSet>

namespace KsefFa3Elementy {

namespace {

// Held by the invoice: its columns, its lines, its stored figures. The rate, price and
// exemption elements are read by the rules of the lines, which refuse what they cannot take.
const QSet<QString> &przechowywane()
{
    // The set is built once, on the first call, by an immediately invoked lambda. C++ runs the
    // initialization of a function-local static only once, even when several callers arrive first
    // at the same time. Every later call returns that same set.
    static const QSet<QString> s = [] {
        // Paths are relative to the root and leave out the root's own name, with "/" between
        // element names. A parent and each of its held children are listed separately, because a
        // child left out here would be added to the file-only list instead of being walked as
        // held.
        QSet<QString> z;
        // Each literal is plain ASCII, so QLatin1String turns it into the QString key without
        // loss.
        for (const char *p :
             {"Naglowek", "Naglowek/KodFormularza", "Naglowek/WariantFormularza", "Naglowek/DataWytworzeniaFa",
              "Naglowek/SystemInfo", "Podmiot1", "Podmiot1/PrefiksPodatnika", "Podmiot1/DaneIdentyfikacyjne",
              "Podmiot1/DaneIdentyfikacyjne/NIP", "Podmiot1/DaneIdentyfikacyjne/Nazwa", "Podmiot1/Adres",
              "Podmiot1/Adres/KodKraju", "Podmiot1/Adres/AdresL1", "Podmiot1/Adres/AdresL2", "Podmiot2",
              "Podmiot2/DaneIdentyfikacyjne", "Podmiot2/DaneIdentyfikacyjne/NIP", "Podmiot2/DaneIdentyfikacyjne/KodUE",
              "Podmiot2/DaneIdentyfikacyjne/NrVatUE", "Podmiot2/DaneIdentyfikacyjne/KodKraju",
              "Podmiot2/DaneIdentyfikacyjne/NrID", "Podmiot2/DaneIdentyfikacyjne/BrakID",
              "Podmiot2/DaneIdentyfikacyjne/Nazwa", "Podmiot2/Adres", "Podmiot2/Adres/KodKraju",
              "Podmiot2/Adres/AdresL1", "Podmiot2/Adres/AdresL2", "Podmiot2/JST", "Podmiot2/GV", "Fa",
              "Fa/KodWaluty", "Fa/P_1", "Fa/P_1M", "Fa/P_2", "Fa/P_6", "Fa/OkresFa", "Fa/OkresFa/P_6_Od",
              "Fa/OkresFa/P_6_Do", "Fa/P_13_1", "Fa/P_14_1", "Fa/P_13_2", "Fa/P_14_2", "Fa/P_13_3",
              "Fa/P_14_3", "Fa/P_13_4", "Fa/P_14_4", "Fa/P_14_1W", "Fa/P_14_2W", "Fa/P_14_3W", "Fa/P_14_4W",
              "Fa/KursWalutyZ", "Fa/FaWiersz/KursWaluty", "Fa/P_13_5", "Fa/P_14_5", "Fa/P_13_6_1", "Fa/P_13_6_2",
              "Fa/P_13_6_3", "Fa/P_13_7", "Fa/P_13_8", "Fa/P_13_9", "Fa/P_13_10", "Fa/P_13_11", "Fa/P_15",
              "Fa/Adnotacje", "Fa/Adnotacje/P_16", "Fa/Adnotacje/P_17", "Fa/Adnotacje/P_18",
              "Fa/Adnotacje/P_18A", "Fa/Adnotacje/Zwolnienie", "Fa/Adnotacje/Zwolnienie/P_19",
              "Fa/Adnotacje/Zwolnienie/P_19A", "Fa/Adnotacje/Zwolnienie/P_19B", "Fa/Adnotacje/Zwolnienie/P_19C",
              "Fa/Adnotacje/Zwolnienie/P_19N", "Fa/Adnotacje/NoweSrodkiTransportu",
              "Fa/Adnotacje/NoweSrodkiTransportu/P_22N", "Fa/Adnotacje/P_23", "Fa/Adnotacje/PMarzy",
              "Fa/Adnotacje/PMarzy/P_PMarzyN", "Fa/RodzajFaktury", "Fa/FaWiersz", "Fa/FaWiersz/NrWierszaFa",
              "Fa/FaWiersz/P_6A", "Fa/FaWiersz/P_7", "Fa/FaWiersz/PKWiU", "Fa/FaWiersz/P_8A", "Fa/FaWiersz/P_8B",
              "Fa/FaWiersz/P_9A", "Fa/FaWiersz/P_9B", "Fa/FaWiersz/P_10", "Fa/FaWiersz/P_11", "Fa/FaWiersz/P_11A",
              "Fa/FaWiersz/P_11Vat", "Fa/FaWiersz/P_12", "Fa/FaWiersz/P_12_Zal_15", "Fa/FaWiersz/GTU",
              "Fa/Platnosc", "Fa/Platnosc/Zaplacono", "Fa/Platnosc/DataZaplaty", "Fa/Platnosc/TerminPlatnosci",
              "Fa/Platnosc/TerminPlatnosci/Termin", "Fa/Platnosc/FormaPlatnosci", "Fa/Platnosc/PlatnoscInna",
              "Fa/Platnosc/OpisPlatnosci", "Fa/Platnosc/RachunekBankowy", "Fa/Platnosc/RachunekBankowy/NrRB",
              "Fa/Platnosc/RachunekBankowy/NazwaBanku", "Fa/Platnosc/RachunekBankowyFaktora",
              "Fa/Platnosc/RachunekBankowyFaktora/NrRB", "Fa/Platnosc/RachunekBankowyFaktora/NazwaBanku",
              "Fa/Platnosc/ZnacznikZaplatyCzesciowej", "Fa/Platnosc/ZaplataCzesciowa",
              "Fa/Platnosc/ZaplataCzesciowa/KwotaZaplatyCzesciowej", "Fa/Platnosc/ZaplataCzesciowa/DataZaplatyCzesciowej",
              "Fa/Platnosc/ZaplataCzesciowa/FormaPlatnosci"})
            z.insert(QLatin1String(p));
        return z;
    }();
    return s;
}

// What the invoice cannot hold and changes what it is or what is due: the file is refused.
const QHash<QString, QString> &odrzucane()
{
    // Keys are matched against the whole path. The same element name under another parent does not
    // hit this table. The values are the Polish reasons that the refusal message quotes.
    static const QHash<QString, QString> s = {
        {QStringLiteral("Fa/ZaliczkaCzesciowa"), QStringLiteral("zaliczki częściowe")},
        {QStringLiteral("Fa/Rozliczenie"), QStringLiteral("obciążenia i odliczenia zmieniające kwotę do zapłaty")},
        {QStringLiteral("Fa/ZwrotAkcyzy"), QStringLiteral("zwrot akcyzy")},
        {QStringLiteral("Fa/FaWiersz/P_12_XII"), QStringLiteral("stawka procedury szczególnej OSS")},
        {QStringLiteral("Fa/FaWiersz/KwotaAkcyzy"), QStringLiteral("kwota akcyzy pozycji")},
        {QStringLiteral("Fa/FaWiersz/Procedura"), QStringLiteral("procedura szczególna pozycji")},
        {QStringLiteral("Fa/Platnosc/Skonto"), QStringLiteral("skonto")},
        {QStringLiteral("Fa/Adnotacje/NoweSrodkiTransportu/P_22"), QStringLiteral("dostawa nowych środków transportu")},
        {QStringLiteral("Fa/Adnotacje/PMarzy/P_PMarzy"), QStringLiteral("procedura marży")},
        {QStringLiteral("PodmiotUpowazniony"), QStringLiteral("podmiot upoważniony")},
        {QStringLiteral("Zalacznik"), QStringLiteral("załącznik do faktury")},
    };
    return s;
}

} // namespace

// Walks the document's element tree from korzen. It throws at the first element that must be
// refused and otherwise returns the paths of elements kept only in the stored file. Each path
// appears once, in the order it was first met.
QStringList sprawdz(const _xmlNode *korzen)
{
    QStringList tylkoWPliku;
    // The callback's result decides whether the walk enters the element's children. It returns
    // true for elements that are held and false for the rest.
    KsefXml::przejdz(korzen, [&](const _xmlNode *n, const QString &sciezka) {
        // The thrown Error ends the walk and with it the import. The message names the path, the
        // element's line in the file and the reason. For example, Fa/Platnosc/Skonto gives "Plik
        // zawiera element Fa/Platnosc/Skonto (wiersz N pliku): skonto. …".
        const auto odrzuc = [&](const QString &co) {
            throw Error(QStringLiteral("Plik zawiera element %1 (wiersz %2 pliku): %3. Program nie przechowuje "
                                       "tej informacji, więc faktury nie zaimportowano, aby jej nie utracić.")
                            .arg(sciezka)
                            .arg(KsefXml::line(n))
                            .arg(co));
        };
        // Both refusal checks come before any acceptance, so a path named by a refusal rule is
        // refused even if a held list also names it.
        if (odrzucane().contains(sciezka))
            odrzuc(odrzucane().value(sciezka));
        // The elements of corrections, advance and final invoices.
        if (const QString powod = KsefFa3Rodzaje::odrzucany(sciezka); !powod.isEmpty())
            odrzuc(powod);
        // Elements of corrections, advance and final invoices that the kinds' rules keep are
        // accepted here, before the P_23 check and the table of held paths, and their children are
        // walked as well.
        if (KsefFa3Rodzaje::przechowywany(sciezka))
            return true;
        // A "yes" of the simplified triangular procedure.
        if (sciezka == QLatin1String("Fa/Adnotacje/P_23") && KsefXml::text(n).trimmed() == QLatin1String("1"))
            odrzuc(QStringLiteral("procedura uproszczona w transakcji trójstronnej"));
        // P_23 with any other value, such as "2", or with surrounding spaces around "1" removed by
        // trimming, is judged here as an ordinary held element.
        if (przechowywane().contains(sciezka))
            return true;
        // An unknown element that repeats, such as several siblings with one path, is listed once.
        // contains scans the list, so the cost grows with the number of distinct unknown paths.
        if (!tylkoWPliku.contains(sciezka))
            tylkoWPliku << sciezka;
        // Its children go with it (every element refused above stands under one held).
        return false;
    });
    // Empty when every element of the file is held here or by the kinds' rules.
    return tylkoWPliku;
}

} // namespace KsefFa3Elementy
