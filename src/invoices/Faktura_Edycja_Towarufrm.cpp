// The invoice line editor (see Faktura_Edycja_Towarufrm.h).
#include "Faktura_Edycja_Towarufrm.h"

#include "Fakturafrm.h"
#include "FaktyFa3.h"
#include "RachunekFaktury.h"
#include "Errors.h"
#include "Formats.h"
#include "AmountKeyFilter.h"
#include "ChoiceList.h"
#include "Dialogs.h"
#include "EditorLook.h"
#include "FormFields.h"
#include "Guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using RachunekFaktury::WartosciLinii;

// The fields by their captions, as refusals name them.
const QString kIlosc = QStringLiteral("Ilość");
// The captions below go into refusal messages, so a wrong value is reported under the name the
// user sees beside the field.
const QString kCena = QStringLiteral("Cena netto");
const QString kStawka = QStringLiteral("Stawka VAT");
const QString kCenaBrutto = QStringLiteral("Cena brutto");
const QString kRabat = QStringLiteral("Rabat");

// A typed amount, checked as the field's caption names it, then read exactly.
Kwota kwota(const QString &tekst, const QString &pole)
{
    // The caption-aware check runs first and its result is not used; it only decides whether the
    // text is acceptable, so a bad text is reported under the field's caption before
    // Kwota::zTekstu reads the exact value.
    Formats::fieldNumber(tekst, pole);
    return Kwota::zTekstu(tekst);
}
// A unit price to the grosz, as the unit fields show it.
Kwota jednostkowa(const Dziesietna &cena) { return iloczyn(Dziesietna::zCalkowitej(1), cena); }
// A quantity has up to six decimals; an empty one is none (a line of a value only, whose
// values are typed: `reczne`).
std::optional<Dziesietna> ilosc(const QString &tekst, bool reczne = false)
{
    // Only a hand-typed line may leave the quantity blank; with `reczne` false an empty text still
    // goes to RachunekFaktury::ilosc and is judged there, so this function never returns nullopt
    // for such callers (Olicz_sumaryczne dereferences it unchecked).
    if (reczne && tekst.trimmed().isEmpty())
        return std::nullopt;
    return RachunekFaktury::ilosc(tekst, kIlosc);
}
// A rate is a code of the settings' list ("23", "0 KR", "zw"); its tax percent.
RachunekFaktury::Stawka kodStawki(const QString &tekst)
{
    const RachunekFaktury::Stawka s = RachunekFaktury::Stawka::zTekstu(tekst);
    // The refusal lists every code Stawka::kody() knows, so the user sees the accepted choices in
    // the message itself.
    if (!s.poprawna())
        throw ConversionError(QStringLiteral("Pole \"%1\" nie zawiera stawki, którą program zna (%2).")
                                  .arg(kStawka, RachunekFaktury::Stawka::kody().join(QStringLiteral(", "))));
    return s;
}
// The unit computations below take the rate as a plain tax percent, not as a code.
int stawka(const QString &tekst) { return kodStawki(tekst).procentPodatku(); }

// Background of the four computed fields: kReczny while CheckBox1 lets them be typed,
// kAutomatyczny while they are read-only and filled by the change rules.
const QColor kReczny(255, 255, 206);
const QColor kAutomatyczny(225, 225, 225);

} // namespace

TFaktura_Edycja_Towaru::TFaktura_Edycja_Towaru(Database &db, Dialogs &dialogs, QWidget *parent)
    : ModuleWindow(QStringLiteral("Talvena - Edycja pozycji faktury"), parent), m_rekordy(Rekordy::otworz(db)),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Faktura_Edycja_Towaru"));
    // Escape is "anuluj" while the line is as it was opened; changes wait for a button.
    closeOnEscape([this] { return wartosci() == m_otwarte; });
    // otworz later appends the goods' name to this tab caption.
    QWidget *tab = addTabPage(QStringLiteral("Pozycja: "), &PageControl1);

    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(12, 12, 12, 12);
    auto *id = new QHBoxLayout;
    id->addWidget(new QLabel(QStringLiteral("Identyfikator pozycji:"), tab));
    Label2 = new QLabel(tab);
    Label2->setObjectName(QStringLiteral("Label2"));
    id->addWidget(Label2);
    id->addStretch(1);
    layout->addLayout(id);

    // Edit1 to Edit7 are created in the order of the header's field comments: quantity, unit net,
    // unit VAT, unit gross, then the line's net, VAT and gross.
    Edit1 = amountField(QStringLiteral("Edit1"), tab);
    Edit2 = amountField(QStringLiteral("Edit2"), tab);
    Edit3 = amountField(QStringLiteral("Edit3"), tab);
    Edit4 = amountField(QStringLiteral("Edit4"), tab);
    Edit5 = amountField(QStringLiteral("Edit5"), tab);
    Edit6 = amountField(QStringLiteral("Edit6"), tab);
    Edit7 = amountField(QStringLiteral("Edit7"), tab);
    ComboBox1 = new QComboBox(tab);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The rate list is editable, so a code missing from the settings' list can still be typed;
    // kodStawki then decides whether it is known.
    ComboBox1->setEditable(true);
    AmountKeyFilter::install(ComboBox1->lineEdit());

    auto *ceny = new QGroupBox(QStringLiteral("Ceny jednostkowe:"), tab);
    auto *cg = new QGridLayout(ceny);
    const std::pair<QString, QWidget *> lewe[] = {{QStringLiteral("Ilość:"), Edit1},
                                                 {QStringLiteral("Netto:"), Edit2},
                                                 {QStringLiteral("Stawka VAT:"), ComboBox1},
                                                 {QStringLiteral("VAT:"), Edit3},
                                                 {QStringLiteral("Brutto:"), Edit4}};
    int row = 0;
    for (const auto &[tekst, pole] : lewe) {
        auto *l = new QLabel(tekst, ceny);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cg->addWidget(l, row, 0);
        cg->addWidget(pole, row++, 1);
    }
    auto *sumy = new QGroupBox(QStringLiteral("Wartości sumaryczne pozycji faktury:"), tab);
    auto *sg = new QGridLayout(sumy);
    const std::pair<QString, QWidget *> prawe[] = {{QStringLiteral("Wartość netto:"), Edit5},
                                                  {QStringLiteral("Wartość VAT:"), Edit6},
                                                  {QStringLiteral("Wartość brutto:"), Edit7}};
    row = 0;
    for (const auto &[tekst, pole] : prawe) {
        auto *l = new QLabel(tekst, sumy);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sg->addWidget(l, row, 0);
        sg->addWidget(pole, row++, 1);
    }
    // The stretch below the three rows keeps the sums group aligned to the top beside the five-row
    // prices group.
    sg->setRowStretch(row, 1);
    auto *grupy = new QHBoxLayout;
    grupy->addWidget(ceny, 1);
    grupy->addWidget(sumy, 1);
    layout->addLayout(grupy);
    CheckBox1 = new QCheckBox(QStringLiteral("Nie obliczaj kwot automatycznie"), tab);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    layout->addWidget(CheckBox1);

    // What the FA(3) file says of the line beside its figures.
    auto *inne = new QGroupBox(QStringLiteral("Rabat, data dostawy i oznaczenia pozycji:"), tab);
    auto *ig = new QGridLayout(inne);
    Edit8 = amountField(QStringLiteral("Edit8"), inne);
    CheckBox2 = new QCheckBox(QStringLiteral("własna"), inne);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setToolTip(QStringLiteral("Pozycja ma własną datę dostawy, inną niż data sprzedaży faktury"));
    DateEdit1 = dateField(QStringLiteral("DateEdit1"), inne);
    auto *dostawa = new QHBoxLayout;
    dostawa->setContentsMargins(0, 0, 0, 0);
    dostawa->addWidget(CheckBox2);
    dostawa->addWidget(DateEdit1, 1);
    // The GTU choices come from FaktyFa3::kodyGtu(); otworz picks one by its text and Button1Click
    // turns the chosen text back into a code.
    ComboBox2 = choiceField(QStringLiteral("ComboBox2"), FaktyFa3::kodyGtu(), inne);
    CheckBox3 = new QCheckBox(QStringLiteral("załącznik nr 15 (mechanizm podzielonej płatności)"), inne);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    ig->addWidget(fieldLabel(QStringLiteral("Rabat (zł):"), inne), 0, 0);
    ig->addWidget(Edit8, 0, 1);
    ig->addWidget(fieldLabel(QStringLiteral("Kod GTU:"), inne), 0, 2);
    ig->addWidget(ComboBox2, 0, 3);
    ig->addWidget(fieldLabel(QStringLiteral("Data dostawy:"), inne), 1, 0);
    ig->addLayout(dostawa, 1, 1);
    ig->addWidget(CheckBox3, 1, 2, 1, 2);
    ig->setColumnStretch(1, 1);
    ig->setColumnStretch(3, 1);
    layout->addWidget(inne);
    auto *przyciski = new QHBoxLayout;
    Button1 = pushButton(QStringLiteral("Button1"), QStringLiteral("zapisz"), tab);
    Button2 = pushButton(QStringLiteral("Button2"), QStringLiteral("anuluj"), tab);
    przyciski->addStretch(1);
    przyciski->addWidget(Button1);
    przyciski->addWidget(Button2);
    layout->addLayout(przyciski);

    // The quantity only affects the line's totals, so its change just recomputes Edit5 to Edit7;
    // the unit figures do not depend on it.
    connect(Edit1, &QLineEdit::textChanged, this, guarded([this] { Edit1Change(); }));
    connect(Edit2, &QLineEdit::textChanged, this, guarded([this] { Edit2Change(); }));
    // Edit3, Edit5, Edit6 and Edit7 have no handlers: they are outputs, typed only when CheckBox1
    // makes them writable.
    connect(Edit4, &QLineEdit::textChanged, this, guarded([this] { Edit4Change(); }));
    // currentTextChanged fires on each keystroke in the editable rate as well as on a pick from
    // the list, so the figures follow partial typing too.
    connect(ComboBox1, &QComboBox::currentTextChanged, this, guarded([this] { ComboBox1Change(); }));
    connect(CheckBox1, &QCheckBox::clicked, this, guarded([this] { CheckBox1Click(); }));
    connect(CheckBox2, &QCheckBox::toggled, this, guarded([this] { CheckBox2Click(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { close(); }));
    // Edit2 and Edit4 get a FocusOut filter so their text is reformatted when the user leaves them
    // (Edit2Exit, Edit4Exit).
    Edit2->installEventFilter(this);
    Edit4->installEventFilter(this);

    // Both handlers run once by hand so the read-only state, colours and date field match the
    // unchecked boxes before the window is first shown.
    CheckBox1Click();
    CheckBox2Click();
    adjustSize();
    // The window cannot be resized; it is at least 560 px wide.
    setFixedSize(qMax(560, sizeHint().width()), sizeHint().height());
}

RachunekFaktury::Metoda TFaktura_Edycja_Towaru::metoda() const
{
    // Without an invoice editor linked, the line is computed from net prices.
    return m_faktura ? m_faktura->metoda() : RachunekFaktury::Metoda::OdNetto;
}

void TFaktura_Edycja_Towaru::odswiezStawki(const QStringList &stawki)
{
    // Blocking the signals keeps ComboBox1Change from recomputing the fields while the list is
    // emptied and refilled.
    const QSignalBlocker blocker(ComboBox1);
    fillChoices(ComboBox1, stawki);
}

void TFaktura_Edycja_Towaru::otworz(qint64 idDetalu)
{
    // A key with no stored line leaves the window unchanged and does not show it.
    const std::optional<RekordyFaktur::Linia> pozycja = m_rekordy->faktury().linia(idDetalu);
    if (!pozycja)
        return;
    show();
    raise();
    activateWindow();
    // A line with no stored price uses a default Dziesietna for the unit figures and prints its
    // price from that.
    const Dziesietna c = pozycja->cena.value_or(Dziesietna());
    const RachunekFaktury::Stawka kod = RachunekFaktury::Stawka::zTekstu(pozycja->stawka);
    // An unknown stored rate code gives whatever percent the invalid Stawka reports; the combo
    // then shows the stored text as it is.
    const int v = kod.procentPodatku();
    const RachunekFaktury::Metoda m = metoda();
    m_idDetalu = pozycja->id;
    m_towar = pozycja->towar;
    Label2->setText(QString::number(m_idDetalu));
    PageControl1->setTabText(0, QStringLiteral("Pozycja: ") + m_towar);
    // setChecked does not emit clicked, so CheckBox1Click is called by hand to make the computed
    // fields read-only again; each open starts in automatic mode.
    CheckBox1->setChecked(false);
    CheckBox1Click();
    // The line's own figures by the one computation: the unit ones, and the line's.
    const WartosciLinii jedna = m == RachunekFaktury::Metoda::OdBrutto
                                    ? RachunekFaktury::liniaOdBrutto(jednostkowa(c), v)
                                    : RachunekFaktury::linia(jednostkowa(c), v);
    // A line without a quantity keeps its stored values.
    const WartosciLinii cala = !pozycja->ilosc ? WartosciLinii{pozycja->netto, pozycja->vat, pozycja->brutto}
                                               : RachunekFaktury::linia(*pozycja->ilosc, c, kod, m);
    // wpisz writes the precomputed figures. Setting Edit1, Edit2 and the rate below fires their
    // change handlers, which overwrite Edit3 to Edit7 from the text then in the fields (possibly
    // the previous line's price or rate), so the figures are written after each step that can
    // disturb them.
    const auto wpisz = [&] {
        Edit3->setText(jedna.vat.tekst());
        Edit4->setText(jedna.brutto.tekst());
        Edit5->setText(cala.netto.tekst());
        Edit6->setText(cala.vat.tekst());
        Edit7->setText(cala.brutto.tekst());
    };
    // A line of a value only shows an empty quantity, which also makes Olicz_sumaryczne leave its
    // stored totals alone.
    Edit1->setText(pozycja->ilosc ? RachunekFaktury::tekstIlosci(*pozycja->ilosc) : QString());
    // The price keeps all its decimals, shown with at least two.
    Edit2->setText(c.tekst(2));
    wpisz();
    // A known code shows its canonical form from the settings; an unknown one shows the stored
    // text so nothing is lost.
    ComboBox1->setCurrentText(kod.poprawna() ? kod.kod : pozycja->stawka);
    // Filling ran the change rules; the values above are the ones that stand.
    wpisz();
    const FaktyFa3::Wiersz &f = pozycja->fakty;
    Edit8->setText(f.rabat ? f.rabat->tekst(2) : QString());
    // Without its own delivery date the field shows today but stays disabled, and neither wartosci
    // nor Button1Click reads it.
    DateEdit1->setDate(f.data_dostawy.isValid() ? f.data_dostawy : QDate::currentDate());
    CheckBox2->setChecked(f.data_dostawy.isValid());
    // toggled fires only when the state changes, so the enablement is applied by hand for the case
    // where the box kept its state.
    CheckBox2Click();
    const QString gtu = FaktyFa3::kodGtu(f.gtu);
    // A GTU text not in the list gives findText -1, which qMax turns into the first choice.
    ComboBox2->setCurrentIndex(qMax(0, ComboBox2->findText(gtu)));
    CheckBox3->setChecked(f.zalacznik15);
    // The snapshot is taken after every field is filled, so Escape closes at once only if nothing
    // differs from what the user was shown.
    m_otwarte = wartosci();
}

QStringList TFaktura_Edycja_Towaru::wartosci() const
{
    // The order of the values is fixed; m_otwarte is compared to this list item by item.
    QStringList w;
    for (const QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7})
        w << e->text();
    w << ComboBox1->currentText() << QString::number(CheckBox1->isChecked());
    // The date counts only while CheckBox2 is ticked, so changing a disabled date does not count
    // as a change.
    w << Edit8->text() << QString::number(CheckBox2->isChecked())
      << (CheckBox2->isChecked() ? DateEdit1->date().toString(Qt::ISODate) : QString()) << ComboBox2->currentText()
      << QString::number(CheckBox3->isChecked());
    return w;
}

void TFaktura_Edycja_Towaru::Olicz_sumaryczne()
{
    // While any of quantity, price or rate is empty the line's values are left as they are, so
    // partly typed input is not refused.
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty() || ComboBox1->currentText().isEmpty())
        return;
    const Dziesietna p = RachunekFaktury::cena(Edit2->text(), kCena);
    // The line's values come from the full-precision price and quantity through the invoice's
    // method, not from the rounded unit figures shown in Edit3 and Edit4.
    const WartosciLinii w = RachunekFaktury::linia(*ilosc(Edit1->text()), p, kodStawki(ComboBox1->currentText()), metoda());
    Edit5->setText(w.netto.tekst());
    Edit6->setText(w.vat.tekst());
    Edit7->setText(w.brutto.tekst());
}

void TFaktura_Edycja_Towaru::Edit1Change() { Olicz_sumaryczne(); }

// Unit figures use the price rounded to the grosz (quantity 1). Under the gross method the typed
// price is passed to liniaOdBrutto as a gross amount; under the net method it goes to linia.
void TFaktura_Edycja_Towaru::przeliczOdNetto()
{
    if (Edit2->text().isEmpty() || ComboBox1->currentText().isEmpty())
        return;
    const Kwota jedna = jednostkowa(RachunekFaktury::cena(Edit2->text(), kCena));
    const int v = stawka(ComboBox1->currentText());
    const WartosciLinii w = metoda() == RachunekFaktury::Metoda::OdBrutto ? RachunekFaktury::liniaOdBrutto(jedna, v)
                                                                          : RachunekFaktury::linia(jedna, v);
    Edit3->setText(w.vat.tekst());
    Edit4->setText(w.brutto.tekst());
}

void TFaktura_Edycja_Towaru::Edit2Change()
{
    Olicz_sumaryczne();
    // Only typing into Edit2 recomputes the unit figures: when Edit4Change writes Edit2 the focus
    // is on Edit4, so this handler does not write Edit4 back and the two fields do not feed each
    // other in a loop.
    if (!CheckBox1->isChecked() && Edit2->hasFocus())
        przeliczOdNetto();
}

void TFaktura_Edycja_Towaru::Edit4Change()
{
    Olicz_sumaryczne();
    // The same focus guard in reverse: Edit4 written by przeliczOdNetto while Edit2 has focus does
    // not recompute the net; manual mode also stops it.
    if (CheckBox1->isChecked() || !Edit4->hasFocus())
        return;
    if (Edit4->text().isEmpty() || ComboBox1->currentText().isEmpty())
        return;
    // A typed unit gross is split into VAT and net by liniaOdBrutto whatever the invoice's method
    // is.
    const WartosciLinii w = RachunekFaktury::liniaOdBrutto(kwota(Edit4->text(), kCenaBrutto),
                                                           stawka(ComboBox1->currentText()));
    Edit3->setText(w.vat.tekst());
    // Writing Edit2 fires Edit2Change, whose Olicz_sumaryczne recomputes the line's totals from
    // the new net price.
    Edit2->setText(w.netto.tekst());
}

void TFaktura_Edycja_Towaru::ComboBox1Change()
{
    Olicz_sumaryczne();
    // A rate change redoes the unit figures without any focus check, unless the values are typed
    // by hand.
    if (!CheckBox1->isChecked())
        przeliczOdNetto();
}

void TFaktura_Edycja_Towaru::Edit2Exit()
{
    // The price keeps its decimals (up to eight), at least two shown.
    if (!Edit2->text().isEmpty())
        Edit2->setText(RachunekFaktury::cena(Edit2->text(), kCena).tekst(2));
}

void TFaktura_Edycja_Towaru::Edit4Exit()
{
    // The gross is rewritten as a Kwota, that is to the grosz.
    if (!Edit4->text().isEmpty())
        Edit4->setText(kwota(Edit4->text(), kCenaBrutto).tekst());
}

bool TFaktura_Edycja_Towaru::eventFilter(QObject *watched, QEvent *event)
{
    // The exit handlers run through Guard::run as the connected handlers run through guarded; the
    // event still goes on to the base filter, so focus handling is not affected.
    if (event->type() == QEvent::FocusOut) {
        if (watched == Edit2)
            Guard::run([this] { Edit2Exit(); });
        else if (watched == Edit4)
            Guard::run([this] { Edit4Exit(); });
    }
    return ModuleWindow::eventFilter(watched, event);
}

void TFaktura_Edycja_Towaru::CheckBox1Click()
{
    // Manual mode makes only the unit VAT and the line's three values writable; the price, gross
    // and quantity stay writable in both modes.
    const bool reczny = CheckBox1->isChecked();
    const QList<QWidget *> pola = {Edit3, Edit5, Edit6, Edit7};
    for (QWidget *p : pola)
        static_cast<QLineEdit *>(p)->setReadOnly(!reczny);
    EditorLook::apply(pola, reczny ? kReczny : kAutomatyczny);
}

// The line's own delivery date can be picked only while CheckBox2 is ticked.
void TFaktura_Edycja_Towaru::CheckBox2Click() { DateEdit1->setEnabled(CheckBox2->isChecked()); }

void TFaktura_Edycja_Towaru::Button1Click()
{
    // The question names the goods after two blanks, as it always has.
    if (!m_dialogs.question(QStringLiteral("Zmiana wartości pozycji faktury."),
                            QStringLiteral("Uwaga!!!\rCzy na pewno chcesz zmienić wartości dla:  ")
                                + m_towar + QLatin1Char('?')))
        return;
    // Every text converts before anything is written.
    RekordyFaktur::Linia l;
    // The line is written by its key as shown in Label2.
    l.id = m_idDetalu;
    // In manual mode an empty quantity means a line of a value only; otherwise the quantity must
    // be a valid number.
    l.ilosc = ilosc(Edit1->text(), CheckBox1->isChecked());
    // A line of a value only may have no price either: both print empty.
    if (!Edit2->text().trimmed().isEmpty() || l.ilosc)
        l.cena = RachunekFaktury::cena(Edit2->text(), kCena);
    // The canonical code is stored, not the text as typed.
    l.stawka = kodStawki(ComboBox1->currentText()).kod;
    // The line's values are taken as the fields show them, whether computed or typed in manual
    // mode.
    l.netto = kwota(Edit5->text(), QStringLiteral("Wartość netto"));
    l.vat = kwota(Edit6->text(), QStringLiteral("Wartość VAT"));
    l.brutto = kwota(Edit7->text(), QStringLiteral("Wartość brutto"));
    // The discount is read with the price rules under the caption "Rabat"; an empty field stores
    // no discount.
    if (!Edit8->text().trimmed().isEmpty())
        l.fakty.rabat = RachunekFaktury::cena(Edit8->text(), kRabat);
    if (CheckBox2->isChecked())
        l.fakty.data_dostawy = DateEdit1->date();
    // The chosen GTU text is turned back into its code; the empty choice stands for none.
    l.fakty.gtu = FaktyFa3::kodGtu(ComboBox2->currentText());
    l.fakty.zalacznik15 = CheckBox3->isChecked();
    // The figures and the facts of the line are written together or not at all.
    m_rekordy->faktury().zmienLinie(l);
    // The invoice editor rereads its lines and sums so the change shows there at once.
    if (m_faktura)
        m_faktura->odswiezPozycje();
    close();
}
