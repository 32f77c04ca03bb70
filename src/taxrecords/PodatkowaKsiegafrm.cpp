// The window TPodatkowaKsiega (see PodatkowaKsiegafrm.h).
#include "PodatkowaKsiegafrm.h"

#include "platform/Placeholder.h"

TPodatkowaKsiega::TPodatkowaKsiega(QWidget *parent) : ModuleWindow(QStringLiteral("Talvena - Podatkowa Księga Przychodów i Rozchodów"), parent)
{
    setObjectName(QStringLiteral("PodatkowaKsiega"));
    resize(1100, 620);
    addModuleMenu(QStringLiteral("&Moduł"), QStringLiteral("&Zamknij"));
    setCentralWidget(placeholderPage(this));
}
