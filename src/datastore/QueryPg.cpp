// A Query on a PostgreSQL server: the statement's "?" and ":name" placeholders become
// $1…$n, the values are sent apart in their texts, and the rows fill the same cells the
// embedded file's rows fill, so every reader of a Query works on either engine.
#include "Query.h"

#include "BoundValue.h"

#include "Database.h"
#include "Errors.h"
#include "Formats.h"
#include "PgConnection.h"
#include "SchemaPg.h"

#include <QRegularExpression>
#include <QSet>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>

namespace {

// Type numbers of the server's built-in types (pg_type.oid, fixed in every release).
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kNumeric = 1700;

bool identifierStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool identifierPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// A statement in the server's form: the placeholders numbered, and each number's value.
struct Statement
{
    QString text;
    QVector<int> positional; // for $n: the index of the "?" value, or -1 for a name
    QStringList names;       // for $n: the ":name", or empty
    QHash<QString, QString> words; // every name the text spells, by its folded form
    QString rest; // a second statement after the first, which would never run
};

// The server's reserved words: a name quoted as one of them stays quoted.
bool reserved(const QString &folded)
{
    static const QSet<QString> words = {
        QStringLiteral("all"), QStringLiteral("analyse"), QStringLiteral("analyze"), QStringLiteral("and"),
        QStringLiteral("any"), QStringLiteral("array"), QStringLiteral("as"), QStringLiteral("asc"),
        QStringLiteral("asymmetric"), QStringLiteral("both"), QStringLiteral("case"), QStringLiteral("cast"),
        QStringLiteral("check"), QStringLiteral("collate"), QStringLiteral("column"), QStringLiteral("constraint"),
        QStringLiteral("create"), QStringLiteral("current_catalog"), QStringLiteral("current_date"),
        QStringLiteral("current_role"), QStringLiteral("current_time"), QStringLiteral("current_timestamp"),
        QStringLiteral("current_user"), QStringLiteral("default"), QStringLiteral("deferrable"), QStringLiteral("desc"),
        QStringLiteral("distinct"), QStringLiteral("do"), QStringLiteral("else"), QStringLiteral("end"),
        QStringLiteral("except"), QStringLiteral("false"), QStringLiteral("fetch"), QStringLiteral("for"),
        QStringLiteral("foreign"), QStringLiteral("from"), QStringLiteral("grant"), QStringLiteral("group"),
        QStringLiteral("having"), QStringLiteral("in"), QStringLiteral("initially"), QStringLiteral("intersect"),
        QStringLiteral("into"), QStringLiteral("lateral"), QStringLiteral("leading"), QStringLiteral("limit"),
        QStringLiteral("localtime"), QStringLiteral("localtimestamp"), QStringLiteral("not"), QStringLiteral("null"),
        QStringLiteral("offset"), QStringLiteral("on"), QStringLiteral("only"), QStringLiteral("or"),
        QStringLiteral("order"), QStringLiteral("placing"), QStringLiteral("primary"), QStringLiteral("references"),
        QStringLiteral("returning"), QStringLiteral("select"), QStringLiteral("session_user"), QStringLiteral("some"),
        QStringLiteral("symmetric"), QStringLiteral("table"), QStringLiteral("then"), QStringLiteral("to"),
        QStringLiteral("trailing"), QStringLiteral("true"), QStringLiteral("union"), QStringLiteral("unique"),
        QStringLiteral("user"), QStringLiteral("using"), QStringLiteral("variadic"), QStringLiteral("when"),
        QStringLiteral("where"), QStringLiteral("window"), QStringLiteral("with")};
    return words.contains(folded);
}

bool plainName(const QString &name)
{
    if (name.isEmpty() || !identifierStart(name.at(0)) || name.at(0).unicode() > 0x7f)
        return false;
    for (const QChar c : name)
        if (c.unicode() > 0x7f || !identifierPart(c))
            return false;
    return !reserved(name.toLower());
}

// Where the text from `from` on holds more than blanks, ";" and comments; -1 if nowhere.
qsizetype nextStatement(const QString &sql, qsizetype from)
{
    const qsizetype n = sql.size();
    for (qsizetype i = from; i < n;) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char(';') || c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            const qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            i = j < 0 ? n : j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = j < 0 ? n : j + 2;
        } else {
            return i;
        }
    }
    return -1;
}

Statement convert(const QString &sql)
{
    Statement s;
    s.text.reserve(sql.size() + 16);
    QHash<QString, int> named;
    int questionMarks = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        // Literals, quoted names and comments pass as they are.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const QString quoted = sql.mid(i, j + 1 - i);
            const QString name = quoted.mid(1, quoted.size() - 2);
            // A quoted plain name means the same unquoted (the embedded file ignores letter
            // case even in quotes); the server would take its capitals literally.
            if (c == QLatin1Char('"') && plainName(name)) {
                s.words.insert(name.toLower(), name);
                s.text += name;
            } else {
                s.text += quoted;
            }
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char(';')) {
            const qsizetype next = nextStatement(sql, i);
            if (next >= 0)
                s.rest = sql.mid(next);
            break;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            j = j < 0 ? n : j;
            s.text += sql.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            s.text += sql.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char('?')) {
            s.positional << questionMarks++;
            s.names << QString();
            s.text += QLatin1Char('$') + QString::number(s.positional.size());
            ++i;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n && sql.at(i + 1) == QLatin1Char(':')) {
            s.text += QStringLiteral("::"); // a cast
            i += 2;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n && identifierStart(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && identifierPart(sql.at(j)))
                ++j;
            const QString name = sql.mid(i, j - i);
            int number = named.value(name, 0);
            if (number == 0) {
                s.positional << -1;
                s.names << name;
                number = int(s.positional.size());
                named.insert(name, number);
            }
            s.text += QLatin1Char('$') + QString::number(number);
            i = j;
            continue;
        }
        if (identifierStart(c)) {
            qsizetype j = i + 1;
            while (j < n && identifierPart(sql.at(j)))
                ++j;
            const QString word = sql.mid(i, j - i);
            s.words.insert(word.toLower(), word);
            s.text += word;
            i = j;
            continue;
        }
        s.text += c;
        ++i;
    }
    return s;
}

// A value as the server takes it: texts as they are, numbers in full, dates as yyyy-mm-dd,
// bytes apart; an empty QString is the empty text (as the embedded file binds it).
PgConnection::Value serverValue(const QVariant &v)
{
    const BoundValue b = boundValue(v);
    PgConnection::Value out;
    switch (b.kind) {
    case BoundValue::Null:
        out.null = true;
        break;
    case BoundValue::Integer:
        out.bytes = QByteArray::number(b.integer);
        break;
    case BoundValue::Real:
        // The shortest text that reads back as the same double: 0.1 stays 0.1 in a numeric.
        out.bytes = QByteArray::number(b.real, 'g', QLocale::FloatingPointShortest);
        break;
    case BoundValue::Text:
        out.bytes = b.bytes;
        break;
    case BoundValue::Bytes:
        out.bytes = b.bytes;
        out.binary = true;
        out.type = kBytea;
        break;
    }
    return out;
}

// The first word of a statement, past blanks and comments, in capitals.
QString firstWord(const QString &sql)
{
    static const QRegularExpression word(QStringLiteral("^(?:\\s+|--[^\\n]*\\n?|/\\*.*?\\*/)*([A-Za-z]+)"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const auto m = word.match(sql);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

} // namespace

void Query::runServer(bool select, int *changes)
{
    PgConnection &pg = *m_db->server();
    const Statement s = convert(sql());
    if (!s.rest.isEmpty()) {
        QString shown = s.rest.simplified();
        if (shown.size() > 60)
            shown = shown.left(60) + QStringLiteral("…");
        throw DbError(QStringLiteral("Zapytanie może zawierać tylko jedno polecenie; po pierwszym następuje "
                                     "jeszcze: \"%1\". Nic nie zostało wykonane.")
                          .arg(shown),
                      SQLITE_MISUSE);
    }
    std::vector<PgConnection::Value> values;
    values.reserve(size_t(s.positional.size()));
    for (qsizetype p = 0; p < s.positional.size(); ++p) {
        if (s.positional.at(p) >= 0) {
            if (s.positional.at(p) >= m_positional.size())
                throw DbError(QStringLiteral("Brak wartości dla parametru nr %1.").arg(p + 1), SQLITE_RANGE);
            values.push_back(serverValue(m_positional.at(s.positional.at(p))));
            continue;
        }
        const QString &name = s.names.at(p);
        bool found = false;
        for (const auto &pair : m_named) {
            if (pair.first == name) {
                values.push_back(serverValue(pair.second));
                found = true;
                break;
            }
        }
        if (!found)
            throw DbError(QStringLiteral("Brak wartości dla parametru %1.").arg(name), SQLITE_RANGE);
    }

    // A statement of a user-editable file only reads: the server is told so, and refuses
    // any write (even one inside a function) in a transaction that only reads.
    const QString refused = QStringLiteral("To zapytanie może tylko odczytywać dane; polecenie zmieniające "
                                           "bazę danych nie zostało wykonane.");
    bool ownTransaction = false;
    if (m_readOnly) {
        const QString word = firstWord(s.text);
        const bool inside = pg.inTransaction();
        if (word != QLatin1String("SELECT") && (inside || (word != QLatin1String("WITH") && word != QLatin1String("VALUES"))))
            throw DbError(refused, SQLITE_READONLY);
        if (!inside) {
            pg.exec("BEGIN READ ONLY");
            ownTransaction = true;
        }
    }
    PgConnection::Result result;
    try {
        result = pg.execParams(s.text.toUtf8(), values);
    } catch (...) {
        if (ownTransaction)
            pg.execQuietly("ROLLBACK");
        throw;
    }
    if (ownTransaction)
        pg.execQuietly("ROLLBACK");
    pg_result *r = result.get();

    if (changes)
        *changes = QByteArray(PQcmdTuples(r)).toInt();
    if (!select)
        return;
    m_columns.clear();
    m_index.clear();
    m_cells.clear();
    m_bytes.clear();
    m_rowCount = 0;
    const int columns = PQnfields(r);
    const int rows = PQntuples(r);
    std::vector<Oid> types(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        const QString name = QString::fromUtf8(PQfname(r, c));
        // The server folds a name to small letters: it is shown as the statement or the
        // schema spells it.
        m_columns << s.words.value(name, SchemaPg::spelling(name));
        types[size_t(c)] = PQftype(r, c);
    }
    for (int c = columns - 1; c >= 0; --c)
        m_index.insert(m_columns.at(c).toLower(), c);
    if (m_rowLimit > 0 && rows > m_rowLimit) {
        close();
        limitReached(true);
    }
    m_cells.reserve(size_t(rows) * size_t(columns));
    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < columns; ++c) {
            Cell cell{};
            if (PQgetisnull(r, row, c)) {
                cell.type = SQLITE_NULL;
                m_cells.push_back(cell);
                continue;
            }
            const char *text = PQgetvalue(r, row, c);
            const int length = PQgetlength(r, row, c);
            switch (types[size_t(c)]) {
            case kInt2:
            case kInt4:
            case kInt8:
            case kOid:
                cell.type = SQLITE_INTEGER;
                std::from_chars(text, text + length, cell.integer);
                break;
            case kBool:
                cell.type = SQLITE_INTEGER;
                cell.integer = text[0] == 't' ? 1 : 0;
                break;
            case kFloat4:
            case kFloat8:
                cell.type = SQLITE_FLOAT;
                std::from_chars(text, text + length, cell.real);
                break;
            case kBytea: {
                size_t size = 0;
                unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
                cell.type = SQLITE_BLOB;
                cell.offset = m_bytes.size();
                cell.size = qint32(size);
                m_bytes.append(reinterpret_cast<const char *>(bytes), qsizetype(size));
                PQfreemem(bytes);
                break;
            }
            default:
                // Texts, and exact numbers as the text of their decimal value.
                cell.type = types[size_t(c)] == kNumeric ? kNumericCell : SQLITE_TEXT;
                cell.offset = m_bytes.size();
                cell.size = length;
                m_bytes.append(text, length);
                break;
            }
            m_cells.push_back(cell);
        }
        ++m_rowCount;
        if (m_byteLimit > 0 && qint64(m_bytes.size()) + qint64(m_cells.size() * sizeof(Cell)) > m_byteLimit) {
            close();
            limitReached(false);
        }
    }
}

double Query::numericValue(const Cell &c) const
{
    double v = 0;
    const char *text = m_bytes.constData() + c.offset;
    std::from_chars(text, text + c.size, v);
    return v;
}

QString Query::decimalText(int row, int column) const
{
    if (isPaged())
        return Field::text(value(row, column));
    const Cell &c = cellAt(row, column);
    if (c.type == kNumericCell)
        return QString::fromLatin1(m_bytes.constData() + c.offset, c.size);
    if (c.type == SQLITE_FLOAT)
        return QString::number(c.real, 'g', QLocale::FloatingPointShortest);
    return Field::text(value(row, column));
}
