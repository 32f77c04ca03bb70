// The window TAutomatycznaFSFull (see AutomatycznaFSFullfrm.h).
#include "AutomatycznaFSFullfrm.h"

#include "platform/Placeholder.h"

// The central widget comes from placeholderPage; no controls or connections are made, so the
// window only shows and hides.
TAutomatycznaFSFull::TAutomatycznaFSFull(QWidget *parent) : ModuleWindow(QStringLiteral("Talvena - Automatyczna faktura Sprzedaży dla wszystkich towarów ze stanu"), parent)
{
    setObjectName(QStringLiteral("AutomatycznaFSFull"));
    resize(640, 400);
    setCentralWidget(placeholderPage(this));
}
