// The window TKontrahent_Edycja, caption "Talvena - [automatyczny wpis trybu pracy]". Its module is built in a later step; until then
// it is created with the others and shows and hides like them.
#pragma once

#include "platform/ModuleWindow.h"

class TKontrahent_Edycja : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TKontrahent_Edycja(QWidget *parent = nullptr);
};
