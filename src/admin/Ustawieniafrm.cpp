// The window TUstawienia (see Ustawieniafrm.h).
#include "Ustawieniafrm.h"

#include "platform/Placeholder.h"


TUstawienia::TUstawienia(QWidget *parent) : ModuleWindow(QStringLiteral("Talvena - Ustawienia programu"), parent)
{
    setObjectName(QStringLiteral("Ustawienia"));
    resize(760, 560);
    addModuleMenu(QStringLiteral("Moduł"), QStringLiteral("Zamknij"));
    setCentralWidget(placeholderPage(this));
}
