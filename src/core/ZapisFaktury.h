// Saving an invoice: the header checks, and the write itself — a new invoice is inserted,
// its temporary lines (ID_Faktury 0) move under the new key, a sales invoice advances the
// company's counter and the stocked goods move in the warehouse; an opened invoice is
// updated in place, and the changes of its lines, held until then under its draft key,
// replace its lines and move stock by the difference. An invoice received whole (from an
// e-invoice file) is inserted with its lines and the file's own figures and moves nothing
// else. Every save stores the invoice's figures (per rate and totals, SumyFaktury) and its
// amount in words from the total. A save is all or nothing: it runs in one transaction,
// and an error anywhere leaves the database as it was.
#pragma once

#include "RachunekFaktury.h"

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
    QString slownie; // the gross total in words: the save writes it from the figures
    QString wystawil; // who issued it (new invoices only)
    // A purchase's receipt date, the day it reached the business, which the month of its
    // deduction follows; invalid: its issue date. A sale has none.
    QDate data_wplywu;
};

// The lines of the failed header checks, each ending in a line break; empty when the
// header may be saved. A KSeF number, when there is one, must have its form.
QString bledy(const Naglowek &n);
// The message that lists the failed checks.
QString komunikatBledow(const QString &bledy);

// The gross total of an invoice's lines (the per-rate figures' sum) as the program shows
// it ("1 234,50"), empty when it has none; `id` 0 is the temporary invoice, a negative one
// the held lines of a saved invoice.
QString sumaBrutto(Database &db, qint64 id);

// The key under which an opened invoice's changed lines are held until it is saved.
inline qint64 kluczZmian(qint64 id) { return -id; }
// Starts editing a saved invoice: its lines are copied under kluczZmian(id), dropping any
// left there before (by a crash). Returns that key.
qint64 zacznijZmiany(Database &db, qint64 id);
// Drops the held changes of a saved invoice ("anuluj fakturę"): it stays as it was.
void porzucZmiany(Database &db, qint64 id);

// Inserts a new invoice and returns its key. numer_faktury_obecnej is the running number
// a sales invoice takes from the company's counter.
qint64 dodaj(Database &db, const Naglowek &n, int numer_faktury_obecnej);
// Updates an opened invoice: its header (not its type, issuer or the counter), with
// zmianyPozycji its lines from the held changes (zacznijZmiany was called: the held rows,
// however few, replace the lines) and stock by the difference of the quantities, and its
// figures and words from the lines it then has.
void popraw(Database &db, const Naglowek &n, qint64 id, bool zmianyPozycji = false);

// One line of an invoice as Faktury_Detale holds it.
struct Pozycja
{
    QString towar, jednostka_miary, pkwiu;
    Dziesietna cena_jednostkowa;
    int ilosc = 0;
    Kwota wartosc_netto, wartosc_vat, wartosc_brutto;
    int vat = 0;
};
// Inserts an invoice received whole, header, lines and its own figures together (a file's
// per-rate figures and total, as its issuer invoiced them), and returns its key. It leaves
// the temporary invoice, the counter and stock alone: what a received invoice brings into
// the warehouse is the user's to say. The words are those of the figures' total.
qint64 dodajZPozycjami(Database &db, const Naglowek &n, const QList<Pozycja> &pozycje,
                       const RachunekFaktury::Sumy &sumy);

} // namespace ZapisFaktury
