// Filling the pick lists of the editors.
#pragma once

#include <QStringList>

class QComboBox;

// Fills a list with nothing chosen.
void fillChoices(QComboBox *list, const QStringList &items);
// Selects the item of exactly that text, when the list holds one.
void selectChoice(QComboBox *list, const QString &text);
