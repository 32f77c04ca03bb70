// Writing a prepared report out: PDF (ReportPdf.cpp, with printing), XLSX (ReportXlsx.cpp)
// and DOCX (ReportDocx.cpp) files, and the system's printer.
// Every function throws Error with a Polish message when the file cannot be written.
#pragma once

#include <QString>

class PreparedReport;
class QPrinter;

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
// Prints the pages the printer's settings ask for (range and copies) on `printer`.
void print(const PreparedReport &report, QPrinter *printer);

} // namespace ReportExport
