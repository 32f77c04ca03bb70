// The window TKontrahent_Edycja (see Kontrahent_Edycjafrm.h).
#include "Kontrahent_Edycjafrm.h"

#include "platform/Placeholder.h"

TKontrahent_Edycja::TKontrahent_Edycja(QWidget *parent) : ModuleWindow(QStringLiteral("Talvena - [automatyczny wpis trybu pracy]"), parent)
{
    setObjectName(QStringLiteral("Kontrahent_Edycja"));
    resize(560, 400);
    setCentralWidget(placeholderPage(this));
}
