// Writing a prepared report out: PDF (ReportPdf.cpp), XLSX (ReportXlsx.cpp) and DOCX
// (ReportDocx.cpp) files. Printing on a printer belongs to the windows (ReportPrint.h).
// Every function throws Error with a Polish message when the file cannot be written.
#pragma once

#include <QString>

class PreparedReport;

namespace ReportExport {

// PDF with the document information: title, author "Korvix - Weltram", subject
// "Talvena - Generator PDF". Unencrypted, so printing, copying and annotating are allowed.
void pdf(const PreparedReport &report, const QString &path, const QString &title);
// One worksheet: every band's tables become cells (numbers as numbers), other text one
// cell per paragraph; page after page.
void xlsx(const PreparedReport &report, const QString &path, const QString &title);
// A Word document: paragraphs and tables of the bands, a page break between pages,
// pictures as PNG.
void docx(const PreparedReport &report, const QString &path, const QString &title);

} // namespace ReportExport
