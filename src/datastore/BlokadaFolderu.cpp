// The data folder's lock (see BlokadaFolderu.h): flock on "Talvena.blokada". The lock
// belongs to the open file, which the system closes when the process dies; the file is
// closed on exec, so a program started by this one does not inherit it.
#include "BlokadaFolderu.h"

#include "Errors.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

BlokadaFolderu::~BlokadaFolderu() { zwolnij(); }

QString BlokadaFolderu::plik(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("Talvena.blokada"));
}

QString BlokadaFolderu::komunikat(const QString &folder)
{
    return QStringLiteral("Program pracuje już na tych danych (folder \"%1\"). Na jednym folderze "
                          "danych może pracować tylko jedna kopia programu Talvena: zakończ tamtą "
                          "kopię albo zaczekaj, aż skończy swoje polecenie.")
        .arg(QDir::toNativeSeparators(QDir(folder).absolutePath()));
}

bool BlokadaFolderu::zajmij(const QString &folder, int czekajMs)
{
    zwolnij();
    const QString sciezka = plik(folder);
    const int fd = ::open(QFile::encodeName(sciezka).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    QElapsedTimer czas;
    czas.start();
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            const int blad = errno;
            ::close(fd);
            throw Error(QStringLiteral("Nie można zablokować folderu danych \"%1\": %2")
                            .arg(folder, QString::fromLocal8Bit(std::strerror(blad))));
        }
        if (czas.elapsed() >= czekajMs)
            break;
        QThread::msleep(50);
    }
    ::close(fd);
    throw Error(komunikat(folder));
}

void BlokadaFolderu::zwolnij()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}
