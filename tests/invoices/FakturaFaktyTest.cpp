// The invoice editor's FA(3) facts: a typed KSeF number is checked whole (its check
// characters and the seller's NIP) with a Polish message; split payment is suggested and
// required on a sales invoice above 15 000 zł gross with a line of annex 15; the facts of the
// tab are kept and shown again.
#include "support/ProgramFixture.h"

#include "Fakturafrm.h"
#include "FaktyFa3.h"
#include "Listafakturfrm.h"
#include "OknoGl.h"
#include "Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

class FakturaFaktyTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        start([this] {
            execOnDatabase(QStringLiteral("UPDATE Firma SET Nazwa = 'Moja Firma', Kod = '00-950', Miasto = 'Warszawa', "
                                          "Ulica = 'Prosta 1', NIP = '526-025-02-74', Numer_konta = '12 3456', "
                                          "Nazwa_banku = 'Bank', Metoda_kasowa = 1"));
        });
        autoRun();
    }
    QVariant value(const QString &sql)
    {
        Query q(&AOknoGl->ADOConnection1);
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? QVariant() : q.value(0, 0);
    }
    // A line of the invoice being edited, as the goods picker writes it, with the goods'
    // annex-15 marker.
    void linia(double netto, bool zalacznik15)
    {
        Query q(&AOknoGl->ADOConnection1);
        q.setSql(QStringLiteral("INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, Cena_jednostkowa, Ilosc, "
                                "Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT, Zalacznik_15) "
                                "VALUES (?, 'Telefon', 'szt.', ?, 1, ?, ?, ?, 23, ?)"));
        q.bind(Faktura->kluczPozycji()).bind(netto).bind(netto).bind(netto * 0.23).bind(netto * 1.23).bind(int(zalacznik15));
        q.exec();
        Faktura->odswiezPozycje();
    }
    void nowa()
    {
        ListaFaktur->nowaFakturaSprzedazy();
        Faktura->wpiszKupujacego({QStringLiteral("Odbiorca"), QStringLiteral("30-001 Kraków"), QStringLiteral("Długa 5"),
                                  QStringLiteral("677-000-11-22")});
    }
    int faktur() { return value(QStringLiteral("SELECT count(*) FROM Faktury WHERE ID_Faktury > 0")).toInt(); }
};

TEST_F(FakturaFaktyTest, ATypedKsefNumberIsCheckedWhole)
{
    // Check characters worked apart from the program (CRC-8, polynomial 0x07): the number of
    // 5260250274-20260115-0A1B2C3D4E5F is 64, of 5265877635-20250826-0100001AF629 AF.
    const struct
    {
        const char *nazwa;
        QString numer, komunikat;
    } przypadki[] = {
        {"zła suma kontrolna", QStringLiteral("5260250274-20260115-0A1B2C3D4E5F-65"),
         QStringLiteral("suma kontrolna (dwa ostatnie znaki) to „65”, a z pozostałych znaków wynika „64”")},
        {"numer innego sprzedawcy", QStringLiteral("5265877635-20250826-0100001AF629-AF"),
         QStringLiteral("zaczyna się od NIP 5265877635, a sprzedawcą na fakturze jest NIP 5260250274")},
        {"dobry", QStringLiteral("5260250274-20260115-0A1B2C3D4E5F-64"), QString()},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        nowa();
        linia(100, false);
        Faktura->Edit10->setText(p.numer);
        dialogs.clearShown();
        const int przed = faktur();
        Faktura->BitBtn2->click();
        if (p.komunikat.isEmpty()) {
            EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
            EXPECT_EQ(faktur(), przed + 1);
            continue;
        }
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Nie można zapisać Faktury!!!")));
        EXPECT_TRUE(dialogs.lastText().contains(p.komunikat)) << dialogs.lastText().toStdString();
        EXPECT_EQ(faktur(), przed);
        Faktura->BitBtn3->click();
    }
}

// 12 195,13 net at 23 % is 15 000,01 gross: above the threshold; 12 195,12 gives 15 000,00,
// which is not above it.
TEST_F(FakturaFaktyTest, SplitPaymentIsSuggestedAndRequiredAboveFifteenThousandWithAnnex15)
{
    nowa();
    linia(12195.12, true);
    Faktura->BitBtn2->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT MPP FROM Faktury")).toInt(), 0);

    nowa();
    linia(12195.13, true);
    EXPECT_FALSE(Faktura->MPP->isChecked());
    dialogs.clearShown();
    Faktura->BitBtn2->click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.lastText(), FaktyFa3::komunikatMpp(Kwota::zGroszy(1500001)));
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("15\u00a0000,01 zł brutto"))) << dialogs.lastText().toStdString();
    EXPECT_TRUE(Faktura->MPP->isChecked());
    EXPECT_EQ(faktur(), 1);
    dialogs.clearShown();
    Faktura->BitBtn2->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(faktur(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT MPP FROM Faktury ORDER BY ID_Faktury DESC")).toInt(), 1);

    // Without an annex-15 line nothing is required.
    nowa();
    linia(20000, false);
    dialogs.clearShown();
    Faktura->BitBtn2->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(faktur(), 3);
}

TEST_F(FakturaFaktyTest, TheFactsOfTheTabAreKeptAndShownAgain)
{
    nowa();
    // A new sales invoice takes the company's cash accounting.
    EXPECT_TRUE(Faktura->MetodaKasowa->isChecked());
    linia(100, false);
    Faktura->ComboBox2->setCurrentText(QStringLiteral("Tak"));
    Faktura->DataZaplaty->setDate(QDate(2026, 3, 4));
    Faktura->FormaPlatnosci->setCurrentText(QStringLiteral("2 karta"));
    Faktura->Okres->setChecked(true);
    Faktura->OkresOd->setDate(QDate(2026, 2, 1));
    Faktura->OkresDo->setDate(QDate(2026, 2, 28));
    Faktura->NabywcaBezId->setChecked(true);
    Faktura->BitBtn2->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    const qint64 id = value(QStringLiteral("SELECT max(ID_Faktury) FROM Faktury")).toLongLong();
    const FaktyFa3::Naglowek f = FaktyFa3::odczytaj(AOknoGl->ADOConnection1, id);
    EXPECT_EQ(f.data_zaplaty, QDate(2026, 3, 4));
    EXPECT_EQ(f.forma_platnosci, 2);
    EXPECT_TRUE(f.metoda_kasowa);
    EXPECT_TRUE(f.nabywca_bez_id);
    EXPECT_EQ(f.okres_od, QDate(2026, 2, 1));
    EXPECT_EQ(f.okres_do, QDate(2026, 2, 28));

    // Opened again, the tab shows them; a period ending before it starts is refused.
    Query n(&AOknoGl->ADOConnection1);
    n.setSql(QStringLiteral("SELECT * FROM Faktury WHERE ID_Faktury = ?"));
    n.bind(id);
    n.open();
    Faktura->otworz(n);
    EXPECT_EQ(Faktura->DataZaplaty->date(), QDate(2026, 3, 4));
    EXPECT_EQ(Faktura->FormaPlatnosci->currentText(), QStringLiteral("2 karta"));
    EXPECT_TRUE(Faktura->Okres->isChecked());
    EXPECT_TRUE(Faktura->NabywcaBezId->isChecked());
    Faktura->OkresDo->setDate(QDate(2026, 1, 31));
    dialogs.clearShown();
    Faktura->BitBtn2->click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("Okres rozliczeniowy kończy się przed swoim początkiem!")));
}

} // namespace
