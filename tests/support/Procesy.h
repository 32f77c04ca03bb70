// Programs the tests run as a user's script would: xmllint against a schema the project
// ships (offline, through the schema's catalog), and the program itself on the command
// line without a display.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace Procesy {

// xmllint --nonet against the schema, the imports mapped by the catalog: empty when the
// file validates, else what xmllint says.
inline QString xmllint(const QString &plik, const QString &schemat, const QString &katalog)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XML_CATALOG_FILES"), katalog);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--nonet"), QStringLiteral("--noout"),
                                        QStringLiteral("--schema"), schemat, plik});
    if (!p.waitForFinished(60000))
        return QStringLiteral("xmllint nie zadziałał: ") + p.errorString();
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardError());
}

struct Wynik
{
    int kod = -1;
    QString wyjscie, bledy;
};

// Runs the program with the arguments, without a display; `platforma`, when given, is
// the Qt platform the environment names (one that does not exist shows that a job needs
// no display library).
inline Wynik talvena(const QStringList &argumenty, const QString &platforma = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!platforma.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platforma);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TALVENA_PROGRAM), argumenty);
    Wynik w;
    if (!p.waitForFinished(60000))
        return w;
    w.kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    w.wyjscie = QString::fromUtf8(p.readAllStandardOutput());
    w.bledy = QString::fromUtf8(p.readAllStandardError());
    return w;
}

} // namespace Procesy
