// Key filter of amount fields: only digits, the comma and Backspace are typed (Enter
// too where the field acts on it); a typed full stop becomes a comma; any other typed
// character is swallowed. Navigation and editing keys (arrows, Home, End, Delete, Tab)
// and shortcuts pass untouched.
#pragma once

#include <QObject>

class QWidget;

class AmountKeyFilter : public QObject
{
    Q_OBJECT
public:
    explicit AmountKeyFilter(bool acceptEnter = false, QObject *parent = nullptr);
    // Installs a filter owned by the field.
    static AmountKeyFilter *install(QWidget *field, bool acceptEnter = false);
    // Whether a minus sign is typed too (the amounts of a correction may be negative).
    void setMinusAllowed(bool allowed) { m_minusAllowed = allowed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_acceptEnter;
    bool m_minusAllowed = false;
};
