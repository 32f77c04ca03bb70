// The configuration file (see Konfiguracja.h).
#include "Konfiguracja.h"

#include "Cp1250.h"
#include "Errors.h"
#include "ZapisPliku.h"
#include "Dialogs.h"

#include <QFile>
#include <QRegularExpression>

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
    // A configuration file of this program is a few kilobytes: of a larger one only the
    // lines of its first megabyte are read (the rest is refused and goes at the next write),
    // so a huge file costs neither the start's time nor its memory.
    constexpr qint64 kNajwiecej = 1024 * 1024;
    QByteArray bytes = in.read(kNajwiecej);
    if (in.size() > kNajwiecej) {
        const qsizetype koniec = bytes.lastIndexOf('\n');
        bytes.truncate(koniec < 0 ? 0 : koniec + 1);
    }
    QString text = Cp1250::decode(bytes);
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

    if (m_path.isEmpty()) {
        m_dialogs.error(QStringLiteral("Nie można zapisać pliku konfiguracji: nie podano jego nazwy."));
        return false;
    }
    try {
        ZapisPliku::zapisz(m_path, bytes);
    } catch (const Error &e) {
        m_dialogs.error(e.message());
        return false;
    }
    return true;
}
