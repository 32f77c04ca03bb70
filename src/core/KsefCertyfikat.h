// KOD II of an invoice issued offline: the certificate link
// https://{host}/certificate/Nip/{context NIP}/{seller NIP}/{certificate serial}/{file hash}/{signature}
// signed with the private key of the user's KSeF offline certificate: RSASSA-PSS (SHA-256,
// MGF1 SHA-256, a 32-byte salt) for an RSA key, ECDSA P-256 with SHA-256 in the IEEE P1363
// form (r || s, 32 bytes each) for an EC key, over the link without "https://", in
// Base64URL without padding. The certificate is a file with its key, PEM (the key may be
// encrypted) or PKCS#12, read where the settings name it and never copied anywhere.
#pragma once

#include <QByteArray>
#include <QString>

namespace KsefCertyfikat {

// The configuration keys of the certificate's file and its password.
inline const QString kKluczPliku = QStringLiteral("KSeF_certyfikat_offline");
// Earlier versions kept the password under this key; the settings take it out of the file.
inline const QString kKluczHasla = QStringLiteral("KSeF_haslo_certyfikatu");

// The certificate link of the kept file. The certificate must hold a matching private key
// (RSA or EC P-256) and name the seller's NIP; Error with a Polish text otherwise (a wrong
// password, a file that is no certificate, a certificate of another NIP).
QString linkKoduII(const QString &plikCertyfikatu, const QString &haslo, const QString &nipSprzedawcy,
                   const QByteArray &plikFaktury, const QString &host = QStringLiteral("qr.ksef.mf.gov.pl"));

} // namespace KsefCertyfikat
