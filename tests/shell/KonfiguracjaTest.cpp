// The configuration file "konfiguracja.dat": writing entries, reading the invoice list's
// size at start-up, and the failures that must not stop the rest of the start-up.
#include "support/ProgramFixture.h"

#include "app/Okna.h"
#include "invoices/Listafakturfrm.h"
#include "platform/Dialogs.h"
#include "shell/OknoGl.h"

#include <QFile>

namespace {

using Konfiguracja = ProgramFixture;

const QString kWidth = QStringLiteral("[lista_faktur_width]");
const QString kHeight = QStringLiteral("[lista_faktur_height]");

TEST_F(Konfiguracja, EntriesReplaceEveryLineHoldingTheKeyAndKeepTheRest)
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
        // Key found anywhere in a line; other lines untouched.
        {"inne=1\r\nx[lista_faktur_width]=1\r\n", "inne=1\r\n[lista_faktur_width]=800\r\n"},
        // Two lines with the key: both replaced.
        {"[lista_faktur_width]=1\r\n[lista_faktur_width]=2\r\n",
         "[lista_faktur_width]=800\r\n[lista_faktur_width]=800\r\n"},
        // Lines ending in LF alone are written back with CR LF.
        {"[lista_faktur_height]=5\n", "[lista_faktur_height]=5\r\n[lista_faktur_width]=800\r\n"},
    };
    for (const auto &c : cases) {
        QFile::remove(AOknoGl->sciezkaKonfiguracji());
        if (!c.before.isNull())
            writeFile(QStringLiteral("konfiguracja.dat"), c.before);
        AOknoGl->Zapisz_Konfiguracje(kWidth, QStringLiteral("800"));
        EXPECT_EQ(readFile(QStringLiteral("konfiguracja.dat")), c.after) << c.before.constData();
    }
}

TEST_F(Konfiguracja, ResizingTheShownListWritesWidthThenHeight)
{
    start();
    ListaFaktur->show();
    ListaFaktur->resize(900, 555);
    EXPECT_EQ(readFile(QStringLiteral("konfiguracja.dat")),
              QByteArray("[lista_faktur_width]=900\r\n[lista_faktur_height]=555\r\n"));
}

TEST_F(Konfiguracja, StartUpAppliesTheStoredSize)
{
    start([&] {
        writeFile(QStringLiteral("konfiguracja.dat"),
                  "[lista_faktur_width]=700\r\n[lista_faktur_height]=  500  \r\n"
                  "[lista_faktur_width]=750\r\n");
    });
    autoRun();
    EXPECT_EQ(ListaFaktur->width(), 750); // the later line wins
    EXPECT_EQ(ListaFaktur->height(), 500);
    EXPECT_TRUE(Dialogs::shown().isEmpty());
}

TEST_F(Konfiguracja, MissingFileLeavesTheDesignSize)
{
    start();
    const QSize design = ListaFaktur->size();
    autoRun();
    EXPECT_EQ(ListaFaktur->size(), design);
    EXPECT_TRUE(Dialogs::shown().isEmpty());
}

TEST_F(Konfiguracja, MalformedWidthShowsItsErrorKeepsTheHeightAndTheStartUpGoesOn)
{
    start([&] {
        writeFile(QStringLiteral("konfiguracja.dat"),
                  "[lista_faktur_width]=szeroko\r\n[lista_faktur_height]=480\r\n");
        writeFile(QStringLiteral("BazaKody.csv"), "KOD;MIASTO\r\n00-950;Warszawa\r\n");
    });
    const int width = ListaFaktur->width();
    autoRun();
    ASSERT_EQ(Dialogs::shown().size(), 1);
    EXPECT_EQ(Dialogs::shown().at(0).kind, Dialogs::Kind::Error);
    EXPECT_TRUE(Dialogs::shown().at(0).text.contains(QStringLiteral("'szeroko'")));
    EXPECT_EQ(ListaFaktur->height(), 480);
    EXPECT_EQ(ListaFaktur->width(), width);
    // The postal codes still load after the failed step.
    EXPECT_EQ(AOknoGl->Miasto_z_kodu(QStringLiteral("00-950")), QStringLiteral("Warszawa"));
}

} // namespace
