// Menus as a user reads and reaches them: a caption without its accelerator mark, the
// accelerator letter itself, and every menu a window offers.
#pragma once

#include <QAction>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QWidget>

// The caption as shown: "&&" stands for "&", a single "&" only marks the next letter.
inline QString bezAkceleratora(const QString &text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text.at(i);
    }
    return out;
}

// The accelerator letter in lower case, or an empty text when the caption has none.
inline QString akcelerator(const QString &text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) != QLatin1Char('&'))
            return text.mid(i + 1, 1).toLower();
        ++i;
    }
    return QString();
}

// The item of a window's menu bar (any of its menus) whose caption reads `tekst`.
inline QAction *pozycjaMenu(QWidget *okno, const QString &tekst)
{
    for (QMenuBar *bar : okno->findChildren<QMenuBar *>())
        for (QAction *m : bar->actions())
            if (m->menu())
                for (QAction *a : m->menu()->actions())
                    if (bezAkceleratora(a->text()) == tekst)
                        return a;
    return nullptr;
}
