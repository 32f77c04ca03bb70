// Amount key filter (see AmountKeyFilter.h).
#include "AmountKeyFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

// acceptEnter decides whether Return and Enter reach the field; the minus sign stays blocked until
// setMinusAllowed(true) is called.
AmountKeyFilter::AmountKeyFilter(bool acceptEnter, QObject *parent)
    : QObject(parent), m_acceptEnter(acceptEnter)
{
}

// The filter's parent is the field, so the filter is deleted together with it; the returned
// pointer is for calls such as setMinusAllowed.
AmountKeyFilter *AmountKeyFilter::install(QWidget *field, bool acceptEnter)
{
    auto *filter = new AmountKeyFilter(acceptEnter, field);
    field->installEventFilter(filter);
    return filter;
}

bool AmountKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are filtered; returning false passes every other event on to the field
    // unchanged.
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Shortcuts such as Ctrl+V pass untouched, so text pasted this way is not checked here.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Swallowed unless the filter was made with acceptEnter true, so by default the field
        // never sees Return.
        return !m_acceptEnter;
    default:
        break;
    }
    const QString text = key->text();
    if (text.isEmpty())
        return false; // modifier keys alone, function keys
    const QChar c = text.at(0);
    // Only the ASCII digits 0 to 9 pass; digits of other scripts are swallowed.
    if (c.isDigit() && c.unicode() < 128)
        return false;
    if (c == QLatin1Char(',') )
        return false;
    if (c == QLatin1Char('-') && m_minusAllowed)
        return false;
    // The full stop itself is always swallowed; only an editable QLineEdit gets a comma inserted
    // at the cursor in its place.
    if (c == QLatin1Char('.')) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            if (!edit->isReadOnly())
                edit->insert(QStringLiteral(","));
        return true;
    }
    return true;
}
