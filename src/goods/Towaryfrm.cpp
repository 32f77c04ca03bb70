// The goods list (see Towaryfrm.h).
#include "Towaryfrm.h"

#include "ListaTowarow.h"
#include "Magazynfrm.h"
#include "Towar_Edycjafrm.h"
#include "DataGrid.h"
#include "Dialogs.h"
#include "FormFields.h"
#include "Guard.h"
#include "Walidatory.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The grid's columns, in order: identifier, name, unit, kind, net price with two decimals and
// stock with three. Each entry gives the data field, the column caption, its width, its alignment
// and a display format; the Netto and Stan columns are aligned right.
QVector<ColumnSpec> kolumny()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QStringLiteral("ID_Towaru"), QStringLiteral("Identyfikator"), 90, centre, {}, 0, true},
        {QStringLiteral("Nazwa"), QStringLiteral("Nazwa Towaru lub Usługi"), 380, left, {}, 50, true},
        {QStringLiteral("Jednostka"), QStringLiteral("Jednostka miary"), 110, centre, {}, 0, true},
        {QStringLiteral("Rodzaj"), QStringLiteral("Rodzaj"), 90, centre, {}, 0, true},
        {QStringLiteral("Netto"), QStringLiteral("Netto"), 100, right, QStringLiteral("######0.00"), 0, true},
        {QStringLiteral("Stan"), QStringLiteral("Magazyn"), 100, right, QStringLiteral("######0.000"), 0, true},
    };
}

} // namespace

// Builds a single tab with the search row, the grid and the count label, then the menus, then the
// connections. Every handler is connected through guarded(...), so each one runs the same way
// whether it starts from a button, a menu or the grid.
TTowary::TTowary(Database &db, Dialogs &dialogs, QWidget *parent)
    : ModuleWindow(QStringLiteral("Talvena - Towary i Usługi"), parent), ADOQuery1(&db), m_rekordy(Rekordy::otworz(db)),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Towary"));
    addModuleMenu();

    QWidget *tab = addTabPage(QStringLiteral("Towary i Usługi"));
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);

    auto *gora = new QHBoxLayout;
    Edit1 = new QLineEdit(tab);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(200);
    Edit1->setPlaceholderText(QStringLiteral("fragment nazwy lub identyfikator"));
    Button1 = pushButton(QStringLiteral("Button1"), QStringLiteral("szukaj"), tab);
    Button2 = pushButton(QStringLiteral("Button2"), QStringLiteral("dodaj nowy Towar"), tab);
    gora->addWidget(new QLabel(QStringLiteral("Wyszukiwanie:"), tab));
    gora->addWidget(Edit1, 1);
    gora->addWidget(Button1);
    gora->addSpacing(24);
    gora->addWidget(Button2);
    layout->addLayout(gora);

    layout->addWidget(new QLabel(QStringLiteral("Lista dostępnych Towarów i Usług:"), tab));
    DBGrid1 = new DataGrid(tab);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(kolumny());
    DBGrid1->setDataSet(&ADOQuery1);
    layout->addWidget(DBGrid1, 1);
    Label2 = new QLabel(QStringLiteral("Liczba towarów"), tab);
    Label2->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(Label2);

    // The grid's menu and the window's "&Narzędzia" carry the same commands; deleting is
    // offered only in the window's menu.
    PopupMenu1 = new QMenu(this);
    QMenu *narzedzia = menuBar()->addMenu(QStringLiteral("&Narzędzia"));
    // Each pass adds a separate set of actions to one menu, and connects them to the same
    // handlers. The grid's popup and "&Narzędzia" therefore run the same code, but they hold
    // distinct QAction objects.
    for (QMenu *menu : {PopupMenu1, narzedzia}) {
        QAction *edycja = menu->addAction(QStringLiteral("&podgląd/edycja Towaru"));
        menu->addSeparator();
        QAction *podglad = menu->addAction(QStringLiteral("podgląd towaru w &Magazynie"));
        QAction *utworz = menu->addAction(QStringLiteral("&utwórz towar na Magazynie"));
        menu->addSeparator();
        QAction *dodaj = menu->addAction(QStringLiteral("&dodaj nowy Towar"));
        connect(edycja, &QAction::triggered, this, guarded([this] { Wyswietl_jeden_towar(); }));
        connect(podglad, &QAction::triggered, this, guarded([this] { podgladwMagazynie1Click(); }));
        connect(utworz, &QAction::triggered, this, guarded([this] { utworzwMagazynie1Click(); }));
        connect(dodaj, &QAction::triggered, this, guarded([this] { dodajnowyTowar1Click(); }));
    }
    narzedzia->addSeparator();
    // This action is added after the loop and only to "&Narzędzia", which keeps deleting out of
    // the grid's right-click menu.
    Usutowar1 = narzedzia->addAction(QStringLiteral("u&suń Towar z bazy"));
    Usutowar1->setObjectName(QStringLiteral("Usutowar1"));
    connect(Usutowar1, &QAction::triggered, this, guarded([this] { Usutowar1Click(); }));

    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The request position is mapped through the grid's viewport to screen coordinates before
        // the popup opens.
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pos));
    });
    // The search field's own menu: "czyść wyszukiwanie".
    auto *menuSzukania = new QMenu(this);
    QAction *czysc = menuSzukania->addAction(QStringLiteral("&czyść wyszukiwanie"));
    czysc->setObjectName(QStringLiteral("czyscwyszukiwanie1"));
    Edit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Edit1, &QWidget::customContextMenuRequested, this, [this, menuSzukania](const QPoint &pos) {
        menuSzukania->popup(Edit1->mapToGlobal(pos));
    });
    // Clearing and then searching resets the search state: empty text leaves szukanie as {"", 0},
    // and the list shows every item.
    connect(czysc, &QAction::triggered, this, guarded([this] {
        Edit1->clear();
        Button1Click();
    }));

    connect(Edit1, &QLineEdit::returnPressed, this, guarded([this] { Button1Click(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { dodajnowyTowar1Click(); }));
    connect(DBGrid1, &DataGrid::titleClicked, this,
            guarded([this](const QString &pole) { DBGrid1TitleClick(pole); }));
    connect(DBGrid1, &DataGrid::cellClicked, this, guarded([this] { DBGrid1CellClick(); }));
    // A double click opens the current row in the editor, the same as the "podgląd/edycja"
    // command.
    connect(DBGrid1, &DataGrid::cellDoubleClicked, this, guarded([this] { Wyswietl_jeden_towar(); }));

    resize(960, 600);
}

void TTowary::polacz(Sasiad<TTowar_Edycja> towar_edycja, Sasiad<TMagazyn> magazyn)
{
    m_towar_edycja = std::move(towar_edycja);
    m_magazyn = std::move(magazyn);
}

// Closes the query and refreshes the grid first, so it lets go of the old rows before the list is
// refilled. The refill uses the current search, order column and direction. For example, with
// szukanie {"śruba", 0}, kolumna "Netto" and malejaco false, the list is refilled by the goods
// records, in ascending net order.
void TTowary::WyswietlTowary()
{
    ADOQuery1.close();
    DBGrid1->refresh();
    m_rekordy->towary().lista(ADOQuery1, szukanie, kolumna, malejaco);
    DBGrid1->refresh();
    Label2->setText(QStringLiteral("Ilość wyświetlonych towarów: %1").arg(ADOQuery1.recordCount()));
}

void TTowary::Button1Click()
{
    // Surrounding blanks are dropped, so "  123 " searches as "123".
    const QString tekst = Edit1->text().trimmed();
    szukanie = {tekst, 0};
    if (!tekst.isEmpty()) {
        // Digits alone also name an identifier (one too long for a key names none).
        bool klucz = false;
        // Text such as "123" searches as the name fragment "123" and as identifier 123. Text "12a"
        // fails Czy_same_cyfry, so the id stays 0. Digits too many for a qint64 make toLongLong
        // report failure, so the id also stays 0.
        const qint64 id = tekst.toLongLong(&klucz);
        if (Walidatory::Czy_same_cyfry(tekst) && klucz)
            szukanie.id = id;
    }
    WyswietlTowary();
}

void TTowary::szukaj(const QString &tekst)
{
    Edit1->setText(tekst);
    // While the window is hidden, only the text is set; FormShow runs the search when the window
    // next shows.
    if (isVisible())
        Button1Click();
}

void TTowary::pokazTowar(const QString &nazwa)
{
    Edit1->setText(nazwa);
    // If the window is hidden, show() triggers FormShow, which searches on the text just set, so
    // no second search is run here.
    if (isVisible())
        Button1Click();
    else
        show(); // showing searches
    raise();
    activateWindow();
}

// The direction flips after the listing, so the listing uses the old value. From the start, the
// first accepted click lists ascending, the next descending, and so on. The flag is one for all
// columns, so a click on another column continues the alternation.
void TTowary::DBGrid1TitleClick(const QString &pole)
{
    // Only the grid's own column names order the list.
    bool znane = false;
    // This only checks whether any column's field equals the clicked name; the order of the
    // columns does not matter.
    for (const ColumnSpec &c : DBGrid1->designColumns())
        znane = znane || c.field == pole;
    if (!znane)
        return;
    kolumna = pole;
    WyswietlTowary();
    malejaco = !malejaco;
}

void TTowary::Wyswietl_jeden_towar()
{
    const ListaTowarow::Towar towar = ListaTowarow::wiersz(ADOQuery1, DBGrid1->currentRecord());
    // An id of 0 or below means no usable row; in that case nothing opens. Nothing opens either
    // when the editor peer reports it is unavailable.
    if (towar.id <= 0 || !m_towar_edycja)
        return;
    m_towar_edycja->Wyswietl_towar(towar.id, TTowar_Edycja::Tryb::Podglad, TTowar_Edycja::Okno::Towary);
}

void TTowary::DBGrid1CellClick()
{
    // A single click follows the row into the editor only while the editor is already on screen.
    // jesliJest is used here, unlike the other calls, so a click alone never brings the editor up.
    if (TTowar_Edycja *edycja = m_towar_edycja.jesliJest(); edycja && edycja->isVisible())
        Wyswietl_jeden_towar();
}

void TTowary::dodajnowyTowar1Click()
{
    // Id 0 with Dodawanie shows an empty editor for a new item; Okno::Towary marks the list as its
    // caller.
    if (m_towar_edycja)
        m_towar_edycja->Wyswietl_towar(0, TTowar_Edycja::Tryb::Dodawanie, TTowar_Edycja::Okno::Towary);
}

void TTowary::Usutowar1Click()
{
    const ListaTowarow::Towar towar = ListaTowarow::wiersz(ADOQuery1, DBGrid1->currentRecord());
    const qint64 id = towar.id;
    // A reference into the local towar, valid for the rest of this method, which reads it for both
    // messages.
    const QString &nazwa = towar.nazwa;
    if (id <= 0)
        return;
    if (!m_dialogs.question(QStringLiteral("Usuwanie towaru z bazy programu."),
                            QStringLiteral("Uwaga!!!\rCzy na pewno chcesz usunąć towar: \r\r") + nazwa
                                + QStringLiteral("\r\rUsunięcie jest nieodwracalne?")))
        return;
    // The item and its stock record go together or not at all.
    m_rekordy->towary().usun(id);
    // The query is reopened in place instead of running WyswietlTowary again, and the count label
    // is then rewritten from the reopened rows.
    ADOQuery1.reopen();
    DBGrid1->refresh();
    Label2->setText(QStringLiteral("Ilość wyświetlonych towarów: %1").arg(ADOQuery1.recordCount()));
    m_dialogs.information(QStringLiteral("Usunięto towar:\r") + nazwa
                          + QStringLiteral("\rz bazy towarów i stanów magazynowych!"));
}

void TTowary::podgladwMagazynie1Click()
{
    // Passes the current row to the shared warehouse helper, together with the message for an item
    // that has no stock record.
    ListaTowarow::pokazNaMagazynie(
        m_rekordy->towary(), m_dialogs, m_magazyn, ListaTowarow::wiersz(ADOQuery1, DBGrid1->currentRecord()),
        QStringLiteral("Towar nie znajduje się na Magazynie!\rUżywając tego menu możesz dodać Towar "
                       "do spisu magazynowego!"));
}

void TTowary::utworzwMagazynie1Click()
{
    // Passes the current row to the shared helper that gives the item a stock record in the
    // warehouse.
    ListaTowarow::utworzNaMagazynie(m_rekordy->towary(), m_dialogs, m_magazyn,
                                    ListaTowarow::wiersz(ADOQuery1, DBGrid1->currentRecord()));
}

// Every showing searches on whatever the search field holds, so the list reflects changes made
// while the window was hidden.
void TTowary::FormShow() { Button1Click(); }

void TTowary::FormHide()
{
    // The query stays closed while the window is hidden; FormShow fills it again.
    ADOQuery1.close();
    DBGrid1->refresh();
}
