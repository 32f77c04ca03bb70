// The goods list at a large catalogue (500,000 items by default, and a tenth of it for the
// ratio): the first screen of the goods window (the list read as the grid shows it), next
// to its floor, the bare statement of the first page, and to the whole list materialised
// in one grid (how the window read it before); the peak memory of each; reading every row
// as the printouts and the automatic invoice do; the grid scrolled to its last row.
// Each way runs in a process of its own, so its peak memory is its own.
// Then the list as the program opens it: from the main window's menu the first time, and so
// again with the windows it talks to made with it, as the list made them before they were
// made on first use.
// Run alone: talvena_bench towary-lista [items].
#include "Pomiar.h"
#include "TakDialogs.h"
#include "Database.h"
#include "DataGrid.h"
#include "Query.h"
#include "Rekordy.h"
#include "Towaryfrm.h"
#include "Okna.h"
#include "OknoGl.h"
#include "QtReportUi.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// A catalogue like the goods benchmark's: names from twelve words, one in ten a service
// without a stock record.
void wypelnij(const QString &plik, int towary)
{
    Database db;
    db.create(plik);
    db.execScript(QStringLiteral(
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") + QString::number(towary) + QStringLiteral(") "
        "INSERT INTO Towary (Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto, Brutto, VAT, PKWiU) "
        "SELECT json_extract('[\"Śruba\",\"Wkręt\",\"Farba\",\"Klej\",\"Młotek\",\"Łańcuch\",\"Żarówka\","
        "\"Kabel\",\"Rura\",\"Zawór\",\"Taśma\",\"Pędzel\"]', '$[' || (i % 12) || ']') || ' ' || (i % 4000) "
        "|| ' typ ' || i || ' O''Neil', CASE WHEN i % 10 = 0 THEN 'Usługa' ELSE 'Towar' END, 'szt.', '23', "
        "(i % 997) + 0.5, ((i % 997) + 0.5) * 1.23, ((i % 997) + 0.5) * 0.23, '25.94' FROM n;"
        "INSERT INTO Magazyn (ID_Towaru, Stan) SELECT ID_Towaru, (ID_Towaru * 7) % 120 - 20 FROM Towary "
        "WHERE Rodzaj = 'Towar';"
        "COMMIT; ANALYZE"));
}

// A statement alone, prepared and stepped by SQLite: the first page's is the floor.
double gole(Database &db, const QByteArray &sql)
{
    return najlepszy(
        [&] {
            sqlite3_stmt *stmt = db.prepare(sql);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
            }
            sqlite3_finalize(stmt);
        },
        7);
}

} // namespace

// The goods list opened the first time from the main window's menu, the windows made by the
// composition root on a program folder whose database is the catalogue, the main window
// shown and painted first; zSasiadami: the list's editor and the warehouse with its stock
// editor made with it, as before they were made on first use.
int towaryListaOkna(const QString &plik, bool zSasiadami)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("Dane"));
    if (!QFile::copy(plik, folder.filePath(QStringLiteral("Dane/BazaTLQZ.mdb"))))
        return 1;
    TakDialogs dialogs;
    QtReportUi reportUi;
    Okna okna(folder.path(), dialogs, reportUi);
    okna.AOknoGl->AutoRun->stop();
    okna.pokazOknoGlowne();
    QCoreApplication::processEvents();
    okna.AOknoGl->repaint();
    const double procesor = czasProcesora();
    const double ms = najlepszy(
        [&] {
            if (zSasiadami) {
                okna.Towar_Edycja.get();
                okna.Magazyn.get();
                okna.ZmianaStanuMag.get();
            }
            okna.AOknoGl->BazaTowarowiUslug1->trigger();
            QCoreApplication::processEvents();
            okna.Towary->DBGrid1->viewport()->repaint();
        },
        1);
    const double naProcesorze = czasProcesora() - procesor;
    std::printf("  %-10s first opening from the menu %8.1f ms, %8.1f ms on the processor (%s; %lld windows made)\n",
                "program", ms, naProcesorze, zSasiadami ? "its former peers made with it" : "as the program opens it now",
                static_cast<long long>(okna.zrobione().size()));
    std::fflush(stdout);
    return 0;
}

// One way in its own process: "stronami" the goods window as it is, "calosc" the whole list
// materialised into one grid, "okna" and "okna-sasiedzi" the list from the program's menu.
int towaryListaPomiar(const QString &plik, const QString &sposob)
{
    if (sposob.startsWith(QLatin1String("okna")))
        return towaryListaOkna(plik, sposob == QLatin1String("okna-sasiedzi"));
    Database db;
    db.open(plik);
    TakDialogs dialogs;
    const bool stronami = sposob == QLatin1String("stronami");
    TTowary towary(db, dialogs);
    Query calosc(&db);
    DataGrid siatka;
    siatka.setColumns(towary.DBGrid1->designColumns());
    siatka.resize(960, 500);
    DataGrid *grid = stronami ? towary.DBGrid1 : &siatka;
    const Query *lista = stronami ? &towary.ADOQuery1 : &calosc;
    if (!stronami) {
        calosc.setSql(QStringLiteral(
            "SELECT Towary.ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto, Brutto, VAT, PKWiU, Stan "
            "FROM Towary LEFT JOIN Magazyn ON Towary.ID_Towaru = Magazyn.ID_Towaru "
            "ORDER BY Nazwa ASC, Towary.ID_Towaru ASC"));
        siatka.setDataSet(&calosc);
    }
    const double przed = pamiec("VmHWM:");
    // The first screen: the window shown (which lists every item), the grid painted.
    const double pierwszy = najlepszy(
        [&] {
            if (stronami) {
                towary.show();
            } else {
                calosc.open();
                siatka.refresh();
                siatka.show();
            }
            QCoreApplication::processEvents();
            grid->viewport()->repaint();
        },
        1);
    const double po = pamiec("VmHWM:");
    // Again, the window already shown: the list read and the grid painted.
    const auto ekran = [&] {
        if (stronami) {
            towary.Button1Click();
        } else {
            calosc.open();
            siatka.refresh();
        }
        grid->viewport()->repaint();
    };
    const double kolejne = najlepszy(ekran, stronami ? 5 : 2);
    std::printf("  %-10s first screen %8.1f ms (window shown), %8.1f ms (searched again); peak memory %6.1f MB, "
                "%6.1f MB above the start (%d rows)\n",
                stronami ? "paged" : "whole", pierwszy, kolejne, po, po - przed, lista->recordCount());
    if (stronami)
        std::printf("  %-10s label: %s\n", "", qPrintable(towary.Label2->text()));
    // Every row read, as a printout or the automatic invoice reads them.
    qint64 suma = 0;
    const double wszystkie = najlepszy(
        [&] {
            for (int r = 0; r < lista->recordCount(); ++r)
                suma += RekordyTowarow::wiersz(*lista, r).id;
        },
        1);
    std::printf("  %-10s every row read %8.1f ms; peak memory %6.1f MB (keys summed %lld)\n", "", wszystkie,
                pamiec("VmHWM:"), suma);
    // The grid to its last row.
    const double koniec = najlepszy(
        [&] {
            grid->setCurrentRecord(lista->recordCount() - 1);
            grid->viewport()->repaint();
        },
        1);
    std::printf("  %-10s grid at its last row %8.1f ms; peak memory %6.1f MB, now %6.1f MB\n", "", koniec,
                pamiec("VmHWM:"), pamiec("VmRSS:"));
    if (stronami) {
        const double strona = gole(
            db, QByteArrayLiteral("SELECT Towary.ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto, Brutto, VAT, "
                                  "PKWiU, Stan FROM Towary LEFT JOIN Magazyn ON Towary.ID_Towaru = Magazyn.ID_Towaru "
                                  "ORDER BY Nazwa ASC, Towary.ID_Towaru ASC LIMIT ")
                    + QByteArray::number(Query::kPageRows));
        std::printf("  %-10s floor: first page's bare statement %8.2f ms (%d rows); the keys' bare statement "
                    "%8.2f ms\n",
                    "", strona, Query::kPageRows, gole(db, towary.ADOQuery1.sql().toUtf8()));
    }
    std::fflush(stdout);
    return 0;
}

// A catalogue written to `plik` and kept, to profile one way on it alone
// (talvena_bench towary-lista-plik file items, then towary-lista-pomiar file stronami).
void towaryListaPlik(const QString &plik, int liczba) { wypelnij(plik, liczba); }

void towaryListaBench(int liczba)
{
    for (const int towary : {liczba / 10, liczba}) {
        QTemporaryDir dir;
        const QString plik = dir.filePath(QStringLiteral("BazaTLQZ.mdb"));
        QElapsedTimer t;
        t.start();
        wypelnij(plik, towary);
        std::printf("goods list at %d items (written in %.1f s):\n", towary, t.elapsed() / 1000.0);
        std::fflush(stdout);
        for (const char *sposob : {"stronami", "calosc", "okna", "okna-sasiedzi"})
            QProcess::execute(QCoreApplication::applicationFilePath(),
                              {QStringLiteral("towary-lista-pomiar"), plik, QLatin1String(sposob)});
    }
}
