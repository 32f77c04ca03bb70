// The FA(3) files as the user sent them to the national system (KSeF): every export of a
// sales invoice keeps the exact bytes of its file in the database (table Pliki_KSeF) with
// the time of the export and the SHA-256 of the bytes, so the verification code of a
// printout can name exactly the file that was sent, and exporting again after a change
// keeps the earlier files as history. An invoice that has its KSeF number, or whose file is
// marked offline, is not written anew: its export gives the kept file again, byte for byte.
#pragma once

#include "KsefFa3.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Database;

namespace KsefWyslane {

struct Wyslany
{
    qint64 id = 0;
    qint64 faktura = 0;
    QDateTime wyeksportowano; // UTC
    QString sha256;           // hex, lower case
    QByteArray bajty;
    bool offline = false;
};

// The invoice's latest kept file; none before the first export.
std::optional<Wyslany> ostatni(Database &db, qint64 faktura);
// Every kept file of the invoice, the oldest first.
QList<Wyslany> historia(Database &db, qint64 faktura);

// The file an export of the invoice gives: its kept file when the invoice has a KSeF number
// (the system knows that file only) or the file is marked offline (the buyer holds its
// printout), a new document otherwise (KsefFa3::dokument).
KsefFa3::Plik doEksportu(Database &db, qint64 faktura,
                         const QDateTime &teraz = QDateTime::currentDateTimeUtc());
// Writes the file to the path and keeps it with the invoice, both or neither: a file that
// differs from the latest kept one is added to the history. The confirmation text.
QString zapisz(Database &db, qint64 faktura, const KsefFa3::Plik &plik, const QString &sciezka,
               const QDateTime &teraz = QDateTime::currentDateTimeUtc());
// Both in one (the command line).
QString eksportuj(Database &db, qint64 faktura, const QString &sciezka,
                  const QDateTime &teraz = QDateTime::currentDateTimeUtc());

// Marks the latest kept file as issued offline (handed to the buyer before it was sent), or
// takes the mark off. An offline file is signed at once with the KSeF offline certificate
// the configuration names (its file; the password is the user's, asked each time and never
// stored), and keeps its KOD II link; true when it was signed, false when no certificate is
// set. Error, and nothing marked, when the invoice was never exported or the certificate
// refuses (a wrong password included).
bool oznaczOffline(Database &db, qint64 faktura, bool offline, const QString &haslo = QString());
// Whether the configuration names an offline certificate (so marking asks its password).
bool certyfikatWybrany(Database &db);

// The invoice's KSeF state, as the invoice list shows it.
inline const QString kNiewyeksportowana = QStringLiteral("niewyeksportowana");
inline const QString kCzekaNaNumer = QStringLiteral("wyeksportowana, bez numeru KSeF");
inline const QString kZNumerem = QStringLiteral("z numerem KSeF");
inline const QString kOffline = QStringLiteral("offline");
// The SQL expression of that state for the row of Faktury named tabela (purchases: only
// whether they have a number).
QString stanSql(const QString &tabela);
QString stan(Database &db, qint64 faktura);

// The verification link of the printout (KOD I) for the invoice's latest kept file:
// https://{host}/invoice/{seller NIP}/{issue date DD-MM-RRRR}/{SHA-256, Base64URL}, the NIP
// and the date as the file gives them (Podmiot1, P_1); empty before the first export.
inline const QString kHostQr = QStringLiteral("qr.ksef.mf.gov.pl");
inline const QString kHostQrTestowy = QStringLiteral("qr-test.ksef.mf.gov.pl");
// The configuration key of the host (the test system's host for users trying it), read
// from the configuration file beside the database when a file is exported: the link of
// each kept file is kept with it (Link_KoduI), and the invoice's printout reads it there.
inline const QString kKluczHostaQr = QStringLiteral("KSeF_host_kodow_QR");
QString hostQr(Database &db);
QString linkKoduI(const QByteArray &plik, const QString &host = kHostQr);
QString linkKoduI(Database &db, qint64 faktura, const QString &host = kHostQr);
// What stands under the code: the KSeF number, or "OFFLINE" while the invoice has none.
QString podpisKoduI(Database &db, qint64 faktura);

// SHA-256 of the bytes: hex (as kept) and Base64URL without padding (as the link carries it).
QString sha256Hex(const QByteArray &bajty);
QString sha256Base64Url(const QByteArray &bajty);

} // namespace KsefWyslane
