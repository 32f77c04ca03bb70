// Month calendar with a range of days (see MonthCalendar.h).
#include "MonthCalendar.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QTextCharFormat>

MonthCalendar::MonthCalendar(QWidget *parent) : QCalendarWidget(parent)
{
    setFirstDayOfWeek(Qt::Monday);
    setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    setGridVisible(true);
    // The click signal carries no modifiers: they are taken from the mouse events of the
    // day grid as they arrive.
    if (auto *view = findChild<QAbstractItemView *>())
        view->viewport()->installEventFilter(this);
    connect(this, &QCalendarWidget::clicked, this, &MonthCalendar::picked);
}

bool MonthCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        m_modifiers = static_cast<QMouseEvent *>(event)->modifiers();
    return QCalendarWidget::eventFilter(watched, event);
}

void MonthCalendar::picked(const QDate &day)
{
    if ((m_modifiers & Qt::ShiftModifier) && m_anchor.isValid())
        select(m_anchor, day);
    else
        setRange(day, day);
}

void MonthCalendar::setRange(QDate start, QDate end)
{
    m_anchor = start;
    select(start, end);
}

void MonthCalendar::select(QDate start, QDate end)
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
