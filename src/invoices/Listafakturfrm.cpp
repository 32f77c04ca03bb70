// The invoice list window (see Listafakturfrm.h).
#include "Listafakturfrm.h"

#include "platform/DataGrid.h"
#include "platform/Guard.h"
#include "shell/Konfiguracja.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

QVector<ColumnSpec> kolumnyProjektowe()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QStringLiteral("Numer_faktury"), QStringLiteral("Numer Faktury"), 130, left, {}, 0, true},
        {QStringLiteral("Sprz_Nazwa"), QStringLiteral("Sprzedający"), 200, left, {}, 50, true},
        {QStringLiteral("Kup_Nazwa"), QStringLiteral("Kupujący"), 200, left, {}, 50, true},
        {QStringLiteral("Data_sprzedazy"), QStringLiteral("Data sprzedaży"), 95, centre, {}, 0, true},
        {QStringLiteral("Termin_zaplaty"), QStringLiteral("Termin zapłaty"), 95, centre, {}, 0, true},
        {QStringLiteral("Rodzaj_faktury"), QStringLiteral("Rodzaj"), 55, centre, {}, 0, true},
        {QStringLiteral("Zaplacono"), QStringLiteral("Zapłacono"), 70, centre, {}, 0, true},
        {QStringLiteral("Brutto"), QStringLiteral("Wartość faktury"), 110, right,
         QStringLiteral("#,###,##0.00"), 0, true},
        {QStringLiteral("Ksiega"), QStringLiteral("w Księdze"), 70, centre, {}, 0, true},
        {QStringLiteral("W_ewidencji_VAT"), QStringLiteral("w ew. VAT"), 70, centre, {}, 0, true},
    };
}

} // namespace

TListaFaktur::TListaFaktur(Konfiguracja &konfiguracja, const QString &sciezka_tabela_faktur,
                           QWidget *parent)
    : ModuleWindow(QStringLiteral("Talvena - Lista Faktur"), parent), m_konfiguracja(konfiguracja)
{
    setObjectName(QStringLiteral("ListaFaktur"));
    resize(1000, 620);
    addModuleMenu();

    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    DBGrid1 = new DataGrid(page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(kolumnyProjektowe());
    layout->addWidget(DBGrid1);
    setCentralWidget(page);

    PopupMenuListyFaktur = new QMenu(this);
    Usufakturzbazydanychprogramu1 =
        PopupMenuListyFaktur->addAction(QStringLiteral("Usuń fakturę z bazy danych programu"));
    Usufakturzbazydanychprogramu1->setObjectName(QStringLiteral("Usufakturzbazydanychprogramu1"));
    Usufakturzbazydanychprogramu1->setVisible(false);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        PopupMenuListyFaktur->popup(DBGrid1->viewport()->mapToGlobal(pos));
    });

    Guard::run([&] { FormCreate(sciezka_tabela_faktur); });
}

void TListaFaktur::FormCreate(const QString &sciezka_tabela_faktur)
{
    if (QFileInfo::exists(sciezka_tabela_faktur))
        DBGrid1->loadLayout(sciezka_tabela_faktur);
}

void TListaFaktur::pozwolUsuwanieFaktur(bool pozwol)
{
    Usufakturzbazydanychprogramu1->setVisible(pozwol);
}

void TListaFaktur::zapiszUkladTabeli(const QString &sciezka) { DBGrid1->saveLayout(sciezka); }

void TListaFaktur::resizeEvent(QResizeEvent *event)
{
    ModuleWindow::resizeEvent(event);
    // Only sizes the user can see are kept; the size applied at start-up to the hidden
    // window is the one read from the file. The file is written once the resize ends.
    if (!isVisible())
        return;
    m_konfiguracja.set(QStringLiteral("[lista_faktur_width]"), QString::number(width()));
    m_konfiguracja.set(QStringLiteral("[lista_faktur_height]"), QString::number(height()));
}

void TListaFaktur::FormHide() { m_konfiguracja.flush(); }
