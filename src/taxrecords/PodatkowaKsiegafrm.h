// The window TPodatkowaKsiega, caption "Talvena - Podatkowa Księga Przychodów i Rozchodów". Its module is built in a later step; until then
// it is created with the others and shows and hides like them.
#pragma once

#include "platform/ModuleWindow.h"

class TPodatkowaKsiega : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TPodatkowaKsiega(QWidget *parent = nullptr);
};
