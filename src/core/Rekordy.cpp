// What the record interfaces share whatever the engine (see Rekordy.h).
#include "Rekordy.h"

#include "Query.h"

RekordyTowarow::Towar RekordyTowarow::wiersz(const Query &lista, int row)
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

QString RekordyUstawien::kolumna(Lista lista)
{
    return lista == Lista::Jednostki ? QStringLiteral("Nazwa") : QStringLiteral("Stawka");
}
