// The power-cut VFS (see AwariaZasilania.h).
#include "AwariaZasilania.h"

#include <QRandomGenerator>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace AwariaZasilania {

namespace {

// One change of a file not yet synced: a write (its bytes and those it replaced) or a
// truncation; the file's size before it.
struct Zmiana
{
    // When true the change is a truncation: miejsce is then the new size and stare holds the bytes
    // cut off. Otherwise miejsce is the write's offset.
    bool obciecie = false;
    sqlite3_int64 miejsce = 0;
    std::string stare, nowe;
    sqlite3_int64 rozmiarPrzed = 0;
};

// The state shared by every file of the VFS and by awaria(), which reads it last.
struct Stan
{
    sqlite3_vfs *prawdziwy = nullptr;
    // A file's entry is dropped after each successful sync and on delete, so it holds only the
    // changes since then.
    std::map<std::string, std::vector<Zmiana>> niezsynchronizowane; // by file name
    // Counts every xWrite, named files and unnamed ones alike, across all files; when it reaches
    // przyZapisie the power fails.
    int zapisy = 0;
    int przyZapisie = 0;
    QRandomGenerator losowanie;
};

// A function-local static, built on first use and kept for the process's life.
Stan &stan()
{
    static Stan s;
    return s;
}

// SQLite hands each file one block of szOsFile bytes: this struct first, then the real VFS's own
// file. base must stay first so the casts from sqlite3_file work.
struct Plik
{
    sqlite3_file base;
    const char *nazwa;
    sqlite3_file *prawdziwy; // follows this struct in the same allocation
};

// The call's return code is ignored, so a failed size query reads as 0.
sqlite3_int64 rozmiar(sqlite3_file *f)
{
    sqlite3_int64 n = 0;
    f->pMethods->xFileSize(f, &n);
    return n;
}

// Reads at most up to the file's end. For a 100-byte file, offset 90 and ile 20 give 10 bytes; an
// offset at or past the end gives an empty string.
std::string czytaj(sqlite3_file *f, sqlite3_int64 miejsce, sqlite3_int64 ile)
{
    const sqlite3_int64 n = rozmiar(f);
    if (miejsce >= n)
        return {};
    std::string s(size_t(std::min(ile, n - miejsce)), '\0');
    f->pMethods->xRead(f, s.data(), int(s.size()), miejsce);
    return s;
}

// The power fails: every file gets its synced content and a random part of the later
// writes, in their order, through the system's own calls; then the process ends.
[[noreturn]] void awaria()
{
    // The cut works in two passes per file. The first pass walks the changes newest first and puts
    // back the replaced bytes and the earlier size, which returns the file to its state at the
    // last sync. For example, a write of 20 bytes at offset 90 into a 100-byte file saved 10 old
    // bytes and size 100: those 10 bytes go back at 90 and the file is cut to 100. The second pass
    // then replays the changes oldest first, each with even odds.
    Stan &s = stan();
    for (auto &[nazwa, zmiany] : s.niezsynchronizowane) {
        // Files are reopened with plain system calls under the name SQLite opened them with; a
        // file that cannot be opened is left as it is.
        const int fd = ::open(nazwa.c_str(), O_RDWR);
        if (fd < 0)
            continue;
        for (auto it = zmiany.rbegin(); it != zmiany.rend(); ++it) {
            if (!it->obciecie && !it->stare.empty())
                (void)!::pwrite(fd, it->stare.data(), it->stare.size(), it->miejsce);
            (void)!::ftruncate(fd, it->rozmiarPrzed);
        }
        for (const Zmiana &z : zmiany) {
            // The same seed and write number drop the same changes, so a failing run can be
            // repeated.
            if (s.losowanie.bounded(2) == 0)
                continue; // this one never reached the disk
            if (z.obciecie)
                (void)!::ftruncate(fd, z.miejsce);
            else
                (void)!::pwrite(fd, z.nowe.data(), z.nowe.size(), z.miejsce);
        }
        ::fsync(fd);
        ::close(fd);
    }
    // Flushes the lines already reported to the parent. _exit skips destructors and exit handlers,
    // so SQLite gets no further call.
    std::fflush(nullptr);
    ::_exit(0);
}

int xClose(sqlite3_file *f)
{
    Plik *p = reinterpret_cast<Plik *>(f);
    return p->prawdziwy->pMethods->xClose(p->prawdziwy);
}
int xRead(sqlite3_file *f, void *buf, int n, sqlite3_int64 off)
{
    Plik *p = reinterpret_cast<Plik *>(f);
    return p->prawdziwy->pMethods->xRead(p->prawdziwy, buf, n, off);
}
int xWrite(sqlite3_file *f, const void *buf, int n, sqlite3_int64 off)
{
    Plik *p = reinterpret_cast<Plik *>(f);
    Stan &s = stan();
    // The count comes first, so the write that triggers the cut is never recorded or performed.
    if (++s.zapisy >= s.przyZapisie)
        awaria();
    // A file opened without a name is passed through untracked, and the cut leaves it alone.
    if (p->nazwa) {
        Zmiana z;
        z.miejsce = off;
        // Both the size and the old bytes are taken before the real write changes them.
        z.rozmiarPrzed = rozmiar(p->prawdziwy);
        z.stare = czytaj(p->prawdziwy, off, n);
        z.nowe.assign(static_cast<const char *>(buf), size_t(n));
        s.niezsynchronizowane[p->nazwa].push_back(std::move(z));
    }
    return p->prawdziwy->pMethods->xWrite(p->prawdziwy, buf, n, off);
}
int xTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    Plik *p = reinterpret_cast<Plik *>(f);
    if (p->nazwa) {
        Zmiana z;
        z.obciecie = true;
        z.miejsce = size;
        z.rozmiarPrzed = rozmiar(p->prawdziwy);
        // Keeps the bytes past the new size; if size is at or past the current end, nothing is
        // kept.
        z.stare = czytaj(p->prawdziwy, size, z.rozmiarPrzed - size);
        stan().niezsynchronizowane[p->nazwa].push_back(std::move(z));
    }
    return p->prawdziwy->pMethods->xTruncate(p->prawdziwy, size);
}
int xSync(sqlite3_file *f, int flags)
{
    Plik *p = reinterpret_cast<Plik *>(f);
    const int rc = p->prawdziwy->pMethods->xSync(p->prawdziwy, flags);
    // Only a successful sync forgets the file's changes, and it forgets all of them at once.
    if (rc == SQLITE_OK && p->nazwa)
        stan().niezsynchronizowane.erase(p->nazwa); // on the disk now
    return rc;
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    Plik *p = reinterpret_cast<Plik *>(f);
    return p->prawdziwy->pMethods->xFileSize(p->prawdziwy, size);
}
int xLock(sqlite3_file *f, int l)
{
    Plik *p = reinterpret_cast<Plik *>(f);
    return p->prawdziwy->pMethods->xLock(p->prawdziwy, l);
}
int xUnlock(sqlite3_file *f, int l)
{
    Plik *p = reinterpret_cast<Plik *>(f);
    return p->prawdziwy->pMethods->xUnlock(p->prawdziwy, l);
}
int xCheckReservedLock(sqlite3_file *f, int *out)
{
    Plik *p = reinterpret_cast<Plik *>(f);
    return p->prawdziwy->pMethods->xCheckReservedLock(p->prawdziwy, out);
}
int xFileControl(sqlite3_file *f, int op, void *arg)
{
    Plik *p = reinterpret_cast<Plik *>(f);
    return p->prawdziwy->pMethods->xFileControl(p->prawdziwy, op, arg);
}
int xSectorSize(sqlite3_file *f)
{
    Plik *p = reinterpret_cast<Plik *>(f);
    return p->prawdziwy->pMethods->xSectorSize(p->prawdziwy);
}
int xDeviceCharacteristics(sqlite3_file *f)
{
    Plik *p = reinterpret_cast<Plik *>(f);
    // Nothing is promised beyond a plain disk: writes may reach it in parts and out of order.
    return p->prawdziwy->pMethods->xDeviceCharacteristics(p->prawdziwy)
           & ~(SQLITE_IOCAP_ATOMIC | SQLITE_IOCAP_SAFE_APPEND | SQLITE_IOCAP_SEQUENTIAL
               | SQLITE_IOCAP_POWERSAFE_OVERWRITE);
}
// The shared-memory index is memory, not disk: a power cut takes it whole, and the next
// opening rebuilds it from the log.
int xShmMap(sqlite3_file *f, int pg, int sz, int extend, void volatile **pp)
{
    Plik *p = reinterpret_cast<Plik *>(f);
    return p->prawdziwy->pMethods->xShmMap(p->prawdziwy, pg, sz, extend, pp);
}
int xShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    Plik *p = reinterpret_cast<Plik *>(f);
    return p->prawdziwy->pMethods->xShmLock(p->prawdziwy, offset, n, flags);
}
void xShmBarrier(sqlite3_file *f)
{
    Plik *p = reinterpret_cast<Plik *>(f);
    p->prawdziwy->pMethods->xShmBarrier(p->prawdziwy);
}
int xShmUnmap(sqlite3_file *f, int deleteFlag)
{
    Plik *p = reinterpret_cast<Plik *>(f);
    return p->prawdziwy->pMethods->xShmUnmap(p->prawdziwy, deleteFlag);
}

// The two trailing null entries are the version-3 slots, which version 2 never reads.
const sqlite3_io_methods kMetody = {
    2, // no memory-mapped pages: every write goes through xWrite
    xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock,
    xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap,
    nullptr, nullptr};

// The name pointer is stored as given, not copied. The real file lives right after this struct in
// the same block. pMethods copies whether the real open set methods, so a file the real open left
// without methods gets none here either.
int vOpen(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags)
{
    Plik *p = reinterpret_cast<Plik *>(f);
    p->nazwa = name;
    p->prawdziwy = reinterpret_cast<sqlite3_file *>(p + 1);
    sqlite3_vfs *v = stan().prawdziwy;
    const int rc = v->xOpen(v, name, p->prawdziwy, flags, outFlags);
    p->base.pMethods = p->prawdziwy->pMethods ? &kMetody : nullptr;
    return rc;
}
// Forgets the file's pending changes, so the cut does not touch a deleted name.
int vDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    stan().niezsynchronizowane.erase(name);
    return stan().prawdziwy->xDelete(stan().prawdziwy, name, syncDir);
}
// This and the calls below pass straight to the real VFS kept in the state.
int vAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return stan().prawdziwy->xAccess(stan().prawdziwy, name, flags, out);
}
int vFullPathname(sqlite3_vfs *, const char *name, int n, char *out)
{
    return stan().prawdziwy->xFullPathname(stan().prawdziwy, name, n, out);
}
void *vDlOpen(sqlite3_vfs *, const char *name) { return stan().prawdziwy->xDlOpen(stan().prawdziwy, name); }
void vDlError(sqlite3_vfs *, int n, char *out) { stan().prawdziwy->xDlError(stan().prawdziwy, n, out); }
void (*vDlSym(sqlite3_vfs *, void *h, const char *sym))(void)
{
    return stan().prawdziwy->xDlSym(stan().prawdziwy, h, sym);
}
void vDlClose(sqlite3_vfs *, void *h) { stan().prawdziwy->xDlClose(stan().prawdziwy, h); }
int vRandomness(sqlite3_vfs *, int n, char *out) { return stan().prawdziwy->xRandomness(stan().prawdziwy, n, out); }
int vSleep(sqlite3_vfs *, int us) { return stan().prawdziwy->xSleep(stan().prawdziwy, us); }
int vCurrentTime(sqlite3_vfs *, double *t) { return stan().prawdziwy->xCurrentTime(stan().prawdziwy, t); }
int vGetLastError(sqlite3_vfs *, int n, char *out)
{
    return stan().prawdziwy->xGetLastError(stan().prawdziwy, n, out);
}
int vCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *t)
{
    return stan().prawdziwy->xCurrentTimeInt64(stan().prawdziwy, t);
}

} // namespace

// The real VFS is whatever is the default just before this one is registered. Only connections
// opened after this call use the new VFS.
void wlacz(quint32 ziarno, int przyZapisie)
{
    Stan &s = stan();
    s.prawdziwy = sqlite3_vfs_find(nullptr);
    s.przyZapisie = przyZapisie;
    s.losowanie.seed(ziarno);
    // Static, because SQLite keeps the registered pointer after this function returns.
    static sqlite3_vfs vfs{};
    vfs.iVersion = 2;
    // Room for this layer's own struct plus the real VFS's file in one block, matching the layout
    // vOpen relies on.
    vfs.szOsFile = int(sizeof(Plik)) + s.prawdziwy->szOsFile;
    vfs.mxPathname = s.prawdziwy->mxPathname;
    vfs.zName = "awaria-zasilania";
    vfs.xOpen = vOpen;
    vfs.xDelete = vDelete;
    vfs.xAccess = vAccess;
    vfs.xFullPathname = vFullPathname;
    vfs.xDlOpen = vDlOpen;
    vfs.xDlError = vDlError;
    vfs.xDlSym = vDlSym;
    vfs.xDlClose = vDlClose;
    vfs.xRandomness = vRandomness;
    vfs.xSleep = vSleep;
    vfs.xCurrentTime = vCurrentTime;
    vfs.xGetLastError = vGetLastError;
    vfs.xCurrentTimeInt64 = vCurrentTimeInt64;
    // Registered as the default (flag 1), so connections that name no VFS open through it.
    sqlite3_vfs_register(&vfs, 1);
}

} // namespace AwariaZasilania
