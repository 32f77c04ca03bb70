// The window TPodatkowaKsiega_Edycja (see PodatkowaKsiega_Edycjafrm.h).
#include "PodatkowaKsiega_Edycjafrm.h"

#include "WpisKsiegi.h"

#include "Database.h"
#include "Errors.h"
#include "Formats.h"
#include "Query.h"
#include "AmountKeyFilter.h"
#include "ChoiceList.h"
#include "FormFields.h"
#include "Dialogs.h"
#include "EditorLook.h"
#include "Guard.h"
#include "Walidatory.h"
#include "Zmiany.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTytul = QStringLiteral("Talvena - Wpis do Podatkowej Księgi Przychodów i Rozchodów");
// Button2's caption in the adding mode.
const QString kDodaj = QStringLiteral("dodaj");

// A group of amount fields, each under its heading of three lines.
QGroupBox *grupaKwot(const QString &tytul, const QList<std::pair<QString, QLineEdit *>> &kwoty,
                     QWidget *parent)
{
    // The fields were created with the page as parent; setParent moves each into this group.
    // Headings go on row 0 and fields on row 1, one column per pair, in the order given.
    auto *box = new QGroupBox(tytul, parent);
    box->setAlignment(Qt::AlignHCenter);
    auto *g = new QGridLayout(box);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);
    int kolumna = 0;
    for (const auto &[naglowek, kwota] : kwoty) {
        auto *l = new QLabel(naglowek, box);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        g->addWidget(l, 0, kolumna);
        kwota->setParent(box);
        g->addWidget(kwota, 1, kolumna);
        ++kolumna;
    }
    return box;
}

} // namespace

// Builds the entry form and connects its fields. The window then takes a fixed size from its
// layout.
TPodatkowaKsiega_Edycja::TPodatkowaKsiega_Edycja(Database &db, Dialogs &dialogs, QWidget *parent)
    : ModuleWindow(kTytul + QStringLiteral(" - [automatyczny tryb]"), parent), m_db(db), m_rekordy(Rekordy::otworz(db)),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("PodatkowaKsiega_Edycja"));
    // Escape closes an entry being looked at; one being edited waits for its buttons.
    closeOnEscape([this] { return Button2->isHidden(); });
    QWidget *tab = addTabPage(QStringLiteral("Wpis Księgi"));
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);


    Edit1 = textField(QStringLiteral("Edit1"), tab);
    Edit1->setReadOnly(true);
    Edit1->setAlignment(Qt::AlignCenter);
    DateTimePicker1 = dateField(QStringLiteral("DateTimePicker1"), tab);
    // Hidden until Button1 opens date picking; Edit1 and this picker are never shown together.
    DateTimePicker1->setVisible(false);
    Button1 = pushButton(QStringLiteral("Button1"), QStringLiteral("..."), tab);
    Button1->setFixedWidth(40);
    Edit2 = textField(QStringLiteral("Edit2"), tab);
    // The amounts of a correcting invoice's entry take a minus sign.
    connect(Edit2, &QLineEdit::textChanged, this, [this] { Guard::run([this] { korekta(); }); });
    Edit2->setAlignment(Qt::AlignCenter);
    Edit12 = textField(QStringLiteral("Edit12"), tab);
    Edit12->setAlignment(Qt::AlignCenter);
    EditorLook::capitals(Edit12);
    Edit13 = textField(QStringLiteral("Edit13"), tab);
    Edit13->setAlignment(Qt::AlignCenter);
    Memo1 = new QPlainTextEdit(tab);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);
    // Three text lines high, plus both frame edges and ten pixels of padding.
    Memo1->setFixedHeight(3 * Memo1->fontMetrics().lineSpacing() + 2 * Memo1->frameWidth() + 10);
    Edit3 = textField(QStringLiteral("Edit3"), tab);
    Edit3->setAlignment(Qt::AlignCenter);
    ComboBox1 = new QComboBox(tab);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Sprzedaż towarów i usług"),
                         QStringLiteral("Zakup towarów handlowych"), QStringLiteral("Koszty biurowe"),
                         QStringLiteral("Koszty biurowe - pełne brutto"),
                         QStringLiteral("Koszty wykorzystania samochodu 50/50"),
                         QStringLiteral("Koszty inne")});
    // No description is chosen until an entry or an invoice selects one.
    ComboBox1->setCurrentIndex(-1);

    auto *dane = new QGridLayout;
    dane->setHorizontalSpacing(10);
    dane->setVerticalSpacing(8);
    auto *wierszDaty = new QHBoxLayout;
    wierszDaty->setSpacing(6);
    Edit1->setFixedWidth(130);
    DateTimePicker1->setFixedWidth(130);
    wierszDaty->addWidget(Edit1);
    wierszDaty->addWidget(DateTimePicker1);
    wierszDaty->addWidget(Button1);
    wierszDaty->addStretch(1);
    dane->addWidget(fieldLabel(QStringLiteral("Data zdarzenia gospodarczego:"), tab), 0, 0);
    dane->addLayout(wierszDaty, 0, 1);
    dane->addWidget(fieldLabel(QStringLiteral("Numer dowodu księgowego:"), tab), 1, 0);
    dane->addWidget(Edit2, 1, 1);
    dane->addWidget(fieldLabel(QStringLiteral("Numer KSeF faktury:"), tab), 2, 0);
    dane->addWidget(Edit12, 2, 1);
    dane->addWidget(fieldLabel(QStringLiteral("NIP kontrahenta:"), tab), 3, 0);
    dane->addWidget(Edit13, 3, 1);
    auto *nazwa = fieldLabel(QStringLiteral("Imię i nazwisko (firma):"), tab);
    nazwa->setAlignment(Qt::AlignRight | Qt::AlignTop);
    dane->addWidget(nazwa, 4, 0);
    dane->addWidget(Memo1, 4, 1);
    dane->addWidget(fieldLabel(QStringLiteral("Adres:"), tab), 5, 0);
    dane->addWidget(Edit3, 5, 1);
    dane->addWidget(fieldLabel(QStringLiteral("Opis zdarzenia gospodarczego:"), tab), 6, 0);
    dane->addWidget(ComboBox1, 6, 1);
    dane->setColumnStretch(1, 1);
    layout->addLayout(dane);

    QList<QLineEdit *> k;
    // Creates Edit4..Edit11 in this order. Each gets an AmountKeyFilter, kept in m_filtryKwot so
    // korekta can switch the minus sign on them, and this window's event filter for reformatting
    // on focus-out.
    for (int i = 4; i <= 11; ++i) {
        QLineEdit *e = textField(QStringLiteral("Edit%1").arg(i), tab);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(105);
        m_filtryKwot << AmountKeyFilter::install(e, true);
        e->installEventFilter(this);
        k << e;
    }
    // The order here is the order of kwoty(), which the headings, the saved amounts and the column
    // names in Uruchom_wpis all follow.
    Edit4 = k[0];
    Edit5 = k[1];
    Edit6 = k[2];
    Edit7 = k[3];
    Edit8 = k[4];
    Edit9 = k[5];
    Edit10 = k[6];
    Edit11 = k[7];
    // The totals are added from their parts, never typed.
    for (QLineEdit *e : {Edit6, Edit11}) {
        e->setReadOnly(true);
        // Without the window's filter, leaving a total never reformats it.
        e->removeEventFilter(this);
    }
    auto *grupy = new QHBoxLayout;
    grupy->setSpacing(10);
    grupy->addWidget(grupaKwot(QStringLiteral("PRZYCHÓD"),
                               {{QStringLiteral("wartość\nsprzedanych\ntowarów i usług"), Edit4},
                                {QStringLiteral("pozostałe\nprzychody"), Edit5},
                                {QStringLiteral("razem\nprzychód"), Edit6}},
                               tab));
    grupy->addWidget(grupaKwot(QString(),
                               {{QStringLiteral("zakup towarów\nhandlowych\ni usług"), Edit7},
                                {QStringLiteral("koszty\nuboczne\nzakupu"), Edit8}},
                               tab));
    grupy->addWidget(grupaKwot(QStringLiteral("WYDATKI (KOSZTY)"),
                               {{QStringLiteral("wynagrodzenia\nw gotówce\ni naturze"), Edit9},
                                {QStringLiteral("pozostałe\nwydatki"), Edit10},
                                {QStringLiteral("razem\nwydatki"), Edit11}},
                               tab));
    layout->addLayout(grupy);

    // The research and development costs and the notes, below the amounts.
    Edit14 = textField(QStringLiteral("Edit14"), tab);
    // Edit15 is not in m_filtryKwot, so korekta never allows a minus on it; KwotaExit also never
    // passes the correction flag for it.
    Edit15 = amountField(QStringLiteral("Edit15"), tab, true);
    Edit15->setFixedWidth(105);
    Edit15->installEventFilter(this);
    Edit16 = textField(QStringLiteral("Edit16"), tab);
    auto *dodatkowe = new QHBoxLayout;
    dodatkowe->setSpacing(10);
    auto *br = new QGroupBox(QStringLiteral("KOSZTY DZIAŁALNOŚCI BADAWCZO-ROZWOJOWEJ"), tab);
    br->setAlignment(Qt::AlignHCenter);
    auto *gbr = new QGridLayout(br);
    gbr->setHorizontalSpacing(8);
    gbr->setVerticalSpacing(4);
    auto *opisBR = new QLabel(QStringLiteral("opis kosztu"), br);
    opisBR->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    auto *wartoscBR = new QLabel(QStringLiteral("wartość"), br);
    wartoscBR->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    gbr->addWidget(opisBR, 0, 0);
    gbr->addWidget(wartoscBR, 0, 1);
    Edit14->setParent(br);
    Edit15->setParent(br);
    gbr->addWidget(Edit14, 1, 0);
    gbr->addWidget(Edit15, 1, 1);
    gbr->setColumnStretch(0, 1);
    dodatkowe->addWidget(br, 3);
    auto *uwagi = new QGroupBox(QStringLiteral("UWAGI"), tab);
    uwagi->setAlignment(Qt::AlignHCenter);
    auto *gu = new QVBoxLayout(uwagi);
    gu->setSpacing(4);
    auto *uwagiNaglowek = new QLabel(QStringLiteral("uwagi do wpisu"), uwagi);
    uwagiNaglowek->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    gu->addWidget(uwagiNaglowek);
    Edit16->setParent(uwagi);
    gu->addWidget(Edit16);
    dodatkowe->addWidget(uwagi, 2);
    layout->addLayout(dodatkowe);

    auto *przyciski = new QHBoxLayout;
    Button2 = pushButton(QStringLiteral("Button2"), kDodaj, tab);
    Button3 = pushButton(QStringLiteral("Button3"), QStringLiteral("anuluj"), tab);
    Button2->setMinimumWidth(110);
    Button3->setMinimumWidth(110);
    przyciski->addStretch(1);
    przyciski->addWidget(Button2);
    przyciski->addWidget(Button3);
    layout->addLayout(przyciski);

    // The view look hides the buttons without moving anything.
    for (QWidget *w : {static_cast<QWidget *>(Button1), static_cast<QWidget *>(Button2),
                       static_cast<QWidget *>(Button3)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }

    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    // Any typing in a viewed entry switches it to the edit look through PoleChange.
    for (QLineEdit *e : {Edit2, Edit12, Edit13, Edit3, Edit14, Edit16})
        connect(e, &QLineEdit::textChanged, this, guarded([this] { PoleChange(); }));
    // Includes the totals and Edit15. Enter in any of them reformats all nine through KwotaEnter.
    for (QLineEdit *e : wszystkieKwoty()) {
        connect(e, &QLineEdit::textChanged, this, guarded([this] { PoleChange(); }));
        connect(e, &QLineEdit::returnPressed, this, guarded([this] { KwotaEnter(); }));
    }
    // Only the four parts re-add the totals.
    for (QLineEdit *e : {Edit4, Edit5, Edit9, Edit10})
        connect(e, &QLineEdit::textChanged, this, guarded([this] { dodajRazem(); }));
    connect(Memo1, &QPlainTextEdit::textChanged, this, guarded([this] { PoleChange(); }));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, guarded([this] { PoleChange(); }));

    Guard::run([this] { FormCreate(); });
    adjustSize();
    setFixedSize(sizeHint());
}

void TPodatkowaKsiega_Edycja::FormCreate()
{
    DateTimePicker1->setDateTime(QDateTime::currentDateTime());
    // The window starts in the adding look until Uruchom_wpis or Dodaj_fakture sets it up.
    Zmiana_trybu(Tryb::Dodawanie);
}

QList<QLineEdit *> TPodatkowaKsiega_Edycja::kwoty() const
{
    // Eight fields: the three income amounts, the two purchase amounts and the three expense
    // amounts. Their indices match WpisKsiegi::naglowkiKwot and the order of Wpis::kwoty.
    return {Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11};
}

// Edit15 comes last, matching "Wartosc_BR" last in the column list of Uruchom_wpis.
QList<QLineEdit *> TPodatkowaKsiega_Edycja::wszystkieKwoty() const { return kwoty() << Edit15; }

QList<QWidget *> TPodatkowaKsiega_Edycja::pola() const
{
    // The fields whose look follows the mode. The two totals are left out because Zmiana_trybu
    // always keeps them in the view look.
    QList<QWidget *> out{Edit1, Edit2, Edit12, Edit13, Edit3, Memo1, Edit14, Edit16};
    for (QLineEdit *e : wszystkieKwoty())
        if (e != Edit6 && e != Edit11)
            out << e;
    return out;
}

void TPodatkowaKsiega_Edycja::dodajRazem()
{
    // A part being typed that is no number yet leaves its total as it was.
    const QString przychod = WpisKsiegi::razem(Edit4->text(), Edit5->text());
    if (!przychod.isEmpty())
        Edit6->setText(przychod);
    const QString wydatki = WpisKsiegi::razem(Edit9->text(), Edit10->text());
    if (!wydatki.isEmpty())
        Edit11->setText(wydatki);
}

// Only Podglad gives the view look; Dodawanie and Edycja both give the edit look. With the buttons
// hidden, Button2->isHidden() is how PoleChange and the Escape handler tell that an entry is being
// looked at.
void TPodatkowaKsiega_Edycja::Zmiana_trybu(Tryb tryb)
{
    const bool podglad = tryb == Tryb::Podglad;
    EditorLook::apply(pola(), podglad ? EditorLook::kView : EditorLook::kEdit);
    EditorLook::view({Edit6, Edit11});
    Button1->setVisible(!podglad);
    Button2->setVisible(!podglad);
    Button3->setVisible(!podglad);
}

void TPodatkowaKsiega_Edycja::Uruchom_wpis(qint64 id, Tryb tryb_uruchomienia)
{
    // The invoice currency belongs to one entry; only Dodaj_fakture sets it again.
    m_waluta.reset();
    const bool podglad = tryb_uruchomienia == Tryb::Podglad;
    Query q;
    if (podglad) {
        // An entry that is not there leaves the window as it was.
        if (!m_rekordy->ksiega().wpis(q, id))
            throw Error(QStringLiteral("W Podatkowej Księdze nie ma wpisu o identyfikatorze %1.").arg(id));
    }
    // While false, the textChanged signals from the filling below reach PoleChange without
    // switching the look.
    wpis_wczytany = false;
    show();
    raise();
    activateWindow();
    tryb_wpisu = tryb_uruchomienia;

    // Clears the line edits; Memo1 is cleared next. ComboBox1 is not reset here.
    for (QWidget *w : pola()) {
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->clear();
    }
    Memo1->clear();
    Edit1->setVisible(true);
    DateTimePicker1->setVisible(false);
    m_wyborDaty = false;
    Button1->setText(QStringLiteral("..."));

    if (tryb_uruchomienia == Tryb::Dodawanie) {
        Button2->setText(kDodaj);
        Zmiana_trybu(Tryb::Dodawanie);
        setWindowTitle(kTytul + QStringLiteral(" - Dodawanie nowego wpisu"));
        id_wpisu = 0;
        // All nine amounts, totals included, start at "0,00".
        for (QLineEdit *e : wszystkieKwoty())
            e->setText(QStringLiteral("0,00"));
        // A new entry is most often of today.
        DateTimePicker1->setDate(QDate::currentDate());
        Edit1->setText(Formats::date(QDate::currentDate()));
    } else if (podglad) {
        Zmiana_trybu(tryb_uruchomienia);
        setWindowTitle(kTytul);
        id_wpisu = id;
        Memo1->setPlainText(q.field(QStringLiteral("Nazwa")).asString());
        Edit1->setText(Formats::date(q.field(QStringLiteral("Data")).asDate()));
        Edit2->setText(q.field(QStringLiteral("Numer")).asString());
        Edit3->setText(q.field(QStringLiteral("Adres")).asString());
        Edit12->setText(q.field(QStringLiteral("Numer_KSeF")).asString());
        Edit13->setText(q.field(QStringLiteral("NIP")).asString());
        Edit14->setText(q.field(QStringLiteral("Opis_BR")).asString());
        Edit16->setText(q.field(QStringLiteral("Uwagi")).asString());
        // Nine column names in the order of wszystkieKwoty(), one per field.
        const char *const kolumny[] = {"Przychod_wartosc", "Przychod_pozostale", "Przychod_razem",
                                       "Zakup", "Koszty", "Wynagrodzenia", "Pozostale", "Razem_wydatki",
                                       "Wartosc_BR"};
        const QList<QLineEdit *> k = wszystkieKwoty();
        for (int i = 0; i < k.size(); ++i)
            k[i]->setText(Formats::amount(q.field(QLatin1String(kolumny[i])).asFloat()));
        // Selects the entry whose text matches the stored description.
        selectChoice(ComboBox1, q.field(QStringLiteral("Opis")).asString());
        Button2->setText(QStringLiteral("zapisz"));
    }
    // From here on, any edit of a viewed entry shows the buttons. tryb_wpisu stays Podglad, so
    // Button2Click then updates id_wpisu rather than adding.
    wpis_wczytany = true;
}

void TPodatkowaKsiega_Edycja::PoleChange()
{
    // The save button shows only in the edit look.
    if (wpis_wczytany && Button2->isHidden())
        Zmiana_trybu(Tryb::Edycja);
}

void TPodatkowaKsiega_Edycja::Button1Click()
{
    // The first click shows the picker with Edit1's date; the second writes the picked date back
    // into Edit1 in the program's date format.
    if (!m_wyborDaty) {
        m_wyborDaty = true;
        Button1->setText(QStringLiteral("OK"));
        Edit1->setVisible(false);
        DateTimePicker1->setVisible(true);
        // An empty Edit1 leaves the picker on its previous date.
        if (!Edit1->text().isEmpty())
            DateTimePicker1->setDate(Formats::toDate(Edit1->text()));
        DateTimePicker1->setFocus();
    } else {
        m_wyborDaty = false;
        Button1->setText(QStringLiteral("..."));
        DateTimePicker1->setVisible(false);
        Edit1->setVisible(true);
        Edit1->setText(Formats::date(DateTimePicker1->date()));
    }
}

void TPodatkowaKsiega_Edycja::KwotaExit(QLineEdit *pole)
{
    // A text that is no number stays as typed; the conversion error names the field.
    const QString naglowek = pole == Edit15 ? WpisKsiegi::naglowekWartosciBR()
                                            : WpisKsiegi::naglowkiKwot().value(kwoty().indexOf(pole));
    // A minus is accepted only in one of the eight amounts of a correcting invoice's entry.
    pole->setText(Formats::amount(Formats::fieldNumber(pole->text(), naglowek, pole != Edit15 && korekta())));
}

bool TPodatkowaKsiega_Edycja::korekta()
{
    // Asks the database on each call whether the number in Edit2 is a correcting invoice's. This
    // runs on every change to Edit2.
    const bool tak = WpisKsiegi::korekty(m_db, Edit2->text().trimmed());
    // Switches the minus key on or off for all eight amount filters.
    for (AmountKeyFilter *f : std::as_const(m_filtryKwot))
        f->setMinusAllowed(tak);
    return tak;
}

void TPodatkowaKsiega_Edycja::KwotaEnter()
{
    // Reformats all nine amounts, including the read-only totals, which have no focus-out
    // reformatting of their own.
    for (QLineEdit *e : wszystkieKwoty())
        KwotaExit(e);
}

bool TPodatkowaKsiega_Edycja::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a field is the focus moving on within the window, not the window losing it
    // to another one or to a menu.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason powod = static_cast<QFocusEvent *>(event)->reason();
        auto *e = qobject_cast<QLineEdit *>(watched);
        // Only Edit4, Edit5, Edit7..Edit10 and Edit15 still carry this filter, so only they are
        // reformatted here.
        if (e && wszystkieKwoty().contains(e) && powod != Qt::ActiveWindowFocusReason
            && powod != Qt::PopupFocusReason)
            Guard::run([this, e] { KwotaExit(e); });
    }
    // The event always goes on, so the field still handles its own focus loss.
    return ModuleWindow::eventFilter(watched, event);
}

void TPodatkowaKsiega_Edycja::Button2Click()
{
    // A date picked but not yet confirmed with "OK" is the one the user means.
    if (m_wyborDaty)
        Button1Click();
    // The entry as typed: texts are trimmed, while the amounts are taken as shown.
    // WpisKsiegi::blad checks it before anything is saved.
    WpisKsiegi::Wpis w;
    w.data = Edit1->text().trimmed();
    w.numer = Edit2->text().trimmed();
    w.nazwa = Memo1->toPlainText().trimmed();
    w.adres = Edit3->text().trimmed();
    w.opis = ComboBox1->currentText().trimmed();
    w.kwoty.clear();
    for (QLineEdit *e : kwoty())
        w.kwoty << e->text();
    w.ksef = Edit12->text().trimmed();
    w.nip = Edit13->text().trimmed();
    w.opisBR = Edit14->text().trimmed();
    w.wartoscBR = Edit15->text();
    w.uwagi = Edit16->text().trimmed();
    w.waluta = m_waluta;
    // Recomputed from the number as it stands now.
    w.korekta = korekta();
    const QString blad = WpisKsiegi::blad(w);
    if (!blad.isEmpty()) {
        m_dialogs.information(blad);
        return;
    }
    const bool dodawanie = tryb_wpisu == Tryb::Dodawanie;
    // An id of 0 asks for a new entry. The id returned is the one saved, used to show it below.
    const qint64 id = WpisKsiegi::zapisz(m_db, w, dodawanie ? 0 : id_wpisu);
    // Other windows are told only when a change notifier has been set.
    if (m_zmiany)
        emit m_zmiany->ksiegaZmieniona();
    // Shows the entry as stored, in the view look.
    Uruchom_wpis(id, Tryb::Podglad);
}

void TPodatkowaKsiega_Edycja::Button3Click()
{
    // Cancelling a new entry closes the window. Cancelling an edit reloads the stored entry, which
    // discards the changes or throws if the entry is gone.
    if (tryb_wpisu == Tryb::Dodawanie)
        close();
    else
        Uruchom_wpis(id_wpisu, Tryb::Podglad);
}

void TPodatkowaKsiega_Edycja::Dodaj_fakture(qint64 id_faktury)
{
    // No result ends the method silently. A refusal or an invoice already in the book is only
    // reported, and the form is left as it was.
    const std::optional<WpisKsiegi::Ksiegowanie> k = WpisKsiegi::zFaktury(m_db, id_faktury);
    if (!k)
        return;
    if (!k->odmowa.isEmpty()) {
        m_dialogs.information(k->odmowa);
        return;
    }
    if (k->wKsiedze) {
        m_dialogs.information(QStringLiteral("Faktura o numerze: %1 z dnia: %2\rjuż znajduje się w "
                                             "Podatkowej Księdze Przychodów i Rozchodów!")
                                  .arg(k->numer, k->data));
        return;
    }
    // A blank adding form is opened first, then overwritten with the invoice's values. Setting the
    // parts here also re-adds the totals through dodajRazem whenever a part's text changes.
    Uruchom_wpis(0, Tryb::Dodawanie);
    const WpisKsiegi::Wpis &w = k->wpis;
    Edit1->setText(w.data);
    Edit2->setText(w.numer);
    Edit3->setText(w.adres);
    Memo1->setPlainText(w.nazwa);
    selectChoice(ComboBox1, w.opis);
    const QList<QLineEdit *> pola = kwoty();
    // The eight amounts in kwoty() order, as WpisKsiegi::zFaktury gives them.
    for (int i = 0; i < pola.size(); ++i)
        pola[i]->setText(w.kwoty.at(i));
    Edit13->setText(w.nip);
    Edit12->setText(w.ksef);
    // Kept for Button2Click, which saves it with the entry.
    m_waluta = w.waluta;
    // The remarks are copied only for an invoice with a currency.
    if (w.waluta)
        Edit16->setText(w.uwagi);
    if (!k->uwagaKursu.isEmpty())
        m_dialogs.information(k->uwagaKursu);
    // Sets the minus permission for the number just filled in.
    korekta();
}
