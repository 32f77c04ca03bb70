// The window TEwidencje (see Ewidencjefrm.h).
#include "Ewidencjefrm.h"

#include "app/Okna.h"
#include "platform/Placeholder.h"
#include "reports/Raport.h"
#include "shell/OknoGl.h"

TEwidencje::TEwidencje(QWidget *parent) : ModuleWindow(QStringLiteral("Talvena - Ewidencje i Raporty"), parent)
{
    setObjectName(QStringLiteral("Ewidencje"));
    resize(1000, 600);
    setCentralWidget(placeholderPage(this));
    RaportEwidencji = new Raport(&AOknoGl->ADOConnection1, true, this);
}
