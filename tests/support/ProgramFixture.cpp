// Program folder fixture (see ProgramFixture.h).
#include "ProgramFixture.h"

#include "Database.h"
#include "Query.h"
#include "Guard.h"
#include "FolderDanych.h"
#include "OknoGl.h"

#include <QFile>
#include <QTimer>

void ProgramFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    Guard::setErrorBox(&dialogs);
    przygotujFolderDanych(dataFolder());
}

void ProgramFixture::TearDown()
{
    stop();
    Guard::setErrorBox(nullptr);
    // A question the test did not queue failed it when asked; an error box it never read
    // or an answer no question took fails it here.
    dialogs.verify();
}

void ProgramFixture::start(const std::function<void()> &before)
{
    if (before)
        before();
    okna = std::make_unique<Okna>(programFolder(), dialogs, reportUi);
    okna->AOknoGl->AutoRun->stop();
    static_cast<OknaProgramu &>(*this) = *okna;
}

void ProgramFixture::autoRun() { AOknoGl->AutoRunTimer(); }

void ProgramFixture::stop()
{
    okna.reset();
    static_cast<OknaProgramu &>(*this) = OknaProgramu();
    // Back to the error box of the tests (the windows' root had set its own).
    Guard::setErrorBox(&dialogs);
}

void ProgramFixture::execOnDatabase(const QString &sql)
{
    Database db;
    db.open(dataFolder() + QStringLiteral("BazaTLQZ.mdb"));
    db.execScript(sql);
}

QVariant ProgramFixture::queryValue(const QString &sql)
{
    Query q(&AOknoGl->ADOConnection1);
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? QVariant() : q.value(0, 0);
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
