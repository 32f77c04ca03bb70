// Files written whole or not at all: the bytes go to a temporary file in the target's
// folder, every write and the final flush to the disk are checked, and only then does the
// file take the target's name (an atomic rename). A failure leaves the old file as it
// was and throws Error naming the file and the cause ("Brak miejsca na dysku …").
#pragma once

#include <QByteArray>
#include <QString>

namespace ZapisPliku {

// Writes `bajty` as the whole file `sciezka`.
void zapisz(const QString &sciezka, const QByteArray &bajty);

// The refusal of a file not written: its name, the cause given by the system's error
// number, and that the old file stays.
QString komunikat(const QString &sciezka, int errnum);

// For writers that need a file name of their own (a library that writes the file): a
// temporary name beside the target; zatwierdz() checks that it was written, syncs it to
// the disk and renames it over the target. Left without zatwierdz(), it is removed.
class Tymczasowy
{
public:
    explicit Tymczasowy(const QString &cel);
    ~Tymczasowy();
    Tymczasowy(const Tymczasowy &) = delete;
    Tymczasowy &operator=(const Tymczasowy &) = delete;

    QString sciezka() const { return m_tmp; }
    QString cel() const { return m_cel; }
    void zatwierdz();
    // The writer said it failed: throws the refusal, with the cause the folder shows
    // (no space left) when there is one.
    [[noreturn]] void niepowodzenie();

private:
    QString m_cel;
    QString m_tmp;
    bool m_gotowy = false;
};

} // namespace ZapisPliku
