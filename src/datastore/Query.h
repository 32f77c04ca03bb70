// A statement on the program's connection: SQL text plus bound values. open() runs a
// SELECT and materialises every row (a static cursor); exec() runs anything else.
// Fields are read by column name, letter case ignored. A list of very many rows is opened
// by openPaged() instead: every row is there to read, but only the keys are read at once.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <map>
#include <memory>
#include <vector>

class Database;

// The `like` pattern that finds a text as typed anywhere in a value: its own %, _ and the
// backslash match only themselves. Use it with "LIKE ? ESCAPE '\'".
QString likeContains(const QString &text);

// A tax number as it is compared wherever the program looks one up (search, duplicates,
// the seller's last place of issue): its letters and digits only, in capitals, with a
// Polish number's "PL" dropped ("PL 526-025-02-74" and "5260250274" are one number; a
// foreign "DE123456789" keeps its country). The connection has it as klucz_nip(x).
QString taxNumberKey(const QString &text);

// A list that may hold very many rows, in parts of its statement (see Query::openPaged).
// The parts take no values but `values`, bound to the "?" of `where` in order.
struct PagedList
{
    QString columns; // the SELECT list of a row
    QString from;    // the table with its joins
    QString key;     // the expression of the key that names one row, e.g. "Towary.ID_Towaru"
    QString where;   // the condition, or "" for every row
    QVariantList values;
    QString orderBy; // the column the list is ordered by; rows of one value keep the key's order
    bool descending = false;
};

// One value of the current row, read as text, number, whole number or date.
class Field
{
public:
    Field() = default;
    Field(QString name, QVariant value) : m_name(std::move(name)), m_value(std::move(value)) {}

    // Numbers in the general format with a decimal comma, dates yyyy-mm-dd (the time only
    // when it is not midnight), NULL as the empty text.
    QString asString() const;
    double asFloat() const;
    int asInteger() const;
    QDate asDate() const;
    bool isNull() const { return m_value.isNull(); }
    const QVariant &value() const { return m_value; }
    const QString &name() const { return m_name; }

    static QString text(const QVariant &value);

private:
    QString m_name;
    QVariant m_value;
};

class Query
{
public:
    explicit Query(Database *db = nullptr) : m_db(db) {}

    void setDatabase(Database *db) { m_db = db; }
    Database *database() const { return m_db; }

    // SQL text, kept as lines and sent joined by line breaks. Changing it closes the query
    // and forgets the bound values.
    void clear();
    void add(const QString &line);
    void setSql(const QString &sql);
    QString sql() const { return m_lines.join(QLatin1Char('\n')); }

    // Values for the statement's "?" placeholders, in order, or for ":name" placeholders.
    // QDate and QDateTime are stored as ISO text; an invalid QVariant is NULL.
    Query &bind(const QVariant &value);
    Query &bind(const QString &name, const QVariant &value);

    // A read-only query refuses, before running it, any statement that would change the
    // database or the connection (for statements that come from a user-editable file);
    // see Database::prepareReadOnly.
    void setReadOnly(bool on) { m_readOnly = on; }
    // The most rows and bytes of values open() reads (0: no limit); beyond them it stops
    // with DbError (SQLITE_TOOBIG) saying which limit was reached, for statements that come
    // from a user-editable file and may never end.
    void setLimits(qint64 rows, qint64 bytes)
    {
        m_rowLimit = rows;
        m_byteLimit = bytes;
    }

    void open();       // SELECT: reads every row; the cursor stands on the first
    // Opens a list read as it is used: at once only the key of every row, in the list's
    // order (one statement stepped to its end, nothing kept open across the event loop, so
    // no read lingers over the connection's transactions); a row's values when it is first
    // read, with its page of kPageRows rows, by their keys in one statement. Counts, the
    // cursor and value() see every row as open() would; a page shows its rows as they are
    // when it is read, and a row deleted before its page is read shows only NULLs. sql() is
    // the keys' statement; reopen() reads the keys again and forgets the pages.
    void openPaged(const PagedList &list);
    bool isPaged() const { return !m_rowsSql.isEmpty(); }
    static constexpr int kPageRows = 128;
    int exec();        // INSERT, UPDATE, DELETE ...: returns the number of rows changed
    void close();      // forgets the rows
    void reopen();     // runs the last opened statement again with the same values
    bool isActive() const { return m_active; }
    qint64 lastInsertId() const;

    // Cursor
    void first() { m_row = 0; }
    void next() { if (m_row < m_rowCount) ++m_row; }
    void last() { m_row = m_rowCount == 0 ? 0 : m_rowCount - 1; }
    bool eof() const { return m_row >= m_rowCount; }
    bool isEmpty() const { return m_rowCount == 0; }
    int recNo() const { return m_row; }
    int recordCount() const { return m_rowCount; }

    // Fields of the current row; a name the result does not have raises an error.
    Field field(const QString &name) const;
    Field operator[](const QString &name) const { return field(name); }

    // The materialised rows, for grids.
    int columnCount() const { return int(m_columns.size()); }
    QString columnName(int column) const { return m_columns.value(column); }
    const QStringList &columnNames() const { return m_columns; }
    int columnIndex(const QString &name) const;
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &name) const;
    // Not for a paged list (DbError).
    void setValue(int row, int column, const QVariant &value);
    // A number exactly as the engine keeps it, with a decimal point: a server's numeric as
    // its decimal text ("12.30", which value() gives as the nearest double), a double as its
    // shortest text; any other value as Field::text gives it.
    QString decimalText(int row, int column) const;

private:
    void run(bool select, int *changes);
    // The same on a PostgreSQL server (QueryPg.cpp).
    void runServer(bool select, int *changes);
    [[noreturn]] void limitReached(bool rows);
    void openKeys();
    struct Page;
    const Page &page(int number) const;

    // One value of a row as the engine gave it. Texts and blobs stay as their bytes in one
    // buffer of the query until they are read: a list of many rows is read in one pass
    // without a string per cell, and only what is shown becomes text.
    struct Cell
    {
        union {
            qint64 integer;
            double real;
            qint64 offset; // of a text's or blob's bytes in m_bytes
        };
        qint32 size;  // bytes of a text or blob
        quint8 type;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL or kNumericCell
    };
    // A server's exact number, kept as the text of its decimal value.
    static constexpr quint8 kNumericCell = 6;
    double numericValue(const Cell &c) const;
    Cell cell(const QVariant &value);
    const Cell &cellAt(int row, int column) const;

    Database *m_db = nullptr;
    QStringList m_lines;
    QVector<QVariant> m_positional;
    QVector<QPair<QString, QVariant>> m_named;
    QStringList m_columns;
    QHash<QString, int> m_index; // lower-case name -> column
    std::vector<Cell> m_cells; // row after row
    QByteArray m_bytes;
    int m_rowCount = 0;
    int m_row = 0;
    bool m_active = false;
    bool m_readOnly = false;
    qint64 m_rowLimit = 0;
    qint64 m_byteLimit = 0;
    // A paged list: the statement of a page's rows by their keys; m_cells holds the keys.
    QString m_rowsSql;
    mutable std::map<int, std::shared_ptr<const Page>> m_pages;
};
