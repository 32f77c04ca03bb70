// The invoice editor (see Fakturafrm.h).
#include "Fakturafrm.h"

#include "contractors/WyborKontrahentafrm.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QLineEdit *pole(const QString &nazwa, QWidget *parent, bool tylkoDoOdczytu)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nazwa);
    e->setReadOnly(tylkoDoOdczytu);
    return e;
}

QPlainTextEdit *nazwa(const QString &obiekt, QWidget *parent)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(obiekt);
    m->setReadOnly(true);
    m->setTabChangesFocus(true);
    // Two lines high.
    const int line = m->fontMetrics().lineSpacing();
    m->setFixedHeight(2 * line + 2 * m->frameWidth() + 10);
    return m;
}

QComboBox *lista(const QString &obiekt, const QStringList &pozycje, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(obiekt);
    c->addItems(pozycje);
    return c;
}

QDateEdit *wyborDaty(const QString &obiekt, QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(obiekt);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

QLabel *etykieta(const QString &tekst, QWidget *parent)
{
    auto *l = new QLabel(tekst, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// One side of the invoice: name, city line, street, tax number and the "..." button.
QGroupBox *strona(const QString &tytul, QPlainTextEdit *nazwa, QLineEdit *miasto,
                  QLineEdit *ulica, QLineEdit *nip, QPushButton *wybor, QWidget *parent)
{
    auto *box = new QGroupBox(tytul, parent);
    auto *g = new QGridLayout(box);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(5);
    g->addWidget(nazwa, 0, 0, 1, 3);
    wybor->setFixedWidth(32);
    g->addWidget(wybor, 0, 3, Qt::AlignTop);
    g->addWidget(miasto, 1, 0, 1, 3);
    g->addWidget(ulica, 2, 0, 1, 3);
    g->addWidget(etykieta(QStringLiteral("NIP:"), box), 3, 0);
    g->addWidget(nip, 3, 1, 1, 2);
    g->setColumnStretch(2, 1);
    return box;
}

QVector<ColumnSpec> kolumnyPozycji()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QString kwota = QStringLiteral("#,###,##0.00");
    return {
        {QStringLiteral("Towar"), QStringLiteral("Towar"), 300, left, {}, 0, true},
        {QStringLiteral("Jednostka_miary"), QStringLiteral("Jm"), 45, centre, {}, 0, true},
        {QStringLiteral("Ilosc"), QStringLiteral("Ilość"), 55, right, {}, 0, true},
        {QStringLiteral("Cena_jednostkowa"), QStringLiteral("Cena jednostkowa"), 110, right, kwota, 0, true},
        {QStringLiteral("VAT"), QStringLiteral("VAT"), 45, centre, {}, 0, true},
        {QStringLiteral("Wartosc_Netto"), QStringLiteral("Wartość Netto"), 105, right, kwota, 0, true},
        {QStringLiteral("Wartosc_VAT"), QStringLiteral("Watość VAT"), 95, right, kwota, 0, true},
        {QStringLiteral("Wartosc_Brutto"), QStringLiteral("Wartość Brutto"), 110, right, kwota, 0, true},
    };
}

} // namespace

TFaktura::TFaktura(Database &db, Dialogs &dialogs, QWidget *parent)
    : ModuleWindow(QStringLiteral("Talvena - Faktura"), parent), ADOQuery1(&db), ADOQuery2(&db),
      m_db(db), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Faktura"));

    auto *page = new QWidget(this);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(8, 8, 8, 8);
    PageControl1 = new QTabWidget(page);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *tab = new QWidget(PageControl1);
    PageControl1->addTab(tab, QStringLiteral("Nowa Faktura"));
    outer->addWidget(PageControl1);
    setCentralWidget(page);

    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    // Number and type.
    auto *gora = new QHBoxLayout;
    Edit8 = pole(QStringLiteral("Edit8"), tab, false);
    Edit8->setMaxLength(20);
    Edit8->setMinimumWidth(220);
    LabelTyp = new QLabel(tab);
    LabelTyp->setObjectName(QStringLiteral("LabelTyp"));
    QFont bold = LabelTyp->font();
    bold.setBold(true);
    LabelTyp->setFont(bold);
    LabelTyp->setMinimumWidth(40);
    gora->addWidget(new QLabel(QStringLiteral("Numer faktury:"), tab));
    gora->addWidget(Edit8);
    gora->addSpacing(24);
    gora->addWidget(new QLabel(QStringLiteral("Typ faktury:"), tab));
    gora->addWidget(LabelTyp);
    gora->addStretch(1);
    layout->addLayout(gora);

    // Seller and buyer side by side.
    Memo1 = nazwa(QStringLiteral("Memo1"), tab);
    Edit1 = pole(QStringLiteral("Edit1"), tab, true);
    Edit2 = pole(QStringLiteral("Edit2"), tab, true);
    Edit3 = pole(QStringLiteral("Edit3"), tab, true);
    Edit4 = pole(QStringLiteral("Edit4"), tab, true);
    Button1 = new QPushButton(QStringLiteral("..."), tab);
    Button1->setObjectName(QStringLiteral("Button1"));
    Memo2 = nazwa(QStringLiteral("Memo2"), tab);
    Edit5 = pole(QStringLiteral("Edit5"), tab, true);
    Edit6 = pole(QStringLiteral("Edit6"), tab, true);
    Edit7 = pole(QStringLiteral("Edit7"), tab, true);
    Button2 = new QPushButton(QStringLiteral("..."), tab);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto *strony = new QHBoxLayout;
    QGroupBox *sprzedajacy = strona(QStringLiteral("Sprzedający:"), Memo1, Edit1, Edit2, Edit3,
                                    Button1, tab);
    auto *g = static_cast<QGridLayout *>(sprzedajacy->layout());
    LabelBank = etykieta(QStringLiteral("Bank:"), sprzedajacy);
    g->addWidget(LabelBank, 4, 0);
    g->addWidget(Edit4, 4, 1, 1, 2);
    strony->addWidget(sprzedajacy, 1);
    QGroupBox *kupujacy = strona(QStringLiteral("Kupujący:"), Memo2, Edit5, Edit6, Edit7, Button2, tab);
    strony->addWidget(kupujacy, 1);
    layout->addLayout(strony);

    // Place, dates, payment and the flags.
    Edit9 = pole(QStringLiteral("Edit9"), tab, false);
    Edit9->setMaxLength(50);
    DateTimePicker1 = wyborDaty(QStringLiteral("DateTimePicker1"), tab);
    DateTimePicker2 = wyborDaty(QStringLiteral("DateTimePicker2"), tab);
    DateTimePicker3 = wyborDaty(QStringLiteral("DateTimePicker3"), tab);
    ComboBox1 = lista(QStringLiteral("ComboBox1"),
                      {QStringLiteral("gotówka"), QStringLiteral("przelew 7 dni"),
                       QStringLiteral("przelew 10 dni"), QStringLiteral("przelew 14 dni"),
                       QStringLiteral("przelew PayU")},
                      tab);
    ComboBox2 = lista(QStringLiteral("ComboBox2"), {QStringLiteral("Nie"), QStringLiteral("Tak")}, tab);
    ComboBox3 = lista(QStringLiteral("ComboBox3"),
                      {QStringLiteral("Sprzedaż towarów i usług"),
                       QStringLiteral("Zakup towarów handlowych"), QStringLiteral("Koszty biurowe"),
                       QStringLiteral("Koszty biurowe - pełne brutto"),
                       QStringLiteral("Koszty wykorzystania samochodu 50/50"),
                       QStringLiteral("Koszty inne")},
                      tab);
    ComboBox4 = lista(QStringLiteral("ComboBox4"), {QStringLiteral("Nie"), QStringLiteral("Tak")}, tab);
    auto *szczegoly = new QGridLayout;
    szczegoly->setHorizontalSpacing(8);
    szczegoly->setVerticalSpacing(6);
    szczegoly->addWidget(etykieta(QStringLiteral("Miejsce wystawienia:"), tab), 0, 0);
    szczegoly->addWidget(Edit9, 0, 1);
    szczegoly->addWidget(etykieta(QStringLiteral("Data wystawienia:"), tab), 1, 0);
    szczegoly->addWidget(DateTimePicker1, 1, 1);
    szczegoly->addWidget(etykieta(QStringLiteral("Data sprzedaży:"), tab), 2, 0);
    szczegoly->addWidget(DateTimePicker2, 2, 1);
    szczegoly->addWidget(etykieta(QStringLiteral("Termin zapłaty:"), tab), 3, 0);
    szczegoly->addWidget(DateTimePicker3, 3, 1);
    szczegoly->addWidget(etykieta(QStringLiteral("Sposób zapłaty:"), tab), 0, 2);
    szczegoly->addWidget(ComboBox1, 0, 3);
    szczegoly->addWidget(etykieta(QStringLiteral("Zapłacono:"), tab), 1, 2);
    szczegoly->addWidget(ComboBox2, 1, 3);
    szczegoly->addWidget(etykieta(QStringLiteral("Rodzaj przychodu i rozchodu:"), tab), 2, 2);
    szczegoly->addWidget(ComboBox3, 2, 3);
    szczegoly->addWidget(etykieta(QStringLiteral("Wpis do ewidencji VAT:"), tab), 3, 2);
    szczegoly->addWidget(ComboBox4, 3, 3);
    szczegoly->setColumnStretch(1, 1);
    szczegoly->setColumnStretch(3, 1);
    layout->addLayout(szczegoly);

    // Lines.
    DBGrid1 = new DataGrid(tab);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(kolumnyPozycji());
    DBGrid1->setDataSet(&ADOQuery1);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(DBGrid1, 1);
    auto *uwaga = new QLabel(QStringLiteral("Dodatkowe operacje na liście towarów są dostępne z "
                                            "menu kontekstowego (prawy klawisz myszki)!"),
                             tab);
    uwaga->setObjectName(QStringLiteral("Label13"));
    layout->addWidget(uwaga);
    PopupListyPozycji = new QMenu(this);
    Poprawpozycjfaktury1 = PopupListyPozycji->addAction(QStringLiteral("Popraw pozycję faktury"));
    Poprawpozycjfaktury1->setObjectName(QStringLiteral("Poprawpozycjfaktury1"));
    PopupListyPozycji->addSeparator();
    Usupozycjfaktury1 = PopupListyPozycji->addAction(QStringLiteral("Usuń pozycję faktury"));
    Usupozycjfaktury1->setObjectName(QStringLiteral("Usupozycjfaktury1"));

    auto *przyciski = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("dodaj towar"), tab);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("zapisz fakturę"), tab);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("anuluj fakturę"), tab);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    przyciski->addWidget(BitBtn1);
    przyciski->addStretch(1);
    przyciski->addWidget(BitBtn2);
    przyciski->addWidget(BitBtn3);
    layout->addLayout(przyciski);

    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));

    resize(980, 720);
    Guard::run([this] { FormCreate(); });
}

void TFaktura::FormCreate()
{
    const QDate dzis = QDate::currentDate();
    DateTimePicker1->setDate(dzis);
    DateTimePicker2->setDate(dzis);
    DateTimePicker3->setDate(dzis);
}

void TFaktura::polacz(TWyborKontrahenta *wyborKontrahenta) { m_wyborKontrahenta = wyborKontrahenta; }

void TFaktura::wpiszSprzedajacego(const Strona &strona)
{
    Memo1->setPlainText(strona.nazwa);
    Edit1->setText(strona.kod_miasto);
    Edit2->setText(strona.ulica);
    Edit3->setText(strona.nip);
}

void TFaktura::wpiszKupujacego(const Strona &strona)
{
    Memo2->setPlainText(strona.nazwa);
    Edit5->setText(strona.kod_miasto);
    Edit6->setText(strona.ulica);
    Edit7->setText(strona.nip);
}

void TFaktura::wpiszMiejsceWystawienia(const QString &miejsce) { Edit9->setText(miejsce); }

void TFaktura::odswiezPozycje()
{
    ADOQuery1.close();
    ADOQuery1.open();
    DBGrid1->refresh();
}

void TFaktura::FormShow()
{
    if (!ADOQuery1.sql().isEmpty()) {
        ADOQuery1.open();
        DBGrid1->refresh();
    }
}

void TFaktura::FormHide()
{
    ADOQuery1.close();
    DBGrid1->refresh();
}

void TFaktura::Button1Click()
{
    if (m_wyborKontrahenta)
        m_wyborKontrahenta->pokaz(QStringLiteral("Sprzedajacy"));
}

void TFaktura::Button2Click()
{
    if (m_wyborKontrahenta)
        m_wyborKontrahenta->pokaz(QStringLiteral("Kupujacy"));
}
