// The window TPodatkowaKsiega_Edycja, caption "Talvena - Wpis do Podatkowej Księgi Przychodów i Rozchodów - [automatyczny tryb]". Its module is built in a later step; until then
// it is created with the others and shows and hides like them.
#pragma once

#include "platform/ModuleWindow.h"

class TPodatkowaKsiega_Edycja : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TPodatkowaKsiega_Edycja(QWidget *parent = nullptr);
};
