// The records on SQLite (see RekordySqlite.h).
#include "RekordySqlite.h"
#include "RekordySqliteFaktury.h"

#include "Database.h"
#include "EksportCsv.h"
#include "Errors.h"
#include "FaktyFa3.h"
#include "Query.h"
#include "RekordySqliteKontrahenci.h"
#include "Transaction.h"

#include <sqlite3.h>

namespace {

// A column to order a list by: one of the list's own, else `inaczej`.
QString porzadek(const QString &kolumna, const QStringList &kolumny, const QString &inaczej, bool malejaco)
{
    // Only a name found in `kolumny` is spliced into the SQL text, and any other name falls back
    // to `inaczej`. For example, with kolumna "Cena", a list without it and inaczej "Stan", the
    // result is " ORDER BY Stan ASC".
    const QString k = kolumny.contains(kolumna) ? kolumna : inaczej;
    return QStringLiteral(" ORDER BY %1 %2").arg(k, malejaco ? QStringLiteral("DESC") : QStringLiteral("ASC"));
}

// A column the settings' records write: one the table has, quoted; another name is refused.
QString nazwaKolumny(Database &db, const QString &tabela, const QString &kolumna)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"));
    q.bind(tabela).bind(kolumna);
    q.open();
    // A name is refused if the table has no such column, or if it contains a double quote, because
    // the name is wrapped in double quotes below. The caller's own spelling is returned, not the
    // table's.
    if (q.isEmpty() || kolumna.contains(QLatin1Char('"')))
        throw DbError(QStringLiteral("Kolumna \"%1\" nie należy do danych programu.").arg(kolumna), SQLITE_MISUSE);
    return QLatin1Char('"') + kolumna + QLatin1Char('"');
}

// A unit of work that opens its transaction when it is constructed. The transaction is committed
// only when `zatwierdz` is called.
class JednostkaSqlite : public JednostkaPracy
{
public:
    JednostkaSqlite(Database &db, bool zapis) : m_t(db, zapis) {}
    void zatwierdz() override { m_t.commit(); }

private:
    Transaction m_t;
};

class TowarySqlite : public RekordyTowarow
{
public:
    explicit TowarySqlite(Database &db) : m_db(db) {}

    // The columns of a list's row, and where they come from.
    static constexpr const char *kKolumny = "Towary.ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto, Brutto, "
                                            "VAT, PKWiU, Stan";
    // The LEFT JOIN keeps goods that have no Magazyn row in the list, with a NULL Stan.
    static constexpr const char *kZrodlo = "Towary LEFT JOIN Magazyn ON Towary.ID_Towaru = Magazyn.ID_Towaru";

    void lista(Query &lista, const Szukaj &szukaj, const QString &kolumna, bool malejaco) override
    {
        // These are the only names the caller's sort column may take. Any other name sorts by
        // Nazwa.
        static const QStringList kolumny = {
            QStringLiteral("ID_Towaru"), QStringLiteral("Nazwa"), QStringLiteral("Rodzaj"),
            QStringLiteral("Jednostka"), QStringLiteral("Stawka_VAT"), QStringLiteral("Netto"),
            QStringLiteral("Brutto"), QStringLiteral("VAT"), QStringLiteral("PKWiU"), QStringLiteral("Stan")};
        QString warunek;
        QVariantList wartosci;
        if (!szukaj.nazwa.isEmpty()) {
            // The pattern comes from likeContains, and the backslash is declared the escape
            // character for LIKE.
            warunek = QStringLiteral("Nazwa LIKE ? ESCAPE '\\'");
            wartosci << likeContains(szukaj.nazwa);
        }
        // A key search is ORed with a name search, so a row matches either one. For example, nazwa
        // "kaw" and id 12 give "(Nazwa LIKE ? ESCAPE '\' OR Towary.ID_Towaru = ?)" with values
        // [pattern, 12], in placeholder order.
        if (szukaj.id != 0) {
            warunek = warunek.isEmpty() ? QStringLiteral("Towary.ID_Towaru = ?")
                                        : QStringLiteral("(%1 OR Towary.ID_Towaru = ?)").arg(warunek);
            wartosci << szukaj.id;
        }
        // The list is read as the grid shows it: the keys in its order at once, the rows a
        // page at a time; rows of one value keep the order of their keys.
        PagedList l;
        l.columns = QLatin1String(kKolumny);
        l.from = QLatin1String(kZrodlo);
        l.key = QStringLiteral("Towary.ID_Towaru");
        // The positive-key test is added only together with a search condition.
        if (!warunek.isEmpty())
            l.where = QStringLiteral("Towary.ID_Towaru > 0 AND ") + warunek;
        l.values = wartosci;
        l.orderBy = kolumny.contains(kolumna) ? kolumna : QStringLiteral("Nazwa");
        // ID_Towaru exists in both Towary and Magazyn, so sorting by it uses the qualified key
        // instead of the bare name.
        if (l.orderBy == QLatin1String("ID_Towaru"))
            l.orderBy = l.key;
        l.descending = malejaco;
        // The query is closed before its database is set and before it is reopened as a paged
        // list.
        lista.close();
        lista.setDatabase(&m_db);
        lista.openPaged(l);
    }

    Towar wedlugKlucza(qint64 id) override
    {
        Query q(&m_db);
        // This uses the same columns and join as the list, so the Towar is built from a row of the
        // same shape.
        q.setSql(QStringLiteral("SELECT %1 FROM %2 WHERE Towary.ID_Towaru > 0 AND Towary.ID_Towaru = ?")
                     .arg(QLatin1String(kKolumny), QLatin1String(kZrodlo)));
        q.bind(id);
        q.open();
        return wiersz(q, 0);
    }

    std::optional<Dane> wczytaj(qint64 id) override
    {
        Query q(&m_db);
        q.setSql(QStringLiteral("SELECT Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto, Brutto, VAT, PKWiU, GTU, "
                                "Zalacznik_15 FROM Towary WHERE ID_Towaru = ?"));
        q.bind(id);
        q.open();
        // An unknown key gives nullopt rather than an empty Dane.
        if (q.isEmpty())
            return std::nullopt;
        const auto tekst = [&q](const char *pole) { return q.field(QLatin1String(pole)).asString(); };
        // A NULL numeric column stays an invalid QVariant, so "no price" stays distinct from a
        // price of 0.
        const auto liczba = [&q](const char *pole) {
            const Field f = q.field(QLatin1String(pole));
            return f.isNull() ? QVariant() : QVariant(f.asFloat());
        };
        Dane d;
        d.nazwa = tekst("Nazwa");
        d.rodzaj = tekst("Rodzaj");
        d.jednostka = tekst("Jednostka");
        d.stawka = tekst("Stawka_VAT");
        d.pkwiu = tekst("PKWiU");
        d.netto = liczba("Netto");
        d.brutto = liczba("Brutto");
        d.vat = liczba("VAT");
        d.gtu = tekst("GTU");
        d.zalacznik15 = q.field(QStringLiteral("Zalacznik_15")).asInteger() != 0;
        return d;
    }

    // The binding order matches the column order of both the INSERT and the UPDATE (Nazwa through
    // PKWiU). The UPDATE then binds the key last.
    static void bindDane(Query &q, const Dane &d)
    {
        q.bind(d.nazwa).bind(d.rodzaj).bind(d.jednostka).bind(d.stawka);
        q.bind(d.netto).bind(d.brutto).bind(d.vat).bind(d.pkwiu);
    }

    qint64 dodaj(const Dane &d) override
    {
        // The Towary row, its FA3 facts and its stock row are written in one write transaction.
        Transaction t(m_db, true);
        Query q(&m_db);
        q.setSql(QStringLiteral("INSERT INTO Towary (Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto, "
                                "Brutto, VAT, PKWiU) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        bindDane(q, d);
        q.exec();
        // The new key is read right after the INSERT, before the FA3 and Magazyn statements run.
        const qint64 id = q.lastInsertId();
        // GTU and Zalacznik_15 are not columns of the INSERT; they are stored through FaktyFa3.
        FaktyFa3::zapiszTowar(m_db, id, d.gtu, d.zalacznik15);
        // Only the kind spelled exactly "Towar" gets a stock row, starting at 0.
        if (d.rodzaj == QLatin1String("Towar"))
            dodajNaMagazyn(id);
        t.commit();
        return id;
    }

    bool zmien(qint64 id, const Dane &d) override
    {
        Transaction t(m_db, true);
        Query q(&m_db);
        q.setSql(QStringLiteral("UPDATE Towary SET Nazwa = ?, Rodzaj = ?, Jednostka = ?, "
                                "Stawka_VAT = ?, Netto = ?, Brutto = ?, VAT = ?, PKWiU = ? "
                                "WHERE ID_Towaru = ?"));
        bindDane(q, d);
        q.bind(id);
        // If no row has this key, the method returns false before the FA3 facts are written and
        // without committing.
        if (q.exec() == 0)
            return false;
        FaktyFa3::zapiszTowar(m_db, id, d.gtu, d.zalacznik15);
        t.commit();
        return true;
    }

    void usun(qint64 id) override
    {
        // The goods row and its stock row are deleted in one transaction. A key that has no rows
        // deletes nothing.
        Transaction t(m_db, true);
        Query q(&m_db);
        q.setSql(QStringLiteral("DELETE FROM Towary WHERE ID_Towaru = ?"));
        q.bind(id);
        q.exec();
        q.setSql(QStringLiteral("DELETE FROM Magazyn WHERE ID_Towaru = ?"));
        q.bind(id);
        q.exec();
        t.commit();
    }

    void stany(Query &lista, const QString &nazwa, bool tylkoNiezerowe, const QString &kolumna,
               bool malejaco) override
    {
        static const QStringList kolumny = {
            QStringLiteral("ID_Mag"), QStringLiteral("ID_Towaru"), QStringLiteral("Stan"),
            QStringLiteral("Nazwa"), QStringLiteral("Rodzaj"), QStringLiteral("Jednostka"),
            QStringLiteral("Stawka_VAT"), QStringLiteral("Netto"), QStringLiteral("Brutto"), QStringLiteral("VAT")};
        // Every condition present is ANDed together. Stan <> 0 binds no value, so only the name
        // adds a placeholder.
        QStringList warunki;
        if (!nazwa.isEmpty())
            warunki << QStringLiteral("Nazwa LIKE ? ESCAPE '\\'");
        if (tylkoNiezerowe)
            warunki << QStringLiteral("Stan <> 0");
        QString sql = QStringLiteral("SELECT * FROM Stan_Magazynu");
        if (!warunki.isEmpty())
            sql += QStringLiteral(" WHERE ") + warunki.join(QStringLiteral(" AND "));
        lista.close();
        lista.setDatabase(&m_db);
        // The sort column is checked against `kolumny`, with Stan as the fallback.
        lista.setSql(sql + porzadek(kolumna, kolumny, QStringLiteral("Stan"), malejaco));
        // The name is bound only when its LIKE placeholder was added.
        if (!nazwa.isEmpty())
            lista.bind(likeContains(nazwa));
        lista.open();
    }

    bool naMagazynie(qint64 id) override
    {
        Query q(&m_db);
        q.setSql(QStringLiteral("SELECT ID_Mag FROM Magazyn WHERE ID_Towaru = ? LIMIT 1"));
        q.bind(id);
        q.open();
        return !q.isEmpty();
    }

    double stan(qint64 id) override
    {
        Query q(&m_db);
        q.setSql(QStringLiteral("SELECT Stan FROM Magazyn WHERE ID_Towaru = ? LIMIT 1"));
        q.bind(id);
        q.open();
        // A missing stock row reads as 0, just like a stored 0.
        return q.isEmpty() ? 0 : q.field(QStringLiteral("Stan")).asFloat();
    }

    void dodajNaMagazyn(qint64 id) override
    {
        Query q(&m_db);
        q.setSql(QStringLiteral("INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (?, 0)"));
        q.bind(id);
        q.exec();
    }

    bool ustawStan(qint64 id, double stan) override
    {
        Query q(&m_db);
        q.setSql(QStringLiteral("UPDATE Magazyn SET Stan = ? WHERE ID_Towaru = ?"));
        q.bind(stan).bind(id);
        // This gives false when the goods have no stock row, because the UPDATE does not create
        // one.
        return q.exec() > 0;
    }

    void zerujUjemne() override
    {
        Query q(&m_db);
        // Every negative stock level is clamped to 0 in one statement.
        q.setSql(QStringLiteral("UPDATE Magazyn SET Stan = 0 WHERE Stan < 0"));
        q.exec();
    }

    void przesunStan(qint64 id, const Dziesietna &roznica) override
    {
        // Stan is a REAL: the sum is taken as its 15-digit text reads, so that 0,1 + 0,2
        // is stored as 0,3.
        Query q(&m_db);
        // This is an upsert. A new row takes the difference as it is. An existing row adds it,
        // with a NULL Stan counted as 0. For example, Stan 5 and a difference of -2 give 3. The ON
        // CONFLICT target requires ID_Towaru to be unique in Magazyn.
        q.setSql(QStringLiteral("INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (?, ?) ON CONFLICT (ID_Towaru) "
                                "DO UPDATE SET Stan = liczba_ogolna(coalesce(Stan, 0) + excluded.Stan)"));
        q.bind(id).bind(roznica.naDouble());
        q.exec();
    }

private:
    Database &m_db;
};

class FirmaSqlite : public RekordyFirmy
{
public:
    explicit FirmaSqlite(Database &db) : m_db(db) {}

    QString stawkaDomyslna() override
    {
        Query q(&m_db);
        q.setSql(QStringLiteral("SELECT Stawka_domyslna FROM Firma LIMIT 1"));
        q.open();
        // A missing Firma row or an empty code both give the default code "23".
        const QString kod = q.isEmpty() ? QString() : q.field(QStringLiteral("Stawka_domyslna")).asString();
        return kod.isEmpty() ? QStringLiteral("23") : kod;
    }

    bool metodaKasowa() override
    {
        Query q(&m_db);
        q.setSql(QStringLiteral("SELECT Metoda_kasowa FROM Firma LIMIT 1"));
        q.open();
        // With no Firma row the method returns false.
        return !q.isEmpty() && q.field(QStringLiteral("Metoda_kasowa")).asInteger() != 0;
    }

    void ustawMetodeKasowa(bool tak) override
    {
        Query q(&m_db);
        // The UPDATE has no WHERE clause, so every Firma row is changed. With no row, nothing is
        // written.
        q.setSql(QStringLiteral("UPDATE Firma SET Metoda_kasowa = ?"));
        q.bind(int(tak));
        q.exec();
    }

private:
    Database &m_db;
};

class UstawieniaSqlite : public RekordyUstawien
{
public:
    explicit UstawieniaSqlite(Database &db) : m_db(db) {}

    // Any record other than Firma maps to Pracownicy, and any list other than Jednostki maps to
    // Stawki.
    static QString tabela(Rekord r) { return r == Rekord::Firma ? QStringLiteral("Firma") : QStringLiteral("Pracownicy"); }
    static QString tabela(Lista l) { return l == Lista::Jednostki ? QStringLiteral("Miary") : QStringLiteral("Stawki"); }

    void otworz(Query &dane, Rekord rekord) override
    {
        dane.close();
        dane.setDatabase(&m_db);
        // The rowid is exposed as "Wiersz" so that `zapisz` can address the same row later.
        dane.setSql(QStringLiteral("SELECT rowid AS Wiersz, * FROM %1").arg(tabela(rekord)));
        dane.open();
    }

    void zapisz(Rekord rekord, const QVariant &wiersz, const QStringList &kolumny,
                const QVariantList &wartosci) override
    {
        // Every column is checked before any SQL is built, so an unknown name throws before
        // anything is written.
        QStringList nazwy;
        for (const QString &k : kolumny)
            nazwy << nazwaKolumny(m_db, tabela(rekord), k);
        Query q(&m_db);
        // A non-null row id updates that row, and a null one inserts a new row.
        if (!wiersz.isNull()) {
            QStringList przypisania;
            for (const QString &k : std::as_const(nazwy))
                przypisania << k + QStringLiteral(" = ?");
            q.setSql(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                         .arg(tabela(rekord), przypisania.join(QStringLiteral(", "))));
        } else {
            // For example, kolumny [Nazwa, NIP] give INSERT INTO Firma ("Nazwa", "NIP") VALUES (?,
            // ?).
            q.setSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(tabela(rekord), nazwy.join(QStringLiteral(", ")),
                              QStringList(nazwy.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
        }
        // The values must come in the order of `kolumny`. The rowid is bound last to match the
        // UPDATE's WHERE clause.
        for (const QVariant &w : wartosci)
            q.bind(w);
        if (!wiersz.isNull())
            q.bind(wiersz);
        q.exec();
    }

    void otworz(Query &dane, Lista lista) override
    {
        dane.close();
        dane.setDatabase(&m_db);
        // Each list has one value column, named by kolumna(lista), and rows are sorted by it in
        // ascending order.
        dane.setSql(QStringLiteral("SELECT rowid AS Wiersz, * FROM %1 ORDER BY %2 ASC").arg(tabela(lista), kolumna(lista)));
        dane.open();
    }

    QVariant zapisz(Lista lista, const QVariant &wiersz, const QVariant &wartosc) override
    {
        Query q(&m_db);
        if (wiersz.isNull()) {
            q.setSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(tabela(lista), kolumna(lista)));
            q.bind(wartosc);
            q.exec();
            // A new row returns its rowid so the caller can address it in later edits.
            return q.lastInsertId();
        }
        q.setSql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(tabela(lista), kolumna(lista)));
        q.bind(wartosc).bind(wiersz);
        q.exec();
        // An update returns the given row id, whether or not a row matched.
        return wiersz;
    }

    void usun(Lista lista, const QVariant &wiersz) override
    {
        Query q(&m_db);
        q.setSql(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(tabela(lista)));
        q.bind(wiersz);
        q.exec();
    }

private:
    Database &m_db;
};

class KsiegaSqlite : public RekordyKsiegi
{
public:
    explicit KsiegaSqlite(Database &db) : m_db(db) {}

    bool wpis(Query &wpis, qint64 id) override
    {
        wpis.close();
        wpis.setDatabase(&m_db);
        // The query is left open on the entry for the caller, and the return value only tells
        // whether a row was found.
        wpis.setSql(QStringLiteral("SELECT * FROM Ksiega_podatkowa WHERE ID_Ksiegi = ?"));
        wpis.bind(id);
        wpis.open();
        return !wpis.isEmpty();
    }

    void spisy(Query &lista) override
    {
        lista.close();
        lista.setDatabase(&m_db);
        // Sorting by ID_Spisu after Data gives a fixed order to entries on the same date.
        lista.setSql(QStringLiteral("SELECT ID_Spisu, Data, Rodzaj, Wartosc FROM Spisy_z_natury ORDER BY Data, ID_Spisu"));
        lista.open();
    }

    QList<PlikJpk> plikiJpkV7m(const QString &okres) override
    {
        Query q(&m_db);
        // The result has one entry per file saved for the period, in the order the files were
        // stored, and an empty list when there are none.
        q.setSql(QStringLiteral("SELECT Zapisano, Cel, SHA256 FROM Pliki_JPK_V7M WHERE Okres = ? ORDER BY ID_Pliku"));
        q.bind(okres);
        q.open();
        QList<PlikJpk> out;
        for (int r = 0; r < q.recordCount(); ++r)
            out << PlikJpk{Field::text(q.value(r, 0)), Field::text(q.value(r, 1)), Field::text(q.value(r, 2))};
        return out;
    }

    bool ewidencjaZbudowana() override
    {
        Query q(&m_db);
        // sqlite_temp_master lists the temporary schema, so this is true only once Ewidencja_Vat
        // exists as a temporary table on this connection.
        q.setSql(QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = 'Ewidencja_Vat'"));
        q.open();
        return !q.isEmpty();
    }

private:
    Database &m_db;
};

} // namespace

// Holds every record set by value, all sharing one Database. The invoices come from a factory
// because their class is defined in another translation unit.
struct RekordySqlite::Czesci
{
    // Members are initialized in declaration order, so `db` is bound before the record sets that
    // share it.
    explicit Czesci(Database &baza) : db(baza), towary(baza), firma(baza), ustawienia(baza), ksiega(baza), faktury(rekordyFakturSqlite(baza)) {}
    Database &db;
    TowarySqlite towary;
    FirmaSqlite firma;
    UstawieniaSqlite ustawienia;
    KsiegaSqlite ksiega;
    std::unique_ptr<RekordyFaktur> faktury;
};

// The counterparties are built by their own factory and kept outside Czesci.
RekordySqlite::RekordySqlite(Database &db) : m(std::make_unique<Czesci>(db)), m_kontrahenci(kontrahenciSqlite(db)) {}
RekordySqlite::~RekordySqlite() = default;

RekordyTowarow &RekordySqlite::towary() { return m->towary; }
RekordyFirmy &RekordySqlite::firma() { return m->firma; }
RekordyUstawien &RekordySqlite::ustawienia() { return m->ustawienia; }
RekordyKsiegi &RekordySqlite::ksiega() { return m->ksiega; }
// The pointer is set in the constructor by `rekordyFakturSqlite`, which always returns a new
// object.
RekordyFaktur &RekordySqlite::faktury() { return *m->faktury; }

void RekordySqlite::otworzEksport(Query &rekordy, Eksport eksport)
{
    rekordy.close();
    rekordy.setDatabase(&m->db);
    // Any export other than Kontrahenci reads the goods query.
    rekordy.setSql(eksport == Eksport::Kontrahenci ? EksportCsv::kZapytanieKontrahentow : EksportCsv::kZapytanieTowarow);
    rekordy.open();
}

std::unique_ptr<JednostkaPracy> RekordySqlite::jednostkaPracy(bool zapis)
{
    // The caller owns the unit and must call `zatwierdz` for its work to be committed.
    return std::make_unique<JednostkaSqlite>(m->db, zapis);
}

// Every Rekordy opened on a Database is the SQLite implementation.
std::unique_ptr<Rekordy> Rekordy::otworz(Database &db) { return std::make_unique<RekordySqlite>(db); }
