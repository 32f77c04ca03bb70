// Filling the pick lists (see ChoiceList.h).
#include "ChoiceList.h"

#include <QComboBox>

void fillChoices(QComboBox *list, const QStringList &items)
{
    list->clear();
    list->addItems(items);
    // Index -1 leaves the box showing no choice even though it now holds items.
    list->setCurrentIndex(-1);
}

void selectChoice(QComboBox *list, const QString &text)
{
    // findText gives -1 when no item matches, which clears the choice.
    list->setCurrentIndex(list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}
