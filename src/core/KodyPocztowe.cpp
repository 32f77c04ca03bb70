// Postal-code dictionary (see KodyPocztowe.h). Lookups run on every keystroke of a postal
// code, so the entries are kept in a hash by code rather than scanned.
#include "KodyPocztowe.h"

#include "Cp1250.h"
#include "Errors.h"

#include <QFile>

namespace {

// A line longer than this is cut; the rest of it is skipped, never read as further lines.
constexpr qint64 kMaxLine = 64 * 1024;

// Reads one line (without its line break) into line; false at the end of the file.
bool readLine(QFile &file, QByteArray &line)
{
    line.clear();
    if (file.atEnd())
        return false;
    char buffer[4096];
    for (;;) {
        const qint64 n = file.readLine(buffer, sizeof buffer);
        if (n <= 0)
            break;
        const bool complete = buffer[n - 1] == '\n';
        if (line.size() < kMaxLine)
            line.append(buffer, qMin(n, kMaxLine - line.size()));
        if (complete)
            break;
    }
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return true;
}

} // namespace

void KodyPocztowe::rozbij(const QString &linia, QString &kod, QString &miasto)
{
    const qsizetype separator = linia.indexOf(QLatin1Char(';'));
    if (separator < 0) {
        kod.clear();
        miasto = linia.trimmed().left(kDlugoscMiasta);
        return;
    }
    kod = linia.left(separator).trimmed().left(kDlugoscKodu);
    miasto = linia.mid(separator + 1).trimmed().left(kDlugoscMiasta);
}

void KodyPocztowe::wczytaj(const QString &sciezka, const std::function<void()> &pump)
{
    m_miasta.clear();
    m_liczba = 0;
    QFile file(sciezka);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Nie można odczytać pliku kodów pocztowych:\r%1").arg(sciezka));

    QByteArray bytes;
    if (!readLine(file, bytes)) // the header
        return;
    // The file is Windows-1250; one saved as UTF-8 with its byte-order mark is read as such.
    const bool utf8 = bytes.startsWith("\xEF\xBB\xBF");
    QString kod, miasto;
    while (m_liczba < kPojemnosc && readLine(file, bytes)) {
        rozbij(utf8 ? QString::fromUtf8(bytes) : Cp1250::decode(bytes), kod, miasto);
        if (!kod.isEmpty())
            m_miasta.insert(kod, miasto);
        ++m_liczba;
        if (pump && m_liczba % 100 == 0)
            pump();
    }
}

QString KodyPocztowe::miasto(const QString &kod) const
{
    return kod.isEmpty() ? QString() : m_miasta.value(kod);
}
