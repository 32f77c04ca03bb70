// Placeholder page (see Placeholder.h).
#include "Placeholder.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

// Returns a new page, owned by parent, holding only a centred, word-wrapped notice in a fixed
// colour and a font 1.2 times the label's default size, stretched over the page by its layout.
QWidget *placeholderPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    auto *label = new QLabel(QStringLiteral("Ten moduł będzie dostępny w kolejnej wersji programu."), page);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: #5a6472;"));
    layout->addWidget(label);
    return page;
}
