// A band laid out once as a form and filled in row after row. A report of twenty thousand
// rows is twenty thousand bands of the same few shapes: the rich-text layout is asked once
// for each shape (the band's markup with every value standing as one marker character, and
// each distinct set of line heights its values give), and each row only breaks its values'
// paragraphs into lines, measures them and draws them on the borders and backgrounds of its
// shape. A band the form cannot reproduce exactly (a picture, a list, columns sized by their
// content, a value inside a tag) is laid out as a document, as before; so is a row whose
// lines do not match the shape the layout gave the first row of their heights.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QTransform>
#include <QPointF>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>
#include <QVector>

#include <functional>
#include <unordered_map>
#include <vector>
#include <memory>

class QPainter;
class QPaintDevice;
class QTextDocument;

class BandForm
{
    using Layouts = std::vector<QTextLayout *>; // one a block, null for fixed ones

public:
    // One drawing of a shape's borders and backgrounds, with the painter's state it had.
    struct Stroke
    {
        enum Kind { Rects, Lines, Path, Polygon, Polyline, Image } kind = Rects;
        QPen pen;
        QBrush brush;
        QPointF brushOrigin;
        QTransform transform;
        bool antialiased = false;
        qreal opacity = 1;
        QVector<QRectF> rects;   // of an image: where, and the part of the image
        QVector<QLineF> lines;
        QPainterPath path;
        QPolygonF polygon;
        Qt::FillRule fill = Qt::OddEvenFill;
        QImage image;
    };

    // The character that stands for value i in the form's markup.
    static QChar marker(int i) { return QChar(char16_t(0xE000 + i)); }
    // Whether a value's printed text (line breaks as U+2028) goes into the form as it
    // would into markup: the markup's white space rules and the markers leave it alone.
    static bool fits(const QString &text);

    // form: the band's markup laid out with value i as marker(i), on `device`. Null when
    // the form cannot reproduce the band.
    static std::shared_ptr<BandForm> make(std::shared_ptr<QTextDocument> form, int values, QPaintDevice *device);

    struct Shape;
    // A row as measure() laid it out, kept to be drawn without laying it out again: its
    // shape and the glyphs of its values where the shape places them (a few bytes a
    // letter). A paragraph of values in more than one format (a bold name, then its
    // address) keeps no glyphs: it is laid out again when painted, at the width it had.
    struct Row
    {
        // A row's runs follow one another: each run's glyphs after the glyphs of the runs
        // before it, each paragraph laid out again after the widths of those before it.
        struct Run
        {
            qint16 block = 0;
            qint16 font = 0;    // in the form's fonts; -1: the paragraph is laid out again
            quint16 flags = 0;
            quint16 count = 0;  // its glyphs
            float x = 0;        // of its first glyph
            float y = 0;        // of its glyphs, all on one line
        };
        std::shared_ptr<const Shape> shape;
        QVector<Run> runs;
        QVector<double> widths;   // of the paragraphs laid out again
        QVector<quint16> glyphs;  // TrueType glyph numbers
        QVector<qint16> advances; // of each glyph after the first of its run, in 64ths of a dot
    };

    // The height of the band with these values, or -1 when the row must be laid out as a
    // document. `document` lays this row out as a document, for a shape met first. With
    // `row`, the row as laid out is given there too, where it can be kept (else null).
    double measure(const QStringList &texts, const std::function<std::shared_ptr<QTextDocument>()> &document,
                   std::shared_ptr<const Row> *row = nullptr);
    // Paints a row that measure() accepted, the painter's origin at the band's top left;
    // false when the row's shape is not known (then nothing is painted).
    bool paint(QPainter *painter, const QStringList &texts) const;
    // Paints a row kept by measure(), with the values it was measured with.
    void paint(QPainter *painter, const Row &row, const QStringList &texts) const;

    struct Shape
    {
        bool usable = false;
        double height = 0;
        QVector<Stroke> skeleton;              // borders and backgrounds
        std::shared_ptr<QTextDocument> doc;    // the first row of the shape: its fixed texts
        QVector<QPointF> origins;              // where each block's lines are drawn from
        QVector<QVector<QPointF>> lines;       // the line positions of each value's block
    };

private:
    struct Block
    {
        int number = 0;       // in the document
        QString text;         // markers where the values go
        QVector<QTextLayout::FormatRange> formats;
        QTextOption option;
        double lineWidth = 0;
        QFont font;           // of the paragraph, at the layout's resolution
        bool plain = false;   // in that font alone, no formats
        QPen pen = QPen(Qt::NoPen); // a plain paragraph's own colour
        bool variable = false;
    };

    // A block's text with the values put in.
    QString filled(const Block &block, const QStringList &texts) const;
    // ... laid on `layout`, with its formats moved with the values.
    void fill(const Block &block, const QStringList &texts, QTextLayout &layout) const;
    // Breaks a value's block into lines `width` wide; adds their heights (1/64 dot) to key.
    void breakLines(const Block &block, double width, const QStringList &texts, QTextLayout &layout,
                    QByteArray *key) const;
    // Breaks a row's values into lines at its columns' widths and gives the key of its
    // shape; false when the row cannot take the form (or, without `document`, when its
    // columns' widths are not known). The document laid out on the way is given in doc.
    bool layRow(const QStringList &texts, Layouts &layouts, QByteArray *key,
                const std::function<std::shared_ptr<QTextDocument>()> *document,
                std::shared_ptr<QTextDocument> *doc) const;
    Shape shapeOf(QTextDocument &doc, const Layouts &layouts) const;
    // The row just laid out on layouts, in that shape, as kept glyphs.
    std::shared_ptr<const Row> keep(const std::shared_ptr<const Shape> &shape, const Layouts &layouts);
    // Places the value blocks' lines where the shape has them.
    void place(const Shape &shape, const Layouts &layouts) const;
    // Draws a value's block laid out on `layout`, its lines placed.
    void drawBlock(QPainter *painter, const Shape &shape, int i, QTextLayout &layout) const;
    // Whether a glyph of m_fonts.at(font) draws nothing.
    bool blank(int font, quint32 glyph);
    // Draws the kept glyphs of a row, in `text` where their paragraph has no colour.
    void drawGlyphs(QPainter *painter, const Row &row, const QColor &text) const;
    // Draws the borders and backgrounds of a shape.
    void drawSkeleton(QPainter *painter, const Shape &shape) const;
    // Block i with these values broken into lines `width` wide: their heights added to
    // lines, its widest unbreakable run in minimum.
    QTextLayout *laidOut(int i, double width, const QStringList &texts, QByteArray *lines, double *minimum) const;

    struct Laid
    {
        std::unique_ptr<QTextLayout> layout;
        QByteArray lines;
        double minimum = 0;
        double width = -1;
    };
    struct Kept
    {
        std::unordered_map<QString, Laid> laid; // by its text
        int lookups = 0, hits = 0;
        std::unique_ptr<QTextLayout> own;        // when its texts seldom repeat
    };
    mutable std::vector<Kept> m_kept; // of each block

    QVector<Block> m_blocks;
    int m_values = 0;
    QVector<bool> m_notEmpty; // values beside a space
    QPaintDevice *m_device = nullptr;
    std::shared_ptr<QTextDocument> m_form;
    QHash<QByteArray, std::shared_ptr<const Shape>> m_shapes;
    QVector<QRawFont> m_fonts; // of the kept rows' glyphs
    QHash<quint64, bool> m_blank;         // whether a glyph of a font draws nothing
    mutable QVector<QRawFont> m_bigFonts; // the same at 64 times their size, for a PDF
    mutable bool m_bigUsable = false;     // all of them such a size can have
    mutable QHash<QByteArray, QVector<double>> m_widths;
    mutable Layouts m_work; // the layouts of the row measured or painted last
};
