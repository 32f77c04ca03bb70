// The contractors on SQLite (see RekordySqliteKontrahenci.h): tax numbers are compared by
// the connection's klucz_nip, names by the Polish collation of the column.
#include "RekordySqliteKontrahenci.h"

#include "Database.h"
#include "Query.h"
#include "RekordySqlite.h"
#include "Transaction.h"

namespace {

class KontrahenciSqlite : public RekordyKontrahentow
{
public:
    explicit KontrahenciSqlite(Database &db) : m_db(db) {}

    // Both lists are read a page at a time as the grid scrolls: their keys in the list's
    // order at once, a row's values with its page.
    void lista(Query &lista, const QString &nazwa, const QString &kolumna, bool malejaco) override
    {
        // The list holds the key and the columns it shows: with many contractors a narrower
        // row is read and sorted much faster.
        static const QStringList kolumny = {QStringLiteral("ID_Kontrahenta"), QStringLiteral("Nazwa"),
                                            QStringLiteral("Miasto"), QStringLiteral("Typ")};
        PagedList l;
        l.columns = QStringLiteral("ID_Kontrahenta, Nazwa, Miasto, Typ");
        l.from = QStringLiteral("Kontraheci");
        l.key = QStringLiteral("ID_Kontrahenta");
        if (!nazwa.isEmpty()) {
            l.where = QStringLiteral("Nazwa LIKE ? ESCAPE '\\'");
            l.values = {likeContains(nazwa)};
        }
        // Rows of equal value keep one order: the key's.
        l.orderBy = kolumny.contains(kolumna) ? kolumna : QStringLiteral("Nazwa");
        l.descending = malejaco;
        lista.close();
        lista.setDatabase(&m_db);
        lista.openPaged(l);
    }

    void wybor(Query &lista, const QString &tekst) override
    {
        const QString nip = taxNumberKey(tekst);
        PagedList l;
        l.columns = QStringLiteral(
            "ID_Kontrahenta, Nazwa, Kod, Miasto, Ulica, NIP, Typ, Kraj, Rodzaj_identyfikatora, "
            "CASE Rodzaj_identyfikatora WHEN 'UE' THEN 'VAT UE: ' || NIP WHEN 'INNY' THEN 'NIP zagr.: ' || NIP "
            "WHEN 'BRAK' THEN '' ELSE NIP END AS Identyfikator");
        l.from = QStringLiteral("Kontraheci");
        l.key = QStringLiteral("ID_Kontrahenta");
        l.where = QStringLiteral("Nazwa LIKE ? ESCAPE '\\' OR (? <> '' AND klucz_nip(NIP) LIKE ?)");
        // The key holds only letters and digits, so it needs no escaping.
        l.values = {likeContains(tekst), nip, nip + QLatin1Char('%')};
        l.orderBy = QStringLiteral("Nazwa");
        lista.close();
        lista.setDatabase(&m_db);
        lista.openPaged(l);
    }

    std::optional<Kontrahent> wczytaj(qint64 id) override
    {
        return pierwszy(QStringLiteral("ID_Kontrahenta = ?"), id);
    }

    std::optional<Kontrahent> zNipem(const QString &nip) override
    {
        const QString klucz = taxNumberKey(nip);
        if (klucz.isEmpty())
            return std::nullopt;
        return pierwszy(QStringLiteral("klucz_nip(NIP) = ?"), klucz);
    }

    qint64 dodaj(const Kontrahent &k) override
    {
        Transaction t(m_db, true);
        Query q(&m_db);
        q.setSql(QStringLiteral("INSERT INTO Kontraheci (Nazwa, Kod, Miasto, Ulica, NIP, Typ, Kraj, "
                                "Rodzaj_identyfikatora) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        wiaz(q, k);
        q.exec();
        const qint64 id = q.lastInsertId();
        t.commit();
        return id;
    }

    bool zmien(qint64 id, const Kontrahent &k) override
    {
        Query q(&m_db);
        q.setSql(QStringLiteral("UPDATE Kontraheci SET Nazwa = ?, Kod = ?, Miasto = ?, Ulica = ?, NIP = ?, "
                                "Typ = ?, Kraj = ?, Rodzaj_identyfikatora = ? WHERE ID_Kontrahenta = ?"));
        wiaz(q, k);
        q.bind(id);
        return q.exec() > 0;
    }

    void usun(qint64 id) override
    {
        Query q(&m_db);
        q.setSql(QStringLiteral("DELETE FROM Kontraheci WHERE ID_Kontrahenta = ?"));
        q.bind(id);
        q.exec();
    }

    QString ostatnieMiejsceWystawienia(const QString &nip) override
    {
        // The index Faktury_Sprz_NIP holds klucz_nip(Sprz_NIP) with the date of issue.
        Query q(&m_db);
        q.setSql(QStringLiteral("SELECT Miejsce_wystawienia FROM Faktury WHERE klucz_nip(Sprz_NIP) = ? "
                                "ORDER BY Data_wystawienia DESC, ID_Faktury DESC LIMIT 1"));
        q.bind(taxNumberKey(nip));
        q.open();
        return q.isEmpty() ? QString() : q.field(QStringLiteral("Miejsce_wystawienia")).asString().trimmed();
    }

private:
    // The first contractor, by key, that meets the condition of one bound value.
    std::optional<Kontrahent> pierwszy(const QString &warunek, const QVariant &wartosc)
    {
        Query q(&m_db);
        q.setSql(QStringLiteral("SELECT ID_Kontrahenta, Nazwa, Kod, Miasto, Ulica, NIP, Typ, Kraj, "
                                "Rodzaj_identyfikatora FROM Kontraheci WHERE %1 ORDER BY ID_Kontrahenta LIMIT 1")
                     .arg(warunek));
        q.bind(wartosc);
        q.open();
        if (q.isEmpty())
            return std::nullopt;
        return wiersz(q, 0);
    }

    static void wiaz(Query &q, const Kontrahent &k)
    {
        q.bind(k.nazwa).bind(k.kod).bind(k.miasto).bind(k.ulica).bind(k.nip).bind(k.typ).bind(k.kraj).bind(k.rodzaj);
    }

    Database &m_db;
};

} // namespace

std::unique_ptr<RekordyKontrahentow> kontrahenciSqlite(Database &db) { return std::make_unique<KontrahenciSqlite>(db); }

RekordyKontrahentow &RekordySqlite::kontrahenci() { return *m_kontrahenci; }
