// The preview window of a report object: its pages as they will print, zoom, paging,
// printing and export; for the report objects of the VAT registers and the warehouse also
// loading, saving and editing the template. Also the page view the designer shares.
#pragma once

#include <QScrollArea>
#include <QWidget>

class PreparedReport;
class QAction;
class QComboBox;
class QLabel;
class QSpinBox;
class QStatusBar;
class Raport;

// One page of a prepared report, at a zoom, in a scroll area.
class ReportPageView : public QScrollArea
{
    Q_OBJECT
public:
    enum Fit { FixedZoom, PageWidth, WholePage };

    explicit ReportPageView(QWidget *parent = nullptr);

    void setReport(const PreparedReport *report); // not owned; null shows nothing
    void setPage(int page);
    int page() const { return m_page; }
    void setZoom(double zoom);  // 1.0 = the paper's real size on the screen
    void setFit(Fit fit);
    double zoom() const { return m_zoom; }
    // The page as the view shows it (empty when there is no page).
    QImage pageImage() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    double effectiveZoom() const;

    const PreparedReport *m_report = nullptr;
    QLabel *m_label;
    int m_page = 0;
    double m_zoom = 1.0;
    Fit m_fit = PageWidth;
};

class ReportPreview : public QWidget
{
    Q_OBJECT
public:
    ReportPreview(Raport *report, bool templateEditing, QWidget *parent = nullptr);

    // Shows the report's prepared pages (or its error) from the first page.
    void refresh();
    ReportPageView *view() const { return m_view; }
    QString errorText() const;
    bool offersTemplateEditing() const { return m_templateEditing; }
    // The bar at the bottom that confirms an export.
    QStatusBar *statusBar() const { return m_status; }
    // The file name an export proposes: the report's document name (or its template's
    // name) with the characters a file name cannot hold ("/", "\", ":" ...) as "-".
    QString proposedName(const QString &extension) const;

private:
    void goTo(int page);
    void updatePaging();
    void exportTo(const QString &kind);
    void printReport();
    void openTemplate();
    void saveTemplate();
    void editTemplate();

    Raport *m_report;
    bool m_templateEditing;
    ReportPageView *m_view;
    QLabel *m_error;
    QLabel *m_pages;
    QSpinBox *m_pageBox;
    QComboBox *m_zoom;
    QComboBox *m_copies; // "Oryginał", "Oryginał i kopia"
    QAction *m_copiesAction = nullptr;
    QStatusBar *m_status;
};
