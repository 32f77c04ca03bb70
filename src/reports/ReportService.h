// What every report object of the program shares: the connection its templates read, the
// dialog service, the switch "Pracuj z wydrukami w trybie projektowania." and the seam to
// the two modal steps of printing (the printer dialog and the designer), which tests
// replace. Whoever builds the windows makes one and hands it to those that print.
#pragma once

class Database;
class Dialogs;
class QDialog;
class QPrinter;
class QWidget;

// The modal steps of printing.
class ReportUi
{
public:
    virtual ~ReportUi() = default;
    // Lets the user set up `printer` for a report of pageCount pages; false when cancelled.
    virtual bool choosePrinter(QPrinter &printer, int pageCount, QWidget *parent) = 0;
    // Runs the designer until the user closes it.
    virtual void runDesigner(QDialog &designer) = 0;
};

class ReportService
{
public:
    ReportService(Database &db, Dialogs &dialogs, ReportUi &ui)
        : m_db(db), m_dialogs(dialogs), m_ui(ui)
    {
    }

    Database &database() const { return m_db; }
    Dialogs &dialogs() const { return m_dialogs; }
    ReportUi &ui() const { return m_ui; }

    // Design mode: every print opens the designer instead of the preview.
    void setDesignMode(bool on) { m_designMode = on; }
    bool designMode() const { return m_designMode; }

private:
    Database &m_db;
    Dialogs &m_dialogs;
    ReportUi &m_ui;
    bool m_designMode = false;
};
