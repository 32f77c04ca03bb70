// The records behind their interfaces, on a new data file: goods with their stock record
// and FA(3) facts written together or not at all, a change of an item deleted meanwhile
// refused with nothing written, the lists' searches and orders taken as data (a name that is
// no column orders by the name, a search's % and _ match only themselves), the settings'
// records refusing a column that is no plain name, and a unit of work undoing what it holds.
#include "Database.h"
#include "Errors.h"
#include "Query.h"
#include "Rekordy.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

class RekordyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
        rekordy = Rekordy::otworz(db);
    }

    QVariant wartosc(const QString &sql)
    {
        Query q(&db);
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? QVariant() : q.value(0, 0);
    }
    static QStringList kolumna(const Query &lista, const QString &pole)
    {
        QStringList out;
        for (int r = 0; r < lista.recordCount(); ++r)
            out << Field::text(lista.value(r, pole));
        return out;
    }
    static RekordyTowarow::Dane towar(const QString &nazwa, const QString &rodzaj, double netto)
    {
        RekordyTowarow::Dane d;
        d.nazwa = nazwa;
        d.rodzaj = rodzaj;
        d.jednostka = QStringLiteral("szt.");
        d.stawka = QStringLiteral("23");
        d.netto = netto;
        return d;
    }
    RekordyTowarow &towary() { return rekordy->towary(); }

    QTemporaryDir dir;
    Database db;
    std::unique_ptr<Rekordy> rekordy;
};

TEST_F(RekordyTest, NewGoodsTakeAStockRecordOfZeroAndServicesNone)
{
    RekordyTowarow::Dane wiertlo = towar(QStringLiteral("Wiertło 6"), QStringLiteral("Towar"), 3);
    wiertlo.gtu = QStringLiteral("GTU_07");
    wiertlo.zalacznik15 = true;
    const qint64 t = towary().dodaj(wiertlo);
    const qint64 u = towary().dodaj(towar(QStringLiteral("Montaż"), QStringLiteral("Usługa"), 100));
    EXPECT_TRUE(towary().naMagazynie(t));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Stan FROM Magazyn WHERE ID_Towaru = %1").arg(t)).toDouble(), 0.0);
    EXPECT_FALSE(towary().naMagazynie(u));
    // A level is set only on a stock record.
    EXPECT_TRUE(towary().ustawStan(t, 2.5));
    EXPECT_FALSE(towary().ustawStan(u, 1));
    EXPECT_EQ(towary().stan(t), 2.5);
    EXPECT_EQ(towary().stan(u), 0.0);

    const std::optional<RekordyTowarow::Dane> d = towary().wczytaj(t);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->nazwa, QStringLiteral("Wiertło 6"));
    EXPECT_EQ(d->gtu, QStringLiteral("GTU_07"));
    EXPECT_TRUE(d->zalacznik15);
    EXPECT_EQ(d->netto.toDouble(), 3.0);
    // Not stored: no gross price typed stays none.
    EXPECT_TRUE(d->brutto.isNull());
}

TEST_F(RekordyTest, AChangeOfAnItemDeletedMeanwhileWritesNothing)
{
    const qint64 t = towary().dodaj(towar(QStringLiteral("Farba"), QStringLiteral("Towar"), 50));
    towary().usun(t);
    EXPECT_FALSE(towary().wczytaj(t));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT count(*) FROM Magazyn")).toInt(), 0);
    RekordyTowarow::Dane zmiana = towar(QStringLiteral("Farba biała"), QStringLiteral("Towar"), 55);
    zmiana.gtu = QStringLiteral("GTU_01");
    EXPECT_FALSE(towary().zmien(t, zmiana));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT count(*) FROM Towary")).toInt(), 0);

    const qint64 k = towary().dodaj(towar(QStringLiteral("Klej"), QStringLiteral("Towar"), 5));
    EXPECT_TRUE(towary().zmien(k, zmiana));
    EXPECT_EQ(towary().wczytaj(k)->nazwa, QStringLiteral("Farba biała"));
    EXPECT_EQ(towary().wczytaj(k)->gtu, QStringLiteral("GTU_01"));
}

TEST_F(RekordyTest, AUnitOfWorkNotCommittedUndoesEverythingInIt)
{
    const qint64 t = towary().dodaj(towar(QStringLiteral("Śruba"), QStringLiteral("Towar"), 1));
    {
        const auto praca = rekordy->jednostkaPracy(true);
        towary().usun(t);
        towary().dodaj(towar(QStringLiteral("Nakrętka"), QStringLiteral("Towar"), 1));
        // Left without zatwierdz(): as if the program stopped here.
    }
    EXPECT_TRUE(towary().wczytaj(t));
    EXPECT_TRUE(towary().naMagazynie(t));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT count(*) FROM Towary")).toInt(), 1);
    {
        const auto praca = rekordy->jednostkaPracy();
        towary().usun(t);
        praca->zatwierdz();
    }
    EXPECT_EQ(wartosc(QStringLiteral("SELECT count(*) FROM Towary")).toInt(), 0);
}

TEST_F(RekordyTest, ListsSearchAndOrderAsData)
{
    towary().dodaj(towar(QStringLiteral("Rabat 100%"), QStringLiteral("Usługa"), 1));
    const qint64 b = towary().dodaj(towar(QStringLiteral("Baza_1"), QStringLiteral("Towar"), 2));
    towary().dodaj(towar(QStringLiteral("Beton"), QStringLiteral("Towar"), 3));
    towary().dodaj(towar(QStringLiteral("Łopata"), QStringLiteral("Towar"), 4));
    towary().dodaj(towar(QStringLiteral("Lina"), QStringLiteral("Towar"), 5));
    towary().ustawStan(b, 7);

    Query lista;
    // "%" and "_" are the characters themselves, not wildcards.
    towary().lista(lista, {QStringLiteral("0%"), 0}, QStringLiteral("Nazwa"), false);
    EXPECT_EQ(kolumna(lista, QStringLiteral("Nazwa")), QStringList{QStringLiteral("Rabat 100%")});
    towary().lista(lista, {QStringLiteral("a_"), 0}, QStringLiteral("Nazwa"), false);
    EXPECT_EQ(kolumna(lista, QStringLiteral("Nazwa")), QStringList{QStringLiteral("Baza_1")});
    // A name part or the key.
    towary().lista(lista, {QStringLiteral("Rabat"), b}, QStringLiteral("Nazwa"), false);
    EXPECT_EQ(kolumna(lista, QStringLiteral("Nazwa")), (QStringList{"Baza_1", "Rabat 100%"}));
    // The Polish alphabet: l, ł, r; descending the other way round.
    towary().lista(lista, {}, QStringLiteral("Nazwa"), false);
    EXPECT_EQ(kolumna(lista, QStringLiteral("Nazwa")),
              (QStringList{"Baza_1", "Beton", "Lina", "Łopata", "Rabat 100%"}));
    // A name that is no column of the list orders by the name and runs nothing.
    towary().lista(lista, {}, QStringLiteral("Nazwa; DROP TABLE Towary"), true);
    EXPECT_EQ(kolumna(lista, QStringLiteral("Nazwa")),
              (QStringList{"Rabat 100%", "Łopata", "Lina", "Beton", "Baza_1"}));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT count(*) FROM Towary")).toInt(), 5);
    // By stock: the service without a stock record has none.
    towary().lista(lista, {}, QStringLiteral("Stan"), true);
    EXPECT_EQ(kolumna(lista, QStringLiteral("Stan")).first(), QStringLiteral("7"));
    EXPECT_EQ(kolumna(lista, QStringLiteral("Stan")).last(), QString());

    // The stock list: only levels other than 0, and a name part with it.
    towary().stany(lista, QString(), true, QStringLiteral("Nazwa"), false);
    EXPECT_EQ(kolumna(lista, QStringLiteral("Nazwa")), QStringList{QStringLiteral("Baza_1")});
    towary().ustawStan(b, -1);
    towary().zerujUjemne();
    towary().stany(lista, QStringLiteral("A"), false, QStringLiteral("Nazwa"), false);
    EXPECT_EQ(kolumna(lista, QStringLiteral("Nazwa")), (QStringList{"Baza_1", "Lina", "Łopata"}));
    EXPECT_EQ(kolumna(lista, QStringLiteral("Stan")), (QStringList{"0", "0", "0"}));
}

TEST_F(RekordyTest, SettingsListsAndRecordsKeepTheirRowsAndRefuseOddColumns)
{
    RekordyUstawien &u = rekordy->ustawienia();
    Query miary;
    const QVariant lokiec = u.zapisz(RekordyUstawien::Lista::Jednostki, QVariant(), QStringLiteral("łokć"));
    u.otworz(miary, RekordyUstawien::Lista::Jednostki);
    // The new unit stands where the Polish alphabet puts it: after "l", before "m".
    const QStringList nazwy = kolumna(miary, QStringLiteral("Nazwa"));
    EXPECT_EQ(nazwy.indexOf(QStringLiteral("łokć")), nazwy.indexOf(QStringLiteral("l")) + 1);
    EXPECT_EQ(nazwy.indexOf(QStringLiteral("m")), nazwy.indexOf(QStringLiteral("łokć")) + 1);
    // Changing the row by its key changes that row only.
    EXPECT_EQ(u.zapisz(RekordyUstawien::Lista::Jednostki, lokiec, QStringLiteral("łokci")), lokiec);
    u.otworz(miary, RekordyUstawien::Lista::Jednostki);
    EXPECT_EQ(kolumna(miary, QStringLiteral("Nazwa")).size(), nazwy.size());
    EXPECT_TRUE(kolumna(miary, QStringLiteral("Nazwa")).contains(QStringLiteral("łokci")));
    u.usun(RekordyUstawien::Lista::Jednostki, lokiec);
    u.otworz(miary, RekordyUstawien::Lista::Jednostki);
    EXPECT_EQ(kolumna(miary, QStringLiteral("Nazwa")).size(), nazwy.size() - 1);

    Query pracownik;
    u.otworz(pracownik, RekordyUstawien::Rekord::Pracownik);
    ASSERT_EQ(pracownik.recordCount(), 1);
    const QVariant wiersz = pracownik.value(0, QStringLiteral("Wiersz"));
    u.zapisz(RekordyUstawien::Rekord::Pracownik, wiersz, {QStringLiteral("Nazwisko"), QStringLiteral("Imie")},
             {QStringLiteral("Nowak"), QStringLiteral("Anna")});
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Nazwisko || ' ' || Imie FROM Pracownicy")).toString(),
              QStringLiteral("Nowak Anna"));
    EXPECT_THROW(u.zapisz(RekordyUstawien::Rekord::Pracownik, wiersz,
                          {QStringLiteral("Imie\" = 'X', \"Nazwisko")}, {QStringLiteral("Y")}),
                 DbError);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Nazwisko || ' ' || Imie FROM Pracownicy")).toString(),
              QStringLiteral("Nowak Anna"));

    EXPECT_FALSE(rekordy->firma().metodaKasowa());
    rekordy->firma().ustawMetodeKasowa(true);
    EXPECT_TRUE(rekordy->firma().metodaKasowa());
    EXPECT_EQ(rekordy->firma().stawkaDomyslna(), QStringLiteral("23"));
}

TEST_F(RekordyTest, APickedLineTakesTheGoodsFactsIntoItsDraft)
{
    RekordyTowarow::Dane d = towar(QStringLiteral("Telefon"), QStringLiteral("Towar"), 1000);
    d.gtu = QStringLiteral("GTU_06");
    d.zalacznik15 = true;
    const qint64 t = towary().dodaj(d);
    RekordyFaktur::Pozycja p;
    p.towar = d.nazwa;
    p.jednostka = QStringLiteral("szt.");
    p.stawka = QStringLiteral("23");
    p.cena = 1000;
    p.ilosc = 2;
    p.netto = 2000;
    p.vat = 460;
    p.brutto = 2460;
    const qint64 id = rekordy->faktury().dodajPozycje(-5, p, t);
    Query q(&db);
    q.setSql(QStringLiteral("SELECT ID_Faktury, GTU, Zalacznik_15, Wartosc_Brutto FROM Faktury_Detale WHERE ID_Detalu = ?"));
    q.bind(id);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.value(0, 0).toLongLong(), -5);
    EXPECT_EQ(Field::text(q.value(0, 1)), QStringLiteral("GTU_06"));
    EXPECT_EQ(q.value(0, 2).toInt(), 1);
    EXPECT_EQ(q.value(0, 3).toDouble(), 2460.0);
}

} // namespace
