// The stock level dialog (see ZmianaStanuMagfrm.h).
#include "ZmianaStanuMagfrm.h"

#include "Zmiany.h"
#include "Errors.h"
#include "Formats.h"
#include "Dialogs.h"
#include "FormFields.h"
#include "Guard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds a value label that the user cannot edit but can select and copy with the mouse; the
// object name lets the label be found by name.
QLabel *wartosc(const QString &nazwa, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(nazwa);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

// The dialog opens its own record access on the database for writing the level, and keeps the
// dialogs service for its messages.
TZmianaStanuMag::TZmianaStanuMag(Database &db, Dialogs &dialogs, QWidget *parent)
    : ModuleWindow(QStringLiteral("Talvena - Zmiana stanu magazynowego"), parent), m_rekordy(Rekordy::otworz(db)),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("ZmianaStanuMag"));
    // Escape is "anuluj" while the level is the one shown; a typed level waits for a button.
    closeOnEscape([this] { return Edit1->text() == m_stan; });
    QWidget *tab = addTabPage(QStringLiteral("Stan Magazynowy Towaru"));

    LabelId = wartosc(QStringLiteral("LabelId"), tab);
    LabelNazwa = wartosc(QStringLiteral("LabelNazwa"), tab);
    LabelNazwa->setWordWrap(true);
    QFont pogrubiona = LabelNazwa->font();
    pogrubiona.setBold(true);
    LabelNazwa->setFont(pogrubiona);
    LabelJednostka = wartosc(QStringLiteral("LabelJednostka"), tab);
    LabelStan = wartosc(QStringLiteral("LabelStan"), tab);
    // Edit1 is built by amountField; the parsing in Button1Click does not rely on whatever input
    // limits that field has.
    Edit1 = amountField(QStringLiteral("Edit1"), tab);
    Edit1->setMaximumWidth(140);
    LabelJednostka2 = wartosc(QStringLiteral("LabelJednostka2"), tab);
    Button1 = pushButton(QStringLiteral("Button1"), QStringLiteral("zmień stan"), tab);
    Button2 = pushButton(QStringLiteral("Button2"), QStringLiteral("anuluj"), tab);

    // Row 4 puts the input in column 1 and the unit in column 2; column 2 alone stretches, so the
    // input keeps its width and the unit sits right after it.
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(7);
    g->addWidget(fieldLabel(QStringLiteral("ID towaru:"), tab), 0, 0);
    g->addWidget(LabelId, 0, 1, 1, 2);
    g->addWidget(fieldLabel(QStringLiteral("Nazwa towaru:"), tab), 1, 0, Qt::AlignTop);
    g->addWidget(LabelNazwa, 1, 1, 1, 2);
    g->addWidget(fieldLabel(QStringLiteral("Jednostka miary:"), tab), 2, 0);
    g->addWidget(LabelJednostka, 2, 1, 1, 2);
    g->addWidget(fieldLabel(QStringLiteral("Stan obecny:"), tab), 3, 0);
    g->addWidget(LabelStan, 3, 1, 1, 2);
    g->addWidget(fieldLabel(QStringLiteral("Ustaw stan magazynowy na:"), tab), 4, 0);
    g->addWidget(Edit1, 4, 1);
    g->addWidget(LabelJednostka2, 4, 2);
    g->setColumnStretch(2, 1);
    layout->addLayout(g);
    layout->addStretch(1);
    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    przyciski->addWidget(Button1);
    przyciski->addWidget(Button2);
    layout->addLayout(przyciski);

    // Both buttons are wired through guarded; "anuluj" only closes, and nothing is written.
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { close(); }));
    setFixedSize(480, 300);
}

// Must run before "zmień stan": it sets the item the write goes to, the name for the report and
// the level that Escape and "Poprzedni stan" use.
void TZmianaStanuMag::pokaz(qint64 id_towaru, const QString &nazwa, const QString &jednostka,
                            const QString &stan)
{
    m_id = id_towaru;
    m_nazwa = nazwa;
    m_stan = stan;
    LabelId->setText(QString::number(id_towaru));
    LabelNazwa->setText(nazwa);
    LabelJednostka->setText(jednostka);
    LabelJednostka2->setText(jednostka);
    LabelStan->setText(stan);
    // The input starts at the current level and is all selected, so typing replaces it.
    Edit1->setText(stan);
    show();
    raise();
    activateWindow();
    Edit1->setFocus();
    Edit1->selectAll();
}

void TZmianaStanuMag::Button1Click()
{
    // The text is trimmed first, so a field of only spaces counts as empty and is refused without
    // any write.
    const QString tekst = Edit1->text().trimmed();
    if (tekst.isEmpty()) {
        m_dialogs.information(QStringLiteral("Nie podano stanu magazynowego!\rWpisz ilość towaru, "
                                             "która jest na magazynie."));
        return;
    }
    // A level that does not convert stops here, as does a negative one, which cannot be
    // typed; nothing is written.
    const double stan = Formats::fieldNumber(tekst, QStringLiteral("Ustaw stan magazynowy na"));
    // An item deleted meanwhile has no level to change: nothing is reported as changed.
    if (!m_rekordy->towary().ustawStan(m_id, stan))
        throw Error(QStringLiteral("Towaru o numerze %1 nie ma już w bazie danych; "
                                   "stanu magazynowego nie zmieniono.")
                        .arg(m_id));
    // m_zmiany stays null until polacz; without it the level is written but no refresh is
    // signalled.
    if (m_zmiany)
        emit m_zmiany->stanyZmienione();
    // The dialog closes before the report, which quotes the old level as the text shown and the
    // new one reformatted from the parsed number, not as typed.
    close();
    m_dialogs.information(QStringLiteral("Zmieniono stan magazynowy dla towaru:\r") + m_nazwa
                          + QStringLiteral("\rPoprzedni stan: ") + m_stan
                          + QStringLiteral("\rObecny stan: ") + Formats::general(stan));
}
