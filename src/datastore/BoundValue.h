// A value bound to a statement's placeholder, as every engine takes it: an invalid or
// null QVariant is NULL, except a null QString, which is the empty text; whole numbers and
// booleans are integers; doubles are real numbers; a QDate or QDateTime is the day's
// yyyy-mm-dd text (every date column holds a day, so a time is dropped); a QByteArray is
// bytes; anything else is its text.
#pragma once

#include <QByteArray>
#include <QVariant>

struct BoundValue
{
    enum Kind { Null, Integer, Real, Text, Bytes };
    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes; // a text's UTF-8 or the bytes
};

BoundValue boundValue(const QVariant &v);
