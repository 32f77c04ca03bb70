// The tax records on the benchmark database: the VAT register of a whole year built by the
// window against one raw grouped INSERT ... SELECT over the same rows stepped by SQLite
// alone, and the book list of a year of 20,000 entries (the statement, and the window's
// whole opening with its rows and grid).
#include "Database.h"
#include "Query.h"
#include "Transaction.h"
#include "DataGrid.h"
#include "QtDialogs.h"
#include "QtReportUi.h"
#include "Ewidencjefrm.h"
#include "EwidencjaVat.h"
#include "PodatkowaKsiegafrm.h"

#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The median of seven runs, in milliseconds; `przed` runs untimed before each.
double mediana(const std::function<void()> &co, const std::function<void()> &przed = {})
{
    // Each of the seven runs first calls przed with the timer stopped. The times are sorted and
    // the middle one (index 3) is returned, so up to three slow or fast runs on either side leave
    // the result unchanged.
    std::vector<double> czasy;
    for (int r = 0; r < 7; ++r) {
        if (przed)
            przed();
        QElapsedTimer t;
        t.start();
        co();
        czasy.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(czasy.begin(), czasy.end());
    return czasy[czasy.size() / 2];
}

// Runs the SQL directly through sqlite3_exec. On an error it prints SQLite's message, frees it,
// and returns, so the bench goes on.
void wykonaj(Database &db, const char *sql)
{
    char *blad = nullptr;
    if (sqlite3_exec(db.handle(), sql, nullptr, nullptr, &blad) != SQLITE_OK) {
        std::printf("SQLite: %s\n", blad);
        sqlite3_free(blad);
    }
}

// One statement groups each 2015 sales invoice in the register with its lines and sums them by
// rate pair (23/22, 8/7, 5/3 and 0). A CASE with no ELSE gives NULL, so an unused rate sums to
// NULL rather than 0. The LEFT JOIN keeps an invoice that has no lines, and the year ends at the
// excluded '2016-01-01'.
const char *const kSurowe = R"(
INSERT INTO Ewidencja_Vat (Data_wystawienia, Data_sprzedazy, Numer_faktury, NIP, Nazwa, Adres,
    Brutto, "23_netto", "23_vat", "8_netto", "8_vat", "5_netto", "5_vat", "0_netto", "0_vat",
    Netto, VAT, Rodzaj)
SELECT F.Data_wystawienia, F.Data_sprzedazy, F.Numer_faktury, F.Kup_NIP, F.Kup_Nazwa,
    F.Kup_Miasto || ' ul. ' || F.Kup_Ulica, sum(D.Wartosc_Brutto),
    sum(CASE WHEN D.VAT IN (23, 22) THEN D.Wartosc_Netto END), sum(CASE WHEN D.VAT IN (23, 22) THEN D.Wartosc_VAT END),
    sum(CASE WHEN D.VAT IN (8, 7) THEN D.Wartosc_Netto END), sum(CASE WHEN D.VAT IN (8, 7) THEN D.Wartosc_VAT END),
    sum(CASE WHEN D.VAT IN (5, 3) THEN D.Wartosc_Netto END), sum(CASE WHEN D.VAT IN (5, 3) THEN D.Wartosc_VAT END),
    sum(CASE WHEN D.VAT = 0 THEN D.Wartosc_Netto END), sum(CASE WHEN D.VAT = 0 THEN D.Wartosc_VAT END),
    sum(CASE WHEN D.VAT IN (23, 22, 8, 7, 5, 3, 0) THEN D.Wartosc_Netto END),
    sum(CASE WHEN D.VAT IN (23, 22, 8, 7, 5, 3, 0) THEN D.Wartosc_VAT END), 'FS'
FROM Faktury F LEFT JOIN Faktury_Detale D ON D.ID_Faktury = F.ID_Faktury
WHERE F.W_ewidencji_VAT = 'Tak' AND F.Rodzaj_faktury = 'FS'
    AND F.Data_sprzedazy >= '2015-01-01' AND F.Data_sprzedazy < '2016-01-01'
GROUP BY F.ID_Faktury)";

void ewidencja(Database &db)
{
    QtDialogs dialogs;
    QtReportUi ui;
    ReportService raporty(db, dialogs, ui);
    TEwidencje okno(db, dialogs, raporty, QString());
    okno.show();
    okno.ComboBox1->setCurrentText(QStringLiteral("2015"));
    okno.ComboBox2->setCurrentIndex(0);
    okno.ComboBox3->setCurrentIndex(0);

    // The table is emptied before each raw run, untimed, so every run inserts into an empty table.
    const double surowe = mediana([&] { wykonaj(db, kSurowe); },
                                  [&] { wykonaj(db, "DELETE FROM Ewidencja_Vat"); });
    // The rows left by the last raw run give the number of invoices grouped.
    const qint64 wierszy = [&] {
        Query q(&db);
        q.setSql(QStringLiteral("SELECT count(*) AS n FROM Ewidencja_Vat"));
        q.open();
        return qint64(q.field(QStringLiteral("n")).asInteger());
    }();
    // The previous register is in the table each time, as it is in use.
    const double budowa = mediana([&] {
        EwidencjaVat::buduj(db, QStringLiteral("FS"), QDate(2015, 1, 1), QDate(2016, 1, 1));
    });
    // The window's own path: its statement, its rows and its grid, all timed together.
    const double okna = mediana([&] { okno.Button1Click(); });
    // Both ratios divide by the raw statement's median time.
    std::printf("VAT register of 2015 (%lld invoices): raw INSERT ... SELECT %.1f ms, build %.1f ms "
                "(x%.2f), window with its grid %.1f ms (x%.2f)\n",
                wierszy, surowe, budowa, budowa / surowe, okna, okna / surowe);
}

void ksiega(Database &db)
{
    // Entries enough for 20,000 in 2015.
    {
        Query q(&db);
        q.setSql(QStringLiteral("SELECT count(*) AS n FROM Ksiega_podatkowa WHERE Data >= '2015-01-01' AND Data < '2016-01-01'"));
        q.open();
        // Only the missing entries are added: with 9,000 already dated 2015, 11,000 are written;
        // with 20,000 or more, none are.
        const int jest = q.field(QStringLiteral("n")).asInteger();
        Transaction t(db);
        q.setSql(QStringLiteral("INSERT INTO Ksiega_podatkowa (Data, Numer, Nazwa, Adres, Opis, Przychod_wartosc, "
                                "Przychod_pozostale, Przychod_razem, Zakup, Koszty, Wynagrodzenia, Pozostale, "
                                "Razem_wydatki) VALUES (?, ?, 'Kontrahent Sp. z o.o.', 'Łódź', "
                                "'Koszty biurowe', 0, 0, 0, 0, 0, 0, 12.5, 12.5)"));
        for (int i = jest; i < 20000; ++i) {
            // The day is i % 365 days after 1 January, so every entry falls in 2015; the number
            // K/i/2015 differs for each i.
            q.bind(QDate(2015, 1, 1).addDays(i % 365)).bind(QStringLiteral("K/%1/2015").arg(i));
            q.exec();
            // The same text is set again before the next row's binds, just as the other insert
            // loops here set their statement before binding.
            q.setSql(q.sql());
        }
        t.commit();
        // ANALYZE runs again after the new entries, so the planner sees the new row counts.
        db.execScript(QStringLiteral("ANALYZE"));
    }
    const char *const sql = "SELECT * FROM Ksiega_podatkowa WHERE Data >= '2015-01-01' AND Data < '2016-01-01' "
                            "ORDER BY Data, ID_Ksiegi ASC";
    // The bare floor: prepared and stepped once per run, with nothing kept.
    const double zapytanie = mediana([&] {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db.handle(), sql, -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {
        }
        sqlite3_finalize(s);
    });
    QtDialogs dialogs;
    TPodatkowaKsiega okno(db, dialogs, QString(), nullptr);
    okno.show();
    okno.ComboBox1->setCurrentText(QStringLiteral("2015"));
    okno.ComboBox2->setCurrentIndex(0);
    const double otwarcie = mediana([&] { okno.Button1Click(); });
    // The window query's row count is printed as the number of 2015 entries.
    std::printf("book list of 2015 (%d entries): statement %.1f ms, window with its rows and grid %.1f ms\n",
                okno.ADOQuery1.recordCount(), zapytanie, otwarcie);
}

} // namespace

// The register runs before the book. The book entries added here stay in the shared database,
// where ksiega2026Bench later picks the fullest year.
void podatkoweBench(Database &db)
{
    ewidencja(db);
    ksiega(db);
}
