// The invoice list's search through the records (RekordyFaktur::lista): a text is found as
// typed in the number, the seller, the buyer or the KSeF number, letter case aside (Polish
// letters too, each apart from its base letter), % and _ only as themselves, anywhere in
// the value, one or two characters too; the index follows every write of an invoice (an
// edit, a delete, a new one) and a data folder of the version before it gets it for the
// invoices it holds. Between a few invoices and many the list is the same as the plain
// `like` over every invoice in the list's order.
#include "Database.h"
#include "Query.h"
#include "Rekordy.h"
#include "Schema.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using Filtr = RekordyFaktur::Filtr;
using Gdzie = Filtr::Gdzie;

qint64 faktura(Database &db, const QString &numer, const QString &sprzedawca, const QString &nabywca,
               const QDate &data, const QString &ksef = QString())
{
    Query q(&db);
    q.setSql(QStringLiteral("INSERT INTO Faktury (Numer_faktury, Data_sprzedazy, Data_wystawienia, Termin_zaplaty, "
                            "Rodzaj_faktury, Zaplacono, Sprz_Nazwa, Kup_Nazwa, Numer_KSeF, W_ewidencji_VAT) "
                            "VALUES (?, ?, ?, ?, 'FS', 'Tak', ?, ?, ?, 'Tak')"));
    q.bind(numer).bind(data).bind(data).bind(data).bind(sprzedawca).bind(nabywca);
    q.bind(ksef.isEmpty() ? QVariant() : QVariant(ksef));
    q.exec();
    return q.lastInsertId();
}

QStringList numery(const Query &lista)
{
    QStringList out;
    for (int r = 0; r < lista.recordCount(); ++r)
        out << Field::text(lista.value(r, QStringLiteral("Numer_faktury")));
    return out;
}

QStringList szukaj(Database &db, Gdzie gdzie, const QString &tekst)
{
    Filtr f;
    f.szukaj = tekst;
    f.gdzie = gdzie;
    Query lista(&db);
    Rekordy::otworz(db)->faktury().lista(lista, f);
    return numery(lista);
}

const QString kKsef = QStringLiteral("5260250274-20260115-0A1B2C3D4E5F-64");

// Five invoices, newest last.
void piecFaktur(Database &db)
{
    faktura(db, QStringLiteral("FV/1/01/2026"), QStringLiteral("Żółw Sp. z o.o."), QStringLiteral("Łódzka Spółdzielnia"),
            QDate(2026, 1, 10));
    faktura(db, QStringLiteral("FV/2/01/2026"), QStringLiteral("ACME"), QStringLiteral("Zakład 100% Ekologii"),
            QDate(2026, 1, 11), kKsef);
    faktura(db, QStringLiteral("FZ/7_A/2026"), QStringLiteral("Gęś i Syn"), QStringLiteral("Kowalski_Jan"),
            QDate(2026, 1, 12));
    faktura(db, QStringLiteral("R/ab"), QStringLiteral("Ąbc"), QStringLiteral("ŁÓDŹ"), QDate(2026, 1, 13));
    faktura(db, QStringLiteral("K/5"), QStringLiteral("Firma \"Bis\""), QStringLiteral("a\\b"), QDate(2026, 1, 14));
}

class SzukanieFakturTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
        piecFaktur(db);
    }
    QTemporaryDir dir;
    Database db;
};

struct Przypadek
{
    Gdzie gdzie;
    const char *tekst;
    QStringList znalezione; // newest sale first
};

// What each search finds, worked out by hand from the five invoices above.
const Przypadek kPrzypadki[] = {
    // Polish letters in any case, each apart from its base letter (ź is no z, ą no a).
    {Gdzie::Kupujacy, "łódź", {QStringLiteral("R/ab")}},
    {Gdzie::Kupujacy, "ŁÓDZ", {QStringLiteral("FV/1/01/2026")}},
    {Gdzie::Kupujacy, "łÓd", {QStringLiteral("R/ab"), QStringLiteral("FV/1/01/2026")}},
    {Gdzie::Sprzedajacy, "ŻÓŁW", {QStringLiteral("FV/1/01/2026")}},
    {Gdzie::Sprzedajacy, "gĘŚ I s", {QStringLiteral("FZ/7_A/2026")}},
    {Gdzie::Sprzedajacy, "ą", {QStringLiteral("R/ab")}},
    {Gdzie::Sprzedajacy, "a", {QStringLiteral("K/5"), QStringLiteral("FV/2/01/2026")}},
    // % and _ are themselves, at any length.
    {Gdzie::Kupujacy, "100%", {QStringLiteral("FV/2/01/2026")}},
    {Gdzie::Kupujacy, "0%", {QStringLiteral("FV/2/01/2026")}},
    {Gdzie::Kupujacy, "%", {QStringLiteral("FV/2/01/2026")}},
    {Gdzie::Kupujacy, "%e", {}},
    {Gdzie::Numer, "_", {QStringLiteral("FZ/7_A/2026")}},
    {Gdzie::Numer, "7_a/", {QStringLiteral("FZ/7_A/2026")}},
    {Gdzie::Kupujacy, "i_j", {QStringLiteral("FZ/7_A/2026")}},
    {Gdzie::Kupujacy, "\\", {QStringLiteral("K/5")}},
    {Gdzie::Kupujacy, "a\\b", {QStringLiteral("K/5")}},
    // Quotes, which the index's own query language gives a meaning.
    {Gdzie::Sprzedajacy, "\"bis\"", {QStringLiteral("K/5")}},
    {Gdzie::Sprzedajacy, "a \"", {QStringLiteral("K/5")}},
    // A number in the middle of a text, and texts of one or two characters.
    {Gdzie::Numer, "1/01", {QStringLiteral("FV/1/01/2026")}},
    {Gdzie::Numer, "/01/", {QStringLiteral("FV/2/01/2026"), QStringLiteral("FV/1/01/2026")}},
    {Gdzie::Numer, "z/", {QStringLiteral("FZ/7_A/2026")}},
    {Gdzie::Numer, "r", {QStringLiteral("R/ab")}},
    {Gdzie::Numer, "A", {QStringLiteral("R/ab"), QStringLiteral("FZ/7_A/2026")}},
    {Gdzie::Numer, "2026", {QStringLiteral("FZ/7_A/2026"), QStringLiteral("FV/2/01/2026"), QStringLiteral("FV/1/01/2026")}},
    // Every trigram of the text is in the number, but not the text.
    {Gdzie::Numer, "FV/2026", {}},
    {Gdzie::Numer, "xyz", {}},
    // The KSeF number: whole, in part, in small letters; no other column looks into it.
    {Gdzie::NumerKsef, "5260250274-20260115-0A1B2C3D4E5F-64", {QStringLiteral("FV/2/01/2026")}},
    {Gdzie::NumerKsef, "0a1b2c", {QStringLiteral("FV/2/01/2026")}},
    {Gdzie::NumerKsef, "-6", {QStringLiteral("FV/2/01/2026")}},
    {Gdzie::Numer, "0a1b2c", {}},
};

TEST_F(SzukanieFakturTest, FindsTheTextAsTypedInTheChosenColumn)
{
    for (const Przypadek &p : kPrzypadki) {
        const QString tekst = QString::fromUtf8(p.tekst);
        EXPECT_EQ(szukaj(db, p.gdzie, tekst), p.znalezione) << p.tekst << " in column " << int(p.gdzie);
    }
}

TEST_F(SzukanieFakturTest, TheIndexFollowsEditsDeletesAndNewInvoices)
{
    // An edit of the buyer and the number: the old texts are found no more, the new ones are.
    Query q(&db);
    q.setSql(QStringLiteral("UPDATE Faktury SET Kup_Nazwa = 'Nowy Nabywca Ćma', Numer_faktury = 'FV/22/2026' "
                            "WHERE Numer_faktury = 'FV/2/01/2026'"));
    q.exec();
    EXPECT_EQ(szukaj(db, Gdzie::Kupujacy, QStringLiteral("Ekologii")), QStringList());
    EXPECT_EQ(szukaj(db, Gdzie::Kupujacy, QStringLiteral("ćMA")), QStringList{QStringLiteral("FV/22/2026")});
    EXPECT_EQ(szukaj(db, Gdzie::Numer, QStringLiteral("/01/")), QStringList{QStringLiteral("FV/1/01/2026")});
    // An edit of another column keeps the invoice found.
    q.setSql(QStringLiteral("UPDATE Faktury SET Zaplacono = 'Nie' WHERE Numer_faktury = 'FV/22/2026'"));
    q.exec();
    EXPECT_EQ(szukaj(db, Gdzie::Numer, QStringLiteral("v/22")), QStringList{QStringLiteral("FV/22/2026")});
    // The KSeF number given later.
    q.setSql(QStringLiteral("UPDATE Faktury SET Numer_KSeF = ? WHERE Numer_faktury = 'R/ab'"));
    q.bind(QStringLiteral("5260250274-20260113-FFFFFFFFFFFF-00"));
    q.exec();
    EXPECT_EQ(szukaj(db, Gdzie::NumerKsef, QStringLiteral("ffff")), QStringList{QStringLiteral("R/ab")});

    // A deleted invoice is gone from every search.
    q.setSql(QStringLiteral("DELETE FROM Faktury WHERE Numer_faktury = 'FV/1/01/2026'"));
    q.exec();
    EXPECT_EQ(szukaj(db, Gdzie::Sprzedajacy, QStringLiteral("żółw")), QStringList());
    EXPECT_EQ(szukaj(db, Gdzie::Numer, QStringLiteral("fv/")), QStringList{QStringLiteral("FV/22/2026")});

    // A new one is found at once.
    faktura(db, QStringLiteral("FV/3/02/2026"), QStringLiteral("Żółwik"), QStringLiteral("X"), QDate(2026, 2, 1));
    EXPECT_EQ(szukaj(db, Gdzie::Sprzedajacy, QStringLiteral("żółw")), QStringList{QStringLiteral("FV/3/02/2026")});
    // The index holds exactly the invoices there are.
    q.setSql(QStringLiteral("SELECT (SELECT count(*) FROM Faktury_Teksty), (SELECT count(*) FROM Faktury), "
                            "(SELECT count(*) FROM Faktury_Szukaj WHERE Faktury_Szukaj MATCH '\"żół\"')"));
    q.open();
    EXPECT_EQ(q.value(0, 0).toInt(), 5);
    EXPECT_EQ(q.value(0, 1).toInt(), 5);
    EXPECT_EQ(q.value(0, 2).toInt(), 1);
    db.execScript(QStringLiteral("INSERT INTO Faktury_Szukaj (Faktury_Szukaj) VALUES ('integrity-check')"));
}

// The newest version without the search's index: the version before its step.
int wersjaPrzedIndeksem()
{
    QTemporaryDir dir;
    for (int v = Schema::currentVersion(); v > 1; --v) {
        Database db;
        db.create(dir.filePath(QStringLiteral("v%1.db").arg(v)), v);
        Query q(&db);
        q.setSql(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Faktury_Szukaj'"));
        q.open();
        if (q.value(0, 0).toInt() == 0)
            return v;
    }
    return 1;
}

TEST(SzukanieFakturWersja, AFolderOfTheVersionBeforeGetsItsInvoicesIndexed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BazaTLQZ.mdb"));
    const int przed = wersjaPrzedIndeksem();
    ASSERT_LT(przed, Schema::currentVersion());
    {
        Database stara;
        stara.create(path, przed);
        piecFaktur(stara);
    }
    Database db;
    db.open(path);
    ASSERT_EQ(Schema::version(db), Schema::currentVersion());
    for (const Przypadek &p : kPrzypadki)
        EXPECT_EQ(szukaj(db, p.gdzie, QString::fromUtf8(p.tekst)), p.znalezione) << p.tekst;
    // And keeps it in step from then on.
    faktura(db, QStringLiteral("FV/9/2026"), QStringLiteral("Ósemka"), QStringLiteral("Y"), QDate(2026, 3, 1));
    EXPECT_EQ(szukaj(db, Gdzie::Sprzedajacy, QStringLiteral("ÓSEM")), QStringList{QStringLiteral("FV/9/2026")});
}

// Many invoices: a text in a few of them, in thousands, in more than the list shows, one
// or two characters common or rare; each list is the plain `like` over every invoice in
// the list's order, cut at the first thousand, whichever way the search reads the rows.
TEST(SzukanieFakturWielu, TheListIsThePlainSearchInTheListsOrder)
{
    QTemporaryDir dir;
    Database db;
    db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
    db.execScript(QStringLiteral(
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
        "INSERT INTO Faktury (Numer_faktury, Data_sprzedazy, Data_wystawienia, Sprz_Nazwa, Kup_Nazwa, "
        "Rodzaj_faktury) SELECT 'FV/' || i || '/' || (i % 12 + 1), date('2020-01-01', '+' || (i % 700) || ' days'), "
        "date('2020-01-01', '+' || (i % 700) || ' days'), 'Sprzedawca ' || (i % 300), "
        "CASE WHEN i % 5000 = 0 THEN 'Źródło ' || i ELSE 'Kupujący ' || (i % 997) END, 'FS' FROM n;"
        "COMMIT"));
    const struct
    {
        Gdzie gdzie;
        const char *kolumna;
        const char *tekst;
    } szukane[] = {
        {Gdzie::Numer, "Numer_faktury", "FV/12345/"},   // one
        {Gdzie::Numer, "Numer_faktury", "/12"},         // thousands
        {Gdzie::Numer, "Numer_faktury", "FV/"},         // every one
        {Gdzie::Sprzedajacy, "Sprz_Nazwa", "dawca 29"}, // hundreds
        {Gdzie::Kupujacy, "Kup_Nazwa", "ŹRÓD"},         // six
        {Gdzie::Kupujacy, "Kup_Nazwa", "ź"},            // six, one character
        {Gdzie::Kupujacy, "Kup_Nazwa", "cy"},           // nearly every one, two characters
        {Gdzie::Numer, "Numer_faktury", "9"},           // many, one character
    };
    for (const auto &s : szukane) {
        for (const bool malejaco : {true, false}) {
            const QString tekst = QString::fromUtf8(s.tekst);
            Filtr f;
            f.szukaj = tekst;
            f.gdzie = s.gdzie;
            f.porzadek = QStringLiteral("Numer_faktury");
            f.malejaco = malejaco;
            Query lista(&db);
            Rekordy::otworz(db)->faktury().lista(lista, f);
            Query wzor(&db);
            wzor.setSql(QStringLiteral("SELECT Numer_faktury FROM Faktury WHERE ID_Faktury > 0 AND %1 LIKE ? ESCAPE '\\' "
                                       "ORDER BY Numer_faktury %2, ID_Faktury %2 LIMIT 1000")
                            .arg(QLatin1String(s.kolumna), malejaco ? QStringLiteral("DESC") : QStringLiteral("ASC")));
            wzor.bind(likeContains(tekst));
            wzor.open();
            EXPECT_GT(wzor.recordCount(), 0) << s.tekst;
            EXPECT_EQ(numery(lista), numery(wzor)) << s.tekst;
        }
    }
}

} // namespace
