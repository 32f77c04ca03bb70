// The dialog TAutomatycznaFSFull, caption "Talvena - Automatyczna faktura Sprzedaży dla
// wszystkich towarów ze stanu": one command fills a new sales invoice with every stocked
// item whose level is positive, each line taking the whole level at the catalogue's net
// price. It drives the ordinary windows (a new sales invoice, the goods picker and its
// insertion), so the result is an unsaved invoice in the invoice editor. The run writes
// only into the invoice it started: when the editor is closed or holds another invoice
// (cancelled, saved, another one begun) the run stops and says so.
#pragma once

#include <functional>

#include "ModuleWindow.h"
#include "Sasiad.h"

class Dialogs;
class QElapsedTimer;
class QCheckBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TWyborTowaru;

class TAutomatycznaFSFull : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TAutomatycznaFSFull(Dialogs &dialogs, QWidget *parent = nullptr);

    // Peers, the goods picker made when first used.
    // nowaFaktura starts a new sales invoice with the goods picker shown for it;
    // odswiezPozycje shows its lines once they are in; kluczFaktury is the key of the
    // invoice the editor holds while its window is open, 0 when it is closed.
    void polacz(std::function<void()> nowaFaktura, std::function<void()> odswiezPozycje,
                Sasiad<TWyborTowaru> wyborTowaru, std::function<qint64()> kluczFaktury);

    // The pace of the run: each goods record takes this long, its own work included, so the
    // progress bar visibly moves.
    int przerwa_ms = 100;

    QCheckBox *CheckBox1 = nullptr;       // "Wstaw na fakturę tylko towary ze stanem nie zerowym"
    QRadioButton *RadioButton1 = nullptr; // "Sprzedaj towary po cenie zakupu"
    QPushButton *Button1 = nullptr;       // "utwórz fakturę Sprzedaży (FS)"
    QProgressBar *ProgressBar1 = nullptr;

    void Button1Click();

private:
    // Lets the window work until the record begun at `poczatek` has had its time.
    void czekaj(const QElapsedTimer &poczatek);

    Dialogs &m_dialogs;
    std::function<void()> m_nowaFaktura;
    std::function<void()> m_odswiezPozycje;
    std::function<qint64()> m_kluczFaktury;
    Sasiad<TWyborTowaru> m_wyborTowaru;
};
