// Every grid of every window at its default widths: each column's title fits its column,
// and an amount column holds an amount of millions (9999999,99) whole.
#include "support/ProgramFixture.h"

#include "platform/DataGrid.h"

#include <QApplication>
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
            const int margines = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h)
                                 + (h->isSortIndicatorShown() ? h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) : 0);
            const QVector<ColumnSpec> kolumny = grid->dataModel()->columns();
            for (int c = 0; c < kolumny.size(); ++c) {
                if (h->isSectionHidden(c))
                    continue;
                const ColumnSpec &k = kolumny.at(c);
                SCOPED_TRACE((okno->objectName() + QLatin1Char('.') + grid->objectName() + QLatin1Char('.') + k.field)
                                 .toStdString());
                int szerokosc = 0;
                for (const QString &linia : k.title.split(QLatin1Char('\n')))
                    szerokosc = std::max(szerokosc, h->fontMetrics().horizontalAdvance(linia));
                EXPECT_LE(szerokosc + margines, h->sectionSize(c)) << k.title.toStdString();
                if (k.format.contains(QLatin1String("0.00"))) {
                    EXPECT_LE(grid->fontMetrics().horizontalAdvance(QStringLiteral("9999999,99")) + 10,
                              h->sectionSize(c));
                }
            }
        }
    }
}

} // namespace
