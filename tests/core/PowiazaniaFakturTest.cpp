// What a correction, an advance invoice or a final invoice holds besides its header and
// lines is stored with the invoice and read back as it was given, and replaced whole.
#include "Database.h"
#include "PowiazaniaFaktur.h"
#include "Query.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using namespace PowiazaniaFaktur;

ZapisFaktury::Pozycja pozycja(const char *towar, const char *ilosc, const char *cena, qint64 nettoGr, qint64 vatGr,
                              const char *stawka)
{
    ZapisFaktury::Pozycja p;
    p.towar = QString::fromUtf8(towar);
    p.jednostka_miary = QStringLiteral("szt.");
    p.ilosc = Dziesietna::zTekstu(QLatin1String(ilosc));
    p.cena_jednostkowa = Dziesietna::zTekstu(QLatin1String(cena));
    p.wartosc_netto = Kwota::zGroszy(nettoGr);
    p.wartosc_vat = Kwota::zGroszy(vatGr);
    p.wartosc_brutto = Kwota::zGroszy(nettoGr + vatGr);
    p.vat = QLatin1String(stawka);
    return p;
}

TEST(PowiazaniaFaktur, KindsAndTiesAreStoredAndReadBackWhole)
{
    QTemporaryDir dir;
    Database db;
    db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
    Query q(&db);
    q.setSql(QStringLiteral("INSERT INTO Faktury (ID_Faktury, Numer_faktury, Data_wystawienia, Rodzaj_faktury) VALUES "
                            "(7, 'FV/007/11/2026', '2026-11-03', 'FS'), (8, 'KOR/001/12/2026', '2026-12-01', 'FS')"));
    q.exec();

    // A plain invoice: nothing besides its kind.
    const Dane zwykla = wczytaj(db, 7);
    EXPECT_EQ(zwykla.typ, Typ::VAT);
    EXPECT_TRUE(zwykla.korygowane.isEmpty() && zwykla.wiersze_przed.isEmpty());

    Dane d;
    d.typ = Typ::KOR;
    d.przyczyna = QStringLiteral("Zwrot 1 szt. towaru");
    d.typ_korekty = 2;
    d.kwota_przed_korekta = Kwota::zGroszy(12300);
    d.korygowane << Korygowana{7, QStringLiteral("FV/007/11/2026"), QDate(2026, 11, 3), QString()}
                 << Korygowana{0, QStringLiteral("FV/9/2025"), QDate(2025, 12, 30),
                               QStringLiteral("5265877635-20251230-0100001AF629-AF")};
    d.zaliczkowe << Zaliczkowa{0, QString(), QStringLiteral("5265877635-20251230-0100001AF629-AF"), Kwota::zGroszy(-50)};
    // 2.5 kg at 3,333 zł: the quantity and the price keep their decimals.
    d.wiersze_przed << pozycja("Śruby", "2.5", "3.333", 833, 192, "23") << pozycja("Usługa", "1", "100", 10000, 0, "zw");
    d.wiersze_przed[1].ilosc.reset();
    d.wiersze_przed[1].fakty.gtu = QStringLiteral("GTU_12");
    d.zamowienie << WierszZamowienia{pozycja("Stół", "1", "1000", 100000, 23000, "23"), true};
    zapisz(db, 8, d);

    const Dane r = wczytaj(db, 8);
    EXPECT_EQ(kod(r.typ), QStringLiteral("KOR"));
    EXPECT_EQ(r.przyczyna, d.przyczyna);
    EXPECT_EQ(r.typ_korekty, 2);
    EXPECT_EQ(r.kwota_przed_korekta, Kwota::zGroszy(12300));
    EXPECT_FALSE(r.wartosc_zamowienia.has_value());
    EXPECT_EQ(r.korygowane, d.korygowane);
    EXPECT_EQ(r.zaliczkowe, d.zaliczkowe);
    ASSERT_EQ(r.wiersze_przed.size(), 2);
    EXPECT_EQ(r.wiersze_przed[0].ilosc, Dziesietna::zTekstu(QStringLiteral("2.5")));
    EXPECT_EQ(r.wiersze_przed[0].cena_jednostkowa, Dziesietna::zTekstu(QStringLiteral("3.333")));
    EXPECT_EQ(r.wiersze_przed[0].wartosc_brutto, Kwota::zGroszy(1025));
    EXPECT_FALSE(r.wiersze_przed[1].ilosc.has_value());
    EXPECT_EQ(r.wiersze_przed[1].vat, QStringLiteral("zw"));
    EXPECT_EQ(r.wiersze_przed[1].fakty.gtu, QStringLiteral("GTU_12"));
    ASSERT_EQ(r.zamowienie.size(), 1);
    EXPECT_TRUE(r.zamowienie[0].stan_przed);
    EXPECT_EQ(r.zamowienie[0].pozycja.towar, QStringLiteral("Stół"));

    // Stored again with less: what it had before is gone.
    Dane mniej;
    mniej.typ = Typ::ZAL;
    mniej.wartosc_zamowienia = Kwota::zGroszy(123000);
    zapisz(db, 8, mniej);
    const Dane r2 = wczytaj(db, 8);
    EXPECT_EQ(r2.typ, Typ::ZAL);
    EXPECT_TRUE(r2.przyczyna.isEmpty());
    EXPECT_EQ(r2.typ_korekty, 0);
    EXPECT_EQ(r2.wartosc_zamowienia, Kwota::zGroszy(123000));
    EXPECT_TRUE(r2.korygowane.isEmpty() && r2.zaliczkowe.isEmpty() && r2.wiersze_przed.isEmpty() && r2.zamowienie.isEmpty());
}

// A reference waiting for an invoice (a correction's corrected invoice, a final invoice's
// advance) links when that invoice arrives: by the KSeF number; else by number, issue date
// and the other party's tax number, which is one number however it is written ("PL
// 526-025-02-74" is "5260250274"); never to an invoice of the other side, nor by number alone
// when there is no tax number.
TEST(PowiazaniaFaktur, AnArrivingInvoiceLinksWhatWaitsForItByTaxNumberWhateverItsForm)
{
    const QString ksef = QStringLiteral("5260250274-20261103-0100001AF629-AF");
    struct Przypadek
    {
        const char *nazwa;
        const char *rodzaj;      // the arrived invoice's side, FS or FZ
        const char *czekajaca;   // the waiting invoice's side
        const char *nipCzeka;    // the other party's tax number on the waiting invoice
        const char *nipPrzybywa; // and on the arrived one
        const char *data;        // the issue date the reference names
        bool ksefem;             // both name the KSeF number
        bool korekta;            // the correction's reference (with the date) links
        bool zaliczka;           // the final invoice's (without a date) links
    };
    const Przypadek przypadki[] = {
        {"one tax number in two forms", "FZ", "FZ", "PL 526-025-02-74", "5260250274", "2026-11-03", false, true, true},
        {"the same, in sales", "FS", "FS", "5260250274", "PL5260250274", "2026-11-03", false, true, true},
        {"another tax number", "FZ", "FZ", "526-025-02-74", "526-025-02-75", "2026-11-03", false, false, false},
        {"no tax number on either", "FZ", "FZ", "", "", "2026-11-03", false, false, false},
        {"another issue date", "FZ", "FZ", "5260250274", "5260250274", "2026-11-04", false, false, true},
        {"the other side", "FS", "FZ", "5260250274", "5260250274", "2026-11-03", false, false, false},
        {"the KSeF number, whatever the tax number and date", "FZ", "FZ", "1111111111", "5260250274", "2026-11-04",
         true, true, true},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QTemporaryDir dir;
        Database db;
        db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
        const auto nipy = [](const char *rodzaj, const char *nip) {
            const bool sprzedaz = QLatin1String(rodzaj) == QLatin1String("FS");
            return QVariantList{sprzedaz ? QVariant(QStringLiteral("1111111111")) : QVariant(QString::fromUtf8(nip)),
                                sprzedaz ? QVariant(QString::fromUtf8(nip)) : QVariant(QStringLiteral("1111111111"))};
        };
        Query q(&db);
        const auto faktura = [&](qint64 id, const char *numer, const char *rodzaj, const char *typ, const char *nip,
                                 const QVariant &numerKsef) {
            q.setSql(QStringLiteral("INSERT INTO Faktury (ID_Faktury, Numer_faktury, Data_wystawienia, Rodzaj_faktury, "
                                    "Typ_faktury, Sprz_NIP, Kup_NIP, Numer_KSeF) VALUES (?, ?, '2026-11-03', ?, ?, ?, ?, ?)"));
            const QVariantList n = nipy(rodzaj, nip);
            q.bind(id).bind(QString::fromUtf8(numer)).bind(QString::fromUtf8(rodzaj)).bind(QString::fromUtf8(typ));
            q.bind(n.at(0)).bind(n.at(1)).bind(numerKsef);
            q.exec();
        };
        // The correction (8) and the final invoice (9) wait for invoice 7, not yet there.
        faktura(8, "KOR/1/2026", p.czekajaca, "KOR", p.nipCzeka, QVariant());
        faktura(9, "FR/1/2026", p.czekajaca, "ROZ", p.nipCzeka, QVariant());
        q.setSql(QStringLiteral("INSERT INTO Faktury_korygowane (ID_Faktury, Numer, Data_wystawienia, Numer_KSeF) "
                                "VALUES (8, 'FV/1/2026', ?, ?)"));
        q.bind(QString::fromUtf8(p.data)).bind(p.ksefem ? QVariant(ksef) : QVariant());
        q.exec();
        q.setSql(QStringLiteral("INSERT INTO Faktury_zaliczkowe (ID_Faktury, Numer, Numer_KSeF, Kwota) "
                                "VALUES (9, 'FV/1/2026', ?, 100)"));
        q.bind(p.ksefem ? QVariant(ksef) : QVariant());
        q.exec();
        faktura(7, "FV/1/2026", p.rodzaj, "ZAL", p.nipPrzybywa, p.ksefem ? QVariant(ksef) : QVariant());

        EXPECT_EQ(powiazOczekujace(db, 7), int(p.korekta) + int(p.zaliczka));
        EXPECT_EQ(wczytaj(db, 8).korygowane.value(0).id, p.korekta ? 7 : 0);
        EXPECT_EQ(wczytaj(db, 9).zaliczkowe.value(0).id, p.zaliczka ? 7 : 0);
        // Once linked, a second arrival of the same invoice links nothing more.
        EXPECT_EQ(powiazOczekujace(db, 7), 0);
    }
}

TEST(PowiazaniaFaktur, KindCodesAreThoseOfFa3)
{
    for (const char *k : {"VAT", "KOR", "ZAL", "ROZ", "UPR", "KOR_ZAL", "KOR_ROZ"}) {
        const auto typ = zKodu(QLatin1String(k));
        ASSERT_TRUE(typ.has_value()) << k;
        EXPECT_EQ(kod(*typ), QLatin1String(k));
        EXPECT_EQ(korekta(*typ), QLatin1String(k).startsWith(QLatin1String("KOR"))) << k;
    }
    EXPECT_FALSE(zKodu(QStringLiteral("kor")).has_value());
}

} // namespace
