// Statements with bound values and materialised results (see Query.h).
#include "Query.h"

#include "BoundValue.h"

#include "Database.h"
#include "Errors.h"
#include "Formats.h"
#include "PgConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// Only text shaped exactly like "yyyy-mm-dd 00:00:00" (19 characters, dashes at 4 and 7) is cut to
// its first 10 characters; a time other than midnight, or text of any other length, comes back
// unchanged.
QString trimMidnight(const QString &text)
{
    // Dates are kept as ISO text; a stored midnight is shown as the date alone.
    if (text.size() == 19 && text.endsWith(QLatin1String(" 00:00:00")) && text.at(4) == '-'
        && text.at(7) == '-')
        return text.left(10);
    return text;
}

} // namespace

// Turns a QVariant into the engine-neutral form that both the embedded binding below and the
// server path use, so both engines see one value the same way.
BoundValue boundValue(const QVariant &v)
{
    BoundValue out;
    // A null QString gives a Text value with no bytes, which is bound as an empty text rather than
    // NULL; every other invalid or null value stays Null.
    if (!v.isValid() || v.isNull()) {
        if (v.typeId() == QMetaType::QString)
            out.kind = BoundValue::Text;
        return out;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::Bool:
        out.kind = BoundValue::Integer;
        out.integer = v.toLongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        out.kind = BoundValue::Real;
        out.real = v.toDouble();
        break;
    case QMetaType::QDate:
        out.kind = BoundValue::Text;
        out.bytes = Formats::date(v.toDate()).toUtf8();
        break;
    // A date-time keeps only its date, written by Formats::date as a QDate would be.
    case QMetaType::QDateTime:
        out.kind = BoundValue::Text;
        out.bytes = Formats::date(v.toDateTime().date()).toUtf8();
        break;
    case QMetaType::QByteArray:
        out.kind = BoundValue::Bytes;
        out.bytes = v.toByteArray();
        break;
    // Any other type, QString included, is sent as its toString() text in UTF-8.
    default:
        out.kind = BoundValue::Text;
        out.bytes = v.toString().toUtf8();
        break;
    }
    return out;
}

namespace {

void bindValue(Database *db, sqlite3_stmt *stmt, int index, const QVariant &v)
{
    const BoundValue b = boundValue(v);
    int rc = SQLITE_OK;
    switch (b.kind) {
    case BoundValue::Null:
        rc = sqlite3_bind_null(stmt, index);
        break;
    case BoundValue::Integer:
        rc = sqlite3_bind_int64(stmt, index, b.integer);
        break;
    case BoundValue::Real:
        rc = sqlite3_bind_double(stmt, index, b.real);
        break;
    case BoundValue::Text:
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `b` is a local
        // copy that goes away when this function returns.
        rc = sqlite3_bind_text(stmt, index, b.bytes.constData(), int(b.bytes.size()),
                               SQLITE_TRANSIENT);
        break;
    case BoundValue::Bytes:
        rc = sqlite3_bind_blob(stmt, index, b.bytes.constData(), int(b.bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    // A refused bind goes through Database::raise, so it becomes a DbError like any other engine
    // error.
    if (rc != SQLITE_OK)
        db->raise(rc);
}

// Finalizes the statement on every way out of run(), including a DbError thrown while binding or
// stepping.
struct StatementDeleter
{
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};

} // namespace

// A page of a paged list.
struct Query::Page
{
    Query rows;             // the page's rows as the statement gave them: the key, then the list's columns
    std::vector<int> order; // for each row of the page, its row in `rows`; -1 when it is gone
};

// The backslash is doubled first, so the backslashes added for % and _ are not doubled again. For
// example, 50%_a\b becomes %50\%\_a\\b%.
QString likeContains(const QString &text)
{
    QString wzor = text;
    wzor.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + wzor + QLatin1Char('%');
}

// Characters outside 0-9 and A-Z, once the text is in capitals, are dropped.
QString taxNumberKey(const QString &text)
{
    QString key;
    key.reserve(text.size());
    for (const QChar c : text.toUpper())
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            key += c;
    // "PL" in front of digits is the Polish tax number itself.
    if (key.startsWith(QLatin1String("PL")) && key.size() > 2 && key.at(2).isDigit()) {
        bool digits = true;
        for (qsizetype i = 2; i < key.size() && digits; ++i)
            digits = key.at(i).isDigit();
        if (digits)
            key.remove(0, 2);
    }
    return key;
}

QString Field::text(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
        // Integer values print with no decimal part, and doubles print in the program's general
        // number format.
        return Formats::general(v.toDouble());
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(v.toLongLong());
    case QMetaType::QString:
        return trimMidnight(v.toString());
    default:
        return v.toString();
    }
}

QString Field::asString() const { return text(m_value); }

double Field::asFloat() const
{
    // NULL reads as 0. Values that are already numbers convert directly, and any other value is
    // parsed from its text by Formats::toNumber.
    if (m_value.isNull())
        return 0;
    switch (m_value.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return m_value.toDouble();
    default:
        return Formats::toNumber(m_value.toString());
    }
}

int Field::asInteger() const
{
    if (m_value.isNull())
        return 0;
    switch (m_value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return int(m_value.toLongLong());
    case QMetaType::Double:
        // A double is rounded to the nearest whole number before it is cut to int, so 2.6 gives 3
        // rather than 2.
        return int(qRound64(m_value.toDouble()));
    default:
        return Formats::toInteger(m_value.toString());
    }
}

QDate Field::asDate() const
{
    // Both NULL and an empty text give an invalid QDate.
    if (m_value.isNull() || m_value.toString().isEmpty())
        return QDate();
    return Formats::toDate(m_value.toString());
}

void Query::clear()
{
    close();
    m_rowsSql.clear();
    m_lines.clear();
    m_positional.clear();
    m_named.clear();
}

// Closes the query but keeps the bound values. Only clear() and setSql() forget them.
void Query::add(const QString &line)
{
    close();
    m_lines << line;
}

void Query::setSql(const QString &sql)
{
    clear();
    m_lines << sql;
}

Query &Query::bind(const QVariant &value)
{
    m_positional << value;
    return *this;
}

Query &Query::bind(const QString &name, const QVariant &value)
{
    // The name is stored with its leading colon, so bind("id", v) and bind(":id", v) both match
    // the :id placeholder.
    m_named << qMakePair(name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name,
                         value);
    return *this;
}

void Query::run(bool select, int *changes)
{
    if (!m_db || !m_db->isOpen())
        Database::raiseNotOpen();
    if (m_db->server()) {
        runServer(select, changes);
        return;
    }
    // The server path returns before this point. Everything below uses the embedded SQLite file.
    const QByteArray text = sql().toUtf8();
    // A read-only query is prepared through prepareReadOnly, so a statement that would write is
    // refused before it runs.
    sqlite3_stmt *raw = m_readOnly ? m_db->prepareReadOnly(text) : m_db->prepare(text);
    std::unique_ptr<sqlite3_stmt, StatementDeleter> stmt(raw);
    if (!stmt)
        throw DbError(QStringLiteral("Puste polecenie dla bazy danych."), SQLITE_MISUSE);
    int rc = SQLITE_OK;

    const int parameters = sqlite3_bind_parameter_count(raw);
    int positional = 0;
    // Parameters are visited by index. A ":name" takes the first bound pair with that name. Any
    // other placeholder takes the next positional value. Positional values left over at the end
    // are ignored.
    for (int i = 1; i <= parameters; ++i) {
        const char *name = sqlite3_bind_parameter_name(raw, i);
        if (name && name[0] == ':') {
            const QString n = QString::fromUtf8(name);
            bool found = false;
            for (const auto &pair : m_named) {
                if (pair.first == n) {
                    bindValue(m_db, raw, i, pair.second);
                    found = true;
                    break;
                }
            }
            if (!found)
                throw DbError(QStringLiteral("Brak wartości dla parametru %1.").arg(n),
                              SQLITE_RANGE);
        } else {
            // Too few positional values is an error (SQLITE_RANGE) naming the parameter's index,
            // and no rows are read.
            if (positional >= m_positional.size())
                throw DbError(QStringLiteral("Brak wartości dla parametru nr %1.").arg(i),
                              SQLITE_RANGE);
            bindValue(m_db, raw, i, m_positional.at(positional++));
        }
    }

    // Only a SELECT replaces the column names and the rows. exec() still steps through every row
    // to run the statement, but keeps nothing.
    if (select) {
        m_columns.clear();
        m_index.clear();
        m_cells.clear();
        m_bytes.clear();
        m_rowCount = 0;
        const int n = sqlite3_column_count(raw);
        for (int c = 0; c < n; ++c)
            m_columns << QString::fromUtf8(sqlite3_column_name(raw, c));
        // With a name twice in the result, the first column of that name is read.
        for (int c = n - 1; c >= 0; --c)
            m_index.insert(m_columns.at(c).toLower(), c);
    }
    const int n = int(m_columns.size());
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (!select)
            continue;
        for (int c = 0; c < n; ++c) {
            Cell cell{};
            cell.type = quint8(sqlite3_column_type(raw, c));
            switch (cell.type) {
            case SQLITE_INTEGER:
                cell.integer = sqlite3_column_int64(raw, c);
                break;
            case SQLITE_FLOAT:
                cell.real = sqlite3_column_double(raw, c);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const char *bytes = cell.type == SQLITE_TEXT
                                        ? reinterpret_cast<const char *>(sqlite3_column_text(raw, c))
                                        : static_cast<const char *>(sqlite3_column_blob(raw, c));
                cell.size = sqlite3_column_bytes(raw, c);
                // Text and blob bytes are appended to the single m_bytes buffer. The cell records
                // only their offset and length there.
                cell.offset = m_bytes.size();
                m_bytes.append(bytes, cell.size);
                break;
            }
            default:
                cell.type = SQLITE_NULL;
                break;
            }
            m_cells.push_back(cell);
        }
        ++m_rowCount;
        // The row limit trips on the first row beyond it: with a limit of 1000, reading row 1001
        // stops the query. The byte estimate counts the buffered bytes plus the Cell array itself.
        if ((m_rowLimit > 0 && m_rowCount > m_rowLimit)
            || (m_byteLimit > 0
                && qint64(m_bytes.size()) + qint64(m_cells.size() * sizeof(Cell)) > m_byteLimit)) {
            const bool rows = m_rowLimit > 0 && m_rowCount > m_rowLimit;
            // The statement is reset and the partial rows are dropped before the throw, so no
            // half-read result stays active. The unique_ptr then finalizes the statement while
            // unwinding.
            sqlite3_reset(raw);
            close();
            limitReached(rows);
        }
    }
    // Any stop other than SQLITE_DONE becomes a DbError. This includes SQLITE_INTERRUPT when a
    // Przerywanie's question stopped the statement.
    if (rc != SQLITE_DONE)
        m_db->raise(rc);
    if (changes)
        *changes = sqlite3_changes(m_db->handle());
}

void Query::limitReached(bool rows)
{
    // %L1 groups the row count by the locale. The byte limit is shown in whole megabytes, so
    // 52428800 is shown as 50.
    throw DbError(rows ? QStringLiteral("Zapytanie przerwano: zwróciło więcej niż %L1 wierszy, "
                                        "najwięcej, ile program może przyjąć do wydruku.")
                             .arg(m_rowLimit)
                       : QStringLiteral("Zapytanie przerwano: jego wynik przekroczył %1 MB "
                                        "pamięci, najwięcej, ile program może przyjąć do "
                                        "wydruku.")
                             .arg(m_byteLimit / (1024 * 1024)),
                  SQLITE_TOOBIG);
}

void Query::open()
{
    close();
    // A paged list opens only its keys here. Its rows are read later, a page at a time, by page().
    if (isPaged()) {
        openKeys();
        return;
    }
    run(true, nullptr);
    m_row = 0;
    m_active = true;
}

int Query::exec()
{
    close();
    int changes = 0;
    run(false, &changes);
    return changes;
}

// The column names and their index survive a close, and so do the SQL text and bound values. That
// is why reopen() can simply open again.
void Query::close()
{
    m_pages.clear();
    m_active = false;
    m_cells.clear();
    m_bytes.clear();
    m_rowCount = 0;
    m_row = 0;
}

void Query::reopen() { open(); }

// On a server the connection's counter is asked. Without an open database the answer is 0.
qint64 Query::lastInsertId() const
{
    if (m_db && m_db->server())
        return m_db->server()->lastInsertId();
    return m_db && m_db->isOpen() ? sqlite3_last_insert_rowid(m_db->handle()) : 0;
}

int Query::columnIndex(const QString &name) const { return m_index.value(name.toLower(), -1); }

const Query::Cell &Query::cellAt(int row, int column) const
{
    Q_ASSERT(row >= 0 && row < m_rowCount && column >= 0 && column < m_columns.size());
    // Cells are stored row after row. With 3 columns, row 2 column 1 is cell 2*3+1 = 7.
    return m_cells[size_t(row) * size_t(m_columns.size()) + size_t(column)];
}

QVariant Query::value(int row, int column) const
{
    if (isPaged()) {
        Q_ASSERT(row >= 0 && row < m_rowCount && column >= 0 && column < m_columns.size());
        // Row 300 is on page 300/128 = 2, at position 44. Column 0 of the page's rows is the key,
        // so the list's column c is read as c+1.
        const Page &p = page(row / kPageRows);
        const int at = p.order[size_t(row % kPageRows)];
        return at < 0 ? QVariant() : p.rows.value(at, column + 1);
    }
    const Cell &c = cellAt(row, column);
    switch (c.type) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(c.integer));
    case SQLITE_FLOAT:
        return QVariant(c.real);
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(m_bytes.constData() + c.offset, c.size));
    case SQLITE_BLOB:
        return QVariant(m_bytes.mid(c.offset, c.size));
    case kNumericCell:
        return QVariant(numericValue(c));
    default:
        return QVariant();
    }
}

QVariant Query::value(int row, const QString &name) const
{
    const int c = columnIndex(name);
    return c < 0 ? QVariant() : value(row, c);
}

// Appends a text's or a blob's bytes to m_bytes, as run() does, so setValue's cells are read the
// same way as the engine's.
Query::Cell Query::cell(const QVariant &v)
{
    Cell c{};
    c.type = SQLITE_NULL;
    if (!v.isValid() || v.isNull())
        return c;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        c.type = SQLITE_INTEGER;
        c.integer = v.toLongLong();
        return c;
    case QMetaType::Double:
    case QMetaType::Float:
        c.type = SQLITE_FLOAT;
        c.real = v.toDouble();
        return c;
    default: {
        const bool blob = v.typeId() == QMetaType::QByteArray;
        const QByteArray bytes = blob ? v.toByteArray() : v.toString().toUtf8();
        c.type = blob ? SQLITE_BLOB : SQLITE_TEXT;
        c.offset = m_bytes.size();
        c.size = int(bytes.size());
        m_bytes.append(bytes);
        return c;
    }
    }
}

void Query::setValue(int row, int column, const QVariant &value)
{
    if (isPaged())
        throw DbError(QStringLiteral("Wiersza listy czytanej stronami nie można zmienić w pamięci."),
                      SQLITE_MISUSE);
    const Cell c = cell(value);
    m_cells[size_t(row) * size_t(m_columns.size()) + size_t(column)] = c;
}

Field Query::field(const QString &name) const
{
    const int c = columnIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("Nie znaleziono pola \"%1\".").arg(name), SQLITE_ERROR);
    // An unknown name is an error even when there are no rows. A known name past the last row, or
    // on a closed query, gives a NULL field.
    if (!m_active || m_row >= m_rowCount)
        return Field(name, QVariant());
    return Field(name, value(m_row, c));
}

// A paged list: the keys in the list's order, then the rows of a page by their keys.
namespace {

// The pages a list keeps read: what a grid shows and what is near it.
constexpr size_t kPagesKept = 8;

} // namespace

void Query::openPaged(const PagedList &list)
{
    const QString kierunek = list.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    QString klucze = QStringLiteral("SELECT %1 FROM %2").arg(list.key, list.from);
    if (!list.where.isEmpty())
        klucze += QStringLiteral(" WHERE ") + list.where;
    // The key follows orderBy in the same direction. This gives every row a fixed place, even
    // among rows that share one orderBy value.
    klucze += QStringLiteral(" ORDER BY ") + list.orderBy + kierunek + QStringLiteral(", ") + list.key + kierunek;
    // setSql() clears m_rowsSql through clear(), so the page statement must be set after it. It
    // must also be set before open(), so that open() sees a paged list and goes to openKeys().
    setSql(klucze);
    for (const QVariant &v : list.values)
        bind(v);
    // The keys of a page: a JSON array on the embedded file, an array of bigint on a server.
    m_rowsSql = (m_db && m_db->server()
                     ? QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 = ANY (CAST(? AS bigint[]))")
                     : QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (SELECT value FROM json_each(?))"))
                    .arg(list.key, list.columns, list.from);
    open();
}

void Query::openKeys()
{
    // The keys, one cell a row; the list's columns are those of its rows.
    run(true, nullptr);
    m_row = 0;
    m_active = true;
    const Query &rows = page(0).rows;
    // The first column of a page's rows is the key itself, so it is not one of the list's columns.
    m_columns = rows.columnNames().mid(1);
    m_index.clear();
    for (int c = int(m_columns.size()) - 1; c >= 0; --c)
        m_index.insert(m_columns.at(c).toLower(), c);
}

// Called from const methods. m_pages is mutable, so a page read once is kept until it is dropped
// to make room, or until close().
const Query::Page &Query::page(int number) const
{
    if (const auto found = m_pages.find(number); found != m_pages.end())
        return *found->second;
    const int first = number * kPageRows;
    const int end = qMin(m_rowCount, first + kPageRows);
    // The keys as a JSON array, one bound value whatever their number.
    const bool server = m_db && m_db->server();
    QByteArray klucze(server ? "{" : "[");
    for (int row = first; row < end; ++row) {
        // The key statement gave one column, so row r's key is m_cells[r]. A key that is not an
        // integer is sent as null, and its row shows only NULLs.
        const Cell &c = m_cells[size_t(row)];
        if (row > first)
            klucze += ',';
        klucze += c.type == SQLITE_INTEGER ? QByteArray::number(c.integer) : QByteArrayLiteral("null");
    }
    klucze += server ? '}' : ']';
    auto p = std::make_shared<Page>();
    p->rows.setDatabase(m_db);
    p->rows.setSql(m_rowsSql);
    p->rows.bind(QString::fromLatin1(klucze));
    p->rows.open();
    QHash<qint64, int> wiersz;
    const size_t kolumn = size_t(p->rows.columnCount());
    for (int r = 0; r < p->rows.recordCount(); ++r) {
        // Each page row's key is in its first cell. The hash maps key to row, so the page's order
        // follows the key list and not the order the engine returned.
        const Cell &k = p->rows.m_cells[size_t(r) * kolumn];
        if (k.type == SQLITE_INTEGER)
            wiersz.insert(k.integer, r);
    }
    p->order.reserve(size_t(end - first));
    for (int row = first; row < end; ++row) {
        const Cell &c = m_cells[size_t(row)];
        p->order.push_back(c.type == SQLITE_INTEGER ? wiersz.value(c.integer, -1) : -1);
    }
    // Of the pages kept, the one farthest from this gives way.
    if (m_pages.size() >= kPagesKept) {
        // With 8 pages kept, reading page 20 while pages 0 to 7 are kept drops page 0, the
        // farthest from page 20.
        const auto odlegla = std::max_element(m_pages.begin(), m_pages.end(), [number](const auto &a, const auto &b) {
            return std::abs(a.first - number) < std::abs(b.first - number);
        });
        m_pages.erase(odlegla);
    }
    return *m_pages.emplace(number, std::move(p)).first->second;
}
