// The two looks of an editor: view (light grey fields) and edit (light yellow fields).
#pragma once

#include <QColor>
#include <QList>

class QLineEdit;
class QWidget;

namespace EditorLook {

inline const QColor kView(233, 233, 233);
inline const QColor kEdit(255, 255, 198);

// Sets the background (palette Base role) of every field.
void apply(const QList<QWidget *> &fields, const QColor &color);
inline void view(const QList<QWidget *> &fields) { apply(fields, kView); }
inline void edit(const QList<QWidget *> &fields) { apply(fields, kEdit); }
// An editor's look for its mode: in view the fields are grey and the save and cancel
// buttons hidden; in edit the fields are yellow and the buttons shown.
void mode(const QList<QWidget *> &fields, const QList<QWidget *> &buttons, bool viewing);
// The Base colour a field shows now.
QColor of(const QWidget *field);
// Letters typed into the box come out as capitals.
void capitals(QLineEdit *box);

} // namespace EditorLook
