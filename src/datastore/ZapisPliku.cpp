// Whole-or-nothing file writes (see ZapisPliku.h), on the system's own calls so that
// every error number is seen.
#include "ZapisPliku.h"

#include "Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace ZapisPliku {

namespace {

// Turns an error number into the cause shown to the user; any number not listed falls back to the
// system's strerror text.
QString przyczyna(int errnum)
{
    switch (errnum) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Brak miejsca na dysku");
    case EFBIG:
        return QStringLiteral("Plik przekroczył największy rozmiar dopuszczalny na tym dysku");
    case EACCES:
    case EPERM:
        return QStringLiteral("Brak uprawnień do zapisu w tym folderze");
    case EROFS:
        return QStringLiteral("Dysk jest tylko do odczytu");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Folder nie istnieje");
    case EIO:
        return QStringLiteral("Błąd wejścia/wyjścia dysku");
    default:
        return QStringLiteral("Błąd zapisu (%1)").arg(QString::fromLocal8Bit(std::strerror(errnum)));
    }
}

// A name in the target's folder that no other file has.
QString nazwaTymczasowa(const QString &cel)
{
    // "/dom/a.fv" gives a hidden name such as "/dom/.a.fv.0000abcd.zapisywany": a random 32-bit
    // number in 8 hex digits, in the same folder so the final rename stays on one filesystem.
    const QFileInfo info(cel);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName()
           + QStringLiteral(".%1.zapisywany").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// The new file takes the mode of the file it replaces (a new one what the system gives).
void przejmijTryb(const QString &cel, const QByteArray &tmp)
{
    // If the target does not exist, stat fails and the new file keeps the mode it was created
    // with. The mask keeps only the permission and special bits.
    struct stat st{};
    if (::stat(QFile::encodeName(cel).constData(), &st) == 0)
        ::chmod(tmp.constData(), st.st_mode & 07777);
}

// Syncs the folder, so the new name survives a power cut too.
void synchronizujFolder(const QString &cel)
{
    // A folder that cannot be opened, or a failed fsync, is passed over; the file has already been
    // renamed.
    const int fd = ::open(QFile::encodeName(QFileInfo(cel).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Removes the temporary file before throwing, so only the untouched target remains.
[[noreturn]] void odmowa(const QString &sciezka, const QString &tmp, int errnum)
{
    ::unlink(QFile::encodeName(tmp).constData());
    throw Error(komunikat(sciezka, errnum));
}

} // namespace

QString komunikat(const QString &sciezka, int errnum)
{
    return QStringLiteral("%1: nie zapisano pliku \"%2\". Poprzednia zawartość pliku pozostała bez "
                          "zmian.")
        .arg(przyczyna(errnum), QDir::toNativeSeparators(sciezka));
}

void zapisz(const QString &sciezka, const QByteArray &bajty)
{
    const QString tmp = nazwaTymczasowa(sciezka);
    const QByteArray nazwa = QFile::encodeName(tmp);
    // O_EXCL makes a name clash fail instead of writing over another file.
    const int fd = ::open(nazwa.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Nothing was created yet, so there is nothing to remove.
    if (fd < 0)
        throw Error(komunikat(sciezka, errno));
    const char *p = bajty.constData();
    qint64 zostalo = bajty.size();
    while (zostalo > 0) {
        const ssize_t n = ::write(fd, p, size_t(zostalo));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 with bytes still left is reported as a full disk.
        if (n <= 0) {
            const int blad = n < 0 ? errno : ENOSPC;
            ::close(fd);
            odmowa(sciezka, tmp, blad);
        }
        p += n;
        zostalo -= n;
    }
    // The data must be on disk before the rename points the target's name at it; otherwise a power
    // cut could leave the name on an empty or partial file.
    if (::fsync(fd) != 0) {
        const int blad = errno;
        ::close(fd);
        odmowa(sciezka, tmp, blad);
    }
    // close can report a write error that was delayed, so its failure also refuses the write.
    if (::close(fd) != 0)
        odmowa(sciezka, tmp, errno);
    przejmijTryb(sciezka, nazwa);
    if (::rename(nazwa.constData(), QFile::encodeName(sciezka).constData()) != 0)
        odmowa(sciezka, tmp, errno);
    synchronizujFolder(sciezka);
}

// Only the name is chosen here; nothing is created on disk.
Tymczasowy::Tymczasowy(const QString &cel) : m_cel(cel), m_tmp(nazwaTymczasowa(cel)) {}

Tymczasowy::~Tymczasowy()
{
    // Removes the temporary file unless zatwierdz renamed it into place; removing it again after
    // odmowa does no harm.
    if (!m_gotowy)
        ::unlink(QFile::encodeName(m_tmp).constData());
}

void Tymczasowy::zatwierdz()
{
    const QByteArray nazwa = QFile::encodeName(m_tmp);
    // The file is opened only to flush what was written to it under the temporary name.
    const int fd = ::open(nazwa.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        niepowodzenie();
    if (::fsync(fd) != 0) {
        const int blad = errno;
        ::close(fd);
        odmowa(m_cel, m_tmp, blad);
    }
    ::close(fd);
    przejmijTryb(m_cel, nazwa);
    if (::rename(nazwa.constData(), QFile::encodeName(m_cel).constData()) != 0)
        odmowa(m_cel, m_tmp, errno);
    // Marked done right after the rename, so the destructor no longer touches the temporary name.
    m_gotowy = true;
    synchronizujFolder(m_cel);
}

void Tymczasowy::niepowodzenie()
{
    // A library does not say why: a folder with no space left is the usual cause.
    struct statvfs fs{};
    // With 10 free blocks of 4096 bytes, 40960 < 65536 gives ENOSPC. With more space, or when
    // statvfs fails, it gives EIO.
    const int errnum = ::statvfs(QFile::encodeName(QFileInfo(m_cel).absolutePath()).constData(), &fs) == 0
                               && fs.f_bavail * fs.f_frsize < 64 * 1024
                           ? ENOSPC
                           : EIO;
    odmowa(m_cel, m_tmp, errnum);
}

} // namespace ZapisPliku
