// The real message boxes and file dialogs (see QtDialogs.h).
#include "QtDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>

namespace {

// "Opis|*.csv|Inne|*.txt" -> "Opis (*.csv);;Inne (*.txt)"
QString qtFilter(const QString &filter)
{
    // Parts are read two at a time, so a trailing description without a pattern is dropped, and
    // semicolons between patterns become spaces: "Dane|*.csv;*.txt" yields "Dane (*.csv *.txt)".
    // An empty filter splits into one part and so gives an empty Qt filter.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(
            parts.at(i), QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return out.join(QStringLiteral(";;"));
}

// An empty title falls back to the application's display name, so every box has a caption.
QString caption(const QString &title)
{
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

// Dialogs are parented to whichever window is active at the moment of the call; with none active
// the parent is null and the dialog stands alone.
QWidget *parentWindow() { return QApplication::activeWindow(); }

} // namespace

QtDialogs::QtDialogs() = default;
QtDialogs::~QtDialogs() = default;

// Creates the dialog on the first call only and reuses it until progressDone, so the text is used
// only when the dialog is created. Each call processes pending events so the dialog repaints and
// its button can be pressed, and returns true once Przerwij was pressed. The range 0 to 0 makes
// the bar a busy indicator with no percentage.
bool QtDialogs::progress(const QString &text)
{
    if (!m_progress) {
        // Modal: while the work runs, the only thing the user can do is stop it.
        m_progress = std::make_unique<QProgressDialog>(displayText(text), QStringLiteral("Przerwij"), 0, 0,
                                                       parentWindow());
        m_progress->setWindowTitle(caption(QString()));
        m_progress->setWindowModality(Qt::ApplicationModal);
        // A zero minimum duration shows the dialog at once instead of after QProgressDialog's
        // default delay.
        m_progress->setMinimumDuration(0);
        m_progress->show();
    }
    QApplication::processEvents();
    return m_progress->wasCanceled();
}

// Destroying the dialog closes it, so the next progress call starts a fresh one with its cancelled
// state cleared.
void QtDialogs::progressDone() { m_progress.reset(); }

void QtDialogs::information(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Information, caption(title), displayText(text), QMessageBox::Ok,
                    parentWindow());
    // Button captions are set here so the boxes carry the program's own Polish wording rather than
    // Qt's.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

bool QtDialogs::question(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, caption(title), displayText(text),
                    QMessageBox::Yes | QMessageBox::No, parentWindow());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Tak"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nie"));
    // No is the default, so pressing Enter without choosing answers no.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// Enter picks Tak and Escape picks Anuluj; any result other than Yes or No, the escape included,
// maps to Cancel.
Dialogs::SaveChoice QtDialogs::saveChanges(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, caption(title), displayText(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parentWindow());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Tak"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nie"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Anuluj"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return SaveChoice::Save;
    case QMessageBox::No:
        return SaveChoice::Discard;
    default:
        return SaveChoice::Cancel;
    }
}

void QtDialogs::error(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, caption(QString()), displayText(text), QMessageBox::Ok,
                    parentWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

QString QtDialogs::saveFile(const QString &title, const QString &filter,
                            const QString &defaultExt, const QString &initialName,
                            const QString &initialDir)
{
    QFileDialog dialog(parentWindow(), title, initialDir, qtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog does not ask before overwriting, so an existing file that is chosen is returned
    // as it is. A leading dot is stripped because setDefaultSuffix takes the suffix alone: ".csv"
    // becomes "csv".
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    QString ext = defaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    dialog.setDefaultSuffix(ext);
    dialog.selectFile(initialName);
    // A cancelled dialog yields an empty string, which callers treat as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtDialogs::openFile(const QString &title, const QString &filter,
                            const QString &initialDir)
{
    // Returns an empty string when the user cancels.
    return QFileDialog::getOpenFileName(parentWindow(), title, initialDir, qtFilter(filter));
}

std::optional<QString> QtDialogs::password(const QString &title, const QString &text)
{
    // ok tells a cancelled dialog (nullopt) from an accepted empty entry (an empty string); the
    // field masks what is typed.
    bool ok = false;
    const QString haslo = QInputDialog::getText(parentWindow(), title.isEmpty() ? QApplication::applicationName() : title,
                                                displayText(text), QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return haslo;
}

QString QtDialogs::openFolder(const QString &title)
{
    return QFileDialog::getExistingDirectory(parentWindow(), title);
}

// Shows rows under the headers in a read-only table; cells past the header count are dropped and
// short rows leave their remaining cells empty. Each cell repeats its text as a tool tip, so a
// value cut off by its column can still be read.
void QtDialogs::table(const QString &title, const QStringList &headers, const QList<QStringList> &rows,
                      const QString &text)
{
    QDialog d(parentWindow());
    d.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    auto *uklad = new QVBoxLayout(&d);
    auto *tabela = new QTableWidget(int(rows.size()), int(headers.size()), &d);
    tabela->setHorizontalHeaderLabels(headers);
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->setWordWrap(true);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size() && c < headers.size(); ++c) {
            auto *komorka = new QTableWidgetItem(rows.at(r).at(c));
            komorka->setToolTip(rows.at(r).at(c));
            tabela->setItem(r, c, komorka);
        }
    // The last column takes the spare width; columns and rows are sized to their contents before
    // the dialog gets its 900 by 480 starting size.
    tabela->horizontalHeader()->setStretchLastSection(true);
    tabela->resizeColumnsToContents();
    tabela->resizeRowsToContents();
    uklad->addWidget(tabela);
    uklad->addWidget(new QLabel(displayText(text), &d));
    auto *przyciski = new QDialogButtonBox(QDialogButtonBox::Ok, &d);
    QObject::connect(przyciski, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    uklad->addWidget(przyciski);
    d.resize(900, 480);
    // Blocks until OK or Escape closes the dialog; the table, label and buttons are its children
    // and go with it.
    d.exec();
}
