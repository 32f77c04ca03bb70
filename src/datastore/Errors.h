// Exceptions of the program: every failure a handler can meet carries a Polish text
// that the window layer's guard shows in the standard error box.
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

class Error : public std::exception
{
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The database engine refused an operation; code is SQLite's extended result code. A
// refusal of one column's value (too long, out of range, of the wrong kind) names the
// column in quotes and keeps it in column().
class DbError : public Error
{
public:
    DbError(QString message, int code, QString column = QString())
        : Error(std::move(message)), m_code(code), m_column(std::move(column))
    {
    }
    int code() const { return m_code; }
    const QString &column() const { return m_column; }
    // The same refusal naming the column's field by its caption, as a window shows it.
    DbError forField(const QString &caption) const
    {
        QString text = message();
        text.replace(QLatin1Char('"') + m_column + QLatin1Char('"'),
                     QLatin1Char('"') + caption + QLatin1Char('"'));
        return DbError(text, m_code, m_column);
    }

private:
    int m_code;
    QString m_column;
};

// A text that should have been a number or a date.
class ConversionError : public Error
{
public:
    using Error::Error;
};
