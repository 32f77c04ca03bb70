// The contractor list (see Kontrahencifrm.h).
#include "Kontrahencifrm.h"

#include "Kontrahent_Edycjafrm.h"
#include "DataGrid.h"
#include "Dialogs.h"
#include "FormFields.h"
#include "Guard.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the Narzędzia menu, the popup, the search row, the grid and the count label, then wires
// every control to its handler through guarded(...). The list is not filled here: FormShow fills
// it each time the window appears.
TKontrahenci::TKontrahenci(Database &db, Dialogs &dialogs, QWidget *parent)
    : ModuleWindow(QStringLiteral("Talvena - Baza Kontrahentów"), parent), ADOQuery1(&db),
      m_rekordy(Rekordy::otworz(db)), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Kontrahenci"));

    addModuleMenu();
    QMenu *narzedzia = menuBar()->addMenu(QStringLiteral("&Narzędzia"));
    podgldedycjaKontrahenta1 = narzedzia->addAction(QStringLiteral("&podgląd/edycja Kontrahenta"));
    narzedzia->addSeparator();
    dodajnowegoKontrahenta1 = narzedzia->addAction(QStringLiteral("&dodaj nowego Kontrahenta"));
    narzedzia->addSeparator();
    usuKontrahentazbazy1 = narzedzia->addAction(QStringLiteral("&usuń Kontrahenta z bazy"));
    // The popup offers viewing and adding only; deleting is reached from the Narzędzia menu alone.
    PopupMenu1 = new QMenu(this);
    podgldedycjaKontrahenta2 = PopupMenu1->addAction(QStringLiteral("&podgląd/edycja Kontrahenta"));
    PopupMenu1->addSeparator();
    dodajnowegoKontrahenta2 = PopupMenu1->addAction(QStringLiteral("&dodaj nowego Kontrahenta"));

    QWidget *tab = addTabPage(QStringLiteral("Kontrahenci"));

    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    auto *gora = new QHBoxLayout;
    gora->setSpacing(6);
    Edit1 = new QLineEdit(tab);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(240);
    Button1 = pushButton(QStringLiteral("Button1"), QStringLiteral("szukaj"), tab);
    Button2 = pushButton(QStringLiteral("Button2"), QStringLiteral("dodaj nowego Kontrahenta"), tab);
    // Twenty pixels more than the button's size hint give the long caption room beside the search
    // box.
    Button2->setMinimumWidth(Button2->sizeHint().width() + 20);
    gora->addWidget(Edit1, 1);
    gora->addWidget(Button1);
    gora->addSpacing(24);
    gora->addWidget(Button2);
    layout->addLayout(gora);

    layout->addWidget(new QLabel(QStringLiteral("Lista kontrahentów w bazie:"), tab));
    DBGrid1 = new DataGrid(tab);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({
        {QStringLiteral("Nazwa"), QStringLiteral("Nazwa kontrahenta"), 380,
         Qt::AlignLeft | Qt::AlignVCenter, {}, 50, true},
        {QStringLiteral("Miasto"), QStringLiteral("Miasto"), 120, Qt::AlignLeft | Qt::AlignVCenter,
         {}, 0, true},
        {QStringLiteral("Typ"), QStringLiteral("Typ"), 100, Qt::AlignCenter, {}, 0, true},
    });
    // The grid shows whatever ADOQuery1 holds, so every change of the query below is followed by a
    // refresh of the grid.
    DBGrid1->setDataSet(&ADOQuery1);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(DBGrid1, 1);
    Label2 = new QLabel(QStringLiteral("Liczba kontrahentów"), tab);
    Label2->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(Label2);

    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Edit1, &QLineEdit::returnPressed, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { dodajnowegoKontrahenta1Click(); }));
    connect(DBGrid1, &DataGrid::titleClicked, this,
            guarded([this](const QString &pole) { DBGrid1TitleClick(pole); }));
    connect(DBGrid1, &DataGrid::cellClicked, this, guarded([this] { DBGrid1CellClick(); }));
    connect(DBGrid1, &DataGrid::cellDoubleClicked, this,
            guarded([this] { Wyswietl_jednego_kontrahenta(); }));
    // The request's position is in the viewport's coordinates, so it is mapped to the screen
    // before the popup opens there. This connection is not guarded because it only opens the menu.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pos));
    });
    for (QAction *a : {podgldedycjaKontrahenta1, podgldedycjaKontrahenta2})
        connect(a, &QAction::triggered, this, guarded([this] { Wyswietl_jednego_kontrahenta(); }));
    for (QAction *a : {dodajnowegoKontrahenta1, dodajnowegoKontrahenta2})
        connect(a, &QAction::triggered, this, guarded([this] { dodajnowegoKontrahenta1Click(); }));
    connect(usuKontrahentazbazy1, &QAction::triggered, this,
            guarded([this] { usuKontrahentazbazy1Click(); }));

    resize(680, 560);
    setMinimumSize(560, 400);
}

// Showing the window lists again with the current search, column and direction, so a search run
// while the window was hidden takes effect here.
void TKontrahenci::FormShow() { otworzListe(); }

void TKontrahenci::FormHide()
{
    // Hiding the window closes the query and empties the grid; the next FormShow opens it again.
    ADOQuery1.close();
    DBGrid1->refresh();
}

void TKontrahenci::otworzListe()
{
    // The records fill ADOQuery1 with the search fragment, the sort column and the direction, and
    // the label counts the rows, e.g. 12 rows give "Kontrahentów: 12".
    m_rekordy->kontrahenci().lista(ADOQuery1, szukanie, kolumna_sortowania, malejaco);
    DBGrid1->refresh();
    Label2->setText(QStringLiteral("Kontrahentów: %1").arg(ADOQuery1.recordCount()));
}

void TKontrahenci::szukaj(const QString &tekst)
{
    // Setting the text starts no search by itself, since only returnPressed and the button are
    // connected, so the search is run here.
    Edit1->setText(tekst);
    Button1Click();
}

void TKontrahenci::Button1Click()
{
    // The text is taken as typed, its % and _ too, as in every search of the program.
    szukanie = Edit1->text();
    // A hidden list keeps the search for its next showing.
    if (isVisible())
        otworzListe();
}

void TKontrahenci::DBGrid1TitleClick(const QString &pole)
{
    // Only the grid's own columns are sorted by.
    bool znana = false;
    // A title whose field is not among the design columns is ignored.
    for (const ColumnSpec &c : DBGrid1->designColumns())
        znana = znana || c.field == pole;
    if (!znana)
        return;
    // A sort lists every contractor; the box keeps its text for the next search.
    kolumna_sortowania = pole;
    szukanie.clear();
    otworzListe();
    // The direction flips after the listing, so each listing uses the stored value and the next
    // click reverses it. For example, starting from false, a click on Miasto lists ascending and a
    // second click lists descending. Clicking Typ next lists ascending again, because the flag
    // flips on every click, whatever the column.
    malejaco = !malejaco;
}

void TKontrahenci::DBGrid1CellClick()
{
    // The editor, while it shows, follows the selection.
    if (TKontrahent_Edycja *edycja = m_edycja.jesliJest(); edycja && edycja->isVisible())
        Wyswietl_jednego_kontrahenta();
}

void TKontrahenci::Wyswietl_jednego_kontrahenta()
{
    const int wiersz = DBGrid1->currentRecord();
    // With no open query, no current row (-1) or no editor, nothing opens.
    if (!ADOQuery1.isActive() || wiersz < 0 || !m_edycja)
        return;
    const qint64 id = RekordyKontrahentow::wiersz(ADOQuery1, wiersz).id;
    // A row without a positive id does not reach the editor.
    if (id > 0)
        m_edycja->Wyswietl_kontrahenta(id, TKontrahent_Edycja::Tryb::Podglad, TKontrahent_Edycja::Okno::Kontrahenci);
}

void TKontrahenci::dodajnowegoKontrahenta1Click()
{
    // The id 0 is passed because in adding mode the editor reads no record.
    if (m_edycja)
        m_edycja->Wyswietl_kontrahenta(0, TKontrahent_Edycja::Tryb::Dodawanie, TKontrahent_Edycja::Okno::Kontrahenci);
}

void TKontrahenci::usuKontrahentazbazy1Click()
{
    const RekordyKontrahentow::Kontrahent k = RekordyKontrahentow::wiersz(ADOQuery1, DBGrid1->currentRecord());
    const QString &nazwa = k.nazwa;
    // A row without a positive id, such as no current row, stops before any question is asked.
    if (k.id <= 0)
        return;
    if (!m_dialogs.question(QStringLiteral("Usuwanie Kontrahenta z bazy programu."),
                            QStringLiteral("Uwaga!!!\rCzy na pewno chcesz usunąć Kontrahenta: \r\r")
                                + nazwa + QStringLiteral("\r\rUsunięcie jest nieodwracalne?")))
        return;
    // Invoices keep their own copies of the contractor's data: no other table is touched.
    m_rekordy->kontrahenci().usun(k.id);
    // The list is read again with the same search and order, so the deleted row and the count
    // update at once.
    otworzListe();
    m_dialogs.information(QStringLiteral("Usunięto Kontrahenta:\r") + nazwa
                          + QStringLiteral("\rz bazy danych programu!"));
}
