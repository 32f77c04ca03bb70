// The report designer (see ReportDesigner.h).
#include "ReportDesigner.h"

#include "Raport.h"
#include "ReportPreview.h"
#include "Dialogs.h"
#include "Guard.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

// Places the template editor on the left, the live preview with its page box on the right, and the
// message list and buttons below. It then lays the template out once, so the preview is filled
// when the dialog opens.
ReportDesigner::ReportDesigner(Raport *report, QWidget *parent)
    : QDialog(parent), m_report(report), m_text(new QPlainTextEdit), m_view(new ReportPageView),
      m_page(new QSpinBox), m_pages(new QLabel), m_messages(new QListWidget), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("ProjektantWydruku"));
    const QString name = QFileInfo(report->fileName()).fileName();
    // The template file's name is appended only when the report has a file name.
    setWindowTitle(QStringLiteral("Talvena - Projektant wydruku") + (name.isEmpty() ? QString() : QStringLiteral(" - ") + name));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(1400, 900);

    m_text->setObjectName(QStringLiteral("tekstSzablonu"));
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setPlainText(report->templateText());
    m_messages->setObjectName(QStringLiteral("uwagi"));
    m_messages->setMaximumHeight(120);
    m_page->setObjectName(QStringLiteral("strona"));
    m_page->setMinimum(1);

    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *paging = new QHBoxLayout;
    paging->addWidget(new QLabel(QStringLiteral("Podgląd na bieżących danych, strona:")));
    paging->addWidget(m_page);
    paging->addWidget(m_pages);
    paging->addStretch();
    rightLayout->addLayout(paging);
    rightLayout->addWidget(m_view, 1);

    auto *splitter = new QSplitter;
    splitter->addWidget(m_text);
    splitter->addWidget(right);
    splitter->setSizes({700, 700});

    auto *saveButton = new QPushButton(QStringLiteral("Zapisz"));
    saveButton->setObjectName(QStringLiteral("zapisz"));
    auto *closeButton = new QPushButton(QStringLiteral("Zamknij"));
    closeButton->setObjectName(QStringLiteral("zamknij"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(new QLabel(QStringLiteral("Uwagi:")));
    layout->addWidget(m_messages);
    layout->addLayout(buttons);

    // Typing restarts a 400 ms single-shot timer, so the preview is laid out after a pause in
    // typing rather than on every keystroke.
    m_timer->setSingleShot(true);
    m_timer->setInterval(400);
    connect(m_timer, &QTimer::timeout, this, guarded([this] { refreshPreview(); }));
    // setPlainText above runs before this connection, so loading the template does not mark it
    // modified; every later edit does.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        m_modified = true;
        m_timer->start();
    });
    // The spin box counts pages from 1, the view from 0.
    connect(m_page, &QSpinBox::valueChanged, this, guarded([this](int page) { m_view->setPage(page - 1); }));
    connect(saveButton, &QPushButton::clicked, this, guarded([this] { save(); }));
    connect(closeButton, &QPushButton::clicked, this, guarded([this] { close(); }));

    refreshPreview();
}

// Stops a pending timer, so a direct call does not lay out the same text twice. It lays the
// current text out through the report and resets the page box to page 1 of at least one page. The
// blocker keeps those changes from emitting valueChanged, since setReport has already returned the
// view to its first page.
void ReportDesigner::refreshPreview()
{
    m_timer->stop();
    m_prepared = m_report->prepareText(m_text->toPlainText());
    m_view->setReport(&m_prepared);
    const QSignalBlocker block(m_page);
    m_page->setMaximum(std::max(1, m_prepared.pageCount()));
    m_page->setValue(1);
    m_pages->setText(QStringLiteral("z %1").arg(m_prepared.pageCount()));

    // The list is rebuilt on each layout: the error in red, then each note in amber marked as
    // shown empty, or one no-errors line when there are neither.
    m_messages->clear();
    if (!m_prepared.error.isEmpty()) {
        auto *item = new QListWidgetItem(m_prepared.error, m_messages);
        item->setForeground(QColor(176, 0, 0));
    }
    for (const QString &note : m_prepared.notes) {
        auto *item = new QListWidgetItem(note + QStringLiteral(" (pokazane jako puste)"), m_messages);
        item->setForeground(QColor(160, 90, 0));
    }
    if (m_messages->count() == 0)
        new QListWidgetItem(QStringLiteral("Szablon bez błędów."), m_messages);
}

QStringList ReportDesigner::messages() const
{
    QStringList lines;
    for (int i = 0; i < m_messages->count(); ++i)
        lines << m_messages->item(i)->text();
    return lines;
}

// Uses the report's own file when it has one; otherwise it asks for a path and returns false on
// cancel, leaving the text marked modified. The text is handed to the report before the report
// writes it out.
bool ReportDesigner::save()
{
    QString path = m_report->fileName();
    if (path.isEmpty()) {
        path = m_report->dialogs().saveFile(QStringLiteral("Zapisz szablon wydruku"), QStringLiteral("Szablon wydruku|*.fr3"),
                                 QStringLiteral("fr3"), QStringLiteral("szablon.fr3"));
        if (path.isEmpty())
            return false;
    }
    m_report->setTemplateText(m_text->toPlainText());
    m_report->saveToFile(path);
    m_modified = false;
    return true;
}

// Unchanged text closes at once. Answering yes saves through Guard::run and allows the close only
// when that returns true and nothing is left modified, so cancelling the file choice keeps the
// dialog open. Answering no clears the modified mark and closes.
bool ReportDesigner::confirmClose()
{
    if (!m_modified)
        return true;
    if (m_report->dialogs().question(QStringLiteral("Projektant wydruku"),
                          QStringLiteral("Szablon został zmieniony.\rCzy zapisać zmiany?")))
        return Guard::run([this] { save(); }) && !m_modified;
    m_modified = false;
    return true;
}

// The close box and close() both go through the confirmation; ignoring the event keeps the dialog
// open.
void ReportDesigner::closeEvent(QCloseEvent *event)
{
    if (confirmClose())
        event->accept();
    else
        event->ignore();
}

// Escape reaches QDialog::reject only after the confirmation, so pressing it cannot silently throw
// away an edited template.
void ReportDesigner::reject()
{
    if (confirmClose())
        QDialog::reject();
}
