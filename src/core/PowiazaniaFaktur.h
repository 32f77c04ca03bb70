// The kinds of invoices besides the plain one, as FA(3) names them (a correction, an
// advance invoice, a final invoice settling advances, a simplified invoice, corrections of
// an advance or a final invoice), and what an invoice of such a kind holds besides its
// header and lines: the invoices it corrects, the advance invoices it settles, its lines
// as they stood before a correction, and an advance invoice's ordered goods. An invoice's
// own lines (Faktury_Detale) are, for a correction, the lines after it, and its per-rate
// figures (Faktury_Stawki) the differences; an advance invoice has no lines of its own,
// its per-rate figures are those of the amount received.
#pragma once

#include "ZapisFaktury.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class Database;

namespace PowiazaniaFaktur {

enum class Typ { VAT, KOR, ZAL, ROZ, UPR, KOR_ZAL, KOR_ROZ };

// "VAT", "KOR", "ZAL", "ROZ", "UPR", "KOR_ZAL", "KOR_ROZ": FA(3)'s RodzajFaktury and the
// stored Faktury.Typ_faktury.
QString kod(Typ typ);
std::optional<Typ> zKodu(const QString &kod);
// A correction of any kind (KOR, KOR_ZAL, KOR_ROZ).
bool korekta(Typ typ);
// The kind of the invoice `id`: VAT when there is no such invoice.
Typ typ(Database &db, qint64 id);

// An invoice a correction corrects (DaneFaKorygowanej).
struct Korygowana
{
    qint64 id = 0;       // its key when it is in the program, else 0
    QString numer;       // its number as issued
    QDate data;          // its issue date
    QString numer_ksef;  // its KSeF number; empty: issued outside KSeF (NrKSeFN)
    bool operator==(const Korygowana &) const = default;
};

// An advance invoice a final invoice settles (FakturaZaliczkowa).
struct Zaliczkowa
{
    qint64 id = 0;       // its key when it is in the program, else 0
    QString numer;       // its number (an invoice issued outside KSeF)
    QString numer_ksef;  // its KSeF number
    std::optional<Kwota> kwota; // the gross amount deducted, where known
    bool operator==(const Zaliczkowa &) const = default;
};

// An ordered line of an advance invoice (ZamowienieWiersz); stan_przed: a line as it stood
// before a correction of the advance invoice (StanPrzedZ).
struct WierszZamowienia
{
    ZapisFaktury::Pozycja pozycja;
    bool stan_przed = false;
};

struct Dane
{
    Typ typ = Typ::VAT;
    QString przyczyna;        // PrzyczynaKorekty
    int typ_korekty = 0;      // TypKorekty: 1 the corrected invoice's month, 2 the correction's, 3 another; 0 none
    QString okres_korygowanej; // OkresFaKorygowanej
    QString nr_korygowany;    // NrFaKorygowany: the right number where the number is corrected
    std::optional<Kwota> kwota_przed_korekta; // P_15ZK
    std::optional<Kwota> wartosc_zamowienia;  // WartoscZamowienia
    QList<Korygowana> korygowane;
    QList<Zaliczkowa> zaliczkowe;
    QList<ZapisFaktury::Pozycja> wiersze_przed; // StanPrzed lines of a correction
    QList<WierszZamowienia> zamowienie;
};

// What the invoice `id` holds of its kind; a plain invoice gives a Dane of Typ::VAT with
// nothing else.
Dane wczytaj(Database &db, qint64 id);
// Stores `d` as the invoice `id`'s kind and ties, replacing what it had. Runs in the
// caller's transaction (the save of the invoice), or in its own when there is none.
void zapisz(Database &db, qint64 id, const Dane &d);
// An invoice's own lines (Faktury_Detale of `id`) as they stand, in their order: what a
// correction copies as its lines before it.
QList<ZapisFaktury::Pozycja> pozycje(Database &db, qint64 id);
// Adds `pozycje` as lines (Faktury_Detale, with their FA(3) facts) under the key `klucz`
// (a draft's): an order a correction of an advance starts from, a final invoice's delivery.
// Runs in the caller's transaction.
void wpiszPozycje(Database &db, qint64 klucz, const QList<ZapisFaktury::Pozycja> &pozycje);

// Links the invoice `id` just saved or imported to the corrections and final invoices that
// were waiting for it: those of the same side (sales or purchases) that name it without a
// key, by its KSeF number, else by its number, issue date (where they name one) and the
// other party's tax number (the buyer of a sale, the seller of a purchase); a final invoice
// only to an advance invoice. Returns how many references it linked. Runs in the caller's
// transaction.
int powiazOczekujace(Database &db, qint64 id);

} // namespace PowiazaniaFaktur
