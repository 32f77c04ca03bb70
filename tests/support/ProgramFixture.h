// A fresh program folder per test: the data folder is made as on a first start, the
// windows are built by the composition root on the offscreen platform (the main window at
// start, each other one when a test or a window first reaches it), and message boxes are
// scripted (nothing modal is shown; dialogs.shown() tells what would have been). The
// windows are reached through members named as in the program.
#pragma once

#include "ScriptedDialogs.h"
#include "TestReportUi.h"
#include "Okna.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <memory>

class ProgramFixture : public ::testing::Test, protected OknaProgramu
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the windows; before() runs on the prepared program folder first (to put
    // files in the data folder or change its database).
    void start(const std::function<void()> &before = {});
    // Runs the start-up timer's work now.
    void autoRun();
    void stop();

    QString programFolder() const { return m_dir.path(); }
    QString dataFolder() const { return m_dir.path() + QStringLiteral("/Dane/"); }
    // Runs statements on the data folder's database before start() (own connection).
    void execOnDatabase(const QString &sql);
    // The first value a statement reads through the program's connection; invalid when it
    // reads no row.
    QVariant queryValue(const QString &sql);
    void writeFile(const QString &name, const QByteArray &bytes);
    QByteArray readFile(const QString &name) const;
    QList<QWidget *> wszystkieOkna() const { return okna ? okna->wszystkie() : QList<QWidget *>(); }

    ScriptedDialogs dialogs;
    TestReportUi reportUi;
    std::unique_ptr<Okna> okna;

private:
    QTemporaryDir m_dir;
};
