// Advance invoices and the final invoice that settles them. The expected figures are worked
// by hand from art. 106f of the VAT act: the amount received split over the order's rates
// in proportion to the order's gross value at each rate (the last rate takes what is left),
// the tax contained in each share = share × rate / (100 + rate) rounded half up; the final
// invoice's figures per rate = the delivery's less the advances'.
#include "Database.h"
#include "EwidencjaVat.h"
#include "Errors.h"
#include "JpkV7m.h"
#include "Query.h"
#include "SumyFaktury.h"
#include "SzkiceFaktur.h"
#include "WpisKsiegi.h"
#include "Zaliczki.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using RachunekFaktury::Sumy;

Kwota zl(const char *t) { return Kwota::zTekstu(QLatin1String(t)); }

// An order line: quantity × unit net price at a rate, its figures as the line editor gives them.
ZapisFaktury::Pozycja pozycja(const char *towar, int ilosc, const char *cena, int stawka)
{
    ZapisFaktury::Pozycja p;
    p.towar = QString::fromUtf8(towar);
    p.jednostka_miary = QStringLiteral("szt.");
    p.ilosc = Dziesietna::zCalkowitej(ilosc);
    p.cena_jednostkowa = Dziesietna::zTekstu(QLatin1String(cena));
    const RachunekFaktury::WartosciLinii w = RachunekFaktury::linia(*p.ilosc, p.cena_jednostkowa, stawka);
    p.wartosc_netto = w.netto;
    p.wartosc_vat = w.vat;
    p.wartosc_brutto = w.brutto;
    p.vat = QString::number(stawka);
    return p;
}

// "23: netto/vat/brutto; 8: ..." of the rates a figure set has.
QString opis(const Sumy &s)
{
    QStringList t;
    for (const RachunekFaktury::SumaStawki &r : s.stawki)
        t << QStringLiteral("%1: %2/%3/%4").arg(r.stawka.kod, r.netto.tekst(), r.vat.tekst(), r.brutto.tekst());
    return t.join(QStringLiteral("; "));
}

TEST(Zaliczki, TheAmountReceivedIsSplitOverTheOrdersRatesAndTheTaxContainedIsWorkedOut)
{
    struct Przypadek
    {
        const char *nazwa;
        QList<ZapisFaktury::Pozycja> zamowienie;
        const char *otrzymano;
        const char *oczekiwane;
    };
    const Przypadek przypadki[] = {
        // 5 000,00 × 23/123 = 934,959… → 934,96.
        {"one rate", {pozycja("Stół", 10, "1000", 23)}, "5000", "23: 4065,04/934,96/5000,00"},
        // The order's gross: 12 300,00 at 23 %, 5 400,00 at 8 %, 17 700,00 in all.
        // 23 %: 5 000 × 12 300 / 17 700 = 3 474,576… → 3 474,58; tax 3 474,58 × 23/123 = 649,718… → 649,72.
        // 8 %: 5 000,00 − 3 474,58 = 1 525,42; tax 1 525,42 × 8/108 = 112,994… → 112,99.
        {"two rates",
         {pozycja("Stół", 10, "1000", 23), pozycja("Książka", 100, "50", 8)},
         "5000",
         "23: 2824,86/649,72/3474,58; 8: 1412,43/112,99/1525,42"},
        // Equal gross at both rates, 0,03 received: 0,015 rounds up to 0,02, the last rate has
        // the 0,01 left, so the shares still add up to the amount.
        {"a half grosz",
         {pozycja("Stół", 1, "100", 23), pozycja("Książka", 1, "113.89", 8)},
         "0.03",
         "23: 0,02/0,00/0,02; 8: 0,01/0,00/0,01"},
        // The whole order paid ahead: the advance's figures are the order's own.
        {"the whole order", {pozycja("Usługa", 1, "1000", 8)}, "1080", "8: 1000,00/80,00/1080,00"},
    };
    for (const Przypadek &p : przypadki) {
        const Sumy s = Zaliczki::podzial(Zaliczki::zamowienie(p.zamowienie), zl(p.otrzymano));
        EXPECT_EQ(opis(s), QLatin1String(p.oczekiwane)) << p.nazwa;
        EXPECT_EQ(s.brutto, zl(p.otrzymano)) << p.nazwa;
    }

    const Sumy zam = Zaliczki::zamowienie({pozycja("Stół", 10, "1000", 23)});
    EXPECT_THROW(Zaliczki::podzial(zam, Kwota()), Error);
    EXPECT_THROW(Zaliczki::podzial(zam, zl("12300.01")), Error);
    EXPECT_THROW(Zaliczki::podzial(Sumy{}, zl("100")), Error);
}

class ZaliczkiWBazie : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
        wykonaj(QStringLiteral("UPDATE Firma SET Format_Numeru = 'FV/[NNN]/[RRRR]', Ostatni_Numer_Faktury = 0, "
                               "Nazwa = 'Moja Firma', NIP = '676-101-37-17', Miasto = 'Kraków', Kod = '31-001', "
                               "Ulica = 'ul. Floriańska 3', \"E-mail\" = 'biuro@firma.pl', Kod_urzedu_skarbowego = '1206', "
                               "Imie = 'Jan', Nazwisko = 'Kowalski', Data_urodzenia = '1980-01-01'; "
                               "INSERT INTO Towary (Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto) VALUES "
                               "('Stół', 'Towar', 'szt.', 23, 1000), ('Książka', 'Towar', 'szt.', 8, 50); "
                               "INSERT INTO Magazyn (ID_Towaru, Stan) SELECT ID_Towaru, 200 FROM Towary"));
    }
    void wykonaj(const QString &sql) { db.execScript(sql); }
    QVariant wartosc(const QString &sql)
    {
        Query q(&db);
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? QVariant() : q.value(0, 0);
    }
    static ZapisFaktury::Naglowek naglowek(const QDate &wystawiona, const QDate &sprzedaz)
    {
        ZapisFaktury::Naglowek n;
        n.data_wystawienia = wystawiona;
        n.data_sprzedazy = sprzedaz;
        n.termin_zaplaty = sprzedaz;
        n.sposob_zaplaty = QStringLiteral("przelew");
        n.miejsce_wystawienia = QStringLiteral("Warszawa");
        n.sprz_nazwa = QStringLiteral("Moja Firma");
        n.kup_nazwa = QStringLiteral("Nabywca Sp. z o.o.");
        n.kup_nip = QStringLiteral("526-025-02-74");
        n.kup_miasto = QStringLiteral("00-950 Warszawa");
        n.rodzaj_faktury = QStringLiteral("FS");
        n.zaplacono = QStringLiteral("Tak");
        n.w_ewidencji_vat = QStringLiteral("Tak");
        n.rodzaj_kosztu = QStringLiteral("Sprzedaż towarów");
        return n;
    }
    QList<ZapisFaktury::Pozycja> zamowienie() const
    {
        return {pozycja("Stół", 10, "1000", 23), pozycja("Książka", 100, "50", 8)};
    }
    QString stany()
    {
        return wartosc(QStringLiteral("SELECT group_concat(Stan, ',') FROM (SELECT CAST(M.Stan AS INTEGER) AS Stan FROM Magazyn M "
                                      "JOIN Towary T USING (ID_Towaru) ORDER BY T.ID_Towaru)"))
            .toString();
    }
    // The register's row of a month: "number: gross, 23 net/vat, 8 net/vat".
    QString rejestr(const QDate &od)
    {
        EwidencjaVat::buduj(db, QStringLiteral("FS"), od, od.addMonths(1));
        Query q(&db);
        EwidencjaVat::otworz(q);
        QStringList t;
        for (; !q.eof(); q.next())
            t << QStringLiteral("%1: %2, %3/%4, %5/%6")
                     .arg(q.field(QStringLiteral("Numer_faktury")).asString(),
                          Kwota::zDouble(q.field(QStringLiteral("Brutto")).value().toDouble()).tekst(),
                          Kwota::zDouble(q.field(QStringLiteral("23_netto")).value().toDouble()).tekst(),
                          Kwota::zDouble(q.field(QStringLiteral("23_vat")).value().toDouble()).tekst(),
                          Kwota::zDouble(q.field(QStringLiteral("8_netto")).value().toDouble()).tekst(),
                          Kwota::zDouble(q.field(QStringLiteral("8_vat")).value().toDouble()).tekst());
        return t.join(QStringLiteral("; "));
    }

    QTemporaryDir dir;
    Database db;
};

// Two advances on an order of 17 700,00 gross (12 300,00 at 23 %, 5 400,00 at 8 %), then the
// delivery: each in its own month's register, the book takes the delivery's whole value
// once, with the final invoice, and stock moves once, by the final invoice's lines.
TEST_F(ZaliczkiWBazie, TwoAdvancesAndTheFinalInvoiceGoToTheirMonthsAndStockMovesOnce)
{
    const ZapisFaktury::Nowa z1 = Zaliczki::wystawZaliczkowa(db, naglowek(QDate(2026, 10, 16), QDate(2026, 10, 15)),
                                                             zamowienie(), zl("5000"));
    // 7 000,00: 23 % 7 000 × 12 300 / 17 700 = 4 864,406… → 4 864,41, tax × 23/123 = 909,605… → 909,61;
    // 8 % 2 135,59, tax × 8/108 = 158,191… → 158,19.
    const ZapisFaktury::Nowa z2 = Zaliczki::wystawZaliczkowa(db, naglowek(QDate(2026, 11, 10), QDate(2026, 11, 10)),
                                                             zamowienie(), zl("7000"));
    EXPECT_EQ(z1.numer, QStringLiteral("FV/001/2026"));
    EXPECT_EQ(z2.numer, QStringLiteral("FV/002/2026"));
    EXPECT_EQ(stany(), QStringLiteral("200,200")) << "an advance invoice moves no stock";
    EXPECT_EQ(wartosc(QStringLiteral("SELECT count(*) FROM Faktury_Detale WHERE ID_Faktury = %1").arg(z1.id)).toInt(), 0);
    const PowiazaniaFaktur::Dane d1 = PowiazaniaFaktur::wczytaj(db, z1.id);
    EXPECT_EQ(d1.typ, PowiazaniaFaktur::Typ::ZAL);
    EXPECT_EQ(d1.wartosc_zamowienia, zl("17700"));
    EXPECT_EQ(d1.zamowienie.size(), 2);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Slowanie FROM Faktury WHERE ID_Faktury = %1").arg(z1.id)).toString(),
              QStringLiteral("pięć tysięcy zł zero gr"));
    EXPECT_EQ(Zaliczki::nierozliczone(db, QStringLiteral("5260250274")), (QList<qint64>{z1.id, z2.id}));

    // The delivery: the whole order as lines.
    const qint64 szkic = SzkiceFaktur::zaloz(db, QStringLiteral("FS"));
    wykonaj(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, Cena_jednostkowa, Ilosc, "
                           "Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT) VALUES "
                           "(%1, 'Stół', 'szt.', 1000, 10, 10000, 2300, 12300, '23'), "
                           "(%1, 'Książka', 'szt.', 50, 100, 5000, 400, 5400, '8')")
                .arg(szkic));
    const ZapisFaktury::Nowa roz = Zaliczki::wystawRozliczajaca(
        db, naglowek(QDate(2026, 12, 5), QDate(2026, 12, 5)), szkic, {z1.id, z2.id});
    // 23 %: 10 000,00 − 2 824,86 − 3 954,80 = 3 220,34 net, 2 300,00 − 649,72 − 909,61 = 740,67 tax;
    // 8 %: 5 000,00 − 1 412,43 − 1 977,40 = 1 610,17 net, 400,00 − 112,99 − 158,19 = 128,82 tax;
    // left to pay 17 700,00 − 12 000,00 = 5 700,00.
    const Sumy s = SumyFaktury::odczytaj(db, roz.id);
    EXPECT_EQ(opis(s), QStringLiteral("23: 3220,34/740,67/3961,01; 8: 1610,17/128,82/1738,99"));
    EXPECT_EQ(s.brutto, zl("5700"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Slowanie FROM Faktury WHERE ID_Faktury = %1").arg(roz.id)).toString(),
              QStringLiteral("pięć tysięcy siedemset zł zero gr"));
    const PowiazaniaFaktur::Dane dr = PowiazaniaFaktur::wczytaj(db, roz.id);
    ASSERT_EQ(dr.zaliczkowe.size(), 2);
    EXPECT_EQ(dr.zaliczkowe[0].numer, QStringLiteral("FV/001/2026"));
    EXPECT_EQ(dr.zaliczkowe[1].kwota, zl("7000"));
    EXPECT_EQ(stany(), QStringLiteral("190,100")) << "the final invoice moves the delivery out";
    EXPECT_TRUE(Zaliczki::nierozliczone(db, QStringLiteral("526-025-02-74")).isEmpty());

    EXPECT_EQ(rejestr(QDate(2026, 10, 1)), QStringLiteral("FV/001/2026: 5000,00, 2824,86/649,72, 1412,43/112,99"));
    EXPECT_EQ(rejestr(QDate(2026, 11, 1)), QStringLiteral("FV/002/2026: 7000,00, 3954,80/909,61, 1977,40/158,19"));
    EXPECT_EQ(rejestr(QDate(2026, 12, 1)), QStringLiteral("FV/003/2026: 5700,00, 3220,34/740,67, 1610,17/128,82"));

    // JPK_V7M takes the same figures in the same months: the tax due of each month's one sale.
    const std::pair<int, qint64> jpk[] = {{10, 64972 + 11299}, {11, 90961 + 15819}, {12, 74067 + 12882}};
    for (const auto &[miesiac, nalezny] : jpk) {
        const JpkV7m::Plik plik = JpkV7m::dokument(db, JpkV7m::Miesiac{2026, miesiac});
        EXPECT_EQ(plik.sprzedazy, 1) << miesiac;
        EXPECT_EQ(plik.podatekNalezny, nalezny) << miesiac;
    }

    // The book: an advance is no revenue; the delivery's whole net value is, in its month.
    const auto k1 = WpisKsiegi::zFaktury(db, z1.id);
    ASSERT_TRUE(k1.has_value());
    EXPECT_FALSE(k1->odmowa.isEmpty());
    const auto kr = WpisKsiegi::zFaktury(db, roz.id);
    ASSERT_TRUE(kr.has_value());
    EXPECT_TRUE(kr->odmowa.isEmpty());
    EXPECT_EQ(kr->wpis.data, QStringLiteral("2026-12-05"));
    EXPECT_EQ(kr->wpis.kwoty[0], QStringLiteral("15000,00"));

    // Saved again from the editor, its figures stay what the advances leave.
    ZapisFaktury::Naglowek n = naglowek(QDate(2026, 12, 5), QDate(2026, 12, 5));
    n.numer = roz.numer;
    ZapisFaktury::popraw(db, n, roz.id);
    EXPECT_EQ(opis(SumyFaktury::odczytaj(db, roz.id)), opis(s));
    n = naglowek(QDate(2026, 10, 16), QDate(2026, 10, 15));
    n.numer = z1.numer;
    ZapisFaktury::popraw(db, n, z1.id);
    EXPECT_EQ(SumyFaktury::odczytaj(db, z1.id).brutto, zl("5000"));

    // An advance settled already is not settled twice.
    const qint64 drugi = SzkiceFaktur::zaloz(db, QStringLiteral("FS"));
    try {
        Zaliczki::wystawRozliczajaca(db, naglowek(QDate(2026, 12, 6), QDate(2026, 12, 6)), drugi, {z1.id});
        ADD_FAILURE() << "settled twice";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Faktura zaliczkowa FV/001/2026 jest już rozliczona fakturą FV/003/2026."));
    }
    EXPECT_THROW(Zaliczki::wystawRozliczajaca(db, naglowek(QDate(2026, 12, 6), QDate(2026, 12, 6)), drugi, {roz.id}),
                 Error);
}

} // namespace
