// The monthly VAT records with the declaration, JPK_V7M (3) with VAT-7 (23), from the
// program's own invoices:
// - the header (the purpose: 1 for the first file of a month, 2 for each later file of the
//   same month the program kept) and the taxpayer as the JPK_PKPIR file takes them, with
//   the company's e-mail, which this structure requires;
// - SprzedazWiersz: every sales invoice in the VAT register whose tax point (its sale
//   date) falls in the month, its net and VAT in the K_ fields of its rates' groups (see
//   polaStawki), exactly one of NrKSeF / OFF / BFK; SprzedazCtrl;
// - ZakupWiersz: every purchase invoice in the VAT register whose deduction falls in the
//   month (kDataOdliczenia): fixed assets in K_40/K_41, the rest in K_42/K_43, a car used
//   also privately with the deductible half of its VAT; ZakupCtrl;
// - Deklaracja: each position the sum of its K_ field over the rows rounded to whole
//   złote (50 groszy and more up), P_37/P_38 and P_48 their sums, P_39 the surplus carried
//   from the month before (typed, or the program's own previous file), P_51 to pay or
//   P_53/P_62 the surplus carried forward; Pouczenia.
// Before anything is written the document is checked against the shipped schema and its
// arithmetic is checked again from the written text (sprawdzRachunek); a refusal is an
// Error in Polish that names the invoice or the element. The file is written whole or not
// at all, and each written file is kept with its month, purpose, time and SHA-256.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class Database;

namespace JpkV7m {

// The kind of a purchase whose net and VAT go to the fixed assets' fields (K_40/K_41).
inline const QString kSrodekTrwaly = QStringLiteral("Nabycie środka trwałego");
// The kind of a purchase of which half of the VAT is deducted.
inline const QString kSamochod5050 = QStringLiteral("Koszty wykorzystania samochodu 50/50");

// The day from which a purchase invoice (columns of Faktury F) is deducted: the later of
// its sale date (when the seller's tax fell due) and its receipt date (Data_wplywu; the
// issue date for an invoice without one). The purchase VAT register takes its months
// from the same day.
// (The later of the two in standard SQL: no day when either is missing.)
inline const char *const kDataOdliczenia =
    "(CASE WHEN coalesce(F.Data_sprzedazy, F.Data_wystawienia) >= coalesce(F.Data_wplywu, F.Data_wystawienia) "
    "THEN coalesce(F.Data_sprzedazy, F.Data_wystawienia) "
    "WHEN coalesce(F.Data_sprzedazy, F.Data_wystawienia) < coalesce(F.Data_wplywu, F.Data_wystawienia) "
    "THEN coalesce(F.Data_wplywu, F.Data_wystawienia) END)";

// The sales record fields of a stored rate text (a whole percent "23", or a code "0 KR",
// "0 WDT", "0 EX", "zw", "oo", "np I", "np II"; "0" is "0 KR"): the net's field, the tax's
// field (empty for a group without tax) and the field the net is also counted "w tym" in
// (K_12 for "np II"). nullopt: a rate the declaration has no field for (4 %, 3 %).
struct PolaStawki
{
    int netto = 0;
    int vat = 0;    // 0: none
    int wTym = 0;   // 0: none
};
std::optional<PolaStawki> polaStawki(const QString &stawka);

// A month "RRRR-MM"; Error in Polish for another text or a month before the structure's
// first (2026-02).
struct Miesiac
{
    int rok = 0, miesiac = 0;
    QString tekst() const;
};
Miesiac miesiac(const QString &tekst);
// "JPK_V7M_2026-11.xml".
QString nazwaPliku(const Miesiac &m);

// The purpose the next file of the month takes: 2 when the program kept a file of it.
int celZlozenia(Database &db, const Miesiac &m);
// The surplus (whole złote) the newest kept file of the month before carried forward
// (its P_62); nullopt when the program kept no file of that month.
std::optional<qint64> nadwyzkaPoprzednia(Database &db, const Miesiac &m);

// A document of a month, checked, with what the window shows before it is written.
struct Plik
{
    Miesiac miesiac;
    int cel = 1;
    QByteArray xml;
    int sprzedazy = 0, zakupow = 0;
    qint64 podatekNalezny = 0, podatekNaliczony = 0; // the control sums, in grosze
    QList<std::pair<QString, qint64>> pozycje;        // the declaration's positions as written
    qint64 doPrzeniesienia = 0;                        // P_62, whole złote
};
// p39: the surplus from the month before in whole złote; without it the program's own
// previous file's P_62, or 0.
Plik dokument(Database &db, const Miesiac &m, std::optional<qint64> p39 = std::nullopt,
              const QDateTime &wytworzono = QDateTime::currentDateTimeUtc());
// Writes the document to the file, whole or not at all, and keeps it (month, purpose,
// time, SHA-256, the bytes) in one transaction with the write; the confirmation text.
QString zapisz(Database &db, const Plik &plik, const QString &sciezka);
// Both in one (the command line).
QString eksportuj(Database &db, const Miesiac &m, const QString &sciezka,
                  std::optional<qint64> p39 = std::nullopt);

// The arithmetic of a JPK_V7M document read from its text: the row counts and tax sums
// of SprzedazCtrl and ZakupCtrl, each declaration position against the sum of its K_
// field rounded to whole złote, P_37, P_38, P_48, P_51, P_53 and P_62 against their
// rules. Empty when it all adds up; otherwise the first difference, naming the element.
QString sprawdzRachunek(const QByteArray &xml);

// A sum of grosze rounded to whole złote as the declaration has them: 50 groszy and more
// up, less dropped (away from zero for a negative sum).
qint64 zlote(qint64 grosze);

} // namespace JpkV7m
