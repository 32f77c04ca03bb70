// The about box TOprogramie, caption "Talvena - O programie...": the program's name and
// maker, version and build date, author and the maker's contact data.
#pragma once

#include "ModuleWindow.h"

class QLabel;
class QTabWidget;

class TOprogramie : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TOprogramie(QWidget *parent = nullptr);

    QTabWidget *PageControl1 = nullptr;
    QLabel *Image1 = nullptr;  // the logo
    QLabel *Label1 = nullptr;  // program name and maker
    QLabel *Label2 = nullptr;  // version line
    QLabel *Label3 = nullptr;  // build date
    QLabel *Label4 = nullptr;  // author
    QLabel *Label5 = nullptr;  // web site
    QLabel *Label6 = nullptr;  // phone
    QLabel *Label7 = nullptr;  // e-mail

private:
    void FormCreate();
};
