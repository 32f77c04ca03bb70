// The window TOprogramie, caption "Talvena - O programie...". Its module is built in a later step; until then
// it is created with the others and shows and hides like them.
#pragma once

#include "platform/ModuleWindow.h"

class TOprogramie : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TOprogramie(QWidget *parent = nullptr);
};
