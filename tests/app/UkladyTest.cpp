// Every grid of every window at its default widths: each column's title fits its column,
// and an amount column holds an amount of millions (9999999,99) whole; and no window shows
// a misspelled text.
#include "support/ProgramFixture.h"

#include "DataGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QHeaderView>
#include <QStyle>

namespace {

using Uklady = ProgramFixture;

TEST_F(Uklady, EveryColumnShowsItsTitleAndItsAmountsWhole)
{
    start();
    autoRun();
    for (QWidget *okno : wszystkieOkna()) {
        for (DataGrid *grid : okno->findChildren<DataGrid *>()) {
            QHeaderView *h = grid->horizontalHeader();
            // The padding is twice the header margin, one on each side, plus the sort-indicator
            // mark, but only when the header shows that indicator.
            const int margines = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h)
                                 + (h->isSortIndicatorShown() ? h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) : 0);
            // Column specs and header sections share the index c, so spec c describes section c.
            const QVector<ColumnSpec> kolumny = grid->dataModel()->columns();
            for (int c = 0; c < kolumny.size(); ++c) {
                // A hidden section is not seen by a user, so its width need not fit anything.
                if (h->isSectionHidden(c))
                    continue;
                const ColumnSpec &k = kolumny.at(c);
                SCOPED_TRACE((okno->objectName() + QLatin1Char('.') + grid->objectName() + QLatin1Char('.') + k.field)
                                 .toStdString());
                // A title may span lines split at '\n'; it needs only the width of its widest
                // line, because each line sits on its own row.
                int szerokosc = 0;
                for (const QString &linia : k.title.split(QLatin1Char('\n')))
                    szerokosc = std::max(szerokosc, h->fontMetrics().horizontalAdvance(linia));
                // The title must fit with the header's own padding. With a header margin of 4 px
                // and a sort mark of 16 px, a 60 px title needs a section of at least 68 + 16 = 84
                // px.
                EXPECT_LE(szerokosc + margines, h->sectionSize(c)) << k.title.toStdString();
                // A format holding "0.00" marks an amount column. The sample amount is measured in
                // the grid's font, not the header's, and needs 10 px of slack inside the section.
                if (k.format.contains(QLatin1String("0.00"))) {
                    EXPECT_LE(grid->fontMetrics().horizontalAdvance(QStringLiteral("9999999,99")) + 10,
                              h->sectionSize(c));
                }
            }
        }
    }
}

} // namespace

namespace {

// The texts of every window as a user reads them: captions, labels, buttons, menu items,
// group and tab titles, grid headings.
QStringList teksty(QWidget *okno)
{
    QStringList out{okno->windowTitle()};
    for (const QLabel *l : okno->findChildren<QLabel *>())
        out << l->text();
    for (const QAbstractButton *b : okno->findChildren<QAbstractButton *>())
        out << b->text();
    // Accelerator marks are stripped so that a menu text reads as it is spelled; "&Plik" is
    // checked as "Plik".
    for (const QAction *a : okno->findChildren<QAction *>())
        out << QString(a->text()).remove(QLatin1Char('&'));
    for (const QGroupBox *g : okno->findChildren<QGroupBox *>())
        out << g->title();
    for (const QTabWidget *t : okno->findChildren<QTabWidget *>())
        for (int i = 0; i < t->count(); ++i)
            out << t->tabText(i);
    for (const DataGrid *g : okno->findChildren<DataGrid *>())
        for (const ColumnSpec &c : g->designColumns())
            out << c.title;
    return out;
}

TEST_F(Uklady, NoWindowShowsAMisspelledText)
{
    start();
    autoRun();
    QStringList wszystkie;
    for (QWidget *okno : wszystkieOkna())
        wszystkie << teksty(okno);
    // The texts are joined with '\n', and no sought phrase holds one, so a match never spans two
    // separate texts.
    const QString razem = wszystkie.join(QLatin1Char('\n'));
    for (const char *zle : {"Przygochów", "Watość VAT", "Fakturw", "zadarzenia", "Wpisu Księgu", "do pliki CSV",
                            "sttanów", "Lista Faktur:"})
        EXPECT_FALSE(razem.contains(QString::fromUtf8(zle))) << zle;
    // The correct spellings must be present. An empty or incomplete gather of texts would pass the
    // absence checks above, and these presence checks catch it.
    for (const char *dobrze : {"Dodaj fakturę do Podatkowej Księgi Przychodów i Rozchodów", "Wartość VAT",
                               "Lista Faktur w ewidencji:", "Opis zdarzenia gospodarczego", "podgląd/edycja Wpisu Księgi",
                               "eksportuj dane z Talvena do pliku CSV", "Lista wpisów Księgi:"})
        EXPECT_TRUE(razem.contains(QString::fromUtf8(dobrze))) << dobrze;
}

} // namespace
