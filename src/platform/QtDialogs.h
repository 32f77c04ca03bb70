// The real message boxes and file dialogs (see Dialogs.h), modal over the active window.
#pragma once

#include "Dialogs.h"

#include <memory>

class QProgressDialog;

// Implements Dialogs with Qt's message boxes, file dialogs and input dialogs, each run modally
// over the active window; only the progress dialog outlives a single call, held between progress
// and progressDone.
class QtDialogs final : public Dialogs
{
public:
    // Defined out of line so the unique_ptr of the forward-declared QProgressDialog is destroyed
    // where the type is complete.
    QtDialogs();
    ~QtDialogs() override;
    void information(const QString &text, const QString &title = QString()) override;
    bool question(const QString &title, const QString &text) override;
    SaveChoice saveChanges(const QString &title, const QString &text) override;
    void error(const QString &text) override;
    QString saveFile(const QString &title, const QString &filter, const QString &defaultExt,
                     const QString &initialName, const QString &initialDir = QString()) override;
    QString openFile(const QString &title, const QString &filter,
                     const QString &initialDir = QString()) override;
    QString openFolder(const QString &title) override;
    std::optional<QString> password(const QString &title, const QString &text) override;
    void table(const QString &title, const QStringList &headers, const QList<QStringList> &rows,
               const QString &text) override;
    bool progress(const QString &text) override;
    void progressDone() override;

private:
    // Null while no progress is shown; created by progress and released by progressDone or the
    // destructor.
    std::unique_ptr<QProgressDialog> m_progress;
};
