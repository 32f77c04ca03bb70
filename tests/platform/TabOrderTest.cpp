// The keyboard order of a form follows its layouts, whatever order the fields were made in.
#include "FormFields.h"
#include "TabOrder.h"
#include "support/Klawiatura.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

template <typename T>
T *nazwany(const QString &nazwa, QWidget *parent)
{
    auto *w = new T(parent);
    w->setObjectName(nazwa);
    return w;
}

TEST(TabOrder, FollowsGridRowsGroupsPagesAndContainersNotTheOrderOfMaking)
{
    QWidget form;
    form.setObjectName(QStringLiteral("form"));
    auto *v = new QVBoxLayout(&form);

    // A grid made column by column reads row by row.
    auto *grid = new QGridLayout;
    grid->addWidget(nazwany<QLineEdit>(QStringLiteral("c"), &form), 1, 0);
    grid->addWidget(nazwany<QLineEdit>(QStringLiteral("a"), &form), 0, 0);
    grid->addWidget(nazwany<QLabel>(QStringLiteral("napis"), &form), 0, 2);
    grid->addWidget(nazwany<QLineEdit>(QStringLiteral("d"), &form), 1, 1);
    grid->addWidget(nazwany<QLineEdit>(QStringLiteral("b"), &form), 0, 1);
    v->addLayout(grid);

    // Two groups side by side, the right one made first: the left group comes first.
    auto *prawa = new QGroupBox(&form);
    auto *p = new QVBoxLayout(prawa);
    p->addWidget(nazwany<QLineEdit>(QStringLiteral("p1"), prawa));
    p->addWidget(dateField(QStringLiteral("data"), prawa));
    auto *lewa = new QGroupBox(&form);
    auto *l = new QVBoxLayout(lewa);
    l->addWidget(nazwany<QLineEdit>(QStringLiteral("l1"), lewa));
    auto *grupy = new QHBoxLayout;
    grupy->addWidget(lewa);
    grupy->addWidget(prawa);
    v->addLayout(grupy);

    // Pages after their tab bar; a plain container's buttons in its own layout.
    auto *zakladki = new QTabWidget(&form);
    for (const QString &nazwa : {QStringLiteral("t1"), QStringLiteral("t2")}) {
        auto *strona = new QWidget(zakladki);
        (new QVBoxLayout(strona))->addWidget(nazwany<QLineEdit>(nazwa, strona));
        zakladki->addTab(strona, nazwa);
    }
    v->addWidget(zakladki);
    auto *przyciski = new QWidget(&form);
    auto *drugi = nazwany<QToolButton>(QStringLiteral("b2"), przyciski);
    auto *pierwszy = nazwany<QToolButton>(QStringLiteral("b1"), przyciski);
    auto *h = new QHBoxLayout(przyciski);
    h->addWidget(pierwszy);
    h->addWidget(drugi);
    v->addWidget(przyciski);
    v->addWidget(new QProgressBar(&form));
    // Placed by hand, outside every layout: last.
    nazwany<QLineEdit>(QStringLiteral("poza"), &form);

    EXPECT_EQ(kolejnosc(TabOrder::visual(&form)),
              kolejnosc(QStringList{"a", "b", "c", "d", "l1", "p1", "data", "zakładki", "t1", "t2",
                                    "b1", "b2", "poza"}));

    // Applied, real Tab presses walk it (the hidden page is passed over, the date box is one
    // stop).
    TabOrder::apply(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(kolejnosc(przejdzTabem(form.findChild<QWidget *>(QStringLiteral("a")))),
              kolejnosc(QStringList{"a", "b", "c", "d", "l1", "p1", "data", "zakładki", "t1", "b1",
                                    "b2", "poza"}));
}

} // namespace
