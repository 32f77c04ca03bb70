// The program with a few contractors, and the hands of a user on the contractor windows:
// typing, leaving a box, and reading a grid (the clicks are those of support/Rece.h).
#pragma once

#include "support/ProgramFixture.h"
#include "support/Rece.h"

#include "Query.h"
#include "DataGrid.h"
#include "OknoGl.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

class KontrahenciFixture : public ProgramFixture
{
protected:
    struct Kontrahent
    {
        QString nazwa, nip, kod, miasto, ulica, typ;
    };

    // Adds a contractor and returns its key.
    qint64 dodaj(const Kontrahent &k)
    {
        Query q(&AOknoGl->ADOConnection1);
        q.setSql(QStringLiteral("INSERT INTO Kontraheci (Nazwa, NIP, Kod, Miasto, Ulica, Typ) "
                                "VALUES (?, ?, ?, ?, ?, ?)"));
        q.bind(k.nazwa).bind(k.nip).bind(k.kod).bind(k.miasto).bind(k.ulica).bind(k.typ);
        q.exec();
        return q.lastInsertId();
    }
    // The values of one column of a query's rows, as text.
    QStringList kolumna(const QString &sql, const QVariantList &wartosci = {})
    {
        Query q(&AOknoGl->ADOConnection1);
        q.setSql(sql);
        for (const QVariant &w : wartosci)
            q.bind(w);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.field(q.columnName(0)).asString();
        return out;
    }

    // Typing at the end of a box's text, or over all of it.
    static void type(QWidget *box, const QString &text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(box, &press);
        }
    }
    static void retype(QLineEdit *box, const QString &text)
    {
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        type(box, text);
    }
    static void retype(QPlainTextEdit *box, const QString &text)
    {
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        type(box, text);
    }
    static void leave(QWidget *box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
    }

    // What a grid column shows, row by row.
    static QStringList shown(DataGrid *grid, int column = 0)
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->dataModel()->displayText(r, column);
        return out;
    }
};
