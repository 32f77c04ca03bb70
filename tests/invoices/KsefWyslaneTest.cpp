// The FA(3) file as sent: an export keeps the exact bytes with the invoice, with the time
// and the SHA-256 of the bytes (checked with sha256sum); every export after a change adds
// to the history; an invoice with a KSeF number or issued offline gives its kept file again; a file that
// cannot be written keeps nothing; the invoice list shows each invoice's KSeF state.
#include "support/ProgramFixture.h"

#include "Database.h"
#include "Errors.h"
#include "KsefWyslane.h"
#include "KsefCertyfikat.h"
#include "Listafakturfrm.h"
#include "DataGrid.h"
#include "OknoGl.h"
#include "Query.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

const char *const kDane =
    "UPDATE Firma SET Nazwa = 'Moja Firma', Kod = '00-950', Miasto = 'Warszawa', "
    "Ulica = 'ul. Prosta 1', NIP = '5260250274', Numer_konta = '61 1090 1014 0000 0712 1981 2874';"
    "INSERT INTO Faktury (Numer_faktury, Data_wystawienia, Data_sprzedazy, Termin_zaplaty, "
    "Sposob_zaplaty, Miejsce_wystawienia, Sprz_Nazwa, Sprz_Miasto, Sprz_Ulica, Sprz_NIP, "
    "Kup_Nazwa, Kup_Miasto, Kup_Ulica, Kup_NIP, Rodzaj_faktury, Zaplacono, Rodzaj_kosztu, "
    "W_ewidencji_VAT, Slowanie) VALUES ('FV/1/2026', '2026-03-02', '2026-03-01', '2026-03-15', "
    "'przelew 14 dni', 'Warszawa', 'Moja Firma', '00-950 Warszawa', 'ul. Prosta 1', '5260250274', "
    "'Kupiec', '30-001 Kraków', 'Długa 5', '', 'FS', 'Nie', 'Sprzedaż towarów i usług', 'Tak', '');"
    "INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, Cena_jednostkowa, Ilosc, "
    "Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT) SELECT ID_Faktury, 'Usługa', 'szt.', 100, 1, "
    "100, 23, 123, 23 FROM Faktury WHERE Numer_faktury = 'FV/1/2026';"
    // The buyer is a private person: no tax number.
    "UPDATE Faktury SET Nabywca_bez_ID = 1;";

QByteArray czytaj(const QString &sciezka)
{
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The hash by a program of its own.
QString sha256sum(const QString &sciezka)
{
    QProcess p;
    p.start(QStringLiteral("sha256sum"), {sciezka});
    p.waitForFinished(30000);
    return QString::fromLatin1(p.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0);
}

class KsefWyslaneTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_TRUE(m_tmp.isValid());
        execOnDatabase(QString::fromUtf8(kDane));
        start();
        autoRun();
        ListaFaktur->show();
        ListaFaktur->Button4->click();
        ASSERT_EQ(ListaFaktur->ADOQuery1.recordCount(), 1);
        ListaFaktur->DBGrid1->setCurrentRecord(0);
        m_id = ListaFaktur->ADOQuery1.value(0, QStringLiteral("ID_Faktury")).toLongLong();
    }
    Database &db() { return AOknoGl->ADOConnection1; }
    QString stanNaLiscie()
    {
        ListaFaktur->Button4->click();
        ListaFaktur->DBGrid1->setCurrentRecord(0);
        return ListaFaktur->ADOQuery1.value(0, QStringLiteral("Stan_KSeF")).toString();
    }
    QString eksportuj(const QString &nazwa)
    {
        const QString sciezka = m_tmp.filePath(nazwa);
        dialogs.queueFile(sciezka);
        ListaFaktur->EksportKsef1->trigger();
        dialogs.lastText();
        return sciezka;
    }
    int ilePlikow()
    {
        Query q(&db());
        q.setSql(QStringLiteral("SELECT count(*) FROM Pliki_KSeF"));
        q.open();
        return q.value(0, 0).toInt();
    }

    QTemporaryDir m_tmp;
    qint64 m_id = 0;
};

TEST_F(KsefWyslaneTest, TheExportKeepsTheExactBytesAndTheListShowsTheState)
{
    EXPECT_EQ(stanNaLiscie(), QStringLiteral("niewyeksportowana"));

    const QString pierwszy = eksportuj(QStringLiteral("a.xml"));
    const auto h1 = KsefWyslane::historia(db(), m_id);
    ASSERT_EQ(h1.size(), 1);
    EXPECT_EQ(h1.at(0).bajty, czytaj(pierwszy));
    EXPECT_EQ(h1.at(0).sha256, sha256sum(pierwszy));
    EXPECT_LE(qAbs(h1.at(0).wyeksportowano.secsTo(QDateTime::currentDateTimeUtc())), 120);
    EXPECT_EQ(stanNaLiscie(), QStringLiteral("wyeksportowana, bez numeru KSeF"));

    // A change, a new export: the history keeps both files.
    execOnDatabase(QStringLiteral("UPDATE Faktury SET Kup_Nazwa = 'Kupiec Nowy'"));
    const QString drugi = eksportuj(QStringLiteral("b.xml"));
    const auto h2 = KsefWyslane::historia(db(), m_id);
    ASSERT_EQ(h2.size(), 2);
    EXPECT_EQ(h2.at(0).bajty, h1.at(0).bajty);
    EXPECT_EQ(h2.at(1).bajty, czytaj(drugi));
    EXPECT_TRUE(czytaj(drugi).contains("Kupiec Nowy"));
    EXPECT_EQ(h2.at(1).sha256, sha256sum(drugi));

    // Issued offline, and back.
    ListaFaktur->OfflineKsef1->trigger();
    EXPECT_EQ(stanNaLiscie(), QStringLiteral("offline"));
    EXPECT_TRUE(KsefWyslane::ostatni(db(), m_id)->offline);
    // Handed to the buyer offline: a change does not make another file.
    execOnDatabase(QStringLiteral("UPDATE Faktury SET Kup_Nazwa = 'Po wydaniu'"));
    EXPECT_EQ(czytaj(eksportuj(QStringLiteral("offline.xml"))), czytaj(drugi));
    EXPECT_EQ(ilePlikow(), 2);
    ListaFaktur->OfflineKsef1->trigger();
    EXPECT_EQ(stanNaLiscie(), QStringLiteral("wyeksportowana, bez numeru KSeF"));
    ListaFaktur->OfflineKsef1->trigger();

    // With its KSeF number the invoice gives the file sent, byte for byte, and no new one.
    execOnDatabase(QStringLiteral("UPDATE Faktury SET Kup_Nazwa = 'Ktoś Inny', "
                                  "Numer_KSeF = '5260250274-20260302-0A1B2C3D4E5F-00'"));
    EXPECT_EQ(stanNaLiscie(), QStringLiteral("z numerem KSeF"));
    const QString trzeci = eksportuj(QStringLiteral("c.xml"));
    EXPECT_EQ(czytaj(trzeci), czytaj(drugi));
    EXPECT_EQ(ilePlikow(), 2);
}

TEST_F(KsefWyslaneTest, AFileNotWrittenIsNotKeptAndADeletedInvoiceTakesItsFiles)
{
    dialogs.queueFile(m_tmp.filePath(QStringLiteral("brak/a.xml")));
    ListaFaktur->EksportKsef1->trigger();
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Nie zapisano faktury numer FV/1/2026")))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(ilePlikow(), 0);
    EXPECT_EQ(stanNaLiscie(), QStringLiteral("niewyeksportowana"));
    // Offline needs an exported file.
    try {
        KsefWyslane::oznaczOffline(db(), m_id, true);
        ADD_FAILURE() << "marked without a file";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nie została jeszcze wyeksportowana")));
    }

    eksportuj(QStringLiteral("a.xml"));
    EXPECT_EQ(ilePlikow(), 1);
    execOnDatabase(QStringLiteral("DELETE FROM Faktury"));
    EXPECT_EQ(ilePlikow(), 0);
}

TEST(KsefSkrot, Base64UrlWithoutPadding)
{
    // SHA-256 of "abc" (FIPS 180-2 example): ba7816bf...15ad, in Base64URL.
    EXPECT_EQ(KsefWyslane::sha256Base64Url("abc"), QStringLiteral("ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0"));
    EXPECT_EQ(KsefWyslane::sha256Hex("abc"),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

// With an offline certificate chosen, marking asks its password each time (it is kept
// nowhere); cancelling marks nothing, a password the certificate refuses marks nothing.
TEST_F(KsefWyslaneTest, MarkingOfflineAsksTheCertificatesPasswordEachTime)
{
    eksportuj(QStringLiteral("a.xml"));
    AOknoGl->konfiguracja.set(KsefCertyfikat::kKluczPliku, m_tmp.filePath(QStringLiteral("brak.pem")));
    ASSERT_TRUE(AOknoGl->konfiguracja.flush());
    dialogs.clearShown();
    dialogs.queuePassword(std::nullopt);
    ListaFaktur->OfflineKsef1->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().constFirst().kind, ScriptedDialogs::Kind::Password);
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("Hasło nie jest nigdzie zapisywane.")));
    EXPECT_EQ(stanNaLiscie(), QStringLiteral("wyeksportowana, bez numeru KSeF"));

    dialogs.queuePassword(QStringLiteral("cokolwiek"));
    ListaFaktur->OfflineKsef1->trigger();
    EXPECT_EQ(dialogs.shown().constLast().kind, ScriptedDialogs::Kind::Error);
    dialogs.lastText();
    EXPECT_EQ(stanNaLiscie(), QStringLiteral("wyeksportowana, bez numeru KSeF"));
    QFile konfiguracja(dataFolder() + QStringLiteral("konfiguracja.dat"));
    ASSERT_TRUE(konfiguracja.open(QIODevice::ReadOnly));
    EXPECT_FALSE(konfiguracja.readAll().contains("cokolwiek"));
}

} // namespace
