// The invoice list at a million invoices (two lines each): the list window's search by
// number, buyer and seller, for a text found once, in many rows and nowhere, one or two
// characters too, each next to the statement the list ran before its search had an index
// of its own (a scan of the table with `like`, sorted) and a plain scan of the table with
// the same condition; and the contractor picker's seller's last place of issue, with its
// plan. Run alone: talvena_bench listy [invoices].
#include "Pomiar.h"
#include "Database.h"
#include "Query.h"
#include "Schema.h"
#include "Listafakturfrm.h"
#include "TakDialogs.h"
#include "Konfiguracja.h"
#include "KsefWyslane.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double krok(Database &db, const QString &sql, const QVariantList &wartosci, int razy = 5)
{
    return najlepszy(
        [&] {
            sqlite3_stmt *stmt = db.prepare(sql.toUtf8());
            for (int i = 0; i < wartosci.size(); ++i) {
                const QByteArray t = wartosci.at(i).toString().toUtf8();
                sqlite3_bind_text(stmt, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
            while (sqlite3_step(stmt) == SQLITE_ROW) {
            }
            sqlite3_finalize(stmt);
        },
        razy);
}

} // namespace

void listyBench(int faktury)
{
    // The invoices are written into a file of the version before the search's index, which
    // its opening then builds for all of them at once.
    QTemporaryDir dir;
    int wersja = Schema::currentVersion();
    for (; wersja > 1; --wersja) {
        Database wzor;
        wzor.create(QStringLiteral(":memory:"), wersja);
        Query q(&wzor);
        q.setSql(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Faktury_Szukaj'"));
        q.open();
        if (q.value(0, 0).toInt() == 0)
            break;
    }
    const QString plik = dir.filePath(QStringLiteral("BazaTLQZ.mdb"));
    Database stara;
    stara.create(plik, wersja);
    QElapsedTimer t;
    t.start();
    stara.execScript(QStringLiteral(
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
    stara.close();
    t.restart();
    Database db;
    db.open(plik);
    std::printf("the search's index built by the opening's upgrade in %.1f s\n", t.elapsed() / 1000.0);
    db.execScript(QStringLiteral("ANALYZE"));

    // Boxes nobody sees: the configuration written at the end says its error in a line.
    TakDialogs dialogs;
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
        {"number, every one", lista.RadioButton1, "Numer_faktury", QStringLiteral("FV/")},
        {"buyer, two letters, every one", lista.RadioButton3, "Kup_Nazwa", QStringLiteral("łó")},
        {"number, one character, nowhere", lista.RadioButton1, "Numer_faktury", QStringLiteral("X")},
        {"seller, two characters, nowhere", lista.RadioButton2, "Sprz_Nazwa", QStringLiteral("ż9")},
    };
    // The statement the list ran before: the table read through with `like` and the
    // rows found sorted, a thousand of them given their sums.
    const QString przed = QStringLiteral(
        "SELECT *, Razem_netto AS Netto, Razem_brutto AS Brutto, Razem_VAT AS VAT, "
        "coalesce(Faktury.Waluta, 'PLN') AS Kod_waluty, "
        "(SELECT COUNT(ID_Ksiegi) FROM Ksiega_podatkowa K WHERE K.Numer = Faktury.Numer_faktury "
        "AND K.Data = Faktury.Data_sprzedazy AND (coalesce(K.NIP, '') = '' OR klucz_nip(K.NIP) = "
        "klucz_nip(CASE Faktury.Rodzaj_faktury WHEN 'FS' THEN Faktury.Kup_NIP ELSE Faktury.Sprz_NIP END))) AS Ksiega, ")
        + KsefWyslane::stanSql(QStringLiteral("Faktury")) + QStringLiteral(" AS Stan_KSeF, "
        "CASE WHEN coalesce(Niezgodnosci, '') <> '' THEN 'niezgodne z pozycjami' ELSE '' END AS Sumy_pliku "
        "FROM Faktury WHERE ID_Faktury IN (SELECT ID_Faktury FROM Faktury WHERE ID_Faktury > 0 AND %1 LIKE ? "
        "ESCAPE '\\' ORDER BY +Data_sprzedazy DESC, ID_Faktury DESC LIMIT 1000) ORDER BY Data_sprzedazy DESC, "
        "ID_Faktury DESC");
    for (const auto &s : szukane) {
        s.wedlug->setChecked(true);
        lista.Edit1->setText(s.tekst);
        const double okno = najlepszy([&] { lista.Button4Click(); });
        const int wierszy = lista.ADOQuery1.recordCount();
        const QVariantList wartosci{likeContains(s.tekst)};
        const double dawniej = krok(db, przed.arg(QLatin1String(s.kolumna)), wartosci, 3);
        const double skan = krok(db, QStringLiteral("SELECT ID_Faktury FROM Faktury WHERE %1 LIKE ? ESCAPE '\\'")
                                         .arg(QLatin1String(s.kolumna)),
                                 wartosci, 3);
        std::printf("invoice search, %-34s window %7.1f ms  before %7.1f ms  plain scan %7.1f ms  (%d rows)\n",
                    s.co, okno, dawniej, skan, wierszy);
        std::fflush(stdout);
    }
    // How the window's statement reads a rare text: the index's candidates by their keys.
    lista.RadioButton3->setChecked(true);
    lista.Edit1->setText(QStringLiteral("ący 996 "));
    lista.Button4Click();
    Query planListy(&db);
    planListy.setSql(QStringLiteral("EXPLAIN QUERY PLAN ") + lista.ADOQuery1.sql());
    for (int i = int(lista.ADOQuery1.sql().count(QLatin1Char('?'))); i > 0; --i)
        planListy.bind(QStringLiteral("x"));
    planListy.open();
    QStringList kroki;
    for (int r = 0; r < planListy.recordCount(); ++r)
        kroki << Field::text(planListy.value(r, QStringLiteral("detail")));
    std::printf("plan of the search for a rare buyer: %s\n", qPrintable(kroki.join(QStringLiteral("; "))));
    // The contractor picker's statement: the seller by the key of the tax number.
    const QString miejsce = QStringLiteral("SELECT Miejsce_wystawienia FROM Faktury WHERE klucz_nip(Sprz_NIP) = ? "
                                           "ORDER BY Data_wystawienia DESC, ID_Faktury DESC LIMIT 1");
    Query plan(&db);
    plan.setSql(QStringLiteral("EXPLAIN QUERY PLAN ") + miejsce);
    plan.bind(QStringLiteral("1234563218"));
    plan.open();
    std::printf("seller's last place of issue                    %7.2f ms  (%s)\n",
                krok(db, miejsce, {QStringLiteral("1234563218")}), qPrintable(Field::text(plan.value(0, QStringLiteral("detail")))));
    std::fflush(stdout);
}
