// The text of a PDF file as pdftotext reads it in its layout mode: all pages or one
// (1-based), no-break spaces as blanks. A missing tool, one that does not end in time or
// ends with an error fails the running test (and gives empty text), so a check that a
// text is absent cannot pass on nothing read.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QVector>
#include <QString>
#include <QStringList>

inline QString pdfText(const QString &pdf, int page = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForStarted(30000)) {
        ADD_FAILURE() << "pdftotext did not start: " << p.errorString().toStdString();
        return QString();
    }
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << pdf.toStdString() << " (exit " << p.exitCode()
                      << "): " << QString::fromUtf8(p.readAllStandardError()).toStdString();
        p.kill();
        p.waitForFinished(1000);
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput()).replace(QChar(0x00A0), QLatin1Char(' '));
}

// The first line of a text that holds marker, its blanks simplified; empty when none does.
inline QString lineWith(const QString &text, const QString &marker)
{
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.contains(marker))
            return line.simplified();
    return QString();
}

// The amounts of a line in their order, each written the program's way ("1 400,00" is one).
inline QVector<double> amountsOf(const QString &line)
{
    QVector<double> values;
    static const QRegularExpression re(QStringLiteral("-?\\d{1,3}(?: \\d{3})*,\\d\\d"));
    for (auto it = re.globalMatch(line); it.hasNext();)
        values << it.next().captured().remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    return values;
}
