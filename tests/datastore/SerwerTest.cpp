// The engine's part of the program's text and number rules on both engines (Polish order
// and letter case, the SQL functions, placeholders, paged lists), and what only a server
// has: exact numeric amounts and a lost connection.
#include "Database.h"
#include "Errors.h"
#include "Przerywanie.h"
#include "Query.h"
#include "Schema.h"
#include "SchemaPg.h"
#include "Silniki.h"
#include "Transaction.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace {

class Silniki : public ::testing::TestWithParam<Silnik>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Silnik::Serwer) {
            if (BazaNaSerwerze::serwer().isEmpty())
                GTEST_SKIP() << BazaNaSerwerze::kBezSerwera;
            serwer = std::make_unique<BazaNaSerwerze>();
            db.create(serwer->adres());
        } else {
            ASSERT_TRUE(dir.isValid());
            db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
        }
    }

    QStringList kolumna(const QString &sql, const QVariantList &wartosci = {})
    {
        Query q(&db);
        q.setSql(sql);
        for (const QVariant &v : wartosci)
            q.bind(v);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << Field::text(q.value(q.recNo(), 0));
        return out;
    }

    void dodaj(const QString &nazwa, const QString &miasto = QString())
    {
        Query q(&db);
        q.setSql(QStringLiteral("INSERT INTO Kontraheci (Nazwa, Miasto) VALUES (?, ?)"));
        q.bind(nazwa).bind(miasto);
        q.exec();
    }

    QTemporaryDir dir;
    std::unique_ptr<BazaNaSerwerze> serwer;
    Database db;
};

INSTANTIATE_TEST_SUITE_P(Silniki, Silniki, ::testing::Values(Silnik::Plik, Silnik::Serwer), nazwaSilnika);

TEST_P(Silniki, TextsSortInPolishOrderAndCompareIgnoringLetterCase)
{
    // Given out of order, with capitals here and there.
    for (const char *nazwa : {"żuk", "Łoś", "ósmy", "Źdźbło", "azyl", "Ćma", "sowa", "luty", "Ąb", "zorza", "cyrk",
                              "Ślimak", "owca", "lis"})
        dodaj(QString::fromUtf8(nazwa));
    // The Polish alphabet: a ą b c ć d e ę … l ł … o ó … s ś … z ź ż.
    const QStringList polski = {"azyl", "Ąb", "cyrk", "Ćma", "lis", "luty", "Łoś", "owca", "ósmy", "sowa",
                                "Ślimak", "zorza", "Źdźbło", "żuk"};
    EXPECT_EQ(kolumna(QStringLiteral("SELECT Nazwa FROM Kontraheci ORDER BY Nazwa")), polski);
    EXPECT_EQ(kolumna(QStringLiteral("SELECT Nazwa FROM Kontraheci ORDER BY Nazwa COLLATE PL DESC")).first(),
              QStringLiteral("żuk"));

    struct Przypadek
    {
        const char *warunek;
        const char *wartosc;
        QStringList znalezione;
    };
    const Przypadek przypadki[] = {
        {"Nazwa = ?", "ŁOŚ", {"Łoś"}},        // letter case ignored, Polish letters too
        {"Nazwa = ?", "LOS", {}},             // ł and ś are letters of their own
        {"Nazwa = ?", "ĆMA", {"Ćma"}},
        {"Nazwa like ?", "%ŹDŹ%", {"Źdźbło"}},
        {"Nazwa like ?", "Ż%", {"żuk"}},      // not z, not ź
        {"Nazwa like ?", "%o_", {"Łoś"}},
        {"Nazwa like ?", "%Ó%", {"ósmy"}},    // ó is not o
        {"Nazwa like ?", "%A", {"Ćma", "owca", "sowa", "zorza"}},
    };
    for (const Przypadek &p : przypadki) {
        EXPECT_EQ(kolumna(QStringLiteral("SELECT Nazwa FROM Kontraheci WHERE %1 ORDER BY Nazwa")
                              .arg(QLatin1String(p.warunek)),
                          {QString::fromUtf8(p.wartosc)}),
                  p.znalezione)
            << p.warunek << " " << p.wartosc;
    }
}

TEST_P(Silniki, TheProgramsSqlFunctionsGiveTheSameOnBothEngines)
{
    struct Przypadek
    {
        const char *funkcja;
        QVariant argument;
        const char *wynik;
    };
    const Przypadek przypadki[] = {
        // A tax number's letters and digits in capitals; a Polish number without its "PL".
        {"klucz_nip", QStringLiteral("PL 526-025-02-74"), "5260250274"},
        {"klucz_nip", QStringLiteral("526-025-02-74"), "5260250274"},
        {"klucz_nip", QStringLiteral("de 123 456 789"), "DE123456789"},
        {"klucz_nip", QStringLiteral("PL12a"), "PL12A"},
        {"klucz_nip", QStringLiteral("pl"), "PL"},
        // Folded as `like` folds.
        {"tekst_szukania", QStringLiteral("ŁÓDŹ Sp. z O.O."), "łódź sp. z o.o."},
        {"tekst_szukania", QStringLiteral("ŻÓŁW ĘĄ"), "żółw ęą"},
        // 15 significant digits, as the general number text shows them.
        {"liczba_ogolna", 1234567.8901234567, "1234567,89012346"},
        {"liczba_ogolna", 0.1, "0,1"},
        {"liczba_ogolna", -2.5, "-2,5"},
        {"liczba_ogolna", 0, "0"},
    };
    for (const Przypadek &p : przypadki) {
        EXPECT_EQ(kolumna(QStringLiteral("SELECT %1(?) AS w").arg(QLatin1String(p.funkcja)), {p.argument}),
                  QStringList{QString::fromUtf8(p.wynik)})
            << p.funkcja << " " << p.argument.toString().toStdString();
        EXPECT_EQ(kolumna(QStringLiteral("SELECT %1(NULL) AS w").arg(QLatin1String(p.funkcja))), QStringList{QString()});
    }
    // Two thirds, worked out to 15 digits: 0,666666666666667.
    EXPECT_EQ(kolumna(QStringLiteral("SELECT liczba_ogolna(2.0 / 3) AS w")), QStringList{"0,666666666666667"});
}

TEST_P(Silniki, PlaceholdersTakeTheirValuesByPlaceAndByName)
{
    Query q(&db);
    // A name used twice is one value; "?" and ":x" inside a literal are text.
    q.setSql(QStringLiteral("UPDATE Firma SET Miasto = :miasto, Ulica = ?, Kod = ?, Telefon = '?:x', "
                            "Nazwa_banku = :miasto"));
    q.bind(QStringLiteral(":miasto"), QStringLiteral("Łódź"));
    q.bind(QStringLiteral("ul. Długa 1")).bind(QStringLiteral("90-001"));
    EXPECT_EQ(q.exec(), 1);
    q.setSql(QStringLiteral("SELECT Miasto, Ulica, Kod, Telefon, Nazwa_banku, \"E-mail\" FROM Firma"));
    q.open();
    EXPECT_EQ(q.columnNames(),
              (QStringList{"Miasto", "Ulica", "Kod", "Telefon", "Nazwa_banku", "E-mail"}));
    EXPECT_EQ(q.field(QStringLiteral("Miasto")).asString(), QStringLiteral("Łódź"));
    EXPECT_EQ(q.field(QStringLiteral("ulica")).asString(), QStringLiteral("ul. Długa 1"));
    EXPECT_EQ(q.field(QStringLiteral("Kod")).asString(), QStringLiteral("90-001"));
    EXPECT_EQ(q.field(QStringLiteral("Telefon")).asString(), QStringLiteral("?:x"));
    EXPECT_EQ(q.field(QStringLiteral("Nazwa_banku")).asString(), QStringLiteral("Łódź"));

    q.setSql(QStringLiteral("SELECT Nazwa FROM Firma WHERE Miasto = :brak"));
    try {
        q.open();
        ADD_FAILURE() << "a statement ran without its value";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Brak wartości dla parametru :brak."));
    }
}

TEST_P(Silniki, ASecondPurchaseOfOneSellerAndNumberIsRefused)
{
    Query q(&db);
    q.setSql(QStringLiteral("INSERT INTO Faktury (Numer_faktury, Sprz_NIP, Rodzaj_faktury) VALUES (?, ?, 'FZ')"));
    q.bind(QStringLiteral("FV/1/2025")).bind(QStringLiteral("5260250274"));
    q.exec();
    // The number in other letter case is the same number.
    q.setSql(QStringLiteral("INSERT INTO Faktury (Numer_faktury, Sprz_NIP, Rodzaj_faktury) VALUES (?, ?, 'FZ')"));
    q.bind(QStringLiteral("fv/1/2025")).bind(QStringLiteral("5260250274"));
    try {
        q.exec();
        ADD_FAILURE() << "a second purchase of one seller and number";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Faktura zakupu o tym numerze od sprzedawcy o tym numerze NIP jest już "
                                              "w bazie danych programu."));
    }
}

TEST_P(Silniki, AStatementThatMayOnlyReadChangesNothing)
{
    dodaj(QStringLiteral("Zostaje"));
    Query q(&db);
    q.setReadOnly(true);
    for (const char *sql : {"DELETE FROM Kontraheci", "UPDATE Kontraheci SET Nazwa = 'x'",
                            "INSERT INTO Kontraheci (Nazwa) VALUES ('y')"}) {
        q.setSql(QString::fromUtf8(sql));
        try {
            q.exec();
            ADD_FAILURE() << "ran: " << sql;
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("To zapytanie może tylko odczytywać dane; polecenie zmieniające "
                                                  "bazę danych nie zostało wykonane."))
                << sql;
        }
    }
    q.setSql(QStringLiteral("SELECT Nazwa FROM Kontraheci"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("Nazwa")).asString(), QStringLiteral("Zostaje"));
}

TEST_P(Silniki, AStatementThatNeverEndsIsStoppedWhenAsked)
{
    int pytania = 0;
    Przerywanie przerywanie(db, [&pytania] { return ++pytania >= 3; });
    Query q(&db);
    q.setReadOnly(true);
    q.setSql(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c"));
    try {
        q.open();
        ADD_FAILURE() << "an endless statement ended";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Zapytanie przerwano."));
        EXPECT_EQ(e.code() & 0xFF, SQLITE_INTERRUPT);
    }
    EXPECT_GE(pytania, 3);
    // The connection goes on.
    q.setSql(QStringLiteral("SELECT count(*) AS n FROM Firma"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("n")).asInteger(), 1);
}

TEST_P(Silniki, APagedListReadsEveryRowInItsOrder)
{
    {
        Transaction t(db);
        for (int i = 1; i <= 300; ++i)
            dodaj(QStringLiteral("Firma %1").arg(i, 3, 10, QLatin1Char('0')),
                  i % 3 == 0 ? QStringLiteral("Kraków") : QStringLiteral("ŁÓDŹ"));
        t.commit();
    }
    PagedList lista;
    lista.columns = QStringLiteral("Nazwa, Miasto");
    lista.from = QStringLiteral("Kontraheci");
    lista.key = QStringLiteral("Kontraheci.ID_Kontrahenta");
    lista.where = QStringLiteral("Miasto = ?");
    lista.values = {QStringLiteral("Łódź")};
    lista.orderBy = QStringLiteral("Nazwa");
    lista.descending = true;
    Query q(&db);
    q.openPaged(lista);
    // 300 firms, every third in Kraków: 200 in Łódź, from "Firma 299" down to "Firma 001".
    ASSERT_EQ(q.recordCount(), 200);
    EXPECT_EQ(Field::text(q.value(0, QStringLiteral("Nazwa"))), QStringLiteral("Firma 299"));
    EXPECT_EQ(Field::text(q.value(199, QStringLiteral("Nazwa"))), QStringLiteral("Firma 001"));
    // Each three numbers from the top (300, 299, 298; 297, 296, 295; …) give two rows, the
    // second and third: row 2k is 299 - 3k, so row 150 (k = 75) is 299 - 225 = 74.
    EXPECT_EQ(Field::text(q.value(150, QStringLiteral("Nazwa"))), QStringLiteral("Firma 074"));
    EXPECT_EQ(Field::text(q.value(150, QStringLiteral("Miasto"))), QStringLiteral("ŁÓDŹ"));
}

// A server that cannot be reached is named, without the password of its address.
TEST(SerwerNiedostepny, TheAddressIsNamedWithoutItsPassword)
{
    Database db;
    try {
        db.open(QStringLiteral("postgresql://talvena:tajne@127.0.0.1:1/talvena"));
        ADD_FAILURE() << "connected to port 1";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Nie można połączyć się z serwerem bazy danych "
                                                          "\"postgresql://talvena@127.0.0.1:1/talvena\": ")))
            << e.what();
        EXPECT_FALSE(e.message().contains(QStringLiteral("tajne")));
        EXPECT_EQ(e.code(), SQLITE_CANTOPEN);
    }
    EXPECT_FALSE(db.isOpen());
}

// What only a server has.
class Serwer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (BazaNaSerwerze::serwer().isEmpty())
            GTEST_SKIP() << BazaNaSerwerze::kBezSerwera;
        serwer = std::make_unique<BazaNaSerwerze>();
        db.create(serwer->adres());
    }
    std::unique_ptr<BazaNaSerwerze> serwer;
    Database db;
};

TEST_F(Serwer, AmountsAreExactDecimals)
{
    Query q(&db);
    for (const QVariant &kwota : {QVariant(0.1), QVariant(0.2), QVariant(12345678901234.56)}) {
        q.setSql(QStringLiteral("INSERT INTO Towary (Nazwa, Netto) VALUES ('x', ?)"));
        q.bind(kwota);
        q.exec();
    }
    q.setSql(QStringLiteral("SELECT sum(Netto) AS s, min(Netto) AS m FROM Towary"));
    q.open();
    // 0,1 + 0,2 + 12 345 678 901 234,56, added by hand: 12 345 678 901 234,86 (17 digits,
    // more than a double holds).
    EXPECT_EQ(q.decimalText(0, 0), QStringLiteral("12345678901234.86"));
    EXPECT_EQ(q.decimalText(0, 1), QStringLiteral("0.1"));
    EXPECT_DOUBLE_EQ(q.field(QStringLiteral("m")).asFloat(), 0.1);
    EXPECT_EQ(q.field(QStringLiteral("m")).asString(), QStringLiteral("0,1"));
}

TEST_F(Serwer, ARefusedValueNamesItsFieldAndALostConnectionSaysSoAndLosesNoTransactionsHalf)
{
    Query q(&db);
    q.setSql(QStringLiteral("INSERT INTO Spisy_z_natury (Data, Rodzaj, Wartosc) VALUES (NULL, 'na koniec roku', 1)"));
    try {
        q.exec();
        ADD_FAILURE() << "a stocktaking without its date";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Pole \"Data\" musi mieć wartość."));
        EXPECT_EQ(e.column(), QStringLiteral("Data"));
    }

    const auto zerwij = [this] {
        Query z(&db);
        z.setSql(QStringLiteral("SELECT pg_terminate_backend(pg_backend_pid())"));
        try {
            z.open();
            ADD_FAILURE() << "the connection was not lost";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Utracono połączenie z serwerem bazy danych"))) << e.what();
            EXPECT_EQ(e.code(), SQLITE_IOERR);
        }
    };
    const auto kontrahenci = [this] {
        Query n(&db);
        n.setSql(QStringLiteral("SELECT count(*) AS n FROM Kontraheci"));
        n.open();
        return n.field(QStringLiteral("n")).asInteger();
    };
    // Lost between two statements: the next one connects again.
    zerwij();
    EXPECT_EQ(kontrahenci(), 0);

    // Lost inside a transaction: the rest of it is refused, never run on its own, and the
    // transaction's work is gone as a whole; after it the connection is made again.
    {
        Transaction t(db, true);
        q.setSql(QStringLiteral("INSERT INTO Kontraheci (Nazwa) VALUES ('pierwszy')"));
        q.exec();
        zerwij();
        q.setSql(QStringLiteral("INSERT INTO Kontraheci (Nazwa) VALUES ('drugi')"));
        EXPECT_THROW(q.exec(), DbError);
        EXPECT_THROW(t.commit(), DbError);
    }
    EXPECT_EQ(kontrahenci(), 0);
}

TEST_F(Serwer, ADatabaseOfAnotherVersionIsRefusedUntouched)
{
    const auto ustaw = [this](int wersja) {
        Query q(&db);
        q.setSql(QStringLiteral("UPDATE Wersja_schematu SET Wersja = ?"));
        q.bind(wersja);
        q.exec();
    };
    const int biezaca = Schema::currentVersion();
    ustaw(biezaca + 1);
    Database inna;
    try {
        inna.open(serwer->adres());
        ADD_FAILURE() << "opened a database of a newer program";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("zapisała nowsza wersja programu"))) << e.what();
    }
    EXPECT_FALSE(inna.isOpen());
    // A version before the server's first schema has no step of this program's.
    ustaw(SchemaPg::kBaseVersion - 1);
    try {
        inna.open(serwer->adres());
        ADD_FAILURE() << "opened a database it cannot bring up to date";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Ten program nie umie przebudować bazy danych na serwerze z wersji %1 do "
                                              "wersji %2.")
                                   .arg(SchemaPg::kBaseVersion - 1)
                                   .arg(SchemaPg::kBaseVersion));
    }
    EXPECT_EQ(Schema::version(db), SchemaPg::kBaseVersion - 1);
}

// Two workstations: a write transaction waits for the other's, as on the embedded file, so
// what one reads to decide a write (the invoice counter) no other changes under it.
TEST_F(Serwer, WriteTransactionsOfTwoConnectionsTakeTurns)
{
    Database druga;
    druga.open(serwer->adres());
    const auto dodajJeden = [](Database &baza) {
        Query q(&baza);
        q.setSql(QStringLiteral("UPDATE Firma SET Ostatni_Numer_Faktury = Ostatni_Numer_Faktury + 1"));
        q.exec();
    };
    std::optional<Transaction> pierwsza(std::in_place, db, true);
    std::atomic<bool> weszla = false;
    std::thread watek([&] {
        Transaction t(druga, true);
        weszla = true;
        dodajJeden(druga);
        t.commit();
    });
    // Had it not waited, it would be in long before this.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(weszla);
    dodajJeden(db);
    pierwsza->commit();
    pierwsza.reset();
    watek.join();
    EXPECT_TRUE(weszla);
    Query q(&db);
    q.setSql(QStringLiteral("SELECT Ostatni_Numer_Faktury FROM Firma"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("Ostatni_Numer_Faktury")).asInteger(), 2);
}

} // namespace
