// The window TExportDanych, caption "Talvena - Export danych z bazy". Its module is built in a later step; until then
// it is created with the others and shows and hides like them.
#pragma once

#include "platform/ModuleWindow.h"

class TExportDanych : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TExportDanych(QWidget *parent = nullptr);
};
