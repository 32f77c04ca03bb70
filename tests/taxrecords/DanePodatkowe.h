// Rows for the tax records' tests: invoice headers with their lines and book entries,
// written straight into the program's database.
#pragma once

#include "RachunekFaktury.h"
#include "SumyFaktury.h"
#include "Database.h"
#include "Query.h"

#include <QDate>
#include <QString>

#include <cmath>

namespace DanePodatkowe {

// Only the number and the sale date have no default; the rest describe a sales invoice counted in
// the VAT register, so `{number, date, "FZ"}` makes a purchase.
struct NowaFaktura
{
    QString numer;
    QDate sprzedaz;
    QString rodzaj = QStringLiteral("FS");
    QString w_ewidencji = QStringLiteral("Tak");
    QString rodzaj_kosztu = QStringLiteral("Sprzedaż towarów i usług");
    QString kupujacy = QStringLiteral("Kawiarnia Pod Lipą s.c.");
    QString sprzedajacy = QStringLiteral("Hurtownia \"Ziarno\" Anna Nowak");
    QString miejsce = QStringLiteral("Warszawa");
    QString sprz_nip = QStringLiteral("526-000-12-46");
};

inline qint64 faktura(Database &db, const NowaFaktura &f)
{
    Query q(&db);
    // The seller's city and street, the buyer's city, street and NIP, the payment method and
    // "paid" are fixed in the statement.
    q.setSql(QStringLiteral(
        "INSERT INTO Faktury (Numer_faktury, Data_wystawienia, Data_sprzedazy, Termin_zaplaty, "
        "Sposob_zaplaty, Miejsce_wystawienia, Sprz_Nazwa, Sprz_Miasto, Sprz_Ulica, Sprz_NIP, "
        "Kup_Nazwa, Kup_Miasto, Kup_Ulica, Kup_NIP, Rodzaj_faktury, Zaplacono, Rodzaj_kosztu, "
        "W_ewidencji_VAT) VALUES (?, ?, ?, ?, 'gotówka', ?, ?, '00-950 Warszawa', 'Marszałkowska 1', "
        "?, ?, '31-001 Kraków', 'Floriańska 3', '676-101-37-17', ?, 'Tak', ?, ?)"));
    // The issue date is the day after the sale and the payment term is the sale date: a sale on
    // 2024-02-03 is issued on 2024-02-04. The eleven binds follow the placeholders in order.
    q.bind(f.numer).bind(f.sprzedaz.addDays(1)).bind(f.sprzedaz).bind(f.sprzedaz).bind(f.miejsce);
    q.bind(f.sprzedajacy).bind(f.sprz_nip).bind(f.kupujacy).bind(f.rodzaj).bind(f.rodzaj_kosztu).bind(f.w_ewidencji);
    q.exec();
    return q.lastInsertId();
}

// Stores the three amounts exactly as given, quantity 1, without checking that they agree, so a
// test can store values such as 1/3.
inline void pozycja(Database &db, qint64 faktura, int stawka, double netto, double vat, double brutto)
{
    Query q(&db);
    q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Ilosc, VAT, Wartosc_Netto, "
                            "Wartosc_VAT, Wartosc_Brutto) VALUES (?, 'Towar', 1, ?, ?, ?, ?)"));
    q.bind(faktura).bind(stawka).bind(netto).bind(vat).bind(brutto);
    q.exec();
    // The invoice keeps its figures, as a save stores them.
    SumyFaktury::zapisz(db, faktura, SumyFaktury::zPozycji(db, faktura));
}

// A line of a net value at a rate, its own tax and gross as the goods picker writes them.
inline void pozycja(Database &db, qint64 faktura, int stawka, double netto)
{
    // Net, tax and gross come from RachunekFaktury::linia on the net turned into a Kwota, then
    // back into doubles for the other overload.
    const RachunekFaktury::WartosciLinii w = RachunekFaktury::linia(Kwota::zDouble(netto), stawka);
    pozycja(db, faktura, stawka, w.netto.naDouble(), w.vat.naDouble(), w.brutto.naDouble());
}

inline qint64 wpis(Database &db, const QDate &data, const QString &numer,
                   const QString &nazwa = QStringLiteral("Firma"),
                   const QString &opis = QStringLiteral("Sprzedaż towarów i usług"),
                   double przychod = 100, double wydatki = 0)
{
    Query q(&db);
    q.setSql(QStringLiteral("INSERT INTO Ksiega_podatkowa (Data, Numer, Nazwa, Adres, Opis, "
                            "Przychod_wartosc, Przychod_pozostale, Przychod_razem, Zakup, Koszty, "
                            "Wynagrodzenia, Pozostale, Razem_wydatki) "
                            "VALUES (?, ?, ?, 'Kraków', ?, ?, 0, ?, 0, 0, 0, ?, ?)"));
    // The income fills both Przychod_wartosc and Przychod_razem; the expenses fill Pozostale and
    // Razem_wydatki; the other amount columns are stored as 0.
    q.bind(data).bind(numer).bind(nazwa).bind(opis).bind(przychod).bind(przychod).bind(wydatki).bind(wydatki);
    q.exec();
    return q.lastInsertId();
}

inline qint64 liczba(Database &db, const QString &sql)
{
    Query q(&db);
    q.setSql(sql);
    q.open();
    // Reads the first column of the statement's first row as an integer.
    return q.field(q.columnName(0)).asInteger();
}

} // namespace DanePodatkowe
