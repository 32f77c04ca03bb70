// The window TTowary (see Towaryfrm.h).
#include "Towaryfrm.h"

#include "platform/Placeholder.h"

TTowary::TTowary(QWidget *parent) : ModuleWindow(QStringLiteral("Talvena - Towary i Usługi"), parent)
{
    setObjectName(QStringLiteral("Towary"));
    resize(860, 580);
    addModuleMenu(QStringLiteral("&Moduł"), QStringLiteral("&Zamknij"));
    setCentralWidget(placeholderPage(this));
}
