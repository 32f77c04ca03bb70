// The automatic sales invoice of the whole stock (see AutomatycznaFSFullfrm.h).
#include "AutomatycznaFSFullfrm.h"

#include "Errors.h"
#include "Formats.h"
#include "WyborTowarufrm.h"
#include "Dialogs.h"
#include "FormFields.h"
#include "Guard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

TAutomatycznaFSFull::TAutomatycznaFSFull(Dialogs &dialogs, QWidget *parent)
    : ModuleWindow(QStringLiteral("Talvena - Automatyczna faktura Sprzedaży dla wszystkich towarów ze stanu"),
                   parent),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("AutomatycznaFSFull"));
    // Not while the invoice is being made (the button waits until it ends).
    closeOnEscape([this] { return Button1->isEnabled(); });
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *strona = new QWidget(this);
    auto *layout = new QVBoxLayout(strona);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    CheckBox1 = new QCheckBox(QStringLiteral("Wstaw na fakturę tylko towary ze stanem nie zerowym"), strona);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    layout->addWidget(CheckBox1);
    layout->addSpacing(6);
    layout->addWidget(new QLabel(QStringLiteral("Konfiguracja cen sprzedaży:"), strona));
    RadioButton1 = new QRadioButton(QStringLiteral("Sprzedaj towary po cenie zakupu"), strona);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    layout->addWidget(RadioButton1);
    layout->addStretch(1);
    Button1 = pushButton(QStringLiteral("Button1"), QStringLiteral("utwórz fakturę Sprzedaży (FS)"), strona);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    ProgressBar1 = new QProgressBar(strona);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    layout->addWidget(ProgressBar1);
    setCentralWidget(strona);
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    setFixedSize(520, 240);
}

void TAutomatycznaFSFull::polacz(std::function<void()> nowaFaktura, std::function<void()> odswiezPozycje,
                                 Sasiad<TWyborTowaru> wyborTowaru, std::function<qint64()> kluczFaktury)
{
    m_kluczFaktury = std::move(kluczFaktury);
    m_nowaFaktura = std::move(nowaFaktura);
    m_odswiezPozycje = std::move(odswiezPozycje);
    m_wyborTowaru = std::move(wyborTowaru);
}

// Works out the rest of the item's time slot as przerwa_ms minus the time already spent. For
// example, with 100 ms and an item that took 30 ms, it runs a nested event loop for 70 ms. An item
// that took 120 ms gives a negative rest, so there is no wait. The window still repaints and takes
// input during the wait, so the user can act between items.
void TAutomatycznaFSFull::czekaj(const QElapsedTimer &poczatek)
{
    // The window keeps working while it waits: the screen repaints, the user can act.
    const qint64 reszta = przerwa_ms - poczatek.elapsed();
    if (reszta > 0) {
        QEventLoop petla;
        QTimer::singleShot(int(reszta), &petla, &QEventLoop::quit);
        petla.exec();
    }
    // Runs even when there is no wait, so a slow item still lets the bar repaint and pending
    // clicks through.
    QCoreApplication::processEvents();
}

void TAutomatycznaFSFull::Button1Click()
{
    // Until polacz has bound all four peers the click does nothing, not even the question.
    if (!m_nowaFaktura || !m_odswiezPozycje || !m_wyborTowaru || !m_kluczFaktury)
        return;
    if (!m_dialogs.question(QStringLiteral("Tworzenie faktury zbiorczej."),
                            QStringLiteral("Uwaga!!!\rCzy na pewno chcesz utworzyć fakturę ze "
                                           "wszystkimi towarami na stanie?")))
        return;
    // Disabling the button also lets closeOnEscape refuse while the run lasts. It keeps a second
    // click from starting another run inside the nested loops of czekaj. processEvents paints the
    // disabled state before the run starts.
    Button1->setEnabled(false);
    QCoreApplication::processEvents();
    // Whatever stops the run, the button comes back and the bar goes to 0.
    struct Koniec
    {
        TAutomatycznaFSFull *okno;
        ~Koniec()
        {
            okno->ProgressBar1->setValue(0);
            okno->Button1->setEnabled(true);
        }
    } koniec{this};

    // The key is read only after nowaFaktura, so it is the key of the invoice this run just began.
    m_nowaFaktura();
    // The invoice of this run; the user may close the editor or begin another invoice in it
    // while the run waits between items.
    const qint64 klucz = m_kluczFaktury();
    // A key of 0 means the editor is not open, so the run ends at once without a message.
    if (klucz == 0)
        return;
    // Returns an empty string while the editor still holds the run's invoice. Otherwise it returns
    // the message: one for a closed editor (key 0), another for any other key.
    const auto przerwano = [this, klucz]() -> QString {
        const qint64 teraz = m_kluczFaktury();
        if (teraz == klucz)
            return {};
        return teraz == 0 ? QStringLiteral("Przerwano tworzenie zbiorczej faktury: okno faktury zostało zamknięte.")
                          : QStringLiteral("Przerwano tworzenie zbiorczej faktury: okno faktury nie zawiera już "
                                           "tej faktury.");
    };
    // Every item, by name, each proposed with its whole stock.
    m_wyborTowaru->wstawWszystkoZMagazynu(true);
    // Searching with empty text lists every record, so liczba counts all goods and not only
    // stocked ones.
    m_wyborTowaru->szukaj(QString());

    const int liczba = m_wyborTowaru->liczbaTowarow();
    // qMax keeps the maximum at least 1. With an empty list, a 0..0 range would make QProgressBar
    // show its busy animation instead of an empty bar.
    ProgressBar1->setMaximum(qMax(1, liczba));
    ProgressBar1->setValue(0);
    // Stock that one invoice line cannot take whole: said at the end, the run goes on.
    QStringList pominiete;
    for (int wiersz = 0; wiersz < liczba; ++wiersz) {
        QElapsedTimer poczatek;
        poczatek.start();
        // Checked before each row because the previous row's czekaj let the user close or switch
        // the invoice.
        if (const QString powod = przerwano(); !powod.isEmpty()) {
            m_dialogs.information(powod);
            return;
        }
        m_wyborTowaru->wybierzTowar(wiersz);
        const ListaTowarow::Towar towar = m_wyborTowaru->wybranyTowar();
        // Only rows of kind "Towar" can be inserted; every other kind just advances the bar.
        if (towar.rodzaj == QLatin1String("Towar")) {
            const QString ilosc = m_wyborTowaru->ilosc();
            // Text that is not a number counts as stock 0.
            const double stan = Formats::isNumber(ilosc) ? Formats::toNumber(ilosc) : 0;
            bool miesci = stan > 0;
            try {
                // The quantity must also pass the invoice line's own check. A ConversionError
                // means one line cannot take it whole.
                RachunekFaktury::ilosc(ilosc, QStringLiteral("Ilość"));
            } catch (const ConversionError &) {
                miesci = false;
            }
            // Stock of 0 or less is passed over silently. Positive stock that fails the line check
            // is listed in pominiete with its name, quantity and unit, and the run goes on.
            if (miesci)
                m_wyborTowaru->wstawDoFaktury(false);
            else if (stan > 0)
                pominiete << towar.nazwa + QStringLiteral(": ") + ilosc + QLatin1Char(' ') + towar.jednostka;
        }
        // The bar counts rows read, skipped ones included, so it ends at liczba.
        ProgressBar1->setValue(wiersz + 1);
        czekaj(poczatek);
    }
    // Checked once more after the loop, because the last czekaj also let the user act.
    if (const QString powod = przerwano(); !powod.isEmpty()) {
        m_dialogs.information(powod);
        return;
    }
    // The editor shows the lines once, when they are all in.
    m_odswiezPozycje();
    // Reset here, and not only by Koniec, so the window looks idle while the closing messages are
    // up.
    ProgressBar1->setValue(0);
    m_wyborTowaru->close();
    Button1->setEnabled(true);
    QCoreApplication::processEvents();
    // The refusal names the largest quantity a line accepts and lists each skipped item on its own
    // line.
    if (!pominiete.isEmpty())
        m_dialogs.information(QStringLiteral("Tych towarów nie wstawiono na fakturę: pozycja faktury "
                                             "przyjmuje ilość do %1 z najwyżej sześcioma miejscami po przecinku.\r\r")
                                  .arg(Dziesietna::zCalkowitej(TWyborTowaru::kNajwiekszaIlosc).tekst())
                              + pominiete.join(QLatin1Char('\r')));
    m_dialogs.information(QStringLiteral("Poprawnie utworzono zbiorczą fakturę Sprzedaży (FS)!"));
    // The window closes only after a run that was not stopped.
    close();
}
