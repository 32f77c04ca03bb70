// Runs the program itself with arguments, as a script would: no display, its exit code,
// standard output and standard error.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ProgramRun
{
    int kod = -1; // -2 when it crashed, -1 when it did not finish in a minute
    QString wyjscie, bledy;
};

inline ProgramRun talvena(const QStringList &argumenty)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TALVENA_PROGRAM), argumenty);
    ProgramRun w;
    if (!p.waitForFinished(60000))
        return w;
    w.kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    w.wyjscie = QString::fromUtf8(p.readAllStandardOutput());
    w.bledy = QString::fromUtf8(p.readAllStandardError());
    return w;
}
