// The window TKontrahenci (see Kontrahencifrm.h).
#include "Kontrahencifrm.h"

#include "platform/Placeholder.h"

TKontrahenci::TKontrahenci(QWidget *parent) : ModuleWindow(QStringLiteral("Talvena - Baza Kontrahentów"), parent)
{
    setObjectName(QStringLiteral("Kontrahenci"));
    resize(760, 560);
    addModuleMenu(QStringLiteral("&Moduł"), QStringLiteral("&Zamknij"));
    setCentralWidget(placeholderPage(this));
}
