// The program's records behind interfaces. The windows read and write goods, stock, the
// company, the settings' lists, the book and invoices only through these; one
// implementation today (RekordySqlite) keeps them in the data folder's SQLite file, and
// holds every statement, the row ids, liczba_ogolna and the Polish collation's rules, so
// another engine can take its place behind the same interfaces.
//
// A list a grid shows is filled into a Query: the rows the grid and the printouts read by
// column name, materialised, or for a list that may be very long (the goods) paged, read
// as they are used (Query::openPaged). The interface says which columns it has; only the
// implementation knows how they are read.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

class Database;
class Query;

// All-or-nothing work on the records: zatwierdz() keeps it; a unit destroyed without it
// undoes everything done since it began. Units nest: an inner one joins the outer.
class JednostkaPracy
{
public:
    virtual ~JednostkaPracy() = default;
    virtual void zatwierdz() = 0;
};

// The catalogue of goods and services (Towary) and the stock levels (Magazyn).
class RekordyTowarow
{
public:
    virtual ~RekordyTowarow() = default;

    // One row of the lists of goods: the item with its stock level.
    struct Towar
    {
        qint64 id = 0; // 0: no row
        QString nazwa;
        QString rodzaj;
        QString jednostka;
        QString stawka_vat; // as text; empty when the item has none
        QVariant netto;
        QString pkwiu;
        QVariant stan; // null without a stock record
    };
    // An item as its editor shows and saves it, its FA(3) facts included.
    struct Dane
    {
        QString nazwa, rodzaj, jednostka, stawka, pkwiu;
        QVariant netto, brutto, vat; // null: not stored
        QString gtu;
        bool zalacznik15 = false;
    };
    // The search of a list: a part of the name as given ("" lists every item), and a key
    // the item may have instead (0: none).
    struct Szukaj
    {
        QString nazwa;
        qint64 id = 0;
    };

    // The catalogue with each item's stock (columns ID_Towaru, Nazwa, Rodzaj, Jednostka,
    // Stawka_VAT, Netto, Brutto, VAT, PKWiU, Stan; Stan empty without a stock record),
    // ordered by one of those columns (another name orders by Nazwa), items of one value by
    // their key; a paged list (Query::openPaged), however many items there are.
    virtual void lista(Query &lista, const Szukaj &szukaj, const QString &kolumna, bool malejaco) = 0;
    // The row of such a list; an empty Towar when there is no such row.
    static Towar wiersz(const Query &lista, int row);
    // The item as it stands now (price and stock included); an empty Towar when it is gone.
    virtual Towar wedlugKlucza(qint64 id) = 0;
    // The item for its editor; none when it is gone.
    virtual std::optional<Dane> wczytaj(qint64 id) = 0;
    // A new item, with a stock record of 0 when it is a "Towar", in one unit; its key.
    virtual qint64 dodaj(const Dane &dane) = 0;
    // Changes the item and its facts in one unit; false (nothing written) when it is gone.
    virtual bool zmien(qint64 id, const Dane &dane) = 0;
    // Deletes the item with its stock record, together.
    virtual void usun(qint64 id) = 0;

    // The stock list (the view Stan_Magazynu: ID_Towaru, Nazwa, Jednostka, Stan, ...):
    // a part of the name, or only the levels other than 0; ordered by one of its columns.
    virtual void stany(Query &lista, const QString &nazwa, bool tylkoNiezerowe, const QString &kolumna,
                       bool malejaco) = 0;
    virtual bool naMagazynie(qint64 id) = 0;
    // The stock level; 0 without a stock record.
    virtual double stan(qint64 id) = 0;
    // Gives the item a stock record of 0.
    virtual void dodajNaMagazyn(qint64 id) = 0;
    // Sets the level; false when the item has no stock record (deleted meanwhile).
    virtual bool ustawStan(qint64 id, double stan) = 0;
    // Every negative level becomes 0.
    virtual void zerujUjemne() = 0;
};

// The company's one record (Firma) as far as the windows read and write single values.
class RekordyFirmy
{
public:
    virtual ~RekordyFirmy() = default;
    // The rate code a new item starts with: the company's default, else "23".
    virtual QString stawkaDomyslna() = 0;
    virtual bool metodaKasowa() = 0;
    virtual void ustawMetodeKasowa(bool tak) = 0;
};

// The settings' records: the one record of the company and of the employee, edited
// column by column, and the lists of units and VAT rates. Only these tables and their
// columns are reachable; another name is refused (DbError).
class RekordyUstawien
{
public:
    virtual ~RekordyUstawien() = default;
    enum class Rekord { Firma, Pracownik };
    enum class Lista { Jednostki, Stawki };

    // The record's row: every column, and its key as "Wiersz"; no row when there is none.
    virtual void otworz(Query &dane, Rekord rekord) = 0;
    // Writes the columns of the row `wiersz` (a key from "Wiersz"), or inserts the row
    // when `wiersz` is null.
    virtual void zapisz(Rekord rekord, const QVariant &wiersz, const QStringList &kolumny,
                        const QVariantList &wartosci) = 0;

    // The list's rows in the order of its value, each with its key as "Wiersz", and its
    // value column (Nazwa of units, Stawka of rates).
    virtual void otworz(Query &dane, Lista lista) = 0;
    static QString kolumna(Lista lista);
    // A new value, or another value of the row `wiersz`; the row's key.
    virtual QVariant zapisz(Lista lista, const QVariant &wiersz, const QVariant &wartosc) = 0;
    virtual void usun(Lista lista, const QVariant &wiersz) = 0;
};

// What the book's and the registers' windows read beside their lists.
class RekordyKsiegi
{
public:
    virtual ~RekordyKsiegi() = default;
    // The book's entry with every column; false when there is none.
    virtual bool wpis(Query &wpis, qint64 id) = 0;
    // The stocktakings (ID_Spisu, Data, Rodzaj, Wartosc) by date, then as entered.
    virtual void spisy(Query &lista) = 0;
    // The JPK_V7M files written for a month ("yyyy-MM"), in the order they were written.
    struct PlikJpk
    {
        QString zapisano, cel, sha256;
    };
    virtual QList<PlikJpk> plikiJpkV7m(const QString &okres) = 0;
};

// Invoices as the command line finds them.
class RekordyFaktur
{
public:
    virtual ~RekordyFaktur() = default;
    struct Faktura
    {
        qint64 id = 0;
        QString rodzaj;
    };
    // The saved invoices of that number (drafts never have one).
    virtual QList<Faktura> wedlugNumeru(const QString &numer) = 0;

    // A line as the goods picker puts it into a draft: its figures already computed.
    struct Pozycja
    {
        QString towar, jednostka, stawka, pkwiu;
        double cena = 0, ilosc = 0, netto = 0, vat = 0, brutto = 0;
    };
    // Adds the line under `kluczPozycji` (a draft's) with the GTU code and annex-15 mark of
    // goods item `idTowaru`, in one unit; the line's key.
    virtual qint64 dodajPozycje(qint64 kluczPozycji, const Pozycja &p, qint64 idTowaru) = 0;
};

// The records of one data folder.
class Rekordy
{
public:
    virtual ~Rekordy() = default;

    // The records on this connection; the only place that knows the engine.
    static std::unique_ptr<Rekordy> otworz(Database &db);

    virtual RekordyTowarow &towary() = 0;
    virtual RekordyFirmy &firma() = 0;
    virtual RekordyUstawien &ustawienia() = 0;
    virtual RekordyKsiegi &ksiega() = 0;
    virtual RekordyFaktur &faktury() = 0;
    // The records of a CSV export file, opened by the statement of that file (the columns
    // EksportCsv names).
    enum class Eksport { Kontrahenci, Towary };
    virtual void otworzEksport(Query &rekordy, Eksport eksport) = 0;
    // A unit of work; zapis: a write unit from the start, so what it reads to decide a
    // write cannot change under it.
    virtual std::unique_ptr<JednostkaPracy> jednostkaPracy(bool zapis = false) = 0;
};
