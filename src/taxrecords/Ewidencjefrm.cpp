// The window TEwidencje (see Ewidencjefrm.h).
#include "Ewidencjefrm.h"

#include "EwidencjaVat.h"
#include "JpkV7m.h"
#include "Okres.h"
#include "Dialogs.h"
#include "Errors.h"
#include "Formats.h"
#include "Kwota.h"
#include "Database.h"
#include "Wydruki.h"
#include "DataGrid.h"
#include "FormFields.h"
#include "Guard.h"
#include "Raport.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The first "rodzaj:" entry. Button1Click compares the chosen text with it to pick the invoice
// code "FS" over "FZ", and Button2Click compares the kind of the last build with it to print the
// sales register. Any other text counts as purchases.
const QString kSprzedaz = QStringLiteral("dla sprzedaży");

// The register grid's columns in display order: the two dates, the invoice number and NIP, then
// the gross amount and one net column per rate. The first string is the data set's field name and
// the second is the heading; widths are in pixels.
QVector<ColumnSpec> kolumny()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The mask used by every amount column: no thousands grouping, at least one whole digit, and
    // always two decimals.
    const QString kwota = QStringLiteral("######0.00");
    return {
        {QStringLiteral("Data_wystawienia"), QStringLiteral("Data wystawienia"), 110, centre, {}, 0, true},
        {QStringLiteral("Data_sprzedazy"), QStringLiteral("Data sprzedaży"), 105, centre, {}, 0, true},
        {QStringLiteral("Numer_faktury"), QStringLiteral("Numer faktury"), 150, left, {}, 0, true},
        {QStringLiteral("NIP"), QStringLiteral("NIP"), 115, left, {}, 0, true},
        {QStringLiteral("Brutto"), QStringLiteral("Brutto"), 100, right, kwota, 0, true},
        {QStringLiteral("23_netto"), QStringLiteral("Stawka 23%/22%"), 110, right, kwota, 0, true},
        {QStringLiteral("8_netto"), QStringLiteral("Stawka 8%/7%"), 100, right, kwota, 0, true},
        {QStringLiteral("5_netto"), QStringLiteral("Stawka 5%"), 90, right, kwota, 0, true},
        {QStringLiteral("4_netto"), QStringLiteral("Stawka 4%/3%"), 100, right, kwota, 0, true},
        {QStringLiteral("0_netto"), QStringLiteral("Stawka 0% KR"), 100, right, kwota, 0, true},
        {QStringLiteral("0WDT_netto"), QStringLiteral("0% WDT"), 90, right, kwota, 0, true},
        {QStringLiteral("0EX_netto"), QStringLiteral("0% EX"), 90, right, kwota, 0, true},
        {QStringLiteral("zw_netto"), QStringLiteral("zw"), 90, right, kwota, 0, true},
        {QStringLiteral("np_netto"), QStringLiteral("np"), 90, right, kwota, 0, true},
        {QStringLiteral("oo_netto"), QStringLiteral("oo"), 90, right, kwota, 0, true},
    };
}

} // namespace

// Builds both pages, connects their buttons and signals, and only then fills the year list through
// FormCreate. The query ADOQuery1 and the records object are bound to the same database for the
// window's whole life.
TEwidencje::TEwidencje(Database &db, Dialogs &dialogs, ReportService &raporty, const QString &sciezka_dane,
                       QWidget *parent)
    : ModuleWindow(QStringLiteral("Talvena - Ewidencje i Raporty"), parent), ADOQuery1(&db),
      m_db(db), m_rekordy(Rekordy::otworz(db)), m_dialogs(dialogs), m_sciezka_dane(sciezka_dane)
{
    setObjectName(QStringLiteral("Ewidencje"));
    // Parented to the window, so Qt deletes the report object with it.
    RaportEwidencji = new Raport(raporty, true, this);

    QTabWidget *zakladki = nullptr;
    // addTabPage hands out its tab widget through zakladki, and the JPK_V7M page is added to that
    // same widget further down.
    QWidget *tab = addTabPage(QStringLiteral("Ewidencje VAT Zakup/Sprzedaż"), &zakladki);
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);

    auto *ustawienia = new QGroupBox(QStringLiteral("Ustawienia raportu:"), tab);
    auto *u = new QHBoxLayout(ustawienia);
    u->setSpacing(8);
    // Makes a named combo box with the given items. It always parents the box to ustawienia; the
    // JPK boxes made with it are moved onto their own group when the layout w takes them.
    const auto lista = [ustawienia](const QString &nazwa, const QStringList &pozycje) {
        auto *c = new QComboBox(ustawienia);
        c->setObjectName(nazwa);
        c->addItems(pozycje);
        c->setMaxVisibleItems(20);
        return c;
    };
    // Left empty here; FormCreate fills it with the years.
    ComboBox1 = lista(QStringLiteral("ComboBox1"), {});
    ComboBox2 = lista(QStringLiteral("ComboBox2"), Okres::miesiace());
    ComboBox3 = lista(QStringLiteral("ComboBox3"), {kSprzedaz, QStringLiteral("dla zakupów")});
    ComboBox1->setMinimumWidth(80);
    ComboBox2->setMinimumWidth(150);
    ComboBox3->setMinimumWidth(130);
    Button1 = pushButton(QStringLiteral("Button1"), QStringLiteral("przygotuj"), ustawienia);
    Button1->setMinimumWidth(110);
    // Each label is followed by its box and ten pixels of space. The stretch after the last pair
    // pushes Button1 to the right edge.
    const std::pair<QString, QComboBox *> pola[] = {{QStringLiteral("rok:"), ComboBox1},
                                                   {QStringLiteral("miesiąc:"), ComboBox2},
                                                   {QStringLiteral("rodzaj:"), ComboBox3}};
    for (const auto &[etykieta, pole] : pola) {
        u->addWidget(new QLabel(etykieta, ustawienia));
        u->addWidget(pole);
        u->addSpacing(10);
    }
    u->addStretch(1);
    u->addWidget(Button1);
    layout->addWidget(ustawienia);

    layout->addWidget(new QLabel(QStringLiteral("Lista Faktur w ewidencji:"), tab));
    DBGrid1 = new DataGrid(tab);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(kolumny());
    // The grid reads ADOQuery1 directly, so each open or close of the query is followed by a grid
    // refresh.
    DBGrid1->setDataSet(&ADOQuery1);
    layout->addWidget(DBGrid1, 1);

    auto *dol = new QHBoxLayout;
    Label5 = new QLabel(tab);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setMinimumWidth(200);
    ProgressBar1 = new QProgressBar(tab);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // A range of 0..1 at value 0 shows an empty bar. The build's progress callback replaces the
    // range with its own stage counts.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Button2 = pushButton(QStringLiteral("Button2"), QStringLiteral("podgląd/wydruk ewidencji"), tab);
    dol->addWidget(Label5);
    dol->addWidget(ProgressBar1, 1);
    dol->addSpacing(10);
    dol->addWidget(Button2);
    layout->addLayout(dol);

    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));

    // The month's JPK_V7M: what it will declare, then the file.
    // A second tab beside the registers (a second addTabPage would replace the window's
    // contents, the registers' page with them).
    auto *jpk = new QWidget(zakladki);
    zakladki->addTab(jpk, QStringLiteral("JPK_V7M"));
    auto *jl = new QVBoxLayout(jpk);
    jl->setContentsMargins(10, 10, 10, 10);
    jl->setSpacing(8);
    auto *wybor = new QGroupBox(QStringLiteral("Miesiąc i nadwyżka z poprzedniej deklaracji:"), jpk);
    auto *w = new QHBoxLayout(wybor);
    w->setSpacing(8);
    ComboBoxJpkRok = lista(QStringLiteral("ComboBoxJpkRok"), Okres::lata());
    QStringList miesiace = Okres::miesiace();
    miesiace.removeFirst(); // "wszystkie": the file is of one month
    ComboBoxJpkMiesiac = lista(QStringLiteral("ComboBoxJpkMiesiac"), miesiace);
    // Preselects the month before last month's end. For example, addMonths(-1) in January gives
    // December, whose month() of 12 becomes index 11. This runs before the change signals are
    // connected, so it clears nothing.
    ComboBoxJpkMiesiac->setCurrentIndex(qMax(0, QDate::currentDate().addMonths(-1).month() - 1));
    EditP39 = new QLineEdit(wybor);
    EditP39->setObjectName(QStringLiteral("EditP39"));
    EditP39->setMaximumWidth(120);
    EditP39->setPlaceholderText(QStringLiteral("z poprzedniego pliku"));
    LabelP39 = new QLabel(wybor);
    LabelP39->setObjectName(QStringLiteral("LabelP39"));
    ButtonJpkPrzygotuj = pushButton(QStringLiteral("ButtonJpkPrzygotuj"), QStringLiteral("przygotuj"), wybor);
    w->addWidget(new QLabel(QStringLiteral("rok:"), wybor));
    w->addWidget(ComboBoxJpkRok);
    w->addWidget(new QLabel(QStringLiteral("miesiąc:"), wybor));
    w->addWidget(ComboBoxJpkMiesiac);
    w->addSpacing(10);
    w->addWidget(new QLabel(QStringLiteral("P_39 (zł):"), wybor));
    w->addWidget(EditP39);
    w->addWidget(LabelP39, 1);
    w->addWidget(ButtonJpkPrzygotuj);
    jl->addWidget(wybor);
    LabelJpk = new QLabel(jpk);
    LabelJpk->setObjectName(QStringLiteral("LabelJpk"));
    jl->addWidget(LabelJpk);
    TabelaDeklaracji = new QTableWidget(0, 2, jpk);
    TabelaDeklaracji->setObjectName(QStringLiteral("TabelaDeklaracji"));
    TabelaDeklaracji->setHorizontalHeaderLabels({QStringLiteral("Pozycja deklaracji VAT-7"), QStringLiteral("Kwota (zł)")});
    TabelaDeklaracji->horizontalHeader()->setStretchLastSection(true);
    TabelaDeklaracji->verticalHeader()->setVisible(false);
    TabelaDeklaracji->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TabelaDeklaracji->setColumnWidth(0, 200);
    jl->addWidget(TabelaDeklaracji, 1);
    auto *jd = new QHBoxLayout;
    LabelJpkPliki = new QLabel(jpk);
    LabelJpkPliki->setObjectName(QStringLiteral("LabelJpkPliki"));
    LabelJpkPliki->setWordWrap(true);
    ButtonJpkEksport = pushButton(QStringLiteral("ButtonJpkEksport"), QStringLiteral("Eksportuj JPK_V7M…"), jpk);
    ButtonJpkEksport->setEnabled(false);
    jd->addWidget(LabelJpkPliki, 1);
    jd->addWidget(ButtonJpkEksport);
    jl->addLayout(jd);
    connect(ButtonJpkPrzygotuj, &QPushButton::clicked, this, guarded([this] { ButtonJpkPrzygotujClick(); }));
    connect(ButtonJpkEksport, &QPushButton::clicked, this, guarded([this] { ButtonJpkEksportClick(); }));
    // Year and month changes both invalidate whatever was prepared for the previous period.
    connect(ComboBoxJpkRok, &QComboBox::currentIndexChanged, this, [this] { JpkMiesiacZmieniony(); });
    connect(ComboBoxJpkMiesiac, &QComboBox::currentIndexChanged, this, [this] { JpkMiesiacZmieniony(); });
    // textEdited fires only on typing, not on setText. The P_39 value that ButtonJpkPrzygotujClick
    // writes back into the field therefore does not discard the document it has just prepared.
    connect(EditP39, &QLineEdit::textEdited, this, [this] {
        m_jpk.reset();
        ButtonJpkEksport->setEnabled(false);
    });

    resize(1050, 620);
    // Runs under Guard::run once every control exists, because FormCreate touches most of them.
    Guard::run([this] { FormCreate(); });
}

TEwidencje::~TEwidencje() = default;

// Returns the register page to its starting state: the years are refilled, each box is set to its
// first entry, the count is cleared, the kind becomes "brak", and printing stays off until a
// build.
void TEwidencje::FormCreate()
{
    ComboBox1->clear();
    ComboBox1->addItems(Okres::lata()); // this year first, and chosen
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    ComboBox3->setCurrentIndex(0);
    Label5->clear();
    rodzaj_ewidencji = QStringLiteral("brak");
    Button2->setEnabled(false);
}

QString TEwidencje::zamien_miesiac(const QString &miesiac) { return Okres::nazwaMiesiaca(miesiac); }

void TEwidencje::Button1Click()
{
    // One build at a time: the button is off while it runs.
    if (m_budowa)
        return;
    const QString rok = ComboBox1->currentText();
    const QString miesiac = ComboBox2->currentText();
    const QString rodzaj = ComboBox3->currentText();
    // The chosen year and "miesiąc:" text give the period, whose bounds go to the build as od and
    // przed.
    const Okres::Zakres okres = Okres::zakres(rok.toInt(), miesiac);
    const QString kod = rodzaj == kSprzedaz ? QStringLiteral("FS") : QStringLiteral("FZ");

    m_budowa = true;
    Button1->setEnabled(false);
    // The destructor runs on every way out of this method, including an exception from
    // EwidencjaVat::buduj. In every case m_budowa is cleared and Button1 comes back on.
    struct Koniec
    {
        TEwidencje *okno;
        ~Koniec()
        {
            okno->m_budowa = false;
            okno->Button1->setEnabled(true);
        }
    } koniec{this};
    // Starts an empty bar before the first stage reports its counts.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    // Between the stages the window paints; what the user does meanwhile waits until the
    // build is over, so no other change lands in its transaction.
    EwidencjaVat::buduj(m_db, kod, okres.od, okres.przed, [this](int zrobione, int wszystkie) {
        // The total is set again on each report because each stage brings its own count of steps.
        ProgressBar1->setRange(0, wszystkie);
        ProgressBar1->setValue(zrobione);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // The kind and period are recorded only after the build returns. If it throws, the earlier
    // build's values stay for printing and Button2 keeps its state.
    rodzaj_ewidencji = rodzaj;
    m_miesiac_ewidencji = miesiac;
    m_rok_ewidencji = rok;
    // Fills the bar even if the last report stopped short of its maximum.
    ProgressBar1->setValue(ProgressBar1->maximum());
    otworzEwidencje();
    Button2->setEnabled(true);
}

// Reopens ADOQuery1 on the register table, redraws the grid, and updates the row count. It is used
// both after a build and before printing, so the grid and the printout show what the table holds
// now.
void TEwidencje::otworzEwidencje()
{
    EwidencjaVat::otworz(ADOQuery1);
    DBGrid1->refresh();
    ADOQuery1AfterOpen();
}

void TEwidencje::ADOQuery1AfterOpen()
{
    // The row count of the data set just opened.
    Label5->setText(QStringLiteral("Wyświetlonych pozycji: %1").arg(ADOQuery1.recordCount()));
}

void TEwidencje::Button2Click()
{
    // The printout reads the table as it is now, not as the grid last showed it.
    otworzEwidencje();
    // The period and kind passed here are those of the last build, not the current combo choices.
    // Changing the boxes after a build does not change the printout's heading.
    Wydruki::ewidencjaVat(*RaportEwidencji, ADOQuery1, m_miesiac_ewidencji, m_rok_ewidencji,
                          rodzaj_ewidencji == kSprzedaz, m_sciezka_dane);
    RaportEwidencji->showReport();
}

// Together with FormHide closing the query, a window shown again has nothing to print until it is
// built again.
void TEwidencje::FormShow()
{
    // Printing waits for the next build.
    Button2->setEnabled(false);
}

void TEwidencje::FormHide()
{
    // Closing the query empties the grid while the window is hidden.
    ADOQuery1.close();
    DBGrid1->refresh();
}

void TEwidencje::closeEvent(QCloseEvent *event)
{
    // A build in progress finishes before the window goes.
    if (m_budowa) {
        // The close is refused while m_budowa is set; the Koniec guard in Button1Click clears it
        // when the build ends.
        event->ignore();
        return;
    }
    ModuleWindow::closeEvent(event);
}

// Clears P_39 and its source, the summary, the positions table and the file list, and drops the
// prepared document, so nothing from the previous period can be exported.
void TEwidencje::JpkMiesiacZmieniony()
{
    // Another month: its own P_39 and its own preparation.
    m_jpk.reset();
    ButtonJpkEksport->setEnabled(false);
    EditP39->clear();
    LabelP39->clear();
    LabelJpk->clear();
    TabelaDeklaracji->setRowCount(0);
    LabelJpkPliki->clear();
}

void TEwidencje::ButtonJpkPrzygotujClick()
{
    // Drops any earlier document first, so an early return or an exception below leaves export
    // off.
    m_jpk.reset();
    ButtonJpkEksport->setEnabled(false);
    // The period text is the year, a dash, and the first two characters of the month entry.
    // pokazPlikiMiesiaca builds the same text to look up the kept files.
    const JpkV7m::Miesiac m = JpkV7m::miesiac(ComboBoxJpkRok->currentText() + QLatin1Char('-')
                                              + ComboBoxJpkMiesiac->currentText().left(2));
    // P_39 as typed (whole złote), or carried by the program's own file of the month before.
    std::optional<qint64> p39;
    const QString wpisane = EditP39->text().trimmed();
    if (!wpisane.isEmpty()) {
        bool ok = false;
        const qint64 v = wpisane.toLongLong(&ok);
        // toLongLong fails on a fractional or non-numeric text such as "12,50", and negatives are
        // refused. The method returns before anything else on the page changes.
        if (!ok || v < 0) {
            m_dialogs.information(QStringLiteral("Nadwyżka z poprzedniej deklaracji (P_39) to kwota w pełnych "
                                                 "złotych, bez groszy i nie mniejsza od zera; wpisano „%1”.")
                                      .arg(wpisane));
            return;
        }
        p39 = v;
        LabelP39->setText(QStringLiteral("wpisana"));
    } else if (const std::optional<qint64> poprzednia = JpkV7m::nadwyzkaPoprzednia(m_db, m)) {
        p39 = *poprzednia;
        EditP39->setText(QString::number(*poprzednia));
        LabelP39->setText(QStringLiteral("z pliku poprzedniego miesiąca (P_62)"));
    } else {
        // With no earlier file, 0 is used and shown, and the label asks the user to type the real
        // surplus.
        p39 = 0;
        EditP39->setText(QStringLiteral("0"));
        LabelP39->setText(QStringLiteral("brak pliku poprzedniego miesiąca: wpisz nadwyżkę z deklaracji"));
    }
    // The document stays local until the table and summary are filled, then moves into m_jpk. An
    // exception while building or showing it leaves m_jpk empty.
    auto plik = std::make_unique<JpkV7m::Plik>(JpkV7m::dokument(m_db, m, p39));
    TabelaDeklaracji->setRowCount(int(plik->pozycje.size()));
    for (int r = 0; r < plik->pozycje.size(); ++r) {
        // Each position is a pair of a name and an amount; the amount is shown as a plain number,
        // right-aligned.
        auto *kwota = new QTableWidgetItem(QString::number(plik->pozycje.at(r).second));
        kwota->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        TabelaDeklaracji->setItem(r, 0, new QTableWidgetItem(plik->pozycje.at(r).first));
        TabelaDeklaracji->setItem(r, 1, kwota);
    }
    // Purpose 1 is shown as a submission and any other value as a correction. The tax amounts
    // arrive in grosze and are shown in złote with digit grouping.
    LabelJpk->setText(QStringLiteral("Cel złożenia: %1. Wierszy sprzedaży: %2, zakupów: %3. Podatek należny: %4 zł, "
                                     "naliczony: %5 zł.")
                          .arg(plik->cel == 1 ? QStringLiteral("1 (złożenie)") : QStringLiteral("2 (korekta)"))
                          .arg(plik->sprzedazy)
                          .arg(plik->zakupow)
                          .arg(Kwota::zGroszy(plik->podatekNalezny).tekstGrupowany(),
                               Kwota::zGroszy(plik->podatekNaliczony).tekstGrupowany()));
    m_jpk = std::move(plik);
    pokazPlikiMiesiaca();
    ButtonJpkEksport->setEnabled(true);
}

void TEwidencje::ButtonJpkEksportClick()
{
    // Nothing to write until "przygotuj" has made a document.
    if (!m_jpk)
        return;
    const QString tytul = QStringLiteral("Eksportuj JPK_V7M");
    const QString sciezka = m_dialogs.saveFileReplacing(tytul, QStringLiteral("Pliki JPK_V7M XML|*.xml"),
                                                        QStringLiteral(".xml"), JpkV7m::nazwaPliku(m_jpk->miesiac),
                                                        tytul);
    // An empty path means the dialog was cancelled. The prepared document is kept so the export
    // can be tried again.
    if (sciezka.isEmpty())
        return;
    // If writing throws, m_jpk is not reached by the reset below and export stays enabled.
    const QString potwierdzenie = JpkV7m::zapisz(m_db, *m_jpk, sciezka);
    // The next file of the month is its correction: prepared again before it is written.
    m_jpk.reset();
    ButtonJpkEksport->setEnabled(false);
    // The list now includes the file just written.
    pokazPlikiMiesiaca();
    m_dialogs.information(potwierdzenie);
}

// Lists the files this program has kept for the period currently chosen in the year and month
// boxes, each with its time of saving, purpose and SHA-256 digest.
void TEwidencje::pokazPlikiMiesiaca()
{
    QStringList pliki;
    const QString okres = ComboBoxJpkRok->currentText() + QLatin1Char('-') + ComboBoxJpkMiesiac->currentText().left(2);
    for (const RekordyKsiegi::PlikJpk &p : m_rekordy->ksiega().plikiJpkV7m(okres))
        pliki << QStringLiteral("%1 (cel %2, SHA-256 %3)").arg(p.zapisano, p.cel, p.sha256);
    LabelJpkPliki->setText(pliki.isEmpty() ? QStringLiteral("Pliki miesiąca zapisane przez program: brak.")
                                           : QStringLiteral("Pliki miesiąca zapisane przez program: ")
                                                 + pliki.join(QStringLiteral("; ")) + QLatin1Char('.'));
}
