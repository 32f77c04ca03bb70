// The window TTowary, caption "Talvena - Towary i Usługi". Its module is built in a later step; until then
// it is created with the others and shows and hides like them.
#pragma once

#include "platform/ModuleWindow.h"

class TTowary : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TTowary(QWidget *parent = nullptr);
    // "dodaj nowy Towar"
    void dodajnowyTowar1Click() {}
};
