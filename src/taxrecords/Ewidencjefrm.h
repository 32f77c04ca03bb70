// The window TEwidencje, caption "Talvena - Ewidencje i Raporty". Its module is built in a later step; until then
// it is created with the others and shows and hides like them.
#pragma once

#include "platform/ModuleWindow.h"

class Raport;
class ReportService;

class TEwidencje : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TEwidencje(ReportService &raporty, QWidget *parent = nullptr);

    // Its own report object: the preview also loads, saves and edits templates.
    Raport *RaportEwidencji = nullptr;
};
