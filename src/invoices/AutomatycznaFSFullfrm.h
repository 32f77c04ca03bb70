// The window TAutomatycznaFSFull, caption "Talvena - Automatyczna faktura Sprzedaży dla wszystkich towarów ze stanu". Its module is built in a later step; until then
// it is created with the others and shows and hides like them.
#pragma once

#include "platform/ModuleWindow.h"

class TAutomatycznaFSFull : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TAutomatycznaFSFull(QWidget *parent = nullptr);
};
