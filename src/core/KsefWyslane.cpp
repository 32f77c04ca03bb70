// The FA(3) files kept as sent (see KsefWyslane.h).
#include "KsefWyslane.h"

#include "Database.h"
#include "Errors.h"
#include "Konfiguracja.h"
#include "KsefCertyfikat.h"
#include "Query.h"
#include "Transaction.h"

#include <QCryptographicHash>
#include <QDate>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace KsefWyslane {

namespace {

// The statement stops after the invoice's bound id and ends in a space, so each caller appends its
// own ORDER BY and LIMIT. The column order here is the order wiersz reads by index 0 to 5.
const QString kPola = QStringLiteral("SELECT ID_Pliku, ID_Faktury, Wyeksportowano, SHA256, Plik, Offline "
                                     "FROM Pliki_KSeF WHERE ID_Faktury = ? ");

// Reads row r in kPola's column order. A stored time that is not ISO text gives an invalid
// QDateTime rather than an error. Any nonzero Offline counts as true, and NULL reads as 0, so it
// counts as false.
Wyslany wiersz(const Query &q, int r)
{
    Wyslany w;
    w.id = q.value(r, 0).toLongLong();
    w.faktura = q.value(r, 1).toLongLong();
    w.wyeksportowano = QDateTime::fromString(q.value(r, 2).toString(), Qt::ISODate);
    w.sha256 = q.value(r, 3).toString();
    w.bajty = q.value(r, 4).toByteArray();
    w.offline = q.value(r, 5).toInt() != 0;
    return w;
}

// coalesce turns a NULL number into '', and trimmed() makes a number of blanks count as none. A
// missing invoice row gives a null QString. Callers only test isEmpty(), so every one of these
// cases means "no KSeF number".
QString numerKsef(Database &db, qint64 faktura)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT coalesce(Numer_KSeF, '') FROM Faktury WHERE ID_Faktury = ?"));
    q.bind(faktura);
    q.open();
    return q.isEmpty() ? QString() : q.value(0, 0).toString().trimmed();
}

} // namespace

namespace {

// The seller's NIP (Podmiot1) and the issue date (P_1) as the file gives them.
std::pair<QString, QDate> nipIData(const QByteArray &plik)
{
    QXmlStreamReader r(plik);
    QString nip, data;
    bool podmiot1 = false;
    // The loop stops as soon as both values are found. The Podmiot1 flag is set at the start of
    // Podmiot1 and cleared only at the start of Podmiot2, so the buyer's NIP is never taken. P_1
    // is taken wherever it first appears.
    while (!r.atEnd() && (nip.isEmpty() || data.isEmpty())) {
        if (r.readNext() == QXmlStreamReader::StartElement) {
            const auto nazwa = r.name();
            if (nazwa == QLatin1String("Podmiot1"))
                podmiot1 = true;
            else if (nazwa == QLatin1String("Podmiot2"))
                podmiot1 = false;
            else if (nazwa == QLatin1String("NIP") && podmiot1 && nip.isEmpty())
                nip = r.readElementText().trimmed();
            else if (nazwa == QLatin1String("P_1") && data.isEmpty())
                data = r.readElementText().trimmed();
        }
    }
    // Only ISO text parses, e.g. "2024-03-05". Any other form gives an invalid date and the Error
    // below, as does a file with no seller NIP.
    const QDate dzien = QDate::fromString(data, Qt::ISODate);
    if (nip.isEmpty() || !dzien.isValid())
        throw Error(QStringLiteral("W zachowanym pliku KSeF faktury nie ma NIP sprzedawcy albo daty "
                                   "wystawienia, więc nie można zbudować kodu weryfikującego."));
    return {nip, dzien};
}

QString plikKonfiguracji(Database &db)
{
    // The configuration file sits in the database's own directory, e.g. a database at
    // /home/x/ks.db gives /home/x/konfiguracja.dat.
    return QFileInfo(db.path()).absolutePath() + QStringLiteral("/konfiguracja.dat");
}

} // namespace

std::optional<Wyslany> ostatni(Database &db, qint64 faktura)
{
    Query q(&db);
    // The highest ID_Pliku is taken as the latest file, so this relies on ids growing with each
    // insert.
    q.setSql(kPola + QStringLiteral("ORDER BY ID_Pliku DESC LIMIT 1"));
    q.bind(faktura);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return wiersz(q, 0);
}

QList<Wyslany> historia(Database &db, qint64 faktura)
{
    Query q(&db);
    // Ascending ids put the oldest kept file first.
    q.setSql(kPola + QStringLiteral("ORDER BY ID_Pliku"));
    q.bind(faktura);
    q.open();
    QList<Wyslany> lista;
    for (int r = 0; r < q.recordCount(); ++r)
        lista << wiersz(q, r);
    return lista;
}

KsefFa3::Plik doEksportu(Database &db, qint64 faktura, const QDateTime &teraz)
{
    // An invoice the system knows, or one handed to the buyer offline, is that file.
    const std::optional<Wyslany> ostatniPlik = ostatni(db, faktura);
    // Because of short-circuiting, numerKsef is queried only when the latest file is not marked
    // offline. In both kept cases the stored bytes come back unchanged and teraz is not used.
    if (ostatniPlik && (ostatniPlik->offline || !numerKsef(db, faktura).isEmpty())) {
        Query q(&db);
        // The invoice's number and the kept bytes fill the Plik in its member order, as
        // KsefFa3::dokument would for a new file.
        q.setSql(QStringLiteral("SELECT Numer_faktury FROM Faktury WHERE ID_Faktury = ?"));
        q.bind(faktura);
        q.open();
        return {q.value(0, 0).toString(), ostatniPlik->bajty};
    }
    return KsefFa3::dokument(db, faktura, teraz);
}

QString zapisz(Database &db, qint64 faktura, const KsefFa3::Plik &plik, const QString &sciezka,
               const QDateTime &teraz)
{
    // The latest file is read inside the same transaction as the insert, so the comparison and the
    // new row agree. commit() is reached only after the file write has returned.
    Transaction t(db);
    const std::optional<Wyslany> poprzedni = ostatni(db, faktura);
    // Only the latest kept file is compared. Re-exporting identical bytes adds no row, but going
    // back to an older version's bytes adds a new row.
    if (!poprzedni || poprzedni->bajty != plik.xml) {
        Query q(&db);
        q.setSql(QStringLiteral("INSERT INTO Pliki_KSeF (ID_Faktury, Wyeksportowano, SHA256, Plik, Link_KoduI) "
                                "VALUES (?, ?, ?, ?, ?)"));
        // The time is stored as UTC ISO text, e.g. "2024-03-05T10:00:00Z". linkKoduI throws when
        // the file lacks a seller NIP or P_1, so nothing is inserted or written. The host is read
        // now, so each row keeps the host in force at its export.
        q.bind(faktura).bind(teraz.toUTC().toString(Qt::ISODate)).bind(sha256Hex(plik.xml)).bind(plik.xml);
        q.bind(linkKoduI(plik.xml, hostQr(db)));
        q.exec();
    }
    // The file is written last: when it cannot be, nothing is kept either.
    const QString komunikat = KsefFa3::zapisz(plik, sciezka);
    t.commit();
    return komunikat;
}

QString eksportuj(Database &db, qint64 faktura, const QString &sciezka, const QDateTime &teraz)
{
    // Both steps receive the same teraz, so a newly built document and its history row carry one
    // time.
    return zapisz(db, faktura, doEksportu(db, faktura, teraz), sciezka, teraz);
}

bool certyfikatWybrany(Database &db)
{
    // A missing key and an empty value both mean no certificate is chosen.
    return !Konfiguracja::valueIn(plikKonfiguracji(db), KsefCertyfikat::kKluczPliku).value_or(QString()).isEmpty();
}

bool oznaczOffline(Database &db, qint64 faktura, bool offline, const QString &haslo)
{
    // Only the latest kept file is marked; earlier history rows keep their own Offline value.
    const std::optional<Wyslany> w = ostatni(db, faktura);
    if (!w)
        throw Error(QStringLiteral("Faktura nie została jeszcze wyeksportowana do pliku KSeF, więc nie można "
                                   "jej oznaczyć jako wystawionej w trybie offline."));
    QVariant kodII; // NULL unless signed
    // When the mark is taken off, or no certificate is configured, kodII stays an invalid
    // QVariant. It is then bound as NULL and clears any earlier Link_KoduII.
    if (offline) {
        const QString konfiguracja = plikKonfiguracji(db);
        const QString certyfikat = Konfiguracja::valueIn(konfiguracja, KsefCertyfikat::kKluczPliku).value_or(QString());
        if (!certyfikat.isEmpty())
            kodII = KsefCertyfikat::linkKoduII(certyfikat, haslo, nipIData(w->bajty).first, w->bajty, hostQr(db));
    }
    Query q(&db);
    q.setSql(QStringLiteral("UPDATE Pliki_KSeF SET Offline = ?, Link_KoduII = ? WHERE ID_Pliku = ?"));
    q.bind(offline ? 1 : 0).bind(kodII).bind(w->id);
    q.exec();
    // Returns true only when a KOD II link was produced and stored.
    return kodII.isValid();
}

QString stanSql(const QString &f)
{
    // The WHEN branches are tried in order: a KSeF number wins for any invoice kind, and other
    // non-FS invoices get ''. An FS invoice with no kept file is not exported, one whose latest
    // file is offline is offline, and the rest await a number. The replace runs after arg() and
    // turns every "F." into the alias, e.g. stanSql("X") yields X.Numer_KSeF and P.ID_Faktury =
    // X.ID_Faktury.
    return QStringLiteral(
        "CASE WHEN coalesce(trim(F.Numer_KSeF), '') <> '' THEN '%1' "
        "WHEN F.Rodzaj_faktury <> 'FS' THEN '' "
        "WHEN NOT EXISTS (SELECT 1 FROM Pliki_KSeF P WHERE P.ID_Faktury = F.ID_Faktury) THEN '%2' "
        "WHEN (SELECT P.Offline FROM Pliki_KSeF P WHERE P.ID_Faktury = F.ID_Faktury "
        "ORDER BY P.ID_Pliku DESC LIMIT 1) = 1 THEN '%3' "
        "ELSE '%4' END")
        .arg(kZNumerem, kNiewyeksportowana, kOffline, kCzekaNaNumer)
        .replace(QLatin1String("F."), f + QLatin1Char('.'));
}

QString stan(Database &db, qint64 faktura)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT ") + stanSql(QStringLiteral("F")) + QStringLiteral(" FROM Faktury F WHERE F.ID_Faktury = ?"));
    q.bind(faktura);
    q.open();
    // A missing invoice row gives a null QString.
    return q.isEmpty() ? QString() : q.value(0, 0).toString();
}


QString linkKoduI(const QByteArray &plik, const QString &host)
{
    const auto [nip, dzien] = nipIData(plik);
    // A blank or whitespace-only host falls back to kHostQr. The date is reformatted, e.g.
    // 2024-03-05 becomes 05-03-2024. The hash covers the exact bytes, so any byte change changes
    // the link.
    return QStringLiteral("https://%1/invoice/%2/%3/%4")
        .arg(host.trimmed().isEmpty() ? kHostQr : host.trimmed(), nip, dzien.toString(QStringLiteral("dd-MM-yyyy")),
             sha256Base64Url(plik));
}

QString hostQr(Database &db)
{
    // A missing key gives kHostQr. A present but empty value is returned as it is, and linkKoduI
    // then falls back to kHostQr itself.
    return Konfiguracja::valueIn(plikKonfiguracji(db), kKluczHostaQr).value_or(kHostQr);
}

QString linkKoduI(Database &db, qint64 faktura, const QString &host)
{
    const std::optional<Wyslany> w = ostatni(db, faktura);
    // Empty before the first export; otherwise the link may throw as linkKoduI(bytes) does.
    return w ? linkKoduI(w->bajty, host) : QString();
}

QString podpisKoduI(Database &db, qint64 faktura)
{
    const QString numer = numerKsef(db, faktura);
    // "OFFLINE" stands whenever the number is missing, whether or not the file carries the offline
    // mark.
    return numer.isEmpty() ? QStringLiteral("OFFLINE") : numer;
}

QString sha256Hex(const QByteArray &bajty)
{
    // 32 hash bytes become 64 lower-case hex characters, the form kept in the SHA256 column.
    return QString::fromLatin1(QCryptographicHash::hash(bajty, QCryptographicHash::Sha256).toHex());
}

QString sha256Base64Url(const QByteArray &bajty)
{
    // 32 hash bytes become 43 characters, using '-' and '_' in place of '+' and '/' and no '='
    // padding.
    return QString::fromLatin1(QCryptographicHash::hash(bajty, QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace KsefWyslane
