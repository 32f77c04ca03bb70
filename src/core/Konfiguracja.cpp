// The configuration file (see Konfiguracja.h).
#include "Konfiguracja.h"

#include "Cp1250.h"
#include "Dialogs.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// The key of a line: everything before its first "=" (a line without one has none).
QString keyOf(const QString &line)
{
    const int eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

} // namespace

Konfiguracja::Konfiguracja(Dialogs &dialogs, QObject *parent) : QObject(parent), m_dialogs(dialogs)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelay);
    connect(&m_timer, &QTimer::timeout, this, [this] { flush(); });
}

Konfiguracja::~Konfiguracja()
{
    // Nothing typed or resized is lost at exit: whatever waits is written now.
    if (pending())
        flush();
}

QStringList Konfiguracja::readLines(const QString &path)
{
    QFile in(path);
    if (path.isEmpty() || !in.open(QIODevice::ReadOnly))
        return {};
    QString text = Cp1250::decode(in.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<QString> Konfiguracja::value(const QString &key) const { return valueIn(m_path, key); }

std::optional<QString> Konfiguracja::valueIn(const QString &path, const QString &key)
{
    std::optional<QString> found;
    for (const QString &line : readLines(path))
        if (keyOf(line) == key)
            found = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    return found;
}

int Konfiguracja::number(const QString &key, int fallback) const
{
    const std::optional<QString> text = value(key);
    if (!text)
        return fallback;
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,9}$"));
    if (!digits.match(*text).hasMatch())
        return fallback;
    return text->toInt();
}

void Konfiguracja::set(const QString &key, const QString &value)
{
    bool replaced = false;
    for (auto &entry : m_pending) {
        if (entry.first == key) {
            entry.second = value;
            replaced = true;
        }
    }
    if (!replaced)
        m_pending.append({key, value});
    m_timer.start();
}

bool Konfiguracja::flush()
{
    m_timer.stop();
    if (m_pending.isEmpty())
        return true;
    const QList<QPair<QString, QString>> entries = m_pending;
    m_pending.clear();

    QStringList lines = readLines();
    for (const auto &[key, value] : entries) {
        const QString entry = key + QLatin1Char('=') + value;
        bool written = false;
        for (int i = 0; i < lines.size();) {
            if (keyOf(lines.at(i)) != key) {
                ++i;
            } else if (!written) {
                lines[i++] = entry;
                written = true;
            } else {
                lines.removeAt(i); // a second line of the same key would shadow the first
            }
        }
        if (!written)
            lines << entry;
    }
    QByteArray bytes;
    for (const QString &line : std::as_const(lines))
        bytes += Cp1250::encode(line) + "\r\n";

    QSaveFile out(m_path);
    if (m_path.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()
        || !out.commit()) {
        m_dialogs.error(QStringLiteral("Nie można zapisać pliku \"%1\": %2")
                            .arg(m_path, out.errorString()));
        return false;
    }
    return true;
}
