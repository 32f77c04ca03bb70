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
