// What the benchmarks measure with: the best time of a few runs, and the process's memory.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <ctime>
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

// The time the calling thread has run on a processor, in ms: on a shared machine, where the
// time on the clock counts the others' work too.
inline double czasProcesora()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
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
