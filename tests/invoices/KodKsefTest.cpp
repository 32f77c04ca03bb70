// KOD I on the printed invoice: the QR code read back from the rendered PDF page with
// zbarimg is the verification link of exactly the kept file (its SHA-256 taken by
// sha256sum), with "OFFLINE" under it while the invoice has no KSeF number and the number
// once it has; the test system's host is a setting; an invoice never exported has no code.
// The report engine's picture element is tested with a QR code of its own and a file.
#include "support/PdfText.h"
#include "support/Procesy.h"
#include "support/ProgramFixture.h"

#include "Database.h"
#include "Errors.h"
#include "OknoGl.h"
#include "Ustawieniafrm.h"
#include "KsefWyslane.h"
#include "ObrazyRaportu.h"
#include "Query.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Seed shared by every test: one invoice FV/1/2026 issued 2026-03-02 with a single line of 100 net
// and 23 tax. The company's NIP is stored without dashes, and link() below uses that NIP and that
// issue date.
const char *const kDane =
    "UPDATE Firma SET Nazwa = 'Moja Firma', Kod = '00-950', Miasto = 'Warszawa', "
    "Ulica = 'ul. Prosta 1', NIP = '5260250274', Numer_konta = '61 1090 1014 0000 0712 1981 2874';"
    "INSERT INTO Faktury (Numer_faktury, Data_wystawienia, Data_sprzedazy, Termin_zaplaty, "
    "Sposob_zaplaty, Miejsce_wystawienia, Sprz_Nazwa, Sprz_Miasto, Sprz_Ulica, Sprz_NIP, "
    "Kup_Nazwa, Kup_Miasto, Kup_Ulica, Kup_NIP, Rodzaj_faktury, Zaplacono, Rodzaj_kosztu, "
    "W_ewidencji_VAT, Slowanie) VALUES ('FV/1/2026', '2026-03-02', '2026-03-01', '2026-03-15', "
    "'przelew 14 dni', 'Warszawa', 'Moja Firma', '00-950 Warszawa', 'ul. Prosta 1', '526-025-02-74', "
    "'Kupiec', '30-001 Kraków', 'Długa 5', '', 'FS', 'Nie', 'Sprzedaż towarów i usług', 'Tak', '');"
    "INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, Cena_jednostkowa, Ilosc, "
    "Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT) SELECT ID_Faktury, 'Usługa', 'szt.', 100, 1, "
    "100, 23, 123, 23 FROM Faktury WHERE Numer_faktury = 'FV/1/2026';"
    // The buyer is a private person: no tax number.
    "UPDATE Faktury SET Nabywca_bez_ID = 1;";

// What zbarimg reads from the first page of the PDF, rendered at 300 dpi; empty when
// there is no code.
QString kodyZPdf(const QString &pdf, const QString &folder)
{
    // pdftoppm gets a prefix without an extension, and with -singlefile it writes prefix.png,
    // which is why zbarimg reads png + ".png". Each call overwrites the same file in the folder.
    const QString png = QDir(folder).filePath(QStringLiteral("strona"));
    QProcess r;
    r.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"),
                                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, png});
    // Failures use EXPECT, because ASSERT can only return from a void function. Whatever zbarimg
    // printed is still returned.
    EXPECT_TRUE(r.waitForFinished(60000));
    EXPECT_EQ(r.exitCode(), 0) << r.readAllStandardError().toStdString();
    QProcess z;
    // --raw prints only each decoded text, one line per symbol, and -q drops the summary. A page
    // with two codes therefore gives two lines, which the offline test splits on.
    z.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png + QStringLiteral(".png")});
    EXPECT_TRUE(z.waitForFinished(60000)) << "zbarimg (zbar-tools) is needed";
    EXPECT_NE(z.error(), QProcess::FailedToStart) << "zbarimg (zbar-tools) is needed";
    return QString::fromUtf8(z.readAllStandardOutput()).trimmed();
}

// The same zbarimg read as kodyZPdf, but on a PNG that already exists, such as the images
// ObrazyRaportu makes.
QString zbarimg(const QString &png)
{
    QProcess z;
    z.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    EXPECT_TRUE(z.waitForFinished(60000));
    return QString::fromUtf8(z.readAllStandardOutput()).trimmed();
}

// The link built by hand from the file: sha256sum's hex as Base64URL without padding.
QString link(const QString &host, const QString &plik)
{
    QProcess p;
    p.start(QStringLiteral("sha256sum"), {plik});
    p.waitForFinished(30000);
    // sha256sum prints the 64-character hex digest and then the file name; left(64) keeps only the
    // digest.
    const QByteArray hex = p.readAllStandardOutput().left(64);
    // The 32-byte digest gives 44 Base64 characters ending in one '='. The next line makes them
    // URL-safe and drops the padding, leaving 43.
    QString b64 = QString::fromLatin1(QByteArray::fromHex(hex).toBase64());
    b64.replace(QLatin1Char('+'), QLatin1Char('-')).replace(QLatin1Char('/'), QLatin1Char('_')).remove(QLatin1Char('='));
    // NIP and date are fixed to kDane's: issue date 2026-03-02 written day-month-year as
    // 02-03-2026.
    return QStringLiteral("https://%1/invoice/5260250274/02-03-2026/%2").arg(host, b64);
}

// Runs the program as a separate process on the fixture's data folder. The seed is written in
// SetUp without start(), so only the test that needs the windows starts them.
class KodKsefTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_TRUE(m_tmp.isValid());
        execOnDatabase(QString::fromUtf8(kDane));
    }
    Procesy::Wynik talvena(const QStringList &a)
    {
        // Every run gets --dane with the fixture's folder, so the child process sees the same
        // database and konfiguracja.dat the test edits.
        return Procesy::talvena(QStringList{QStringLiteral("--dane"), dataFolder()} + a);
    }
    QString pdf(const QString &nazwa)
    {
        const QString plik = m_tmp.filePath(nazwa);
        // Prints invoice FV/1/2026 to the given path. A nonzero exit code fails the test, but the
        // path is still returned.
        const Procesy::Wynik w = talvena({QStringLiteral("--pdf-faktura"), QStringLiteral("FV/1/2026"), plik});
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        return plik;
    }
    QTemporaryDir m_tmp;
};

TEST_F(KodKsefTest, ThePrintoutCarriesTheLinkOfTheKeptFile)
{
    // Never exported: no code.
    EXPECT_EQ(kodyZPdf(pdf(QStringLiteral("przed.pdf")), m_tmp.path()), QString());

    // The code appears only after an FA(3) export, and its link is built from this exact file's
    // hash, so it must be the file kept at export.
    const QString xml = m_tmp.filePath(QStringLiteral("FV_1_2026.xml"));
    Procesy::Wynik w = talvena({QStringLiteral("--eksport-fa3"), QStringLiteral("FV/1/2026"), xml});
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
    QString plik = pdf(QStringLiteral("offline.pdf"));
    // qr.ksef.mf.gov.pl is the host used while the configuration names none.
    EXPECT_EQ(kodyZPdf(plik, m_tmp.path()), link(QStringLiteral("qr.ksef.mf.gov.pl"), xml));
    EXPECT_TRUE(pdfText(plik).contains(QStringLiteral("OFFLINE")));

    // With its KSeF number: the same file, the number under the code.
    execOnDatabase(QStringLiteral("UPDATE Faktury SET Numer_KSeF = '5260250274-20260302-0A1B2C3D4E5F-00'"));
    plik = pdf(QStringLiteral("numer.pdf"));
    // Setting the KSeF number changes the text under the code but not the link, which still hashes
    // the same exported file.
    EXPECT_EQ(kodyZPdf(plik, m_tmp.path()), link(QStringLiteral("qr.ksef.mf.gov.pl"), xml));
    const QString tekst = pdfText(plik);
    EXPECT_TRUE(tekst.contains(QStringLiteral("5260250274-20260302-0A1B2C3D4E5F-00"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("OFFLINE")));

    // The test system's host, as set for a user trying it: the next file exported (after a
    // change, without a KSeF number yet) carries it.
    QFile konfiguracja(dataFolder() + QStringLiteral("konfiguracja.dat"));
    ASSERT_TRUE(konfiguracja.open(QIODevice::Append));
    // Written with line breaks on both sides, so the setting stands on its own line whatever the
    // file ended with.
    konfiguracja.write("\r\nKSeF_host_kodow_QR=qr-test.ksef.mf.gov.pl\r\n");
    konfiguracja.close();
    // The buyer's name changes so the next export is a different file with a different hash. The
    // expected link must then hash testowy.xml, not the first file.
    execOnDatabase(QStringLiteral("UPDATE Faktury SET Numer_KSeF = NULL, Kup_Nazwa = 'Kupiec Drugi'"));
    const QString testowy = m_tmp.filePath(QStringLiteral("testowy.xml"));
    w = talvena({QStringLiteral("--eksport-fa3"), QStringLiteral("FV/1/2026"), testowy});
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_EQ(kodyZPdf(pdf(QStringLiteral("test.pdf")), m_tmp.path()), link(QStringLiteral("qr-test.ksef.mf.gov.pl"), testowy));
}

TEST_F(KodKsefTest, AnInvoiceIssuedOfflineCarriesTheCertificateCodeToo)
{
    const QString xml = m_tmp.filePath(QStringLiteral("FV_1_2026.xml"));
    Procesy::Wynik w = talvena({QStringLiteral("--eksport-fa3"), QStringLiteral("FV/1/2026"), xml});
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
    qint64 id = 0;
    {
        // Offline without a certificate: the mark, no KOD II.
        Database baza;
        // A Database opened directly on the data folder's file, beside the program's own
        // processes.
        baza.open(dataFolder() + QStringLiteral("BazaTLQZ.mdb"));
        Query q(&baza);
        q.setSql(QStringLiteral("SELECT ID_Faktury FROM Faktury WHERE Numer_faktury = 'FV/1/2026'"));
        q.open();
        id = q.value(0, 0).toLongLong();
        EXPECT_FALSE(KsefWyslane::oznaczOffline(baza, id, true));
    }
    QString plik = pdf(QStringLiteral("bez.pdf"));
    EXPECT_EQ(kodyZPdf(plik, m_tmp.path()), link(QStringLiteral("qr.ksef.mf.gov.pl"), xml));
    EXPECT_FALSE(pdfText(plik).contains(QStringLiteral("CERTYFIKAT")));

    // A certificate of the company's NIP, made here, named in the configuration.
    QProcess o;
    // openssl writes k.pem and c.pem relative to its working directory, the temporary folder.
    o.setWorkingDirectory(m_tmp.path());
    // A self-signed P-256 certificate whose subject names the company's NIP. Its key is encrypted
    // with a passphrase that oznaczOffline must later be given.
    o.start(QStringLiteral("openssl"), {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                        QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-keyout"),
                                        QStringLiteral("k.pem"), QStringLiteral("-out"), QStringLiteral("c.pem"),
                                        QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"),
                                        QStringLiteral("/CN=Moja Firma/serialNumber=VATPL-5260250274"),
                                        QStringLiteral("-passout"), QStringLiteral("pass:tajne")});
    ASSERT_TRUE(o.waitForFinished(60000));
    ASSERT_EQ(o.exitCode(), 0);
    // Key and certificate are joined into one PEM file, key first, and the configuration names
    // that file.
    QFile cert(m_tmp.filePath(QStringLiteral("offline.pem")));
    ASSERT_TRUE(cert.open(QIODevice::WriteOnly));
    for (const char *n : {"k.pem", "c.pem"}) {
        QFile f(m_tmp.filePath(QLatin1String(n)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        cert.write(f.readAll());
    }
    cert.close();
    QFile konfiguracja(dataFolder() + QStringLiteral("konfiguracja.dat"));
    ASSERT_TRUE(konfiguracja.open(QIODevice::Append));
    konfiguracja.write(QStringLiteral("\r\nKSeF_certyfikat_offline=%1\r\n").arg(cert.fileName()).toUtf8());
    konfiguracja.close();
    QString kodII;
    {
        Database baza;
        baza.open(dataFolder() + QStringLiteral("BazaTLQZ.mdb"));
        // The password is the user's, given each time: a wrong one is refused.
        EXPECT_TRUE(KsefWyslane::certyfikatWybrany(baza));
        // A wrong passphrase throws Error; the right one returns true and stores the KOD II link
        // in Pliki_KSeF.
        EXPECT_THROW(KsefWyslane::oznaczOffline(baza, id, true, QStringLiteral("zle")), Error);
        EXPECT_TRUE(KsefWyslane::oznaczOffline(baza, id, true, QStringLiteral("tajne")));
        Query q(&baza);
        q.setSql(QStringLiteral("SELECT Link_KoduII FROM Pliki_KSeF"));
        q.open();
        // The first row's link; only this invoice has been marked.
        kodII = q.value(0, 0).toString();
    }
    // Only the prefix is checked, since the rest depends on the certificate made above.
    EXPECT_TRUE(kodII.startsWith(QStringLiteral("https://qr.ksef.mf.gov.pl/certificate/Nip/5260250274/5260250274/")))
        << kodII.toStdString();
    plik = pdf(QStringLiteral("offline.pdf"));
    EXPECT_EQ(kodyZPdf(plik, m_tmp.path()).split(QLatin1Char('\n')).size(), 2);
    EXPECT_TRUE(kodyZPdf(plik, m_tmp.path()).contains(kodII));
    EXPECT_TRUE(kodyZPdf(plik, m_tmp.path()).contains(link(QStringLiteral("qr.ksef.mf.gov.pl"), xml)));
    EXPECT_TRUE(pdfText(plik).contains(QStringLiteral("CERTYFIKAT")));
}

TEST_F(KodKsefTest, TheSettingsWindowWritesTheHostAndTheCertificateToTheConfigurationOnly)
{
    // A password an earlier version wrote in clear is taken out of the file.
    {
        // Written before start(), so the program finds the line when it reads the configuration at
        // startup.
        QFile stary(dataFolder() + QStringLiteral("konfiguracja.dat"));
        ASSERT_TRUE(stary.open(QIODevice::Append));
        stary.write("\r\nKSeF_haslo_certyfikatu=tajne-haslo-7\r\n");
    }
    start();
    Ustawienia->show();
    // Ticking the test system is what writes the qr-test host checked in the file below.
    Ustawienia->KsefTestowy->setChecked(true);
    // The queued path answers the file dialog that KsefWybierz opens; the file itself is never
    // read here.
    dialogs.queueFile(QStringLiteral("/certyfikaty/offline.p12"));
    Ustawienia->KsefWybierz->click();
    // Writes the configuration to disk before the test reads it as raw bytes.
    ASSERT_TRUE(AOknoGl->konfiguracja.flush());
    QFile f(dataFolder() + QStringLiteral("konfiguracja.dat"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray tekst = f.readAll();
    for (const char *linia : {"KSeF_host_kodow_QR=qr-test.ksef.mf.gov.pl", "KSeF_certyfikat_offline=/certyfikaty/offline.p12"})
        EXPECT_TRUE(tekst.contains(linia)) << linia << "\n" << tekst.constData();
    EXPECT_FALSE(tekst.contains("tajne-haslo-7")) << tekst.constData();
    // The database file is searched byte by byte, so the password has not been moved there either.
    QFile baza(dataFolder() + QStringLiteral("BazaTLQZ.mdb"));
    ASSERT_TRUE(baza.open(QIODevice::ReadOnly));
    EXPECT_FALSE(baza.readAll().contains("tajne-haslo-7"));

    // Shown again as written; removed together.
    Ustawienia->hide();
    // Hiding and showing the window makes it read the fields back from the configuration.
    Ustawienia->show();
    EXPECT_TRUE(Ustawienia->KsefTestowy->isChecked());
    EXPECT_EQ(Ustawienia->KsefPlikCertyfikatu->text(), QStringLiteral("/certyfikaty/offline.p12"));
    // KsefUsun removes the certificate path, and the field is empty once the window is shown
    // again.
    Ustawienia->KsefUsun->click();
    ASSERT_TRUE(AOknoGl->konfiguracja.flush());
    Ustawienia->hide();
    Ustawienia->show();
    EXPECT_EQ(Ustawienia->KsefPlikCertyfikatu->text(), QString());
}

// A plain test with no fixture and no program running.
TEST(ObrazyRaportu, AQrCodeReadsBackAsItsText)
{
    QTemporaryDir tmp;
    const struct
    {
        QString tekst;
    } przypadki[] = {{QStringLiteral("https://qr.ksef.mf.gov.pl/invoice/5260250274/02-03-2026/abc_-")},
                     {QStringLiteral("Zażółć gęślą jaźń")}};
    for (const auto &p : przypadki) {
        // Each case overwrites the same PNG.
        const QString png = tmp.filePath(QStringLiteral("kod.png"));
        ASSERT_TRUE(ObrazyRaportu::kodQr(p.tekst).save(png));
        EXPECT_EQ(zbarimg(png), p.tekst);
    }
    // Empty text gives a null image, and so does a file that does not exist.
    EXPECT_TRUE(ObrazyRaportu::kodQr(QString()).isNull());
    EXPECT_TRUE(ObrazyRaportu::zPliku(tmp.filePath(QStringLiteral("brak.png"))).isNull());
}

} // namespace
