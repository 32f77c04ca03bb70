// The advance and final invoice window (see FakturaZaliczkowafrm.h).
#include "FakturaZaliczkowafrm.h"

#include "Database.h"
#include "Dialogs.h"
#include "Errors.h"
#include "FormFields.h"
#include "Guard.h"
#include "Korekty.h"
#include "PowiazaniaFaktur.h"
#include "SumyFaktury.h"
#include "Zaliczki.h"
#include "Zmiany.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column order of Pozycje; KIle is the column count, not a column. KNazwa to KStawka are what the
// user types, while KNetto and KBrutto are only written by przelicz.
enum Kolumna { KNazwa, KJm, KIlosc, KCena, KStawka, KNetto, KBrutto, KIle };

// Makes a right-aligned cell that cannot be edited; it is used for the computed cells of Pozycje
// and for every cell of Stawki.
QTableWidgetItem *tylkoDoOdczytu(const QString &tekst)
{
    auto *it = new QTableWidgetItem(tekst);
    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return it;
}

// Returns the trimmed cell text, or an empty string when the row has no item in that column.
QString tekstKomorki(const QTableWidget *t, int w, int k)
{
    const QTableWidgetItem *it = t->item(w, k);
    return it ? it->text().trimmed() : QString();
}

} // namespace

// m_db serves the advance and link queries directly; m_rekordy gives the company data that
// naglowek copies into the header.
TFakturaZaliczkowa::TFakturaZaliczkowa(Database &db, Dialogs &dialogs, QWidget *parent)
    : ModuleWindow(QStringLiteral("Talvena - Faktura zaliczkowa"), parent), m_db(db), m_rekordy(Rekordy::otworz(db)),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("FakturaZaliczkowa"));
    // Escape closes the window while nothing is typed; closing it with something typed asks.
    closeOnEscape([this] { return stan() == m_stanPoczatkowy; });
    // Closing a changed, visible window asks first; saving runs WystawClick, which throws on the
    // first invalid line or on a missing amount.
    askToSave(dialogs, [this] { return isVisible() && stan() != m_stanPoczatkowy; }, [this] { WystawClick(); });
    QWidget *tab = addTabPage(QStringLiteral("Faktura"));

    Nazwa = textField(QStringLiteral("Nazwa"), tab);
    Ulica = textField(QStringLiteral("Ulica"), tab);
    Miasto = textField(QStringLiteral("Miasto"), tab);
    Nip = textField(QStringLiteral("Nip"), tab);
    DataWystawienia = dateField(QStringLiteral("DataWystawienia"), tab);
    DataZaplaty = dateField(QStringLiteral("DataZaplaty"), tab);
    EtykietaDaty = fieldLabel(QString(), tab);
    SposobZaplaty = choiceField(QStringLiteral("SposobZaplaty"),
                                {QStringLiteral("przelew"), QStringLiteral("gotówka"), QStringLiteral("przelew 7 dni"),
                                 QStringLiteral("przelew 14 dni"), QStringLiteral("karta")},
                                tab);
    // The list is editable, so any payment method can be typed; naglowek takes the current text,
    // trimmed.
    SposobZaplaty->setEditable(true);

    EtykietaPozycji = fieldLabel(QString(), tab);
    Pozycje = new QTableWidget(0, KIle, tab);
    Pozycje->setObjectName(QStringLiteral("Pozycje"));
    Pozycje->setHorizontalHeaderLabels({QStringLiteral("Nazwa towaru lub usługi"), QStringLiteral("J.m."),
                                        QStringLiteral("Ilość"), QStringLiteral("Cena netto"),
                                        QStringLiteral("Stawka VAT"), QStringLiteral("Wartość netto"),
                                        QStringLiteral("Wartość brutto")});
    Pozycje->horizontalHeader()->setSectionResizeMode(KNazwa, QHeaderView::Stretch);
    // Every column except the name is sized to its contents, and the name column takes the
    // remaining width.
    for (int k = KJm; k < KIle; ++k)
        Pozycje->horizontalHeader()->setSectionResizeMode(k, QHeaderView::ResizeToContents);
    Pozycje->verticalHeader()->setVisible(false);
    Pozycje->setSelectionBehavior(QAbstractItemView::SelectRows);
    DodajPozycje = pushButton(QStringLiteral("DodajPozycje"), QStringLiteral("dodaj pozycję"), tab);
    UsunPozycje = pushButton(QStringLiteral("UsunPozycje"), QStringLiteral("usuń pozycję"), tab);

    EtykietaKwoty = fieldLabel(QStringLiteral("Otrzymana kwota brutto:"), tab);
    Kwota = amountField(QStringLiteral("Kwota"), tab);
    Kwota->setMaximumWidth(160);
    EtykietaZaliczek = fieldLabel(QStringLiteral("Rozliczane faktury zaliczkowe:"), tab);
    for (QLabel *l : {EtykietaPozycji, EtykietaZaliczek})
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Zaliczki = new QListWidget(tab);
    Zaliczki->setObjectName(QStringLiteral("Zaliczki"));
    Zaliczki->setMaximumHeight(90);

    // The four columns are only a start, because pokazStawki resets the column count to one plus
    // the number of figure sets on every recompute.
    Stawki = new QTableWidget(0, 4, tab);
    Stawki->setObjectName(QStringLiteral("Stawki"));
    Stawki->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Stawki->horizontalHeader()->setMinimumSectionSize(90);
    Stawki->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Stawki->setMaximumHeight(150);
    Uwaga = new QLabel(tab);
    Uwaga->setObjectName(QStringLiteral("Uwaga"));
    Uwaga->setWordWrap(true);
    // The button text stays empty until nowaZaliczka or rozliczenie names the kind of invoice
    // being issued.
    Wystaw = pushButton(QStringLiteral("Wystaw"), QString(), tab);
    Anuluj = pushButton(QStringLiteral("Anuluj"), QStringLiteral("anuluj"), tab);

    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    g->addWidget(fieldLabel(QStringLiteral("Nabywca:"), tab), 0, 0);
    g->addWidget(Nazwa, 0, 1, 1, 3);
    g->addWidget(fieldLabel(QStringLiteral("Ulica:"), tab), 1, 0);
    g->addWidget(Ulica, 1, 1);
    g->addWidget(fieldLabel(QStringLiteral("Kod i miejscowość:"), tab), 1, 2);
    g->addWidget(Miasto, 1, 3);
    g->addWidget(fieldLabel(QStringLiteral("NIP:"), tab), 2, 0);
    g->addWidget(Nip, 2, 1);
    g->addWidget(fieldLabel(QStringLiteral("Sposób zapłaty:"), tab), 2, 2);
    g->addWidget(SposobZaplaty, 2, 3);
    g->addWidget(fieldLabel(QStringLiteral("Data wystawienia:"), tab), 3, 0);
    g->addWidget(DataWystawienia, 3, 1);
    g->addWidget(EtykietaDaty, 3, 2);
    g->addWidget(DataZaplaty, 3, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    layout->addLayout(g);
    layout->addWidget(EtykietaPozycji);
    layout->addWidget(Pozycje, 1);
    auto *przyciskiPozycji = new QHBoxLayout;
    przyciskiPozycji->addWidget(DodajPozycje);
    przyciskiPozycji->addWidget(UsunPozycje);
    przyciskiPozycji->addStretch(1);
    przyciskiPozycji->addWidget(EtykietaKwoty);
    przyciskiPozycji->addWidget(Kwota);
    layout->addLayout(przyciskiPozycji);
    layout->addWidget(EtykietaZaliczek);
    layout->addWidget(Zaliczki);
    layout->addWidget(Stawki);
    layout->addWidget(Uwaga);
    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    przyciski->addWidget(Wystaw);
    przyciski->addWidget(Anuluj);
    layout->addLayout(przyciski);
    resize(820, 640);

    // A new row gets the unit "szt.", quantity 1 and rate "23" with an empty name; dodajWiersz
    // recomputes, so Uwaga shows the missing-name message until a name is typed, and the name cell
    // opens for editing.
    connect(DodajPozycje, &QPushButton::clicked, this, guarded([this] {
        ZapisFaktury::Pozycja p;
        p.jednostka_miary = QStringLiteral("szt.");
        p.ilosc = Dziesietna::zCalkowitej(1);
        p.vat = QStringLiteral("23");
        dodajWiersz(p);
        Pozycje->setCurrentCell(Pozycje->rowCount() - 1, KNazwa);
        Pozycje->editItem(Pozycje->item(Pozycje->rowCount() - 1, KNazwa));
    }));
    // Removes the current row if there is one; the totals are recomputed either way.
    connect(UsunPozycje, &QPushButton::clicked, this, guarded([this] {
        if (Pozycje->currentRow() >= 0)
            Pozycje->removeRow(Pozycje->currentRow());
        przelicz();
    }));
    // Each cell edit, each change to the amount and each tick in the advance list recomputes.
    // przelicz sets m_wypelnianie while it writes KNetto and KBrutto, so its own writes do not
    // trigger it again.
    connect(Pozycje, &QTableWidget::itemChanged, this, guarded([this] { przelicz(); }));
    connect(Kwota, &QLineEdit::textChanged, this, guarded([this] { przelicz(); }));
    connect(Zaliczki, &QListWidget::itemChanged, this, guarded([this] { przelicz(); }));
    connect(Wystaw, &QPushButton::clicked, this, guarded([this] { WystawClick(); }));
    connect(Anuluj, &QPushButton::clicked, this, guarded([this] { close(); }));
}

// Either service may be absent: without zmiany nothing is signalled after issuing, and without
// pracownik the "wystawił" field is left unset.
void TFakturaZaliczkowa::polacz(Zmiany *zmiany, std::function<QString()> pracownik)
{
    m_zmiany = zmiany;
    m_pracownik = std::move(pracownik);
}

// Clears every input with m_wypelnianie set, so the clearing itself triggers no recompute;
// m_rozliczajaca is left alone, so callers set the mode before calling this.
void TFakturaZaliczkowa::wyczysc()
{
    m_wypelnianie = true;
    for (QLineEdit *e : {Nazwa, Ulica, Miasto, Nip, Kwota})
        e->clear();
    Pozycje->setRowCount(0);
    Zaliczki->clear();
    DataWystawienia->setDate(QDate::currentDate());
    DataZaplaty->setDate(QDate::currentDate());
    SposobZaplaty->setCurrentIndex(0);
    m_wypelnianie = false;
}

// Advance mode shows the received amount and hides the list of advances; the snapshot is taken
// last, so a freshly opened window counts as unchanged.
void TFakturaZaliczkowa::nowaZaliczka()
{
    m_rozliczajaca = false;
    wyczysc();
    setWindowTitle(QStringLiteral("Talvena - Faktura zaliczkowa"));
    EtykietaDaty->setText(QStringLiteral("Data otrzymania zapłaty:"));
    EtykietaPozycji->setText(QStringLiteral("Zamówione towary i usługi:"));
    Wystaw->setText(QStringLiteral("Wystaw fakturę zaliczkową"));
    for (QWidget *w : {static_cast<QWidget *>(EtykietaKwoty), static_cast<QWidget *>(Kwota)})
        w->setVisible(true);
    for (QWidget *w : {static_cast<QWidget *>(EtykietaZaliczek), static_cast<QWidget *>(Zaliczki)})
        w->setVisible(false);
    przelicz();
    m_stanPoczatkowy = stan();
    bringForward();
    Nazwa->setFocus();
}

// Both checks throw before the window is touched: the invoice must be an advance (ZAL) and must
// not already be settled. In the second case the message quotes the number of the settling
// invoice.
void TFakturaZaliczkowa::rozliczenie(qint64 idZaliczkowej)
{
    if (PowiazaniaFaktur::typ(m_db, idZaliczkowej) != PowiazaniaFaktur::Typ::ZAL)
        throw Error(QStringLiteral("Fakturę rozliczającą wystawia się do faktury zaliczkowej."));
    if (const qint64 r = ::Zaliczki::rozliczonaPrzez(m_db, idZaliczkowej))
        throw Error(QStringLiteral("Ta faktura zaliczkowa jest już rozliczona fakturą %1.")
                        .arg(Korekty::naglowek(m_db, r).numer));
    const ZapisFaktury::Naglowek z = Korekty::naglowek(m_db, idZaliczkowej);
    m_rozliczajaca = true;
    wyczysc();
    // wyczysc leaves m_wypelnianie false, so it is set again to keep each added row and each
    // checked item from recomputing; przelicz runs once at the end.
    m_wypelnianie = true;
    setWindowTitle(QStringLiteral("Talvena - Faktura rozliczająca"));
    EtykietaDaty->setText(QStringLiteral("Data dostawy:"));
    EtykietaPozycji->setText(QStringLiteral("Dostarczone towary i usługi (cała dostawa):"));
    Wystaw->setText(QStringLiteral("Wystaw fakturę rozliczającą"));
    for (QWidget *w : {static_cast<QWidget *>(EtykietaKwoty), static_cast<QWidget *>(Kwota)})
        w->setVisible(false);
    for (QWidget *w : {static_cast<QWidget *>(EtykietaZaliczek), static_cast<QWidget *>(Zaliczki)})
        w->setVisible(true);
    Nazwa->setText(z.kup_nazwa);
    Ulica->setText(z.kup_ulica);
    Miasto->setText(z.kup_miasto);
    Nip->setText(z.kup_nip);
    SposobZaplaty->setCurrentText(z.sposob_zaplaty);
    // The lines are the whole order recorded with the advance, and the buyer and payment method
    // are copied from the advance's header.
    for (const ZapisFaktury::Pozycja &p : ::Zaliczki::zamowienieFaktury(m_db, idZaliczkowej))
        dodajWiersz(p);
    // The list offers every unsettled advance for the buyer's NIP, which was copied just above,
    // and ticks only the one being settled. Each item keeps its invoice id under Qt::UserRole and
    // shows its number, its ISO sale date and its gross total.
    for (const qint64 id : ::Zaliczki::nierozliczone(m_db, Nip->text())) {
        const ZapisFaktury::Naglowek zaliczka = Korekty::naglowek(m_db, id);
        auto *it = new QListWidgetItem(QStringLiteral("%1 z dnia %2: %3 zł")
                                           .arg(zaliczka.numer, zaliczka.data_sprzedazy.toString(Qt::ISODate),
                                                SumyFaktury::odczytaj(m_db, id).brutto.tekstGrupowany()),
                                       Zaliczki);
        it->setData(Qt::UserRole, id);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(id == idZaliczkowej ? Qt::Checked : Qt::Unchecked);
    }
    m_wypelnianie = false;
    przelicz();
    m_stanPoczatkowy = stan();
    bringForward();
    DataZaplaty->setFocus();
}

// Joins every input with the 0x1f separator into one string: the text fields, both dates, the
// payment method, each row's five typed cells and the ids of the ticked advances. Computed cells
// are left out, so recomputing never makes the window look changed.
QString TFakturaZaliczkowa::stan() const
{
    QStringList t;
    for (const QLineEdit *e : {Nazwa, Ulica, Miasto, Nip, Kwota})
        t << e->text();
    t << DataWystawienia->date().toString(Qt::ISODate) << DataZaplaty->date().toString(Qt::ISODate)
      << SposobZaplaty->currentText();
    for (int w = 0; w < Pozycje->rowCount(); ++w)
        for (int k = KNazwa; k <= KStawka; ++k)
            t << tekstKomorki(Pozycje, w, k);
    for (const qint64 id : wybraneZaliczki())
        t << QString::number(id);
    return t.join(QChar(0x1f));
}

// Saves and restores m_wypelnianie, so the row can be added inside a fill, where przelicz then
// returns at once, or alone, where it recomputes. A line without a quantity shows an empty cell,
// and the price is shown with two decimals.
void TFakturaZaliczkowa::dodajWiersz(const ZapisFaktury::Pozycja &p)
{
    const bool byl = m_wypelnianie;
    m_wypelnianie = true;
    const int w = Pozycje->rowCount();
    Pozycje->insertRow(w);
    Pozycje->setItem(w, KNazwa, new QTableWidgetItem(p.towar));
    Pozycje->setItem(w, KJm, new QTableWidgetItem(p.jednostka_miary));
    Pozycje->setItem(w, KIlosc, new QTableWidgetItem(p.ilosc ? p.ilosc->tekst() : QString()));
    Pozycje->setItem(w, KCena, new QTableWidgetItem(p.cena_jednostkowa.tekst(2)));
    // The rate is passed through Stawka::zTekstu and shown in that form, so stan() compares the
    // normalised text.
    Pozycje->setItem(w, KStawka, new QTableWidgetItem(RachunekFaktury::Stawka::zTekstu(p.vat).tekst()));
    Pozycje->setItem(w, KNetto, tylkoDoOdczytu(QString()));
    Pozycje->setItem(w, KBrutto, tylkoDoOdczytu(QString()));
    m_wypelnianie = byl;
    przelicz();
}

// Reads every row in order and throws at the first faulty one: an empty name, a quantity or price
// that does not parse, or an unknown rate. The errors that name the row give its 1-based number,
// so row 0 is reported as "Pozycja 1".
QList<ZapisFaktury::Pozycja> TFakturaZaliczkowa::pozycje() const
{
    QList<ZapisFaktury::Pozycja> wynik;
    for (int w = 0; w < Pozycje->rowCount(); ++w) {
        ZapisFaktury::Pozycja p;
        p.towar = tekstKomorki(Pozycje, w, KNazwa);
        if (p.towar.isEmpty())
            throw Error(QStringLiteral("Pozycja %1: podaj nazwę towaru lub usługi.").arg(w + 1));
        p.jednostka_miary = tekstKomorki(Pozycje, w, KJm);
        p.ilosc = RachunekFaktury::ilosc(tekstKomorki(Pozycje, w, KIlosc), QStringLiteral("Ilość"));
        p.cena_jednostkowa = RachunekFaktury::cena(tekstKomorki(Pozycje, w, KCena), QStringLiteral("Cena netto"));
        const RachunekFaktury::Stawka s = RachunekFaktury::Stawka::zTekstu(tekstKomorki(Pozycje, w, KStawka));
        if (!s.poprawna())
            throw Error(QStringLiteral("Pozycja %1: nieznana stawka VAT \"%2\".")
                            .arg(w + 1)
                            .arg(tekstKomorki(Pozycje, w, KStawka)));
        p.vat = s.kod;
        // Line values are always computed from the net price, and p.ilosc was set by the parse
        // just above.
        const RachunekFaktury::WartosciLinii l =
            RachunekFaktury::linia(*p.ilosc, p.cena_jednostkowa, s, RachunekFaktury::Metoda::OdNetto);
        p.wartosc_netto = l.netto;
        p.wartosc_vat = l.vat;
        p.wartosc_brutto = l.brutto;
        wynik << p;
    }
    return wynik;
}

// Returns the invoice ids of the ticked items, in the list's order.
QList<qint64> TFakturaZaliczkowa::wybraneZaliczki() const
{
    QList<qint64> wynik;
    for (int i = 0; i < Zaliczki->count(); ++i)
        if (Zaliczki->item(i)->checkState() == Qt::Checked)
            wynik << Zaliczki->item(i)->data(Qt::UserRole).toLongLong();
    return wynik;
}

// The first column is the rate and each named set adds a column. The rows are the union of rate
// codes over all sets, sorted by kolejnosc, plus "Razem". For example, with Dostawa at 23 and 8
// and Zaliczki at 23 only, the Zaliczki cell on the 8 row shows a default-constructed SumaStawki.
void TFakturaZaliczkowa::pokazStawki(const QList<std::pair<QString, RachunekFaktury::Sumy>> &kolumny)
{
    // One row per rate and a total; per rate "netto / VAT / brutto" of each set of figures.
    QStringList kody;
    for (const auto &[nazwa, sumy] : kolumny)
        for (const RachunekFaktury::SumaStawki &s : sumy.stawki)
            if (!kody.contains(s.stawka.kod))
                kody << s.stawka.kod;
    std::sort(kody.begin(), kody.end(), [](const QString &a, const QString &b) {
        return RachunekFaktury::Stawka{a}.kolejnosc() < RachunekFaktury::Stawka{b}.kolejnosc();
    });
    QStringList naglowki{QStringLiteral("Stawka VAT")};
    for (const auto &[nazwa, sumy] : kolumny)
        naglowki << nazwa;
    // clear() also removes the header labels, which is why the column count and the labels are set
    // again after it.
    Stawki->clear();
    Stawki->setColumnCount(naglowki.size());
    Stawki->setHorizontalHeaderLabels(naglowki);
    Stawki->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    Stawki->setRowCount(kody.size() + 1);
    const auto opis = [](const ::Kwota &n, const ::Kwota &v, const ::Kwota &b) {
        return QStringLiteral("%1 netto + %2 VAT = %3").arg(n.tekstGrupowany(), v.tekstGrupowany(), b.tekstGrupowany());
    };
    for (int w = 0; w < kody.size(); ++w) {
        Stawki->setItem(w, 0, tylkoDoOdczytu(RachunekFaktury::Stawka{kody[w]}.tekst()));
        for (int k = 0; k < kolumny.size(); ++k) {
            RachunekFaktury::SumaStawki s;
            for (const RachunekFaktury::SumaStawki &r : kolumny[k].second.stawki)
                if (r.stawka.kod == kody[w])
                    s = r;
            Stawki->setItem(w, k + 1, tylkoDoOdczytu(opis(s.netto, s.vat, s.brutto)));
        }
    }
    Stawki->setItem(kody.size(), 0, tylkoDoOdczytu(QStringLiteral("Razem")));
    for (int k = 0; k < kolumny.size(); ++k) {
        const RachunekFaktury::Sumy &s = kolumny[k].second;
        Stawki->setItem(kody.size(), k + 1, tylkoDoOdczytu(opis(s.netto, s.vat, s.brutto)));
    }
    Stawki->verticalHeader()->setVisible(false);
}

// The guard returns at once while a fill is running. A validation error goes into Uwaga and
// empties the list of lines, so the totals are drawn over no lines and the computed cells of the
// rows keep their last values.
void TFakturaZaliczkowa::przelicz()
{
    if (m_wypelnianie)
        return;
    m_wypelnianie = true;
    Uwaga->clear();
    QList<ZapisFaktury::Pozycja> linie;
    try {
        linie = pozycje();
    } catch (const Error &e) {
        Uwaga->setText(e.message());
        linie.clear();
    }
    // The lines' own values as the one computation gives them.
    for (int w = 0; w < Pozycje->rowCount() && w < linie.size(); ++w) {
        Pozycje->item(w, KNetto)->setText(linie[w].wartosc_netto.tekstGrupowany());
        Pozycje->item(w, KBrutto)->setText(linie[w].wartosc_brutto.tekstGrupowany());
    }
    const RachunekFaktury::Sumy zamowienie = ::Zaliczki::zamowienie(linie);
    QList<std::pair<QString, RachunekFaktury::Sumy>> kolumny;
    // Advance mode always shows the order. The split of the received amount over the rates is
    // added only when the lines are valid and an amount was typed; the conversion error is caught
    // before any other Error, and either message replaces the totals' column in Uwaga.
    if (!m_rozliczajaca) {
        kolumny << std::pair{QStringLiteral("Zamówienie"), zamowienie};
        if (Uwaga->text().isEmpty() && !Kwota->text().trimmed().isEmpty()) {
            try {
                kolumny << std::pair{QStringLiteral("Zaliczka"),
                                     ::Zaliczki::podzial(zamowienie, ::Kwota::zTekstu(Kwota->text()))};
            } catch (const ConversionError &) {
                Uwaga->setText(QStringLiteral("Otrzymana kwota brutto nie jest kwotą."));
            } catch (const Error &e) {
                Uwaga->setText(e.message());
            }
        }
    } else {
        // Final mode reads the stored sums of each ticked advance from the database on every
        // recompute, then shows the delivery, the advances and what is left to pay.
        QList<RachunekFaktury::Sumy> zaliczki;
        for (const qint64 id : wybraneZaliczki())
            zaliczki << SumyFaktury::odczytaj(m_db, id);
        kolumny << std::pair{QStringLiteral("Dostawa"), zamowienie}
                << std::pair{QStringLiteral("Zaliczki"), ::Zaliczki::suma(zaliczki)}
                << std::pair{QStringLiteral("Pozostało do zapłaty"), ::Zaliczki::pozostalo(zamowienie, zaliczki)};
    }
    pokazStawki(kolumny);
    m_wypelnianie = false;
}

ZapisFaktury::Naglowek TFakturaZaliczkowa::naglowek() const
{
    // The seller comes from the company record. The bank line is "konto (bank)", just the account
    // when no bank name is given, and nothing at all without an account.
    const RekordyFaktur::Firma firma = m_rekordy->faktury().firma();
    ZapisFaktury::Naglowek n;
    n.data_wystawienia = DataWystawienia->date();
    // DataZaplaty gives both the sale date and the payment due date; its caption reads "Data
    // otrzymania zapłaty" for an advance and "Data dostawy" for a final invoice.
    n.data_sprzedazy = DataZaplaty->date();
    n.termin_zaplaty = DataZaplaty->date();
    n.sposob_zaplaty = SposobZaplaty->currentText().trimmed();
    n.miejsce_wystawienia = firma.miasto;
    n.sprz_nazwa = firma.nazwa;
    n.sprz_miasto = firma.kod + QLatin1Char(' ') + firma.miasto;
    n.sprz_ulica = firma.ulica;
    n.sprz_nip = firma.nip;
    const QString konto = firma.numer_konta.trimmed();
    const QString bank = firma.nazwa_banku.trimmed();
    if (!konto.isEmpty())
        n.sprz_bank = bank.isEmpty() ? konto : konto + QStringLiteral(" (") + bank + QLatin1Char(')');
    n.kup_nazwa = Nazwa->text().trimmed();
    n.kup_ulica = Ulica->text().trimmed();
    n.kup_miasto = Miasto->text().trimmed();
    n.kup_nip = Nip->text().trimmed();
    n.rodzaj_faktury = QStringLiteral("FS");
    // An advance documents money received; a final invoice leaves the rest to be paid.
    n.zaplacono = m_rozliczajaca ? QStringLiteral("Nie") : QStringLiteral("Tak");
    n.rodzaj_kosztu = QStringLiteral("Sprzedaż towarów i usług");
    n.w_ewidencji_vat = QStringLiteral("Tak");
    if (m_pracownik)
        n.wystawil = m_pracownik();
    return n;
}

// The lines and the header are built first, so an invalid line throws before anything is written;
// an advance also needs a typed amount. Returns the id of the issued invoice.
qint64 TFakturaZaliczkowa::WystawClick()
{
    const QList<ZapisFaktury::Pozycja> linie = pozycje();
    const ZapisFaktury::Naglowek n = naglowek();
    ZapisFaktury::Nowa nowa;
    if (m_rozliczajaca) {
        nowa = ::Zaliczki::wystawRozliczajaca(m_db, n, linie, wybraneZaliczki());
        m_dialogs.information(QStringLiteral("Wystawiono fakturę rozliczającą nr %1.").arg(nowa.numer));
    } else {
        if (Kwota->text().trimmed().isEmpty())
            throw Error(QStringLiteral("Podaj otrzymaną kwotę brutto."));
        nowa = ::Zaliczki::wystawZaliczkowa(m_db, n, linie, ::Kwota::zTekstu(Kwota->text()));
        m_dialogs.information(QStringLiteral("Wystawiono fakturę zaliczkową nr %1.").arg(nowa.numer));
    }
    // Signals the new invoice and a company change; a final invoice also signals stock levels.
    if (m_zmiany) {
        emit m_zmiany->fakturyZmienione(nowa.id);
        emit m_zmiany->firmaZmieniona();
        if (m_rozliczajaca)
            emit m_zmiany->stanyZmienione();
    }
    // Takes the snapshot before closing, so the save prompt in askToSave sees no change.
    m_stanPoczatkowy = stan();
    close();
    return nowa.id;
}
