// Month calendar with a range of days (see MonthCalendar.h).
#include "MonthCalendar.h"

#include <QApplication>
#include <QTextCharFormat>

MonthCalendar::MonthCalendar(QWidget *parent) : QCalendarWidget(parent)
{
    setFirstDayOfWeek(Qt::Monday);
    setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    setGridVisible(true);
    connect(this, &QCalendarWidget::clicked, this, &MonthCalendar::picked);
}

void MonthCalendar::picked(const QDate &day)
{
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier && m_start.isValid())
        setRange(m_start, day);
    else
        setRange(day, day);
}

void MonthCalendar::setRange(const QDate &start, const QDate &end)
{
    paintRange(m_start, m_end, false);
    m_start = qMin(start, end);
    m_end = qMax(start, end);
    setSelectedDate(end);
    paintRange(m_start, m_end, true);
}

void MonthCalendar::paintRange(const QDate &from, const QDate &to, bool on)
{
    if (!from.isValid() || !to.isValid() || from == to)
        return; // one day is shown by the widget's own selection
    QTextCharFormat format;
    if (on) {
        format.setBackground(palette().color(QPalette::Highlight).lighter(160));
        format.setForeground(palette().color(QPalette::Text));
    }
    for (QDate d = from; d <= to; d = d.addDays(1))
        setDateTextFormat(d, format);
}
