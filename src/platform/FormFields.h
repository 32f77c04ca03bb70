// Small builders of the editors' fields, so every window lays its fields out alike.
#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

// The caption of a field in a form: right-aligned, vertically centred.
QLabel *fieldLabel(const QString &text, QWidget *parent);
// A right-aligned amount field with the amount key filter (Enter passes when asked).
QLineEdit *amountField(const QString &objectName, QWidget *parent, bool acceptEnter = false);
