// The about box (see Oprogramiefrm.h).
#include "Oprogramiefrm.h"

#include "Guard.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The style of every plain value on the page; odnosnik repeats it inline in the link so both kinds
// of value look the same.
const QString kWartosc = QStringLiteral("color: maroon; font-weight: bold;");

// Paints the 128-pixel logo at run time: a rounded square with a vertical blue gradient, a large
// white letter, and the name in small spaced capitals below it.
QPixmap logo()
{
    QPixmap pix(128, 128);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 128);
    g.setColorAt(0, QColor(44, 98, 160));
    g.setColorAt(1, QColor(22, 52, 96));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(4, 4, 120, 120), 22, 22);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(72);
    p.setFont(f);
    p.drawText(QRectF(4, 0, 120, 104), Qt::AlignCenter, QStringLiteral("T"));
    f.setPixelSize(15);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(f);
    p.drawText(QRectF(4, 84, 120, 30), Qt::AlignCenter, QStringLiteral("TALVENA"));
    return pix;
}

// A value the user can select and copy with the mouse but not edit.
QLabel *wartosc(const QString &tekst, QWidget *parent)
{
    auto *l = new QLabel(tekst, parent);
    l->setStyleSheet(kWartosc);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A value that opens its address: in the browser, or a new message for mailto:. Tab
// reaches it in one step with its link picked, so Enter opens it.
class Odnosnik : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        // QLabel's own focusNextPrevChild is called directly. With link interaction it moves the
        // selection onto the label's link instead of passing focus to the next widget: forward for
        // Tab, backward for Backtab. Focus that arrives any other way, such as a mouse click,
        // picks no link.
        QLabel::focusInEvent(event);
        if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
            QLabel::focusNextPrevChild(event->reason() == Qt::TabFocusReason);
    }
};

// The address and the text are both HTML-escaped before they go into the anchor, so an ampersand
// or a quote in them cannot break the markup. The tooltip shows the raw address.
QLabel *odnosnik(const QString &adres, const QString &tekst, QWidget *parent)
{
    auto *l = new Odnosnik(parent);
    l->setTextFormat(Qt::RichText);
    l->setText(QStringLiteral("<a href=\"%1\" style=\"color: maroon; font-weight: bold;\">%2</a>")
                   .arg(adres.toHtmlEscaped(), tekst.toHtmlEscaped()));
    l->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // With external links on, the label opens the address itself through the desktop services; no
    // handler is needed.
    l->setOpenExternalLinks(true);
    l->setToolTip(adres);
    return l;
}

} // namespace

// The tab is a grid of three columns: captions on the right of column 0, values in column 1, and
// the logo in column 2 along the right edge.
TOprogramie::TOprogramie(QWidget *parent)
    : ModuleWindow(QStringLiteral("Talvena - O programie..."), parent)
{
    setObjectName(QStringLiteral("Oprogramie"));
    // A dialog: Escape closes it as its close box does.
    closeOnEscape();
    // A fixed-size window of the dialog kind.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    PageControl1 = new QTabWidget(page);
    auto *tab = new QWidget(PageControl1);
    PageControl1->addTab(tab, QStringLiteral("Informacje o programie Talvena"));
    layout->addWidget(PageControl1);
    setCentralWidget(page);

    auto *grid = new QGridLayout(tab);
    grid->setContentsMargins(18, 16, 18, 16);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);

    Label1 = new QLabel(QStringLiteral("Talvena\n"
                                       "Korvix - Weltram"),
                        tab);
    QFont tytul = Label1->font();
    tytul.setBold(true);
    tytul.setPointSizeF(tytul.pointSizeF() * 1.3);
    Label1->setFont(tytul);
    Label1->setStyleSheet(QStringLiteral("color: maroon;"));
    grid->addWidget(Label1, 0, 0, 1, 2);

    Label2 = new QLabel(tab);
    Label2->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    grid->addWidget(Label2, 1, 0, 1, 2);

    // Starts empty; FormCreate writes the build date into it.
    Label3 = wartosc(QString(), tab);
    Label4 = wartosc(QStringLiteral("Weltram"), tab);
    Label5 = odnosnik(QStringLiteral("https://www.korvix.pl"), QStringLiteral("www.korvix.pl"), tab);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label6 = wartosc(QStringLiteral("+48 12 345 67 89"), tab);
    Label7 = odnosnik(QStringLiteral("mailto:biuro@korvix.pl"), QStringLiteral("biuro@korvix.pl"), tab);
    Label7->setObjectName(QStringLiteral("Label7"));
    // The five caption and value pairs fill rows 2 to 6, so row ends at 7. That row takes the
    // spare height, and the logo spans rows 0 to 6.
    int row = 2;
    for (const auto &[podpis, label] :
         {std::pair{"Data kompilacji:", Label3}, std::pair{"Autor:", Label4},
          std::pair{"Strona producenta:", Label5}, std::pair{"Telefon:", Label6},
          std::pair{"Adres poczty e-mail:", Label7}}) {
        auto *l = new QLabel(QString::fromUtf8(podpis), tab);
        grid->addWidget(l, row, 0, Qt::AlignRight);
        grid->addWidget(label, row++, 1);
    }
    grid->setRowStretch(row, 1);
    // Only the value column grows, so wide text pushes the logo to the right and never squeezes
    // the captions.
    grid->setColumnStretch(1, 1);

    Image1 = new QLabel(tab);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(logo());
    Image1->setAlignment(Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(Image1, 0, 2, row, 1);

    // Must come after every label exists, because FormCreate writes into Label2 and Label3.
    Guard::run([this] { FormCreate(); });
    // Sized once its content is in place: at least 560 pixels wide, as tall as the layout asks.
    setFixedSize(sizeHint().expandedTo(QSize(560, 0)));
}

void TOprogramie::FormCreate()
{
    Label2->setText(
        QStringLiteral("Prezentowana wersja 3.1.0 jest wersją rozwojowo - użytkową."));
    Label3->setText(QStringLiteral("2015-12-23"));
}
