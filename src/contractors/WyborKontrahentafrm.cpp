// The contractor picker (see WyborKontrahentafrm.h).
#include "WyborKontrahentafrm.h"

#include "Kontrahent_Edycjafrm.h"
#include "DataGrid.h"
#include "FormFields.h"
#include "Guard.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds one tab page from top to bottom: the search row, the bold "Sposób wyszukiwania:" note,
// the row with the add button, the grid and the insert button. ADOQuery1 and m_rekordy both work
// on the same database `db`.
TWyborKontrahenta::TWyborKontrahenta(Database &db, QWidget *parent)
    : ModuleWindow(QStringLiteral("Talvena - Wybór Kontrahenta"), parent), ADOQuery1(&db),
      m_rekordy(Rekordy::otworz(db))
{
    setObjectName(QStringLiteral("WyborKontrahenta"));
    // A picker: Escape puts it away without choosing.
    closeOnEscape();

    QWidget *tab = addTabPage(QStringLiteral("Baza Kontrahentów"));

    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(6);

    auto *szukaj = new QHBoxLayout;
    szukaj->setSpacing(6);
    Edit1 = new QLineEdit(tab);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Button1 = pushButton(QStringLiteral("Button1"), QStringLiteral("Szukaj"), tab);
    szukaj->addWidget(new QLabel(QStringLiteral("Szukaj:"), tab));
    szukaj->addWidget(Edit1, 1);
    szukaj->addWidget(Button1);
    layout->addLayout(szukaj);

    auto *sposob = new QLabel(QStringLiteral("Sposób wyszukiwania:"), tab);
    QFont pogrubiona = sposob->font();
    pogrubiona.setBold(true);
    sposob->setFont(pogrubiona);
    layout->addWidget(sposob);
    for (const QString &t : {QStringLiteral("- po dowolnym fragmencie nazwy Kontrahenta w bazie"),
                             QStringLiteral("- po pierwszych cyfrach i znakach numeru NIP")}) {
        auto *l = new QLabel(t, tab);
        l->setContentsMargins(12, 0, 0, 0);
        layout->addWidget(l);
    }
    layout->addSpacing(6);

    auto *baza = new QHBoxLayout;
    Button2 = pushButton(QStringLiteral("Button2"), QStringLiteral("dodaj nowego Kontrahenta"), tab);
    // The add button is kept 20 pixels wider than its caption needs.
    Button2->setMinimumWidth(Button2->sizeHint().width() + 20);
    baza->addWidget(new QLabel(QStringLiteral("Baza kontrahentów:"), tab), 0, Qt::AlignBottom);
    baza->addStretch(1);
    baza->addWidget(Button2);
    layout->addLayout(baza);

    DBGrid1 = new DataGrid(tab);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Each column's first entry names a field that the query filled by `wybor` must supply: Nazwa,
    // Typ, Kraj and Identyfikator.
    DBGrid1->setColumns({
        {QStringLiteral("Nazwa"), QStringLiteral("Nazwa kontrahenta"), 230,
         Qt::AlignLeft | Qt::AlignVCenter, {}, 50, true},
        {QStringLiteral("Typ"), QStringLiteral("Typ"), 75, Qt::AlignCenter, {}, 0, true},
        {QStringLiteral("Kraj"), QStringLiteral("Kraj"), 40, Qt::AlignCenter, {}, 0, true},
        {QStringLiteral("Identyfikator"), QStringLiteral("NIP / identyfikator"), 165, Qt::AlignCenter, {}, 0, true},
    });
    // The grid shows ADOQuery1 itself, so each search that refills the query appears once the grid
    // is refreshed.
    DBGrid1->setDataSet(&ADOQuery1);
    layout->addWidget(DBGrid1, 1);

    auto *dol = new QHBoxLayout;
    Button3 = pushButton(QStringLiteral("Button3"), QStringLiteral("Wstaw do faktury"), tab);
    Button3->setMinimumWidth(160);
    dol->addStretch(1);
    dol->addWidget(Button3);
    layout->addLayout(dol);

    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    // Enter in the search box runs the same search as the Szukaj button.
    connect(Edit1, &QLineEdit::returnPressed, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    // A double-click inserts the contractor just as "Wstaw do faktury" does, subject to the same
    // selected-row check in wybranyWiersz.
    connect(DBGrid1, &DataGrid::cellDoubleClicked, this, guarded([this] { Button3Click(); }));

    resize(590, 520);
    setMinimumSize(500, 420);
}

// The window is shown and brought to the front before `typ` is set. `typ` decides which signal
// Button3Click emits, so it must match the side the picker was opened for. The previous search
// result stays listed.
void TWyborKontrahenta::pokaz(KtoraStrona strona)
{
    show();
    raise();
    activateWindow();
    typ = strona;
    // The search is typed first.
    Edit1->setFocus();
    Edit1->selectAll();
}

// Goes the same way as typing the text and pressing Szukaj.
void TWyborKontrahenta::szukaj(const QString &tekst)
{
    Edit1->setText(tekst);
    Button1Click();
}

void TWyborKontrahenta::Button1Click()
{
    // The text as typed, blanks, % and _ too: a fragment of the name, or the start of the
    // tax number compared by its digits (and country), dashes or none.
    m_rekordy->kontrahenci().wybor(ADOQuery1, Edit1->text());
    // The query was refilled in place, so the grid is refreshed to show the new rows.
    DBGrid1->refresh();
}

void TWyborKontrahenta::Button2Click()
{
    // Does nothing while no editor is connected. Otherwise the editor opens on a new contractor
    // (id 0) marked as called from the invoice side.
    if (m_edycja)
        m_edycja->Wyswietl_kontrahenta(0, TKontrahent_Edycja::Tryb::Dodawanie, TKontrahent_Edycja::Okno::Faktura);
}

// Returns -1 before the first search (query not active) and for an empty result. A current record
// alone is not enough: its row must also be selected in the grid.
int TWyborKontrahenta::wybranyWiersz() const
{
    if (!ADOQuery1.isActive() || ADOQuery1.isEmpty())
        return -1;
    const int wiersz = DBGrid1->currentRecord();
    if (wiersz < 0 || !DBGrid1->selectionModel()->isRowSelected(wiersz, QModelIndex()))
        return -1;
    return wiersz;
}

void TWyborKontrahenta::Button3Click()
{
    // Nothing listed or nothing selected: the invoice stays as it is.
    const int wiersz = wybranyWiersz();
    if (wiersz < 0)
        return;
    const RekordyKontrahentow::Kontrahent k = RekordyKontrahentow::wiersz(ADOQuery1, wiersz);
    // The city line joins the postal code and the city with one blank, e.g. kod "00-001" and
    // miasto "Warszawa" give "00-001 Warszawa".
    const StronaFaktury strona(k.nazwa, k.kod + QLatin1Char(' ') + k.miasto, k.ulica, k.nip, k.kraj, k.rodzaj);
    // A picker shown for the seller emits the seller signal; any other side emits the buyer
    // signal.
    if (typ == KtoraStrona::Sprzedajacy) {
        emit sprzedajacyWybrany(strona);
        // The place of issue of this seller's latest invoice.
        const QString ostatnie = m_rekordy->kontrahenci().ostatnieMiejsceWystawienia(strona.nip);
        // An empty result sends no signal, so the invoice keeps its current place of issue.
        if (!ostatnie.isEmpty())
            emit miejsceWystawieniaWybrane(ostatnie);
    } else {
        emit kupujacyWybrany(strona);
    }
    // The window is hidden rather than closed, so the list keeps the last search result for the
    // next use.
    hide();
}
