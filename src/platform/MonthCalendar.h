// A month calendar in which several days can be selected: a click picks one day, a click
// with Shift held extends the selection from the first picked day to the clicked one.
// Weeks start on Monday and show their numbers.
#pragma once

#include <QCalendarWidget>

class MonthCalendar : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit MonthCalendar(QWidget *parent = nullptr);

    QDate date() const { return m_start; }
    QDate endDate() const { return m_end; }
    // Selects the days from start to end (in either order).
    void setRange(const QDate &start, const QDate &end);

private:
    void picked(const QDate &day);
    void paintRange(const QDate &from, const QDate &to, bool on);

    QDate m_start;
    QDate m_end;
};
