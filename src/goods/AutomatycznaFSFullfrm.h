// The dialog TAutomatycznaFSFull, caption "Talvena - Automatyczna faktura Sprzedaży dla
// wszystkich towarów ze stanu": one command fills a new sales invoice with every stocked
// item whose level is positive, each line taking the whole level at the catalogue's net
// price. It drives the ordinary windows (a new sales invoice, the goods picker and its
// insertion), so the result is an unsaved invoice in the invoice editor.
#pragma once

#include <functional>

#include "ModuleWindow.h"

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

    // Peers, given once after all windows exist.
    // nowaFaktura starts a new sales invoice with the goods picker shown for it;
    // odswiezPozycje shows its lines once they are in.
    void polacz(std::function<void()> nowaFaktura, std::function<void()> odswiezPozycje,
                TWyborTowaru *wyborTowaru);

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
    TWyborTowaru *m_wyborTowaru = nullptr;
};
