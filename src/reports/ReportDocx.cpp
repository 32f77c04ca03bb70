// DOCX files of a prepared report (see ReportExport.h): a zip package written with libzip.
#include "ReportExport.h"

#include "ReportContent.h"
#include "ReportEngine.h"
#include "Errors.h"
#include "ZapisPliku.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QXmlStreamWriter>

#include <zip.h>

#include <list>

namespace ReportExport {

namespace {

// Converts millimetres to twentieths of a point, the unit of page sizes and margins. For example,
// 210 mm is 210 × 1440 / 25.4 = 11905.5, rounded to 11906.
QString twips(double mm) { return QString::number(qRound(mm * 1440 / 25.4)); }

// Builds the XML of word/document.xml and collects the PNG data of its pictures as it goes.
// relationships() lists those pictures, so its list is complete only after document() has run,
// which is the order docx() uses. The writer holds a reference to the report, so the report must
// outlive it.
class DocxWriter
{
public:
    DocxWriter(const PreparedReport &r) : report(r) {}

    // Writes the body item by item, then the section properties, which are the last child of the
    // body so that they apply to every page. The drawing and picture namespaces are declared on
    // the root because an inline picture may appear in any paragraph.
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
        bool lastWasTable = false;
        for (const Item &item : items) {
            switch (item.kind) {
            // A page break is written as a paragraph holding one run with a break of type page.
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
        // The page size comes from paperSizeMm as given, with the landscape flag added for
        // landscape pages. Margins come from the report's page, and header, footer and gutter are
        // set to 0.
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

    // Writes one relationship per collected picture, numbered from 1, so rIdObraz1 points to
    // media/obraz1.png. picture() writes the same id, and docx() stores the data under word/media
    // with the same name, so the three must stay in step.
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

    // picture() fills this while document() runs; entry i becomes obraz(i+1).png.
    QVector<QByteArray> pictures; // PNG files, in order

private:
    // Writes a paragraph with no spacing and an exact line height of 20 twentieths, one point. It
    // keeps two adjacent tables apart while taking almost no height.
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

    // Spacing before and after is set to zero. Right alignment wins over centre when both flags
    // are set. Left and justified alignment write no w:jc, which leaves the paragraph
    // left-aligned. Font size is given in half-points, so 9 points becomes 18. Text is split at
    // line feeds into w:t elements joined by w:br, and xml:space preserve keeps leading and
    // trailing spaces.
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
            x.writeAttribute(QStringLiteral("w:val"), QString::number(qRound(run.points * 2)));
            x.writeEndElement();
            if (!run.image.isNull()) {
                picture(x, run.image);
            } else {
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

    // Encodes the image as PNG and appends it. The new count n serves as the 1-based number for
    // the docPr and cNvPr ids, the names and the relationship id. The size in EMU is the pixel
    // size at the report's kDpi, so an image kDpi pixels wide comes out at 914400 EMU, one inch.
    // The same extent is written in both wp:extent and a:ext.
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

    // Writes a single black line of size 4. Border sizes are in eighths of a point, so this is
    // half a point, with no space between line and text.
    void border(QXmlStreamWriter &x, const QString &side)
    {
        x.writeEmptyElement(side);
        x.writeAttribute(QStringLiteral("w:val"), QStringLiteral("single"));
        x.writeAttribute(QStringLiteral("w:sz"), QStringLiteral("4"));
        x.writeAttribute(QStringLiteral("w:space"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("w:color"), QStringLiteral("000000"));
    }

    // Writes the table with a fixed layout at the full content width. That width is converted from
    // pixels at kDpi to millimetres and then to twips, and each grid column gets its fraction of
    // it. Rows are rebuilt from the cell list. At each grid position c the loop finds either the
    // cell that starts at (r, c) or one from an earlier row whose rowSpan reaches row r.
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
            // With borders on, the four outer edges and the inner horizontal and vertical lines
            // all get the same line.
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
            for (int c = 0; c < t.columns;) {
                const Cell *cell = nullptr;
                const Cell *above = nullptr;
                for (const Cell &k : t.cells) {
                    if (k.column != c)
                        continue;
                    if (k.row == r)
                        cell = &k;
                    else if (k.row < r && k.row + k.rowSpan > r)
                        above = &k;
                }
                // A cell that continues from above takes the shape of its starting cell, so its
                // column span and width match. For example, a cell at (0,0) with rowSpan 2 and
                // columnSpan 2 is written in row 0 with gridSpan 2 and vMerge restart. In row 1 it
                // is written with gridSpan 2 and a bare vMerge, which continues the merge. In both
                // rows c then jumps to 2.
                const Cell *shape = cell ? cell : above;
                const int span = shape ? shape->columnSpan : 1;
                double w = 0;
                // The cell width sums the spanned grid columns and stops at the last column of the
                // table.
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
                if (cell && cell->rowSpan > 1) {
                    x.writeEmptyElement(QStringLiteral("w:vMerge"));
                    x.writeAttribute(QStringLiteral("w:val"), QStringLiteral("restart"));
                } else if (!cell && above) {
                    x.writeEmptyElement(QStringLiteral("w:vMerge"));
                }
                x.writeEndElement();
                // Continuation cells and cells without paragraphs still get one empty paragraph,
                // since a table cell must hold at least one.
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

    const PreparedReport &report;
};

// The package's content types: defaults by extension for relationship parts, XML and PNG, plus
// overrides naming the main document and the core properties.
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

// The package's root relationships, pointing to the main document and the core properties.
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

// Core properties with the given title as dc:title and a fixed creator.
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

// Builds every XML part in memory before the archive is opened. zip_source_buffer does not copy
// the data, and libzip reads it only when zip_close writes the archive. Each part is therefore
// kept in a std::list, whose elements never move as it grows. The reference to the document part
// stays valid for the same reason.
void docx(const PreparedReport &report, const QString &path, const QString &title)
{
    DocxWriter writer(report);
    std::list<QByteArray> parts; // kept alive until the archive is closed
    parts.push_back(writer.document(contentOf(report)));
    const QByteArray &document = parts.back();

    // Written under a temporary name and renamed over the file only when whole.
    ZapisPliku::Tymczasowy tymczasowy(path);
    int error = 0;
    // ZIP_TRUNCATE empties the file if it already exists, and ZIP_CREATE creates it when it does
    // not.
    zip_t *zip = zip_open(QFile::encodeName(tymczasowy.sciezka()).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        tymczasowy.niepowodzenie();
    bool ok = true;
    // add copies the data into parts first, so the buffer handed to libzip lives as long as the
    // list. When zip_file_add fails, the source still belongs to the caller and is freed here. A
    // failure only clears ok, so the remaining parts are still tried and the error is raised once
    // after all of them.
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
    // These names must match the targets from writer.relationships(), which are relative to word/.
    for (int i = 0; i < writer.pictures.size(); ++i)
        add(QStringLiteral("word/media/obraz%1.png").arg(i + 1).toUtf8().constData(), writer.pictures.at(i));
    // If any part failed, the archive is discarded unwritten and the call throws.
    if (!ok) {
        zip_discard(zip);
        cannotWrite(path);
    }
    // zip_close is where the parts are read and the file is written. On failure the handle is
    // discarded and the temporary file reported as failed. Only a complete archive reaches
    // zatwierdz, which puts it in place of path.
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        tymczasowy.niepowodzenie();
    }
    tymczasowy.zatwierdz();
}

} // namespace ReportExport
