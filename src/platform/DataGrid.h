// The grid of the program's lists: a table view over the rows of a Query (a paged one's
// rows shown a part at a time as the view scrolls to its end), with column specs (field, title, width, alignment, display format, shown characters, tint),
// title and cell click signals, hooks for a row's background and for marks drawn over a
// cell, and the save and load of the column layout.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>
#include <QVector>

#include <functional>

class Query;
class QPainter;

struct ColumnSpec
{
    QString field;
    QString title;
    int width = 100;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // "" (as the value reads as text), "######0.00", "#,###,##0.00", "######0.000", or
    // kMarkOnly: the cell shows no text, only what the grid's cell painter draws.
    QString format;
    static inline const QString kMarkOnly = QStringLiteral("znak");
    // Show only the first maxChars characters (0: all).
    int maxChars = 0;
    bool visible = true;
    // With maxChars: a longer text shows its first cutTo characters followed by "...".
    int cutTo = 0;
    // The column's tint; invalid: the grid's own colours.
    QColor background = QColor();
};

class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setQuery(const Query *query);
    const Query *query() const { return m_query; }
    void setColumns(const QVector<ColumnSpec> &columns);
    const QVector<ColumnSpec> &columns() const { return m_columns; }
    void reload(); // the query was reopened or closed
    void setRowBackground(std::function<QColor(int row)> hook) { m_background = std::move(hook); }

    // The text a cell shows.
    QString displayText(int row, int column) const;

    // A paged query (Query::isPaged) shows kShownStep rows more each time the view reaches
    // its last row shown, so a long list costs what is seen; any other query shows every
    // row at once. recordCount() counts every row, shown or not yet.
    static constexpr int kShownStep = 256;
    int recordCount() const;
    // Shows at least the first `count` rows (as many as there are).
    void showRows(int count);
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void mapColumns();
    QVariant cellData(const QModelIndex &index, int role) const;

    const Query *m_query = nullptr;
    int m_shown = 0; // rows of a paged query shown
    mutable bool m_errorShown = false;
    QVector<ColumnSpec> m_columns;
    QVector<int> m_sourceColumn; // column of the query per spec, -1 when missing
    std::function<QColor(int)> m_background;
};

class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    // The design columns; also the fallback of loadLayout().
    void setColumns(const QVector<ColumnSpec> &columns);
    // The columns as shown now: display order, widths, visibility.
    QVector<ColumnSpec> columns() const;
    const QVector<ColumnSpec> &designColumns() const { return m_design; }

    // Shows the rows of the query; call refresh() after reopening or closing it.
    void setDataSet(const Query *query);
    void refresh();
    DataSetModel *dataModel() const { return m_model; }

    // Row of the data set under the cursor, -1 when there is none.
    int currentRecord() const;
    // Makes a row of the data set current, showing the rows up to it.
    void setCurrentRecord(int row);

    void setRowBackground(std::function<QColor(int row)> hook);
    // Drawn after a cell's normal painting.
    using CellPainter = std::function<void(QPainter *, const QRect &, int row, const ColumnSpec &)>;
    void setCellPainter(CellPainter painter) { m_painter = std::move(painter); }
    const CellPainter &cellPainter() const { return m_painter; }

    // Column layout file: field, title, widths, alignments, visibility, in display order.
    void saveLayout(const QString &path) const;
    // Throws Error naming the file when it cannot be read; the columns then stay as they are.
    void loadLayout(const QString &path);

signals:
    void titleClicked(const QString &field);
    void cellClicked(int row, const QString &field);
    void cellDoubleClicked(int row, const QString &field);

private:
    void applyColumns(const QVector<ColumnSpec> &columns);

    DataSetModel *m_model;
    QVector<ColumnSpec> m_design;
    CellPainter m_painter;
};
