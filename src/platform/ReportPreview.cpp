// Preview window and page view (see ReportPreview.h).
#include "ReportPreview.h"

#include "Raport.h"
#include "ReportEngine.h"
#include "Dialogs.h"
#include "Guard.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

// The page is drawn as a pixmap on a centred label. Because the label is resizable, it fills the
// viewport when the page is smaller and scrolls when it is larger, over a dark background that
// sets off the white paper.
ReportPageView::ReportPageView(QWidget *parent) : QScrollArea(parent), m_label(new QLabel)
{
    m_label->setAlignment(Qt::AlignCenter);
    setWidget(m_label);
    setWidgetResizable(true);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
}

// Only the pointer is kept, so the PreparedReport must stay alive while it is shown; a new report
// always starts on its first page.
void ReportPageView::setReport(const PreparedReport *report)
{
    m_report = report;
    m_page = 0;
    refresh();
}

// There is no range check here: an index outside the report's pages shows an empty view, because
// pageImage then returns a null image.
void ReportPageView::setPage(int page)
{
    m_page = page;
    refresh();
}

// An explicit zoom is clamped to 10% to 800% and leaves fit mode, so later window resizes no
// longer rescale the page.
void ReportPageView::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    m_fit = FixedZoom;
    refresh();
}

void ReportPageView::setFit(Fit fit)
{
    m_fit = fit;
    refresh();
}

// Only the fit modes depend on the viewport's size, so a fixed zoom skips the re-render.
void ReportPageView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (m_fit != FixedZoom)
        refresh();
}

// Fits the paper into the viewport less a 24-pixel margin, by width alone or also by height for
// WholePage. For example, 210 mm at 96 dpi is about 794 px, so a viewport 1000 px wide gives 976 /
// 794, a zoom of about 1.23, clamped like a fixed zoom.
double ReportPageView::effectiveZoom() const
{
    if (!m_report || m_fit == FixedZoom)
        return m_zoom;
    const QSizeF mm = m_report->paperSizeMm();
    const double dpi = logicalDpiX();
    const double w = mm.width() / 25.4 * dpi;
    const double h = mm.height() / 25.4 * logicalDpiY();
    const QSize room = viewport()->size() - QSize(24, 24);
    double z = room.width() / w;
    if (m_fit == WholePage)
        z = std::min(z, room.height() / h);
    return std::clamp(z, 0.1, 8.0);
}

// Renders the current page on white at the horizontal logical dpi times the zoom, using that one
// dpi for both dimensions. paintPage gets the ratio of that dpi to PreparedReport::kDpi as its
// scale. Without a report or for a page out of range the image is null.
QImage ReportPageView::pageImage() const
{
    if (!m_report || m_page < 0 || m_page >= m_report->pageCount())
        return QImage();
    const double zoom = effectiveZoom();
    const QSizeF mm = m_report->paperSizeMm();
    const double dpi = logicalDpiX() * zoom;
    QImage image(QSize(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    m_report->paintPage(m_page, &painter, dpi / PreparedReport::kDpi);
    return image;
}

// A null image clears the label, so no stale page stays on view.
void ReportPageView::refresh()
{
    const QImage image = pageImage();
    m_label->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

ReportPreview::ReportPreview(Raport *report, bool templateEditing, QWidget *parent)
    : QWidget(parent, Qt::Window), m_report(report), m_templateEditing(templateEditing),
      m_view(new ReportPageView), m_error(new QLabel), m_pages(new QLabel),
      m_pageBox(new QSpinBox), m_zoom(new QComboBox), m_copies(new QComboBox), m_status(new QStatusBar)
{
    setObjectName(QStringLiteral("PodgladWydruku"));
    setWindowTitle(QStringLiteral("Talvena - Podgląd wydruku"));

    auto *bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Helper that captures bar by reference, so it may be used only inside this constructor; each
    // action gets an object name and its handler connected through guarded.
    auto action = [&](const QString &name, const QString &text, auto handler) {
        QAction *a = bar->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, guarded([handler] { handler(); }));
        return a;
    };
    action(QStringLiteral("drukuj"), QStringLiteral("Drukuj..."), [this] { printReport(); });
    bar->addSeparator();
    action(QStringLiteral("eksportPdf"), QStringLiteral("PDF..."), [this] { exportTo(QStringLiteral("pdf")); });
    action(QStringLiteral("eksportXlsx"), QStringLiteral("XLSX..."), [this] { exportTo(QStringLiteral("xlsx")); });
    action(QStringLiteral("eksportDocx"), QStringLiteral("DOCX..."), [this] { exportTo(QStringLiteral("docx")); });
    // A template that prints copies: the original alone or the original and its copies.
    m_copies->setObjectName(QStringLiteral("egzemplarze"));
    m_copies->addItems({QStringLiteral("Oryginał"), QStringLiteral("Oryginał i kopia")});
    m_copiesAction = bar->addWidget(m_copies);
    // Choosing an entry prepares the report again with all copies (index 1) or the original alone
    // (index 0) and shows the new pages.
    connect(m_copies, &QComboBox::activated, this, guarded([this](int index) {
        m_report->setAllCopies(index == 1);
        m_report->prepare();
        refresh();
    }));
    bar->addSeparator();
    m_zoom->addItems({QStringLiteral("Szerokość strony"), QStringLiteral("Cała strona"),
                      QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                      QStringLiteral("150%"), QStringLiteral("200%")});
    m_zoom->setObjectName(QStringLiteral("skala"));
    bar->addWidget(m_zoom);
    // Indexes 0 and 1 are the fit modes; the others read the percentage from the item text, so
    // "150%" loses its last character, gives 150 and sets zoom 1.5.
    connect(m_zoom, &QComboBox::activated, this, guarded([this](int index) {
        if (index == 0)
            m_view->setFit(ReportPageView::PageWidth);
        else if (index == 1)
            m_view->setFit(ReportPageView::WholePage);
        else
            m_view->setZoom(m_zoom->itemText(index).chopped(1).toDouble() / 100.0);
    }));
    bar->addSeparator();
    action(QStringLiteral("pierwszaStrona"), QStringLiteral("|<"), [this] { goTo(0); });
    action(QStringLiteral("poprzedniaStrona"), QStringLiteral("<"), [this] { goTo(m_view->page() - 1); });
    m_pageBox->setObjectName(QStringLiteral("strona"));
    m_pageBox->setMinimum(1);
    bar->addWidget(m_pageBox);
    // Typed page numbers are 1-based; goTo clamps them to the report's pages.
    connect(m_pageBox, &QSpinBox::valueChanged, this, guarded([this](int value) { goTo(value - 1); }));
    bar->addWidget(m_pages);
    action(QStringLiteral("nastepnaStrona"), QStringLiteral(">"), [this] { goTo(m_view->page() + 1); });
    // With no pages this asks for page -1, which goTo ignores because the count is zero.
    action(QStringLiteral("ostatniaStrona"), QStringLiteral(">|"), [this] { goTo(m_report->prepared().pageCount() - 1); });
    if (m_templateEditing) {
        bar->addSeparator();
        action(QStringLiteral("otworzSzablon"), QStringLiteral("Otwórz szablon..."), [this] { openTemplate(); });
        action(QStringLiteral("zapiszSzablon"), QStringLiteral("Zapisz szablon..."), [this] { saveTemplate(); });
        action(QStringLiteral("edytujSzablon"), QStringLiteral("Edytuj szablon..."), [this] { editTemplate(); });
    }
    action(QStringLiteral("zamknij"), QStringLiteral("Zamknij"), [this] { close(); });

    m_error->setObjectName(QStringLiteral("bladSzablonu"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("QLabel { color: #b00000; background: #fff0f0; padding: 6px; }"));
    m_error->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_error);
    layout->addWidget(m_view, 1);
    m_status->setObjectName(QStringLiteral("pasekStanu"));
    m_status->setSizeGripEnabled(false);
    layout->addWidget(m_status);
    // The whole toolbar in sight ("Zamknij" never behind its "»") and the window within
    // the screen's work area.
    QSize rozmiar(std::max(900, bar->sizeHint().width()), 1000);
    // The window is at least 900 wide, wide enough for the toolbar and 1000 high, then cut to the
    // screen's available area less 20 by 60 pixels; a work area 1040 high caps the height at 980.
    if (QScreen *s = screen())
        rozmiar = rozmiar.boundedTo(s->availableGeometry().size() - QSize(20, 60));
    resize(rozmiar);
}

QString ReportPreview::proposedName(const QString &extension) const
{
    QString base = m_report->documentName().trimmed();
    if (base.isEmpty())
        base = QFileInfo(m_report->fileName()).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("wydruk");
    static const QRegularExpression niedozwolone(QStringLiteral("[/\\\\:*?\"<>|]"));
    base.replace(niedozwolone, QStringLiteral("-"));
    return base + QLatin1Char('.') + extension;
}

QString ReportPreview::errorText() const { return m_error->text(); }

// Shows the report's current result. The error banner appears only when there is an error, the
// view returns to the first page, and the copies box shows only when there is more than one copy.
// The box is set to the report's choice with its signals blocked.
void ReportPreview::refresh()
{
    const PreparedReport &r = m_report->prepared();
    m_error->setText(r.error);
    m_error->setVisible(!r.error.isEmpty());
    m_view->setReport(&r);
    m_copiesAction->setVisible(r.copies.size() > 1);
    {
        const QSignalBlocker block(m_copies);
        m_copies->setCurrentIndex(m_report->allCopies() ? 1 : 0);
    }
    updatePaging();
}

// Does nothing when there are no pages. Otherwise it clamps the index, so 7 in a 5-page report
// shows index 4, and re-renders only when the page changes. The paging is updated in any case, so
// the box shows the clamped value.
void ReportPreview::goTo(int page)
{
    const int count = m_report->prepared().pageCount();
    if (count == 0)
        return;
    page = std::clamp(page, 0, count - 1);
    if (page != m_view->page())
        m_view->setPage(page);
    updatePaging();
}

// The blocker keeps setValue from calling goTo again through valueChanged. The maximum stays at
// least 1, the box's minimum, and the box is disabled while there are no pages.
void ReportPreview::updatePaging()
{
    const int count = m_report->prepared().pageCount();
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setMaximum(std::max(1, count));
    m_pageBox->setValue(m_view->page() + 1);
    m_pageBox->setEnabled(count > 0);
    m_pages->setText(QStringLiteral(" z %1 ").arg(count));
}

// Any kind other than pdf or xlsx is treated as docx. The proposed name uses the kind as its
// extension, and a cancelled choice exports nothing. The old status message is cleared first, and
// the saved path appears only after the export call returns.
void ReportPreview::exportTo(const QString &kind)
{
    QString filter;
    if (kind == QLatin1String("pdf"))
        filter = QStringLiteral("Dokument PDF|*.pdf");
    else if (kind == QLatin1String("xlsx"))
        filter = QStringLiteral("Skoroszyt Excel|*.xlsx");
    else
        filter = QStringLiteral("Dokument Word|*.docx");
    const QString path = m_report->dialogs().saveFile(QStringLiteral("Eksport wydruku"), filter, kind,
                                                      proposedName(kind));
    if (path.isEmpty())
        return;
    m_status->clearMessage();
    if (kind == QLatin1String("pdf"))
        m_report->exportPdf(path);
    else if (kind == QLatin1String("xlsx"))
        m_report->exportXlsx(path);
    else
        m_report->exportDocx(path);
    m_status->showMessage(QStringLiteral("Zapisano plik: %1").arg(QDir::toNativeSeparators(path)));
}

// There is nothing to print without pages. The printer is high-resolution and named after the
// template file; the dialog limits the range to the report's pages, and printing happens only if
// the user accepts it.
void ReportPreview::printReport()
{
    if (m_report->prepared().pageCount() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(m_report->fileName()).completeBaseName());
    if (!m_report->service().ui().choosePrinter(printer, m_report->prepared().pageCount(), this))
        return;
    m_report->print(&printer);
}

// Starts in the template's folder. A file that cannot be loaded throws Error with its path;
// otherwise the report is prepared from the loaded template and the preview shows it.
void ReportPreview::openTemplate()
{
    const QString path = m_report->dialogs().openFile(QStringLiteral("Otwórz szablon wydruku"),
                                           QStringLiteral("Szablon wydruku|*.fr3"),
                                           QFileInfo(m_report->fileName()).absolutePath());
    if (path.isEmpty())
        return;
    if (!m_report->loadFromFile(path))
        throw Error(QStringLiteral("Nie można odczytać szablonu wydruku:\r%1").arg(path));
    m_report->prepare();
    refresh();
}

// Proposes the current template's name and folder, and a cancel writes nothing; the preview keeps
// showing the same prepared pages.
void ReportPreview::saveTemplate()
{
    const QString path = m_report->dialogs().saveFile(QStringLiteral("Zapisz szablon wydruku"),
                                           QStringLiteral("Szablon wydruku|*.fr3"), QStringLiteral("fr3"),
                                           QFileInfo(m_report->fileName()).fileName(),
                                           QFileInfo(m_report->fileName()).absolutePath());
    if (!path.isEmpty())
        m_report->saveToFile(path);
}

// Under the modal seam, openDesigner returns once the designer closes. The report is then prepared
// again, so any template saved in the designer shows in the preview.
void ReportPreview::editTemplate()
{
    m_report->openDesigner();
    m_report->prepare();
    refresh();
}
