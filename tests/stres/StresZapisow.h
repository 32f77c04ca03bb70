// The crash run of saving: a child process saves invoices through the program's saving
// code in a loop until it is killed.
#pragma once

#include <QString>
#include <QtGlobal>

namespace StresZapisow {

// The argument that makes the test program the child: "--stres-zapisow BAZA", or
// "--stres-zapisow BAZA ZIARNO ZAPIS" for a child whose power fails at write ZAPIS.
inline constexpr const char *kArgument = "--stres-zapisow";
// The child's loop on the database file; never returns while it is not killed (or its
// power does not fail: awariaPrzyZapisie > 0). It writes a line, flushed, for every
// commit: "F id" an invoice, "K id" the book entry of invoice id, "E" a register build
// (the connection's own), "C" before each checkpoint of the log.
int dziecko(const QString &baza, quint32 ziarno = 0, int awariaPrzyZapisie = 0);

} // namespace StresZapisow
