// What an invoice says beyond its parties, dates and lines, as FA(3) writes it: whether and
// when it was paid and the form of payment (FormaPlatnosci 1–7), the markers split payment
// (P_18A), cash accounting (P_16) and self-billing (P_17), a billing period (OkresFa) in
// place of a sale date, a buyer marked as having no identifier (a private person), and the
// warning an import gave when the file's sums did not add up. A line carries a discount
// (P_10), its own delivery date (P_6A), a GTU code and the annex-15 marker, the last two
// taken from the goods it was made of. Kept in their own columns of Faktury,
// Faktury_Detale and Towary; the save, the printout, the FA(3) file and the import read and
// write them here.
#pragma once

#include "Kwota.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class Database;

namespace FaktyFa3 {

// The FA(3) payment forms by their code (1 gotówka … 7 mobilna); 0 is none.
QString formaPlatnosci(int kod);
// Every form, "1 gotówka" … "7 mobilna", for a choice list (the empty choice first).
QStringList formyPlatnosci();
// The code of a choice of that list or of a payment text ("przelew 14 dni" gives 6); 0 when
// the text names no form.
int kodFormy(const QString &tekst);

struct Naglowek
{
    QDate data_zaplaty;          // with Zaplacono "Tak"
    int forma_platnosci = 0;     // 1–7, 0: none
    bool mpp = false;            // mechanizm podzielonej płatności, P_18A
    bool metoda_kasowa = false;  // P_16
    bool samofakturowanie = false; // P_17
    QDate okres_od, okres_do;    // OkresFa; both or none
    bool nabywca_bez_id = false; // a private person: no NIP, no VAT number
    QString niezgodnosci;        // the import's warning; empty: the figures agree
    // Partial payments (FA(3) ZaplataCzesciowa), one a line ('\r'): "amount date[ form]", the
    // amount as FA(3) writes it ("13.78"), the date yyyy-mm-dd, the form 1–7 where given.
    QString zaplaty_czesciowe;
};

// The header's failed checks, each a line " - …\r" as the editor lists them.
QString bledy(const Naglowek &n, bool zaplacono);

// Writes an invoice's facts; read them back.
void zapisz(Database &db, qint64 id, const Naglowek &n);
Naglowek odczytaj(Database &db, qint64 id);

struct Wiersz
{
    std::optional<Dziesietna> rabat; // P_10, an amount with up to 8 decimals
    QDate data_dostawy;         // P_6A
    QString gtu;                // "GTU_01" … "GTU_13", empty: none
    bool zalacznik15 = false;   // P_12_Zal_15
};
// A GTU code as FA(3) writes it ("GTU_05") from "5", "05" or "GTU_05"; empty for anything else.
QString kodGtu(const QString &tekst);
void zapiszWiersz(Database &db, qint64 idDetalu, const Wiersz &w);
// Goods' GTU code and annex-15 marker.
void zapiszTowar(Database &db, qint64 idTowaru, const QString &gtu, bool zalacznik15);
std::pair<QString, bool> odczytajTowar(Database &db, qint64 idTowaru);
// "", "GTU_01" … "GTU_13", for a choice list.
QStringList kodyGtu();
// The line takes the GTU code and the annex-15 marker of the goods it was made of.
void zTowaru(Database &db, qint64 idDetalu, qint64 idTowaru);

// Split payment: required on a sales invoice of more than 15 000 zł gross with a line of
// goods of annex 15. The lines are those under `kluczPozycji` (the editor's key).
constexpr qint64 kProgMppGroszy = 1500000;
bool wymagaMpp(Database &db, qint64 kluczPozycji, Kwota brutto);
// The message the editor shows when it ticks the marker for the user.
QString komunikatMpp(Kwota brutto);

} // namespace FaktyFa3
