// A fresh program folder per test: the data folder is made as on a first start, all
// windows are created in their order on the offscreen platform, and message boxes are
// scripted (nothing modal is shown; Dialogs::shown() tells what would have been).
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <functional>

class ProgramFixture : public ::testing::Test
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
    void writeFile(const QString &name, const QByteArray &bytes);
    QByteArray readFile(const QString &name) const;

private:
    QTemporaryDir m_dir;
    bool m_started = false;
};
