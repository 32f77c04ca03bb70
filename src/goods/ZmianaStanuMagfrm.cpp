// The window TZmianaStanuMag (see ZmianaStanuMagfrm.h).
#include "ZmianaStanuMagfrm.h"

#include "platform/Placeholder.h"

TZmianaStanuMag::TZmianaStanuMag(QWidget *parent) : ModuleWindow(QStringLiteral("Talvena - Zmiana stanu magazynowego"), parent)
{
    setObjectName(QStringLiteral("ZmianaStanuMag"));
    resize(420, 220);
    setCentralWidget(placeholderPage(this));
}
