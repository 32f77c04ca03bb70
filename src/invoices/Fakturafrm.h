// The window TFaktura, caption "Talvena - Faktura". Its module is built in a later step; until then
// it is created with the others and shows and hides like them.
#pragma once

#include "platform/ModuleWindow.h"

class TFaktura : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TFaktura(QWidget *parent = nullptr);
};
