// The windows' report object (see Raport.h).
#include "Raport.h"

#include "ReportPrint.h"

#include <QApplication>

Raport::Raport(ReportService &service, bool zEdycjaSzablonu, QObject *parent)
    : ReportJob(service, zEdycjaSzablonu, parent)
{
}

Raport::~Raport()
{
    delete m_preview;
    delete m_designer;
}

void Raport::print(QPrinter *printer) { ReportPrint::print(prepared(), printer); }

void Raport::showReport()
{
    if (service().designMode())
        design();
    else
        showPreview();
}

void Raport::showPreview()
{
    keepDataSets();
    setAllCopies(false);
    prepare(); // the previous result is discarded
    if (!m_preview)
        m_preview = new ReportPreview(this, offersTemplateEditing(), QApplication::activeWindow());
    m_preview->refresh();
    m_preview->show();
    m_preview->raise();
    m_preview->activateWindow();
}

void Raport::design()
{
    keepDataSets();
    openDesigner();
}

void Raport::openDesigner()
{
    delete m_designer;
    m_designer = new ReportDesigner(this, QApplication::activeWindow());
    service().ui().runDesigner(*m_designer);
    // A designer that the seam left open (tests drive it without a modal loop) stays.
    if (m_designer && !m_designer->isVisible())
        delete m_designer;
}
