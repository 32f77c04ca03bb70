// Saves cut off at random moments: a child process saves sales and purchase invoices
// with several lines and stock moves through the program's saving code, and is killed
// (SIGKILL on Unix) at a random moment, again and again. After every kill the database,
// opened as the program opens it, must be whole: integrity, every invoice with all its
// lines, the counter at the highest sales number, the stock equal to its start plus
// purchases less sales. TALVENA_STRES_PROB sets the number of kills (50 by default).
#include "StresZapisow.h"

#include "datastore/Database.h"
#include "datastore/Query.h"
#include "invoices/ZapisFaktury.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace StresZapisow {

int dziecko(const QString &baza)
{
    Database db;
    db.open(baza);
    std::printf("gotowy\n");
    std::fflush(stdout);
    for (int i = 0;; ++i) {
        Query q(&db);
        // What an editor left unsaved when the last run was cut off is cancelled.
        q.setSql(QStringLiteral("DELETE FROM Faktury_Detale WHERE ID_Faktury = 0"));
        q.exec();
        const bool sprzedaz = i % 3 != 0;
        const int linie = 1 + i % 4;
        for (int l = 0; l < linie; ++l) {
            q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Ilosc, "
                                    "Cena_jednostkowa, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT) "
                                    "VALUES (0, ?, ?, 10, 10, 2.3, 12.3, 23)"));
            q.bind(l == 3 ? QStringLiteral("Usługa") : QStringLiteral("Towar %1").arg(l + 1));
            q.bind(1 + (i + l) % 5);
            q.exec();
        }
        q.setSql(QStringLiteral("SELECT Ostatni_Numer_Faktury FROM Firma"));
        q.open();
        const int numer = q.value(0, 0).toInt() + 1;
        ZapisFaktury::Naglowek n;
        n.numer = QStringLiteral("S/%1").arg(i);
        n.data_wystawienia = n.data_sprzedazy = n.termin_zaplaty = QDate(2026, 1, 1).addDays(i % 300);
        n.sprz_nazwa = n.kup_nazwa = QStringLiteral("Firma");
        n.miejsce_wystawienia = QString::number(linie); // how many lines it must have
        n.kup_nip = sprzedaz ? QString::number(numer) : QString(); // its sales number
        n.rodzaj_faktury = sprzedaz ? QStringLiteral("FS") : QStringLiteral("FZ");
        n.zaplacono = QStringLiteral("Nie");
        n.slownie = QStringLiteral("zero zł zero gr");
        ZapisFaktury::dodaj(db, n, numer);
    }
}

} // namespace StresZapisow

namespace {

qint64 liczba(Database &db, const QString &sql)
{
    Query q(&db);
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? 0 : q.value(0, 0).toLongLong();
}

TEST(StresZapisow, ASaveKilledAtAnyMomentLeavesAWholeDatabase)
{
    QTemporaryDir dir;
    const QString baza = dir.filePath(QStringLiteral("BazaTLQZ.mdb"));
    {
        Database db;
        db.create(baza);
        db.execScript(QStringLiteral(
            "INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj) VALUES (1, 'Towar 1', 'Towar'), "
            "(2, 'Towar 2', 'Towar'), (3, 'Towar 3', 'Towar'), (4, 'Usługa', 'Usługa');"
            "INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (1, 1000), (2, 1000), (3, 1000)"));
    }
    const int proby = qEnvironmentVariableIntValue("TALVENA_STRES_PROB") > 0
                          ? qEnvironmentVariableIntValue("TALVENA_STRES_PROB")
                          : 50;
    int zapisane = 0;
    for (int proba = 0; proba < proby; ++proba) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QLatin1String(StresZapisow::kArgument), baza});
        ASSERT_TRUE(p.waitForReadyRead(10000)) << "the child did not start";
        QThread::msleep(QRandomGenerator::global()->bounded(1, 40));
        p.kill();
        p.waitForFinished(10000);

        Database db;
        db.open(baza);
        SCOPED_TRACE(proba);
        Query q(&db);
        q.setSql(QStringLiteral("PRAGMA integrity_check"));
        q.open();
        ASSERT_EQ(Field::text(q.value(0, 0)), QStringLiteral("ok"));
        EXPECT_EQ(liczba(db, QStringLiteral(
                      "SELECT count(*) FROM Faktury F WHERE (SELECT count(*) FROM Faktury_Detale D "
                      "WHERE D.ID_Faktury = F.ID_Faktury) <> CAST(F.Miejsce_wystawienia AS INTEGER)")),
                  0);
        EXPECT_EQ(liczba(db, QStringLiteral("SELECT Ostatni_Numer_Faktury FROM Firma")),
                  liczba(db, QStringLiteral("SELECT coalesce(max(CAST(Kup_NIP AS INTEGER)), 0) "
                                            "FROM Faktury WHERE Rodzaj_faktury = 'FS'")));
        EXPECT_EQ(liczba(db, QStringLiteral(
                      "SELECT count(*) FROM Magazyn M WHERE M.Stan <> 1000 + coalesce((SELECT "
                      "sum(CASE F.Rodzaj_faktury WHEN 'FS' THEN -D.Ilosc ELSE D.Ilosc END) "
                      "FROM Faktury_Detale D JOIN Faktury F ON F.ID_Faktury = D.ID_Faktury "
                      "JOIN Towary T ON T.Nazwa = D.Towar WHERE T.ID_Towaru = M.ID_Towaru), 0)")),
                  0);
        // Lines of the invoice being composed when the kill came, at most one invoice's.
        EXPECT_LE(liczba(db, QStringLiteral("SELECT count(*) FROM Faktury_Detale WHERE ID_Faktury = 0")), 4);
        zapisane = int(liczba(db, QStringLiteral("SELECT count(*) FROM Faktury")));
    }
    std::printf("%d kills, %d invoices saved in all\n", proby, zapisane);
    EXPECT_GT(zapisane, 0);
}

} // namespace
