// Structured e-invoices of the national system (KSeF), structure FA(3): a saved sales
// invoice is written as an FA(3) XML file, and an FA(3) file of a purchase is read into a
// new purchase invoice. Both sides check the document against the shipped schema; a
// refusal is an Error with a Polish text that says why, and nothing is written then: a
// file is replaced only when it is complete, an invoice is saved with its lines in one
// transaction. The windows and the command line call these same functions.
#pragma once

#include "FaktyFa3.h"
#include "PowiazaniaFaktur.h"
#include "ZapisFaktury.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class Database;

namespace KsefFa3 {

// --- Export of a sales invoice ---------------------------------------------------------

// The key of the sales invoice of that number; Error when there is none, or more than one.
qint64 fakturaSprzedazy(Database &db, const QString &numer);
// The FA(3) document of a saved sales invoice (seller: the company data of the settings),
// checked against the schema, with the invoice's number. Error, naming the invoice and
// the reason, when it cannot be written in the structure.
struct Plik
{
    QString numer;
    QByteArray xml;
};
Plik dokument(Database &db, qint64 id, const QDateTime &wytworzono = QDateTime::currentDateTimeUtc());
// Writes the document to the file, whole or not at all; returns the confirmation text.
QString zapisz(const Plik &plik, const QString &sciezka);
// Both in one.
QString eksportuj(Database &db, qint64 id, const QString &sciezka);
// A file name for the invoice's number ("FV/001/2026" gives "FV_001_2026.xml").
QString nazwaPliku(const QString &numer);

// --- Import of a purchase invoice ------------------------------------------------------

// One line as the file gives it: texts as written there (numbers with a dot).
struct Wiersz
{
    long linia = 0; // the line of the file
    QString nazwa, jednostka, pkwiu;
    QString ilosc, cena, netto, stawka; // P_8B, P_9A, P_11, P_12; empty when absent
    QString vat;                        // P_11Vat, the line's tax; empty when absent
    QString cenaBrutto, brutto;         // P_9B, P_11A (lines priced gross); empty when absent
    FaktyFa3::Wiersz fakty;             // P_10, P_6A, GTU, P_12_Zal_15
    QString kurs;                       // KursWaluty, the line's exchange rate; empty when absent
    bool stanPrzed = false;             // a correction's line as it stood before (StanPrzed, StanPrzedZ)
};

// What a purchase invoice takes from an FA(3) document.
struct Dokument
{
    QString numer;                     // P_2
    QDate wystawiona, sprzedaz, termin; // P_1, P_6 (or the end of OkresFa, or P_1), Termin
    QString miejsce;                   // P_1M
    QString sposobZaplaty;             // from FormaPlatnosci or OpisPlatnosci
    QString sprzNazwa, sprzNip, sprzAdres1, sprzAdres2, sprzBank;
    QString kupNazwa, kupNip;          // as the document names the buyer
    QList<Wiersz> wiersze;
    QMap<QString, QString> sumy;       // "P_13_1", "P_14_1", ... "P_15" as written
    // The exemption's legal basis (the element "P_19A", "P_19B" or "P_19C" and its text).
    QString zwolnieniePodstawa, zwolnienieTekst;
    // The invoice's own KSeF number: the structure does not hold it, but a file fetched
    // from the system is named after it; empty when the name carries none.
    QString numerKsef;
    // Paid (Zaplacono, DataZaplaty), the payment form, the markers P_16, P_17 and P_18A, the
    // billing period, a buyer without identifier (BrakID).
    FaktyFa3::Naglowek fakty;
    bool zaplacono = false;
    QString kupAdres1, kupAdres2;
    QString kupId;           // a buyer without a Polish NIP: "DE123456789" (KodUE, NrVatUE) or NrID
    // The parties' countries (their addresses' KodKraju, or the buyer's NrID's) and the
    // kind of the buyer's identifier (Identyfikator's code: NIP, UE, INNY, BRAK).
    QString kupKraj = QStringLiteral("PL"), kupRodzaj = QStringLiteral("NIP"), sprzKraj = QStringLiteral("PL");
    QStringList tylkoWPliku; // elements kept only in the stored file (see KsefFa3Elementy.h)
    QByteArray bajty;        // the file as read, kept with the invoice
    QString waluta;          // KodWaluty
    QString kurs;            // KursWalutyZ as written; empty when absent
    // The invoice's kind (RodzajFaktury) and what it holds besides its lines, as the file
    // gives it (no keys, no lines: those are below); see KsefFa3Rodzaje.h.
    PowiazaniaFaktur::Dane rodzaj;
    QList<Wiersz> wierszePrzed; // a correction's lines before it (FaWiersz with StanPrzed)
    QList<Wiersz> zamowienie;   // an advance invoice's order (ZamowienieWiersz, StanPrzedZ)
};

// Reads a document from bytes: XML that may come from anyone (see KsefXml.h), the FA(3)
// structure and version, the schema, an invoice of any kind (plain, correction, advance,
// final, simplified) with lines where its kind needs them, in złote or another currency
// (KodWaluty, the rate of its lines or KursWalutyZ, P_14_xW).
Dokument czytaj(const QByteArray &bytes);
// The same from a file of at most 10 MB, with the KSeF number its name carries.
Dokument wczytaj(const QString &plik);
// The first KSeF number of a right form in a file's name (without its folder), empty when
// there is none.
QString numerKsefZNazwy(const QString &plik);

// The invoice a document makes in this database: a sales invoice when the seller is the
// company (issued in another program: its own number, no stock moved, the counter left),
// else a purchase whose buyer must be the company,
// the invoice must not be there yet (same seller NIP and number, or same KSeF number), the
// rates codes of the structure and the texts short enough for their columns; lines priced
// gross (P_9B, P_11A) make an invoice computed from gross;
// Error otherwise. The lines keep every figure of the file; each sum of the document that
// the lines do not give is named in niezgodnosci (Polish), and the invoice is still made.
struct Zakup
{
    ZapisFaktury::Naglowek naglowek;
    QList<ZapisFaktury::Pozycja> pozycje;
    RachunekFaktury::Sumy sumy; // the file's own per-rate figures and total (P_15)
    Kwota brutto;
    QStringList niezgodnosci;
    QHash<QString, Kwota> vatZlote; // a foreign-currency file's VAT in złote (P_14_xW) by rate code
    // The kind, its lines before a correction and its order, with the keys of the corrected
    // and advance invoices found in this database; stored with the invoice.
    PowiazaniaFaktur::Dane rodzaj;
};
Zakup zakup(Database &db, const Dokument &d);
// Makes the document's purchase invoice and stores it; returns the new key. The check that
// the invoice is not there yet and its insert are one write transaction: a second import
// of the same file at the same moment waits for this one and then finds the invoice (the
// unique index stands behind it).
qint64 zapiszZakup(Database &db, const Dokument &d, Zakup &z);
// A sales invoice of the company downloaded from KSeF, its file named after its KSeF number:
// when the sales invoice of that number and issue date is here without a KSeF number, it takes
// the number of the name (checked whole, its NIP the company's). The confirmation; empty when
// the document is no such file (no number in its name, another seller, no such invoice, or
// the invoice has that number already); Error when the invoice has another KSeF number or
// another issue date.
QString przypiszNumerKsef(Database &db, const Dokument &d);
// Why the document's invoice is already in this database (same seller NIP and number, or
// same KSeF number); empty when it is not there.
QString duplikat(Database &db, const Dokument &d);

// Reads the file and saves the invoice (stock is not moved); the key of the new invoice and
// the confirmation text. The file's bytes are kept with the invoice. The other party (the
// buyer of a sale, the seller of a purchase) becomes a contractor, with its country and
// kind of identifier, when no contractor has its identifier (or, without one, its name).
struct Import
{
    qint64 id = 0;
    QString numer;
    QString komunikat;   // the confirmation, the warning included
    QString ostrzezenie; // when the file's sums do not add up: which figures differ
    qint64 kontrahent = 0; // the contractor the import added (the other party, new here); 0: none
};
Import importuj(Database &db, const QString &plik);

} // namespace KsefFa3
