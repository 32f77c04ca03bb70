// Message boxes and file dialogs of the program, all through one service. Texts are kept
// exactly as the program gives them, with "\r" line breaks; the boxes show them as line
// breaks. Tests switch the service to scripted mode: nothing modal is shown, the answers
// come from a queue, and what would have been shown is recorded.
#pragma once

#include <QList>
#include <QString>

class QWidget;

class Dialogs
{
public:
    enum class Kind { Information, Question, Error, SaveFile, OpenFile };
    struct Shown
    {
        Kind kind;
        QString title;
        QString text; // message text, or the proposed file name of a file dialog
    };

    // Information box with one OK button.
    static void information(const QString &text, const QString &title = QString());
    // Yes/No question with the question icon; true only for Yes.
    static bool question(const QString &title, const QString &text);
    // The standard error box.
    static void error(const QString &text);
    // Save dialog. filter is "Description|*.ext" pairs joined by "|"; defaultExt is added
    // to a name typed without one. Returns the chosen path, or empty when cancelled.
    static QString saveFile(const QString &title, const QString &filter,
                            const QString &defaultExt, const QString &initialName,
                            const QString &initialDir = QString());
    static QString openFile(const QString &title, const QString &filter,
                            const QString &initialDir = QString());

    // Scripted mode for tests.
    static void setScripted(bool on);
    static bool isScripted();
    static void queueAnswer(bool yes);          // next question answers Yes or No
    static void queueFile(const QString &path); // next file dialog returns path ("" = cancel)
    static const QList<Shown> &shown();
    static void clearShown();
    // The text of the last box shown, or empty.
    static QString lastText();

    // "\r" and "\r\n" line breaks as the widgets want them.
    static QString displayText(const QString &text);

private:
    static QWidget *parentWindow();
};
