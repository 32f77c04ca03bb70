// The window TFaktura (see Fakturafrm.h).
#include "Fakturafrm.h"

#include "platform/Placeholder.h"

TFaktura::TFaktura(QWidget *parent) : ModuleWindow(QStringLiteral("Talvena - Faktura"), parent)
{
    setObjectName(QStringLiteral("Faktura"));
    resize(900, 640);
    setCentralWidget(placeholderPage(this));
}
