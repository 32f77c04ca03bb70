// A band laid out once and filled in row after row (see BandForm.h).
#include "BandForm.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <cmath>
#include <vector>

namespace {

// Records what a document paints except its texts: the borders and backgrounds of a
// shape, each with the painter's state it was drawn in.
class SkeletonEngine : public QPaintEngine
{
public:
    explicit SkeletonEngine(QVector<BandForm::Stroke> *out) : QPaintEngine(AllFeatures), m_out(out) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState &) override {}

    void drawRects(const QRectF *rects, int count) override
    {
        BandForm::Stroke &s = add(BandForm::Stroke::Rects);
        s.rects = QVector<QRectF>(rects, rects + count);
    }
    void drawRects(const QRect *rects, int count) override
    {
        BandForm::Stroke &s = add(BandForm::Stroke::Rects);
        for (int i = 0; i < count; ++i)
            s.rects << QRectF(rects[i]);
    }
    void drawLines(const QLineF *lines, int count) override
    {
        BandForm::Stroke &s = add(BandForm::Stroke::Lines);
        s.lines = QVector<QLineF>(lines, lines + count);
    }
    void drawLines(const QLine *lines, int count) override
    {
        BandForm::Stroke &s = add(BandForm::Stroke::Lines);
        for (int i = 0; i < count; ++i)
            s.lines << QLineF(lines[i]);
    }
    void drawPath(const QPainterPath &path) override { add(BandForm::Stroke::Path).path = path; }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        BandForm::Stroke &s = add(mode == PolylineMode ? BandForm::Stroke::Polyline : BandForm::Stroke::Polygon);
        s.polygon = QPolygonF(QList<QPointF>(points, points + count));
        s.fill = mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill;
    }
    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override
    {
        BandForm::Stroke &s = add(BandForm::Stroke::Image);
        s.rects << r << sr;
        s.image = pm.toImage();
    }
    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags) override
    {
        BandForm::Stroke &s = add(BandForm::Stroke::Image);
        s.rects << r << sr;
        s.image = image;
    }
    void drawTextItem(const QPointF &, const QTextItem &) override {}

private:
    BandForm::Stroke &add(BandForm::Stroke::Kind kind)
    {
        BandForm::Stroke s;
        s.kind = kind;
        s.pen = state->pen();
        s.brush = state->brush();
        s.brushOrigin = state->brushOrigin();
        s.transform = state->transform();
        s.antialiased = state->renderHints().testFlag(QPainter::Antialiasing);
        s.opacity = state->opacity();
        m_out->append(std::move(s));
        return m_out->last();
    }

    QVector<BandForm::Stroke> *m_out;
};

class SkeletonDevice : public QPaintDevice
{
public:
    SkeletonDevice(QVector<BandForm::Stroke> *out, const QPaintDevice *like) : m_engine(out), m_like(like) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 1000000;
        case PdmWidthMM:
        case PdmHeightMM:
            return int(1000000 * 25.4 / m_like->logicalDpiX());
        case PdmNumColors:
            return m_like->colorCount();
        case PdmDepth:
            return m_like->depth();
        case PdmDpiX:
            return m_like->logicalDpiX();
        case PdmDpiY:
            return m_like->logicalDpiY();
        case PdmPhysicalDpiX:
            return m_like->physicalDpiX();
        case PdmPhysicalDpiY:
            return m_like->physicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    mutable SkeletonEngine m_engine;
    const QPaintDevice *m_like;
};

// Consecutive drawings of rectangles (or of lines) in the same painter's state become one:
// a table's borders are drawn edge after edge, and a PDF writes each drawing with its
// position and its state again, so that the borders were most of a printed row's bytes.
// The painted result is the same: the rectangles of one drawing are filled as one shape.
void mergeStrokes(QVector<BandForm::Stroke> &strokes)
{
    const auto sameState = [](const BandForm::Stroke &a, const BandForm::Stroke &b) {
        return a.kind == b.kind && a.pen == b.pen && a.brush == b.brush && a.brushOrigin == b.brushOrigin
               && a.transform == b.transform && a.antialiased == b.antialiased && a.opacity == b.opacity;
    };
    QVector<BandForm::Stroke> out;
    out.reserve(strokes.size());
    for (BandForm::Stroke &s : strokes) {
        if (!out.isEmpty() && (s.kind == BandForm::Stroke::Rects || s.kind == BandForm::Stroke::Lines)
            && sameState(out.last(), s)) {
            out.last().rects += s.rects;
            out.last().lines += s.lines;
            continue;
        }
        out << std::move(s);
    }
    strokes = std::move(out);
}

bool isMarker(QChar c, int values) { return c.unicode() >= 0xE000 && c.unicode() < 0xE000 + values; }

// The draw origin of a block: the block's layout position plus the offsets of its frames
// and table cells.
QPointF originOf(const QTextDocument &doc, const QTextBlock &block)
{
    return doc.documentLayout()->blockBoundingRect(block).topLeft();
}

} // namespace

bool BandForm::fits(const QString &text)
{
    if (text.isEmpty())
        return true;
    QChar before = QChar::LineSeparator; // no white space at the start
    for (const QChar c : text) {
        const bool space = c == QLatin1Char(' ') || c == QChar::LineSeparator;
        // Other white space the markup would turn into a space.
        if (c.isSpace() && !space && c != QChar::Nbsp)
            return false;
        if (space && (before == QLatin1Char(' ') || before == QChar::LineSeparator))
            return false;
        if ((c.unicode() < 0x20) || c == QChar::ParagraphSeparator || (c.unicode() >= 0xE000 && c.unicode() < 0xF900)
            || c == QChar::ObjectReplacementCharacter || c.unicode() == 0xFEFF || c.unicode() == 0x7F)
            return false;
        before = c;
    }
    return !(before == QLatin1Char(' ') || before == QChar::LineSeparator);
}

std::shared_ptr<BandForm> BandForm::make(std::shared_ptr<QTextDocument> form, int values, QPaintDevice *device)
{
    // Each table's columns have widths of their own (not sized by their content), no lists,
    // no pictures, no floating frames.
    const std::function<bool(QTextFrame *)> fixed = [&](QTextFrame *frame) {
        if (QTextTable *table = qobject_cast<QTextTable *>(frame)) {
            const QTextTableFormat f = table->format();
            if (f.width().type() == QTextLength::VariableLength)
                return false;
            const QList<QTextLength> widths = f.columnWidthConstraints();
            if (widths.size() != table->columns())
                return false;
            for (const QTextLength &w : widths)
                if (w.type() == QTextLength::VariableLength)
                    return false;
        } else if (frame != frame->document()->rootFrame()) {
            return false;
        }
        if (frame->frameFormat().position() != QTextFrameFormat::InFlow)
            return false;
        for (QTextFrame *child : frame->childFrames())
            if (!fixed(child))
                return false;
        return true;
    };
    if (!fixed(form->rootFrame()))
        return nullptr;

    auto out = std::make_shared<BandForm>();
    out->m_values = values;
    out->m_device = device;
    QVector<int> seen(values, 0);
    out->m_notEmpty.fill(false, values);
    for (QTextBlock b = form->begin(); b.isValid(); b = b.next()) {
        if (b.textList() || !b.layout() || b.layout()->lineCount() == 0)
            return nullptr;
        Block block;
        block.number = b.blockNumber();
        block.text = b.text();
        block.option = b.layout()->textOption();
        block.lineWidth = b.layout()->lineAt(0).width();
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat() || fragment.charFormat().objectType() != QTextFormat::NoObject)
                return nullptr;
            QTextLayout::FormatRange range;
            range.start = fragment.position() - b.position();
            range.length = fragment.length();
            range.format = fragment.charFormat();
            block.formats << range;
        }
        // A paragraph in one format that its font and colour say all of is laid out in that
        // font alone: no font is looked up for each of its runs.
        const QTextCharFormat format = block.formats.isEmpty() ? b.charFormat() : block.formats.first().format;
        block.plain = true;
        for (const QTextLayout::FormatRange &r : std::as_const(block.formats))
            block.plain = block.plain && r.format == format;
        for (const int property : {int(QTextFormat::TextUnderlineStyle), int(QTextFormat::FontUnderline),
                                   int(QTextFormat::FontOverline), int(QTextFormat::FontStrikeOut),
                                   int(QTextFormat::BackgroundBrush), int(QTextFormat::TextOutline),
                                   int(QTextFormat::TextVerticalAlignment), int(QTextFormat::TextUnderlineColor)})
            block.plain = block.plain && !format.hasProperty(property);
        // The font a run's format does not say falls back to: the paragraph's own.
        block.font = QFont((block.plain ? format : b.charFormat()).font(), device);
        if (format.hasProperty(QTextFormat::ForegroundBrush))
            block.pen = QPen(format.foreground(), 0);
        for (qsizetype i = 0; i < block.text.size(); ++i) {
            const QChar c = block.text.at(i);
            if (!isMarker(c, values))
                continue;
            ++seen[c.unicode() - 0xE000];
            block.variable = true;
            // An empty value beside a space would leave two spaces where the markup keeps one.
            const bool spaceBefore = i > 0 && block.text.at(i - 1) == QLatin1Char(' ');
            const bool spaceAfter = i + 1 < block.text.size() && block.text.at(i + 1) == QLatin1Char(' ');
            out->m_notEmpty[c.unicode() - 0xE000] = spaceBefore || spaceAfter;
        }
        out->m_blocks << block;
    }
    for (const int n : std::as_const(seen))
        if (n != 1)
            return nullptr; // a value inside a tag, or left out by the markup
    out->m_form = std::move(form);
    return out;
}

QString BandForm::filled(const Block &block, const QStringList &texts) const
{
    QString text;
    text.reserve(block.text.size() + 32);
    for (const QChar c : block.text) {
        if (isMarker(c, m_values))
            text += texts.at(c.unicode() - 0xE000);
        else
            text += c;
    }
    return text;
}

void BandForm::fill(const Block &block, const QStringList &texts, QTextLayout &layout) const
{
    if (block.plain) {
        layout.setText(filled(block, texts));
        layout.setFont(block.font);
        if (!layout.formats().isEmpty())
            layout.clearFormats();
        layout.setTextOption(block.option);
        return;
    }
    QString text;
    text.reserve(block.text.size() + 32);
    QVector<int> at(block.text.size() + 1);
    for (qsizetype i = 0; i < block.text.size(); ++i) {
        at[i] = int(text.size());
        const QChar c = block.text.at(i);
        if (isMarker(c, m_values))
            text += texts.at(c.unicode() - 0xE000);
        else
            text += c;
    }
    at[block.text.size()] = int(text.size());
    QVector<QTextLayout::FormatRange> formats;
    formats.reserve(block.formats.size());
    for (const QTextLayout::FormatRange &r : block.formats) {
        QTextLayout::FormatRange moved = r;
        const int end = std::min<int>(r.start + r.length, int(block.text.size()));
        moved.start = at.at(std::min<int>(r.start, int(block.text.size())));
        moved.length = at.at(end) - moved.start;
        if (moved.length > 0)
            formats << moved;
    }
    layout.setText(text);
    layout.setFont(block.font);
    layout.setFormats(formats);
    layout.setTextOption(block.option);
}

void BandForm::breakLines(const Block &block, double width, const QStringList &texts, QTextLayout &layout,
                          QByteArray *key) const
{
    // The glyphs shaped for the lines are kept for the drawing: without the cache the
    // layout lets them go at endLayout() and shapes its text again to draw it.
    layout.setCacheEnabled(true);
    fill(block, texts, layout);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const qint32 h = qint32(std::lround(line.height() * 64));
        key->append(reinterpret_cast<const char *>(&h), sizeof h);
    }
    layout.endLayout();
    key->append('|');
}

bool BandForm::layRow(const QStringList &texts, Layouts &layouts, QByteArray *key,
                      const std::function<std::shared_ptr<QTextDocument>()> *document,
                      std::shared_ptr<QTextDocument> *doc) const
{
    for (int i = 0; i < m_values; ++i)
        if (m_notEmpty.at(i) && texts.at(i).isEmpty())
            return false;
    // At the form's widths first. A word wider than its column widens the column (and
    // narrows the others): the widths of such a row are the layout's, once for each set
    // of such words' widths.
    QByteArray lines;
    QByteArray wide;
    bool widened = false;
    // The paragraphs laid out before are kept for the rows that repeat them (a contractor,
    // a description, an empty amount), a few thousand a paragraph of the form.
    m_kept.resize(m_blocks.size());
    for (Kept &kept : m_kept)
        if (kept.laid.size() > 4000)
            kept.laid.clear();
    layouts.assign(m_blocks.size(), nullptr);
    for (int i = 0; i < m_blocks.size(); ++i) {
        const Block &block = m_blocks.at(i);
        if (!block.variable)
            continue;
        double minimum = 0;
        layouts[i] = laidOut(i, block.lineWidth, texts, &lines, &minimum);
        const qint32 w = minimum > block.lineWidth ? qint32(std::lround(minimum * 64)) : 0;
        widened = widened || w != 0;
        wide.append(reinterpret_cast<const char *>(&w), sizeof w);
    }
    if (!widened) {
        *key = 'n' + lines;
        return true;
    }
    auto widths = m_widths.find(wide);
    if (widths == m_widths.end()) {
        if (!document)
            return false;
        *doc = (*document)();
        QVector<double> measured;
        if ((*doc)->blockCount() == m_blocks.size())
            for (QTextBlock b = (*doc)->begin(); b.isValid(); b = b.next())
                measured << (b.layout() && b.layout()->lineCount() > 0 ? b.layout()->lineAt(0).width() : -1.0);
        widths = m_widths.insert(wide, measured);
    }
    if (widths->isEmpty())
        return false;
    lines.clear();
    for (int i = 0; i < m_blocks.size(); ++i) {
        double minimum = 0;
        if (m_blocks.at(i).variable)
            layouts[i] = laidOut(i, widths->at(i), texts, &lines, &minimum);
    }
    *key = 'w' + wide + lines;
    return true;
}

QTextLayout *BandForm::laidOut(int i, double width, const QStringList &texts, QByteArray *lines,
                               double *minimum) const
{
    const Block &block = m_blocks.at(i);
    Kept &kept = m_kept[i];
    // A paragraph whose texts seldom repeat (a number, an amount) is not kept: it is laid
    // out again on one layout of its own.
    if (kept.lookups >= 256 && kept.hits * 4 < kept.lookups) {
        if (!kept.laid.empty())
            kept.laid.clear();
        if (!kept.own)
            kept.own = std::make_unique<QTextLayout>();
        breakLines(block, width, texts, *kept.own, lines);
        *minimum = kept.own->minimumWidth();
        return kept.own.get();
    }
    ++kept.lookups;
    Laid &laid = kept.laid[filled(block, texts)];
    if (laid.layout && laid.width == width) {
        ++kept.hits;
    } else {
        laid.layout = std::make_unique<QTextLayout>();
        laid.lines.clear();
        breakLines(block, width, texts, *laid.layout, &laid.lines);
        laid.minimum = laid.layout->minimumWidth();
        laid.width = width;
    }
    *lines += laid.lines;
    *minimum = laid.minimum;
    return laid.layout.get();
}

BandForm::Shape BandForm::shapeOf(QTextDocument &doc, const Layouts &layouts) const
{
    Shape shape;
    if (doc.blockCount() != m_blocks.size())
        return shape;
    shape.origins.resize(m_blocks.size());
    shape.lines.resize(m_blocks.size());
    QTextBlock b = doc.begin();
    for (int i = 0; i < m_blocks.size(); ++i, b = b.next()) {
        const Block &block = m_blocks.at(i);
        const QTextLayout *qt = b.layout();
        if (!qt)
            return shape;
        shape.origins[i] = originOf(doc, b) - qt->position();
        if (!block.variable) {
            if (b.text() != block.text)
                return shape;
            continue;
        }
        // The lines as this row breaks them must be the document's own.
        const QTextLayout &mine = *layouts.at(i);
        if (mine.text() != b.text() || mine.lineCount() != qt->lineCount())
            return shape;
        for (int l = 0; l < qt->lineCount(); ++l) {
            const QTextLine a = mine.lineAt(l);
            const QTextLine q = qt->lineAt(l);
            if (a.textStart() != q.textStart() || a.textLength() != q.textLength() || a.height() != q.height()
                || std::abs(a.naturalTextWidth() - q.naturalTextWidth()) > 1e-6 || a.width() != q.width())
                return shape;
            shape.lines[i] << q.position() + qt->position();
        }
    }
    shape.height = doc.size().height();
    SkeletonDevice device(&shape.skeleton, m_device);
    QPainter painter(&device);
    doc.drawContents(&painter);
    painter.end();
    mergeStrokes(shape.skeleton);
    shape.usable = true;
    return shape;
}

double BandForm::measure(const QStringList &texts, const std::function<std::shared_ptr<QTextDocument>()> &document,
                         std::shared_ptr<const Row> *row)
{
    if (row)
        row->reset();
    Layouts &layouts = m_work;
    QByteArray key;
    std::shared_ptr<QTextDocument> doc;
    if (!layRow(texts, layouts, &key, &document, &doc))
        return -1;
    auto it = m_shapes.find(key);
    if (it == m_shapes.end()) {
        if (!doc)
            doc = document();
        auto shape = std::make_shared<Shape>(shapeOf(*doc, layouts));
        shape->doc = std::move(doc);
        it = m_shapes.insert(key, std::move(shape));
    }
    const std::shared_ptr<const Shape> shape = *it;
    if (!shape->usable)
        return -1;
    if (row)
        *row = keep(shape, layouts);
    return shape->height;
}

void BandForm::place(const Shape &shape, const Layouts &layouts) const
{
    for (int i = 0; i < m_blocks.size(); ++i) {
        if (!m_blocks.at(i).variable)
            continue;
        QTextLayout &layout = *layouts.at(i);
        for (int l = 0; l < layout.lineCount(); ++l)
            layout.lineAt(l).setPosition(shape.lines.at(i).at(l));
    }
}

std::shared_ptr<const BandForm::Row> BandForm::keep(const std::shared_ptr<const Shape> &shape, const Layouts &layouts)
{
    place(*shape, layouts);
    auto row = std::make_shared<Row>();
    row->shape = shape;
    for (int i = 0; i < m_blocks.size(); ++i) {
        const Block &block = m_blocks.at(i);
        if (!block.variable)
            continue;
        if (!block.plain) {
            Row::Run run;
            run.block = qint16(i);
            run.font = -1;
            row->widths << layouts.at(i)->lineAt(0).width();
            row->runs << run;
            continue;
        }
        const QList<QGlyphRun> runs = layouts.at(i)->glyphRuns();
        for (const QGlyphRun &g : runs) {
            int font = int(m_fonts.indexOf(g.rawFont()));
            if (font < 0) {
                font = int(m_fonts.size());
                m_fonts << g.rawFont();
            }
            const QList<quint32> glyphs = g.glyphIndexes();
            const QList<QPointF> positions = g.positions();
            // What the compact row cannot hold is laid out again when painted.
            if (i > 0x7fff || font > 0x7fff || quint32(g.flags()) > 0xffff || glyphs.size() != positions.size())
                return nullptr;
            // A run of the layout goes on over the lines of its paragraph: the row keeps one
            // run a line, each with its line's height.
            qsizetype before = -1; // the glyph kept last
            for (qsizetype k = 0; k < glyphs.size(); ++k) {
                const QPointF p = positions.at(k);
                // The joiners between the letters of an amount, a date or a number are
                // shaped as glyphs that draw nothing and take no room: they are not kept.
                if (k > 0 && k + 1 < glyphs.size() && positions.at(k + 1) == p && positions.at(k - 1).y() == p.y()
                    && blank(font, glyphs.at(k)))
                    continue;
                const float x = float(p.x());
                const float y = float(p.y());
                if (glyphs.at(k) > 0xffff || double(x) != p.x() || double(y) != p.y())
                    return nullptr;
                if (before < 0 || y != row->runs.last().y || row->runs.last().count == 0xffff) {
                    Row::Run run;
                    run.block = qint16(i);
                    run.font = qint16(font);
                    run.flags = quint16(g.flags());
                    run.x = x;
                    run.y = y;
                    row->runs << run;
                } else {
                    // Positions are whole 64ths of a dot: the step from the glyph before
                    // is kept, where it is one such a number holds.
                    const double step = (p.x() - positions.at(before).x()) * 64;
                    if (step != std::round(step) || step < -32768 || step > 32767)
                        return nullptr;
                    row->advances << qint16(step);
                }
                ++row->runs.last().count;
                row->glyphs << quint16(glyphs.at(k));
                before = k;
            }
        }
    }
    row->glyphs.squeeze();
    row->advances.squeeze();
    row->runs.squeeze();
    row->widths.squeeze();
    return row;
}

bool BandForm::blank(int font, quint32 glyph)
{
    const quint64 key = (quint64(font) << 32) | glyph;
    auto it = m_blank.constFind(key);
    if (it == m_blank.constEnd()) {
        const QRawFont &raw = m_fonts.at(font);
        it = m_blank.insert(key, raw.pathForGlyph(glyph).isEmpty() && raw.boundingRect(glyph).isEmpty());
    }
    return *it;
}

void BandForm::drawSkeleton(QPainter *painter, const Shape &shape) const
{
    painter->save();
    const QTransform base = painter->transform();
    // The painter's state is set only where it changes from one drawing to the next: a PDF
    // writes the whole state again for each change (a table's borders are a few dozen
    // drawings in two or three states).
    const Stroke *before = nullptr;
    for (const Stroke &s : shape.skeleton) {
        if (!before || s.transform != before->transform)
            painter->setTransform(s.transform * base);
        if (!before || s.pen != before->pen)
            painter->setPen(s.pen);
        if (!before || s.brush != before->brush)
            painter->setBrush(s.brush);
        if (!before || s.brushOrigin != before->brushOrigin)
            painter->setBrushOrigin(s.brushOrigin);
        if (!before || s.opacity != before->opacity)
            painter->setOpacity(s.opacity);
        if (!before || s.antialiased != before->antialiased)
            painter->setRenderHint(QPainter::Antialiasing, s.antialiased);
        before = &s;
        switch (s.kind) {
        case Stroke::Rects:
            painter->drawRects(s.rects.constData(), int(s.rects.size()));
            break;
        case Stroke::Lines:
            painter->drawLines(s.lines.constData(), int(s.lines.size()));
            break;
        case Stroke::Path:
            painter->drawPath(s.path);
            break;
        case Stroke::Polygon:
            painter->drawPolygon(s.polygon, s.fill);
            break;
        case Stroke::Polyline:
            painter->drawPolyline(s.polygon);
            break;
        case Stroke::Image:
            painter->drawImage(s.rects.at(0), s.image, s.rects.at(1));
            break;
        }
    }
    painter->restore();
}

bool BandForm::paint(QPainter *painter, const QStringList &texts) const
{
    Layouts &layouts = m_work;
    QByteArray key;
    if (!layRow(texts, layouts, &key, nullptr, nullptr))
        return false;
    const auto it = m_shapes.constFind(key);
    if (it == m_shapes.constEnd() || !(*it)->usable)
        return false;
    const Shape &shape = **it;
    drawSkeleton(painter, shape);
    place(shape, layouts);
    painter->save();
    const QColor text = QPalette().color(QPalette::Text);
    painter->setPen(text);
    QTextBlock b = shape.doc->begin();
    for (int i = 0; i < m_blocks.size(); ++i, b = b.next()) {
        const Block &block = m_blocks.at(i);
        if (!block.variable) {
            b.layout()->draw(painter, shape.origins.at(i));
            continue;
        }
        drawBlock(painter, shape, i, *layouts.at(i));
    }
    painter->restore();
    return true;
}

void BandForm::drawBlock(QPainter *painter, const Shape &shape, int i, QTextLayout &layout) const
{
    const Block &block = m_blocks.at(i);
    if (block.plain && block.pen.style() != Qt::NoPen) {
        const QPen text = painter->pen();
        painter->setPen(block.pen);
        layout.draw(painter, shape.origins.at(i));
        painter->setPen(text);
    } else {
        layout.draw(painter, shape.origins.at(i));
    }
}

void BandForm::paint(QPainter *painter, const Row &row, const QStringList &texts) const
{
    const Shape &shape = *row.shape;
    drawSkeleton(painter, shape);
    painter->save();
    const QColor text = QPalette().color(QPalette::Text);
    painter->setPen(text);
    // The fixed texts and the paragraphs laid out again first, then the kept glyphs: the
    // texts of a row do not overlap, so the order they are drawn in does not show.
    QTextBlock b = shape.doc->begin();
    int r = 0;
    int laidAgain = 0; // the paragraphs laid out again
    for (int i = 0; i < m_blocks.size(); ++i, b = b.next()) {
        if (!m_blocks.at(i).variable) {
            b.layout()->draw(painter, shape.origins.at(i));
            continue;
        }
        while (r < row.runs.size() && row.runs.at(r).block < i)
            ++r;
        if (r < row.runs.size() && row.runs.at(r).block == i && row.runs.at(r).font < 0) {
            QByteArray lines;
            double minimum = 0;
            QTextLayout &layout = *laidOut(i, row.widths.at(laidAgain++), texts, &lines, &minimum);
            for (int l = 0; l < layout.lineCount(); ++l)
                layout.lineAt(l).setPosition(shape.lines.at(i).at(l));
            drawBlock(painter, shape, i, layout);
        }
    }
    drawGlyphs(painter, row, text);
    painter->restore();
}

void BandForm::drawGlyphs(QPainter *painter, const Row &row, const QColor &text) const
{
    // A PDF writer writes each glyph with its step from the one before, a fraction of the
    // unit with all its decimals ("12.0156250"), a whole number as it is: the glyphs' steps
    // were most of a PDF's bytes. On a PDF the glyphs are drawn at 64 times their size on a
    // painter scaled down as much: the same glyphs in the same places, every step a whole
    // number of the smaller unit.
    const QPaintEngine *engine = painter->paintEngine();
    bool pdf = engine && engine->type() == QPaintEngine::Pdf;
    const double unit = 64;
    if (pdf && m_bigFonts.size() != m_fonts.size()) {
        m_bigFonts.clear();
        m_bigUsable = true;
        for (const QRawFont &font : m_fonts) {
            QRawFont big = font;
            big.setPixelSize(font.pixelSize() * unit);
            // A font's size in whole dots is at most 65535.
            m_bigUsable = m_bigUsable && big.isValid() && font.pixelSize() * unit < 30000;
            m_bigFonts << big;
        }
    }
    pdf = pdf && m_bigUsable;
    if (pdf)
        painter->scale(1 / unit, 1 / unit);
    // Consecutive runs in one font, format and colour are drawn as one: each drawing is a
    // text object of its own in a PDF, with its colour and font set again.
    QList<quint32> glyphs;
    QList<QPointF> positions;
    int font = -1;
    quint16 flags = 0;
    const QPen textPen(text);
    QPen pen = textPen;
    const auto flush = [&] {
        if (glyphs.isEmpty())
            return;
        QGlyphRun g;
        g.setRawFont(pdf ? m_bigFonts.at(font) : m_fonts.at(font));
        g.setGlyphIndexes(glyphs);
        g.setPositions(positions);
        g.setFlags(QGlyphRun::GlyphRunFlags(flags));
        if (painter->pen() != pen)
            painter->setPen(pen);
        painter->drawGlyphRun(QPointF(), g);
        glyphs.clear();
        positions.clear();
    };
    int first = 0; // the glyphs of the run
    int step = 0;  // their advances
    for (const Row::Run &run : row.runs) {
        if (run.font < 0)
            continue;
        const Block &block = m_blocks.at(run.block);
        const QPen &p = block.pen.style() != Qt::NoPen ? block.pen : textPen;
        if (run.font != font || run.flags != flags || p != pen) {
            flush();
            font = run.font;
            flags = run.flags;
            pen = p;
        }
        const QPointF origin = row.shape->origins.at(run.block);
        if (pdf) {
            // In 64ths of a dot: the run's start and steps are whole ones, its block's
            // origin is rounded to one (a thousandth of a millimetre at most).
            const double y = std::round(origin.y() * unit) + std::round(double(run.y) * unit);
            double x = std::round(origin.x() * unit) + std::round(double(run.x) * unit);
            for (int k = 0; k < run.count; ++k, ++first) {
                if (k > 0)
                    x += row.advances.at(step++);
                glyphs << row.glyphs.at(first);
                positions << QPointF(x, y);
            }
        } else {
            double x = run.x;
            for (int k = 0; k < run.count; ++k, ++first) {
                if (k > 0)
                    x += row.advances.at(step++) / 64.0;
                glyphs << row.glyphs.at(first);
                positions << origin + QPointF(x, run.y);
            }
        }
    }
    flush();
}
