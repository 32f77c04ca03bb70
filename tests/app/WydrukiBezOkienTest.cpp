// Printouts from the command line: the program run as a script runs it, each PDF read back
// with pdftotext; refusals with their exit code and message, and no file left behind.
#include "Database.h"
#include "Query.h"
#include "reports/ReportSamples.h"
#include "support/PdfText.h"
#include "support/Procesy.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

class WydrukiBezOkienTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        Database baza;
        baza.open(dataFolder() + QStringLiteral("BazaTLQZ.mdb"));
        ReportSamples::company(baza);
        ReportSamples::salesInvoice(baza);
        ReportSamples::purchaseInvoice(baza);
        ReportSamples::book(baza, 40);
    }

    QString plik(const QString &nazwa) const { return dataFolder() + nazwa; }
};

// The structured files run on the core alone: with a display platform named that does not
// exist (a graphical application would stop at its start), the FA(3) and JPK_PKPIR jobs
// still do their work; a printout lays itself out on no screen whatever is named.
TEST_F(WydrukiBezOkienTest, FileJobsStartWithoutADisplayLibrary)
{
    const QString brak = QStringLiteral("nieistniejaca");
    // The sample company has no tax office: the job itself says so, in Polish.
    const QString jpk = plik(QStringLiteral("ksiega.xml"));
    Procesy::Wynik w = Procesy::talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--jpk-pkpir"),
                                         QStringLiteral("2024"), jpk}, brak);
    EXPECT_NE(w.kod, -2) << "the job stopped at its start: " << w.bledy.toStdString();
    EXPECT_FALSE(w.bledy.contains(QStringLiteral("platform"))) << w.bledy.toStdString();
    EXPECT_TRUE(w.kod == 0 || w.bledy.contains(QStringLiteral("urz"))) << w.bledy.toStdString();
    const QString xml = plik(QStringLiteral("faktura.xml"));
    w = Procesy::talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--eksport-fa3"),
                          QStringLiteral("FS/3/2024"), xml}, brak);
    EXPECT_NE(w.kod, -2) << "the job stopped at its start: " << w.bledy.toStdString();
    EXPECT_FALSE(w.bledy.contains(QStringLiteral("platform"))) << w.bledy.toStdString();
    const QString pdf = plik(QStringLiteral("faktura.pdf"));
    w = Procesy::talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--pdf-faktura"),
                          QStringLiteral("FS/3/2024"), pdf}, brak);
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
}

TEST_F(WydrukiBezOkienTest, InvoiceRegisterAndBookBecomePdfFilesWithoutAWindow)
{
    const QString faktura = plik(QStringLiteral("faktura.pdf"));
    Procesy::Wynik w = Procesy::talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--pdf-faktura"),
                            QStringLiteral("FS/3/2024"), faktura});
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_EQ(w.wyjscie, QStringLiteral("Zapisano wydruk w pliku %1 (stron: 1).\n").arg(faktura));
    QString text = pdfText(faktura);
    EXPECT_TRUE(text.contains(QStringLiteral("Faktura VAT nr FS/3/2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("ORYGINAŁ")));
    EXPECT_EQ(lineWith(text, QStringLiteral("Razem:")), QStringLiteral("Razem: 318,00 X 46,35 364,35"));
    // A purchase invoice prints with its own template.
    w = Procesy::talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--pdf-faktura"), QStringLiteral("412/03/2024"), faktura});
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_TRUE(pdfText(faktura).contains(QStringLiteral("Faktura zakupu nr 412/03/2024")));

    // The register is built as the window builds it and stays in the table.
    const QString ewidencja = plik(QStringLiteral("ewidencja.pdf"));
    w = Procesy::talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--pdf-ewidencja"), QStringLiteral("2024-03"),
                 QStringLiteral("FS"), ewidencja});
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
    text = pdfText(ewidencja);
    EXPECT_TRUE(text.contains(QStringLiteral("Ewidencja sprzedaży VAT")));
    EXPECT_EQ(lineWith(text, QStringLiteral("Okres:")), QStringLiteral("Okres: marzec 2024; liczba faktur: 1"));
    {
        // The build was the job's own: nothing of it is left in the file for another
        // program to print under its labels.
        Database baza;
        baza.open(dataFolder() + QStringLiteral("BazaTLQZ.mdb"));
        Query q(&baza);
        q.setSql(QStringLiteral("SELECT Numer_faktury, Rodzaj FROM Ewidencja_Vat"));
        q.open();
        EXPECT_EQ(q.recordCount(), 0);
    }
    // A year without purchases marked for the register: the empty register of the year.
    w = Procesy::talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--pdf-ewidencja"), QStringLiteral("2023"),
                 QStringLiteral("fz"), ewidencja});
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
    text = pdfText(ewidencja);
    EXPECT_TRUE(text.contains(QStringLiteral("Ewidencja VAT - Zakup")));
    EXPECT_TRUE(text.contains(QStringLiteral("Okres: 2023")));

    // The book of a year, standard and A4.
    const QString ksiega = plik(QStringLiteral("ksiega.pdf"));
    for (const bool a4 : {false, true}) {
        QStringList args{QStringLiteral("--dane"), dataFolder(), QStringLiteral("--pdf-ksiega"), QStringLiteral("2024"), ksiega};
        if (a4)
            args << QStringLiteral("--a4");
        w = Procesy::talvena(args);
        ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
        text = pdfText(ksiega, 1);
        EXPECT_TRUE(text.contains(QStringLiteral("Podatkowa księga przychodów i rozchodów za rok 2024")));
    }
}

TEST_F(WydrukiBezOkienTest, RefusalsNameTheCauseAndWriteNoFile)
{
    const QString pdf = plik(QStringLiteral("nie.pdf"));
    struct Case { QStringList args; int kod; const char *bledy; };
    const Case cases[] = {
        {{QStringLiteral("--pdf-faktura"), QStringLiteral("BRAK/1"), pdf}, 1,
         "Nie ma faktury numer BRAK/1 w bazie danych programu.\n"},
        {{QStringLiteral("--pdf-ewidencja"), QStringLiteral("2024-13"), QStringLiteral("FS"), pdf}, 1,
         "Okres „2024-13” nie jest rokiem RRRR ani miesiącem RRRR-MM"},
        {{QStringLiteral("--pdf-ewidencja"), QStringLiteral("2024"), QStringLiteral("VAT"), pdf}, 1,
         "Rodzaj ewidencji VAT nie jest ani FS (sprzedaż), ani FZ (zakup).\n"},
        {{QStringLiteral("--pdf-ksiega"), QStringLiteral("2023"), pdf}, 1,
         "W wybranym roku nie ma żadnych wpisów!\nWybierz inny rok rozliczeniowy!\n"},
        {{QStringLiteral("--pdf-ksiega"), QStringLiteral("24"), pdf}, 1, "Rok 24 nie jest rokiem (RRRR).\n"},
        {{QStringLiteral("--pdf-faktura"), QStringLiteral("FS/3/2024"), pdf, QStringLiteral("--a4")}, 2,
         "Opcja --a4 nie dotyczy polecenia --pdf-faktura."},
        {{QStringLiteral("--pdf-ksiega"), QStringLiteral("2024")}, 2,
         "Opcja --pdf-ksiega wymaga argumentów: RRRR PLIK.pdf."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Procesy::Wynik w = Procesy::talvena(QStringList{QStringLiteral("--dane"), dataFolder()} + c.args);
        EXPECT_EQ(w.kod, c.kod);
        EXPECT_TRUE(w.bledy.startsWith(QString::fromUtf8(c.bledy))) << w.bledy.toStdString();
        EXPECT_EQ(w.wyjscie, QString());
        EXPECT_FALSE(QFile::exists(pdf));
    }

    // A template that is gone or broken is named; nothing is written.
    QFile::remove(dataFolder() + QStringLiteral("FakturaQZ.fr3"));
    Procesy::Wynik w = Procesy::talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--pdf-faktura"), QStringLiteral("FS/3/2024"), pdf});
    EXPECT_EQ(w.kod, 1);
    EXPECT_TRUE(w.bledy.startsWith(QStringLiteral("Nie można odczytać szablonu wydruku:\n%1FakturaQZ.fr3").arg(dataFolder())))
        << w.bledy.toStdString();
    QFile broken(dataFolder() + QStringLiteral("FakturaQZ.fr3"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("@tekst\n<p>[Faktura.Numer_faktury</p>\n");
    broken.close();
    w = Procesy::talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--pdf-faktura"), QStringLiteral("FS/3/2024"), pdf});
    EXPECT_EQ(w.kod, 1);
    EXPECT_TRUE(w.bledy.contains(QStringLiteral("zawiera błąd"))) << w.bledy.toStdString();
    EXPECT_TRUE(w.bledy.contains(QStringLiteral("wiersz 2"))) << w.bledy.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));

    // An empty template is no printout of 0 pages; a query without end is stopped, naming
    // the template and the data set.
    const struct
    {
        QByteArray szablon;
        QString bledy;
    } szablony[] = {
        {QByteArray(), QStringLiteral("Szablon wydruku jest pusty:\n%1FakturaQZ.fr3").arg(dataFolder())},
        {"@zapytanie Petla\nWITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n\n"
         "@tekst\n<p>[ILOSC(Petla)]</p>\n",
         QStringLiteral("Zapytanie Petla szablonu (wiersz 1) nie powiodło się: Zapytanie przerwano: zwróciło "
                        "więcej niż")},
    };
    for (const auto &s : szablony) {
        QFile plikSzablonu(dataFolder() + QStringLiteral("FakturaQZ.fr3"));
        ASSERT_TRUE(plikSzablonu.open(QIODevice::WriteOnly));
        plikSzablonu.write(s.szablon);
        plikSzablonu.close();
        w = Procesy::talvena({QStringLiteral("--dane"), dataFolder(), QStringLiteral("--pdf-faktura"), QStringLiteral("FS/3/2024"), pdf});
        EXPECT_EQ(w.kod, 1);
        EXPECT_TRUE(w.bledy.contains(s.bledy)) << w.bledy.toStdString();
        EXPECT_TRUE(w.bledy.contains(dataFolder() + QStringLiteral("FakturaQZ.fr3"))) << w.bledy.toStdString();
        EXPECT_EQ(w.wyjscie, QString());
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

} // namespace
