// Builds a database of a hundred thousand invoices (five lines each, a book entry for
// every other one) and twenty thousand contractors, and times the statements the lists
// and the contractor picker run on it, and the invoice list window's own path (statement,
// materialised rows, grid) next to the bare statement stepped through by SQLite alone.
// Not a test: run it by hand (cmake --build build --target talvena_bench &&
// build/bench/talvena_bench [invoices [contractors]]); one part alone with
// "wydruki [smaller [larger]]" (the printouts and JPK_PKPIR), "jpk [entries]" (JPK_PKPIR
// alone), "csv [goods]" (the CSV
// export), "listy [invoices]" (the invoice list at a million invoices), "towary-lista
// [items]" (the goods list at 500,000 items) or "start [runs]" (the start-up against a
// bare window).
#include "Database.h"
#include "Query.h"
#include "Transaction.h"
#include "Listafakturfrm.h"
#include "DataGrid.h"
#include "QtDialogs.h"
#include "Konfiguracja.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <sqlite3.h>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

// The registers and the book (PodatkoweBench.cpp).
void podatkoweBench(Database &db);
// The goods windows on a catalogue of their own (TowaryBench.cpp).
void benchTowary();
// The KSeF number search and the JPK_PKPIR file (Ksiega2026Bench.cpp).
void ksiega2026Bench(Database &db);
// The printouts at two sizes (WydrukiBench.cpp).
void wydrukiBench(int mniej, int wiecej);
void wydrukiDane(const QString &dane, int rozmiar);
int wydrukJeden(int zadanie, const QString &dane);
// The start-up against a bare window (StartBench.cpp).
void startBench(int przebiegi);
int startOkna(const QString &folder, qint64 poczatekUs);
int startGoly(qint64 poczatekUs);
void jpkBench(int wpisy);
// The CSV export against its floor (EksportBench.cpp).
void eksportBench(int towary);
// The invoice list at a million invoices (ListyBench.cpp).
void listyBench(int faktury);
// The goods list at a large catalogue, each way in its own process (TowaryListaBench.cpp).
void towaryListaBench(int liczba);
int towaryListaPomiar(const QString &plik, const QString &sposob);
void towaryListaPlik(const QString &plik, int liczba);

namespace {

void fill(Database &db, int invoices)
{
    Transaction t(db);
    Query header(&db), line(&db), book(&db);
    const QDate first(2011, 1, 1);
    for (int i = 1; i <= invoices; ++i) {
        const QDate sale = first.addDays(i % 5800);
        const QString number = QStringLiteral("FV/%1/%2/%3").arg(i).arg(sale.month(), 2, 10, QLatin1Char('0')).arg(sale.year());
        header.setSql(QStringLiteral(
            "INSERT INTO Faktury (Numer_faktury, Data_wystawienia, Data_sprzedazy, Termin_zaplaty, "
            "Sposob_zaplaty, Sprz_Nazwa, Kup_Nazwa, Rodzaj_faktury, Zaplacono, W_ewidencji_VAT) "
            "VALUES (?, ?, ?, ?, 'gotówka', ?, ?, ?, ?, 'Tak')"));
        header.bind(number).bind(sale).bind(sale).bind(sale.addDays(14))
            .bind(QStringLiteral("Sprzedawca %1").arg(i % 300))
            .bind(QStringLiteral("Kupujący %1 Łódź").arg(i % 997))
            .bind(i % 3 ? QStringLiteral("FS") : QStringLiteral("FZ"))
            .bind(i % 5 ? QStringLiteral("Tak") : QStringLiteral("Nie"));
        header.exec();
        const qint64 id = header.lastInsertId();
        for (int l = 0; l < 5; ++l) {
            line.setSql(QStringLiteral(
                "INSERT INTO Faktury_Detale (ID_Faktury, Towar, Ilosc, Cena_jednostkowa, Wartosc_Netto, "
                "Wartosc_VAT, Wartosc_Brutto, VAT) VALUES (?, ?, 2, 10, 20, 4.6, 24.6, 23)"));
            line.bind(id).bind(QStringLiteral("Towar %1").arg(l));
            line.exec();
        }
        // The figures a save stores: one rate, 100,00 + 23,00.
        line.setSql(QStringLiteral("INSERT INTO Faktury_Stawki (ID_Faktury, Stawka, Netto, VAT, Brutto) "
                                   "VALUES (?, '23', 100, 23, 123)"));
        line.bind(id);
        line.exec();
        line.setSql(QStringLiteral("UPDATE Faktury SET Razem_netto = 100, Razem_VAT = 23, Razem_brutto = 123 "
                                   "WHERE ID_Faktury = ?"));
        line.bind(id);
        line.exec();
        if (i % 2 == 0) {
            book.setSql(QStringLiteral("INSERT INTO Ksiega_podatkowa (Data, Numer, Przychod_wartosc) VALUES (?, ?, 60)"));
            book.bind(sale).bind(number);
            book.exec();
        }
    }
    t.commit();
}

void fillContractors(Database &db, int contractors)
{
    static const char *const cities[] = {"Warszawa", "Kraków", "Łódź", "Wrocław", "Poznań",
                                         "Gdańsk", "Szczecin", "Bydgoszcz", "Lublin", "Białystok",
                                         "Katowice", "Gdynia", "Częstochowa", "Radom", "Toruń"};
    static const char *const kinds[] = {"Dostawca", "Odbiorca", "Ogólny"};
    Transaction t(db);
    Query q(&db);
    for (int i = 1; i <= contractors; ++i) {
        q.setSql(QStringLiteral("INSERT INTO Kontraheci (Nazwa, Kod, Miasto, Ulica, NIP, Typ) "
                                "VALUES (?, ?, ?, ?, ?, ?)"));
        const int n = (i * 7919) % 1000000000;
        q.bind(QStringLiteral("Przedsiębiorstwo %1 Żółć sp. z o.o.").arg(n))
            .bind(QStringLiteral("%1-%2").arg(i % 100, 2, 10, QLatin1Char('0')).arg(i % 1000, 3, 10, QLatin1Char('0')))
            .bind(QString::fromUtf8(cities[i % 15]))
            .bind(QStringLiteral("ul. Długa %1").arg(i % 300))
            .bind(QStringLiteral("%1-%2-%3-%4").arg(n % 1000, 3, 10, QLatin1Char('0')).arg(i % 1000, 3, 10, QLatin1Char('0'))
                      .arg(i % 100, 2, 10, QLatin1Char('0')).arg(n % 100, 2, 10, QLatin1Char('0')))
            .bind(QString::fromUtf8(kinds[i % 3]));
        q.exec();
    }
    t.commit();
}

void time(Database &db, const char *what, const QString &sql, const QVariantList &values)
{
    Query q(&db);
    QElapsedTimer timer;
    timer.start();
    const int runs = 5;
    int rows = 0;
    for (int r = 0; r < runs; ++r) {
        q.setSql(sql);
        for (const QVariant &v : values)
            q.bind(v);
        q.open();
        rows = q.recordCount();
    }
    std::printf("%-48s %8.1f ms  (%d rows)\n", what, timer.nsecsElapsed() / 1e6 / runs, rows);
}

// The statement alone: prepared, bound and stepped through by SQLite, nothing kept.
double bare(Database &db, const QString &sql, const QVariantList &values)
{
    QElapsedTimer timer;
    timer.start();
    const int runs = 5;
    for (int r = 0; r < runs; ++r) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db.handle(), sql.toUtf8().constData(), -1, &stmt, nullptr);
        for (int i = 0; i < values.size(); ++i) {
            const QByteArray text = values.at(i).typeId() == QMetaType::QDate
                                        ? values.at(i).toDate().toString(Qt::ISODate).toUtf8()
                                        : values.at(i).toString().toUtf8();
            sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
        }
        sqlite3_finalize(stmt);
    }
    return timer.nsecsElapsed() / 1e6 / runs;
}

// The invoice list window's path for one action, against the bare statement it ran.
void window(TListaFaktur &lista, Database &db, const char *what, const std::function<void()> &action,
            const QVariantList &values)
{
    QElapsedTimer timer;
    timer.start();
    const int runs = 5;
    for (int r = 0; r < runs; ++r)
        action();
    const double ms = timer.nsecsElapsed() / 1e6 / runs;
    const double floor = bare(db, lista.ADOQuery1.sql(), values);
    std::printf("%-40s window %7.1f ms  bare %7.1f ms  x%.2f  (%d rows)\n", what, ms, floor,
                floor > 0 ? ms / floor : 0.0, lista.ADOQuery1.recordCount());
}

void windowPath(Database &db, const QString &folder)
{
    QtDialogs dialogs;
    // A file of its own in the bench's folder: the list keeps its settings there, and a
    // configuration with nowhere to write would stop the run on an error box at the end.
    Konfiguracja konfiguracja(dialogs);
    konfiguracja.setPath(folder + QStringLiteral("/konfiguracja.ini"));
    TListaFaktur lista({db, dialogs, konfiguracja, folder + QStringLiteral("/tabela_faktur.dat"),
                        folder + QStringLiteral("/"), nullptr});
    lista.show();
    lista.ComboBox1->setCurrentText(QStringLiteral("2015"));
    window(lista, db, "list window, one year", [&] { lista.Button5Click(); },
           {QDate(2015, 1, 1), QDate(2015, 12, 31)});
    lista.ComboBox2->setCurrentIndex(2);
    lista.ComboBox4->setCurrentText(QStringLiteral("Nie"));
    window(lista, db, "list window, February, unpaid", [&] { lista.Button5Click(); },
           {QDate(2015, 2, 1), QDate(2015, 2, 28), QStringLiteral("Nie")});
    lista.ComboBox2->setCurrentIndex(0);
    lista.ComboBox4->setCurrentIndex(0);
    // The search reads its own index first: its floor is the plain scan with `like`.
    lista.Edit1->setText(QStringLiteral("/02/2015"));
    {
        QElapsedTimer timer;
        timer.start();
        for (int r = 0; r < 5; ++r)
            lista.Button4Click();
        const double ms = timer.nsecsElapsed() / 1e6 / 5;
        const double scan = bare(db, QStringLiteral("SELECT ID_Faktury FROM Faktury WHERE Numer_faktury LIKE ?"),
                                 {QStringLiteral("%/02/2015%")});
        std::printf("%-40s window %7.1f ms  plain scan %7.1f ms  (%d rows)\n", "list window, search by number", ms,
                    scan, lista.ADOQuery1.recordCount());
    }
    lista.Edit1->clear();
    lista.Button5Click();
    // Each title click flips the direction; two runs of a pair keep it comparable.
    window(lista, db, "list window, sort by buyer", [&] { lista.DBGrid1TitleClick(QStringLiteral("Kup_Nazwa")); },
           {QDate(2015, 1, 1), QDate(2015, 12, 31)});
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // One part alone: talvena_bench wydruki [smaller [larger]]
    if (argc > 1 && qstrcmp(argv[1], "wydruki") == 0) {
        wydrukiBench(argc > 2 ? std::atoi(argv[2]) : 2000, argc > 3 ? std::atoi(argv[3]) : 20000);
        return 0;
    }
    // A data folder for the printouts, to run one alone: talvena_bench wydruki-dane rows folder/
    if (argc > 3 && qstrcmp(argv[1], "wydruki-dane") == 0) {
        wydrukiDane(QString::fromLocal8Bit(argv[3]), std::atoi(argv[2]));
        return 0;
    }
    // A printout's own process (started by wydrukiBench), or one alone:
    // talvena_bench wydruk job folder/ (job 0 book A4, 1 book landscape, 2 register, 3 stock).
    if (argc > 3 && qstrcmp(argv[1], "wydruk") == 0)
        return wydrukJeden(std::atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
    // The start-up: talvena_bench start [runs]; its children start-okna and start-goly.
    if (argc > 1 && qstrcmp(argv[1], "start") == 0) {
        startBench(argc > 2 ? std::atoi(argv[2]) : 20);
        return 0;
    }
    if (argc > 3 && qstrcmp(argv[1], "start-okna") == 0)
        return startOkna(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]));
    if (argc > 2 && qstrcmp(argv[1], "start-goly") == 0)
        return startGoly(std::atoll(argv[2]));
    if (argc > 1 && qstrcmp(argv[1], "jpk") == 0) {
        jpkBench(argc > 2 ? std::atoi(argv[2]) : 20000);
        return 0;
    }
    if (argc > 1 && qstrcmp(argv[1], "csv") == 0) {
        eksportBench(argc > 2 ? std::atoi(argv[2]) : 500000);
        return 0;
    }
    if (argc > 1 && qstrcmp(argv[1], "towary-lista") == 0) {
        towaryListaBench(argc > 2 ? std::atoi(argv[2]) : 500000);
        return 0;
    }
    if (argc > 3 && qstrcmp(argv[1], "towary-lista-plik") == 0) {
        towaryListaPlik(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
        return 0;
    }
    if (argc > 3 && qstrcmp(argv[1], "towary-lista-pomiar") == 0)
        return towaryListaPomiar(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc > 1 && qstrcmp(argv[1], "listy") == 0) {
        listyBench(argc > 2 ? std::atoi(argv[2]) : 1000000);
        return 0;
    }
    const int invoices = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    Database db;
    db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
    QElapsedTimer timer;
    timer.start();
    fill(db, invoices);
    std::printf("%d invoices written in %.1f s\n", invoices, timer.elapsed() / 1000.0);
    db.execScript(QStringLiteral("ANALYZE"));

    const QString list = QStringLiteral(
        "SELECT *, Razem_netto AS Netto, Razem_brutto AS Brutto, Razem_VAT AS VAT, "
        "(SELECT COUNT(ID_Ksiegi) FROM Ksiega_podatkowa K WHERE K.Numer = Faktury.Numer_faktury "
        "AND K.Data = Faktury.Data_sprzedazy AND (coalesce(K.NIP, '') = '' OR K.NIP = "
        "CASE Faktury.Rodzaj_faktury WHEN 'FS' THEN Faktury.Kup_NIP ELSE Faktury.Sprz_NIP END)) AS Ksiega "
        "FROM Faktury WHERE Faktury.ID_Faktury>0 %1 ORDER BY %2 LIMIT 1000");
    time(db, "invoice list, one year", list.arg(QStringLiteral("AND Data_sprzedazy>=? AND Data_sprzedazy<=?"),
                                                QStringLiteral("Data_sprzedazy DESC, ID_Faktury DESC")),
         {QDate(2015, 1, 1), QDate(2015, 12, 31)});
    time(db, "invoice list, one month, sales, unpaid",
         list.arg(QStringLiteral("AND Rodzaj_Faktury='FS' AND Data_sprzedazy>=? AND Data_sprzedazy<=? AND Zaplacono='Nie'"),
                  QStringLiteral("Data_sprzedazy DESC, ID_Faktury DESC")),
         {QDate(2015, 2, 1), QDate(2015, 2, 28)});
    time(db, "invoice list, search by buyer (like)", list.arg(QStringLiteral("AND Kup_Nazwa like ?"), QStringLiteral("Numer_faktury ASC")),
         {QStringLiteral("%ący 99%")});
    time(db, "invoice list, search by number (like)", list.arg(QStringLiteral("AND Numer_faktury like ?"), QStringLiteral("Data_sprzedazy DESC, ID_Faktury DESC")),
         {QStringLiteral("%/02/2015%")});
    time(db, "register source, one month of lines",
         QStringLiteral("SELECT F.ID_Faktury, D.VAT, SUM(D.Wartosc_Netto) AS n FROM Faktury F JOIN Faktury_Detale D "
                        "ON D.ID_Faktury=F.ID_Faktury WHERE F.Rodzaj_faktury='FS' AND F.W_ewidencji_VAT='Tak' "
                        "AND F.Data_sprzedazy>=? AND F.Data_sprzedazy<=? GROUP BY F.ID_Faktury, D.VAT"),
         {QDate(2015, 2, 1), QDate(2015, 2, 28)});
    time(db, "book, one year", QStringLiteral("SELECT * FROM Ksiega_podatkowa WHERE Data>=? AND Data<=? ORDER BY Data, ID_Ksiegi"),
         {QDate(2015, 1, 1), QDate(2015, 12, 31)});
    windowPath(db, dir.path());

    const int contractors = argc > 2 ? std::atoi(argv[2]) : 20000;
    fillContractors(db, contractors);
    db.execScript(QStringLiteral("ANALYZE"));
    std::printf("%d contractors written\n", contractors);
    const QString contractorList = QStringLiteral(
        "SELECT ID_Kontrahenta, Nazwa, Miasto, Typ FROM Kontraheci%1 ORDER BY %2 %3, ID_Kontrahenta %3");
    time(db, "contractor list, by name", contractorList.arg(QString(), QStringLiteral("Nazwa"), QStringLiteral("ASC")), {});
    time(db, "contractor list, by city descending",
         contractorList.arg(QString(), QStringLiteral("Miasto"), QStringLiteral("DESC")), {});
    time(db, "contractor list, search by name (like)",
         contractorList.arg(QStringLiteral(" WHERE Nazwa like ?"), QStringLiteral("Nazwa"), QStringLiteral("ASC")),
         {QStringLiteral("%77%")});
    const QString picker = QStringLiteral("SELECT * FROM Kontraheci WHERE Nazwa like ? OR NIP like ? "
                                          "ORDER BY Nazwa ASC, ID_Kontrahenta ASC");
    time(db, "contractor picker, search 12", picker, {QStringLiteral("%12%"), QStringLiteral("12%")});
    time(db, "contractor picker, empty search (all)", picker, {QStringLiteral("%%"), QStringLiteral("%")});
    time(db, "contractor picker, seller's last place of issue",
         QStringLiteral("SELECT Miejsce_wystawienia FROM Faktury WHERE klucz_nip(Sprz_NIP) = ? "
                        "ORDER BY Data_wystawienia DESC, ID_Faktury DESC LIMIT 1"),
         {QStringLiteral("1234563218")});
    podatkoweBench(db);
    ksiega2026Bench(db);
    benchTowary(); // the goods windows on a catalogue of their own
    wydrukiBench(2000, 20000);
    eksportBench(500000);
    listyBench(1000000);
    return 0;
}
