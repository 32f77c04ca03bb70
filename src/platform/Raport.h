// The windows' report object: a report job (ReportJob.h) that is shown on the screen. It
// shows the preview, or the designer while design mode is on, and prints on the printer.
//
// The windows print in this order:
//
//   // an invoice (main window's frxReport1 = new Raport(raporty, false, this))
//   faktura.setSql("SELECT * FROM Zestawienie_Faktur WHERE ID_Faktury=?");
//   faktura.bind(id);
//   faktura.open();
//   frxReport1->setDataSet("Faktura", &faktura);   // read when the report is shown
//   frxReport1->loadFromFile(sciezka_dane + "FakturaQZ.fr3");
//   frxReport1->showReport();
//
// zEdycjaSzablonu: the preview also offers loading, saving and editing a template.
#pragma once

#include "ReportDesigner.h"
#include "ReportJob.h"
#include "ReportPreview.h"

#include <QPointer>

class QPrinter;

class Raport : public ReportJob
{
    Q_OBJECT
public:
    Raport(ReportService &service, bool zEdycjaSzablonu, QObject *parent = nullptr);
    ~Raport() override;

    // Shows the designer (modal) while design mode is on, otherwise prepares the report
    // afresh and shows the preview window. Each reads the data sets anew.
    void showReport();
    void showPreview();
    void design();
    // The designer over the rows kept when the report was shown ("Edytuj szablon...").
    void openDesigner();

    // Prints the prepared pages the printer's settings ask for (range and copies).
    void print(QPrinter *printer);

    ReportPreview *previewWindow() const { return m_preview; }
    ReportDesigner *designerWindow() const { return m_designer; }

private:
    QPointer<ReportPreview> m_preview;
    QPointer<ReportDesigner> m_designer;
};
