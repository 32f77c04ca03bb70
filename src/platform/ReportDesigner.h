// The designer of a report object: the template's text beside a live preview over the
// report's current data, with the template's errors and the fields the data does not
// have listed below; "Zapisz" writes the template back to its file in the data folder.
#pragma once

#include "ReportEngine.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class QTimer;
class Raport;
class ReportPageView;

class ReportDesigner : public QDialog
{
    Q_OBJECT
public:
    explicit ReportDesigner(Raport *report, QWidget *parent = nullptr);

    QPlainTextEdit *editor() const { return m_text; }
    // Lays the edited text out now (the editor does it by itself after a short pause).
    void refreshPreview();
    const PreparedReport &preview() const { return m_prepared; }
    // Lines of the list under the preview: the error first, then the notes.
    QStringList messages() const;
    bool isModified() const { return m_modified; }
    // Writes the text to the report's template file; false when there is no file name
    // and none was chosen.
    bool save();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    bool confirmClose();

    Raport *m_report;
    QPlainTextEdit *m_text;
    ReportPageView *m_view;
    QSpinBox *m_page;
    QLabel *m_pages;
    QListWidget *m_messages;
    QTimer *m_timer;
    PreparedReport m_prepared;
    bool m_modified = false;
};
