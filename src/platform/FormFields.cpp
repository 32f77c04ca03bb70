// Form field builders (see FormFields.h).
#include "FormFields.h"

#include "AmountKeyFilter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace {

// Drops a half of a letter outside the basic plane, which the cut at the box's maximum
// length can leave; the text keeps every whole letter.
class WholeLetters final : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        for (int i = 0; i < input.size();) {
            const QChar c = input.at(i);
            if (c.isHighSurrogate() && i + 1 < input.size() && input.at(i + 1).isLowSurrogate()) {
                i += 2;
            } else if (c.isSurrogate()) {
                input.remove(i, 1);
                if (pos > i)
                    --pos;
            } else {
                ++i;
            }
        }
        return Acceptable;
    }
};

} // namespace

namespace {

// A date box that Tab passes in one step, as every other field; typing and the arrow keys
// move between its year, month and day.
class DateBox : public QDateEdit
{
public:
    using QDateEdit::QDateEdit;

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

} // namespace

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

QLineEdit *textField(const QString &objectName, QWidget *parent, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setReadOnly(readOnly);
    return e;
}

void limitLength(QLineEdit *field, int length)
{
    field->setMaxLength(length);
    field->setValidator(new WholeLetters(field));
}

QComboBox *choiceField(const QString &objectName, const QStringList &items, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(objectName);
    c->addItems(items);
    return c;
}

QDateEdit *dateField(const QString &objectName, QWidget *parent)
{
    auto *d = new DateBox(parent);
    d->setObjectName(objectName);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

QPushButton *pushButton(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    return b;
}
