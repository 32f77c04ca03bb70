// The modal steps of printing on the real screen (see ReportService.h).
#pragma once

#include "ReportService.h"

// The system's print dialog and a modal designer.
class QtReportUi final : public ReportUi
{
public:
    bool choosePrinter(QPrinter &printer, int pageCount, QWidget *parent) override;
    void runDesigner(QDialog &designer) override;
};
