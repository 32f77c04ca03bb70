// The figures an invoice keeps (see SumyFaktury.h).
#include "SumyFaktury.h"

#include "Database.h"
#include "Query.h"

namespace SumyFaktury {

using namespace RachunekFaktury;

Sumy zPozycji(Database &db, qint64 id)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT VAT, Wartosc_Netto FROM Faktury_Detale WHERE ID_Faktury = ? "
                            "ORDER BY ID_Detalu"));
    q.bind(id);
    q.open();
    QList<Linia> linie;
    for (int r = 0; r < q.recordCount(); ++r)
        linie << Linia{Stawka{q.value(r, QStringLiteral("VAT")).toInt()},
                       Kwota::zDouble(q.value(r, QStringLiteral("Wartosc_Netto")).toDouble())};
    return policz(linie);
}

void zapisz(Database &db, qint64 id, const Sumy &sumy)
{
    Query q(&db);
    usun(db, id);
    for (const SumaStawki &s : sumy.stawki) {
        q.setSql(QStringLiteral("INSERT INTO Faktury_Stawki (ID_Faktury, Stawka, Netto, VAT, Brutto) "
                                "VALUES (?, ?, ?, ?, ?)"));
        q.bind(id).bind(s.stawka.kod()).bind(s.netto.naDouble()).bind(s.vat.naDouble()).bind(s.brutto.naDouble());
        q.exec();
    }
    q.setSql(QStringLiteral("UPDATE Faktury SET Razem_netto = ?, Razem_VAT = ?, Razem_brutto = ? "
                            "WHERE ID_Faktury = ?"));
    q.bind(sumy.netto.naDouble()).bind(sumy.vat.naDouble()).bind(sumy.brutto.naDouble()).bind(id);
    q.exec();
}

Sumy odczytaj(Database &db, qint64 id)
{
    Sumy s;
    Query q(&db);
    q.setSql(QStringLiteral("SELECT Stawka, Netto, VAT, Brutto FROM Faktury_Stawki WHERE ID_Faktury = ? "
                            "ORDER BY CAST(Stawka AS INTEGER) DESC, Stawka"));
    q.bind(id);
    q.open();
    for (int r = 0; r < q.recordCount(); ++r)
        s.stawki << SumaStawki{Stawka{q.value(r, QStringLiteral("Stawka")).toString().toInt()},
                               Kwota::zDouble(q.value(r, QStringLiteral("Netto")).toDouble()),
                               Kwota::zDouble(q.value(r, QStringLiteral("VAT")).toDouble()),
                               Kwota::zDouble(q.value(r, QStringLiteral("Brutto")).toDouble())};
    q.setSql(QStringLiteral("SELECT Razem_netto, Razem_VAT, Razem_brutto FROM Faktury WHERE ID_Faktury = ?"));
    q.bind(id);
    q.open();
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
    q.setSql(QStringLiteral("DELETE FROM Faktury_Stawki WHERE ID_Faktury = ?"));
    q.bind(id);
    q.exec();
}

} // namespace SumyFaktury
