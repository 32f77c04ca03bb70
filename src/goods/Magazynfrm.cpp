// The window TMagazyn (see Magazynfrm.h).
#include "Magazynfrm.h"

#include "platform/Placeholder.h"


TMagazyn::TMagazyn(QWidget *parent) : ModuleWindow(QStringLiteral("Talvena - Magazyn"), parent)
{
    setObjectName(QStringLiteral("Magazyn"));
    resize(860, 580);
    addModuleMenu(QStringLiteral("Moduł"), QStringLiteral("Zamknij"));
    setCentralWidget(placeholderPage(this));
}
