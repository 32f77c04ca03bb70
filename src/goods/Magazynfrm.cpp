// The warehouse (see Magazynfrm.h).
#include "Magazynfrm.h"

#include "ListaTowarow.h"
#include "Towaryfrm.h"
#include "ZmianaStanuMagfrm.h"
#include "Database.h"
#include "DataGrid.h"
#include "Dialogs.h"
#include "FormFields.h"
#include "Guard.h"
#include "Raport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One constant feeds both the combo's item and the test in BitBtn3Click, so the two texts cannot
// drift apart.
const QString kRaportMagazynowy = QStringLiteral("raport magazynowy");

// Each field name must be a column of the stock query. These names are also the only ones
// DBGrid1TitleClick accepts for ordering. Money columns use the format "#,###,##0.00".
QVector<ColumnSpec> kolumny()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QString kwota = QStringLiteral("#,###,##0.00");
    return {
        {QStringLiteral("Nazwa"), QStringLiteral("Nazwa towaru"), 450, Qt::AlignLeft | Qt::AlignVCenter, {}, 50, true},
        {QStringLiteral("Stan"), QStringLiteral("Stan Magazynowy"), 120, Qt::AlignCenter, {}, 0, true},
        {QStringLiteral("Netto"), QStringLiteral("Netto"), 110, right, kwota, 0, true},
        {QStringLiteral("Brutto"), QStringLiteral("Brutto"), 110, right, kwota, 0, true},
        {QStringLiteral("Stawka_VAT"), QStringLiteral("Stawka VAT"), 100, Qt::AlignCenter, {}, 0, true},
    };
}

} // namespace

// The query is bound to the database here but holds no rows yet. ustaw at the end only records the
// search, because the window is not visible during construction; FormShow opens the list.
TMagazyn::TMagazyn(Database &db, Dialogs &dialogs, ReportService &raporty,
                   const QString &sciezka_dane, QWidget *parent)
    : ModuleWindow(QStringLiteral("Talvena - Magazyn"), parent), ADOQuery1(&db), m_rekordy(Rekordy::otworz(db)),
      m_dialogs(dialogs), m_sciezka_dane(sciezka_dane)
{
    setObjectName(QStringLiteral("Magazyn"));
    addModuleMenu();
    QMenu *narzedzia = menuBar()->addMenu(QStringLiteral("&Narzędzia"));
    Wyzerujujemnestanymagazynowe1 = narzedzia->addAction(QStringLiteral("&Wyzeruj ujemne stany magazynowe"));
    Wyzerujujemnestanymagazynowe1->setObjectName(QStringLiteral("Wyzerujujemnestanymagazynowe1"));
    connect(Wyzerujujemnestanymagazynowe1, &QAction::triggered, this,
            guarded([this] { Wyzerujujemnestanymagazynowe1Click(); }));

    QWidget *tab = addTabPage(QStringLiteral("Stan Magazynu"));
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);

    auto *gora = new QHBoxLayout;
    Edit1 = new QLineEdit(tab);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(200);
    Button4 = pushButton(QStringLiteral("Button4"), QStringLiteral("szukaj"), tab);
    gora->addWidget(new QLabel(QStringLiteral("Wyszukiwanie:"), tab));
    gora->addWidget(Edit1, 1);
    gora->addWidget(Button4);
    layout->addLayout(gora);

    auto *nadTabela = new QHBoxLayout;
    nadTabela->addWidget(new QLabel(QStringLiteral("Stan Magazynu dla zebranych towarów:"), tab));
    nadTabela->addStretch(1);
    CheckBox1 = new QCheckBox(QStringLiteral("Pokaż tylko towary dostępne w magazynie"), tab);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    nadTabela->addWidget(CheckBox1);
    layout->addLayout(nadTabela);

    DBGrid1 = new DataGrid(tab);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(kolumny());
    DBGrid1->setDataSet(&ADOQuery1);
    layout->addWidget(DBGrid1, 1);

    auto *raport = new QHBoxLayout;
    raport->addStretch(1);
    raport->addWidget(new QLabel(QStringLiteral("Wybierz rodzaj raportu:"), tab));
    ComboBox1 = new QComboBox(tab);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({kRaportMagazynowy, QStringLiteral("arkusz spisu z natury")});
    raport->addWidget(ComboBox1);
    BitBtn3 = pushButton(QStringLiteral("BitBtn3"), QStringLiteral("przygotuj raport Magazynu"), tab);
    raport->addWidget(BitBtn3);
    layout->addLayout(raport);

    PopupMenu1 = new QMenu(this);
    QAction *zmien = PopupMenu1->addAction(QStringLiteral("&Zmień stan magazynowy"));
    PopupMenu1->addSeparator();
    QAction *znajdz = PopupMenu1->addAction(QStringLiteral("Z&najdź towar w bazie towarów"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Grid positions are in viewport coordinates and are mapped to the screen before the menu pops
    // up.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pos));
    });
    connect(zmien, &QAction::triggered, this, guarded([this] { Zmiestanmagazynowy1Click(); }));
    connect(znajdz, &QAction::triggered, this, guarded([this] { Znajdtowarwbazietowarw1Click(); }));

    connect(Edit1, &QLineEdit::returnPressed, this, guarded([this] { Button4Click(); }));
    connect(Button4, &QPushButton::clicked, this, guarded([this] { Button4Click(); }));
    connect(CheckBox1, &QCheckBox::clicked, this, guarded([this] { CheckBox1Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, guarded([this] { BitBtn3Click(); }));
    connect(DBGrid1, &DataGrid::titleClicked, this,
            guarded([this](const QString &pole) { DBGrid1TitleClick(pole); }));

    RaportStanuMagazynu = new Raport(raporty, true, this);
    resize(980, 600); // every column in sight
    // The list at creation: every stock record, the largest stock first.
    ustaw(QString(), false);
}

void TMagazyn::polacz(Sasiad<TTowary> towary, Sasiad<TZmianaStanuMag> zmianaStanu)
{
    m_towary = std::move(towary);
    m_zmianaStanu = std::move(zmianaStanu);
}

// Closing the query and refreshing the grid first means the grid never shows rows of the previous
// search. While the window is hidden the search is only stored, and FormShow applies it.
void TMagazyn::ustaw(const QString &nazwa, bool tylkoNiezerowe)
{
    ADOQuery1.close();
    DBGrid1->refresh();
    m_nazwa = nazwa;
    m_tylkoNiezerowe = tylkoNiezerowe;
    if (isVisible())
        otworz();
}

// Passes the search, the filter, the column and its direction to the goods records, which fill
// ADOQuery1 with the stock list.
void TMagazyn::otworz()
{
    m_rekordy->towary().stany(ADOQuery1, m_nazwa, m_tylkoNiezerowe, kolumna, malejaco);
    DBGrid1->refresh();
}

// A hidden window has no open list (FormHide closed it), so there is nothing to reload.
void TMagazyn::odswiez()
{
    if (isVisible())
        otworz();
}

void TMagazyn::Button4Click()
{
    // The search drops the check box's filter.
    const QString tekst = Edit1->text().trimmed();
    ustaw(tekst, false);
}

void TMagazyn::CheckBox1Click()
{
    // The filter drops the search.
    ustaw(QString(), CheckBox1->isChecked());
}

// A title that is not a field of the grid's columns is ignored. Any other name reaching stany is
// therefore excluded.
void TMagazyn::DBGrid1TitleClick(const QString &pole)
{
    // Only the grid's own column names order the list.
    bool znane = false;
    for (const ColumnSpec &c : DBGrid1->designColumns())
        znane = znane || c.field == pole;
    if (!znane)
        return;
    // The direction alternates with every accepted click, whatever the column. From the start
    // (Stan, descending, next ascending), a click on Nazwa sorts by name ascending. The next click
    // on any column sorts descending. CheckBox1Click reloads with the check box's filter and drops
    // the typed search.
    kolumna = pole;
    malejaco = nastepnyMalejaco;
    CheckBox1Click();
    nastepnyMalejaco = !nastepnyMalejaco;
}

// Visible window: Button4Click reloads it straight away. Hidden window: Button4Click only stores
// the search, and show() triggers FormShow, which opens it.
void TMagazyn::pokazTowar(const QString &nazwa)
{
    Edit1->setText(nazwa);
    Button4Click();
    show(); // showing opens the list just set
    raise();
    activateWindow();
}

void TMagazyn::Zmiestanmagazynowy1Click()
{
    // The current record must lie inside an open list, and the peer must be bound; otherwise the
    // menu command does nothing.
    const int row = DBGrid1->currentRecord();
    if (!ADOQuery1.isActive() || row < 0 || row >= ADOQuery1.recordCount() || !m_zmianaStanu)
        return;
    const auto tekst = [&](const char *pole) { return Field::text(ADOQuery1.value(row, QLatin1String(pole))); };
    // The level is passed as text, as the grid shows it, along with the id, name and unit.
    m_zmianaStanu->pokaz(ADOQuery1.value(row, QStringLiteral("ID_Towaru")).toLongLong(), tekst("Nazwa"),
                         tekst("Jednostka"), tekst("Stan"));
}

void TMagazyn::Wyzerujujemnestanymagazynowe1Click()
{
    if (!m_dialogs.question(QStringLiteral("Zerowanie ujemnych stanów magazynowych."),
                            QStringLiteral("Uwaga!!!\rCzy na pewno chcesz wyzerować ujemne stany "
                                           "magazynowe?")))
        return;
    // After the database change, the list reloads only while it is shown.
    m_rekordy->towary().zerujUjemne();
    odswiez();
    m_dialogs.information(QStringLiteral("Poprawnie wyzerowane ujemne stany magazynowe!"));
}

void TMagazyn::Znajdtowarwbazietowarw1Click()
{
    const int row = DBGrid1->currentRecord();
    if (!ADOQuery1.isActive() || row < 0 || row >= ADOQuery1.recordCount() || !m_towary)
        return;
    m_towary->pokazTowar(Field::text(ADOQuery1.value(row, QStringLiteral("Nazwa"))));
}

void TMagazyn::BitBtn3Click()
{
    // Template names are joined straight onto m_sciezka_dane, so the folder path has to end with a
    // separator.
    QString szablon = QStringLiteral("RaportMagazynu.fr3");
    if (ComboBox1->currentText() != kRaportMagazynowy) {
        // The stocktaking sheet lists the items in stock, whatever the search.
        CheckBox1->setChecked(true);
        CheckBox1Click();
        szablon = QStringLiteral("ArkuszSpisuZNatury.fr3");
    }
    // The data set name must match the one the template expects.
    RaportStanuMagazynu->setDataSet(QStringLiteral("StanMagazynu"), &ADOQuery1);
    RaportStanuMagazynu->loadFromFile(m_sciezka_dane + szablon);
    RaportStanuMagazynu->showReport();
}

void TMagazyn::FormShow() { otworz(); }

// Closing the query while hidden releases its rows; FormShow reopens it with the stored search and
// order.
void TMagazyn::FormHide()
{
    ADOQuery1.close();
    DBGrid1->refresh();
}
