// The content of a prepared report's bands as paragraphs and tables, page after page:
// what the XLSX and DOCX writers put into their files.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

class PreparedReport;
class QTextBlock;
class QTextDocument;

namespace ReportExport {

struct TextRun
{
    QString text;
    bool bold = false;
    bool italic = false;
    double points = 9;
    QImage image;
};

struct Paragraph
{
    QVector<TextRun> runs;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString text() const
    {
        QString t;
        for (const TextRun &r : runs)
            t += r.text;
        return t;
    }
    bool bold() const
    {
        for (const TextRun &r : runs)
            if (!r.text.trimmed().isEmpty())
                return r.bold;
        return false;
    }
};

struct Cell
{
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    QVector<Paragraph> paragraphs;
    QString text() const
    {
        QStringList lines;
        for (const Paragraph &p : paragraphs)
            lines << p.text();
        return lines.join(QLatin1Char('\n')).trimmed();
    }
};

struct Table
{
    int rows = 0, columns = 0;
    QVector<double> widths; // fractions of the printable width
    bool borders = false;
    QVector<Cell> cells;
};

struct Item
{
    enum Kind { ParagraphItem, TableItem, PageBreak } kind = ParagraphItem;
    Paragraph paragraph;
    Table table;
};

QVector<Item> contentOf(const PreparedReport &report);
// A cell text that is a number written the program's way ("1 234,56", "-3", "12,5").
// Codes with leading zeros and long digit strings (tax numbers, accounts) stay texts.
bool numberOf(const QString &text, double *value, int *decimals);
// The error of a file that cannot be written.
[[noreturn]] void cannotWrite(const QString &path);

} // namespace ReportExport
