// Saving an invoice: the header checks, and the write itself — a new invoice is inserted,
// its temporary lines (ID_Faktury 0) move under the new key, a sales invoice advances the
// company's counter and the stocked goods move in the warehouse; an opened invoice is
// updated in place. An invoice received whole (from an e-invoice file) is inserted with
// its lines and moves nothing else. A save is all or nothing: it runs in one transaction,
// and an error anywhere leaves the database as it was.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

class Database;

namespace ZapisFaktury {

struct Naglowek
{
    QString numer;
    QDate data_wystawienia, data_sprzedazy, termin_zaplaty;
    QString sposob_zaplaty, miejsce_wystawienia;
    QString sprz_nazwa, sprz_miasto, sprz_ulica, sprz_nip, sprz_bank;
    QString kup_nazwa, kup_miasto, kup_ulica, kup_nip;
    QString rodzaj_faktury; // "FS" or "FZ"
    QString zaplacono, rodzaj_kosztu, w_ewidencji_vat;
    QString numer_ksef; // the number the national e-invoicing system gave; empty: none (yet)
    QString slownie; // the gross total in words
    QString wystawil; // who issued it (new invoices only)
};

// The lines of the failed header checks, each ending in a line break; empty when the
// header may be saved. A KSeF number, when there is one, must have its form.
QString bledy(const Naglowek &n);
// The message that lists the failed checks.
QString komunikatBledow(const QString &bledy);

// The gross total of an invoice's lines as the program shows it ("1 234,50"), empty
// when it has none; `id` 0 is the temporary invoice.
QString sumaBrutto(Database &db, qint64 id);

// Inserts a new invoice and returns its key. numer_faktury_obecnej is the running number
// a sales invoice takes from the company's counter.
qint64 dodaj(Database &db, const Naglowek &n, int numer_faktury_obecnej);
// Updates an opened invoice's header (not its type, issuer, stock or the counter).
void popraw(Database &db, const Naglowek &n, qint64 id);

// One line of an invoice as Faktury_Detale holds it.
struct Pozycja
{
    QString towar, jednostka_miary, pkwiu;
    double cena_jednostkowa = 0;
    int ilosc = 0;
    double wartosc_netto = 0, wartosc_vat = 0, wartosc_brutto = 0;
    int vat = 0;
};
// Inserts an invoice received whole, header and lines together, and returns its key. It
// leaves the temporary invoice, the counter and stock alone: what a received invoice
// brings into the warehouse is the user's to say.
qint64 dodajZPozycjami(Database &db, const Naglowek &n, const QList<Pozycja> &pozycje);

} // namespace ZapisFaktury
