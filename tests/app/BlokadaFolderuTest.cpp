// One program per data folder: a second window program on the folder is refused naming
// it, a command-line job waits briefly and then refuses, and the lock of a killed program
// is no lock (the system lets go of it with the process).
#include "Okna.h"
#include "BlokadaFolderu.h"
#include "Errors.h"
#include "support/Procesy.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {

class BlokadaFolderuTest : public ProgramFixture
{
protected:
    // The refusal of a window program on the folder, or empty when it started.
    QString drugiProgram()
    {
        ScriptedDialogs inne;
        TestReportUi ui;
        try {
            Okna drugie(programFolder(), inne, ui);
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    }
    QString komunikat() const { return BlokadaFolderu::komunikat(dataFolder()); }

    // A program of its own that holds the data folder until it is killed.
    void trzymaj(QProcess &p)
    {
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--trzymaj-folder"), dataFolder()});
        ASSERT_TRUE(p.waitForReadyRead(10000));
    }
};

TEST_F(BlokadaFolderuTest, ASecondProgramOnTheDataFolderIsRefusedNamingTheFolder)
{
    start();
    const QString odmowa = drugiProgram();
    EXPECT_TRUE(odmowa.startsWith(QStringLiteral("Program pracuje już na tych danych (folder \"%1\")")
                                      .arg(QDir(dataFolder()).absolutePath())))
        << odmowa.toStdString();
    EXPECT_EQ(odmowa, komunikat());
    // The first works on.
    EXPECT_TRUE(okna->baza().isOpen());
    EXPECT_EQ(queryValue(QStringLiteral("SELECT count(*) FROM Firma")).toInt(), 1);
    // Once it ends, the folder is free.
    stop();
    EXPECT_EQ(drugiProgram(), QString());
}

TEST_F(BlokadaFolderuTest, AJobWaitsBrieflyThenRefusesAndAKilledProgramLeavesNoLock)
{
    const QString plik = dataFolder() + QStringLiteral("ksiega.xml");
    const QStringList zadanie{QStringLiteral("--dane"), dataFolder(), QStringLiteral("--jpk-pkpir"),
                              QStringLiteral("2025"), plik};
    QProcess inny;
    trzymaj(inny);
    EXPECT_EQ(drugiProgram(), komunikat());
    QElapsedTimer czas;
    czas.start();
    Procesy::Wynik w = Procesy::talvena(zadanie);
    EXPECT_GE(czas.elapsed(), 2500) << "the job waits a little first";
    EXPECT_EQ(w.kod, 1);
    EXPECT_EQ(w.bledy, komunikat() + QLatin1Char('\n'));
    EXPECT_FALSE(QFile::exists(plik));

    // A job that comes while the other program is killed does its work.
    QProcess job;
    job.start(QStringLiteral(TALVENA_PROGRAM), zadanie);
    ASSERT_TRUE(job.waitForStarted());
    QThread::msleep(1000);
    inny.kill();
    inny.waitForFinished();
    ASSERT_TRUE(job.waitForFinished(30000));
    const QString bledy = QString::fromUtf8(job.readAllStandardError());
    EXPECT_FALSE(bledy.contains(QStringLiteral("Program pracuje już"))) << bledy.toStdString();
    // The company has no tax office yet: the job got as far as the database.
    EXPECT_TRUE(bledy.startsWith(QStringLiteral("Nie zapisano Księgi za okres 2025"))) << bledy.toStdString();

    // A killed window program leaves no lock either.
    QProcess drugi;
    trzymaj(drugi);
    drugi.kill();
    drugi.waitForFinished();
    EXPECT_EQ(drugiProgram(), QString());
}

} // namespace
