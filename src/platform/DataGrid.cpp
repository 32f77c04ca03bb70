// Grid component (see DataGrid.h).
#include "DataGrid.h"

#include "Guard.h"
#include "Errors.h"
#include "Formats.h"
#include "Query.h"
#include "ZapisPliku.h"

#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QStyledItemDelegate>

#include <exception>

namespace {

// Paints each cell in the usual way, then lets the grid's cell painter draw over it with the
// cell's rectangle, row and column spec; with no painter set, only the usual painting happens.
class MarkDelegate : public QStyledItemDelegate
{
public:
    explicit MarkDelegate(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!m_grid->cellPainter())
            return;
        const auto &columns = m_grid->dataModel()->columns();
        if (index.column() < columns.size()) {
            // The painter's state is saved and restored around the hook, so pens or clips it sets
            // do not carry over to later cells.
            painter->save();
            m_grid->cellPainter()(painter, option.rect, index.row(), columns.at(index.column()));
            painter->restore();
        }
    }

private:
    DataGrid *m_grid;
};

// Only double, long long and int values count as numbers; strings, dates and other types go
// through Field::text whatever the format says.
QString formatted(const QVariant &value, const QString &format)
{
    bool numeric = false;
    double v = 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        numeric = true;
        v = value.toDouble();
        break;
    default:
        break;
    }
    if (!numeric)
        return Field::text(value);
    // The two known patterns select grouped amounts and three-decimal stock figures; any other
    // non-empty format is shown as a plain amount.
    if (format == QLatin1String("#,###,##0.00"))
        return Formats::groupedAmount(v);
    if (format == QLatin1String("######0.000"))
        return Formats::stock(v);
    return Formats::amount(v);
}

} // namespace

// The model keeps only the pointer and reads the query on every paint, so the query must stay
// alive while it is set.
void DataSetModel::setQuery(const Query *query)
{
    beginResetModel();
    m_query = query;
    mapColumns();
    endResetModel();
}

void DataSetModel::setColumns(const QVector<ColumnSpec> &columns)
{
    beginResetModel();
    m_columns = columns;
    mapColumns();
    endResetModel();
}

// Keeps the query and the columns but maps the fields again and drops back to the first step of
// paged rows, as needed after the query was run again.
void DataSetModel::reload()
{
    beginResetModel();
    mapColumns();
    endResetModel();
}

// m_sourceColumn holds, for each column spec, the query's index of its field, or -1 without a
// query; clearing m_errorShown lets the next failed read be reported again.
void DataSetModel::mapColumns()
{
    m_shown = kShownStep;
    m_errorShown = false;
    m_sourceColumn.clear();
    for (const ColumnSpec &c : m_columns)
        m_sourceColumn << (m_query ? m_query->columnIndex(c.field) : -1);
}

int DataSetModel::recordCount() const
{
    return m_query && m_query->isActive() ? m_query->recordCount() : 0;
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    const int rows = recordCount();
    // A paged query shows only the first m_shown records; the rest are added step by step through
    // fetchMore or showRows.
    return m_query && m_query->isPaged() ? qMin(rows, m_shown) : rows;
}

void DataSetModel::showRows(int count)
{
    const int shown = rowCount();
    // Rounds count up to whole steps, capped at the record count: if the step were 100, a count of
    // 101 would ask for 200 rows, or all of them when fewer exist.
    const int wanted = qMin(recordCount(), (count + kShownStep - 1) / kShownStep * kShownStep);
    // Rows already shown are never taken away.
    if (wanted <= shown)
        return;
    // Announcing the added rows, rather than resetting the model, keeps the view's current row and
    // scroll position.
    beginInsertRows(QModelIndex(), shown, wanted - 1);
    m_shown = wanted;
    endInsertRows();
}

// The view asks this when scrolled to the bottom; for an unpaged query rowCount equals
// recordCount, so it is false.
bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && rowCount() < recordCount();
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        showRows(rowCount() + kShownStep);
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString DataSetModel::displayText(int row, int column) const
{
    // value gives -1 for a column outside the mapping, so such cells, fields the query lacks and
    // rows past its end stay blank.
    const int source = m_sourceColumn.value(column, -1);
    if (source < 0 || !m_query || row >= m_query->recordCount())
        return QString();
    const ColumnSpec &spec = m_columns.at(column);
    const QVariant value = m_query->value(row, source);
    // kMarkOnly columns show no text; what they show comes from the cell painter.
    if (value.isNull() || spec.format == ColumnSpec::kMarkOnly)
        return QString();
    QString text = spec.format.isEmpty() ? Field::text(value) : formatted(value, spec.format);
    // With maxChars 10 and cutTo 7, a 12-character text becomes its first 7 characters plus "...";
    // with cutTo 0 it is cut to its first 10 characters.
    if (spec.maxChars > 0 && text.size() > spec.maxChars) {
        if (spec.cutTo > 0)
            text = text.left(spec.cutTo) + QStringLiteral("...");
        else
            text.truncate(spec.maxChars);
    }
    return text;
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // A paged list reads its rows here, as they are painted: a failed read leaves the cell
    // empty and is shown once, after the painting.
    try {
        return cellData(index, role);
    } catch (const Error &) {
        if (!m_errorShown) {
            m_errorShown = true;
            // The error is rethrown later from the event loop through Guard::run, so no message
            // opens during painting; the const_cast is needed because data is const while the
            // queued call wants a non-const context object.
            QMetaObject::invokeMethod(
                const_cast<DataSetModel *>(this),
                [error = std::current_exception()] { Guard::run([&] { std::rethrow_exception(error); }); },
                Qt::QueuedConnection);
        }
        return QVariant();
    }
}

QVariant DataSetModel::cellData(const QModelIndex &index, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_columns.at(index.column()).alignment);
    case Qt::BackgroundRole:
        if (m_background) {
            // A valid colour from the row hook wins over the column's own background; an invalid
            // one falls through to it.
            const QColor c = m_background(index.row());
            if (c.isValid())
                return c;
        }
        if (m_columns.at(index.column()).background.isValid())
            return m_columns.at(index.column()).background;
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display titles come from the specs; other roles and the vertical header keep
    // Qt's defaults.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

DataGrid::DataGrid(QWidget *parent) : QTableView(parent), m_model(new DataSetModel(this))
{
    setModel(m_model);
    setItemDelegate(new MarkDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next field; the arrows move within it.
    setTabKeyNavigation(false);
    setAlternatingRowColors(false);
    setWordWrap(false);
    // Every row has a fixed height of the font's height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setVisible(false);
    // Columns can be dragged to new places; columns() and saveLayout report them in that order.
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    // The header reports the field name rather than the section number, so a listener gets the
    // right field whatever columns were loaded.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, guarded([this](int section) {
        const auto &cols = m_model->columns();
        if (section >= 0 && section < cols.size())
            emit titleClicked(cols.at(section).field);
    }));
    connect(this, &QTableView::clicked, this, [this](const QModelIndex &index) {
        // value gives a default spec with an empty field for an index outside the columns, such as
        // one with column -1.
        emit cellClicked(index.row(), m_model->columns().value(index.column()).field);
    });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        emit cellDoubleClicked(index.row(), m_model->columns().value(index.column()).field);
    });
}

// m_design keeps the layout given by code; loadLayout goes through applyColumns and leaves it
// unchanged.
void DataGrid::setColumns(const QVector<ColumnSpec> &columns)
{
    m_design = columns;
    applyColumns(columns);
}

void DataGrid::applyColumns(const QVector<ColumnSpec> &columns)
{
    QHeaderView *header = horizontalHeader();
    // Restore the logical order before the model is reset, so visual = logical again.
    for (int logical = 0; logical < header->count(); ++logical) {
        const int visual = header->visualIndex(logical);
        if (visual != logical)
            header->moveSection(visual, logical);
    }
    m_model->setColumns(columns);
    for (int i = 0; i < columns.size(); ++i) {
        // Width and hiding are set by logical index after the reset, because the reset itself does
        // not carry them from the specs.
        setColumnWidth(i, columns.at(i).width);
        setColumnHidden(i, !columns.at(i).visible);
    }
}

// Walks the header in visual order, so the list follows what the user sees; a hidden column keeps
// its stored width, because a hidden column reports width 0.
QVector<ColumnSpec> DataGrid::columns() const
{
    const QHeaderView *header = horizontalHeader();
    QVector<ColumnSpec> out;
    const auto &cols = m_model->columns();
    for (int visual = 0; visual < cols.size(); ++visual) {
        const int logical = header->logicalIndex(visual);
        ColumnSpec c = cols.at(logical);
        c.visible = !isColumnHidden(logical);
        if (c.visible)
            c.width = columnWidth(logical);
        out << c;
    }
    return out;
}

void DataGrid::setDataSet(const Query *query)
{
    m_model->setQuery(query);
}

void DataGrid::refresh()
{
    // The row the cursor stood on, even when the data set, read again, is shorter now: the
    // cursor then goes to its last row.
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    m_model->reload();
    // An empty data set leaves the cursor where the view put it, with no row chosen.
    if (m_model->recordCount() > 0)
        setCurrentRecord(qBound(0, row, m_model->recordCount() - 1));
}

int DataGrid::currentRecord() const
{
    const QModelIndex index = currentIndex();
    // An invalid cursor or one past the rows shown counts as the first row, or -1 when no row is
    // shown.
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return m_model->rowCount() > 0 ? 0 : -1;
    return index.row();
}

void DataGrid::setCurrentRecord(int row)
{
    if (row < 0 || row >= m_model->recordCount())
        return;
    // The row may lie beyond the paged rows shown so far, so enough rows are revealed first.
    m_model->showRows(row + 1);
    int column = 0;
    // The cursor goes to the first visible column; when all are hidden, qMin puts it on the last
    // one.
    while (column < m_model->columnCount() && isColumnHidden(column))
        ++column;
    setCurrentIndex(m_model->index(row, qMin(column, m_model->columnCount() - 1)));
}

void DataGrid::setRowBackground(std::function<QColor(int)> hook)
{
    // The hook gets a row and returns an invalid colour to keep that row's usual background.
    m_model->setRowBackground(std::move(hook));
}

void DataGrid::saveLayout(const QString &path) const
{
    QJsonArray array;
    // The columns are written in their visual order, hidden ones included with "widoczna" false.
    for (const ColumnSpec &c : columns()) {
        QJsonObject o;
        o.insert(QStringLiteral("pole"), c.field);
        o.insert(QStringLiteral("tytul"), c.title);
        o.insert(QStringLiteral("szerokosc"), c.width);
        o.insert(QStringLiteral("wyrownanie"), int(c.alignment));
        o.insert(QStringLiteral("format"), c.format);
        o.insert(QStringLiteral("znakow"), c.maxChars);
        o.insert(QStringLiteral("widoczna"), c.visible);
        array.append(o);
    }
    ZapisPliku::zapisz(path, QJsonDocument(QJsonObject{{QStringLiteral("kolumny"), array}}).toJson());
}

// Throws Error when the file cannot be opened, is not valid JSON, has no "kolumny" entries or has
// none with a field name; in each case the grid keeps its current columns.
void DataGrid::loadLayout(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Nie można odczytać układu kolumn z pliku \"%1\": %2")
                        .arg(path, file.errorString()));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    const QJsonArray array = doc.object().value(QStringLiteral("kolumny")).toArray();
    if (error.error != QJsonParseError::NoError || array.isEmpty())
        throw Error(QStringLiteral("Plik układu kolumn \"%1\" jest uszkodzony; tabela "
                                   "zachowuje układ domyślny.").arg(path));
    QVector<ColumnSpec> columns;
    for (const QJsonValue &v : array) {
        const QJsonObject o = v.toObject();
        ColumnSpec c;
        c.field = o.value(QStringLiteral("pole")).toString();
        // An entry without a field name cannot be mapped to the query, so it is skipped.
        if (c.field.isEmpty())
            continue;
        c.title = o.value(QStringLiteral("tytul")).toString();
        // A missing width becomes 100 and any width is held within 0 to 5000; for example, 9000
        // becomes 5000.
        c.width = qBound(0, o.value(QStringLiteral("szerokosc")).toInt(100), 5000);
        c.alignment = Qt::Alignment(o.value(QStringLiteral("wyrownanie"))
                                        .toInt(int(Qt::AlignLeft | Qt::AlignVCenter)));
        c.format = o.value(QStringLiteral("format")).toString();
        c.maxChars = o.value(QStringLiteral("znakow")).toInt(0);
        c.visible = o.value(QStringLiteral("widoczna")).toBool(true);
        columns << c;
    }
    if (columns.isEmpty())
        throw Error(QStringLiteral("Plik układu kolumn \"%1\" jest uszkodzony; tabela "
                                   "zachowuje układ domyślny.").arg(path));
    applyColumns(columns);
}
