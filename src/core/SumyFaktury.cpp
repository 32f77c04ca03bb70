// The figures an invoice keeps (see SumyFaktury.h).
#include "SumyFaktury.h"

#include "Database.h"
#include "Query.h"

namespace SumyFaktury {

using namespace RachunekFaktury;

namespace {

// A stored code as the computation takes it; a text that is no code stays as it is.
Stawka stawka(const QVariant &v)
{
    const QString tekst = v.toString();
    const QString kod = Stawka::normalizuj(tekst);
    return Stawka{kod.isEmpty() ? tekst : kod};
}

} // namespace

// Lines are read in the order of their ID_Detalu, so policz receives them in the order they were
// entered. Each stored double becomes a Kwota before the computation, and the method `m` decides
// whether net or gross is the starting value.
Sumy zPozycji(Database &db, qint64 id, Metoda m)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT VAT, Wartosc_Netto, Wartosc_Brutto FROM Faktury_Detale WHERE ID_Faktury = ? "
                            "ORDER BY ID_Detalu"));
    q.bind(id);
    q.open();
    QList<Linia> linie;
    for (int r = 0; r < q.recordCount(); ++r)
        linie << Linia{stawka(q.value(r, QStringLiteral("VAT"))),
                       Kwota::zDouble(q.value(r, QStringLiteral("Wartosc_Netto")).toDouble()),
                       Kwota::zDouble(q.value(r, QStringLiteral("Wartosc_Brutto")).toDouble())};
    return policz(linie, m);
}

Metoda metoda(Database &db, qint64 id)
{
    // A key of 0 or below is a draft's and has no Faktury row, so the method is settled without a
    // query. A saved invoice whose row is missing also falls back to OdNetto.
    if (id <= 0)
        return Metoda::OdNetto;
    Query q(&db);
    q.setSql(QStringLiteral("SELECT Metoda FROM Faktury WHERE ID_Faktury = ?"));
    q.bind(id);
    q.open();
    return q.isEmpty() ? Metoda::OdNetto : RachunekFaktury::metoda(q.field(QStringLiteral("Metoda")).asString());
}

void zapisz(Database &db, qint64 id, const Sumy &sumy)
{
    Query q(&db);
    // Old per-rate rows go first, so a rate the invoice no longer uses leaves no row behind and
    // each code is inserted once.
    usun(db, id);
    for (const SumaStawki &s : sumy.stawki) {
        q.setSql(QStringLiteral("INSERT INTO Faktury_Stawki (ID_Faktury, Stawka, Netto, VAT, Brutto) "
                                "VALUES (?, ?, ?, ?, ?)"));
        q.bind(id).bind(s.stawka.kod).bind(s.netto.naDouble()).bind(s.vat.naDouble()).bind(s.brutto.naDouble());
        q.exec();
    }
    // Totals go into the invoice's own row. If no Faktury row has this id, the update changes
    // nothing, but the per-rate rows above are still written.
    q.setSql(QStringLiteral("UPDATE Faktury SET Razem_netto = ?, Razem_VAT = ?, Razem_brutto = ? "
                            "WHERE ID_Faktury = ?"));
    q.bind(sumy.netto.naDouble()).bind(sumy.vat.naDouble()).bind(sumy.brutto.naDouble()).bind(id);
    q.exec();
}

Sumy odczytaj(Database &db, qint64 id)
{
    Sumy s;
    Query q(&db);
    // One row a rate code (a unique index); the figures come in the order of their codes.
    q.setSql(QStringLiteral("SELECT Stawka, Netto, VAT, Brutto FROM Faktury_Stawki WHERE ID_Faktury = ? "
                            "ORDER BY Stawka"));
    q.bind(id);
    q.open();
    for (int r = 0; r < q.recordCount(); ++r)
        s.stawki << SumaStawki{stawka(q.value(r, QStringLiteral("Stawka"))),
                               Kwota::zDouble(q.value(r, QStringLiteral("Netto")).toDouble()),
                               Kwota::zDouble(q.value(r, QStringLiteral("VAT")).toDouble()),
                               Kwota::zDouble(q.value(r, QStringLiteral("Brutto")).toDouble())};
    s.uporzadkuj();
    q.setSql(QStringLiteral("SELECT Razem_netto, Razem_VAT, Razem_brutto FROM Faktury WHERE ID_Faktury = ?"));
    q.bind(id);
    q.open();
    // With no Faktury row, the totals stay at the defaults of a fresh Sumy while the per-rate rows
    // read above are kept.
    if (!q.isEmpty()) {
        s.netto = Kwota::zDouble(q.field(QStringLiteral("Razem_netto")).asFloat());
        s.vat = Kwota::zDouble(q.field(QStringLiteral("Razem_VAT")).asFloat());
        s.brutto = Kwota::zDouble(q.field(QStringLiteral("Razem_brutto")).asFloat());
    }
    return s;
}

void usun(Database &db, qint64 id)
{
    Query q(&db);
    // Only the per-rate figures are removed. Faktury and its Razem_ columns are left to the
    // caller.
    q.setSql(QStringLiteral("DELETE FROM Faktury_Stawki WHERE ID_Faktury = ?"));
    q.bind(id);
    q.exec();
}

} // namespace SumyFaktury
