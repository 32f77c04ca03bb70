// Drafts: an invoice being written belongs to the editor that writes it. Each editor holds
// its own draft, a row of Szkice_Faktur, and the draft's lines are rows of Faktury_Detale
// under the draft's key, the negative of the draft's number. Drafts are numbered by their
// own counter that never gives a number twice, so no two drafts share lines, and no draft
// key meets an invoice's (those are positive). A new invoice's draft becomes the invoice
// at its save (ZapisFaktury::dodaj); a saved invoice being changed has a draft too,
// holding a copy of its lines until the save (ZapisFaktury::zacznijZmiany, popraw).
//
// A draft carries the run of the program that made it (sesja). Only one program works on a
// data folder at a time, so a draft of another run was left behind: by a crash, or by an
// editor closed with its new invoice unsaved when the program ended. Such a draft of a
// new invoice is offered back once, to the next new invoice of its kind (pozostawiony),
// which either takes it over or drops it; one of a saved invoice's changes is dropped.
#pragma once

#include "FaktyFa3.h"

#include <QString>
#include <QVariantMap>

#include <optional>

class Database;

namespace SzkiceFaktur {

// The key of the lines of draft number `id`, and back.
inline qint64 klucz(qint64 id) { return -id; }
inline qint64 numer(qint64 klucz) { return -klucz; }

// This run of the program, as its drafts carry it.
QString sesja();

// A new draft of a new invoice of `rodzaj` ("FS", "FZ"), without lines; returns its key.
qint64 zaloz(Database &db, const QString &rodzaj);
// A draft of the changes of saved invoice `idFaktury`, without lines; returns its key.
qint64 zalozZmiany(Database &db, qint64 idFaktury);
// Whether the draft of `klucz` is there.
bool istnieje(Database &db, qint64 klucz);
// The draft continues as an invoice of another kind (the editor's unsaved new invoice
// started again as a sale or a purchase).
void zmienRodzaj(Database &db, qint64 klucz, const QString &rodzaj);
// Drops the draft of `klucz` with its lines; a key that is no draft's is left alone.
void porzuc(Database &db, qint64 klucz);
// Drops every draft of the changes of invoice `idFaktury` (it is being deleted).
void porzucZmiany(Database &db, qint64 idFaktury);

// A new invoice's draft that another run left with its lines.
struct Pozostawiony
{
    qint64 klucz = 0;
    int pozycji = 0;
    QString zalozono; // when it was made, "yyyy-MM-dd HH:mm"
};
// The latest draft of a new invoice of `rodzaj` left by another run with lines (one of
// unknown kind, from before drafts were kept, too). Drafts of other runs without lines
// and those of saved invoices' changes are dropped on the way.
std::optional<Pozostawiony> pozostawiony(Database &db, const QString &rodzaj);
// The question that offers it back, and taking it over for this run as `rodzaj`.
QString pytanie(const Pozostawiony &p);
void przejmij(Database &db, qint64 klucz, const QString &rodzaj);

// The header of a new invoice's draft: its editor's fields by name, as texts, kept with
// the draft whenever its lines change, so a draft taken over comes back whole. A draft
// that continues as another kind keeps no header of the old kind; empty when none is kept.
void zapiszNaglowek(Database &db, qint64 klucz, const QVariantMap &naglowek);
QVariantMap naglowek(Database &db, qint64 klucz);
// The FA(3) facts of the editor's tab (paid and when, the payment form, the markers, the
// billing period, a buyer without identifier) as such a header keeps them, and back; none
// from a header that keeps none (one kept before the facts were).
void wpiszFakty(QVariantMap &naglowek, const FaktyFa3::Naglowek &fakty);
std::optional<FaktyFa3::Naglowek> fakty(const QVariantMap &naglowek);

} // namespace SzkiceFaktur
