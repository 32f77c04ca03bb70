// Evaluation of the template's expressions and the banded page layout (see ReportEngine.h).
#include "ReportEngine.h"

#include "BandForm.h"
#include "Kwota.h"

#include "Database.h"
#include "Errors.h"
#include "Formats.h"
#include "ObrazyRaportu.h"
#include "Query.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>

#include <cmath>
#include <numeric>
#include <functional>

int DataSet::column(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DataSet::rowCount() const
{
    if (!query)
        return int(rows.size());
    return sorted ? int(order.size()) : query->recordCount();
}

QVariant DataSet::value(int row, int c) const
{
    if (!query)
        return rows.at(row).at(c);
    return query->value(sorted ? order.at(row) : row, c);
}

QSizeF PreparedReport::paperSizeMm() const
{
    const QSizeF mm = QPageSize(page.size).size(QPageSize::Millimeter);
    return page.orientation == QPageLayout::Landscape ? mm.transposed() : mm;
}

QSizeF PreparedReport::paperSize() const { return paperSizeMm() * (kDpi / 25.4); }

double PreparedReport::contentWidth() const
{
    return paperSize().width() - (page.margins.left() + page.margins.right()) * kDpi / 25.4;
}

double PreparedReport::contentHeight() const
{
    return paperSize().height() - (page.margins.top() + page.margins.bottom()) * kDpi / 25.4;
}

QPointF PreparedReport::contentOrigin() const
{
    return QPointF(page.margins.left(), page.margins.top()) * (kDpi / 25.4);
}

DataSet ReportEngine::read(Database *db, const QString &sql, const QVariantList &values)
{
    // Template queries come from files the user edits: they may read, never write.
    auto q = std::make_shared<Query>(db);
    q->setReadOnly(true);
    // ... and they may never end: a runaway one stops at what no printout needs.
    q->setLimits(kQueryRowLimit, kQueryByteLimit);
    q->setSql(sql);
    for (const QVariant &v : values)
        q->bind(v);
    q->open();
    // The rows stay in the query's own cells, read as the report prints them.
    DataSet set;
    set.columns = q->columnNames();
    set.query = std::move(q);
    return set;
}

DataSet ReportEngine::fromQuery(const Query &q, bool keep)
{
    DataSet set;
    set.columns = q.columnNames();
    if (!q.isActive())
        return set;
    if (!q.isPaged()) {
        set.query = keep ? std::make_shared<const Query>(q) : std::shared_ptr<const Query>(std::shared_ptr<const Query>(), &q);
        return set;
    }
    set.rows.reserve(q.recordCount());
    for (int r = 0; r < q.recordCount(); ++r) {
        QVector<QVariant> row(q.columnCount());
        for (int c = 0; c < q.columnCount(); ++c)
            row[c] = q.value(r, c);
        set.rows << row;
    }
    return set;
}

namespace {

// Text layout happens at a fixed resolution so that a report paginates the same on every
// device it is painted on.
QPaintDevice *layoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = qRound(PreparedReport::kDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return &device;
}

bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

double number(const QVariant &v)
{
    if (isNumeric(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QString && Formats::isNumber(v.toString()))
        return Formats::toNumber(v.toString());
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    return 0;
}

QString plainText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("Tak") : QStringLiteral("Nie");
    return Field::text(v);
}

QString formatted(const QVariant &v, const QString &format)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (format.isEmpty())
        return plainText(v); // no number to find in a name or an address
    const bool convertible = isNumeric(v)
        || (v.typeId() == QMetaType::QString && Formats::isNumber(v.toString()));
    if (format == QLatin1String("kwota") && convertible)
        return Formats::amount(number(v));
    if (format == QLatin1String("kwota_grupy") && convertible)
        return Formats::groupedAmount(number(v));
    if (format == QLatin1String("kwota_niezerowa") && convertible) {
        const QString text = Formats::groupedAmount(number(v));
        return text == QLatin1String("0,00") || text == QLatin1String("-0,00") ? QString() : text;
    }
    if (format == QLatin1String("stan") && convertible)
        return Formats::stock(number(v));
    if (format == QLatin1String("liczba") && convertible)
        return Formats::general(number(v));
    if (format == QLatin1String("cena") && convertible) {
        // A unit price: its decimals up to eight, at least two, thousands grouped.
        QString t = Dziesietna::zDouble(number(v)).tekst(2);
        const qsizetype przecinek = t.indexOf(QLatin1Char(','));
        for (qsizetype i = przecinek - 3; i > (t.startsWith(QLatin1Char('-')) ? 1 : 0); i -= 3)
            t.insert(i, QChar(0x00A0));
        return t;
    }
    if (format == QLatin1String("calkowita") && convertible)
        return QString::number(std::llround(number(v)));
    if (format == QLatin1String("data") || format == QLatin1String("rok")
        || format == QLatin1String("miesiac")) {
        const QString text = plainText(v);
        const bool isDate = text.size() >= 7 && text.at(4) == QLatin1Char('-');
        if (!isDate)
            return text;
        if (format == QLatin1String("miesiac"))
            return (Formats::monthName(text.mid(5, 2).toInt()) + QLatin1Char(' ') + text.left(4)).trimmed();
        return text.left(format == QLatin1String("rok") ? 4 : 10);
    }
    return plainText(v);
}

// Layout breaks lines between words only (the document's wrap mode). A value that must
// stay whole (an amount, a date, a document number) is joined so that no line can break
// inside it; in other text a word longer than kLongWord characters gets break
// opportunities, so one endless word cannot push a table off the page.
constexpr QChar kWordJoiner(0x2060);
constexpr QChar kBreakOpportunity(0x200B);
constexpr int kLongWord = 24;

QString html(const QString &text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

// The texts below are plain: the band's markup holds them escaped (html()), the form
// (BandForm) as they are, line breaks as U+2028.
QString wholeValue(const QString &text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (i > 0 && !c.isLowSurrogate())
            out += kWordJoiner;
        out += c == QLatin1Char(' ') ? QChar(QChar::Nbsp) : c;
    }
    return out;
}

// Whole between hyphens; after each hyphen a line may end.
QString partsValue(const QString &text)
{
    QStringList parts;
    for (const QString &part : text.split(QLatin1Char('-')))
        parts << wholeValue(part);
    return parts.join(QStringLiteral("-") + kBreakOpportunity);
}

QString wrappingText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    int word = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            word = 0;
        } else if (++word > kLongWord && !c.isLowSurrogate()) {
            out += kBreakOpportunity;
            word = 1;
        }
        out += c;
    }
    return out;
}

// A table cell's own style attribute would replace the cell's borders of the style sheet
// (the rich-text layout takes a cell's borders from the last declarations applied to it),
// so each becomes a rule of the sheet for that cell alone: its borders come from the sheet,
// and what the cell declares still wins, as an inline style does.
QString cellStylesAsRules(QString &html)
{
    static const QRegularExpression cell(QStringLiteral(
        "<(td|th)\\b([^>]*?)\\sstyle\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')([^>]*)>"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression hasId(QStringLiteral("\\sid\\s*="), QRegularExpression::CaseInsensitiveOption);
    QString rules;
    QString out;
    qsizetype from = 0;
    int n = 0;
    for (auto it = cell.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString attributes = m.captured(2) + m.captured(5);
        if (attributes.contains(hasId))
            continue; // a cell with an id of its own keeps its style attribute
        const QString id = QStringLiteral("komorka%1").arg(++n);
        out += QStringView(html).mid(from, m.capturedStart() - from);
        out += QStringLiteral("<%1%2 id=\"%3\"%4>").arg(m.captured(1), m.captured(2), id, m.captured(5));
        rules += QStringLiteral("\n#%1 { %2 }").arg(id, m.captured(3) + m.captured(4));
        from = m.capturedEnd();
    }
    if (n == 0)
        return QString();
    out += QStringView(html).mid(from);
    html = out;
    return rules;
}

// A size in a template's markup or style sheet far beyond any page (a cell spacing of forty
// digits) would keep the rich-text layout busy for minutes: a whole number of more than four
// digits stands for 9999 there. Colours (#000000) and the text between tags are left alone.
const QRegularExpression &hugeNumber()
{
    static const QRegularExpression re(QStringLiteral("(?<![#\\w.])\\d{5,}"));
    return re;
}

QString tameSizesInSheet(const QString &css)
{
    return QString(css).replace(hugeNumber(), QStringLiteral("9999"));
}

QString tameSizesInTags(const QString &html)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString out;
    qsizetype from = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(html).mid(from, m.capturedStart() - from);
        out += m.captured().replace(hugeNumber(), QStringLiteral("9999"));
        from = m.capturedEnd();
    }
    out += QStringView(html).mid(from);
    return out;
}

// Whether a text has a whole number of five digits or more (what the taming replaces).
bool hasHugeNumber(const QString &text)
{
    int digits = 0;
    for (const QChar c : text) {
        digits = c.isDigit() ? digits + 1 : 0;
        if (digits >= 5)
            return true;
    }
    return false;
}

// A band's HTML as the layout takes it: sizes tamed, cells' own styles turned into rules
// (returned, for the band's style sheet).
QString markup(QString text, QString *cellRules = nullptr)
{
    // Both steps change nothing in a text without a style attribute or a long number.
    if (text.contains(QLatin1String("style"), Qt::CaseInsensitive)) {
        const QString rules = cellStylesAsRules(text);
        if (cellRules)
            *cellRules = rules;
    }
    return hasHugeNumber(text) ? tameSizesInTags(text) : text;
}

// A value as it prints, before it is escaped for the markup.
QString pieceText(const QVariant &value, const QString &format)
{
    if (format == QLatin1String("numer_czesci"))
        return partsValue(formatted(value, format));
    if (TemplateFormats::keepsWhole(format))
        return wholeValue(formatted(value, format));
    return wrappingText(formatted(value, format));
}

// A value as the band's HTML holds it.
QString pieceHtml(const QVariant &value, const QString &format)
{
    return html(pieceText(value, format));
}

// ... and as the form takes it.
QString formText(const QVariant &value, const QString &format)
{
    return pieceText(value, format).replace(QLatin1Char('\n'), QChar::LineSeparator);
}

std::unique_ptr<QTextDocument> newDocument(const QString &sheet, double width)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDocumentMargin(0);
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")});
    font.setPointSizeF(9);
    font.setHintingPreference(QFont::PreferNoHinting);
    doc->setDefaultFont(font);
    QTextOption wrapping = doc->defaultTextOption();
    wrapping.setWrapMode(QTextOption::WordWrap);
    doc->setDefaultTextOption(wrapping);
    doc->setDefaultStyleSheet(sheet);
    doc->documentLayout()->setPaintDevice(layoutDevice());
    doc->setTextWidth(width);
    return doc;
}

} // namespace

// Lays bands out one after another on one document while their style sheet and width
// stay the same (the sheet is parsed once, not for every band); each band's HTML replaces
// the content before, and the same HTML again (a page header on every page) keeps the
// layout it has.
class ReportTypesetter
{
public:
    QTextDocument &set(const QString &html, const QString &sheet, double width)
    {
        if (!m_doc || width != m_width || sheet != m_sheet) {
            m_doc = newDocument(sheet, width);
            m_sheet = sheet;
            m_width = width;
            m_html.clear();
        } else if (html == m_html) {
            return *m_doc;
        }
        m_doc->setHtml(html);
        m_html = html;
        return *m_doc;
    }

private:
    std::unique_ptr<QTextDocument> m_doc;
    QString m_sheet;
    QString m_html;
    double m_width = 0;
};

namespace {
using Typesetter = ReportTypesetter;

// A band with pictures is laid out on a document of its own, its pictures its resources
// ("talvena-obraz:N", N the picture's place in the band).
std::shared_ptr<QTextDocument> documentWithImages(const QString &html, const QString &sheet, double width,
                                                  const QVector<QImage> &images)
{
    std::shared_ptr<QTextDocument> doc = newDocument(sheet, width);
    for (int i = 0; i < images.size(); ++i)
        doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("talvena-obraz:%1").arg(i)),
                         images.at(i));
    doc->setHtml(html);
    return doc;
}

} // namespace

QString PlacedBand::printedHtml() const
{
    if (frame) {
        // The values as the markup holds them: the form's line separators are line breaks.
        const QStringList printed = printedTexts();
        QStringList parts = frame->parts;
        for (int i = 0; i < frame->valueParts.size() && i < printed.size(); ++i)
            parts[frame->valueParts.at(i)] = ::html(QString(printed.at(i)).replace(QChar::LineSeparator, QLatin1Char('\n')));
        return parts.join(QString());
    }
    if (pageCount <= 0 || pageCountParts.isEmpty())
        return html.join(QString());
    QStringList parts = html;
    for (const auto &[part, format] : pageCountParts)
        parts[part] = pieceHtml(pageCount, format);
    return parts.join(QString());
}

QStringList PlacedBand::measuredTexts() const
{
    if (!frame)
        return texts;
    if (frame->valueParts.isEmpty())
        return QStringList();
    return values.split(kValueSeparator);
}

QStringList PlacedBand::printedTexts() const
{
    if (pageCount <= 0 || pageCountTexts.isEmpty())
        return measuredTexts();
    QStringList out = measuredTexts();
    for (int i = 0; i < pageCountTexts.size(); ++i)
        out[pageCountTexts.at(i)] = formText(pageCount, pageCountParts.at(i).second);
    return out;
}

std::shared_ptr<QTextDocument> PlacedBand::document() const
{
    return documentWithImages(markup(printedHtml()), sheet, width, images);
}

void PreparedReport::paintPage(int index, QPainter *painter, double scale) const
{
    if (index < 0 || index >= pages.size())
        return;
    painter->save();
    painter->scale(scale, scale);
    painter->translate(contentOrigin());
    if (!m_typesetter)
        m_typesetter = std::make_shared<ReportTypesetter>();
    ReportTypesetter &typesetter = *m_typesetter;
    for (const PlacedBand &band : pages.at(index).bands) {
        painter->save();
        painter->translate(0, band.y);
        if (band.drawn) {
            band.form->paint(painter, *band.drawn, band.measuredTexts());
        } else if (band.form && band.form->paint(painter, band.printedTexts())) {
            // drawn by its form
        } else if (band.images.isEmpty())
            typesetter.set(markup(band.printedHtml()), band.sheet, band.width).drawContents(painter);
        else
            documentWithImages(markup(band.printedHtml()), band.sheet, band.width, band.images)->drawContents(painter);
        painter->restore();
    }
    painter->restore();
}

namespace {

class Run
{
public:
    Run(const ReportTemplate &t, PreparedReport &out) : tpl(t), result(out) {}

    QHash<QString, DataSet> sets;      // keys in lower case
    QHash<QString, ExprPtr> variables; // "category.name" and "name", lower case

    QVariant eval(const Expr &e)
    {
        switch (e.kind) {
        case Expr::Literal:
            return e.value;
        case Expr::Field:
            return field(e);
        case Expr::Variable:
            return variable(e);
        case Expr::Negate:
            return -number(eval(*e.args.at(0)));
        case Expr::Binary:
            return binary(e);
        case Expr::Call:
            return call(e);
        }
        return QVariant();
    }

    void note(const QString &text)
    {
        if (!result.notes.contains(text))
            result.notes << text;
    }

    void paginate(int totalPages)
    {
        total = totalPages;
        result.pages.clear();
        rowPage.clear();
        current.clear();
        runningHeader = nullptr;
        pageIndex = -1;
        footerHeight = -1;
        for (PageSum &sum : pageSums)
            sum = PageSum{sum.arg, sum.key};
        partials.clear();
        startPage();
        for (const Band &band : tpl.body) {
            switch (band.kind) {
            case Band::PageBreak:
                finishPage();
                startPage();
                break;
            case Band::Header:
                header(band);
                break;
            case Band::Data:
                rows(band);
                break;
            case Band::GroupFooter:
                break; // after the rows of its data band
            default:
                place(layout(band), band.kind);
                break;
            }
        }
        finishPage();
    }

    // Rows of each data set that a data band with a condition skips are left out of its
    // sums; marked once the data sets are complete (template queries included).
    void markPrintedRows()
    {
        printed.clear();
        QHash<QString, QVector<char>> marks;
        for (const Band &band : tpl.body) {
            if (band.kind != Band::Data)
                continue;
            const QString key = band.dataSet.toLower();
            const auto it = sets.constFind(key);
            if (it == sets.constEnd())
                continue;
            QVector<char> &mark = marks[key];
            if (mark.isEmpty())
                mark.fill(0, it->rowCount());
            for (int r = 0; r < it->rowCount(); ++r)
                if (!mark[r] && holds(band, r))
                    mark[r] = 1;
        }
        for (auto it = marks.constBegin(); it != marks.constEnd(); ++it)
            if (it->contains(0))
                printed.insert(it.key(), it.value());
        complete = true;
        wholeSet.clear();
        registerPageSums();
    }

    // The number of pages, where a band prints it alone, is filled in once every page is
    // laid out: a band whose number had fewer digits than the final one is measured again
    // (a digit is as wide as any other), and only when that changes its height are the
    // pages laid out once more, with the number known. Where STRON stands inside an
    // expression, the pages are laid out twice.
    void finish()
    {
        if (usesTotal) {
            paginate(result.pageCount());
            usesTotal = false;
        }
        const int count = result.pageCount();
        Typesetter measure;
        bool again = false;
        for (ReportPage &page : result.pages) {
            for (PlacedBand &band : page.bands) {
                if (band.pageCountParts.isEmpty())
                    continue;
                bool longer = false;
                for (int i = 0; i < band.pageCountParts.size(); ++i) {
                    const auto &[part, format] = band.pageCountParts.at(i);
                    longer = longer
                             || (band.frame ? band.measuredTexts().at(band.pageCountTexts.at(i)).size() != formText(count, format).size()
                                            : band.html.at(part).size() != pieceHtml(count, format).size());
                }
                band.pageCount = count;
                if (!longer)
                    continue;
                // A band with a form measures each of its numbers there, so that its form
                // knows the shape it paints.
                double height = -1;
                if (band.form) {
                    height = band.form->measure(band.printedTexts(), [&band] { return band.document(); });
                    if (height < 0)
                        band.form.reset();
                }
                if (!band.form && !again)
                    height = measure.set(markup(band.printedHtml()), band.sheet, band.width).size().height();
                again = again || (height >= 0 && height != band.height);
            }
        }
        if (again) {
            paginate(count);
            for (ReportPage &page : result.pages)
                for (PlacedBand &band : page.bands)
                    if (!band.pageCountParts.isEmpty())
                        band.pageCount = total;
        }
    }

    bool usesTotal = false;

private:
    // Whether a data band prints row r of its data set.
    bool holds(const Band &band, int r)
    {
        if (!band.condition)
            return true;
        const QString key = band.dataSet.toLower();
        const bool had = current.contains(key);
        const int saved = current.value(key, 0);
        current[key] = r;
        const bool yes = truth(eval(*band.condition));
        if (had)
            current[key] = saved;
        else
            current.remove(key);
        return yes;
    }

    // Whether row r of a data set counts in its sums (no data band skips it).
    bool counts(const QString &key, int r) const
    {
        const auto it = printed.constFind(key);
        return it == printed.constEnd() || (r < it->size() && it->at(r));
    }

    const DataSet *set(const QString &name)
    {
        const auto it = sets.constFind(name.toLower());
        if (it == sets.constEnd()) {
            note(QStringLiteral("Nieznany zbiór danych: %1").arg(name));
            return nullptr;
        }
        return &*it;
    }

    QVariant field(const Expr &e)
    {
        // Once the data sets are final, each field's set and column are found once.
        if (complete) {
            auto ref = fieldRefs.constFind(&e);
            if (ref == fieldRefs.constEnd()) {
                FieldRef r;
                const auto it = sets.constFind(e.set.toLower());
                if (it != sets.constEnd()) {
                    r.set = &*it;
                    r.column = it->column(e.name);
                    r.key = e.set.toLower();
                }
                ref = fieldRefs.insert(&e, r);
            }
            if (ref->set && ref->column >= 0) {
                const int r = current.value(ref->key, 0);
                return r < ref->set->rowCount() ? ref->set->value(r, ref->column) : QVariant();
            }
        }
        const DataSet *s = set(e.set);
        if (!s)
            return QVariant();
        const int c = s->column(e.name);
        if (c < 0) {
            note(QStringLiteral("Nieznane pole: %1.%2").arg(e.set, e.name));
            return QVariant();
        }
        const int r = current.value(e.set.toLower(), 0);
        if (r >= s->rowCount())
            return QVariant();
        return s->value(r, c);
    }

    QVariant variable(const Expr &e)
    {
        const QString key = (e.set.isEmpty() ? e.name : e.set + QLatin1Char('.') + e.name).toLower();
        const auto it = variables.constFind(key);
        if (it == variables.constEnd()) {
            note(QStringLiteral("Nieznana zmienna: %1").arg(e.set.isEmpty() ? e.name : e.set + QLatin1Char('.') + e.name));
            return QVariant();
        }
        if (evaluating.contains(key)) {
            note(QStringLiteral("Zmienna odwołuje się do samej siebie: %1").arg(e.name));
            return QVariant();
        }
        evaluating << key;
        const QVariant v = eval(**it);
        evaluating.removeOne(key);
        return v;
    }

    QVariant binary(const Expr &e)
    {
        const QVariant a = eval(*e.args.at(0));
        const QVariant b = eval(*e.args.at(1));
        const QString &op = e.name;
        if (op == QLatin1String("+")) {
            if ((isNumeric(a) || a.isNull()) && (isNumeric(b) || b.isNull()))
                return number(a) + number(b);
            return plainText(a) + plainText(b);
        }
        if (op == QLatin1String("-"))
            return number(a) - number(b);
        if (op == QLatin1String("*"))
            return number(a) * number(b);
        if (op == QLatin1String("/")) {
            const double d = number(b);
            return d == 0 ? QVariant() : QVariant(number(a) / d);
        }
        const int cmp = compare(a, b);
        if (op == QLatin1String("="))
            return cmp == 0;
        if (op == QLatin1String("<>"))
            return cmp != 0;
        if (op == QLatin1String("<"))
            return cmp < 0;
        if (op == QLatin1String(">"))
            return cmp > 0;
        if (op == QLatin1String("<="))
            return cmp <= 0;
        return cmp >= 0;
    }

    static int compare(const QVariant &a, const QVariant &b)
    {
        if (isNumeric(a) && isNumeric(b))
            return number(a) < number(b) ? -1 : (number(a) > number(b) ? 1 : 0);
        return QString::compare(plainText(a), plainText(b));
    }

    static bool truth(const QVariant &v)
    {
        if (v.typeId() == QMetaType::Bool)
            return v.toBool();
        if (isNumeric(v))
            return v.toDouble() != 0;
        return !plainText(v).isEmpty();
    }

    QVariant call(const Expr &e)
    {
        const QString &fn = e.name;
        if (fn == QLatin1String("NR"))
            return rowNumber;
        if (fn == QLatin1String("STRONA"))
            return pageIndex + 1;
        if (fn == QLatin1String("STRON")) {
            usesTotal = true;
            return total > 0 ? QVariant(total) : QVariant(pageIndex + 1);
        }
        if (fn == QLatin1String("DZIS"))
            return Formats::today();
        if (fn == QLatin1String("MIESIAC")) {
            const QString text = plainText(eval(*e.args.at(0)));
            return text.size() >= 7 && text.at(4) == QLatin1Char('-') ? text.left(7) : QString();
        }
        if (fn == QLatin1String("JEZELI"))
            return truth(eval(*e.args.at(0))) ? eval(*e.args.at(1)) : eval(*e.args.at(2));
        // What a whole data set gives is the same wherever it is asked once the data sets
        // are complete: it is counted once.
        const bool whole = fn == QLatin1String("ILOSC") || fn == QLatin1String("SUMA")
                           || fn == QLatin1String("MIN") || fn == QLatin1String("MAX");
        if (whole && complete) {
            const auto known = wholeSet.constFind(&e);
            if (known != wholeSet.constEnd())
                return *known;
            const QVariant v = aggregate(e);
            if (fn == QLatin1String("ILOSC") || rowLocal(*e.args.at(0), e.args.at(0)->firstDataSet().toLower()))
                wholeSet.insert(&e, v);
            return v;
        }
        return aggregate(e);
    }

    QVariant aggregate(const Expr &e)
    {
        const QString &fn = e.name;
        if (fn == QLatin1String("ILOSC")) {
            const QString name = e.args.at(0)->value.toString();
            const DataSet *s = set(name);
            if (!s)
                return 0;
            int n = 0;
            for (int r = 0; r < s->rowCount(); ++r)
                n += counts(name.toLower(), r) ? 1 : 0;
            return n;
        }
        // Sums over the rows of the argument's data set; the page sums look at the rows
        // already placed on the pages.
        const QString name = e.args.at(0)->firstDataSet();
        const DataSet *s = set(name);
        if (!s)
            return 0.0;
        const QString key = name.toLower();
        const int saved = current.value(key, 0);
        // The page sums kept as the rows are placed.
        const auto kept = pageSumOf.constFind(&e);
        if (kept != pageSumOf.constEnd()) {
            const PageSum &sum = pageSums.at(*kept);
            if (fn == QLatin1String("SUMA_STRONY"))
                return sum.onPage;
            return fn == QLatin1String("PRZENIESIENIE") ? sum.before : sum.running;
        }
        // A group's sum and the sum up to its end go on from where the last one ended.
        if (complete && (fn == QLatin1String("SUMA_GRUPY") || fn == QLatin1String("SUMA_DOTAD"))
            && rowLocal(*e.args.at(0), key)) {
            const int from = fn == QLatin1String("SUMA_GRUPY") ? groupStart.value(key, 0) : 0;
            const int last = std::min(saved, s->rowCount() - 1);
            Partial &p = partials[&e];
            if (p.from != from || p.upTo > last)
                p = Partial{from, from - 1, 0.0};
            for (int r = p.upTo + 1; r <= last; ++r) {
                if (!counts(key, r))
                    continue;
                current[key] = r;
                p.sum += number(eval(*e.args.at(0)));
            }
            p.upTo = std::max(p.upTo, last);
            current[key] = saved;
            return p.sum;
        }
        if (fn == QLatin1String("MIN") || fn == QLatin1String("MAX")) {
            QVariant best;
            for (int r = 0; r < s->rowCount(); ++r) {
                if (!counts(key, r))
                    continue;
                current[key] = r;
                const QVariant v = eval(*e.args.at(0));
                if (!v.isValid() || v.isNull())
                    continue;
                const int cmp = best.isNull() ? 0 : compare(v, best);
                if (best.isNull() || (fn == QLatin1String("MIN") ? cmp < 0 : cmp > 0))
                    best = v;
            }
            current[key] = saved;
            return best;
        }
        const QVector<int> pages = rowPage.value(key);
        double sum = 0;
        for (int r = 0; r < s->rowCount(); ++r) {
            if (!counts(key, r))
                continue;
            if (fn == QLatin1String("SUMA_DOTAD") && r > saved)
                break;
            if (fn == QLatin1String("SUMA_GRUPY") && (r > saved || r < groupStart.value(key, 0)))
                continue;
            if (fn == QLatin1String("SUMA_STRONY") || fn == QLatin1String("PRZENIESIENIE")
                || fn == QLatin1String("NARASTAJACO")) {
                const int p = r < pages.size() ? pages.at(r) : -1;
                if (p < 0)
                    continue;
                if (fn == QLatin1String("SUMA_STRONY") && p != pageIndex)
                    continue;
                if (fn == QLatin1String("PRZENIESIENIE") && p >= pageIndex)
                    continue;
                if (fn == QLatin1String("NARASTAJACO") && p > pageIndex)
                    continue;
            }
            current[key] = r;
            sum += number(eval(*e.args.at(0)));
        }
        current[key] = saved;
        return sum;
    }

    // A picture of a band: its image tag, the image kept for the band's document.
    static QString picture(const QVariant &value, const QString &format, QVector<QImage> &images)
    {
        const QString source = Field::text(value);
        const QImage image = format == QLatin1String("kod_qr") ? ObrazyRaportu::kodQr(source)
                                                              : ObrazyRaportu::zPliku(source);
        if (image.isNull())
            return QString();
        images << image;
        const QString tag = QStringLiteral("<img src=\"talvena-obraz:%1\"").arg(images.size() - 1);
        // 106 dots at 96 an inch: 28 mm.
        return tag + (format == QLatin1String("kod_qr") ? QStringLiteral(" width=\"106\" height=\"106\">")
                                                        : QStringLiteral(">"));
    }

    // A band evaluated on the row being printed and measured; its document is not kept.
    PlacedBand layout(const Band &band)
    {
        PlacedBand placed;
        placed.width = result.contentWidth();
        int sections = 0;    // sections open at this piece
        int hiddenFrom = 0;  // the section whose condition failed, 0 when printing
        QByteArray shown;    // which pieces print: the band's form is one for each
        shown.reserve(band.pieces.size());
        QVector<int> valueParts; // the parts that hold values
        bool formFits = true;
        for (const Piece &piece : band.pieces) {
            if (piece.kind == Piece::SectionStart) {
                ++sections;
                if (!hiddenFrom && !truth(eval(*piece.expr)))
                    hiddenFrom = sections;
            } else if (piece.kind == Piece::SectionEnd) {
                if (hiddenFrom == sections)
                    hiddenFrom = 0;
                --sections;
            } else if (!hiddenFrom) {
                if (!piece.expr) {
                    placed.html << piece.text;
                } else if (piece.format == QLatin1String("kod_qr") || piece.format == QLatin1String("obraz")) {
                    placed.html << picture(eval(*piece.expr), piece.format, placed.images);
                    formFits = false;
                } else {
                    QVariant value;
                    if (piece.expr->kind == Expr::Call && piece.expr->name == QLatin1String("STRON")) {
                        // Filled in when the number of pages is known (finish()).
                        placed.pageCountParts << qMakePair(int(placed.html.size()), piece.format);
                        placed.pageCountTexts << int(placed.texts.size());
                        value = total > 0 ? total : pageIndex + 1;
                    } else {
                        value = eval(*piece.expr);
                    }
                    const QString text = pieceText(value, piece.format);
                    valueParts << int(placed.html.size());
                    placed.html << html(text);
                    placed.texts << QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator);
                    formFits = formFits && BandForm::fits(placed.texts.last());
                }
            }
            shown += hiddenFrom ? '0' : '1';
        }
        if (formFits) {
            const Form &form = formOf(band, shown, placed, valueParts);
            if (form.form) {
                placed.sheet = form.sheet;
                placed.height = form.form->measure(placed.texts, [&placed] { return placed.document(); },
                                                   placed.pageCountTexts.isEmpty() ? &placed.drawn : nullptr);
                if (placed.height >= 0) {
                    placed.form = form.form;
                    placed.frame = form.frame;
                    placed.html = QStringList();
                    placed.values = placed.texts.join(PlacedBand::kValueSeparator);
                    placed.texts = QStringList();
                    return placed;
                }
            }
        }
        placed.texts.clear();
        placed.pageCountTexts.clear();
        QString rules;
        const QString html = markup(placed.html.join(QString()), &rules);
        placed.sheet = rules.isEmpty() ? sheet : tameSizesInSheet(tpl.css + rules);
        placed.height = placed.images.isEmpty()
                            ? typesetter.set(html, placed.sheet, placed.width).size().height()
                            : documentWithImages(html, placed.sheet, placed.width, placed.images)->size().height();
        return placed;
    }

    // A band's form for the pieces it prints (null when the form cannot reproduce it),
    // made from the band's markup with markers for its values the first time.
    struct Form
    {
        std::shared_ptr<BandForm> form;
        QString sheet;
        std::shared_ptr<const PlacedBand::Frame> frame;
    };
    const Form &formOf(const Band &band, const QByteArray &shown, const PlacedBand &placed,
                       const QVector<int> &valueParts)
    {
        const auto key = qMakePair(&band, shown);
        const auto known = forms.constFind(key);
        if (known != forms.constEnd())
            return *known;
        QStringList parts = placed.html;
        for (int i = 0; i < valueParts.size(); ++i)
            parts[valueParts.at(i)] = BandForm::marker(i);
        QString rules;
        const QString html = markup(parts.join(QString()), &rules);
        Form form;
        form.sheet = rules.isEmpty() ? sheet : tameSizesInSheet(tpl.css + rules);
        std::shared_ptr<QTextDocument> doc = newDocument(form.sheet, placed.width);
        doc->setHtml(html);
        form.form = BandForm::make(std::move(doc), int(valueParts.size()), layoutDevice());
        auto frame = std::make_shared<PlacedBand::Frame>();
        frame->parts = placed.html;
        for (const int part : valueParts)
            frame->parts[part] = QString();
        frame->valueParts = valueParts;
        form.frame = std::move(frame);
        return *forms.insert(key, form);
    }

    void startPage()
    {
        // The page before holds its bands without room to spare.
        if (!result.pages.isEmpty())
            result.pages.last().bands.squeeze();
        result.pages.append(ReportPage());
        ++pageIndex;
        y = 0;
        bodyOnPage = false;
        for (PageSum &sum : pageSums) {
            sum.before = sum.running;
            sum.onPage = 0;
        }
        // The room the page footer takes is that of the footer before; the first page
        // lays its footer out to know it.
        if (tpl.pageFooter && footerHeight < 0)
            footerHeight = layout(*tpl.pageFooter).height;
        footerReserve = tpl.pageFooter ? footerHeight : 0;
        if (tpl.pageHeader)
            put(layout(*tpl.pageHeader), Band::PageHeader);
        if (runningHeader)
            put(layout(*runningHeader), Band::Header);
    }

    void finishPage()
    {
        if (!tpl.pageFooter)
            return;
        PlacedBand footer = layout(*tpl.pageFooter);
        footerHeight = footer.height;
        footer.y = std::max(y, result.contentHeight() - footer.height);
        footer.kind = Band::PageFooter;
        result.pages.last().bands.append(std::move(footer));
    }

    void put(PlacedBand band, Band::Kind kind)
    {
        band.y = y;
        band.kind = kind;
        y += band.height;
        result.pages.last().bands.append(std::move(band));
    }

    bool fits(double h) const { return y + h <= result.contentHeight() - footerReserve + 0.5; }

    void place(PlacedBand band, Band::Kind kind)
    {
        if (!fits(band.height) && bodyOnPage) {
            finishPage();
            startPage();
        }
        put(std::move(band), kind);
        bodyOnPage = true;
    }

    void header(const Band &band)
    {
        PlacedBand placed = layout(band);
        double needed = placed.height;
        // A header stays with the first row below it.
        const Band *first = nullptr;
        for (const Band &b : tpl.body)
            if (b.kind == Band::Data && b.dataSet.compare(band.dataSet, Qt::CaseInsensitive) == 0)
                first = &b;
        const DataSet *s = sets.contains(band.dataSet.toLower()) ? &sets[band.dataSet.toLower()] : nullptr;
        int firstRow = 0;
        while (first && s && firstRow < s->rowCount() && !holds(*first, firstRow))
            ++firstRow;
        if (first && s && firstRow < s->rowCount()) {
            current[band.dataSet.toLower()] = firstRow;
            rowNumber = 1;
            needed += layout(*first).height;
        }
        if (!fits(needed) && bodyOnPage) {
            finishPage();
            startPage();
        }
        put(std::move(placed), Band::Header);
        bodyOnPage = true;
        runningHeader = &band;
    }

    // The group footers that follow a data band.
    QVector<const Band *> groupFooters(const Band &band) const
    {
        QVector<const Band *> out;
        const qsizetype at = &band - tpl.body.constData();
        for (qsizetype i = at + 1; i < tpl.body.size() && tpl.body.at(i).kind == Band::GroupFooter; ++i)
            out << &tpl.body.at(i);
        return out;
    }

    QString groupOf(const Band &footer, const QString &key, int r)
    {
        current[key] = r;
        return plainText(eval(*footer.condition));
    }

    void rows(const Band &band)
    {
        const QString key = band.dataSet.toLower();
        const DataSet *s = set(band.dataSet);
        const QVector<const Band *> footers = groupFooters(band);
        if (s) {
            QVector<int> &pages = rowPage[key];
            pages.fill(-1, s->rowCount());
            // The page sums of this data set start again with its rows, as the pages of
            // its rows do.
            QVector<PageSum *> sums;
            for (PageSum &sum : pageSums) {
                if (sum.key != key)
                    continue;
                sum = PageSum{sum.arg, sum.key};
                sums << &sum;
            }
            QVector<int> printedRows;
            for (int r = 0; r < s->rowCount(); ++r)
                if (holds(band, r))
                    printedRows << r;
            QVector<int> starts(footers.size(), printedRows.isEmpty() ? 0 : printedRows.first());
            // Each footer's group of the row being printed, read once per row.
            QStringList groups;
            for (const Band *footer : footers)
                groups << (printedRows.isEmpty() ? QString() : groupOf(*footer, key, printedRows.first()));
            for (int i = 0; i < printedRows.size(); ++i) {
                const int r = printedRows.at(i);
                current[key] = r;
                rowNumber = i + 1;
                place(layout(band), Band::Data);
                pages[r] = pageIndex;
                for (PageSum *sum : std::as_const(sums)) {
                    const double v = number(eval(*sum->arg));
                    sum->running += v;
                    sum->onPage += v;
                }
                // A group ends with the last row or where the next row's group differs.
                const bool last = i + 1 == printedRows.size();
                for (int f = 0; f < footers.size(); ++f) {
                    const QString next = last ? QString() : groupOf(*footers.at(f), key, printedRows.at(i + 1));
                    if (!last && next == groups.at(f))
                        continue;
                    current[key] = r;
                    groupStart[key] = starts[f];
                    place(layout(*footers.at(f)), Band::GroupFooter);
                    if (!last) {
                        starts[f] = printedRows.at(i + 1);
                        groups[f] = next;
                    }
                }
                current[key] = r;
            }
        }
        current.remove(key);
        groupStart.remove(key);
        rowNumber = 0;
        runningHeader = nullptr;
    }

    // Whether an expression reads nothing but fields of the data set `key` and constants:
    // then its value on a row is the same wherever it is asked.
    bool rowLocal(const Expr &e, const QString &key)
    {
        switch (e.kind) {
        case Expr::Literal:
            return true;
        case Expr::Field:
            return e.set.compare(key, Qt::CaseInsensitive) == 0;
        case Expr::Variable:
            return false;
        case Expr::Negate:
        case Expr::Binary:
            break;
        case Expr::Call:
            if (e.name != QLatin1String("MIESIAC") && e.name != QLatin1String("JEZELI")
                && e.name != QLatin1String("DZIS"))
                return false;
            break;
        }
        for (const ExprPtr &a : e.args)
            if (!rowLocal(*a, key))
                return false;
        return true;
    }

    static bool sameExpr(const Expr &a, const Expr &b)
    {
        if (a.kind != b.kind || a.name != b.name || a.set.compare(b.set, Qt::CaseInsensitive) != 0
            || a.value != b.value || a.args.size() != b.args.size())
            return false;
        for (qsizetype i = 0; i < a.args.size(); ++i)
            if (!sameExpr(*a.args.at(i), *b.args.at(i)))
                return false;
        return true;
    }

    // The page sums of the template (SUMA_STRONY, PRZENIESIENIE, NARASTAJACO) of values of
    // a row: kept as the rows are placed, one running total for each value they sum.
    void registerPageSums()
    {
        pageSums.clear();
        pageSumOf.clear();
        const std::function<void(const ExprPtr &)> visit = [&](const ExprPtr &e) {
            if (!e)
                return;
            for (const ExprPtr &a : e->args)
                visit(a);
            if (e->kind != Expr::Call || e->args.isEmpty()
                || (e->name != QLatin1String("SUMA_STRONY") && e->name != QLatin1String("PRZENIESIENIE")
                    && e->name != QLatin1String("NARASTAJACO")))
                return;
            const QString key = e->args.at(0)->firstDataSet().toLower();
            if (key.isEmpty() || !sets.contains(key) || !rowLocal(*e->args.at(0), key))
                return;
            int at = 0;
            while (at < pageSums.size() && !(pageSums.at(at).key == key && sameExpr(*pageSums.at(at).arg, *e->args.at(0))))
                ++at;
            if (at == pageSums.size())
                pageSums << PageSum{e->args.at(0).get(), key};
            pageSumOf.insert(e.get(), at);
        };
        const auto bandExprs = [&](const Band &band) {
            visit(band.condition);
            for (const Piece &piece : band.pieces)
                visit(piece.expr);
        };
        for (const Band &band : tpl.body)
            bandExprs(band);
        if (tpl.pageHeader)
            bandExprs(*tpl.pageHeader);
        if (tpl.pageFooter)
            bandExprs(*tpl.pageFooter);
    }

    // A page sum's running totals: of every row placed, of the rows on the pages before
    // this one and of the rows on this page.
    struct PageSum
    {
        const Expr *arg = nullptr;
        QString key;
        double running = 0;
        double before = 0;
        double onPage = 0;
    };
    // A group's sum (or the sum up to a row) as far as it is counted.
    struct Partial
    {
        int from = 0;
        int upTo = -1;
        double sum = 0;
    };

    const ReportTemplate &tpl;
    PreparedReport &result;
    const QString sheet = tameSizesInSheet(tpl.css); // the style sheet of a band without cell styles
    Typesetter typesetter;
    QHash<QString, int> current;         // data set -> row being printed
    QHash<QString, QVector<int>> rowPage; // data set -> page of each printed row
    QHash<QString, QVector<char>> printed; // data set -> rows its data bands print
    QHash<QString, int> groupStart;      // data set -> first row of the group ending
    QVector<PageSum> pageSums;
    QHash<const Expr *, int> pageSumOf;  // a page sum's call -> its running totals
    QHash<const Expr *, Partial> partials;
    QHash<const Expr *, QVariant> wholeSet; // SUMA, MIN, MAX, ILOSC of a whole data set
    QHash<QPair<const Band *, QByteArray>, Form> forms;
    // A field's data set and column, found once the data sets are final.
    struct FieldRef
    {
        const DataSet *set = nullptr;
        int column = -1;
        QString key;
    };
    QHash<const Expr *, FieldRef> fieldRefs;
    bool complete = false;               // the data sets and their printed rows are final
    QStringList evaluating;
    const Band *runningHeader = nullptr;
    int rowNumber = 0;
    int pageIndex = -1;
    int total = 0;
    double y = 0;
    double footerReserve = 0;
    double footerHeight = -1;            // of the last page footer laid out
    bool bodyOnPage = false;
};

} // namespace

namespace {

// One copy of the report: the template's data, variables and queries, laid out.
void prepareCopy(const ReportTemplate &tpl, const QHash<QString, DataSet> &dataSets,
                 const QVector<Variable> &variables, Database *db, PreparedReport &result)
{
    Run run(tpl, result);
    for (auto it = dataSets.constBegin(); it != dataSets.constEnd(); ++it)
        run.sets.insert(it.key().toLower(), it.value());
    for (const Variable &v : variables) {
        try {
            const ExprPtr e = ReportTemplate::parseExpression(v.expression);
            run.variables.insert((v.category + QLatin1Char('.') + v.name).toLower(), e);
            run.variables.insert(v.name.toLower(), e);
        } catch (const TemplateError &e) {
            result.error = QStringLiteral("Błędna wartość zmiennej %1.%2 (%3): %4")
                               .arg(v.category, v.name, v.expression, e.what_());
            return;
        }
    }
    try {
        if (db && db->isOpen()) {
            if (!run.sets.contains(QStringLiteral("firma")))
                run.sets.insert(QStringLiteral("firma"), ReportEngine::read(db, QStringLiteral("SELECT * FROM Firma")));
            if (!run.sets.contains(QStringLiteral("pracownik")))
                run.sets.insert(QStringLiteral("pracownik"), ReportEngine::read(db, QStringLiteral("SELECT * FROM Pracownicy")));
        }
        for (const TemplateQuery &q : tpl.queries) {
            if (!db || !db->isOpen()) {
                result.error = QStringLiteral("Zapytanie %1 szablonu (wiersz %2) wymaga połączenia z bazą danych.")
                                   .arg(q.name).arg(q.line);
                return;
            }
            QVariantList values;
            for (const ExprPtr &p : q.params)
                values << run.eval(*p);
            try {
                run.sets.insert(q.name.toLower(), ReportEngine::read(db, q.sql, values));
            } catch (const Error &e) {
                result.error = QStringLiteral("Zapytanie %1 szablonu (wiersz %2) nie powiodło się: %3")
                                   .arg(q.name).arg(q.line).arg(e.message());
                return;
            }
        }
    } catch (const Error &e) {
        result.error = e.message();
        return;
    }

    for (const SortOrder &order : tpl.orders) {
        const auto it = run.sets.find(order.dataSet.toLower());
        if (it == run.sets.end()) {
            run.note(QStringLiteral("Nieznany zbiór danych: %1").arg(order.dataSet));
            continue;
        }
        const int c = it->column(order.field);
        if (c < 0) {
            run.note(QStringLiteral("Nieznane pole: %1.%2").arg(order.dataSet, order.field));
            continue;
        }
        // Each row's key read once, not in every comparison.
        struct Key
        {
            bool numeric;
            double value;
            QString text;
        };
        QVector<Key> keys;
        const int count = it->rowCount();
        keys.reserve(count);
        for (int r = 0; r < count; ++r) {
            const QVariant v = it->value(r, c);
            keys << (isNumeric(v) ? Key{true, v.toDouble(), QString()} : Key{false, 0, plainText(v)});
        }
        QVector<int> byKey(count);
        std::iota(byKey.begin(), byKey.end(), 0);
        std::stable_sort(byKey.begin(), byKey.end(), [&keys](int a, int b) {
            const Key &x = keys.at(a);
            const Key &y = keys.at(b);
            if (x.numeric && y.numeric)
                return x.value < y.value;
            const QString tx = x.numeric ? plainText(x.value) : x.text;
            const QString ty = y.numeric ? plainText(y.value) : y.text;
            return comparePolish(tx, ty) < 0;
        });
        if (it->query) {
            // The query's rows stay where they are: the data set reads them in this order.
            if (it->sorted)
                for (int &r : byKey)
                    r = it->order.at(r);
            it->order = std::move(byKey);
            it->sorted = true;
            continue;
        }
        QVector<QVector<QVariant>> sorted;
        sorted.reserve(byKey.size());
        for (const int r : std::as_const(byKey))
            sorted << std::move(it->rows[r]);
        it->rows = std::move(sorted);
    }
    run.markPrintedRows();
    run.paginate(0);
    run.finish();
}

} // namespace

PreparedReport ReportEngine::prepare(const QString &templateText,
                                     const QHash<QString, DataSet> &dataSets,
                                     const QVector<Variable> &variables, Database *db,
                                     bool allCopies)
{
    PreparedReport result;
    ReportTemplate tpl;
    try {
        tpl = ReportTemplate::parse(templateText);
    } catch (const TemplateError &e) {
        result.error = e.message();
        return result;
    }
    result.page = tpl.page;
    result.copies = tpl.copies;
    if (tpl.isEmpty())
        return result;
    if (tpl.copies.isEmpty()) {
        prepareCopy(tpl, dataSets, variables, db, result);
        return result;
    }
    // Each copy on pages of its own, numbered from 1.
    for (const QString &copy : std::as_const(tpl.copies)) {
        QVector<Variable> withCopy = variables;
        withCopy << Variable{QStringLiteral("Wydruk"), QStringLiteral("egzemplarz"),
                             QLatin1Char('\'') + QString(copy).remove(QLatin1Char('\'')) + QLatin1Char('\'')};
        PreparedReport one;
        one.page = tpl.page;
        prepareCopy(tpl, dataSets, withCopy, db, one);
        result.pages += one.pages;
        for (const QString &n : std::as_const(one.notes))
            if (!result.notes.contains(n))
                result.notes << n;
        if (!one.error.isEmpty()) {
            result.error = one.error;
            result.pages.clear();
            return result;
        }
        if (!allCopies)
            break;
    }
    return result;
}
