// Form field builders (see FormFields.h).
#include "FormFields.h"

#include "AmountKeyFilter.h"

#include <QLabel>
#include <QLineEdit>

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLineEdit *amountField(const QString &objectName, QWidget *parent, bool acceptEnter)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setAlignment(Qt::AlignRight);
    AmountKeyFilter::install(e, acceptEnter);
    return e;
}
