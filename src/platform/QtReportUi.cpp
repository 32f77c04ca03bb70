// The modal steps of printing on the real screen (see QtReportUi.h).
#include "QtReportUi.h"

#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>

bool QtReportUi::choosePrinter(QPrinter &printer, int pageCount, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Drukowanie"));
    dialog.setMinMax(1, pageCount);
    return dialog.exec() == QDialog::Accepted;
}

void QtReportUi::runDesigner(QDialog &designer) { designer.exec(); }
