// The keyboard order of a window: Tab walks its fields in the order the eye reads them
// (top to bottom, left to right within a row, one group after another), which is the
// order of its layouts, whatever order the fields were made in.
#pragma once

#include <QList>

class QWidget;

namespace TabOrder {

// The widgets of `root` that Tab stops at, in the order of its layouts: a grid
// row by row and left to right, a box layout in its visual direction, a group box or a
// plain container through its own layout, every page of a tab control after its tab bar.
// A widget that takes the focus itself (an edit box, a date box with its inner editor, a
// grid) is one stop; children placed outside any layout follow in the order they were made.
QList<QWidget *> visual(QWidget *root);

// Makes the tab chain of `root` follow visual(root).
void apply(QWidget *root);

} // namespace TabOrder
