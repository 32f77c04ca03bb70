// The window TExportDanych (see ExportDanychfrm.h).
#include "ExportDanychfrm.h"

#include "platform/Placeholder.h"


TExportDanych::TExportDanych(QWidget *parent) : ModuleWindow(QStringLiteral("Talvena - Export danych z bazy"), parent)
{
    setObjectName(QStringLiteral("ExportDanych"));
    resize(620, 460);
    setCentralWidget(placeholderPage(this));
}
