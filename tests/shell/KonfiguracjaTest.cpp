// The configuration file "konfiguracja.dat": writing entries, reading the invoice list's
// size at start-up, and the failures that must not stop the rest of the start-up.
#include "support/ProgramFixture.h"

#include "Okna.h"
#include "Listafakturfrm.h"
#include "Dialogs.h"
#include "Konfiguracja.h"
#include "OknoGl.h"

#include <QDir>
#include <QFile>
#include <QtTest/QTest>

namespace {

using PlikKonfiguracji = ProgramFixture;

const QString kWidth = QStringLiteral("[lista_faktur_width]");
const QString kHeight = QStringLiteral("[lista_faktur_height]");

TEST_F(PlikKonfiguracji, EntriesReplaceTheLinesOfExactlyTheirKeyAndKeepTheRest)
{
    start();
    struct Case
    {
        QByteArray before;
        QByteArray after;
    };
    const Case cases[] = {
        // No file: created with the entry.
        {QByteArray(), "[lista_faktur_width]=800\r\n"},
        // A line whose key only holds the key's text belongs to another key: kept.
        {"inne=1\r\nx[lista_faktur_width]=1\r\n",
         "inne=1\r\nx[lista_faktur_width]=1\r\n[lista_faktur_width]=800\r\n"},
        // Two lines with the key: one entry is left, where the first was.
        {"[lista_faktur_width]=1\r\nwiersz=2\r\n[lista_faktur_width]=2\r\n",
         "[lista_faktur_width]=800\r\nwiersz=2\r\n"},
        // Lines ending in LF alone are written back with CR LF.
        {"[lista_faktur_height]=5\n", "[lista_faktur_height]=5\r\n[lista_faktur_width]=800\r\n"},
        // Letters of the code page in a foreign line survive.
        {"nazwa=\xb9\xea\r\n", "nazwa=\xb9\xea\r\n[lista_faktur_width]=800\r\n"},
    };
    for (const auto &c : cases) {
        QFile::remove(AOknoGl->sciezkaKonfiguracji());
        if (!c.before.isNull())
            writeFile(QStringLiteral("konfiguracja.dat"), c.before);
        AOknoGl->Zapisz_Konfiguracje(kWidth, QStringLiteral("800"));
        EXPECT_EQ(readFile(QStringLiteral("konfiguracja.dat")), c.after) << c.before.constData();
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A configuration file is a few kilobytes: of a huge one only the lines of its first
// megabyte are read, and the next write leaves no more than those.
TEST_F(PlikKonfiguracji, OfAHugeFileOnlyTheFirstMegabyteIsRead)
{
    QByteArray duzy = "[lista_faktur_width]=900\r\n";
    const QByteArray linia = "smiec=" + QByteArray(200, 'x') + "\r\n";
    while (duzy.size() < 40 * 1024 * 1024)
        duzy += linia;
    duzy += "[lista_faktur_height]=650\r\n";
    start([&] { writeFile(QStringLiteral("konfiguracja.dat"), duzy); });
    EXPECT_EQ(AOknoGl->konfiguracja.number(kWidth, 0), 900);
    EXPECT_EQ(AOknoGl->konfiguracja.number(kHeight, 0), 0) << "a line beyond the first megabyte";
    AOknoGl->Zapisz_Konfiguracje(kHeight, QStringLiteral("640"));
    const QByteArray po = readFile(QStringLiteral("konfiguracja.dat"));
    EXPECT_LE(po.size(), 1024 * 1024 + 100);
    EXPECT_TRUE(po.startsWith("[lista_faktur_width]=900\r\n"));
    EXPECT_TRUE(po.endsWith("[lista_faktur_height]=640\r\n"));
}

TEST_F(PlikKonfiguracji, AResizeWritesTheFileOnceWhenItEndsOrWhenTheListHides)
{
    start();
    ListaFaktur->show();
    for (int step = 0; step < 20; ++step)
        ListaFaktur->resize(1100 + step, 700 + step);
    // Every step of the drag is gathered; nothing is written while it goes on.
    EXPECT_TRUE(readFile(QStringLiteral("konfiguracja.dat")).isEmpty());
    EXPECT_TRUE(AOknoGl->konfiguracja.pending());
    // The drag ends: the file appears once the delay passes, with the last size.
    QTest::qWait(Konfiguracja::kDelay + 300);
    EXPECT_EQ(readFile(QStringLiteral("konfiguracja.dat")),
              QByteArray("[lista_faktur_width]=1119\r\n[lista_faktur_height]=719\r\n"));

    // Hiding the list writes at once what waits.
    ListaFaktur->resize(1150, 760);
    ListaFaktur->hide();
    EXPECT_FALSE(AOknoGl->konfiguracja.pending());
    EXPECT_EQ(readFile(QStringLiteral("konfiguracja.dat")),
              QByteArray("[lista_faktur_width]=1150\r\n[lista_faktur_height]=760\r\n"));
}

TEST_F(PlikKonfiguracji, AFileThatCannotBeWrittenSaysSoOncePerWriteAndKeepsTheOldFile)
{
    start([&] { writeFile(QStringLiteral("konfiguracja.dat"), "[lista_faktur_width]=700\r\n"); });
    // A folder where the file should be: it cannot be replaced.
    const QString path = AOknoGl->sciezkaKonfiguracji();
    AOknoGl->konfiguracja.setPath(dataFolder() + QStringLiteral("folder"));
    ASSERT_TRUE(QDir(dataFolder()).mkdir(QStringLiteral("folder")));
    ListaFaktur->show();
    for (int step = 0; step < 10; ++step)
        ListaFaktur->resize(1100 + step, 700);
    ListaFaktur->hide();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).kind, ScriptedDialogs::Kind::Error);
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("folder"))) << dialogs.lastText().toStdString();
    EXPECT_EQ(readFile(QStringLiteral("konfiguracja.dat")), QByteArray("[lista_faktur_width]=700\r\n"));
    EXPECT_EQ(path, dataFolder() + QStringLiteral("konfiguracja.dat"));
}

TEST_F(PlikKonfiguracji, StartUpAppliesTheStoredSize)
{
    start([&] {
        writeFile(QStringLiteral("konfiguracja.dat"),
                  "[lista_faktur_width]=700\r\n[lista_faktur_height]=  500  \r\n"
                  "[lista_faktur_width]=750\r\n");
    });
    autoRun();
    EXPECT_EQ(ListaFaktur->width(), 750); // the later line wins
    EXPECT_EQ(ListaFaktur->height(), 500);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(PlikKonfiguracji, MissingFileLeavesTheDesignSize)
{
    start();
    const QSize design = ListaFaktur->size();
    autoRun();
    EXPECT_EQ(ListaFaktur->size(), design);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(PlikKonfiguracji, MissingMalformedOrForeignKeysKeepTheDesignSizeWithoutAMessage)
{
    struct Case
    {
        QByteArray file;
        bool widthKept, heightKept;
        int width, height;
    };
    const Case cases[] = {
        // A file that holds another window's key only.
        {"[inne_okno_width]=300\r\n", true, true, 0, 0},
        // A key that only contains ours is not ours.
        {"x[lista_faktur_width]=640\r\n[lista_faktur_height]=480\r\n", true, false, 0, 480},
        // A malformed width keeps the width; the height still applies.
        {"[lista_faktur_width]=szeroko\r\n[lista_faktur_height]=480\r\n", true, false, 0, 480},
        {"[lista_faktur_width]=\r\n[lista_faktur_height]=12a\r\n", true, true, 0, 0},
        {"[lista_faktur_width]=720\r\n", false, true, 720, 0},
    };
    for (const auto &c : cases) {
        start([&] {
            writeFile(QStringLiteral("konfiguracja.dat"), c.file);
            writeFile(QStringLiteral("BazaKody.csv"), "KOD;MIASTO\r\n00-950;Warszawa\r\n");
        });
        const QSize design = ListaFaktur->size();
        autoRun();
        EXPECT_TRUE(dialogs.shown().isEmpty()) << c.file.constData();
        EXPECT_EQ(ListaFaktur->width(), c.widthKept ? design.width() : c.width) << c.file.constData();
        EXPECT_EQ(ListaFaktur->height(), c.heightKept ? design.height() : c.height) << c.file.constData();
        // The postal codes still load after the configuration step.
        EXPECT_EQ(AOknoGl->Miasto_z_kodu(QStringLiteral("00-950")), QStringLiteral("Warszawa"));
        stop();
    }
}

} // namespace
