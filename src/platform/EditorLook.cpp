// Editor looks (see EditorLook.h).
#include "EditorLook.h"

#include <QLineEdit>

#include <QPalette>
#include <QWidget>

namespace EditorLook {

// The Base role colours the field's text area; autoFillBackground also has the widget fill its
// background from the palette.
void apply(const QList<QWidget *> &fields, const QColor &color)
{
    for (QWidget *w : fields) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, color);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
}

QColor of(const QWidget *field) { return field->palette().color(QPalette::Base); }

} // namespace EditorLook

void EditorLook::capitals(QLineEdit *box)
{
    // textEdited fires only for user edits, not for setText, so the setText below does not call
    // this handler again. The cursor is restored because setText moves it to the end.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = box->cursorPosition();
            box->setText(upper);
            box->setCursorPosition(cursor);
        }
    });
}

void EditorLook::mode(const QList<QWidget *> &fields, const QList<QWidget *> &buttons, bool viewing)
{
    // Viewing gives grey fields and hidden buttons; editing gives yellow fields and visible
    // buttons.
    apply(fields, viewing ? kView : kEdit);
    for (QWidget *b : buttons)
        b->setVisible(!viewing);
}
