// XLSX files of a prepared report (see ReportExport.h), written with libxlsxwriter.
#include "ReportExport.h"

#include "ReportContent.h"
#include "ReportEngine.h"
#include "Errors.h"
#include "ZapisPliku.h"

#include <QFile>
#include <QHash>

#include <xlsxwriter.h>

namespace ReportExport {

// Lays the report's items out on one sheet, "Raport": each non-empty paragraph takes one row in
// column 0, each table takes its own rows below, and a page break leaves one empty row. A workbook
// that cannot be created or closed goes to niepowodzenie() on the temporary file.
void xlsx(const PreparedReport &report, const QString &path, const QString &title)
{
    // Written under a temporary name and renamed over the file only when whole.
    ZapisPliku::Tymczasowy tymczasowy(path);
    // libxlsxwriter takes a byte path, so the temporary name is encoded for the file system.
    const QByteArray file = QFile::encodeName(tymczasowy.sciezka());
    lxw_workbook *book = workbook_new(file.constData());
    if (!book)
        tymczasowy.niepowodzenie();
    // Kept in a named variable so the pointer put in properties.title stays valid while the
    // properties are set.
    const QByteArray titleUtf8 = title.toUtf8();
    lxw_doc_properties properties = {};
    properties.title = const_cast<char *>(titleUtf8.constData());
    properties.author = const_cast<char *>("Talvena");
    workbook_set_properties(book, &properties);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Raport");

    // Formats by (bold, border, decimals: -1 text, 0.. numbers).
    QHash<QString, lxw_format *> formats;
    // Caches formats by all four arguments, so each combination is added to the workbook once and
    // reused by every cell that needs it.
    auto format = [&](bool bold, bool border, int decimals, Qt::Alignment align) {
        const QString key = QStringLiteral("%1%2%3%4").arg(bold).arg(border).arg(decimals).arg(int(align));
        if (lxw_format *f = formats.value(key))
            return f;
        lxw_format *f = workbook_add_format(book);
        if (bold)
            format_set_bold(f);
        if (border)
            format_set_border(f, LXW_BORDER_THIN);
        format_set_text_wrap(f);
        format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        if (align & Qt::AlignRight)
            format_set_align(f, LXW_ALIGN_RIGHT);
        else if (align & Qt::AlignHCenter)
            format_set_align(f, LXW_ALIGN_CENTER);
        // 2 decimals give a grouped amount, 3 a quantity, and any other positive count up to three
        // decimals. Text (-1) and whole numbers (0) keep the general format.
        if (decimals == 2)
            format_set_num_format(f, "#,##0.00");
        else if (decimals == 3)
            format_set_num_format(f, "0.000");
        else if (decimals > 0)
            format_set_num_format(f, "0.0##");
        formats.insert(key, f);
        return f;
    };
    auto write = [&](int row, int col, const QString &text, bool bold, bool border, Qt::Alignment align) {
        double value = 0;
        int decimals = 0;
        // Numeric text is written as a number so the spreadsheet can compute with it; numberOf
        // also gives the decimals that pick its format.
        if (numberOf(text, &value, &decimals)) {
            worksheet_write_number(sheet, row, col, value, format(bold, border, decimals, align));
        } else {
            const QByteArray utf8 = text.toUtf8();
            worksheet_write_string(sheet, row, col, utf8.constData(), format(bold, border, -1, align));
        }
    };

    const QVector<Item> items = contentOf(report);
    // Column widths from the widest table (most columns), in characters of about 2 mm.
    const double widthMm = report.contentWidth() / PreparedReport::kDpi * 25.4;
    const Table *widest = nullptr;
    for (const Item &item : items)
        if (item.kind == Item::TableItem && (!widest || item.table.columns > widest->columns))
            widest = &item.table;
    // Only the widest table sets the column widths; other tables use the same columns.
    if (widest)
        for (int c = 0; c < widest->columns; ++c)
            worksheet_set_column(sheet, c, c, std::max(4.0, widest->widths.at(c) * widthMm / 2.0), nullptr);

    int row = 0;
    for (const Item &item : items) {
        if (item.kind == Item::PageBreak) {
            ++row; // an empty row between pages
            continue;
        }
        if (item.kind == Item::ParagraphItem) {
            const QString text = item.paragraph.text().trimmed();
            if (text.isEmpty())
                continue;
            write(row++, 0, text, item.paragraph.bold(), false, Qt::AlignLeft);
            continue;
        }
        const Table &t = item.table;
        for (const Cell &cell : t.cells) {
            const QString text = cell.text();
            const bool bold = !cell.paragraphs.isEmpty() && cell.paragraphs.first().bold();
            const Qt::Alignment align = cell.paragraphs.isEmpty() ? Qt::AlignLeft : cell.paragraphs.first().alignment;
            // Cell rows count from the table's first row, so they are offset by the current sheet
            // row.
            const int r = row + cell.row;
            if (cell.rowSpan > 1 || cell.columnSpan > 1) {
                const QByteArray utf8 = text.toUtf8();
                worksheet_merge_range(sheet, r, cell.column, r + cell.rowSpan - 1,
                                      cell.column + cell.columnSpan - 1, utf8.constData(),
                                      format(bold, t.borders, -1, align));
                // The merged range is written as text first; numeric text then overwrites its
                // top-left cell as a number.
                double value = 0;
                int decimals = 0;
                if (numberOf(text, &value, &decimals))
                    worksheet_write_number(sheet, r, cell.column, value, format(bold, t.borders, decimals, align));
            } else {
                write(r, cell.column, text, bold, t.borders, align);
            }
        }
        // The next item starts below all the table's rows, not just the last row that holds a
        // cell.
        row += t.rows;
    }
    // Closing the workbook writes the file. Only after that succeeds does zatwierdz() put it in
    // place.
    if (workbook_close(book) != LXW_NO_ERROR)
        tymczasowy.niepowodzenie();
    tymczasowy.zatwierdz();
}

} // namespace ReportExport
