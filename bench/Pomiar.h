// What the benchmarks measure with: the best time of a few runs, and the process's memory.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <functional>

// The shortest of `razy` runs, in ms.
inline double najlepszy(const std::function<void()> &co, int razy = 5)
{
    double ms = 1e9;
    for (int r = 0; r < razy; ++r) {
        QElapsedTimer t;
        t.start();
        co();
        ms = std::min(ms, t.nsecsElapsed() / 1e6);
    }
    return ms;
}

// The process's peak or current resident memory in MB ("VmHWM:", "VmRSS:"; Linux: writing 5 to
// /proc/self/clear_refs resets the peak).
inline double pamiec(const char *pole)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linia : status.readAll().split('\n'))
        if (linia.startsWith(pole))
            return linia.mid(int(qstrlen(pole))).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}
