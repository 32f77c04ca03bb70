// What the record interfaces share whatever the engine (see Rekordy.h).
#include "Rekordy.h"

#include "Query.h"

RekordyTowarow::Towar RekordyTowarow::wiersz(const Query &lista, int row)
{
    Towar t;
    // An inactive list or a row out of range gives a default Towar whose id of 0 means no row.
    if (!lista.isActive() || row < 0 || row >= lista.recordCount())
        return t;
    // Netto and Stan stay QVariant, so the null Stan of an item without a stock record is not
    // turned into 0.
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

RekordyKontrahentow::Kontrahent RekordyKontrahentow::wiersz(const Query &lista, int row)
{
    Kontrahent k;
    if (!lista.isActive() || row < 0 || row >= lista.recordCount())
        return k;
    // The list has no address or identifier: those stay empty.
    const auto pole = [&](const char *nazwa) { return Field::text(lista.value(row, QLatin1String(nazwa))); };
    // The key is read directly, since the lambda turns every value into text.
    k.id = lista.value(row, QStringLiteral("ID_Kontrahenta")).toLongLong();
    k.nazwa = pole("Nazwa");
    k.kod = pole("Kod");
    k.miasto = pole("Miasto");
    k.ulica = pole("Ulica");
    k.nip = pole("NIP");
    k.typ = pole("Typ");
    k.kraj = pole("Kraj");
    k.rodzaj = pole("Rodzaj_identyfikatora");
    return k;
}

QString RekordyUstawien::kolumna(Lista lista)
{
    // Any list other than Jednostki takes the rates' column, "Stawka".
    return lista == Lista::Jednostki ? QStringLiteral("Nazwa") : QStringLiteral("Stawka");
}
