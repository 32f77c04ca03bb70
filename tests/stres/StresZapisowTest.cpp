// Saves cut off at random moments: a child process saves sales and purchase invoices
// with several lines and stock moves, posts each to the revenue and expense book and
// builds the VAT register, all through the program's own saving code, and is killed
// (SIGKILL on Unix) at a random moment, again and again. After every kill the database,
// opened as the program opens it, must be whole: integrity, every invoice with all its
// lines, the counter at the highest sales number, the stock equal to its start plus
// purchases less sales, every book entry whole and as its invoice posts it, and the
// register one whole build. TALVENA_STRES_PROB sets the number of kills (50 by default).
#include "StresZapisow.h"

#include "Database.h"
#include "Query.h"
#include "ZapisFaktury.h"
#include "Ewidencjefrm.h"
#include "Okres.h"
#include "WpisKsiegi.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace StresZapisow {

namespace {

const int kStawki[] = {23, 8, 5, 0, 22, 7, 3};
const char *const kKoszty[] = {"Zakup towarów handlowych", "Koszty biurowe",
                               "Koszty biurowe - pełne brutto",
                               "Koszty wykorzystania samochodu 50/50", "Koszty inne",
                               "Sprzedaż towarów i usług"};

// Tells the parent that a step is stored, as soon as it is.
void zrobione(char krok)
{
    std::printf("%c\n", krok);
    std::fflush(stdout);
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

int dziecko(const QString &baza)
{
    Database db;
    db.open(baza);
    std::printf("gotowy\n");
    std::fflush(stdout);
    for (;;) {
        Query q(&db);
        // What an editor left unsaved when the last run was cut off is cancelled.
        q.setSql(QStringLiteral("DELETE FROM Faktury_Detale WHERE ID_Faktury = 0"));
        q.exec();
        q.setSql(QStringLiteral("SELECT count(*) FROM Faktury"));
        q.open();
        const int i = q.value(0, 0).toInt(); // the invoices saved before, by every run
        const bool sprzedaz = i % 3 != 0;
        const int linie = 1 + i % 4;
        for (int l = 0; l < linie; ++l) {
            q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Ilosc, "
                                    "Cena_jednostkowa, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT) "
                                    "VALUES (0, ?, ?, 10, ?, ?, ?, ?)"));
            const int ilosc = 1 + (i + l) % 5;
            const int stawka = kStawki[(i + l) % 7];
            const double netto = 10.0 * ilosc;
            const double vat = netto * stawka / 100;
            q.bind(l == 3 ? QStringLiteral("Usługa") : QStringLiteral("Towar %1").arg(l + 1));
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
        const qint64 id = ZapisFaktury::dodaj(db, n, numer);
        zrobione('F');

        // Posted to the book as the book entry editor stores a posting.
        const std::optional<WpisKsiegi::Ksiegowanie> k = WpisKsiegi::zFaktury(db, id);
        if (k && !k->wKsiedze && WpisKsiegi::blad(k->wpis).isEmpty()) {
            WpisKsiegi::zapisz(db, k->wpis, 0);
            zrobione('K');
        }
        // The register of its kind and its month (or its year) as the registers window
        // builds it; it always holds the invoice just saved.
        if (wEwidencji) {
            const Okres::Zakres okres = okresEwidencji(id, n.data_sprzedazy);
            TEwidencje::budujEwidencje(db, n.rodzaj_faktury, okres.od, okres.przed);
            zrobione('E');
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

// Checks that Ewidencja_Vat holds one whole build: the build made right after its newest
// invoice, of that invoice's kind and period, with every invoice marked for the register
// that was saved by then and each row's sums those of its invoice's lines. Returns false
// when the table is empty.
bool sprawdzEwidencje(Database &db)
{
    const qint64 wiersze = liczba(db, QStringLiteral("SELECT count(*) FROM Ewidencja_Vat"));
    if (wiersze == 0)
        return false;
    Query m(&db);
    m.setSql(QStringLiteral("SELECT ID_Faktury, Data_sprzedazy, Rodzaj_faktury FROM Faktury WHERE "
                            "Numer_faktury IN (SELECT Numer_faktury FROM Ewidencja_Vat) "
                            "ORDER BY ID_Faktury DESC LIMIT 1"));
    m.open();
    EXPECT_FALSE(m.isEmpty()) << "register rows of invoices that are not there";
    if (m.isEmpty())
        return true;
    const qint64 id = m.field(QStringLiteral("ID_Faktury")).asInteger();
    const QString kod = m.field(QStringLiteral("Rodzaj_faktury")).asString();
    const Okres::Zakres okres =
        StresZapisow::okresEwidencji(id, m.field(QStringLiteral("Data_sprzedazy")).asDate());
    const QVariantList warunki{id, kod, okres.od, okres.przed};
    const QString wybrane = QStringLiteral(
        "F.ID_Faktury <= ? AND F.W_ewidencji_VAT = 'Tak' AND F.Rodzaj_faktury = ? "
        "AND F.Data_sprzedazy >= ? AND F.Data_sprzedazy < ?");
    EXPECT_EQ(liczba(db, QStringLiteral("SELECT count(*) FROM Faktury F WHERE ") + wybrane, warunki),
              wiersze);
    EXPECT_EQ(liczba(db, QStringLiteral("SELECT count(DISTINCT Numer_faktury) FROM Ewidencja_Vat")),
              wiersze);
    const auto rowne = [](const char *a, const QString &b) {
        return QStringLiteral(" AND abs(E.\"%1\" - (%2)) < 1e-6").arg(QLatin1String(a), b);
    };
    // A car used also privately shows the deductible half of the tax.
    const QString polowa = QStringLiteral(
        "(CASE WHEN F.Rodzaj_kosztu = 'Koszty wykorzystania samochodu 50/50' THEN S.h%1 ELSE S.v%1 END)");
    const QString zgodne =
        QStringLiteral("SELECT count(*) FROM Ewidencja_Vat E WHERE NOT EXISTS (SELECT 1 FROM "
                       "Faktury F JOIN %1 ON S.ID_Faktury = F.ID_Faktury WHERE ")
            .arg(QString::fromUtf8(kSumy))
        + wybrane
        + QStringLiteral(
            " AND E.Numer_faktury = F.Numer_faktury AND E.Rodzaj = F.Rodzaj_faktury"
            " AND E.Data_wystawienia = F.Data_wystawienia AND E.Data_sprzedazy = F.Data_sprzedazy"
            " AND E.NIP = coalesce(CASE WHEN F.Rodzaj_faktury = 'FS' THEN F.Kup_NIP ELSE F.Sprz_NIP END, '')"
            " AND E.Nazwa = CASE WHEN F.Rodzaj_faktury = 'FS' THEN F.Kup_Nazwa ELSE F.Sprz_Nazwa END")
        + rowne("Brutto", QStringLiteral("S.b")) + rowne("23_netto", QStringLiteral("S.n23"))
        + rowne("23_vat", polowa.arg(QStringLiteral("23"))) + rowne("8_netto", QStringLiteral("S.n8"))
        + rowne("8_vat", polowa.arg(QStringLiteral("8"))) + rowne("5_netto", QStringLiteral("S.n5"))
        + rowne("5_vat", polowa.arg(QStringLiteral("5"))) + rowne("0_netto", QStringLiteral("S.n0"))
        + rowne("0_vat", polowa.arg(QStringLiteral("0")))
        + rowne("Netto", QStringLiteral("S.n23 + S.n8 + S.n5 + S.n0"))
        + rowne("VAT", QStringLiteral("%1 + %2 + %3 + %4")
                           .arg(polowa.arg(QStringLiteral("23")), polowa.arg(QStringLiteral("8")),
                                polowa.arg(QStringLiteral("5")), polowa.arg(QStringLiteral("0"))))
        + QStringLiteral(")");
    EXPECT_EQ(liczba(db, zgodne, warunki), 0) << "register rows that are not those of the build";
    return true;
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
    int wpisy = 0;
    int budowy = 0;
    bool bylaEwidencja = false;
    int nieudane = 0; // kills after which a check failed
    const ::testing::TestResult *wynik =
        ::testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int proba = 0; proba < proby; ++proba) {
        const int bledyPrzed = wynik->total_part_count();
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QLatin1String(StresZapisow::kArgument), baza});
        ASSERT_TRUE(p.waitForReadyRead(10000)) << "the child did not start";
        QThread::msleep(QRandomGenerator::global()->bounded(1, 40));
        p.kill();
        p.waitForFinished(10000);
        // The child tells each stored step on its own line: F an invoice, K a book entry,
        // E a register build.
        budowy += int(p.readAllStandardOutput().count("E\n"));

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
        EXPECT_EQ(niepelneWpisy(db), 0);
        // Once a build was stored, the register always holds a whole one.
        const bool jest = sprawdzEwidencje(db);
        EXPECT_TRUE(jest || !bylaEwidencja) << "the register lost its build";
        bylaEwidencja = bylaEwidencja || jest;
        zapisane = int(liczba(db, QStringLiteral("SELECT count(*) FROM Faktury")));
        wpisy = int(liczba(db, QStringLiteral("SELECT count(*) FROM Ksiega_podatkowa")));
        if (wynik->total_part_count() > bledyPrzed)
            ++nieudane;
    }
    std::printf("%d kills, %d failed, %d invoices saved, %d book entries posted, "
                "%d register builds\n",
                proby, nieudane, zapisane, wpisy, budowy);
    EXPECT_GT(zapisane, 0);
    EXPECT_GT(wpisy, 0);
    EXPECT_GT(budowy, 0);
}

} // namespace
