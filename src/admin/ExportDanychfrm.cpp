// The data export window (see ExportDanychfrm.h).
#include "ExportDanychfrm.h"

#include "EksportCsv.h"
#include "Errors.h"
#include "Query.h"
#include "ZapisPliku.h"
#include "Dialogs.h"
#include "Guard.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The title, file filter and default extension given to the save dialog; both pages share them.
const QString kTytulZapisu = QStringLiteral("Zapis dane do pliku");
const QString kFiltr = QStringLiteral("Pliki tekstowych baz danych CSV|*.csv");
const QString kRozszerzenie = QStringLiteral(".csv");

} // namespace

// The contractor page must be added before the goods page: utworzStrone numbers the goods boxes
// after the contractor boxes already in KontrahenciPola, and with the order swapped the goods
// boxes would also start at CheckBox1.
TExportDanych::TExportDanych(Database &db, Dialogs &dialogs, QWidget *parent)
    : ModuleWindow(QStringLiteral("Talvena - Export danych z bazy"), parent), m_rekordy(Rekordy::otworz(db)),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("ExportDanych"));
    // Closing loses nothing: the ticks and the file names stay for the next showing.
    closeOnEscape();
    // A fixed-size window with the system menu only.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    PageControl1 = new QTabWidget(page);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // On screen the boxes stand in two columns; the file keeps its own column order.
    PageControl1->addTab(
        utworzStrone({QStringLiteral("Nazwa kontrahenta"), QStringLiteral("NIP"),
                      QStringLiteral("Rodzaj kontrahenta"), QStringLiteral("Kod pocztowy"),
                      QStringLiteral("Miejscowość"), QStringLiteral("Ulica z numerami domu/lokalu")},
                     {0, 1, 2, 3, 4, 5},
                     Strona{&KontrahenciPola, Edit1 = new QLineEdit,
                            Button2 = new QPushButton, ProgressBar1 = new QProgressBar},
                     Button1),
        QStringLiteral("Eksport danych kontrahentów"));
    // The grid fills row by row, two boxes to a row, so the even positions make the left column
    // (boxes 0, 1, 2, 7, 8) and the odd positions the right one (boxes 4, 5, 6, 3).
    PageControl1->addTab(
        utworzStrone({QStringLiteral("Nazwa towaru"), QStringLiteral("Rodzaj towaru"),
                      QStringLiteral("Jednostka miary"), QStringLiteral("PKWiU"),
                      QStringLiteral("Stawka VAT"), QStringLiteral("Cena netto"),
                      QStringLiteral("Cena brutto"), QStringLiteral("Wartość VAT"),
                      QStringLiteral("Stan magazynowy")},
                     // "Nazwa towaru", "Stawka VAT" / "Rodzaj towaru", "Cena netto" / ...
                     {0, 4, 1, 5, 2, 6, 7, 3, 8},
                     Strona{&TowaryPola, Edit2 = new QLineEdit, Button4 = new QPushButton,
                            ProgressBar2 = new QProgressBar},
                     Button3),
        QStringLiteral("Eksport danych towarów i stanów magazynowych"));
    layout->addWidget(PageControl1);
    setCentralWidget(page);

    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4->setObjectName(QStringLiteral("Button4"));
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    // Buttons 1 and 3 choose the target file of their page; 2 and 4 run the export.
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, guarded([this] { Button4Click(); }));

    // The width is at least 640 pixels; the height is whatever the layout asks for.
    setFixedSize(sizeHint().expandedTo(QSize(640, 0)));
}

// Builds one tab of three steps and a progress bar. Boxes go into *strona.pola in label order, so
// entry i of that list always stands for column i of the file, whatever place the box takes on
// screen. The caller creates the widgets in strona, and they are moved into this page's group
// boxes here. wybor is a reference, so the caller's Button1 or Button3 gets the new "..." button.
QWidget *TExportDanych::utworzStrone(const QStringList &etykiety, const QList<int> &kolejnoscNaEkranie,
                                     Strona strona, QPushButton *&wybor)
{
    auto *tab = new QWidget(this);
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    auto *krok1 = new QGroupBox(QStringLiteral("Krok 1) - Wybierz zakres danych do eksportu:"), tab);
    auto *boxes = new QGridLayout(krok1);
    boxes->setHorizontalSpacing(24);
    for (const QString &etykieta : etykiety) {
        // Every column starts ticked, so a first export writes them all.
        auto *box = new QCheckBox(etykieta, krok1);
        box->setChecked(true);
        *strona.pola << box;
    }
    // Box kolejnoscNaEkranie[i] goes to row i / 2, column i % 2. With the contractor order {0..5},
    // box 3 lands at row 1, column 1.
    for (int i = 0; i < kolejnoscNaEkranie.size(); ++i)
        boxes->addWidget(strona.pola->at(kolejnoscNaEkranie.at(i)), i / 2, i % 2);
    // CheckBox1-6 on the contractor page, CheckBox7-15 on the goods page.
    const int pierwszy = strona.pola == &TowaryPola ? int(KontrahenciPola.size()) + 1 : 1;
    for (int i = 0; i < strona.pola->size(); ++i)
        strona.pola->at(i)->setObjectName(QStringLiteral("CheckBox%1").arg(pierwszy + i));
    layout->addWidget(krok1);

    auto *krok2 = new QGroupBox(
        QStringLiteral("Krok 2) - Wybierz plik do którego dane mają zostać wyeksportowane:"), tab);
    auto *plik = new QHBoxLayout(krok2);
    strona.plik->setParent(krok2);
    strona.plik->setReadOnly(true);
    // The field's text is the page's only record of a chosen file: eksportuj compares it with
    // kBrakPliku. Because the field is read-only, only wybierzPlik can change it.
    strona.plik->setText(kBrakPliku);
    wybor = new QPushButton(QStringLiteral("..."), krok2);
    wybor->setFixedWidth(36);
    plik->addWidget(strona.plik);
    plik->addWidget(wybor);
    layout->addWidget(krok2);

    auto *krok3 = new QGroupBox(QStringLiteral("Krok 3) - Wykonaj eksport danych z Talvena:"), tab);
    auto *eksport = new QHBoxLayout(krok3);
    strona.eksport->setParent(krok3);
    strona.eksport->setText(QStringLiteral("eksportuj dane z Talvena do pliku CSV"));
    eksport->addWidget(strona.eksport);
    eksport->addStretch();
    layout->addWidget(krok3);

    auto *pasek = new QGroupBox(QStringLiteral("Pasek postępu prac:"), tab);
    auto *p = new QHBoxLayout(pasek);
    strona.postep->setParent(pasek);
    strona.postep->setValue(0);
    p->addWidget(strona.postep);
    layout->addWidget(pasek);
    layout->addStretch();
    return tab;
}

// nazwa is the file name the dialog suggests. An empty answer, when the dialog is cancelled, keeps
// the earlier choice.
void TExportDanych::wybierzPlik(QLineEdit *plik, const QString &nazwa)
{
    const QString wybrany = m_dialogs.saveFile(kTytulZapisu, kFiltr, kRozszerzenie, nazwa);
    if (!wybrany.isEmpty())
        plik->setText(wybrany);
}

void TExportDanych::Button1Click() { wybierzPlik(Edit1, QStringLiteral("kontrahenciTalvena.csv")); }
void TExportDanych::Button3Click() { wybierzPlik(Edit2, QStringLiteral("towaryTalvena.csv")); }

void TExportDanych::Button2Click()
{
    // The Strona is built again from the same members the page was built with, so eksportuj reads
    // the boxes and file field the user sees.
    eksportuj(Strona{&KontrahenciPola, Edit1, Button2, ProgressBar1},
              EksportCsv::kolumnyKontrahentow(), Rekordy::Eksport::Kontrahenci);
}

void TExportDanych::Button4Click()
{
    eksportuj(Strona{&TowaryPola, Edit2, Button4, ProgressBar2}, EksportCsv::kolumnyTowarow(),
              Rekordy::Eksport::Towary);
}

// kolumny must have as many entries as the page has boxes, in the same order: box i decides
// whether kolumny[i] is written.
void TExportDanych::eksportuj(const Strona &strona, const QList<EksportCsv::Kolumna> &kolumny,
                              Rekordy::Eksport eksport)
{
    QList<EksportCsv::Kolumna> wybrane;
    for (int i = 0; i < kolumny.size(); ++i)
        if (strona.pola->at(i)->isChecked())
            wybrane << kolumny.at(i);

    // Both checks run. When neither a file nor a column is chosen, the message about the columns
    // overwrites the one about the file and is the one shown.
    QString blad;
    if (strona.plik->text() == kBrakPliku)
        blad = QStringLiteral("Nie wybrano pliku docelowego!");
    if (wybrane.isEmpty())
        blad = QStringLiteral("Nie wybrano żadnych danych do eksportu!");
    if (!blad.isEmpty()) {
        m_dialogs.information(QStringLiteral("Nie można wykonać eksportu danych!\rWykryto "
                                            "następujący błąd: \r")
                             + blad);
        return;
    }

    // The export lets the window work between records: the button waits until it ends.
    strona.eksport->setEnabled(false);
    // The guard turns the button back on at every exit from here, including when the export or the
    // file write throws.
    const auto wlacz = qScopeGuard([&] { strona.eksport->setEnabled(true); });

    const QString nazwa = strona.plik->text();
    // Made in memory; the file replaces an older one only when it is complete on the disk.
    QByteArray bajty;
    QBuffer plik(&bajty);
    plik.open(QIODevice::WriteOnly);

    // Its own statement object: the window processes input while it runs, and other
    // windows borrow the shared one.
    Query q;
    // q is filled with the records of the chosen kind, and its record count becomes the bar's
    // maximum.
    m_rekordy->otworzEksport(q, eksport);
    // At least 1, so an empty table does not turn the bar into a busy indicator.
    strona.postep->setRange(0, qMax(1, q.recordCount()));
    strona.postep->setValue(0);
    // The bar moves, and the window takes its input, a few times a second: a record is
    // written in about a microsecond, and the bar would cost more than the file.
    QElapsedTimer zegar;
    zegar.start();
    int zapisane = 0;
    // The callback only counts. The bar and the event loop are touched at every 256th call, and
    // only if 250 ms have passed since the last update. With 10 000 records there are 39 such
    // checks, at 256, 512 and so on up to 9 984.
    EksportCsv::zapisz(plik, nazwa, wybrane, q, [&] {
        ++zapisane;
        if (zapisane % 256 == 0 && zegar.elapsed() >= 250) {
            strona.postep->setValue(zapisane);
            QCoreApplication::processEvents();
            zegar.restart();
        }
    });
    // The bar is set to full even when the last update was skipped. For example, 300 records are
    // checked only at 256, and only if a quarter second has passed by then.
    strona.postep->setValue(strona.postep->maximum());
    // The query and the buffer are closed before the bytes go to disk, so bajty holds the whole
    // output.
    q.close();
    plik.close();
    ZapisPliku::zapisz(nazwa, bajty);
    m_dialogs.information(QStringLiteral("Poprawnie zakończono eksport danych do pliku CSV!"));
}
