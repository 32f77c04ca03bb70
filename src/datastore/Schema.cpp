// Schema of the program's database. Text columns compare case-insensitively in Polish
// order (collation PL); text(N) limits and 16/32-bit ranges are CHECK constraints whose
// names say the column, so the error text can name it.
#include "Schema.h"

#include "Database.h"
#include "Query.h"
#include "Transaction.h"

namespace Schema {

namespace {

QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// text(N)
QString text(const QString &name, int limit)
{
    return QStringLiteral("%1 TEXT COLLATE PL CONSTRAINT \"dlugosc_%2_%3\" CHECK (length(%1) <= %3)")
        .arg(quoted(name), name)
        .arg(limit);
}
// memo
QString memo(const QString &name) { return quoted(name) + QStringLiteral(" TEXT COLLATE PL"); }
QString real(const QString &name) { return quoted(name) + QStringLiteral(" REAL"); }
QString int32(const QString &name)
{
    return QStringLiteral("%1 INTEGER CONSTRAINT \"zakres_%2\" CHECK (%1 BETWEEN -2147483648 AND 2147483647)")
        .arg(quoted(name), name);
}
QString int16(const QString &name)
{
    return QStringLiteral("%1 INTEGER CONSTRAINT \"zakres_%2\" CHECK (%1 BETWEEN -32768 AND 32767)")
        .arg(quoted(name), name);
}
// date or datetime: ISO text, yyyy-mm-dd with an optional " hh:mm:ss"
QString date(const QString &name)
{
    return QStringLiteral("%1 TEXT CONSTRAINT \"data_%2\" CHECK (%1 IS NULL OR %1 GLOB "
                          "'[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]*')")
        .arg(quoted(name), name);
}
QString key(const QString &name) { return quoted(name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT"); }

QString table(const QString &name, const QStringList &columns)
{
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n) STRICT").arg(name, columns.join(QStringLiteral(",\n  ")));
}

} // namespace

QStringList statements()
{
    QStringList s;
    s << table(QStringLiteral("Kontraheci"),
               {key("ID_Kontrahenta"), memo("Nazwa"), text("Kod", 6), text("Miasto", 50),
                text("Ulica", 60), text("NIP", 15), text("Typ", 10)});
    s << table(QStringLiteral("Towary"),
               {key("ID_Towaru"), text("Nazwa", 200), text("Rodzaj", 10), text("Jednostka", 5),
                int32("Stawka_VAT"), real("Netto"), real("Brutto"), real("VAT"),
                text("PKWiU", 15)});
    s << table(QStringLiteral("Magazyn"), {key("ID_Mag"), int16("ID_Towaru"), real("Stan")});
    s << table(QStringLiteral("Faktury"),
               {key("ID_Faktury"), text("Numer_faktury", 20), date("Data_wystawienia"),
                date("Data_sprzedazy"), date("Termin_zaplaty"), text("Sposob_zaplaty", 20),
                text("Miejsce_wystawienia", 50), memo("Sprz_Nazwa"), text("Sprz_Miasto", 57),
                text("Sprz_Ulica", 100), text("Sprz_NIP", 15), text("Sprz_Bank", 100),
                memo("Kup_Nazwa"), text("Kup_Miasto", 57), text("Kup_Ulica", 100),
                text("Kup_NIP", 15), text("Rodzaj_faktury", 10), text("Slowanie", 200),
                text("Wystawil", 50), text("Zaplacono", 3), text("Rodzaj_kosztu", 50),
                text("W_ewidencji_VAT", 5)});
    s << table(QStringLiteral("Faktury_Detale"),
               {key("ID_Detalu"), int32("ID_Faktury"), text("Towar", 150),
                text("Jednostka_miary", 10), real("Cena_jednostkowa"), int16("Ilosc"),
                real("Wartosc_Netto"), real("Wartosc_VAT"), real("Wartosc_Brutto"), int16("VAT"),
                text("PKWiU", 15)});
    // Sizes chosen so that copies into an invoice fit its columns: postal code, blank and
    // city into 57; account, " (", bank, ")" into 100; surname, blank, first name into 50.
    s << table(QStringLiteral("Firma"),
               {memo("Nazwa"), text("Kod", 6), text("Miasto", 50), text("Ulica", 100),
                text("NIP", 15), text("Regon", 14), text("Nazwa_banku", 60),
                text("Numer_konta", 32), text("Telefon", 30), text("E-mail", 60),
                text("Stwona_www", 60), int32("Ostatni_Numer_Faktury"),
                text("Format_Numeru", 50)});
    s << table(QStringLiteral("Pracownicy"), {text("Nazwisko", 30), text("Imie", 19)});
    s << table(QStringLiteral("Miary"), {text("Nazwa", 5)});
    s << table(QStringLiteral("Stawki"), {int32("Stawka")});
    s << table(QStringLiteral("Ksiega_podatkowa"),
               {key("ID_Ksiegi"), date("Data"), text("Numer", 20), memo("Nazwa"),
                text("Adres", 60), text("Opis", 50), real("Przychod_wartosc"),
                real("Przychod_pozostale"), real("Przychod_razem"), real("Zakup"),
                real("Koszty"), real("Wynagrodzenia"), real("Pozostale"),
                real("Razem_wydatki")});
    s << table(QStringLiteral("Ewidencja_Vat"),
               {date("Data_wystawienia"), date("Data_sprzedazy"), text("Numer_faktury", 20),
                text("NIP", 15), memo("Nazwa"), memo("Adres"), real("Brutto"), real("23_netto"),
                real("23_vat"), real("8_netto"), real("8_vat"), real("5_netto"), real("5_vat"),
                real("0_netto"), real("0_vat"), real("Netto"), real("VAT"), text("Rodzaj", 20)});

    s << QStringLiteral(
        "CREATE VIEW Stan_Magazynu AS SELECT Magazyn.ID_Mag AS ID_Mag, "
        "Magazyn.ID_Towaru AS ID_Towaru, Magazyn.Stan AS Stan, Towary.Nazwa AS Nazwa, "
        "Towary.Rodzaj AS Rodzaj, Towary.Jednostka AS Jednostka, "
        "Towary.Stawka_VAT AS Stawka_VAT, Towary.Netto AS Netto, Towary.Brutto AS Brutto, "
        "Towary.VAT AS VAT FROM Magazyn INNER JOIN Towary ON Towary.ID_Towaru = Magazyn.ID_Towaru");
    // An invoice without lines still yields its header row, so it can be printed.
    s << QStringLiteral(
        "CREATE VIEW Zestawienie_Faktur AS SELECT F.ID_Faktury AS ID_Faktury, "
        "F.Numer_faktury AS Numer_faktury, F.Data_wystawienia AS Data_wystawienia, "
        "F.Data_sprzedazy AS Data_sprzedazy, F.Termin_zaplaty AS Termin_zaplaty, "
        "F.Sposob_zaplaty AS Sposob_zaplaty, F.Miejsce_wystawienia AS Miejsce_wystawienia, "
        "F.Sprz_Nazwa AS Sprz_Nazwa, F.Sprz_Miasto AS Sprz_Miasto, F.Sprz_Ulica AS Sprz_Ulica, "
        "F.Sprz_NIP AS Sprz_NIP, F.Sprz_Bank AS Sprz_Bank, F.Kup_Nazwa AS Kup_Nazwa, "
        "F.Kup_Miasto AS Kup_Miasto, F.Kup_Ulica AS Kup_Ulica, F.Kup_NIP AS Kup_NIP, "
        "F.Rodzaj_faktury AS Rodzaj_faktury, F.Slowanie AS Slowanie, F.Wystawil AS Wystawil, "
        "F.Zaplacono AS Zaplacono, D.Towar AS Towar, D.Jednostka_miary AS Jednostka_miary, "
        "D.Cena_jednostkowa AS Cena_jednostkowa, D.Ilosc AS Ilosc, "
        "D.Wartosc_Netto AS Wartosc_Netto, D.Wartosc_VAT AS Wartosc_VAT, "
        "D.Wartosc_Brutto AS Wartosc_Brutto, D.VAT AS VAT, D.PKWiU AS PKWiU "
        "FROM Faktury F LEFT JOIN Faktury_Detale D ON D.ID_Faktury = F.ID_Faktury");

    // What the lists join, filter and sort on.
    s << QStringLiteral("CREATE INDEX Faktury_Detale_ID_Faktury ON Faktury_Detale (ID_Faktury)");
    s << QStringLiteral("CREATE INDEX Faktury_Data_sprzedazy ON Faktury (Data_sprzedazy, ID_Faktury)");
    s << QStringLiteral("CREATE INDEX Faktury_Numer_faktury ON Faktury (Numer_faktury)");
    s << QStringLiteral("CREATE INDEX Faktury_Rodzaj_Data ON Faktury (Rodzaj_faktury, Data_sprzedazy)");
    s << QStringLiteral("CREATE INDEX Ksiega_podatkowa_Numer ON Ksiega_podatkowa (Numer)");
    s << QStringLiteral("CREATE INDEX Ksiega_podatkowa_Data ON Ksiega_podatkowa (Data, ID_Ksiegi)");
    s << QStringLiteral("CREATE INDEX Magazyn_ID_Towaru ON Magazyn (ID_Towaru)");
    s << QStringLiteral("CREATE INDEX Towary_Nazwa ON Towary (Nazwa)");
    s << QStringLiteral("CREATE INDEX Kontraheci_Nazwa ON Kontraheci (Nazwa)");
    s << QStringLiteral("CREATE INDEX Ewidencja_Vat_Data_sprzedazy ON Ewidencja_Vat (Data_sprzedazy)");
    return s;
}

namespace {

// Migration steps: the step at index i takes a file from version i + 1 to i + 2.
using Step = void (*)(Database &);
const QList<Step> &steps()
{
    static const QList<Step> list = {};
    return list;
}

void setVersion(Database &db, int v)
{
    db.execScript(QStringLiteral("PRAGMA user_version = %1").arg(v));
}

} // namespace

int currentVersion() { return 1 + int(steps().size()); }

namespace {

int storedVersion(Database &db)
{
    Query q(&db);
    q.setSql(QStringLiteral("PRAGMA user_version"));
    q.open();
    return int(q.field(QStringLiteral("user_version")).asInteger());
}

} // namespace

int version(Database &db)
{
    const int v = storedVersion(db);
    return v == 0 ? 1 : v;
}

bool needsUpgrade(Database &db) { return storedVersion(db) < currentVersion(); }

void upgrade(Database &db)
{
    for (int v = version(db); v < currentVersion(); ++v) {
        Transaction t(db);
        steps().at(v - 1)(db);
        setVersion(db, v + 1);
        t.commit();
    }
    // A file of the first release gets its version written.
    if (storedVersion(db) == 0)
        setVersion(db, currentVersion());
}

void create(Database &db, int version)
{
    for (const QString &statement : statements())
        db.execScript(statement);

    Query q(&db);
    q.setSql(QStringLiteral(
        "INSERT INTO Firma (Nazwa, Kod, Miasto, Ulica, NIP, Regon, Nazwa_banku, Numer_konta, "
        "Telefon, \"E-mail\", Stwona_www, Ostatni_Numer_Faktury, Format_Numeru) "
        "VALUES ('Nazwa firmy', '', '', '', '', '', '', '', '', '', '', 0, ?)"));
    q.bind(kDefaultNumbering);
    q.exec();
    db.execScript(QStringLiteral("INSERT INTO Pracownicy (Nazwisko, Imie) VALUES ('Kowalski', 'Jan')"));
    for (const char *unit : {"szt.", "kg", "m", "m2", "l", "kpl.", "godz.", "usł."}) {
        q.setSql(QStringLiteral("INSERT INTO Miary (Nazwa) VALUES (?)"));
        q.bind(QString::fromUtf8(unit));
        q.exec();
    }
    db.execScript(QStringLiteral("INSERT INTO Stawki (Stawka) VALUES (0), (5), (8), (23)"));
    // A new file takes the same steps as an old one, so both end alike.
    const int target = version > 0 ? qMin(version, currentVersion()) : currentVersion();
    for (int v = 1; v < target; ++v)
        steps().at(v - 1)(db);
    setVersion(db, target);
}

bool isPresent(Database &db)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT count(*) AS n FROM sqlite_master WHERE type = 'table' AND "
                            "name IN ('Firma', 'Faktury', 'Faktury_Detale', 'Towary')"));
    q.open();
    return q.field(QStringLiteral("n")).asInteger() == 4;
}

bool isEmpty(Database &db)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT count(*) AS n FROM sqlite_master"));
    q.open();
    return q.field(QStringLiteral("n")).asInteger() == 0;
}

} // namespace Schema
