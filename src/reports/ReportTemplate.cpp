// Parser of the template language (see ReportTemplate.h).
#include "ReportTemplate.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

// Parses the report template language into a ReportTemplate. parse splits the source into lines: a
// line starting with "@" is a directive that closes the section gathered so far and opens the
// next, and other lines are gathered as that section's content. Band and query content goes
// through parsePieces, which cuts it into plain text and bracketed expressions. ExprParser reads
// each expression by recursive descent: comparison, then additive, term, unary and primary, so "*"
// and "/" bind tighter than "+" and "-". Every error is thrown as a TemplateError that carries the
// template line it was found on.
TemplateError::TemplateError(int line, const QString &what)
    : Error(QStringLiteral("Błąd w szablonie wydruku, wiersz %1: %2").arg(line).arg(what)),
      m_line(line), m_what(what)
{
}

// Searches depth first, arguments in order, and returns the data set of the first Field node
// found; Variable nodes also fill `set` but are not counted. For example, SUMA(Faktura.Kwota * 2)
// gives "Faktura", while a tree of only literals and variables gives an empty string, which the
// parser rejects for aggregates.
QString Expr::firstDataSet() const
{
    if (kind == Field)
        return set;
    for (const ExprPtr &a : args)
        if (const QString s = a->firstDataSet(); !s.isEmpty())
            return s;
    return QString();
}

namespace TemplateFormats {
bool isKnown(const QString &format)
{
    static const QStringList known{QStringLiteral("kwota"), QStringLiteral("kwota_grupy"),
                                   QStringLiteral("kwota_niezerowa"), QStringLiteral("stan"),
                                   QStringLiteral("liczba"), QStringLiteral("cena"), QStringLiteral("calkowita"),
                                   QStringLiteral("data"), QStringLiteral("rok"),
                                   QStringLiteral("miesiac"), QStringLiteral("numer"),
                                   QStringLiteral("numer_czesci"),
                                   QStringLiteral("tekst"), QStringLiteral("kod_qr"),
                                   QStringLiteral("obraz")};
    // The match is exact and case-sensitive, so "Kwota" after "|" is reported as an unknown
    // format.
    return known.contains(format);
}

bool keepsWhole(const QString &format)
{
    // True for any non-empty format except these three; an empty format, meaning none was given,
    // gives false.
    return !format.isEmpty() && format != QLatin1String("tekst") && format != QLatin1String("miesiac")
        && format != QLatin1String("numer_czesci");
}
} // namespace TemplateFormats

namespace {

// The argument count bounds are checked after the call is parsed, and `aggregate` additionally
// requires the first argument to name a data set field.
struct FunctionSpec
{
    int minArgs;
    int maxArgs;
    bool aggregate; // the argument is evaluated over the rows of its data set
};

const QHash<QString, FunctionSpec> &functions()
{
    // Keys are upper case and lookups upper-case the written name first, so "suma" and "Suma" also
    // find SUMA.
    static const QHash<QString, FunctionSpec> f{
        {QStringLiteral("SUMA"), {1, 1, true}},
        {QStringLiteral("MIN"), {1, 1, true}},
        {QStringLiteral("MAX"), {1, 1, true}},
        {QStringLiteral("SUMA_STRONY"), {1, 1, true}},
        {QStringLiteral("PRZENIESIENIE"), {1, 1, true}},
        {QStringLiteral("NARASTAJACO"), {1, 1, true}},
        {QStringLiteral("SUMA_GRUPY"), {1, 1, true}},
        {QStringLiteral("SUMA_DOTAD"), {1, 1, true}},
        {QStringLiteral("ILOSC"), {1, 1, false}},
        {QStringLiteral("JEZELI"), {3, 3, false}},
        {QStringLiteral("NR"), {0, 0, false}},
        {QStringLiteral("STRONA"), {0, 0, false}},
        {QStringLiteral("STRON"), {0, 0, false}},
        {QStringLiteral("DZIS"), {0, 0, false}},
        {QStringLiteral("MIESIAC"), {1, 1, false}},
    };
    return f;
}

// Letters are tested through Unicode, so Polish letters may appear in set, field and variable
// names.
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Reads one expression from text at pos; stops before any character in `stops` at the top
// level (or at the end when stops is empty). Tracks the line for the messages.
class ExprParser
{
public:
    // Keeps a reference to the text, so the text must outlive the parser; `pos` lets parsing start
    // partway through a string, and `line` is the template line of that position.
    ExprParser(const QString &text, int pos, int line) : s(text), p(pos), ln(line) {}

    ExprPtr parse() { return comparison(); }
    int pos() const { return p; }
    int line() const { return ln; }

    // Each newline skipped advances the line counter, which keeps error messages pointing at the
    // right template line when an expression spans several lines.
    void skipBlanks()
    {
        while (p < s.size() && s.at(p).isSpace()) {
            if (s.at(p) == QLatin1Char('\n'))
                ++ln;
            ++p;
        }
    }
    // Both atEnd and peek skip blanks first, so they move the position; peek returns a null QChar
    // at the end of the text.
    bool atEnd() { skipBlanks(); return p >= s.size(); }
    QChar peek() { skipBlanks(); return p < s.size() ? s.at(p) : QChar(); }
    [[noreturn]] void fail(const QString &what) const { throw TemplateError(ln, what); }

    // Returns an empty string when no name character follows; every caller checks for that and
    // reports its own message.
    QString name()
    {
        skipBlanks();
        const int start = p;
        while (p < s.size() && isNameChar(s.at(p)))
            ++p;
        return s.mid(start, p - start);
    }

private:
    // The node records the line current when it is created, so later evaluation errors can point
    // at the template line.
    std::shared_ptr<Expr> node(Expr::Kind kind)
    {
        auto e = std::make_shared<Expr>();
        e->kind = kind;
        e->line = ln;
        return e;
    }

    // This compares a plain prefix with no word boundary check, and on a mismatch the position
    // stays after the skipped blanks.
    bool take(const QString &token)
    {
        skipBlanks();
        if (s.mid(p, token.size()) == token) {
            p += token.size();
            return true;
        }
        return false;
    }

    // Two-character operators are tried before one-character ones; otherwise "<=" would be taken
    // as "<" and leave "=..." behind. Only one comparison is read, so in "a = b = c" the rest "=
    // c" is left unparsed, and the caller's end check rejects it.
    ExprPtr comparison()
    {
        ExprPtr left = additive();
        for (const char *op : {"<>", "<=", ">=", "=", "<", ">"}) {
            const QString o = QString::fromLatin1(op);
            if (take(o)) {
                auto e = node(Expr::Binary);
                e->name = o;
                e->args = {left, additive()};
                return e;
            }
        }
        return left;
    }

    // Builds a left-associative chain: "10 - 3 - 2" becomes ((10 - 3) - 2), which evaluates to 5
    // and not 9.
    ExprPtr additive()
    {
        ExprPtr left = term();
        for (;;) {
            const QChar c = peek();
            if (c != QLatin1Char('+') && c != QLatin1Char('-'))
                return left;
            ++p;
            auto e = node(Expr::Binary);
            e->name = c;
            e->args = {left, term()};
            left = e;
        }
    }

    ExprPtr term()
    {
        ExprPtr left = unary();
        for (;;) {
            const QChar c = peek();
            if (c != QLatin1Char('*') && c != QLatin1Char('/'))
                return left;
            ++p;
            auto e = node(Expr::Binary);
            e->name = c;
            e->args = {left, unary()};
            left = e;
        }
    }

    // A leading minus nests: "--5" gives Negate(Negate(5)), and "-5" is a Negate node over the
    // literal 5, because numbers are always read unsigned.
    ExprPtr unary()
    {
        if (peek() == QLatin1Char('-')) {
            ++p;
            auto e = node(Expr::Negate);
            e->args = {unary()};
            return e;
        }
        return primary();
    }

    // A quoted field name may hold characters that a bare name cannot, as in Faktura."Cena netto";
    // the closing quote must be on the same line.
    QString fieldName()
    {
        skipBlanks();
        if (p < s.size() && s.at(p) == QLatin1Char('"')) {
            const int end = s.indexOf(QLatin1Char('"'), p + 1);
            if (end < 0 || s.mid(p, end - p).contains(QLatin1Char('\n')))
                fail(QStringLiteral("oczekiwano zamykającego cudzysłowu nazwy pola"));
            const QString n = s.mid(p + 1, end - p - 1);
            p = end + 1;
            return n;
        }
        const QString n = name();
        if (n.isEmpty())
            fail(QStringLiteral("oczekiwano nazwy pola po kropce"));
        return n;
    }

    // The first character picks the case: "(" for a group, an apostrophe for text, a digit for a
    // number, "$" for a variable; otherwise a name followed by a dot is a field, and any other
    // name is a function.
    ExprPtr primary()
    {
        const QChar c = peek();
        if (c.isNull())
            fail(QStringLiteral("oczekiwano wyrażenia"));
        if (c == QLatin1Char('(')) {
            ++p;
            ExprPtr e = comparison();
            if (!take(QStringLiteral(")")))
                fail(QStringLiteral("oczekiwano \")\""));
            return e;
        }
        if (c == QLatin1Char('\'')) {
            QString text;
            ++p;
            for (;;) {
                if (p >= s.size() || s.at(p) == QLatin1Char('\n'))
                    fail(QStringLiteral("oczekiwano apostrofu zamykającego tekst"));
                // A doubled apostrophe stands for one apostrophe inside the text: 'O''Neil' reads
                // as O'Neil. A single apostrophe ends the text.
                if (s.at(p) == QLatin1Char('\'')) {
                    if (p + 1 < s.size() && s.at(p + 1) == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                text += s.at(p++);
            }
            auto e = node(Expr::Literal);
            e->value = text;
            return e;
        }
        if (c.isDigit()) {
            const int start = p;
            while (p < s.size() && (s.at(p).isDigit() || s.at(p) == QLatin1Char('.')))
                ++p;
            bool ok = false;
            const double v = s.mid(start, p - start).toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("błędna liczba \"%1\"").arg(s.mid(start, p - start)));
            auto e = node(Expr::Literal);
            e->value = v;
            return e;
        }
        if (c == QLatin1Char('$')) {
            ++p;
            auto e = node(Expr::Variable);
            const QString first = name();
            if (first.isEmpty())
                fail(QStringLiteral("oczekiwano nazwy zmiennej po \"$\""));
            // The dot must follow the first name directly, with no blanks between:
            // "$DataEwidencji.miesiac" names category DataEwidencji and variable miesiac, while
            // "$miesiac" has no category.
            if (p < s.size() && s.at(p) == QLatin1Char('.')) {
                ++p;
                e->set = first;
                e->name = name();
                if (e->name.isEmpty())
                    fail(QStringLiteral("oczekiwano nazwy zmiennej po kropce"));
            } else {
                e->name = first;
            }
            return e;
        }
        if (!isNameChar(c))
            fail(QStringLiteral("oczekiwano wyrażenia, a jest \"%1\"").arg(c));

        const QString first = name();
        // As with variables, only a dot right after the name makes a field; "Faktura .Kwota" falls
        // through to the function lookup and fails there.
        if (p < s.size() && s.at(p) == QLatin1Char('.')) {
            ++p;
            auto e = node(Expr::Field);
            e->set = first;
            e->name = fieldName();
            return e;
        }
        const QString fn = first.toUpper();
        const auto spec = functions().constFind(fn);
        if (spec == functions().constEnd())
            fail(QStringLiteral("nieznana funkcja lub brak kropki po nazwie zbioru \"%1\"").arg(first));
        auto e = node(Expr::Call);
        e->name = fn;
        // Parentheses are optional, so a bare STRONA is a call with no arguments, while a bare
        // SUMA has none and fails the count check below.
        if (take(QStringLiteral("("))) {
            if (!take(QStringLiteral(")"))) {
                do {
                    // ILOSC takes a bare data set name that is stored as a text literal instead of
                    // an expression, as in ILOSC(Faktura).
                    if (fn == QLatin1String("ILOSC")) {
                        // The argument is the name of a data set.
                        auto a = node(Expr::Literal);
                        a->value = name();
                        if (a->value.toString().isEmpty())
                            fail(QStringLiteral("oczekiwano nazwy zbioru danych"));
                        e->args << a;
                    } else {
                        e->args << comparison();
                    }
                } while (take(QStringLiteral(",")));
                if (!take(QStringLiteral(")")))
                    fail(QStringLiteral("oczekiwano \")\" lub \",\""));
            }
        }
        if (e->args.size() < spec->minArgs || e->args.size() > spec->maxArgs)
            fail(QStringLiteral("funkcja %1 oczekuje %2 argumentów").arg(fn).arg(spec->minArgs));
        // An aggregate such as SUMA(2) is rejected, because its argument names no data set whose
        // rows it could run over.
        if (spec->aggregate && e->args.first()->firstDataSet().isEmpty())
            fail(QStringLiteral("oczekiwano pola zbioru danych w funkcji %1").arg(fn));
        return e;
    }

    const QString &s;
    int p;
    int ln;
};

// Splits a band's text into texts and bracketed expressions.
QVector<Piece> parsePieces(const QString &text, int firstLine, bool withFormats)
{
    // Plain text is gathered until an expression starts and is then emitted as one Content piece;
    // "[[" writes a single "[" into the text, while "]" needs no escape outside an expression.
    QVector<Piece> pieces;
    QVector<int> open; // lines of the sections not closed yet
    QString plain;
    int line = firstLine;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('[') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('[')) {
            plain += c;
            i += 2;
            continue;
        }
        if (c != QLatin1Char('[')) {
            if (c == QLatin1Char('\n'))
                ++line;
            plain += c;
            ++i;
            continue;
        }
        if (!plain.isEmpty()) {
            pieces.append(Piece{plain, nullptr, QString(), line, Piece::Content});
            plain.clear();
        }
        // The expression runs to the first "]" outside quotes; a "[" or the band's end
        // before it means the bracket was not closed.
        int end = i + 1;
        QChar quote;
        // Inside quotes only the matching quote ends the quoted part, so "]" and "[" there are
        // kept. A newline inside quotes stops the scan so that the quote error below is reported.
        while (end < text.size()) {
            const QChar e = text.at(end);
            if (!quote.isNull()) {
                if (e == quote)
                    quote = QChar();
                else if (e == QLatin1Char('\n'))
                    break;
            } else if (e == QLatin1Char('\'') || e == QLatin1Char('"')) {
                quote = e;
            } else if (e == QLatin1Char(']') || e == QLatin1Char('[')) {
                break;
            }
            ++end;
        }
        if (end >= text.size() || text.at(end) != QLatin1Char(']')) {
            if (!quote.isNull())
                throw TemplateError(line, quote == QLatin1Char('\'')
                                              ? QStringLiteral("oczekiwano apostrofu zamykającego tekst")
                                              : QStringLiteral("oczekiwano zamykającego cudzysłowu nazwy pola"));
            throw TemplateError(line, QStringLiteral("oczekiwano \"]\" zamykającego wyrażenie"));
        }
        const QString inside = text.mid(i + 1, end - i - 1);
        Piece piece;
        piece.line = line;
        // "GDY" opens a section only when followed by a blank or "(", case-insensitively, so a
        // name that merely begins with those letters is still an ordinary expression.
        static const QRegularExpression sectionStart(QStringLiteral("^\\s*GDY(?=[\\s(])"),
                                                     QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression sectionEnd(QStringLiteral("^\\s*/\\s*GDY\\s*$"),
                                                   QRegularExpression::CaseInsensitiveOption);
        const auto start = sectionStart.match(inside);
        // Sections and formats exist only in bands; in query text, GDY is parsed as an ordinary
        // expression and fails as an unknown function.
        if (withFormats && (start.hasMatch() || sectionEnd.match(inside).hasMatch())) {
            if (start.hasMatch()) {
                ExprParser parser(inside, start.capturedEnd(), line);
                if (parser.atEnd())
                    parser.fail(QStringLiteral("oczekiwano warunku po \"GDY\""));
                piece.kind = Piece::SectionStart;
                piece.expr = parser.parse();
                if (!parser.atEnd())
                    parser.fail(QStringLiteral("oczekiwano \"]\" po warunku, a jest \"%1\"").arg(parser.peek()));
                // `open` works as a stack of opening lines, so sections may nest; each "[/GDY]"
                // closes the most recent one.
                open << line;
            } else {
                if (open.isEmpty())
                    throw TemplateError(line, QStringLiteral("\"[/GDY]\" bez otwierającego \"[GDY warunek]\""));
                piece.kind = Piece::SectionEnd;
                open.removeLast();
            }
            // The outer loop jumps past the bracket without counting its newlines, so they are
            // added here to keep later pieces on the right line.
            line += int(inside.count(QLatin1Char('\n')));
            i = end + 1;
            pieces.append(piece);
            continue;
        }
        ExprParser parser(inside, 0, line);
        piece.expr = parser.parse();
        // A "|" after the expression starts a format name, as in [Faktura.Kwota|kwota]; the format
        // parser resumes just after the "|" on the line where the expression ended.
        if (withFormats && parser.peek() == QLatin1Char('|')) {
            ExprParser fp(inside, parser.pos() + 1, parser.line());
            piece.format = fp.name();
            if (piece.format.isEmpty())
                fp.fail(QStringLiteral("oczekiwano nazwy formatu po \"|\""));
            if (!TemplateFormats::isKnown(piece.format))
                fp.fail(QStringLiteral("nieznany format \"%1\"").arg(piece.format));
            if (!fp.atEnd())
                fp.fail(QStringLiteral("oczekiwano \"]\" po nazwie formatu, a jest \"%1\"").arg(fp.peek()));
        } else if (!parser.atEnd()) {
            parser.fail(QStringLiteral("oczekiwano \"]\", a jest \"%1\"").arg(parser.peek()));
        }
        line += int(inside.count(QLatin1Char('\n')));
        i = end + 1;
        pieces.append(piece);
    }
    if (!plain.isEmpty())
        pieces.append(Piece{plain, nullptr, QString(), line, Piece::Content});
    // A section must close inside the band where it opened, and the error points at the innermost
    // section still open.
    if (!open.isEmpty())
        throw TemplateError(open.last(), QStringLiteral("oczekiwano \"[/GDY]\" zamykającego sekcję w tym samym pasmie"));
    return pieces;
}

double millimetres(const QString &word, int line)
{
    bool ok = false;
    const double v = QString(word).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // A decimal comma is accepted: "12,5" reads as 12.5. The allowed range is 0 to 100 inclusive.
    if (!ok || v < 0 || v > 100)
        throw TemplateError(line, QStringLiteral("oczekiwano marginesu w milimetrach, a jest \"%1\"").arg(word));
    return v;
}

PageSetup parsePage(const QStringList &words, int line)
{
    PageSetup page;
    static const QHash<QString, QPageSize::PageSizeId> sizes{
        {QStringLiteral("A3"), QPageSize::A3}, {QStringLiteral("A4"), QPageSize::A4},
        {QStringLiteral("A5"), QPageSize::A5}, {QStringLiteral("LETTER"), QPageSize::Letter}};
    // The words are positional: words[0] is the directive, then size, orientation and four
    // margins. Anything not given keeps PageSetup's default, and margins can only be given after
    // both size and orientation.
    if (words.size() > 1) {
        const auto size = sizes.constFind(words.at(1).toUpper());
        if (size == sizes.constEnd())
            throw TemplateError(line, QStringLiteral("oczekiwano rozmiaru papieru (A3, A4, A5, Letter), a jest \"%1\"").arg(words.at(1)));
        page.size = *size;
    }
    if (words.size() > 2) {
        if (words.at(2) == QLatin1String("pionowa"))
            page.orientation = QPageLayout::Portrait;
        else if (words.at(2) == QLatin1String("pozioma"))
            page.orientation = QPageLayout::Landscape;
        else
            throw TemplateError(line, QStringLiteral("oczekiwano \"pionowa\" lub \"pozioma\", a jest \"%1\"").arg(words.at(2)));
    }
    if (words.size() > 3) {
        if (words.size() != 7)
            throw TemplateError(line, QStringLiteral("oczekiwano czterech marginesów: górny prawy dolny lewy"));
        // The words list the margins as top, right, bottom, left, while QMarginsF takes left, top,
        // right, bottom; hence the order 6, 3, 4, 5.
        page.margins = QMarginsF(millimetres(words.at(6), line), millimetres(words.at(3), line),
                                 millimetres(words.at(4), line), millimetres(words.at(5), line));
    }
    return page;
}

} // namespace

ExprPtr ReportTemplate::parseExpression(const QString &text)
{
    ExprParser parser(text, 0, 1);
    ExprPtr e = parser.parse();
    if (!parser.atEnd())
        parser.fail(QStringLiteral("oczekiwano końca wyrażenia, a jest \"%1\"").arg(parser.peek()));
    return e;
}

ReportTemplate ReportTemplate::parse(const QString &source)
{
    ReportTemplate t;
    // Removing "\r" lets templates saved with CRLF line ends parse the same as LF ones.
    const QStringList lines = QString(source).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));

    enum Section { None, Css, Query, BandSection };
    Section section = None;
    int sectionLine = 0;
    Band band;
    QString query;
    QString content;

    // Closes the section gathered so far and always clears the content. It must run before a
    // directive changes `section`, `band` or `query`, and once more after the last line.
    auto finish = [&] {
        switch (section) {
        case None:
            // Text outside any section, such as before the first directive or after @strona,
            // @porzadek, @egzemplarze or @nowa_strona, is an error unless it is blank.
            if (!content.trimmed().isEmpty())
                throw TemplateError(sectionLine, QStringLiteral("oczekiwano dyrektywy (np. \"@tekst\") przed treścią"));
            break;
        case Css:
            // Several @styl sections are joined into one style text.
            t.css += content;
            break;
        case Query: {
            TemplateQuery q;
            q.name = query;
            q.line = sectionLine;
            // Content starts on the line after the directive. Each expression becomes a "?"
            // placeholder and a parameter in the same order: "WHERE ID = [$Faktura.id]" gives
            // "WHERE ID = ?" with one parameter.
            for (const Piece &piece : parsePieces(content, sectionLine + 1, false)) {
                if (piece.expr) {
                    q.sql += QLatin1Char('?');
                    q.params << piece.expr;
                } else {
                    q.sql += piece.text;
                }
            }
            if (q.sql.trimmed().isEmpty())
                throw TemplateError(sectionLine, QStringLiteral("oczekiwano treści zapytania %1").arg(query));
            t.queries << q;
            break;
        }
        case BandSection:
            band.pieces = parsePieces(content, sectionLine + 1, true);
            // A later page header or footer replaces an earlier one; every other band is appended
            // to the body in template order.
            if (band.kind == Band::PageHeader)
                t.pageHeader = std::make_shared<Band>(band);
            else if (band.kind == Band::PageFooter)
                t.pageFooter = std::make_shared<Band>(band);
            else
                t.body << band;
            break;
        }
        content.clear();
    };

    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const int number = i + 1;
        // Only an "@" in the first column makes a directive; an indented "@" stays content.
        if (!line.startsWith(QLatin1Char('@'))) {
            // For stray text, the error line is the first line gathered.
            if (section == None && content.isEmpty())
                sectionLine = number;
            content += line;
            content += QLatin1Char('\n');
            continue;
        }
        // "@--" lines are skipped without closing the section, so they can sit inside a band or a
        // query.
        if (line.startsWith(QLatin1String("@--")))
            continue;
        finish();
        // simplified() collapses runs of blanks, so words are split by single spaces; the
        // directive name is compared case-sensitively.
        const QStringList words = line.simplified().split(QLatin1Char(' '));
        const QString directive = words.first().mid(1);
        sectionLine = number;
        band = Band();
        band.line = number;
        auto needSet = [&] {
            if (words.size() != 2)
                throw TemplateError(number, QStringLiteral("oczekiwano nazwy zbioru danych po \"@%1\"").arg(directive));
            return words.at(1);
        };
        auto noArgs = [&] {
            if (words.size() != 1)
                throw TemplateError(number, QStringLiteral("\"@%1\" nie przyjmuje argumentów").arg(directive));
        };
        if (directive == QLatin1String("strona")) {
            t.page = parsePage(words, number);
            section = None;
        } else if (directive == QLatin1String("styl")) {
            noArgs();
            section = Css;
        } else if (directive == QLatin1String("zapytanie")) {
            query = needSet();
            section = Query;
        } else if (directive == QLatin1String("naglowek_strony")) {
            noArgs();
            band.kind = Band::PageHeader;
            section = BandSection;
        } else if (directive == QLatin1String("stopka_strony")) {
            noArgs();
            band.kind = Band::PageFooter;
            section = BandSection;
        } else if (directive == QLatin1String("tekst")) {
            noArgs();
            band.kind = Band::Text;
            section = BandSection;
        } else if (directive == QLatin1String("naglowek")) {
            band.kind = Band::Header;
            band.dataSet = needSet();
            section = BandSection;
        } else if (directive == QLatin1String("dane")) {
            band.kind = Band::Data;
            // The "gdy" form takes the rest of the raw line as the row condition, with its spacing
            // kept: "@dane Pozycje gdy Pozycje.Ilosc > 0".
            if (words.size() > 2 && words.at(2) == QLatin1String("gdy")) {
                band.dataSet = words.at(1);
                // The condition is the rest of the line after "gdy".
                static const QRegularExpression head(QStringLiteral("^@dane\\s+\\S+\\s+gdy"));
                const QString condition = line.mid(head.match(line).capturedEnd());
                if (condition.trimmed().isEmpty())
                    throw TemplateError(number, QStringLiteral("oczekiwano warunku po \"gdy\""));
                ExprParser parser(condition, 0, number);
                band.condition = parser.parse();
                if (!parser.atEnd())
                    parser.fail(QStringLiteral("oczekiwano końca warunku, a jest \"%1\"").arg(parser.peek()));
            } else {
                band.dataSet = needSet();
            }
            section = BandSection;
        } else if (directive == QLatin1String("stopka")) {
            band.kind = Band::Footer;
            band.dataSet = needSet();
            section = BandSection;
        } else if (directive == QLatin1String("stopka_grupy")) {
            band.kind = Band::GroupFooter;
            if (words.size() < 3)
                throw TemplateError(number, QStringLiteral("oczekiwano nazwy zbioru danych i wyrażenia grupy po \"@stopka_grupy\""));
            band.dataSet = words.at(1);
            // finish() has already appended the band just closed, so t.body.last() is the band
            // directly before this one; it must be @dane or another @stopka_grupy for the same
            // set, with the set name compared case-insensitively.
            if (t.body.isEmpty()
                || (t.body.last().kind != Band::Data && t.body.last().kind != Band::GroupFooter)
                || t.body.last().dataSet.compare(band.dataSet, Qt::CaseInsensitive) != 0)
                throw TemplateError(number, QStringLiteral("\"@stopka_grupy %1\" musi następować po \"@dane %1\"").arg(band.dataSet));
            static const QRegularExpression head(QStringLiteral("^@stopka_grupy\\s+\\S+"));
            // The group expression is the rest of the line after the data set name.
            ExprParser parser(line.mid(head.match(line).capturedEnd()), 0, number);
            band.condition = parser.parse();
            if (!parser.atEnd())
                parser.fail(QStringLiteral("oczekiwano końca wyrażenia grupy, a jest \"%1\"").arg(parser.peek()));
            section = BandSection;
        } else if (directive == QLatin1String("porzadek")) {
            if (words.size() != 3)
                throw TemplateError(number, QStringLiteral("oczekiwano nazwy zbioru danych i pola po \"@porzadek\", np. @porzadek StanMagazynu Nazwa"));
            t.orders << SortOrder{words.at(1), words.at(2), number};
            section = None;
        } else if (directive == QLatin1String("egzemplarze")) {
            if (words.size() < 2)
                throw TemplateError(number, QStringLiteral("oczekiwano nazw egzemplarzy po \"@egzemplarze\", np. ORYGINAŁ KOPIA"));
            // Each word after the directive names one copy, so "@egzemplarze ORYGINAŁ KOPIA" gives
            // two; a later directive replaces the list.
            t.copies = words.mid(1);
            section = None;
        } else if (directive == QLatin1String("nowa_strona")) {
            noArgs();
            band.kind = Band::PageBreak;
            // A page break has no content, so it joins the body at once, and any text after it up
            // to the next directive is an error.
            t.body << band;
            section = None;
        } else {
            throw TemplateError(number, QStringLiteral("nieznana dyrektywa \"%1\"; oczekiwano np. @tekst, @dane, @naglowek_strony").arg(words.first()));
        }
    }
    // The last section is never followed by a directive, so it is closed here.
    finish();
    return t;
}
