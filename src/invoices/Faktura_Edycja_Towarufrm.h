// The window TFaktura_Edycja_Towaru, caption "Talvena - Edycja pozycji faktury". Its module is built in a later step; until then
// it is created with the others and shows and hides like them.
#pragma once

#include "platform/ModuleWindow.h"

class QComboBox;

class TFaktura_Edycja_Towaru : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TFaktura_Edycja_Towaru(QWidget *parent = nullptr);
    QComboBox *ComboBox1 = nullptr; // VAT rate, a list that also takes typing

    // Refills the list of VAT rates, nothing chosen.
    void odswiezStawki(const QStringList &stawki);
};
