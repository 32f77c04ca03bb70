// The goods lists' statement and stock commands (see ListaTowarow.h).
#include "ListaTowarow.h"

#include "Magazynfrm.h"
#include "Query.h"
#include "Dialogs.h"

namespace ListaTowarow {

QString zapytanie(const QString &warunek, const QString &porzadek)
{
    QString sql = QStringLiteral(
        "SELECT Towary.ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto, Brutto, VAT, "
        "PKWiU, Stan FROM Towary LEFT JOIN Magazyn ON Towary.ID_Towaru = Magazyn.ID_Towaru");
    if (!warunek.isEmpty())
        sql += QStringLiteral(" WHERE Towary.ID_Towaru > 0 AND ") + warunek;
    return sql + QStringLiteral(" ORDER BY ") + porzadek;
}

Towar wiersz(const Query &lista, int row)
{
    Towar t;
    if (!lista.isActive() || row < 0 || row >= lista.recordCount())
        return t;
    const auto pole = [&](const char *nazwa) { return lista.value(row, QLatin1String(nazwa)); };
    t.id = pole("ID_Towaru").toLongLong();
    t.nazwa = Field::text(pole("Nazwa"));
    t.rodzaj = Field::text(pole("Rodzaj"));
    t.jednostka = Field::text(pole("Jednostka"));
    t.stawka_vat = Field::text(pole("Stawka_VAT"));
    t.netto = pole("Netto");
    t.pkwiu = Field::text(pole("PKWiU"));
    t.stan = pole("Stan");
    return t;
}

Towar wedlugKlucza(Database &db, qint64 id)
{
    Query q(&db);
    q.setSql(zapytanie(QStringLiteral("Towary.ID_Towaru = ?"), QStringLiteral("Towary.ID_Towaru")));
    q.bind(id);
    q.open();
    return wiersz(q, 0);
}

bool naMagazynie(Database &db, qint64 id)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT ID_Mag FROM Magazyn WHERE ID_Towaru = ? LIMIT 1"));
    q.bind(id);
    q.open();
    return !q.isEmpty();
}

namespace {

// A service never has a stock record: says so and refuses.
bool usluga(Dialogs &dialogs, const Towar &towar)
{
    if (towar.rodzaj != QStringLiteral("Usługa"))
        return false;
    dialogs.information(
        QStringLiteral("Wskazana pozycja jest usługą i nie może znajdować się na Magazynie!"));
    return true;
}

} // namespace

void pokazNaMagazynie(Database &db, Dialogs &dialogs, TMagazyn *magazyn, const Towar &towar,
                      const QString &brak)
{
    if (towar.id <= 0 || usluga(dialogs, towar))
        return;
    if (!naMagazynie(db, towar.id)) {
        dialogs.information(brak);
        return;
    }
    if (magazyn)
        magazyn->pokazTowar(towar.nazwa);
}

void utworzNaMagazynie(Database &db, Dialogs &dialogs, TMagazyn *magazyn, const Towar &towar)
{
    if (towar.id <= 0 || usluga(dialogs, towar))
        return;
    if (naMagazynie(db, towar.id)) {
        dialogs.information(QStringLiteral("Towar JUŻ ZNAJDUJE SIĘ na Magazynie!\rUżywając tego "
                                           "menu możesz przejść do jego stanu na Magazynie"));
        return;
    }
    if (!dialogs.question(QStringLiteral("Dodawanie towaru do stanu na Magazynie."),
                          QStringLiteral("Uwaga!!!\rCzy na pewno chcesz dodać: \r") + towar.nazwa
                              + QStringLiteral("\rdo stanów magazynowych?")))
        return;
    Query q(&db);
    q.setSql(QStringLiteral("INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (?, 0)"));
    q.bind(towar.id);
    q.exec();
    if (magazyn)
        magazyn->pokazTowar(towar.nazwa);
    dialogs.information(QStringLiteral("Popraniwe dodano:\r") + towar.nazwa
                        + QStringLiteral("\rdo stanów na Magazynie!"));
}

} // namespace ListaTowarow
