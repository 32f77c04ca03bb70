// Record navigator (see Nawigator.h).
#include "Nawigator.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {

// One button's symbol, tooltip and object name.
struct Opis
{
    const char *znak;
    const char *podpowiedz;
    const char *nazwa;
};

// Indexed by the Przycisk value, so the rows must follow the enum's order: Wstaw, Usun, Edytuj,
// Zapisz, Anuluj.
const Opis kOpisy[] = {
    {"+", "Dodaj nowy", "Wstaw"},
    {"\u2212", "Usuń", "Usun"},
    {"\u270E", "Edytuj", "Edytuj"},
    {"\u2714", "Zapisz zmiany", "Zapisz"},
    {"\u2716", "Anuluj zmiany", "Anuluj"},
};

} // namespace

Nawigator::Nawigator(const QList<Przycisk> &przyciski, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Buttons appear in the order the caller lists them. A kind not listed keeps a null slot in
    // m_przyciski, and ustawStan skips it.
    for (const Przycisk p : przyciski) {
        const Opis &opis = kOpisy[p];
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromUtf8(opis.nazwa));
        b->setText(QString::fromUtf8(opis.znak));
        b->setToolTip(QString::fromUtf8(opis.podpowiedz));
        b->setFixedSize(30, 26);
        QFont f = b->font();
        f.setPointSizeF(f.pointSizeF() * 1.15);
        f.setBold(true);
        b->setFont(f);
        layout->addWidget(b);
        m_przyciski[p] = b;
        // p is captured by value, so each button reports its own kind.
        connect(b, &QToolButton::clicked, this, [this, p] { emit klikniety(p); });
    }
    layout->addStretch();
    // Starts as for a non-empty set being browsed: insert, delete and edit are on; post and cancel
    // are off.
    ustawStan(false);
}

QToolButton *Nawigator::przycisk(Przycisk p) const { return m_przyciski[p]; }

void Nawigator::ustawStan(bool wEdycji, bool pusty)
{
    if (m_przyciski[Wstaw])
        m_przyciski[Wstaw]->setEnabled(!wEdycji);
    for (const Przycisk p : {Usun, Edytuj})
        if (m_przyciski[p])
            m_przyciski[p]->setEnabled(!wEdycji && !pusty);
    for (const Przycisk p : {Zapisz, Anuluj})
        if (m_przyciski[p])
            m_przyciski[p]->setEnabled(wEdycji);
}
