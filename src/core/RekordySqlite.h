// The records on the SQLite file of the data folder (see Rekordy.h): every statement of
// the interfaces lives here. Rows of the settings' tables are known by SQLite's rowid,
// given out as "Wiersz".
#pragma once

#include "Rekordy.h"

class RekordySqlite : public Rekordy
{
public:
    explicit RekordySqlite(Database &db);
    ~RekordySqlite() override;

    RekordyTowarow &towary() override;
    RekordyKontrahentow &kontrahenci() override; // in RekordySqliteKontrahenci.cpp
    RekordyFirmy &firma() override;
    RekordyUstawien &ustawienia() override;
    RekordyKsiegi &ksiega() override;
    RekordyFaktur &faktury() override;
    void otworzEksport(Query &rekordy, Eksport eksport) override;
    std::unique_ptr<JednostkaPracy> jednostkaPracy(bool zapis = false) override;

private:
    struct Czesci;
    std::unique_ptr<Czesci> m;
    std::unique_ptr<RekordyKontrahentow> m_kontrahenci;
};

// The invoice list (RekordyFaktur::lista) on that file (RekordySqliteListaFaktur.cpp).
void listaFakturSqlite(Database &db, Query &lista, const RekordyFaktur::Filtr &filtr);
