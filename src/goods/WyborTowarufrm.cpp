// The window TWyborTowaru (see WyborTowarufrm.h).
#include "WyborTowarufrm.h"

#include "platform/Placeholder.h"

TWyborTowaru::TWyborTowaru(QWidget *parent) : ModuleWindow(QStringLiteral("Talvena - Wybór Towaru"), parent)
{
    setObjectName(QStringLiteral("WyborTowaru"));
    resize(760, 520);
    setCentralWidget(placeholderPage(this));
}
