// The message and file dialog service (see Dialogs.h).
#include "Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QQueue>
#include <QWidget>

namespace {

// State of scripted mode, shared by every Dialogs method. `on` stops the boxes from showing;
// `answers` and `files` are consumed first in, first out by questions and file dialogs; `shown`
// records every call, scripted or not.
struct Script
{
    bool on = false;
    QQueue<bool> answers;
    QQueue<QString> files;
    QList<Dialogs::Shown> shown;
};

// A function-local static gives one state for the whole process, built on first use.
Script &script()
{
    static Script s;
    return s;
}

// "Opis|*.csv|Inne|*.txt" -> "Opis (*.csv);;Inne (*.txt)"
QString qtFilter(const QString &filter)
{
    // Parts are taken in pairs, and a trailing description without a pattern is dropped:
    // "A|*.csv|B" gives "A (*.csv)". A ';' inside a pattern becomes a space, because Qt separates
    // patterns with spaces: "*.csv;*.txt" gives "(*.csv *.txt)".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(parts.at(i), QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return out.join(QStringLiteral(";;"));
}

QString caption(const QString &title)
{
    // An empty title falls back to the application's display name.
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

} // namespace

QWidget *Dialogs::parentWindow() { return QApplication::activeWindow(); }

QString Dialogs::displayText(const QString &text)
{
    QString t = text;
    // "\r\n" must be replaced before a lone '\r'; in the other order each "\r\n" would become
    // "\n\n".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void Dialogs::information(const QString &text, const QString &title)
{
    // The call is recorded before the scripted check, so `shown` also lists boxes that really
    // appeared.
    script().shown << Shown{Kind::Information, title, text};
    if (script().on)
        return;
    QMessageBox box(QMessageBox::Information, caption(title), displayText(text), QMessageBox::Ok,
                    parentWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

bool Dialogs::question(const QString &title, const QString &text)
{
    script().shown << Shown{Kind::Question, title, text};
    // An empty answer queue answers No, the same as the box's default button.
    if (script().on)
        return script().answers.isEmpty() ? false : script().answers.dequeue();
    QMessageBox box(QMessageBox::Question, caption(title), displayText(text),
                    QMessageBox::Yes | QMessageBox::No, parentWindow());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Tak"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nie"));
    // No is the default, so pressing Enter without choosing never answers Yes.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void Dialogs::error(const QString &text)
{
    script().shown << Shown{Kind::Error, QString(), text};
    if (script().on)
        return;
    QMessageBox box(QMessageBox::Critical, caption(QString()), displayText(text), QMessageBox::Ok,
                    parentWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

QString Dialogs::saveFile(const QString &title, const QString &filter, const QString &defaultExt,
                          const QString &initialName, const QString &initialDir)
{
    // The proposed file name is recorded as the entry's text.
    script().shown << Shown{Kind::SaveFile, title, initialName};
    // An empty file queue returns an empty path, which callers read as a cancel.
    if (script().on)
        return script().files.isEmpty() ? QString() : script().files.dequeue();
    QFileDialog dialog(parentWindow(), title, initialDir, qtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog does not ask before overwriting an existing file; the chosen path is returned as
    // it is.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    QString ext = defaultExt;
    // setDefaultSuffix takes the suffix without its dot: ".csv" becomes "csv".
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    dialog.setDefaultSuffix(ext);
    dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString Dialogs::openFile(const QString &title, const QString &filter, const QString &initialDir)
{
    script().shown << Shown{Kind::OpenFile, title, QString()};
    if (script().on)
        return script().files.isEmpty() ? QString() : script().files.dequeue();
    return QFileDialog::getOpenFileName(parentWindow(), title, initialDir, qtFilter(filter));
}

// Switching either way clears both queues and the record, so each test starts empty.
void Dialogs::setScripted(bool on)
{
    script().on = on;
    script().answers.clear();
    script().files.clear();
    script().shown.clear();
}

bool Dialogs::isScripted() { return script().on; }
void Dialogs::queueAnswer(bool yes) { script().answers.enqueue(yes); }
void Dialogs::queueFile(const QString &path) { script().files.enqueue(path); }
const QList<Dialogs::Shown> &Dialogs::shown() { return script().shown; }
void Dialogs::clearShown() { script().shown.clear(); }
// For a file dialog entry this is the proposed name, not a message.
QString Dialogs::lastText() { return script().shown.isEmpty() ? QString() : script().shown.constLast().text; }
