// Evaluation of the template's expressions and the banded page layout (see ReportEngine.h).
#include "ReportEngine.h"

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

int DataSet::column(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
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

void PreparedReport::paintPage(int index, QPainter *painter, double scale) const
{
    if (index < 0 || index >= pages.size())
        return;
    painter->save();
    painter->scale(scale, scale);
    painter->translate(contentOrigin());
    for (const PlacedBand &band : pages.at(index).bands) {
        painter->save();
        painter->translate(0, band.y);
        band.document->drawContents(painter);
        painter->restore();
    }
    painter->restore();
}

DataSet ReportEngine::read(Database *db, const QString &sql, const QVariantList &values)
{
    // Template queries come from files the user edits: they may read, never write.
    Query q(db);
    q.setReadOnly(true);
    q.setSql(sql);
    for (const QVariant &v : values)
        q.bind(v);
    q.open();
    return fromQuery(q);
}

DataSet ReportEngine::fromQuery(const Query &q)
{
    DataSet set;
    set.columns = q.columnNames();
    if (!q.isActive())
        return set;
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
    return html(out);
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
    return html(out);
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
                mark.fill(0, it->rows.size());
            for (int r = 0; r < it->rows.size(); ++r)
                if (!mark[r] && holds(band, r))
                    mark[r] = 1;
        }
        for (auto it = marks.constBegin(); it != marks.constEnd(); ++it)
            if (it->contains(0))
                printed.insert(it.key(), it.value());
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
        const DataSet *s = set(e.set);
        if (!s)
            return QVariant();
        const int c = s->column(e.name);
        if (c < 0) {
            note(QStringLiteral("Nieznane pole: %1.%2").arg(e.set, e.name));
            return QVariant();
        }
        const int r = current.value(e.set.toLower(), 0);
        if (r >= s->rows.size())
            return QVariant();
        return s->rows.at(r).at(c);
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
        if (fn == QLatin1String("ILOSC")) {
            const QString name = e.args.at(0)->value.toString();
            const DataSet *s = set(name);
            if (!s)
                return 0;
            int n = 0;
            for (int r = 0; r < s->rows.size(); ++r)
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
        if (fn == QLatin1String("MIN") || fn == QLatin1String("MAX")) {
            QVariant best;
            for (int r = 0; r < s->rows.size(); ++r) {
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
        for (int r = 0; r < s->rows.size(); ++r) {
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

    std::shared_ptr<QTextDocument> layout(const Band &band)
    {
        QString text;
        QVector<QImage> images;
        int sections = 0;    // sections open at this piece
        int hiddenFrom = 0;  // the section whose condition failed, 0 when printing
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
                if (!piece.expr)
                    text += piece.text;
                else if (piece.format == QLatin1String("kod_qr") || piece.format == QLatin1String("obraz"))
                    text += picture(eval(*piece.expr), piece.format, images);
                else if (piece.format == QLatin1String("numer_czesci"))
                    text += partsValue(formatted(eval(*piece.expr), piece.format));
                else if (TemplateFormats::keepsWhole(piece.format))
                    text += wholeValue(formatted(eval(*piece.expr), piece.format));
                else
                    text += wrappingText(formatted(eval(*piece.expr), piece.format));
            }
        }
        auto doc = std::make_shared<QTextDocument>();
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
        for (int i = 0; i < images.size(); ++i)
            doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("talvena-obraz:%1").arg(i)),
                             images.at(i));
        const QString cellRules = cellStylesAsRules(text);
        doc->setDefaultStyleSheet(tameSizesInSheet(tpl.css + cellRules));
        doc->setHtml(tameSizesInTags(text));
        doc->documentLayout()->setPaintDevice(layoutDevice());
        doc->setTextWidth(result.contentWidth());
        return doc;
    }

    static double height(const std::shared_ptr<QTextDocument> &doc) { return doc->size().height(); }

    void startPage()
    {
        result.pages.append(ReportPage());
        ++pageIndex;
        y = 0;
        bodyOnPage = false;
        footerReserve = tpl.pageFooter ? height(layout(*tpl.pageFooter)) : 0;
        if (tpl.pageHeader)
            put(layout(*tpl.pageHeader), Band::PageHeader);
        if (runningHeader)
            put(layout(*runningHeader), Band::Header);
    }

    void finishPage()
    {
        if (!tpl.pageFooter)
            return;
        auto doc = layout(*tpl.pageFooter);
        result.pages.last().bands.append(
            PlacedBand{doc, std::max(y, result.contentHeight() - height(doc)), Band::PageFooter});
    }

    void put(const std::shared_ptr<QTextDocument> &doc, Band::Kind kind)
    {
        result.pages.last().bands.append(PlacedBand{doc, y, kind});
        y += height(doc);
    }

    bool fits(double h) const { return y + h <= result.contentHeight() - footerReserve + 0.5; }

    void place(const std::shared_ptr<QTextDocument> &doc, Band::Kind kind)
    {
        if (!fits(height(doc)) && bodyOnPage) {
            finishPage();
            startPage();
        }
        put(doc, kind);
        bodyOnPage = true;
    }

    void header(const Band &band)
    {
        auto doc = layout(band);
        double needed = height(doc);
        // A header stays with the first row below it.
        const Band *first = nullptr;
        for (const Band &b : tpl.body)
            if (b.kind == Band::Data && b.dataSet.compare(band.dataSet, Qt::CaseInsensitive) == 0)
                first = &b;
        const DataSet *s = sets.contains(band.dataSet.toLower()) ? &sets[band.dataSet.toLower()] : nullptr;
        int firstRow = 0;
        while (first && s && firstRow < s->rows.size() && !holds(*first, firstRow))
            ++firstRow;
        if (first && s && firstRow < s->rows.size()) {
            current[band.dataSet.toLower()] = firstRow;
            rowNumber = 1;
            needed += height(layout(*first));
        }
        if (!fits(needed) && bodyOnPage) {
            finishPage();
            startPage();
        }
        put(doc, Band::Header);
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
            pages.fill(-1, s->rows.size());
            QVector<int> printedRows;
            for (int r = 0; r < s->rows.size(); ++r)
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

    const ReportTemplate &tpl;
    PreparedReport &result;
    QHash<QString, int> current;         // data set -> row being printed
    QHash<QString, QVector<int>> rowPage; // data set -> page of each printed row
    QHash<QString, QVector<char>> printed; // data set -> rows its data bands print
    QHash<QString, int> groupStart;      // data set -> first row of the group ending
    QStringList evaluating;
    const Band *runningHeader = nullptr;
    int rowNumber = 0;
    int pageIndex = -1;
    int total = 0;
    double y = 0;
    double footerReserve = 0;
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
        std::stable_sort(it->rows.begin(), it->rows.end(), [c](const QVector<QVariant> &a, const QVector<QVariant> &b) {
            const QVariant &x = a.at(c);
            const QVariant &y = b.at(c);
            if (isNumeric(x) && isNumeric(y))
                return x.toDouble() < y.toDouble();
            return comparePolish(plainText(x), plainText(y)) < 0;
        });
    }
    run.markPrintedRows();
    run.paginate(0);
    if (run.usesTotal)
        run.paginate(result.pageCount());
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
