// The kinds of FA(3) invoices besides the plain one in the e-invoice files (see
// PowiazaniaFaktur.h for what an invoice of each kind holds): a correction (KOR, KOR_ZAL,
// KOR_ROZ) writes and reads its reason, its type, the invoices it corrects (DaneFaKorygowanej,
// with their KSeF numbers or NrKSeFN), the amount due before it (P_15ZK) and its lines as
// they stood before (FaWiersz with StanPrzed); a final invoice (ROZ) the advance invoices it
// settles (FakturaZaliczkowa); an advance invoice (ZAL) and its correction the order
// (Zamowienie, ZamowienieWiersz, StanPrzedZ). The import links a correction to the invoice it
// corrects and a final invoice to its advances where they are in the program: by KSeF number,
// else by number, issue date (where the file gives it) and the other party's tax number. A
// correction imported before its invoice keeps the corrected invoice's number, date and KSeF
// number without a key until that invoice arrives (PowiazaniaFaktur::powiazOczekujace).
#pragma once

#include "KsefFa3.h"
#include "PowiazaniaFaktur.h"

#include <QString>
#include <QStringList>

struct _xmlNode;
class Database;

namespace KsefFa3Rodzaje {

// --- Reading ---------------------------------------------------------------------------

// Reads the invoice's kind and its elements from the file's Fa into d.rodzaj (amounts and
// texts; no keys) and the order's lines into d.zamowienie. Error for a kind the structure has
// not, or elements the program cannot hold (another seller or buyer of the corrected invoice,
// Podmiot1K / Podmiot2K).
void czytaj(const _xmlNode *fa, KsefFa3::Dokument &d);
// Whether a document of this kind may come without lines of its own (FaWiersz): an advance
// invoice and its correction (the order stands for them), and a correction of all the deliveries
// of a period given by rates only.
bool bezWierszy(PowiazaniaFaktur::Typ typ);

// The keys of the corrected and advance invoices of `dane` that are in this database: the
// purchases of the document's seller, or for a sale the company's sales to its buyer.
void powiaz(Database &db, const KsefFa3::Dokument &d, bool sprzedaz, PowiazaniaFaktur::Dane &dane);

// What the import's confirmation says of the kind ("Faktura korygująca (KOR) faktury FV/1 z
// dnia 15.12.2025, powiązana z fakturą w programie."); empty for a plain invoice.
QString opis(const PowiazaniaFaktur::Dane &dane);

// The elements of a received file under its root that the kinds hold, and those that refuse
// the file with their Polish reason (empty: not refused by the kinds).
bool przechowywany(const QString &sciezka);
QString odrzucany(const QString &sciezka);

// --- Writing ---------------------------------------------------------------------------

// Where the elements go: the FA(3) writer of the invoice, which checks every text.
class Wyjscie
{
public:
    virtual ~Wyjscie() = default;
    virtual void otworz(const char *nazwa) = 0;
    virtual void wpisz(const char *nazwa, const QString &wartosc) = 0;
    virtual void zamknij() = 0;
};

// The elements after RodzajFaktury: PrzyczynaKorekty, TypKorekty, DaneFaKorygowanej,
// OkresFaKorygowanej, NrFaKorygowany, P_15ZK, and FakturaZaliczkowa. Error with a Polish
// text when the kind needs what the invoice lacks (a correction without its corrected invoice,
// a final invoice without an advance).
void piszPoRodzaju(Wyjscie &w, const PowiazaniaFaktur::Dane &dane);
// The order of an advance invoice (Zamowienie), after Platnosc; nothing when it has none.
void piszZamowienie(Wyjscie &w, const PowiazaniaFaktur::Dane &dane);

} // namespace KsefFa3Rodzaje
