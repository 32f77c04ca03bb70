// The goods list read a page at a time, over a catalogue of many pages: every row in its
// order however it is read (forwards, backwards, far and back), the searches as typed, rows
// changed or deleted after the list was opened, pages read inside a unit of work that is
// undone. The expected orders are worked out here from how the names were made, not by the
// statement under test.
#include "Database.h"
#include "Query.h"
#include "Rekordy.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Items 1..kPozycji are named "Pozycja NNNN" with NNNN = (id * 7919) mod kPozycji, a
// permutation, so the order of the names is not that of the keys; three more take the name
// of number 500 (ties, ordered by their keys), and three Polish names come before them all.
constexpr int kPozycji = 1100;
constexpr int kNumer = 7919;

class ListaStronamiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
        db.execScript(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto) "
            "SELECT i, printf('Pozycja %04d', (i * %2) % %1), 'Towar', 'szt.', '23', i FROM n;"
            "INSERT INTO Magazyn (ID_Towaru, Stan) SELECT ID_Towaru, ID_Towaru % 13 FROM Towary "
            "WHERE ID_Towaru % 2 = 0;"
            "INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto) VALUES "
            "(1101, 'Pozycja 0500', 'Towar', 'szt.', '23', 1), (1102, 'Pozycja 0500', 'Towar', 'szt.', '23', 1), "
            "(1103, 'Pozycja 0500', 'Towar', 'szt.', '23', 1), (1104, 'Mata', 'Usługa', 'szt.', '23', 1), "
            "(1105, 'Łata', 'Usługa', 'szt.', '23', 1), (1106, 'Lata', 'Usługa', 'szt.', '23', 1);")
                         .arg(kPozycji)
                         .arg(kNumer));
        rekordy = Rekordy::otworz(db);
    }

    static QString nazwa(int id)
    {
        if (id > kPozycji)
            return id <= 1103 ? QStringLiteral("Pozycja 0500")
                              : QStringList{"Mata", "Łata", "Lata"}.at(id - 1104);
        return QStringLiteral("Pozycja %1").arg(qint64(id) * kNumer % kPozycji, 4, 10, QLatin1Char('0'));
    }
    // The keys by name: the Polish names (L, Ł, M), then by number, ties by key.
    static std::vector<qint64> wedlugNazwy()
    {
        std::vector<qint64> out{1106, 1105, 1104};
        std::vector<qint64> numer(kPozycji, 0);
        for (int id = 1; id <= kPozycji; ++id)
            numer[size_t(qint64(id) * kNumer % kPozycji)] = id;
        for (int n = 0; n < kPozycji; ++n) {
            out.push_back(numer[size_t(n)]);
            if (n == 500)
                out.insert(out.end(), {1101, 1102, 1103});
        }
        return out;
    }
    static std::vector<qint64> klucze(const Query &lista, const std::vector<int> &wiersze)
    {
        std::vector<qint64> out;
        for (const int r : wiersze)
            out.push_back(RekordyTowarow::wiersz(lista, r).id);
        return out;
    }
    static std::vector<int> wiersze(int od, int doWiersza, int krok = 1)
    {
        std::vector<int> out;
        for (int r = od; krok > 0 ? r < doWiersza : r > doWiersza; r += krok)
            out.push_back(r);
        return out;
    }
    RekordyTowarow &towary() { return rekordy->towary(); }

    QTemporaryDir dir;
    Database db;
    std::unique_ptr<Rekordy> rekordy;
};

TEST_F(ListaStronamiTest, EveryRowInItsOrderHoweverItIsRead)
{
    const std::vector<qint64> oczekiwane = wedlugNazwy();
    ASSERT_EQ(oczekiwane.size(), size_t(1106));
    ASSERT_GT(int(oczekiwane.size()), 8 * Query::kPageRows); // more pages than a list keeps
    Query lista;
    towary().lista(lista, {}, QStringLiteral("Nazwa"), false);
    ASSERT_TRUE(lista.isPaged());
    ASSERT_EQ(lista.recordCount(), 1106);
    EXPECT_EQ(klucze(lista, wiersze(0, 1106)), oczekiwane);
    // Backwards, after the first pages gave way to the last.
    std::vector<qint64> wstecz(oczekiwane.rbegin(), oczekiwane.rend());
    EXPECT_EQ(klucze(lista, wiersze(1105, -1, -1)), wstecz);
    // Far and back: the rows around a page's edge.
    EXPECT_EQ(klucze(lista, {1000, 3, 127, 128, 1105, 0}),
              (std::vector<qint64>{oczekiwane[1000], oczekiwane[3], oczekiwane[127], oczekiwane[128],
                                   oczekiwane[1105], oczekiwane[0]}));
    // A row's values are its item's.
    for (const int r : {0, 1, 2, 504, 777}) {
        const RekordyTowarow::Towar t = RekordyTowarow::wiersz(lista, r);
        EXPECT_EQ(t.nazwa, nazwa(int(t.id))) << r;
        EXPECT_EQ(Field::text(t.stan), t.id % 2 == 0 && t.id <= kPozycji ? QString::number(t.id % 13) : QString())
            << r;
    }
    // The cursor reads the same rows.
    lista.first();
    lista.next();
    EXPECT_EQ(lista.field(QStringLiteral("Nazwa")).asString(), QStringLiteral("Łata"));

    // Descending: the very order reversed, ties too.
    towary().lista(lista, {}, QStringLiteral("Nazwa"), true);
    EXPECT_EQ(klucze(lista, wiersze(0, 1106)), wstecz);

    // By stock: items without a stock record (NULL) first, then by level, ties by key;
    // descending the other way round.
    std::vector<std::pair<std::optional<int>, qint64>> stany;
    for (int id = 1; id <= 1106; ++id)
        stany.push_back({id % 2 == 0 && id <= kPozycji ? std::optional<int>(id % 13) : std::nullopt, id});
    std::sort(stany.begin(), stany.end());
    std::vector<qint64> wedlugStanu;
    for (const auto &s : stany)
        wedlugStanu.push_back(s.second);
    towary().lista(lista, {}, QStringLiteral("Stan"), false);
    EXPECT_EQ(klucze(lista, wiersze(0, 1106)), wedlugStanu);
    towary().lista(lista, {}, QStringLiteral("Stan"), true);
    EXPECT_EQ(klucze(lista, wiersze(0, 1106)), std::vector<qint64>(wedlugStanu.rbegin(), wedlugStanu.rend()));
}

TEST_F(ListaStronamiTest, SearchesAsTypedOverManyPages)
{
    const std::vector<qint64> wszystkie = wedlugNazwy();
    const auto zawierajace = [&](const QString &tekst) {
        std::vector<qint64> out;
        for (const qint64 id : wszystkie)
            if (nazwa(int(id)).contains(tekst, Qt::CaseInsensitive))
                out.push_back(id);
        return out;
    };
    Query lista;
    // "a 05": Pozycja 0500 to 0599 and the three ties: more than a page.
    towary().lista(lista, {QStringLiteral("a 05"), 0}, QStringLiteral("Nazwa"), false);
    ASSERT_EQ(lista.recordCount(), 103);
    EXPECT_EQ(klucze(lista, wiersze(0, 103)), zawierajace(QStringLiteral("a 05")));
    // As typed: "_" is itself, a blank counts, letters of either case.
    towary().lista(lista, {QStringLiteral("a_0"), 0}, QStringLiteral("Nazwa"), false);
    EXPECT_EQ(lista.recordCount(), 0);
    towary().lista(lista, {QStringLiteral("POZYCJA 109"), 0}, QStringLiteral("Nazwa"), false);
    EXPECT_EQ(klucze(lista, wiersze(0, lista.recordCount())), zawierajace(QStringLiteral("Pozycja 109")));
    EXPECT_EQ(lista.recordCount(), 10);
    // Digits: the names that hold them or the item with that key. No name holds "1100"; item
    // 1099 is "Pozycja 0881" (1099 ≡ −1 mod 1100, so 1099 × 7919 ≡ −7919 ≡ −219 ≡ 881), listed
    // before the item named "Pozycja 1099".
    towary().lista(lista, {QStringLiteral("1100"), 1100}, QStringLiteral("Nazwa"), false);
    EXPECT_EQ(klucze(lista, wiersze(0, lista.recordCount())), (std::vector<qint64>{1100}));
    towary().lista(lista, {QStringLiteral("1099"), 1099}, QStringLiteral("Nazwa"), false);
    ASSERT_EQ(lista.recordCount(), 2);
    EXPECT_EQ(RekordyTowarow::wiersz(lista, 0).id, 1099);
    EXPECT_EQ(RekordyTowarow::wiersz(lista, 0).nazwa, QStringLiteral("Pozycja 0881"));
    EXPECT_EQ(RekordyTowarow::wiersz(lista, 1).nazwa, QStringLiteral("Pozycja 1099"));
    // Nothing found: no row, and the columns are still the list's.
    towary().lista(lista, {QStringLiteral("Młot"), 0}, QStringLiteral("Nazwa"), false);
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_EQ(lista.columnIndex(QStringLiteral("Stan")), 9);
    EXPECT_EQ(RekordyTowarow::wiersz(lista, 0).id, 0);
}

TEST_F(ListaStronamiTest, ARowChangedOrDeletedAfterTheListOpened)
{
    const std::vector<qint64> oczekiwane = wedlugNazwy();
    Query lista;
    towary().lista(lista, {}, QStringLiteral("Nazwa"), false);
    const qint64 pierwszy = oczekiwane[1], zmieniony = oczekiwane[900], usuniety = oczekiwane[1000];
    ASSERT_EQ(RekordyTowarow::wiersz(lista, 1).nazwa, QStringLiteral("Łata")); // its page is read

    RekordyTowarow::Dane d = *towary().wczytaj(zmieniony);
    d.nazwa = QStringLiteral("Żuraw");
    ASSERT_TRUE(towary().zmien(zmieniony, d));
    d = *towary().wczytaj(pierwszy);
    d.nazwa = QStringLiteral("Zmieniona");
    ASSERT_TRUE(towary().zmien(pierwszy, d));
    towary().usun(usuniety);

    // A page read after the change shows it; a row deleted before its page was read is
    // empty, so no command acts on it; a page read before keeps its moment.
    EXPECT_EQ(lista.recordCount(), 1106);
    EXPECT_EQ(RekordyTowarow::wiersz(lista, 900).id, zmieniony);
    EXPECT_EQ(RekordyTowarow::wiersz(lista, 900).nazwa, QStringLiteral("Żuraw"));
    EXPECT_EQ(RekordyTowarow::wiersz(lista, 1000).id, 0);
    EXPECT_TRUE(lista.value(1000, QStringLiteral("Nazwa")).isNull());
    EXPECT_EQ(RekordyTowarow::wiersz(lista, 999).id, oczekiwane[999]);
    EXPECT_EQ(RekordyTowarow::wiersz(lista, 1001).id, oczekiwane[1001]);
    EXPECT_EQ(RekordyTowarow::wiersz(lista, 1).nazwa, QStringLiteral("Łata"));

    // Read again: the deleted row is gone, the renamed ones stand at their names' places.
    lista.reopen();
    std::vector<qint64> teraz = oczekiwane;
    teraz.erase(std::find(teraz.begin(), teraz.end(), usuniety));
    teraz.erase(std::find(teraz.begin(), teraz.end(), zmieniony));
    teraz.erase(std::find(teraz.begin(), teraz.end(), pierwszy));
    teraz.push_back(pierwszy); // "Zmieniona": after every "Pozycja"
    teraz.push_back(zmieniony); // "Żuraw": ż after z
    ASSERT_EQ(lista.recordCount(), 1105);
    EXPECT_EQ(klucze(lista, wiersze(0, 1105)), teraz);
    EXPECT_EQ(RekordyTowarow::wiersz(lista, 1).nazwa, QStringLiteral("Mata"));
}

TEST_F(ListaStronamiTest, PagesReadInsideAUnitThatIsUndoneAndAfterIt)
{
    const std::vector<qint64> oczekiwane = wedlugNazwy();
    Query lista;
    towary().lista(lista, {}, QStringLiteral("Nazwa"), false);
    {
        auto jednostka = rekordy->jednostkaPracy(true);
        towary().usun(oczekiwane[300]);
        // Inside the unit its own change shows; the list holds no statement open, so the
        // undoing below stops no read.
        EXPECT_EQ(RekordyTowarow::wiersz(lista, 300).id, 0);
        EXPECT_EQ(RekordyTowarow::wiersz(lista, 500).id, oczekiwane[500]);
    }
    EXPECT_EQ(klucze(lista, wiersze(600, 1106)),
              std::vector<qint64>(oczekiwane.begin() + 600, oczekiwane.end()));
    lista.reopen();
    EXPECT_EQ(klucze(lista, wiersze(0, 1106)), oczekiwane);
}

} // namespace
