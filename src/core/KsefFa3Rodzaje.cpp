// The kinds of FA(3) invoices in the e-invoice files (see KsefFa3Rodzaje.h).
#include "KsefFa3Rodzaje.h"

#include "Database.h"
#include "Errors.h"
#include "Formats.h"
#include "KsefXml.h"
#include "Query.h"

#include <QHash>
#include <QSet>

namespace KsefFa3Rodzaje {

namespace {

using KsefXml::child;
using KsefXml::nextSibling;
using KsefXml::text;
using KsefXml::token;
using PowiazaniaFaktur::Typ;

// Reads an ISO date such as "2025-12-15"; an empty or malformed text gives an invalid QDate, which
// jedna treats as "no date to match".
QDate data(const QString &t) { return QDate::fromString(t.trimmed(), Qt::ISODate); }

// An amount of the file (valid by the schema: a sign, digits, a point and two decimals at most).
std::optional<Kwota> kwota(const _xmlNode *n)
{
    // An absent element gives no amount rather than zero, so P_15ZK or WartoscZamowienia missing
    // from the file stays unset in the kind's data.
    if (!n)
        return std::nullopt;
    return Kwota::zTekstu(text(n).trimmed());
}

// An order's line as the file gives it, in the form of an invoice's line.
KsefFa3::Wiersz wierszZamowienia(const _xmlNode *z)
{
    // Amounts and quantities stay as the file's trimmed text; only the line number, names and
    // codes are normalised by token.
    KsefFa3::Wiersz w;
    w.linia = KsefXml::line(z);
    w.nazwa = token(text(child(z, "P_7Z")));
    w.jednostka = token(text(child(z, "P_8AZ")));
    w.pkwiu = token(text(child(z, "PKWiUZ")));
    w.ilosc = text(child(z, "P_8BZ")).trimmed();
    w.cena = text(child(z, "P_9AZ")).trimmed();
    w.netto = text(child(z, "P_11NettoZ")).trimmed();
    w.vat = text(child(z, "P_11VatZ")).trimmed();
    w.stawka = token(text(child(z, "P_12Z")));
    w.fakty.gtu = text(child(z, "GTUZ")).trimmed();
    // Only the exact value "1" sets the flag; an absent element or any other text leaves it false.
    w.fakty.zalacznik15 = text(child(z, "P_12Z_Zal_15")).trimmed() == QLatin1String("1");
    // Marks a line that shows the order as it stood before a correction; piszZamowienie numbers
    // such lines apart from the others.
    w.stanPrzed = text(child(z, "StanPrzedZ")).trimmed() == QLatin1String("1");
    return w;
}

// The one invoice of the other party that `warunek` picks, 0 when there is none or more than
// one. Purchases are those of the document's seller; a sale, the company's to its buyer.
qint64 jedna(Database &db, const KsefFa3::Dokument &d, bool sprzedaz, const QString &numer, const QDate &wystawiona,
             const QString &numerKsef)
{
    // Two attempts in turn: the KSeF number alone when the file gives one, then the invoice number
    // narrowed by the other party's tax number and the issue date.
    Query q(&db);
    // The KSeF match is used only when exactly one row has it; no row or several fall through to
    // the number search instead of returning 0.
    if (!numerKsef.isEmpty()) {
        q.setSql(QStringLiteral("SELECT ID_Faktury FROM Faktury WHERE Numer_KSeF = ? AND ID_Faktury > 0 AND "
                                "(Rodzaj_faktury = 'FS') = ?"));
        q.bind(numerKsef).bind(int(sprzedaz));
        q.open();
        if (q.recordCount() == 1)
            return q.field(QStringLiteral("ID_Faktury")).value().toLongLong();
    }
    if (numer.isEmpty())
        return 0;
    q.setSql(QStringLiteral("SELECT ID_Faktury, Data_wystawienia, Sprz_NIP, Kup_NIP FROM Faktury WHERE Numer_faktury = ? "
                            "AND ID_Faktury > 0 AND (Rodzaj_faktury = 'FS') = ?"));
    q.bind(numer).bind(int(sprzedaz));
    q.open();
    // For a sale the other party is the document's buyer, by tax number or, when that is empty,
    // its other identifier; for a purchase it is the seller.
    const QString strona = KsefXml::cyfryNip(sprzedaz ? (d.kupNip.isEmpty() ? d.kupId : d.kupNip) : d.sprzNip);
    qint64 id = 0;
    int ile = 0;
    for (; !q.eof(); q.next()) {
        const QString nip = KsefXml::cyfryNip(q.field(sprzedaz ? QStringLiteral("Kup_NIP") : QStringLiteral("Sprz_NIP")).asString());
        // With no tax number for the other party nothing can match, so the result is 0 whatever
        // the number finds.
        if (strona.isEmpty() || nip != strona)
            continue;
        // An invalid date means the file gave none, so the date is not compared; advance invoices
        // are always looked up this way.
        if (wystawiona.isValid() && q.field(QStringLiteral("Data_wystawienia")).asDate() != wystawiona)
            continue;
        id = q.field(QStringLiteral("ID_Faktury")).value().toLongLong();
        ++ile;
    }
    // Two rows passing every test count as none: for example two purchases numbered "1/2025" from
    // the same seller, searched without a date, give ile = 2 and so 0.
    return ile == 1 ? id : 0;
}

// Held elements of the kinds, below the root.
const QSet<QString> &trzymane()
{
    // Built once on the first call; the paths are relative to the document's root and
    // przechowywany matches them exactly, so a child element needs its own entry.
    static const QSet<QString> s = [] {
        QSet<QString> z;
        for (const char *p :
             {"Fa/PrzyczynaKorekty", "Fa/TypKorekty", "Fa/DaneFaKorygowanej",
              "Fa/DaneFaKorygowanej/DataWystFaKorygowanej", "Fa/DaneFaKorygowanej/NrFaKorygowanej",
              "Fa/DaneFaKorygowanej/NrKSeF", "Fa/DaneFaKorygowanej/NrKSeFFaKorygowanej", "Fa/DaneFaKorygowanej/NrKSeFN",
              "Fa/OkresFaKorygowanej", "Fa/NrFaKorygowany", "Fa/P_15ZK", "Fa/FakturaZaliczkowa",
              "Fa/FakturaZaliczkowa/NrKSeFZN", "Fa/FakturaZaliczkowa/NrFaZaliczkowej",
              "Fa/FakturaZaliczkowa/NrKSeFFaZaliczkowej", "Fa/FaWiersz/StanPrzed", "Fa/Zamowienie",
              "Fa/Zamowienie/WartoscZamowienia", "Fa/Zamowienie/ZamowienieWiersz",
              "Fa/Zamowienie/ZamowienieWiersz/NrWierszaZam", "Fa/Zamowienie/ZamowienieWiersz/P_7Z",
              "Fa/Zamowienie/ZamowienieWiersz/PKWiUZ", "Fa/Zamowienie/ZamowienieWiersz/P_8AZ",
              "Fa/Zamowienie/ZamowienieWiersz/P_8BZ", "Fa/Zamowienie/ZamowienieWiersz/P_9AZ",
              "Fa/Zamowienie/ZamowienieWiersz/P_11NettoZ", "Fa/Zamowienie/ZamowienieWiersz/P_11VatZ",
              "Fa/Zamowienie/ZamowienieWiersz/P_12Z", "Fa/Zamowienie/ZamowienieWiersz/P_12Z_Zal_15",
              "Fa/Zamowienie/ZamowienieWiersz/GTUZ", "Fa/Zamowienie/ZamowienieWiersz/StanPrzedZ"})
            z.insert(QLatin1String(p));
        return z;
    }();
    return s;
}

} // namespace

// --- Reading ---------------------------------------------------------------------------

bool przechowywany(const QString &sciezka) { return trzymane().contains(sciezka); }

// Maps each refused path to the Polish reason shown when the file is refused; QHash::value gives
// an empty string for any other path, meaning the kinds do not refuse it.
QString odrzucany(const QString &sciezka)
{
    static const QHash<QString, QString> s = {
        {QStringLiteral("Fa/Podmiot1K"), QStringLiteral("dane sprzedawcy z faktury korygowanej (inne niż na korekcie)")},
        {QStringLiteral("Fa/Podmiot2K"), QStringLiteral("dane nabywcy z faktury korygowanej (inne niż na korekcie)")},
        {QStringLiteral("Fa/KursWalutyZK"), QStringLiteral("kurs waluty zaliczki przed korektą")},
        {QStringLiteral("Fa/Zamowienie/ZamowienieWiersz/P_12Z_XII"), QStringLiteral("stawka procedury szczególnej OSS pozycji zamówienia")},
        {QStringLiteral("Fa/Zamowienie/ZamowienieWiersz/KwotaAkcyzyZ"), QStringLiteral("kwota akcyzy pozycji zamówienia")},
        {QStringLiteral("Fa/Zamowienie/ZamowienieWiersz/ProceduraZ"), QStringLiteral("procedura szczególna pozycji zamówienia")},
    };
    // An empty result is not the same as held: the caller still asks przechowywany for paths not
    // refused.
    return s.value(sciezka);
}

// Every correction kind counts, together with an advance invoice, as a kind that may have no
// FaWiersz lines.
bool bezWierszy(Typ typ) { return typ == Typ::ZAL || PowiazaniaFaktur::korekta(typ); }

void czytaj(const _xmlNode *fa, KsefFa3::Dokument &d)
{
    // The kind's code decides everything read below; an unknown code stops the import with the
    // code in the message.
    const QString kod = text(child(fa, "RodzajFaktury")).trimmed();
    const std::optional<Typ> typ = PowiazaniaFaktur::zKodu(kod);
    if (!typ)
        throw Error(QStringLiteral("Faktura jest rodzaju %1, którego program nie zna.").arg(kod));
    PowiazaniaFaktur::Dane &r = d.rodzaj;
    // Clears whatever the document held before, so fields the file lacks end up empty or unset
    // rather than carried over.
    r = PowiazaniaFaktur::Dane();
    r.typ = *typ;
    r.przyczyna = token(text(child(fa, "PrzyczynaKorekty")));
    // A missing or non-numeric TypKorekty reads as 0, which piszPoRodzaju later leaves out of a
    // written file.
    r.typ_korekty = text(child(fa, "TypKorekty")).trimmed().toInt();
    // Each corrected invoice gets key 0 here; powiaz fills in the keys afterwards from the
    // database.
    for (const _xmlNode *k = child(fa, "DaneFaKorygowanej"); k; k = nextSibling(k))
        r.korygowane << PowiazaniaFaktur::Korygowana{0, token(text(child(k, "NrFaKorygowanej"))),
                                                     data(text(child(k, "DataWystFaKorygowanej"))),
                                                     token(text(child(k, "NrKSeFFaKorygowanej")))};
    r.okres_korygowanej = token(text(child(fa, "OkresFaKorygowanej")));
    r.nr_korygowany = token(text(child(fa, "NrFaKorygowany")));
    r.kwota_przed_korekta = kwota(child(fa, "P_15ZK"));
    // Advance invoices likewise start without a key; their last field is left unset.
    for (const _xmlNode *z = child(fa, "FakturaZaliczkowa"); z; z = nextSibling(z))
        r.zaliczkowe << PowiazaniaFaktur::Zaliczkowa{0, token(text(child(z, "NrFaZaliczkowej"))),
                                                     token(text(child(z, "NrKSeFFaZaliczkowej"))), std::nullopt};
    // Checked after all DaneFaKorygowanej have been read, so a correction naming at least one
    // corrected invoice passes whatever its other elements are.
    if (PowiazaniaFaktur::korekta(r.typ) && r.korygowane.isEmpty())
        throw Error(QStringLiteral("Faktura korygująca (%1) nie podaje faktury, którą koryguje (DaneFaKorygowanej).").arg(kod));
    // Cleared even when the file has no Zamowienie, so order lines from an earlier read never
    // survive.
    d.zamowienie.clear();
    if (const _xmlNode *zam = child(fa, "Zamowienie")) {
        r.wartosc_zamowienia = kwota(child(zam, "WartoscZamowienia"));
        for (const _xmlNode *w = child(zam, "ZamowienieWiersz"); w; w = nextSibling(w))
            d.zamowienie << wierszZamowienia(w);
    }
}

// Needs czytaj to have filled dane; each link is looked up on its own, so some may find a key and
// others stay 0.
void powiaz(Database &db, const KsefFa3::Dokument &d, bool sprzedaz, PowiazaniaFaktur::Dane &dane)
{
    for (PowiazaniaFaktur::Korygowana &k : dane.korygowane)
        k.id = jedna(db, d, sprzedaz, k.numer, k.data, k.numer_ksef);
    for (PowiazaniaFaktur::Zaliczkowa &z : dane.zaliczkowe)
        z.id = jedna(db, d, sprzedaz, z.numer, QDate(), z.numer_ksef);
}

// Builds the confirmation text from the keys powiaz set: a key other than 0 counts as found in the
// program.
QString opis(const PowiazaniaFaktur::Dane &dane)
{
    const QString kod = PowiazaniaFaktur::kod(dane.typ);
    // wProgramie(2, 2) says the invoices are linked, wProgramie(0, 3) that they are missing, and
    // wProgramie(1, 3) "w programie jest 1 z 3".
    const auto wProgramie = [](int jest, int wszystkich) {
        return jest == wszystkich ? QStringLiteral("powiązana z fakturą w programie")
               : jest == 0        ? QStringLiteral("faktury nie ma w programie (zapisano jej numer i datę)")
                                  : QStringLiteral("w programie jest %1 z %2").arg(jest).arg(wszystkich);
    };
    if (PowiazaniaFaktur::korekta(dane.typ)) {
        QStringList numery;
        int jest = 0;
        for (const PowiazaniaFaktur::Korygowana &k : dane.korygowane) {
            numery << QStringLiteral("%1 z dnia %2").arg(k.numer, Formats::date(k.data));
            jest += k.id != 0;
        }
        return QStringLiteral("Faktura korygująca (%1) faktury %2, %3.")
            .arg(kod, numery.join(QStringLiteral(", ")), wProgramie(jest, int(dane.korygowane.size())));
    }
    if (dane.typ == Typ::ROZ) {
        QStringList numery;
        int jest = 0;
        for (const PowiazaniaFaktur::Zaliczkowa &z : dane.zaliczkowe) {
            // An advance invoice is named by its KSeF number where it has one, else by its own
            // number.
            numery << (z.numer_ksef.isEmpty() ? z.numer : z.numer_ksef);
            jest += z.id != 0;
        }
        return QStringLiteral("Faktura rozliczająca (ROZ) zaliczki z faktur %1, %2.")
            .arg(numery.join(QStringLiteral(", ")), wProgramie(jest, int(dane.zaliczkowe.size())));
    }
    if (dane.typ == Typ::ZAL)
        return QStringLiteral("Faktura zaliczkowa (ZAL), pozycji zamówienia: %1.").arg(dane.zamowienie.size());
    if (dane.typ == Typ::UPR)
        return QStringLiteral("Faktura uproszczona (UPR).");
    // A plain invoice, and any kind not handled above, adds nothing to the confirmation.
    return QString();
}

// --- Writing ---------------------------------------------------------------------------

void piszPoRodzaju(Wyjscie &w, const PowiazaniaFaktur::Dane &dane)
{
    // The elements are written in the order the header lists them, and FakturaZaliczkowa last, so
    // reordering these blocks changes the document's element sequence.
    if (PowiazaniaFaktur::korekta(dane.typ)) {
        if (!dane.przyczyna.isEmpty())
            w.wpisz("PrzyczynaKorekty", token(dane.przyczyna));
        // Only types 1 to 3 are written; 0 (not read or not set) and any other value leave the
        // element out.
        if (dane.typ_korekty >= 1 && dane.typ_korekty <= 3)
            w.wpisz("TypKorekty", QString::number(dane.typ_korekty));
        if (dane.korygowane.isEmpty())
            throw Error(QStringLiteral("Faktura korygująca nie wskazuje faktury, którą koryguje; FA(3) wymaga jej "
                                       "numeru i daty wystawienia."));
        for (const PowiazaniaFaktur::Korygowana &k : dane.korygowane) {
            // The check runs before the element is opened, so a refused corrected invoice leaves
            // no half-written DaneFaKorygowanej.
            if (!k.data.isValid() || k.numer.trimmed().isEmpty())
                throw Error(QStringLiteral("Faktura korygowana %1 nie ma numeru albo daty wystawienia; FA(3) "
                                           "wymaga obu.")
                                .arg(k.numer));
            w.otworz("DaneFaKorygowanej");
            w.wpisz("DataWystFaKorygowanej", Formats::date(k.data));
            w.wpisz("NrFaKorygowanej", token(k.numer));
            // Each corrected invoice carries exactly one of the two markers: NrKSeFN when it has
            // no KSeF number, or NrKSeF with the number itself.
            if (k.numer_ksef.isEmpty()) {
                w.wpisz("NrKSeFN", QStringLiteral("1"));
            } else {
                w.wpisz("NrKSeF", QStringLiteral("1"));
                w.wpisz("NrKSeFFaKorygowanej", k.numer_ksef);
            }
            w.zamknij();
        }
        if (!dane.okres_korygowanej.isEmpty())
            w.wpisz("OkresFaKorygowanej", token(dane.okres_korygowanej));
        if (!dane.nr_korygowany.isEmpty())
            w.wpisz("NrFaKorygowany", token(dane.nr_korygowany));
        if (dane.kwota_przed_korekta)
            w.wpisz("P_15ZK", dane.kwota_przed_korekta->xml());
    }
    // Only a final invoice must name its advances; for other kinds an empty list simply writes
    // nothing below.
    if (dane.typ == Typ::ROZ && dane.zaliczkowe.isEmpty())
        throw Error(QStringLiteral("Faktura rozliczająca nie wskazuje faktur zaliczkowych, które rozlicza; FA(3) "
                                   "wymaga ich numerów albo numerów KSeF."));
    for (const PowiazaniaFaktur::Zaliczkowa &z : dane.zaliczkowe) {
        w.otworz("FakturaZaliczkowa");
        // A KSeF number is enough on its own; only without it does the plain number become
        // required, marked by NrKSeFZN.
        if (!z.numer_ksef.isEmpty()) {
            w.wpisz("NrKSeFFaZaliczkowej", z.numer_ksef);
        } else {
            if (z.numer.trimmed().isEmpty())
                throw Error(QStringLiteral("Faktura zaliczkowa rozliczana tą fakturą nie ma ani numeru, ani numeru KSeF."));
            w.wpisz("NrKSeFZN", QStringLiteral("1"));
            w.wpisz("NrFaZaliczkowej", token(z.numer));
        }
        w.zamknij();
    }
}

void piszZamowienie(Wyjscie &w, const PowiazaniaFaktur::Dane &dane)
{
    // An invoice without order lines writes no Zamowienie at all, even if a stored order value
    // exists.
    if (dane.zamowienie.isEmpty())
        return;
    // Decimal texts may come with a comma; the file needs a point, so "12,50" becomes "12.50".
    const auto dziesietna = [](const Dziesietna &v, int miejsc) {
        return v.tekst(miejsc).replace(QLatin1Char(','), QLatin1Char('.'));
    };
    // Without a stored value the order is worth its lines after any correction, gross.
    Kwota wartosc;
    // Lines marked as the state before a correction are left out: gross 100.00 and 23.00 after,
    // with 50.00 before, give an order value of 123.00.
    for (const PowiazaniaFaktur::WierszZamowienia &z : dane.zamowienie)
        if (!z.stan_przed)
            wartosc += z.pozycja.wartosc_brutto;
    w.otworz("Zamowienie");
    w.wpisz("WartoscZamowienia", dane.wartosc_zamowienia.value_or(wartosc).xml());
    int przed = 0, po = 0;
    for (const PowiazaniaFaktur::WierszZamowienia &z : dane.zamowienie) {
        const ZapisFaktury::Pozycja &p = z.pozycja;
        w.otworz("ZamowienieWiersz");
        // Before-lines and the other lines are numbered separately: lines in the order after,
        // before, after get 1, 1 and 2.
        w.wpisz("NrWierszaZam", QString::number(z.stan_przed ? ++przed : ++po));
        if (!p.towar.isEmpty())
            w.wpisz("P_7Z", token(p.towar));
        if (!p.pkwiu.isEmpty())
            w.wpisz("PKWiUZ", token(p.pkwiu));
        if (!p.jednostka_miary.isEmpty())
            w.wpisz("P_8AZ", token(p.jednostka_miary));
        // Quantity and unit price appear only together and only when the line has a quantity; the
        // net and VAT amounts are always written.
        if (p.ilosc) {
            w.wpisz("P_8BZ", p.ilosc->tekst().replace(QLatin1Char(','), QLatin1Char('.')));
            w.wpisz("P_9AZ", dziesietna(p.cena_jednostkowa, 2));
        }
        w.wpisz("P_11NettoZ", p.wartosc_netto.xml());
        w.wpisz("P_11VatZ", p.wartosc_vat.xml());
        if (!p.vat.isEmpty())
            w.wpisz("P_12Z", p.vat);
        if (p.fakty.zalacznik15)
            w.wpisz("P_12Z_Zal_15", QStringLiteral("1"));
        if (!p.fakty.gtu.isEmpty())
            w.wpisz("GTUZ", p.fakty.gtu);
        if (z.stan_przed)
            w.wpisz("StanPrzedZ", QStringLiteral("1"));
        w.zamknij();
    }
    // Closes Zamowienie, opened above; every otworz here has its zamknij so the writer's nesting
    // stays balanced.
    w.zamknij();
}

} // namespace KsefFa3Rodzaje
