// Received FA(3) invoices in bulk (see KsefPakiet.h).
#include "KsefPakiet.h"

#include "Errors.h"
#include "Formats.h"
#include "KsefFa3.h"
#include "KsefXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <functional>
#include <memory>

namespace KsefPakiet {

namespace {

// Matches ".xml" in any letter case, so "FV.XML" counts.
bool czyXml(const QString &nazwa) { return nazwa.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive); }

// A reason must fit one table line: "Błąd\r\nw pliku" becomes "Błąd w pliku", and simplified also
// collapses runs of spaces and trims the ends.
QString jednaLinia(QString tekst)
{
    tekst.replace(QLatin1String("\r\n"), QLatin1String(" "));
    tekst.replace(QLatin1Char('\r'), QLatin1Char(' '));
    tekst.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return tekst.simplified();
}

// One file's bytes, at most the limit and one byte (enough to tell it is too large).
using Czytnik = std::function<QByteArray()>;

Wiersz jeden(Database &db, const QString &nazwa, const Czytnik &czytnik)
{
    // The line starts as refused, so any Error thrown below leaves that outcome with the error's
    // text as the reason.
    Wiersz w{nazwa, kOdrzucono, QString()};
    try {
        KsefFa3::Dokument d = KsefFa3::czytaj(czytnik());
        d.numerKsef = KsefFa3::numerKsefZNazwy(nazwa);
        // A non-empty result means the file was a sales invoice of the company whose KSeF number
        // was given to it, and nothing more is done with the file.
        const QString numer = KsefFa3::przypiszNumerKsef(db, d);
        if (!numer.isEmpty()) {
            w.wynik = kNumerKsef;
            w.powod = numer;
            return w;
        }
        // A file already imported is passed over; the save checks again inside its own
        // write transaction.
        const QString juz = KsefFa3::duplikat(db, d);
        if (!juz.isEmpty()) {
            w.wynik = kPominieto;
            w.powod = jednaLinia(juz);
            return w;
        }
        KsefFa3::Zakup z;
        KsefFa3::zapiszZakup(db, d, z);
        w.wynik = kZaimportowano;
        w.powod = z.naglowek.rodzaj_faktury == QLatin1String("FS")
                      ? QStringLiteral("Faktura sprzedaży numer %1 dla %2, wartość brutto %3 zł.")
                            .arg(z.naglowek.numer, z.naglowek.kup_nazwa, z.brutto.tekstGrupowany())
                      : QStringLiteral("Faktura zakupu numer %1 od %2, wartość brutto %3 zł.")
                            .arg(z.naglowek.numer, z.naglowek.sprz_nazwa, z.brutto.tekstGrupowany());
        if (!z.naglowek.numer_ksef.isEmpty())
            w.powod += QStringLiteral(" Numer KSeF: %1.").arg(z.naglowek.numer_ksef);
        if (!z.niezgodnosci.isEmpty())
            w.powod += QStringLiteral(" Uwaga: sumy w pliku nie zgadzają się z pozycjami: %1")
                           .arg(z.niezgodnosci.join(QLatin1Char(' ')));
    } catch (const Error &e) {
        // Only Error is caught here; any other exception leaves the whole import, not just this
        // file.
        w.powod = jednaLinia(e.message());
    }
    return w;
}

QByteArray czytajPlik(const QString &sciezka)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Nie można otworzyć pliku."));
    // Reads no more than one byte past the limit, so an oversized file is never loaded whole.
    return f.read(KsefXml::kMaxBytes + 1);
}

Wynik zFolderu(Database &db, const QString &folder)
{
    QDir dir(folder);
    if (!dir.isReadable())
        throw Error(QStringLiteral("Nie można odczytać folderu:\r%1").arg(folder));
    QStringList nazwy;
    // Hidden files are included and subfolders are not; the list is sorted by name before the XML
    // filter.
    for (const QString &n : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (czyXml(n))
            nazwy << n;
    if (nazwy.isEmpty())
        throw Error(QStringLiteral("W folderze nie ma plików XML faktur KSeF:\r%1").arg(folder));
    Wynik wynik;
    for (const QString &n : std::as_const(nazwy))
        wynik.wiersze << jeden(db, n, [&] { return czytajPlik(dir.filePath(n)); });
    return wynik;
}

struct ZamknijZip
{
    // The archive is opened read-only, so it is discarded, never written back.
    void operator()(zip_t *z) const { zip_discard(z); }
};

Wynik zZip(Database &db, const QString &sciezka)
{
    int blad = 0;
    std::unique_ptr<zip_t, ZamknijZip> zip(zip_open(QFile::encodeName(sciezka).constData(), ZIP_RDONLY, &blad));
    if (!zip)
        throw Error(QStringLiteral("Plik nie jest poprawnym archiwum ZIP albo nie można go odczytać:\r%1").arg(sciezka));
    struct Wpis
    {
        QString nazwa;
        zip_uint64_t indeks;
    };
    QList<Wpis> wpisy;
    const zip_int64_t ile = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < ile; ++i) {
        // Entries whose name cannot be read are passed over silently rather than reported as
        // refused.
        const char *n = zip_get_name(zip.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!n)
            continue;
        const QString nazwa = QString::fromUtf8(n);
        // A name ending in "/" is a directory entry, even if it looks like an XML file's name.
        if (!nazwa.endsWith(QLatin1Char('/')) && czyXml(nazwa))
            wpisy.append({nazwa, zip_uint64_t(i)});
    }
    if (wpisy.isEmpty())
        throw Error(QStringLiteral("W archiwum ZIP nie ma plików XML faktur KSeF:\r%1").arg(sciezka));
    // Entries are imported by name, not by their order in the archive, as a folder's files are.
    std::sort(wpisy.begin(), wpisy.end(), [](const Wpis &a, const Wpis &b) { return a.nazwa < b.nazwa; });
    Wynik wynik;
    for (const Wpis &w : std::as_const(wpisy)) {
        wynik.wiersze << jeden(db, w.nazwa, [&] {
            zip_file_t *f = zip_fopen_index(zip.get(), w.indeks, 0);
            if (!f)
                throw Error(QStringLiteral("Nie można odczytać pliku z archiwum ZIP (uszkodzony albo "
                                           "zaszyfrowany)."));
            QByteArray bajty;
            char bufor[65536];
            zip_int64_t n = 0;
            // Reads 64 KiB chunks while the bytes stay within the limit, so the result may exceed
            // the limit by up to one chunk, enough to tell the file is too large.
            while (bajty.size() <= KsefXml::kMaxBytes && (n = zip_fread(f, bufor, sizeof bufor)) > 0)
                bajty.append(bufor, qsizetype(n));
            // Closed before the error check, so a failed read does not leave the entry open.
            zip_fclose(f);
            // A negative count is a read error; when the loop stopped on size, n holds the last
            // positive count and no error is raised.
            if (n < 0)
                throw Error(QStringLiteral("Nie można odczytać pliku z archiwum ZIP (uszkodzony)."));
            return bajty;
        });
    }
    return wynik;
}

} // namespace

// Counts the lines whose outcome is exactly the given string, one of the k constants.
int Wynik::ile(const QString &w) const
{
    int n = 0;
    for (const Wiersz &r : wiersze)
        n += r.wynik == w ? 1 : 0;
    return n;
}

QStringList Wynik::naglowki()
{
    return {QStringLiteral("Plik"), QStringLiteral("Wynik"), QStringLiteral("Powód")};
}

QList<QStringList> Wynik::tabela() const
{
    QList<QStringList> t;
    for (const Wiersz &r : wiersze)
        t << QStringList{r.plik, r.wynik, r.powod};
    return t;
}

QString Wynik::podsumowanie() const
{
    QString t = QStringLiteral("Plików: %1; zaimportowano: %2, pominięto (już w bazie): %3, odrzucono: %4.")
                    .arg(wiersze.size())
                    .arg(ile(kZaimportowano))
                    .arg(ile(kPominieto))
                    .arg(ile(kOdrzucono));
    // The KSeF-number count appears only when at least one file had that outcome.
    if (ile(kNumerKsef) > 0)
        t += QStringLiteral(" Numery KSeF przypisane fakturom sprzedaży: %1.").arg(ile(kNumerKsef));
    return t;
}

QString Wynik::tekst() const
{
    // Columns are separated by tabs and lines by "\r", with the summary as the last line.
    QString t = naglowki().join(QLatin1Char('\t'));
    for (const QStringList &r : tabela())
        t += QLatin1Char('\r') + r.join(QLatin1Char('\t'));
    return t + QLatin1Char('\r') + podsumowanie();
}

bool czyPakiet(const QString &sciezka)
{
    // Only the name is checked for a ZIP file; whether it exists is found out when it is opened.
    return QFileInfo(sciezka).isDir() || sciezka.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
}

Wynik importuj(Database &db, const QString &sciezka)
{
    // Anything that is not a folder is opened as a ZIP file, which fails with an Error when it is
    // not one.
    return QFileInfo(sciezka).isDir() ? zFolderu(db, sciezka) : zZip(db, sciezka);
}

} // namespace KsefPakiet
