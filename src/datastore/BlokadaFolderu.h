// One program per data folder: a lock on a file of the folder that the operating system
// holds for the process and lets go of when the process ends in any way (a crash, a kill),
// so no stale lock is ever left behind. The window program takes it at its start and keeps
// it to its end; a command-line job takes it for its one job.
#pragma once

#include <QString>

class BlokadaFolderu
{
public:
    BlokadaFolderu() = default;
    ~BlokadaFolderu();
    BlokadaFolderu(const BlokadaFolderu &) = delete;
    BlokadaFolderu &operator=(const BlokadaFolderu &) = delete;

    // Takes the lock of the data folder `folder`, trying again for up to `czekajMs`
    // milliseconds while another program holds it; throws Error with komunikat() when it
    // stays held. False when no lock file can be made there (no folder, or one that cannot
    // be written): nothing can be written to that folder, and whoever opens it says why.
    bool zajmij(const QString &folder, int czekajMs = 0);
    void zwolnij();
    bool zajeta() const { return m_fd >= 0; }

    // The refusal of a second program on the folder.
    static QString komunikat(const QString &folder);
    // The lock file of a data folder.
    static QString plik(const QString &folder);

private:
    int m_fd = -1;
};
