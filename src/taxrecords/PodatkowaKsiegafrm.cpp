// The window TPodatkowaKsiega (see PodatkowaKsiegafrm.h).
#include "PodatkowaKsiegafrm.h"

#include "JpkPkpir.h"
#include "KsiegaOkresu.h"
#include "Okres.h"
#include "PodatkowaKsiega_Edycjafrm.h"
#include "SpisyZNatury.h"
#include "Formats.h"
#include "DataGrid.h"
#include "Dialogs.h"
#include "FormFields.h"
#include "Guard.h"
#include "Raport.h"
#include "Wydruki.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Button3Click compares the chosen layout with kStandardowa only: any other text, kA4 included,
// passes true to Wydruki::ksiega. FormCreate selects kA4 at start.
const QString kStandardowa = QStringLiteral("Standardowa Księga PiR");
const QString kA4 = QStringLiteral("Księga Korvix - format A4");

// Builds the column list of DBGrid1 in display order. In each spec the first string is the field
// name read from ADOQuery1 and the second is the header text.
QVector<ColumnSpec> kolumny()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The shared format of every amount column; text columns pass an empty format instead.
    const QString kwota = QStringLiteral("######0.00");
    // The column groups: the event, the counterparty, revenue, purchases, expenses (the
    // research and development costs among them).
    const QColor zdarzenie(255, 255, 215), kontrahent(255, 242, 230), przychod(230, 255, 230),
        zakup(236, 245, 255), wydatki(255, 236, 217);
    // Every column goes through this helper. All specs therefore share the same sixth and seventh
    // members (0 and true), and they differ only in field, title, width, alignment, format and the
    // group colour, which is set afterwards as background.
    const auto c = [](const char *pole, const QString &tytul, int szerokosc, Qt::Alignment a,
                      const QString &format, const QColor &kolor) {
        ColumnSpec s{QString::fromLatin1(pole), tytul, szerokosc, a, format, 0, true};
        s.background = kolor;
        return s;
    };
    // Built apart from the list because it is the only column given maxChars and cutTo; every
    // other spec keeps the ColumnSpec defaults for these.
    ColumnSpec nazwa = c("Nazwa", QStringLiteral("Imię i nazwisko (Firma)"), 190, left, {}, kontrahent);
    // A long name shows its beginning and "..."; the printout has it whole.
    nazwa.maxChars = 50;
    nazwa.cutTo = 45;
    // The order here is the grid's column order: the event's date and numbers, then the
    // counterparty with nazwa in fifth place, then revenue, purchases, expenses and notes last.
    return {
        c("Data", QStringLiteral("Data zdarzenia"), 100, centre, {}, zdarzenie),
        c("Numer", QStringLiteral("Numer dowodu księgowego"), 170, left, {}, zdarzenie),
        c("Numer_KSeF", QStringLiteral("Numer KSeF"), 270, left, {}, zdarzenie),
        c("NIP", QStringLiteral("NIP kontrahenta"), 115, left, {}, kontrahent),
        nazwa,
        c("Adres", QStringLiteral("Adres"), 130, left, {}, kontrahent),
        c("Opis", QStringLiteral("Opis zdarzenia gospodarczego"), 200, left, {}, zdarzenie),
        c("Przychod_wartosc", QStringLiteral("Sprzedaż"), 95, right, kwota, przychod),
        c("Przychod_pozostale", QStringLiteral("Pozost. przych."), 105, right, kwota, przychod),
        c("Przychod_razem", QStringLiteral("Razem przych."), 105, right, kwota, przychod),
        c("Zakup", QStringLiteral("Zakup towarów"), 110, right, kwota, zakup),
        c("Koszty", QStringLiteral("Koszty uboczne"), 110, right, kwota, zakup),
        c("Wynagrodzenia", QStringLiteral("Wynagrodzenia"), 110, right, kwota, wydatki),
        c("Pozostale", QStringLiteral("Pozost. wydatki"), 110, right, kwota, wydatki),
        c("Razem_wydatki", QStringLiteral("Razem wydatki"), 110, right, kwota, wydatki),
        c("Opis_BR", QStringLiteral("Koszty B+R - opis"), 180, left, {}, wydatki),
        c("Wartosc_BR", QStringLiteral("Koszty B+R - wartość"), 150, right, kwota, wydatki),
        c("Uwagi", QStringLiteral("Uwagi"), 200, left, {}, zdarzenie),
    };
}

} // namespace

// Builds the whole window before any data is read: the tools menu, then the book tab with its
// filter, grid, context menu and print row, then the stocktaking tab. Neither query is opened
// here; rows appear only when FormShow runs Button1Click and otworzSpisy.
TPodatkowaKsiega::TPodatkowaKsiega(Database &db, Dialogs &dialogs, const QString &sciezka_dane,
                                   Raport *frxReport1, QWidget *parent)
    : ModuleWindow(QStringLiteral("Talvena - Podatkowa Księga Przychodów i Rozchodów"), parent),
      ADOQuery1(&db), ADOQuery2(&db), m_db(db), m_rekordy(Rekordy::otworz(db)), m_dialogs(dialogs), m_sciezka_dane(sciezka_dane),
      m_raport(frxReport1)
{
    setObjectName(QStringLiteral("PodatkowaKsiega"));
    addModuleMenu();
    QMenu *narzedzia = menuBar()->addMenu(QStringLiteral("&Narzędzia"));
    EksportJpk1 = narzedzia->addAction(QStringLiteral("&Eksportuj Księgę do pliku JPK_PKPIR…"));
    EksportJpk1->setObjectName(QStringLiteral("EksportJpk1"));
    connect(EksportJpk1, &QAction::triggered, this, guarded([this] { EksportJpk1Click(); }));

    // addTabPage sets PageControl1 through the pointer, and the next line needs it set before it
    // can append the stocktaking tab built by utworzSpisy.
    QWidget *tab = addTabPage(QStringLiteral("Podatkowa Księga Talvena"), &PageControl1);
    PageControl1->addTab(utworzSpisy(), QStringLiteral("Spisy z natury"));
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);

    auto *gora = new QHBoxLayout;
    auto *filtr = new QGroupBox(QStringLiteral("Filtrowanie wpisów Księgi:"), tab);
    auto *f = new QHBoxLayout(filtr);
    f->setSpacing(8);
    // Left empty here; FormCreate fills in the years.
    ComboBox1 = new QComboBox(filtr);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(80);
    ComboBox2 = new QComboBox(filtr);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // Index 0 of this list is the whole-year choice, which FormCreate selects and Button3Click
    // forces before printing.
    ComboBox2->addItems(Okres::miesiace());
    ComboBox2->setMaxVisibleItems(20);
    ComboBox2->setMinimumWidth(150);
    Button1 = pushButton(QStringLiteral("Button1"), QStringLiteral("ustaw"), filtr);
    f->addWidget(new QLabel(QStringLiteral("rok:"), filtr));
    f->addWidget(ComboBox1);
    f->addSpacing(10);
    f->addWidget(new QLabel(QStringLiteral("miesiąc:"), filtr));
    f->addWidget(ComboBox2);
    f->addSpacing(10);
    f->addWidget(Button1);
    gora->addWidget(filtr);
    gora->addStretch(1);
    Button2 = pushButton(QStringLiteral("Button2"), QStringLiteral("dodaj nowy wpis do Księgi"), tab);
    gora->addWidget(Button2, 0, Qt::AlignVCenter);
    layout->addLayout(gora);

    layout->addWidget(new QLabel(QStringLiteral("Lista wpisów Księgi:"), tab));
    DBGrid1 = new DataGrid(tab);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(kolumny());
    DBGrid1->setDataSet(&ADOQuery1);
    // Stretch factor 1 gives the grid all the vertical space left over by the rows above and below
    // it.
    layout->addWidget(DBGrid1, 1);

    PopupMenu1 = new QMenu(this);
    podgladedycjaWpisuKsiegi1 = PopupMenu1->addAction(QStringLiteral("&podgląd/edycja Wpisu Księgi"));
    podgladedycjaWpisuKsiegi1->setObjectName(QStringLiteral("podgladedycjaWpisuKsiegi1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request position is in viewport coordinates, so it is mapped to global ones for popup;
    // the menu's one action then works on DBGrid1's current record.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pos));
    });

    auto *dol = new QHBoxLayout;
    Label4 = new QLabel(tab);
    Label4->setObjectName(QStringLiteral("Label4"));
    ComboBox3 = new QComboBox(tab);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->addItems({kStandardowa, kA4});
    Button3 = pushButton(QStringLiteral("Button3"), QStringLiteral("podgląd/wydruk"), tab);
    Button3->setMinimumWidth(120);
    dol->addWidget(Label4);
    dol->addStretch(1);
    dol->addWidget(new QLabel(QStringLiteral("Wybierz rodzaj Księgi:"), tab));
    dol->addWidget(ComboBox3);
    dol->addWidget(Button3);
    layout->addLayout(dol);

    // Connected only after every widget the handlers touch exists.
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    connect(podgladedycjaWpisuKsiegi1, &QAction::triggered, this,
            guarded([this] { podgladedycjaWpisuKsiegi1Click(); }));

    resize(1420, 640);
    // FormCreate runs once, at the end of construction, after ComboBox1 to ComboBox3 are built.
    Guard::run([this] { FormCreate(); });
}

// Clearing first keeps a repeated call from listing the years twice. The first year and the first
// month are chosen, so the list starts on a whole year.
void TPodatkowaKsiega::FormCreate()
{
    ComboBox1->clear();
    ComboBox1->addItems(Okres::lata()); // this year first, and chosen
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    ComboBox3->setCurrentText(kA4);
}

void TPodatkowaKsiega::Button1Click()
{
    // The period comes from the year text and the month text; a year text that is not a number
    // gives toInt 0.
    const Okres::Zakres okres = Okres::zakres(ComboBox1->currentText().toInt(), ComboBox2->currentText());
    // The query is closed and the grid redrawn empty before the new period is opened, and the grid
    // is then redrawn again with its rows; the label counts what was loaded.
    ADOQuery1.close();
    DBGrid1->refresh();
    KsiegaOkresu::otworz(ADOQuery1, okres);
    DBGrid1->refresh();
    Label4->setText(QStringLiteral("Wyświetlonych pozycji: %1").arg(ADOQuery1.recordCount()));
}

// Without a connected editor the button does nothing; id 0 with Dodawanie opens an empty entry to
// add.
void TPodatkowaKsiega::Button2Click()
{
    if (m_edycja)
        m_edycja->Uruchom_wpis(0, TPodatkowaKsiega_Edycja::Tryb::Dodawanie);
}

// Nothing happens without an editor, with the list closed, with no current record (row below 0) or
// a row past the end, or when the row's ID_Ksiegi is null. The entry opens in Podglad, the view
// mode.
void TPodatkowaKsiega::podgladedycjaWpisuKsiegi1Click()
{
    const int row = DBGrid1->currentRecord();
    if (!m_edycja || !ADOQuery1.isActive() || row < 0 || row >= ADOQuery1.recordCount())
        return;
    const QVariant id = ADOQuery1.value(row, QStringLiteral("ID_Ksiegi"));
    if (!id.isNull())
        m_edycja->Uruchom_wpis(id.toLongLong(), TPodatkowaKsiega_Edycja::Tryb::Podglad);
}

// Button1Click reopens the list for the whole year, so afterwards the grid shows the printed rows.
// An empty year stops with a message. A missing report object stops silently, after the list is
// reloaded. The document name is "Podatkowa Księga " followed by the text in "rok:".
void TPodatkowaKsiega::Button3Click()
{
    // The whole year of "rok:" is printed, and stays listed afterwards.
    ComboBox2->setCurrentIndex(0);
    Button1Click();
    if (ADOQuery1.isEmpty()) {
        m_dialogs.information(QStringLiteral("W wybranym roku nie ma żadnych wpisów!\r"
                                             "Wybierz inny rok rozliczeniowy!"));
        return;
    }
    if (!m_raport)
        return;
    Wydruki::ksiega(*m_raport, ADOQuery1, ComboBox3->currentText() != kStandardowa, m_sciezka_dane);
    m_raport->setDocumentName(QStringLiteral("Podatkowa Księga %1").arg(ComboBox1->currentText()));
    m_raport->showReport();
}

void TPodatkowaKsiega::EksportJpk1Click()
{
    // The period of "rok:" and "miesiąc:"; whatever keeps the book out of the structure is
    // said before a file is asked for.
    const Okres::Zakres okres = Okres::zakres(ComboBox1->currentText().toInt(), ComboBox2->currentText());
    // The save dialog proposes JpkPkpir::nazwaPliku for the same period. A cancelled dialog gives
    // an empty path and nothing is written; otherwise the text returned by JpkPkpir::zapisz is
    // shown as the message.
    const JpkPkpir::Plik plik = JpkPkpir::dokument(m_db, okres);
    const QString tytul = QStringLiteral("Eksport Księgi do pliku JPK_PKPIR");
    const QString sciezka = m_dialogs.saveFileReplacing(tytul, QStringLiteral("Pliki JPK_PKPIR XML|*.xml"),
                                                        QStringLiteral(".xml"), JpkPkpir::nazwaPliku(okres), tytul);
    if (sciezka.isEmpty())
        return;
    m_dialogs.information(JpkPkpir::zapisz(plik, sciezka));
}

// Each showing reloads both lists, the book with the filter as it stands.
void TPodatkowaKsiega::FormShow()
{
    Button1Click();
    otworzSpisy();
}

// Closing both queries and redrawing both grids leaves no rows held while the window is hidden;
// FormShow opens them again.
void TPodatkowaKsiega::FormHide()
{
    ADOQuery1.close();
    DBGrid1->refresh();
    ADOQuery2.close();
    DBGrid2->refresh();
}

QWidget *TPodatkowaKsiega::utworzSpisy()
{
    auto *tab = new QWidget(this);
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    auto *opis = new QLabel(QStringLiteral("Spis z natury na początek roku, na koniec roku i sporządzony w ciągu "
                                           "roku. Plik JPK_PKPIR bierze spisy z datą w swoim okresie."),
                            tab);
    opis->setWordWrap(true);
    layout->addWidget(opis);

    auto *nowy = new QGroupBox(QStringLiteral("Nowy spis z natury:"), tab);
    // One grid row holds the three label and field pairs in columns 0 to 5 and the button in
    // column 6; the stretch on column 7 keeps them packed to the left.
    auto *g = new QGridLayout(nowy);
    g->setHorizontalSpacing(8);
    ComboBox4 = choiceField(QStringLiteral("ComboBox4"), SpisyZNatury::rodzaje(), nowy);
    DateTimePicker1 = dateField(QStringLiteral("DateTimePicker1"), nowy);
    Edit1 = amountField(QStringLiteral("Edit1"), nowy);
    Edit1->setMaximumWidth(150);
    Button4 = pushButton(QStringLiteral("Button4"), QStringLiteral("dodaj spis"), nowy);
    g->addWidget(fieldLabel(QStringLiteral("Rodzaj spisu:"), nowy), 0, 0);
    g->addWidget(ComboBox4, 0, 1);
    g->addWidget(fieldLabel(QStringLiteral("Data spisu:"), nowy), 0, 2);
    g->addWidget(DateTimePicker1, 0, 3);
    g->addWidget(fieldLabel(QStringLiteral("Wartość spisu:"), nowy), 0, 4);
    g->addWidget(Edit1, 0, 5);
    g->addWidget(Button4, 0, 6);
    g->setColumnStretch(7, 1);
    layout->addWidget(nowy);

    DBGrid2 = new DataGrid(tab);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    const Qt::Alignment centre = Qt::AlignCenter;
    // The stocktaking grid shows date, kind and value, with the value in a grouped format, unlike
    // the book's amounts.
    DBGrid2->setColumns({{QStringLiteral("Data"), QStringLiteral("Data spisu"), 110, centre, {}, 0, true},
                         {QStringLiteral("Rodzaj"), QStringLiteral("Rodzaj spisu"), 170,
                          Qt::AlignLeft | Qt::AlignVCenter, {}, 0, true},
                         {QStringLiteral("Wartosc"), QStringLiteral("Wartość spisu"), 140,
                          Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,###,##0.00"), 0, true}});
    DBGrid2->setDataSet(&ADOQuery2);
    layout->addWidget(DBGrid2, 1);
    auto *dol = new QHBoxLayout;
    Button5 = pushButton(QStringLiteral("Button5"), QStringLiteral("usuń spis"), tab);
    dol->addStretch(1);
    dol->addWidget(Button5);
    layout->addLayout(dol);

    connect(ComboBox4, &QComboBox::currentIndexChanged, this, guarded([this] { ComboBox4Change(); }));
    connect(Button4, &QPushButton::clicked, this, guarded([this] { Button4Click(); }));
    connect(Button5, &QPushButton::clicked, this, guarded([this] { Button5Click(); }));
    // The first date is proposed here from today's date, for the kind selected at this point;
    // later changes of kind go through ComboBox4Change.
    DateTimePicker1->setDate(SpisyZNatury::proponowanaData(ComboBox4->currentText(), QDate::currentDate()));
    return tab;
}

// Reopens ADOQuery2 with every stocktaking through the records object, then redraws its grid.
// Called after each add and delete, so the list follows the database.
void TPodatkowaKsiega::otworzSpisy()
{
    m_rekordy->ksiega().spisy(ADOQuery2);
    DBGrid2->refresh();
}

void TPodatkowaKsiega::ComboBox4Change()
{
    // Each later proposal starts from the date now in the picker, not from today.
    DateTimePicker1->setDate(SpisyZNatury::proponowanaData(ComboBox4->currentText(), DateTimePicker1->date()));
}

void TPodatkowaKsiega::Button4Click()
{
    // SpisyZNatury::dodaj returns the new record's id. After the reload, the loop selects the row
    // whose column 0 equals it, so the added stocktaking becomes current. If no row matches, the
    // current record stays as the reload left it. Only the value field is cleared; date and kind
    // are kept.
    const qint64 id = SpisyZNatury::dodaj(m_db, DateTimePicker1->date(), ComboBox4->currentText(), Edit1->text());
    Edit1->clear();
    otworzSpisy();
    for (int r = 0; r < ADOQuery2.recordCount(); ++r)
        if (ADOQuery2.value(r, 0).toLongLong() == id)
            DBGrid2->setCurrentRecord(r);
}

void TPodatkowaKsiega::Button5Click()
{
    // Stops when there is no current row in an open list. The question names the record by columns
    // 2 and 1 and shows column 3 as a grouped amount. Answering no deletes nothing; otherwise the
    // delete goes by the id in column 0 and the list is reloaded.
    const int row = DBGrid2->currentRecord();
    if (!ADOQuery2.isActive() || row < 0 || row >= ADOQuery2.recordCount())
        return;
    const QString opis = QStringLiteral("%1 z dnia %2 (%3 zł)")
                             .arg(Field::text(ADOQuery2.value(row, 2)), Field::text(ADOQuery2.value(row, 1)),
                                  Formats::groupedAmount(ADOQuery2.value(row, 3).toDouble()));
    if (!m_dialogs.question(QStringLiteral("Usuwanie spisu z natury"),
                            QStringLiteral("Czy na pewno usunąć spis z natury %1?").arg(opis)))
        return;
    SpisyZNatury::usun(m_db, ADOQuery2.value(row, 0).toLongLong());
    otworzSpisy();
}
