// Drafts and numbers without windows: each editor's lines are its own draft's, a save takes
// exactly them and a cancel drops exactly them; a draft another run left is found once; a
// sales invoice takes its number inside its save, so two saves from one counter, from two
// connections or two threads at once, never share a number, and a number taken meanwhile
// moves to the next free one with a notice.
#include "Database.h"
#include "Errors.h"
#include "Formats.h"
#include "Numeracja.h"
#include "Query.h"
#include "Schema.h"
#include "SzkiceFaktur.h"
#include "ZapisFaktury.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

#include <thread>
#include <vector>

namespace {

class SzkiceINumeracjaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sciezka = dir.filePath(QStringLiteral("BazaTLQZ.mdb"));
        db.create(sciezka);
        wykonaj(db, QStringLiteral("UPDATE Firma SET Format_Numeru = 'FV/[NNN]/[RRRR]/[IN]', Ostatni_Numer_Faktury = 41"));
    }

    static void wykonaj(Database &baza, const QString &sql)
    {
        Query q(&baza);
        q.setSql(sql);
        q.exec();
    }
    static QVariant wartosc(Database &baza, const QString &sql)
    {
        Query q(&baza);
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? QVariant() : q.value(0, 0);
    }
    // A line of a draft: quantity × price at 23 %, as the goods picker writes it.
    static void linia(Database &baza, qint64 szkic, const QString &towar, int ilosc, double cena)
    {
        Query q(&baza);
        q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, Cena_jednostkowa, "
                                "Ilosc, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT) "
                                "VALUES (?, ?, 'szt.', ?, ?, ?, ?, ?, 23)"));
        const double netto = cena * ilosc;
        q.bind(szkic).bind(towar).bind(cena).bind(ilosc).bind(netto).bind(netto * 0.23).bind(netto * 1.23);
        q.exec();
    }
    static ZapisFaktury::Naglowek naglowek(const QString &rodzaj, const QString &numer)
    {
        ZapisFaktury::Naglowek n;
        n.numer = numer;
        n.data_wystawienia = n.data_sprzedazy = n.termin_zaplaty = QDate(2026, 12, 1);
        n.sposob_zaplaty = QStringLiteral("gotówka");
        n.miejsce_wystawienia = QStringLiteral("Warszawa");
        n.sprz_nazwa = QStringLiteral("Sprzedawca");
        n.kup_nazwa = QStringLiteral("Nabywca");
        n.rodzaj_faktury = rodzaj;
        n.zaplacono = QStringLiteral("Nie");
        n.w_ewidencji_vat = QStringLiteral("Tak");
        return n;
    }
    // The names of an invoice's (or a draft's) lines in their order.
    static QString linie(Database &baza, qint64 id)
    {
        return wartosc(baza, QStringLiteral("SELECT group_concat(Towar, ',') FROM (SELECT Towar FROM Faktury_Detale "
                                            "WHERE ID_Faktury = %1 ORDER BY ID_Detalu)")
                                 .arg(id))
            .toString();
    }
    // A sales invoice stored straight, as an earlier save left it.
    void sprzedaz(const QString &numer, const QString &rodzaj = QStringLiteral("FS"))
    {
        Query q(&db);
        q.setSql(QStringLiteral("INSERT INTO Faktury (Numer_faktury, Rodzaj_faktury) VALUES (?, ?)"));
        q.bind(numer).bind(rodzaj);
        q.exec();
    }
    QString numer(int n) const
    {
        return QStringLiteral("FV/%1/%2/KJ").arg(n, 3, 10, QLatin1Char('0')).arg(Formats::today().left(4));
    }

    QTemporaryDir dir;
    QString sciezka;
    Database db;
};

// Two editors (here two connections, as two programs would have) start from counter 41:
// both show FV/042. The first save takes it; the second gets FV/043 and is told so.
TEST_F(SzkiceINumeracjaTest, TwoSavesFromOneCounterGetDistinctNumbersAndTheLaterIsTold)
{
    Database drugi;
    drugi.open(sciezka);
    const qint64 a = SzkiceFaktur::zaloz(db, QStringLiteral("FS"));
    const qint64 b = SzkiceFaktur::zaloz(drugi, QStringLiteral("FS"));
    ASSERT_NE(a, b);
    linia(db, a, QStringLiteral("Śruba"), 3, 10);
    linia(drugi, b, QStringLiteral("Farba"), 1, 50);
    linia(drugi, b, QStringLiteral("Klej"), 2, 5);
    const QString pokazanyA = Numeracja::nastepny(db).numer;
    const QString pokazanyB = Numeracja::nastepny(drugi).numer;
    ASSERT_EQ(pokazanyA, numer(42));
    ASSERT_EQ(pokazanyB, numer(42));

    const ZapisFaktury::Nowa pierwsza = ZapisFaktury::dodaj(db, naglowek(QStringLiteral("FS"), pokazanyA), a);
    EXPECT_EQ(pierwsza.numer, numer(42));
    EXPECT_FALSE(pierwsza.pokazanyZajety);
    EXPECT_EQ(ZapisFaktury::komunikatNumeru(pokazanyA, pierwsza), QString());
    const ZapisFaktury::Nowa druga = ZapisFaktury::dodaj(drugi, naglowek(QStringLiteral("FS"), pokazanyB), b);
    EXPECT_EQ(druga.numer, numer(43));
    EXPECT_TRUE(druga.pokazanyZajety);
    EXPECT_EQ(ZapisFaktury::komunikatNumeru(pokazanyB, druga),
              QStringLiteral("Numer %1 nadano w międzyczasie innej fakturze.\rZapisana faktura otrzymała numer %2.")
                  .arg(numer(42), numer(43)));

    // Each its own lines and figures: 30,00 + 6,90 = 36,90; 50 + 10 = 60,00 + 13,80 = 73,80.
    EXPECT_EQ(linie(db, pierwsza.id), QStringLiteral("Śruba"));
    EXPECT_EQ(linie(db, druga.id), QStringLiteral("Farba,Klej"));
    EXPECT_EQ(wartosc(db, QStringLiteral("SELECT group_concat(printf('%s %.2f', Numer_faktury, Razem_brutto), '; ') "
                                         "FROM (SELECT * FROM Faktury ORDER BY ID_Faktury)"))
                  .toString(),
              QStringLiteral("%1 36.90; %2 73.80").arg(numer(42), numer(43)));
    EXPECT_EQ(wartosc(db, QStringLiteral("SELECT Ostatni_Numer_Faktury FROM Firma")).toInt(), 43);
    EXPECT_EQ(wartosc(db, QStringLiteral("SELECT count(*) FROM Szkice_Faktur")).toInt(), 0);
    EXPECT_EQ(wartosc(db, QStringLiteral("SELECT count(*) FROM Faktury_Detale WHERE ID_Faktury <= 0")).toInt(), 0);
}

// The counter set back below numbers in use (FS 1, 2 and 4 exist; a purchase of another
// company numbered like our 5 does not count): the saves take 3, then 5.
TEST_F(SzkiceINumeracjaTest, ATakenNumberMovesToTheNextFreeOne)
{
    for (const int n : {1, 2, 4})
        sprzedaz(numer(n));
    sprzedaz(numer(5), QStringLiteral("FZ"));
    wykonaj(db, QStringLiteral("UPDATE Firma SET Ostatni_Numer_Faktury = 0"));
    const QString pokazany = Numeracja::nastepny(db).numer;
    ASSERT_EQ(pokazany, numer(1));
    struct Przypadek
    {
        int numer, licznik;
    };
    for (const Przypadek &p : {Przypadek{3, 3}, Przypadek{5, 5}}) {
        const qint64 s = SzkiceFaktur::zaloz(db, QStringLiteral("FS"));
        const ZapisFaktury::Nowa nowa = ZapisFaktury::dodaj(db, naglowek(QStringLiteral("FS"), pokazany), s);
        EXPECT_EQ(nowa.numer, numer(p.numer));
        EXPECT_TRUE(nowa.pokazanyZajety);
        EXPECT_EQ(wartosc(db, QStringLiteral("SELECT Ostatni_Numer_Faktury FROM Firma")).toInt(), p.licznik);
    }
    // A purchase keeps the number it was given and leaves the counter.
    const qint64 s = SzkiceFaktur::zaloz(db, QStringLiteral("FZ"));
    EXPECT_EQ(ZapisFaktury::dodaj(db, naglowek(QStringLiteral("FZ"), QStringLiteral("H/7")), s).numer,
              QStringLiteral("H/7"));
    EXPECT_EQ(wartosc(db, QStringLiteral("SELECT Ostatni_Numer_Faktury FROM Firma")).toInt(), 5);
}

// A pattern without a running number gives one number whatever the counter: it is taken
// as it is (no endless search), the counter still advances.
TEST_F(SzkiceINumeracjaTest, APatternWithoutARunningNumberEndsTheSearch)
{
    wykonaj(db, QStringLiteral("UPDATE Firma SET Format_Numeru = 'faktura'"));
    sprzedaz(QStringLiteral("FAKTURA"));
    const qint64 s = SzkiceFaktur::zaloz(db, QStringLiteral("FS"));
    const ZapisFaktury::Nowa nowa = ZapisFaktury::dodaj(db, naglowek(QStringLiteral("FS"), QStringLiteral("FAKTURA")), s);
    EXPECT_EQ(nowa.numer, QStringLiteral("FAKTURA"));
    EXPECT_EQ(ZapisFaktury::komunikatNumeru(QStringLiteral("FAKTURA"), nowa), QString());
    EXPECT_EQ(wartosc(db, QStringLiteral("SELECT Ostatni_Numer_Faktury FROM Firma")).toInt(), 42);
}

// Four threads, each its own connection, save five sales invoices each at once: twenty
// numbers 42..61, each invoice with exactly its own line.
TEST_F(SzkiceINumeracjaTest, SavesAtOnceFromManyConnectionsNeverShareANumber)
{
    constexpr int kWatki = 4, kZapisy = 5;
    std::vector<std::thread> watki;
    std::vector<QString> bledy(kWatki);
    for (int w = 0; w < kWatki; ++w) {
        watki.emplace_back([this, w, &bledy] {
            try {
                Database baza;
                baza.open(sciezka);
                for (int z = 0; z < kZapisy; ++z) {
                    const qint64 s = SzkiceFaktur::zaloz(baza, QStringLiteral("FS"));
                    linia(baza, s, QStringLiteral("w%1 z%2").arg(w).arg(z), 1, 10);
                    const QString pokazany = Numeracja::nastepny(baza).numer;
                    const ZapisFaktury::Nowa n = ZapisFaktury::dodaj(baza, naglowek(QStringLiteral("FS"), pokazany), s);
                    if (linie(baza, n.id) != QStringLiteral("w%1 z%2").arg(w).arg(z))
                        bledy[size_t(w)] += QStringLiteral("obce pozycje w %1; ").arg(n.numer);
                }
            } catch (const std::exception &e) {
                bledy[size_t(w)] = QString::fromUtf8(e.what());
            }
        });
    }
    for (std::thread &t : watki)
        t.join();
    for (const QString &b : bledy)
        EXPECT_EQ(b, QString());
    Query q(&db);
    q.setSql(QStringLiteral("SELECT Numer_faktury FROM Faktury"));
    q.open();
    QSet<QString> numery;
    for (int r = 0; r < q.recordCount(); ++r)
        numery << q.value(r, 0).toString();
    QSet<QString> oczekiwane;
    for (int n = 42; n < 42 + kWatki * kZapisy; ++n)
        oczekiwane << numer(n);
    EXPECT_EQ(numery, oczekiwane);
    EXPECT_EQ(wartosc(db, QStringLiteral("SELECT Ostatni_Numer_Faktury FROM Firma")).toInt(), 41 + kWatki * kZapisy);
}

// Cancelling one draft leaves the other's lines; a saved invoice's changes are a draft of
// their own, dropped without touching the invoice.
TEST_F(SzkiceINumeracjaTest, CancellingOneDraftLeavesTheOthers)
{
    const qint64 a = SzkiceFaktur::zaloz(db, QStringLiteral("FS"));
    const qint64 b = SzkiceFaktur::zaloz(db, QStringLiteral("FZ"));
    linia(db, a, QStringLiteral("A1"), 1, 10);
    linia(db, b, QStringLiteral("B1"), 1, 10);
    linia(db, b, QStringLiteral("B2"), 1, 10);
    SzkiceFaktur::porzuc(db, a);
    EXPECT_EQ(linie(db, a), QString());
    EXPECT_FALSE(SzkiceFaktur::istnieje(db, a));
    EXPECT_EQ(linie(db, b), QStringLiteral("B1,B2"));

    const qint64 id = ZapisFaktury::dodaj(db, naglowek(QStringLiteral("FZ"), QStringLiteral("Z/1")), b).id;
    const qint64 zmiany = ZapisFaktury::zacznijZmiany(db, id);
    EXPECT_LT(zmiany, 0);
    EXPECT_EQ(linie(db, zmiany), QStringLiteral("B1,B2"));
    wykonaj(db, QStringLiteral("DELETE FROM Faktury_Detale WHERE ID_Faktury = %1 AND Towar = 'B1'").arg(zmiany));
    SzkiceFaktur::porzuc(db, zmiany);
    EXPECT_EQ(linie(db, id), QStringLiteral("B1,B2"));
    // A key that is no draft's is never dropped: the invoice's own lines stay.
    SzkiceFaktur::porzuc(db, id);
    SzkiceFaktur::porzuc(db, 0);
    EXPECT_EQ(linie(db, id), QStringLiteral("B1,B2"));
    // A save from a draft that is gone refuses, and writes nothing.
    EXPECT_THROW(ZapisFaktury::dodaj(db, naglowek(QStringLiteral("FS"), QStringLiteral("X")), a), Error);
    EXPECT_EQ(wartosc(db, QStringLiteral("SELECT count(*) FROM Faktury")).toInt(), 1);
    EXPECT_EQ(wartosc(db, QStringLiteral("SELECT Ostatni_Numer_Faktury FROM Firma")).toInt(), 41);
}

// What another run left: a new sales invoice with lines is found for a sale (not for a
// purchase), once; empty drafts and saved invoices' changes of that run are dropped; this
// run's own drafts are never offered.
TEST_F(SzkiceINumeracjaTest, ADraftAnotherRunLeftIsFoundOnceForItsKind)
{
    const qint64 wlasny = SzkiceFaktur::zaloz(db, QStringLiteral("FS"));
    linia(db, wlasny, QStringLiteral("mój"), 1, 10);
    wykonaj(db, QStringLiteral("INSERT INTO Szkice_Faktur (ID_Szkicu, ID_Faktury, Rodzaj_faktury, Sesja, Zalozono) VALUES "
                               "(100, NULL, 'FS', 'poprzednia', '2026-12-01 10:15:00'), "
                               "(101, NULL, 'FS', 'poprzednia', '2026-12-01 10:20:00'), "
                               "(102, 7, 'FS', 'poprzednia', '2026-12-01 10:25:00')"));
    linia(db, -100, QStringLiteral("zostawiona 1"), 1, 10);
    linia(db, -100, QStringLiteral("zostawiona 2"), 1, 10);
    linia(db, -102, QStringLiteral("zmiana"), 1, 10);

    EXPECT_FALSE(SzkiceFaktur::pozostawiony(db, QStringLiteral("FZ")).has_value());
    // The empty draft and the changes went on the way.
    EXPECT_EQ(wartosc(db, QStringLiteral("SELECT group_concat(ID_Szkicu) FROM Szkice_Faktur WHERE ID_Szkicu >= 100"))
                  .toString(),
              QStringLiteral("100"));
    EXPECT_EQ(linie(db, -102), QString());
    const auto p = SzkiceFaktur::pozostawiony(db, QStringLiteral("FS"));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->klucz, -100);
    EXPECT_EQ(p->pozycji, 2);
    EXPECT_EQ(SzkiceFaktur::pytanie(*p),
              QStringLiteral("Znaleziono fakturę, której nie zapisano przy poprzedniej pracy programu (rozpoczętą "
                             "2026-12-01 10:15, pozycji: 2).\rCzy wstawić jej pozycje na tę fakturę?\rJeśli nie, "
                             "zostaną usunięte."));
    // Taken over, it is this run's: not offered again, and saved with its lines.
    SzkiceFaktur::przejmij(db, p->klucz, QStringLiteral("FS"));
    EXPECT_FALSE(SzkiceFaktur::pozostawiony(db, QStringLiteral("FS")).has_value());
    const qint64 id = ZapisFaktury::dodaj(db, naglowek(QStringLiteral("FS"), numer(42)), p->klucz).id;
    EXPECT_EQ(linie(db, id), QStringLiteral("zostawiona 1,zostawiona 2"));
    EXPECT_EQ(linie(db, wlasny), QStringLiteral("mój"));
}

// A file of the version before drafts: the lines shared under 0 become one draft of
// unknown kind that no run holds (offered to the next new invoice of either kind); the
// held changes under a negative key are dropped; saved lines stay.
TEST_F(SzkiceINumeracjaTest, TheSharedLinesOfAnOlderFileBecomeALeftDraft)
{
    // The newest version whose file has no drafts' table.
    int przed = Schema::currentVersion() - 1;
    for (; przed > 1; --przed) {
        QTemporaryDir d;
        Database proba;
        proba.create(d.filePath(QStringLiteral("p.mdb")), przed);
        if (!wartosc(proba, QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'Szkice_Faktur'")).isValid())
            break;
    }
    const QString stary = dir.filePath(QStringLiteral("stary.mdb"));
    {
        Database s;
        s.create(stary, przed);
        wykonaj(s, QStringLiteral("INSERT INTO Faktury (ID_Faktury, Numer_faktury, Rodzaj_faktury) VALUES (5, 'S/5', 'FS')"));
        linia(s, 5, QStringLiteral("zapisana"), 1, 10);
        linia(s, -5, QStringLiteral("zmiana"), 1, 10);
        linia(s, 0, QStringLiteral("wspólna 1"), 1, 10);
        linia(s, 0, QStringLiteral("wspólna 2"), 1, 10);
    }
    Database s;
    s.open(stary);
    EXPECT_EQ(linie(s, 5), QStringLiteral("zapisana"));
    EXPECT_EQ(wartosc(s, QStringLiteral("SELECT count(*) FROM Faktury_Detale WHERE ID_Faktury <= 0 AND ID_Faktury "
                                        "NOT IN (SELECT -ID_Szkicu FROM Szkice_Faktur)"))
                  .toInt(),
              0);
    const auto p = SzkiceFaktur::pozostawiony(s, QStringLiteral("FZ"));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(linie(s, p->klucz), QStringLiteral("wspólna 1,wspólna 2"));
    EXPECT_TRUE(SzkiceFaktur::pytanie(*p).contains(QStringLiteral("(rozpoczętą przed aktualizacją programu, pozycji: 2)")));
}

// A draft's header comes back as it was kept; a draft that continues as another kind keeps
// no header of the old kind (a sale's seller would otherwise come back on a purchase).
TEST_F(SzkiceINumeracjaTest, ADraftKeepsItsHeaderForItsKindOnly)
{
    const qint64 k = SzkiceFaktur::zaloz(db, QStringLiteral("FS"));
    EXPECT_TRUE(SzkiceFaktur::naglowek(db, k).isEmpty());
    const QVariantMap n{{QStringLiteral("nabywca"), QStringLiteral("Zakład \"Łoś\" O'Brien")},
                        {QStringLiteral("sprzedaz"), QStringLiteral("2026-11-30")}};
    SzkiceFaktur::zapiszNaglowek(db, k, n);
    EXPECT_EQ(SzkiceFaktur::naglowek(db, k), n);
    SzkiceFaktur::zmienRodzaj(db, k, QStringLiteral("FZ"));
    EXPECT_TRUE(SzkiceFaktur::naglowek(db, k).isEmpty());
    SzkiceFaktur::zapiszNaglowek(db, k, n);
    SzkiceFaktur::porzuc(db, k);
    EXPECT_TRUE(SzkiceFaktur::naglowek(db, k).isEmpty());
}

// The FA(3) facts of a draft's editor are kept in its header and come back as kept; a header
// kept before them has none; kept values no version writes read as the tab would show them:
// a form outside 1–7 is none, a billing period of one day only is none.
TEST_F(SzkiceINumeracjaTest, ADraftsHeaderKeepsItsFa3Facts)
{
    const qint64 k = SzkiceFaktur::zaloz(db, QStringLiteral("FS"));
    FaktyFa3::Naglowek f;
    f.data_zaplaty = QDate(2026, 12, 2);
    f.forma_platnosci = 6;
    f.mpp = true;
    f.metoda_kasowa = true;
    f.samofakturowanie = true;
    f.okres_od = QDate(2026, 11, 1);
    f.okres_do = QDate(2026, 11, 30);
    f.nabywca_bez_id = true;
    f.zaplaty_czesciowe = QStringLiteral("13.78 2026-12-01 1\r20.00 2026-12-02");
    QVariantMap n{{QStringLiteral("nabywca"), QStringLiteral("Jan Kowalski")}};
    SzkiceFaktur::wpiszFakty(n, f);
    SzkiceFaktur::zapiszNaglowek(db, k, n);
    const QVariantMap kept = SzkiceFaktur::naglowek(db, k);
    EXPECT_EQ(kept.value(QStringLiteral("nabywca")).toString(), QStringLiteral("Jan Kowalski"));
    const std::optional<FaktyFa3::Naglowek> z = SzkiceFaktur::fakty(kept);
    ASSERT_TRUE(z);
    EXPECT_EQ(z->data_zaplaty, f.data_zaplaty);
    EXPECT_EQ(z->forma_platnosci, 6);
    EXPECT_TRUE(z->mpp);
    EXPECT_TRUE(z->metoda_kasowa);
    EXPECT_TRUE(z->samofakturowanie);
    EXPECT_EQ(z->okres_od, f.okres_od);
    EXPECT_EQ(z->okres_do, f.okres_do);
    EXPECT_TRUE(z->nabywca_bez_id);
    EXPECT_EQ(z->niezgodnosci, QString());
    EXPECT_EQ(z->zaplaty_czesciowe, f.zaplaty_czesciowe);

    // Facts left at their start: nothing paid, no form, no markers, no period.
    QVariantMap pusty;
    SzkiceFaktur::wpiszFakty(pusty, {});
    SzkiceFaktur::zapiszNaglowek(db, k, pusty);
    const std::optional<FaktyFa3::Naglowek> p = SzkiceFaktur::fakty(SzkiceFaktur::naglowek(db, k));
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->data_zaplaty.isValid());
    EXPECT_EQ(p->forma_platnosci, 0);
    EXPECT_FALSE(p->mpp || p->metoda_kasowa || p->samofakturowanie || p->nabywca_bez_id);
    EXPECT_FALSE(p->okres_od.isValid());

    struct Zapisany
    {
        const char *json;
        bool fakty;
        int forma;
        bool okres;
    };
    const Zapisany zapisane[] = {
        {R"({"nabywca":"Jan"})", false, 0, false},
        {R"({"fakty_fa3":{"forma_platnosci":9,"okres_od":"2026-11-01","okres_do":""}})", true, 0, false},
        {R"({"fakty_fa3":{"forma_platnosci":0,"okres_od":"","okres_do":"2026-11-30"}})", true, 0, false},
        {R"({"fakty_fa3":{"forma_platnosci":7,"okres_od":"2026-11-01","okres_do":"2026-11-30"}})", true, 7, true},
    };
    for (const Zapisany &c : zapisane) {
        SCOPED_TRACE(c.json);
        Query q(&db);
        q.setSql(QStringLiteral("UPDATE Szkice_Faktur SET Naglowek = ? WHERE ID_Szkicu = ?"));
        q.bind(QString::fromUtf8(c.json)).bind(SzkiceFaktur::numer(k));
        q.exec();
        const std::optional<FaktyFa3::Naglowek> r = SzkiceFaktur::fakty(SzkiceFaktur::naglowek(db, k));
        ASSERT_EQ(r.has_value(), c.fakty);
        if (!r)
            continue;
        EXPECT_EQ(r->forma_platnosci, c.forma);
        EXPECT_EQ(r->okres_od.isValid(), c.okres);
        EXPECT_EQ(r->okres_do.isValid(), c.okres);
    }
}

} // namespace
