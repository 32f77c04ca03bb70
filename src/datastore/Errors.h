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

// The database engine refused an operation; code is SQLite's extended result code.
class DbError : public Error
{
public:
    DbError(QString message, int code) : Error(std::move(message)), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

// A text that should have been a number or a date.
class ConversionError : public Error
{
public:
    using Error::Error;
};
