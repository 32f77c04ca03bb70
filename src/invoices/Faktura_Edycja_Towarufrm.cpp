// The window TFaktura_Edycja_Towaru (see Faktura_Edycja_Towarufrm.h).
#include "Faktura_Edycja_Towarufrm.h"

#include "platform/ChoiceList.h"
#include "platform/Placeholder.h"

#include <QComboBox>

TFaktura_Edycja_Towaru::TFaktura_Edycja_Towaru(QWidget *parent) : ModuleWindow(QStringLiteral("Talvena - Edycja pozycji faktury"), parent)
{
    setObjectName(QStringLiteral("Faktura_Edycja_Towaru"));
    resize(520, 360);
    setCentralWidget(placeholderPage(this));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->hide();
}

void TFaktura_Edycja_Towaru::odswiezStawki(const QStringList &stawki)
{
    fillChoices(ComboBox1, stawki);
}
