// Saving an invoice: the header checks, and the write itself — a new invoice is inserted
// from its editor's draft (SzkiceFaktur: the draft's lines move under the new key and the
// draft is gone), a sales invoice takes its number from the company's counter there and
// then (Numeracja) and the stocked goods move in the warehouse; an opened invoice is
// updated in place, and the changes of its lines, held until then in a draft of its own,
// replace its lines and move stock by the difference. An invoice received whole (from an
// e-invoice file) is inserted with its lines and the file's own figures and moves nothing
// else. Every save stores the invoice's figures (per rate and totals, SumyFaktury) and its
// amount in words from the total. A save is all or nothing: it runs in one write
// transaction, and an error anywhere leaves the database as it was.
#pragma once

#include "FaktyFa3.h"
#include "RachunekFaktury.h"
#include "Waluty.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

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
    // Computed from net or from gross (a gross-priced invoice: its lines' prices are gross).
    RachunekFaktury::Metoda metoda = RachunekFaktury::Metoda::OdNetto;
    // The legal basis of its exempt lines: "P_19A" (the Polish act), "P_19B" (the EU
    // directive) or "P_19C" (another), and its text ("art. 113 ust. 1 ustawy o VAT").
    QString zwolnienie_podstawa, zwolnienie_tekst;
    // The FA(3) facts (paid, payment form, markers, billing period); stored when given, an
    // update without them leaves the stored ones as they are.
    std::optional<FaktyFa3::Naglowek> fakty;
    // A purchase's receipt date, the day it reached the business, which the month of its
    // deduction follows; invalid: its issue date. A sale has none.
    QDate data_wplywu;
    // The parties' countries (ISO 3166 alpha-2) and the kinds of their identifiers
    // (Identyfikator: "NIP", "UE", "INNY", "BRAK"). An empty kind is taken from the
    // identifier as typed (Identyfikator::rozpoznaj), the buyer's "BRAK" when the facts, or
    // the stored invoice, say the buyer has no identifier; an empty country goes with it.
    // The buyer's kind "BRAK" and the facts' buyer without identifier are stored together.
    QString sprz_kraj, sprz_rodzaj, kup_kraj, kup_rodzaj;
    // The currency (PLN by default) and, for a foreign one, its NBP rate, the table's number
    // and date; lines and totals are in that currency, each rate's VAT also in złote.
    Waluty::Kurs waluta;
};

// The lines of the failed header checks, each ending in a line break; empty when the
// header may be saved. A KSeF number, when there is one, must have its form.
QString bledy(const Naglowek &n);
// Why a sales invoice may not have "0 WDT" lines (an intra-Community supply of goods is
// taxed at 0 % only to a buyer with a valid VAT number of another member state); empty
// when it may. zWdt: whether its lines have any.
QString bladWdt(const Naglowek &n, bool zWdt);
// The message that lists the failed checks.
QString komunikatBledow(const QString &bledy);

// The gross total of an invoice's lines (the per-rate figures' sum) as the program shows
// it ("1 234,50"), empty when it has none; a negative `id` is a draft's key.
QString sumaBrutto(Database &db, qint64 id,
                   RachunekFaktury::Metoda metoda = RachunekFaktury::Metoda::OdNetto);

// Starts editing a saved invoice: a draft of its changes (SzkiceFaktur) with a copy of its
// lines. Returns the draft's key, under which the editor shows and changes the lines.
qint64 zacznijZmiany(Database &db, qint64 id);
// Copies the lines of invoice `z` as they stand under the key `klucz` (a draft's).
void kopiujPozycje(Database &db, qint64 z, qint64 klucz);
// Drops every held change of a saved invoice: it stays as it was.
void porzucZmiany(Database &db, qint64 id);

// A new invoice as saved: its key and its number, which for a sales invoice is the one
// the save gave; pokazanyZajety when the number the editor showed was another sales
// invoice's by then.
struct Nowa
{
    qint64 id = 0;
    QString numer;
    bool pokazanyZajety = false;
};
// Inserts a new invoice from the lines of the draft `szkic` (a key of SzkiceFaktur::zaloz,
// refused when it is no draft's) and drops the draft. A sales invoice's number is given
// here (Numeracja::wolny) whatever n.numer says, and the counter advances to it; a purchase
// keeps n.numer.
Nowa dodaj(Database &db, const Naglowek &n, qint64 szkic);
// What the user is told when a sales invoice was saved with another number than the one
// its editor showed; empty when it got that number.
QString komunikatNumeru(const QString &pokazany, const Nowa &nowa);
// Updates an opened invoice: its header (not its type, issuer or the counter), with the
// draft `szkic` of its changes (zacznijZmiany; 0: the header alone) its lines from the
// draft (the held rows, however few, replace the lines) and stock by the difference of
// the quantities, and its figures and words from the lines it then has. The draft is gone.
void popraw(Database &db, const Naglowek &n, qint64 id, qint64 szkic = 0);

// One line of an invoice as Faktury_Detale holds it.
struct Pozycja
{
    QString towar, jednostka_miary, pkwiu;
    Dziesietna cena_jednostkowa; // net, or gross on a gross-priced invoice
    std::optional<Dziesietna> ilosc; // none: a line of a value only
    Kwota wartosc_netto, wartosc_vat, wartosc_brutto;
    QString vat; // the rate's code (RachunekFaktury::Stawka)
    FaktyFa3::Wiersz fakty; // discount, delivery date, GTU, annex 15
};
// Inserts an invoice received whole, header, lines and its own figures together (a file's
// per-rate figures and total, as its issuer invoiced them), and returns its key. It leaves
// the drafts, the counter and stock alone: what a received invoice brings into
// the warehouse is the user's to say. The words are those of the figures' total.
// A foreign-currency invoice keeps the złoty VAT per rate code its file gives (vatZlote),
// the rest worked from its rate.
qint64 dodajZPozycjami(Database &db, const Naglowek &n, const QList<Pozycja> &pozycje,
                       const RachunekFaktury::Sumy &sumy, const QHash<QString, Kwota> &vatZlote = {});

// For the services of the other kinds of invoices (a correction: Korekty): inserts a new
// invoice's header with the words `slowa`, moves the lines of the draft `szkic` under it
// (the draft is gone) and stores `sumy` as its figures. It gives no number and moves no
// stock. Runs in the caller's write transaction, or in its own.
qint64 wstawZeSzkicu(Database &db, const Naglowek &n, qint64 szkic, const RachunekFaktury::Sumy &sumy,
                     const QString &slowa);
// Stock moves by `znak` times the quantities of the lines of `klucz` that name stocked
// goods: its lines (Faktury_Detale), or with `wierszePrzed` a correction's lines as they
// stood before it (Faktury_Detale_Przed). Runs in the caller's transaction.
void przesunStan(Database &db, qint64 klucz, int znak, bool wierszePrzed = false);

} // namespace ZapisFaktury
