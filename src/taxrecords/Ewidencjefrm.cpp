// The window TEwidencje (see Ewidencjefrm.h).
#include "Ewidencjefrm.h"

#include "Okres.h"
#include "Database.h"
#include "Transaction.h"
#include "DataGrid.h"
#include "FormFields.h"
#include "Guard.h"
#include "Raport.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kSprzedaz = QStringLiteral("dla sprzedaży");

// One invoice a row, from the figures the invoice stored when it was saved: the
// counterparty (%1: "Kup" in the sales register, "Sprz" in the purchase one; its address
// is the city, a comma and the street as the user typed it), its gross total, and the net
// (and, where there is tax, the VAT) of the groups of rate codes the structured invoice
// sums: 23/22, 8/7, 5, 4/3, 0 KR, 0 WDT, 0 EX, zw, np (I and II) and oo, each the sum of the
// invoice's per-rate figures in the group; Netto and VAT add the groups. A group without
// figures is 0. A purchase of "Koszty wykorzystania samochodu 50/50" shows the half of each
// rate's VAT that may be deducted (rounded half up to the grosz). Every figure is an exact
// decimal of whole grosze, stored as its general text reads back, so page sums and totals
// are sums of the invoices' rounded figures. The invoices come in the order of the
// sale-date index, so no sorting is needed.
const char *const kBudowa = R"(
INSERT INTO temp.Ewidencja_Vat (Data_wystawienia, Data_sprzedazy, Numer_faktury, NIP, Nazwa, Adres,
    Brutto, "23_netto", "23_vat", "8_netto", "8_vat", "5_netto", "5_vat", "4_netto", "4_vat",
    "0_netto", "0_vat", "0WDT_netto", "0EX_netto", "zw_netto", "np_netto", "oo_netto",
    Netto, VAT, Rodzaj)
SELECT Data_wystawienia, Data_sprzedazy, Numer_faktury, NIP, Nazwa, Adres, Brutto,
    n23, v23, n8, v8, n5, v5, n4, v4, n0, 0, nWDT, nEX, nzw, nnp, noo,
    liczba_ogolna(n23 + n8 + n5 + n4 + n0 + nWDT + nEX + nzw + nnp + noo), liczba_ogolna(v23 + v8 + v5 + v4), :rodzaj
FROM (
    SELECT F.ID_Faktury AS ID_Faktury, F.Data_wystawienia AS Data_wystawienia,
        F.Data_sprzedazy AS Data_sprzedazy, coalesce(F.Numer_faktury, '') AS Numer_faktury,
        coalesce(F.%1_NIP, '') AS NIP, coalesce(F.%1_Nazwa, '') AS Nazwa,
        trim(coalesce(F.%1_Miasto, '') || CASE WHEN trim(coalesce(F.%1_Miasto, '')) <> ''
            AND trim(coalesce(F.%1_Ulica, '')) <> '' THEN ', ' ELSE ' ' END
            || coalesce(F.%1_Ulica, '')) AS Adres,
        coalesce(F.Razem_brutto, 0) AS Brutto,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka IN ('23', '22') THEN S.Netto END), 0)) AS n23,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka IN ('23', '22') THEN %2 END), 0)) AS v23,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka IN ('8', '7') THEN S.Netto END), 0)) AS n8,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka IN ('8', '7') THEN %2 END), 0)) AS v8,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka = '5' THEN S.Netto END), 0)) AS n5,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka = '5' THEN %2 END), 0)) AS v5,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka IN ('4', '3') THEN S.Netto END), 0)) AS n4,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka IN ('4', '3') THEN %2 END), 0)) AS v4,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka = '0 KR' THEN S.Netto END), 0)) AS n0,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka = '0 WDT' THEN S.Netto END), 0)) AS nWDT,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka = '0 EX' THEN S.Netto END), 0)) AS nEX,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka = 'zw' THEN S.Netto END), 0)) AS nzw,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka IN ('np I', 'np II') THEN S.Netto END), 0)) AS nnp,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka = 'oo' THEN S.Netto END), 0)) AS noo
    FROM Faktury F LEFT JOIN Faktury_Stawki S ON S.ID_Faktury = F.ID_Faktury
    WHERE F.W_ewidencji_VAT = 'Tak' AND F.Rodzaj_faktury = :rodzaj
        AND F.Data_sprzedazy >= :od AND F.Data_sprzedazy < :przed
    GROUP BY F.Data_sprzedazy, F.ID_Faktury
)
ORDER BY Data_sprzedazy, ID_Faktury)";

// The VAT of a per-rate row that the register shows: all of it, or for a car used also
// privately the deductible half, in whole grosze halved half up.
const char *const kVatOdliczany = R"(CASE WHEN F.Rodzaj_kosztu = 'Koszty wykorzystania samochodu 50/50'
    THEN (CASE WHEN round(S.VAT * 100) >= 0 THEN (CAST(round(S.VAT * 100) AS INTEGER) + 1) / 2
               ELSE (CAST(round(S.VAT * 100) AS INTEGER) - 1) / 2 END) / 100.0
    ELSE S.VAT END)";

QVector<ColumnSpec> kolumny()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QString kwota = QStringLiteral("######0.00");
    return {
        {QStringLiteral("Data_wystawienia"), QStringLiteral("Data wystawienia"), 110, centre, {}, 0, true},
        {QStringLiteral("Data_sprzedazy"), QStringLiteral("Data sprzedaży"), 105, centre, {}, 0, true},
        {QStringLiteral("Numer_faktury"), QStringLiteral("Numer faktury"), 150, left, {}, 0, true},
        {QStringLiteral("NIP"), QStringLiteral("NIP"), 115, left, {}, 0, true},
        {QStringLiteral("Brutto"), QStringLiteral("Brutto"), 100, right, kwota, 0, true},
        {QStringLiteral("23_netto"), QStringLiteral("Stawka 23%/22%"), 110, right, kwota, 0, true},
        {QStringLiteral("8_netto"), QStringLiteral("Stawka 8%/7%"), 100, right, kwota, 0, true},
        {QStringLiteral("5_netto"), QStringLiteral("Stawka 5%"), 90, right, kwota, 0, true},
        {QStringLiteral("4_netto"), QStringLiteral("Stawka 4%/3%"), 100, right, kwota, 0, true},
        {QStringLiteral("0_netto"), QStringLiteral("Stawka 0% KR"), 100, right, kwota, 0, true},
        {QStringLiteral("0WDT_netto"), QStringLiteral("0% WDT"), 90, right, kwota, 0, true},
        {QStringLiteral("0EX_netto"), QStringLiteral("0% EX"), 90, right, kwota, 0, true},
        {QStringLiteral("zw_netto"), QStringLiteral("zw"), 90, right, kwota, 0, true},
        {QStringLiteral("np_netto"), QStringLiteral("np"), 90, right, kwota, 0, true},
        {QStringLiteral("oo_netto"), QStringLiteral("oo"), 90, right, kwota, 0, true},
    };
}

// The stages of a build: the months of a year, or the one month.
QVector<Okres::Zakres> etapy(const QDate &od, const QDate &przed)
{
    QVector<Okres::Zakres> out;
    for (QDate d = od; d < przed; d = d.addMonths(1))
        out << Okres::Zakres{d, qMin(d.addMonths(1), przed)};
    return out;
}

} // namespace

TEwidencje::TEwidencje(Database &db, ReportService &raporty, const QString &sciezka_dane,
                       QWidget *parent)
    : ModuleWindow(QStringLiteral("Talvena - Ewidencje i Raporty"), parent), ADOQuery1(&db),
      m_db(db), m_sciezka_dane(sciezka_dane)
{
    setObjectName(QStringLiteral("Ewidencje"));
    RaportEwidencji = new Raport(raporty, true, this);

    QWidget *tab = addTabPage(QStringLiteral("Ewidencje VAT Zakup/Sprzedaż"));
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);

    auto *ustawienia = new QGroupBox(QStringLiteral("Ustawienia raportu:"), tab);
    auto *u = new QHBoxLayout(ustawienia);
    u->setSpacing(8);
    const auto lista = [ustawienia](const QString &nazwa, const QStringList &pozycje) {
        auto *c = new QComboBox(ustawienia);
        c->setObjectName(nazwa);
        c->addItems(pozycje);
        c->setMaxVisibleItems(20);
        return c;
    };
    ComboBox1 = lista(QStringLiteral("ComboBox1"), {});
    ComboBox2 = lista(QStringLiteral("ComboBox2"), Okres::miesiace());
    ComboBox3 = lista(QStringLiteral("ComboBox3"), {kSprzedaz, QStringLiteral("dla zakupów")});
    ComboBox1->setMinimumWidth(80);
    ComboBox2->setMinimumWidth(150);
    ComboBox3->setMinimumWidth(130);
    Button1 = pushButton(QStringLiteral("Button1"), QStringLiteral("przygotuj"), ustawienia);
    Button1->setMinimumWidth(110);
    const std::pair<QString, QComboBox *> pola[] = {{QStringLiteral("rok:"), ComboBox1},
                                                   {QStringLiteral("miesiąc:"), ComboBox2},
                                                   {QStringLiteral("rodzaj:"), ComboBox3}};
    for (const auto &[etykieta, pole] : pola) {
        u->addWidget(new QLabel(etykieta, ustawienia));
        u->addWidget(pole);
        u->addSpacing(10);
    }
    u->addStretch(1);
    u->addWidget(Button1);
    layout->addWidget(ustawienia);

    layout->addWidget(new QLabel(QStringLiteral("Lista Faktur w ewidencji:"), tab));
    DBGrid1 = new DataGrid(tab);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(kolumny());
    DBGrid1->setDataSet(&ADOQuery1);
    layout->addWidget(DBGrid1, 1);

    auto *dol = new QHBoxLayout;
    Label5 = new QLabel(tab);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setMinimumWidth(200);
    ProgressBar1 = new QProgressBar(tab);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Button2 = pushButton(QStringLiteral("Button2"), QStringLiteral("podgląd/wydruk ewidencji"), tab);
    dol->addWidget(Label5);
    dol->addWidget(ProgressBar1, 1);
    dol->addSpacing(10);
    dol->addWidget(Button2);
    layout->addLayout(dol);

    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));

    resize(1050, 620);
    Guard::run([this] { FormCreate(); });
}

void TEwidencje::FormCreate()
{
    ComboBox1->clear();
    ComboBox1->addItems(Okres::lata()); // this year first, and chosen
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    ComboBox3->setCurrentIndex(0);
    Label5->clear();
    rodzaj_ewidencji = QStringLiteral("brak");
    Button2->setEnabled(false);
}

QString TEwidencje::zamien_miesiac(const QString &miesiac) { return Okres::nazwaMiesiaca(miesiac); }

void TEwidencje::budujEwidencje(Database &db, const QString &kod, const QDate &od,
                                const QDate &przed, const std::function<void(int, int)> &poEtapie)
{
    const QString licznik = kod == QLatin1String("FS") ? QStringLiteral("Kup") : QStringLiteral("Sprz");
    const QVector<Okres::Zakres> kroki = etapy(od, przed);
    // The build is the connection's own: a temporary table of the same name, which every
    // statement of this connection reads instead of the file's table, so a build by
    // another program (a command-line job beside the window) never mixes with this one.
    Transaction t(db);
    Query q(&db);
    q.setSql(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS Ewidencja_Vat AS SELECT * FROM "
                            "main.Ewidencja_Vat WHERE 0"));
    q.exec();
    q.setSql(QStringLiteral("DELETE FROM temp.Ewidencja_Vat"));
    q.exec();
    const QString sql = QString::fromUtf8(kBudowa).arg(licznik, QString::fromUtf8(kVatOdliczany));
    for (int i = 0; i < kroki.size(); ++i) {
        q.setSql(sql);
        q.bind(QStringLiteral(":rodzaj"), kod);
        q.bind(QStringLiteral(":od"), kroki.at(i).od);
        q.bind(QStringLiteral(":przed"), kroki.at(i).przed);
        q.exec();
        if (poEtapie)
            poEtapie(i + 1, int(kroki.size()));
    }
    t.commit();
}

void TEwidencje::Button1Click()
{
    // One build at a time: the button is off while it runs.
    if (m_budowa)
        return;
    const QString rok = ComboBox1->currentText();
    const QString miesiac = ComboBox2->currentText();
    const QString rodzaj = ComboBox3->currentText();
    const Okres::Zakres okres = Okres::zakres(rok.toInt(), miesiac);
    const QString kod = rodzaj == kSprzedaz ? QStringLiteral("FS") : QStringLiteral("FZ");

    m_budowa = true;
    Button1->setEnabled(false);
    struct Koniec
    {
        TEwidencje *okno;
        ~Koniec()
        {
            okno->m_budowa = false;
            okno->Button1->setEnabled(true);
        }
    } koniec{this};
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    // Between the stages the window paints; what the user does meanwhile waits until the
    // build is over, so no other change lands in its transaction.
    budujEwidencje(m_db, kod, okres.od, okres.przed, [this](int zrobione, int wszystkie) {
        ProgressBar1->setRange(0, wszystkie);
        ProgressBar1->setValue(zrobione);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    rodzaj_ewidencji = rodzaj;
    m_miesiac_ewidencji = miesiac;
    m_rok_ewidencji = rok;
    ProgressBar1->setValue(ProgressBar1->maximum());
    otworzEwidencje();
    Button2->setEnabled(true);
}

void TEwidencje::otworzEwidencje()
{
    otworzEwidencje(ADOQuery1);
    DBGrid1->refresh();
    ADOQuery1AfterOpen();
}

void TEwidencje::otworzEwidencje(Query &ewidencja)
{
    ewidencja.close();
    ewidencja.setSql(QStringLiteral("SELECT * FROM Ewidencja_Vat ORDER BY Data_sprzedazy ASC, rowid"));
    ewidencja.open();
}

void TEwidencje::ADOQuery1AfterOpen()
{
    Label5->setText(QStringLiteral("Wyświetlonych pozycji: %1").arg(ADOQuery1.recordCount()));
}

void TEwidencje::Button2Click()
{
    otworzEwidencje();
    przygotujWydruk(*RaportEwidencji, ADOQuery1, m_miesiac_ewidencji, m_rok_ewidencji,
                    rodzaj_ewidencji == kSprzedaz, m_sciezka_dane);
    RaportEwidencji->showReport();
}

bool TEwidencje::przygotujWydruk(ReportJob &raport, const Query &ewidencja, const QString &miesiac,
                                 const QString &rok, bool sprzedaz, const QString &sciezka_dane)
{
    raport.setDataSet(QStringLiteral("Ewidencja"), &ewidencja);
    const bool wczytany = raport.loadFromFile(sciezka_dane + (ewidencja.isEmpty()
                                                                   ? QStringLiteral("EwidencjaVATPusty.fr3")
                                                                   : QStringLiteral("EwidencjaVAT.fr3")));
    // The period and the kind of the build the rows come from.
    raport.setVariable(QStringLiteral("DataEwidencji"), QStringLiteral("miesiac"),
                       QLatin1Char('\'') + zamien_miesiac(miesiac.left(2)) + QLatin1Char(' ') + rok + QLatin1Char('\''));
    raport.setVariable(QStringLiteral("DataEwidencji"), QStringLiteral("rodzaj"),
                       sprzedaz ? QStringLiteral("'Sprzedaż'") : QStringLiteral("'Zakup'"));
    // An export proposes the register and its period as the file's name.
    const QString mm = miesiac.left(2);
    const bool jedenMiesiac = mm.size() == 2 && mm.at(0).isDigit() && mm.at(1).isDigit();
    raport.setDocumentName(QStringLiteral("Ewidencja VAT %1 %2")
                               .arg(sprzedaz ? QStringLiteral("sprzedaży") : QStringLiteral("zakupu"),
                                    jedenMiesiac ? rok + QLatin1Char('-') + mm : rok));
    return wczytany;
}

void TEwidencje::FormShow()
{
    // Printing waits for the next build.
    Button2->setEnabled(false);
}

void TEwidencje::FormHide()
{
    ADOQuery1.close();
    DBGrid1->refresh();
}

void TEwidencje::closeEvent(QCloseEvent *event)
{
    // A build in progress finishes before the window goes.
    if (m_budowa) {
        event->ignore();
        return;
    }
    ModuleWindow::closeEvent(event);
}
