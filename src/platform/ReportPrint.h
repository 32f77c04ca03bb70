// Printing a prepared report on the system's printer.
#pragma once

class PreparedReport;
class QPrinter;

namespace ReportPrint {

// Prints the pages the printer's settings ask for (range and copies) on `printer`; throws
// Error with a Polish message when printing cannot start.
void print(const PreparedReport &report, QPrinter *printer);

} // namespace ReportPrint
