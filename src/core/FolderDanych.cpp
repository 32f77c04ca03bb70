// First start of a data folder (see FolderDanych.h).
#include "FolderDanych.h"

#include "Database.h"
#include "Errors.h"
#include "ZapisPliku.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QStringList rozlozPlikiDomyslne(const QString &sciezka_dane)
{
    QStringList copied;
    QDirIterator it(QStringLiteral(":/Dane"), QDir::Files);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString name = QFileInfo(source).fileName();
        const QString target = QDir(sciezka_dane).filePath(name);
        if (QFileInfo::exists(target))
            continue;
        // Written whole or not at all: a full disk leaves no empty template behind.
        QFile zasob(source);
        if (!zasob.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Nie można utworzyć pliku \"%1\".").arg(target));
        ZapisPliku::zapisz(target, zasob.readAll());
        // Copies of resources are read-only; the user must be able to edit them.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                          | QFile::ReadOther);
        copied << name;
    }
    return copied;
}

void przygotujFolderDanych(const QString &sciezka_dane)
{
    QDir dir(sciezka_dane);
    if (!dir.exists() && !QDir().mkpath(sciezka_dane))
        throw Error(QStringLiteral("Nie można utworzyć folderu danych \"%1\".").arg(sciezka_dane));
    const QString baza = dir.filePath(QStringLiteral("BazaTLQZ.mdb"));
    if (QFileInfo::exists(baza))
        return;
    Database db;
    db.create(baza);
    db.close();
    rozlozPlikiDomyslne(sciezka_dane);
}
