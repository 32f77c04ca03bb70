// The message and file dialog service (see Dialogs.h): what every implementation shares.
#include "Dialogs.h"

#include <QFileInfo>

// "\r\n" is replaced first so it becomes one line break. For example, "a\r\nb" gives "a\nb" and
// not "a\n\nb".
QString Dialogs::displayText(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString Dialogs::saveFileReplacing(const QString &title, const QString &filter, const QString &defaultExt,
                                   const QString &initialName, const QString &questionTitle)
{
    const QString path = saveFile(title, filter, defaultExt, initialName);
    // A cancelled save dialog returns empty at once, without asking about replacing.
    if (path.isEmpty())
        return QString();
    // Answering No also returns empty, so a caller cannot tell it apart from a cancel.
    if (QFileInfo::exists(path)
        && !question(questionTitle, QStringLiteral("Plik:\r%1\rjuż istnieje. Czy zastąpić go nowym?").arg(path)))
        return QString();
    return path;
}

// The base shows nothing and never reports "Przerwij".
bool Dialogs::progress(const QString &) { return false; }

void Dialogs::table(const QString &title, const QStringList &headers, const QList<QStringList> &rows,
                    const QString &text)
{
    // The headers and each row are joined by tabs, one "\r"-separated line each, with `text` after
    // the last row.
    QString t = headers.join(QLatin1Char('\t'));
    for (const QStringList &row : rows)
        t += QLatin1Char('\r') + row.join(QLatin1Char('\t'));
    information(t + QLatin1Char('\r') + text, title);
}
