// Filling the pick lists of the editors.
#pragma once

#include <QStringList>

class QComboBox;

// Fills a list with nothing chosen.
void fillChoices(QComboBox *list, const QStringList &items);
// Selects the item of exactly that text; none when the list holds no such item.
void selectChoice(QComboBox *list, const QString &text);
