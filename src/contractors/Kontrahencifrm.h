// The window TKontrahenci, caption "Talvena - Baza Kontrahentów". Its module is built in a later step; until then
// it is created with the others and shows and hides like them.
#pragma once

#include "platform/ModuleWindow.h"

class TKontrahenci : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TKontrahenci(QWidget *parent = nullptr);
    // "dodaj nowego Kontrahenta"
    void dodajnowegoKontrahenta1Click() {}
};
