// Files written whole or not at all: a full disk, a missing folder or a read-only one
// leave the old file as it was, with a message naming the file and the cause, and no
// temporary file behind.
#include "Errors.h"
#include "ZapisPliku.h"
#include "support/PelnyDysk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

QByteArray czytaj(const QString &sciezka)
{
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(brak)");
}

void zapiszStary(const QString &sciezka)
{
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("stara zawartość");
}

QString odmowa(const QString &sciezka, const QByteArray &bajty)
{
    try {
        ZapisPliku::zapisz(sciezka, bajty);
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

TEST(ZapisPliku, AFileIsReplacedWholeAndKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString sciezka = dir.filePath(QStringLiteral("plik.txt"));
    zapiszStary(sciezka);
    ::chmod(QFile::encodeName(sciezka).constData(), 0600);
    const QByteArray nowe(200000, 'n');
    EXPECT_EQ(odmowa(sciezka, nowe), QString());
    EXPECT_EQ(czytaj(sciezka), nowe);
    EXPECT_EQ(QFile::permissions(sciezka) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plik.txt")});
}

TEST(ZapisPliku, AFailedWriteLeavesTheOldFileAndNamesTheCause)
{
    QTemporaryDir dir;
    const QString brakFolderu = dir.filePath(QStringLiteral("brak/plik.txt"));
    EXPECT_EQ(odmowa(brakFolderu, "x"), QStringLiteral("Folder nie istnieje: nie zapisano pliku \"%1\". Poprzednia "
                                                       "zawartość pliku pozostała bez zmian.")
                                            .arg(brakFolderu));

    PelnyDysk dysk;
    PELNY_DYSK_LUB_POMIN(dysk);
    const QString sciezka = dysk.path(QStringLiteral("plik.txt"));
    zapiszStary(sciezka);
    dysk.fill();
    // A small file and a large one: the disk has not a byte left for either.
    for (const QByteArray &bajty : {QByteArray("krótki"), QByteArray(300000, 'd')}) {
        EXPECT_EQ(odmowa(sciezka, bajty), QStringLiteral("Brak miejsca na dysku: nie zapisano pliku \"%1\". "
                                                         "Poprzednia zawartość pliku pozostała bez zmian.")
                                              .arg(sciezka));
        EXPECT_EQ(czytaj(sciezka), QByteArray("stara zawartość"));
    }
    EXPECT_EQ(QDir(dysk.path(QString())).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "the old file and the filling; no temporary file";
}

} // namespace
