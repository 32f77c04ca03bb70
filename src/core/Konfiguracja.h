// The configuration file "konfiguracja.dat" in the data folder: key=value lines, CR LF,
// 8-bit text, the key with its brackets ("[lista_faktur_width]=800"). Keys match exactly,
// lines of other keys are kept as they are. A missing or malformed value reads as the
// caller's default, without a message. Writes are gathered: a burst of them (every step
// of a resize) writes the file once, when the burst ends or when flush() is called; the
// file is replaced whole (a new file renamed over the old), and a failed write says so
// once in an error box.
#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTimer>

#include <optional>

class Dialogs;

class Konfiguracja : public QObject
{
    Q_OBJECT
public:
    explicit Konfiguracja(Dialogs &dialogs, QObject *parent = nullptr);
    ~Konfiguracja() override;

    void setPath(const QString &path) { m_path = path; }
    QString path() const { return m_path; }

    // The value of the last line of exactly that key, trimmed; nothing when the file or the
    // key is missing.
    std::optional<QString> value(const QString &key) const;
    // The same from the file at path, without an object (reading needs no dialogs).
    static std::optional<QString> valueIn(const QString &path, const QString &key);
    // The value as a whole number; `fallback` when missing or not a decimal integer.
    int number(const QString &key, int fallback) const;

    // Stores key=value; the file is written once the writes of a burst stop arriving.
    void set(const QString &key, const QString &value);
    // Writes what waits now. False when the file could not be written (already told).
    bool flush();
    bool pending() const { return !m_pending.isEmpty(); }

    // How long a burst of writes waits for its next write, in milliseconds.
    static constexpr int kDelay = 400;

private:
    QStringList readLines() const { return readLines(m_path); }
    static QStringList readLines(const QString &path);

    Dialogs &m_dialogs;
    QString m_path;
    QList<QPair<QString, QString>> m_pending;
    QTimer m_timer;
};
