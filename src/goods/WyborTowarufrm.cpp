// The goods picker (see WyborTowarufrm.h).
#include "WyborTowarufrm.h"

#include "FaktyFa3.h"

#include "Towar_Edycjafrm.h"
#include "RachunekFaktury.h"
#include "Database.h"
#include "Errors.h"
#include "Formats.h"
#include "DataGrid.h"
#include "Dialogs.h"
#include "FormFields.h"
#include "Guard.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The quantity and price fields by their captions, as refusals name them.
const QString kIlosc = QStringLiteral("Wybierz ilość");

// The picker's columns: name, unit, net price and stock. Unlike the goods list there is no
// identifier column, and the net price uses the grouped format "#,###,##0.00".
QVector<ColumnSpec> kolumny()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QStringLiteral("Nazwa"), QStringLiteral("Nazwa Towaru lub Usługi"), 465,
         Qt::AlignLeft | Qt::AlignVCenter, {}, 50, true},
        {QStringLiteral("Jednostka"), QStringLiteral("Jednostka"), 80, Qt::AlignCenter, {}, 0, true},
        {QStringLiteral("Netto"), QStringLiteral("Netto"), 110, right, QStringLiteral("#,###,##0.00"), 0, true},
        {QStringLiteral("Stan"), QStringLiteral("Magazyn"), 110, right, QStringLiteral("######0.000"), 0, true},
    };
}

// A right-aligned value label, at least 110 wide, named so it can be found by its object name.
QLabel *wartosc(const QString &nazwa, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(nazwa);
    l->setMinimumWidth(110);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

TWyborTowaru::TWyborTowaru(Database &db, Dialogs &dialogs, QWidget *parent)
    : ModuleWindow(QStringLiteral("Talvena - Wybór Towaru"), parent), ADOQuery1(&db), m_rekordy(Rekordy::otworz(db)),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("WyborTowaru"));
    // A picker: Escape puts it away without inserting.
    closeOnEscape();
    QWidget *tab = addTabPage(QStringLiteral("Baza Towarów i Usług"));
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    // Search.
    auto *szukanie = new QGridLayout;
    szukanie->setHorizontalSpacing(8);
    Edit1 = new QLineEdit(tab);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(200);
    Button1 = pushButton(QStringLiteral("Button1"), QStringLiteral("szukaj"), tab);
    auto *sposob = new QLabel(QStringLiteral("Sposób wyszukiwania: po dowolnym fragmencie nazwy "
                                             "Towaru, lub Usługi"),
                              tab);
    // A grey hint under the search field: the picker searches only by a fragment of the name.
    sposob->setStyleSheet(QStringLiteral("color: #5a6472;"));
    szukanie->addWidget(new QLabel(QStringLiteral("Szukaj:"), tab), 0, 0);
    szukanie->addWidget(Edit1, 0, 1);
    szukanie->addWidget(Button1, 0, 2);
    szukanie->addWidget(sposob, 1, 1, 1, 2);
    szukanie->setColumnStretch(1, 1);
    layout->addLayout(szukanie);

    auto *naglowek = new QHBoxLayout;
    naglowek->addWidget(new QLabel(QStringLiteral("Baza Towarów i Usług:"), tab));
    naglowek->addStretch(1);
    Button3 = pushButton(QStringLiteral("Button3"), QStringLiteral("dodaj nowy towar"), tab);
    naglowek->addWidget(Button3);
    layout->addLayout(naglowek);

    DBGrid1 = new DataGrid(tab);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(kolumny());
    DBGrid1->setDataSet(&ADOQuery1);
    layout->addWidget(DBGrid1, 1);

    Label6 = new QLabel(QStringLiteral("Informacja o stanie magazynowym towaru"), tab);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0); font-weight: bold;"));
    layout->addWidget(Label6);

    // Quantity on the left, the sale price on the right.
    auto *dol = new QHBoxLayout;
    auto *ilosc = new QGroupBox(QStringLiteral("Wybierz ilość:"), tab);
    auto *ig = new QVBoxLayout(ilosc);
    Edit3 = amountField(QStringLiteral("Edit3"), ilosc);
    // The quantity starts at "0" until a row is shown; after that, WyswietlTowar or pokaz set it.
    Edit3->setText(QStringLiteral("0"));
    Edit3->setMaximumWidth(120);
    CheckBox1 = new QCheckBox(QStringLiteral("wstaw wszystko z magazynu"), ilosc);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    ig->addWidget(Edit3);
    ig->addWidget(CheckBox1);
    ig->addStretch(1);
    dol->addWidget(ilosc);

    auto *cena = new QGroupBox(QStringLiteral("Obliczanie ceny jednostkowej sprzedaży:"), tab);
    cena->setObjectName(QStringLiteral("GroupBoxCena"));
    GroupBoxCena = cena;
    auto *cg = new QGridLayout(cena);
    cg->setHorizontalSpacing(8);
    LabelNetto = wartosc(QStringLiteral("LabelNetto"), cena);
    LabelStawka = wartosc(QStringLiteral("LabelStawka"), cena);
    Edit2 = amountField(QStringLiteral("Edit2"), cena, true);
    Label11 = wartosc(QStringLiteral("Label11"), cena);
    // The gross label's starting text, until Edit2Change first writes an amount with "zł".
    Label11->setText(QStringLiteral("0,0"));
    QFont pogrubiona = Label11->font();
    pogrubiona.setBold(true);
    Label11->setFont(pogrubiona);
    PodpisNetto = fieldLabel(QStringLiteral("Cena netto w bazie towarów:"), cena);
    PodpisCeny = fieldLabel(QStringLiteral("Cena sprzedaży netto:"), cena);
    PodpisBrutto = fieldLabel(QStringLiteral("Cena sprzedaży brutto:"), cena);
    PodpisNetto->setObjectName(QStringLiteral("PodpisNetto"));
    PodpisCeny->setObjectName(QStringLiteral("PodpisCeny"));
    PodpisBrutto->setObjectName(QStringLiteral("PodpisBrutto"));
    cg->addWidget(PodpisNetto, 0, 0);
    cg->addWidget(LabelNetto, 0, 1);
    cg->addWidget(fieldLabel(QStringLiteral("Stawka VAT:"), cena), 1, 0);
    cg->addWidget(LabelStawka, 1, 1);
    cg->addWidget(PodpisCeny, 0, 2);
    cg->addWidget(Edit2, 0, 3);
    cg->addWidget(PodpisBrutto, 1, 2);
    cg->addWidget(Label11, 1, 3);
    cg->setColumnStretch(1, 1);
    cg->setColumnStretch(3, 1);
    dol->addWidget(cena, 1);
    layout->addLayout(dol);

    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    Button2 = pushButton(QStringLiteral("Button2"), QStringLiteral("wstaw do faktury"), tab);
    przyciski->addWidget(Button2);
    layout->addLayout(przyciski);

    PopupMenu1 = new QMenu(this);
    QAction *pokaz = PopupMenu1->addAction(QStringLiteral("&pokaż towar w Magazynie"));
    PopupMenu1->addSeparator();
    QAction *utworz = PopupMenu1->addAction(QStringLiteral("&utwórz towar na Magazynie"));
    PopupMenu1->addSeparator();
    QAction *dodaj = PopupMenu1->addAction(QStringLiteral("&dodaj nowy towar"));
    QAction *edytuj = PopupMenu1->addAction(QStringLiteral("&edytuj towar"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pos));
    });
    connect(pokaz, &QAction::triggered, this, guarded([this] { pokazwMagazynie1Click(); }));
    connect(utworz, &QAction::triggered, this, guarded([this] { utworzwMagazynie1Click(); }));
    connect(dodaj, &QAction::triggered, this, guarded([this] { dodajnowytowar1Click(); }));
    connect(edytuj, &QAction::triggered, this, guarded([this] { edytujtowar1Click(); }));

    connect(Edit1, &QLineEdit::returnPressed, this, guarded([this] { Button1Click(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guarded([this] { dodajnowytowar1Click(); }));
    connect(Edit2, &QLineEdit::textChanged, this, guarded([this] { Edit2Change(); }));
    connect(Edit2, &QLineEdit::returnPressed, this, guarded([this] { Edit2Exit(); }));
    // The filter lets eventFilter catch Edit2 losing focus and normalise the price, the same as
    // pressing Enter does.
    Edit2->installEventFilter(this);
    // The row display follows the current row, however it became current: a click, the
    // keyboard, a new search result.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded([this] { WyswietlTowar(); }));
    // A click on the row already current shows it again as it stands now.
    connect(DBGrid1, &DataGrid::cellClicked, this, guarded([this] { WyswietlTowar(); }));

    // The picker has a fixed size and cannot be resized.
    setFixedSize(820, 620);
}

void TWyborTowaru::polacz(const Faktura &faktura, Sasiad<TTowar_Edycja> towar_edycja, Sasiad<TMagazyn> magazyn)
{
    // The invoice hooks are kept for later calls. naZakup tests typ before calling it,
    // wstawDoFaktury tests kluczPozycji and metoda, and the price labels follow typ.
    m_faktura = faktura;
    m_towar_edycja = std::move(towar_edycja);
    m_magazyn = std::move(magazyn);
}

void TWyborTowaru::pokaz(const Dziesietna &ilosc)
{
    // The window is shown before WyswietlTowar runs, and the quantity is written after it.
    // WyswietlTowar sets Edit3 to "1" or to the stock, and the quantity passed in must override
    // that default.
    show();
    raise();
    activateWindow();
    // The current row as it stands now, not as it stood when the picker last showed it.
    WyswietlTowar();
    Edit3->setText(ilosc.tekst());
    // The search is typed first.
    Edit1->setFocus();
    Edit1->selectAll();
}

void TWyborTowaru::szukaj(const QString &tekst)
{
    Edit1->setText(tekst);
    // Unlike the goods list, this searches at once, whether or not the window is shown.
    Button1Click();
}

void TWyborTowaru::wstawWszystkoZMagazynu(bool tak) { CheckBox1->setChecked(tak); }

// A closed query counts as 0 rows, for example before the first search.
int TWyborTowaru::liczbaTowarow() const { return ADOQuery1.isActive() ? ADOQuery1.recordCount() : 0; }

void TWyborTowaru::wybierzTowar(int wiersz) { DBGrid1->setCurrentRecord(wiersz); }

ListaTowarow::Towar TWyborTowaru::wybranyTowar() const
{
    // The list is a picture of the search's moment; the row's item is read as it stands now
    // (an invoice saved meanwhile may have changed its price or its stock).
    const ListaTowarow::Towar wiersz = ListaTowarow::wiersz(ADOQuery1, DBGrid1->currentRecord());
    // A real row is read again by its key, so the price, rate and stock are current. With no row
    // (id 0 or below), the empty row read from the grid is returned as it is.
    return wiersz.id > 0 ? m_rekordy->towary().wedlugKlucza(wiersz.id) : wiersz;
}

QString TWyborTowaru::ilosc() const { return Edit3->text(); }

void TWyborTowaru::Button1Click()
{
    // The text as typed, blanks included; an empty field lists every item.
    const QString tekst = Edit1->text();
    ADOQuery1.close();
    DBGrid1->refresh();
    m_rekordy->towary().lista(ADOQuery1, {tekst, 0}, QStringLiteral("Nazwa"), false);
    DBGrid1->refresh();
    // With nothing found, the row display is refreshed here so the previous item's price, rate and
    // gross do not stay on screen.
    if (ADOQuery1.isEmpty())
        WyswietlTowar();
}

bool TWyborTowaru::naZakup() const
{
    // The wording is a purchase's only when a typ hook is set and it returns "FZ"; with no hook
    // the wording is a sale's.
    return m_faktura.typ && m_faktura.typ() == QLatin1String("FZ");
}

QString TWyborTowaru::poleCeny() const
{
    return naZakup() ? QStringLiteral("Cena zakupu netto") : QStringLiteral("Cena sprzedaży netto");
}

void TWyborTowaru::opiszPola()
{
    // The catalogue's price is named as such; the price typed is the line's, a sale's or a
    // purchase's by the invoice's kind.
    const bool zakup = naZakup();
    GroupBoxCena->setTitle(zakup ? QStringLiteral("Obliczanie ceny jednostkowej zakupu:")
                                 : QStringLiteral("Obliczanie ceny jednostkowej sprzedaży:"));
    PodpisCeny->setText(poleCeny() + QLatin1Char(':'));
    PodpisBrutto->setText(zakup ? QStringLiteral("Cena zakupu brutto:") : QStringLiteral("Cena sprzedaży brutto:"));
}

void TWyborTowaru::WyswietlTowar()
{
    // The captions are set first, on every showing, so they follow the invoice kind even when no
    // row is current.
    opiszPola();
    const ListaTowarow::Towar towar = wybranyTowar();
    if (towar.id <= 0) {
        // No row: nothing is named, so nothing of an item is shown.
        LabelNetto->clear();
        LabelStawka->clear();
        Edit2Change();
        return;
    }
    // A null net price leaves both the catalogue price label and the price field empty, instead of
    // showing 0.
    LabelNetto->setText(towar.netto.isNull() ? QString() : Formats::groupedAmount(towar.netto.toDouble()));
    LabelStawka->setText(towar.stawka_vat);
    Edit2->setText(towar.netto.isNull() ? QString() : Formats::amount(towar.netto.toDouble()));
    QString stan = QStringLiteral("1");
    // Only goods of the kind "Towar" have stock. Any other kind, such as "Usługa", is named in
    // Label6, keeps the quantity "1" and leaves stan_towaru unchanged.
    if (towar.rodzaj != QLatin1String("Towar")) {
        Label6->setText(QStringLiteral("To jest ") + towar.rodzaj);
    } else {
        stan = Field::text(towar.stan);
        // An empty stock field counts as "0", which shows the no-stock warning and gives a
        // quantity of "0" when "wstaw wszystko" is ticked.
        if (stan.isEmpty())
            stan = QStringLiteral("0");
        if (stan == QLatin1String("0"))
            Label6->setText(QStringLiteral("Brak towaru na magazynie!"));
        else
            Label6->setText(QStringLiteral("Stan magazynowy: ") + stan + QLatin1Char(' ') + towar.jednostka);
        stan_towaru = stan;
    }
    // With "wstaw wszystko z magazynu" ticked, the quantity is the stock text, for example "12.5"
    // for a Towar holding 12.5. Otherwise it is "1".
    Edit3->setText(CheckBox1->isChecked() ? stan : QStringLiteral("1"));
    // The gross of this row's rate, even when its price is the text the field already held.
    Edit2Change();
}

void TWyborTowaru::Edit2Change()
{
    const QString cena = Edit2->text();
    const QString stawka = wybranyTowar().stawka_vat;
    const RachunekFaktury::Stawka kod = RachunekFaktury::Stawka::zTekstu(stawka);
    // An empty price, an unknown rate or text that is not a number shows "0,00 zł" instead of
    // computing.
    if (cena.isEmpty() || !kod.poprawna() || !Formats::isNumber(cena)) {
        Label11->setText(QStringLiteral("0,00 zł"));
        return;
    }
    try {
        const RachunekFaktury::WartosciLinii w = RachunekFaktury::linia(
            Dziesietna::zCalkowitej(1), Dziesietna::zTekstu(cena), kod.procentPodatku());
        Label11->setText(w.brutto.tekst() + QStringLiteral(" zł"));
    } catch (const ConversionError &) {
        Label11->setText(QStringLiteral("0,00 zł"));
    }
}

void TWyborTowaru::Edit2Exit()
{
    // Rewrites the price with two decimals. A price the conversion refuses throws ConversionError,
    // with poleCeny naming the field; an empty field is left untouched.
    if (!Edit2->text().isEmpty())
        Edit2->setText(RachunekFaktury::cena(Edit2->text(), poleCeny()).tekst(2));
}

bool TWyborTowaru::eventFilter(QObject *watched, QEvent *event)
{
    // Only Edit2's focus-out is handled here. The event is always passed on, so the field still
    // loses focus normally.
    if (watched == Edit2 && event->type() == QEvent::FocusOut)
        Guard::run([this] { Edit2Exit(); });
    return ModuleWindow::eventFilter(watched, event);
}

double TWyborTowaru::stanMagazynowy(qint64 id) const
{
    // The stock is read from the records at the moment of the call, not from the list's Stan
    // column.
    return m_rekordy->towary().stan(id);
}

// Validates everything first and adds one invoice line. It returns false on each refusal and true
// once the line is stored. With odswiezFakture true, the invoice is also asked to reload its
// lines.
bool TWyborTowaru::wstawDoFaktury(bool odswiezFakture)
{
    const ListaTowarow::Towar towar = wybranyTowar();
    // Lines go only into an invoice being written: its draft's key.
    if (towar.id <= 0 || !m_faktura.kluczPozycji || m_faktura.kluczPozycji() == 0)
        return false;
    // Every value is checked before anything is written; a refusal names its field.
    Dziesietna ilosc;
    Dziesietna cena;
    try {
        // Quantity and price are converted in turn; the first to fail stops the rest, and its
        // message is shown.
        ilosc = RachunekFaktury::ilosc(Edit3->text(), kIlosc);
        cena = RachunekFaktury::cena(Edit2->text(), poleCeny());
    } catch (const ConversionError &e) {
        m_dialogs.information(e.message());
        return false;
    }
    // The name is counted in QString units and compared with the longest name an invoice line can
    // hold.
    if (towar.nazwa.size() > kNajdluzszaNazwa) {
        m_dialogs.information(QStringLiteral("Nazwa towaru ma %1 znaków, a pozycja faktury mieści "
                                             "najwyżej %2:\r%3\rSkróć nazwę towaru w bazie towarów, "
                                             "aby wstawić go na fakturę.")
                                  .arg(towar.nazwa.size())
                                  .arg(kNajdluzszaNazwa)
                                  .arg(towar.nazwa));
        return false;
    }
    const RachunekFaktury::Stawka stawka = RachunekFaktury::Stawka::zTekstu(towar.stawka_vat);
    // The rate must be one RachunekFaktury knows, or the line would have no tax code.
    if (!stawka.poprawna()) {
        m_dialogs.information(QStringLiteral("Towar „%1” nie ma stawki VAT, którą program zna („%2”). "
                                             "Popraw stawkę w bazie towarów.")
                                  .arg(towar.nazwa, towar.stawka_vat));
        return false;
    }

    // The line's values by the one computation: quantity × price rounded to the grosz, the
    // line's own tax on it rounded, and their sum. The invoice's tax is per rate, at save.
    // On a gross-priced invoice the price is the unit gross of the net price typed here.
    const RachunekFaktury::Metoda metoda = m_faktura.metoda ? m_faktura.metoda() : RachunekFaktury::Metoda::OdNetto;
    if (metoda == RachunekFaktury::Metoda::OdBrutto)
        cena = Dziesietna::zJednostek(RachunekFaktury::linia(Dziesietna::zCalkowitej(1), cena, stawka.procentPodatku())
                                          .brutto.grosze()
                                      * (Dziesietna::kSkala / 100));
    // The line's net, VAT and gross, computed by the same method as the invoice.
    const RachunekFaktury::WartosciLinii w = RachunekFaktury::linia(ilosc, cena, stawka, metoda);

    // A sale of stocked goods beyond the stock the item has now asks first.
    if (m_faktura.typ() == QLatin1String("FS") && towar.rodzaj == QLatin1String("Towar")
        && ilosc > Dziesietna::zDouble(stanMagazynowy(towar.id))
        && !m_dialogs.question(QStringLiteral("Wstawianie towaru spoza magazynu."),
                               QStringLiteral("Uwaga!!!\rCzy na pewno chcesz wstawić towar w ilości, "
                                              "którego brak na magazynie?\rZatwierdzenie wygeneruje "
                                              "ujemny stan magazynowy!")))
        return false;

    RekordyFaktur::Pozycja p;
    p.towar = towar.nazwa;
    p.jednostka = towar.jednostka;
    p.stawka = stawka.kod;
    p.pkwiu = towar.pkwiu;
    // The line stores the Dziesietna values converted to double.
    p.cena = cena.naDouble();
    p.ilosc = ilosc.naDouble();
    p.netto = w.netto.naDouble();
    p.vat = w.vat.naDouble();
    p.brutto = w.brutto.naDouble();
    // The line takes the goods' GTU code and annex-15 marker, in the same unit.
    m_rekordy->faktury().dodajPozycje(m_faktura.kluczPozycji(), p, towar.id);
    // The invoice is reloaded only when the caller asks; a caller adding several lines can pass
    // false and reload once.
    if (odswiezFakture)
        m_faktura.odswiezPozycje();
    return true;
}

// Uses the default argument of wstawDoFaktury and ignores the result; each refusal has already
// shown its own message.
void TWyborTowaru::Button2Click() { wstawDoFaktury(); }

void TWyborTowaru::dodajnowytowar1Click()
{
    // Okno::Faktura marks the picker as the caller, so a new item saved there closes the editor.
    if (m_towar_edycja)
        m_towar_edycja->Wyswietl_towar(0, TTowar_Edycja::Tryb::Dodawanie, TTowar_Edycja::Okno::Faktura);
}

void TWyborTowaru::edytujtowar1Click()
{
    const ListaTowarow::Towar towar = wybranyTowar();
    // Only a real row is opened; the editor shows it for viewing and for edits.
    if (towar.id > 0 && m_towar_edycja)
        m_towar_edycja->Wyswietl_towar(towar.id, TTowar_Edycja::Tryb::Podglad, TTowar_Edycja::Okno::Faktura);
}

void TWyborTowaru::pokazwMagazynie1Click()
{
    // Passes the row as it is read now, with the message for an item not yet in the warehouse.
    ListaTowarow::pokazNaMagazynie(m_rekordy->towary(), m_dialogs, m_magazyn, wybranyTowar(),
                                   QStringLiteral("Towar nie znajduje się na magazynie!\rUżywając "
                                                  "tego menu możesz dodać Towar do spisu magazynowego!"));
}

void TWyborTowaru::utworzwMagazynie1Click()
{
    // Gives the current item a stock record through the shared helper.
    ListaTowarow::utworzNaMagazynie(m_rekordy->towary(), m_dialogs, m_magazyn, wybranyTowar());
}
