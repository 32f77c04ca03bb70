// Program folder fixture (see ProgramFixture.h).
#include "ProgramFixture.h"

#include "app/Okna.h"
#include "datastore/Database.h"
#include "platform/Dialogs.h"
#include "shell/FolderDanych.h"
#include "shell/OknoGl.h"

#include <QFile>
#include <QTimer>

void ProgramFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    Dialogs::setScripted(true);
    przygotujFolderDanych(dataFolder());
}

void ProgramFixture::TearDown()
{
    stop();
    Dialogs::setScripted(true);
}

void ProgramFixture::start(const std::function<void()> &before)
{
    if (before)
        before();
    utworzOkna(programFolder());
    AOknoGl->AutoRun->stop();
    m_started = true;
}

void ProgramFixture::autoRun() { AOknoGl->AutoRunTimer(); }

void ProgramFixture::stop()
{
    if (m_started)
        zniszczOkna();
    m_started = false;
}

void ProgramFixture::execOnDatabase(const QString &sql)
{
    Database db;
    db.open(dataFolder() + QStringLiteral("BazaTLQZ.mdb"));
    db.execScript(sql);
}

void ProgramFixture::writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(dataFolder() + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray ProgramFixture::readFile(const QString &name) const
{
    QFile f(dataFolder() + name);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}
