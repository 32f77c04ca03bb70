// The book in its 2026 form on the benchmark database: the invoice list's search by KSeF
// number (a whole number through its index, a part through `like`) with every third
// invoice numbered, and the JPK_PKPIR file of the book's fullest year (building the
// document and checking it against the schema).
#include "Database.h"
#include "Query.h"
#include "Listafakturfrm.h"
#include "QtDialogs.h"
#include "Konfiguracja.h"
#include "JpkPkpir.h"

#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

double ms(const std::function<void()> &co, int razy = 5)
{
    QElapsedTimer t;
    t.start();
    for (int r = 0; r < razy; ++r)
        co();
    return t.nsecsElapsed() / 1e6 / razy;
}

} // namespace

void ksiega2026Bench(Database &db)
{
    // A number of the right form for every third invoice, unique by its key.
    db.execScript(QStringLiteral(
        "UPDATE Faktury SET Numer_KSeF = printf('5260250274-20260115-%012X-7C', ID_Faktury) "
        "WHERE ID_Faktury % 3 = 0; ANALYZE"));
    QTemporaryDir dir;
    QtDialogs dialogs;
    Konfiguracja konfiguracja(dialogs);
    konfiguracja.setPath(dir.filePath(QStringLiteral("konfiguracja.ini")));
    TListaFaktur lista({db, dialogs, konfiguracja, dir.filePath(QStringLiteral("tabela_faktur.dat")),
                        dir.path() + QStringLiteral("/"), nullptr});
    lista.show();
    lista.RadioButton4->setChecked(true);
    const struct
    {
        const char *co;
        QString tekst;
    } szukane[] = {{"list window, whole KSeF number (index)", QStringLiteral("5260250274-20260115-000000000F3C-7C")},
                   {"list window, part of KSeF numbers (like)", QStringLiteral("0000000F3")}};
    for (const auto &s : szukane) {
        lista.Edit1->setText(s.tekst);
        const double czas = ms([&] { lista.Button4Click(); });
        std::printf("%-48s %8.1f ms  (%d rows)\n", s.co, czas, lista.ADOQuery1.recordCount());
    }

    // The book's entries as the editor makes them, and the settings the file needs.
    db.execScript(QStringLiteral(
        "UPDATE Ksiega_podatkowa SET Nazwa = 'Kontrahent ' || ID_Ksiegi, Adres = 'Kraków', "
        "Opis = 'Sprzedaż towarów i usług', Przychod_razem = Przychod_wartosc, NIP = '6761013717';"
        "UPDATE Firma SET Nazwa = 'Firma', NIP = '5260250274', Kod_urzedu_skarbowego = '1471'"));
    Query rok(&db);
    rok.setSql(QStringLiteral("SELECT substr(Data, 1, 4) AS r, count(*) AS n FROM Ksiega_podatkowa "
                              "GROUP BY r ORDER BY n DESC LIMIT 1"));
    rok.open();
    const Okres::Zakres okres = Okres::zTekstu(rok.field(QStringLiteral("r")).asString());
    JpkPkpir::Plik plik;
    const double czas = ms([&] { plik = JpkPkpir::dokument(db, okres); }, 3);
    std::printf("%-48s %8.1f ms  (%d entries, %lld kB)\n", "JPK_PKPIR of the fullest year", czas, plik.wierszy,
                static_cast<long long>(plik.xml.size() / 1024));
}
