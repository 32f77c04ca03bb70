// The window TTowar_Edycja (see Towar_Edycjafrm.h).
#include "Towar_Edycjafrm.h"

#include "platform/ChoiceList.h"
#include "platform/Placeholder.h"

#include <QComboBox>

TTowar_Edycja::TTowar_Edycja(QWidget *parent) : ModuleWindow(QStringLiteral("Talvena - [automatyczny wpis trybu pracy]"), parent)
{
    setObjectName(QStringLiteral("Towar_Edycja"));
    resize(520, 420);
    setCentralWidget(placeholderPage(this));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->hide();
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->hide();
    ComboBox3 = new QComboBox(this);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->addItems({QStringLiteral("Inny"), QStringLiteral("Koszt"), QStringLiteral("Towar"), QStringLiteral("Usługa")});
    ComboBox3->setCurrentIndex(-1);
    ComboBox3->hide();
}

void TTowar_Edycja::odswiezListy(const QStringList &stawki, const QStringList &jednostki)
{
    fillChoices(ComboBox1, stawki);
    selectChoice(ComboBox1, QStringLiteral("23"));
    fillChoices(ComboBox2, jednostki);
    selectChoice(ComboBox2, QStringLiteral("szt."));
    selectChoice(ComboBox3, QStringLiteral("Towar"));
}
