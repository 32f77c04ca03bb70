// The window TEwidencje (see Ewidencjefrm.h).
#include "Ewidencjefrm.h"

#include "platform/Placeholder.h"
#include "reports/Raport.h"

TEwidencje::TEwidencje(ReportService &raporty, QWidget *parent) : ModuleWindow(QStringLiteral("Talvena - Ewidencje i Raporty"), parent)
{
    setObjectName(QStringLiteral("Ewidencje"));
    resize(1000, 600);
    setCentralWidget(placeholderPage(this));
    RaportEwidencji = new Raport(raporty, true, this);
}
