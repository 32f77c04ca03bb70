// The invoice editor (see Fakturafrm.h).
#include "Fakturafrm.h"

#include "Identyfikator.h"

#include "JpkV7m.h"

#include "Faktura_Edycja_Towarufrm.h"
#include "Korekty.h"
#include "KsefPliki.h"
#include "Numeracja.h"
#include "NumerKsef.h"
#include "SumyFaktury.h"
#include "SzkiceFaktur.h"
#include "ZapisFaktury.h"
#include "Database.h"
#include "Errors.h"
#include "Zmiany.h"
#include "Formats.h"
#include "ChoiceList.h"
#include "DataGrid.h"
#include "Dialogs.h"
#include "EditorLook.h"
#include "FormFields.h"
#include "Guard.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "Slownie.h"

namespace {

// This cost kind marks a sale; ustawRodzajKosztu adds it to ComboBox3 for sales invoices and
// removes it for purchases.
const QString kSprzedaz = QStringLiteral("Sprzedaż towarów i usług");

// The kinds of an exemption's legal basis as the list shows them, with the structure's field.
const std::pair<const char *, const char *> kPodstawy[] = {{"P_19A", "przepis ustawy"},
                                                           {"P_19B", "przepis dyrektywy"},
                                                           {"P_19C", "inna podstawa"}};

// Read-only line and text boxes take focus only by click, so Tab passes over them; any other
// widget is left as it is.
void pomijanyTabem(QWidget *w)
{
    const auto *linia = qobject_cast<QLineEdit *>(w);
    const auto *tekst = qobject_cast<QPlainTextEdit *>(w);
    if ((linia && linia->isReadOnly()) || (tekst && tekst->isReadOnly()))
        w->setFocusPolicy(Qt::ClickFocus);
}

// A party's name box: read-only, multi-line, and Tab moves focus instead of inserting a tab
// character.
QPlainTextEdit *nazwa(const QString &obiekt, QWidget *parent)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(obiekt);
    m->setReadOnly(true);
    m->setTabChangesFocus(true);
    // Two lines high.
    const int line = m->fontMetrics().lineSpacing();
    // Two line spacings plus the frame on both sides plus 10 px; with a 16 px spacing and a 1 px
    // frame that is 32 + 2 + 10 = 44 px.
    m->setFixedHeight(2 * line + 2 * m->frameWidth() + 10);
    return m;
}

// One side of the invoice: name, city line, street, tax number and the "..." button.
QGroupBox *strona(const QString &tytul, QPlainTextEdit *nazwa, QLineEdit *miasto,
                  QLineEdit *ulica, QLineEdit *nip, QLabel *etykietaNip, QPushButton *wybor, QWidget *parent)
{
    // Row 0 holds the name across three columns with the "..." button in column 3, rows 1 and 2
    // the city line and street, row 3 the identifier's label and value; the constructor adds the
    // bank as row 4 on the seller's side only.
    auto *box = new QGroupBox(tytul, parent);
    auto *g = new QGridLayout(box);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(5);
    g->addWidget(nazwa, 0, 0, 1, 3);
    wybor->setFixedWidth(32);
    g->addWidget(wybor, 0, 3, Qt::AlignTop);
    g->addWidget(miasto, 1, 0, 1, 3);
    g->addWidget(ulica, 2, 0, 1, 3);
    // The label was made on the tab; it is moved into the box so it belongs to the group.
    etykietaNip->setParent(box);
    g->addWidget(etykietaNip, 3, 0);
    g->addWidget(nip, 3, 1, 1, 2);
    g->setColumnStretch(2, 1);
    return box;
}

// Both DBGrid1 and DBGridPrzed use these columns, so lines before and after a correction line up.
QVector<ColumnSpec> kolumnyPozycji()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Display format of the four money columns.
    const QString kwota = QStringLiteral("#,###,##0.00");
    return {
        {QStringLiteral("Towar"), QStringLiteral("Towar"), 300, left, {}, 0, true},
        {QStringLiteral("Jednostka_miary"), QStringLiteral("Jm"), 45, centre, {}, 0, true},
        {QStringLiteral("Ilosc"), QStringLiteral("Ilość"), 55, right, {}, 0, true},
        {QStringLiteral("Cena_jednostkowa"), QStringLiteral("Cena jednostkowa"), 125, right, kwota, 0, true},
        {QStringLiteral("VAT"), QStringLiteral("VAT"), 45, centre, {}, 0, true},
        {QStringLiteral("Wartosc_Netto"), QStringLiteral("Wartość Netto"), 105, right, kwota, 0, true},
        {QStringLiteral("Wartosc_VAT"), QStringLiteral("Wartość VAT"), 95, right, kwota, 0, true},
        {QStringLiteral("Wartosc_Brutto"), QStringLiteral("Wartość Brutto"), 110, right, kwota, 0, true},
    };
}

} // namespace

// ADOQuery1 holds the lines shown on the invoice tab and ADOQueryPrzed the lines before a
// correction; both run on the same database.
TFaktura::TFaktura(Database &db, Dialogs &dialogs, QWidget *parent)
    : ModuleWindow(QStringLiteral("Talvena - Faktura"), parent), ADOQuery1(&db), ADOQueryPrzed(&db), m_db(db),
      m_rekordy(Rekordy::otworz(db)), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Faktura"));

    QWidget *tab = addTabPage(QStringLiteral("Nowa Faktura"), &PageControl1);

    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    // Number and type.
    auto *gora = new QHBoxLayout;
    Edit8 = textField(QStringLiteral("Edit8"), tab, false);
    // An invoice received from another program may have a number of up to 256 characters.
    limitLength(Edit8, 256);
    // Edit8 is read-only for sales (the number comes from Numeracja) and editable for purchases,
    // set per mode further down.
    Edit8->setMinimumWidth(220);
    LabelTyp = new QLabel(tab);
    LabelTyp->setObjectName(QStringLiteral("LabelTyp"));
    QFont bold = LabelTyp->font();
    bold.setBold(true);
    LabelTyp->setFont(bold);
    LabelTyp->setMinimumWidth(40);
    Edit10 = textField(QStringLiteral("Edit10"), tab, false);
    // A KSeF number has at most 35 characters; the field is sized to show a sample of that shape
    // in full plus 16 px.
    Edit10->setMaxLength(35);
    Edit10->setMinimumWidth(Edit10->fontMetrics().horizontalAdvance(QStringLiteral("0000000000-00000000-AAAAAAAAAAAA-AA")) + 16);
    EditorLook::capitals(Edit10);
    gora->addWidget(new QLabel(QStringLiteral("Numer faktury:"), tab));
    gora->addWidget(Edit8);
    gora->addSpacing(24);
    gora->addWidget(new QLabel(QStringLiteral("Typ faktury:"), tab));
    gora->addWidget(LabelTyp);
    gora->addStretch(1);
    gora->addWidget(new QLabel(QStringLiteral("Numer KSeF:"), tab));
    gora->addWidget(Edit10);
    layout->addLayout(gora);

    // Seller and buyer side by side.
    Memo1 = nazwa(QStringLiteral("Memo1"), tab);
    Edit1 = textField(QStringLiteral("Edit1"), tab, true);
    Edit2 = textField(QStringLiteral("Edit2"), tab, true);
    Edit3 = textField(QStringLiteral("Edit3"), tab, true);
    Edit4 = textField(QStringLiteral("Edit4"), tab, true);
    Button1 = pushButton(QStringLiteral("Button1"), QStringLiteral("..."), tab);
    Memo2 = nazwa(QStringLiteral("Memo2"), tab);
    Edit5 = textField(QStringLiteral("Edit5"), tab, true);
    Edit6 = textField(QStringLiteral("Edit6"), tab, true);
    Edit7 = textField(QStringLiteral("Edit7"), tab, true);
    Button2 = pushButton(QStringLiteral("Button2"), QStringLiteral("..."), tab);
    // The sides are filled by the "..." buttons: Tab passes over their read-only boxes (a click
    // still reaches them, to copy a text).
    for (QWidget *w : std::initializer_list<QWidget *>{Memo1, Edit1, Edit2, Edit3, Edit4, Memo2, Edit5, Edit6, Edit7})
        pomijanyTabem(w);
    auto *strony = new QHBoxLayout;
    LabelNipSprz = fieldLabel(QStringLiteral("NIP:"), tab);
    LabelNipSprz->setObjectName(QStringLiteral("LabelNipSprz"));
    LabelNipKup = fieldLabel(QStringLiteral("NIP:"), tab);
    LabelNipKup->setObjectName(QStringLiteral("LabelNipKup"));
    QGroupBox *sprzedajacy = strona(QStringLiteral("Sprzedający:"), Memo1, Edit1, Edit2, Edit3, LabelNipSprz,
                                    Button1, tab);
    // strona builds its box on a QGridLayout, so this cast holds; the seller's box alone gets the
    // bank in row 4.
    auto *g = static_cast<QGridLayout *>(sprzedajacy->layout());
    LabelBank = fieldLabel(QStringLiteral("Bank:"), sprzedajacy);
    g->addWidget(LabelBank, 4, 0);
    g->addWidget(Edit4, 4, 1, 1, 2);
    strony->addWidget(sprzedajacy, 1);
    QGroupBox *kupujacy = strona(QStringLiteral("Kupujący:"), Memo2, Edit5, Edit6, Edit7, LabelNipKup, Button2, tab);
    strony->addWidget(kupujacy, 1);
    layout->addLayout(strony);

    // Place, dates, payment and the flags.
    Edit9 = textField(QStringLiteral("Edit9"), tab, false);
    limitLength(Edit9, 256);
    DateTimePicker1 = dateField(QStringLiteral("DateTimePicker1"), tab);
    DateTimePicker2 = dateField(QStringLiteral("DateTimePicker2"), tab);
    DateTimePicker3 = dateField(QStringLiteral("DateTimePicker3"), tab);
    DateTimePicker4 = dateField(QStringLiteral("DateTimePicker4"), tab);
    ComboBox1 = choiceField(QStringLiteral("ComboBox1"),
                      {QStringLiteral("gotówka"), QStringLiteral("przelew 7 dni"),
                       QStringLiteral("przelew 10 dni"), QStringLiteral("przelew 14 dni"),
                       QStringLiteral("przelew PayU")},
                      tab);
    // "Tak" in this list enables the FA(3) payment date and makes faktyFa3 store it.
    ComboBox2 = choiceField(QStringLiteral("ComboBox2"), {QStringLiteral("Nie"), QStringLiteral("Tak")}, tab);
    // The sale kind is in this list only for sales invoices; ustawRodzajKosztu keeps it so.
    ComboBox3 = choiceField(QStringLiteral("ComboBox3"),
                      {QStringLiteral("Sprzedaż towarów i usług"),
                       QStringLiteral("Zakup towarów handlowych"), QStringLiteral("Koszty biurowe"),
                       QStringLiteral("Koszty biurowe - pełne brutto"),
                       QStringLiteral("Koszty wykorzystania samochodu 50/50"),
                       QStringLiteral("Koszty inne"), JpkV7m::kSrodekTrwaly},
                      tab);
    ComboBox4 = choiceField(QStringLiteral("ComboBox4"), {QStringLiteral("Nie"), QStringLiteral("Tak")}, tab);
    ComboBox5 = choiceField(QStringLiteral("ComboBox5"), {QStringLiteral("netto"), QStringLiteral("brutto")}, tab);
    // The list shows descriptions only; ComboBox6's index maps back into kPodstawy, both in
    // ustawModel and when the save picks the P_19 field.
    QStringList podstawy;
    for (const auto &[pole, opis] : kPodstawy)
        podstawy << QString::fromUtf8(opis);
    ComboBox6 = choiceField(QStringLiteral("ComboBox6"), podstawy, tab);
    Edit11 = textField(QStringLiteral("Edit11"), tab, false);
    limitLength(Edit11, 256);
    Edit11->setPlaceholderText(QStringLiteral("np. art. 113 ust. 1 ustawy o VAT"));
    auto *szczegoly = new QGridLayout;
    szczegoly->setHorizontalSpacing(8);
    szczegoly->setVerticalSpacing(6);
    szczegoly->addWidget(fieldLabel(QStringLiteral("Miejsce wystawienia:"), tab), 0, 0);
    szczegoly->addWidget(Edit9, 0, 1);
    szczegoly->addWidget(fieldLabel(QStringLiteral("Data wystawienia:"), tab), 1, 0);
    szczegoly->addWidget(DateTimePicker1, 1, 1);
    szczegoly->addWidget(fieldLabel(QStringLiteral("Data sprzedaży:"), tab), 2, 0);
    szczegoly->addWidget(DateTimePicker2, 2, 1);
    szczegoly->addWidget(fieldLabel(QStringLiteral("Termin zapłaty:"), tab), 3, 0);
    szczegoly->addWidget(DateTimePicker3, 3, 1);
    LabelWplyw = fieldLabel(QStringLiteral("Data wpływu:"), tab);
    szczegoly->addWidget(LabelWplyw, 4, 0);
    szczegoly->addWidget(DateTimePicker4, 4, 1);
    szczegoly->addWidget(fieldLabel(QStringLiteral("Sposób zapłaty:"), tab), 0, 2);
    szczegoly->addWidget(ComboBox1, 0, 3);
    szczegoly->addWidget(fieldLabel(QStringLiteral("Zapłacono:"), tab), 1, 2);
    szczegoly->addWidget(ComboBox2, 1, 3);
    szczegoly->addWidget(fieldLabel(QStringLiteral("Rodzaj przychodu i rozchodu:"), tab), 2, 2);
    szczegoly->addWidget(ComboBox3, 2, 3);
    szczegoly->addWidget(fieldLabel(QStringLiteral("Wpis do ewidencji VAT:"), tab), 3, 2);
    szczegoly->addWidget(ComboBox4, 3, 3);
    szczegoly->addWidget(fieldLabel(QStringLiteral("Ceny na fakturze:"), tab), 4, 0);
    szczegoly->addWidget(ComboBox5, 4, 1);
    szczegoly->addWidget(fieldLabel(QStringLiteral("Podstawa zwolnienia (zw):"), tab), 4, 2);
    auto *zwolnienie = new QHBoxLayout;
    zwolnienie->addWidget(ComboBox6);
    zwolnienie->addWidget(Edit11, 1);
    szczegoly->addLayout(zwolnienie, 4, 3);
    // The currency and its NBP rate.
    ComboWaluta = choiceField(QStringLiteral("ComboWaluta"),
                              {Waluty::kPln, QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("GBP"),
                               QStringLiteral("CHF"), QStringLiteral("CZK"), QStringLiteral("SEK"), QStringLiteral("NOK"),
                               QStringLiteral("DKK"), QStringLiteral("HUF"), QStringLiteral("CAD"), QStringLiteral("AUD"),
                               QStringLiteral("UAH")},
                              tab);
    // Editable so another three-letter code can be typed; NoInsert keeps typed codes out of the
    // list.
    ComboWaluta->setEditable(true);
    ComboWaluta->setInsertPolicy(QComboBox::NoInsert);
    if (ComboWaluta->lineEdit()) {
        ComboWaluta->lineEdit()->setMaxLength(3);
        EditorLook::capitals(ComboWaluta->lineEdit());
    }
    EditKurs = textField(QStringLiteral("EditKurs"), tab, false);
    EditKurs->setPlaceholderText(QStringLiteral("np. 4,2512"));
    limitLength(EditKurs, 16);
    EditTabelaKursu = textField(QStringLiteral("EditTabelaKursu"), tab, false);
    EditTabelaKursu->setPlaceholderText(QStringLiteral("np. 123/A/NBP/2026"));
    limitLength(EditTabelaKursu, 30);
    DataKursu = dateField(QStringLiteral("DataKursu"), tab);
    PobierzKurs = pushButton(QStringLiteral("PobierzKurs"), QStringLiteral("Pobierz z pliku NBP…"), tab);
    szczegoly->addWidget(fieldLabel(QStringLiteral("Waluta:"), tab), 5, 0);
    szczegoly->addWidget(ComboWaluta, 5, 1);
    szczegoly->addWidget(fieldLabel(QStringLiteral("Kurs średni NBP (zł):"), tab), 5, 2);
    szczegoly->addWidget(EditKurs, 5, 3);
    szczegoly->addWidget(fieldLabel(QStringLiteral("Tabela kursów NBP:"), tab), 6, 0);
    szczegoly->addWidget(EditTabelaKursu, 6, 1);
    szczegoly->addWidget(fieldLabel(QStringLiteral("Data tabeli:"), tab), 6, 2);
    auto *kurs = new QHBoxLayout;
    kurs->addWidget(DataKursu, 1);
    kurs->addWidget(PobierzKurs);
    szczegoly->addLayout(kurs, 6, 3);
    szczegoly->setColumnStretch(1, 1);
    szczegoly->setColumnStretch(3, 1);
    layout->addLayout(szczegoly);

    // Lines.
    DBGrid1 = new DataGrid(tab);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(kolumnyPozycji());
    // DBGrid1 shows whatever ADOQuery1 currently holds: the draft of a new invoice, of held
    // changes or of a correction (see kluczPozycji).
    DBGrid1->setDataSet(&ADOQuery1);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(DBGrid1, 1);
    LabelSumy = new QLabel(tab);
    LabelSumy->setObjectName(QStringLiteral("LabelSumy"));
    LabelSumy->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelSumy->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(LabelSumy);
    auto *uwaga = new QLabel(QStringLiteral("Dodatkowe operacje na liście towarów są dostępne z "
                                            "menu kontekstowego (prawy klawisz myszki)!"),
                             tab);
    uwaga->setObjectName(QStringLiteral("Label13"));
    layout->addWidget(uwaga);
    // One popup menu is reused; PopupListyPozycjiPopup enables its actions for the current row
    // before each popup.
    PopupListyPozycji = new QMenu(this);
    Poprawpozycjfaktury1 = PopupListyPozycji->addAction(QStringLiteral("&Popraw pozycję faktury"));
    Poprawpozycjfaktury1->setObjectName(QStringLiteral("Poprawpozycjfaktury1"));
    PopupListyPozycji->addSeparator();
    Usupozycjfaktury1 = PopupListyPozycji->addAction(QStringLiteral("&Usuń pozycję faktury"));
    Usupozycjfaktury1->setObjectName(QStringLiteral("Usupozycjfaktury1"));

    auto *przyciski = new QHBoxLayout;
    BitBtn1 = pushButton(QStringLiteral("BitBtn1"), QStringLiteral("dodaj towar"), tab);
    BitBtn2 = pushButton(QStringLiteral("BitBtn2"), QStringLiteral("zapisz fakturę"), tab);
    BitBtn3 = pushButton(QStringLiteral("BitBtn3"), QStringLiteral("anuluj fakturę"), tab);
    przyciski->addWidget(BitBtn1);
    przyciski->addStretch(1);
    przyciski->addWidget(BitBtn2);
    przyciski->addWidget(BitBtn3);
    layout->addLayout(przyciski);

    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { dodajTowar(); }));
    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, guarded([this] { BitBtn3Click(); }));
    // The due-date rule follows the user's changes only: the starts set both lists by
    // program with the signals blocked.
    connect(ComboBox1, &QComboBox::activated, this, guarded([this] { ComboBox1Change(); }));
    // A new sale date reapplies the due-date rule just as a user pick of the payment method does;
    // activated on ComboBox1 fires only for the user's choices.
    connect(DateTimePicker2, &QDateEdit::dateChanged, this, guarded([this] { ComboBox1Change(); }));
    // activated fires only on the user's pick, so ustawModel choosing the method by program does
    // not trigger the check of existing lines.
    connect(ComboBox5, &QComboBox::activated, this, guarded([this] { ComboBox5Change(); }));
    // Each change of the code, typed or picked, enables or disables the rate fields and redraws
    // the sums in the right unit.
    connect(ComboWaluta, &QComboBox::currentTextChanged, this, guarded([this] { walutaZmieniona(); }));
    connect(PobierzKurs, &QPushButton::clicked, this, guarded([this] { PobierzKursClick(); }));
    // A purchase's receipt date is its issue date unless the user says otherwise.
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        // The receipt date follows only while it still equals the issue date; blocking its signals
        // keeps the handler below from running for this write.
        if (m_wplywJakWystawienie) {
            const QSignalBlocker b(DateTimePicker4);
            DateTimePicker4->setDate(d);
        }
    });
    // A user-chosen receipt date decides afresh whether it follows: setting it back equal to the
    // issue date makes it follow again.
    connect(DateTimePicker4, &QDateEdit::dateChanged, this,
            [this](const QDate &d) { m_wplywJakWystawienie = d == DateTimePicker1->date(); });
    // The number shows in capitals as it is typed.
    EditorLook::capitals(Edit8);
    // The actions are enabled for the current row first, then the menu opens at the click point
    // mapped from the grid's viewport.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        Guard::run([this] { PopupListyPozycjiPopup(); });
        PopupListyPozycji->popup(DBGrid1->viewport()->mapToGlobal(pos));
    });
    connect(Poprawpozycjfaktury1, &QAction::triggered, this,
            guarded([this] { Poprawpozycjfaktury1Click(); }));
    connect(Usupozycjfaktury1, &QAction::triggered, this, guarded([this] { Usupozycjfaktury1Click(); }));

    // The menu and the extra tabs are built after the main tab; FormCreate then puts today into
    // the three dates.
    utworzMenuKsef();
    utworzZakladkeFa3();
    utworzZakladkeKorekty();
    resize(980, 720);
    Guard::run([this] { FormCreate(); });
}

void TFaktura::utworzMenuKsef()
{
    QMenu *narzedzia = menuBar()->addMenu(QStringLiteral("&Narzędzia"));
    EksportKsef1 = narzedzia->addAction(QStringLiteral("&Eksportuj fakturę do pliku KSeF (FA(3) XML)…"));
    EksportKsef1->setObjectName(QStringLiteral("EksportKsef1"));
    // Only a saved sales invoice goes to the file.
    narzedzia->addSeparator();
    WystawKorekte1 = narzedzia->addAction(QStringLiteral("Wystaw &korektę"));
    WystawKorekte1->setObjectName(QStringLiteral("WystawKorekte1"));
    KorektaSpoza1 = narzedzia->addAction(QStringLiteral("Korekta &zakupu spoza programu"));
    KorektaSpoza1->setObjectName(QStringLiteral("KorektaSpoza1"));
    connect(narzedzia, &QMenu::aboutToShow, this, [this] {
        // Export needs a saved sales invoice, a correction needs a saved invoice, and a correction
        // of a purchase from outside the program needs a new, not yet saved purchase.
        EksportKsef1->setEnabled(tryb_pracy == Tryb::Edycja && m_rodzaj == QLatin1String("FS"));
        WystawKorekte1->setEnabled(tryb_pracy == Tryb::Edycja);
        KorektaSpoza1->setEnabled(tryb_pracy == Tryb::Nowa && m_rodzaj != QLatin1String("FS"));
    });
    connect(KorektaSpoza1, &QAction::triggered, this, guarded([this] { zacznijKorekteSpoza(); }));
    connect(EksportKsef1, &QAction::triggered, this, guarded([this] { EksportKsef1Click(); }));
    // The correction starts from the invoice as saved: changes not saved are dropped.
    connect(WystawKorekte1, &QAction::triggered, this, guarded([this] {
        // The check is repeated here, since the action may be triggered while the menu's states
        // are stale.
        if (tryb_pracy == Tryb::Edycja && ID_edytowanej_faktury > 0)
            zacznijKorekte(ID_edytowanej_faktury);
    }));
}

void TFaktura::utworzZakladkeFa3()
{
    QWidget *tab = new QWidget(PageControl1);
    PageControl1->addTab(tab, QStringLiteral("KSeF (FA(3))"));
    auto *g = new QGridLayout(tab);
    g->setContentsMargins(12, 12, 12, 12);
    g->setVerticalSpacing(8);
    // The payment date's minimum date stands for "no date": pokazFaktyFa3 sets it when there is
    // none, and the "Tak" handler below replaces only that value.
    DataZaplaty = dateField(QStringLiteral("DataZaplaty"), tab);
    FormaPlatnosci = choiceField(QStringLiteral("FormaPlatnosci"), FaktyFa3::formyPlatnosci(), tab);
    const auto pole = [tab](const char *obiekt, const QString &tekst) {
        auto *c = new QCheckBox(tekst, tab);
        c->setObjectName(QLatin1String(obiekt));
        return c;
    };
    MPP = pole("MPP", QStringLiteral("mechanizm podzielonej płatności"));
    MetodaKasowa = pole("MetodaKasowa", QStringLiteral("metoda kasowa"));
    Samofakturowanie = pole("Samofakturowanie", QStringLiteral("samofakturowanie"));
    NabywcaBezId = pole("NabywcaBezId", QStringLiteral("nabywca bez identyfikatora podatkowego (osoba prywatna)"));
    Okres = pole("Okres", QStringLiteral("okres rozliczeniowy zamiast daty sprzedaży"));
    OkresOd = dateField(QStringLiteral("OkresOd"), tab);
    OkresDo = dateField(QStringLiteral("OkresDo"), tab);
    Niezgodnosci = new QLabel(tab);
    Niezgodnosci->setObjectName(QStringLiteral("Niezgodnosci"));
    Niezgodnosci->setWordWrap(true);
    g->addWidget(fieldLabel(QStringLiteral("Data zapłaty:"), tab), 0, 0);
    g->addWidget(DataZaplaty, 0, 1);
    g->addWidget(fieldLabel(QStringLiteral("Forma płatności:"), tab), 1, 0);
    g->addWidget(FormaPlatnosci, 1, 1);
    g->addWidget(MPP, 2, 0, 1, 2);
    g->addWidget(MetodaKasowa, 3, 0, 1, 2);
    g->addWidget(Samofakturowanie, 4, 0, 1, 2);
    g->addWidget(NabywcaBezId, 5, 0, 1, 2);
    g->addWidget(Okres, 6, 0, 1, 2);
    g->addWidget(fieldLabel(QStringLiteral("od:"), tab), 7, 0);
    g->addWidget(OkresOd, 7, 1);
    g->addWidget(fieldLabel(QStringLiteral("do:"), tab), 8, 0);
    g->addWidget(OkresDo, 8, 1);
    g->addWidget(Niezgodnosci, 9, 0, 1, 3);
    g->setColumnStretch(2, 1);
    g->setRowStretch(10, 1);
    // The payment date is usable only when "Zapłacono" says Tak, the period's dates only while
    // Okres is ticked.
    const auto odswiez = [this] {
        const bool zaplacono = ComboBox2->currentText() == QLatin1String("Tak");
        DataZaplaty->setEnabled(zaplacono);
        OkresOd->setEnabled(Okres->isChecked());
        OkresDo->setEnabled(Okres->isChecked());
    };
    connect(Okres, &QCheckBox::toggled, this, odswiez);
    // "Zapłacono: Tak" offers the issue date as the day it was paid.
    connect(ComboBox2, &QComboBox::currentTextChanged, this, [this, odswiez](const QString &t) {
        // Only the empty marker is replaced by the issue date, so a payment date already set
        // survives switching to Tak.
        if (t == QLatin1String("Tak") && DataZaplaty->date() == DataZaplaty->minimumDate())
            DataZaplaty->setDate(DateTimePicker1->date());
        odswiez();
    });
    odswiez();
}

FaktyFa3::Naglowek TFaktura::faktyFa3() const
{
    FaktyFa3::Naglowek f;
    // The payment date is kept only when the invoice is marked paid; otherwise the default QDate
    // stays in the header.
    if (ComboBox2->currentText() == QLatin1String("Tak"))
        f.data_zaplaty = DataZaplaty->date();
    f.forma_platnosci = FaktyFa3::kodFormy(FormaPlatnosci->currentText());
    f.mpp = MPP->isChecked();
    f.metoda_kasowa = MetodaKasowa->isChecked();
    f.samofakturowanie = Samofakturowanie->isChecked();
    f.nabywca_bez_id = NabywcaBezId->isChecked();
    if (Okres->isChecked()) {
        f.okres_od = OkresOd->date();
        f.okres_do = OkresDo->date();
    }
    // The import's notes ride on the label as dynamic properties, so they pass from pokazFaktyFa3
    // to faktyFa3 unchanged and cannot be edited.
    f.niezgodnosci = Niezgodnosci->property("niezgodnosci").toString();
    f.zaplaty_czesciowe = Niezgodnosci->property("zaplaty_czesciowe").toString();
    return f;
}

void TFaktura::pokazFaktyFa3(const FaktyFa3::Naglowek &f)
{
    DataZaplaty->setDate(f.data_zaplaty.isValid() ? f.data_zaplaty : DataZaplaty->minimumDate());
    // Form 0 means none and selects the empty text; any other is selected as "code name", as the
    // list shows it.
    selectChoice(FormaPlatnosci, f.forma_platnosci == 0 ? QString()
                                                        : QStringLiteral("%1 %2").arg(f.forma_platnosci).arg(FaktyFa3::formaPlatnosci(f.forma_platnosci)));
    MPP->setChecked(f.mpp);
    MetodaKasowa->setChecked(f.metoda_kasowa);
    Samofakturowanie->setChecked(f.samofakturowanie);
    NabywcaBezId->setChecked(f.nabywca_bez_id);
    Okres->setChecked(f.okres_od.isValid());
    // Without a period both dates default to the sale date and stay disabled.
    OkresOd->setDate(f.okres_od.isValid() ? f.okres_od : DateTimePicker2->date());
    OkresDo->setDate(f.okres_do.isValid() ? f.okres_do : DateTimePicker2->date());
    Niezgodnosci->setProperty("niezgodnosci", f.niezgodnosci);
    Niezgodnosci->setProperty("zaplaty_czesciowe", f.zaplaty_czesciowe);
    // The stored notes separate lines by '\r'; they are shown one per line.
    Niezgodnosci->setText(f.niezgodnosci.isEmpty()
                              ? QString()
                              : QStringLiteral("Uwaga: przy imporcie sumy pliku nie zgadzały się z pozycjami:\n")
                                    + QString(f.niezgodnosci).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    OkresOd->setEnabled(Okres->isChecked());
    OkresDo->setEnabled(Okres->isChecked());
    DataZaplaty->setEnabled(ComboBox2->currentText() == QLatin1String("Tak"));
}

bool TFaktura::brakMpp()
{
    // Only a sales invoice not yet marked MPP is checked.
    if (m_rodzaj != QLatin1String("FS") || MPP->isChecked())
        return false;
    // The gross comes from the lines now shown, by the invoice's method, the same way the save
    // sums them.
    const Kwota brutto = SumyFaktury::zPozycji(m_db, kluczPozycji(), metoda()).brutto;
    if (!FaktyFa3::wymagaMpp(m_db, kluczPozycji(), brutto))
        return false;
    // The box is ticked and the user told why; returning true makes BitBtn2Click stop, and the
    // next save passes this check since MPP is ticked.
    MPP->setChecked(true);
    m_dialogs.information(FaktyFa3::komunikatMpp(brutto));
    return true;
}

void TFaktura::EksportKsef1Click()
{
    // Export reads the invoice from the database by its key, so a new invoice must be saved first.
    if (tryb_pracy != Tryb::Edycja) {
        m_dialogs.information(QStringLiteral("Do pliku KSeF zapisuje się fakturę zapisaną w bazie "
                                             "danych programu: najpierw zapisz fakturę."));
        return;
    }
    KsefPliki::eksportuj(m_db, m_dialogs, ID_edytowanej_faktury);
}

void TFaktura::FormCreate()
{
    const QDate dzis = QDate::currentDate();
    DateTimePicker1->setDate(dzis);
    DateTimePicker2->setDate(dzis);
    DateTimePicker3->setDate(dzis);
}

void TFaktura::polacz(const Peers &peers)
{
    // Every firmaZmieniona, including the one this editor emits after saving a sale, refreshes the
    // number shown on a new sales invoice.
    m_peers = peers;
    // Another invoice took the number shown: the next one shows.
    if (m_peers.zmiany)
        connect(m_peers.zmiany, &Zmiany::firmaZmieniona, this, guarded([this] { odswiezNumer(); }));
}

void TFaktura::utworzZakladkeKorekty()
{
    ZakladkaKorekty = new QWidget(PageControl1);
    ZakladkaKorekty->setObjectName(QStringLiteral("ZakladkaKorekty"));
    PageControl1->addTab(ZakladkaKorekty, QStringLiteral("Korekta"));
    auto *g = new QGridLayout(ZakladkaKorekty);
    g->setContentsMargins(12, 12, 12, 12);
    g->setVerticalSpacing(8);
    KorygowanaOpis = new QLabel(ZakladkaKorekty);
    KorygowanaOpis->setObjectName(QStringLiteral("KorygowanaOpis"));
    KorygowanaOpis->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PanelKorygowanej = new QWidget(ZakladkaKorekty);
    PanelKorygowanej->setObjectName(QStringLiteral("PanelKorygowanej"));
    {
        auto *h = new QHBoxLayout(PanelKorygowanej);
        h->setContentsMargins(0, 0, 0, 0);
        EditNrKorygowanej = textField(QStringLiteral("EditNrKorygowanej"), PanelKorygowanej);
        limitLength(EditNrKorygowanej, 256);
        DataKorygowanej = dateField(QStringLiteral("DataKorygowanej"), PanelKorygowanej);
        EditKsefKorygowanej = textField(QStringLiteral("EditKsefKorygowanej"), PanelKorygowanej);
        limitLength(EditKsefKorygowanej, 35);
        EditKsefKorygowanej->setMinimumWidth(EditKsefKorygowanej->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 37);
        h->addWidget(fieldLabel(QStringLiteral("Numer:"), PanelKorygowanej));
        h->addWidget(EditNrKorygowanej, 1);
        h->addWidget(fieldLabel(QStringLiteral("z dnia:"), PanelKorygowanej));
        h->addWidget(DataKorygowanej);
        h->addWidget(fieldLabel(QStringLiteral("Numer KSeF:"), PanelKorygowanej));
        h->addWidget(EditKsefKorygowanej);
    }
    // The typed description of the corrected invoice shows only for a correction of a purchase
    // from outside the program.
    PanelKorygowanej->setVisible(false);
    LabelZaliczkaPo = fieldLabel(QStringLiteral("Kwota zaliczki po korekcie (brutto):"), ZakladkaKorekty);
    EditZaliczkaPo = amountField(QStringLiteral("EditZaliczkaPo"), ZakladkaKorekty);
    // Each keystroke in the advance after correction redraws the sums and the differences.
    connect(EditZaliczkaPo, &QLineEdit::textChanged, this, guarded([this] { pokazSumy(); }));
    PrzyczynaKorekty = new QPlainTextEdit(ZakladkaKorekty);
    PrzyczynaKorekty->setObjectName(QStringLiteral("PrzyczynaKorekty"));
    PrzyczynaKorekty->setTabChangesFocus(true);
    // Three lines high.
    PrzyczynaKorekty->setFixedHeight(PrzyczynaKorekty->fontMetrics().lineSpacing() * 3 + 12);
    // The index plus one is the correction type stored by zapiszKorekte; index 0 is type 1.
    TypKorekty = choiceField(QStringLiteral("TypKorekty"),
                             {QStringLiteral("1 - w okresie faktury korygowanej (błąd przy sprzedaży)"),
                              QStringLiteral("2 - w okresie wystawienia korekty (nowa przyczyna)"),
                              QStringLiteral("3 - w innym okresie")},
                             ZakladkaKorekty);
    DBGridPrzed = new DataGrid(ZakladkaKorekty);
    DBGridPrzed->setObjectName(QStringLiteral("DBGridPrzed"));
    DBGridPrzed->setColumns(kolumnyPozycji());
    DBGridPrzed->setDataSet(&ADOQueryPrzed);
    LabelRoznice = new QLabel(ZakladkaKorekty);
    LabelRoznice->setObjectName(QStringLiteral("LabelRoznice"));
    LabelRoznice->setTextFormat(Qt::RichText);
    LabelRoznice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelPrzed = new QLabel(ZakladkaKorekty);
    LabelPrzed->setObjectName(QStringLiteral("LabelPrzed"));
    LabelPrzed->setWordWrap(true);
    auto *korygowana = new QWidget(ZakladkaKorekty);
    {
        auto *v = new QVBoxLayout(korygowana);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(KorygowanaOpis);
        v->addWidget(PanelKorygowanej);
    }
    g->addWidget(fieldLabel(QStringLiteral("Faktura korygowana:"), ZakladkaKorekty), 0, 0);
    g->addWidget(korygowana, 0, 1);
    g->addWidget(fieldLabel(QStringLiteral("Przyczyna korekty:"), ZakladkaKorekty), 1, 0, Qt::AlignTop);
    g->addWidget(PrzyczynaKorekty, 1, 1);
    g->addWidget(fieldLabel(QStringLiteral("Typ korekty:"), ZakladkaKorekty), 2, 0);
    g->addWidget(TypKorekty, 2, 1, Qt::AlignLeft);
    g->addWidget(LabelZaliczkaPo, 3, 0);
    g->addWidget(EditZaliczkaPo, 3, 1, Qt::AlignLeft);
    g->addWidget(LabelPrzed, 4, 0, 1, 2);
    g->addWidget(DBGridPrzed, 5, 0, 1, 2);
    g->addWidget(LabelRoznice, 6, 0, 1, 2);
    // Without the grid of lines before, the free space goes below the differences.
    g->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 7, 0);
    g->setColumnStretch(1, 1);
    // The default state is a correction of an invoice in the program; the tab stays hidden until a
    // correction starts.
    ustawRodzajKorekty(PowiazaniaFaktur::Typ::KOR, true);
    PageControl1->setTabVisible(PageControl1->indexOf(ZakladkaKorekty), false);
}

void TFaktura::ustawRodzajKorekty(PowiazaniaFaktur::Typ typ, bool wProgramie)
{
    // The advance amount shows only for a correction of an advance invoice.
    const bool zaliczki = typ == PowiazaniaFaktur::Typ::KOR_ZAL;
    KorygowanaOpis->setVisible(wProgramie);
    PanelKorygowanej->setVisible(!wProgramie);
    LabelZaliczkaPo->setVisible(zaliczki);
    EditZaliczkaPo->setVisible(zaliczki);
    DBGridPrzed->setVisible(wProgramie);
    if (auto *g = qobject_cast<QGridLayout *>(ZakladkaKorekty->layout())) {
        // Row 5 (the grid of lines before) takes the spare height when shown; otherwise the spacer
        // in row 7 takes it.
        g->setRowStretch(5, wProgramie ? 1 : 0);
        g->setRowStretch(7, wProgramie ? 0 : 1);
    }
    // The guidance tells how the lines on the invoice tab are to be read: as differences, as the
    // order after correction, or as the lines after correction.
    LabelPrzed->setText(!wProgramie ? QStringLiteral("Faktury korygowanej nie ma w programie: na zakładce faktury wpisz "
                                                     "pozycje korekty jako różnice (po korekcie minus przed korektą), "
                                                     "np. zwrot 1 szt. jako ilość -1.")
                        : zaliczki ? QStringLiteral("Zamówienie przed korektą (zamówienie po korekcie zmienia się na "
                                                    "zakładce faktury):")
                                   : QStringLiteral("Pozycje przed korektą (pozycje po korekcie zmienia się na zakładce "
                                                    "faktury):"));
}

// The correction's draft lines are dropped when there is one; the correction's data and the grid
// before are cleared and the tab hidden. ComboBox5 is left for the callers to re-enable.
void TFaktura::porzucKorekte()
{
    if (m_szkicKorekty != 0)
        SzkiceFaktur::porzuc(m_db, m_szkicKorekty);
    m_szkicKorekty = 0;
    m_korekta = {};
    ADOQueryPrzed.close();
    DBGridPrzed->refresh();
    PageControl1->setTabVisible(PageControl1->indexOf(ZakladkaKorekty), false);
    ComboWaluta->setEnabled(true);
    ustawRodzajKorekty(PowiazaniaFaktur::Typ::KOR, true);
}

std::optional<Kwota> TFaktura::zaliczkaPo(bool sprawdz) const
{
    // Typed with the thousands apart ("3 000,00") as the program shows amounts.
    const QString tekst = EditZaliczkaPo->text().remove(QLatin1Char(' ')).remove(QChar(0xA0));
    // Only an advance correction has this amount; an empty field means none is given.
    if (m_korekta.typ != PowiazaniaFaktur::Typ::KOR_ZAL || tekst.isEmpty())
        return std::nullopt;
    // With `sprawdz` false (the running display) a bad text counts as none; with it true (the
    // save) the refusal goes on to the caller.
    try {
        Formats::fieldNumber(tekst, QStringLiteral("Kwota zaliczki po korekcie"));
        return Kwota::zTekstu(tekst);
    } catch (const Error &) {
        if (sprawdz)
            throw;
        return std::nullopt;
    }
}

void TFaktura::zacznijKorekteSpoza()
{
    // Only a new purchase can become a correction from outside the program.
    if (tryb_pracy != Tryb::Nowa || m_rodzaj == QLatin1String("FS"))
        return;
    // The lines typed so far are the correction's.
    m_szkicKorekty = m_szkicNowej;
    // The new invoice's draft now belongs to the correction; zeroing m_szkicNowej keeps porzucNowa
    // and zacznijNowa from dropping or reusing it.
    m_szkicNowej = 0;
    m_korekta = {};
    m_korekta.typ = PowiazaniaFaktur::Typ::KOR;
    // Type 1 matches the TypKorekty index 0 set below.
    m_korekta.typ_korekty = 1;
    tryb_pracy = Tryb::Korekta;
    // `false` shows the panel for typing the corrected invoice and hides the grid of lines before.
    ustawRodzajKorekty(m_korekta.typ, false);
    EditNrKorygowanej->clear();
    // The corrected invoice's date starts at this invoice's issue date.
    DataKorygowanej->setDate(DateTimePicker1->date());
    EditKsefKorygowanej->clear();
    PrzyczynaKorekty->clear();
    TypKorekty->setCurrentIndex(0);
    ADOQueryPrzed.close();
    DBGridPrzed->refresh();
    PageControl1->setTabVisible(PageControl1->indexOf(ZakladkaKorekty), true);
    PageControl1->setTabText(0, QStringLiteral("Faktura korygująca"));
    setWindowTitle(QStringLiteral("Talvena - Nowa Korekta Faktury Zakupu spoza programu"));
    ustawPozycje(m_szkicKorekty);
    PageControl1->setCurrentWidget(ZakladkaKorekty);
    EditNrKorygowanej->setFocus();
}

void TFaktura::zacznijKorekte(qint64 id)
{
    // Held changes and any running correction are dropped first, so neither draft is left behind.
    porzucZmiany();
    porzucKorekte();
    // Korekty::zacznij supplies the corrected invoice's header, a new draft of the lines, the
    // correction's data and the advance amount.
    const Korekty::Poczatek p = Korekty::zacznij(m_db, id, QDate::currentDate());
    const ZapisFaktury::Naglowek &n = p.naglowek;
    m_szkicKorekty = p.szkic;
    m_korekta = p.dane;
    const bool sprzedaz = n.rodzaj_faktury == QLatin1String("FS");
    {
        // With these blocked, filling the dates and payment method does not run the due-date rule,
        // so the corrected invoice's due date stands.
        const QSignalBlocker b1(ComboBox1), b2(DateTimePicker2);
        wpiszSprzedajacego({n.sprz_nazwa, n.sprz_miasto, n.sprz_ulica, n.sprz_nip});
        Edit4->setText(n.sprz_bank);
        wpiszKupujacego({n.kup_nazwa, n.kup_miasto, n.kup_ulica, n.kup_nip});
        Edit8->setText(n.numer);
        // A sales correction's number is not typed, as for a new sale.
        Edit8->setEnabled(!sprzedaz);
        Edit9->setText(n.miejsce_wystawienia);
        Edit10->clear();
        ustawRodzaj(n.rodzaj_faktury);
        DateTimePicker1->setDate(n.data_wystawienia);
        DateTimePicker2->setDate(n.data_sprzedazy);
        // The due date is never earlier than the issue date.
        DateTimePicker3->setDate(qMax(n.termin_zaplaty, n.data_wystawienia));
        ustawWplyw(n.data_wystawienia);
        selectChoice(ComboBox1, n.sposob_zaplaty);
        selectChoice(ComboBox2, QStringLiteral("Nie"));
        Button1->setEnabled(!sprzedaz);
        Button2->setEnabled(sprzedaz);
        Edit4->setVisible(sprzedaz);
        LabelBank->setVisible(sprzedaz);
        ComboBox3->setEnabled(!sprzedaz);
        ustawRodzajKosztu(sprzedaz);
        pokazWplyw(!sprzedaz);
        selectChoice(ComboBox3, n.rodzaj_kosztu);
        selectChoice(ComboBox4, n.w_ewidencji_vat);
        ustawModel(RachunekFaktury::nazwa(n.metoda), n.zwolnienie_podstawa, n.zwolnienie_tekst);
        // The method is the corrected invoice's.
        ComboBox5->setEnabled(false);
        // The correction's own payment: not paid yet; the markers as the corrected invoice's.
        FaktyFa3::Naglowek f = FaktyFa3::odczytaj(m_db, id);
        // The markers are copied from the corrected invoice, but its payment and import notes are
        // not.
        f.data_zaplaty = QDate();
        f.zaplaty_czesciowe.clear();
        f.niezgodnosci.clear();
        pokazFaktyFa3(f);
        // In the corrected invoice's currency, at its rate.
        pokazWalute(n.waluta);
        ComboWaluta->setEnabled(false);
    }
    // The description shows the last of the corrected invoices held in m_korekta.
    const PowiazaniaFaktur::Korygowana &k = m_korekta.korygowane.last();
    ustawRodzajKorekty(m_korekta.typ, true);
    EditZaliczkaPo->setText(p.zaliczka ? p.zaliczka->tekst() : QString());
    KorygowanaOpis->setText(QStringLiteral("%1 z dnia %2%3")
                                .arg(k.numer, Formats::date(k.data),
                                     k.numer_ksef.isEmpty() ? QString() : QStringLiteral(", numer KSeF: ") + k.numer_ksef));
    PrzyczynaKorekty->clear();
    TypKorekty->setCurrentIndex(0);
    // An advance's correction shows the order as it stands.
    if (m_korekta.typ == PowiazaniaFaktur::Typ::KOR_ZAL)
        m_rekordy->faktury().zamowienie(ADOQueryPrzed, id);
    else
        m_rekordy->faktury().pozycje(ADOQueryPrzed, id);
    // DBGridPrzed shows either the order or the lines of the corrected invoice, as read just
    // above.
    DBGridPrzed->refresh();
    tryb_pracy = Tryb::Korekta;
    // Key 0: the correction will be saved as a new invoice, not over the corrected one.
    ID_edytowanej_faktury = 0;
    PageControl1->setTabVisible(PageControl1->indexOf(ZakladkaKorekty), true);
    // The invoice tab shows the draft's lines, which the user edits into the lines after
    // correction.
    ustawPozycje(m_szkicKorekty);
    const QString tytul = sprzedaz ? QStringLiteral("Talvena - Nowa Faktura Korygująca Sprzedaży do faktury ")
                                   : QStringLiteral("Talvena - Nowa Korekta Faktury Zakupu ");
    setWindowTitle(tytul + k.numer);
    PageControl1->setTabText(0, QStringLiteral("Faktura korygująca"));
    PageControl1->setCurrentIndex(0);
    show();
    raise();
    activateWindow();
}

void TFaktura::zapiszKorekte(const ZapisFaktury::Naglowek &n)
{
    m_korekta.przyczyna = PrzyczynaKorekty->toPlainText().trimmed();
    m_korekta.typ_korekty = TypKorekty->currentIndex() + 1;
    // The panel is visible only for a correction from outside the program; isVisibleTo checks it
    // relative to the tab, so this holds even when the tab is not on screen.
    if (PanelKorygowanej->isVisibleTo(ZakladkaKorekty)) {
        // A purchase not in the program: as typed.
        const PowiazaniaFaktur::Korygowana k{0, EditNrKorygowanej->text().trimmed(), DataKorygowanej->date(),
                                             EditKsefKorygowanej->text().trimmed()};
        QString blad;
        // The number is required; a typed KSeF number is checked by NumerKsef::blad against the
        // seller's NIP, and an empty one is allowed.
        if (k.numer.isEmpty())
            blad = QStringLiteral("Nie można zapisać korekty: podaj numer faktury korygowanej.");
        else if (!k.numer_ksef.isEmpty())
            blad = NumerKsef::blad(k.numer_ksef, n.sprz_nip);
        if (!blad.isEmpty()) {
            PageControl1->setCurrentWidget(ZakladkaKorekty);
            (k.numer.isEmpty() ? EditNrKorygowanej : EditKsefKorygowanej)->setFocus();
            m_dialogs.information(blad);
            return;
        }
        // The typed invoice replaces the list of corrected invoices.
        m_korekta.korygowane = {k};
    }
    if (m_korekta.przyczyna.isEmpty()) {
        PageControl1->setCurrentWidget(ZakladkaKorekty);
        PrzyczynaKorekty->setFocus();
        m_dialogs.information(QStringLiteral("Nie można zapisać korekty: podaj przyczynę korekty."));
        return;
    }
    // zaliczkaPo(true) lets a bad advance amount stop the save with its message; the draft and
    // data are still held then, since they are cleared only below.
    const ZapisFaktury::Nowa nowa = Korekty::wystaw(m_db, n, m_szkicKorekty, m_korekta, zaliczkaPo(true));
    // The draft became the saved correction's lines, so it must not be dropped later.
    m_szkicKorekty = 0;
    m_korekta = {};
    ADOQueryPrzed.close();
    DBGridPrzed->refresh();
    PageControl1->setTabVisible(PageControl1->indexOf(ZakladkaKorekty), false);
    ComboBox5->setEnabled(true);
    ComboWaluta->setEnabled(true);
    ustawRodzajKorekty(PowiazaniaFaktur::Typ::KOR, true);
    tryb_pracy = Tryb::Brak;
    ID_edytowanej_faktury = 0;
    if (m_peers.zmiany) {
        // A sales correction took a number from the counter, so open sales invoices must show the
        // next one.
        if (n.rodzaj_faktury == QLatin1String("FS"))
            emit m_peers.zmiany->firmaZmieniona();
        emit m_peers.zmiany->fakturyZmienione(nowa.id);
    }
    // The window closes before the number message, so the message stands alone.
    close();
    const QString komunikat = ZapisFaktury::komunikatNumeru(n.numer, nowa);
    if (!komunikat.isEmpty())
        m_dialogs.information(komunikat);
}

void TFaktura::ustawPozycje(qint64 id)
{
    // A hidden editor reads its lines again when it shows (FormShow).
    m_rekordy->faktury().pozycje(ADOQuery1, id);
    // A hidden editor keeps the query text but releases the data; FormShow opens it again.
    if (!isVisible())
        ADOQuery1.close();
    DBGrid1->refresh();
    // m_kluczSum is the key the sums are read from, kept in step with the grid.
    m_kluczSum = id;
    pokazSumy();
}

void TFaktura::pokazSumy()
{
    // As the save and the printout will compute them: per rate, from the lines' net values.
    const RachunekFaktury::Sumy sumy = SumyFaktury::zPozycji(m_db, m_kluczSum, metoda());
    // The null checks let the sums show in złote even before the currency fields exist.
    const QString kod = ComboWaluta ? ComboWaluta->currentText().trimmed() : QString();
    // An empty code or PLN shows złote.
    const bool obca = !kod.isEmpty() && kod != Waluty::kPln;
    const QString jednostka = obca ? kod : QStringLiteral("zł");
    // %4 is the unit and appears three times, once after each amount.
    QString tekst = QStringLiteral("Razem netto: %1 %4     VAT: %2 %4     brutto: %3 %4")
                        .arg(sumy.netto.tekstGrupowany(), sumy.vat.tekstGrupowany(), sumy.brutto.tekstGrupowany(),
                             jednostka);
    // A foreign currency with its rate: the VAT in złote too, per rate as it will be stored.
    if (obca && EditKurs) {
        // Until the rate text is a valid number the VAT in złote is left out.
        try {
            const Waluty::Zlote z = Waluty::przelicz(sumy, Waluty::kursZTekstu(EditKurs->text()));
            tekst += QStringLiteral("     VAT w złotych: %1 zł").arg(z.razemVat.tekstGrupowany());
        } catch (const Error &) {
            // No rate typed yet.
        }
    }
    // Outside a correction only the plain totals show.
    if (tryb_pracy != Tryb::Korekta) {
        LabelSumy->setText(tekst);
        return;
    }
    // A correction: the lines after it (an advance's: the order after it), and the
    // differences the save will store, in the invoice's currency.
    RachunekFaktury::Sumy r;
    // A failure while computing the differences still shows the plain totals, with its message
    // where the differences would be.
    try {
        r = Korekty::roznice(m_db, m_korekta, m_szkicKorekty, metoda(), zaliczkaPo(false));
    } catch (const Error &e) {
        LabelSumy->setText(tekst);
        LabelRoznice->setText(e.message().toHtmlEscaped());
        return;
    }
    const bool zaliczki = m_korekta.typ == PowiazaniaFaktur::Typ::KOR_ZAL;
    // %9 is the caption and %10, filled by the second arg call, the unit; %7 is the heading
    // naglowekKwoty picks by the sign of the gross difference and %8 its absolute value, so
    // −123,00 shows as 123,00.
    LabelSumy->setText(QStringLiteral("%9 netto: %1 %10  VAT: %2 %10  brutto: %3 %10     Różnica netto: %4 %10  "
                                      "VAT: %5 %10  brutto: %6 %10     %7: %8 %10")
                           .arg(sumy.netto.tekstGrupowany(), sumy.vat.tekstGrupowany(), sumy.brutto.tekstGrupowany(),
                                r.netto.tekstGrupowany(), r.vat.tekstGrupowany(), r.brutto.tekstGrupowany(),
                                Korekty::naglowekKwoty(r.brutto),
                                (r.brutto < Kwota() ? -r.brutto : r.brutto).tekstGrupowany(),
                                zaliczki ? QStringLiteral("Zamówienie po korekcie") : QStringLiteral("Po korekcie"))
                           .arg(jednostka));
    // One table row per rate, then a total row from the same differences.
    QString html = QStringLiteral("<b>Różnice według stawek (po korekcie minus przed korektą):</b>"
                                  "<table cellspacing='0' cellpadding='3' border='1' style='border-collapse:collapse'>"
                                  "<tr><th>Stawka</th><th>Netto</th><th>VAT</th><th>Brutto</th></tr>");
    for (const RachunekFaktury::SumaStawki &s : r.stawki)
        html += QStringLiteral("<tr><td>%1</td><td align='right'>%2</td><td align='right'>%3</td>"
                               "<td align='right'>%4</td></tr>")
                    .arg(s.stawka.tekst().toHtmlEscaped(), s.netto.tekstGrupowany(), s.vat.tekstGrupowany(),
                         s.brutto.tekstGrupowany());
    html += QStringLiteral("<tr><td><b>Razem</b></td><td align='right'><b>%1</b></td><td align='right'><b>%2</b></td>"
                           "<td align='right'><b>%3</b></td></tr></table>")
                .arg(r.netto.tekstGrupowany(), r.vat.tekstGrupowany(), r.brutto.tekstGrupowany());
    // The sum to pay or return, with its words from Korekty::slownie in the foreign currency when
    // there is one.
    html += QStringLiteral("<p><b>%1: %2 %4</b> (słownie: %3)</p>")
                .arg(Korekty::naglowekKwoty(r.brutto), (r.brutto < Kwota() ? -r.brutto : r.brutto).tekstGrupowany(),
                     Korekty::slownie(r, obca ? kod : QString()).toHtmlEscaped(), jednostka.toHtmlEscaped());
    LabelRoznice->setText(html);
}

void TFaktura::ustawRodzajKosztu(bool sprzedaz)
{
    // The sale kind is added only when missing and removed only when present, so repeated calls
    // keep one copy at most.
    const int i = ComboBox3->findText(kSprzedaz);
    if (sprzedaz) {
        if (i < 0)
            ComboBox3->addItem(kSprzedaz);
    } else if (i >= 0) {
        ComboBox3->removeItem(i);
    }
}

void TFaktura::porzucZmiany()
{
    // Dropping the held changes leaves the saved invoice as it was.
    if (m_szkicZmian != 0)
        SzkiceFaktur::porzuc(m_db, m_szkicZmian);
    m_szkicZmian = 0;
}

void TFaktura::porzucNowa()
{
    if (m_szkicNowej != 0)
        SzkiceFaktur::porzuc(m_db, m_szkicNowej);
    m_szkicNowej = 0;
}

void TFaktura::zacznijNowa(const QString &rodzaj)
{
    // The lines of a new invoice are the editor's own draft: the unsaved one it holds, or
    // one another run left (offered once), or a new one.
    porzucZmiany();
    porzucKorekte();
    ComboBox5->setEnabled(true);
    tryb_pracy = Tryb::Nowa;
    ID_edytowanej_faktury = 0;
    // A draft still held is reused with its kind changed; otherwise a leftover draft of this kind
    // is offered once, and either taken over with its header or dropped; failing both a new draft
    // is made.
    if (m_szkicNowej != 0 && SzkiceFaktur::istnieje(m_db, m_szkicNowej)) {
        SzkiceFaktur::zmienRodzaj(m_db, m_szkicNowej, rodzaj);
    } else {
        m_szkicNowej = 0;
        if (const auto pozostawiony = SzkiceFaktur::pozostawiony(m_db, rodzaj)) {
            if (m_dialogs.question(QStringLiteral("Niezapisana faktura"), SzkiceFaktur::pytanie(*pozostawiony))) {
                SzkiceFaktur::przejmij(m_db, pozostawiony->klucz, rodzaj);
                m_szkicNowej = pozostawiony->klucz;
                // The leftover's header waits in m_naglowekPrzejety until the caller's
                // przywrocNaglowek applies it over its own defaults.
                m_naglowekPrzejety = SzkiceFaktur::naglowek(m_db, m_szkicNowej);
            } else {
                SzkiceFaktur::porzuc(m_db, pozostawiony->klucz);
            }
        }
        if (m_szkicNowej == 0)
            m_szkicNowej = SzkiceFaktur::zaloz(m_db, rodzaj);
    }
    // The grid and sums switch to the draft before the defaults below.
    ustawPozycje(m_szkicNowej);
    selectChoice(ComboBox2, QStringLiteral("Nie"));
    const QDate dzis = QDate::currentDate();
    DateTimePicker1->setDate(dzis);
    DateTimePicker2->setDate(dzis);
    DateTimePicker3->setDate(dzis);
    ustawWplyw(dzis);
    selectChoice(ComboBox1, QStringLiteral("gotówka"));
    // An empty Kurs shows złote and clears the rate fields.
    pokazWalute({});
}

void TFaktura::ustawWplyw(const QDate &dzien)
{
    // The receipt field's handler is kept out so the follow flag is set from this date alone.
    const QSignalBlocker b(DateTimePicker4);
    DateTimePicker4->setDate(dzien);
    m_wplywJakWystawienie = dzien == DateTimePicker1->date();
}

void TFaktura::pokazWplyw(bool zakup)
{
    LabelWplyw->setVisible(zakup);
    DateTimePicker4->setVisible(zakup);
}

void TFaktura::odswiezNumer()
{
    // Only a new sales invoice shows a number from the counter; other modes keep theirs.
    if (tryb_pracy == Tryb::Nowa && m_rodzaj == QLatin1String("FS"))
        Edit8->setText(Numeracja::nastepny(m_db).numer);
}

void TFaktura::nowaSprzedaz(const DaneFirmy &firma)
{
    // The number first: a counter that is no whole number stops the start here.
    const QString numer = Numeracja::nastepny(m_db).numer;
    // The blockers last to the end of the function, so the dates set by zacznijNowa and
    // przywrocNaglowek do not run the due-date rule.
    const QSignalBlocker b1(ComboBox1), b2(DateTimePicker2);
    wpiszSprzedajacego({firma.nazwa, firma.kod + QLatin1Char(' ') + firma.miasto, firma.ulica, firma.nip, QStringLiteral("PL"),
                        QStringLiteral("NIP")});
    // The bank field reads "account (bank name)".
    Edit4->setText(firma.numer_konta + QStringLiteral(" (") + firma.nazwa_banku + QLatin1Char(')'));
    Edit9->setText(firma.miasto);
    wpiszKupujacego({});
    Edit4->setVisible(true);
    LabelBank->setVisible(true);
    Button1->setEnabled(false);
    Button2->setEnabled(true);
    Edit8->setText(numer);
    // A sales number comes from the counter and cannot be typed.
    Edit8->setEnabled(false);
    Edit10->clear();
    setWindowTitle(QStringLiteral("Talvena - Nowa Faktura Sprzedaży (FS)"));
    PageControl1->setTabText(0, QStringLiteral("Nowa Faktura"));
    ustawRodzaj(QStringLiteral("FS"));
    zacznijNowa(QStringLiteral("FS"));
    // ustawModel comes after zacznijNowa, so the method is set while the draft's lines are in
    // place.
    ustawModel(QStringLiteral("netto"), firma.zwolnienie_podstawa, firma.zwolnienie_tekst);
    {
        FaktyFa3::Naglowek f;
        f.metoda_kasowa = firma.metoda_kasowa;
        pokazFaktyFa3(f);
    }
    ustawRodzajKosztu(true);
    pokazWplyw(false);
    selectChoice(ComboBox3, kSprzedaz);
    ComboBox3->setEnabled(false);
    selectChoice(ComboBox4, QStringLiteral("Tak"));
    // Restoring comes last, so a taken-over draft's header overrides the defaults set above.
    przywrocNaglowek();
    show();
    raise();
    activateWindow();
}

void TFaktura::nowyZakup(const DaneFirmy &firma)
{
    // The blockers cover the whole start, as in nowaSprzedaz.
    const QSignalBlocker b1(ComboBox1), b2(DateTimePicker2);
    wpiszKupujacego({firma.nazwa, firma.kod + QLatin1Char(' ') + firma.miasto, firma.ulica, firma.nip, QStringLiteral("PL"),
                     QStringLiteral("NIP")});
    // A purchase has no bank row.
    Edit4->setVisible(false);
    LabelBank->setVisible(false);
    wpiszSprzedajacego({});
    Edit4->clear();
    Edit8->clear();
    Edit8->setEnabled(true);
    Edit9->clear();
    Edit10->clear();
    Button2->setEnabled(false);
    Button1->setEnabled(true);
    setWindowTitle(QStringLiteral("Talvena - Nowa Faktura Zakupu (FZ)"));
    PageControl1->setTabText(0, QStringLiteral("Nowa Faktura"));
    ustawRodzaj(QStringLiteral("FZ"));
    zacznijNowa(QStringLiteral("FZ"));
    ustawModel(QStringLiteral("netto"), QString(), QString());
    pokazFaktyFa3({});
    selectChoice(ComboBox3, QStringLiteral("Zakup towarów handlowych"));
    ustawRodzajKosztu(false);
    pokazWplyw(true);
    ComboBox3->setEnabled(true);
    selectChoice(ComboBox4, QStringLiteral("Tak"));
    przywrocNaglowek();
    show();
    raise();
    activateWindow();
}

void TFaktura::otworz(const Query &n)
{
    // With these blocked the stored due date is not recomputed from the payment method.
    const QSignalBlocker b1(ComboBox1), b2(DateTimePicker2);
    const auto tekst = [&n](const char *pole) { return n.field(QLatin1String(pole)).asString(); };
    wpiszSprzedajacego({tekst("Sprz_Nazwa"), tekst("Sprz_Miasto"), tekst("Sprz_Ulica"), tekst("Sprz_NIP"),
                        tekst("Sprz_Kraj"), tekst("Sprz_Rodzaj_identyfikatora")});
    Edit4->setText(tekst("Sprz_Bank"));
    wpiszKupujacego({tekst("Kup_Nazwa"), tekst("Kup_Miasto"), tekst("Kup_Ulica"), tekst("Kup_NIP"),
                     tekst("Kup_Kraj"), tekst("Kup_Rodzaj_identyfikatora")});
    Edit8->setText(tekst("Numer_faktury"));
    Edit9->setText(tekst("Miejsce_wystawienia"));
    Edit10->setText(tekst("Numer_KSeF"));
    ustawRodzaj(tekst("Rodzaj_faktury").trimmed());
    DateTimePicker1->setDate(n.field(QStringLiteral("Data_wystawienia")).asDate());
    DateTimePicker2->setDate(n.field(QStringLiteral("Data_sprzedazy")).asDate());
    DateTimePicker3->setDate(n.field(QStringLiteral("Termin_zaplaty")).asDate());
    const QDate wplyw = n.field(QStringLiteral("Data_wplywu")).asDate();
    // With no stored receipt date the issue date is used, which also makes it follow the issue
    // date.
    ustawWplyw(wplyw.isValid() ? wplyw : DateTimePicker1->date());
    selectChoice(ComboBox1, tekst("Sposob_zaplaty"));
    selectChoice(ComboBox2, tekst("Zaplacono"));
    const bool sprzedaz = tekst("Rodzaj_faktury") == QLatin1String("FS");
    Button1->setEnabled(!sprzedaz);
    Button2->setEnabled(sprzedaz);
    Edit8->setEnabled(!sprzedaz);
    ComboBox3->setEnabled(!sprzedaz);
    ustawRodzajKosztu(sprzedaz);
    pokazWplyw(!sprzedaz);
    selectChoice(ComboBox3, tekst("Rodzaj_kosztu"));
    selectChoice(ComboBox4, tekst("W_ewidencji_VAT"));
    ustawModel(tekst("Metoda"), tekst("Zwolnienie_podstawa"), tekst("Zwolnienie_tekst"));
    pokazFaktyFa3(FaktyFa3::odczytaj(m_db, tekst("ID_Faktury").toLongLong()));
    pokazWalute(Waluty::odczytaj(m_db, tekst("ID_Faktury").toLongLong()));
    // Changes of the lines are held in a draft until "zapisz fakturę"; "anuluj fakturę"
    // drops it. An unsaved new invoice the editor holds waits for the next new one.
    porzucZmiany();
    // Any held correction is dropped too, before the editor switches to this invoice.
    porzucKorekte();
    ComboBox5->setEnabled(true);
    tryb_pracy = Tryb::Edycja;
    ID_edytowanej_faktury = tekst("ID_Faktury").toLongLong();
    // The editor works on a draft copy of the saved lines; only "zapisz fakturę" carries it back.
    m_szkicZmian = ZapisFaktury::zacznijZmiany(m_db, ID_edytowanej_faktury);
    ustawPozycje(m_szkicZmian);
    // A saved invoice is named by its number.
    setWindowTitle((sprzedaz ? QStringLiteral("Talvena - Faktura Sprzedaży (FS) nr ")
                             : QStringLiteral("Talvena - Faktura Zakupu (FZ) nr "))
                   + tekst("Numer_faktury"));
    PageControl1->setTabText(0, QStringLiteral("Faktura ") + tekst("Numer_faktury"));
    show();
    raise();
    activateWindow();
}

// The first match wins: "przelew 7 dni" gives +7, "przelew 10 dni" +10, "przelew 14 dni" +14, cash
// and PayU the sale date; any other text gives an invalid date, and ComboBox1Change then leaves
// the due date alone.
QDate TFaktura::terminZaplaty(const QString &sposob, const QDate &sprzedaz)
{
    if (sposob.contains(QLatin1String("7")))
        return sprzedaz.addDays(7);
    if (sposob.contains(QLatin1String("10")))
        return sprzedaz.addDays(10);
    if (sposob.contains(QLatin1String("14")))
        return sprzedaz.addDays(14);
    if (sposob == QStringLiteral("gotówka") || sposob == QLatin1String("przelew PayU"))
        return sprzedaz;
    return {};
}

RachunekFaktury::Metoda TFaktura::metoda() const
{
    return RachunekFaktury::metoda(ComboBox5->currentText());
}

void TFaktura::ustawModel(const QString &m, const QString &podstawa, const QString &tekst)
{
    // The text is normalised through metoda and nazwa, so the choice matches the list's spelling.
    selectChoice(ComboBox5, RachunekFaktury::nazwa(RachunekFaktury::metoda(m)));
    int i = 0;
    // A basis not found among kPodstawy selects the first kind.
    for (int k = 0; k < 3; ++k)
        if (podstawa == QLatin1String(kPodstawy[k].first))
            i = k;
    ComboBox6->setCurrentIndex(i);
    Edit11->setText(tekst);
}

void TFaktura::ComboBox5Change()
{
    // The lines' prices and values were computed by the method they were added under.
    if (m_rekordy->faktury().liczbaPozycji(kluczPozycji()) == 0)
        return;
    // With two choices, switching to the other restores the one in use; the message names that
    // restored method.
    const QString teraz = ComboBox5->currentText();
    selectChoice(ComboBox5, teraz == QLatin1String("brutto") ? QStringLiteral("netto") : QStringLiteral("brutto"));
    m_dialogs.information(QStringLiteral("Ceny netto albo brutto wybiera się, zanim na fakturę trafi pierwsza "
                                         "pozycja: pozycje tej faktury policzono od cen %1.")
                              .arg(ComboBox5->currentText()));
}

void TFaktura::ComboBox1Change()
{
    const QDate termin = terminZaplaty(ComboBox1->currentText(), DateTimePicker2->date());
    if (termin.isValid())
        DateTimePicker3->setDate(termin);
}

qint64 TFaktura::wybranaPozycja() const
{
    // No open query or a row out of range gives 0, which callers treat as no line.
    const int row = DBGrid1->currentRecord();
    if (!ADOQuery1.isActive() || row < 0 || row >= ADOQuery1.recordCount())
        return 0;
    return ADOQuery1.value(row, QStringLiteral("ID_Detalu")).toLongLong();
}

void TFaktura::PopupListyPozycjiPopup()
{
    const bool jest = wybranaPozycja() > 0;
    Poprawpozycjfaktury1->setEnabled(jest);
    Usupozycjfaktury1->setEnabled(jest);
}

void TFaktura::Poprawpozycjfaktury1Click()
{
    const qint64 id = wybranaPozycja();
    // Without a line or a line editor nothing happens.
    if (id <= 0 || !m_peers.Faktura_Edycja_Towaru)
        return;
    m_peers.Faktura_Edycja_Towaru->otworz(id);
}

void TFaktura::Usupozycjfaktury1Click()
{
    const qint64 id = wybranaPozycja();
    if (id <= 0)
        return;
    // The name is read before the deletion, for the question.
    const QString towar = Field::text(ADOQuery1.value(DBGrid1->currentRecord(), QStringLiteral("Towar")));
    if (!m_dialogs.question(QStringLiteral("Usuwanie pozycji z faktury."),
                            QStringLiteral("Uwaga!!!\rCzy na pewno chcesz usunąć pozycję: ") + towar))
        return;
    // The line is deleted by its key; the grid, sums and the new invoice's kept header are then
    // refreshed.
    m_rekordy->faktury().usunLinie(id);
    odswiezPozycje();
}

qint64 TFaktura::kluczPozycji() const
{
    // Each mode reads lines from its own draft; with no invoice in the editor the key is 0.
    if (tryb_pracy == Tryb::Edycja)
        return m_szkicZmian;
    if (tryb_pracy == Tryb::Korekta)
        return m_szkicKorekty;
    return tryb_pracy == Tryb::Nowa ? m_szkicNowej : 0;
}

void TFaktura::BitBtn3Click()
{
    // Exactly this editor's lines go; a saved invoice stays exactly as it was.
    if (tryb_pracy == Tryb::Nowa)
        porzucNowa();
    // A saved invoice's held changes go, leaving the stored invoice as it was.
    if (tryb_pracy == Tryb::Edycja)
        porzucZmiany();
    // A cancelled correction also leaves the editor without an invoice, and the method list usable
    // again.
    if (tryb_pracy == Tryb::Korekta) {
        porzucKorekte();
        ComboBox5->setEnabled(true);
        tryb_pracy = Tryb::Brak;
    }
    close();
}

void TFaktura::BitBtn2Click()
{
    // The header is collected from the fields, trimmed, and checked before any save path runs.
    ZapisFaktury::Naglowek n;
    n.numer = Edit8->text().trimmed();
    n.data_wystawienia = DateTimePicker1->date();
    n.data_sprzedazy = DateTimePicker2->date();
    n.termin_zaplaty = DateTimePicker3->date();
    n.sposob_zaplaty = ComboBox1->currentText().trimmed();
    n.miejsce_wystawienia = Edit9->text().trimmed();
    n.sprz_nazwa = Memo1->toPlainText();
    n.sprz_miasto = Edit1->text().trimmed();
    n.sprz_ulica = Edit2->text().trimmed();
    n.sprz_nip = Edit3->text().trimmed();
    n.sprz_bank = Edit4->text().trimmed();
    n.kup_nazwa = Memo2->toPlainText();
    n.kup_miasto = Edit5->text().trimmed();
    n.kup_ulica = Edit6->text().trimmed();
    n.kup_nip = Edit7->text().trimmed();
    n.sprz_kraj = m_sprzKraj;
    n.sprz_rodzaj = m_sprzRodzaj;
    n.kup_kraj = m_kupKraj;
    // The buyer marked on the FA(3) tab as having no identifier is a private person; unmarked,
    // a contractor of no identifier takes its kind from the number again.
    n.kup_rodzaj = NabywcaBezId->isChecked() ? QStringLiteral("BRAK")
                   : m_kupRodzaj == QLatin1String("BRAK") ? QString()
                                                           : m_kupRodzaj;
    // The kind comes from ustawRodzaj, not from a field.
    n.rodzaj_faktury = m_rodzaj;
    n.zaplacono = ComboBox2->currentText().trimmed();
    n.rodzaj_kosztu = ComboBox3->currentText().trimmed();
    n.w_ewidencji_vat = ComboBox4->currentText().trimmed();
    n.numer_ksef = Edit10->text().trimmed();
    n.metoda = metoda();
    // qBound keeps the index within kPodstawy even with no selection, so -1 maps to the first
    // kind.
    n.zwolnienie_podstawa = QLatin1String(kPodstawy[qBound(0, ComboBox6->currentIndex(), 2)].first);
    n.zwolnienie_tekst = Edit11->text().trimmed();
    n.fakty = faktyFa3();
    n.waluta = waluta();
    // Only purchases store a receipt date.
    if (n.rodzaj_faktury != QLatin1String("FS"))
        n.data_wplywu = DateTimePicker4->date();
    // Nothing is saved while the header has errors; the user sees them all at once.
    const QString bledy = ZapisFaktury::bledy(n);
    if (!bledy.isEmpty()) {
        m_dialogs.information(ZapisFaktury::komunikatBledow(bledy));
        return;
    }
    // A sale needing MPP stops here once so the user sees the ticked box before saving again.
    if (brakMpp())
        return;
    // Sales invoices carry the signing employee when one is linked.
    if (n.rodzaj_faktury == QLatin1String("FS") && m_peers.pracownik)
        n.wystawil = m_peers.pracownik();
    // The key is taken before a new invoice's save changes ID_edytowanej_faktury; 0 means the
    // invoice is new.
    const qint64 id = ID_edytowanej_faktury;
    // A value the database refuses is named by the caption of its field.
    static const QHash<QString, QString> podpisy{
        {QStringLiteral("Numer_faktury"), QStringLiteral("Numer faktury")},
        {QStringLiteral("Miejsce_wystawienia"), QStringLiteral("Miejsce wystawienia")},
        {QStringLiteral("Sprz_Miasto"), QStringLiteral("Sprzedający: kod i miasto")},
        {QStringLiteral("Sprz_Ulica"), QStringLiteral("Sprzedający: ulica")},
        {QStringLiteral("Sprz_NIP"), QStringLiteral("Sprzedający: NIP")},
        {QStringLiteral("Sprz_Bank"), QStringLiteral("Bank")},
        {QStringLiteral("Kup_Miasto"), QStringLiteral("Kupujący: kod i miasto")},
        {QStringLiteral("Kup_Ulica"), QStringLiteral("Kupujący: ulica")},
        {QStringLiteral("Kup_NIP"), QStringLiteral("Kupujący: NIP")}};
    // A correction goes through its own save and leaves from there.
    if (tryb_pracy == Tryb::Korekta) {
        Guard::withCaptions(podpisy, [&] { zapiszKorekte(n); });
        return;
    }
    QString komunikat;
    if (tryb_pracy != Tryb::Nowa) {
        // The held lines, the figures, the words and stock move together.
        Guard::withCaptions(podpisy, [&] { ZapisFaktury::popraw(m_db, n, id, m_szkicZmian); });
        // The draft became the invoice's lines, so it must not be dropped later.
        m_szkicZmian = 0;
    } else {
        ZapisFaktury::Nowa nowa;
        Guard::withCaptions(podpisy, [&] { nowa = ZapisFaktury::dodaj(m_db, n, m_szkicNowej); });
        // Saved: the draft became the invoice; from now on the editor shows it.
        m_szkicNowej = 0;
        // The editor now shows the saved invoice itself, in edit mode.
        tryb_pracy = Tryb::Edycja;
        ID_edytowanej_faktury = nowa.id;
        ustawPozycje(ID_edytowanej_faktury);
        Edit8->setText(nowa.numer);
        komunikat = ZapisFaktury::komunikatNumeru(n.numer, nowa);
        if (n.rodzaj_faktury == QLatin1String("FS") && m_peers.zmiany)
            emit m_peers.zmiany->firmaZmieniona();
    }
    if (m_peers.zmiany)
        emit m_peers.zmiany->fakturyZmienione(id > 0 ? id : ID_edytowanej_faktury);
    // The window closes before the number message, so the message stands alone.
    close();
    if (!komunikat.isEmpty())
        m_dialogs.information(komunikat);
}

// The label of a side's identifier: its kind, and its country when not Poland ("VAT UE
// (DE):", "NIP zagr. (US):"); a private person has none.
QString TFaktura::etykietaNip(const Strona &strona)
{
    // Stored kind and country win; only blanks are filled from recognising the number.
    const Identyfikator::Rozpoznanie r = Identyfikator::rozpoznaj(strona.nip);
    const Identyfikator::Rodzaj rodzaj = strona.rodzaj.isEmpty() ? r.rodzaj : Identyfikator::zKodu(strona.rodzaj);
    const QString kraj = strona.kraj.isEmpty() ? r.kraj : strona.kraj;
    // A side with no identifier shows "bez NIP:" in Poland and "bez NIP (XX):" with its country
    // elsewhere.
    if (rodzaj == Identyfikator::Rodzaj::Brak)
        return kraj == QLatin1String("PL") ? QStringLiteral("bez NIP:") : QStringLiteral("bez NIP (%1):").arg(kraj);
    const QString etykieta = Identyfikator::etykieta(rodzaj);
    return kraj == QLatin1String("PL") ? etykieta + QLatin1Char(':') : QStringLiteral("%1 (%2):").arg(etykieta, kraj);
}

void TFaktura::wpiszSprzedajacego(const Strona &strona)
{
    // The side's kind and country are kept aside for the save, since no field shows them.
    Memo1->setPlainText(strona.nazwa);
    Edit1->setText(strona.kod_miasto);
    Edit2->setText(strona.ulica);
    Edit3->setText(strona.nip);
    m_sprzKraj = strona.kraj;
    m_sprzRodzaj = strona.rodzaj;
    LabelNipSprz->setText(etykietaNip(strona));
}

void TFaktura::wpiszKupujacego(const Strona &strona)
{
    // Kind and country are kept for BitBtn2Click, which may override the kind from the FA(3) tab.
    Memo2->setPlainText(strona.nazwa);
    Edit5->setText(strona.kod_miasto);
    Edit6->setText(strona.ulica);
    Edit7->setText(strona.nip);
    m_kupKraj = strona.kraj;
    m_kupRodzaj = strona.rodzaj;
    LabelNipKup->setText(etykietaNip(strona));
    // A contractor without an identifier is a private person on the FA(3) tab too.
    if (!strona.nazwa.isEmpty() || !strona.rodzaj.isEmpty())
        NabywcaBezId->setChecked(strona.rodzaj == QLatin1String("BRAK"));
}

void TFaktura::wpiszMiejsceWystawienia(const QString &miejsce) { Edit9->setText(miejsce); }

void TFaktura::odswiezPozycje()
{
    // Closing and reopening rereads the same query, picking up the line editor's or picker's
    // changes.
    ADOQuery1.close();
    ADOQuery1.open();
    DBGrid1->refresh();
    pokazSumy();
    // A new invoice's header is kept with its draft after each change of the lines.
    zachowajNaglowek();
}

QList<std::pair<QString, QWidget *>> TFaktura::polaNaglowka() const
{
    // A sales invoice's number is the one it would get now, never the one kept.
    QList<std::pair<QString, QWidget *>> pola;
    // The sales number is left out so a restored draft shows the counter's current number.
    if (typFaktury() != QLatin1String("FS"))
        pola.append({QStringLiteral("numer"), Edit8});
    pola.append({{QStringLiteral("ksef"), Edit10},
                 {QStringLiteral("sprzedawca"), Memo1},
                 {QStringLiteral("sprzedawca_miasto"), Edit1},
                 {QStringLiteral("sprzedawca_ulica"), Edit2},
                 {QStringLiteral("sprzedawca_nip"), Edit3},
                 {QStringLiteral("bank"), Edit4},
                 {QStringLiteral("nabywca"), Memo2},
                 {QStringLiteral("nabywca_miasto"), Edit5},
                 {QStringLiteral("nabywca_ulica"), Edit6},
                 {QStringLiteral("nabywca_nip"), Edit7},
                 {QStringLiteral("miejsce"), Edit9},
                 {QStringLiteral("wystawiona"), DateTimePicker1},
                 {QStringLiteral("sprzedaz"), DateTimePicker2},
                 {QStringLiteral("termin"), DateTimePicker3},
                 {QStringLiteral("wplyw"), DateTimePicker4},
                 {QStringLiteral("sposob_zaplaty"), ComboBox1},
                 {QStringLiteral("zaplacono"), ComboBox2},
                 {QStringLiteral("rodzaj_kosztu"), ComboBox3},
                 {QStringLiteral("ewidencja_vat"), ComboBox4},
                 {QStringLiteral("metoda"), ComboBox5},
                 {QStringLiteral("zwolnienie"), ComboBox6},
                 {QStringLiteral("zwolnienie_tekst"), Edit11},
                 {QStringLiteral("waluta"), ComboWaluta},
                 {QStringLiteral("kurs"), EditKurs},
                 {QStringLiteral("tabela_kursu"), EditTabelaKursu},
                 {QStringLiteral("data_kursu"), DataKursu}});
    return pola;
}

void TFaktura::zachowajNaglowek()
{
    // Only a new invoice's draft keeps a header.
    if (tryb_pracy != Tryb::Nowa || m_szkicNowej == 0)
        return;
    QVariantMap n;
    for (const auto &[nazwa, pole] : polaNaglowka()) {
        if (auto *e = qobject_cast<QLineEdit *>(pole))
            n.insert(nazwa, e->text());
        else if (auto *m = qobject_cast<QPlainTextEdit *>(pole))
            n.insert(nazwa, m->toPlainText());
        else if (auto *c = qobject_cast<QComboBox *>(pole))
            n.insert(nazwa, c->currentText());
        else if (auto *d = qobject_cast<QDateEdit *>(pole))
            n.insert(nazwa, d->date().toString(Qt::ISODate));
    }
    // The follow flag is kept too, since it cannot be told from the dates alone.
    n.insert(QStringLiteral("wplyw_jak_wystawienie"), m_wplywJakWystawienie);
    SzkiceFaktur::wpiszFakty(n, faktyFa3());
    SzkiceFaktur::zapiszNaglowek(m_db, m_szkicNowej, n);
}

void TFaktura::przywrocNaglowek()
{
    // std::exchange empties the held header, so it is applied once only.
    const QVariantMap n = std::exchange(m_naglowekPrzejety, {});
    if (n.isEmpty())
        return;
    // As kept: no field's handler runs (the due date, the method's check of the lines).
    for (const auto &[nazwa, pole] : polaNaglowka()) {
        if (!n.contains(nazwa))
            continue;
        // Each field's signals are blocked while it is filled.
        const QSignalBlocker b(pole);
        const QString t = n.value(nazwa).toString();
        if (auto *e = qobject_cast<QLineEdit *>(pole))
            e->setText(t);
        else if (auto *m = qobject_cast<QPlainTextEdit *>(pole))
            m->setPlainText(t);
        else if (auto *c = qobject_cast<QComboBox *>(pole); c && c->isEditable())
            c->setEditText(t);
        else if (c)
            selectChoice(c, t);
        else if (auto *d = qobject_cast<QDateEdit *>(pole); d && QDate::fromString(t, Qt::ISODate).isValid())
            d->setDate(QDate::fromString(t, Qt::ISODate));
    }
    // A header without the flag lets the receipt date follow the issue date.
    m_wplywJakWystawienie = n.value(QStringLiteral("wplyw_jak_wystawienie"), true).toBool();
    // The FA(3) tab after the fields it depends on (paid, the sale date).
    if (const std::optional<FaktyFa3::Naglowek> f = SzkiceFaktur::fakty(n))
        pokazFaktyFa3(*f);
    // The rate's fields as the currency wants them, and the sums.
    walutaZmieniona();
}

void TFaktura::dodajTowar()
{
    // The picker adds the lines; odswiezPozycje is how they show here.
    if (m_peers.wybierzTowar)
        m_peers.wybierzTowar();
}

QString TFaktura::typFaktury() const { return m_rodzaj; }

void TFaktura::ustawRodzaj(const QString &rodzaj)
{
    m_rodzaj = rodzaj;
    LabelTyp->setText(rodzaj);
}

void TFaktura::FormShow()
{
    // Before the first ustawPozycje the query has no text and nothing opens.
    if (!ADOQuery1.sql().isEmpty()) {
        ADOQuery1.open();
        DBGrid1->refresh();
    }
}

void TFaktura::FormHide()
{
    // Hiding releases the lines; FormShow reads them again.
    ADOQuery1.close();
    DBGrid1->refresh();
    if (TFaktura_Edycja_Towaru *edycja = m_peers.Faktura_Edycja_Towaru.jesliJest(); edycja && edycja->isVisible())
        edycja->close();
    // Without an invoice on the screen the picker would write lines nobody sees.
    if (QWidget *wybor = m_peers.WyborTowaru.jesliJest(); wybor && wybor->isVisible())
        wybor->close();
}

void TFaktura::closeEvent(QCloseEvent *event)
{
    // Closing only hides the window; a new invoice's lines stay in the editor's draft.
    ModuleWindow::closeEvent(event);
}

void TFaktura::Button1Click()
{
    // The chooser fills the side it is told, through wpiszSprzedajacego or wpiszKupujacego.
    if (m_peers.wybierzKontrahenta)
        m_peers.wybierzKontrahenta(KtoraStrona::Sprzedajacy);
}

void TFaktura::Button2Click()
{
    if (m_peers.wybierzKontrahenta)
        m_peers.wybierzKontrahenta(KtoraStrona::Kupujacy);
}

Waluty::Kurs TFaktura::waluta() const
{
    Waluty::Kurs k;
    // The code is upper-cased; an empty one means złote.
    const QString kod = ComboWaluta->currentText().trimmed().toUpper();
    k.waluta = kod.isEmpty() ? Waluty::kPln : kod;
    if (!k.obca())
        return k;
    // A rate that is no number is refused here with its reason; none may wait (a purchase).
    if (!EditKurs->text().trimmed().isEmpty())
        k.kurs = Waluty::kursZTekstu(EditKurs->text());
    // The table and date are stored with a foreign currency even when no rate is typed yet.
    k.tabela = EditTabelaKursu->text().trimmed();
    k.data = DataKursu->date();
    return k;
}

void TFaktura::pokazWalute(const Waluty::Kurs &k)
{
    {
        const QSignalBlocker b(ComboWaluta);
        // With its signal blocked the code is written once, and walutaZmieniona below runs once.
        ComboWaluta->setEditText(k.obca() ? k.waluta : Waluty::kPln);
    }
    EditKurs->setText(k.jestKurs() ? Waluty::kursTekst(k.kurs) : QString());
    EditTabelaKursu->setText(k.tabela);
    // Without a stored date the table date defaults to the day before the sale date.
    if (k.data.isValid())
        DataKursu->setDate(k.data);
    else
        DataKursu->setDate(DateTimePicker2->date().addDays(-1));
    // Enables the rate fields and redraws the sums for the new currency.
    walutaZmieniona();
}

void TFaktura::walutaZmieniona()
{
    const QString kod = ComboWaluta->currentText().trimmed();
    const bool obca = !kod.isEmpty() && kod != Waluty::kPln;
    // The rate fields are usable only for a foreign currency.
    for (QWidget *w : std::initializer_list<QWidget *>{EditKurs, EditTabelaKursu, DataKursu, PobierzKurs})
        w->setEnabled(obca);
    pokazSumy();
}

void TFaktura::PobierzKursClick()
{
    // waluta() may refuse a bad typed rate before any file is asked for; złote need no rate.
    const Waluty::Kurs k = waluta();
    if (!k.obca())
        return;
    const QString plik = m_dialogs.openFile(QStringLiteral("Plik kursów średnich NBP (tabela A)"),
                                            QStringLiteral("Pliki CSV|*.csv|Wszystkie pliki|*.*"));
    if (plik.isEmpty())
        return;
    // The day whose rate applies is derived from the sale and issue dates by
    // Waluty::dzienObowiazku.
    const QDate dzien = Waluty::dzienObowiazku(DateTimePicker2->date(), DateTimePicker1->date());
    const Waluty::Kurs z = Waluty::kursNaDzien(Waluty::wczytajArchiwum(plik), k.waluta, dzien);
    // pokazWalute fills the rate, table and date and redraws the sums; the message then names the
    // table used.
    pokazWalute(z);
    m_dialogs.information(QStringLiteral("Kurs średni %1 z tabeli %2 z dnia %3: %4 zł (ostatni dzień notowań przed "
                                         "dniem %5).")
                              .arg(z.waluta, z.tabela, Formats::date(z.data), Waluty::kursTekst(z.kurs),
                                   Formats::date(dzien)));
}
