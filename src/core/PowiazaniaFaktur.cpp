/*
 * Reads and writes what ties an invoice to other invoices: its type code and correction details in
 * Faktury, plus four sets in their own tables keyed by ID_Faktury (corrected invoices, advance
 * invoices, lines before the correction, order lines). wczytaj and zapisz are a pair: zapisz
 * rewrites the Faktury columns, then deletes and re-inserts all four sets in one transaction, so
 * the stored rows match the Dane given. Line rows go through bindWiersz and wiersz, which share
 * the column list kKolumnyWiersza; amounts and decimals pass through REAL columns by way of Kwota
 * and Dziesietna. pozycje and wpiszPozycje do the same for Faktury_Detale. powiazOczekujace fills
 * in the missing invoice key of waiting references once the invoice they name is in the database.
 */
#include "PowiazaniaFaktur.h"

#include "Database.h"
#include "FaktyFa3.h"
#include "Query.h"
#include "Transaction.h"

namespace PowiazaniaFaktur {

namespace {

// Pairs each Typ with the code stored in Faktury.Typ_faktury. kNazwy is the one table that both
// kod and zKodu search, so a Typ without an entry is written as "VAT".
struct Nazwa
{
    Typ typ;
    const char *kod;
};
constexpr Nazwa kNazwy[] = {{Typ::VAT, "VAT"}, {Typ::KOR, "KOR"},         {Typ::ZAL, "ZAL"},         {Typ::ROZ, "ROZ"},
                            {Typ::UPR, "UPR"}, {Typ::KOR_ZAL, "KOR_ZAL"}, {Typ::KOR_ROZ, "KOR_ROZ"}};

// An absent amount is stored as NULL, so zero and no amount stay apart.
QVariant kwotaLubNull(const std::optional<Kwota> &k) { return k ? QVariant(k->naDouble()) : QVariant(); }
// NULL reads back as no amount; any other value is read as its 15-digit text.
std::optional<Kwota> kwotaZPola(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return Kwota::zDouble(v.toDouble());
}
QVariant tekstLubNull(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// The columns of a line in the tables of lines besides Faktury_Detale, in this order.
const QString kKolumnyWiersza = QStringLiteral(
    "Towar, Jednostka_miary, Cena_jednostkowa, Ilosc, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT, PKWiU, "
    "Rabat, Data_dostawy, GTU, Zalacznik_15");

// Binds the thirteen values in kKolumnyWiersza's order; callers bind ID_Faktury before them and,
// for order lines, Stan_przed after.
void bindWiersz(Query &q, const ZapisFaktury::Pozycja &p)
{
    q.bind(p.towar).bind(p.jednostka_miary);
    // A line of a value only has neither quantity nor price.
    q.bind(!p.ilosc && p.cena_jednostkowa == Dziesietna() ? QVariant() : QVariant(p.cena_jednostkowa.naDouble()));
    q.bind(p.ilosc ? QVariant(p.ilosc->naDouble()) : QVariant());
    q.bind(p.wartosc_netto.naDouble()).bind(p.wartosc_vat.naDouble()).bind(p.wartosc_brutto.naDouble());
    q.bind(p.vat).bind(p.pkwiu);
    q.bind(p.fakty.rabat ? QVariant(p.fakty.rabat->naDouble()) : QVariant());
    // An invalid date and an absent discount are stored as NULL.
    q.bind(p.fakty.data_dostawy.isValid() ? QVariant(p.fakty.data_dostawy) : QVariant());
    q.bind(tekstLubNull(p.fakty.gtu)).bind(int(p.fakty.zalacznik15));
}

// The reverse of bindWiersz for the current row: a NULL price reads as zero and a NULL quantity as
// none, so a line of a value only comes back as it was written.
ZapisFaktury::Pozycja wiersz(const Query &q)
{
    ZapisFaktury::Pozycja p;
    p.towar = q.field(QStringLiteral("Towar")).asString();
    p.jednostka_miary = q.field(QStringLiteral("Jednostka_miary")).asString();
    p.pkwiu = q.field(QStringLiteral("PKWiU")).asString();
    const Field cena = q.field(QStringLiteral("Cena_jednostkowa"));
    p.cena_jednostkowa = cena.isNull() ? Dziesietna() : Dziesietna::zDouble(cena.value().toDouble());
    const Field ilosc = q.field(QStringLiteral("Ilosc"));
    if (!ilosc.isNull())
        p.ilosc = Dziesietna::zDouble(ilosc.value().toDouble());
    p.wartosc_netto = Kwota::zDouble(q.field(QStringLiteral("Wartosc_Netto")).value().toDouble());
    p.wartosc_vat = Kwota::zDouble(q.field(QStringLiteral("Wartosc_VAT")).value().toDouble());
    p.wartosc_brutto = Kwota::zDouble(q.field(QStringLiteral("Wartosc_Brutto")).value().toDouble());
    p.vat = q.field(QStringLiteral("VAT")).asString();
    const Field rabat = q.field(QStringLiteral("Rabat"));
    if (!rabat.isNull())
        p.fakty.rabat = Dziesietna::zDouble(rabat.value().toDouble());
    p.fakty.data_dostawy = q.field(QStringLiteral("Data_dostawy")).asDate();
    p.fakty.gtu = q.field(QStringLiteral("GTU")).asString();
    p.fakty.zalacznik15 = q.field(QStringLiteral("Zalacznik_15")).asInteger() != 0;
    return p;
}

} // namespace

QString kod(Typ typ)
{
    for (const Nazwa &n : kNazwy)
        if (n.typ == typ)
            return QLatin1String(n.kod);
    return QStringLiteral("VAT");
}

// An exact, case-sensitive match against kNazwy; the callers here treat no match as VAT.
std::optional<Typ> zKodu(const QString &tekst)
{
    for (const Nazwa &n : kNazwy)
        if (tekst == QLatin1String(n.kod))
            return n.typ;
    return std::nullopt;
}

bool korekta(Typ typ) { return typ == Typ::KOR || typ == Typ::KOR_ZAL || typ == Typ::KOR_ROZ; }

// A missing row and an unknown code both give VAT.
Typ typ(Database &db, qint64 id)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT Typ_faktury FROM Faktury WHERE ID_Faktury = ?"));
    q.bind(id);
    q.open();
    return q.isEmpty() ? Typ::VAT : zKodu(q.field(QStringLiteral("Typ_faktury")).asString()).value_or(Typ::VAT);
}

// A missing invoice gives a default Dane rather than an error. One Query is reused: each set's
// setSql, bind and open replaces the previous result, and each list is ordered by its row key.
Dane wczytaj(Database &db, qint64 id)
{
    Dane d;
    Query q(&db);
    q.setSql(QStringLiteral("SELECT Typ_faktury, Przyczyna_korekty, Typ_korekty, Okres_korygowanej, Nr_korygowany, "
                            "Kwota_przed_korekta, Wartosc_zamowienia FROM Faktury WHERE ID_Faktury = ?"));
    q.bind(id);
    q.open();
    if (q.isEmpty())
        return d;
    d.typ = zKodu(q.field(QStringLiteral("Typ_faktury")).asString()).value_or(Typ::VAT);
    d.przyczyna = q.field(QStringLiteral("Przyczyna_korekty")).asString();
    d.typ_korekty = q.field(QStringLiteral("Typ_korekty")).asInteger();
    d.okres_korygowanej = q.field(QStringLiteral("Okres_korygowanej")).asString();
    d.nr_korygowany = q.field(QStringLiteral("Nr_korygowany")).asString();
    d.kwota_przed_korekta = kwotaZPola(q.field(QStringLiteral("Kwota_przed_korekta")).value());
    d.wartosc_zamowienia = kwotaZPola(q.field(QStringLiteral("Wartosc_zamowienia")).value());

    q.setSql(QStringLiteral("SELECT ID_korygowanej, Numer, Data_wystawienia, Numer_KSeF FROM Faktury_korygowane "
                            "WHERE ID_Faktury = ? ORDER BY ID"));
    q.bind(id);
    q.open();
    for (; !q.eof(); q.next())
        d.korygowane << Korygowana{q.field(QStringLiteral("ID_korygowanej")).value().toLongLong(),
                                   q.field(QStringLiteral("Numer")).asString(),
                                   q.field(QStringLiteral("Data_wystawienia")).asDate(),
                                   q.field(QStringLiteral("Numer_KSeF")).asString()};

    q.setSql(QStringLiteral("SELECT ID_zaliczkowej, Numer, Numer_KSeF, Kwota FROM Faktury_zaliczkowe "
                            "WHERE ID_Faktury = ? ORDER BY ID"));
    q.bind(id);
    q.open();
    for (; !q.eof(); q.next())
        d.zaliczkowe << Zaliczkowa{q.field(QStringLiteral("ID_zaliczkowej")).value().toLongLong(),
                                   q.field(QStringLiteral("Numer")).asString(),
                                   q.field(QStringLiteral("Numer_KSeF")).asString(),
                                   kwotaZPola(q.field(QStringLiteral("Kwota")).value())};

    q.setSql(QStringLiteral("SELECT %1 FROM Faktury_Detale_Przed WHERE ID_Faktury = ? ORDER BY ID_Detalu")
                 .arg(kKolumnyWiersza));
    q.bind(id);
    q.open();
    for (; !q.eof(); q.next())
        d.wiersze_przed << wiersz(q);

    // Order lines carry Stan_przed as a flag in addition to the shared columns.
    q.setSql(QStringLiteral("SELECT %1, Stan_przed FROM Zamowienia_Detale WHERE ID_Faktury = ? ORDER BY ID_Detalu")
                 .arg(kKolumnyWiersza));
    q.bind(id);
    q.open();
    for (; !q.eof(); q.next())
        d.zamowienie << WierszZamowienia{wiersz(q), q.field(QStringLiteral("Stan_przed")).asInteger() != 0};
    return d;
}

// Replaces everything wczytaj reads for the invoice; commit is reached only after every statement
// has run.
void zapisz(Database &db, qint64 id, const Dane &d)
{
    Transaction t(db, true);
    Query q(&db);
    q.setSql(QStringLiteral("UPDATE Faktury SET Typ_faktury = ?, Przyczyna_korekty = ?, Typ_korekty = ?, "
                            "Okres_korygowanej = ?, Nr_korygowany = ?, Kwota_przed_korekta = ?, Wartosc_zamowienia = ? "
                            "WHERE ID_Faktury = ?"));
    // Values bind in the UPDATE's column order, with the invoice's key last for the WHERE.
    q.bind(kod(d.typ)).bind(tekstLubNull(d.przyczyna));
    // A typ_korekty of 0 is written as NULL.
    q.bind(d.typ_korekty == 0 ? QVariant() : QVariant(d.typ_korekty));
    q.bind(tekstLubNull(d.okres_korygowanej)).bind(tekstLubNull(d.nr_korygowany));
    q.bind(kwotaLubNull(d.kwota_przed_korekta)).bind(kwotaLubNull(d.wartosc_zamowienia)).bind(id);
    q.exec();

    // Every set is deleted before any insert, so a reference dropped from Dane disappears, and
    // saving the same Dane twice leaves the same rows.
    for (const char *tabela : {"Faktury_korygowane", "Faktury_zaliczkowe", "Faktury_Detale_Przed", "Zamowienia_Detale"}) {
        q.setSql(QStringLiteral("DELETE FROM %1 WHERE ID_Faktury = ?").arg(QLatin1String(tabela)));
        q.bind(id);
        q.exec();
    }
    for (const Korygowana &k : d.korygowane) {
        q.setSql(QStringLiteral("INSERT INTO Faktury_korygowane (ID_Faktury, ID_korygowanej, Numer, Data_wystawienia, "
                                "Numer_KSeF) VALUES (?, ?, ?, ?, ?)"));
        // An id of 0 is a reference not yet tied to an invoice; it is stored as NULL, which is
        // what powiazOczekujace looks for.
        q.bind(id).bind(k.id == 0 ? QVariant() : QVariant(k.id)).bind(k.numer);
        q.bind(k.data.isValid() ? QVariant(k.data) : QVariant()).bind(tekstLubNull(k.numer_ksef));
        q.exec();
    }
    for (const Zaliczkowa &z : d.zaliczkowe) {
        q.setSql(QStringLiteral("INSERT INTO Faktury_zaliczkowe (ID_Faktury, ID_zaliczkowej, Numer, Numer_KSeF, Kwota) "
                                "VALUES (?, ?, ?, ?, ?)"));
        q.bind(id).bind(z.id == 0 ? QVariant() : QVariant(z.id)).bind(tekstLubNull(z.numer));
        q.bind(tekstLubNull(z.numer_ksef)).bind(kwotaLubNull(z.kwota));
        q.exec();
    }
    for (const ZapisFaktury::Pozycja &p : d.wiersze_przed) {
        // Fourteen placeholders: ID_Faktury and the thirteen line columns. A column added to
        // kKolumnyWiersza needs one more placeholder here, one in the order lines' insert, and a
        // bind in bindWiersz.
        q.setSql(QStringLiteral("INSERT INTO Faktury_Detale_Przed (ID_Faktury, %1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                "?, ?, ?, ?, ?)")
                     .arg(kKolumnyWiersza));
        q.bind(id);
        bindWiersz(q, p);
        q.exec();
    }
    for (const WierszZamowienia &w : d.zamowienie) {
        // Fifteen placeholders: ID_Faktury, the thirteen line columns and Stan_przed.
        q.setSql(QStringLiteral("INSERT INTO Zamowienia_Detale (ID_Faktury, %1, Stan_przed) VALUES (?, ?, ?, ?, ?, ?, ?, "
                                "?, ?, ?, ?, ?, ?, ?, ?)")
                     .arg(kKolumnyWiersza));
        q.bind(id);
        bindWiersz(q, w.pozycja);
        q.bind(int(w.stan_przed));
        q.exec();
    }
    t.commit();
}

// The invoice's current lines, read with the same columns and the same wiersz as the other sets.
QList<ZapisFaktury::Pozycja> pozycje(Database &db, qint64 id)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT %1 FROM Faktury_Detale WHERE ID_Faktury = ? ORDER BY ID_Detalu").arg(kKolumnyWiersza));
    q.bind(id);
    q.open();
    QList<ZapisFaktury::Pozycja> out;
    for (; !q.eof(); q.next())
        out << wiersz(q);
    return out;
}

// Adds the lines to invoice klucz in one transaction without removing earlier ones. The ten plain
// columns go in here, and the rest of p.fakty goes through FaktyFa3::zapiszWiersz, keyed by the
// row just inserted, so each insert must run before its zapiszWiersz call.
void wpiszPozycje(Database &db, qint64 klucz, const QList<ZapisFaktury::Pozycja> &pozycje)
{
    Transaction t(db, true);
    Query q(&db);
    for (const ZapisFaktury::Pozycja &p : pozycje) {
        q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, Cena_jednostkowa, "
                                "Ilosc, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT, PKWiU) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Unlike in bindWiersz, the price is always stored, zero included.
        q.bind(klucz).bind(p.towar).bind(p.jednostka_miary).bind(p.cena_jednostkowa.naDouble());
        q.bind(p.ilosc ? QVariant(p.ilosc->naDouble()) : QVariant());
        q.bind(p.wartosc_netto.naDouble()).bind(p.wartosc_vat.naDouble()).bind(p.wartosc_brutto.naDouble());
        q.bind(p.vat).bind(p.pkwiu);
        q.exec();
        FaktyFa3::zapiszWiersz(db, q.lastInsertId(), p.fakty);
    }
    t.commit();
}

int powiazOczekujace(Database &db, qint64 id)
{
    // A key of zero or below names no saved invoice, so nothing links.
    if (id <= 0)
        return 0;
    Transaction t(db, true);
    // The arrived invoice F and a waiting reference's invoice W are of the same side; the
    // other party is the buyer of a sale, the seller of a purchase. A KSeF number links
    // first; a reference with a KSeF number of another invoice does not link by its number,
    // which links when the other party's tax numbers have one key (compared here).
    const QString strony = QStringLiteral(
        "(W.Rodzaj_faktury = 'FS') = (F.Rodzaj_faktury = 'FS') AND W.ID_Faktury <> F.ID_Faktury AND W.ID_Faktury > 0");
    // A KSeF number links when the reference has one and it equals the arrived invoice's.
    const QString ksef = QStringLiteral("coalesce(R.Numer_KSeF, '') <> '' AND R.Numer_KSeF = F.Numer_KSeF");
    // The plain number is used only when one of the two has no KSeF number, so two different KSeF
    // numbers never link by number.
    const QString numer = QStringLiteral("(coalesce(R.Numer_KSeF, '') = '' OR coalesce(F.Numer_KSeF, '') = '') AND "
                                         "R.Numer = F.Numer_faktury");
    // %1 is the table alias: a sale's other party is its buyer, any other invoice's other party is
    // its seller.
    const QString strona = QStringLiteral("CASE WHEN %1.Rodzaj_faktury = 'FS' THEN %1.Kup_NIP ELSE %1.Sprz_NIP END");
    // The references that wait (their key, the other party's tax number of their invoice,
    // whether the KSeF number links) and what the arrived invoice's tax number is.
    const auto powiaz = [&](const QString &tabela, const QString &kolumna, const QString &warunek,
                            const QString &numerem) {
        Query q(&db);
        // Columns: 0 the reference's key, 1 W's other-party NIP, 2 whether the KSeF number links,
        // 3 F's other-party NIP. Only references whose key column is still NULL are read, and only
        // on invoices of F's side other than F itself.
        q.setSql(QStringLiteral("SELECT R.ID, %1, CASE WHEN %2 THEN 1 ELSE 0 END, %3 FROM %4 R "
                                "JOIN Faktury W ON W.ID_Faktury = R.ID_Faktury JOIN Faktury F ON F.ID_Faktury = ? "
                                "WHERE R.%5 IS NULL AND %6 AND %7 AND ((%2) OR (%8))")
                     .arg(strona.arg(QStringLiteral("W")), ksef, strona.arg(QStringLiteral("F")), tabela, kolumna,
                          strony, warunek, numerem));
        q.bind(id);
        q.open();
        QList<qint64> klucze;
        for (int r = 0; r < q.recordCount(); ++r) {
            // A KSeF match links as it is. A number match links only when F's key is non-empty and
            // W's other party gives the same key, so invoices without a NIP never link by number.
            const QString nipF = taxNumberKey(Field::text(q.value(r, 3)));
            if (q.value(r, 2).toInt() == 1
                || (!nipF.isEmpty() && taxNumberKey(Field::text(q.value(r, 1))) == nipF))
                klucze << q.value(r, 0).toLongLong();
        }
        // The keys are gathered and the query closed before the same Query runs the updates.
        q.close();
        int ile = 0;
        for (const qint64 klucz : std::as_const(klucze)) {
            // The repeated IS NULL test leaves an already linked reference unchanged; ile sums
            // what each exec returns.
            q.setSql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ? AND %2 IS NULL").arg(tabela, kolumna));
            q.bind(id).bind(klucz);
            ile += q.exec();
        }
        return ile;
    };
    // A correction's reference by number also needs its issue date to equal F's, or no date at
    // all; "1 = 1" adds no condition.
    int ile = powiaz(QStringLiteral("Faktury_korygowane"), QStringLiteral("ID_korygowanej"), QStringLiteral("1 = 1"),
                     numer + QStringLiteral(" AND (R.Data_wystawienia IS NULL OR R.Data_wystawienia = F.Data_wystawienia)"));
    // Advance-invoice references link only to an arrived invoice of type ZAL.
    ile += powiaz(QStringLiteral("Faktury_zaliczkowe"), QStringLiteral("ID_zaliczkowej"),
                  QStringLiteral("F.Typ_faktury = 'ZAL'"), numer);
    t.commit();
    return ile;
}

} // namespace PowiazaniaFaktur
