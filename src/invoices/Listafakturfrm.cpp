// The invoice list window (see Listafakturfrm.h).
#include "Listafakturfrm.h"

#include "FakturaZaliczkowafrm.h"

#include "Fakturafrm.h"
#include "Korekty.h"
#include "KsefPliki.h"
#include "KsefWyslane.h"
#include "Database.h"
#include "Errors.h"
#include "Formats.h"
#include "DataGrid.h"
#include "FormFields.h"
#include "Dialogs.h"
#include "Guard.h"
#include "Raport.h"
#include "Konfiguracja.h"
#include "Rekordy.h"
#include "Wydruki.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// These two titles are also the keys the cell painter matches, so a title changed here loses that
// column's marks.
const QString kKsiega = QStringLiteral("w Księdze");
const QString kEwidencja = QStringLiteral("w ew. VAT");

// The design columns in display order. DBGrid1TitleClick sorts only by a field listed here, and
// refuses the computed ones.
QVector<ColumnSpec> kolumnyProjektowe()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QStringLiteral("Numer_faktury"), QStringLiteral("Numer Faktury"), 130, left, {}, 0, true},
        {QStringLiteral("Sprz_Nazwa"), QStringLiteral("Sprzedający"), 175, left, {}, 50, true},
        {QStringLiteral("Kup_Nazwa"), QStringLiteral("Kupujący"), 175, left, {}, 50, true},
        {QStringLiteral("Data_sprzedazy"), QStringLiteral("Data sprzedaży"), 110, centre, {}, 0, true},
        {QStringLiteral("Termin_zaplaty"), QStringLiteral("Termin zapłaty"), 95, centre, {}, 0, true},
        {QStringLiteral("Rodzaj_faktury"), QStringLiteral("Rodzaj"), 55, centre, {}, 0, true},
        {QStringLiteral("Zaplacono"), QStringLiteral("Zapłacono"), 70, centre, {}, 0, true},
        {QStringLiteral("Brutto"), QStringLiteral("Wartość faktury"), 110, right,
         QStringLiteral("#,###,##0.00"), 0, true},
        {QStringLiteral("Ksiega"), kKsiega, 70, centre, ColumnSpec::kMarkOnly, 0, true},
        {QStringLiteral("W_ewidencji_VAT"), kEwidencja, 70, centre, ColumnSpec::kMarkOnly, 0, true},
        {QStringLiteral("Stan_KSeF"), QStringLiteral("KSeF"), 180, left, {}, 0, true},
        // An imported invoice whose file's sums did not add up (the warning is in its editor).
        {QStringLiteral("Sumy_pliku"), QStringLiteral("Sumy pliku"), 150, left, {}, 0, true},
        // The currency of the invoice's value: an invoice in euro is no sum in złote.
        {QStringLiteral("Kod_waluty"), QStringLiteral("Waluta"), 70, centre, {}, 0, true},
    };
}

// The "yes" and "no" marks of the book and register columns, each on a white disc so it
// shows on any row colour (a red ✗ on the red row of an overdue invoice too).
QPixmap znak(bool tak)
{
    // The image is 14 by 14 pixels with a transparent background, so only the disc covers the
    // cell; the painter draws it 2 pixels below the cell's top.
    QPixmap pix(14, 14);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.setBrush(Qt::white);
    // Inset by half a pixel, the 13-pixel circle with its 1-pixel grey outline stays inside the
    // 14-pixel image.
    p.drawEllipse(QRectF(0.5, 0.5, 13, 13));
    p.setBrush(Qt::NoBrush);
    // Green for a tick and red for a cross, 2.4 pixels wide with round caps so the short strokes
    // keep their ends.
    QPen pen(tak ? QColor(30, 140, 50) : QColor(200, 40, 40), 2.4);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    if (tak) {
        // The tick is a short stroke down to (5.5, 11), then a long one up to the top right.
        p.drawLine(QPointF(2.5, 7.5), QPointF(5.5, 11));
        p.drawLine(QPointF(5.5, 11), QPointF(11.5, 3));
    } else {
        p.drawLine(QPointF(3, 3), QPointF(11, 11));
        p.drawLine(QPointF(11, 3), QPointF(3, 11));
    }
    return pix;
}

} // namespace

// ADOQuery1 and the print query Faktura are both bound to the same database, and m_rekordy is
// opened on it for every read and write of the list.
TListaFaktur::TListaFaktur(const Uslugi &uslugi, QWidget *parent)
    : ModuleWindow(QStringLiteral("Talvena - Lista Faktur"), parent), ADOQuery1(&uslugi.db),
      Faktura(&uslugi.db), m_db(uslugi.db), m_rekordy(Rekordy::otworz(uslugi.db)), m_dialogs(uslugi.dialogs),
      m_konfiguracja(uslugi.konfiguracja), m_sciezka_dane(uslugi.sciezka_dane),
      m_raport(uslugi.frxReport1)
{
    setObjectName(QStringLiteral("ListaFaktur"));
    addModuleMenu();
    QMenu *narzedzia = menuBar()->addMenu(QStringLiteral("&Narzędzia"));
    // The two "Dodaj" items run the same handlers as the buttons under the grid and the popup's
    // "Dodaj nową fakturę".
    QAction *menuFs = narzedzia->addAction(QStringLiteral("Dodaj nową fakturę &Sprzedazy FS"));
    QAction *menuFz = narzedzia->addAction(QStringLiteral("Dodaj nową fakturę &Zakupu FZ"));
    connect(menuFs, &QAction::triggered, this, guarded([this] { BitBtn1Click(); }));
    connect(menuFz, &QAction::triggered, this, guarded([this] { BitBtn2Click(); }));
    QAction *menuZal = narzedzia->addAction(QStringLiteral("Wystaw fakturę za&liczkową"));
    menuZal->setObjectName(QStringLiteral("menuZaliczkowa"));
    connect(menuZal, &QAction::triggered, this, guarded([this] { WystawZaliczkowa1Click(); }));
    narzedzia->addSeparator();
    QAction *menuWszystkie = narzedzia->addAction(
        QStringLiteral("&Utwórz fakturę Sprzedaży (FS) ze wszystkimi towarami na stanie"));
    menuWszystkie->setObjectName(QStringLiteral("UtworzFSzewszystkimitowarami1"));
    // The item does something only after polacz has given a window for the automatic invoice; it
    // shows that window and brings it to the front.
    connect(menuWszystkie, &QAction::triggered, this, guarded([this] {
        if (QWidget *automatyczna = m_automatycznaFs.get()) {
            automatyczna->show();
            automatyczna->raise();
            automatyczna->activateWindow();
        }
    }));

    QWidget *tab = addTabPage(QStringLiteral("Lista Faktur"));
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);

    // Search and filter side by side.
    auto *gora = new QHBoxLayout;
    auto *szukanie = new QGroupBox(QStringLiteral("Wyszukiwanie:"), tab);
    auto *sg = new QGridLayout(szukanie);
    Edit1 = new QLineEdit(szukanie);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Button4 = pushButton(QStringLiteral("Button4"), QStringLiteral("szukaj"), szukanie);
    RadioButton1 = new QRadioButton(QStringLiteral("w numerze faktury"), szukanie);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("w sprzedającym"), szukanie);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(QStringLiteral("w kupującym"), szukanie);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton4 = new QRadioButton(QStringLiteral("w numerze KSeF"), szukanie);
    RadioButton4->setObjectName(QStringLiteral("RadioButton4"));
    // Searching by invoice number unless another radio button is chosen; ImportKsef1Click depends
    // on this choice too.
    RadioButton1->setChecked(true);
    sg->addWidget(Edit1, 0, 0, 1, 3);
    sg->addWidget(Button4, 0, 3);
    sg->addWidget(RadioButton1, 1, 0);
    sg->addWidget(RadioButton2, 1, 1);
    sg->addWidget(RadioButton3, 1, 2);
    // The KSeF number under the invoice's own number, so the window keeps its width.
    sg->addWidget(RadioButton4, 2, 0);
    sg->setColumnStretch(2, 1);
    gora->addWidget(szukanie, 1);
    // utworzFiltr has to run here, before the connects below and FormCreate, because it creates
    // Button5 and ComboBox1 to ComboBox4, which they use.
    gora->addWidget(utworzFiltr(tab), 1);
    layout->addLayout(gora);

    Label3 = new QLabel(QStringLiteral("(wyświetlonych)"), tab);
    Label3->setObjectName(QStringLiteral("Label3"));
    layout->addWidget(Label3);

    DBGrid1 = new DataGrid(tab);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(kolumnyProjektowe());
    DBGrid1->setDataSet(&ADOQuery1);
    layout->addWidget(DBGrid1, 1);

    auto *dol = new QHBoxLayout;
    BitBtn1 = pushButton(QStringLiteral("BitBtn1"), QStringLiteral("dodaj fakturę Sprzedaży"), tab);
    BitBtn2 = pushButton(QStringLiteral("BitBtn2"), QStringLiteral("dodaj fakturę Zakupu"), tab);
    ButtonEdycja = pushButton(QStringLiteral("ButtonEdycja"), QStringLiteral("edycja faktury"), tab);
    BitBtn3 = pushButton(QStringLiteral("BitBtn3"), QStringLiteral("podgląd/wydruk faktury"), tab);
    dol->addWidget(BitBtn1);
    dol->addWidget(BitBtn2);
    dol->addStretch(1);
    dol->addWidget(ButtonEdycja);
    dol->addWidget(BitBtn3);
    layout->addLayout(dol);

    // Context menu of the grid.
    PopupMenuListyFaktur = new QMenu(this);
    Oznaczfakturjakoopacon1 = PopupMenuListyFaktur->addAction(QStringLiteral("&Oznacz fakturę jako opłaconą"));
    Oznaczfakturjakoopacon1->setObjectName(QStringLiteral("Oznaczfakturjakoopacon1"));
    PopupMenuListyFaktur->addSeparator();
    QMenu *nowa = PopupMenuListyFaktur->addMenu(QStringLiteral("Dodaj &nową fakturę"));
    QAction *nowaFs = nowa->addAction(QStringLiteral("&Sprzedaży FS"));
    QAction *nowaFz = nowa->addAction(QStringLiteral("&Zakupu FZ"));
    // Advance invoices: a new one, and on an advance invoice the final invoice that settles it.
    WystawZaliczkowa1 = PopupMenuListyFaktur->addAction(QStringLiteral("Wystaw fakturę za&liczkową"));
    WystawZaliczkowa1->setObjectName(QStringLiteral("WystawZaliczkowa1"));
    WystawRozliczajaca1 = PopupMenuListyFaktur->addAction(QStringLiteral("Wystaw fakturę &rozliczającą"));
    WystawRozliczajaca1->setObjectName(QStringLiteral("WystawRozliczajaca1"));
    connect(WystawZaliczkowa1, &QAction::triggered, this, guarded([this] { WystawZaliczkowa1Click(); }));
    connect(WystawRozliczajaca1, &QAction::triggered, this, guarded([this] { WystawRozliczajaca1Click(); }));
    EdytujFakture1 = PopupMenuListyFaktur->addAction(QStringLiteral("&Edytuj wybraną fakturę"));
    WystawKorekte1 = PopupMenuListyFaktur->addAction(QStringLiteral("Wystaw korek&tę"));
    WystawKorekte1->setObjectName(QStringLiteral("WystawKorekte1"));
    WydrukujFakture1 = PopupMenuListyFaktur->addAction(QStringLiteral("&Wydrukuj fakturę"));
    PopupMenuListyFaktur->addSeparator();
    Usufakturzbazydanychprogramu1 =
        PopupMenuListyFaktur->addAction(QStringLiteral("&Usuń fakturę z bazy danych programu"));
    Usufakturzbazydanychprogramu1->setObjectName(QStringLiteral("Usufakturzbazydanychprogramu1"));
    // Deleting stays hidden until pozwolUsuwanieFaktur(true) shows it.
    Usufakturzbazydanychprogramu1->setVisible(false);
    // utworzMenuKsef places its items right after WydrukujFakture1, so it must run once that item
    // is in the popup; it also adds the import items to the Narzędzia menu.
    utworzMenuKsef(narzedzia);
    PopupMenuListyFaktur->addSeparator();
    DodajfakturedoKsiegi1 = PopupMenuListyFaktur->addAction(
        QStringLiteral("Dodaj fakturę do &Podatkowej Księgi Przychodów i Rozchodów"));
    DodajfakturedoKsiegi1->setObjectName(QStringLiteral("DodajfakturedoKsiegi1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The items' states are set under Guard::run before the popup shows, so a failure while
    // reading the row still lets the menu open.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        Guard::run([this] { PopupMenuListyFakturPopup(); });
        PopupMenuListyFaktur->popup(DBGrid1->viewport()->mapToGlobal(pos));
    });

    // Enter in the search field does the same as "szukaj".
    connect(Edit1, &QLineEdit::returnPressed, this, guarded([this] { Button4Click(); }));
    connect(Button4, &QPushButton::clicked, this, guarded([this] { Button4Click(); }));
    connect(Button5, &QPushButton::clicked, this, guarded([this] { Button5Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    connect(ButtonEdycja, &QPushButton::clicked, this, guarded([this] { ButtonEdycjaClick(); }));
    connect(BitBtn3, &QPushButton::clicked, this, guarded([this] { BitBtn3Click(); }));
    connect(nowaFs, &QAction::triggered, this, guarded([this] { BitBtn1Click(); }));
    connect(nowaFz, &QAction::triggered, this, guarded([this] { BitBtn2Click(); }));
    connect(EdytujFakture1, &QAction::triggered, this, guarded([this] { ButtonEdycjaClick(); }));
    connect(WystawKorekte1, &QAction::triggered, this, guarded([this] { WystawKorekte1Click(); }));
    connect(WydrukujFakture1, &QAction::triggered, this, guarded([this] { BitBtn3Click(); }));
    connect(Oznaczfakturjakoopacon1, &QAction::triggered, this,
            guarded([this] { Oznaczfakturjakoopacon1Click(); }));
    connect(Usufakturzbazydanychprogramu1, &QAction::triggered, this,
            guarded([this] { Usufakturzbazydanychprogramu1Click(); }));
    connect(DodajfakturedoKsiegi1, &QAction::triggered, this,
            guarded([this] { DodajfakturedoKsiegi1Click(); }));
    connect(DBGrid1, &DataGrid::titleClicked, this,
            guarded([this](const QString &pole) { DBGrid1TitleClick(pole); }));
    // A double click opens the preview and print, not the editor.
    connect(DBGrid1, &DataGrid::cellDoubleClicked, this, guarded([this] { BitBtn3Click(); }));

    // Unpaid rows in colour; the marks of the book and the VAT register.
    DBGrid1->setRowBackground([this](int row) {
        return kolorWiersza(Field::text(ADOQuery1.value(row, QStringLiteral("Zaplacono"))),
                            ADOQuery1.value(row, QStringLiteral("Termin_zaplaty")).toDate(),
                            QDate::currentDate());
    });
    DBGrid1->setCellPainter([this](QPainter *p, const QRect &cell, int row, const ColumnSpec &c) {
        // Both marks are drawn once and reused for every cell.
        static const QPixmap tak = znak(true), nie = znak(false);
        if (c.title == kKsiega) {
            // The book column holds a number; above 0 counts as in the book, and an empty value
            // converts to 0 and gets the cross.
            const bool jest = ADOQuery1.value(row, QStringLiteral("Ksiega")).toLongLong() > 0;
            p->drawPixmap(cell.left() + 30, cell.top() + 2, jest ? tak : nie);
        } else if (c.title == kEwidencja) {
            const bool jest = Field::text(ADOQuery1.value(row, QStringLiteral("W_ewidencji_VAT")))
                              == QLatin1String("Tak");
            p->drawPixmap(cell.left() + 5, cell.top() + 2, jest ? tak : nie);
        }
    });

    resize(1330, 640); // every column in sight
    // FormCreate runs under Guard::run, so if loading the layout fails, the window is still built.
    Guard::run([&] { FormCreate(uslugi.sciezka_tabela_faktur); });
}

QWidget *TListaFaktur::utworzFiltr(QWidget *parent)
{
    auto *filtr = new QGroupBox(QStringLiteral("Proste filtrowanie listy faktur:"), parent);
    auto *g = new QGridLayout(filtr);
    // The year list starts empty; FormCreate fills it.
    ComboBox1 = choiceField(QStringLiteral("ComboBox1"), {}, filtr);
    // Each month starts with its two-digit number, which zakresDat reads with left(2); "wszystkie"
    // means the whole year.
    ComboBox2 = choiceField(QStringLiteral("ComboBox2"),
                      {QStringLiteral("wszystkie"), QStringLiteral("01 - styczeń"),
                       QStringLiteral("02 - luty"), QStringLiteral("03 - marzec"),
                       QStringLiteral("04 - kwiecień"), QStringLiteral("05 - maj"),
                       QStringLiteral("06 - czerwiec"), QStringLiteral("07 - lipiec"),
                       QStringLiteral("08 - sierpień"), QStringLiteral("09 - wrzesień"),
                       QStringLiteral("10 - październik"), QStringLiteral("11 - listopad"),
                       QStringLiteral("12 - grudzień")},
                      filtr);
    ComboBox3 = choiceField(QStringLiteral("ComboBox3"),
                      {QStringLiteral("wszystkie"), QStringLiteral("sprzedaż"), QStringLiteral("zakup")},
                      filtr);
    ComboBox4 = choiceField(QStringLiteral("ComboBox4"),
                      {QStringLiteral("wszystkie"), QStringLiteral("Tak"), QStringLiteral("Nie")}, filtr);
    Button5 = pushButton(QStringLiteral("Button5"), QStringLiteral("ustaw"), filtr);
    // The captions go in row 0 and the lists below them in row 1; after the loop, column is 4, so
    // "ustaw" sits to the right of the last list.
    const std::pair<QString, QComboBox *> pola[] = {{QStringLiteral("rok:"), ComboBox1},
                                                   {QStringLiteral("miesiąc:"), ComboBox2},
                                                   {QStringLiteral("rodzaj:"), ComboBox3},
                                                   {QStringLiteral("zapłacono:"), ComboBox4}};
    int column = 0;
    for (const auto &[etykieta, lista] : pola) {
        g->addWidget(new QLabel(etykieta, filtr), 0, column);
        g->addWidget(lista, 1, column);
        lista->setMaxVisibleItems(20);
        ++column;
    }
    g->addWidget(Button5, 1, column);
    // The lists stay under their captions when the search beside is taller.
    g->setRowStretch(2, 1);
    return filtr;
}

void TListaFaktur::FormCreate(const QString &sciezka_tabela_faktur)
{
    // The year list: this year down to 2011, this year chosen.
    const int rok = Formats::today().left(4).toInt();
    // The "|| r == rok" keeps the current year in the list even when it is earlier than 2011; for
    // 2025 the list runs 2025, 2024 … 2011, which is 15 entries.
    for (int r = rok; r >= 2011 || r == rok; --r)
        ComboBox1->addItem(QString::number(r));
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    ComboBox3->setCurrentIndex(0);
    ComboBox4->setCurrentIndex(0);
    // Without a saved layout file, the grid keeps the design columns.
    if (QFileInfo::exists(sciezka_tabela_faktur))
        DBGrid1->loadLayout(sciezka_tabela_faktur);
}

// Until this is called, the handlers that test m_faktura or m_dodajDoKsiegi do nothing, and the
// automatic-invoice item shows nothing.
void TListaFaktur::polacz(Sasiad<TFaktura> faktura, std::function<void(qint64)> dodajDoKsiegi,
                          Sasiad<QWidget> automatycznaFs)
{
    m_faktura = std::move(faktura);
    m_dodajDoKsiegi = std::move(dodajDoKsiegi);
    m_automatycznaFs = std::move(automatycznaFs);
}

// Only "Nie" gets a colour; "Tak" or any other text gives an invalid QColor. An unpaid invoice due
// on 10 March is orange until 9 March and red from 10 March on; an invalid due date stays orange.
QColor TListaFaktur::kolorWiersza(const QString &zaplacono, const QDate &termin, const QDate &dzis)
{
    if (zaplacono != QLatin1String("Nie"))
        return QColor();
    // The due date holds midnight: from the first moment of its day the invoice is late.
    if (termin.isValid() && dzis >= termin)
        return QColor(255, 23, 23);
    return QColor(255, 181, 106);
}

std::pair<QDate, QDate> TListaFaktur::zakresDat(int rok, const QString &miesiac)
{
    if (miesiac == QLatin1String("wszystkie"))
        return {QDate(rok, 1, 1), QDate(rok + 1, 1, 1).addDays(-1)};
    const QDate poczatek(rok, miesiac.left(2).toInt(), 1);
    // 34 days on always lands in the next month; its first day less one is the last day.
    const QDate dalej = poczatek.addDays(34);
    // For February 2024 the start is 1 February. 34 days later is 6 March, and 1 March less one
    // day gives 29 February.
    return {poczatek, QDate(dalej.year(), dalej.month(), 1).addDays(-1)};
}

// The query is closed and the grid refreshed first, so the grid drops the old rows before lista
// runs again with the current m_filtr.
void TListaFaktur::WyswietlFaktury()
{
    ADOQuery1.close();
    DBGrid1->refresh();
    m_rekordy->faktury().lista(ADOQuery1, m_filtr);
    DBGrid1->refresh();
    Label3->setText(QStringLiteral("Wyświetlonych faktur: %1").arg(ADOQuery1.recordCount()));
}

// Re-runs the statement already open, without reading the controls; while the window is hidden the
// query is closed, and nothing happens.
void TListaFaktur::odswiez()
{
    if (!ADOQuery1.isActive())
        return;
    ADOQuery1.close();
    ADOQuery1.reopen();
    DBGrid1->refresh();
    Label3->setText(QStringLiteral("Wyświetlonych faktur: %1").arg(ADOQuery1.recordCount()));
}

// Only the search text and the column to search are set; the year, month, kind and payment fields
// of m_filtr keep the values the last "ustaw" gave them.
void TListaFaktur::Button4Click()
{
    const QString tekst = Edit1->text().trimmed();
    // An empty search falls back to the plain filter, which also clears szukaj.
    if (tekst.isEmpty()) {
        Button5Click();
        return;
    }
    using Gdzie = RekordyFaktur::Filtr::Gdzie;
    m_filtr.szukaj = tekst;
    m_filtr.gdzie = RadioButton2->isChecked()   ? Gdzie::Sprzedajacy
                    : RadioButton3->isChecked() ? Gdzie::Kupujacy
                    : RadioButton4->isChecked() ? Gdzie::NumerKsef
                                                : Gdzie::Numer;
    WyswietlFaktury();
}

// Clearing szukaj makes the filter alone decide which invoices are listed.
void TListaFaktur::Button5Click()
{
    using Filtr = RekordyFaktur::Filtr;
    m_filtr.szukaj.clear();
    const QString rodzaj = ComboBox3->currentText();
    m_filtr.rodzaj = rodzaj == QStringLiteral("sprzedaż") ? Filtr::Rodzaj::Sprzedaz
                     : rodzaj == QLatin1String("zakup")   ? Filtr::Rodzaj::Zakup
                                                          : Filtr::Rodzaj::Wszystkie;
    // The year and month lists give a start and end date, as zakresDat computes them.
    std::tie(m_filtr.od, m_filtr.doDnia) = zakresDat(ComboBox1->currentText().toInt(), ComboBox2->currentText());
    const QString zaplacono = ComboBox4->currentText();
    m_filtr.zaplata = zaplacono == QLatin1String("Tak")   ? Filtr::Zaplata::Zaplacone
                      : zaplacono == QLatin1String("Nie") ? Filtr::Zaplata::Niezaplacone
                                                          : Filtr::Zaplata::Wszystkie;
    WyswietlFaktury();
}

void TListaFaktur::DBGrid1TitleClick(const QString &pole)
{
    // Computed columns have no stored value to order the invoices by.
    static const QStringList wyliczane = {QStringLiteral("Brutto"), QStringLiteral("Ksiega"), QStringLiteral("Kod_waluty"),
                                          QStringLiteral("Stan_KSeF"), QStringLiteral("Sumy_pliku")};
    if (wyliczane.contains(pole)) {
        m_dialogs.information(QStringLiteral("Opcja sortowania dla kolumny %1 jest obecnie niedostępna!")
                                  .arg(pole));
        return;
    }
    // Only the grid's own column names reach the statement.
    bool znane = false;
    for (const ColumnSpec &c : DBGrid1->designColumns())
        znane = znane || c.field == pole;
    if (!znane)
        return;
    m_filtr.porzadek = pole;
    // Each accepted click reverses the direction, also when the column is new.
    m_filtr.malejaco = !m_filtr.malejaco;
    WyswietlFaktury();
}

// With no row selected the empty QVariant converts to 0, which every caller treats as "no
// invoice".
qint64 TListaFaktur::wybranaFaktura() const
{
    return wybranePole(QStringLiteral("ID_Faktury")).toLongLong();
}

QVariant TListaFaktur::wybranePole(const QString &pole) const
{
    const int row = DBGrid1->currentRecord();
    // The bounds check covers a closed query and a current row that a reload left past the end.
    if (!ADOQuery1.isActive() || row < 0 || row >= ADOQuery1.recordCount())
        return {};
    return ADOQuery1.value(row, pole);
}

void TListaFaktur::PopupMenuListyFakturPopup()
{
    // With no row selected the text is empty, so this item stays enabled; its handler then stops
    // at id 0.
    Oznaczfakturjakoopacon1->setEnabled(
        Field::text(wybranePole(QStringLiteral("Zaplacono"))) != QLatin1String("Tak"));
    // The export is offered for sales invoices only; for a final invoice, the row must also be an
    // FS advance invoice.
    EksportKsef1->setEnabled(Field::text(wybranePole(QStringLiteral("Rodzaj_faktury"))) == QLatin1String("FS"));
    WystawRozliczajaca1->setEnabled(Field::text(wybranePole(QStringLiteral("Typ_faktury"))) == QLatin1String("ZAL")
                                    && Field::text(wybranePole(QStringLiteral("Rodzaj_faktury"))) == QLatin1String("FS"));
    const QString stan = Field::text(wybranePole(QStringLiteral("Stan_KSeF")));
    // The offline item is enabled only in the two KSeF states that allow it, and is ticked when
    // the invoice is already marked offline.
    OfflineKsef1->setEnabled(stan == KsefWyslane::kCzekaNaNumer || stan == KsefWyslane::kOffline);
    OfflineKsef1->setChecked(stan == KsefWyslane::kOffline);
}

void TListaFaktur::utworzMenuKsef(QMenu *narzedzia)
{
    narzedzia->addSeparator();
    ImportKsef1 = narzedzia->addAction(QStringLiteral("&Importuj fakturę zakupu z pliku KSeF (FA(3) XML)…"));
    ImportKsef1->setObjectName(QStringLiteral("ImportKsef1"));
    ImportFolderKsef1 = narzedzia->addAction(QStringLiteral("Importuj faktury zakupu z &folderu plików KSeF…"));
    ImportFolderKsef1->setObjectName(QStringLiteral("ImportFolderKsef1"));
    connect(ImportFolderKsef1, &QAction::triggered, this, guarded([this] { ImportFolderKsef1Click(); }));
    // The export stands with the other operations on the selected invoice, after printing.
    EksportKsef1 = new QAction(QStringLiteral("Eksportuj fakturę do pliku &KSeF (FA(3) XML)…"), this);
    EksportKsef1->setObjectName(QStringLiteral("EksportKsef1"));
    // The snapshot is taken once: both new items go before the same action, the one after
    // printing, so the export ends up above the offline mark.
    const QList<QAction *> pozycje = PopupMenuListyFaktur->actions();
    const int druk = int(pozycje.indexOf(WydrukujFakture1));
    // If printing were the last item, value() would give a null action and the item would be
    // appended at the end.
    PopupMenuListyFaktur->insertAction(pozycje.value(druk + 1), EksportKsef1);
    OfflineKsef1 = new QAction(QStringLiteral("Faktura wystawiona w trybie o&ffline (KSeF)"), this);
    OfflineKsef1->setObjectName(QStringLiteral("OfflineKsef1"));
    OfflineKsef1->setCheckable(true);
    PopupMenuListyFaktur->insertAction(pozycje.value(druk + 1), OfflineKsef1);
    connect(OfflineKsef1, &QAction::triggered, this, guarded([this] { OfflineKsef1Click(); }));
    connect(ImportKsef1, &QAction::triggered, this, guarded([this] { ImportKsef1Click(); }));
    connect(EksportKsef1, &QAction::triggered, this, guarded([this] { EksportKsef1Click(); }));
}

void TListaFaktur::EksportKsef1Click()
{
    // The result is not used: a cancelled dialog and a written file leave the list the same.
    const qint64 id = wybranaFaktura();
    if (id > 0)
        KsefPliki::eksportuj(m_db, m_dialogs, id);
}

void TListaFaktur::ImportFolderKsef1Click()
{
    if (KsefPliki::importujFolder(m_db, m_dialogs))
        odswiez();
}

void TListaFaktur::OfflineKsef1Click()
{
    const qint64 id = wybranaFaktura();
    if (id <= 0)
        return;
    // The mark turns over from what is stored, whatever the menu showed.
    const bool offline = KsefWyslane::stan(m_db, id) != KsefWyslane::kOffline;
    // The certificate's password is asked each time; it is kept nowhere.
    QString haslo;
    // The password is asked only when the mark is switched on and a certificate has been chosen;
    // cancelling the password dialog leaves the mark as it was.
    if (offline && KsefWyslane::certyfikatWybrany(m_db)) {
        const std::optional<QString> podane =
            m_dialogs.password(QStringLiteral("Certyfikat KSeF typu Offline"),
                               QStringLiteral("Hasło certyfikatu KSeF typu Offline, którym program podpisze kod "
                                              "KOD II faktury (puste, gdy klucz nie ma hasła).\rHasło nie jest "
                                              "nigdzie zapisywane."));
        if (!podane)
            return;
        haslo = *podane;
    }
    const bool podpisana = KsefWyslane::oznaczOffline(m_db, id, offline, haslo);
    // The list is read again so the KSeF column shows the new state.
    WyswietlFaktury();
    // When the invoice is marked offline without a signature, the user is told that its printout
    // will lack the signed QR code.
    if (offline && !podpisana)
        m_dialogs.information(QStringLiteral("Faktura jest oznaczona jako wystawiona w trybie offline, ale nie "
                                             "wybrano certyfikatu KSeF typu Offline, więc jej wydruk nie będzie miał "
                                             "kodu QR z podpisem CERTYFIKAT (KOD II)."));
}

void TListaFaktur::ImportKsef1Click()
{
    const KsefFa3::Import wynik = KsefPliki::importuj(m_db, m_dialogs);
    if (wynik.id <= 0) {
        odswiez(); // a ZIP file may have brought several
        return;
    }
    // The list shows the new invoice, found by its number, and stands on it.
    RadioButton1->setChecked(true);
    Edit1->setText(wynik.numer);
    Button4Click();
    // Several invoices can share a number, so the row is chosen by its key.
    for (int r = 0; r < ADOQuery1.recordCount(); ++r)
        if (ADOQuery1.value(r, QStringLiteral("ID_Faktury")).toLongLong() == wynik.id)
            DBGrid1->setCurrentRecord(r);
    // A file whose sums do not add up is imported as it is, with a warning box.
    if (wynik.ostrzezenie.isEmpty())
        m_dialogs.information(wynik.komunikat);
    else
        m_dialogs.error(wynik.komunikat);
}

void TListaFaktur::Oznaczfakturjakoopacon1Click()
{
    const qint64 id = wybranaFaktura();
    if (id <= 0)
        return;
    // The number is read before the question, while the row is still the one chosen, for the
    // confirmation text.
    const QString numer = Field::text(wybranePole(QStringLiteral("Numer_faktury")));
    if (!m_dialogs.question(QStringLiteral("Rozliczenie Faktury"),
                            QStringLiteral("Czy na pewno chcesz rozliczyć wybraną fakturę?")))
        return;
    m_rekordy->faktury().oznaczZaplacona(id);
    // Reloading the same statement shows the row paid and clears its colour.
    odswiez();
    m_dialogs.information(QStringLiteral("Rozliczono fakturę numer: ") + numer);
}

void TListaFaktur::Usufakturzbazydanychprogramu1Click()
{
    const qint64 id = wybranaFaktura();
    if (id <= 0)
        return;
    const QString numer = Field::text(wybranePole(QStringLiteral("Numer_faktury")));
    if (!m_dialogs.question(QStringLiteral("Usuwanie Faktury VAT!"),
                            QStringLiteral("Uwaga!!!\rCzy na pewno chcesz usunąć z bazy danych "
                                           "programu Fakturę numer:\r%1\rUsunięcie będzie "
                                           "nieodwracalne!")
                                .arg(numer)))
        return;
    // Lines and header go together or not at all.
    m_rekordy->faktury().usun(id);
    odswiez();
    m_dialogs.information(QStringLiteral("Poprawnie usunięto Fakturę VAT numer %1 wraz ze "
                                         "wszystkimi jej elementami!")
                              .arg(numer));
}

// The list only passes the key; the book entry is made by the callback given in polacz.
void TListaFaktur::DodajfakturedoKsiegi1Click()
{
    const qint64 id = wybranaFaktura();
    if (id > 0 && m_dodajDoKsiegi)
        m_dodajDoKsiegi(id);
}

void TListaFaktur::BitBtn1Click()
{
    if (!m_faktura)
        return;
    // The editor shows the number the invoice would get; its save gives it.
    m_faktura->nowaSprzedaz(m_rekordy->faktury().firma());
}

void TListaFaktur::BitBtn2Click()
{
    if (!m_faktura)
        return;
    m_faktura->nowyZakup(m_rekordy->faktury().firma());
}

// Does nothing while no advance-invoice window is connected.
void TListaFaktur::WystawZaliczkowa1Click()
{
    if (m_zaliczkowa)
        m_zaliczkowa->nowaZaliczka();
}

void TListaFaktur::WystawRozliczajaca1Click()
{
    const qint64 id = wybranaFaktura();
    if (id <= 0 || !m_zaliczkowa)
        return;
    // The popup disables this item on other rows, but the handler checks the type again.
    if (Field::text(wybranePole(QStringLiteral("Typ_faktury"))) != QLatin1String("ZAL")) {
        m_dialogs.information(QStringLiteral("Fakturę rozliczającą wystawia się do faktury zaliczkowej: "
                                             "wybierz fakturę zaliczkową."));
        return;
    }
    m_zaliczkowa->rozliczenie(id);
}

void TListaFaktur::ButtonEdycjaClick()
{
    const qint64 id = wybranaFaktura();
    if (id <= 0 || !m_faktura)
        return;
    // The header row is read fresh from the database; if the invoice no longer exists, nothing
    // opens.
    Query wiersz;
    if (!m_rekordy->faktury().naglowek(wiersz, id))
        return;
    // An invoice that has left the office is put right by a correction; editing it in
    // place stays possible once the user says so.
    const QString wystawiona = Korekty::powodOstrzezenia(m_db, id);
    // A non-empty reason means the invoice has already left the office. Yes to the first question
    // starts a correction; no to it and yes to the second opens the invoice for editing in place;
    // no to both opens nothing.
    if (!wystawiona.isEmpty()) {
        if (m_dialogs.question(QStringLiteral("Faktura wystawiona"),
                               wystawiona + QStringLiteral("\r\rCzy wystawić do niej fakturę korygującą?"))) {
            m_faktura->zacznijKorekte(id);
            return;
        }
        if (!m_dialogs.question(QStringLiteral("Faktura wystawiona"), QStringLiteral("Czy mimo to poprawić fakturę?")))
            return;
    }
    m_faktura->otworz(wiersz);
}

void TListaFaktur::WystawKorekte1Click()
{
    const qint64 id = wybranaFaktura();
    if (id <= 0 || !m_faktura)
        return;
    m_faktura->zacznijKorekte(id);
}

void TListaFaktur::BitBtn3Click()
{
    const qint64 id = wybranaFaktura();
    if (id <= 0 || !m_raport)
        return;
    const QString rodzaj = Field::text(wybranePole(QStringLiteral("Rodzaj_faktury")));
    // The print uses its own query, Faktura, so the list's rows and position stay as they were.
    Wydruki::faktura(*m_raport, Faktura, id, rodzaj, m_sciezka_dane);
    m_raport->showReport();
}

void TListaFaktur::pozwolUsuwanieFaktur(bool pozwol)
{
    Usufakturzbazydanychprogramu1->setVisible(pozwol);
}

void TListaFaktur::zapiszUkladTabeli(const QString &sciezka) { DBGrid1->saveLayout(sciezka); }

// Showing the window runs the search, and with an empty search field that applies the filter and
// loads the list.
void TListaFaktur::FormShow() { Button4Click(); }

// With the query closed, odswiez does nothing until the window is shown again; the settings are
// written to their file here.
void TListaFaktur::FormHide()
{
    ADOQuery1.close();
    DBGrid1->refresh();
    m_konfiguracja.flush();
}

void TListaFaktur::resizeEvent(QResizeEvent *event)
{
    ModuleWindow::resizeEvent(event);
    // Only sizes the user can see are kept; the size applied at start-up to the hidden
    // window is the one read from the file. The file is written once the resize ends.
    if (!isVisible())
        return;
    // Each visible resize updates both settings in memory; FormHide writes them to the file.
    m_konfiguracja.set(QStringLiteral("[lista_faktur_width]"), QString::number(width()));
    m_konfiguracja.set(QStringLiteral("[lista_faktur_height]"), QString::number(height()));
}
