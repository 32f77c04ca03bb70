// Schema of the program's database. Text columns compare case-insensitively in Polish
// order (collation PL); text(N) limits and 16/32-bit ranges are CHECK constraints whose
// names say the column, so the error text can name it.
#include "Schema.h"

#include "Database.h"
#include "Errors.h"
#include "Query.h"
#include "SchemaPg.h"
#include "Transaction.h"

#include <QMap>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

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
// A date: ISO text. The first schema let anything that began like yyyy-mm-dd in (a time,
// month 19); from version 2 on it is exactly the yyyy-mm-dd of a real day.
int g_version = 0; // the version the table texts are made for
QString date(const QString &name)
{
    if (g_version < 2)
        return QStringLiteral("%1 TEXT CONSTRAINT \"data_%2\" CHECK (%1 IS NULL OR %1 GLOB "
                              "'[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]*')")
            .arg(quoted(name), name);
    // date() alone passes a 30 February through; a modifier makes it count the days.
    return QStringLiteral("%1 TEXT CONSTRAINT \"data_%2\" CHECK (%1 IS NULL OR "
                          "date(%1, '+0 days') IS %1)")
        .arg(quoted(name), name);
}
// The key of a row of another table: 16-bit in the first schema, 32-bit (the keys' range)
// from version 2 on.
QString reference(const QString &name) { return g_version < 2 ? int16(name) : int32(name); }
QString key(const QString &name) { return quoted(name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT"); }

QString table(const QString &name, const QStringList &columns)
{
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n) STRICT").arg(name, columns.join(QStringLiteral(",\n  ")));
}

struct Tabela
{
    QString nazwa;
    QStringList kolumny;
};

// The columns version 4 adds to a table: to the book the invoice's KSeF number, the
// contractor's tax number, the research and development cost (description and value) and
// notes; to an invoice its KSeF number; to the company its tax office, the owner's name
// and date of birth (a sole trader) and the stocktaking values of the year.
QStringList columnsOfVersion4(const QString &tabela)
{
    if (tabela == QLatin1String("Ksiega_podatkowa"))
        return {text(QStringLiteral("Numer_KSeF"), 35), text(QStringLiteral("NIP"), 15),
                text(QStringLiteral("Opis_BR"), 50), real(QStringLiteral("Wartosc_BR")),
                text(QStringLiteral("Uwagi"), 100)};
    if (tabela == QLatin1String("Faktury"))
        return {text(QStringLiteral("Numer_KSeF"), 35)};
    if (tabela == QLatin1String("Firma"))
        return {text(QStringLiteral("Kod_urzedu_skarbowego"), 4), text(QStringLiteral("Imie"), 30),
                text(QStringLiteral("Nazwisko"), 81), date(QStringLiteral("Data_urodzenia")),
                real(QStringLiteral("Spis_z_natury_poczatek")) + QStringLiteral(" DEFAULT 0"),
                real(QStringLiteral("Spis_z_natury_koniec")) + QStringLiteral(" DEFAULT 0")};
    return {};
}

// What version 7 adds: the per-rate figures of an invoice (the rate as text, so that rate
// codes can follow) and the invoice's totals, as stored when it was saved.
QStringList columnsOfVersion7(const QString &tabela)
{
    if (tabela == QLatin1String("Faktury_Stawki"))
        return {int32(QStringLiteral("ID_Faktury")), text(QStringLiteral("Stawka"), 10),
                real(QStringLiteral("Netto")), real(QStringLiteral("VAT")), real(QStringLiteral("Brutto"))};
    if (tabela == QLatin1String("Faktury"))
        return {real(QStringLiteral("Razem_netto")), real(QStringLiteral("Razem_VAT")),
                real(QStringLiteral("Razem_brutto"))};
    return {};
}

// What version 10 adds: an invoice's method (computed from net or from gross) and the legal
// basis of its exemption (which field of the structure: P_19A the Polish act, P_19B the EU
// directive, P_19C another; and its text); the company's default rate code and exemption
// basis; the VAT register's rows the groups of rate codes it lacked.
QStringList columnsOfVersion11(const QString &tabela)
{
    if (tabela == QLatin1String("Faktury"))
        return {text(QStringLiteral("Metoda"), 6) + QStringLiteral(" DEFAULT 'netto'"),
                text(QStringLiteral("Zwolnienie_podstawa"), 5), text(QStringLiteral("Zwolnienie_tekst"), 256)};
    if (tabela == QLatin1String("Firma"))
        return {text(QStringLiteral("Stawka_domyslna"), 10), text(QStringLiteral("Zwolnienie_podstawa"), 5),
                text(QStringLiteral("Zwolnienie_tekst"), 256)};
    if (tabela == QLatin1String("Ewidencja_Vat")) {
        QStringList k;
        for (const char *g : {"4_netto", "4_vat", "0WDT_netto", "0EX_netto", "zw_netto", "np_netto", "oo_netto"})
            k << real(QLatin1String(g));
        return k;
    }
    return {};
}

// The tables as a given version of the schema has them.
QList<Tabela> tables(int version)
{
    g_version = version;
    QList<Tabela> t;
    t << Tabela{QStringLiteral("Kontraheci"),
               {key("ID_Kontrahenta"), memo("Nazwa"), text("Kod", 6), text("Miasto", 50),
                text("Ulica", 60), text("NIP", 15), text("Typ", 10)}};
    t << Tabela{QStringLiteral("Towary"),
               {key("ID_Towaru"), text("Nazwa", 200), text("Rodzaj", 10), text("Jednostka", 5),
                int32("Stawka_VAT"), real("Netto"), real("Brutto"), real("VAT"),
                text("PKWiU", 15)}};
    t << Tabela{QStringLiteral("Magazyn"), {key("ID_Mag"), reference("ID_Towaru"), real("Stan")}};
    t << Tabela{QStringLiteral("Faktury"),
               {key("ID_Faktury"), text("Numer_faktury", 20), date("Data_wystawienia"),
                date("Data_sprzedazy"), date("Termin_zaplaty"), text("Sposob_zaplaty", 20),
                text("Miejsce_wystawienia", 50), memo("Sprz_Nazwa"), text("Sprz_Miasto", 57),
                text("Sprz_Ulica", 100), text("Sprz_NIP", 15), text("Sprz_Bank", 100),
                memo("Kup_Nazwa"), text("Kup_Miasto", 57), text("Kup_Ulica", 100),
                text("Kup_NIP", 15), text("Rodzaj_faktury", 10), text("Slowanie", 200),
                text("Wystawil", 50), text("Zaplacono", 3), text("Rodzaj_kosztu", 50),
                text("W_ewidencji_VAT", 5)}};
    t << Tabela{QStringLiteral("Faktury_Detale"),
               {key("ID_Detalu"), int32("ID_Faktury"), text("Towar", 150),
                text("Jednostka_miary", 10), real("Cena_jednostkowa"), int16("Ilosc"),
                real("Wartosc_Netto"), real("Wartosc_VAT"), real("Wartosc_Brutto"), int16("VAT"),
                text("PKWiU", 15)}};
    // Sizes chosen so that copies into an invoice fit its columns: postal code, blank and
    // city into 57; account, " (", bank, ")" into 100; surname, blank, first name into 50.
    t << Tabela{QStringLiteral("Firma"),
               {memo("Nazwa"), text("Kod", 6), text("Miasto", 50), text("Ulica", 100),
                text("NIP", 15), text("Regon", 14), text("Nazwa_banku", 60),
                text("Numer_konta", 32), text("Telefon", 30), text("E-mail", 60),
                text("Stwona_www", 60), int32("Ostatni_Numer_Faktury"),
                text("Format_Numeru", 50)}};
    t << Tabela{QStringLiteral("Pracownicy"), {text("Nazwisko", 30), text("Imie", 19)}};
    t << Tabela{QStringLiteral("Miary"), {text("Nazwa", 5)}};
    t << Tabela{QStringLiteral("Stawki"), {int32("Stawka")}};
    t << Tabela{QStringLiteral("Ksiega_podatkowa"),
               {key("ID_Ksiegi"), date("Data"), text("Numer", 20), memo("Nazwa"),
                text("Adres", 60), text("Opis", 50), real("Przychod_wartosc"),
                real("Przychod_pozostale"), real("Przychod_razem"), real("Zakup"),
                real("Koszty"), real("Wynagrodzenia"), real("Pozostale"),
                real("Razem_wydatki")}};
    // Version 4: the book in its 2026 form, the invoice's number in the national e-invoicing
    // system, and what the book's structured file says of the taxpayer.
    if (version >= 4) {
        for (Tabela &tabela : t) {
            if (tabela.nazwa == QLatin1String("Ksiega_podatkowa") || tabela.nazwa == QLatin1String("Faktury")
                || tabela.nazwa == QLatin1String("Firma"))
                tabela.kolumny << columnsOfVersion4(tabela.nazwa);
        }
    }
    // Version 10: a line's rate is a code ("23", "0 KR", "zw", "np I"), its quantity a decimal
    // or none (a line of a value only); an item's rate and the settings' rates are codes.
    if (version >= 11) {
        for (Tabela &tabela : t) {
            for (QString &kolumna : tabela.kolumny) {
                if (tabela.nazwa == QLatin1String("Faktury_Detale") && kolumna.startsWith(QLatin1String("\"VAT\"")))
                    kolumna = text(QStringLiteral("VAT"), 10);
                else if (tabela.nazwa == QLatin1String("Faktury_Detale") && kolumna.startsWith(QLatin1String("\"Ilosc\"")))
                    kolumna = real(QStringLiteral("Ilosc"));
                else if (tabela.nazwa == QLatin1String("Towary") && kolumna.startsWith(QLatin1String("\"Stawka_VAT\"")))
                    kolumna = text(QStringLiteral("Stawka_VAT"), 10);
                else if (tabela.nazwa == QLatin1String("Stawki"))
                    kolumna = text(QStringLiteral("Stawka"), 10);
            }
        }
    }
    t << Tabela{QStringLiteral("Ewidencja_Vat"),
               {date("Data_wystawienia"), date("Data_sprzedazy"), text("Numer_faktury", 20),
                text("NIP", 15), memo("Nazwa"), memo("Adres"), real("Brutto"), real("23_netto"),
                real("23_vat"), real("8_netto"), real("8_vat"), real("5_netto"), real("5_vat"),
                real("0_netto"), real("0_vat"), real("Netto"), real("VAT"), text("Rodzaj", 20)}};

    return t;
}

QStringList views(int version)
{
    QStringList s;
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
        "D.Wartosc_Brutto AS Wartosc_Brutto, D.VAT AS VAT, D.PKWiU AS PKWiU%1 "
        "FROM Faktury F LEFT JOIN Faktury_Detale D ON D.ID_Faktury = F.ID_Faktury")
             .arg((version >= 4 ? QStringLiteral(", F.Numer_KSeF AS Numer_KSeF") : QString())
                  + (version >= 7 ? QStringLiteral(", F.Razem_netto AS Razem_netto, "
                                                   "F.Razem_VAT AS Razem_VAT, "
                                                   "F.Razem_brutto AS Razem_brutto")
                                  : QString())
                  // The rate code as the invoice prints it: "23%", "0% KR", "zw".
                  + (version >= 11 ? QStringLiteral(", F.Metoda AS Metoda, F.Zwolnienie_podstawa AS "
                                                    "Zwolnienie_podstawa, F.Zwolnienie_tekst AS Zwolnienie_tekst, "
                                                    "CASE WHEN D.VAT IN ('0 KR', '0 WDT', '0 EX') THEN '0% ' || substr(D.VAT, 3) "
                                                    "WHEN D.VAT IN ('zw', 'oo', 'np I', 'np II') THEN D.VAT "
                                                    "ELSE D.VAT || '%' END "
                                                    "AS Stawka_VAT")
                                   : QString()));

    return s;
}

// A seller's invoices by issue date: the last place of issue is one step away.
QString sellerIndex()
{
    // By the tax number's key (klucz_nip: its letters and digits), as the picker compares it.
    return QStringLiteral("CREATE INDEX Faktury_Sprz_NIP ON Faktury (klucz_nip(Sprz_NIP), Data_wystawienia, "
                          "ID_Faktury)");
}

// The indexes of a version; on: only those of one table.
QStringList indexes(int version, const QString &on = QString())
{
    QStringList s;
    // What the lists join, filter and sort on.
    s << QStringLiteral("CREATE INDEX Faktury_Detale_ID_Faktury ON Faktury_Detale (ID_Faktury)");
    s << QStringLiteral("CREATE INDEX Faktury_Data_sprzedazy ON Faktury (Data_sprzedazy, ID_Faktury)");
    s << QStringLiteral("CREATE INDEX Faktury_Numer_faktury ON Faktury (Numer_faktury)");
    s << QStringLiteral("CREATE INDEX Faktury_Rodzaj_Data ON Faktury (Rodzaj_faktury, Data_sprzedazy)");
    s << QStringLiteral("CREATE INDEX Ksiega_podatkowa_Numer ON Ksiega_podatkowa (Numer)");
    s << QStringLiteral("CREATE INDEX Ksiega_podatkowa_Data ON Ksiega_podatkowa (Data, ID_Ksiegi)");
    // One stock row per item (from version 2 on).
    s << (version < 2 ? QStringLiteral("CREATE INDEX Magazyn_ID_Towaru ON Magazyn (ID_Towaru)")
                      : QStringLiteral("CREATE UNIQUE INDEX Magazyn_ID_Towaru ON Magazyn (ID_Towaru)"));
    s << QStringLiteral("CREATE INDEX Towary_Nazwa ON Towary (Nazwa)");
    s << QStringLiteral("CREATE INDEX Kontraheci_Nazwa ON Kontraheci (Nazwa)");
    s << QStringLiteral("CREATE INDEX Ewidencja_Vat_Data_sprzedazy ON Ewidencja_Vat (Data_sprzedazy)");
    // The invoice list finds an invoice by its whole KSeF number (from version 4 on).
    if (version >= 4)
        s << QStringLiteral("CREATE INDEX Faktury_Numer_KSeF ON Faktury (Numer_KSeF)");
    // The contractor picker reads a seller's last place of issue (from version 5 on).
    if (version >= 6)
        s << sellerIndex();
    // One row per rate of an invoice (from version 7 on).
    if (version >= 7)
        s << QStringLiteral("CREATE UNIQUE INDEX Faktury_Stawki_ID_Faktury ON Faktury_Stawki (ID_Faktury, Stawka)");
    if (on.isEmpty())
        return s;
    QStringList only;
    for (const QString &statement : std::as_const(s))
        if (statement.contains(QStringLiteral(" ON %1 (").arg(on)))
            only << statement;
    return only;
}

const Tabela &tableOf(const QList<Tabela> &list, const QString &name)
{
    for (const Tabela &t : list)
        if (t.nazwa == name)
            return t;
    throw DbError(QStringLiteral("Brak tabeli %1 w schemacie.").arg(name), 0);
}

} // namespace

QStringList statements()
{
    QStringList s;
    for (const Tabela &t : tables(1))
        s << table(t.nazwa, t.kolumny);
    s << views(1) << indexes(1);
    return s;
}

namespace {

// A table takes the columns of a later version: a new table is filled from the old one
// (`select` gives its columns in order), the old one goes and the new one takes its name,
// its indexes and its key counter, so keys are still never reused.
void rebuild(Database &db, const Tabela &t, int version, const QString &select)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"));
    q.bind(t.nazwa);
    q.open();
    const qint64 seq = q.eof() ? 0 : q.field(QStringLiteral("seq")).asInteger();
    q.close();
    const QString nowa = t.nazwa + QStringLiteral("_nowa");
    db.execScript(table(nowa, t.kolumny));
    db.execScript(QStringLiteral("INSERT INTO %1 %2").arg(nowa, select));
    db.execScript(QStringLiteral("DROP TABLE %1").arg(t.nazwa));
    db.execScript(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(nowa, t.nazwa));
    for (const QString &index : indexes(version, t.nazwa))
        db.execScript(index);
    if (seq > 0) {
        // The counter table has no key on the name: one row is left, the higher count.
        q.setSql(QStringLiteral("SELECT max(seq) AS seq FROM sqlite_sequence WHERE name = ?"));
        q.bind(t.nazwa);
        q.open();
        const qint64 now = q.field(QStringLiteral("seq")).isNull() ? 0 : q.field(QStringLiteral("seq")).asInteger();
        q.close();
        q.setSql(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"));
        q.bind(t.nazwa);
        q.exec();
        q.setSql(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"));
        q.bind(t.nazwa);
        q.bind(qMax(seq, now));
        q.exec();
    }
}

// Version 2: date columns hold exactly the yyyy-mm-dd of a real day (a kept time is
// dropped; a day that does not exist, which only a hand-edited file can hold, becomes
// empty); a stock row refers to any item key and there is one stock row per item (two
// rows of one item are merged into the first, their levels added).
void toVersion2(Database &db)
{
    const QList<Tabela> v2 = tables(2);
    const auto day = [](const char *column) {
        return QStringLiteral("CASE WHEN date(substr(\"%1\", 1, 10), '+0 days') IS "
                              "substr(\"%1\", 1, 10) THEN substr(\"%1\", 1, 10) END")
            .arg(QLatin1String(column));
    };
    db.execScript(QStringLiteral("DROP VIEW Stan_Magazynu; DROP VIEW Zestawienie_Faktur"));
    rebuild(db, tableOf(v2, QStringLiteral("Magazyn")), 2,
            QStringLiteral("SELECT min(ID_Mag), ID_Towaru, sum(Stan) FROM Magazyn "
                           "GROUP BY ID_Towaru ORDER BY min(ID_Mag)"));
    rebuild(db, tableOf(v2, QStringLiteral("Faktury")), 2,
            QStringLiteral("SELECT ID_Faktury, Numer_faktury, %1, %2, %3, Sposob_zaplaty, "
                           "Miejsce_wystawienia, Sprz_Nazwa, Sprz_Miasto, Sprz_Ulica, Sprz_NIP, "
                           "Sprz_Bank, Kup_Nazwa, Kup_Miasto, Kup_Ulica, Kup_NIP, Rodzaj_faktury, "
                           "Slowanie, Wystawil, Zaplacono, Rodzaj_kosztu, W_ewidencji_VAT "
                           "FROM Faktury ORDER BY ID_Faktury")
                .arg(day("Data_wystawienia"), day("Data_sprzedazy"), day("Termin_zaplaty")));
    rebuild(db, tableOf(v2, QStringLiteral("Ksiega_podatkowa")), 2,
            QStringLiteral("SELECT ID_Ksiegi, %1, Numer, Nazwa, Adres, Opis, Przychod_wartosc, "
                           "Przychod_pozostale, Przychod_razem, Zakup, Koszty, Wynagrodzenia, "
                           "Pozostale, Razem_wydatki FROM Ksiega_podatkowa ORDER BY ID_Ksiegi")
                .arg(day("Data")));
    rebuild(db, tableOf(v2, QStringLiteral("Ewidencja_Vat")), 2,
            QStringLiteral("SELECT %1, %2, Numer_faktury, NIP, Nazwa, Adres, Brutto, \"23_netto\", "
                           "\"23_vat\", \"8_netto\", \"8_vat\", \"5_netto\", \"5_vat\", "
                           "\"0_netto\", \"0_vat\", Netto, VAT, Rodzaj FROM Ewidencja_Vat "
                           "ORDER BY rowid")
                .arg(day("Data_wystawienia"), day("Data_sprzedazy")));
    for (const QString &view : views(2))
        db.execScript(view);
}

// Version 3: indexes keep texts in the collation's order of the day they were written,
// and earlier versions put letters of other Latin alphabets (ü, é, ø) after "ż": the
// indexes on Polish text are written again, or lookups through them would miss rows.
void toVersion3(Database &db) { db.execScript(QStringLiteral("REINDEX PL")); }

// Version 4: new columns, empty in every row there is (the stocktaking values of the
// company 0), added in place; the invoice view gives the KSeF number too, and the number
// is indexed for the invoice list's search.
void toVersion4(Database &db)
{
    for (const Tabela &t : tables(4)) {
        for (const QString &kolumna : columnsOfVersion4(t.nazwa))
            db.execScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t.nazwa, kolumna));
    }
    db.execScript(QStringLiteral("DROP VIEW Zestawienie_Faktur"));
    for (const QString &view : views(4))
        if (view.contains(QLatin1String("VIEW Zestawienie_Faktur ")))
            db.execScript(view);
    for (const QString &index : indexes(4, QStringLiteral("Faktury")))
        if (index.contains(QLatin1String("Numer_KSeF")))
            db.execScript(index);
}

// Version 5: the stocktakings of the book (spis z natury) are dated records of their own,
// at the start of a year, at its end and within it, so each period's JPK_PKPIR file takes
// those of its period. The one undated pair the company record held is carried over,
// dated in the year of the book's latest entry (the current year in a book without
// entries); the company's two columns stay but are no longer read.
void toVersion5(Database &db)
{
    db.execScript(QStringLiteral(
        "CREATE TABLE Spisy_z_natury (\n"
        "  \"ID_Spisu\" INTEGER PRIMARY KEY AUTOINCREMENT,\n"
        "  \"Data\" TEXT NOT NULL CONSTRAINT \"data_Data\" CHECK (date(\"Data\", '+0 days') IS \"Data\"),\n"
        "  \"Rodzaj\" TEXT NOT NULL COLLATE PL CONSTRAINT \"rodzaj_Rodzaj\" CHECK (\"Rodzaj\" IN "
        "('na początek roku', 'na koniec roku', 'w ciągu roku')),\n"
        "  \"Wartosc\" REAL NOT NULL CONSTRAINT \"zakres_Wartosc\" CHECK (\"Wartosc\" >= 0)\n"
        ") STRICT;\n"
        "CREATE INDEX Spisy_z_natury_Data ON Spisy_z_natury (Data);\n"
        "INSERT INTO Spisy_z_natury (Data, Rodzaj, Wartosc)\n"
        "  SELECT r.rok || s.dzien, s.rodzaj, s.wartosc FROM\n"
        "    (SELECT coalesce(max(substr(Data, 1, 4)), strftime('%Y', 'now', 'localtime')) AS rok\n"
        "       FROM Ksiega_podatkowa WHERE Data IS NOT NULL) r,\n"
        "    (SELECT '-01-01' AS dzien, 'na początek roku' AS rodzaj, Spis_z_natury_poczatek AS wartosc, 1 AS n\n"
        "       FROM (SELECT * FROM Firma LIMIT 1)\n"
        "     UNION ALL\n"
        "     SELECT '-12-31', 'na koniec roku', Spis_z_natury_koniec, 2 FROM (SELECT * FROM Firma LIMIT 1)) s\n"
        "  WHERE coalesce(s.wartosc, 0) > 0 ORDER BY s.n"));
}

// Version 6: the seller's tax number is indexed with the issue date, so the contractor
// picker's seller's last place of issue reads one row, not every invoice.
void toVersion6(Database &db) { db.execScript(sellerIndex()); }

// Version 7: amounts are exact decimals and an invoice keeps its figures. Every stored
// amount becomes the value its 15-digit text reads (as the program has always shown it);
// each invoice gets its per-rate figures (Faktury_Stawki: the rate as text, so that rate
// codes can follow, with net, tax and gross) and its totals (Razem_netto, Razem_VAT,
// Razem_brutto on Faktury), computed by the VAT act's rule: a line's net value rounded to
// the grosz, per rate the sum of those and the tax on that sum rounded, the totals the sums
// of the per-rate figures. Nothing else of an invoice changes. The step computes on its
// own, in whole grosze, so that later changes of the program's computation leave it as
// it was written.
namespace v7 {

// A stored value as its 15-digit text reads, in grosze, halves away from zero.
qint64 grosze(double v)
{
    char bufor[40];
    std::snprintf(bufor, sizeof bufor, "%.14e", std::fabs(v));
    qint64 mantysa = 0;
    const char *p = bufor;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            mantysa = mantysa * 10 + (*p - '0');
    const int przesuniecie = (*p == 'e' ? std::atoi(p + 1) : 0) - 12;
    qint64 w = 0;
    if (przesuniecie >= 0) {
        w = mantysa;
        for (int i = 0; i < przesuniecie && w < (qint64(1) << 55); ++i)
            w *= 10;
    } else if (przesuniecie > -17) {
        qint64 dzielnik = 1;
        for (int i = 0; i < -przesuniecie; ++i)
            dzielnik *= 10;
        w = mantysa / dzielnik + ((mantysa % dzielnik) * 2 >= dzielnik ? 1 : 0);
    }
    return v < 0 ? -w : w;
}

// Tax on a net value at a whole rate, halves away from zero.
qint64 podatek(qint64 netto, qint64 stawka)
{
    const qint64 v = netto * stawka;
    return (v >= 0 ? v + 50 : v - 50) / 100;
}

} // namespace v7

void toVersion7(Database &db)
{
    const QList<std::pair<const char *, QStringList>> kwoty = {
        {"Towary", {"Netto", "Brutto", "VAT"}},
        {"Faktury_Detale", {"Cena_jednostkowa", "Wartosc_Netto", "Wartosc_VAT", "Wartosc_Brutto"}},
        {"Ksiega_podatkowa", {"Przychod_wartosc", "Przychod_pozostale", "Przychod_razem", "Zakup",
                              "Koszty", "Wynagrodzenia", "Pozostale", "Razem_wydatki", "Wartosc_BR"}},
        {"Ewidencja_Vat", {"Brutto", "23_netto", "23_vat", "8_netto", "8_vat", "5_netto", "5_vat",
                           "0_netto", "0_vat", "Netto", "VAT"}},
        {"Firma", {"Spis_z_natury_poczatek", "Spis_z_natury_koniec"}}};
    for (const auto &[tabela, kolumny] : kwoty) {
        QStringList ustaw;
        for (const QString &k : kolumny)
            ustaw << QStringLiteral("%1 = liczba_ogolna(%1)").arg(quoted(k));
        db.execScript(QStringLiteral("UPDATE %1 SET %2").arg(QLatin1String(tabela), ustaw.join(QStringLiteral(", "))));
    }

    db.execScript(table(QStringLiteral("Faktury_Stawki"), columnsOfVersion7(QStringLiteral("Faktury_Stawki"))));
    for (const QString &kolumna : columnsOfVersion7(QStringLiteral("Faktury")))
        db.execScript(QStringLiteral("ALTER TABLE Faktury ADD COLUMN %1").arg(kolumna));
    for (const QString &index : indexes(7, QStringLiteral("Faktury_Stawki")))
        db.execScript(index);
    db.execScript(QStringLiteral("DROP VIEW Zestawienie_Faktur"));
    for (const QString &view : views(7))
        if (view.contains(QLatin1String("VIEW Zestawienie_Faktur ")))
            db.execScript(view);

    // Every saved invoice's lines, invoice by invoice.
    Query linie(&db);
    linie.setSql(QStringLiteral("SELECT F.ID_Faktury AS id, D.VAT AS stawka, D.Wartosc_Netto AS netto "
                                "FROM Faktury F LEFT JOIN Faktury_Detale D ON D.ID_Faktury = F.ID_Faktury "
                                "WHERE F.ID_Faktury > 0 ORDER BY F.ID_Faktury"));
    linie.open();
    Query wstaw(&db);
    Query razem(&db);
    const auto zapisz = [&](qint64 id, const QMap<int, qint64> &netto) {
        qint64 n = 0, v = 0;
        // Highest rate first, as the invoice shows them.
        for (auto it = netto.constEnd(); it != netto.constBegin();) {
            --it;
            const qint64 vat = v7::podatek(it.value(), it.key());
            wstaw.setSql(QStringLiteral("INSERT INTO Faktury_Stawki (ID_Faktury, Stawka, Netto, VAT, Brutto) "
                                        "VALUES (?, ?, ?, ?, ?)"));
            wstaw.bind(id).bind(QString::number(it.key()));
            wstaw.bind(double(it.value()) / 100).bind(double(vat) / 100).bind(double(it.value() + vat) / 100);
            wstaw.exec();
            n += it.value();
            v += vat;
        }
        razem.setSql(QStringLiteral("UPDATE Faktury SET Razem_netto = ?, Razem_VAT = ?, Razem_brutto = ? "
                                    "WHERE ID_Faktury = ?"));
        razem.bind(double(n) / 100).bind(double(v) / 100).bind(double(n + v) / 100).bind(id);
        razem.exec();
    };
    qint64 biezaca = -1;
    QMap<int, qint64> netto;
    for (int r = 0; r < linie.recordCount(); ++r) {
        const qint64 id = linie.value(r, QStringLiteral("id")).toLongLong();
        if (id != biezaca) {
            if (biezaca > 0)
                zapisz(biezaca, netto);
            biezaca = id;
            netto.clear();
        }
        const QVariant stawka = linie.value(r, QStringLiteral("stawka"));
        if (!stawka.isNull())
            netto[stawka.toInt()] += v7::grosze(linie.value(r, QStringLiteral("netto")).toDouble());
    }
    if (biezaca > 0)
        zapisz(biezaca, netto);
}

// Version 8: the database itself refuses a second purchase invoice of one seller (tax
// number) and number, whoever stores it: a unique index over the purchases that carry a
// seller's tax number. Duplicates that an earlier version let in stay as they are (they
// are the user's to delete) and are left out of the index by their keys.
void toVersion8(Database &db)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT F.ID_Faktury FROM Faktury F WHERE F.Rodzaj_faktury <> 'FS' AND "
                            "F.ID_Faktury > 0 AND F.Sprz_NIP <> '' AND EXISTS (SELECT 1 FROM Faktury G "
                            "WHERE G.ID_Faktury < F.ID_Faktury AND G.ID_Faktury > 0 AND "
                            "G.Rodzaj_faktury <> 'FS' AND G.Sprz_NIP = F.Sprz_NIP AND "
                            "G.Numer_faktury = F.Numer_faktury) ORDER BY F.ID_Faktury"));
    q.open();
    QStringList powtorzone;
    for (int r = 0; r < q.recordCount(); ++r)
        powtorzone << QString::number(q.value(r, 0).toLongLong());
    q.close();
    db.execScript(QStringLiteral("CREATE UNIQUE INDEX Faktury_Zakup_Sprzedawca_Numer ON Faktury "
                                 "(Sprz_NIP, Numer_faktury) WHERE Rodzaj_faktury <> 'FS' AND "
                                 "ID_Faktury > 0 AND Sprz_NIP <> ''%1")
                      .arg(powtorzone.isEmpty() ? QString()
                                                : QStringLiteral(" AND ID_Faktury NOT IN (%1)")
                                                      .arg(powtorzone.join(QStringLiteral(", ")))));
}

// Version 9: the FA(3) files as they were exported, byte for byte, with the time of the
// export and the SHA-256 of the bytes (the hash the verification code of a printout
// carries) and that code's link as the export made it (the printout reads it); every export
// adds a row, so the history stays. Offline marks a file whose
// invoice was handed to the buyer before it reached the national system, with the signed
// certificate link (KOD II) it then carries. The files of a
// deleted invoice go with it.
void toVersion9(Database &db)
{
    db.execScript(QStringLiteral(
        "CREATE TABLE Pliki_KSeF (\n"
        "  \"ID_Pliku\" INTEGER PRIMARY KEY AUTOINCREMENT,\n"
        "  \"ID_Faktury\" INTEGER NOT NULL,\n"
        "  \"Wyeksportowano\" TEXT NOT NULL,\n"
        "  \"SHA256\" TEXT NOT NULL CONSTRAINT \"skrot_SHA256\" CHECK (length(\"SHA256\") = 64),\n"
        "  \"Plik\" BLOB NOT NULL,\n"
        "  \"Link_KoduI\" TEXT NOT NULL,\n"
        "  \"Link_KoduII\" TEXT,\n"
        "  \"Offline\" INTEGER NOT NULL DEFAULT 0 CONSTRAINT \"zakres_Offline\" CHECK (\"Offline\" IN (0, 1))\n"
        ") STRICT;\n"
        "CREATE INDEX Pliki_KSeF_ID_Faktury ON Pliki_KSeF (ID_Faktury, ID_Pliku);\n"
        "CREATE TRIGGER Pliki_KSeF_faktury AFTER DELETE ON Faktury BEGIN\n"
        "  DELETE FROM Pliki_KSeF WHERE ID_Faktury = old.ID_Faktury;\n"
        "END"));
}

// Version 10: drafts. Each editor's invoice is a row of Szkice_Faktur (its saved invoice
// when it holds that invoice's changes, its kind, the run of the program that made it, and
// when) whose lines are kept under the draft's key, -ID_Szkicu. The lines the first schema
// shared under the key 0 become one draft of unknown kind that no run holds, so the next
// new invoice offers them back once; the held changes of saved invoices, kept before under
// -ID_Faktury, are dropped (the invoices stay as they were saved).
void toVersion10(Database &db)
{
    db.execScript(QStringLiteral(
        "CREATE TABLE Szkice_Faktur (\n"
        "  \"ID_Szkicu\" INTEGER PRIMARY KEY AUTOINCREMENT,\n"
        "  \"ID_Faktury\" INTEGER,\n"
        "  \"Rodzaj_faktury\" TEXT,\n"
        "  \"Sesja\" TEXT NOT NULL,\n"
        "  \"Zalozono\" TEXT NOT NULL\n"
        ") STRICT;\n"
        "CREATE INDEX Szkice_Faktur_ID_Faktury ON Szkice_Faktur (ID_Faktury);\n"
        "DELETE FROM Faktury_Detale WHERE ID_Faktury < 0;\n"
        "INSERT INTO Szkice_Faktur (ID_Faktury, Rodzaj_faktury, Sesja, Zalozono) SELECT NULL, NULL, '', '' "
        "WHERE EXISTS (SELECT 1 FROM Faktury_Detale WHERE ID_Faktury = 0);\n"
        "UPDATE Faktury_Detale SET ID_Faktury = -(SELECT max(ID_Szkicu) FROM Szkice_Faktur) "
        "WHERE ID_Faktury = 0"));
}

// Version 11: the invoice model of rate codes, decimal quantities and gross-priced
// invoices. A line's rate (Faktury_Detale.VAT), an item's (Towary.Stawka_VAT) and the
// settings' list (Stawki) become codes: a whole percent keeps its number ("23"), 0 becomes
// "0 KR" (0 % at home, the only zero rate the program had), and so do the stored per-rate
// figures' rows; their figures stay as they are. The quantity column takes decimals and may
// be empty; stored quantities keep their value. Every invoice is computed from net, as it
// was; the company's default rate is 23 where its list has it (else its highest rate).
void toVersion11(Database &db)
{
    const QList<Tabela> v11 = tables(11);
    const QString kod = QStringLiteral("CASE WHEN %1 IS NULL THEN NULL WHEN CAST(%1 AS INTEGER) = 0 "
                                       "THEN '0 KR' ELSE CAST(CAST(%1 AS INTEGER) AS TEXT) END");
    db.execScript(QStringLiteral("DROP VIEW Stan_Magazynu; DROP VIEW Zestawienie_Faktur"));
    rebuild(db, tableOf(v11, QStringLiteral("Faktury_Detale")), 11,
            QStringLiteral("SELECT ID_Detalu, ID_Faktury, Towar, Jednostka_miary, Cena_jednostkowa, Ilosc, "
                           "Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, %1, PKWiU FROM Faktury_Detale "
                           "ORDER BY ID_Detalu")
                .arg(kod.arg(QStringLiteral("VAT"))));
    rebuild(db, tableOf(v11, QStringLiteral("Towary")), 11,
            QStringLiteral("SELECT ID_Towaru, Nazwa, Rodzaj, Jednostka, %1, Netto, Brutto, VAT, PKWiU "
                           "FROM Towary ORDER BY ID_Towaru")
                .arg(kod.arg(QStringLiteral("Stawka_VAT"))));
    rebuild(db, tableOf(v11, QStringLiteral("Stawki")), 11,
            QStringLiteral("SELECT %1 FROM Stawki ORDER BY rowid").arg(kod.arg(QStringLiteral("Stawka"))));
    db.execScript(QStringLiteral("UPDATE Faktury_Stawki SET Stawka = '0 KR' WHERE Stawka = '0'"));
    for (const QString &tabela : {QStringLiteral("Faktury"), QStringLiteral("Firma"), QStringLiteral("Ewidencja_Vat")})
        for (const QString &kolumna : columnsOfVersion11(tabela))
            db.execScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(tabela, kolumna));
    db.execScript(QStringLiteral(
        "UPDATE Firma SET Stawka_domyslna = coalesce((SELECT Stawka FROM Stawki WHERE Stawka = '23'), "
        "(SELECT Stawka FROM Stawki ORDER BY CAST(Stawka AS INTEGER) DESC LIMIT 1))"));
    for (const QString &view : views(11))
        db.execScript(view);
}

// A text column's limit raised in place: only the CHECK of its length changes, which no
// stored value can break, so the table's text in the schema is rewritten (the way SQLite
// documents for loosening a constraint) and no row is copied, however many there are.
// The column's constraint keeps its name pattern, so a refusal still names the new limit.
void poszerz(Database &db, const QString &tabela, const QList<std::pair<QString, int>> &kolumny)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"));
    q.bind(tabela);
    q.open();
    if (q.isEmpty())
        throw DbError(QStringLiteral("Brak tabeli %1 w schemacie.").arg(tabela), 0);
    QString sql = Field::text(q.value(0, 0));
    q.close();
    for (const auto &[kolumna, limit] : kolumny) {
        const QRegularExpression stary(QStringLiteral("CONSTRAINT \"dlugosc_%1_\\d+\" CHECK \\(length\\(\"%1\"\\) <= \\d+\\)")
                                           .arg(QRegularExpression::escape(kolumna)));
        const QString nowy = QStringLiteral("CONSTRAINT \"dlugosc_%1_%2\" CHECK (length(\"%1\") <= %2)").arg(kolumna).arg(limit);
        if (!sql.contains(stary))
            throw DbError(QStringLiteral("Kolumna %1 tabeli %2 nie ma ograniczenia długości, które można "
                                         "poszerzyć.")
                              .arg(kolumna, tabela),
                          0);
        sql.replace(stary, nowy);
    }
    q.setSql(QStringLiteral("PRAGMA schema_version"));
    q.open();
    const qint64 wersja = Field(QString(), q.value(0, 0)).asInteger();
    q.close();
    db.execScript(QStringLiteral("PRAGMA writable_schema = ON"));
    try {
        Query u(&db);
        u.setSql(QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE type = 'table' AND name = ?"));
        u.bind(sql);
        u.bind(tabela);
        u.exec();
        db.execScript(QStringLiteral("PRAGMA schema_version = %1").arg(wersja + 1));
    } catch (...) {
        db.execScript(QStringLiteral("PRAGMA writable_schema = OFF"));
        throw;
    }
    db.execScript(QStringLiteral("PRAGMA writable_schema = OFF"));
}

// A yes/no column of a later version: 0 in every stored row.
QString flaga(const QString &name)
{
    return QStringLiteral("%1 INTEGER NOT NULL DEFAULT 0 CONSTRAINT \"zakres_%2\" CHECK (%1 IN (0, 1))")
        .arg(quoted(name), name);
}

// Version 12: the FA(3) facts of an invoice. Texts take the lengths FA(3) gives them: the number of an
// invoice received from another program up to 256 characters (and so the book's and the
// register's number), the payment text, place of issue, addresses, bank account, the buyer's
// identifier (a foreign VAT number), line names, units and PKWiU. New columns: the day it
// was paid and the FA(3) payment form (1 cash … 7 mobile), split payment (P_18A), cash
// accounting (P_16, also the company's setting), self-billing (P_17), the billing period
// (OkresFa) in place of a sale date, a buyer marked as having no identifier (a private
// person), the warning an import gave where the file's sums do not add up, the partial
// payments (ZaplataCzesciowa); a line's
// discount (P_10), its own delivery date (P_6A), its GTU code and the annex-15 marker, which
// goods carry too; and the FA(3) files received, kept whole with their invoices. Every
// stored row keeps its values; the new columns are empty or 0.
void toVersion12(Database &db)
{
    const auto str = [](const char *nazwa, int limit) { return std::pair<QString, int>(QLatin1String(nazwa), limit); };
    poszerz(db, QStringLiteral("Faktury"),
            {str("Numer_faktury", 256), str("Sposob_zaplaty", 256), str("Miejsce_wystawienia", 256),
             str("Sprz_Miasto", 512), str("Sprz_Ulica", 512), str("Sprz_NIP", 50), str("Sprz_Bank", 300),
             str("Kup_Miasto", 512), str("Kup_Ulica", 512), str("Kup_NIP", 50)});
    poszerz(db, QStringLiteral("Faktury_Detale"), {str("Towar", 512), str("Jednostka_miary", 50), str("PKWiU", 50)});
    poszerz(db, QStringLiteral("Ksiega_podatkowa"), {str("Numer", 256)});
    poszerz(db, QStringLiteral("Ewidencja_Vat"), {str("Numer_faktury", 256)});
    const QStringList faktury = {date(QStringLiteral("Data_zaplaty")),
                                 QStringLiteral("\"Forma_platnosci\" INTEGER CONSTRAINT \"zakres_Forma_platnosci\" "
                                                "CHECK (\"Forma_platnosci\" IS NULL OR \"Forma_platnosci\" BETWEEN 1 AND 7)"),
                                 flaga(QStringLiteral("MPP")),
                                 flaga(QStringLiteral("Metoda_kasowa")),
                                 flaga(QStringLiteral("Samofakturowanie")),
                                 date(QStringLiteral("Okres_od")),
                                 date(QStringLiteral("Okres_do")),
                                 flaga(QStringLiteral("Nabywca_bez_ID")),
                                 memo(QStringLiteral("Niezgodnosci")),
                                 memo(QStringLiteral("Zaplaty_czesciowe"))};
    for (const QString &k : faktury)
        db.execScript(QStringLiteral("ALTER TABLE Faktury ADD COLUMN %1").arg(k));
    for (const QString &k : {real(QStringLiteral("Rabat")), date(QStringLiteral("Data_dostawy")),
                             text(QStringLiteral("GTU"), 6), flaga(QStringLiteral("Zalacznik_15"))})
        db.execScript(QStringLiteral("ALTER TABLE Faktury_Detale ADD COLUMN %1").arg(k));
    for (const QString &k : {text(QStringLiteral("GTU"), 6), flaga(QStringLiteral("Zalacznik_15"))})
        db.execScript(QStringLiteral("ALTER TABLE Towary ADD COLUMN %1").arg(k));
    db.execScript(QStringLiteral("ALTER TABLE Firma ADD COLUMN %1").arg(flaga(QStringLiteral("Metoda_kasowa"))));
    // A received FA(3) file, byte for byte, with the invoice it made; it goes with its invoice.
    db.execScript(QStringLiteral(
        "CREATE TABLE Pliki_otrzymane (\n"
        "  \"ID_Pliku\" INTEGER PRIMARY KEY AUTOINCREMENT,\n"
        "  \"ID_Faktury\" INTEGER NOT NULL,\n"
        "  \"Zaimportowano\" TEXT NOT NULL,\n"
        "  \"SHA256\" TEXT NOT NULL CONSTRAINT \"skrot_SHA256\" CHECK (length(\"SHA256\") = 64),\n"
        "  \"Plik\" BLOB NOT NULL\n"
        ") STRICT;\n"
        "CREATE INDEX Pliki_otrzymane_ID_Faktury ON Pliki_otrzymane (ID_Faktury);\n"
        "CREATE TRIGGER Pliki_otrzymane_faktury AFTER DELETE ON Faktury BEGIN\n"
        "  DELETE FROM Pliki_otrzymane WHERE ID_Faktury = old.ID_Faktury;\n"
        "END"));
}

// Version 13: a purchase invoice's receipt date (Data_wplywu, the day it reached the
// business, which the month of its deduction follows), the issue date for the invoices
// stored before; and the JPK_V7M files as they were written, one row each, with the month,
// the purpose (1 the first file of the month, 2 a correction of it), the time, the SHA-256
// of the bytes, the surplus carried to the next month (the declaration's P_62, whole
// złote, which the next month's P_39 takes) and the bytes themselves.
void toVersion13(Database &db)
{
    db.execScript(QStringLiteral(
        "ALTER TABLE Faktury ADD COLUMN \"Data_wplywu\" TEXT CONSTRAINT \"data_Data_wplywu\" CHECK "
        "(\"Data_wplywu\" IS NULL OR date(\"Data_wplywu\", '+0 days') IS \"Data_wplywu\");\n"
        "UPDATE Faktury SET Data_wplywu = Data_wystawienia WHERE Rodzaj_faktury <> 'FS';\n"
        "CREATE TABLE Pliki_JPK_V7M (\n"
        "  \"ID_Pliku\" INTEGER PRIMARY KEY AUTOINCREMENT,\n"
        "  \"Okres\" TEXT NOT NULL CONSTRAINT \"okres_Okres\" CHECK (\"Okres\" GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]'),\n"
        "  \"Cel\" INTEGER NOT NULL CONSTRAINT \"zakres_Cel\" CHECK (\"Cel\" IN (1, 2)),\n"
        "  \"Zapisano\" TEXT NOT NULL,\n"
        "  \"SHA256\" TEXT NOT NULL CONSTRAINT \"skrot_SHA256\" CHECK (length(\"SHA256\") = 64),\n"
        "  \"Do_przeniesienia\" INTEGER NOT NULL DEFAULT 0,\n"
        "  \"Plik\" BLOB NOT NULL\n"
        ") STRICT;\n"
        "CREATE INDEX Pliki_JPK_V7M_Okres ON Pliki_JPK_V7M (Okres, ID_Pliku)"));
}

// The columns of an invoice line as version 12 gives them (its figures, rate code,
// discount, delivery date, GTU, annex 15), for the tables of lines besides Faktury_Detale.
QStringList kolumnyWiersza()
{
    return {key(QStringLiteral("ID_Detalu")), reference(QStringLiteral("ID_Faktury")), text(QStringLiteral("Towar"), 512),
            text(QStringLiteral("Jednostka_miary"), 50), real(QStringLiteral("Cena_jednostkowa")),
            real(QStringLiteral("Ilosc")), real(QStringLiteral("Wartosc_Netto")), real(QStringLiteral("Wartosc_VAT")),
            real(QStringLiteral("Wartosc_Brutto")), text(QStringLiteral("VAT"), 10), text(QStringLiteral("PKWiU"), 50),
            real(QStringLiteral("Rabat")), date(QStringLiteral("Data_dostawy")), text(QStringLiteral("GTU"), 6),
            flaga(QStringLiteral("Zalacznik_15"))};
}

// Version 14: the kinds of invoices besides the plain one, as FA(3) names them, and what
// ties them to others.
// - Faktury.Typ_faktury: "VAT" (every stored invoice), "KOR" a correction, "ZAL" an
//   advance invoice, "ROZ" the final invoice settling advances, "UPR" a simplified one,
//   "KOR_ZAL" and "KOR_ROZ" their corrections. (Rodzaj_faktury stays sale "FS" / purchase.)
// - A correction's reason (PrzyczynaKorekty), the month its figures count in the registers
//   (Typ_korekty: 1 that of the corrected invoice, 2 the correction's own, 3 another
//   date), the period of a discount given for several supplies (OkresFaKorygowanej), the
//   right number where the wrong one is what is corrected (NrFaKorygowany), and for a
//   correction of an advance the amount paid before it (P_15ZK).
// - An advance invoice's order value (WartoscZamowienia).
// - Faktury_korygowane: the invoices a correction corrects (DaneFaKorygowanej), each by
//   number, issue date and KSeF number (empty: issued outside KSeF), and by key when the
//   corrected invoice is in the program. A correction of a correction names the last one.
// - Faktury_zaliczkowe: the advance invoices a final invoice settles (FakturaZaliczkowa),
//   by number (issued outside KSeF) or KSeF number, by key when in the program, and the
//   gross amount deducted where known.
// - Faktury_Detale_Przed: a correction's lines as they stood before it (StanPrzed); the
//   invoice's own lines (Faktury_Detale) are those after it, and its per-rate figures
//   (Faktury_Stawki) are the differences.
// - Zamowienia_Detale: the ordered goods or services of an advance invoice
//   (ZamowienieWiersz; Stan_przed for a correction's lines before it). An advance invoice
//   has no lines of its own: its per-rate figures are those of the amount received.
// - Firma: the corrections' number pattern and counter, a series of their own.
// Every stored row keeps its values; a stored invoice is a plain one.
void toVersion14(Database &db)
{
    g_version = 14;
    const QStringList faktury = {
        QStringLiteral("\"Typ_faktury\" TEXT NOT NULL DEFAULT 'VAT' CONSTRAINT \"zakres_Typ_faktury\" CHECK "
                       "(\"Typ_faktury\" IN ('VAT', 'KOR', 'ZAL', 'ROZ', 'UPR', 'KOR_ZAL', 'KOR_ROZ'))"),
        memo(QStringLiteral("Przyczyna_korekty")),
        QStringLiteral("\"Typ_korekty\" INTEGER CONSTRAINT \"zakres_Typ_korekty\" CHECK "
                       "(\"Typ_korekty\" IS NULL OR \"Typ_korekty\" IN (1, 2, 3))"),
        memo(QStringLiteral("Okres_korygowanej")),
        text(QStringLiteral("Nr_korygowany"), 256),
        real(QStringLiteral("Kwota_przed_korekta")),
        real(QStringLiteral("Wartosc_zamowienia"))};
    for (const QString &k : faktury)
        db.execScript(QStringLiteral("ALTER TABLE Faktury ADD COLUMN %1").arg(k));
    db.execScript(QStringLiteral("ALTER TABLE Firma ADD COLUMN %1").arg(text(QStringLiteral("Format_Numeru_Korekty"), 50)));
    db.execScript(QStringLiteral("ALTER TABLE Firma ADD COLUMN %1").arg(int32(QStringLiteral("Ostatni_Numer_Korekty"))));
    db.execScript(QStringLiteral("UPDATE Firma SET Format_Numeru_Korekty = 'KOR/[NNN]/[MM]/[RRRR]', "
                                 "Ostatni_Numer_Korekty = 0"));
    db.execScript(table(QStringLiteral("Faktury_korygowane"),
                        {key(QStringLiteral("ID")), QStringLiteral("\"ID_Faktury\" INTEGER NOT NULL"),
                         reference(QStringLiteral("ID_korygowanej")),
                         text(QStringLiteral("Numer"), 256) + QStringLiteral(" NOT NULL"),
                         date(QStringLiteral("Data_wystawienia")) + QStringLiteral(" NOT NULL"),
                         text(QStringLiteral("Numer_KSeF"), 64)}));
    db.execScript(table(QStringLiteral("Faktury_zaliczkowe"),
                        {key(QStringLiteral("ID")), QStringLiteral("\"ID_Faktury\" INTEGER NOT NULL"),
                         reference(QStringLiteral("ID_zaliczkowej")), text(QStringLiteral("Numer"), 256),
                         text(QStringLiteral("Numer_KSeF"), 64), real(QStringLiteral("Kwota")),
                         QStringLiteral("CONSTRAINT \"wskazanie_zaliczkowej\" CHECK (\"Numer\" IS NOT NULL OR "
                                        "\"Numer_KSeF\" IS NOT NULL)")}));
    db.execScript(table(QStringLiteral("Faktury_Detale_Przed"), kolumnyWiersza()));
    db.execScript(table(QStringLiteral("Zamowienia_Detale"), kolumnyWiersza() << flaga(QStringLiteral("Stan_przed"))));
    db.execScript(QStringLiteral(
        "CREATE INDEX Faktury_korygowane_ID_Faktury ON Faktury_korygowane (ID_Faktury);\n"
        "CREATE INDEX Faktury_korygowane_ID_korygowanej ON Faktury_korygowane (ID_korygowanej);\n"
        "CREATE INDEX Faktury_zaliczkowe_ID_Faktury ON Faktury_zaliczkowe (ID_Faktury);\n"
        "CREATE INDEX Faktury_zaliczkowe_ID_zaliczkowej ON Faktury_zaliczkowe (ID_zaliczkowej);\n"
        "CREATE INDEX Faktury_Detale_Przed_ID_Faktury ON Faktury_Detale_Przed (ID_Faktury);\n"
        "CREATE INDEX Zamowienia_Detale_ID_Faktury ON Zamowienia_Detale (ID_Faktury);\n"
        "CREATE INDEX Faktury_Typ_faktury ON Faktury (Typ_faktury) WHERE Typ_faktury <> 'VAT';\n"
        // What belongs to an invoice goes with it.
        "CREATE TRIGGER Faktury_powiazane AFTER DELETE ON Faktury BEGIN\n"
        "  DELETE FROM Faktury_korygowane WHERE ID_Faktury = old.ID_Faktury;\n"
        "  DELETE FROM Faktury_zaliczkowe WHERE ID_Faktury = old.ID_Faktury;\n"
        "  DELETE FROM Faktury_Detale_Przed WHERE ID_Faktury = old.ID_Faktury;\n"
        "  DELETE FROM Zamowienia_Detale WHERE ID_Faktury = old.ID_Faktury;\n"
        "  UPDATE Faktury_korygowane SET ID_korygowanej = NULL WHERE ID_korygowanej = old.ID_Faktury;\n"
        "  UPDATE Faktury_zaliczkowe SET ID_zaliczkowej = NULL WHERE ID_zaliczkowej = old.ID_Faktury;\n"
        "END"));
}

// Version 15: the header of a draft (Szkice_Faktur.Naglowek): the editor's fields of a new
// invoice as the editor last kept them, a JSON object of texts, so a draft left by a crash
// comes back with its seller, buyer, dates and payment as well as its lines.
void toVersion15(Database &db)
{
    db.execScript(QStringLiteral("ALTER TABLE Szkice_Faktur ADD COLUMN \"Naglowek\" TEXT"));
}

// Version 16: parties abroad. A contractor has a country (ISO 3166 alpha-2, PL until said
// otherwise) and the kind of its identifier: NIP (a Polish tax number), UE (a VAT number of
// an EU member state with its prefix), INNY (another tax identifier), BRAK (none: a private
// person); each side of an invoice has its own copy of both. Stored rows: a number that
// begins with the prefix of another member state ("DE 123456789", which the FA(3) export
// already wrote as an EU VAT number) is UE with that state's country (EL is Greece, XI
// Northern Ireland); any other number NIP in Poland; a contractor or a purchase's seller
// without a number BRAK, and a buyer BRAK exactly when the invoice says it has no identifier
// (Nabywca_bez_ID); a buyer without a number and without that mark stays NIP, so the FA(3)
// export keeps asking for the number. A contractor's postal code takes up to 10 characters.
QString kraj(const QString &name)
{
    return QStringLiteral("%1 TEXT NOT NULL DEFAULT 'PL' CONSTRAINT \"kraj_%2\" CHECK (%1 GLOB '[A-Z][A-Z]')")
        .arg(quoted(name), name);
}
QString rodzajIdentyfikatora(const QString &name)
{
    return QStringLiteral("%1 TEXT NOT NULL DEFAULT 'NIP' CONSTRAINT \"rodzaj_%2\" CHECK (%1 IN ('NIP', 'UE', "
                          "'INNY', 'BRAK'))")
        .arg(quoted(name), name);
}
// The prefix of an EU VAT number of another member state in a stored number, empty when
// it has none.
QString prefiksUE(const QString &kolumna)
{
    return QStringLiteral("CASE WHEN length(replace(replace(replace(upper(%1), ' ', ''), '-', ''), '.', '')) > 2 AND "
                          "substr(upper(trim(%1)), 1, 2) IN ('AT', 'BE', 'BG', 'CY', 'CZ', 'DE', 'DK', 'EE', 'EL', "
                          "'ES', 'FI', 'FR', 'HR', 'HU', 'IE', 'IT', 'LT', 'LU', 'LV', 'MT', 'NL', 'PT', 'RO', "
                          "'SE', 'SI', 'SK', 'XI') THEN substr(upper(trim(%1)), 1, 2) ELSE '' END")
        .arg(kolumna);
}
QString krajZPrefiksu(const QString &kolumna)
{
    return QStringLiteral("CASE %1 WHEN '' THEN 'PL' WHEN 'EL' THEN 'GR' WHEN 'XI' THEN 'GB' ELSE %1 END")
        .arg(prefiksUE(kolumna));
}
void toVersion16(Database &db)
{
    // A postal code abroad may be longer than a Polish one ("1234 AB", "SW1A 1AA").
    poszerz(db, QStringLiteral("Kontraheci"), {{QStringLiteral("Kod"), 10}});
    for (const QString &k : {kraj(QStringLiteral("Kraj")), rodzajIdentyfikatora(QStringLiteral("Rodzaj_identyfikatora"))})
        db.execScript(QStringLiteral("ALTER TABLE Kontraheci ADD COLUMN %1").arg(k));
    for (const QString &k : {kraj(QStringLiteral("Kup_Kraj")), rodzajIdentyfikatora(QStringLiteral("Kup_Rodzaj_identyfikatora")),
                             kraj(QStringLiteral("Sprz_Kraj")),
                             rodzajIdentyfikatora(QStringLiteral("Sprz_Rodzaj_identyfikatora"))})
        db.execScript(QStringLiteral("ALTER TABLE Faktury ADD COLUMN %1").arg(k));
    const QString rodzaj = QStringLiteral("CASE WHEN trim(coalesce(%1, '')) = '' THEN %2 WHEN %3 <> '' THEN 'UE' "
                                          "ELSE 'NIP' END");
    db.execScript(QStringLiteral("UPDATE Kontraheci SET Kraj = %1, Rodzaj_identyfikatora = %2")
                      .arg(krajZPrefiksu(QStringLiteral("NIP")),
                           rodzaj.arg(QStringLiteral("NIP"), QStringLiteral("'BRAK'"), prefiksUE(QStringLiteral("NIP")))));
    db.execScript(
        QStringLiteral("UPDATE Faktury SET Kup_Kraj = %1, Kup_Rodzaj_identyfikatora = CASE WHEN Nabywca_bez_ID = 1 "
                       "THEN 'BRAK' ELSE %2 END, Sprz_Kraj = %3, Sprz_Rodzaj_identyfikatora = %4")
            .arg(krajZPrefiksu(QStringLiteral("Kup_NIP")),
                 rodzaj.arg(QStringLiteral("Kup_NIP"), QStringLiteral("'NIP'"), prefiksUE(QStringLiteral("Kup_NIP"))),
                 krajZPrefiksu(QStringLiteral("Sprz_NIP")),
                 rodzaj.arg(QStringLiteral("Sprz_NIP"),
                            QStringLiteral("CASE Rodzaj_faktury WHEN 'FS' THEN 'NIP' ELSE 'BRAK' END"),
                            prefiksUE(QStringLiteral("Sprz_NIP")))));
}

// Version 17: invoices in a foreign currency. An invoice's currency (ISO 4217; none: złote),
// its exchange rate as the exact decimal text it was typed or read as ("4.2512", so no
// binary rounding reaches a figure), the NBP table's number and date; each rate's net and
// VAT in złote (Netto_PLN, VAT_PLN; none for an invoice in złote); and a book entry's
// currency, its amount in that currency and the rate it was converted at. Stored rows keep
// their values; the new columns are empty.
void toVersion17(Database &db)
{
    const QString kurs = QStringLiteral("\"Kurs\" TEXT CONSTRAINT \"kurs_Kurs\" CHECK (\"Kurs\" IS NULL OR "
                                        "(\"Kurs\" GLOB '[0-9]*' AND \"Kurs\" NOT GLOB '*[^0-9.]*' AND length(\"Kurs\") <= 24))");
    const QString data = QStringLiteral("\"Data_kursu\" TEXT CONSTRAINT \"data_Data_kursu\" CHECK "
                                        "(\"Data_kursu\" IS NULL OR date(\"Data_kursu\", '+0 days') IS \"Data_kursu\")");
    for (const QString &k : {text(QStringLiteral("Waluta"), 3), kurs, text(QStringLiteral("Tabela_kursu"), 30), data})
        db.execScript(QStringLiteral("ALTER TABLE Faktury ADD COLUMN %1").arg(k));
    for (const QString &k : {real(QStringLiteral("Netto_PLN")), real(QStringLiteral("VAT_PLN"))})
        db.execScript(QStringLiteral("ALTER TABLE Faktury_Stawki ADD COLUMN %1").arg(k));
    for (const QString &k : {text(QStringLiteral("Waluta"), 3), real(QStringLiteral("Kwota_waluty")), kurs,
                             text(QStringLiteral("Tabela_kursu"), 30), data})
        db.execScript(QStringLiteral("ALTER TABLE Ksiega_podatkowa ADD COLUMN %1").arg(k));
}

// Version 18: the invoice search's own index. Faktury_Teksty holds each invoice's number,
// seller, buyer and KSeF number folded as the search compares them (tekst_szukania), and
// Faktury_Szukaj, an FTS5 index of their trigrams over it, finds the invoices that hold
// every trigram of a text. Triggers keep both in step with every write of Faktury (a step
// that rebuilds Faktury later must create them again); the invoices already stored are
// indexed here.
void toVersion18(Database &db)
{
    const QString tekst = QStringLiteral("tekst_szukania(NEW.Numer_faktury), tekst_szukania(NEW.Sprz_Nazwa), "
                                         "tekst_szukania(NEW.Kup_Nazwa), tekst_szukania(NEW.Numer_KSeF)");
    db.execScript(QStringLiteral(
        "CREATE TABLE Faktury_Teksty (ID_Faktury INTEGER PRIMARY KEY, Numer TEXT, Sprzedajacy TEXT, "
        "Kupujacy TEXT, Numer_KSeF TEXT);\n"
        "CREATE VIRTUAL TABLE Faktury_Szukaj USING fts5(Numer, Sprzedajacy, Kupujacy, Numer_KSeF, "
        "content='Faktury_Teksty', content_rowid='ID_Faktury', tokenize='trigram case_sensitive 1', "
        "detail='column', columnsize=0);\n"
        // The invoices stored so far, indexed in one build.
        "INSERT INTO Faktury_Teksty SELECT ID_Faktury, tekst_szukania(Numer_faktury), tekst_szukania(Sprz_Nazwa), "
        "tekst_szukania(Kup_Nazwa), tekst_szukania(Numer_KSeF) FROM Faktury;\n"
        "INSERT INTO Faktury_Szukaj (Faktury_Szukaj) VALUES ('rebuild');\n"
        "CREATE TRIGGER Faktury_Szukaj_dodaj AFTER INSERT ON Faktury_Teksty BEGIN\n"
        "  INSERT INTO Faktury_Szukaj (rowid, Numer, Sprzedajacy, Kupujacy, Numer_KSeF)\n"
        "    VALUES (NEW.ID_Faktury, NEW.Numer, NEW.Sprzedajacy, NEW.Kupujacy, NEW.Numer_KSeF);\n"
        "END;\n"
        "CREATE TRIGGER Faktury_Szukaj_usun AFTER DELETE ON Faktury_Teksty BEGIN\n"
        "  INSERT INTO Faktury_Szukaj (Faktury_Szukaj, rowid, Numer, Sprzedajacy, Kupujacy, Numer_KSeF)\n"
        "    VALUES ('delete', OLD.ID_Faktury, OLD.Numer, OLD.Sprzedajacy, OLD.Kupujacy, OLD.Numer_KSeF);\n"
        "END;\n"
        "CREATE TRIGGER Faktury_Szukaj_zmien AFTER UPDATE ON Faktury_Teksty BEGIN\n"
        "  INSERT INTO Faktury_Szukaj (Faktury_Szukaj, rowid, Numer, Sprzedajacy, Kupujacy, Numer_KSeF)\n"
        "    VALUES ('delete', OLD.ID_Faktury, OLD.Numer, OLD.Sprzedajacy, OLD.Kupujacy, OLD.Numer_KSeF);\n"
        "  INSERT INTO Faktury_Szukaj (rowid, Numer, Sprzedajacy, Kupujacy, Numer_KSeF)\n"
        "    VALUES (NEW.ID_Faktury, NEW.Numer, NEW.Sprzedajacy, NEW.Kupujacy, NEW.Numer_KSeF);\n"
        "END;\n"
        "CREATE TRIGGER Faktury_Teksty_dodaj AFTER INSERT ON Faktury BEGIN\n"
        "  DELETE FROM Faktury_Teksty WHERE ID_Faktury = NEW.ID_Faktury;\n"
        "  INSERT INTO Faktury_Teksty VALUES (NEW.ID_Faktury, %1);\n"
        "END;\n"
        "CREATE TRIGGER Faktury_Teksty_zmien AFTER UPDATE OF ID_Faktury, Numer_faktury, Sprz_Nazwa, Kup_Nazwa, "
        "Numer_KSeF ON Faktury BEGIN\n"
        "  DELETE FROM Faktury_Teksty WHERE ID_Faktury IN (OLD.ID_Faktury, NEW.ID_Faktury);\n"
        "  INSERT INTO Faktury_Teksty VALUES (NEW.ID_Faktury, %1);\n"
        "END;\n"
        "CREATE TRIGGER Faktury_Teksty_usun AFTER DELETE ON Faktury BEGIN\n"
        "  DELETE FROM Faktury_Teksty WHERE ID_Faktury = OLD.ID_Faktury;\n"
        "END")
                      .arg(tekst));
}

// Migration steps: the step at index i takes a file from version i + 1 to i + 2.
using Step = void (*)(Database &);
const QList<Step> &steps()
{
    static const QList<Step> list = {&toVersion2, &toVersion3, &toVersion4, &toVersion5, &toVersion6,
                                     &toVersion7, &toVersion8, &toVersion9, &toVersion10,
                                     &toVersion11, &toVersion12, &toVersion13, &toVersion14, &toVersion15,
                                     &toVersion16, &toVersion17, &toVersion18};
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
    if (db.server())
        return SchemaPg::version(db);
    const int v = storedVersion(db);
    return v == 0 ? 1 : v;
}

bool needsUpgrade(Database &db)
{
    return (db.server() ? SchemaPg::version(db) : storedVersion(db)) < currentVersion();
}

void upgrade(Database &db)
{
    if (db.server()) {
        SchemaPg::upgrade(db);
        return;
    }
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
    if (db.server()) {
        SchemaPg::create(db, version);
        return;
    }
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
    if (db.server())
        return SchemaPg::isPresent(db);
    Query q(&db);
    q.setSql(QStringLiteral("SELECT count(*) AS n FROM sqlite_master WHERE type = 'table' AND "
                            "name IN ('Firma', 'Faktury', 'Faktury_Detale', 'Towary')"));
    q.open();
    return q.field(QStringLiteral("n")).asInteger() == 4;
}

bool isEmpty(Database &db)
{
    if (db.server())
        return SchemaPg::isEmpty(db);
    Query q(&db);
    q.setSql(QStringLiteral("SELECT count(*) AS n FROM sqlite_master"));
    q.open();
    return q.field(QStringLiteral("n")).asInteger() == 0;
}

} // namespace Schema
