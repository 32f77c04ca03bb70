// The window TWyborKontrahenta (see WyborKontrahentafrm.h).
#include "WyborKontrahentafrm.h"

#include "platform/Placeholder.h"

TWyborKontrahenta::TWyborKontrahenta(QWidget *parent) : ModuleWindow(QStringLiteral("Talvena - Wybór Kontrahenta"), parent)
{
    setObjectName(QStringLiteral("WyborKontrahenta"));
    resize(700, 480);
    setCentralWidget(placeholderPage(this));
}

void TWyborKontrahenta::pokaz(const QString &typ_in)
{
    show();
    raise();
    activateWindow();
    typ = typ_in;
}
