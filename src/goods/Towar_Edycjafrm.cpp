// The goods editor (see Towar_Edycjafrm.h).
#include "Towar_Edycjafrm.h"

#include "FaktyFa3.h"
#include "Zmiany.h"
#include "Errors.h"
#include "Formats.h"
#include "FormFields.h"
#include "ChoiceList.h"
#include "Dialogs.h"
#include "EditorLook.h"
#include "Guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The tax percent of a rate code as typed or listed (0 for one without a percent).
int procent(const QString &tekst) { return RachunekFaktury::Stawka::zTekstu(tekst).procentPodatku(); }

} // namespace

namespace {

// The amount fields by their captions, as refusals name them.
const QString kNetto = QStringLiteral("Wartość Netto");
// Both names are passed to Formats::fieldNumber so that a refusal names the field it came from.
const QString kBrutto = QStringLiteral("Wartość Brutto");

} // namespace

// Builds the form, wires every input to zmiana, and starts in view mode. Until Wyswietl_towar
// fills it, towar_wczytany stays false, so the setup signals do not mark the record changed.
TTowar_Edycja::TTowar_Edycja(Database &db, Dialogs &dialogs, QWidget *parent)
    : ModuleWindow(QStringLiteral("Talvena - [automatyczny wpis trybu pracy]"), parent),
      m_rekordy(Rekordy::otworz(db)), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Towar_Edycja"));
    // Escape closes a record being looked at; one being edited waits for its buttons.
    closeOnEscape([this] { return Button1->isHidden(); });
    setWindowFlag(Qt::WindowStaysOnTopHint);
    QWidget *tab = addTabPage(QStringLiteral("Towar w Talvena"));

    ID_Towaru_Label = new QLabel(tab);
    ID_Towaru_Label->setObjectName(QStringLiteral("ID_Towaru_Label"));
    ID_Towaru_Label->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0); font-weight: bold;"));
    Edit2 = new QLineEdit(tab);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    limitLength(Edit2, 200);
    ComboBox2 = choiceField(QStringLiteral("ComboBox2"), {}, tab);
    ComboBox3 = choiceField(QStringLiteral("ComboBox3"), {}, tab);
    ComboBox3->addItems({QStringLiteral("Inny"), QStringLiteral("Koszt"), QStringLiteral("Towar"),
                         QStringLiteral("Usługa")});
    // Index -1 leaves the kind unselected until odswiezListy or Wyswietl_towar picks one.
    ComboBox3->setCurrentIndex(-1);
    Edit3 = new QLineEdit(tab);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    limitLength(Edit3, 15);
    ComboBox1 = choiceField(QStringLiteral("ComboBox1"), {}, tab);
    Edit4 = amountField(QStringLiteral("Edit4"), tab, true);
    Edit5 = amountField(QStringLiteral("Edit5"), tab, true);
    Edit6 = amountField(QStringLiteral("Edit6"), tab, true);
    // VAT is only ever written by the program from the net or gross. It gets the view look and no
    // change signal.
    Edit6->setReadOnly(true);
    EditorLook::view({Edit6});
    Button1 = pushButton(QStringLiteral("Button1"), QStringLiteral("zapisz"), tab);
    Button2 = pushButton(QStringLiteral("Button2"), QStringLiteral("anuluj"), tab);

    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(7);
    int r = 0;
    g->addWidget(fieldLabel(QStringLiteral("ID Towaru:"), tab), r, 0);
    g->addWidget(ID_Towaru_Label, r++, 1, 1, 3);
    g->addWidget(fieldLabel(QStringLiteral("Nazwa:"), tab), r, 0);
    g->addWidget(Edit2, r++, 1, 1, 3);
    g->addWidget(fieldLabel(QStringLiteral("Jednostka miary:"), tab), r, 0);
    g->addWidget(ComboBox2, r++, 1);
    g->addWidget(fieldLabel(QStringLiteral("Rodzaj:"), tab), r, 0);
    g->addWidget(ComboBox3, r++, 1);
    g->addWidget(fieldLabel(QStringLiteral("PKWiU:"), tab), r, 0);
    g->addWidget(Edit3, r++, 1);
    // The GTU choices come from FaktyFa3::kodyGtu.
    ComboGTU = choiceField(QStringLiteral("ComboGTU"), FaktyFa3::kodyGtu(), tab);
    Zalacznik15 = new QCheckBox(QStringLiteral("załącznik nr 15 (mechanizm podzielonej płatności)"), tab);
    Zalacznik15->setObjectName(QStringLiteral("Zalacznik15"));
    g->addWidget(fieldLabel(QStringLiteral("Kod GTU:"), tab), r, 0);
    g->addWidget(ComboGTU, r++, 1);
    g->addWidget(Zalacznik15, r++, 1, 1, 3);
    g->addWidget(fieldLabel(QStringLiteral("Stawka VAT:"), tab), r, 0);
    g->addWidget(ComboBox1, r++, 1);
    const std::pair<QString, QLineEdit *> kwoty[] = {{QStringLiteral("Wartość Netto:"), Edit4},
                                                    {QStringLiteral("Wartość Brutto:"), Edit5},
                                                    {QStringLiteral("Wartość VAT:"), Edit6}};
    for (const auto &[tekst, pole] : kwoty) {
        g->addWidget(fieldLabel(tekst, tab), r, 0);
        g->addWidget(pole, r, 1);
        g->addWidget(new QLabel(QStringLiteral("PLN"), tab), r++, 2);
    }
    g->setColumnStretch(3, 1);
    g->setColumnMinimumWidth(1, 170);
    layout->addLayout(g);
    layout->addStretch(1);
    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    przyciski->addWidget(Button1);
    przyciski->addWidget(Button2);
    layout->addLayout(przyciski);

    // Edit6 is left out because only wpiszKwoty writes it. ComboBox1 has its own handler because a
    // rate change also recomputes the amounts.
    for (QLineEdit *e : {Edit2, Edit3, Edit4, Edit5})
        connect(e, &QLineEdit::textChanged, this, guarded([this] { zmiana(); }));
    for (QComboBox *c : {ComboBox2, ComboBox3, ComboGTU})
        connect(c, &QComboBox::currentIndexChanged, this, guarded([this] { zmiana(); }));
    connect(Zalacznik15, &QCheckBox::toggled, this, guarded([this] { zmiana(); }));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, guarded([this] { ComboBox1Change(); }));
    connect(Edit4, &QLineEdit::returnPressed, this, guarded([this] { Edit4Enter(); }));
    connect(Edit5, &QLineEdit::returnPressed, this, guarded([this] { Edit5Enter(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    // The filter catches focus leaving the net and gross fields, so the amounts are recomputed as
    // the user tabs away.
    Edit4->installEventFilter(this);
    Edit5->installEventFilter(this);

    Zmiana_trybu(true);
    // Closing with something typed asks whether to save it.
    askToSave(
        dialogs, [this] { return m_zmieniony; }, [this] { Button1Click(); },
        [this] { m_zmieniony = false; });
    // Room for the edit look's buttons; the size stays fixed.
    setFixedSize(560, 400);
}

// After refilling, the choices fall back to rate "23", unit "szt." and kind "Towar".
void TTowar_Edycja::odswiezListy(const QStringList &stawki, const QStringList &jednostki)
{
    fillChoices(ComboBox1, stawki);
    selectChoice(ComboBox1, QStringLiteral("23"));
    fillChoices(ComboBox2, jednostki);
    selectChoice(ComboBox2, QStringLiteral("szt."));
    selectChoice(ComboBox3, QStringLiteral("Towar"));
}

// In view mode the record is read before any state changes. A record deleted meanwhile throws and
// leaves the window as it was. towar_wczytany is false while the fields are filled, so their
// signals neither mark the record changed nor recompute amounts.
void TTowar_Edycja::Wyswietl_towar(qint64 id, Tryb tryb, Okno okno)
{
    std::optional<RekordyTowarow::Dane> towar;
    if (tryb == Tryb::Podglad) {
        towar = m_rekordy->towary().wczytaj(id);
        if (!towar)
            throw Error(QStringLiteral("Towaru o identyfikatorze %1 nie ma już w bazie towarów.").arg(id));
    }
    towar_wczytany = false;
    m_zmieniony = false;
    tryb_uruchomienia = tryb;
    okno_wywolujace = okno;
    // A new item has id 0 until dodaj gives it one.
    id_towaru = tryb == Tryb::Podglad ? id : 0;
    show();
    raise();
    activateWindow();
    if (towar) {
        Zmiana_trybu(true);
        ID_Towaru_Label->setText(QString::number(id));
        Button1->setText(QStringLiteral("zapisz"));
        const QString &nazwa = towar->nazwa;
        Edit2->setText(nazwa);
        Edit2->setCursorPosition(0);
        // Long names are cut in the title: a 150-character name shows its first 100 characters
        // followed by "...".
        setWindowTitle(QStringLiteral("Talvena - Towar: ")
                       + (nazwa.size() > 100 ? nazwa.left(100) + QStringLiteral("...") : nazwa));
        selectChoice(ComboBox2, towar->jednostka);
        selectChoice(ComboBox3, towar->rodzaj);
        selectChoice(ComboBox1, towar->stawka);
        Edit3->setText(towar->pkwiu);
        selectChoice(ComboGTU, towar->gtu);
        Zalacznik15->setChecked(towar->zalacznik15);
        // A null amount shows as an empty field rather than 0.
        const auto kwota = [](const QVariant &v) { return v.isNull() ? QString() : Formats::amount(v.toDouble()); };
        Edit4->setText(kwota(towar->netto));
        Edit5->setText(kwota(towar->brutto));
        Edit6->setText(kwota(towar->vat));
    } else {
        setWindowTitle(QStringLiteral("Talvena - Dodawanie nowego Towaru"));
        Button1->setText(QStringLiteral("dodaj"));
        Zmiana_trybu(false);
        ID_Towaru_Label->setText(QStringLiteral("automatycznie nadawany"));
        for (QLineEdit *e : {Edit2, Edit3, Edit4, Edit5, Edit6})
            e->clear();
        selectChoice(ComboBox2, QStringLiteral("szt."));
        selectChoice(ComboBox3, QStringLiteral("Towar"));
        // A new item starts with the company's default rate rather than "23".
        selectChoice(ComboBox1, m_rekordy->firma().stawkaDomyslna());
        selectChoice(ComboGTU, QString());
        Zalacznik15->setChecked(false);
        // The name is typed first.
        Edit2->setFocus();
    }
    towar_wczytany = true;
}

void TTowar_Edycja::Zmiana_trybu(bool podglad)
{
    EditorLook::mode({Edit2, Edit3, Edit4, Edit5}, {Button1, Button2}, podglad);
}

// Any edit after loading marks the record changed and switches the form to edit mode, which shows
// the save and cancel buttons.
void TTowar_Edycja::zmiana()
{
    if (!towar_wczytany)
        return;
    m_zmieniony = true;
    Zmiana_trybu(false);
}

void TTowar_Edycja::wpiszKwoty(const RachunekFaktury::WartosciLinii &w)
{
    Edit6->setText(w.vat.tekst());
    Edit5->setText(w.brutto.tekst());
    Edit4->setText(w.netto.tekst());
}

// fieldNumber refuses a net that is not a number, naming the field. The gross and VAT are then
// recomputed from the net at the selected rate's percent.
void TTowar_Edycja::Oblicz_kwoty_z_netto()
{
    Formats::fieldNumber(Edit4->text(), kNetto);
    const Kwota netto = Kwota::zTekstu(Edit4->text());
    wpiszKwoty(RachunekFaktury::linia(netto, procent(ComboBox1->currentText())));
}

// Works the same way as the net version but starts from the gross, so the net and VAT follow the
// gross.
void TTowar_Edycja::Oblicz_kwoty_z_brutto()
{
    Formats::fieldNumber(Edit5->text(), kBrutto);
    const Kwota brutto = Kwota::zTekstu(Edit5->text());
    wpiszKwoty(RachunekFaktury::liniaOdBrutto(brutto, procent(ComboBox1->currentText())));
}

// Leaving the field recomputes only when both the net and the rate are filled, so tabbing through
// an empty form raises no refusal.
void TTowar_Edycja::Edit4Exit()
{
    if (!Edit4->text().isEmpty() && !ComboBox1->currentText().isEmpty())
        Oblicz_kwoty_z_netto();
}

void TTowar_Edycja::Edit5Exit()
{
    if (!Edit5->text().isEmpty() && !ComboBox1->currentText().isEmpty())
        Oblicz_kwoty_z_brutto();
}

// Enter with an empty net still calls the computation, so fieldNumber refuses it by name.
void TTowar_Edycja::Edit4Enter()
{
    if (!ComboBox1->currentText().isEmpty())
        Oblicz_kwoty_z_netto();
}

void TTowar_Edycja::Edit5Enter() { Oblicz_kwoty_z_brutto(); }

// A rate change always recomputes from the net, even if the user last typed the gross, so the net
// stays and the gross and VAT follow.
void TTowar_Edycja::ComboBox1Change()
{
    // Filling the window sets the rate before its amounts; only the user's choice counts.
    if (!towar_wczytany)
        return;
    if (!Edit4->text().isEmpty() && !ComboBox1->currentText().isEmpty())
        Oblicz_kwoty_z_netto();
    m_zmieniony = true;
    Zmiana_trybu(false);
}

// Guard::run wraps the focus-out handlers, as guarded does for the connected ones. The event is
// then passed on, so the field still loses focus normally.
bool TTowar_Edycja::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == Edit4)
            Guard::run([this] { Edit4Exit(); });
        else if (watched == Edit5)
            Guard::run([this] { Edit5Exit(); });
    }
    return ModuleWindow::eventFilter(watched, event);
}

// The name and net are required first, then the rate. The amounts are computed and converted
// before any record is written, so a refusal writes nothing.
void TTowar_Edycja::Button1Click()
{
    const QString nazwa = Edit2->text().trimmed();
    if (nazwa.isEmpty() || Edit4->text().trimmed().isEmpty()) {
        m_dialogs.information(QStringLiteral("Nieprawidłowe dane!\r\rNależy wypełnić podstawowe "
                                             "informacje o Towarze: \r - nazwę Towaru lub Usługi,\r"
                                             " - wartość netto Towaru lub Usługi."));
        return;
    }
    if (ComboBox1->currentText().isEmpty()) {
        m_dialogs.information(QStringLiteral("Nieprawidłowe dane!\r\rNależy wybrać stawkę VAT "
                                             "Towaru lub Usługi."));
        return;
    }
    // Gross and VAT follow the net when the user has not left the net field yet.
    if (Edit5->text().trimmed().isEmpty() || Edit6->text().trimmed().isEmpty())
        Oblicz_kwoty_z_netto();
    // Every text converts before anything is written.
    Formats::fieldNumber(Edit4->text(), kNetto);
    Formats::fieldNumber(Edit5->text(), kBrutto);
    Formats::fieldNumber(Edit6->text(), QStringLiteral("Wartość VAT"));
    const double netto = Kwota::zTekstu(Edit4->text()).naDouble();
    const double brutto = Kwota::zTekstu(Edit5->text()).naDouble();
    const double vat = Kwota::zTekstu(Edit6->text()).naDouble();
    // An unknown rate code is refused with the list of codes the program knows.
    const RachunekFaktury::Stawka kod = RachunekFaktury::Stawka::zTekstu(ComboBox1->currentText());
    if (!kod.poprawna())
        throw ConversionError(QStringLiteral("Pole \"Stawka VAT\" nie zawiera stawki, którą program zna (%1).")
                                  .arg(RachunekFaktury::Stawka::kody().join(QStringLiteral(", "))));
    RekordyTowarow::Dane dane;
    dane.nazwa = nazwa;
    dane.rodzaj = ComboBox3->currentText();
    dane.jednostka = ComboBox2->currentText();
    dane.stawka = kod.kod;
    dane.netto = netto;
    dane.brutto = brutto;
    dane.vat = vat;
    dane.pkwiu = Edit3->text().trimmed();
    dane.gtu = ComboGTU->currentText();
    dane.zalacznik15 = Zalacznik15->isChecked();
    // Copied before the write because Wyswietl_towar is called with it after the save.
    const Okno okno = okno_wywolujace;
    if (tryb_uruchomienia == Tryb::Podglad) {
        // The item and its facts change together; one deleted meanwhile is not written.
        const qint64 id = id_towaru;
        // zmien returns false when the record was deleted meanwhile; then nothing is written and
        // the user is told.
        if (!m_rekordy->towary().zmien(id, dane))
            throw Error(QStringLiteral("Towaru o identyfikatorze %1 nie ma już w bazie towarów.").arg(id));
        // m_zmiany may be unset. When set, other windows are told the goods changed, by the saved
        // name.
        if (m_zmiany)
            emit m_zmiany->towaryZmienione(nazwa);
        // Reloading shows the stored values in view mode and clears the changed mark.
        Wyswietl_towar(id, Tryb::Podglad, okno);
        return;
    }
    // A new stocked item and its stock record of 0 go in together.
    const qint64 id = m_rekordy->towary().dodaj(dane);
    // Cleared before the window can close, so askToSave does not ask about a record already saved.
    m_zmieniony = false;
    if (m_zmiany)
        emit m_zmiany->towaryZmienione(nazwa);
    // An item added from an invoice closes the editor. Added from anywhere else, it is shown in
    // view mode under its new id.
    if (okno == Okno::Faktura) {
        close();
        return;
    }
    Wyswietl_towar(id, Tryb::Podglad, okno);
}

void TTowar_Edycja::Button2Click()
{
    // "anuluj" throws the typing away without asking.
    m_zmieniony = false;
    // Adding closes without saving. Viewing reloads the stored record, and the cleared mark keeps
    // askToSave from asking.
    if (tryb_uruchomienia == Tryb::Dodawanie)
        close();
    else
        Wyswietl_towar(id_towaru, Tryb::Podglad, okno_wywolujace);
}
