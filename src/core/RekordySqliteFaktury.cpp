// The invoice records on SQLite (see RekordySqliteFaktury.h).
#include "RekordySqliteFaktury.h"
#include "RekordySqlite.h"

#include "Database.h"
#include "FaktyFa3.h"
#include "Query.h"
#include "SumyFaktury.h"
#include "Transaction.h"
#include "ZapisFaktury.h"

namespace {

// Fills `wiersze` with the rows of `sql` for one key.
void wypelnij(Query &wiersze, Database &db, const QString &sql, qint64 klucz)
{
    // The query is closed first so it can be reused on a new database and statement. It is left
    // open on the rows for the caller.
    wiersze.close();
    wiersze.setDatabase(&db);
    wiersze.setSql(sql);
    wiersze.bind(klucz);
    wiersze.open();
}

// Runs the statement `sql` for one key.
void wykonaj(Database &db, const QString &sql, qint64 klucz)
{
    // The count of affected rows is not checked, so a key that matches nothing passes silently.
    Query q(&db);
    q.setSql(sql);
    q.bind(klucz);
    q.exec();
}

class FakturySqlite : public RekordyFaktur
{
public:
    explicit FakturySqlite(Database &db) : m_db(db) {}

    // Building the list is delegated to the function declared in RekordySqlite.h.
    void lista(Query &lista, const Filtr &filtr) override { listaFakturSqlite(m_db, lista, filtr); }

    QList<Faktura> wedlugNumeru(const QString &numer) override
    {
        Query q(&m_db);
        // Numbers need not be unique, so every invoice with a positive key that carries this
        // number is returned, in key order. The list is empty when none match.
        q.setSql(QStringLiteral("SELECT ID_Faktury, Rodzaj_faktury FROM Faktury WHERE Numer_faktury = ? "
                                "AND ID_Faktury > 0 ORDER BY ID_Faktury"));
        q.bind(numer);
        q.open();
        QList<Faktura> out;
        for (int r = 0; r < q.recordCount(); ++r)
            out << Faktura{q.value(r, 0).toLongLong(), Field::text(q.value(r, 1))};
        return out;
    }

    qint64 dodajPozycje(qint64 kluczPozycji, const Pozycja &p, qint64 idTowaru) override
    {
        // The line and the FA3 facts copied from the goods are written in one transaction.
        Transaction t(m_db, true);
        Query q(&m_db);
        q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Cena_jednostkowa, "
                                "Jednostka_miary, Ilosc, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT, "
                                "PKWiU) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // `kluczPozycji` is the invoice key, and the rate `p.stawka` goes to the VAT column.
        q.bind(kluczPozycji).bind(p.towar).bind(p.cena).bind(p.jednostka).bind(p.ilosc);
        q.bind(p.netto).bind(p.vat).bind(p.brutto).bind(p.stawka).bind(p.pkwiu);
        q.exec();
        // The line key is taken before `zTowaru` runs, because `zTowaru` needs it to attach the
        // facts.
        const qint64 id = q.lastInsertId();
        FaktyFa3::zTowaru(m_db, id, idTowaru);
        t.commit();
        return id;
    }

    void pozycje(Query &lista, qint64 klucz) override
    {
        wypelnij(lista, m_db, QStringLiteral("SELECT * FROM Faktury_Detale WHERE ID_Faktury = ? ORDER BY ID_Detalu"),
                 klucz);
    }

    void zamowienie(Query &lista, qint64 id) override
    {
        // Only order lines with Stan_przed = 0 are listed.
        wypelnij(lista, m_db,
                 QStringLiteral("SELECT * FROM Zamowienia_Detale WHERE ID_Faktury = ? AND Stan_przed = 0 ORDER BY ID_Detalu"),
                 id);
    }

    int liczbaPozycji(qint64 klucz) override
    {
        Query q(&m_db);
        q.setSql(QStringLiteral("SELECT count(*) FROM Faktury_Detale WHERE ID_Faktury = ?"));
        q.bind(klucz);
        q.open();
        // count(*) always returns one row, so an invoice with no lines gives 0.
        return q.value(0, 0).toInt();
    }

    std::optional<Linia> linia(qint64 idDetalu) override
    {
        Query q(&m_db);
        q.setSql(QStringLiteral("SELECT ID_Detalu, Towar, Cena_jednostkowa, Ilosc, VAT, Wartosc_Netto, Wartosc_VAT, "
                                "Wartosc_Brutto, Rabat, Data_dostawy, GTU, Zalacznik_15 FROM Faktury_Detale "
                                "WHERE ID_Detalu = ?"));
        q.bind(idDetalu);
        q.open();
        if (q.isEmpty())
            return std::nullopt;
        const auto pole = [&q](const char *nazwa) { return q.field(QLatin1String(nazwa)); };
        // A NULL column stays nullopt, and any other value becomes a Dziesietna through a double.
        const auto dziesietna = [&](const char *nazwa) {
            const Field f = pole(nazwa);
            return f.isNull() ? std::nullopt : std::optional<Dziesietna>(Dziesietna::zDouble(f.asFloat()));
        };
        Linia l;
        l.id = pole("ID_Detalu").value().toLongLong();
        l.towar = pole("Towar").asString();
        l.cena = dziesietna("Cena_jednostkowa");
        l.ilosc = dziesietna("Ilosc");
        l.stawka = pole("VAT").asString();
        l.netto = Kwota::zDouble(pole("Wartosc_Netto").asFloat());
        l.vat = Kwota::zDouble(pole("Wartosc_VAT").asFloat());
        l.brutto = Kwota::zDouble(pole("Wartosc_Brutto").asFloat());
        l.fakty.rabat = dziesietna("Rabat");
        const Field dostawa = pole("Data_dostawy");
        // A NULL or empty date leaves data_dostawy unset.
        if (!dostawa.isNull() && !dostawa.asString().isEmpty())
            l.fakty.data_dostawy = dostawa.asDate();
        l.fakty.gtu = pole("GTU").asString();
        // Only a stored 1 counts as true here.
        l.fakty.zalacznik15 = pole("Zalacznik_15").asInteger() == 1;
        return l;
    }

    bool zmienLinie(const Linia &l) override
    {
        // The figures and the facts of the line are written together or not at all.
        Transaction t(m_db, true);
        Query q(&m_db);
        q.setSql(QStringLiteral("UPDATE Faktury_Detale SET Cena_jednostkowa = ?, Ilosc = ?, VAT = ?, "
                                "Wartosc_Netto = ?, Wartosc_VAT = ?, Wartosc_Brutto = ? "
                                "WHERE ID_Detalu = ?"));
        // A missing price or quantity is written as SQL NULL.
        q.bind(l.cena ? QVariant(l.cena->naDouble()) : QVariant());
        q.bind(l.ilosc ? QVariant(l.ilosc->naDouble()) : QVariant()).bind(l.stawka);
        q.bind(l.netto.naDouble()).bind(l.vat.naDouble()).bind(l.brutto.naDouble());
        q.bind(l.id);
        // If no line has this key, the method returns false without touching the facts and without
        // committing.
        if (q.exec() == 0)
            return false;
        FaktyFa3::zapiszWiersz(m_db, l.id, l.fakty);
        t.commit();
        return true;
    }

    void usunLinie(qint64 idDetalu) override
    {
        // This is a single DELETE run outside any transaction.
        wykonaj(m_db, QStringLiteral("DELETE FROM Faktury_Detale WHERE ID_Detalu = ?"), idDetalu);
    }

    bool naglowek(Query &wiersz, qint64 id) override
    {
        wypelnij(wiersz, m_db, QStringLiteral("SELECT * FROM Faktury WHERE ID_Faktury = ?"), id);
        // The query stays open on the header for the caller.
        return !wiersz.isEmpty();
    }

    void oznaczZaplacona(qint64 id) override
    {
        wykonaj(m_db, QStringLiteral("UPDATE Faktury SET Zaplacono = 'Tak' WHERE ID_Faktury = ?"), id);
    }

    void usun(qint64 id) override
    {
        // Lines and header go together or not at all; the links, the files kept and the lines
        // before a correction go with the header (the schema's triggers).
        Transaction t(m_db, true);
        // The lines are removed first and the header last, all in one transaction.
        wykonaj(m_db, QStringLiteral("DELETE FROM Faktury_Detale WHERE ID_Faktury = ?"), id);
        ZapisFaktury::porzucZmiany(m_db, id);
        SumyFaktury::usun(m_db, id);
        wykonaj(m_db, QStringLiteral("DELETE FROM Faktury WHERE ID_Faktury = ?"), id);
        t.commit();
    }

    Firma firma() override
    {
        Query q(&m_db);
        q.setSql(QStringLiteral("SELECT Nazwa, Kod, Miasto, Ulica, NIP, Numer_konta, Nazwa_banku, "
                                "Zwolnienie_podstawa, Zwolnienie_tekst, Metoda_kasowa FROM Firma LIMIT 1"));
        q.open();
        Firma f;
        // With no Firma row, a default-constructed Firma is returned.
        if (q.isEmpty())
            return f;
        const auto tekst = [&q](const char *pole) { return q.field(QLatin1String(pole)).asString(); };
        f.nazwa = tekst("Nazwa");
        f.kod = tekst("Kod");
        f.miasto = tekst("Miasto");
        f.ulica = tekst("Ulica");
        f.nip = tekst("NIP");
        f.numer_konta = tekst("Numer_konta");
        f.nazwa_banku = tekst("Nazwa_banku");
        f.zwolnienie_podstawa = tekst("Zwolnienie_podstawa");
        f.zwolnienie_tekst = tekst("Zwolnienie_tekst");
        f.metoda_kasowa = q.field(QStringLiteral("Metoda_kasowa")).asInteger() != 0;
        return f;
    }

private:
    Database &m_db;
};

} // namespace

// The only way to create the invoice records, used by RekordySqlite::Czesci.
std::unique_ptr<RekordyFaktur> rekordyFakturSqlite(Database &db) { return std::make_unique<FakturySqlite>(db); }
