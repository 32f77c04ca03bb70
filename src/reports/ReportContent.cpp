// The content of a prepared report's bands (see ReportContent.h).
#include "ReportContent.h"

#include "ReportEngine.h"
#include "Errors.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace ReportExport {

// Always throws Error naming the path, so it never returns, as its declaration promises.
void cannotWrite(const QString &path)
{
    throw Error(QStringLiteral("Nie można zapisać pliku:\r%1").arg(path));
}

namespace {

// Makes one run per character-format fragment and keeps only the horizontal part of the alignment.
// An image fragment is fetched from the document's resources by its name and dropped when that
// yields no image. A run whose format sets no point size keeps the default of 9 points. DemiBold
// and heavier weights count as bold.
Paragraph paragraphOf(const QTextBlock &block, const QTextDocument *doc)
{
    Paragraph p;
    p.alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat f = fragment.charFormat();
        TextRun run;
        if (f.isImageFormat()) {
            const QVariant resource = doc->resource(QTextDocument::ImageResource,
                                                    QUrl(f.toImageFormat().name()));
            run.image = resource.value<QImage>();
            if (run.image.isNull())
                continue;
        } else {
            // Line separators become line breaks; the joiners and break opportunities
            // of the layout are left out of the files.
            run.text = fragment.text()
                           .replace(QChar(0x2028), QLatin1Char('\n'))
                           .remove(QChar(0x2060))
                           .remove(QChar(0x200B));
        }
        run.bold = f.fontWeight() >= QFont::DemiBold;
        run.italic = f.fontItalic();
        if (f.fontPointSize() > 0)
            run.points = f.fontPointSize();
        p.runs << run;
    }
    return p;
}

// Column shares work like this: a percentage becomes a fraction, and a fixed length is divided by
// the document's text width. The other columns split what remains equally, and so do fixed lengths
// when that width is unset. With 50%, 100 of a width of 400 and one free column, the widths are
// 0.5, 0.25 and 0.25. When the given shares reach 1, free columns get 0.
Table tableOf(QTextTable *table, const QTextDocument *doc)
{
    Table t;
    t.rows = table->rows();
    t.columns = table->columns();
    const QTextTableFormat format = table->format();
    t.borders = format.border() > 0 && format.borderStyle() != QTextFrameFormat::BorderStyle_None;
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    double given = 0;
    int free = 0;
    t.widths.fill(0, t.columns);
    for (int c = 0; c < t.columns; ++c) {
        const QTextLength l = c < constraints.size() ? constraints.at(c) : QTextLength();
        if (l.type() == QTextLength::PercentageLength)
            t.widths[c] = l.rawValue() / 100.0;
        else if (l.type() == QTextLength::FixedLength && doc->textWidth() > 0)
            t.widths[c] = l.rawValue() / doc->textWidth();
        else
            ++free;
        given += t.widths[c];
    }
    for (double &w : t.widths)
        if (w == 0)
            w = std::max(0.0, 1.0 - given) / std::max(1, free);
    for (int r = 0; r < t.rows; ++r) {
        for (int c = 0; c < t.columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt answers with a merged cell at every position it covers. It is recorded only
            // at its top-left position, so it appears once, with its spans.
            if (cell.row() != r || cell.column() != c)
                continue;
            Cell out;
            out.row = r;
            out.column = c;
            out.rowSpan = cell.rowSpan();
            out.columnSpan = cell.columnSpan();
            // Only blocks directly in the cell are read. A frame nested in the cell has no valid
            // current block and is skipped.
            for (auto it = cell.begin(); !it.atEnd(); ++it)
                if (it.currentBlock().isValid())
                    out.paragraphs << paragraphOf(it.currentBlock(), doc);
            const QTextTableCellFormat cf = cell.format().toTableCellFormat();
            if (cf.leftBorder() > 0 || cf.topBorder() > 0)
                t.borders = true;
            t.cells << out;
        }
    }
    return t;
}

// Tables become single items. Any other frame is entered recursively, so its blocks join the same
// flat list in document order.
void collect(QTextFrame *frame, const QTextDocument *doc, QVector<Item> &items)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            if (auto *table = qobject_cast<QTextTable *>(child)) {
                Item item;
                item.kind = Item::TableItem;
                item.table = tableOf(table, doc);
                items << item;
            } else {
                collect(child, doc, items);
            }
        } else if (it.currentBlock().isValid()) {
            Item item;
            item.paragraph = paragraphOf(it.currentBlock(), doc);
            items << item;
        }
    }
}

} // namespace

// A PageBreak item goes between pages, never before the first one. Within a page the bands follow
// in their stored order. A report with no pages gives an empty list.
QVector<Item> contentOf(const PreparedReport &report)
{
    QVector<Item> items;
    for (int p = 0; p < report.pageCount(); ++p) {
        if (p > 0)
            items << Item{Item::PageBreak, {}, {}};
        for (const PlacedBand &band : report.pages.at(p).bands) {
            const std::shared_ptr<QTextDocument> doc = band.document();
            collect(doc->rootFrame(), doc.get(), items);
        }
    }
    return items;
}

bool numberOf(const QString &text, double *value, int *decimals)
{
    QString t = text.trimmed();
    t.remove(QChar(0x00A0)).remove(QChar(0x202F)).remove(QLatin1Char(' '));
    static const QRegularExpression re(QStringLiteral("^-?(0|[1-9]\\d{0,8})(,(\\d+))?$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return false;
    *decimals = int(m.captured(3).size());
    *value = t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    return true;
}

} // namespace ReportExport
