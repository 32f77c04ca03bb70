// The dialog service of the tests: nothing modal is shown, answers come from a queue,
// and every box that would have been shown is recorded.
//
// A test states what it expects: a question without a queued answer fails the test at
// once, and at the end (verify(), which the program fixture's tear-down runs) an error box
// the test never read, or an answer or file it queued and no dialog took, fails it too.
// Reading the boxes (shown(), lastText()) is what expecting them means.
#pragma once

#include "Dialogs.h"

#include <gtest/gtest.h>

#include <QList>
#include <QQueue>
#include <QString>

class ScriptedDialogs final : public Dialogs
{
public:
    enum class Kind { Information, Question, Error, SaveFile, OpenFile, SaveChanges, Progress, Password };
    struct Shown
    {
        Kind kind;
        QString title;
        QString text; // message text, or the proposed file name of a file dialog
    };

    void information(const QString &text, const QString &title = QString()) override
    {
        record(Kind::Information, title, text);
    }
    bool question(const QString &title, const QString &text) override
    {
        record(Kind::Question, title, text);
        if (m_answers.isEmpty()) {
            ADD_FAILURE() << "A question no answer was queued for: " << title.toStdString() << " / "
                          << text.toStdString();
            return false;
        }
        return m_answers.dequeue();
    }
    SaveChoice saveChanges(const QString &title, const QString &text) override
    {
        record(Kind::SaveChanges, title, text);
        if (m_choices.isEmpty()) {
            ADD_FAILURE() << "A save question no answer was queued for: " << title.toStdString()
                          << " / " << text.toStdString();
            return SaveChoice::Cancel;
        }
        return m_choices.dequeue();
    }
    void error(const QString &text) override { record(Kind::Error, QString(), text); }
    QString saveFile(const QString &title, const QString &, const QString &,
                     const QString &initialName, const QString & = QString()) override
    {
        record(Kind::SaveFile, title, initialName);
        return m_files.isEmpty() ? QString() : m_files.dequeue();
    }
    QString openFile(const QString &title, const QString &, const QString & = QString()) override
    {
        record(Kind::OpenFile, title, QString());
        return m_files.isEmpty() ? QString() : m_files.dequeue();
    }

    std::optional<QString> password(const QString &title, const QString &text) override
    {
        record(Kind::Password, title, text);
        if (m_passwords.isEmpty()) {
            ADD_FAILURE() << "A password no answer was queued for: " << text.toStdString();
            return std::nullopt;
        }
        return m_passwords.dequeue();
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
    void queueChoice(SaveChoice choice) { m_choices.enqueue(choice); } // next "Zapisać zmiany?"
    void queueFile(const QString &path) { m_files.enqueue(path); } // next file dialog ("" = cancel)
    void queuePassword(const std::optional<QString> &haslo) { m_passwords.enqueue(haslo); } // nothing = cancel
    const QList<Shown> &shown() const
    {
        m_read = m_shown.size();
        return m_shown;
    }
    // Forgets the boxes shown so far; an error box among them the test never read still
    // fails it at the end.
    void clearShown()
    {
        keepUnread();
        m_shown.clear();
        m_read = 0;
    }
    // The text of the last box shown, or empty.
    QString lastText() const
    {
        m_read = m_shown.size();
        return m_shown.isEmpty() ? QString() : m_shown.constLast().text;
    }

    // Fails the running test for every error box it never read and every queued answer or
    // file no dialog took; then starts afresh.
    void verify()
    {
        keepUnread();
        for (const QString &text : std::as_const(m_unread))
            ADD_FAILURE() << "An error box the test did not expect: " << text.toStdString();
        if (!m_answers.isEmpty())
            ADD_FAILURE() << m_answers.size() << " queued answer(s) no question took";
        if (!m_choices.isEmpty())
            ADD_FAILURE() << m_choices.size() << " queued save answer(s) no question took";
        if (!m_files.isEmpty())
            ADD_FAILURE() << m_files.size() << " queued file(s) no dialog took";
        if (!m_passwords.isEmpty())
            ADD_FAILURE() << m_passwords.size() << " queued password(s) no box took";
        m_passwords.clear();
        m_unread.clear();
        m_answers.clear();
        m_choices.clear();
        m_files.clear();
        m_shown.clear();
        m_read = 0;
    }

private:
    void record(Kind kind, const QString &title, const QString &text)
    {
        m_shown << Shown{kind, title, text};
    }
    void keepUnread()
    {
        for (qsizetype i = m_read; i < m_shown.size(); ++i)
            if (m_shown.at(i).kind == Kind::Error)
                m_unread << m_shown.at(i).text;
        m_read = m_shown.size();
    }

    QQueue<bool> m_answers;
    QQueue<SaveChoice> m_choices;
    QQueue<QString> m_files;
    QQueue<std::optional<QString>> m_passwords;
    QList<Shown> m_shown;
    QStringList m_unread;
    mutable qsizetype m_read = 0; // boxes before this one the test has read
    bool m_inProgress = false;
    bool m_interrupt = false;
};
