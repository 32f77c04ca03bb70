// The window TMagazyn (see Magazynfrm.h).
#include "Magazynfrm.h"

#include "platform/Placeholder.h"
#include "reports/Raport.h"

TMagazyn::TMagazyn(ReportService &raporty, QWidget *parent) : ModuleWindow(QStringLiteral("Talvena - Magazyn"), parent)
{
    setObjectName(QStringLiteral("Magazyn"));
    resize(860, 580);
    addModuleMenu(QStringLiteral("Moduł"), QStringLiteral("Zamknij"));
    setCentralWidget(placeholderPage(this));
    RaportStanuMagazynu = new Raport(raporty, true, this);
}
