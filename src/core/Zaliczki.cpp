/*
 * Issues advance invoices and the final invoices that settle them, and works out the per-rate
 * figures both kinds store. The figures come in a chain: zamowienie totals the order's lines,
 * podzial splits the received gross amount over the order's rates, and pozostalo subtracts the
 * advances' figures from the delivery's. The two wystaw functions check the header and inputs
 * first, then save through ZapisFaktury::dodaj under one write transaction. After dodaj they write
 * the links, and then overwrite the figures and words that dodaj stored from the lines.
 * sumyRodzaju is the hook through which a later save of either kind keeps these figures rather
 * than the plain line totals.
 */
#include "Zaliczki.h"

#include "Database.h"
#include "Errors.h"
#include "Korekty.h"
#include "Numeracja.h"
#include "Query.h"
#include "Slownie.h"
#include "SumyFaktury.h"
#include "SzkiceFaktur.h"
#include "Transaction.h"

#include <QMap>

namespace Zaliczki {

namespace {

using RachunekFaktury::Stawka;
using RachunekFaktury::SumaStawki;
using RachunekFaktury::Sumy;

// Overwrites the words that dodaj stored from the draft's lines with the words of `sumy`'s gross
// total, so they match the figures written just before.
void zapiszSlowa(Database &db, qint64 id, const Sumy &sumy)
{
    Query q(&db);
    q.setSql(QStringLiteral("UPDATE Faktury SET Slowanie = ? WHERE ID_Faktury = ?"));
    q.bind(Slownie::Kwota_slownie(sumy.brutto.tekstGrupowany())).bind(id);
    q.exec();
}

// An unknown id returns an empty type and leaves *rodzaj untouched; the kind is read only when a
// pointer is given.
QString typFaktury(Database &db, qint64 id, QString *rodzaj = nullptr)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT Typ_faktury, Rodzaj_faktury FROM Faktury WHERE ID_Faktury = ?"));
    q.bind(id);
    q.open();
    if (q.isEmpty())
        return {};
    if (rodzaj)
        *rodzaj = q.field(QStringLiteral("Rodzaj_faktury")).asString();
    return q.field(QStringLiteral("Typ_faktury")).asString();
}

// The figures the advance invoices deduct: their stored per-rate figures with those of their
// corrections (an advance partly returned deducts what is left of it).
QList<Sumy> sumyZaliczek(Database &db, const QList<PowiazaniaFaktur::Zaliczkowa> &zaliczkowe)
{
    // Links whose id is 0 or below have no invoice behind them to read, so they deduct nothing.
    QList<Sumy> lista;
    for (const PowiazaniaFaktur::Zaliczkowa &z : zaliczkowe)
        if (z.id > 0)
            lista << Korekty::zaliczkaTeraz(db, z.id);
    return lista;
}

// A sale's number is the series' own, given at the save: the header's checks see the
// number it would get.
ZapisFaktury::Naglowek zNumerem(Database &db, const ZapisFaktury::Naglowek &n)
{
    ZapisFaktury::Naglowek wynik = n;
    if (wynik.numer.trimmed().isEmpty())
        wynik.numer = Numeracja::nastepny(db).numer;
    return wynik;
}

} // namespace

Sumy zamowienie(const QList<ZapisFaktury::Pozycja> &linie, RachunekFaktury::Metoda metoda)
{
    // Each line's rate text is parsed into a Stawka, and policz totals the lines by the chosen
    // method.
    QList<RachunekFaktury::Linia> l;
    for (const ZapisFaktury::Pozycja &p : linie)
        l << RachunekFaktury::Linia{Stawka::zTekstu(p.vat), p.wartosc_netto, p.wartosc_brutto};
    return RachunekFaktury::policz(l, metoda);
}

Sumy podzial(const Sumy &zam, Kwota otrzymano)
{
    // Checks run in this order: an order without value, then an amount of zero or less, then an
    // amount above the order's gross. An amount equal to the gross passes.
    if (zam.brutto <= Kwota() || zam.stawki.isEmpty())
        throw Error(QStringLiteral("Zamówienie nie ma wartości: dodaj zamówione towary lub usługi."));
    if (otrzymano <= Kwota())
        throw Error(QStringLiteral("Kwota otrzymanej zaliczki musi być większa od zera."));
    if (otrzymano > zam.brutto)
        throw Error(QStringLiteral("Kwota zaliczki (%1 zł) przekracza wartość zamówienia (%2 zł).")
                        .arg(otrzymano.tekstGrupowany(), zam.brutto.tekstGrupowany()));
    Sumy s;
    Kwota rozdzielono;
    for (int i = 0; i < zam.stawki.size(); ++i) {
        const SumaStawki &z = zam.stawki[i];
        const bool ostatnia = i == zam.stawki.size() - 1;
        // Each rate takes its proportional share, and the last rate takes the remainder, so the
        // shares add up exactly. Example: gross 123,00 at 23% and 108,00 at 8% (total 231,00),
        // with 100,00 received and 23% listed first. The first share is 100,00 × 12300/23100 =
        // 53,25. The last is 100,00 − 53,25 = 46,75.
        const Kwota brutto = ostatnia ? otrzymano - rozdzielono : otrzymano.czesc(z.brutto.grosze(), zam.brutto.grosze());
        rozdzielono += brutto;
        // The tax is taken out of the gross share at the rate. For 53,25 at 23%, the tax is 53,25
        // × 23/123 = 9,96 and the net is 43,29.
        const RachunekFaktury::WartosciLinii w = RachunekFaktury::liniaOdBrutto(brutto, z.stawka.procentPodatku());
        s.stawki << SumaStawki{z.stawka, w.netto, w.vat, w.brutto};
    }
    s.zsumuj();
    return s;
}

Sumy suma(const QList<Sumy> &sumy)
{
    // Subtracting every invoice from empty figures gives the negated sum per rate, matched by
    // roznica. Negating each row again gives the sum.
    const Sumy ujemna = pozostalo(Sumy{}, sumy);
    Sumy wynik;
    for (const SumaStawki &s : ujemna.stawki)
        wynik.stawki << SumaStawki{s.stawka, -s.netto, -s.vat, -s.brutto};
    wynik.zsumuj();
    return wynik;
}

Sumy pozostalo(const Sumy &dostawa, const QList<Sumy> &zaliczki)
{
    // Advances are deducted one after another in list order; an empty list leaves the delivery's
    // figures unchanged.
    Sumy wynik = dostawa;
    for (const Sumy &z : zaliczki)
        wynik = RachunekFaktury::roznica(wynik, z);
    return wynik;
}

ZapisFaktury::Nowa wystawZaliczkowa(Database &db, const ZapisFaktury::Naglowek &n,
                                    const QList<ZapisFaktury::Pozycja> &linie, Kwota otrzymano)
{
    // Every refusal here and in podzial happens before the transaction opens, so a bad header or
    // amount writes nothing.
    if (n.rodzaj_faktury != QLatin1String("FS"))
        throw Error(QStringLiteral("Fakturę zaliczkową wystawia się tylko do sprzedaży."));
    const QString bledy = ZapisFaktury::bledy(zNumerem(db, n));
    if (!bledy.isEmpty())
        throw Error(ZapisFaktury::komunikatBledow(bledy));
    const Sumy zam = zamowienie(linie, n.metoda);
    const Sumy zaliczka = podzial(zam, otrzymano);

    // The draft, the header, the links, the figures and the words are all written under this write
    // transaction, which is committed only at the end.
    Transaction t(db, true);
    // No lines of its own: the draft it is saved from stays empty, so no stock moves.
    const qint64 szkic = SzkiceFaktur::zaloz(db, n.rodzaj_faktury);
    const ZapisFaktury::Nowa nowa = ZapisFaktury::dodaj(db, zNumerem(db, n), szkic);
    PowiazaniaFaktur::Dane d;
    d.typ = PowiazaniaFaktur::Typ::ZAL;
    // The order lines are stored with stan_przed false; zamowienieFaktury reads back only rows of
    // that kind.
    d.wartosc_zamowienia = zam.brutto;
    for (const ZapisFaktury::Pozycja &p : linie)
        d.zamowienie << PowiazaniaFaktur::WierszZamowienia{p, false};
    PowiazaniaFaktur::zapisz(db, nowa.id, d);
    // Replaces the figures that dodaj computed from the empty draft with the advance's split.
    SumyFaktury::zapisz(db, nowa.id, zaliczka);
    zapiszSlowa(db, nowa.id, zaliczka);
    // A final invoice received before it names it: as an advance invoice it links now.
    PowiazaniaFaktur::powiazOczekujace(db, nowa.id);
    t.commit();
    return nowa;
}

ZapisFaktury::Nowa wystawRozliczajaca(Database &db, const ZapisFaktury::Naglowek &n, qint64 szkic,
                                      const QList<qint64> &zaliczkowe)
{
    if (n.rodzaj_faktury != QLatin1String("FS"))
        throw Error(QStringLiteral("Fakturę rozliczającą wystawia się tylko do sprzedaży."));
    if (zaliczkowe.isEmpty())
        throw Error(QStringLiteral("Faktura rozliczająca musi wskazać co najmniej jedną fakturę zaliczkową."));
    const QString bledy = ZapisFaktury::bledy(zNumerem(db, n));
    if (!bledy.isEmpty())
        throw Error(ZapisFaktury::komunikatBledow(bledy));

    Transaction t(db, true);
    PowiazaniaFaktur::Dane d;
    d.typ = PowiazaniaFaktur::Typ::ROZ;
    for (const qint64 z : zaliczkowe) {
        QString rodzaj;
        // An id with no invoice gets an empty type, so it is refused like any other non-advance.
        if (typFaktury(db, z, &rodzaj) != QLatin1String("ZAL") || rodzaj != QLatin1String("FS"))
            throw Error(QStringLiteral("Wskazana faktura nie jest fakturą zaliczkową sprzedaży."));
        Query q(&db);
        // coalesce turns a missing KSeF number into an empty text for the link.
        q.setSql(QStringLiteral("SELECT Numer_faktury, coalesce(Numer_KSeF, '') AS Ksef, Razem_brutto FROM Faktury "
                                "WHERE ID_Faktury = ?"));
        q.bind(z);
        q.open();
        const QString numer = q.field(QStringLiteral("Numer_faktury")).asString();
        // A nonzero key means another final invoice already settles this advance; the same query
        // is reused to fetch that invoice's number for the message.
        if (const qint64 r = rozliczonaPrzez(db, z)) {
            q.setSql(QStringLiteral("SELECT Numer_faktury FROM Faktury WHERE ID_Faktury = ?"));
            q.bind(r);
            q.open();
            throw Error(QStringLiteral("Faktura zaliczkowa %1 jest już rozliczona fakturą %2.")
                            .arg(numer, q.field(QStringLiteral("Numer_faktury")).asString()));
        }
        // The amount linked is what the advance is worth now, with its corrections applied.
        d.zaliczkowe << PowiazaniaFaktur::Zaliczkowa{z, numer, q.field(QStringLiteral("Ksef")).asString(),
                                                     Korekty::zaliczkaTeraz(db, z).brutto};
    }
    const ZapisFaktury::Nowa nowa = ZapisFaktury::dodaj(db, zNumerem(db, n), szkic);
    PowiazaniaFaktur::zapisz(db, nowa.id, d);
    // This must run after PowiazaniaFaktur::zapisz. Only then does sumyRodzaju see the ROZ type
    // and deduct the advances; before it, the figures would be the whole delivery.
    const Sumy sumy = sumyRodzaju(db, nowa.id, SumyFaktury::zPozycji(db, nowa.id, n.metoda));
    SumyFaktury::zapisz(db, nowa.id, sumy);
    zapiszSlowa(db, nowa.id, sumy);
    t.commit();
    return nowa;
}

ZapisFaktury::Nowa wystawRozliczajaca(Database &db, const ZapisFaktury::Naglowek &n,
                                      const QList<ZapisFaktury::Pozycja> &linie, const QList<qint64> &zaliczkowe)
{
    // The lines are required here; the draft is filled inside this transaction, and the other
    // overload runs nested within it.
    if (linie.isEmpty())
        throw Error(QStringLiteral("Faktura rozliczająca musi mieć pozycje: dodaj dostarczone towary lub usługi."));
    Transaction t(db, true);
    const qint64 szkic = SzkiceFaktur::zaloz(db, n.rodzaj_faktury);
    PowiazaniaFaktur::wpiszPozycje(db, szkic, linie);
    const ZapisFaktury::Nowa nowa = wystawRozliczajaca(db, n, szkic, zaliczkowe);
    t.commit();
    return nowa;
}

QList<ZapisFaktury::Pozycja> zamowienieFaktury(Database &db, qint64 id)
{
    QList<ZapisFaktury::Pozycja> wynik;
    // Rows marked stan_przed are left out; only the order as placed is returned.
    for (const PowiazaniaFaktur::WierszZamowienia &w : PowiazaniaFaktur::wczytaj(db, id).zamowienie)
        if (!w.stan_przed)
            wynik << w.pozycja;
    return wynik;
}

Sumy sumyRodzaju(Database &db, qint64 id, const Sumy &zLinii)
{
    // An advance keeps its stored split and ignores `zLinii`, since its own lines are empty.
    const PowiazaniaFaktur::Typ typ = PowiazaniaFaktur::typ(db, id);
    if (typ == PowiazaniaFaktur::Typ::ZAL)
        return SumyFaktury::odczytaj(db, id);
    if (typ == PowiazaniaFaktur::Typ::ROZ)
        return pozostalo(zLinii, sumyZaliczek(db, PowiazaniaFaktur::wczytaj(db, id).zaliczkowe));
    return zLinii;
}

qint64 rozliczonaPrzez(Database &db, qint64 id)
{
    Query q(&db);
    // Only links from invoices of type ROZ count. When there are several, the lowest key is
    // returned.
    q.setSql(QStringLiteral("SELECT Z.ID_Faktury FROM Faktury_zaliczkowe Z JOIN Faktury F ON F.ID_Faktury = "
                            "Z.ID_Faktury WHERE Z.ID_zaliczkowej = ? AND F.Typ_faktury = 'ROZ' ORDER BY Z.ID_Faktury "
                            "LIMIT 1"));
    q.bind(id);
    q.open();
    return q.isEmpty() ? 0 : q.field(QStringLiteral("ID_Faktury")).value().toLongLong();
}

QList<qint64> nierozliczone(Database &db, const QString &nip)
{
    // The buyer's tax number is compared by its key, here, over the advances not settled.
    Query q(&db);
    // All unsettled advance invoices of sales are read, oldest sale date first with ties broken by
    // key. The buyer is then matched in code by comparing taxNumberKey of Kup_NIP.
    q.setSql(QStringLiteral(
        "SELECT F.ID_Faktury, F.Kup_NIP FROM Faktury F WHERE F.Typ_faktury = 'ZAL' AND F.Rodzaj_faktury = 'FS' "
        "AND NOT EXISTS (SELECT 1 FROM Faktury_zaliczkowe Z "
        "JOIN Faktury R ON R.ID_Faktury = Z.ID_Faktury WHERE Z.ID_zaliczkowej = F.ID_Faktury AND R.Typ_faktury = 'ROZ') "
        "ORDER BY F.Data_sprzedazy, F.ID_Faktury"));
    q.open();
    const QString klucz = taxNumberKey(nip);
    QList<qint64> wynik;
    for (int r = 0; r < q.recordCount(); ++r)
        if (taxNumberKey(Field::text(q.value(r, 1))) == klucz)
            wynik << q.value(r, 0).toLongLong();
    return wynik;
}

} // namespace Zaliczki
