// The window TOprogramie (see Oprogramiefrm.h).
#include "Oprogramiefrm.h"

#include "platform/Placeholder.h"


TOprogramie::TOprogramie(QWidget *parent) : ModuleWindow(QStringLiteral("Talvena - O programie..."), parent)
{
    setObjectName(QStringLiteral("Oprogramie"));
    resize(560, 360);
    setCentralWidget(placeholderPage(this));
}
