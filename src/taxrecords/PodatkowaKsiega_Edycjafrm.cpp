// The window TPodatkowaKsiega_Edycja (see PodatkowaKsiega_Edycjafrm.h).
#include "PodatkowaKsiega_Edycjafrm.h"

#include "datastore/Database.h"
#include "datastore/Errors.h"
#include "datastore/Formats.h"
#include "datastore/Query.h"
#include "platform/AmountKeyFilter.h"
#include "platform/ChoiceList.h"
#include "platform/FormFields.h"
#include "platform/Dialogs.h"
#include "platform/EditorLook.h"
#include "platform/Guard.h"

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
const QString kDodaj = QStringLiteral("dodaj");

// The longest texts the entry's columns hold, by the heading of their field.
struct Limit
{
    const char *naglowek;
    int znakow;
};
const Limit kNumer{"Numer dowodu księgowego", 20};
const Limit kNazwa{"Imię i nazwisko (firma)", 255};
const Limit kAdres{"Adres", 60};

// A group of amount fields, each under its heading of three lines.
QGroupBox *grupaKwot(const QString &tytul, const QList<std::pair<QString, QLineEdit *>> &kwoty,
                     QWidget *parent)
{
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

TPodatkowaKsiega_Edycja::TPodatkowaKsiega_Edycja(Database &db, Dialogs &dialogs, QWidget *parent)
    : ModuleWindow(kTytul + QStringLiteral(" - [automatyczny tryb]"), parent), m_db(db),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("PodatkowaKsiega_Edycja"));
    // Escape closes an entry being looked at; one being edited waits for its buttons.
    closeOnEscape([this] { return Button2->isHidden(); });
    QWidget *tab = addTabPage(QStringLiteral("Wpis Księgi"));
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);

    Label_ID = new QLabel(QStringLiteral("0"), tab);
    Label_ID->setObjectName(QStringLiteral("Label_ID"));
    Label_ID->setVisible(false);

    Edit1 = textField(QStringLiteral("Edit1"), tab);
    Edit1->setReadOnly(true);
    Edit1->setAlignment(Qt::AlignCenter);
    DateTimePicker1 = dateField(QStringLiteral("DateTimePicker1"), tab);
    DateTimePicker1->setVisible(false);
    Button1 = new QPushButton(QStringLiteral("..."), tab);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFixedWidth(40);
    Edit2 = textField(QStringLiteral("Edit2"), tab);
    Edit2->setAlignment(Qt::AlignCenter);
    Memo1 = new QPlainTextEdit(tab);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);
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
    auto *nazwa = fieldLabel(QStringLiteral("Imię i nazwisko (firma):"), tab);
    nazwa->setAlignment(Qt::AlignRight | Qt::AlignTop);
    dane->addWidget(nazwa, 2, 0);
    dane->addWidget(Memo1, 2, 1);
    dane->addWidget(fieldLabel(QStringLiteral("Adres:"), tab), 3, 0);
    dane->addWidget(Edit3, 3, 1);
    dane->addWidget(fieldLabel(QStringLiteral("Opis zdarzenia gospodarczego:"), tab), 4, 0);
    dane->addWidget(ComboBox1, 4, 1);
    dane->setColumnStretch(1, 1);
    layout->addLayout(dane);

    QList<QLineEdit *> k;
    for (int i = 4; i <= 11; ++i) {
        QLineEdit *e = textField(QStringLiteral("Edit%1").arg(i), tab);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(105);
        AmountKeyFilter::install(e, true);
        e->installEventFilter(this);
        k << e;
    }
    Edit4 = k[0];
    Edit5 = k[1];
    Edit6 = k[2];
    Edit7 = k[3];
    Edit8 = k[4];
    Edit9 = k[5];
    Edit10 = k[6];
    Edit11 = k[7];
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

    auto *przyciski = new QHBoxLayout;
    Button2 = new QPushButton(kDodaj, tab);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("anuluj"), tab);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button2->setMinimumWidth(110);
    Button3->setMinimumWidth(110);
    przyciski->addWidget(Label_ID);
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
    for (QLineEdit *e : {Edit2, Edit3})
        connect(e, &QLineEdit::textChanged, this, guarded([this] { PoleChange(); }));
    for (QLineEdit *e : std::as_const(k)) {
        connect(e, &QLineEdit::textChanged, this, guarded([this] { PoleChange(); }));
        connect(e, &QLineEdit::returnPressed, this, guarded([this] { KwotaEnter(); }));
    }
    connect(Memo1, &QPlainTextEdit::textChanged, this, guarded([this] { PoleChange(); }));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, guarded([this] { PoleChange(); }));

    Guard::run([this] { FormCreate(); });
    adjustSize();
    setFixedSize(sizeHint());
}

void TPodatkowaKsiega_Edycja::FormCreate()
{
    DateTimePicker1->setDateTime(QDateTime::currentDateTime());
    Zmiana_trybu(kDodaj);
}

QList<QLineEdit *> TPodatkowaKsiega_Edycja::kwoty() const
{
    return {Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11};
}

QList<QWidget *> TPodatkowaKsiega_Edycja::pola() const
{
    QList<QWidget *> out{Edit1, Edit2, Edit3, Memo1};
    for (QLineEdit *e : kwoty())
        out << e;
    return out;
}

void TPodatkowaKsiega_Edycja::Zmiana_trybu(const QString &tryb)
{
    const bool podglad = tryb == QLatin1String("podglad");
    EditorLook::apply(pola(), podglad ? EditorLook::kView : EditorLook::kEdit);
    Button1->setVisible(!podglad);
    Button2->setVisible(!podglad);
    Button3->setVisible(!podglad);
}

void TPodatkowaKsiega_Edycja::Uruchom_wpis(const QString &id_wpisu, const QString &tryb_uruchomienia)
{
    const bool podglad = tryb_uruchomienia == QLatin1String("podglad");
    Query q(&m_db);
    if (podglad) {
        // An entry that is not there leaves the window as it was.
        q.setSql(QStringLiteral("SELECT * FROM Ksiega_podatkowa WHERE ID_Ksiegi = ?"));
        q.bind(id_wpisu.toLongLong());
        q.open();
        if (q.isEmpty())
            throw Error(QStringLiteral("W Podatkowej Księdze nie ma wpisu o identyfikatorze %1.")
                            .arg(id_wpisu));
    }
    wpis_wczytany = false;
    show();
    raise();
    activateWindow();
    tryb_wpisu = tryb_uruchomienia;

    for (QWidget *w : pola()) {
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->clear();
    }
    Memo1->clear();
    Edit1->setVisible(true);
    DateTimePicker1->setVisible(false);
    Button1->setText(QStringLiteral("..."));

    if (tryb_uruchomienia == kDodaj) {
        Button2->setText(kDodaj);
        Zmiana_trybu(kDodaj);
        setWindowTitle(kTytul + QStringLiteral(" - Dodawanie nowego wpisu"));
        Label_ID->setText(QStringLiteral("0"));
        for (QLineEdit *e : kwoty())
            e->setText(QStringLiteral("0,00"));
    } else if (podglad) {
        Zmiana_trybu(tryb_uruchomienia);
        setWindowTitle(kTytul);
        Label_ID->setText(q.field(QStringLiteral("ID_Ksiegi")).asString());
        Memo1->setPlainText(q.field(QStringLiteral("Nazwa")).asString());
        Edit1->setText(Formats::date(q.field(QStringLiteral("Data")).asDate()));
        Edit2->setText(q.field(QStringLiteral("Numer")).asString());
        Edit3->setText(q.field(QStringLiteral("Adres")).asString());
        const char *const kolumny[] = {"Przychod_wartosc", "Przychod_pozostale", "Przychod_razem",
                                       "Zakup", "Koszty", "Wynagrodzenia", "Pozostale", "Razem_wydatki"};
        const QList<QLineEdit *> k = kwoty();
        for (int i = 0; i < k.size(); ++i)
            k[i]->setText(Formats::amount(q.field(QLatin1String(kolumny[i])).asFloat()));
        selectChoice(ComboBox1, q.field(QStringLiteral("Opis")).asString());
        Button2->setText(QStringLiteral("zapisz"));
    }
    wpis_wczytany = true;
}

void TPodatkowaKsiega_Edycja::PoleChange()
{
    // The save button shows only in the edit look.
    if (wpis_wczytany && Button2->isHidden())
        Zmiana_trybu(QStringLiteral("edycja"));
}

void TPodatkowaKsiega_Edycja::Button1Click()
{
    if (Button1->text() == QLatin1String("...")) {
        Button1->setText(QStringLiteral("OK"));
        Edit1->setVisible(false);
        DateTimePicker1->setVisible(true);
        if (!Edit1->text().isEmpty())
            DateTimePicker1->setDate(Formats::toDate(Edit1->text()));
        DateTimePicker1->setFocus();
    } else {
        Button1->setText(QStringLiteral("..."));
        DateTimePicker1->setVisible(false);
        Edit1->setVisible(true);
        Edit1->setText(Formats::date(DateTimePicker1->date()));
    }
}

void TPodatkowaKsiega_Edycja::KwotaExit(QLineEdit *pole)
{
    // A text that is no number stays as typed; the conversion error says so.
    pole->setText(Formats::amount(Formats::toNumber(pole->text())));
}

void TPodatkowaKsiega_Edycja::KwotaEnter()
{
    for (QLineEdit *e : kwoty())
        KwotaExit(e);
}

bool TPodatkowaKsiega_Edycja::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a field is the focus moving on within the window, not the window losing it
    // to another one or to a menu.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason powod = static_cast<QFocusEvent *>(event)->reason();
        auto *e = qobject_cast<QLineEdit *>(watched);
        if (e && kwoty().contains(e) && powod != Qt::ActiveWindowFocusReason
            && powod != Qt::PopupFocusReason)
            Guard::run([this, e] { KwotaExit(e); });
    }
    return ModuleWindow::eventFilter(watched, event);
}

void TPodatkowaKsiega_Edycja::Button2Click()
{
    // A date picked but not yet confirmed with "OK" is the one the user means.
    if (Button1->text() == QLatin1String("OK"))
        Button1Click();
    const QString dzien = Edit1->text().trimmed();
    const QString numer = Edit2->text().trimmed();
    const QString nazwa = Memo1->toPlainText().trimmed();
    const QString adres = Edit3->text().trimmed();
    const QString opis = ComboBox1->currentText().trimmed();
    if (dzien.isEmpty() || numer.isEmpty() || nazwa.isEmpty() || adres.isEmpty() || opis.isEmpty()) {
        m_dialogs.information(QStringLiteral("UWAGA!!!\rNie wypełniono podstawowych danych wpisu!\r"
                                             "Należy podać brakujące dane!"));
        return;
    }
    const std::pair<const QString &, Limit> teksty[] = {{numer, kNumer}, {nazwa, kNazwa}, {adres, kAdres}};
    for (const auto &[tekst, limit] : teksty) {
        if (tekst.size() > limit.znakow) {
            m_dialogs.information(QStringLiteral("Tekst w polu \"%1\" jest za długi: pole mieści "
                                                 "najwyżej %2 znaków.")
                                      .arg(QString::fromUtf8(limit.naglowek))
                                      .arg(limit.znakow));
            return;
        }
    }
    // Every amount converts before anything is written.
    QVariantList wartosci;
    for (QLineEdit *e : kwoty())
        wartosci << Formats::toNumber(e->text());

    const bool dodawanie = Button2->text() == kDodaj;
    Query q(&m_db);
    if (dodawanie) {
        q.setSql(QStringLiteral("INSERT INTO Ksiega_podatkowa (Data, Numer, Nazwa, Adres, Opis, "
                                "Przychod_wartosc, Przychod_pozostale, Przychod_razem, Zakup, Koszty, "
                                "Wynagrodzenia, Pozostale, Razem_wydatki) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    } else {
        q.setSql(QStringLiteral("UPDATE Ksiega_podatkowa SET Data = ?, Numer = ?, Nazwa = ?, Adres = ?, "
                                "Opis = ?, Przychod_wartosc = ?, Przychod_pozostale = ?, "
                                "Przychod_razem = ?, Zakup = ?, Koszty = ?, Wynagrodzenia = ?, "
                                "Pozostale = ?, Razem_wydatki = ? WHERE ID_Ksiegi = ?"));
    }
    q.bind(dzien).bind(numer).bind(nazwa).bind(adres).bind(opis);
    for (const QVariant &v : std::as_const(wartosci))
        q.bind(v);
    QString id = Label_ID->text();
    if (dodawanie) {
        q.exec();
        id = QString::number(q.lastInsertId());
    } else {
        q.bind(id.toLongLong());
        if (q.exec() == 0)
            throw Error(QStringLiteral("W Podatkowej Księdze nie ma wpisu o identyfikatorze %1; "
                                       "zmian nie zapisano.").arg(id));
    }
    Uruchom_wpis(id, QStringLiteral("podglad"));
}

void TPodatkowaKsiega_Edycja::Button3Click()
{
    if (Button2->text() == kDodaj)
        close();
    else
        Uruchom_wpis(Label_ID->text(), QStringLiteral("podglad"));
}

void TPodatkowaKsiega_Edycja::Dodaj_fakture(qint64 id_faktury)
{
    if (id_faktury <= 0)
        return;
    Query f(&m_db);
    f.setSql(QStringLiteral("SELECT Numer_faktury, Data_sprzedazy, Rodzaj_faktury, Rodzaj_kosztu "
                            "FROM Faktury WHERE ID_Faktury = ?"));
    f.bind(id_faktury);
    f.open();
    if (f.isEmpty())
        return;
    const QString numer = f.field(QStringLiteral("Numer_faktury")).asString();
    const QString dzien = f.field(QStringLiteral("Data_sprzedazy")).asString();
    const QString rodzaj = f.field(QStringLiteral("Rodzaj_faktury")).asString();
    const QString koszt = f.field(QStringLiteral("Rodzaj_kosztu")).asString();

    Query k(&m_db);
    k.setSql(QStringLiteral("SELECT ID_Ksiegi FROM Ksiega_podatkowa WHERE Numer = ? AND Data = ? LIMIT 10"));
    k.bind(numer).bind(dzien);
    k.open();
    if (!k.isEmpty()) {
        m_dialogs.information(QStringLiteral("Faktura o numerze: %1 z dnia: %2\rjuż znajduje się w "
                                             "Podatkowej Księdze Przychodów i Rozchodów!")
                                  .arg(numer, dzien));
        return;
    }

    Query s(&m_db);
    s.setSql(QStringLiteral("SELECT DISTINCT Numer_faktury, Data_sprzedazy, Sprz_Nazwa, Kup_Nazwa, "
                            "Miejsce_wystawienia, SUM(Wartosc_Netto) AS Netto, "
                            "SUM(Wartosc_Brutto) AS Brutto FROM Zestawienie_Faktur "
                            "WHERE ID_Faktury = ? GROUP BY Numer_faktury, Data_sprzedazy, "
                            "Sprz_Nazwa, Kup_Nazwa, Miejsce_wystawienia"));
    s.bind(id_faktury);
    s.open();

    Uruchom_wpis(QStringLiteral("0"), kDodaj);
    const bool sprzedaz = rodzaj == QLatin1String("FS");
    Edit1->setText(dzien);
    Edit2->setText(numer);
    Edit3->setText(s.field(QStringLiteral("Miejsce_wystawienia")).asString());
    Memo1->setPlainText(s.field(sprzedaz ? QStringLiteral("Kup_Nazwa") : QStringLiteral("Sprz_Nazwa")).asString());
    selectChoice(ComboBox1, koszt);

    const QString netto = Formats::amount(s.field(QStringLiteral("Netto")).asFloat());
    const QString brutto = Formats::amount(s.field(QStringLiteral("Brutto")).asFloat());
    // By the kind of the invoice and of its revenue or expense; a later rule overwrites
    // what an earlier one wrote.
    if (sprzedaz) {
        Edit4->setText(netto);
        Edit6->setText(netto);
        return;
    }
    const bool wydatek = koszt.contains(QLatin1String("Koszt"));
    if (koszt.contains(QLatin1String("Zakup")))
        Edit7->setText(netto);
    if (wydatek) {
        Edit10->setText(netto);
        Edit11->setText(netto);
    }
    if (wydatek && koszt.contains(QLatin1String("50/50"))) {
        const QString polowa = Formats::amount(Formats::toNumber(brutto) / 2);
        Edit10->setText(polowa);
        Edit11->setText(polowa);
    }
    if (wydatek && koszt.contains(QStringLiteral("pełne brutto"))) {
        Edit10->setText(brutto);
        Edit11->setText(brutto);
    }
}
