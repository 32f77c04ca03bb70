// Corrections of an advance invoice (KOR_ZAL) and of a final invoice (KOR_ROZ) issued from
// the invoice windows: "Wystaw korektę" on the advance lowers the advance received, on the
// final invoice lowers a price. Each is checked as stored (figures worked by hand below),
// in JPK_V7M and the book of its month, printed, exported to FA(3), validated against the
// shipped schema, imported into the buyer's data folder and compared value by value.
//
// The order: 10 tables at 1 000,00 (23 %: 10 000,00 + 2 300,00 = 12 300,00) and 100 hours of
// design at 50,00 (8 %: 5 000,00 + 400,00 = 5 400,00), 17 700,00 gross.
// The advance of 5 000,00 (tests/core/ZaliczkiTest.cpp): 23 % 2 824,86 + 649,72, 8 % 1 412,43 + 112,99.
// Lowered to 3 000,00: 23 % 3 000 × 12 300 / 17 700 = 2 084,745… → 2 084,75, tax × 23/123 =
// 389,831… → 389,83, net 1 694,92; 8 % 3 000,00 − 2 084,75 = 915,25, tax × 8/108 = 67,796… →
// 67,80, net 847,45. Differences: 23 % −1 129,94 / −259,89, 8 % −564,98 / −45,19, −2 000,00.
// The final invoice deducts the advance as corrected: 23 % 10 000,00 − 1 694,92 = 8 305,08,
// 2 300,00 − 389,83 = 1 910,17; 8 % 5 000,00 − 847,45 = 4 152,55, 400,00 − 67,80 = 332,20;
// 14 700,00 left to pay.
// Its correction lowers the tables to 900,00: 9 000,00 + 2 070,00; differences 23 % −1 000,00 /
// −230,00, −1 230,00 to return; the amount left before it (P_15ZK) 14 700,00.
#include "support/NaglowekTestowy.h"
#include "support/Odczyt.h"
#include "support/PdfText.h"
#include "support/WydrukFaktury.h"
#include "support/Procesy.h"
#include "support/ProgramFixture.h"

#include "DataGrid.h"
#include "Fakturafrm.h"
#include "JpkV7m.h"
#include "Korekty.h"
#include "KsefFa3.h"
#include "Listafakturfrm.h"
#include "OknoGl.h"
#include "Query.h"
#include "Raport.h"
#include "SzkiceFaktur.h"
#include "WpisKsiegi.h"
#include "Wydruki.h"
#include "Zaliczki.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Odczyt::stawki;
using Odczyt::wiersze;

ZapisFaktury::Pozycja pozycja(const char *towar, int ilosc, int cena, int stawka)
{
    ZapisFaktury::Pozycja p;
    p.towar = QString::fromUtf8(towar);
    p.jednostka_miary = QStringLiteral("szt.");
    p.ilosc = Dziesietna::zCalkowitej(ilosc);
    p.cena_jednostkowa = Dziesietna::zCalkowitej(cena);
    const RachunekFaktury::WartosciLinii w = RachunekFaktury::linia(*p.ilosc, p.cena_jednostkowa, stawka);
    p.wartosc_netto = w.netto;
    p.wartosc_vat = w.vat;
    p.wartosc_brutto = w.brutto;
    p.vat = QString::number(stawka);
    return p;
}

// Spaces as a plain text compares them.
QString plain(QString s) { return s.replace(QChar(0xA0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' ')); }

// What an invoice holds of its kind, and where its links lead: the same in both folders.
QStringList rodzaj(Database &db, qint64 id)
{
    const QString i = QString::number(id);
    return wiersze(db, QStringLiteral("SELECT Typ_faktury, Przyczyna_korekty, Typ_korekty, Kwota_przed_korekta, "
                                      "Wartosc_zamowienia, Razem_netto, Razem_VAT, Razem_brutto, Slowanie FROM Faktury "
                                      "WHERE ID_Faktury = ") + i)
        + wiersze(db, QStringLiteral("SELECT k.Numer, k.Data_wystawienia, coalesce(f.Numer_faktury, '-') FROM "
                                     "Faktury_korygowane k LEFT JOIN Faktury f ON f.ID_Faktury = k.ID_korygowanej "
                                     "WHERE k.ID_Faktury = %1 ORDER BY k.ID").arg(i))
        + wiersze(db, QStringLiteral("SELECT z.Numer, coalesce(f.Numer_faktury, '-') FROM Faktury_zaliczkowe z "
                                     "LEFT JOIN Faktury f ON f.ID_Faktury = z.ID_zaliczkowej WHERE z.ID_Faktury = %1 "
                                     "ORDER BY z.ID").arg(i))
        + wiersze(db, QStringLiteral("SELECT 'po', Towar, Ilosc, Wartosc_Netto, Wartosc_VAT, VAT FROM Faktury_Detale "
                                     "WHERE ID_Faktury = %1 ORDER BY ID_Detalu").arg(i))
        + wiersze(db, QStringLiteral("SELECT 'przed', Towar, Ilosc, Wartosc_Netto, Wartosc_VAT, VAT FROM "
                                     "Faktury_Detale_Przed WHERE ID_Faktury = %1 ORDER BY ID_Detalu").arg(i))
        + wiersze(db, QStringLiteral("SELECT 'zam', Towar, Ilosc, Wartosc_Netto, Wartosc_VAT, VAT, Stan_przed FROM "
                                     "Zamowienia_Detale WHERE ID_Faktury = %1 ORDER BY ID_Detalu").arg(i));
}

class KorektaZaliczkiTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        start([this] {
            execOnDatabase(QStringLiteral(
                "UPDATE Firma SET Nazwa = 'Meble Kowalski', Kod = '00-950', Miasto = 'Warszawa', Ulica = 'Prosta 1', "
                "NIP = '526-025-02-74', Format_Numeru = 'FV/[NNN]/[RRRR]', Ostatni_Numer_Faktury = 0, "
                "Format_Numeru_Korekty = 'KOR/[NNN]/[RRRR]', Ostatni_Numer_Korekty = 0, \"E-mail\" = 'biuro@meble.pl', "
                "Kod_urzedu_skarbowego = '1206', Imie = 'Jan', Nazwisko = 'Kowalski', Data_urodzenia = '1980-01-01';"
                "INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto) VALUES "
                "(1, 'Stół dębowy', 'Towar', 'szt.', '23', 1000);"
                "INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (1, 50);"));
        });
        autoRun();
        ASSERT_TRUE(m_tmp.isValid());
        m_nabywca.create(m_tmp.filePath(QStringLiteral("nabywca.mdb")));
        Odczyt::firma(m_nabywca, QStringLiteral("677-000-11-22"));
    }

    Database &db() { return AOknoGl->ADOConnection1; }

    // The company's sale to the test buyer (NIP 677-000-11-22) of `dzien`.
    static ZapisFaktury::Naglowek naglowek(const QDate &dzien)
    {
        ZapisFaktury::Naglowek n = NaglowekTestowy::sprzedaz(QString());
        n.data_wystawienia = n.data_sprzedazy = n.termin_zaplaty = dzien;
        return n;
    }
    static QList<ZapisFaktury::Pozycja> zamowienie()
    {
        return {pozycja("Stół dębowy", 10, 1000, 23), pozycja("Projekt wnętrza", 100, 50, 8)};
    }

    qint64 idTypu(const char *typ)
    {
        return queryValue(QStringLiteral("SELECT max(ID_Faktury) FROM Faktury WHERE Typ_faktury = '%1'")
                              .arg(QLatin1String(typ)))
            .toLongLong();
    }
    int stan() { return queryValue(QStringLiteral("SELECT CAST(Stan AS INTEGER) FROM Magazyn WHERE ID_Towaru = 1")).toInt(); }

    // The printout's text; the PDF is kept where TALVENA_WYDRUKI names a folder.
    QString wydruk(qint64 id, const QString &nazwa)
    {
        return tekstWydrukuFaktury(okna->raporty(), db(), id, QStringLiteral("FS"), dataFolder(), m_tmp.filePath(nazwa));
    }

    // FA(3) out, checked against the schema, into the buyer's folder: the same figures,
    // kind, links, lines and order there.
    void przezKsef(qint64 id)
    {
        const QString numer = queryValue(QStringLiteral("SELECT Numer_faktury FROM Faktury WHERE ID_Faktury = %1").arg(id))
                                  .toString();
        SCOPED_TRACE(numer.toStdString());
        const QString plik = m_tmp.filePath(KsefFa3::nazwaPliku(numer));
        KsefFa3::eksportuj(db(), id, plik);
        const QString ksef = QStringLiteral(TALVENA_KSEF_DIR);
        EXPECT_EQ(Procesy::xmllint(plik, ksef + QStringLiteral("/schemat_FA(3)_v1-0E.xsd"), ksef + QStringLiteral("/catalog.xml")),
                  QString());
        const KsefFa3::Import i = KsefFa3::importuj(m_nabywca, plik);
        EXPECT_EQ(i.ostrzezenie, QString());
        EXPECT_EQ(stawki(m_nabywca, i.id), stawki(db(), id));
        EXPECT_EQ(rodzaj(m_nabywca, i.id).join(QLatin1Char('\n')).toStdString(), rodzaj(db(), id).join(QLatin1Char('\n')).toStdString());
    }

    QTemporaryDir m_tmp;
    Database m_nabywca;
};

TEST_F(KorektaZaliczkiTest, AnAdvanceLoweredAndAPriceOfTheFinalInvoiceLoweredFromTheWindows)
{
    const qint64 zal = Zaliczki::wystawZaliczkowa(db(), naglowek(QDate(2026, 10, 15)), zamowienie(),
                                                  Kwota::zGroszy(500000))
                           .id;
    przezKsef(zal);
    // The numbers' year is the year they are given in.
    const QString rok = QString::number(QDate::currentDate().year());

    // "Wystaw korektę" on the advance: a correction of the advance, the order as it stands
    // before and after it, the amount received as it stands.
    ListaFaktur->show();
    ListaFaktur->DBGrid1->setCurrentRecord(0);
    ListaFaktur->WystawKorekte1->trigger();
    ASSERT_TRUE(Faktura->isVisible());
    EXPECT_EQ(Faktura->tryb_pracy, TFaktura::Tryb::Korekta);
    EXPECT_EQ(Faktura->Edit8->text(), QStringLiteral("KOR/001/") + rok);
    EXPECT_TRUE(Faktura->EditZaliczkaPo->isVisibleTo(Faktura->ZakladkaKorekty));
    EXPECT_EQ(Faktura->EditZaliczkaPo->text(), QStringLiteral("5000,00"));
    EXPECT_EQ(Faktura->DBGridPrzed->model()->rowCount(), 2);
    EXPECT_EQ(Faktura->DBGrid1->model()->rowCount(), 2);
    Faktura->EditZaliczkaPo->setText(QStringLiteral("3 000,00"));
    EXPECT_TRUE(plain(Faktura->LabelRoznice->text()).contains(QStringLiteral("Do zwrotu: 2 000,00 zł")))
        << Faktura->LabelRoznice->text().toStdString();
    Faktura->DateTimePicker1->setDate(QDate(2026, 10, 20));
    Faktura->PrzyczynaKorekty->setPlainText(QStringLiteral("Zwrot części zaliczki"));
    Faktura->BitBtn2->click();
    ASSERT_FALSE(Faktura->isVisible()) << dialogs.lastText().toStdString();

    const qint64 korZal = idTypu("KOR_ZAL");
    ASSERT_GT(korZal, 0);
    EXPECT_EQ(stawki(db(), korZal), QStringLiteral("23 -1129,94 -259,89; 8 -564,98 -45,19 = -2000,00"));
    EXPECT_EQ(rodzaj(db(), korZal),
              (QStringList{QStringLiteral("KOR_ZAL|Zwrot części zaliczki|1|5000|17700|-1694,92|-305,08|-2000|dwa tysiące zł "
                                          "zero gr"),
                           QStringLiteral("FV/001/%1|2026-10-15|FV/001/%1").arg(rok),
                           QStringLiteral("zam|Stół dębowy|10|10000|2300|23|1"),
                           QStringLiteral("zam|Projekt wnętrza|100|5000|400|8|1"),
                           QStringLiteral("zam|Stół dębowy|10|10000|2300|23|0"),
                           QStringLiteral("zam|Projekt wnętrza|100|5000|400|8|0")}));
    EXPECT_EQ(stan(), 50) << "an advance's correction moves no stock";
    EXPECT_EQ(queryValue(QStringLiteral("SELECT count(*) FROM Szkice_Faktur")).toInt(), 0);
    // October's tax due: the advance's 649,72 + 112,99 less 259,89 + 45,19.
    EXPECT_EQ(JpkV7m::dokument(db(), JpkV7m::Miesiac{2026, 10}).podatekNalezny, 64972 + 11299 - 25989 - 4519);
    const auto wpisZal = WpisKsiegi::zFaktury(db(), korZal);
    ASSERT_TRUE(wpisZal.has_value());
    EXPECT_TRUE(wpisZal->odmowa.startsWith(QStringLiteral("Korekta faktury zaliczkowej"))) << wpisZal->odmowa.toStdString();
    const QString w = wydruk(korZal, QStringLiteral("korekta_zaliczkowej.pdf"));
    for (const char *tekst : {"FAKTURA KORYGUJĄCA", "Dotyczy faktury nr: FV/001/",
                              "Rodzaj: korekta faktury zaliczkowej", "Przyczyna korekty: Zwrot części zaliczki",
                              "Kwota zaliczki przed korektą: 5 000,00, po korekcie: 3 000,00",
                              "-1 129,94 23% -259,89", "Do zwrotu:", "2 000,00 zł Słownie: dwa tysiące zł zero gr"})
        EXPECT_TRUE(w.contains(QString::fromUtf8(tekst))) << tekst << "\n" << w.toStdString();
    przezKsef(korZal);
    // Saved again (its header), it keeps its figures: it has no lines to compute them from.
    ZapisFaktury::popraw(db(), Korekty::naglowek(db(), korZal), korZal);
    EXPECT_EQ(stawki(db(), korZal), QStringLiteral("23 -1129,94 -259,89; 8 -564,98 -45,19 = -2000,00"));
    // A correction of the correction starts from the advance as corrected.
    const Korekty::Poczatek dalej = Korekty::zacznij(db(), korZal, QDate(2026, 10, 25));
    EXPECT_EQ(dalej.zaliczka, Kwota::zGroszy(300000));
    EXPECT_EQ(dalej.dane.typ, PowiazaniaFaktur::Typ::KOR_ZAL);
    SzkiceFaktur::porzuc(db(), dalej.szkic);

    // The final invoice deducts the advance as corrected.
    const qint64 roz = Zaliczki::wystawRozliczajaca(db(), naglowek(QDate(2026, 12, 5)), zamowienie(), {zal}).id;
    EXPECT_EQ(stawki(db(), roz), QStringLiteral("23 8305,08 1910,17; 8 4152,55 332,20 = 14700,00"));
    EXPECT_EQ(stan(), 40);
    przezKsef(roz);

    // Its correction: the tables at 900,00.
    Faktura->zacznijKorekte(roz);
    EXPECT_FALSE(Faktura->EditZaliczkaPo->isVisibleTo(Faktura->ZakladkaKorekty));
    EXPECT_EQ(Faktura->DBGridPrzed->model()->rowCount(), 2);
    Query q(&db());
    q.setSql(QStringLiteral("UPDATE Faktury_Detale SET Cena_jednostkowa = 900, Wartosc_Netto = 9000, Wartosc_VAT = 2070, "
                            "Wartosc_Brutto = 11070 WHERE ID_Faktury = ? AND Towar = 'Stół dębowy'"));
    q.bind(Faktura->kluczPozycji());
    q.exec();
    Faktura->odswiezPozycje();
    EXPECT_TRUE(plain(Faktura->LabelRoznice->text()).contains(QStringLiteral("Do zwrotu: 1 230,00 zł")))
        << Faktura->LabelRoznice->text().toStdString();
    Faktura->DateTimePicker1->setDate(QDate(2026, 12, 10));
    Faktura->PrzyczynaKorekty->setPlainText(QStringLiteral("Rabat za rysy na blatach"));
    Faktura->TypKorekty->setCurrentIndex(1);
    Faktura->BitBtn2->click();
    ASSERT_FALSE(Faktura->isVisible()) << dialogs.lastText().toStdString();

    const qint64 korRoz = idTypu("KOR_ROZ");
    ASSERT_GT(korRoz, 0);
    EXPECT_EQ(stawki(db(), korRoz), QStringLiteral("23 -1000,00 -230,00; 8 0,00 0,00 = -1230,00"));
    EXPECT_EQ(rodzaj(db(), korRoz),
              (QStringList{QStringLiteral("KOR_ROZ|Rabat za rysy na blatach|2|14700||-1000|-230|-1230|tysiąc dwieście "
                                          "trzydzieści zł zero gr"),
                           QStringLiteral("FV/002/%1|2026-12-05|FV/002/%1").arg(rok),
                           QStringLiteral("FV/001/%1|FV/001/%1").arg(rok),
                           QStringLiteral("po|Stół dębowy|10|9000|2070|23"), QStringLiteral("po|Projekt wnętrza|100|5000|400|8"),
                           QStringLiteral("przed|Stół dębowy|10|10000|2300|23"),
                           QStringLiteral("przed|Projekt wnętrza|100|5000|400|8")}));
    EXPECT_EQ(stan(), 40) << "no quantity changed";
    // A decrease counts in the correction's month; the book takes the net difference.
    const auto wpisRoz = WpisKsiegi::zFaktury(db(), korRoz);
    ASSERT_TRUE(wpisRoz.has_value());
    EXPECT_TRUE(wpisRoz->odmowa.isEmpty()) << wpisRoz->odmowa.toStdString();
    EXPECT_EQ(wpisRoz->wpis.data, QStringLiteral("2026-12-10"));
    EXPECT_EQ(wpisRoz->wpis.kwoty[0], QStringLiteral("-1000,00"));
    EXPECT_EQ(JpkV7m::dokument(db(), JpkV7m::Miesiac{2026, 12}).podatekNalezny, 191017 + 33220 - 23000);
    const QString r = wydruk(korRoz, QStringLiteral("korekta_rozliczajacej.pdf"));
    for (const char *tekst : {"FAKTURA KORYGUJĄCA", "Rodzaj: korekta faktury rozliczającej zaliczki",
                              "Wartość brutto przed korektą: 14 700,00", "Do zwrotu:",
                              "1 230,00 zł Słownie: tysiąc dwieście trzydzieści zł zero gr"})
        EXPECT_TRUE(r.contains(QString::fromUtf8(tekst))) << tekst << "\n" << r.toStdString();
    przezKsef(korRoz);
}

} // namespace
