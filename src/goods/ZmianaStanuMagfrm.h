// The window TZmianaStanuMag, caption "Talvena - Zmiana stanu magazynowego". Its module is built in a later step; until then
// it is created with the others and shows and hides like them.
#pragma once

#include "platform/ModuleWindow.h"

class TZmianaStanuMag : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TZmianaStanuMag(QWidget *parent = nullptr);
};
