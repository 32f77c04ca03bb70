// The window TMagazyn, caption "Talvena - Magazyn". Its module is built in a later step; until then
// it is created with the others and shows and hides like them.
#pragma once

#include "platform/ModuleWindow.h"

class Raport;
class ReportService;

class TMagazyn : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TMagazyn(ReportService &raporty, QWidget *parent = nullptr);

    // Its own report object: the preview also loads, saves and edits templates.
    Raport *RaportStanuMagazynu = nullptr;
};
