// The CSV export of the goods (500,000 by default) through the export window, against its
// floor: the same statement stepped by SQLite alone and the same bytes written to a file.
// Run alone: talvena_bench csv [goods].
#include "TakDialogs.h"
#include "EksportCsv.h"
#include "ExportDanychfrm.h"
#include "Database.h"
#include "Query.h"
#include "Transaction.h"
#include "Dialogs.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

// Writes the goods in one transaction. Every tenth one is a "Usługa" and gets no Magazyn row, so
// one in ten goods has no stock to join; the other nine in ten get one each.
void wypelnij(Database &db, int towary)
{
    Transaction t(db);
    Query towar(&db), stan(&db);
    for (int i = 1; i <= towary; ++i) {
        towar.setSql(QStringLiteral("INSERT INTO Towary (Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto, Brutto, "
                                    "VAT, PKWiU) VALUES (?, ?, 'szt.', 23, ?, ?, ?, '25.94')"));
        // The net price runs from 0.5 to 996.5 and repeats every 997 goods: for example, i = 1000
        // gives 3 + 0.5 = 3.5, with gross 4.305 and VAT 0.805.
        const double netto = (i % 997) + 0.5;
        // Each name carries double quotes and a Polish letter. Its first number repeats every 4000
        // goods, but the trailing i keeps every name distinct.
        towar.bind(QStringLiteral("Żarówka %1 \"typ\" %2").arg(i % 4000).arg(i))
            .bind(i % 10 ? QStringLiteral("Towar") : QStringLiteral("Usługa"))
            .bind(netto).bind(netto * 1.23).bind(netto * 0.23);
        towar.exec();
        if (i % 10) {
            stan.setSql(QStringLiteral("INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (?, ?)"));
            // The stock is ((i*7) % 120 - 20) / 4, so it lies between -5 and 24.75 and can be
            // negative: i = 1 gives (7 - 20) / 4 = -3.25, and i = 3 gives (21 - 20) / 4 = 0.25.
            stan.bind(towar.lastInsertId()).bind(double((i * 7) % 120 - 20) / 4);
            stan.exec();
        }
    }
    t.commit();
}

} // namespace

void eksportBench(int towary)
{
    QTemporaryDir dir;
    Database db;
    db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
    wypelnij(db, towary);
    db.execScript(QStringLiteral("ANALYZE"));

    TakDialogs dialogs;
    TExportDanych okno(db, dialogs);
    okno.show();
    // Every goods field box is checked, so the export writes every column the window offers.
    for (QCheckBox *pole : std::as_const(okno.TowaryPola))
        pole->setChecked(true);
    const QString plik = dir.filePath(QStringLiteral("towary.csv"));
    okno.Edit2->setText(plik);
    // The best of three runs is kept as the window's time.
    double eksport = 1e9;
    for (int r = 0; r < 3; ++r) {
        QElapsedTimer t;
        t.start();
        okno.Button4Click();
        eksport = std::min(eksport, t.nsecsElapsed() / 1e6);
    }
    // The file the last run wrote is read back. The floor writes these same bytes, so both sides
    // produce output of the same size.
    QFile f(plik);
    f.open(QIODevice::ReadOnly);
    const QByteArray bajty = f.readAll();
    f.close();

    // The floor: the statement stepped, every column read as SQLite gives it, and the same
    // bytes written in large blocks.
    double podloga = 1e9;
    const QString kopia = dir.filePath(QStringLiteral("kopia.csv"));
    for (int r = 0; r < 3; ++r) {
        QElapsedTimer t;
        t.start();
        // The floor steps the very statement the export class holds as kZapytanieTowarow.
        sqlite3_stmt *stmt = db.prepare(EksportCsv::kZapytanieTowarow.toUtf8());
        const int kolumny = sqlite3_column_count(stmt);
        qint64 suma = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < kolumny; ++c)
                suma += sqlite3_column_bytes(stmt, c);
        sqlite3_finalize(stmt);
        QFile out(kopia);
        out.open(QIODevice::WriteOnly);
        // The floor writes in blocks of 1 MiB: a 2.5 MiB export goes out as 1, 1 and 0.5 MiB.
        for (qsizetype at = 0; at < bajty.size(); at += 1 << 20)
            out.write(bajty.constData() + at, std::min<qsizetype>(1 << 20, bajty.size() - at));
        out.close();
        podloga = std::min(podloga, t.nsecsElapsed() / 1e6);
        if (suma < 0)
            std::printf("?\n");
    }
    // The ratio is the window's best time over the floor's best time, so x1.00 would mean the
    // window adds nothing to the floor.
    std::printf("CSV export of %d goods (%lld kB): window %.0f ms, floor (statement stepped, bytes "
                "written) %.0f ms, x%.2f\n",
                towary, static_cast<long long>(bajty.size() / 1024), eksport, podloga, eksport / podloga);
}
