// The window TUstawienia, caption "Talvena - Ustawienia programu". Its module is built in a later step; until then
// it is created with the others and shows and hides like them.
#pragma once

#include "platform/ModuleWindow.h"

class TUstawienia : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TUstawienia(QWidget *parent = nullptr);
};
