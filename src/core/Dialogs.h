// The message boxes and file dialogs of the program: one service, handed to every window
// and core service that asks the user something. Texts are kept exactly as the program
// gives them, with "\r" line breaks; the boxes show them as line breaks. The windows'
// QtDialogs shows the real, modal boxes; the command line answers without a window; tests
// hand the windows a scripted service of their own instead.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // Information box with one OK button.
    virtual void information(const QString &text, const QString &title = QString()) = 0;
    // Yes/No question with the question icon; true only for Yes.
    virtual bool question(const QString &title, const QString &text) = 0;
    // "Zapisać zmiany?" with Tak / Nie / Anuluj: save what was typed, throw it away, or
    // stay where one was. The base asks the Yes/No question (no Cancel there).
    enum class SaveChoice { Save, Discard, Cancel };
    virtual SaveChoice saveChanges(const QString &title, const QString &text)
    {
        return question(title, text) ? SaveChoice::Save : SaveChoice::Discard;
    }
    // The standard error box.
    virtual void error(const QString &text) = 0;
    // Save dialog. filter is "Description|*.ext" pairs joined by "|"; defaultExt is added
    // to a name typed without one. Returns the chosen path, or empty when cancelled.
    virtual QString saveFile(const QString &title, const QString &filter,
                             const QString &defaultExt, const QString &initialName,
                             const QString &initialDir = QString()) = 0;
    virtual QString openFile(const QString &title, const QString &filter,
                             const QString &initialDir = QString()) = 0;

    // Work that runs long (a template's query): the work calls progress() again and again
    // once it has run a second. The first call shows a box with `text` and the button
    // "Przerwij", later ones let the box be drawn and clicked; true once the user chose
    // "Przerwij". progressDone() closes the box. By default nothing is shown.
    virtual bool progress(const QString &text);
    virtual void progressDone() {}
    // A password typed into a box that hides it; nothing when cancelled. The base has no box
    // to ask in and gives nothing.
    virtual std::optional<QString> password(const QString &title, const QString &text)
    {
        (void)title;
        (void)text;
        return std::nullopt;
    }
    // A folder; empty when cancelled. The base asks through the open dialog.
    virtual QString openFolder(const QString &title) { return openFile(title, QString()); }
    // A table of results (a row per item, the columns named by headers) with the text
    // under it. The base shows it as text in the information box, a row a line.
    virtual void table(const QString &title, const QStringList &headers, const QList<QStringList> &rows,
                       const QString &text);

    // The save dialog, then for a file that is already there the question (titled
    // questionTitle) whether to replace it; empty when the user gave no file or said No.
    QString saveFileReplacing(const QString &title, const QString &filter, const QString &defaultExt,
                              const QString &initialName, const QString &questionTitle);

    // "\r" and "\r\n" line breaks as the widgets want them.
    static QString displayText(const QString &text);
};
