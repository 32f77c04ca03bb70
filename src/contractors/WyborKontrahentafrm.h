// The window TWyborKontrahenta, caption "Talvena - Wybór Kontrahenta". Its module is built in a later step; until then
// it is created with the others and shows and hides like them.
#pragma once

#include "platform/ModuleWindow.h"

class TWyborKontrahenta : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TWyborKontrahenta(QWidget *parent = nullptr);
};
