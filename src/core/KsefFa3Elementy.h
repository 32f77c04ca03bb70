// Which elements of a received FA(3) file the program holds. The import keeps the whole file
// in the database with its invoice, and every element lands there: those the invoice holds
// in its columns, and those that only describe it (contact data, the footer, registers,
// orders and contracts, transport, line identifiers) in the kept file, named in the
// import's message. An element that changes what the invoice is or what is due and that
// the invoice cannot hold (a partial payment, a cash discount, an advance, excise, a margin
// procedure, a new means of transport…) refuses the file, naming the element and its line.
#pragma once

#include <QString>
#include <QStringList>

struct _xmlNode;

namespace KsefFa3Elementy {

// The elements of the document below its root that are kept only in the file (their paths,
// the first of each, "Podmiot1/DaneKontaktowe"); Error naming the first element that refuses
// the file.
QStringList sprawdz(const _xmlNode *korzen);

} // namespace KsefFa3Elementy
