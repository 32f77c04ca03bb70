// The window TFakturaZaliczkowa: an advance invoice for a payment received before the
// delivery (caption "Talvena - Faktura zaliczkowa": the buyer, the order's lines, the amount
// received and the day it came, the advance's figures per rate shown as they are typed), or
// the final invoice that settles advance invoices (caption "Talvena - Faktura rozliczająca":
// the delivery's lines, starting from the advance's order, the buyer's advance invoices not
// settled yet to tick, and per rate the delivery, the advances and what is left to pay).
// Both are issued through Zaliczki in one save; the list refreshes by the change service.
#pragma once

#include "ModuleWindow.h"
#include "RachunekFaktury.h"
#include "Rekordy.h"
#include "ZapisFaktury.h"

#include <functional>
#include <memory>

class Database;
class Dialogs;
class QDateEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class Zmiany;

class TFakturaZaliczkowa : public ModuleWindow
{
    Q_OBJECT
public:
    TFakturaZaliczkowa(Database &db, Dialogs &dialogs, QWidget *parent = nullptr);

    // The change service and the employee who signs, given once after all windows exist.
    void polacz(Zmiany *zmiany, std::function<QString()> pracownik);

    // A new advance invoice of the company's sale, empty.
    void nowaZaliczka();
    // A final invoice settling the advance invoice `idZaliczkowej` (and any other of its
    // buyer's the user ticks), its lines the advance's order.
    void rozliczenie(qint64 idZaliczkowej);

    bool rozliczajaca() const { return m_rozliczajaca; }

    // Controls
    QLineEdit *Nazwa = nullptr, *Ulica = nullptr, *Miasto = nullptr, *Nip = nullptr; // the buyer
    QDateEdit *DataWystawienia = nullptr;
    QDateEdit *DataZaplaty = nullptr; // the payment's day, or the delivery's of a final invoice
    QLabel *EtykietaDaty = nullptr;
    QComboBox *SposobZaplaty = nullptr;
    QLabel *EtykietaPozycji = nullptr;
    QTableWidget *Pozycje = nullptr; // name, unit, quantity, unit net price, rate, net, gross
    QPushButton *DodajPozycje = nullptr, *UsunPozycje = nullptr;
    QLabel *EtykietaKwoty = nullptr;
    QLineEdit *Kwota = nullptr; // the amount received (gross)
    QLabel *EtykietaZaliczek = nullptr;
    QListWidget *Zaliczki = nullptr; // the buyer's advance invoices not settled yet
    QTableWidget *Stawki = nullptr;  // the figures per rate
    QLabel *Uwaga = nullptr;         // why there are no figures yet
    QPushButton *Wystaw = nullptr, *Anuluj = nullptr;

    // Recomputes the lines' values and the figures per rate from what is typed.
    void przelicz();
    // Issues the invoice; returns its key (0 when it was refused).
    qint64 WystawClick();

private:
    void wyczysc();
    // What is typed, to tell whether anything changed since the window opened.
    QString stan() const;
    QString m_stanPoczatkowy;
    void dodajWiersz(const ZapisFaktury::Pozycja &p);
    // The typed lines with their figures; raises an error naming the field when one is wrong.
    QList<ZapisFaktury::Pozycja> pozycje() const;
    QList<qint64> wybraneZaliczki() const;
    void pokazStawki(const QList<std::pair<QString, RachunekFaktury::Sumy>> &kolumny);
    ZapisFaktury::Naglowek naglowek() const;

    Database &m_db;
    std::unique_ptr<Rekordy> m_rekordy;
    Dialogs &m_dialogs;
    Zmiany *m_zmiany = nullptr;
    std::function<QString()> m_pracownik;
    bool m_rozliczajaca = false;
    bool m_wypelnianie = false;
};
