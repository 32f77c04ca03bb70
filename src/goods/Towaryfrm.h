// The window TTowary, caption "Talvena - Towary i Usługi". Its module is built in a later step; until then
// it is created with the others and shows and hides like them.
#pragma once

#include "platform/ModuleWindow.h"

class TTowary : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TTowary(QWidget *parent = nullptr);
    // Opens the goods editor on a new item (the list's "dodaj nowy Towar").
    void dodajTowar() { dodajnowyTowar1Click(); }

private:
    void dodajnowyTowar1Click() {}
};
