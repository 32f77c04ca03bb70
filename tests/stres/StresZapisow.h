// The crash run of saving: a child process saves invoices through the program's saving
// code in a loop until it is killed.
#pragma once

#include <QString>

namespace StresZapisow {

// The argument that makes the test program the child: "--stres-zapisow BAZA".
inline constexpr const char *kArgument = "--stres-zapisow";
// The child's loop on the database file; never returns while it is not killed.
int dziecko(const QString &baza);

} // namespace StresZapisow
