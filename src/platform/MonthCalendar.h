// A month calendar in which several days can be selected: a click picks one day, a click
// with Shift held extends the selection from the last day picked without Shift to the
// clicked one, in either direction. Weeks start on Monday and show their numbers.
#pragma once

#include <QCalendarWidget>

class MonthCalendar : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit MonthCalendar(QWidget *parent = nullptr);

    QDate date() const { return m_start; }
    QDate endDate() const { return m_end; }
    // Selects the days from start to end (in either order); start becomes the day a
    // Shift-click extends from.
    void setRange(QDate start, QDate end);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void picked(const QDate &day);
    void select(QDate start, QDate end);
    void paintRange(const QDate &from, const QDate &to, bool on);

    QDate m_anchor;
    QDate m_start;
    QDate m_end;
    // Modifiers of the mouse press that led to the click.
    Qt::KeyboardModifiers m_modifiers;
};
