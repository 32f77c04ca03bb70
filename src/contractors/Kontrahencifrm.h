// The window TKontrahenci, caption "Talvena - Baza Kontrahentów". Its module is built in a later step; until then
// it is created with the others and shows and hides like them.
#pragma once

#include "platform/ModuleWindow.h"

class TKontrahenci : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TKontrahenci(QWidget *parent = nullptr);
    // Opens the contractor editor on a new contractor (the list's "dodaj nowego
    // Kontrahenta").
    void dodajKontrahenta() { dodajnowegoKontrahenta1Click(); }

private:
    void dodajnowegoKontrahenta1Click() {}
};
