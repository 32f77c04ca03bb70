// The keyboard as a user works it: a walk with real Tab presses through a window, and
// the names of the stops it makes.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <string>

// A stop by what a user sees: a check box by its caption, the tab bar as "zakładki", a
// navigator's button with its navigator ("DBNavigator1.Zapisz"), anything else by its
// name.
inline QString nazwaPola(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(brak)");
    if (auto *box = qobject_cast<const QCheckBox *>(w))
        return box->text();
    if (qobject_cast<const QTabBar *>(w))
        return QStringLiteral("zakładki");
    const QWidget *p = w->parentWidget();
    if (p && p->inherits("Nawigator"))
        return p->objectName() + QLatin1Char('.') + w->objectName();
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// Gives `start` the focus, then presses Tab until the focus comes back to it (at most
// `limit` times): the widgets that had the focus, `start` first.
inline QList<QWidget *> przejdzTabem(QWidget *start, int limit = 100)
{
    start->setFocus(Qt::TabFocusReason);
    QList<QWidget *> stops{QApplication::focusWidget()};
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *w = QApplication::focusWidget();
        if (w == stops.first())
            break;
        stops << w;
    }
    return stops;
}

// Names in order, as one readable line for a comparison's message.
inline std::string kolejnosc(const QStringList &nazwy)
{
    return nazwy.join(QStringLiteral(" | ")).toStdString();
}

inline std::string kolejnosc(const QList<QWidget *> &pola)
{
    QStringList nazwy;
    for (const QWidget *w : pola)
        nazwy << nazwaPola(w);
    return kolejnosc(nazwy);
}
