// Lays a template out over its data into pages: every band becomes an HTML fragment laid
// out by QTextDocument at a fixed 300 dots per inch, and bands are stacked onto pages the
// way a banded report does it (page header, rows, page footer with the page's sums).
// A prepared report paints on any device: preview images, the printer and PDF.
#pragma once

#include "BandForm.h"
#include "ReportTemplate.h"

#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

class BandForm;
class Database;
class Query;
class QPainter;
class QTextDocument;

// Rows of one data set, as read when the report is prepared: either given as values
// (rows), or the rows of a query read from the query's own cells as they are printed, in
// the order of `order` once the template sorts them (no value of the query is copied).
struct DataSet
{
    QStringList columns;
    QVector<QVector<QVariant>> rows;
    std::shared_ptr<const Query> query;
    QVector<int> order;  // the query's rows in print order; empty: as the query has them
    bool sorted = false; // order holds the order

    int column(const QString &name) const; // letter case ignored; -1 when missing
    int rowCount() const;
    QVariant value(int row, int column) const;
};

struct Variable
{
    QString category;
    QString name;
    QString expression; // a report expression: "'Sprzedaż'"
};

// One band placed on a page; y is measured from the top of the printable area, in dots.
// A placed band keeps the HTML it was laid out from, in its parts (the template's own
// texts shared, not copied), and its height, not its laid-out document: a report holds a
// few hundred bytes a row whatever its length, and a page lays its bands out again when it
// is painted, through the band's form where it has one. The number of pages (STRON) is
// filled in once every page is laid out.
struct PlacedBand
{
    // A band drawn by its form keeps no HTML of its own: its HTML is the frame (the form's
    // markup, each value's part left empty) with its values put in.
    struct Frame
    {
        QStringList parts;
        QVector<int> valueParts; // the part of each value, in order
    };

    QStringList html;            // the parts of its HTML (empty with a frame)
    std::shared_ptr<const Frame> frame;
    QString sheet;               // its style sheet
    QVector<QImage> images;      // its pictures (QR codes, picture files), in order
    QVector<QPair<int, QString>> pageCountParts; // parts that print the number of pages, with their format
    int pageCount = 0;           // that number, once known
    double y = 0;
    double height = 0;           // as laid out at the content width
    double width = 0;            // the content width
    Band::Kind kind = Band::Text;
    // Where the band's form lays it out (see BandForm.h): its values as they print, in
    // order, and which of them print the number of pages. Null: laid out as a document.
    std::shared_ptr<BandForm> form;
    QStringList texts;           // as the band is laid out; a band with a frame keeps
    QString values;              // them here, one after another between separators
    static constexpr QChar kValueSeparator = QChar(0xE000); // no value of a form holds it
    QVector<int> pageCountTexts;
    // The row as its form laid it out when it was measured, drawn from there (null: laid
    // out again when painted).
    std::shared_ptr<const BandForm::Row> drawn;

    // The band laid out (afresh) as it prints.
    std::shared_ptr<QTextDocument> document() const;
    // Its HTML as it prints.
    QString printedHtml() const;
    // Its values as they print (the form's), and as they were measured.
    QStringList printedTexts() const;
    QStringList measuredTexts() const;
};

struct ReportPage
{
    QVector<PlacedBand> bands;
};

class PreparedReport
{
public:
    static constexpr double kDpi = 300.0;

    PageSetup page;
    QVector<ReportPage> pages;
    QStringList notes;   // fields, data sets and variables the data did not have
    QString error;       // a template that did not parse or a query that failed
    QStringList copies;  // the copies the template can print (@egzemplarze)

    int pageCount() const { return int(pages.size()); }
    // Paper size in dots (kDpi), orientation applied.
    QSizeF paperSize() const;
    QSizeF paperSizeMm() const;
    double contentWidth() const;
    double contentHeight() const;
    QPointF contentOrigin() const;
    // Paints page (0-based) with the painter's origin at the paper's top left corner,
    // in the painter's own units scaled by `scale` device units per dot.
    void paintPage(int page, QPainter *painter, double scale) const;

private:
    mutable std::shared_ptr<class ReportTypesetter> m_typesetter; // of the bands painted as documents
};

class ReportEngine
{
public:
    // db may be null: then template queries and the data sets "Firma" and "Pracownik"
    // are left out. Never throws: problems end up in error() and notes().
    // A template with copies (@egzemplarze) prints the first, or all of them one after
    // another with allCopies.
    static PreparedReport prepare(const QString &templateText,
                                  const QHash<QString, DataSet> &dataSets,
                                  const QVector<Variable> &variables, Database *db,
                                  bool allCopies = false);

    // Reads the rows of an SQL text with bound values; throws DbError.
    static DataSet read(Database *db, const QString &sql, const QVariantList &values = {});
    // What one query of a template may read (rows, bytes of values) and the engine memory
    // it may take, more than any printout needs: a query beyond them is stopped.
    static constexpr qint64 kQueryRowLimit = 2000000;
    static constexpr qint64 kQueryByteLimit = qint64(512) * 1024 * 1024;
    static constexpr qint64 kQueryMemoryLimit = qint64(512) * 1024 * 1024;
    // The rows of an open query (none when it is closed). A materialised query is read
    // from its cells as the report prints: a copy of it is kept with `keep`, else the
    // query itself, which must then outlive the prepare. A paged list's rows are copied.
    static DataSet fromQuery(const Query &query, bool keep = true);
};
