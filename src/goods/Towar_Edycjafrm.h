// The window TTowar_Edycja, caption "Talvena - [automatyczny wpis trybu pracy]". Its module is built in a later step; until then
// it is created with the others and shows and hides like them.
#pragma once

#include "platform/ModuleWindow.h"

class QComboBox;

class TTowar_Edycja : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TTowar_Edycja(QWidget *parent = nullptr);
    QComboBox *ComboBox1 = nullptr; // VAT rate
    QComboBox *ComboBox2 = nullptr; // unit of measure
    QComboBox *ComboBox3 = nullptr; // kind: "Inny", "Koszt", "Towar", "Usługa"

    // Refills the lists of VAT rates and units and selects the usual choices (23, "szt.",
    // "Towar") where the lists hold them.
    void odswiezListy(const QStringList &stawki, const QStringList &jednostki);
};
