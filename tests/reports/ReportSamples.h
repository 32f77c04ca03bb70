// Realistic rows for the printouts: the company, a sales and a purchase invoice with lines
// at several rates, stocked goods, a built VAT register and a year of the book.
#pragma once

#include "SumyFaktury.h"
#include "Database.h"
#include "EwidencjaVat.h"
#include "Query.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QVariant>

namespace ReportSamples {

// The template as the program lays it out in a new data folder: copied into `folder` once.
inline QString templateCopy(const QString &folder, const QString &name)
{
    // The template is looked up by file name directly inside the given folder.
    const QString path = folder + QLatin1Char('/') + name;
    // The copy happens only while the file is absent, so a template already in the folder, such as
    // one edited by a test, is kept as it is.
    if (!QFile::exists(path)) {
        QFile::copy(QStringLiteral(":/Dane/") + name, path);
        // A file copied out of the Qt resource system keeps the resource's read-only permissions,
        // so the owner gets write access back here.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    return path;
}

// Each value is bound in list order to the next '?' of the statement, so the list must match the
// placeholders one for one.
inline void exec(Database &db, const QString &sql, const QVariantList &values)
{
    Query q(&db);
    q.setSql(sql);
    for (const QVariant &v : values)
        q.bind(v);
    q.exec();
}

// Neither UPDATE has a WHERE clause, so every row of Firma and of Pracownicy gets these values.
inline void company(Database &db)
{
    exec(db, QStringLiteral("UPDATE Firma SET Nazwa=?, Kod=?, Miasto=?, Ulica=?, NIP=?, Regon=?, "
                            "Nazwa_banku=?, Numer_konta=?, Telefon=?, \"E-mail\"=?"),
         {QStringLiteral("Hurtownia Spożywcza \"Ziarno\" Anna Nowak"), QStringLiteral("00-950"),
          QStringLiteral("Warszawa"), QStringLiteral("ul. Marszałkowska 12/4"),
          QStringLiteral("526-000-12-46"), QStringLiteral("012345678"), QStringLiteral("PKO BP"),
          QStringLiteral("12 1020 1026 0000 0002 0123 4567"), QStringLiteral("22 123 45 67"),
          QStringLiteral("biuro@ziarno.pl")});
    exec(db, QStringLiteral("UPDATE Pracownicy SET Nazwisko=?, Imie=?"),
         {QStringLiteral("Nowak"), QStringLiteral("Anna")});
}

// One invoice line: vat is a whole-number percent, and the texts are UTF-8 pointers that must stay
// valid until invoice has read them.
struct Line
{
    const char *towar;
    const char *jm;
    int ilosc;
    double cena;
    int vat;
    const char *pkwiu;
};

// Writes an invoice header dated 5 March 2024 (sale 4 March, due 19 March), its lines, and then
// its stored totals. The return value is the new invoice's key.
inline qint64 invoice(Database &db, const QString &numer, const QString &rodzaj, bool zaplacono,
                      const QString &slownie, const QVector<Line> &lines)
{
    // Any kind other than exactly "FS" takes the purchase side, with the seller and buyer swapped
    // and no issuer name.
    const bool sale = rodzaj == QLatin1String("FS");
    const QString seller = sale ? QStringLiteral("Hurtownia Spożywcza \"Ziarno\" Anna Nowak")
                                : QStringLiteral("Palarnia Kawy Arabica Sp. z o.o.");
    const QString buyer = sale ? QStringLiteral("Kawiarnia Pod Lipą s.c. Jan Kowalski & Maria Kowalska")
                               : QStringLiteral("Hurtownia Spożywcza \"Ziarno\" Anna Nowak");
    exec(db, QStringLiteral(
             "INSERT INTO Faktury (Numer_faktury, Data_wystawienia, Data_sprzedazy, Termin_zaplaty, "
             "Sposob_zaplaty, Miejsce_wystawienia, Sprz_Nazwa, Sprz_Miasto, Sprz_Ulica, Sprz_NIP, "
             "Sprz_Bank, Kup_Nazwa, Kup_Miasto, Kup_Ulica, Kup_NIP, Rodzaj_faktury, Slowanie, "
             "Wystawil, Zaplacono, Rodzaj_kosztu, W_ewidencji_VAT) "
             "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
         {numer, QDate(2024, 3, 5), QDate(2024, 3, 4), QDate(2024, 3, 19),
          QStringLiteral("przelew 14 dni"), sale ? QStringLiteral("Warszawa") : QStringLiteral("Gdańsk"),
          seller, sale ? QStringLiteral("00-950 Warszawa") : QStringLiteral("80-001 Gdańsk"),
          sale ? QStringLiteral("ul. Marszałkowska 12/4") : QStringLiteral("ul. Długa 7"),
          sale ? QStringLiteral("526-000-12-46") : QStringLiteral("583-10-20-304"),
          sale ? QStringLiteral("12 1020 1026 0000 0002 0123 4567 (PKO BP)")
               : QStringLiteral("45 1140 2004 0000 3102 7654 3210 (mBank)"),
          buyer, sale ? QStringLiteral("31-001 Kraków") : QStringLiteral("00-950 Warszawa"),
          sale ? QStringLiteral("ul. Floriańska 3") : QStringLiteral("ul. Marszałkowska 12/4"),
          sale ? QStringLiteral("676-101-37-17") : QStringLiteral("526-000-12-46"), rodzaj, slownie,
          sale ? QStringLiteral("Anna Nowak") : QString(), zaplacono ? QStringLiteral("Tak") : QStringLiteral("Nie"),
          sale ? QStringLiteral("Sprzedaż towarów i usług") : QStringLiteral("Zakup towarów handlowych"),
          QStringLiteral("Tak")});
    // The new key is taken as the largest ID_Faktury, which holds only while the header just
    // inserted is the highest one.
    Query id(&db);
    id.setSql(QStringLiteral("SELECT MAX(ID_Faktury) AS id FROM Faktury"));
    id.open();
    const qint64 key = id.field(QStringLiteral("id")).asInteger();
    for (const Line &l : lines) {
        // Net is quantity times unit price, left unrounded: 10 × 8,50 = 85,00.
        const double netto = l.ilosc * l.cena;
        // Tax is rounded to the grosz through whole hundredths. For 2 500,50 at 23 %, 57 511,5
        // rounds away from zero to 57 512, giving 575,12.
        const double vat = std::round(netto * l.vat) / 100.0;
        exec(db, QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, "
                                "Cena_jednostkowa, Ilosc, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT, PKWiU) "
                                "VALUES (?,?,?,?,?,?,?,?,?,?)"),
             {key, QString::fromUtf8(l.towar), QString::fromUtf8(l.jm), l.cena, l.ilosc, netto, vat,
              netto + vat, l.vat, QString::fromUtf8(l.pkwiu)});
    }
    // The invoice keeps its figures, as a save stores them.
    SumyFaktury::zapisz(db, key, SumyFaktury::zPozycji(db, key));
    // Callers use the key to change the header afterwards, as vatRegister and the tests do.
    return key;
}

// Net 318,00, VAT 46,35, gross 364,35; 23%: 155,00/35,65/190,65; 8%: 85,00/6,80/91,80;
// 5%: 78,00/3,90/81,90.
inline qint64 salesInvoice(Database &db)
{
    // Traced per rate: 3 × 45,00 + 20,00 = 155,00 at 23 % gives 35,65; 10 × 8,50 = 85,00 at 8 %
    // gives 6,80; 2 × 39,00 = 78,00 at 5 % gives 3,90.
    return invoice(db, QStringLiteral("FS/3/2024"), QStringLiteral("FS"), false,
                   QStringLiteral("trzysta sześćdziesiąt cztery zł trzydzieści pięć gr"),
                   {{"Kawa ziarnista Arabica 1 kg", "szt.", 3, 45.0, 23, "10.83.11.0"},
                    {"Herbata czarna liściasta 100 g", "szt.", 10, 8.5, 8, "10.83.13.0"},
                    {"Usługa dostawy", "usł.", 1, 20.0, 23, "49.41.19.0"},
                    {"Książka - Poradnik księgowego 2024", "szt.", 2, 39.0, 5, "58.11.1"}});
}

// Net 1 255,00, VAT 288,65, gross 1 543,65, all at 23%.
inline qint64 purchaseInvoice(Database &db)
{
    // Traced: 40 × 28,00 = 1 120,00 gives 257,60 of tax, and 30 × 4,50 = 135,00 gives 31,05;
    // together 288,65 on a net of 1 255,00.
    return invoice(db, QStringLiteral("412/03/2024"), QStringLiteral("FZ"), true,
                   QStringLiteral("jeden tysiąc pięćset czterdzieści trzy zł sześćdziesiąt pięć gr"),
                   {{"Kawa ziarnista Arabica 1 kg", "szt.", 40, 28.0, 23, "10.83.11.0"},
                    {"Kawa mielona Espresso 250 g", "szt.", 30, 4.5, 23, "10.83.11.0"}});
}

// Each Towary row is followed at once by its Magazyn row, which takes MAX(ID_Towaru). The stock
// levels therefore pair with goods by insert order, and the sixth item ends up as ID 6 in a fresh
// table.
inline void goods(Database &db)
{
    struct G { const char *nazwa; const char *jm; int stawka; double netto; double stan; };
    // The levels cover a fraction (2,5), zero (0) and a negative (-3).
    const G items[] = {
        {"Kawa ziarnista Arabica 1 kg", "szt.", 23, 45.0, 37},
        {"Kawa mielona Espresso 250 g", "szt.", 23, 12.5, 30},
        {"Herbata czarna liściasta 100 g", "szt.", 8, 8.5, 2.5},
        {"Cukier trzcinowy 1 kg", "kg", 8, 6.2, 0},
        {"Syrop waniliowy 0,7 l", "szt.", 23, 24.0, -3},
        {"Kubki papierowe 250 ml (opakowanie 50 szt.)", "op.", 23, 9.9, 120},
    };
    for (const G &g : items) {
        // Gross adds the rounded tax: 9,90 × 23 = 227,7, which rounds to 228, so the tax is 2,28
        // and the gross 12,18.
        const double vat = std::round(g.netto * g.stawka) / 100.0;
        exec(db, QStringLiteral("INSERT INTO Towary (Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto, Brutto, VAT, PKWiU) "
                                "VALUES (?, 'Towar', ?, ?, ?, ?, ?, '')"),
             {QString::fromUtf8(g.nazwa), QString::fromUtf8(g.jm), g.stawka, g.netto, g.netto + vat, vat});
        exec(db, QStringLiteral("INSERT INTO Magazyn (ID_Towaru, Stan) SELECT MAX(ID_Towaru), ? FROM Towary"),
             {g.stan});
    }
}

// Three sales invoices of March 2024, saved with their lines and figures, and the register
// of 2024 built from them as the program builds it. By hand: FS/1 23 % 155,00 + 35,65, 8 %
// 85,00 + 6,80, 5 % 78,00 + 3,90; FS/2 23 % 1 000,00 + 230,00; FS/3 23 % 2 500,50 + 575,12
// (575,115 rounded half up), 8 % 120,00 + 9,60, 0 % KR 50,00.
inline void vatRegister(Database &db)
{
    // One register row: a day of March 2024, the document number, the buyer's details, and the
    // lines passed to invoice.
    struct R { int day; const char *numer; const char *nip; const char *nazwa; const char *miasto;
               const char *ulica; QVector<Line> lines; };
    const R rows[] = {
        {4, "FS/1/2024", "676-101-37-17", "Kawiarnia Pod Lipą s.c.", "31-001 Kraków", "ul. Floriańska 3",
         {{"Kawa ziarnista", "szt.", 1, 155.0, 23, ""}, {"Herbata czarna", "szt.", 1, 85.0, 8, ""},
          {"Cukier trzcinowy", "szt.", 1, 78.0, 5, ""}}},
        {11, "FS/2/2024", "894-00-11-222", "Sklep Spożywczy \"Groszek\" Piotr Wiśniewski", "50-001 Wrocław",
         "ul. Świdnicka 40", {{"Kawa ziarnista", "szt.", 1, 1000.0, 23, ""}}},
        {27, "FS/3/2024", "951-22-33-444", "Restauracja Smaki Świata Sp. z o.o.", "80-001 Gdańsk", "ul. Długa 7",
         {{"Ekspres ciśnieniowy", "szt.", 1, 2500.5, 23, ""}, {"Herbata czarna", "szt.", 1, 120.0, 8, ""},
          {"Kubki papierowe", "op.", 1, 50.0, 0, ""}}},
    };
    // invoice always dates the document 5 March and names one fixed buyer, so each row's own day
    // and buyer are written over it afterwards.
    for (const R &r : rows) {
        const qint64 id = invoice(db, QString::fromUtf8(r.numer), QStringLiteral("FS"), false, QStringLiteral("słownie"),
                                  r.lines);
        exec(db, QStringLiteral("UPDATE Faktury SET Data_wystawienia = ?, Data_sprzedazy = ?, Kup_NIP = ?, Kup_Nazwa = ?, "
                                "Kup_Miasto = ?, Kup_Ulica = ? WHERE ID_Faktury = ?"),
             {QDate(2024, 3, r.day), QDate(2024, 3, r.day), QString::fromUtf8(r.nip), QString::fromUtf8(r.nazwa),
              QString::fromUtf8(r.miasto), QString::fromUtf8(r.ulica), id});
    }
    // The register is built only from "FS" documents, with the bounds 1 January 2024 and 1 January
    // 2025, after all three invoices are stored.
    EwidencjaVat::buduj(db, QStringLiteral("FS"), QDate(2024, 1, 1), QDate(2025, 1, 1));
}

// `count` entries of 2024: the even ones sales of 100,00, the odd ones purchases of 40,00.
inline void book(Database &db, int count)
{
    // Entries use the column order of the INSERT, with Przychod_pozostale and the remaining cost
    // columns fixed at 0.
    for (int i = 0; i < count; ++i) {
        // Odd indexes are purchases, so count 5 gives three sales and two purchases.
        const bool purchase = i % 2 == 1;
        // Offsets spread over the year by integer division. With count 4 they are 0, 90, 180 and
        // 270 days, so the first two dates are 2 January and 1 April 2024. The largest offset
        // stays below 360, which keeps every date in 2024. max keeps the divisor at least 1.
        const QDate date = QDate(2024, 1, 2).addDays(i * 360 / std::max(1, count));
        exec(db, QStringLiteral("INSERT INTO Ksiega_podatkowa (Data, Numer, Nazwa, Adres, Opis, "
                                "Przychod_wartosc, Przychod_pozostale, Przychod_razem, Zakup, Koszty, "
                                "Wynagrodzenia, Pozostale, Razem_wydatki) VALUES (?,?,?,?,?,?,0,?,?,0,0,0,?)"),
             {date, QStringLiteral("FS/%1/2024").arg(i + 1),
              i % 3 == 0 ? QStringLiteral("Kawiarnia Pod Lipą s.c. Jan Kowalski & Maria Kowalska")
                         : QStringLiteral("Sklep \"Groszek\" Piotr Wiśniewski"),
              QStringLiteral("31-001 Kraków ul. Floriańska 3"),
              purchase ? QStringLiteral("Zakup towarów handlowych") : QStringLiteral("Sprzedaż towarów i usług"),
              purchase ? 0.0 : 100.0, purchase ? 0.0 : 100.0, purchase ? 40.0 : 0.0,
              purchase ? 40.0 : 0.0});
    }
}

} // namespace ReportSamples
