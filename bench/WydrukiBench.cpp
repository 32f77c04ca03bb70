// The printouts at two sizes: the book of a year (A4 and landscape), the VAT register of a
// year and the warehouse stock report, each prepared as the window prepares it and written
// as a PDF file, with its time and peak memory. Each runs in a process of its own (this
// program again, on a data folder made beforehand), so the peak is that job's. The ratio
// of the two sizes' figures says whether a printout grows with its rows (the ratio of the
// sizes) or faster. A size is the book's entries; the register has five invoices for each
// and the warehouse 2.25 items (20,000 entries: the register of 100,000 invoices and the
// stock of 45,000 items). Run alone: talvena_bench wydruki [smaller [larger]].
#include "Pomiar.h"
#include "Database.h"
#include "Errors.h"
#include "Query.h"
#include "Transaction.h"
#include "Magazynfrm.h"
#include "QtDialogs.h"
#include "QtReportUi.h"
#include "Raport.h"
#include "QtDialogs.h"
#include "QtReportUi.h"
#include "ReportService.h"
#include "FolderDanych.h"
#include "EwidencjaVat.h"
#include "JpkPkpir.h"
#include "Okres.h"
#include "KsiegaOkresu.h"
#include "Wydruki.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <ctime>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The processor time of this process so far, in seconds: on a machine shared with other
// work the wall clock says less than this.
double procesor()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

struct Wynik
{
    double przygotowanie = 0; // s
    double pdf = 0;           // s
    double cpu = 0;           // s of processor time for both
    double szczyt = 0;        // MB, the process's peak while it ran
    double przyrost = 0;      // MB, the peak over the memory before it
    int stron = 0;
};

// Prepares the report and writes its PDF.
Wynik wydruk(Raport &raport, const QString &pdf)
{
    Wynik w;
    const double przed = pamiec("VmRSS:");
    QElapsedTimer t;
    t.start();
    const double cpu = procesor();
    if (!raport.prepare())
        std::printf("template error: %s\n", qPrintable(raport.errorText()));
    w.przygotowanie = t.nsecsElapsed() / 1e9;
    t.restart();
    raport.exportPdf(pdf);
    w.pdf = t.nsecsElapsed() / 1e9;
    w.cpu = procesor() - cpu;
    w.szczyt = pamiec("VmHWM:");
    w.przyrost = w.szczyt - przed;
    w.stron = raport.pageCount();
    // TALVENA_BENCH_PDF=folder keeps the file there, to look at its pages.
    const QString keep = qEnvironmentVariable("TALVENA_BENCH_PDF");
    if (!keep.isEmpty()) {
        const QString copy = keep + QStringLiteral("/%1-%2.pdf").arg(QFileInfo(pdf).completeBaseName()).arg(w.stron);
        QFile::remove(copy);
        QFile::copy(pdf, copy);
    }
    QFile::remove(pdf);
    return w;
}

void wypelnijKsiege(Database &db, int wpisy)
{
    Transaction t(db);
    Query q(&db);
    for (int i = 0; i < wpisy; ++i) {
        q.setSql(QStringLiteral(
            "INSERT INTO Ksiega_podatkowa (Data, Numer, NIP, Nazwa, Adres, Opis, Przychod_wartosc, "
            "Przychod_pozostale, Przychod_razem, Zakup, Koszty, Wynagrodzenia, Pozostale, Razem_wydatki) "
            "VALUES (?, ?, '6761013717', ?, 'ul. Długa 5, 30-001 Kraków', ?, ?, 0, ?, ?, 0, 0, ?, ?)"));
        const bool sprzedaz = i % 3 != 0;
        const double kwota = (i % 997) + 0.37;
        q.bind(QDate(2015, 1, 1).addDays(i * 365 / wpisy)).bind(QStringLiteral("FV/%1/2015").arg(i + 1))
            .bind(QStringLiteral("Kontrahent %1 Sp. z o.o.").arg(i % 500))
            .bind(sprzedaz ? QStringLiteral("Sprzedaż towarów") : QStringLiteral("Zakup materiałów biurowych"))
            .bind(sprzedaz ? kwota : 0.0).bind(sprzedaz ? kwota : 0.0).bind(sprzedaz ? 0.0 : kwota)
            .bind(sprzedaz ? 0.0 : kwota / 10).bind(sprzedaz ? 0.0 : kwota / 10);
        q.exec();
    }
    t.commit();
}

void wypelnijFaktury(Database &db, int faktury)
{
    Transaction t(db);
    Query f(&db), d(&db);
    for (int i = 0; i < faktury; ++i) {
        const QDate data = QDate(2015, 1, 1).addDays(i * 365 / faktury);
        f.setSql(QStringLiteral(
            "INSERT INTO Faktury (Numer_faktury, Data_wystawienia, Data_sprzedazy, Termin_zaplaty, "
            "Sposob_zaplaty, Kup_Nazwa, Kup_NIP, Kup_Miasto, Kup_Ulica, Rodzaj_faktury, Zaplacono, "
            "W_ewidencji_VAT) VALUES (?, ?, ?, ?, 'przelew', ?, '6761013717', 'Kraków', 'Długa 5', 'FS', "
            "'Tak', 'Tak')"));
        f.bind(QStringLiteral("FV/%1/2015").arg(i + 1)).bind(data).bind(data).bind(data.addDays(14))
            .bind(QStringLiteral("Kupujący %1 Sp. z o.o.").arg(i % 700));
        f.exec();
        const qint64 id = f.lastInsertId();
        double razemNetto = 0, razemVat = 0;
        for (int l = 0; l < 3; ++l) {
            d.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Ilosc, Cena_jednostkowa, "
                                    "Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT) VALUES (?, ?, 1, ?, ?, ?, ?, ?)"));
            const int vat = l == 0 ? 23 : (l == 1 ? 8 : 5);
            const double netto = 10 + (i % 50);
            d.bind(id).bind(QStringLiteral("Towar %1").arg(l)).bind(netto).bind(netto)
                .bind(netto * vat / 100).bind(netto * (100 + vat) / 100).bind(vat);
            d.exec();
            // The figures of each rate as a saved invoice keeps them: the register prints these.
            d.setSql(QStringLiteral("INSERT INTO Faktury_Stawki (ID_Faktury, Stawka, Netto, VAT, Brutto) "
                                    "VALUES (?, ?, ?, ?, ?)"));
            const double podatek = std::round(netto * vat) / 100;
            d.bind(id).bind(QString::number(vat)).bind(netto).bind(podatek).bind(netto + podatek);
            d.exec();
            razemNetto += netto;
            razemVat += podatek;
        }
        f.setSql(QStringLiteral("UPDATE Faktury SET Razem_netto = ?, Razem_VAT = ?, Razem_brutto = ? "
                                "WHERE ID_Faktury = ?"));
        f.bind(razemNetto).bind(razemVat).bind(razemNetto + razemVat).bind(id);
        f.exec();
    }
    t.commit();
}

void wypelnijTowary(Database &db, int towary)
{
    Transaction t(db);
    Query towar(&db), stan(&db);
    for (int i = 1; i <= towary; ++i) {
        towar.setSql(QStringLiteral("INSERT INTO Towary (Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto, Brutto, "
                                    "VAT, PKWiU) VALUES (?, 'Towar', 'szt.', 23, ?, ?, ?, '25.94')"));
        const double netto = (i % 997) + 0.5;
        towar.bind(QStringLiteral("Śruba %1 typ %2").arg(i % 4000).arg(i)).bind(netto).bind(netto * 1.23).bind(netto * 0.23);
        towar.exec();
        stan.setSql(QStringLiteral("INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (?, ?)"));
        stan.bind(towar.lastInsertId()).bind(double((i * 7) % 120 - 20));
        stan.exec();
    }
    t.commit();
}

void wypisz(const char *nazwa, int rozmiar, const Wynik &w)
{
    std::printf("%-30s %6d rows %5d pages: prepare %6.2f s, PDF %6.2f s, in all %6.2f s (processor %6.2f s), "
                "peak %5.0f MB (+%.0f MB over the start)\n",
                nazwa, rozmiar, w.stron, w.przygotowanie, w.pdf, w.przygotowanie + w.pdf, w.cpu, w.szczyt,
                w.przyrost);
    std::fflush(stdout);
}

const char *const kZadania[] = {"book of a year, A4", "book of a year, landscape", "VAT register of a year",
                                "warehouse stock report"};

} // namespace

namespace {

// The book of the data folder as JPK_PKPIR: the document built and checked against its
// schema, the best of three.
void jpk(const QString &dane)
{
    Database db;
    db.open(dane + QStringLiteral("BazaTLQZ.mdb"));
    db.execScript(QStringLiteral("UPDATE Firma SET Nazwa = 'Firma', NIP = '5260250274', "
                                 "Kod_urzedu_skarbowego = '1471'"));
    double ms = 1e9;
    JpkPkpir::Plik plik;
    for (int r = 0; r < 3; ++r) {
        QElapsedTimer t;
        t.start();
        try {
            plik = JpkPkpir::dokument(db, Okres::zTekstu(QStringLiteral("2015")));
        } catch (const Error &e) {
            std::printf("JPK_PKPIR refused: %s\n", qPrintable(e.message()));
            break;
        }
        ms = std::min(ms, t.nsecsElapsed() / 1e6);
    }
    std::printf("%-30s %6d rows: %8.1f ms (%lld kB)\n", "JPK_PKPIR of the year", plik.wierszy, ms,
                static_cast<long long>(plik.xml.size() / 1024));
    std::fflush(stdout);
}

} // namespace

// JPK_PKPIR alone, of a book of `wpisy` entries (talvena_bench jpk [entries]).
void jpkBench(int wpisy)
{
    QTemporaryDir dir;
    const QString dane = dir.filePath(QStringLiteral("Dane/"));
    przygotujFolderDanych(dane);
    {
        Database db;
        db.open(dane + QStringLiteral("BazaTLQZ.mdb"));
        wypelnijKsiege(db, wpisy);
    }
    jpk(dane);
}

// One job on the data folder made by wydrukiBench; prints its figures as one line.
int wydrukJeden(int zadanie, const QString &dane)
{
    Database db;
    db.open(dane + QStringLiteral("BazaTLQZ.mdb"));
    QtDialogs dialogs;
    QtReportUi ui;
    ReportService raporty(db, dialogs, ui);
    const QString pdf = dane + QStringLiteral("wydruk%1.pdf").arg(zadanie);
    Wynik w;
    if (zadanie <= 1) {
        Raport raport(raporty, false);
        Query q(&db);
        KsiegaOkresu::otworz(q, Okres::zakres(2015, Okres::miesiace().first()));
        Wydruki::ksiega(raport, q, zadanie == 0, dane);
        w = wydruk(raport, pdf);
    } else if (zadanie == 2) {
        EwidencjaVat::buduj(db, QStringLiteral("FS"), QDate(2015, 1, 1), QDate(2016, 1, 1));
        Raport raport(raporty, true);
        Query q(&db);
        EwidencjaVat::otworz(q);
        Wydruki::ewidencjaVat(raport, q, Okres::miesiace().first(), QStringLiteral("2015"), true, dane);
        w = wydruk(raport, pdf);
    } else {
        TMagazyn okno(db, dialogs, raporty, dane);
        okno.show();
        okno.odswiez();
        Raport raport(raporty, true);
        raport.setDataSet(QStringLiteral("StanMagazynu"), &okno.ADOQuery1);
        raport.loadFromFile(dane + QStringLiteral("RaportMagazynu.fr3"));
        w = wydruk(raport, pdf);
        okno.hide();
    }
    std::printf("%.4f %.4f %.1f %.1f %d %.4f\n", w.przygotowanie, w.pdf, w.szczyt, w.przyrost, w.stron, w.cpu);
    return 0;
}

// A data folder with the program's own templates and `rozmiar` rows of each kind.
// The rows of each job at a size (see the top of the file).
int wierszy(int zadanie, int rozmiar)
{
    if (zadanie == 2)
        return rozmiar * 5;
    return zadanie == 3 ? rozmiar * 9 / 4 : rozmiar;
}

void wydrukiDane(const QString &dane, int rozmiar)
{
    przygotujFolderDanych(dane);
    Database db;
    db.open(dane + QStringLiteral("BazaTLQZ.mdb"));
    wypelnijKsiege(db, wierszy(0, rozmiar));
    wypelnijFaktury(db, wierszy(2, rozmiar));
    wypelnijTowary(db, wierszy(3, rozmiar));
    db.execScript(QStringLiteral("ANALYZE"));
}

void wydrukiBench(int mniej, int wiecej)
{
    // One data folder a size.
    QTemporaryDir maly, duzy;
    const auto folder = [](QTemporaryDir &dir, int rozmiar) {
        const QString dane = dir.filePath(QStringLiteral("Dane/"));
        wydrukiDane(dane, rozmiar);
        return dane;
    };
    const QString daneMale = folder(maly, mniej);
    const QString daneDuze = folder(duzy, wiecej);
    std::printf("printouts at %d and %d rows, each job in a process of its own\n", mniej, wiecej);
    const auto uruchom = [](int zadanie, const QString &dane) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("wydruk"), QString::number(zadanie), dane});
        p.waitForFinished(-1);
        const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split('\n').last().split(' ');
        Wynik w;
        if (f.size() == 6) {
            w.przygotowanie = f.at(0).toDouble();
            w.pdf = f.at(1).toDouble();
            w.szczyt = f.at(2).toDouble();
            w.przyrost = f.at(3).toDouble();
            w.stron = f.at(4).toInt();
            w.cpu = f.at(5).toDouble();
        }
        return w;
    };
    jpk(daneMale);
    jpk(daneDuze);
    for (int z = 0; z < 4; ++z) {
        const Wynik a = uruchom(z, daneMale);
        wypisz(kZadania[z], wierszy(z, mniej), a);
        const Wynik b = uruchom(z, daneDuze);
        wypisz(kZadania[z], wierszy(z, wiecej), b);
        const double czasA = a.przygotowanie + a.pdf;
        const double czasB = b.przygotowanie + b.pdf;
        std::printf("%-30s rows x%.1f: time x%.1f, processor x%.1f, peak memory over the start x%.1f\n",
                    kZadania[z], double(wiecej) / mniej, czasA > 0 ? czasB / czasA : 0.0,
                    a.cpu > 0 ? b.cpu / a.cpu : 0.0,
                    a.przyrost > 1 ? b.przyrost / a.przyrost : 0.0);
        std::fflush(stdout);
    }
}
