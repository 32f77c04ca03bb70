// Boxes that nobody sees, for the benchmarks: every question is answered Yes, an error is
// printed.
#pragma once

#include "Dialogs.h"

#include <cstdio>

class TakDialogs final : public Dialogs
{
public:
    void information(const QString &, const QString & = QString()) override {}
    bool question(const QString &, const QString &) override { return true; }
    void error(const QString &text) override { std::printf("error: %s\n", qPrintable(text)); }
    QString saveFile(const QString &, const QString &, const QString &, const QString &,
                     const QString & = QString()) override
    {
        return {};
    }
    QString openFile(const QString &, const QString &, const QString & = QString()) override { return {}; }
};
