// PDF files and printing of a prepared report (see ReportExport.h).
#include "ReportExport.h"

#include "ReportContent.h"
#include "ReportEngine.h"
#include "Errors.h"
#include "ZapisPliku.h"

#include <QDateTime>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <algorithm>

namespace ReportExport {

namespace {

QByteArray pdfText(const QString &text)
{
    // A hexadecimal UTF-16 string with its byte order mark needs no escaping.
    QByteArray hex("<FEFF");
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

// Qt's PDF writer has no author or subject; the document information is rewritten by an
// incremental update: a new version of the information object and a cross-reference
// section for it, appended to the file as the PDF format provides. `tail`: the last bytes
// of the file of `bytes` bytes.
QByteArray pdfInformation(const QByteArray &tail, qint64 bytes, const QString &path, const QString &title)
{
    static const QRegularExpression startRe(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    static const QRegularExpression sizeRe(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression rootRe(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    static const QRegularExpression infoRe(QStringLiteral("/Info\\s+(\\d+)\\s+0\\s+R"));
    const QString t = QString::fromLatin1(tail);
    const auto start = startRe.match(t);
    const auto size = sizeRe.match(t);
    const auto root = rootRe.match(t);
    const auto info = infoRe.match(t);
    if (!start.hasMatch() || !size.hasMatch() || !root.hasMatch())
        throw Error(QStringLiteral("Nie można uzupełnić opisu pliku PDF:\r%1").arg(path));
    int infoObject = info.hasMatch() ? info.captured(1).toInt() : size.captured(1).toInt();
    const int objects = std::max(size.captured(1).toInt(), infoObject + 1);

    QByteArray update = "\n";
    const qint64 infoOffset = bytes + update.size();
    update += QByteArray::number(infoObject) + " 0 obj\n<<\n";
    update += "/Title " + pdfText(title) + "\n";
    update += "/Author " + pdfText(QStringLiteral("Korvix - Weltram")) + "\n";
    update += "/Subject " + pdfText(QStringLiteral("Talvena - Generator PDF")) + "\n";
    update += "/Creator " + pdfText(QStringLiteral("Talvena")) + "\n";
    update += "/Producer " + pdfText(QStringLiteral("Talvena")) + "\n";
    update += "/CreationDate (D:"
              + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1()
              + "Z)\n>>\nendobj\n";
    const qint64 xrefOffset = bytes + update.size();
    update += "xref\n" + QByteArray::number(infoObject) + " 1\n";
    update += QByteArray::number(infoOffset).rightJustified(10, '0') + " 00000 n \n";
    update += "trailer\n<<\n/Size " + QByteArray::number(objects) + "\n/Root "
              + root.captured(1).toLatin1() + "\n/Info " + QByteArray::number(infoObject)
              + " 0 R\n/Prev " + start.captured(1).toLatin1() + "\n>>\nstartxref\n"
              + QByteArray::number(xrefOffset) + "\n%%EOF\n";
    return update;
}

} // namespace

void pdf(const PreparedReport &report, const QString &path, const QString &title)
{
    // Written page after page to a file beside the target (a report of any length holds
    // no file in memory), which takes the target's name once it is whole: a file already
    // there stays as it was until then. The file remembers a write that failed (the PDF
    // writer does not say), and such a file is never taken.
    ZapisPliku::Tymczasowy tymczasowy(path);
    QFile file(tymczasowy.sciezka());
    if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate))
        tymczasowy.niepowodzenie();
    {
        QPdfWriter writer(&file);
        writer.setResolution(int(PreparedReport::kDpi));
        writer.setPageLayout(QPageLayout(QPageSize(report.page.size), report.page.orientation,
                                         QMarginsF(0, 0, 0, 0)));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Talvena"));
        QPainter painter;
        if (!painter.begin(&writer))
            cannotWrite(path);
        // An empty report still makes a valid file of one blank page.
        for (int i = 0; i < report.pageCount(); ++i) {
            if (i > 0)
                writer.newPage();
            report.paintPage(i, &painter, 1.0);
        }
        if (!painter.end())
            cannotWrite(path);
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        tymczasowy.niepowodzenie();
    const qint64 size = file.size();
    if (!file.seek(std::max<qint64>(0, size - 1024)))
        tymczasowy.niepowodzenie();
    const QByteArray update = pdfInformation(file.read(1024), size, path, title);
    if (!file.seek(size) || file.write(update) != update.size() || !file.flush()
        || file.error() != QFileDevice::NoError)
        tymczasowy.niepowodzenie();
    file.close();
    tymczasowy.zatwierdz();
}

} // namespace ReportExport
