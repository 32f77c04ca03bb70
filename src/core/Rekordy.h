// The program's records behind interfaces. The windows read and write goods, stock,
// contractors, the company, the settings' lists, the book and invoices only through these; one
// implementation today (RekordySqlite) keeps them in the data folder's SQLite file, and
// holds every statement, the row ids, liczba_ogolna and the Polish collation's rules, so
// another engine can take its place behind the same interfaces. The core services' own
// statements are standard SQL that every engine runs alike; what an engine says its own
// way they ask of these records (a stock move's exact sum, a tax number's key, whether the
// connection built a register).
//
// A list a grid shows is filled into a Query: the rows the grid and the printouts read by
// column name, materialised, or for a list that may be very long (the goods) paged, read
// as they are used (Query::openPaged). The interface says which columns it has; only the
// implementation knows how they are read.
#pragma once

#include "FaktyFa3.h"
#include "Kwota.h"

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
    // A stock move: the level of the item changes by `roznica`, relative to whatever it is
    // when the move is written (two saves at once both count), kept as the exact decimal the
    // sum is; an item without a stock record gets one of `roznica`.
    virtual void przesunStan(qint64 id, const Dziesietna &roznica) = 0;
};

// The contractors (Kontraheci): the list, the invoice's picker and the editor.
class RekordyKontrahentow
{
public:
    virtual ~RekordyKontrahentow() = default;

    // A contractor as its editor shows and saves it and as the picker hands it to an
    // invoice. rodzaj: the kind of its identifier as stored ("NIP", "UE", "INNY", "BRAK").
    struct Kontrahent
    {
        qint64 id = 0; // 0: no row, or one not stored yet
        QString nazwa, kod, miasto, ulica, nip, typ, kraj, rodzaj;
    };

    // The list (columns ID_Kontrahenta, Nazwa, Miasto, Typ): the contractors whose name holds
    // `nazwa` as typed, its % and _ too ("" lists every one), ordered by one of its columns
    // (another name orders by Nazwa), then by the key in the same direction.
    virtual void lista(Query &lista, const QString &nazwa, const QString &kolumna, bool malejaco) = 0;
    // The picker's list (ID_Kontrahenta, Nazwa, Kod, Miasto, Ulica, NIP, Typ, Kraj,
    // Rodzaj_identyfikatora, and Identyfikator: a NIP as it is, "VAT UE: …", "NIP zagr.: …",
    // empty for none): the contractors whose name holds `tekst` as typed, or whose tax
    // number begins with the tax number `tekst` (compared by taxNumberKey); by name, then key.
    virtual void wybor(Query &lista, const QString &tekst) = 0;
    // The row of either list; an empty Kontrahent when there is no such row.
    static Kontrahent wiersz(const Query &lista, int row);

    // The contractor for its editor; none when it is gone.
    virtual std::optional<Kontrahent> wczytaj(qint64 id) = 0;
    // The first stored contractor with the tax number `nip`, compared by taxNumberKey (with
    // or without dashes, blanks or "PL"); none when there is none or `nip` has no key.
    virtual std::optional<Kontrahent> zNipem(const QString &nip) = 0;
    // A new contractor (its id is not read); its key.
    virtual qint64 dodaj(const Kontrahent &k) = 0;
    // Writes every field of contractor `id`; false (nothing written) when it is gone.
    virtual bool zmien(qint64 id, const Kontrahent &k) = 0;
    // Deletes the contractor; the invoices keep their own copies of its data.
    virtual void usun(qint64 id) = 0;
    // The place of issue of the latest invoice (by date of issue, then as entered) whose
    // seller has the tax number `nip`, compared by taxNumberKey, trimmed; "" when none.
    virtual QString ostatnieMiejsceWystawienia(const QString &nip) = 0;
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
    // Whether this connection holds a VAT register it built (EwidencjaVat::buduj: its own
    // temporary table Ewidencja_Vat, which hides the file's table of that name).
    virtual bool ewidencjaZbudowana() = 0;
};

// Invoices: as the command line finds them, the invoice list, and as the invoice windows
// read and write them.
class RekordyFaktur
{
public:
    virtual ~RekordyFaktur() = default;

    // What the invoice list shows: the simple filter (kind, period of sale dates, paid),
    // or a search, which spans every invoice whatever the filter; in the order of one of
    // the list's columns.
    struct Filtr
    {
        enum class Rodzaj { Wszystkie, Sprzedaz, Zakup };
        enum class Zaplata { Wszystkie, Zaplacone, Niezaplacone };
        enum class Gdzie { Numer, Sprzedajacy, Kupujacy, NumerKsef };
        Rodzaj rodzaj = Rodzaj::Wszystkie;
        QDate od, doDnia; // the sale dates, both days included; invalid: no bound
        Zaplata zaplata = Zaplata::Wszystkie;
        // The text searched for, as typed (letter case aside; % and _ are no wildcards);
        // empty: no search, the filter applies.
        QString szukaj;
        Gdzie gdzie = Gdzie::Numer;
        // A stored column of the list (Numer_faktury, Sprz_Nazwa, Kup_Nazwa, Data_sprzedazy,
        // Termin_zaplaty, Rodzaj_faktury, Zaplacono, W_ewidencji_VAT); another name orders
        // by the sale date. Rows alike in it come in the order of their keys, same way.
        QString porzadek = QStringLiteral("Data_sprzedazy");
        bool malejaco = true;
    };
    // The list: at most the first 1000 saved invoices of the filter in its order, with
    // every column of the invoice and Netto, Brutto, VAT, Kod_waluty (PLN for none),
    // Ksiega (the number of book entries of the invoice), Stan_KSeF and Sumy_pliku.
    static constexpr int kNajwiecejWierszy = 1000;
    virtual void lista(Query &lista, const Filtr &filtr) = 0;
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

    // The invoice windows' records. Lines are kept under a key: a saved invoice's, or a
    // draft's (SzkiceFaktur), which the editor shows and changes until its save.

    // The lines under `klucz` with every column of an invoice line (ID_Detalu, Towar,
    // Jednostka_miary, Ilosc, Cena_jednostkowa, VAT, Wartosc_Netto, Wartosc_VAT,
    // Wartosc_Brutto, Rabat, Data_dostawy, GTU, Zalacznik_15, ...), as they were added.
    virtual void pozycje(Query &lista, qint64 klucz) = 0;
    virtual int liczbaPozycji(qint64 klucz) = 0;
    // The order of advance invoice `id` as it stands (its lines after any correction), in
    // the columns of an invoice line, as they were added.
    virtual void zamowienie(Query &lista, qint64 id) = 0;
    // One line as the line editor shows and writes it.
    struct Linia
    {
        qint64 id = 0;
        QString towar;
        std::optional<Dziesietna> cena;  // none: a line of a value only, without a price
        std::optional<Dziesietna> ilosc; // none: a line of a value only
        QString stawka;                  // the rate's code as stored
        Kwota netto, vat, brutto;
        FaktyFa3::Wiersz fakty;          // discount, delivery date, GTU, annex 15
    };
    // The line `idDetalu`; none when it is gone.
    virtual std::optional<Linia> linia(qint64 idDetalu) = 0;
    // Writes the line's price, quantity, rate, values and facts (not its name) in one unit;
    // false (nothing written) when it is gone.
    virtual bool zmienLinie(const Linia &l) = 0;
    virtual void usunLinie(qint64 idDetalu) = 0;

    // The saved invoice's header row with every column of Faktury; false when there is none.
    virtual bool naglowek(Query &wiersz, qint64 id) = 0;
    // Marks the invoice paid ("Zaplacono" Tak).
    virtual void oznaczZaplacona(qint64 id) = 0;
    // Deletes the saved invoice whole, in one unit: its lines, the drafts of its changes, its
    // figures, its header and what belongs to it.
    virtual void usun(qint64 id) = 0;

    // The company as a new invoice names it: the seller of a sale, the buyer of a purchase,
    // with its default basis of exemption and whether it settles by cash accounting.
    struct Firma
    {
        QString nazwa, kod, miasto, ulica, nip, numer_konta, nazwa_banku;
        QString zwolnienie_podstawa, zwolnienie_tekst;
        bool metoda_kasowa = false;
    };
    virtual Firma firma() = 0;
};

// The records of one data folder.
class Rekordy
{
public:
    virtual ~Rekordy() = default;

    // The records on this connection; the only place that knows the engine.
    static std::unique_ptr<Rekordy> otworz(Database &db);

    virtual RekordyTowarow &towary() = 0;
    virtual RekordyKontrahentow &kontrahenci() = 0;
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
