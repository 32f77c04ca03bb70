// Correcting invoices issued in the program: the figures of a price lowered and of goods
// returned (worked by hand: each state computed per rate, tax on the sum of the nets, and
// the difference after minus before), the stock they move, the amount in words, the
// corrections' own number series, the link of a correction of a correction, and where each
// correction lands in the VAT register and the book.
#include "Database.h"
#include "Errors.h"
#include "EwidencjaVat.h"
#include "Korekty.h"
#include "Query.h"
#include "SumyFaktury.h"
#include "SzkiceFaktur.h"
#include "WpisKsiegi.h"
#include "ZapisFaktury.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace {

void wykonaj(Database &db, const QString &sql, const QVariantList &wartosci = {})
{
    Query q(&db);
    q.setSql(sql);
    for (const QVariant &v : wartosci)
        q.bind(v);
    q.exec();
}

QVariant wartosc(Database &db, const QString &sql, const QVariantList &wartosci = {})
{
    Query q(&db);
    q.setSql(sql);
    for (const QVariant &v : wartosci)
        q.bind(v);
    q.open();
    return q.isEmpty() ? QVariant() : q.value(0, 0);
}

// A line typed into an editor's draft: its quantity, net price and its own figures.
void linia(Database &db, qint64 klucz, const char *towar, double ilosc, double cena, double netto, double vat,
           const char *stawka)
{
    wykonaj(db,
            QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, Cena_jednostkowa, Ilosc, "
                           "Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT) VALUES (?, ?, 'szt.', ?, ?, ?, ?, ?, ?)"),
            {klucz, QString::fromUtf8(towar), cena, ilosc, netto, vat, netto + vat, QLatin1String(stawka)});
}
// A line of the draft changed in place.
void zmien(Database &db, qint64 klucz, const char *towar, double ilosc, double cena, double netto, double vat)
{
    wykonaj(db,
            QStringLiteral("UPDATE Faktury_Detale SET Ilosc = ?, Cena_jednostkowa = ?, Wartosc_Netto = ?, Wartosc_VAT = ?, "
                           "Wartosc_Brutto = ? WHERE ID_Faktury = ? AND Towar = ?"),
            {ilosc, cena, netto, vat, netto + vat, klucz, QString::fromUtf8(towar)});
}

class KorektyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
        wykonaj(db, QStringLiteral("UPDATE Firma SET Format_Numeru = 'FV/[NNN]', Ostatni_Numer_Faktury = 0, "
                                   "Format_Numeru_Korekty = 'KOR/[NNN]', Ostatni_Numer_Korekty = 0"));
        wykonaj(db, QStringLiteral("INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto) VALUES "
                                   "(1, 'Krzesło', 'Towar', 'szt.', '23', 150), (2, 'Książka', 'Towar', 'szt.', '5', 40)"));
        wykonaj(db, QStringLiteral("INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (1, 20), (2, 50)"));
    }

    static ZapisFaktury::Naglowek naglowek(const QString &rodzaj, const QDate &data)
    {
        ZapisFaktury::Naglowek n;
        n.numer = QStringLiteral("FV/001");
        n.data_wystawienia = n.data_sprzedazy = n.termin_zaplaty = data;
        n.sposob_zaplaty = QStringLiteral("Przelew");
        n.miejsce_wystawienia = QStringLiteral("Kraków");
        n.sprz_nazwa = QStringLiteral("Sprzedawca sp. z o.o.");
        n.sprz_nip = QStringLiteral("5260250274");
        n.kup_nazwa = QStringLiteral("Nabywca S.A.");
        n.kup_nip = QStringLiteral("7740001454");
        n.kup_miasto = QStringLiteral("Warszawa");
        n.kup_ulica = QStringLiteral("Prosta 1");
        n.rodzaj_faktury = rodzaj;
        n.zaplacono = QStringLiteral("Nie");
        n.rodzaj_kosztu = rodzaj == QLatin1String("FS") ? QStringLiteral("Sprzedaż towarów")
                                                       : QStringLiteral("Zakup towarów handlowych");
        n.w_ewidencji_vat = QStringLiteral("Tak");
        return n;
    }

    // The sale of 3 November 2026: 10 chairs at 150,00 (23 %: 1500,00 + 345,00) and 4 books
    // at 40,00 (5 %: 160,00 + 8,00). Stock then 10 chairs and 46 books.
    qint64 sprzedaz()
    {
        const qint64 szkic = SzkiceFaktur::zaloz(db, QStringLiteral("FS"));
        linia(db, szkic, "Krzesło", 10, 150, 1500, 345, "23");
        linia(db, szkic, "Książka", 4, 40, 160, 8, "5");
        return ZapisFaktury::dodaj(db, naglowek(QStringLiteral("FS"), QDate(2026, 11, 3)), szkic).id;
    }

    // A correction of `id` on `data`, its lines after changed by `zmiany`.
    ZapisFaktury::Nowa korekta(qint64 id, const QDate &data, const std::function<void(qint64)> &zmiany,
                               int typ = 1)
    {
        Korekty::Poczatek p = Korekty::zacznij(db, id, data);
        zmiany(p.szkic);
        p.dane.przyczyna = QStringLiteral("Korekta ceny");
        p.dane.typ_korekty = typ;
        return Korekty::wystaw(db, p.naglowek, p.szkic, p.dane);
    }

    double stan(int towar)
    {
        return wartosc(db, QStringLiteral("SELECT Stan FROM Magazyn WHERE ID_Towaru = ?"), {towar}).toDouble();
    }

    // The months of the register that hold the invoice numbered `numer` ("2026-11"), over
    // the months of `od` to `przed`.
    QStringList miesiaceRejestru(const QString &rodzaj, const QString &numer)
    {
        QStringList out;
        for (QDate m(2026, 10, 1); m < QDate(2027, 3, 1); m = m.addMonths(1)) {
            EwidencjaVat::buduj(db, rodzaj, m, m.addMonths(1));
            if (wartosc(db, QStringLiteral("SELECT count(*) FROM Ewidencja_Vat WHERE Numer_faktury = ?"), {numer}).toInt() > 0)
                out << m.toString(QStringLiteral("yyyy-MM"));
        }
        return out;
    }

    QTemporaryDir dir;
    Database db;
};

struct Stawka
{
    const char *stawka;
    qint64 netto, vat, brutto; // grosze
};

void porownaj(const RachunekFaktury::Sumy &s, const QList<Stawka> &oczekiwane)
{
    ASSERT_EQ(s.stawki.size(), oczekiwane.size());
    Kwota n, v, b;
    for (int i = 0; i < oczekiwane.size(); ++i) {
        SCOPED_TRACE(oczekiwane[i].stawka);
        EXPECT_EQ(s.stawki[i].stawka.kod, QLatin1String(oczekiwane[i].stawka));
        EXPECT_EQ(s.stawki[i].netto, Kwota::zGroszy(oczekiwane[i].netto));
        EXPECT_EQ(s.stawki[i].vat, Kwota::zGroszy(oczekiwane[i].vat));
        EXPECT_EQ(s.stawki[i].brutto, Kwota::zGroszy(oczekiwane[i].brutto));
        n += Kwota::zGroszy(oczekiwane[i].netto);
        v += Kwota::zGroszy(oczekiwane[i].vat);
        b += Kwota::zGroszy(oczekiwane[i].brutto);
    }
    EXPECT_EQ(s.netto, n);
    EXPECT_EQ(s.vat, v);
    EXPECT_EQ(s.brutto, b);
}

TEST_F(KorektyTest, PriceLoweredThenGoodsReturnedByACorrectionOfTheCorrection)
{
    const qint64 fv = sprzedaz();
    EXPECT_EQ(stan(1), 10);

    // 5 December: the chair's price falls to 135,50. After: 10 × 135,50 = 1355,00, tax 23 %
    // of it 311,65; before 1500,00 + 345,00. The books stay as they were.
    const ZapisFaktury::Nowa a = korekta(fv, QDate(2026, 12, 5), [&](qint64 k) {
        zmien(db, k, "Krzesło", 10, 135.5, 1355, 311.65);
    });
    EXPECT_EQ(a.numer, QStringLiteral("KOR/001"));
    porownaj(SumyFaktury::odczytaj(db, a.id), {{"23", -14500, -3335, -17835}, {"5", 0, 0, 0}});
    EXPECT_EQ(wartosc(db, QStringLiteral("SELECT Slowanie FROM Faktury WHERE ID_Faktury = ?"), {a.id}).toString(),
              QStringLiteral("sto siedemdziesiąt osiem zł trzydzieści pięć gr"));
    EXPECT_EQ(Korekty::naglowekKwoty(SumyFaktury::odczytaj(db, a.id).brutto), QStringLiteral("Do zwrotu"));
    EXPECT_EQ(stan(1), 10);
    EXPECT_EQ(stan(2), 46);
    const PowiazaniaFaktur::Dane da = PowiazaniaFaktur::wczytaj(db, a.id);
    EXPECT_EQ(da.typ, PowiazaniaFaktur::Typ::KOR);
    ASSERT_EQ(da.korygowane.size(), 1);
    EXPECT_EQ(da.korygowane[0].id, fv);
    EXPECT_EQ(da.korygowane[0].numer, QStringLiteral("FV/001"));
    EXPECT_EQ(da.korygowane[0].data, QDate(2026, 11, 3));
    ASSERT_EQ(da.wiersze_przed.size(), 2);
    EXPECT_EQ(da.wiersze_przed[0].wartosc_netto, Kwota::zGroszy(150000));
    EXPECT_EQ(da.kwota_przed_korekta, Kwota::zGroszy(201300));

    // 10 January: 3 chairs come back, corrected on the last correction. After: 7 × 135,50 =
    // 948,50, tax 218,155 → 218,16; before 1355,00 + 311,65. Differences -406,50, -93,49,
    // gross -499,99.
    const ZapisFaktury::Nowa b = korekta(a.id, QDate(2027, 1, 10), [&](qint64 k) {
        zmien(db, k, "Krzesło", 7, 135.5, 948.5, 218.16);
    });
    EXPECT_EQ(b.numer, QStringLiteral("KOR/002"));
    porownaj(SumyFaktury::odczytaj(db, b.id), {{"23", -40650, -9349, -49999}, {"5", 0, 0, 0}});
    EXPECT_EQ(wartosc(db, QStringLiteral("SELECT Slowanie FROM Faktury WHERE ID_Faktury = ?"), {b.id}).toString(),
              QStringLiteral("czterysta dziewięćdziesiąt dziewięć zł dziewięćdziesiąt dziewięć gr"));
    EXPECT_EQ(stan(1), 13);
    EXPECT_EQ(stan(2), 46);
    const PowiazaniaFaktur::Dane db_ = PowiazaniaFaktur::wczytaj(db, b.id);
    ASSERT_EQ(db_.korygowane.size(), 1);
    EXPECT_EQ(db_.korygowane[0].id, a.id);
    EXPECT_EQ(db_.korygowane[0].numer, QStringLiteral("KOR/001"));
    EXPECT_EQ(db_.korygowane[0].data, QDate(2026, 12, 5));
    EXPECT_EQ(db_.wiersze_przed[0].wartosc_netto, Kwota::zGroszy(135500));

    // Both decreases count in their own months, in the register and the book.
    EXPECT_EQ(miesiaceRejestru(QStringLiteral("FS"), a.numer), QStringList{QStringLiteral("2026-12")});
    EXPECT_EQ(miesiaceRejestru(QStringLiteral("FS"), b.numer), QStringList{QStringLiteral("2027-01")});
    EXPECT_EQ(miesiaceRejestru(QStringLiteral("FS"), QStringLiteral("FV/001")), QStringList{QStringLiteral("2026-11")});
    EwidencjaVat::buduj(db, QStringLiteral("FS"), QDate(2027, 1, 1), QDate(2027, 2, 1));
    EXPECT_EQ(wartosc(db, QStringLiteral("SELECT \"23_netto\" || ' ' || \"23_vat\" || ' ' || Brutto FROM Ewidencja_Vat")),
              QStringLiteral("-406.5 -93.49 -499.99"));

    const std::optional<WpisKsiegi::Ksiegowanie> k = WpisKsiegi::zFaktury(db, b.id);
    ASSERT_TRUE(k && !k->wKsiedze);
    EXPECT_EQ(k->wpis.data, QStringLiteral("2027-01-10"));
    EXPECT_EQ(k->wpis.kwoty[WpisKsiegi::PrzychodWartosc], QStringLiteral("-406,50"));
    const qint64 wpis = WpisKsiegi::zapisz(db, k->wpis, 0);
    EXPECT_EQ(wartosc(db, QStringLiteral("SELECT Przychod_razem FROM Ksiega_podatkowa WHERE ID_Ksiegi = ?"), {wpis}).toDouble(),
              -406.5);
    EXPECT_TRUE(WpisKsiegi::korekty(db, b.numer));
    EXPECT_FALSE(WpisKsiegi::korekty(db, QStringLiteral("FV/001")));
    // A plain entry still takes no negative amount.
    WpisKsiegi::Wpis zwykly = k->wpis;
    zwykly.korekta = false;
    EXPECT_THROW(WpisKsiegi::zapisz(db, zwykly, 0), Error);
}

TEST_F(KorektyTest, ZeroingCorrectionReturnsTheWholeInvoiceAndItsGoods)
{
    const qint64 fv = sprzedaz();
    const ZapisFaktury::Nowa z = korekta(fv, QDate(2026, 11, 20), [&](qint64 k) {
        zmien(db, k, "Krzesło", 0, 150, 0, 0);
        zmien(db, k, "Książka", 0, 40, 0, 0);
    });
    porownaj(SumyFaktury::odczytaj(db, z.id), {{"23", -150000, -34500, -184500}, {"5", -16000, -800, -16800}});
    EXPECT_EQ(stan(1), 20);
    EXPECT_EQ(stan(2), 50);
}

TEST_F(KorektyTest, CorrectionsTakeTheirOwnSeriesAndSkipANumberTaken)
{
    const qint64 fv = sprzedaz();
    // A number of the corrections' pattern given by hand to a sales invoice is not given again.
    wykonaj(db, QStringLiteral("INSERT INTO Faktury (Numer_faktury, Data_wystawienia, Rodzaj_faktury) VALUES "
                               "('KOR/001', '2026-11-05', 'FS')"));
    const auto nic = [](qint64) {};
    EXPECT_EQ(korekta(fv, QDate(2026, 11, 6), nic).numer, QStringLiteral("KOR/002"));
    EXPECT_EQ(korekta(fv, QDate(2026, 11, 7), nic).numer, QStringLiteral("KOR/003"));
    EXPECT_EQ(wartosc(db, QStringLiteral("SELECT Ostatni_Numer_Korekty || ' ' || Ostatni_Numer_Faktury FROM Firma")),
              QStringLiteral("3 1"));
    // Without a reason the save is refused and nothing is written.
    Korekty::Poczatek p = Korekty::zacznij(db, fv, QDate(2026, 11, 8));
    EXPECT_THROW(Korekty::wystaw(db, p.naglowek, p.szkic, p.dane), Error);
    EXPECT_EQ(wartosc(db, QStringLiteral("SELECT Ostatni_Numer_Korekty FROM Firma")).toInt(), 3);
}

// Where a correction lands: a decrease in its own month, an increase in the corrected
// invoice's month when it mends the sale (type 1), else in its own (type 2). A purchase's
// own month is that of the day it was received.
TEST_F(KorektyTest, RegisterMonthByTheCorrectionsRule)
{
    struct Przypadek
    {
        const char *nazwa;
        const char *rodzaj;
        double cena;   // the chair's price after (was 150,00)
        int typ;
        const char *miesiac;
    };
    const Przypadek przypadki[] = {
        {"sprzedaż, zmniejszenie", "FS", 135.5, 1, "2026-12"},
        {"sprzedaż, zwiększenie typu 1", "FS", 160, 1, "2026-11"},
        {"sprzedaż, zwiększenie typu 2", "FS", 160, 2, "2026-12"},
        {"zakup, zmniejszenie", "FZ", 135.5, 1, "2027-01"},
        {"zakup, zwiększenie typu 1", "FZ", 160, 1, "2026-11"},
        {"zakup, zwiększenie typu 2", "FZ", 160, 2, "2027-01"},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        for (const char *tabela : {"Faktury", "Faktury_Detale", "Faktury_Stawki"})
            wykonaj(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
        const bool sprzedazy = QLatin1String(p.rodzaj) == QLatin1String("FS");
        qint64 id = 0;
        if (sprzedazy) {
            id = sprzedaz();
        } else {
            // A purchase of 3 November received on the 5th.
            const qint64 szkic = SzkiceFaktur::zaloz(db, QStringLiteral("FZ"));
            linia(db, szkic, "Krzesło", 10, 150, 1500, 345, "23");
            ZapisFaktury::Naglowek n = naglowek(QStringLiteral("FZ"), QDate(2026, 11, 3));
            n.numer = QStringLiteral("ZAK/7");
            n.data_wplywu = QDate(2026, 11, 5);
            id = ZapisFaktury::dodaj(db, n, szkic).id;
        }
        Korekty::Poczatek k = Korekty::zacznij(db, id, QDate(2026, 12, 28));
        const double netto = 10 * p.cena;
        zmien(db, k.szkic, "Krzesło", 10, p.cena, netto, std::round(netto * 23) / 100);
        k.dane.przyczyna = QStringLiteral("Cena");
        k.dane.typ_korekty = p.typ;
        if (!sprzedazy) {
            // The supplier's correction of 28 December, received on 4 January.
            k.naglowek.numer = QStringLiteral("KOR/ZAK/7");
            k.naglowek.data_wplywu = QDate(2027, 1, 4);
        }
        const ZapisFaktury::Nowa kor = Korekty::wystaw(db, k.naglowek, k.szkic, k.dane);
        EXPECT_EQ(miesiaceRejestru(QLatin1String(p.rodzaj), kor.numer), QStringList{QLatin1String(p.miesiac)});
        const std::optional<WpisKsiegi::Ksiegowanie> w = WpisKsiegi::zFaktury(db, kor.id);
        ASSERT_TRUE(w.has_value());
        EXPECT_EQ(w->wpis.data.left(7), QLatin1String(p.miesiac));
    }
}

} // namespace
