// A full disk for the tests: a small RAM disk (tmpfs, mounted as root can) filled to its
// last byte, so that every write on it fails as on a real full disk (ENOSPC). Files put
// there before fill() stay readable. Where the system allows no mount, the test is skipped.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class PelnyDysk
{
public:
    // Mounts a disk of `kib` KiB; ok() false when the system does not allow it.
    explicit PelnyDysk(int kib = 512)
    {
        const QByteArray opcje = "size=" + QByteArray::number(kib) + "k";
        m_ok = m_dir.isValid()
               && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, opcje.constData()) == 0;
    }
    ~PelnyDysk()
    {
        if (m_ok)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool ok() const { return m_ok; }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Fills the disk: a file of every byte left.
    void fill()
    {
        const int fd = ::open(QFile::encodeName(path(QStringLiteral(".wypelnienie"))).constData(),
                              O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        const QByteArray blok(4096, 'x');
        while (::write(fd, blok.constData(), blok.size()) > 0) {
        }
        for (int n = 0; ::write(fd, blok.constData(), 1) > 0 && n < 4096; ++n) {
        }
        ::close(fd);
    }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

#define PELNY_DYSK_LUB_POMIN(dysk)                                                                   \
    if (!(dysk).ok())                                                                              \
    GTEST_SKIP() << "no tmpfs can be mounted here (needs root): no full disk to write on"
