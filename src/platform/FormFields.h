// Small builders of the editors' fields, so every window lays its fields out alike.
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The caption of a field in a form: right-aligned, vertically centred.
QLabel *fieldLabel(const QString &text, QWidget *parent);
// A right-aligned amount field with the amount key filter (Enter passes when asked).
QLineEdit *amountField(const QString &objectName, QWidget *parent, bool acceptEnter = false);
// A text box, read-only when asked.
QLineEdit *textField(const QString &objectName, QWidget *parent, bool readOnly = false);
// Holds a text box to the length of its column: what is typed or pasted beyond it is cut
// off, at a whole letter (an emoji is never cut in half).
void limitLength(QLineEdit *field, int length);
// A pick list with its items, nothing else set.
QComboBox *choiceField(const QString &objectName, const QStringList &items, QWidget *parent);
// A date box showing yyyy-MM-dd with a calendar to pick from; Tab leaves it in one step.
QDateEdit *dateField(const QString &objectName, QWidget *parent);
QPushButton *pushButton(const QString &objectName, const QString &text, QWidget *parent);
