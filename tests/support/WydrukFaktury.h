// The text of an invoice's printout as the windows print it: the PDF is written to `pdf`, or
// into the folder TALVENA_WYDRUKI names, to be looked at.
#pragma once

#include "support/PdfText.h"

#include "Query.h"
#include "Raport.h"
#include "Wydruki.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

inline QString tekstWydrukuFaktury(ReportService &raporty, Database &db, qint64 id, const QString &rodzaj,
                                   const QString &folderDanych, QString pdf)
{
    Query dane(&db);
    Raport r(raporty, false);
    EXPECT_TRUE(Wydruki::faktura(r, dane, id, rodzaj, folderDanych));
    EXPECT_TRUE(r.prepare()) << r.errorText().toStdString();
    if (!qEnvironmentVariableIsEmpty("TALVENA_WYDRUKI"))
        pdf = QDir(qEnvironmentVariable("TALVENA_WYDRUKI")).filePath(QFileInfo(pdf).fileName());
    r.exportPdf(pdf);
    // simplified() makes every space, the no-break ones of amounts too, one plain space.
    return pdfText(pdf).simplified();
}
