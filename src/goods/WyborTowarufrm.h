// The window TWyborTowaru, caption "Talvena - Wybór Towaru". Its module is built in a later step; until then
// it is created with the others and shows and hides like them.
#pragma once

#include "platform/ModuleWindow.h"

class TWyborTowaru : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TWyborTowaru(QWidget *parent = nullptr);
};
