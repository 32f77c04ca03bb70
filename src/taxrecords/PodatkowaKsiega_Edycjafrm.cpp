// The window TPodatkowaKsiega_Edycja (see PodatkowaKsiega_Edycjafrm.h).
#include "PodatkowaKsiega_Edycjafrm.h"

#include "platform/Placeholder.h"

TPodatkowaKsiega_Edycja::TPodatkowaKsiega_Edycja(QWidget *parent) : ModuleWindow(QStringLiteral("Talvena - Wpis do Podatkowej Księgi Przychodów i Rozchodów - [automatyczny tryb]"), parent)
{
    setObjectName(QStringLiteral("PodatkowaKsiega_Edycja"));
    resize(640, 520);
    setCentralWidget(placeholderPage(this));
}
