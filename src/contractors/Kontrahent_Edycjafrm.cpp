// The contractor editor (see Kontrahent_Edycjafrm.h).
#include "Kontrahent_Edycjafrm.h"

#include "Zmiany.h"
#include "Errors.h"
#include "ChoiceList.h"
#include "Dialogs.h"
#include "FormFields.h"
#include "EditorLook.h"
#include "Guard.h"
#include "Walidatory.h"
#include "Identyfikator.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Button1's captions.
const QString kZapisz = QStringLiteral("zapisz");
// ustawTryb puts kZapisz on Button1 for a stored contractor and kDodaj for a new one.
const QString kDodaj = QStringLiteral("dodaj");

} // namespace

// Every edit of a field goes through zmiana, which marks the window changed and turns it to the
// edit look. askToSave reads that mark when the window closes. m_miastoZKodu turns a postal code
// into a city and may be empty; Edit2Change checks it before calling.
TKontrahent_Edycja::TKontrahent_Edycja(Database &db, Dialogs &dialogs, MiastoZKodu miastoZKodu,
                                       QWidget *parent)
    : ModuleWindow(QStringLiteral("Talvena - [automatyczny wpis trybu pracy]"), parent),
      m_rekordy(Rekordy::otworz(db)), m_dialogs(dialogs), m_miastoZKodu(std::move(miastoZKodu))
{
    setObjectName(QStringLiteral("Kontrahent_Edycja"));
    // Escape closes a record being looked at; one being edited waits for its buttons.
    closeOnEscape([this] { return wyglad == Wyglad::Podglad; });

    QWidget *tab = addTabPage(QStringLiteral("Kontrahent w Talvena"));

    Label6 = new QLabel(tab);
    Label6->setObjectName(QStringLiteral("Label6"));
    QFont pogrubiona = Label6->font();
    pogrubiona.setBold(true);
    Label6->setFont(pogrubiona);
    Label6->setStyleSheet(QStringLiteral("color: maroon;"));
    Memo1 = new QPlainTextEdit(tab);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);
    // The name box is three text lines high, plus both frames and 10 pixels. For example, a line
    // spacing of 16 and a frame of 1 give 48 + 2 + 10 = 60.
    Memo1->setFixedHeight(3 * Memo1->fontMetrics().lineSpacing() + 2 * Memo1->frameWidth() + 10);
    EditKraj = textField(QStringLiteral("EditKraj"), tab);
    EditKraj->setAlignment(Qt::AlignCenter);
    EditKraj->setFixedWidth(50);
    // A country is its code in capitals.
    EditorLook::capitals(EditKraj);
    EditKraj->setToolTip(QStringLiteral("Kod kraju ISO (dwie litery): PL, DE, CZ, US…"));
    ComboRodzajId = new QComboBox(tab);
    ComboRodzajId->setObjectName(QStringLiteral("ComboRodzajId"));
    // The position of an item is cast to Identyfikator::Rodzaj (see rodzajId and
    // Wyswietl_kontrahenta), so this list must keep the enum's order.
    ComboRodzajId->addItems(Identyfikator::nazwy());
    ComboRodzajId->setMinimumWidth(200);
    LabelId = fieldLabel(QStringLiteral("NIP:"), tab);
    Edit1 = textField(QStringLiteral("Edit1"), tab);
    Edit1->setFixedWidth(170);
    // The filter lets eventFilter check the number when the box loses the focus.
    Edit1->installEventFilter(this);
    // The mark stays hidden until Sprawdz_NIP finds the number wrong.
    Panel1 = new QLabel(QStringLiteral("Błędny!"), tab);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFont(pogrubiona);
    Panel1->setStyleSheet(QStringLiteral("color: red;"));
    Panel1->setVisible(false);
    Edit2 = textField(QStringLiteral("Edit2"), tab);
    Edit2->setAlignment(Qt::AlignCenter);
    Edit2->setFixedWidth(80);
    Edit3 = textField(QStringLiteral("Edit3"), tab);
    Edit4 = textField(QStringLiteral("Edit4"), tab);
    // The boxes hold what their columns hold, as the goods editor's do.
    limitLength(Edit1, 15);
    limitLength(Edit2, 10);
    limitLength(EditKraj, 2);
    limitLength(Edit3, 50);
    limitLength(Edit4, 60);
    ComboBox1 = new QComboBox(tab);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The chosen text is stored as the contractor's typ (Button1Click takes currentText), and
    // selectChoice finds it again on display. A renamed item would no longer match stored rows.
    ComboBox1->addItems({QStringLiteral("Dostawca"), QStringLiteral("Odbiorca"), QStringLiteral("Ogólny")});
    ComboBox1->setMinimumWidth(170);
    Button1 = pushButton(QStringLiteral("Button1"), kZapisz, tab);
    Button2 = pushButton(QStringLiteral("Button2"), QStringLiteral("anuluj"), tab);
    for (QPushButton *b : {Button1, Button2})
        b->setMinimumWidth(100);

    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(16, 16, 16, 12);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);
    int row = 0;
    grid->addWidget(fieldLabel(QStringLiteral("ID Kontrahenta:"), tab), row, 0);
    grid->addWidget(Label6, row++, 1);
    auto *nazwa = fieldLabel(QStringLiteral("Nazwa:"), tab);
    nazwa->setAlignment(Qt::AlignRight | Qt::AlignTop);
    nazwa->setContentsMargins(0, 4, 0, 0);
    grid->addWidget(nazwa, row, 0);
    grid->addWidget(Memo1, row++, 1);
    auto *kraj = new QHBoxLayout;
    kraj->setSpacing(10);
    kraj->addWidget(EditKraj);
    kraj->addSpacing(10);
    kraj->addWidget(fieldLabel(QStringLiteral("Identyfikator:"), tab));
    kraj->addWidget(ComboRodzajId);
    kraj->addStretch(1);
    grid->addWidget(fieldLabel(QStringLiteral("Kraj:"), tab), row, 0);
    grid->addLayout(kraj, row++, 1);
    auto *nip = new QHBoxLayout;
    nip->setSpacing(10);
    nip->addWidget(Edit1);
    nip->addWidget(Panel1);
    nip->addStretch(1);
    grid->addWidget(LabelId, row, 0);
    grid->addLayout(nip, row++, 1);
    auto *miasto = new QHBoxLayout;
    miasto->setSpacing(6);
    miasto->addWidget(Edit2);
    miasto->addWidget(Edit3, 1);
    grid->addWidget(fieldLabel(QStringLiteral("Kod, miasto:"), tab), row, 0);
    grid->addLayout(miasto, row++, 1);
    grid->addWidget(fieldLabel(QStringLiteral("Ulica:"), tab), row, 0);
    grid->addWidget(Edit4, row++, 1);
    auto *rodzaj = new QHBoxLayout;
    rodzaj->addWidget(ComboBox1);
    rodzaj->addStretch(1);
    grid->addWidget(fieldLabel(QStringLiteral("Rodzaj:"), tab), row, 0);
    grid->addLayout(rodzaj, row++, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    przyciski->addWidget(Button1);
    przyciski->addWidget(Button2);
    layout->addLayout(przyciski);

    // Edit2 is left out of the loop because Edit2Change calls zmiana itself. The combo boxes use
    // activated, which fires only on a choice by the user, not on setCurrentIndex during display.
    connect(Memo1, &QPlainTextEdit::textChanged, this, guarded([this] { zmiana(); }));
    for (QLineEdit *e : {Edit1, Edit3, Edit4})
        connect(e, &QLineEdit::textChanged, this, guarded([this] { zmiana(); }));
    connect(ComboBox1, &QComboBox::activated, this, guarded([this] { zmiana(); }));
    connect(EditKraj, &QLineEdit::textChanged, this, guarded([this] { zmiana(); }));
    connect(ComboRodzajId, &QComboBox::activated, this, guarded([this] {
        pokazRodzaj();
        zmiana();
    }));
    connect(Edit2, &QLineEdit::textChanged, this, guarded([this] { Edit2Change(); }));
    connect(Edit1, &QLineEdit::returnPressed, this, guarded([this] { Sprawdz_NIP(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));

    // Closing with something typed asks whether to save it.
    askToSave(
        dialogs, [this] { return m_zmieniony; }, [this] { Button1Click(); },
        [this] { m_zmieniony = false; });

    resize(600, 380);
    setMinimumSize(500, 360);
}

// The record is read before anything changes, so an Error for a missing contractor leaves the
// window untouched. While the fields are filled, kontrahent_wczytany is false, so the textChanged
// signals from setText do not count as edits; it becomes true only at the end.
void TKontrahent_Edycja::Wyswietl_kontrahenta(qint64 id, Tryb tryb, Okno okno)
{
    // An existing contractor is read first: one that is gone leaves the window as it was.
    RekordyKontrahentow::Kontrahent dane;
    if (tryb == Tryb::Podglad) {
        const std::optional<RekordyKontrahentow::Kontrahent> k = m_rekordy->kontrahenci().wczytaj(id);
        if (!k)
            throw Error(QStringLiteral("Kontrahenta o numerze %1 nie ma już w bazie danych.").arg(id));
        dane = *k;
    }

    kontrahent_wczytany = false;
    m_zmieniony = false;
    ustawTryb(tryb);
    okno_wywolujace = okno;
    // A new contractor keeps id 0 until Button1Click stores the id that dodaj returns.
    id_kontrahenta = tryb == Tryb::Podglad ? id : 0;
    show();
    raise();
    activateWindow();
    Panel1->setVisible(false);

    if (tryb == Tryb::Podglad) {
        Zmiana_trybu(Wyglad::Podglad);
        const QString &nazwa = dane.nazwa;
        Label6->setText(QString::number(dane.id));
        setWindowTitle(QStringLiteral("Talvena - Kontrahent: ")
                       + (nazwa.size() > 100 ? nazwa.left(100) + QStringLiteral("...") : nazwa));
        selectChoice(ComboBox1, dane.typ);
        Memo1->setPlainText(nazwa);
        Edit2->setText(dane.kod);
        Edit3->setText(dane.miasto);
        Edit4->setText(dane.ulica);
        EditKraj->setText(dane.kraj);
        ComboRodzajId->setCurrentIndex(int(Identyfikator::zKodu(dane.rodzaj)));
        pokazRodzaj();
        Edit1->setText(dane.nip);
        // In view mode this only sets the mark; the duplicate check runs only while adding.
        Sprawdz_NIP();
    } else {
        setWindowTitle(QStringLiteral("Talvena - Dodawanie nowego Kontrahenta"));
        Zmiana_trybu(Wyglad::Edycja);
        Label6->setText(QStringLiteral("automatycznie nadawany"));
        Memo1->clear();
        // A new contractor starts as Ogólny, in PL, with a NIP.
        selectChoice(ComboBox1, QStringLiteral("Ogólny"));
        for (QLineEdit *e : {Edit2, Edit3, Edit4, Edit1})
            e->clear();
        EditKraj->setText(QStringLiteral("PL"));
        ComboRodzajId->setCurrentIndex(int(Identyfikator::Rodzaj::Nip));
        pokazRodzaj();
        // The name is typed first.
        Memo1->setFocus();
    }
    kontrahent_wczytany = true;
}

void TKontrahent_Edycja::Zmiana_trybu(Wyglad w)
{
    wyglad = w;
    // The six text fields and both buttons take the view look when w is Podglad; the combo boxes
    // are not in the list.
    EditorLook::mode({Memo1, EditKraj, Edit1, Edit2, Edit3, Edit4}, {Button1, Button2}, w == Wyglad::Podglad);
}

void TKontrahent_Edycja::ustawTryb(Tryb tryb)
{
    tryb_uruchomienia = tryb;
    // A stored contractor gets "zapisz", which also holds after it turns to the edit look; a new
    // one gets "dodaj".
    Button1->setText(tryb == Tryb::Podglad ? kZapisz : kDodaj);
}

void TKontrahent_Edycja::zmiana()
{
    if (!kontrahent_wczytany)
        return;
    m_zmieniony = true;
    // The first edit turns the view into the edit look, and from then on Escape no longer closes
    // the window (see closeOnEscape).
    Zmiana_trybu(Wyglad::Edycja);
}

void TKontrahent_Edycja::Edit2Change()
{
    zmiana();
    // Only a new contractor in Poland takes its city from the postal code.
    const QString kod = Edit2->text().trimmed();
    // The city is looked up only for a 6-character code such as "00-950" (the dash counts). The
    // country must read PL after trimming and upper-casing, and a lookup function must exist. An
    // empty answer leaves the city as typed.
    if (tryb_uruchomienia == Tryb::Podglad || kod.size() != 6 || !m_miastoZKodu
        || EditKraj->text().trimmed().toUpper() != QLatin1String("PL"))
        return;
    const QString miasto = m_miastoZKodu(kod);
    if (!miasto.isEmpty())
        Edit3->setText(miasto);
}

void TKontrahent_Edycja::Sprawdz_NIP()
{
    const QString nip = Edit1->text().trimmed();
    // An empty box leaves the mark as it was and is not checked for duplicates.
    if (nip.isEmpty())
        return;
    // A UE number is marked when bladVatUE returns a message. A NIP is marked when AnalizaNIP,
    // given the digits without dashes, returns non-zero. Other kinds are never marked.
    if (rodzajId() == QLatin1String("UE")) {
        Panel1->setVisible(!Identyfikator::bladVatUE(nip).isEmpty());
    } else if (rodzajId() == QLatin1String("NIP")) {
        QString cyfry = nip;
        cyfry.remove(QLatin1Char('-'));
        Panel1->setVisible(Walidatory::AnalizaNIP(cyfry) != 0);
    } else {
        Panel1->setVisible(false);
    }

    // A duplicate is the same number with or without dashes, blanks or "PL"; it is advice,
    // not a refusal.
    if (tryb_uruchomienia != Tryb::Dodawanie)
        return;
    // The lookup gets the trimmed text as typed. The notice shows only when the stored contractor
    // found has a name.
    const std::optional<RekordyKontrahentow::Kontrahent> inny = m_rekordy->kontrahenci().zNipem(nip);
    if (!inny)
        return;
    const QString &nazwa = inny->nazwa;
    if (!nazwa.isEmpty())
        m_dialogs.information(QStringLiteral("UWAGA!!!\r\rW systemie znajduje się już Kontrahent o "
                                             "numerze NIP: ")
                              + nip + QLatin1Char('\r') + nazwa);
}

void TKontrahent_Edycja::Button1Click()
{
    // Each field is trimmed and the country is upper-cased before the checks, so " de " is checked
    // and stored as "DE".
    RekordyKontrahentow::Kontrahent k;
    k.nazwa = Memo1->toPlainText().trimmed();
    k.nip = Edit1->text().trimmed();
    k.kod = Edit2->text().trimmed();
    k.miasto = Edit3->text().trimmed();
    k.ulica = Edit4->text().trimmed();
    k.typ = ComboBox1->currentText();
    k.rodzaj = rodzajId();
    k.kraj = EditKraj->text().trimmed().toUpper();
    const QString &nazwa = k.nazwa, &nip = k.nip, &rodzaj = k.rodzaj, &kraj = k.kraj;
    // The BRAK kind may be saved without a number; pokazRodzaj has already emptied its box.
    const bool bezId = rodzaj == QLatin1String("BRAK");
    if (nazwa.isEmpty() || (nip.isEmpty() && !bezId)) {
        m_dialogs.information(QStringLiteral(
            "Nieprawidłowe dane!\r\rNależy wypełnić podstawowe informacje o Kontrahencie: \r"
            " - nazwę Kontrahenta,\r - Numer Identyfikacji Podatkowej (NIP)."));
        return;
    }
    if (!Identyfikator::czyKodKraju(kraj)) {
        m_dialogs.information(QStringLiteral("Nieprawidłowe dane!\r\rKraj Kontrahenta to dwuliterowy kod ISO "
                                             "(PL, DE, CZ, US…), a wpisano „%1”.")
                                  .arg(kraj));
        return;
    }
    // A Polish NIP is marked when wrong, as always; the kinds abroad are refused when they do
    // not fit the country.
    if (rodzaj != QLatin1String("NIP") || kraj != QLatin1String("PL")) {
        // For example, a NIP with country DE, or a UE number, comes here and is refused with the
        // message from Identyfikator::blad.
        const QString blad = Identyfikator::blad(Identyfikator::zKodu(rodzaj), nip, kraj);
        if (!blad.isEmpty()) {
            m_dialogs.information(QStringLiteral("Nieprawidłowe dane!\r\r") + blad);
            return;
        }
    }

    if (tryb_uruchomienia == Tryb::Podglad) {
        // zmien returns false when the row no longer exists.
        const qint64 id = id_kontrahenta;
        // A contractor deleted meanwhile is not silently left unsaved.
        if (!m_rekordy->kontrahenci().zmien(id, k))
            throw Error(QStringLiteral("Kontrahenta o numerze %1 nie ma już w bazie danych; "
                                       "zmian nie zapisano.")
                            .arg(id));
        odswiezWywolujace(nazwa);
        // Showing the contractor again reads the stored row, clears the changed mark and brings
        // back the view look.
        Wyswietl_kontrahenta(id, Tryb::Podglad, okno_wywolujace);
        return;
    }

    const qint64 id = m_rekordy->kontrahenci().dodaj(k);
    // The mark is cleared so the stored contractor does not count as unsaved text.
    m_zmieniony = false;
    // From here the window holds the stored contractor.
    ustawTryb(Tryb::Podglad);
    id_kontrahenta = id;
    odswiezWywolujace(nazwa);
    // A contractor added from an invoice window only hides this window; from elsewhere, the stored
    // contractor is shown in view mode.
    if (okno_wywolujace == Okno::Faktura)
        hide();
    else
        Wyswietl_kontrahenta(id, Tryb::Podglad, okno_wywolujace);
}

QString TKontrahent_Edycja::rodzajId() const
{
    // The index is clamped to 0..3, so an empty combo (-1) gives kind 0.
    return Identyfikator::kod(Identyfikator::Rodzaj(qBound(0, ComboRodzajId->currentIndex(), 3)));
}

void TKontrahent_Edycja::pokazRodzaj()
{
    const Identyfikator::Rodzaj r = Identyfikator::zKodu(rodzajId());
    const bool brak = r == Identyfikator::Rodzaj::Brak;
    // The label takes the kind's name with a colon. For BRAK the label is empty and the box is
    // hidden.
    LabelId->setText(brak ? QString() : Identyfikator::etykieta(r) + QLatin1Char(':'));
    Edit1->setVisible(!brak);
    // A private person has no number to keep.
    if (brak) {
        Edit1->clear();
        Panel1->setVisible(false);
    }
}

void TKontrahent_Edycja::Button2Click()
{
    // Cancelling a new contractor hides the window. For a stored one, it shows the stored row
    // again and drops the edits.
    if (tryb_uruchomienia == Tryb::Dodawanie)
        hide();
    else
        Wyswietl_kontrahenta(id_kontrahenta, Tryb::Podglad, okno_wywolujace);
}

void TKontrahent_Edycja::odswiezWywolujace(const QString &nazwa)
{
    // m_zmiany may be null, and then nothing is signalled. Otherwise the saved name goes out with
    // kontrahenciZmienieni.
    if (m_zmiany)
        emit m_zmiany->kontrahenciZmienieni(nazwa);
}

bool TKontrahent_Edycja::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the box for another field or button checks it; the window losing the focus
    // to another window or to a box (the warning's own) does not.
    if (watched == Edit1 && event->type() == QEvent::FocusOut) {
        // A FocusOut event is a QFocusEvent, so the cast holds.
        const Qt::FocusReason powod = static_cast<QFocusEvent *>(event)->reason();
        if (powod != Qt::ActiveWindowFocusReason && powod != Qt::PopupFocusReason)
            Guard::run([this] { Sprawdz_NIP(); });
    }
    // The event always goes on to the base filter, whether checked or not.
    return ModuleWindow::eventFilter(watched, event);
}
