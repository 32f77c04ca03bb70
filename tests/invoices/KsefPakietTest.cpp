// Received FA(3) invoices in bulk: a folder of the shared sample files with one duplicate,
// one broken file and a file that is no XML, on the command line and as a ZIP file in the
// invoice list; every XML file has its line (imported, skipped or refused, with the
// reason), the invoices imported are those in the database, and a second run skips them.
#include "support/Procesy.h"
#include "support/ProgramFixture.h"

#include "Database.h"
#include "Listafakturfrm.h"
#include "OknoGl.h"
#include "Query.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {


// A file of the folder, its expected outcome (read from the file by hand: the plain VAT
// invoices in PLN to the company import, and so does the correction, KOR; an invoice in euro
// to a German buyer is not a purchase of the company) and a part of the reason.
struct Przypadek
{
    const char *plik;
    const char *wynik;
    const char *powod; // a part of the reason
};

class KsefPakietTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_TRUE(m_tmp.isValid());
        execOnDatabase(QStringLiteral("UPDATE Firma SET NIP = '1111111111'"));
        m_folder = m_tmp.filePath(QStringLiteral("pobrane"));
        ASSERT_TRUE(QDir().mkpath(m_folder));
        for (const char *n : {"KSEF_01_VAT_STANDARD.xml", "KSEF_02_KOR.xml", "b-invoice-standard.xml",
                              "b-invoice-foreign-currency.xml"})
            ASSERT_TRUE(QFile::copy(QDir(shared()).filePath(QLatin1String(n)), QDir(m_folder).filePath(QLatin1String(n))))
                << n;
        // The same invoice downloaded twice, a file cut short, and something else.
        ASSERT_TRUE(QFile::copy(QDir(shared()).filePath(QStringLiteral("KSEF_01_VAT_STANDARD.xml")),
                                QDir(m_folder).filePath(QStringLiteral("kopia.xml"))));
        zapisz(QStringLiteral("zepsuty.xml"), "<?xml version=\"1.0\"?><Faktura><Naglowek>");
        zapisz(QStringLiteral("notatki.txt"), "nie faktura");
    }
    static QString shared() { return QStringLiteral(TALVENA_TESTS_DIR "/invoices/przyklady_fa3"); }
    void zapisz(const QString &nazwa, const QByteArray &b)
    {
        QFile f(QDir(m_folder).filePath(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    int ileZakupow(Database &baza)
    {
        Query q(&baza);
        q.setSql(QStringLiteral("SELECT count(*) FROM Faktury WHERE Rodzaj_faktury <> 'FS' AND ID_Faktury > 0"));
        q.open();
        return q.value(0, 0).toInt();
    }

    QTemporaryDir m_tmp;
    QString m_folder;
};

// The lines of the table the command line prints: file → (outcome, reason).
QMap<QString, std::pair<QString, QString>> linie(const QString &wyjscie)
{
    QMap<QString, std::pair<QString, QString>> m;
    for (const QString &l : wyjscie.split(QLatin1Char('\n'))) {
        const QStringList k = l.split(QLatin1Char('\t'));
        if (k.size() == 3)
            m.insert(k.at(0), {k.at(1), k.at(2)});
    }
    return m;
}

TEST_F(KsefPakietTest, AFolderOnTheCommandLineGivesATableAndRefusalsSetTheExitCode)
{
    Procesy::Wynik w = Procesy::talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--import-fa3"), m_folder});
    EXPECT_EQ(w.kod, 1) << w.bledy.toStdString();
    const auto t = linie(w.wyjscie);
    const Przypadek oczekiwane[] = {
        {"KSEF_01_VAT_STANDARD.xml", "zaimportowano", "FV/2025/12/0001 od TECH-SOLUTIONS sp. z o.o., wartość brutto 5"},
        {"KSEF_02_KOR.xml", "zaimportowano", "FK/2025/12/0001 od TECH-SOLUTIONS sp. z o.o."},
        {"b-invoice-standard.xml", "zaimportowano", "INVOICE-001 od Testowa Firma Sp. z o.o."},
        {"b-invoice-foreign-currency.xml", "odrzucono", "German Client GmbH) nie ma numeru NIP"},
        {"kopia.xml", "pominięto", "FV/2025/12/0001 od sprzedawcy o NIP 9999999999 jest już w bazie"},
        {"zepsuty.xml", "odrzucono", "Plik nie jest poprawnym dokumentem XML"},
    };
    EXPECT_EQ(t.size(), 1 + int(std::size(oczekiwane))) << w.wyjscie.toStdString(); // with the headings
    EXPECT_EQ(t.value(QStringLiteral("Plik")).first, QStringLiteral("Wynik"));
    EXPECT_FALSE(t.contains(QStringLiteral("notatki.txt")));
    for (const Przypadek &p : oczekiwane) {
        const auto [wynik, powod] = t.value(QLatin1String(p.plik));
        EXPECT_EQ(wynik, QString::fromUtf8(p.wynik)) << p.plik << ": " << powod.toStdString();
        EXPECT_TRUE(powod.contains(QString::fromUtf8(p.powod))) << p.plik << ": " << powod.toStdString();
        EXPECT_FALSE(powod.isEmpty()) << p.plik;
    }
    EXPECT_TRUE(w.bledy.contains(QStringLiteral("zaimportowano: 3, pominięto (już w bazie): 1, odrzucono: 2")))
        << w.bledy.toStdString();
    {
        Database baza;
        baza.open(dataFolder() + QStringLiteral("BazaTLQZ.mdb"));
        EXPECT_EQ(ileZakupow(baza), 3);
    }

    // Without the refused files and the correction the rest is all skipped, and that is no refusal.
    for (const char *n : {"KSEF_02_KOR.xml", "b-invoice-foreign-currency.xml", "zepsuty.xml"})
        ASSERT_TRUE(QFile::remove(QDir(m_folder).filePath(QLatin1String(n))));
    w = Procesy::talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--import-fa3"), m_folder});
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_TRUE(w.wyjscie.contains(QStringLiteral("zaimportowano: 0, pominięto (już w bazie): 3, odrzucono: 0")))
        << w.wyjscie.toStdString();

    // A folder without XML files is a refusal of its own.
    const QString pusty = m_tmp.filePath(QStringLiteral("pusty"));
    ASSERT_TRUE(QDir().mkpath(pusty));
    w = Procesy::talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--import-fa3"), pusty});
    EXPECT_EQ(w.kod, 1);
    EXPECT_TRUE(w.bledy.startsWith(QStringLiteral("W folderze nie ma plików XML faktur KSeF"))) << w.bledy.toStdString();
}

TEST_F(KsefPakietTest, AZipFileFromTheListShowsTheTable)
{
    // Packed by zip itself, in a folder of the archive, as a download arrives.
    const QString archiwum = m_tmp.filePath(QStringLiteral("pobrane.zip"));
    QProcess zip;
    zip.setWorkingDirectory(m_tmp.path());
    zip.start(QStringLiteral("zip"), {QStringLiteral("-qr"), archiwum, QStringLiteral("pobrane")});
    ASSERT_TRUE(zip.waitForFinished(30000));
    ASSERT_EQ(zip.exitCode(), 0);

    start();
    autoRun();
    ListaFaktur->show();
    dialogs.queueFile(archiwum);
    ListaFaktur->ImportKsef1->trigger();
    const QString tekst = dialogs.lastText();
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("Plik\tWynik\tPowód\r"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("pobrane/kopia.xml\tpominięto\t"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("pobrane/zepsuty.xml\todrzucono\t"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.endsWith(QStringLiteral("zaimportowano: 3, pominięto (już w bazie): 1, odrzucono: 2.")))
        << tekst.toStdString();
    EXPECT_EQ(ileZakupow(AOknoGl->ADOConnection1), 3);

    // The folder itself, through its own menu item: everything is there already.
    dialogs.queueFile(m_folder);
    ListaFaktur->ImportFolderKsef1->trigger();
    EXPECT_TRUE(dialogs.lastText().endsWith(QStringLiteral("zaimportowano: 0, pominięto (już w bazie): 4, odrzucono: 2.")))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(ileZakupow(AOknoGl->ADOConnection1), 3);

    // A file that is no ZIP archive.
    const QString zly = m_tmp.filePath(QStringLiteral("zly.zip"));
    QFile f(zly);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK nie archiwum");
    f.close();
    dialogs.queueFile(zly);
    ListaFaktur->ImportKsef1->trigger();
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Plik nie jest poprawnym archiwum ZIP")))
        << dialogs.lastText().toStdString();
}

} // namespace
