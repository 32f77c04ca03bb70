// The modal steps of printing in tests: the printer "dialog" sends the pages to a PDF file
// (or is cancelled), the designer opens without a modal loop so a test can drive it.
#pragma once

#include "ReportService.h"

#include <QDialog>
#include <QPrinter>
#include <QString>

class TestReportUi final : public ReportUi
{
public:
    // Where an accepted print goes; empty cancels the printer dialog.
    QString pdfPath;
    int printerDialogs = 0;
    int lastPageCount = 0;

    bool choosePrinter(QPrinter &printer, int pageCount, QWidget *) override
    {
        ++printerDialogs;
        lastPageCount = pageCount;
        if (pdfPath.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        return true;
    }
    void runDesigner(QDialog &designer) override { designer.show(); }
};
