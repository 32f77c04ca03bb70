// PDF, XLSX and DOCX files and printing of a prepared report (see ReportExport.h).
#include "ReportExport.h"

#include "ReportEngine.h"
#include "datastore/Errors.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>
#include <zip.h>

#include <list>

namespace ReportExport {

namespace {

// Declared [[noreturn]] so callers can use it as the only statement of a failure branch. It throws
// Error with the path appended to the message, and nothing is returned.
[[noreturn]] void cannotWrite(const QString &path)
{
    throw Error(QStringLiteral("Nie można zapisać pliku:\r%1").arg(path));
}

// ---------------------------------------------------------------- PDF document information

QByteArray pdfText(const QString &text)
{
    // A hexadecimal UTF-16 string with its byte order mark needs no escaping.
    QByteArray hex("<FEFF");
    // Each UTF-16 code unit becomes four uppercase hex digits after the FEFF byte order mark. For
    // example, "Ab" gives <FEFF00410062>. A character outside the basic plane arrives as two
    // surrogate units, and that is still valid UTF-16BE.
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

// Qt's PDF writer has no author or subject; the document information is rewritten by an
// incremental update: a new version of the information object and a cross-reference
// section for it, appended to the file as the PDF format provides.
void writePdfInformation(const QString &path, const QString &title)
{
    QFile file(path);
    // The file is opened for reading and writing because it is read whole first and then appended
    // to in place.
    if (!file.open(QIODevice::ReadWrite))
        cannotWrite(path);
    const QByteArray data = file.readAll();
    // Only the last 1024 bytes are searched. The trailer, its /Size and /Root, and the final
    // startxref must all lie there, otherwise the function throws.
    const QByteArray tail = data.right(1024);
    // The pattern is anchored to the end of the tail. It captures the offset of the previous
    // cross-reference section, which becomes /Prev in the new trailer.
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
    // If the old trailer names an /Info object, its number is reused so the new version supersedes
    // it. Otherwise the first unused number (/Size) is taken. For example, /Size 12 with no /Info
    // gives object 12 and a new /Size of 13.
    int infoObject = info.hasMatch() ? info.captured(1).toInt() : size.captured(1).toInt();
    // /Size must stay one above the highest object number, including a reused /Info number that
    // could exceed the old size.
    const int objects = std::max(size.captured(1).toInt(), infoObject + 1);

    QByteArray update = "\n";
    // The leading newline keeps the new object off the old %%EOF line, and the offset counts it.
    // For a 5000-byte file, the object starts at byte 5001.
    const qint64 infoOffset = data.size() + update.size();
    update += QByteArray::number(infoObject) + " 0 obj\n<<\n";
    update += "/Title " + pdfText(title) + "\n";
    update += "/Author " + pdfText(QStringLiteral("Korvix - Weltram")) + "\n";
    update += "/Subject " + pdfText(QStringLiteral("Talvena - Generator PDF")) + "\n";
    update += "/Creator " + pdfText(QStringLiteral("Talvena")) + "\n";
    update += "/Producer " + pdfText(QStringLiteral("Talvena")) + "\n";
    // The creation date is taken in UTC, which is why the value ends in Z.
    update += "/CreationDate (D:"
              + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1()
              + "Z)\n>>\nendobj\n";
    // The cross-reference section begins right after the object, so its offset is the file size
    // plus everything written so far.
    const qint64 xrefOffset = data.size() + update.size();
    // This is a subsection of exactly one entry, starting at the number of the information object.
    update += "xref\n" + QByteArray::number(infoObject) + " 1\n";
    // Each entry must be exactly 20 bytes: a 10-digit offset, a space, a 5-digit generation, a
    // space, "n", a space and a newline.
    update += QByteArray::number(infoOffset).rightJustified(10, '0') + " 00000 n \n";
    // /Root is copied from the old trailer, and /Prev chains to the old cross-reference section.
    // Readers therefore still find every object that the update does not replace.
    update += "trailer\n<<\n/Size " + QByteArray::number(objects) + "\n/Root "
              + root.captured(1).toLatin1() + "\n/Info " + QByteArray::number(infoObject)
              + " 0 R\n/Prev " + start.captured(1).toLatin1() + "\n>>\nstartxref\n"
              + QByteArray::number(xrefOffset) + "\n%%EOF\n";
    // The update is written at the old end of the file. A short write throws.
    if (!file.seek(data.size()) || file.write(update) != update.size())
        cannotWrite(path);
}

// ---------------------------------------------------------------- content of the bands

struct TextRun
{
    QString text;
    bool bold = false;
    bool italic = false;
    // This default is kept when the fragment has no explicit point size.
    double points = 9;
    QImage image;
};

// One text block reduced to its runs and horizontal alignment.
struct Paragraph
{
    QVector<TextRun> runs;
    Qt::Alignment alignment = Qt::AlignLeft;
    // Image runs add nothing, so a picture-only paragraph has empty text.
    QString text() const
    {
        QString t;
        for (const TextRun &r : runs)
            t += r.text;
        return t;
    }
    // The first run with visible text decides. A regular-weight leading space before a bold word
    // therefore still gives true. Without any visible text, the result is false.
    bool bold() const
    {
        for (const TextRun &r : runs)
            if (!r.text.trimmed().isEmpty())
                return r.bold;
        return false;
    }
};

// A cell recorded at its top-left grid position, together with how many rows and columns it
// covers.
struct Cell
{
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    QVector<Paragraph> paragraphs;
    QString text() const
    {
        QStringList lines;
        for (const Paragraph &p : paragraphs)
            lines << p.text();
        // Trimming drops empty paragraphs at the ends as well as surrounding blanks.
        return lines.join(QLatin1Char('\n')).trimmed();
    }
};

struct Table
{
    int rows = 0, columns = 0;
    QVector<double> widths; // fractions of the printable width
    bool borders = false;
    // Holds only top-left cells, in row-then-column order, so each merged cell appears once.
    QVector<Cell> cells;
};

// One element of the flattened report. Only the member that matches kind carries data.
struct Item
{
    enum Kind { ParagraphItem, TableItem, PageBreak } kind = ParagraphItem;
    Paragraph paragraph;
    Table table;
};

// Walks the block's fragments in order, turning each into a TextRun with its weight, slant and
// size.
Paragraph paragraphOf(const QTextBlock &block, const QTextDocument *doc)
{
    Paragraph p;
    // The vertical alignment bits are masked off, leaving left, right, centre or justify.
    p.alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat f = fragment.charFormat();
        TextRun run;
        if (f.isImageFormat()) {
            // Images are looked up by name among the document's resources. A fragment whose image
            // cannot be found is dropped entirely.
            const QVariant resource = doc->resource(QTextDocument::ImageResource,
                                                    QUrl(f.toImageFormat().name()));
            run.image = resource.value<QImage>();
            if (run.image.isNull())
                continue;
        } else {
            // QTextDocument keeps soft line breaks inside a block as U+2028. As '\n' they become
            // w:br in DOCX and line breaks in wrapped XLSX cells.
            run.text = fragment.text().replace(QChar(0x2028), QLatin1Char('\n'));
        }
        // DemiBold and heavier weights count as bold.
        run.bold = f.fontWeight() >= QFont::DemiBold;
        run.italic = f.fontItalic();
        // An unset size reads as 0, which keeps the 9-point default.
        if (f.fontPointSize() > 0)
            run.points = f.fontPointSize();
        p.runs << run;
    }
    return p;
}

// Converts a QTextTable into column fractions, a border flag and its top-left cells.
Table tableOf(QTextTable *table, const QTextDocument *doc)
{
    Table t;
    t.rows = table->rows();
    t.columns = table->columns();
    const QTextTableFormat format = table->format();
    // A table counts as bordered if its frame has a visible border, or, further down, if any cell
    // has a left or top border.
    t.borders = format.border() > 0 && format.borderStyle() != QTextFrameFormat::BorderStyle_None;
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    double given = 0;
    int free = 0;
    // Percentage widths become fractions, and fixed widths are divided by the document's text
    // width. Variable or missing constraints, and fixed widths when there is no text width, are
    // counted as free.
    t.widths.fill(0, t.columns);
    for (int c = 0; c < t.columns; ++c) {
        const QTextLength l = c < constraints.size() ? constraints.at(c) : QTextLength();
        if (l.type() == QTextLength::PercentageLength)
            t.widths[c] = l.rawValue() / 100.0;
        else if (l.type() == QTextLength::FixedLength && doc->textWidth() > 0)
            t.widths[c] = l.rawValue() / doc->textWidth();
        else
            ++free;
        // Free columns contribute 0 to the given total.
        given += t.widths[c];
    }
    for (double &w : t.widths)
        if (w == 0)
            w = std::max(0.0, 1.0 - given) / std::max(1, free);
    for (int r = 0; r < t.rows; ++r) {
        for (int c = 0; c < t.columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt returns the spanning cell for every position it covers. Recording it only at
            // its own row and column keeps each merged cell once.
            if (cell.row() != r || cell.column() != c)
                continue;
            Cell out;
            out.row = r;
            out.column = c;
            out.rowSpan = cell.rowSpan();
            out.columnSpan = cell.columnSpan();
            // Only blocks directly inside the cell are taken. Frames nested in a cell, such as
            // inner tables, yield invalid blocks here and are passed over.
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

// Recursive walk of a frame. Tables become single TableItems. Any other child frame is flattened
// into the same list, and each valid block becomes a ParagraphItem.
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

// Flattens every band of every page in order. A break is placed between pages, so n pages give n-1
// PageBreak items.
QVector<Item> contentOf(const PreparedReport &report)
{
    QVector<Item> items;
    for (int p = 0; p < report.pageCount(); ++p) {
        if (p > 0)
            items << Item{Item::PageBreak, {}, {}};
        for (const PlacedBand &band : report.pages.at(p).bands)
            collect(band.document->rootFrame(), band.document.get(), items);
    }
    return items;
}

// A cell text that is a number written the program's way ("1 234,56", "-3", "12,5").
// Codes with leading zeros and long digit strings (tax numbers, accounts) stay texts.
bool numberOf(const QString &text, double *value, int *decimals)
{
    QString t = text.trimmed();
    // Ordinary, no-break and narrow no-break spaces used as thousands separators are removed
    // before matching.
    t.remove(QChar(0x00A0)).remove(QChar(0x202F)).remove(QLatin1Char(' '));
    static const QRegularExpression re(QStringLiteral("^-?(0|[1-9]\\d{0,8})(,(\\d+))?$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return false;
    *decimals = int(m.captured(3).size());
    *value = t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    return true;
}

// ---------------------------------------------------------------- DOCX

QString twips(double mm) { return QString::number(qRound(mm * 1440 / 25.4)); }

// Builds word/document.xml and, as a side effect, the list of embedded PNGs. document() must run
// before relationships() and before pictures is read, because pictures are collected while the
// body is written.
class DocxWriter
{
public:
    DocxWriter(const PreparedReport &r) : report(r) {}

    QByteArray document(const QVector<Item> &items)
    {
        QByteArray out;
        QXmlStreamWriter x(&out);
        x.writeStartDocument(QStringLiteral("1.0"), true);
        x.writeStartElement(QStringLiteral("w:document"));
        x.writeNamespace(QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main"), QStringLiteral("w"));
        x.writeNamespace(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"), QStringLiteral("r"));
        x.writeNamespace(QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"), QStringLiteral("wp"));
        x.writeNamespace(QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main"), QStringLiteral("a"));
        x.writeNamespace(QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture"), QStringLiteral("pic"));
        x.writeStartElement(QStringLiteral("w:body"));
        // Tracks whether the previous body element was a table, so two adjacent tables get a
        // spacer between them.
        bool lastWasTable = false;
        for (const Item &item : items) {
            switch (item.kind) {
            case Item::PageBreak:
                x.writeStartElement(QStringLiteral("w:p"));
                x.writeStartElement(QStringLiteral("w:r"));
                x.writeEmptyElement(QStringLiteral("w:br"));
                x.writeAttribute(QStringLiteral("w:type"), QStringLiteral("page"));
                x.writeEndElement();
                x.writeEndElement();
                lastWasTable = false;
                break;
            case Item::ParagraphItem:
                paragraph(x, item.paragraph);
                lastWasTable = false;
                break;
            case Item::TableItem:
                if (lastWasTable) // two tables in a row would merge into one
                    spacer(x);
                table(x, item.table);
                lastWasTable = true;
                break;
            }
        }
        // The section properties close the body with the report's paper size and margins in twips.
        // Header and footer distances are set to zero.
        const QSizeF paper = report.paperSizeMm();
        x.writeStartElement(QStringLiteral("w:sectPr"));
        x.writeEmptyElement(QStringLiteral("w:pgSz"));
        x.writeAttribute(QStringLiteral("w:w"), twips(paper.width()));
        x.writeAttribute(QStringLiteral("w:h"), twips(paper.height()));
        if (report.page.orientation == QPageLayout::Landscape)
            x.writeAttribute(QStringLiteral("w:orient"), QStringLiteral("landscape"));
        x.writeEmptyElement(QStringLiteral("w:pgMar"));
        x.writeAttribute(QStringLiteral("w:top"), twips(report.page.margins.top()));
        x.writeAttribute(QStringLiteral("w:right"), twips(report.page.margins.right()));
        x.writeAttribute(QStringLiteral("w:bottom"), twips(report.page.margins.bottom()));
        x.writeAttribute(QStringLiteral("w:left"), twips(report.page.margins.left()));
        x.writeAttribute(QStringLiteral("w:header"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("w:footer"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("w:gutter"), QStringLiteral("0"));
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndDocument();
        return out;
    }

    // Relationship ids and targets are numbered 1..n in the order of pictures. They match the
    // r:embed values written by picture() and the media file names added in docx().
    QByteArray relationships() const
    {
        QByteArray out;
        QXmlStreamWriter x(&out);
        x.writeStartDocument(QStringLiteral("1.0"), true);
        x.writeStartElement(QStringLiteral("Relationships"));
        x.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships"));
        for (int i = 0; i < pictures.size(); ++i) {
            x.writeEmptyElement(QStringLiteral("Relationship"));
            x.writeAttribute(QStringLiteral("Id"), QStringLiteral("rIdObraz%1").arg(i + 1));
            x.writeAttribute(QStringLiteral("Type"), QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image"));
            x.writeAttribute(QStringLiteral("Target"), QStringLiteral("media/obraz%1.png").arg(i + 1));
        }
        x.writeEndElement();
        x.writeEndDocument();
        return out;
    }

    QVector<QByteArray> pictures; // PNG files, in order

private:
    // An empty paragraph with an exact line height of 20 twentieths of a point (1 pt). It
    // separates two tables while taking almost no space.
    void spacer(QXmlStreamWriter &x)
    {
        x.writeStartElement(QStringLiteral("w:p"));
        x.writeStartElement(QStringLiteral("w:pPr"));
        x.writeEmptyElement(QStringLiteral("w:spacing"));
        x.writeAttribute(QStringLiteral("w:before"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("w:after"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("w:line"), QStringLiteral("20"));
        x.writeAttribute(QStringLiteral("w:lineRule"), QStringLiteral("exact"));
        x.writeEndElement();
        x.writeEndElement();
    }

    // Writes a paragraph with no spacing before or after. Left and justified alignment write no
    // w:jc, and when both the right and centre bits are set, right wins.
    void paragraph(QXmlStreamWriter &x, const Paragraph &p)
    {
        x.writeStartElement(QStringLiteral("w:p"));
        x.writeStartElement(QStringLiteral("w:pPr"));
        x.writeEmptyElement(QStringLiteral("w:spacing"));
        x.writeAttribute(QStringLiteral("w:before"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("w:after"), QStringLiteral("0"));
        if (p.alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
            x.writeEmptyElement(QStringLiteral("w:jc"));
            x.writeAttribute(QStringLiteral("w:val"), p.alignment & Qt::AlignRight ? QStringLiteral("right") : QStringLiteral("center"));
        }
        x.writeEndElement();
        for (const TextRun &run : p.runs) {
            x.writeStartElement(QStringLiteral("w:r"));
            x.writeStartElement(QStringLiteral("w:rPr"));
            if (run.bold)
                x.writeEmptyElement(QStringLiteral("w:b"));
            if (run.italic)
                x.writeEmptyElement(QStringLiteral("w:i"));
            x.writeEmptyElement(QStringLiteral("w:sz"));
            // w:sz is in half-points, so 9 pt is written as 18.
            x.writeAttribute(QStringLiteral("w:val"), QString::number(qRound(run.points * 2)));
            x.writeEndElement();
            if (!run.image.isNull()) {
                picture(x, run.image);
            } else {
                // Line breaks within a run become w:br between w:t elements. xml:space="preserve"
                // keeps leading and trailing spaces.
                const QStringList lines = run.text.split(QLatin1Char('\n'));
                for (int i = 0; i < lines.size(); ++i) {
                    if (i > 0)
                        x.writeEmptyElement(QStringLiteral("w:br"));
                    x.writeStartElement(QStringLiteral("w:t"));
                    x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                    x.writeCharacters(lines.at(i));
                    x.writeEndElement();
                }
            }
            x.writeEndElement();
        }
        x.writeEndElement();
    }

    // Encodes the image as PNG and appends it to pictures. The 1-based index n is shared by the
    // drawing id, the relationship id and the media file name, which keeps the three aligned.
    void picture(QXmlStreamWriter &x, const QImage &image)
    {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        pictures << png;
        const int n = int(pictures.size());
        // Shown at the size the image has at the report's resolution (EMU: 914400 per inch).
        const qint64 cx = qint64(image.width() * 914400.0 / PreparedReport::kDpi);
        const qint64 cy = qint64(image.height() * 914400.0 / PreparedReport::kDpi);
        x.writeStartElement(QStringLiteral("w:drawing"));
        x.writeStartElement(QStringLiteral("wp:inline"));
        x.writeEmptyElement(QStringLiteral("wp:extent"));
        x.writeAttribute(QStringLiteral("cx"), QString::number(cx));
        x.writeAttribute(QStringLiteral("cy"), QString::number(cy));
        x.writeEmptyElement(QStringLiteral("wp:docPr"));
        x.writeAttribute(QStringLiteral("id"), QString::number(n));
        x.writeAttribute(QStringLiteral("name"), QStringLiteral("Obraz %1").arg(n));
        x.writeStartElement(QStringLiteral("a:graphic"));
        x.writeStartElement(QStringLiteral("a:graphicData"));
        x.writeAttribute(QStringLiteral("uri"), QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture"));
        x.writeStartElement(QStringLiteral("pic:pic"));
        x.writeStartElement(QStringLiteral("pic:nvPicPr"));
        x.writeEmptyElement(QStringLiteral("pic:cNvPr"));
        x.writeAttribute(QStringLiteral("id"), QString::number(n));
        x.writeAttribute(QStringLiteral("name"), QStringLiteral("obraz%1.png").arg(n));
        x.writeEmptyElement(QStringLiteral("pic:cNvPicPr"));
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("pic:blipFill"));
        x.writeEmptyElement(QStringLiteral("a:blip"));
        x.writeAttribute(QStringLiteral("r:embed"), QStringLiteral("rIdObraz%1").arg(n));
        x.writeStartElement(QStringLiteral("a:stretch"));
        x.writeEmptyElement(QStringLiteral("a:fillRect"));
        x.writeEndElement();
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("pic:spPr"));
        x.writeStartElement(QStringLiteral("a:xfrm"));
        x.writeEmptyElement(QStringLiteral("a:off"));
        x.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
        x.writeEmptyElement(QStringLiteral("a:ext"));
        x.writeAttribute(QStringLiteral("cx"), QString::number(cx));
        x.writeAttribute(QStringLiteral("cy"), QString::number(cy));
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("a:prstGeom"));
        x.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndElement(); // pic:pic
        x.writeEndElement(); // a:graphicData
        x.writeEndElement(); // a:graphic
        x.writeEndElement(); // wp:inline
        x.writeEndElement(); // w:drawing
    }

    // A single black line. w:sz is in eighths of a point, so 4 gives a half-point line.
    void border(QXmlStreamWriter &x, const QString &side)
    {
        x.writeEmptyElement(side);
        x.writeAttribute(QStringLiteral("w:val"), QStringLiteral("single"));
        x.writeAttribute(QStringLiteral("w:sz"), QStringLiteral("4"));
        x.writeAttribute(QStringLiteral("w:space"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("w:color"), QStringLiteral("000000"));
    }

    // The table spans the report's content width, converted from pixels at kDpi to millimetres.
    // Each grid column gets its fraction of that width, in twips.
    void table(QXmlStreamWriter &x, const Table &t)
    {
        const double width = report.contentWidth() / PreparedReport::kDpi * 25.4; // mm
        x.writeStartElement(QStringLiteral("w:tbl"));
        x.writeStartElement(QStringLiteral("w:tblPr"));
        x.writeEmptyElement(QStringLiteral("w:tblW"));
        x.writeAttribute(QStringLiteral("w:w"), twips(width));
        x.writeAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
        x.writeEmptyElement(QStringLiteral("w:tblLayout"));
        x.writeAttribute(QStringLiteral("w:type"), QStringLiteral("fixed"));
        if (t.borders) {
            x.writeStartElement(QStringLiteral("w:tblBorders"));
            for (const char *side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"})
                border(x, QString::fromLatin1(side));
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("w:tblGrid"));
        for (double w : t.widths) {
            x.writeEmptyElement(QStringLiteral("w:gridCol"));
            x.writeAttribute(QStringLiteral("w:w"), twips(w * width));
        }
        x.writeEndElement();
        for (int r = 0; r < t.rows; ++r) {
            x.writeStartElement(QStringLiteral("w:tr"));
            // c advances by each cell's column span, so grid positions covered horizontally get no
            // w:tc of their own.
            for (int c = 0; c < t.columns;) {
                const Cell *cell = nullptr;
                const Cell *above = nullptr;
                // Looks in column c for a cell anchored in row r, or for one anchored higher up
                // whose row span reaches r.
                for (const Cell &k : t.cells) {
                    if (k.column != c)
                        continue;
                    if (k.row == r)
                        cell = &k;
                    else if (k.row < r && k.row + k.rowSpan > r)
                        above = &k;
                }
                const Cell *shape = cell ? cell : above;
                // A position covered from above repeats the covering cell's column span, so the
                // continued merge stays aligned.
                const int span = shape ? shape->columnSpan : 1;
                double w = 0;
                // Sums the widths of the spanned columns, clipped at the table's last column.
                for (int i = c; i < c + span && i < t.columns; ++i)
                    w += t.widths.at(i);
                x.writeStartElement(QStringLiteral("w:tc"));
                x.writeStartElement(QStringLiteral("w:tcPr"));
                x.writeEmptyElement(QStringLiteral("w:tcW"));
                x.writeAttribute(QStringLiteral("w:w"), twips(w * width));
                x.writeAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
                if (span > 1) {
                    x.writeEmptyElement(QStringLiteral("w:gridSpan"));
                    x.writeAttribute(QStringLiteral("w:val"), QString::number(span));
                }
                // The anchor of a vertical merge starts it with "restart". A position covered from
                // above gets a bare w:vMerge, which continues the merge.
                if (cell && cell->rowSpan > 1) {
                    x.writeEmptyElement(QStringLiteral("w:vMerge"));
                    x.writeAttribute(QStringLiteral("w:val"), QStringLiteral("restart"));
                } else if (!cell && above) {
                    x.writeEmptyElement(QStringLiteral("w:vMerge"));
                }
                x.writeEndElement();
                // Each w:tc needs at least one paragraph, so empty and continued cells get an
                // empty w:p.
                if (cell && !cell->paragraphs.isEmpty()) {
                    for (const Paragraph &p : cell->paragraphs)
                        paragraph(x, p);
                } else {
                    x.writeEmptyElement(QStringLiteral("w:p"));
                }
                x.writeEndElement();
                c += span;
            }
            x.writeEndElement();
        }
        x.writeEndElement();
    }

    // Held by reference, so the report must outlive the writer.
    const PreparedReport &report;
};

// The png default types every media part, and the overrides type the main document and the core
// properties.
const char *kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Default Extension=\"png\" ContentType=\"image/png\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/docProps/core.xml\" "
    "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
    "</Types>";

// Package-level links from the archive root to the main document and to the core properties.
const char *kPackageRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
    "Target=\"docProps/core.xml\"/>"
    "</Relationships>";

// The title and creator written to docProps/core.xml.
QByteArray coreProperties(const QString &title)
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeStartElement(QStringLiteral("cp:coreProperties"));
    x.writeNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/metadata/core-properties"), QStringLiteral("cp"));
    x.writeNamespace(QStringLiteral("http://purl.org/dc/elements/1.1/"), QStringLiteral("dc"));
    x.writeTextElement(QStringLiteral("dc:title"), title);
    x.writeTextElement(QStringLiteral("dc:creator"), QStringLiteral("Talvena"));
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

} // namespace

void pdf(const PreparedReport &report, const QString &path, const QString &title)
{
    {
        QPdfWriter writer(path);
        // At kDpi, report pixels map one to one, which is why paintPage gets scale 1.0. The
        // zero-margin layout puts the painter origin at the paper corner.
        writer.setResolution(int(PreparedReport::kDpi));
        writer.setPageLayout(QPageLayout(QPageSize(report.page.size), report.page.orientation,
                                         QMarginsF(0, 0, 0, 0)));
        // These values are replaced by the document information that writePdfInformation appends.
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
    writePdfInformation(path, title);
}

void xlsx(const PreparedReport &report, const QString &path, const QString &title)
{
    // libxlsxwriter returns NULL if the workbook cannot be created. The file itself is written
    // only at workbook_close.
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook *book = workbook_new(file.constData());
    if (!book)
        cannotWrite(path);
    const QByteArray titleUtf8 = title.toUtf8();
    lxw_doc_properties properties = {};
    // The title's UTF-8 bytes stay alive until the function ends, after workbook_close.
    properties.title = const_cast<char *>(titleUtf8.constData());
    properties.author = const_cast<char *>("Talvena");
    workbook_set_properties(book, &properties);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Raport");

    // Formats by (bold, border, decimals: -1 text, 0.. numbers).
    QHash<QString, lxw_format *> formats;
    auto format = [&](bool bold, bool border, int decimals, Qt::Alignment align) {
        // Bold, border, decimals and alignment together form the key, so each combination is
        // created once and reused.
        const QString key = QStringLiteral("%1%2%3%4").arg(bold).arg(border).arg(decimals).arg(int(align));
        if (lxw_format *f = formats.value(key))
            return f;
        lxw_format *f = workbook_add_format(book);
        if (bold)
            format_set_bold(f);
        if (border)
            format_set_border(f, LXW_BORDER_THIN);
        format_set_text_wrap(f);
        format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        if (align & Qt::AlignRight)
            format_set_align(f, LXW_ALIGN_RIGHT);
        else if (align & Qt::AlignHCenter)
            format_set_align(f, LXW_ALIGN_CENTER);
        // 2 decimals get a thousands separator, and 3 get a fixed three places. 1 or 4+ decimals
        // show one to three places, while 0 decimals and text (-1) get no number format.
        if (decimals == 2)
            format_set_num_format(f, "#,##0.00");
        else if (decimals == 3)
            format_set_num_format(f, "0.000");
        else if (decimals > 0)
            format_set_num_format(f, "0.0##");
        formats.insert(key, f);
        return f;
    };
    // Texts that numberOf accepts are stored as numbers with a matching format. Everything else is
    // stored as a string.
    auto write = [&](int row, int col, const QString &text, bool bold, bool border, Qt::Alignment align) {
        double value = 0;
        int decimals = 0;
        if (numberOf(text, &value, &decimals)) {
            worksheet_write_number(sheet, row, col, value, format(bold, border, decimals, align));
        } else {
            const QByteArray utf8 = text.toUtf8();
            worksheet_write_string(sheet, row, col, utf8.constData(), format(bold, border, -1, align));
        }
    };

    const QVector<Item> items = contentOf(report);
    // Column widths from the widest table (most columns), in characters of about 2 mm.
    const double widthMm = report.contentWidth() / PreparedReport::kDpi * 25.4;
    const Table *widest = nullptr;
    for (const Item &item : items)
        if (item.kind == Item::TableItem && (!widest || item.table.columns > widest->columns))
            widest = &item.table;
    // Only the table with the most columns sets the widths, and every other table is laid out on
    // the same columns.
    if (widest)
        for (int c = 0; c < widest->columns; ++c)
            worksheet_set_column(sheet, c, c, std::max(4.0, widest->widths.at(c) * widthMm / 2.0), nullptr);

    int row = 0;
    for (const Item &item : items) {
        if (item.kind == Item::PageBreak) {
            // A page break only skips one row, leaving it empty.
            ++row; // an empty row between pages
            continue;
        }
        if (item.kind == Item::ParagraphItem) {
            const QString text = item.paragraph.text().trimmed();
            // Each non-empty paragraph takes one row in column 0, and empty ones take none.
            if (text.isEmpty())
                continue;
            write(row++, 0, text, item.paragraph.bold(), false, Qt::AlignLeft);
            continue;
        }
        const Table &t = item.table;
        for (const Cell &cell : t.cells) {
            const QString text = cell.text();
            // Bold and alignment come from the cell's first paragraph.
            const bool bold = !cell.paragraphs.isEmpty() && cell.paragraphs.first().bold();
            const Qt::Alignment align = cell.paragraphs.isEmpty() ? Qt::AlignLeft : cell.paragraphs.first().alignment;
            // Table rows are placed below the current output row, at their own row and column
            // offsets.
            const int r = row + cell.row;
            // A merged range is first written as text. If the text is a number, the top-left cell
            // is then written again as a number, so the range holds a numeric value.
            if (cell.rowSpan > 1 || cell.columnSpan > 1) {
                const QByteArray utf8 = text.toUtf8();
                worksheet_merge_range(sheet, r, cell.column, r + cell.rowSpan - 1,
                                      cell.column + cell.columnSpan - 1, utf8.constData(),
                                      format(bold, t.borders, -1, align));
                double value = 0;
                int decimals = 0;
                if (numberOf(text, &value, &decimals))
                    worksheet_write_number(sheet, r, cell.column, value, format(bold, t.borders, decimals, align));
            } else {
                write(r, cell.column, text, bold, t.borders, align);
            }
        }
        // The output moves past all of the table's rows, including rows whose cells hold nothing.
        row += t.rows;
    }
    // workbook_close writes the file and frees the workbook, whether or not it succeeds.
    if (workbook_close(book) != LXW_NO_ERROR)
        cannotWrite(path);
}

void docx(const PreparedReport &report, const QString &path, const QString &title)
{
    // The document is built before the archive is opened, so pictures is complete by the time the
    // parts are added.
    DocxWriter writer(report);
    // zip_source_buffer is given freep 0, so it only points at these bytes, and they are read when
    // zip_close runs. A std::list never moves its elements when another is appended.
    std::list<QByteArray> parts; // kept alive until the archive is closed
    parts.push_back(writer.document(contentOf(report)));
    // This stays valid because later push_back calls do not move list elements.
    const QByteArray &document = parts.back();

    int error = 0;
    // ZIP_TRUNCATE replaces any existing file at the path.
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        cannotWrite(path);
    bool ok = true;
    // Each part is copied into parts before its buffer is handed to libzip. A source that
    // zip_file_add rejects is freed here, and ok records the failure.
    auto add = [&](const char *name, const QByteArray &data) {
        parts.push_back(data);
        zip_source_t *source = zip_source_buffer(zip, parts.back().constData(), parts.back().size(), 0);
        if (!source || zip_file_add(zip, name, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (source)
                zip_source_free(source);
            ok = false;
        }
    };
    add("[Content_Types].xml", QByteArray(kContentTypes));
    add("_rels/.rels", QByteArray(kPackageRelationships));
    add("docProps/core.xml", coreProperties(title));
    add("word/document.xml", document);
    add("word/_rels/document.xml.rels", writer.relationships());
    for (int i = 0; i < writer.pictures.size(); ++i)
        add(QStringLiteral("word/media/obraz%1.png").arg(i + 1).toUtf8().constData(), writer.pictures.at(i));
    // After any failed add, the archive is discarded and the error thrown.
    if (!ok) {
        zip_discard(zip);
        cannotWrite(path);
    }
    // On a failed close, the archive is discarded and the error thrown.
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        cannotWrite(path);
    }
}

void print(const PreparedReport &report, QPrinter *printer)
{
    // With the full page and zero margins, the painter origin is the paper corner, as in pdf().
    printer->setFullPage(true);
    printer->setPageLayout(QPageLayout(QPageSize(report.page.size), report.page.orientation,
                                       QMarginsF(0, 0, 0, 0)));
    int from = 0;
    int to = report.pageCount() - 1;
    // Printer page numbers are 1-based, and fromPage 0 means no range was chosen. For example,
    // pages 2 to 5 of a 3-page report give from 1 and to 2.
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        from = printer->fromPage() - 1;
        to = std::min(to, printer->toPage() - 1);
    }
    // A range that starts past the last page prints nothing and never starts the painter.
    if (to < from)
        return;
    // Copies: the printer makes them when it can, otherwise the pages are sent again.
    const int copies = printer->supportsMultipleCopies() ? 1 : std::max(1, printer->copyCount());
    QPainter painter;
    if (!painter.begin(printer))
        throw Error(QStringLiteral("Nie można rozpocząć drukowania na drukarce:\r%1").arg(printer->printerName()));
    // For example, a printer at twice kDpi gives scale 2.
    const double scale = printer->resolution() / PreparedReport::kDpi;
    // A new page is started before every page except the very first, including between copies.
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int p = from; p <= to; ++p) {
            if (!first)
                printer->newPage();
            first = false;
            report.paintPage(p, &painter, scale);
        }
    }
    // Ending the painter finishes the print job.
    painter.end();
}

} // namespace ReportExport
