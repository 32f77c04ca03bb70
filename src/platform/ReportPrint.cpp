// Printing a prepared report (see ReportPrint.h).
#include "ReportPrint.h"

#include "Errors.h"
#include "ReportEngine.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace ReportPrint {

// Prints the report on the printer: it sets the page layout to the report's paper with no margins,
// clips any chosen range to the report's pages and paints each page scaled from the report's dots
// per inch to the printer's resolution. When the printer cannot make copies itself, the whole
// range is repeated.
void print(const PreparedReport &report, QPrinter *printer)
{
    printer->setFullPage(true);
    printer->setPageLayout(QPageLayout(QPageSize(report.page.size), report.page.orientation,
                                       QMarginsF(0, 0, 0, 0)));
    int from = 0;
    int to = report.pageCount() - 1;
    // Printer page numbers start at 1. For example, pages 2–9 of a five-page report give from 1
    // and to 4.
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        from = printer->fromPage() - 1;
        to = std::min(to, printer->toPage() - 1);
    }
    // An empty report, or a range starting past its end, prints nothing.
    if (to < from)
        return;
    // Copies: the printer makes them when it can, otherwise the pages are sent again.
    const int copies = printer->supportsMultipleCopies() ? 1 : std::max(1, printer->copyCount());
    QPainter painter;
    if (!painter.begin(printer))
        throw Error(QStringLiteral("Nie można rozpocząć drukowania na drukarce:\r%1").arg(printer->printerName()));
    const double scale = printer->resolution() / PreparedReport::kDpi;
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int p = from; p <= to; ++p) {
            // A new page starts only between pages, so no blank page comes first.
            if (!first)
                printer->newPage();
            first = false;
            report.paintPage(p, &painter, scale);
        }
    }
    painter.end();
}

} // namespace ReportPrint
