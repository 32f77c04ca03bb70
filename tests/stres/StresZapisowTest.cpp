// Saves cut off at random moments: a child process saves sales and purchase invoices
// with several lines and stock moves, posts each to the revenue and expense book and
// builds the VAT register, all through the program's own saving code, and reports each
// commit on its own line as soon as it returns. It is killed (SIGKILL on Unix) at a random
// moment, again and again, a share of the kills late enough to fall on checkpoints of the
// log; or its power fails (a test VFS drops a random part of the writes not yet synced).
// After every kill and every power cut the database, opened as the program opens it, must
// be whole: integrity, every invoice with all its lines, the counter at the highest sales
// number, the stock equal to its start plus purchases less sales, every book entry whole
// and as its invoice posts it, the file's register table untouched by the builds (each is
// the connection's own), and every commit the child reported there. TALVENA_STRES_PROB
// sets the number of kills (50 by default), TALVENA_AWARIE_PROB that of power cuts (20).
// TALVENA_STRES_BEZ_SYNCHRONIZACJI makes the children save without syncing, to see the
// power cuts lose reported commits then.
#include "StresZapisow.h"

#include "AwariaZasilania.h"
#include "Database.h"
#include "Errors.h"
#include "Query.h"
#include "SzkiceFaktur.h"
#include "ZapisFaktury.h"
#include "EwidencjaVat.h"
#include "Okres.h"
#include "WpisKsiegi.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QSet>
#include <QThread>

#include <sqlite3.h>

#include <cstdio>
#include <functional>

namespace StresZapisow {

namespace {

const int kStawki[] = {23, 8, 5, 0, 22, 7, 3};
const char *const kKoszty[] = {"Zakup towarów handlowych", "Koszty biurowe",
                               "Koszty biurowe - pełne brutto",
                               "Koszty wykorzystania samochodu 50/50", "Koszty inne",
                               "Sprzedaż towarów i usług"};

// Tells the parent that a step is stored, as soon as it is.
void zrobione(const QString &krok)
{
    std::printf("%s\n", krok.toUtf8().constData());
    std::fflush(stdout);
}

// The log's checkpoint as the engine makes it by itself (at 1000 pages), told first, so the
// parent knows a kill or a power cut may have fallen on it.
int poZapisieLogu(void *, sqlite3 *db, const char *baza, int strony)
{
    if (strony >= 1000) {
        zrobione(QStringLiteral("C"));
        sqlite3_wal_checkpoint(db, baza);
    }
    return SQLITE_OK;
}

// The period of the register built after an invoice: the month of its sale date, or the
// whole year for every fourth invoice.
Okres::Zakres okresEwidencji(qint64 id_faktury, const QDate &data_sprzedazy)
{
    return Okres::zakres(data_sprzedazy.year(), id_faktury % 4 == 0
                                                    ? Okres::miesiace().constFirst()
                                                    : Okres::miesiace().at(data_sprzedazy.month()));
}

} // namespace

int dziecko(const QString &baza, quint32 ziarno, int awariaPrzyZapisie)
{
    if (awariaPrzyZapisie > 0)
        AwariaZasilania::wlacz(ziarno, awariaPrzyZapisie);
    Database db;
    db.open(baza);
    sqlite3_wal_hook(db.handle(), poZapisieLogu, nullptr);
    // To see that the runs can fail: without syncs a power cut must lose reported commits.
    if (qEnvironmentVariableIsSet("TALVENA_STRES_BEZ_SYNCHRONIZACJI"))
        db.execScript(QStringLiteral("PRAGMA synchronous = OFF"));
    zrobione(QStringLiteral("gotowy"));
    for (;;) {
        Query q(&db);
        // What an editor left unsaved when the last run was cut off is cancelled.
        q.setSql(QStringLiteral("SELECT ID_Szkicu FROM Szkice_Faktur"));
        q.open();
        for (int r = 0; r < q.recordCount(); ++r)
            SzkiceFaktur::porzuc(db, SzkiceFaktur::klucz(q.value(r, 0).toLongLong()));
        q.close();
        q.setSql(QStringLiteral("SELECT count(*) FROM Faktury"));
        q.open();
        const int i = q.value(0, 0).toInt(); // the invoices saved before, by every run
        const bool sprzedaz = i % 3 != 0;
        const int linie = 1 + i % 4;
        const qint64 szkic = SzkiceFaktur::zaloz(db, sprzedaz ? QStringLiteral("FS") : QStringLiteral("FZ"));
        for (int l = 0; l < linie; ++l) {
            q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Ilosc, "
                                    "Cena_jednostkowa, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT) "
                                    "VALUES (?, ?, ?, 10, ?, ?, ?, ?)"));
            const int ilosc = 1 + (i + l) % 5;
            const int stawka = kStawki[(i + l) % 7];
            const double netto = 10.0 * ilosc;
            const double vat = netto * stawka / 100;
            q.bind(szkic).bind(l == 3 ? QStringLiteral("Usługa") : QStringLiteral("Towar %1").arg(l + 1));
            q.bind(ilosc).bind(netto).bind(vat).bind(netto + vat).bind(stawka);
            q.exec();
        }
        q.setSql(QStringLiteral("SELECT Ostatni_Numer_Faktury FROM Firma"));
        q.open();
        const int numer = q.value(0, 0).toInt() + 1;
        ZapisFaktury::Naglowek n;
        n.numer = QStringLiteral("S/%1").arg(i);
        n.data_wystawienia = n.data_sprzedazy = n.termin_zaplaty = QDate(2026, 1, 1).addDays(i % 300);
        n.sprz_nazwa = sprzedaz ? QStringLiteral("Firma") : QStringLiteral("Dostawca %1").arg(i % 10);
        n.kup_nazwa = sprzedaz ? QStringLiteral("Odbiorca %1").arg(i % 10) : QStringLiteral("Firma");
        n.kup_miasto = QStringLiteral("00-950 Warszawa");
        n.sprz_miasto = QStringLiteral("30-001 Kraków");
        n.sprz_ulica = QStringLiteral("Krótka %1").arg(i);
        n.kup_ulica = QStringLiteral("Długa %1").arg(i);
        n.miejsce_wystawienia = QString::number(linie); // how many lines it must have
        n.kup_nip = sprzedaz ? QString::number(numer) : QString(); // its sales number
        n.rodzaj_faktury = sprzedaz ? QStringLiteral("FS") : QStringLiteral("FZ");
        n.zaplacono = QStringLiteral("Nie");
        n.rodzaj_kosztu = QString::fromUtf8(kKoszty[sprzedaz ? 5 : (i / 3) % 6]);
        const bool wEwidencji = i % 7 != 5;
        n.w_ewidencji_vat = wEwidencji ? QStringLiteral("Tak") : QStringLiteral("Nie");
        n.slownie = QStringLiteral("zero zł zero gr");
        const qint64 id = ZapisFaktury::dodaj(db, n, szkic).id;
        zrobione(QStringLiteral("F %1").arg(id));

        // Posted to the book as the book entry editor stores a posting.
        const std::optional<WpisKsiegi::Ksiegowanie> k = WpisKsiegi::zFaktury(db, id);
        if (k && !k->wKsiedze && WpisKsiegi::blad(k->wpis).isEmpty()) {
            WpisKsiegi::zapisz(db, k->wpis, 0);
            zrobione(QStringLiteral("K %1").arg(id));
        }
        // The register of its kind and its month (or its year) as the registers window
        // builds it; it always holds the invoice just saved.
        if (wEwidencji) {
            const Okres::Zakres okres = okresEwidencji(id, n.data_sprzedazy);
            EwidencjaVat::buduj(db, n.rodzaj_faktury, okres.od, okres.przed);
            zrobione(QStringLiteral("E"));
        }
    }
}

} // namespace StresZapisow

namespace {

qint64 liczba(Database &db, const QString &sql, const QVariantList &wartosci = {})
{
    Query q(&db);
    q.setSql(sql);
    for (const QVariant &w : wartosci)
        q.bind(w);
    q.open();
    return q.isEmpty() ? 0 : q.value(0, 0).toLongLong();
}

// The figures of every invoice worked out from its lines: per rate the sums of net, tax
// and gross (the lines' own taxes here are exact, tens at whole rates, so their sum is the
// rate's tax) and the deductible half of each rate's tax (halves up); per invoice the
// totals and the four rate groups of the register, with their halves.
const char *const kSumy = R"(
    (SELECT ID_Faktury, sum(n) AS n, sum(v) AS v, sum(b) AS b, sum(h) AS h,
        total(CASE WHEN VAT IN (23, 22) THEN n END) AS n23,
        total(CASE WHEN VAT IN (23, 22) THEN v END) AS v23,
        total(CASE WHEN VAT IN (23, 22) THEN h END) AS h23,
        total(CASE WHEN VAT IN (8, 7) THEN n END) AS n8,
        total(CASE WHEN VAT IN (8, 7) THEN v END) AS v8,
        total(CASE WHEN VAT IN (8, 7) THEN h END) AS h8,
        total(CASE WHEN VAT IN (5, 3) THEN n END) AS n5,
        total(CASE WHEN VAT IN (5, 3) THEN v END) AS v5,
        total(CASE WHEN VAT IN (5, 3) THEN h END) AS h5,
        total(CASE WHEN VAT = 0 THEN n END) AS n0,
        total(CASE WHEN VAT = 0 THEN v END) AS v0,
        total(CASE WHEN VAT = 0 THEN h END) AS h0
     FROM (SELECT ID_Faktury, VAT, sum(Wartosc_Netto) AS n, sum(Wartosc_VAT) AS v,
               sum(Wartosc_Brutto) AS b,
               ((CAST(round(sum(Wartosc_VAT) * 100) AS INTEGER) + 1) / 2) / 100.0 AS h
           FROM Faktury_Detale GROUP BY ID_Faktury, VAT)
     GROUP BY ID_Faktury) S)";

// Book entries that are not whole: every column as the posting of its invoice fills it
// (amounts to the cent), one entry per invoice.
qint64 niepelneWpisy(Database &db)
{
    const QString sql = QStringLiteral(R"(
        SELECT count(*) FROM Ksiega_podatkowa K WHERE NOT EXISTS (
            SELECT 1 FROM Faktury F JOIN %1 ON S.ID_Faktury = F.ID_Faktury
            WHERE F.Numer_faktury = K.Numer AND F.Data_sprzedazy = K.Data
                AND K.Adres = CASE F.Rodzaj_faktury WHEN 'FS' THEN F.Kup_Miasto || ', ' || F.Kup_Ulica
                                  ELSE F.Sprz_Miasto || ', ' || F.Sprz_Ulica END
                AND K.Opis = F.Rodzaj_kosztu
                AND K.Nazwa = CASE F.Rodzaj_faktury WHEN 'FS' THEN F.Kup_Nazwa ELSE F.Sprz_Nazwa END
                AND abs(K.Przychod_wartosc - CASE F.Rodzaj_faktury WHEN 'FS' THEN S.n ELSE 0 END) < 0.006
                AND K.Przychod_razem = K.Przychod_wartosc
                AND K.Przychod_pozostale = 0 AND K.Koszty = 0 AND K.Wynagrodzenia = 0
                AND abs(K.Zakup - CASE WHEN F.Rodzaj_faktury <> 'FS' AND instr(F.Rodzaj_kosztu, 'Zakup')
                                       THEN S.n ELSE 0 END) < 0.006
                AND abs(K.Pozostale - CASE
                        WHEN F.Rodzaj_faktury = 'FS' OR NOT instr(F.Rodzaj_kosztu, 'Koszt') THEN 0
                        WHEN instr(F.Rodzaj_kosztu, '50/50') THEN 0.75 * (S.n + S.v - S.h)
                        WHEN instr(F.Rodzaj_kosztu, 'pełne brutto') THEN S.b
                        ELSE S.n END) < 0.006
                AND K.Razem_wydatki = K.Pozostale)
        OR (SELECT count(*) FROM Ksiega_podatkowa K2 WHERE K2.Numer = K.Numer) > 1
        -- the invoice's stored figures are those of its lines
        OR EXISTS (SELECT 1 FROM Faktury F JOIN %1 ON S.ID_Faktury = F.ID_Faktury
                   WHERE F.Numer_faktury = K.Numer AND (abs(F.Razem_netto - S.n) > 1e-6
                       OR abs(F.Razem_VAT - S.v) > 1e-6 OR abs(F.Razem_brutto - S.b) > 1e-6)))")
                            .arg(QString::fromUtf8(kSumy));
    return liczba(db, sql);
}

// What the children reported since the database was made.
struct Zgloszone
{
    QSet<qint64> faktury; // invoices committed
    QSet<qint64> wpisy;   // invoices whose book entry was committed
    int budowy = 0;       // register builds
    int punkty = 0;       // checkpoints begun
    bool wPunkcie = false; // the last child stopped after a checkpoint began, before its next commit
};

void czytajRaport(const QByteArray &wyjscie, Zgloszone &z)
{
    z.wPunkcie = false;
    for (const QByteArray &linia : wyjscie.split('\n')) {
        if (linia.startsWith("F "))
            z.faktury.insert(linia.mid(2).toLongLong());
        else if (linia.startsWith("K "))
            z.wpisy.insert(linia.mid(2).toLongLong());
        else if (linia == "E")
            ++z.budowy;
        else if (linia == "C")
            ++z.punkty;
        if (!linia.isEmpty())
            z.wPunkcie = linia == "C";
    }
}

QSet<qint64> zbior(Database &db, const QString &sql)
{
    Query q(&db);
    q.setSql(sql);
    q.open();
    QSet<qint64> s;
    for (int r = 0; r < q.recordCount(); ++r)
        s.insert(q.value(r, 0).toLongLong());
    return s;
}

void nowaBaza(const QString &baza)
{
    for (const char *koncowka : {"", "-wal", "-shm"})
        QFile::remove(baza + QLatin1String(koncowka));
    Database db;
    db.create(baza);
    db.execScript(QStringLiteral(
        "INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj) VALUES (1, 'Towar 1', 'Towar'), "
        "(2, 'Towar 2', 'Towar'), (3, 'Towar 3', 'Towar'), (4, 'Usługa', 'Usługa');"
        "INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (1, 1000), (2, 1000), (3, 1000)"));
}

// Every check after a kill or a power cut, on the database opened as the program opens it.
void sprawdzBaze(const QString &baza, const Zgloszone &z)
{
    Database db;
    try {
        db.open(baza);
    } catch (const DbError &e) {
        ADD_FAILURE() << e.message().toStdString();
        return;
    }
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
    // Lines of the invoice being composed when the kill came, at most one invoice's, in
    // its draft.
    EXPECT_LE(liczba(db, QStringLiteral("SELECT count(*) FROM Faktury_Detale WHERE ID_Faktury < 0")), 4);
    EXPECT_LE(liczba(db, QStringLiteral("SELECT count(*) FROM Szkice_Faktur")), 1);
    EXPECT_EQ(niepelneWpisy(db), 0);
    // A build is the connection's own: none reaches the file's table.
    EXPECT_EQ(liczba(db, QStringLiteral("SELECT count(*) FROM main.Ewidencja_Vat")), 0);
    // Every commit the children reported is there.
    const QSet<qint64> faktury = zbior(db, QStringLiteral("SELECT ID_Faktury FROM Faktury"));
    const QSet<qint64> wpisy = zbior(db, QStringLiteral(
        "SELECT F.ID_Faktury FROM Faktury F JOIN Ksiega_podatkowa K ON K.Numer = F.Numer_faktury"));
    EXPECT_TRUE(faktury.contains(z.faktury))
        << "reported invoices missing: " << (z.faktury - faktury).size();
    EXPECT_TRUE(wpisy.contains(z.wpisy)) << "reported book entries missing: " << (z.wpisy - wpisy).size();
}

// The runs of one kind: `uruchom` starts a child on the database and ends it (a kill, or
// its own power cut); after each, every check. A new database every 50 runs keeps the
// checks quick.
void przebiegi(const char *zmienna, int domyslnie, const char *rodzaj,
               const std::function<QByteArray(const QString &, int)> &uruchom)
{
    QTemporaryDir dir;
    const QString baza = dir.filePath(QStringLiteral("BazaTLQZ.mdb"));
    const int proby = qEnvironmentVariableIntValue(zmienna) > 0 ? qEnvironmentVariableIntValue(zmienna)
                                                                : domyslnie;
    Zgloszone z;
    int faktury = 0, wpisy = 0, budowy = 0, punkty = 0, wPunkcie = 0, poPunkcie = 0;
    int nieudane = 0; // runs after which a check failed
    const ::testing::TestResult *wynik =
        ::testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int proba = 0; proba < proby; ++proba) {
        if (proba % 50 == 0) {
            faktury += int(z.faktury.size());
            wpisy += int(z.wpisy.size());
            budowy += z.budowy;
            punkty += z.punkty;
            z = Zgloszone{};
            nowaBaza(baza);
        }
        const int bledyPrzed = wynik->total_part_count();
        const int punktyPrzed = z.punkty;
        czytajRaport(uruchom(baza, proba), z);
        wPunkcie += z.wPunkcie ? 1 : 0;
        poPunkcie += z.punkty > punktyPrzed ? 1 : 0;
        SCOPED_TRACE(proba);
        try {
            sprawdzBaze(baza, z);
        } catch (const Error &e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        if (wynik->total_part_count() > bledyPrzed) {
            ++nieudane;
            // What follows starts again on a whole database.
            z = Zgloszone{};
            nowaBaza(baza);
        }
    }
    faktury += int(z.faktury.size());
    wpisy += int(z.wpisy.size());
    budowy += z.budowy;
    punkty += z.punkty;
    std::printf("%d %s, %d failed; reported and found: %d invoices, %d book entries; %d register "
                "builds; %d checkpoints begun, %d runs with a checkpoint, %d stopped during one\n",
                proby, rodzaj, nieudane, faktury, wpisy, budowy, punkty, poPunkcie, wPunkcie);
    EXPECT_GT(faktury, 0);
    EXPECT_GT(wpisy, 0);
    EXPECT_GT(budowy, 0);
}

TEST(StresZapisow, ASaveKilledAtAnyMomentLosesNoReportedCommit)
{
    przebiegi("TALVENA_STRES_PROB", 50, "kills", [](const QString &baza, int proba) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QLatin1String(StresZapisow::kArgument), baza});
        EXPECT_TRUE(p.waitForReadyRead(10000)) << "the child did not start";
        // Most kills come early; every fourth late enough for the log to reach a checkpoint.
        QThread::msleep(proba % 4 == 3 ? QRandomGenerator::global()->bounded(300, 2500)
                                       : QRandomGenerator::global()->bounded(1, 40));
        p.kill();
        p.waitForFinished(10000);
        return p.readAllStandardOutput();
    });
}

TEST(StresZapisow, APowerCutAtAnyWriteLosesNoReportedCommit)
{
    przebiegi("TALVENA_AWARIE_PROB", 20, "power cuts", [](const QString &baza, int) {
        QProcess p;
        const quint32 ziarno = QRandomGenerator::global()->generate();
        const int zapis = QRandomGenerator::global()->bounded(1, 8000);
        p.start(QCoreApplication::applicationFilePath(),
                {QLatin1String(StresZapisow::kArgument), baza, QString::number(ziarno), QString::number(zapis)});
        EXPECT_TRUE(p.waitForFinished(120000)) << "the power never failed";
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput();
    });
}

} // namespace
