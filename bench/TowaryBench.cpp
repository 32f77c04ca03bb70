// Builds a catalogue of fifty thousand items (most of them stocked goods with a stock record)
// and times what the goods list, the goods picker and the warehouse run on it: each window's
// own path (statement, materialised rows, grid) next to the bare statement stepped through
// by SQLite alone. Called from the benchmark program's main().
#include "TakDialogs.h"
#include "Okna.h"
#include "Database.h"
#include "Query.h"
#include "Transaction.h"
#include "Magazynfrm.h"
#include "Towaryfrm.h"
#include "WyborTowarufrm.h"
#include "AutomatycznaFSFullfrm.h"
#include "Fakturafrm.h"
#include "Dialogs.h"
#include "ReportService.h"
#include "FolderDanych.h"
#include "OknoGl.h"
#include "QtDialogs.h"
#include "QtReportUi.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// Time this thread spent on the processor, in ms: other work on a busy machine does not count.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void wypelnij(Database &db, int towary)
{
    static const char *const slowa[] = {"Śruba", "Wkręt", "Farba", "Klej", "Młotek", "Łańcuch", "Żarówka",
                                        "Kabel", "Rura", "Zawór", "Taśma", "Pędzel"};
    Transaction t(db);
    Query towar(&db), stan(&db);
    towar.setSql(QStringLiteral("INSERT INTO Towary (Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto, Brutto, "
                                "VAT, PKWiU) VALUES (?, ?, 'szt.', 23, ?, ?, ?, '25.94')"));
    stan.setSql(QStringLiteral("INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (?, ?)"));
    for (int i = 1; i <= towary; ++i) {
        const bool usluga = i % 10 == 0;
        const double netto = (i % 997) + 0.5;
        towar.setSql(towar.sql());
        towar.bind(QStringLiteral("%1 %2 typ %3 O'Neil").arg(QString::fromUtf8(slowa[i % 12])).arg(i % 4000).arg(i))
            .bind(usluga ? QStringLiteral("Usługa") : QStringLiteral("Towar"))
            .bind(netto).bind(netto * 1.23).bind(netto * 0.23);
        towar.exec();
        if (!usluga) {
            stan.setSql(stan.sql());
            stan.bind(towar.lastInsertId()).bind(double((i * 7) % 120 - 20));
            stan.exec();
        }
    }
    t.commit();
}

// The statement alone: prepared, bound and stepped through by SQLite, nothing kept.
double golePolecenie(Database &db, const QString &sql, const QVariantList &wartosci)
{
    double najmniej = 1e9;
    for (int r = 0; r < 7; ++r) {
        const double start = cpuMs();
        sqlite3_stmt *stmt = db.prepare(sql.toUtf8());
        for (int i = 0; i < wartosci.size(); ++i) {
            const QVariant &v = wartosci.at(i);
            if (v.typeId() == QMetaType::LongLong) {
                sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
            } else {
                const QByteArray tekst = v.toString().toUtf8();
                sqlite3_bind_text(stmt, i + 1, tekst.constData(), int(tekst.size()), SQLITE_TRANSIENT);
            }
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
        }
        sqlite3_finalize(stmt);
        najmniej = qMin(najmniej, cpuMs() - start);
    }
    return najmniej;
}

// The automatic invoice of the whole stock on a program folder of its own, without its
// pause: what each record costs beside the 100 ms the run waits.
void automatycznaFaktura(int towary)
{
    QTemporaryDir program;
    przygotujFolderDanych(program.filePath(QStringLiteral("Dane/")));
    TakDialogs dialogs;
    QtReportUi ui;
    Okna okna(program.path(), dialogs, ui);
    okna.AOknoGl->AutoRun->stop();
    wypelnij(okna.baza(), towary);
    okna.AutomatycznaFSFull->przerwa_ms = 0;
    const double start = cpuMs();
    QElapsedTimer zegar;
    zegar.start();
    okna.AutomatycznaFSFull->Button1Click();
    const double cpu = cpuMs() - start;
    Query linie(&okna.baza());
    linie.setSql(QStringLiteral("SELECT count(*) AS n FROM Faktury_Detale WHERE ID_Faktury = ?"));
    linie.bind(okna.Faktura->kluczPozycji());
    linie.open();
    std::printf("%-44s %7.2f ms CPU, %7.2f ms in all per record  (%d goods, %d lines)\n",
                "automatic invoice without its pause", cpu / towary, zegar.nsecsElapsed() / 1e6 / towary,
                towary, linie.field(QStringLiteral("n")).asInteger());
}

// A window's path for one action, against the bare statement the action ran.
void okno(Database &db, const char *co, const Query &lista, const std::function<void()> &akcja,
          const QVariantList &wartosci)
{
    // The best of several runs: the machine may be busy with other work.
    double ms = 1e9;
    for (int r = 0; r < 7; ++r) {
        const double start = cpuMs();
        akcja();
        ms = qMin(ms, cpuMs() - start);
    }
    const double gole = golePolecenie(db, lista.sql(), wartosci);
    std::printf("%-44s window %7.1f ms  bare %7.1f ms  (%d rows)\n", co, ms, gole, lista.recordCount());
}

} // namespace

void benchTowary()
{
    const int liczba = 50000;
    QTemporaryDir dir;
    Database db;
    db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
    QElapsedTimer timer;
    timer.start();
    wypelnij(db, liczba);
    std::printf("%d goods written in %.1f s\n", liczba, timer.elapsed() / 1000.0);
    db.execScript(QStringLiteral("ANALYZE"));
    QtDialogs dialogs;
    TTowary towary(db, dialogs);
    towary.show();
    okno(db, "goods list, whole catalogue by name", towary.ADOQuery1, [&] { towary.Button1Click(); }, {});
    towary.Edit1->setText(QStringLiteral("kabel 12"));
    okno(db, "goods list, search by a name fragment", towary.ADOQuery1, [&] { towary.Button1Click(); },
         {likeContains(QStringLiteral("kabel 12"))});
    towary.Edit1->setText(QStringLiteral("1234"));
    okno(db, "goods list, digits: name or identifier", towary.ADOQuery1, [&] { towary.Button1Click(); },
         {likeContains(QStringLiteral("1234")), qlonglong(1234)});
    towary.Edit1->clear();
    towary.Button1Click();
    okno(db, "goods list, sorted by stock", towary.ADOQuery1,
         [&] { towary.DBGrid1TitleClick(QStringLiteral("Stan")); }, {});
    towary.hide();

    TWyborTowaru wybor(db, dialogs);
    wybor.show();
    okno(db, "picker, every item", wybor.ADOQuery1, [&] { wybor.szukaj(QString()); }, {});
    okno(db, "picker, search by a name fragment", wybor.ADOQuery1,
         [&] { wybor.szukaj(QStringLiteral("typ 4")); }, {likeContains(QStringLiteral("typ 4"))});
    wybor.hide();

    QtReportUi ui;
    ReportService raporty(db, dialogs, ui);
    TMagazyn magazyn(db, dialogs, raporty, dir.path() + QLatin1Char('/'));
    magazyn.show();
    okno(db, "warehouse, at showing (largest stock first)", magazyn.ADOQuery1, [&] { magazyn.odswiez(); }, {});
    magazyn.Edit1->setText(QStringLiteral("łańcuch"));
    okno(db, "warehouse, search by a name fragment", magazyn.ADOQuery1, [&] { magazyn.Button4Click(); },
         {likeContains(QStringLiteral("łańcuch"))});
    magazyn.CheckBox1->setChecked(true);
    okno(db, "warehouse, only items in stock", magazyn.ADOQuery1, [&] { magazyn.CheckBox1Click(); }, {});
    okno(db, "warehouse, sorted by name", magazyn.ADOQuery1,
         [&] { magazyn.DBGrid1TitleClick(QStringLiteral("Nazwa")); }, {});
    magazyn.hide();

    automatycznaFaktura(2000);
    automatycznaFaktura(10000);
}
