// The month's JPK_V7M (3) file (see JpkV7m.h). Amounts are counted in whole grosze: a
// row's fields are the invoice's stored per-rate figures, the control sums and the
// declaration are sums of the fields as the file writes them.
#include "JpkV7m.h"

#include "Database.h"
#include "Errors.h"
#include "Formats.h"
#include "Identyfikator.h"
#include "JpkPkpir.h"
#include "Korekty.h"
#include "KsefXml.h"
#include "Kwota.h"
#include "Query.h"
#include "RachunekFaktury.h"
#include "Transaction.h"
#include "Walidatory.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace JpkV7m {

namespace {

// Default namespace of the whole document. The records buffer is written in it too, so that the
// elements copied from that buffer into the main document keep the same namespace.
const QString kNs = QStringLiteral("http://crd.gov.pl/wzor/2025/12/19/14090/");
// Namespace of the base types, bound to the prefix etd and passed to piszPodatnika for the
// person's elements of Podmiot1.
const QString kEtd = QStringLiteral("http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/09/13/eD/DefinicjeTypy/");

using KsefXml::token;

// The record fields of sales in the schema's order; a pair's second field (the tax of the
// net before it) is written whenever its first is.
const int kPolaSprzedazy[] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                              27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 360};
// Purchase record fields in the schema's order: 40/41 and 42/43 are net and tax pairs, and 44 to
// 47 stand alone.
const int kPolaZakupow[] = {40, 41, 42, 43, 44, 45, 46, 47};
// True for the net field of a net/tax pair, whose tax field is k + 1. For example, 15, 17, 19, 23,
// 25, …, 31, 40 and 42 are first fields, so K_32 is the tax of K_31. K_33 has no net field before
// it, because k <= 31 stops there.
bool pierwszyZPary(int k)
{
    return k == 15 || k == 17 || k == 19 || (k >= 23 && k <= 31 && k % 2 == 1) || k == 40 || k == 42;
}
// P_37: the bases; P_38: the taxes, less P_35, P_36, P_360; P_48: the deductions with P_39.
const int kPodstawy[] = {10, 11, 13, 15, 17, 19, 21, 22, 23, 25, 27, 29, 31};
// Tax fields added into P_38 and the sales control sum. K_33 and K_34 count here although they are
// not second fields of a pair.
const int kPodatkiNalezne[] = {16, 18, 20, 24, 26, 28, 30, 32, 33, 34};
// Fields subtracted from the tax due, both in PodatekNalezny and in P_38.
const int kPomniejszenia[] = {35, 36, 360};
// Deductible tax fields added into P_48 and PodatekNaliczony. The net fields 40 and 42 are not in
// this list.
const int kOdliczenia[] = {41, 43, 44, 45, 46, 47};

// Builds an element name from a letter and a number. For example, pole("K", 19) gives "K_19" and
// pole("P", 360) gives "P_360".
QString pole(const char *litera, int n) { return QStringLiteral("%1_%2").arg(QLatin1String(litera)).arg(n); }

// The fields of one record, by number, in grosze.
using Pola = QMap<int, Kwota>;

// Walks the field numbers in [od, do_) in order. The second field of a pair must follow its first
// in the array, because it is consumed by ++k and is not visited again.
void piszPola(KsefXml::Pisarz &p, const Pola &pola, const int *od, const int *do_)
{
    for (const int *k = od; k != do_; ++k) {
        const bool para = pierwszyZPary(*k);
        // A pair is written when either half is present. Example: pola {19: 100.00, 20: 23.00}
        // writes K_19 and then K_20 and skips 20. If only K_20 is held, K_19 is still written,
        // with the value of a default-constructed Kwota.
        if (pola.contains(*k) || (para && pola.contains(*k + 1))) {
            p.pole(pole("K", *k).toLatin1().constData(), pola.value(*k).xml());
            if (para) {
                p.pole(pole("K", *k + 1).toLatin1().constData(), pola.value(*k + 1).xml());
                ++k;
            }
        }
    }
}

// The contractor's identifier by the kind the invoice stores: a Polish number alone; an EU
// VAT number as its state's code (KodKrajuNadaniaTIN) and the number after it; another
// identifier with its country and its letters and digits; none "BRAK". The schema has no
// code for Greece (neither GR nor EL), so a Greek number is written whole ("EL123456789")
// without a country.
void piszKontrahenta(KsefXml::Pisarz &p, const QString &nip, const QString &nazwa, const QString &rodzaj,
                     const QString &kraj, bool sprzedaz, const QString &dokument)
{
    // Sales rows name the buyer (NrKontrahenta) and purchase rows name the supplier (NrDostawcy);
    // the same rule serves both.
    const char *numer = sprzedaz ? "NrKontrahenta" : "NrDostawcy";
    // Writes the country element only for a code Identyfikator accepts that is not PL, GR or EL. A
    // Polish or Greek number therefore never carries KodKrajuNadaniaTIN.
    const auto krajTin = [&p](const QString &k) {
        if (Identyfikator::czyKodKraju(k) && k != QLatin1String("PL") && k != QLatin1String("GR") && k != QLatin1String("EL"))
            p.pole("KodKrajuNadaniaTIN", k);
    };
    const Identyfikator::Rodzaj r = Identyfikator::zKodu(rodzaj);
    const QString znaki = Identyfikator::znaki(nip);
    // A missing identifier, or an "other" identifier with no letters or digits left, is written as
    // BRAK.
    if (r == Identyfikator::Rodzaj::Brak || (r == Identyfikator::Rodzaj::Inny && znaki.isEmpty())) {
        p.pole(numer, QStringLiteral("BRAK"));
    } else if (r == Identyfikator::Rodzaj::Inny) {
        krajTin(kraj);
        p.pole(numer, znaki);
    } else if (r == Identyfikator::Rodzaj::VatUE && Identyfikator::rozbierzUE(nip)) {
        const Identyfikator::NumerUE ue = *Identyfikator::rozbierzUE(nip);
        krajTin(ue.prefiks);
        // For EL the whole cleaned text, prefix included, is the number. Any other state writes
        // only the part after its prefix.
        p.pole(numer, ue.prefiks == QLatin1String("EL") ? znaki : ue.numer);
    } else {
        std::optional<std::pair<QString, QString>> id;
        try {
            // identyfikator refuses a bad check digit or bad characters. The refusal is rethrown
            // with the invoice's description and a line break in front, so the message names both
            // the invoice and the number.
            id = JpkPkpir::identyfikator(nip);
        } catch (const Error &e) {
            throw Error(dokument + QStringLiteral(":\r") + e.message());
        }
        if (id && id->first != QLatin1String("PL"))
            krajTin(id->first);
        // nullopt (a text without a digit) becomes BRAK. A Greek pair is joined back into prefix
        // plus number.
        p.pole(numer, id ? (id->first == QLatin1String("EL") ? id->first + id->second : id->second) : QStringLiteral("BRAK"));
    }
    // The name always follows the number element, whichever branch wrote it.
    p.pole(sprzedaz ? "NazwaKontrahenta" : "NazwaDostawcy", nazwa);
}

// Exactly one of NrKSeF (the number), OFF (issued in the emergency mode, no number yet) or
// BFK (issued outside the national system).
void piszKsef(KsefXml::Pisarz &p, const QString &numer, bool offline, const QString &dokument)
{
    // A stored KSeF number is checked by Walidatory first; any text it returns refuses the row,
    // named by its invoice.
    if (!numer.isEmpty()) {
        const QString blad = Walidatory::BladNumeruKSeF(numer);
        if (!blad.isEmpty())
            throw Error(dokument + QStringLiteral(":\r") + blad);
        p.pole("NrKSeF", numer);
    } else {
        // With no number the row is marked OFF or BFK. Purchases always pass offline = false, so a
        // purchase without a number is marked BFK.
        p.pole(offline ? "OFF" : "BFK", QStringLiteral("1"));
    }
}

// The GTU codes of the lines of the invoices a statement's keys name, each code once and
// in order, read in one statement for the whole selection. They go into a sales row between
// the KSeF marker and the K_ fields. The other markers (TP for related parties, the
// procedure markers) are not held by an invoice, so a row carries none of them.
QHash<qint64, QStringList> gtuFaktur(Database &db, const QString &faktury, const QDate &od, const QDate &przed)
{
    // faktury is the text of a SELECT of invoice keys that holds the :od and :przed placeholders,
    // so the same parameters are bound here as in the main query.
    Query q(&db);
    // Only the codes GTU_01 to GTU_13 as the lines store them; which are codes is decided
    // here, not by a pattern of one engine.
    q.setSql(QStringLiteral("SELECT DISTINCT ID_Faktury, GTU FROM Faktury_Detale WHERE ID_Faktury IN (%1) "
                            "AND GTU LIKE 'GTU%' ORDER BY ID_Faktury, GTU")
                 .arg(faktury));
    q.bind(QStringLiteral(":od"), od).bind(QStringLiteral(":przed"), przed);
    q.open();
    // Only GTU_ followed by two digits starting with 0 or 1 is kept; other texts that LIKE 'GTU%'
    // lets through are dropped here.
    static const QRegularExpression kod(QStringLiteral("^GTU_[01][0-9]$"));
    // An invoice without codes has no key in the hash. The caller's value() then gives an empty
    // list and the row writes no GTU element.
    QHash<qint64, QStringList> out;
    for (int r = 0; r < q.recordCount(); ++r) {
        const QString gtu = q.value(r, 1).toString();
        if (kod.match(gtu).hasMatch())
            out[q.value(r, 0).toLongLong()] << gtu;
    }
    return out;
}

struct StawkaFaktury
{
    QString stawka;
    Kwota netto, vat;
};

// The stored per-rate figures of the invoices a statement's keys name.
QHash<qint64, QList<StawkaFaktury>> stawki(Database &db, const QString &faktury, const QDate &od, const QDate &przed)
{
    // Reads the rate rows of every selected invoice in one statement, ordered by invoice and rate.
    Query q(&db);
    // An invoice in a foreign currency gives its złoty figures (at the NBP rate it stored).
    q.setSql(QStringLiteral("SELECT S.ID_Faktury, S.Stawka, CASE WHEN F.Waluta IS NULL THEN S.Netto ELSE S.Netto_PLN END, "
                            "CASE WHEN F.Waluta IS NULL THEN S.VAT ELSE S.VAT_PLN END, F.Waluta, F.Numer_faktury "
                            "FROM Faktury_Stawki S JOIN Faktury F ON F.ID_Faktury = S.ID_Faktury "
                            "WHERE S.ID_Faktury IN (%1) ORDER BY S.ID_Faktury, S.Stawka")
                 .arg(faktury));
    q.bind(QStringLiteral(":od"), od).bind(QStringLiteral(":przed"), przed);
    q.open();
    QHash<qint64, QList<StawkaFaktury>> out;
    for (int r = 0; r < q.recordCount(); ++r) {
        // A NULL in the chosen columns means a foreign-currency invoice without złoty figures. The
        // whole file is refused and the message names the invoice and its currency.
        if (q.value(r, 2).isNull() || q.value(r, 3).isNull())
            throw Error(QStringLiteral("Faktura %1 jest w walucie %2 i nie ma kursu NBP, więc nie ma kwot w złotych. "
                                       "Wpisz kurs w nagłówku faktury.")
                            .arg(Field::text(q.value(r, 5)), Field::text(q.value(r, 4))));
        // The rate text is trimmed here; polaStawki also simplifies inner blanks before its
        // lookup.
        out[q.value(r, 0).toLongLong()] << StawkaFaktury{Field::text(q.value(r, 1)).trimmed(),
                                                         Kwota::zDouble(q.value(r, 2).toDouble()),
                                                         Kwota::zDouble(q.value(r, 3).toDouble())};
    }
    return out;
}

// The invoices of a selection in the order given, with their stored per-rate figures. The
// columns: the key, number, issue date, a second date, the contractor's tax number, its
// name, the KSeF number, and one more.
struct Faktury
{
    // The query stays open in q so that dowod can read any row by index. figury holds the rate
    // figures keyed by invoice key.
    explicit Faktury(Database &db) : q(&db) {}
    Query q;
    QHash<qint64, QList<StawkaFaktury>> figury;
};
// kolumny must start with the invoice key, the number and the issue date, because dowod and the
// row writers read the columns by position. The same selection text feeds stawki, so the rows and
// their figures cover the same invoices.
void wybierz(Database &db, Faktury &f, const QString &kolumny, const QString &wybor, const QString &porzadek,
             const QDate &od, const QDate &przed)
{
    f.q.setSql(QStringLiteral("SELECT %1 FROM Faktury F WHERE F.ID_Faktury IN (%2) ORDER BY %3")
                   .arg(kolumny, wybor, porzadek));
    f.q.bind(QStringLiteral(":od"), od).bind(QStringLiteral(":przed"), przed);
    f.q.open();
    f.figury = stawki(db, wybor, od, przed);
}

// One invoice of a selection as its row takes it; Error names the invoice ("Faktura
// sprzedaży FS/1 z dnia …") when it has no number, no contractor's name or no figures.
struct Dowod
{
    // Used as the prefix of every refusal raised for this row, in dowod and in the row writers.
    QString opis;                     // the invoice as a refusal names it
    // Every column as text after token(); index 1 is the number, 2 the issue date, 5 the
    // contractor's name.
    QStringList t;                    // the text columns
    QList<StawkaFaktury> stawki;
};
// Builds the row's description first, so each refusal can name the invoice even when the number
// (column 1) is empty.
Dowod dowod(const Faktury &f, int r, const char *rodzaj, const char *kontrahent)
{
    Dowod d;
    for (int c = 0; c < f.q.columnCount(); ++c)
        d.t << token(Field::text(f.q.value(r, c)));
    d.opis = QStringLiteral("Faktura %1 %2 z dnia %3").arg(QString::fromUtf8(rodzaj), d.t.at(1), d.t.at(2));
    if (d.t.at(1).isEmpty())
        throw Error(d.opis + QStringLiteral(" nie ma numeru."));
    if (d.t.at(5).isEmpty())
        throw Error(d.opis + QStringLiteral(" nie ma nazwy %1.").arg(QString::fromUtf8(kontrahent)));
    // An invoice without rate rows gets an empty list from value() and is refused below.
    d.stawki = f.figury.value(f.q.value(r, 0).toLongLong());
    if (d.stawki.isEmpty())
        throw Error(d.opis + QStringLiteral(" nie ma zapisanych kwot (pozycji)."));
    return d;
}

struct Wynik
{
    // Running row counters. They also give LpSprzedazy and LpZakupu, which start at 1 in each
    // section.
    int sprzedazy = 0, zakupow = 0;
    Kwota nalezny, naliczony;
    // Filled first by the sales rows and then by the purchase rows. The two sections use disjoint
    // field numbers, so their sums never mix.
    QMap<int, Kwota> sumyK; // each K_ field over the rows
};

// The month's invoices, corrections by their rule (Korekty::wOkresie; :od the first day,
// :przed the first day after).
const char *const kSprzedaz = R"(SELECT F.ID_Faktury FROM Faktury F WHERE F.Rodzaj_faktury = 'FS'
    AND F.ID_Faktury > 0 AND F.W_ewidencji_VAT = 'Tak' AND %1)";
// Every kind other than FS counts as a purchase; only keys above zero and invoices in the VAT
// register are chosen.
const char *const kZakup = R"(SELECT F.ID_Faktury FROM Faktury F WHERE F.Rodzaj_faktury <> 'FS'
    AND F.ID_Faktury > 0 AND F.W_ewidencji_VAT = 'Tak' AND %1)";
// Korekty::wOkresie fills %1 with its condition on the :od and :przed parameters. The flag true
// selects the sales rule and false the purchase rule.
QString wyborSprzedazy()
{
    return QString::fromUtf8(kSprzedaz).arg(Korekty::wOkresie(true, QStringLiteral(":od"), QStringLiteral(":przed")));
}
QString wyborZakupow()
{
    return QString::fromUtf8(kZakup).arg(Korekty::wOkresie(false, QStringLiteral(":od"), QStringLiteral(":przed")));
}

// Sales rows are ordered by sale date, then by key. Each invoice's rates become K_ fields before
// the row is written, because piszPola needs all of them at once.
void piszSprzedaz(KsefXml::Pisarz &p, Database &db, const QDate &od, const QDate &przed, Wynik &w)
{
    Faktury f(db);
    wybierz(db, f,
            QStringLiteral("F.ID_Faktury, F.Numer_faktury, F.Data_wystawienia, F.Data_sprzedazy, F.Kup_NIP, "
                           "F.Kup_Nazwa, F.Numer_KSeF, CASE WHEN EXISTS (SELECT 1 FROM Pliki_KSeF P WHERE P.ID_Faktury = "
                           "F.ID_Faktury AND P.Offline = 1) THEN 1 ELSE 0 END, F.Kup_Rodzaj_identyfikatora, F.Kup_Kraj"),
            wyborSprzedazy(), QStringLiteral("F.Data_sprzedazy, F.ID_Faktury"), od, przed);
    const QHash<qint64, QStringList> gtu = gtuFaktur(db, wyborSprzedazy(), od, przed);
    for (int r = 0; r < f.q.recordCount(); ++r) {
        const Dowod d = dowod(f, r, "sprzedaży", "nabywcy");
        const QString &dokument = d.opis;
        Pola pola;
        // Rates that share fields add up. Example: 23% with 100.00 net and 23.00 tax, plus 22%
        // with 50.00 net and 11.00 tax, give K_19 = 150.00 and K_20 = 34.00.
        for (const StawkaFaktury &st : d.stawki) {
            const std::optional<PolaStawki> k = polaStawki(st.stawka);
            if (!k)
                throw Error(QStringLiteral("%1 ma stawkę „%2”, dla której deklaracja VAT-7 nie ma pola.")
                                .arg(dokument, st.stawka));
            // A rate with no tax field (0, zw, np, oo) must carry zero tax. Otherwise the invoice
            // is refused, because the tax would have no field to go into.
            if (k->vat == 0 && !st.vat.czyZero())
                throw Error(QStringLiteral("%1 ma przy stawce „%2” podatek %3 zł, a ta stawka podatku nie ma.")
                                .arg(dokument, st.stawka, st.vat.tekst()));
            pola[k->netto] += st.netto;
            if (k->vat != 0)
                pola[k->vat] += st.vat;
            // Only "np II" has a wTym field: its net goes both into K_11 and into K_12, the part
            // of K_11.
            if (k->wTym != 0)
                pola[k->wTym] += st.netto;
        }
        ++w.sprzedazy;
        p.start("SprzedazWiersz");
        p.pole("LpSprzedazy", QString::number(w.sprzedazy));
        piszKontrahenta(p, d.t.at(4), d.t.at(5), d.t.at(8), d.t.at(9), true, dokument);
        p.pole("DowodSprzedazy", d.t.at(1));
        p.pole("DataWystawienia", d.t.at(2));
        // The sale date is written only when it differs from the issue date.
        if (d.t.at(3) != d.t.at(2))
            p.pole("DataSprzedazy", d.t.at(3));
        // Column 7 is 1 when any KSeF file of the invoice is marked offline.
        piszKsef(p, d.t.at(6), d.t.at(7) == QLatin1String("1"), dokument);
        for (const QString &kod : gtu.value(f.q.value(r, 0).toLongLong()))
            p.pole(kod.toLatin1().constData(), QStringLiteral("1"));
        piszPola(p, pola, std::begin(kPolaSprzedazy), std::end(kPolaSprzedazy));
        p.koniec();
        // Row fields are added to the totals only after the row is written, so a refusal part-way
        // leaves no half-counted row.
        for (auto it = pola.cbegin(); it != pola.cend(); ++it)
            w.sumyK[it.key()] += it.value();
    }
    // The tax due is computed from the summed grosze over all rows. Example: K_20 totals 34.00 and
    // K_36 totals 4.00, giving 30.00.
    for (int k : kPodatkiNalezne)
        w.nalezny += w.sumyK.value(k);
    for (int k : kPomniejszenia)
        w.nalezny -= w.sumyK.value(k);
    p.start("SprzedazCtrl");
    p.pole("LiczbaWierszySprzedazy", QString::number(w.sprzedazy));
    p.pole("PodatekNalezny", w.nalezny.xml());
    p.koniec();
}

// Purchase rows are ordered by the kDataOdliczenia expression, then by key. The fourth column
// falls back to the issue date when there is no receipt date.
void piszZakupy(KsefXml::Pisarz &p, Database &db, const QDate &od, const QDate &przed, Wynik &w)
{
    Faktury f(db);
    wybierz(db, f,
            QStringLiteral("F.ID_Faktury, F.Numer_faktury, F.Data_wystawienia, coalesce(F.Data_wplywu, "
                           "F.Data_wystawienia), F.Sprz_NIP, F.Sprz_Nazwa, F.Numer_KSeF, F.Rodzaj_kosztu, "
                           "F.Sprz_Rodzaj_identyfikatora, F.Sprz_Kraj"),
            wyborZakupow(),
            QLatin1String(kDataOdliczenia) + QStringLiteral(", F.ID_Faktury"), od, przed);
    for (int r = 0; r < f.q.recordCount(); ++r) {
        const Dowod d = dowod(f, r, "zakupu", "sprzedawcy");
        // Each rate becomes a line of RachunekFaktury::Sumy, and zsumuj gives the invoice's net
        // and tax totals.
        RachunekFaktury::Sumy sumy;
        for (const StawkaFaktury &st : d.stawki)
            sumy.stawki << RachunekFaktury::SumaStawki{{}, st.netto, st.vat, st.netto + st.vat};
        sumy.zsumuj();
        const QString &rodzaj = d.t.at(7);
        // A car used also privately: half of each rate's tax (the register shows the same).
        const Kwota vat = rodzaj == kSamochod5050 ? RachunekFaktury::polowaPodatku(sumy) : sumy.vat;
        const bool srodekTrwaly = rodzaj == kSrodekTrwaly;
        Pola pola;
        // The whole invoice goes into one pair: K_40/K_41 for a fixed asset, K_42/K_43 otherwise.
        // K_44 to K_47 are never filled here.
        pola[srodekTrwaly ? 40 : 42] = sumy.netto;
        pola[srodekTrwaly ? 41 : 43] = vat;

        ++w.zakupow;
        p.start("ZakupWiersz");
        p.pole("LpZakupu", QString::number(w.zakupow));
        piszKontrahenta(p, d.t.at(4), d.t.at(5), d.t.at(8), d.t.at(9), false, d.opis);
        p.pole("DowodZakupu", d.t.at(1));
        p.pole("DataZakupu", d.t.at(2));
        // DataWplywu is written only when the receipt date differs from the issue date.
        if (d.t.at(3) != d.t.at(2))
            p.pole("DataWplywu", d.t.at(3));
        piszKsef(p, d.t.at(6), false, d.opis);
        piszPola(p, pola, std::begin(kPolaZakupow), std::end(kPolaZakupow));
        p.koniec();
        for (auto it = pola.cbegin(); it != pola.cend(); ++it)
            w.sumyK[it.key()] += it.value();
    }
    // PodatekNaliczony is the sum of the deduction fields over all purchase rows, in grosze.
    for (int k : kOdliczenia)
        w.naliczony += w.sumyK.value(k);
    p.start("ZakupCtrl");
    p.pole("LiczbaWierszyZakupow", QString::number(w.zakupow));
    p.pole("PodatekNaliczony", w.naliczony.xml());
    p.koniec();
}

// The declaration's positions of the records' sums (whole złote) and the surplus from the
// month before, in the schema's order; a position of zero is left out unless the schema
// requires it (P_38, P_51) or it is the other half of a pair written.
QList<std::pair<QString, qint64>> pozycje(const QMap<int, Kwota> &sumyK, qint64 p39)
{
    QMap<int, qint64> P;
    for (auto it = sumyK.cbegin(); it != sumyK.cend(); ++it)
        P[it.key()] = zlote(it.value().grosze());
    qint64 p37 = 0, p38 = 0, p48 = p39;
    for (int k : kPodstawy)
        p37 += P.value(k);
    for (int k : kPodatkiNalezne)
        p38 += P.value(k);
    for (int k : kPomniejszenia)
        p38 -= P.value(k);
    for (int k : kOdliczenia)
        p48 += P.value(k);
    // Exactly one of p51 (tax to pay) and p53 (surplus) can be above zero. Example: p38 = 1000 and
    // p48 = 1200 give P_51 = 0 and P_53 = 200.
    const qint64 p51 = p38 >= p48 ? p38 - p48 : 0;
    const qint64 p53 = p48 > p38 ? p48 - p38 : 0;

    QList<std::pair<QString, qint64>> out;
    const auto dodaj = [&out](int n, qint64 v) { out << std::make_pair(pole("P", n), v); };
    const auto zPola = [&](int k) {
        const bool para = pierwszyZPary(k);
        if (P.value(k) != 0 || (para && P.value(k + 1) != 0)) {
            dodaj(k, P.value(k));
            if (para)
                dodaj(k + 1, P.value(k + 1));
        }
    };
    // The loop goes in the schema's order of the sales fields and writes each pair from its first
    // field.
    for (int k : kPolaSprzedazy) {
        // Skips K_12 and the second halves 16, 18, 20, 24, 26, 28, 30 and 32, which their first
        // fields write. K_33 and K_34 are above 32, so zPola handles them alone.
        if (k == 12 || (k > 15 && k <= 32 && pierwszyZPary(k - 1)))
            continue; // written with the field before it
        // P_11 is written whenever P_12 is, even at zero, because P_12 may only follow it.
        if (k == 11) {
            // P_12 is a part of P_11 and goes only after it.
            if (P.value(11) != 0 || P.value(12) != 0)
                dodaj(11, P.value(11));
            if (P.value(12) != 0)
                dodaj(12, P.value(12));
            continue;
        }
        zPola(k);
    }
    if (p37 != 0)
        dodaj(37, p37);
    // P_38 is always written, even at zero.
    dodaj(38, p38);
    if (p39 != 0)
        dodaj(39, p39);
    // The purchase pairs P_40/41 and P_42/43 come next, then P_44 to P_47 alone, in the schema's
    // order.
    zPola(40);
    zPola(42);
    for (int k : {44, 45, 46, 47})
        zPola(k);
    if (p48 != 0)
        dodaj(48, p48);
    // P_51 is always written, even at zero.
    dodaj(51, p51);
    // A surplus is written both as P_53 and as P_62, the amount carried forward in full. Example:
    // 200 gives P_53 = 200 and P_62 = 200.
    if (p53 != 0) {
        dodaj(53, p53);
        dodaj(62, p53);
    }
    return out;
}

// podatnik throws when the settings are incomplete, so a bad taxpayer stops the file before any
// invoice is read.
QByteArray zbuduj(Database &db, const Miesiac &m, int cel, qint64 p39, const QDateTime &wytworzono,
                  Wynik &w, QList<std::pair<QString, qint64>> &dekl)
{
    const JpkPkpir::Podatnik d = JpkPkpir::podatnik(db);
    // The address must have no whitespace, contain an @ between non-empty parts and fit in 255
    // characters. An empty setting fails the pattern.
    static const QRegularExpression email(QStringLiteral("^\\S+@\\S+$"));
    if (d.email.size() > 255 || !email.match(d.email).hasMatch())
        throw Error(QStringLiteral("W ustawieniach programu nie ma adresu e-mail firmy (okno ustawień programu, "
                                   "zakładka „Dane firmy”): plik JPK_V7M go wymaga."));
    // :od is the first day of the month and :przed the first day after it. addMonths turns
    // December 2026 into 1 January 2027.
    const QDate od(m.rok, m.miesiac, 1);
    const QDate przed = od.addMonths(1);

    QByteArray xml;
    KsefXml::Pisarz p(&xml, kNs);
    p.w.writeStartDocument();
    p.w.writeDefaultNamespace(kNs);
    p.w.writeNamespace(kEtd, QStringLiteral("etd"));
    p.start("JPK");
    p.start("Naglowek");
    p.kodFormularza(QStringLiteral("JPK_V7M (3)"), QStringLiteral("1-0E"), QStringLiteral("JPK_VAT"));
    p.pole("WariantFormularza", QStringLiteral("3"));
    // The creation time is written in UTC with a literal Z.
    p.pole("DataWytworzeniaJPK", wytworzono.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z'));
    p.pole("NazwaSystemu", QStringLiteral("Talvena"));
    // Written through the raw writer because the element needs the poz attribute; koniec then
    // closes it like the others.
    p.w.writeStartElement(kNs, QStringLiteral("CelZlozenia"));
    p.w.writeAttribute(QStringLiteral("poz"), QStringLiteral("P_7"));
    p.w.writeCharacters(QString::number(cel));
    p.koniec();
    p.pole("KodUrzedu", d.urzad);
    p.pole("Rok", QString::number(m.rok));
    p.pole("Miesiac", QString::number(m.miesiac));
    p.koniec();
    JpkPkpir::piszPodatnika(p, d, kEtd);

    // The records come first into a buffer of their own: the declaration before them is
    // computed from their sums.
    QByteArray ewidencja;
    {
        KsefXml::Pisarz e(&ewidencja, kNs);
        e.w.setAutoFormatting(false);
        e.w.writeStartDocument();
        e.w.writeDefaultNamespace(kNs);
        e.start("Ewidencja");
        // Sales must come before purchases: the schema's order, and the order in which sumyK and
        // the counters are filled.
        piszSprzedaz(e, db, od, przed, w);
        piszZakupy(e, db, od, przed, w);
        e.koniec();
        e.w.writeEndDocument();
    }
    // Runs only after both sections are written, because the positions come from w.sumyK.
    dekl = pozycje(w.sumyK, p39);
    p.start("Deklaracja");
    p.start("Naglowek");
    p.w.writeStartElement(kNs, QStringLiteral("KodFormularzaDekl"));
    p.w.writeAttribute(QStringLiteral("kodSystemowy"), QStringLiteral("VAT-7 (23)"));
    p.w.writeAttribute(QStringLiteral("kodPodatku"), QStringLiteral("VAT"));
    p.w.writeAttribute(QStringLiteral("rodzajZobowiazania"), QStringLiteral("Z"));
    p.w.writeAttribute(QStringLiteral("wersjaSchemy"), QStringLiteral("1-0E"));
    p.w.writeCharacters(QStringLiteral("VAT-7"));
    p.koniec();
    p.pole("WariantFormularzaDekl", QStringLiteral("23"));
    p.koniec();
    p.start("PozycjeSzczegolowe");
    // Each position becomes an element named P_n holding a whole number of złote.
    for (const auto &[nazwa, wartosc] : dekl)
        p.pole(nazwa.toLatin1().constData(), QString::number(wartosc));
    p.koniec();
    p.pole("Pouczenia", QStringLiteral("1"));
    p.koniec();
    // The records as written above, element by element into this document.
    QXmlStreamReader r(ewidencja);
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            p.w.writeStartElement(kNs, r.name().toString());
            break;
        case QXmlStreamReader::EndElement:
            p.w.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            // Whitespace-only text between elements is dropped.
            if (!r.isWhitespace())
                p.w.writeCharacters(r.text().toString());
            break;
        default:
            break;
        }
    }
    if (r.hasError())
        throw Error(QStringLiteral("Błąd wewnętrzny przy składaniu ewidencji: %1").arg(r.errorString()));
    p.koniec(); // JPK
    p.w.writeEndDocument();

    // The finished bytes are parsed again and checked against the schema. sprawdzRachunek then
    // recounts every sum from the written text alone, so a mismatch between the computed and the
    // written figures refuses the file.
    const KsefXml::Document doc = KsefXml::parseOwn(xml);
    const QString blad = KsefXml::schemaError(doc.get(), KsefXml::Schemat::JpkV7m);
    if (!blad.isEmpty())
        throw Error(QStringLiteral("Plik nie spełnia schematu JPK_V7M(3): %1").arg(blad));
    const QString rachunek = sprawdzRachunek(xml);
    if (!rachunek.isEmpty())
        throw Error(QStringLiteral("Rachunek pliku się nie zgadza: %1").arg(rachunek));
    return xml;
}

// The first line of every refusal of a month's file, joined to the reason with \r.
QString bladMiesiaca(const Miesiac &m)
{
    return QStringLiteral("Nie zapisano pliku JPK_V7M za miesiąc %1.").arg(m.tekst());
}

} // namespace

// Maps a rate's text to its net field, its tax field and its "of which" field, where 0 means none.
// Example: "8" gives K_17 and K_18.
std::optional<PolaStawki> polaStawki(const QString &stawka)
{
    static const QHash<QString, PolaStawki> pola = {
        {QStringLiteral("23"), {19, 20, 0}},    {QStringLiteral("22"), {19, 20, 0}},
        {QStringLiteral("8"), {17, 18, 0}},     {QStringLiteral("7"), {17, 18, 0}},
        {QStringLiteral("5"), {15, 16, 0}},     {QStringLiteral("0"), {13, 0, 0}},
        {QStringLiteral("0 KR"), {13, 0, 0}},   {QStringLiteral("0 WDT"), {21, 0, 0}},
        {QStringLiteral("0 EX"), {22, 0, 0}},   {QStringLiteral("zw"), {10, 0, 0}},
        {QStringLiteral("np I"), {11, 0, 0}},   {QStringLiteral("np II"), {11, 0, 12}},
        // Reverse charge at the seller: no tax of its own, counted with the supplies the
        // seller does not tax in the country.
        {QStringLiteral("oo"), {11, 0, 0}},
    };
    // Blanks are normalised before the lookup, so " np  II " finds "np II". An unknown rate gives
    // nullopt, and piszSprzedaz refuses the invoice.
    const auto it = pola.constFind(stawka.simplified());
    if (it == pola.cend())
        return std::nullopt;
    return it.value();
}

QString Miesiac::tekst() const
{
    // Zero-padded: year 2026 and month 3 give "2026-03", the key under which files are stored and
    // looked up.
    return QStringLiteral("%1-%2").arg(rok, 4, 10, QLatin1Char('0')).arg(miesiac, 2, 10, QLatin1Char('0'));
}

// The text is trimmed first. "2026-3" fails the pattern and "2026-13" fails the range.
Miesiac miesiac(const QString &tekst)
{
    static const QRegularExpression wzor(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const QRegularExpressionMatch m = wzor.match(tekst.trimmed());
    const int rok = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int mies = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (!m.hasMatch() || mies < 1 || mies > 12)
        throw Error(QStringLiteral("„%1” nie jest miesiącem w postaci RRRR-MM (na przykład 2026-11).").arg(tekst));
    // The earliest accepted month is 2026-02; "2026-01" and any earlier year are refused.
    if (rok < 2026 || (rok == 2026 && mies < 2))
        throw Error(QStringLiteral("Plik JPK_V7M (3) obejmuje miesiące od lutego 2026 r.; %1 jest wcześniejszy.")
                        .arg(tekst.trimmed()));
    return Miesiac{rok, mies};
}

QString nazwaPliku(const Miesiac &m) { return QStringLiteral("JPK_V7M_%1.xml").arg(m.tekst()); }

// Returns 1 (a first filing) when no file of this month is stored and 2 (a correction) otherwise.
// Only zapisz stores files.
int celZlozenia(Database &db, const Miesiac &m)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT count(*) FROM Pliki_JPK_V7M WHERE Okres = ?"));
    q.bind(m.tekst());
    q.open();
    return q.value(0, 0).toLongLong() > 0 ? 2 : 1;
}

// Reads the amount carried forward by the latest stored file (highest ID) of the month before; for
// 2027-01 it looks up 2026-12. It returns nullopt when none is stored.
std::optional<qint64> nadwyzkaPoprzednia(Database &db, const Miesiac &m)
{
    const QDate poprzedni = QDate(m.rok, m.miesiac, 1).addMonths(-1);
    Query q(&db);
    q.setSql(QStringLiteral("SELECT Do_przeniesienia FROM Pliki_JPK_V7M WHERE Okres = ? "
                            "ORDER BY ID_Pliku DESC LIMIT 1"));
    q.bind(poprzedni.toString(QStringLiteral("yyyy-MM")));
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return q.value(0, 0).toLongLong();
}

// An explicit p39 overrides the stored surplus and must not be negative. Every refusal below is
// rethrown behind bladMiesiaca.
Plik dokument(Database &db, const Miesiac &m, std::optional<qint64> p39, const QDateTime &wytworzono)
{
    Plik plik;
    plik.miesiac = m;
    try {
        if (p39 && *p39 < 0)
            throw Error(QStringLiteral("Nadwyżka z poprzedniej deklaracji (P_39) nie może być ujemna."));
        const qint64 nadwyzka = p39 ? *p39 : nadwyzkaPoprzednia(db, m).value_or(0);
        plik.cel = celZlozenia(db, m);
        Wynik w;
        plik.xml = zbuduj(db, m, plik.cel, nadwyzka, wytworzono, w, plik.pozycje);
        plik.sprzedazy = w.sprzedazy;
        plik.zakupow = w.zakupow;
        plik.podatekNalezny = w.nalezny.grosze();
        plik.podatekNaliczony = w.naliczony.grosze();
        // doPrzeniesienia takes P_62, which pozycje writes only when there is a surplus.
        for (const auto &[nazwa, wartosc] : plik.pozycje)
            if (nazwa == QLatin1String("P_62"))
                plik.doPrzeniesienia = wartosc;
    } catch (const Error &e) {
        throw Error(bladMiesiaca(m) + QLatin1Char('\r') + e.message());
    }
    return plik;
}

QString zapisz(Database &db, const Plik &plik, const QString &sciezka)
{
    // The hash is computed over the exact bytes that are stored and written, and the confirmation
    // shows it.
    const QString skrot = QString::fromLatin1(QCryptographicHash::hash(plik.xml, QCryptographicHash::Sha256).toHex());
    {
        // The file is kept in the same transaction as it is written: a file not written is
        // not kept, and one kept is on the disk.
        Transaction t(db, true);
        // The row is inserted before the file is written. A failed write throws before commit, so
        // the row is not kept, and the next file of the month is still a first filing.
        Query q(&db);
        q.setSql(QStringLiteral("INSERT INTO Pliki_JPK_V7M (Okres, Cel, Zapisano, SHA256, Do_przeniesienia, Plik) "
                                "VALUES (?, ?, ?, ?, ?, ?)"));
        q.bind(plik.miesiac.tekst()).bind(plik.cel);
        q.bind(QDateTime::currentDateTimeUtc().toString(Qt::ISODate)).bind(skrot);
        q.bind(plik.doPrzeniesienia).bind(plik.xml);
        q.exec();
        const QString blad = KsefXml::zapiszPlik(plik.xml, sciezka);
        if (!blad.isEmpty())
            throw Error(bladMiesiaca(plik.miesiac) + QLatin1Char('\r') + blad);
        t.commit();
    }
    // P_51 is always among the positions, so it is found whenever the file came from dokument.
    qint64 p51 = 0;
    for (const auto &[nazwa, wartosc] : plik.pozycje)
        if (nazwa == QLatin1String("P_51"))
            p51 = wartosc;
    // The confirmation names the period, whether the file is a filing or a correction, the path,
    // the row counts, P_51, P_62 and the hash.
    return QStringLiteral("Zapisano plik JPK_V7M za miesiąc %1 (%2):\r%3\rWierszy sprzedaży: %4, zakupów: %5. "
                          "Podatek do wpłaty (P_51): %6 zł, nadwyżka do przeniesienia (P_62): %7 zł.\rSHA-256: %8")
        .arg(plik.miesiac.tekst(),
             plik.cel == 1 ? QStringLiteral("złożenie") : QStringLiteral("korekta"), sciezka)
        .arg(plik.sprzedazy)
        .arg(plik.zakupow)
        .arg(p51)
        .arg(plik.doPrzeniesienia)
        .arg(skrot);
}

// Builds the document with the previous surplus or the given P_39, then stores and writes it.
QString eksportuj(Database &db, const Miesiac &m, const QString &sciezka, std::optional<qint64> p39)
{
    return zapisz(db, dokument(db, m, p39), sciezka);
}

// Rounds half away from zero. 150 grosze give 2, 149 give 1 and −150 give −2.
qint64 zlote(qint64 grosze)
{
    const qint64 bez = grosze < 0 ? -grosze : grosze;
    const qint64 z = (bez + 50) / 100;
    return grosze < 0 ? -z : z;
}

// Recounts the file from its text alone: K_ fields are summed inside rows, and every other
// element's last text is kept by name. It returns an empty string when all sums agree, otherwise
// the first disagreement.
QString sprawdzRachunek(const QByteArray &xml)
{
    // Each K_ field over the rows of a section, the counts, and every other element's text.
    QMap<QString, qint64> sumy;
    QMap<QString, QString> teksty;
    int sprzedazy = 0, zakupow = 0;
    QXmlStreamReader r(xml);
    QString tekst;
    // True between a row's start and end tags, so its K_ fields go into sums and not into teksty.
    bool wWierszu = false;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            // The text is reset at every start tag, so an element holds only the text after its
            // last child; for a leaf that is its whole content.
            tekst.clear();
            if (r.name() == QLatin1String("SprzedazWiersz")) {
                ++sprzedazy;
                wWierszu = true;
            } else if (r.name() == QLatin1String("ZakupWiersz")) {
                ++zakupow;
                wWierszu = true;
            }
            break;
        case QXmlStreamReader::Characters:
            // Text may arrive in several pieces, so the pieces are appended.
            tekst += r.text();
            break;
        case QXmlStreamReader::EndElement: {
            const QString nazwa = r.name().toString();
            if (nazwa == QLatin1String("SprzedazWiersz") || nazwa == QLatin1String("ZakupWiersz")) {
                wWierszu = false;
            } else if (wWierszu && nazwa.startsWith(QLatin1String("K_"))) {
                try {
                    // Any failure to read a row's amount ends the check with a message naming the
                    // field and its text.
                    sumy[nazwa] += Kwota::zTekstu(tekst.trimmed()).grosze();
                } catch (...) {
                    return QStringLiteral("pole %1 wiersza ewidencji nie jest kwotą („%2”).").arg(nazwa, tekst.trimmed());
                }
            } else if (!wWierszu) {
                // A name met twice keeps its last text. Container elements are stored with empty
                // text, which lets contains() detect PozycjeSzczegolowe.
                teksty.insert(nazwa, tekst.trimmed());
            }
            tekst.clear();
            break;
        }
        default:
            break;
        }
    }
    if (r.hasError())
        return QStringLiteral("plik nie jest poprawnym XML (%1).").arg(r.errorString());

    // A missing or non-numeric element reads as 0.
    const auto liczba = [&teksty](const QString &nazwa) -> qint64 { return teksty.value(nazwa).toLongLong(); };
    const auto kwota = [&teksty](const QString &nazwa) -> qint64 {
        const QString t = teksty.value(nazwa);
        return t.isEmpty() ? 0 : Kwota::zTekstu(t).grosze();
    };
    // Builds the message: amounts in grosze are shown as Kwota text, counts and whole złote as
    // plain numbers.
    const auto nierowne = [](const QString &element, qint64 jest, qint64 powinno, bool grosze) {
        const auto pisz = [grosze](qint64 v) { return grosze ? Kwota::zGroszy(v).tekst() : QString::number(v); };
        return QStringLiteral("%1 = %2, a z ewidencji wynika %3.").arg(element, pisz(jest), pisz(powinno));
    };
    try {
        if (liczba(QStringLiteral("LiczbaWierszySprzedazy")) != sprzedazy)
            return nierowne(QStringLiteral("SprzedazCtrl/LiczbaWierszySprzedazy"),
                            liczba(QStringLiteral("LiczbaWierszySprzedazy")), sprzedazy, false);
        if (liczba(QStringLiteral("LiczbaWierszyZakupow")) != zakupow)
            return nierowne(QStringLiteral("ZakupCtrl/LiczbaWierszyZakupow"),
                            liczba(QStringLiteral("LiczbaWierszyZakupow")), zakupow, false);
        qint64 nalezny = 0, naliczony = 0;
        for (int k : kPodatkiNalezne)
            nalezny += sumy.value(pole("K", k));
        for (int k : kPomniejszenia)
            nalezny -= sumy.value(pole("K", k));
        for (int k : kOdliczenia)
            naliczony += sumy.value(pole("K", k));
        if (kwota(QStringLiteral("PodatekNalezny")) != nalezny)
            return nierowne(QStringLiteral("SprzedazCtrl/PodatekNalezny"), kwota(QStringLiteral("PodatekNalezny")),
                            nalezny, true);
        if (kwota(QStringLiteral("PodatekNaliczony")) != naliczony)
            return nierowne(QStringLiteral("ZakupCtrl/PodatekNaliczony"), kwota(QStringLiteral("PodatekNaliczony")),
                            naliczony, true);
        if (!teksty.contains(QStringLiteral("PozycjeSzczegolowe")))
            return QString(); // records without a declaration
        const auto P = [&](int n) { return liczba(pole("P", n)); };
        QList<int> zPol(std::begin(kPolaSprzedazy), std::end(kPolaSprzedazy));
        zPol << QList<int>(std::begin(kPolaZakupow), std::end(kPolaZakupow));
        for (int k : zPol) {
            // Each P field must equal its K_ sum rounded by zlote. An absent P reads 0, which
            // passes when the sum rounds to 0; for example, 0.40 zł in total gives 0, and pozycje
            // omits the element.
            const qint64 powinno = zlote(sumy.value(pole("K", k)));
            if (P(k) != powinno)
                return nierowne(QStringLiteral("Deklaracja/") + pole("P", k), P(k), powinno, false);
        }
        qint64 p37 = 0, p38 = 0, p48 = P(39);
        for (int k : kPodstawy)
            p37 += P(k);
        for (int k : kPodatkiNalezne)
            p38 += P(k);
        for (int k : kPomniejszenia)
            p38 -= P(k);
        for (int k : kOdliczenia)
            p48 += P(k);
        // P_49, P_50, P_52 and P_54 are never written by pozycje, so here they read 0 and P_51,
        // P_53 and P_62 match what pozycje computed.
        const qint64 p51 = p38 >= p48 ? p38 - p48 - P(49) - P(50) : 0;
        const qint64 p53 = p48 > p38 ? p48 - p38 + P(52) : 0;
        const std::pair<int, qint64> reguly[] = {{37, p37}, {38, p38}, {48, p48}, {51, p51}, {53, p53},
                                                 {62, p53 - P(54)}};
        for (const auto &[n, powinno] : reguly)
            if (P(n) != powinno)
                return nierowne(QStringLiteral("Deklaracja/") + pole("P", n), P(n), powinno, false);
    } catch (const ConversionError &) {
        // A refusal of type ConversionError, such as a control sum that is not an amount, ends the
        // check with this text.
        return QStringLiteral("kwota sumy kontrolnej nie jest liczbą.");
    }
    return QString();
}

} // namespace JpkV7m
