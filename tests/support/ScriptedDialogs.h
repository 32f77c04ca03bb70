// The dialog service of the tests: nothing modal is shown, answers come from a queue,
// and every box that would have been shown is recorded.
#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>

class ScriptedDialogs final : public Dialogs
{
public:
    enum class Kind { Information, Question, Error, SaveFile, OpenFile, Progress };
    struct Shown
    {
        Kind kind;
        QString title;
        QString text; // message text, or the proposed file name of a file dialog
    };

    void information(const QString &text, const QString &title = QString()) override
    {
        m_shown << Shown{Kind::Information, title, text};
    }
    bool question(const QString &title, const QString &text) override
    {
        m_shown << Shown{Kind::Question, title, text};
        return m_answers.isEmpty() ? false : m_answers.dequeue();
    }
    void error(const QString &text) override { m_shown << Shown{Kind::Error, QString(), text}; }
    QString saveFile(const QString &title, const QString &, const QString &,
                     const QString &initialName, const QString & = QString()) override
    {
        m_shown << Shown{Kind::SaveFile, title, initialName};
        return m_files.isEmpty() ? QString() : m_files.dequeue();
    }
    QString openFile(const QString &title, const QString &, const QString & = QString()) override
    {
        m_shown << Shown{Kind::OpenFile, title, QString()};
        return m_files.isEmpty() ? QString() : m_files.dequeue();
    }

    // The box of long work is recorded once, when it appears; it answers "Przerwij" when
    // told to (interruptProgress).
    bool progress(const QString &text) override
    {
        if (!m_inProgress)
            m_shown << Shown{Kind::Progress, QString(), text};
        m_inProgress = true;
        return m_interrupt;
    }
    void progressDone() override { m_inProgress = false; }
    void interruptProgress(bool on) { m_interrupt = on; }

    void queueAnswer(bool yes) { m_answers.enqueue(yes); }          // next question: Yes or No
    void queueFile(const QString &path) { m_files.enqueue(path); } // next file dialog ("" = cancel)
    const QList<Shown> &shown() const { return m_shown; }
    void clearShown() { m_shown.clear(); }
    // The text of the last box shown, or empty.
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.constLast().text; }

private:
    QQueue<bool> m_answers;
    QQueue<QString> m_files;
    QList<Shown> m_shown;
    bool m_inProgress = false;
    bool m_interrupt = false;
};
