// A power cut for the crash run: a test VFS layered over SQLite's default one. It passes
// every call through, and keeps what each write since the file's last sync wrote and
// overwrote. At the chosen write the "power fails": of the writes not yet synced a random
// part is dropped (as a disk cache loses what it had not written), the files are left as
// the disk would hold them, and the process ends at once, without another call to SQLite.
#pragma once

#include <QtGlobal>

namespace AwariaZasilania {

// Registers the VFS as the default; the power fails at write number `przyZapisie` (from 1),
// the dropped writes chosen with `ziarno`.
void wlacz(quint32 ziarno, int przyZapisie);

} // namespace AwariaZasilania
