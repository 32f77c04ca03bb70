// The window TMagazyn (see Magazynfrm.h).
#include "Magazynfrm.h"

#include "app/Okna.h"
#include "platform/Placeholder.h"
#include "reports/Raport.h"
#include "shell/OknoGl.h"

TMagazyn::TMagazyn(QWidget *parent) : ModuleWindow(QStringLiteral("Talvena - Magazyn"), parent)
{
    setObjectName(QStringLiteral("Magazyn"));
    resize(860, 580);
    addModuleMenu(QStringLiteral("Moduł"), QStringLiteral("Zamknij"));
    setCentralWidget(placeholderPage(this));
    RaportStanuMagazynu = new Raport(&AOknoGl->ADOConnection1, true, this);
}
