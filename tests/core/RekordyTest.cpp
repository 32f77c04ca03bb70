// The records behind their interfaces, on a new data file: goods with their stock record
// and FA(3) facts written together or not at all, a change of an item deleted meanwhile
// refused with nothing written, the lists' searches and orders taken as data (a name that is
// no column orders by the name, a search's % and _ match only themselves), the settings'
// records refusing a column that is no plain name, a unit of work undoing what it holds, and
// the invoice windows' records.
#include "Database.h"
#include "Errors.h"
#include "Query.h"
#include "Rekordy.h"
#include "SzkiceFaktur.h"
#include "ZapisFaktury.h"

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

// A stock move adds the lines' quantities of each stocked item exactly (0,1 + 0,2 of one item
// is 0,3, not the binary sum 0,30000000000000004), moves a stocked item without a stock record
// from nothing, and leaves services and names of no item alone.
TEST_F(RekordyTest, AStockMoveAddsTheLinesQuantitiesExactly)
{
    const qint64 farba = towary().dodaj(towar(QStringLiteral("Farba"), QStringLiteral("Towar"), 10));
    const qint64 klej = towary().dodaj(towar(QStringLiteral("Klej"), QStringLiteral("Towar"), 5));
    const qint64 montaz = towary().dodaj(towar(QStringLiteral("Montaż"), QStringLiteral("Usługa"), 100));
    ASSERT_TRUE(towary().ustawStan(farba, 10));
    Query q(&db);
    q.setSql(QStringLiteral("DELETE FROM Magazyn WHERE ID_Towaru = ?"));
    q.bind(klej);
    q.exec();
    const qint64 szkic = SzkiceFaktur::zaloz(db, QStringLiteral("FS"));
    const auto linia = [&](const char *nazwa, const QVariant &ilosc) {
        q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, Cena_jednostkowa, "
                                "Ilosc, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT) "
                                "VALUES (?, ?, 'szt.', 1, ?, 1, 0.23, 1.23, '23')"));
        q.bind(szkic).bind(QString::fromUtf8(nazwa)).bind(ilosc);
        q.exec();
    };
    linia("Farba", 0.1);
    linia("Farba", 0.2);
    linia("Farba", 0.025);
    linia("Farba", QVariant()); // a line of a value only
    linia("Klej", 0.1);
    linia("Klej", 0.2);
    linia("Montaż", 3);
    linia("Nie ma takiego", 7);

    ZapisFaktury::przesunStan(db, szkic, -1);
    // 10 − 0,325 = 9,675; the glue had no record: 0 − 0,3.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT count(*) FROM Magazyn WHERE ID_Towaru = %1 AND Stan = 9.675").arg(farba)).toInt(), 1)
        << wartosc(QStringLiteral("SELECT Stan FROM Magazyn WHERE ID_Towaru = %1").arg(farba)).toString().toStdString();
    EXPECT_EQ(wartosc(QStringLiteral("SELECT count(*) FROM Magazyn WHERE ID_Towaru = %1 AND Stan = -0.3").arg(klej)).toInt(), 1)
        << wartosc(QStringLiteral("SELECT Stan FROM Magazyn WHERE ID_Towaru = %1").arg(klej)).toString().toStdString();
    EXPECT_FALSE(towary().naMagazynie(montaz));

    ZapisFaktury::przesunStan(db, szkic, 1);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT count(*) FROM Magazyn WHERE ID_Towaru = %1 AND Stan = 10").arg(farba)).toInt(), 1);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT count(*) FROM Magazyn WHERE ID_Towaru = %1 AND Stan = 0").arg(klej)).toInt(), 1);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT count(*) FROM Magazyn")).toInt(), 2);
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

// The invoice windows' records: a line written by the line editor comes back as it was
// written, its figures and FA(3) facts together or not at all; the lines of one key only, in
// the order they were added; an invoice deleted whole with the drafts of its changes and its
// figures, another invoice untouched; marking paid; the company as a new invoice names it.
class RekordyFakturTest : public RekordyTest
{
protected:
    RekordyFaktur &faktury() { return rekordy->faktury(); }
    // A line as the goods picker adds it: 1 × 10,00 at 23 %.
    qint64 dodaj(qint64 klucz, const QString &towar)
    {
        RekordyFaktur::Pozycja p;
        p.towar = towar;
        p.jednostka = QStringLiteral("szt.");
        p.stawka = QStringLiteral("23");
        p.cena = 10;
        p.ilosc = 1;
        p.netto = 10;
        p.vat = 2.3;
        p.brutto = 12.3;
        return faktury().dodajPozycje(klucz, p, 0);
    }
    // A purchase saved from a draft with these lines; its key.
    qint64 zakup(const QString &numer, const QStringList &nazwy)
    {
        const qint64 szkic = SzkiceFaktur::zaloz(db, QStringLiteral("FZ"));
        for (const QString &t : nazwy)
            dodaj(szkic, t);
        ZapisFaktury::Naglowek n;
        n.numer = numer;
        n.data_wystawienia = n.data_sprzedazy = n.termin_zaplaty = QDate(2026, 12, 1);
        n.sposob_zaplaty = QStringLiteral("gotówka");
        n.sprz_nazwa = QStringLiteral("Hurtownia");
        n.kup_nazwa = QStringLiteral("Moja Firma");
        n.rodzaj_faktury = QStringLiteral("FZ");
        n.zaplacono = QStringLiteral("Nie");
        n.rodzaj_kosztu = QStringLiteral("Zakup towarów handlowych");
        n.w_ewidencji_vat = QStringLiteral("Tak");
        return ZapisFaktury::dodaj(db, n, szkic).id;
    }
    QString linie(qint64 klucz)
    {
        Query lista;
        faktury().pozycje(lista, klucz);
        QStringList out;
        for (int r = 0; r < lista.recordCount(); ++r)
            out << Field::text(lista.value(r, QStringLiteral("Towar")));
        return out.join(QLatin1Char(','));
    }

};

// What the line editor writes is stored as given and read back the same: a line of goods
// with every fact (3 × 12,50 = 37,50 net, 23 % of it 8,625 → 8,63, gross 46,13), a line
// of a value only (no price, no quantity: both stored empty), a decimal quantity at a
// rate code of no tax (0,125 × 8,00 = 1,00).
TEST_F(RekordyFakturTest, ALineIsStoredAsTheLineEditorWritesItAndReadBackTheSame)
{
    struct Przypadek
    {
        const char *nazwa;
        std::optional<double> cena, ilosc;
        const char *stawka;
        qint64 netto, vat, brutto; // grosze
        std::optional<double> rabat;
        QDate dostawa;
        const char *gtu;
        bool zal15;
    };
    const Przypadek przypadki[] = {
        {"towar z faktami", 12.5, 3, "23", 3750, 863, 4613, 1.25, QDate(2026, 11, 30), "GTU_05", true},
        {"sama wartość", std::nullopt, std::nullopt, "zw", 10000, 0, 10000, std::nullopt, QDate(), "", false},
        {"ilość dziesiętna", 8, 0.125, "0 KR", 100, 0, 100, std::nullopt, QDate(), "GTU_12", false},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const qint64 id = dodaj(-1, QStringLiteral("Śruba"));
        RekordyFaktur::Linia l;
        l.id = id;
        l.towar = QStringLiteral("nie zapisywana");
        if (p.cena)
            l.cena = Dziesietna::zDouble(*p.cena);
        if (p.ilosc)
            l.ilosc = Dziesietna::zDouble(*p.ilosc);
        l.stawka = QString::fromUtf8(p.stawka);
        l.netto = Kwota::zGroszy(p.netto);
        l.vat = Kwota::zGroszy(p.vat);
        l.brutto = Kwota::zGroszy(p.brutto);
        if (p.rabat)
            l.fakty.rabat = Dziesietna::zDouble(*p.rabat);
        l.fakty.data_dostawy = p.dostawa;
        l.fakty.gtu = QString::fromUtf8(p.gtu);
        l.fakty.zalacznik15 = p.zal15;
        ASSERT_TRUE(faktury().zmienLinie(l));

        Query q(&db);
        q.setSql(QStringLiteral("SELECT Towar, Cena_jednostkowa, Ilosc, VAT, Wartosc_Netto, Wartosc_VAT, "
                                "Wartosc_Brutto, Rabat, Data_dostawy, GTU, Zalacznik_15 FROM Faktury_Detale "
                                "WHERE ID_Detalu = ?"));
        q.bind(id);
        q.open();
        ASSERT_EQ(q.recordCount(), 1);
        // The name is the goods' and stays.
        EXPECT_EQ(q.value(0, 0).toString(), QStringLiteral("Śruba"));
        EXPECT_EQ(q.value(0, 1).isNull(), !p.cena);
        EXPECT_EQ(q.value(0, 2).isNull(), !p.ilosc);
        if (p.ilosc) {
            EXPECT_DOUBLE_EQ(q.value(0, 2).toDouble(), *p.ilosc);
        }
        EXPECT_EQ(q.value(0, 3).toString(), QString::fromUtf8(p.stawka));
        EXPECT_DOUBLE_EQ(q.value(0, 4).toDouble(), p.netto / 100.0);
        EXPECT_DOUBLE_EQ(q.value(0, 5).toDouble(), p.vat / 100.0);
        EXPECT_DOUBLE_EQ(q.value(0, 6).toDouble(), p.brutto / 100.0);
        EXPECT_EQ(q.value(0, 7).isNull(), !p.rabat);
        EXPECT_EQ(q.value(0, 8).toString(), p.dostawa.isValid() ? p.dostawa.toString(Qt::ISODate) : QString());
        EXPECT_EQ(q.value(0, 9).toString(), QString::fromUtf8(p.gtu));
        EXPECT_EQ(q.value(0, 10).toInt(), p.zal15 ? 1 : 0);

        const std::optional<RekordyFaktur::Linia> r = faktury().linia(id);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->id, id);
        EXPECT_EQ(r->towar, QStringLiteral("Śruba"));
        EXPECT_EQ(r->cena, l.cena);
        EXPECT_EQ(r->ilosc, l.ilosc);
        EXPECT_EQ(r->stawka, l.stawka);
        EXPECT_EQ(r->netto, l.netto);
        EXPECT_EQ(r->vat, l.vat);
        EXPECT_EQ(r->brutto, l.brutto);
        EXPECT_EQ(r->fakty.rabat, l.fakty.rabat);
        EXPECT_EQ(r->fakty.data_dostawy, p.dostawa);
        EXPECT_EQ(r->fakty.gtu, l.fakty.gtu);
        EXPECT_EQ(r->fakty.zalacznik15, p.zal15);
    }
}

// A fact the file refuses (a GTU code longer than the column's six characters) leaves the
// line's figures as they were too; a line deleted meanwhile is refused with nothing written.
TEST_F(RekordyFakturTest, ALinesFiguresAndFactsAreWrittenTogetherOrNotAtAll)
{
    const qint64 id = dodaj(-1, QStringLiteral("Śruba"));
    RekordyFaktur::Linia l = *faktury().linia(id);
    l.ilosc = Dziesietna::zCalkowitej(5);
    l.netto = Kwota::zGroszy(5000);
    l.fakty.gtu = QStringLiteral("GTU_123");
    EXPECT_THROW(faktury().zmienLinie(l), DbError);
    EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT Ilosc FROM Faktury_Detale WHERE ID_Detalu = %1").arg(id)).toDouble(), 1);
    EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT Wartosc_Netto FROM Faktury_Detale WHERE ID_Detalu = %1").arg(id)).toDouble(),
                     10);

    faktury().usunLinie(id);
    EXPECT_FALSE(faktury().linia(id));
    l.fakty.gtu.clear();
    EXPECT_FALSE(faktury().zmienLinie(l));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT count(*) FROM Faktury_Detale")).toInt(), 0);
}

// The lines of a key are that key's only, in the order they were added; deleting one leaves
// the others; the count follows.
TEST_F(RekordyFakturTest, TheLinesOfAKeyAreItsOwnInTheOrderAdded)
{
    dodaj(-1, QStringLiteral("Śruba"));
    const qint64 srodkowa = dodaj(-1, QStringLiteral("Nakrętka"));
    dodaj(-2, QStringLiteral("Cudza"));
    dodaj(-1, QStringLiteral("Podkładka"));
    EXPECT_EQ(linie(-1), QStringLiteral("Śruba,Nakrętka,Podkładka"));
    EXPECT_EQ(faktury().liczbaPozycji(-1), 3);
    faktury().usunLinie(srodkowa);
    EXPECT_EQ(linie(-1), QStringLiteral("Śruba,Podkładka"));
    EXPECT_EQ(faktury().liczbaPozycji(-1), 2);
    EXPECT_EQ(linie(-2), QStringLiteral("Cudza"));
    EXPECT_EQ(faktury().liczbaPozycji(-3), 0);
}

// Deleting an invoice takes its lines, the draft of its changes with their copies, its
// figures and its header; another invoice keeps all of its own. Marking paid marks one.
TEST_F(RekordyFakturTest, AnInvoiceIsDeletedWholeAndAnotherKeepsEverything)
{
    const qint64 a = zakup(QStringLiteral("FZ 1/2026"), {QStringLiteral("Śruba"), QStringLiteral("Nakrętka")});
    const qint64 b = zakup(QStringLiteral("FZ 2/2026"), {QStringLiteral("Gwóźdź")});
    const qint64 zmiany = ZapisFaktury::zacznijZmiany(db, a);
    ASSERT_EQ(linie(zmiany), QStringLiteral("Śruba,Nakrętka"));
    ASSERT_EQ(wartosc(QStringLiteral("SELECT count(*) FROM Faktury_Stawki WHERE ID_Faktury = %1").arg(a)).toInt(), 1);

    faktury().oznaczZaplacona(b);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Zaplacono FROM Faktury WHERE ID_Faktury = %1").arg(b)).toString(),
              QStringLiteral("Tak"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Zaplacono FROM Faktury WHERE ID_Faktury = %1").arg(a)).toString(),
              QStringLiteral("Nie"));

    Query wiersz;
    ASSERT_TRUE(faktury().naglowek(wiersz, a));
    EXPECT_EQ(wiersz.field(QStringLiteral("Numer_faktury")).asString(), QStringLiteral("FZ 1/2026"));
    EXPECT_EQ(wiersz.field(QStringLiteral("Sprz_Nazwa")).asString(), QStringLiteral("Hurtownia"));

    faktury().usun(a);
    EXPECT_FALSE(faktury().naglowek(wiersz, a));
    EXPECT_EQ(linie(a), QString());
    EXPECT_EQ(linie(zmiany), QString());
    EXPECT_EQ(wartosc(QStringLiteral("SELECT count(*) FROM Szkice_Faktur")).toInt(), 0);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT count(*) FROM Faktury_Stawki WHERE ID_Faktury = %1").arg(a)).toInt(), 0);
    // The other invoice: header, line and figures (1 × 10,00 at 23 %: 12,30 gross).
    EXPECT_EQ(linie(b), QStringLiteral("Gwóźdź"));
    EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT Brutto FROM Faktury_Stawki WHERE ID_Faktury = %1").arg(b)).toDouble(),
                     12.3);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT count(*) FROM Faktury")).toInt(), 1);
}

// The company as a new invoice names it, column by column; a company of cash accounting.
TEST_F(RekordyFakturTest, TheCompanyAsANewInvoiceNamesIt)
{
    Query q(&db);
    q.setSql(QStringLiteral("UPDATE Firma SET Nazwa = 'Zakład \"Łoś\" O''Brien', Kod = '00-950', Miasto = 'Warszawa', "
                            "Ulica = 'Prosta 1', NIP = '526-025-02-74', Numer_konta = '12 3456', "
                            "Nazwa_banku = 'Bank Polski', Zwolnienie_podstawa = 'P_19B', "
                            "Zwolnienie_tekst = 'art. 132 dyrektywy', Metoda_kasowa = 1"));
    q.exec();
    const RekordyFaktur::Firma f = faktury().firma();
    EXPECT_EQ(f.nazwa, QStringLiteral("Zakład \"Łoś\" O'Brien"));
    EXPECT_EQ(f.kod, QStringLiteral("00-950"));
    EXPECT_EQ(f.miasto, QStringLiteral("Warszawa"));
    EXPECT_EQ(f.ulica, QStringLiteral("Prosta 1"));
    EXPECT_EQ(f.nip, QStringLiteral("526-025-02-74"));
    EXPECT_EQ(f.numer_konta, QStringLiteral("12 3456"));
    EXPECT_EQ(f.nazwa_banku, QStringLiteral("Bank Polski"));
    EXPECT_EQ(f.zwolnienie_podstawa, QStringLiteral("P_19B"));
    EXPECT_EQ(f.zwolnienie_tekst, QStringLiteral("art. 132 dyrektywy"));
    EXPECT_TRUE(f.metoda_kasowa);
    q.setSql(QStringLiteral("UPDATE Firma SET Metoda_kasowa = 0"));
    q.exec();
    EXPECT_FALSE(faktury().firma().metoda_kasowa);
}

} // namespace
