// The settings window (see Ustawieniafrm.h).
#include "Ustawieniafrm.h"

#include "RachunekFaktury.h"

#include <algorithm>

#include "Konfiguracja.h"
#include "KsefCertyfikat.h"
#include "KsefWyslane.h"

#include "EdycjaRekordu.h"
#include "EdycjaTabeli.h"
#include "Nawigator.h"
#include "Errors.h"
#include "Formats.h"
#include "Numeracja.h"
#include "Dialogs.h"
#include "FormFields.h"
#include "EditorLook.h"
#include "Guard.h"
#include "ReportService.h"
#include "Walidatory.h"
#include "JpkPkpir.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A hidden red "Błędny!" marker for a field that fails its check. Its width is fixed to its own
// size hint, so it can be shown or hidden without changing the column's width.
QLabel *znacznikBledu(const QString &nazwa, QWidget *parent)
{
    auto *l = new QLabel(QStringLiteral("Błędny!"), parent);
    l->setObjectName(nazwa);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: red;"));
    l->setFixedWidth(l->sizeHint().width());
    l->setVisible(false);
    return l;
}

} // namespace

// The company and employee records are created before the pages, because utworzDaneFirmy and
// utworzJednostkiIStawki bind fields to them. The units and rates grids are created inside
// utworzJednostkiIStawki, so the lambdas below read DBGrid1 and DBGrid2 through this when they
// run, not when they are made.
TUstawienia::TUstawienia(Database &db, Dialogs &dialogs, ReportService &raporty,
                         const QString &sciezka_tabela_faktur, QWidget *parent)
    : ModuleWindow(QStringLiteral("Talvena - Ustawienia programu"), parent), m_rekordy(Rekordy::otworz(db)),
      m_dialogs(dialogs), m_raporty(raporty), m_sciezka_tabela_faktur(sciezka_tabela_faktur)
{
    setObjectName(QStringLiteral("Ustawienia"));
    addModuleMenu();
    QMenu *narzedzia = menuBar()->addMenu(QStringLiteral("&Narzędzia"));
    Przywrocdomyslneustawienia1 = narzedzia->addAction(
        QStringLiteral("&Przywróć domyślne ustawienia wyglądu tabel w programie"));
    Przywrocdomyslneustawienia1->setObjectName(QStringLiteral("Przywrocdomyslneustawienia1"));
    connect(Przywrocdomyslneustawienia1, &QAction::triggered, this,
            guarded([this] { Przywrocdomyslneustawienia1Click(); }));

    // DaneFirmy serves fields on two pages: the company data, and the numbering, rate and
    // exemption fields of the second tab.
    DaneFirmy = new EdycjaRekordu(m_rekordy->ustawienia(), RekordyUstawien::Rekord::Firma, this);
    DanePracownika = new EdycjaRekordu(m_rekordy->ustawienia(), RekordyUstawien::Rekord::Pracownik, this);

    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    PageControl1 = new QTabWidget(page);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(utworzDaneFirmy(), QStringLiteral("Dane firmy"));
    PageControl1->addTab(utworzJednostkiIStawki(), QStringLiteral("Jednostki miary i wartości stałe"));
    PageControl1->addTab(utworzKsef(), QStringLiteral("KSeF"));
    layout->addWidget(PageControl1);
    setCentralWidget(page);

    // The text is the surname, a space, then the first name, taken from the fields just posted.
    connect(DanePracownika, &EdycjaRekordu::zapisano, this, [this] {
        emit pracownikZapisany(DBEdit11->text() + QLatin1Char(' ') + DBEdit12->text());
    });
    // Closing with a change not posted asks whether to save it: Tak posts every record and
    // table left in editing, Nie cancels them.
    const auto tabelaWEdycji = [](const EdycjaTabeli *t) { return t->stan() != EdycjaTabeli::Stan::Przegladanie; };
    const auto wEdycji = [=, this] {
        return DaneFirmy->wEdycji() || DanePracownika->wEdycji() || tabelaWEdycji(DBGrid1) || tabelaWEdycji(DBGrid2);
    };
    // Records are finished before tables; a post that throws stops the rest of the loop.
    const auto zakoncz = [=, this](bool zapisz) {
        for (EdycjaRekordu *r : {DaneFirmy, DanePracownika})
            if (r->wEdycji())
                zapisz ? r->zapisz() : r->anuluj();
        for (EdycjaTabeli *t : {DBGrid1, DBGrid2})
            if (tabelaWEdycji(t))
                zapisz ? t->zapisz() : t->anuluj();
    };
    askToSave(m_dialogs, wEdycji, [zakoncz] { zakoncz(true); }, [zakoncz] { zakoncz(false); });
    // Tall enough for every field of the company page.
    setMinimumSize(760, qMax(600, minimumSizeHint().height()));
    resize(820, qMax(660, sizeHint().height()));
}

// Fields are laid out in three columns: caption, editor, and the error marker for NIP, Regon and
// the account number.
QWidget *TUstawienia::utworzDaneFirmy()
{
    auto *tab = new QWidget(this);
    auto *grid = new QGridLayout(tab);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(7);
    grid->setColumnStretch(1, 1);

    DBMemo1 = new QPlainTextEdit(tab);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    // Tab moves to the next field instead of typing a tab character into the company name.
    DBMemo1->setTabChangesFocus(true);
    DBMemo1->setFixedHeight(64);
    DBEdit1 = textField(QStringLiteral("DBEdit1"), tab);
    DBEdit1->setMaximumWidth(90);
    DBEdit2 = textField(QStringLiteral("DBEdit2"), tab);
    DBEdit3 = textField(QStringLiteral("DBEdit3"), tab);
    DBEdit4 = textField(QStringLiteral("DBEdit4"), tab);
    DBEdit5 = textField(QStringLiteral("DBEdit5"), tab);
    DBEdit6 = textField(QStringLiteral("DBEdit6"), tab);
    DBEdit7 = textField(QStringLiteral("DBEdit7"), tab);
    DBEdit8 = textField(QStringLiteral("DBEdit8"), tab);
    DBEdit9 = textField(QStringLiteral("DBEdit9"), tab);
    DBEdit10 = textField(QStringLiteral("DBEdit10"), tab);
    DBEdit15 = textField(QStringLiteral("DBEdit15"), tab);
    DBEdit15->setMaxLength(4);
    // Holds at most four characters, and is made wide enough for five zeros plus 16 pixels of
    // frame.
    DBEdit15->setFixedWidth(DBEdit15->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    Label23 = new QLabel(tab);
    Label23->setObjectName(QStringLiteral("Label23"));
    DBEdit16 = textField(QStringLiteral("DBEdit16"), tab);
    DBEdit16->setMaxLength(30);
    DBEdit17 = textField(QStringLiteral("DBEdit17"), tab);
    DBEdit17->setMaxLength(81);
    DBEdit18 = textField(QStringLiteral("DBEdit18"), tab);
    DBEdit18->setMaxLength(10);
    DBEdit18->setPlaceholderText(QStringLiteral("RRRR-MM-DD"));
    DBEdit18->setMaximumWidth(120);
    DBEdit11 = textField(QStringLiteral("DBEdit11"), tab);
    DBEdit12 = textField(QStringLiteral("DBEdit12"), tab);
    Label20 = znacznikBledu(QStringLiteral("Label20"), tab);
    Label21 = znacznikBledu(QStringLiteral("Label21"), tab);
    Label22 = znacznikBledu(QStringLiteral("Label22"), tab);
    // eventFilter checks these three fields each time they lose focus.
    for (QLineEdit *e : {DBEdit4, DBEdit5, DBEdit7})
        e->installEventFilter(this);

    int row = 0;
    auto *nazwa = fieldLabel(QStringLiteral("Nazwa firmy:"), tab);
    nazwa->setAlignment(Qt::AlignRight | Qt::AlignTop);
    nazwa->setContentsMargins(0, 4, 0, 0);
    grid->addWidget(nazwa, row, 0);
    grid->addWidget(DBMemo1, row++, 1, 1, 2);
    grid->addWidget(fieldLabel(QStringLiteral("Kod pocztowy:"), tab), row, 0);
    grid->addWidget(DBEdit1, row++, 1);
    // row is captured by reference, so each call uses the next grid row and advances the counter
    // shared with the direct addWidget calls around it.
    const auto dodaj = [&](const QString &tekst, QLineEdit *e, QLabel *znacznik = nullptr) {
        grid->addWidget(fieldLabel(tekst, tab), row, 0);
        grid->addWidget(e, row, 1);
        if (znacznik)
            grid->addWidget(znacznik, row, 2);
        ++row;
    };
    dodaj(QStringLiteral("Miasto:"), DBEdit2);
    dodaj(QStringLiteral("Ulica:"), DBEdit3);
    dodaj(QStringLiteral("NIP:"), DBEdit4, Label20);
    dodaj(QStringLiteral("Regon:"), DBEdit5, Label21);
    dodaj(QStringLiteral("Nazwa Banku:"), DBEdit6);
    dodaj(QStringLiteral("Numer konta bankowego:"), DBEdit7, Label22);
    dodaj(QStringLiteral("Telefon:"), DBEdit8);
    dodaj(QStringLiteral("Adres poczty e-mail:"), DBEdit9);
    dodaj(QStringLiteral("Strona WWW:"), DBEdit10);
    auto *jpk = new QLabel(QStringLiteral("Do pliku JPK_PKPIR (imię, nazwisko i datę urodzenia podaje tylko "
                                          "osoba fizyczna):"),
                           tab);
    jpk->setContentsMargins(0, 8, 0, 2);
    QFont pogrubiona = jpk->font();
    pogrubiona.setBold(true);
    jpk->setFont(pogrubiona);
    grid->addWidget(jpk, row++, 0, 1, 3);
    // The office code and the office name that pokazUrzad writes stand side by side; the name
    // takes the spare width.
    auto *urzad = new QHBoxLayout;
    urzad->setSpacing(8);
    urzad->addWidget(DBEdit15);
    urzad->addWidget(Label23, 1);
    grid->addWidget(fieldLabel(QStringLiteral("Kod urzędu skarbowego:"), tab), row, 0);
    grid->addLayout(urzad, row++, 1);
    dodaj(QStringLiteral("Imię właściciela:"), DBEdit16);
    dodaj(QStringLiteral("Nazwisko właściciela:"), DBEdit17);
    dodaj(QStringLiteral("Data urodzenia właściciela:"), DBEdit18);
    // Only post and cancel: the company record is never inserted or deleted from here.
    DBNavigator1 = new Nawigator({Nawigator::Zapisz, Nawigator::Anuluj}, tab);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    grid->addWidget(DBNavigator1, row++, 1);

    auto *linia = new QFrame(tab);
    linia->setFrameShape(QFrame::HLine);
    linia->setFrameShadow(QFrame::Sunken);
    grid->addWidget(linia, row++, 0, 1, 3);

    dodaj(QStringLiteral("Nazwisko pracownika:"), DBEdit11);
    dodaj(QStringLiteral("Imię pracownika:"), DBEdit12);
    // DBNavigator2 serves the employee record, which is separate from the company record above the
    // line.
    DBNavigator2 = new Nawigator({Nawigator::Zapisz, Nawigator::Anuluj}, tab);
    DBNavigator2->setObjectName(QStringLiteral("DBNavigator2"));
    grid->addWidget(DBNavigator2, row++, 1);
    grid->setRowStretch(row, 1);
    // The marker column keeps its width, so a marker appearing moves nothing.
    grid->setColumnMinimumWidth(2, Label20->width());

    DaneFirmy->powiaz(DBMemo1, QStringLiteral("Nazwa"), QStringLiteral("Nazwa firmy"));
    DaneFirmy->powiaz(DBEdit1, QStringLiteral("Kod"), QStringLiteral("Kod pocztowy"));
    DaneFirmy->powiaz(DBEdit2, QStringLiteral("Miasto"), QStringLiteral("Miasto"));
    DaneFirmy->powiaz(DBEdit3, QStringLiteral("Ulica"), QStringLiteral("Ulica"));
    DaneFirmy->powiaz(DBEdit4, QStringLiteral("NIP"), QStringLiteral("NIP"));
    DaneFirmy->powiaz(DBEdit5, QStringLiteral("Regon"), QStringLiteral("Regon"));
    DaneFirmy->powiaz(DBEdit6, QStringLiteral("Nazwa_banku"), QStringLiteral("Nazwa Banku"));
    DaneFirmy->powiaz(DBEdit7, QStringLiteral("Numer_konta"), QStringLiteral("Numer konta bankowego"));
    DaneFirmy->powiaz(DBEdit8, QStringLiteral("Telefon"), QStringLiteral("Telefon"));
    DaneFirmy->powiaz(DBEdit9, QStringLiteral("E-mail"), QStringLiteral("Adres poczty e-mail"));
    DaneFirmy->powiaz(DBEdit10, QStringLiteral("Stwona_www"), QStringLiteral("Strona WWW"));
    DaneFirmy->powiaz(DBEdit15, QStringLiteral("Kod_urzedu_skarbowego"), QStringLiteral("Kod urzędu skarbowego"));
    DaneFirmy->powiaz(DBEdit16, QStringLiteral("Imie"), QStringLiteral("Imię właściciela"));
    DaneFirmy->powiaz(DBEdit17, QStringLiteral("Nazwisko"), QStringLiteral("Nazwisko właściciela"));
    DaneFirmy->powiaz(DBEdit18, QStringLiteral("Data_urodzenia"), QStringLiteral("Data urodzenia właściciela"),
                      EdycjaRekordu::Typ::Data);
    // textChanged also fires when code sets the text, not just when the user types, so the office
    // name follows a loaded record as well as typing.
    connect(DBEdit15, &QLineEdit::textChanged, this, guarded([this] { pokazUrzad(); }));
    // Only a code the user types fills in the city; the stored record shows as it is.
    connect(DBEdit1, &QLineEdit::textEdited, this, guarded([this](const QString &tekst) {
                // The lookup runs only for a trimmed code of exactly six characters and only when
                // a lookup function is set. An empty answer leaves the city as it was.
                const QString kod = tekst.trimmed();
                if (kod.size() != 6 || !m_miastoZKodu)
                    return;
                const QString miasto = m_miastoZKodu(kod);
                if (!miasto.isEmpty())
                    DBEdit2->setText(miasto);
            }));
    DaneFirmy->dolacz(DBNavigator1);
    DanePracownika->powiaz(DBEdit11, QStringLiteral("Nazwisko"), QStringLiteral("Nazwisko pracownika"));
    DanePracownika->powiaz(DBEdit12, QStringLiteral("Imie"), QStringLiteral("Imię pracownika"));
    DanePracownika->dolacz(DBNavigator2);
    return tab;
}

// The left column holds the units and rates grids. The right column holds the numbering, the
// default rate and exemption, and the special switches.
QWidget *TUstawienia::utworzJednostkiIStawki()
{
    auto *tab = new QWidget(this);
    auto *columns = new QHBoxLayout(tab);
    columns->setContentsMargins(12, 12, 12, 12);
    columns->setSpacing(12);

    // Units and rates, one above the other.
    auto *lewa = new QVBoxLayout;
    // Each call adds a caption, a grid 190 pixels wide and a full five-button navigator attached
    // to it. It also forwards the grid's zmieniono as listyZmienione, so a stored or deleted unit
    // or rate reaches the rest of the window through one signal.
    const auto siatka = [&](const QString &tytul, EdycjaTabeli *&grid, Nawigator *&nav,
                            const QString &nazwa, RekordyUstawien::Lista lista,
                            const QString &naglowek, const EdycjaTabeli::Wartosc &wartosc) {
        lewa->addWidget(new QLabel(tytul, tab));
        grid = new EdycjaTabeli(m_rekordy->ustawienia(), m_dialogs, lista, naglowek, wartosc, tab);
        grid->setObjectName(nazwa);
        grid->setFixedWidth(190);
        lewa->addWidget(grid, 1);
        nav = new Nawigator({Nawigator::Wstaw, Nawigator::Usun, Nawigator::Edytuj,
                             Nawigator::Zapisz, Nawigator::Anuluj},
                            tab);
        grid->dolacz(nav);
        lewa->addWidget(nav);
        connect(grid, &EdycjaTabeli::zmieniono, this, &TUstawienia::listyZmienione);
    };
    siatka(QStringLiteral("Jednostki miary:"), DBGrid1, DBNavigator3, QStringLiteral("DBGrid1"),
           RekordyUstawien::Lista::Jednostki, QStringLiteral("Nazwa"),
           {EdycjaTabeli::Typ::Tekst, QStringLiteral("Jednostka miary")});
    lewa->addSpacing(8);
    siatka(QStringLiteral("Stawki VAT:"), DBGrid2, DBNavigator4, QStringLiteral("DBGrid2"),
           RekordyUstawien::Lista::Stawki, QStringLiteral("Stawka (kod)"),
           // A rate is a code of the structured invoice: 23, 8, 5, 0 KR, zw, np I, oo, ...
           {EdycjaTabeli::Typ::StawkaVat, QStringLiteral("Stawka VAT"), 0});
    DBNavigator3->setObjectName(QStringLiteral("DBNavigator3"));
    DBNavigator4->setObjectName(QStringLiteral("DBNavigator4"));
    columns->addLayout(lewa);

    auto *prawa = new QVBoxLayout;
    auto *numeracja = new QGroupBox(QStringLiteral("Numeracja faktur:"), tab);
    auto *n = new QGridLayout(numeracja);
    n->setHorizontalSpacing(10);
    n->setVerticalSpacing(6);
    auto *wyjasnienia = new QLabel(QStringLiteral("Wyjaśnienia do formatu numeracji:"), numeracja);
    QFont bold = wyjasnienia->font();
    bold.setBold(true);
    wyjasnienia->setFont(bold);
    int row = 0;
    n->addWidget(wyjasnienia, row++, 0, 1, 3);
    for (const char *t : {"-[NNN] - to numer kolejny faktury", "-[MM] - to obecny miesiąc",
                          "-[RRRR] - to obecny rok", "-[IN] - to inicjały pracownika"}) {
        auto *l = new QLabel(QString::fromUtf8(t), numeracja);
        l->setContentsMargins(12, 0, 0, 0);
        n->addWidget(l, row++, 0, 1, 3);
    }
    auto *przyklad = new QHBoxLayout;
    przyklad->setContentsMargins(12, 4, 0, 6);
    przyklad->setSpacing(6);
    // Of the four parts of the sample line, only the two starting with "FV", the pattern and its
    // result, are set in bold.
    for (const char *t : {"Przykład:", "FV/[NNN]/[MM]/[RRRR]", "daje:", "FV/024/08/2012"}) {
        auto *l = new QLabel(QString::fromUtf8(t), numeracja);
        if (QByteArray(t).startsWith("FV"))
            l->setFont(bold);
        przyklad->addWidget(l);
    }
    przyklad->addStretch();
    n->addLayout(przyklad, row++, 0, 1, 3);

    DBEdit13 = textField(QStringLiteral("DBEdit13"), numeracja);
    DBEdit14 = textField(QStringLiteral("DBEdit14"), numeracja);
    DBEdit14->setMaximumWidth(110);
    n->addWidget(fieldLabel(QStringLiteral("Format numeracji:"), numeracja), row, 0);
    n->addWidget(DBEdit13, row++, 1, 1, 2);
    n->addWidget(fieldLabel(QStringLiteral("Ostatni Numer Faktury:"), numeracja), row, 0);
    n->addWidget(DBEdit14, row++, 1);
    // The corrections' own series, with the same placeholders.
    FormatKorekty = textField(QStringLiteral("FormatKorekty"), numeracja);
    LicznikKorekty = textField(QStringLiteral("LicznikKorekty"), numeracja);
    LicznikKorekty->setMaximumWidth(110);
    n->addWidget(fieldLabel(QStringLiteral("Format numeracji korekt:"), numeracja), row, 0);
    n->addWidget(FormatKorekty, row++, 1, 1, 2);
    n->addWidget(fieldLabel(QStringLiteral("Ostatni Numer Korekty:"), numeracja), row, 0);
    n->addWidget(LicznikKorekty, row++, 1);
    // This navigator is attached to DaneFirmy at the end, as DBNavigator1 is, so posting from
    // either one stores the whole company record with the fields of both pages.
    DBNavigator5 = new Nawigator({Nawigator::Zapisz, Nawigator::Anuluj}, numeracja);
    DBNavigator5->setObjectName(QStringLiteral("DBNavigator5"));
    n->addWidget(DBNavigator5, row, 1);
    // Shows the number the current pattern gives; Wylicz_przyklad fills it, right-aligned next to
    // the navigator.
    Label19 = new QLabel(numeracja);
    Label19->setObjectName(QStringLiteral("Label19"));
    Label19->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont duzy = bold;
    duzy.setPointSizeF(duzy.pointSizeF() * 1.2);
    Label19->setFont(duzy);
    Label19->setStyleSheet(QStringLiteral("color: navy;"));
    n->addWidget(Label19, row++, 2);
    n->setColumnStretch(2, 1);
    prawa->addWidget(numeracja);

    auto *stawki = new QGroupBox(QStringLiteral("Stawka domyślna i zwolnienie z VAT:"), tab);
    auto *sg = new QGridLayout(stawki);
    StawkaDomyslna = textField(QStringLiteral("StawkaDomyslna"), stawki);
    StawkaDomyslna->setMaximumWidth(110);
    ZwolnieniePodstawa = textField(QStringLiteral("ZwolnieniePodstawa"), stawki);
    ZwolnieniePodstawa->setMaximumWidth(110);
    ZwolnieniePodstawa->setPlaceholderText(QStringLiteral("P_19A"));
    ZwolnienieTekst = textField(QStringLiteral("ZwolnienieTekst"), stawki);
    ZwolnienieTekst->setPlaceholderText(QStringLiteral("np. art. 113 ust. 1 ustawy o VAT"));
    sg->addWidget(fieldLabel(QStringLiteral("Stawka domyślna towaru:"), stawki), 0, 0);
    sg->addWidget(StawkaDomyslna, 0, 1);
    sg->addWidget(fieldLabel(QStringLiteral("Podstawa zwolnienia (P_19A ustawa, P_19B dyrektywa, P_19C inna):"), stawki), 1, 0);
    sg->addWidget(ZwolnieniePodstawa, 1, 1);
    sg->addWidget(fieldLabel(QStringLiteral("Przepis zwolnienia:"), stawki), 2, 0);
    sg->addWidget(ZwolnienieTekst, 2, 1, 1, 2);
    sg->setColumnStretch(2, 1);
    prawa->addWidget(stawki);

    auto *specjalne = new QGroupBox(QStringLiteral("Ustawienia specjalne programu:"), tab);
    auto *s = new QVBoxLayout(specjalne);
    CheckBox1 = new QCheckBox(QStringLiteral("Zezwalaj na usunięcie faktur z bazy danych."), specjalne);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("Pracuj z wydrukami w trybie projektowania."), specjalne);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    s->addWidget(CheckBox1);
    s->addWidget(CheckBox2);
    MetodaKasowa = new QCheckBox(QStringLiteral("Firma rozlicza VAT metodą kasową (faktury sprzedaży z oznaczeniem "
                                                "„metoda kasowa”)."),
                                 specjalne);
    MetodaKasowa->setObjectName(QStringLiteral("MetodaKasowa"));
    s->addWidget(MetodaKasowa);
    prawa->addWidget(specjalne);
    prawa->addStretch();
    columns->addLayout(prawa, 1);

    DaneFirmy->powiaz(DBEdit13, QStringLiteral("Format_Numeru"), QStringLiteral("Format numeracji"));
    DaneFirmy->powiaz(DBEdit14, QStringLiteral("Ostatni_Numer_Faktury"),
                      QStringLiteral("Ostatni Numer Faktury"), EdycjaRekordu::Typ::LiczbaCalkowita);
    DaneFirmy->powiaz(FormatKorekty, QStringLiteral("Format_Numeru_Korekty"), QStringLiteral("Format numeracji korekt"));
    DaneFirmy->powiaz(LicznikKorekty, QStringLiteral("Ostatni_Numer_Korekty"), QStringLiteral("Ostatni Numer Korekty"),
                      EdycjaRekordu::Typ::LiczbaCalkowita);
    DaneFirmy->powiaz(StawkaDomyslna, QStringLiteral("Stawka_domyslna"), QStringLiteral("Stawka domyślna towaru"));
    DaneFirmy->powiaz(ZwolnieniePodstawa, QStringLiteral("Zwolnienie_podstawa"), QStringLiteral("Podstawa zwolnienia"));
    DaneFirmy->powiaz(ZwolnienieTekst, QStringLiteral("Zwolnienie_tekst"), QStringLiteral("Przepis zwolnienia"));
    DaneFirmy->dolacz(DBNavigator5);
    // An invoice number the pattern makes must fit the invoice's and the book's column.
    DaneFirmy->ustawSprawdzenie([this] {
        sprawdzNumeracje();
        sprawdzDaneJpk();
        sprawdzStawkeIZwolnienie();
    });

    // Placeholders are written in capitals: typed letters become capitals.
    EditorLook::capitals(DBEdit13);
    EditorLook::capitals(FormatKorekty);
    // The sample number follows every change to the pattern, whether typed or loaded.
    connect(DBEdit13, &QLineEdit::textChanged, this, guarded([this] { Wylicz_przyklad(); }));
    connect(CheckBox1, &QCheckBox::clicked, this, guarded([this] { CheckBox1Click(); }));
    // Stored at once, as the other switches of the group.
    connect(MetodaKasowa, &QCheckBox::clicked, this, guarded([this](bool tak) {
        m_rekordy->firma().ustawMetodeKasowa(tak);
    }));
    connect(CheckBox2, &QCheckBox::clicked, this, guarded([this] { CheckBox2Click(); }));
    return tab;
}

// Opens the company and employee records and the rates grid, but not the units grid.
void TUstawienia::otworzDaneStale()
{
    DaneFirmy->otworz();
    DanePracownika->otworz();
    DBGrid2->otworz();
}

void TUstawienia::odswiezFirme() { DaneFirmy->odswiez(); }

// Reads the tick as it stands; in this window the choice is only passed on through
// usuwanieFakturZmienione, not stored.
bool TUstawienia::usuwanieFakturDozwolone() const { return CheckBox1->isChecked(); }

namespace {

// Reads the field from every record in the data set's order; an empty data set gives an empty
// list.
QStringList kolumna(const Query &dane, const QString &pole)
{
    QStringList out;
    for (int i = 0; i < dane.recordCount(); ++i)
        out << Field::text(dane.value(i, pole));
    return out;
}

} // namespace

// otworz opens the grid only when it is closed, so a list can be asked for while the window is
// hidden. stable_sort keeps the data set's order among codes of equal rank.
QStringList TUstawienia::stawki()
{
    DBGrid2->otworz();
    // The editors offer the codes in the order invoices show them: 23, 8, 5, 0 KR, zw, ...
    QStringList kody = kolumna(DBGrid2->dane(), QStringLiteral("Stawka"));
    std::stable_sort(kody.begin(), kody.end(), [](const QString &a, const QString &b) {
        return RachunekFaktury::Stawka{a}.kolejnosc() < RachunekFaktury::Stawka{b}.kolejnosc();
    });
    return kody;
}

// Units come in the data set's own order, with no sorting.
QStringList TUstawienia::jednostki()
{
    DBGrid1->otworz();
    return kolumna(DBGrid1->dane(), QStringLiteral("Nazwa"));
}

// The employee record is opened first. Each showing starts on the company page. Wylicz_przyklad
// returns at once while the window is not visible.
void TUstawienia::FormShow()
{
    DanePracownika->otworz();
    DaneFirmy->otworz();
    DBGrid1->otworz();
    DBGrid2->otworz();
    PageControl1->setCurrentIndex(0);
    Wylicz_przyklad();
    wczytajKsef();
    // setChecked does not emit clicked, so loading the tick does not store it back.
    MetodaKasowa->setChecked(m_rekordy->firma().metodaKasowa());
}

// Each control writes to the configuration file as soon as it changes; nothing here waits for a
// post. Without a configuration object the writes are skipped and the controls only change on
// screen.
QWidget *TUstawienia::utworzKsef()
{
    auto *tab = new QWidget(this);
    auto *g = new QGridLayout(tab);
    g->setContentsMargins(12, 12, 12, 12);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(8);
    int row = 0;
    KsefTestowy = new QCheckBox(QStringLiteral("Kody QR na wydrukach dla systemu testowego KSeF "
                                               "(qr-test.ksef.mf.gov.pl) – do prób"),
                                tab);
    KsefTestowy->setObjectName(QStringLiteral("KsefTestowy"));
    g->addWidget(KsefTestowy, row++, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Certyfikat KSeF typu Offline (KOD II):"), tab), row, 0);
    KsefPlikCertyfikatu = new QLineEdit(tab);
    KsefPlikCertyfikatu->setObjectName(QStringLiteral("KsefPlikCertyfikatu"));
    KsefPlikCertyfikatu->setReadOnly(true);
    g->addWidget(KsefPlikCertyfikatu, row, 1);
    KsefWybierz = new QPushButton(QStringLiteral("&Wybierz…"), tab);
    KsefWybierz->setObjectName(QStringLiteral("KsefWybierz"));
    g->addWidget(KsefWybierz, row, 2);
    KsefUsun = new QPushButton(QStringLiteral("&Usuń"), tab);
    KsefUsun->setObjectName(QStringLiteral("KsefUsun"));
    g->addWidget(KsefUsun, row++, 3);
    auto *uwaga = new QLabel(QStringLiteral("Plik certyfikatu (PEM albo PKCS#12) zostaje tam, gdzie jest; jego ścieżka "
                                            "jest zapisana w pliku konfiguracja.dat w folderze danych, nie w bazie "
                                            "danych. Hasła certyfikatu program nie zapisuje: pyta o nie za każdym razem, "
                                            "gdy fakturę oznacza się jako wystawioną w trybie offline."),
                             tab);
    uwaga->setWordWrap(true);
    g->addWidget(uwaga, row++, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setRowStretch(row, 1);

    const auto zapisz = [this](const QString &klucz, const QString &wartosc) {
        if (m_konfiguracja)
            m_konfiguracja->set(klucz, wartosc);
    };
    // toggled fires for changes made by code too; wczytajKsef blocks the box's signals while it
    // loads, so loading does not write the value back.
    connect(KsefTestowy, &QCheckBox::toggled, this, [zapisz](bool testowy) {
        zapisz(KsefWyslane::kKluczHostaQr, testowy ? KsefWyslane::kHostQrTestowy : KsefWyslane::kHostQr);
    });
    // A cancelled dialog gives an empty name and leaves both the field and the stored path as they
    // were.
    connect(KsefWybierz, &QPushButton::clicked, this, guarded([this, zapisz] {
        const QString plik = m_dialogs.openFile(QStringLiteral("Certyfikat KSeF typu Offline"),
                                                QStringLiteral("Certyfikat KSeF (PEM, PKCS#12)|*.pem;*.crt;*.p12;*.pfx"));
        if (plik.isEmpty())
            return;
        KsefPlikCertyfikatu->setText(plik);
        zapisz(KsefCertyfikat::kKluczPliku, plik);
    }));
    // The key is kept with an empty value rather than removed.
    connect(KsefUsun, &QPushButton::clicked, this, guarded([this, zapisz] {
        KsefPlikCertyfikatu->clear();
        zapisz(KsefCertyfikat::kKluczPliku, QString());
    }));
    return tab;
}

// Does nothing without a configuration object. A missing key reads as an empty text, so the test
// box is ticked only when the stored host equals the test host.
void TUstawienia::wczytajKsef()
{
    if (!m_konfiguracja)
        return;
    const QSignalBlocker blokada(KsefTestowy);
    KsefTestowy->setChecked(m_konfiguracja->value(KsefWyslane::kKluczHostaQr).value_or(QString())
                            == KsefWyslane::kHostQrTestowy);
    KsefPlikCertyfikatu->setText(m_konfiguracja->value(KsefCertyfikat::kKluczPliku).value_or(QString()));
    // A password an earlier version wrote in clear is taken out of the file.
    if (!m_konfiguracja->value(KsefCertyfikat::kKluczHasla).value_or(QString()).isEmpty())
        m_konfiguracja->set(KsefCertyfikat::kKluczHasla, QString());
}

// Only the two grids are closed; the company and employee records stay open.
void TUstawienia::FormHide()
{
    DBGrid1->zamknij();
    DBGrid2->zamknij();
}

// The sample uses today's date and the employee's surname and first name, which the pattern's
// initials placeholder draws on.
QString TUstawienia::przykladNumeru(const QString &licznik) const
{
    return Numeracja::numerFaktury(DBEdit13->text(), licznik, Formats::today(), DBEdit11->text(),
                                   DBEdit12->text());
}

QString TUstawienia::nazwiskoPracownika() const { return DBEdit11->text(); }
QString TUstawienia::imiePracownika() const { return DBEdit12->text(); }

// An empty pattern leaves Label19 with its last text rather than clearing it.
void TUstawienia::Wylicz_przyklad()
{
    if (!isVisible())
        return;
    if (DBEdit13->text().isEmpty())
        return;
    Label19->setText(przykladNumeru(DBEdit14->text()));
}

// Both the current and the next counter value are expanded, because 999 becomes 1000 and can make
// the number one character longer. A counter that is not a number stays as typed for the second
// example. For corrections only the next number is measured, and a counter that is not a number
// counts as 0, so its next number is 1.
void TUstawienia::sprawdzNumeracje() const
{
    // The number of the next invoice is what the invoice stores; the counter may gain a
    // digit on the way, so the longer of the two examples counts.
    QString nastepny = DBEdit14->text().trimmed();
    bool ok = false;
    const qlonglong licznik = nastepny.toLongLong(&ok);
    if (ok)
        nastepny = QString::number(licznik + 1);
    const int dlugosc = qMax(przykladNumeru(DBEdit14->text()).size(), przykladNumeru(nastepny).size());
    if (dlugosc > kNajdluzszyNumer)
        throw Error(QStringLiteral("Numer faktury według tego wzoru ma długość %1, a pole numeru "
                                   "faktury mieści najwyżej %2 znaków.\rSkróć wzór numeracji.")
                        .arg(dlugosc)
                        .arg(kNajdluzszyNumer));
    const QString korekty = QString::number(LicznikKorekty->text().trimmed().toLongLong() + 1);
    const int dlugoscKorekty = Numeracja::numerFaktury(FormatKorekty->text(), korekty, Formats::today(),
                                                       DBEdit11->text(), DBEdit12->text())
                                   .size();
    if (dlugoscKorekty > kNajdluzszyNumer)
        throw Error(QStringLiteral("Numer korekty według tego wzoru ma długość %1, a pole numeru "
                                   "faktury mieści najwyżej %2 znaków.\rSkróć wzór numeracji korekt.")
                        .arg(dlugoscKorekty)
                        .arg(kNajdluzszyNumer));
}

void TUstawienia::pokazUrzad()
{
    // There are three outcomes. An empty code shows nothing. A known code shows its office's name.
    // An unknown code shows a red note, and sprawdzDaneJpk refuses it on post.
    const QString kod = DBEdit15->text().trimmed();
    const QString nazwa = JpkPkpir::urzedySkarbowe().value(kod);
    Label23->setStyleSheet(nazwa.isEmpty() && !kod.isEmpty() ? QStringLiteral("color: red;") : QString());
    Label23->setText(kod.isEmpty() || !nazwa.isEmpty() ? nazwa : QStringLiteral("nie ma takiego kodu w wykazie urzędów"));
}

void TUstawienia::sprawdzStawkeIZwolnienie() const
{
    // An empty rate passes. A rate that normalizes to nothing is refused with the list of known
    // codes. Otherwise the field is rewritten whenever the normalized code differs from the
    // trimmed text.
    const QString stawka = StawkaDomyslna->text().trimmed();
    const QString kod = RachunekFaktury::Stawka::normalizuj(stawka);
    if (!stawka.isEmpty() && kod.isEmpty())
        throw Error(QStringLiteral("Pole \"Stawka domyślna towaru\" nie zawiera stawki VAT, którą program zna: %1.")
                        .arg(RachunekFaktury::Stawka::kody().join(QStringLiteral(", "))));
    if (kod != stawka)
        StawkaDomyslna->setText(kod);
    // The basis is compared in capitals, so a typed p_19b is accepted and written back as P_19B.
    // Surrounding spaces are removed the same way, because the comparison is with the untrimmed
    // text.
    const QString podstawa = ZwolnieniePodstawa->text().trimmed().toUpper();
    if (!podstawa.isEmpty() && podstawa != QLatin1String("P_19A") && podstawa != QLatin1String("P_19B")
        && podstawa != QLatin1String("P_19C"))
        throw Error(QStringLiteral("Pole \"Podstawa zwolnienia\" przyjmuje P_19A (przepis ustawy), P_19B (przepis "
                                   "dyrektywy) albo P_19C (inna podstawa)."));
    if (podstawa != ZwolnieniePodstawa->text())
        ZwolnieniePodstawa->setText(podstawa);
}

void TUstawienia::sprawdzDaneJpk() const
{
    // An empty office code is allowed; any other must be a key of the office list.
    const QString kod = DBEdit15->text().trimmed();
    if (!kod.isEmpty() && !JpkPkpir::urzedySkarbowe().contains(kod))
        throw Error(QStringLiteral("Kodu urzędu skarbowego „%1” nie ma w wykazie urzędów skarbowych.\r"
                                   "Wpisz czterocyfrowy kod swojego urzędu (na przykład 1471) albo zostaw "
                                   "pole puste.")
                        .arg(kod));
    const QString urodzenie = DBEdit18->text().trimmed();
    // The date must match yyyy-MM-dd exactly. Any other layout, a year before 1900, or a day after
    // today is refused; an empty field passes.
    const QDate dzien = QDate::fromString(urodzenie, QStringLiteral("yyyy-MM-dd"));
    if (!urodzenie.isEmpty() && (!dzien.isValid() || dzien.year() < 1900 || dzien > QDate::currentDate()))
        throw Error(QStringLiteral("Data urodzenia „%1” nie jest datą w postaci RRRR-MM-DD (na przykład "
                                   "1980-05-17).")
                        .arg(urodzenie));
}

void TUstawienia::DBEdit4Exit()
{
    // Dashes are removed before the check, so the number may be typed with them; any nonzero
    // result from AnalizaNIP shows the marker.
    QString nip = DBEdit4->text().trimmed();
    nip.remove(QLatin1Char('-'));
    Label20->setVisible(Walidatory::AnalizaNIP(nip) != 0);
}

void TUstawienia::DBEdit5Exit()
{
    // Spaces are removed before the check; any nonzero result from AnalizaREGON shows the marker.
    QString regon = DBEdit5->text().trimmed();
    regon.remove(QLatin1Char(' '));
    Label21->setVisible(Walidatory::AnalizaREGON(regon) != 0);
}

void TUstawienia::DBEdit7Exit()
{
    // Spaces anywhere in the number are removed, so grouped digits pass as they would when written
    // together.
    QString konto = DBEdit7->text();
    konto.remove(QLatin1Char(' '));
    Label22->setVisible(!Walidatory::TestIBAN(konto));
}

// The filter only watches focus leaving the three fields and then passes every event on, so focus
// moves as usual. Each check runs under Guard::run, away from the focus handling.
bool TUstawienia::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == DBEdit4)
            Guard::run([this] { DBEdit4Exit(); });
        else if (watched == DBEdit5)
            Guard::run([this] { DBEdit5Exit(); });
        else if (watched == DBEdit7)
            Guard::run([this] { DBEdit7Exit(); });
    }
    return ModuleWindow::eventFilter(watched, event);
}

void TUstawienia::CheckBox1Click()
{
    // Ticking asks for confirmation. Refusing unticks the box and reports false, the same as
    // unticking it directly.
    if (CheckBox1->isChecked()) {
        if (m_dialogs.question(QStringLiteral("Zezwolenie na usuwanie Faktur VAT!"),
                               QStringLiteral("Uwaga!!!\rCzy na pewno chcesz zezwolić na usuwanie "
                                              "Faktur VAT z bazy danych programu?"))) {
            emit usuwanieFakturZmienione(true);
            return;
        }
        CheckBox1->setChecked(false);
    }
    emit usuwanieFakturZmienione(false);
}

// The report service is switched first, and then the new mode is announced to the other windows.
void TUstawienia::CheckBox2Click()
{
    const bool on = CheckBox2->isChecked();
    m_raporty.setDesignMode(on);
    emit trybProjektowaniaZmieniony(on);
}

void TUstawienia::Przywrocdomyslneustawienia1Click()
{
    if (!m_dialogs.question(QStringLiteral("Domyślne ustawienia tabel programu."),
                           QStringLiteral("Uwaga!!!\rCzy na pewno chcesz przywrócić domyślne "
                                          "ustawienia tabel w programi?")))
        return;
    // A file that does not exist needs no removal and is not an error. If removal fails, the
    // method throws before the signal and the message, so neither is sent.
    const QString plik = m_sciezka_tabela_faktur;
    if (QFile::exists(plik) && !QFile::remove(plik))
        throw Error(QStringLiteral("Nie można usunąć pliku:\r%1").arg(plik));
    emit przywroconoDomyslneTabele();
    m_dialogs.information(QStringLiteral("Domyślne ustawienie tabel zostało wykonane poprawnie!\r"
                                         "By w pełni skorzystać z nowych ustawień należy ponownie "
                                         "uruchomić program!"));
}
