// The invoice list at a million invoices (two lines each): the list window's search by
// number, buyer and seller, for a text found once, in many rows and nowhere, each next to
// the bare statement stepped by SQLite and a plain scan of the table with the same
// condition; and the contractor picker's seller's last place of issue.
// Run alone: talvena_bench listy [invoices].
#include "Database.h"
#include "Query.h"
#include "Listafakturfrm.h"
#include "QtDialogs.h"
#include "Konfiguracja.h"
#include "QtDialogs.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double najlepszy(const std::function<void()> &co, int razy = 5)
{
    double ms = 1e9;
    for (int r = 0; r < razy; ++r) {
        QElapsedTimer t;
        t.start();
        co();
        ms = std::min(ms, t.nsecsElapsed() / 1e6);
    }
    return ms;
}

double krok(Database &db, const QString &sql, const QVariantList &wartosci)
{
    return najlepszy([&] {
        sqlite3_stmt *stmt = db.prepare(sql.toUtf8());
        for (int i = 0; i < wartosci.size(); ++i) {
            const QByteArray t = wartosci.at(i).toString().toUtf8();
            sqlite3_bind_text(stmt, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
        }
        sqlite3_finalize(stmt);
    });
}

} // namespace

void listyBench(int faktury)
{
    QTemporaryDir dir;
    Database db;
    db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
    QElapsedTimer t;
    t.start();
    db.execScript(QStringLiteral(
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") + QString::number(faktury) + QStringLiteral(") "
        "INSERT INTO Faktury (Numer_faktury, Data_wystawienia, Data_sprzedazy, Termin_zaplaty, "
        "Sposob_zaplaty, Miejsce_wystawienia, Sprz_Nazwa, Sprz_NIP, Kup_Nazwa, Kup_NIP, Rodzaj_faktury, "
        "Zaplacono, W_ewidencji_VAT) "
        "SELECT 'FV/' || i || '/' || strftime('%m/%Y', date('2011-01-01', '+' || (i % 5800) || ' days')), "
        "date('2011-01-01', '+' || (i % 5800) || ' days'), date('2011-01-01', '+' || (i % 5800) || ' days'), "
        "date('2011-01-15', '+' || (i % 5800) || ' days'), 'gotówka', 'Miasto ' || (i % 50), "
        "'Sprzedawca ' || (i % 300), printf('%03d-%03d-%02d-%02d', i % 300, 456, 32, 18), "
        "'Kupujący ' || (i % 997) || ' Łódź', '676-101-37-17', CASE WHEN i % 3 THEN 'FS' ELSE 'FZ' END, "
        "CASE WHEN i % 5 THEN 'Tak' ELSE 'Nie' END, 'Tak' FROM n;"
        "INSERT INTO Faktury_Detale (ID_Faktury, Towar, Ilosc, Cena_jednostkowa, Wartosc_Netto, "
        "Wartosc_VAT, Wartosc_Brutto, VAT) SELECT ID_Faktury, 'Towar ' || l, 2, 10, 20, 4.6, 24.6, 23 "
        "FROM Faktury, (SELECT 1 AS l UNION ALL SELECT 2);"
        "COMMIT; ANALYZE"));
    std::printf("%d invoices written in %.1f s\n", faktury, t.elapsed() / 1000.0);

    QtDialogs dialogs;
    Konfiguracja konfiguracja(dialogs);
    TListaFaktur lista({db, dialogs, konfiguracja, dir.filePath(QStringLiteral("tabela_faktur.dat")),
                        dir.path() + QStringLiteral("/"), nullptr});
    lista.show();
    const struct
    {
        const char *co;
        QRadioButton *wedlug;
        const char *kolumna;
        QString tekst;
    } szukane[] = {
        {"number, one invoice", lista.RadioButton1, "Numer_faktury", QStringLiteral("FV/123457/")},
        {"number, a month of years (many)", lista.RadioButton1, "Numer_faktury", QStringLiteral("/02/2015")},
        {"number, nowhere", lista.RadioButton1, "Numer_faktury", QStringLiteral("XX/")},
        {"buyer, one in 997", lista.RadioButton3, "Kup_Nazwa", QStringLiteral("ący 996 ")},
        {"buyer, nowhere", lista.RadioButton3, "Kup_Nazwa", QStringLiteral("Nikt")},
        {"seller, one in 300", lista.RadioButton2, "Sprz_Nazwa", QStringLiteral("Sprzedawca 299")},
    };
    for (const auto &s : szukane) {
        s.wedlug->setChecked(true);
        lista.Edit1->setText(s.tekst);
        const double okno = najlepszy([&] { lista.Button4Click(); });
        const int wierszy = lista.ADOQuery1.recordCount();
        const QVariantList wartosci{likeContains(s.tekst)};
        const double gole = krok(db, lista.ADOQuery1.sql(), wartosci);
        const double skan = krok(db, QStringLiteral("SELECT ID_Faktury FROM Faktury WHERE %1 LIKE ? ESCAPE '\\'")
                                         .arg(QLatin1String(s.kolumna)),
                                 wartosci);
        std::printf("invoice search, %-34s window %7.1f ms  bare %7.1f ms  plain scan %7.1f ms  (%d rows)\n",
                    s.co, okno, gole, skan, wierszy);
        std::fflush(stdout);
    }
    const QString miejsce = QStringLiteral("SELECT Miejsce_wystawienia FROM Faktury WHERE Sprz_NIP=? "
                                           "ORDER BY Data_wystawienia DESC, ID_Faktury DESC LIMIT 1");
    std::printf("seller's last place of issue                    %7.2f ms\n",
                krok(db, miejsce, {QStringLiteral("123-456-32-18")}));
}
