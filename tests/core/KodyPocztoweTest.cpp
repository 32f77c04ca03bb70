// Postal-code dictionary: loading small files (Windows-1250, odd lines, too many lines)
// and looking codes up; the dictionary shipped with the program.
#include "KodyPocztowe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class KodyPocztoweTest : public ::testing::Test
{
protected:
    // Writes the bytes as the dictionary file and loads it.
    void load(const QByteArray &bytes, const std::function<void()> &pump = {})
    {
        // QFile opens WriteOnly, which truncates, so each load replaces the previous file and the
        // loader gets exactly these bytes, Windows-1250 included. If the open fails, ASSERT_TRUE
        // returns only from this helper, and the dictionary is left as it was.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // The pump is passed on to the loader, which calls it as it reads (see the test of every
        // hundred lines), so a callback can look codes up while the file is half loaded.
        kody.wczytaj(path(), pump);
    }
    QString path() const { return dir.filePath(QStringLiteral("BazaKody.csv")); }

    QTemporaryDir dir;
    KodyPocztowe kody;
};

TEST_F(KodyPocztoweTest, MissingFileOrHeaderOnlyLeavesItEmpty)
{
    // Nothing has been written yet, so the file is missing. Loading is not an error then: the
    // dictionary is just empty, unlike the unreadable path further down.
    kody.wczytaj(path());
    EXPECT_EQ(kody.liczba(), 0);
    EXPECT_EQ(kody.miasto(QStringLiteral("00-001")), QString());

    // The first line is taken as the header and skipped, whatever it holds.
    load("PNA;Miejscowosc\r\n");
    EXPECT_EQ(kody.liczba(), 0);
    load("00-001;Warszawa"); // a header without a line break, nothing after it
    EXPECT_EQ(kody.liczba(), 0);
    EXPECT_EQ(kody.miasto(QStringLiteral("00-001")), QString());
}

TEST_F(KodyPocztoweTest, SplitsTrimsAndDecodesWindows1250)
{
    // The header is Windows-1250 too. It is skipped, so its odd letters never reach the
    // dictionary.
    load("PNA;Miejscowo\x9c\xe6\r\n"
         "90-001;\xa3\xf3\x64\x9f\r\n"              // Łódź
         " 15-001 ;  Bia\xb3ystok  \r\n"
         "80-001;Gda\xf1sk;Wrzeszcz\r\n"             // two semicolons: the city keeps both
         "bez srednika\r\n"
         "\r\n"
         "30-001;Krak\xf3w\n"                        // a bare LF ends a line too
         "31-001;Krak\xf3w\r\n");
    EXPECT_EQ(kody.liczba(), 7); // blank and separator-less lines take an entry each
    EXPECT_EQ(kody.miasto(QStringLiteral("90-001")), QString::fromUtf8("Łódź"));
    EXPECT_EQ(kody.miasto(QStringLiteral("15-001")), QString::fromUtf8("Białystok"));
    EXPECT_EQ(kody.miasto(QStringLiteral("80-001")), QString::fromUtf8("Gdańsk;Wrzeszcz"));
    EXPECT_EQ(kody.miasto(QStringLiteral("30-001")), QString::fromUtf8("Kraków"));
    EXPECT_EQ(kody.miasto(QStringLiteral("31-001")), QString::fromUtf8("Kraków"));
    // Exact codes only: no trimming, no other dash, no partial code.
    EXPECT_EQ(kody.miasto(QStringLiteral(" 15-001")), QString());
    EXPECT_EQ(kody.miasto(QString::fromUtf8("15–001")), QString());
    EXPECT_EQ(kody.miasto(QStringLiteral("15-00")), QString());
    EXPECT_EQ(kody.miasto(QString()), QString());
}

TEST_F(KodyPocztoweTest, LastLineOfACodeWins)
{
    load("PNA;Miasto\r\n62-800;Kalisz\r\n62-800;Nowe Skalmierzyce\r\n62-801;Kalisz\r\n");
    EXPECT_EQ(kody.miasto(QStringLiteral("62-800")), QStringLiteral("Nowe Skalmierzyce"));
    EXPECT_EQ(kody.miasto(QStringLiteral("62-801")), QStringLiteral("Kalisz"));
}

TEST_F(KodyPocztoweTest, LongValuesAreCutAndLongLinesDoNotSpill)
{
    const QByteArray longCity(200, 'x');
    const QByteArray hugeLine = "99-999;" + QByteArray(2 * 1024 * 1024, 'y');
    load("PNA;Miasto\r\n12-3456789;Za dlugi kod\r\n11-111;" + longCity + "\r\n" + hugeLine
         + "\r\n22-222;Po dlugiej linii\r\n");
    // Four entries: the 2 MiB line is one entry, and its tail does not become new lines.
    EXPECT_EQ(kody.liczba(), 4);
    // The code keeps only its first six characters, so "12-3456789" is found as "12-345". The
    // 200-character city is cut to 150.
    EXPECT_EQ(kody.miasto(QStringLiteral("12-345")), QStringLiteral("Za dlugi kod"));
    EXPECT_EQ(kody.miasto(QStringLiteral("11-111")), QString(150, QLatin1Char('x')));
    EXPECT_EQ(kody.miasto(QStringLiteral("99-999")), QString(150, QLatin1Char('y')));
    EXPECT_EQ(kody.miasto(QStringLiteral("22-222")), QStringLiteral("Po dlugiej linii"));
}

TEST_F(KodyPocztoweTest, LinesBeyondTheCapacityAreIgnored)
{
    QByteArray bytes = "PNA;Miasto\r\n";
    // The codes are six digits padded with zeros, "000001" upwards, five lines past the capacity.
    for (int i = 1; i <= KodyPocztowe::kPojemnosc + 5; ++i)
        bytes += QStringLiteral("%1;Miasto %2\r\n").arg(i, 6, 10, QLatin1Char('0')).arg(i).toLatin1();
    load(bytes);
    EXPECT_EQ(kody.liczba(), KodyPocztowe::kPojemnosc);
    EXPECT_EQ(kody.miasto(QStringLiteral("022000")), QStringLiteral("Miasto 22000"));
    EXPECT_EQ(kody.miasto(QStringLiteral("022001")), QString());
}

// The loader lets the window work every 100 lines; a lookup then sees what is loaded.
TEST_F(KodyPocztoweTest, PumpsEveryHundredLinesAndLookupsSeeLoadedEntries)
{
    QByteArray bytes = "PNA;Miasto\r\n";
    for (int i = 1; i <= 250; ++i)
        bytes += QStringLiteral("%1;M%1\r\n").arg(i, 6, 10, QLatin1Char('0')).toLatin1();
    QStringList seen;
    load(bytes, [&] {
        seen << kody.miasto(QStringLiteral("000100")) + QLatin1Char('/')
                    + kody.miasto(QStringLiteral("000101"));
    });
    EXPECT_EQ(seen, (QStringList{QStringLiteral("M000100/"), QStringLiteral("M000100/M000101")}));
}

TEST_F(KodyPocztoweTest, FileThatCannotBeReadIsAnError)
{
    // A directory with the file's name cannot be read as a file, so loading throws instead of
    // leaving the dictionary empty.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("BazaKody.csv")));
    EXPECT_ANY_THROW(kody.wczytaj(path()));
}

TEST(KodyPocztowe, ShippedDictionaryCoversTheMainCities)
{
    KodyPocztowe kody;
    // The dictionary is read from the program's Qt resources, not from disk.
    kody.wczytaj(QStringLiteral(":/Dane/BazaKody.csv"));
    EXPECT_GT(kody.liczba(), 20000);
    EXPECT_LE(kody.liczba(), KodyPocztowe::kPojemnosc);
    const std::pair<const char *, const char *> cases[] = {
        {"00-950", "Warszawa"}, {"04-100", "Warszawa"}, {"31-150", "Kraków"},
        {"90-001", "Łódź"},     {"50-001", "Wrocław"},  {"61-896", "Poznań"},
        {"80-001", "Gdańsk"},   {"81-300", "Gdynia"},   {"70-100", "Szczecin"},
        {"20-001", "Lublin"},   {"40-001", "Katowice"}, {"87-100", "Toruń"},
    };
    for (const auto &[kod, miasto] : cases)
        EXPECT_EQ(kody.miasto(QString::fromUtf8(kod)), QString::fromUtf8(miasto)) << kod;
}

} // namespace
