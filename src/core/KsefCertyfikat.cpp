// KOD II with OpenSSL (see KsefCertyfikat.h).
#include "KsefCertyfikat.h"

#include "Errors.h"
#include "KsefWyslane.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/ecdsa.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

namespace KsefCertyfikat {

namespace {

// Deleter that calls the given OpenSSL free function, so each alias below releases its object on
// every exit path, including a throw.
template <typename T, void (*F)(T *)>
struct Zwolnij
{
    void operator()(T *p) const { F(p); }
};
using Bio = std::unique_ptr<BIO, Zwolnij<BIO, BIO_free_all>>;
using Klucz = std::unique_ptr<EVP_PKEY, Zwolnij<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Zwolnij<X509, X509_free>>;
using Pkcs12 = std::unique_ptr<PKCS12, Zwolnij<PKCS12, PKCS12_free>>;
using Kontekst = std::unique_ptr<EVP_MD_CTX, Zwolnij<EVP_MD_CTX, EVP_MD_CTX_free>>;
using Podpis = std::unique_ptr<ECDSA_SIG, Zwolnij<ECDSA_SIG, ECDSA_SIG_free>>;

// The signature goes into the link in the URL-safe alphabet without '=' padding. For example, the
// 64-byte EC signature becomes 86 characters.
QString base64Url(const QByteArray &b)
{
    return QString::fromLatin1(b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

struct Wczytany
{
    Cert cert;
    Klucz klucz;
};

// Returns the certificate and private key of a PEM file (recognised by "-----BEGIN") or otherwise
// of a DER PKCS#12 file. Both paths end with the check that the key belongs to the certificate, so
// a returned pair always matches.
Wczytany wczytaj(const QString &plik, const QString &haslo)
{
    QFile f(plik);
    if (plik.isEmpty() || !f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Nie można otworzyć pliku certyfikatu KSeF:\r%1").arg(plik));
    // Only the first 1 MiB of the file is read.
    const QByteArray bajty = f.read(1024 * 1024);
    const QByteArray h = haslo.toUtf8();
    Wczytany w;
    // Empties OpenSSL's thread error queue before parsing. Each failure path clears it again
    // before throwing, so no stale errors reach later OpenSSL calls.
    ERR_clear_error();
    if (bajty.contains("-----BEGIN")) {
        // A separate memory BIO is used for each read because a PEM read consumes its BIO. Each
        // search therefore starts from the top, and the certificate and key may stand in either
        // order.
        Bio bio(BIO_new_mem_buf(bajty.constData(), int(bajty.size())));
        w.cert.reset(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
        Bio bio2(BIO_new_mem_buf(bajty.constData(), int(bajty.size())));
        // With a null callback, OpenSSL takes the user pointer as the passphrase of an encrypted
        // key. QByteArray keeps the password NUL-terminated, as that needs.
        w.klucz.reset(PEM_read_bio_PrivateKey(bio2.get(), nullptr, nullptr, const_cast<char *>(h.constData())));
        // Drops errors from a read that found nothing, such as a file with no key, before the
        // specific messages below are thrown.
        ERR_clear_error();
        if (!w.cert)
            throw Error(QStringLiteral("W pliku PEM nie ma certyfikatu KSeF:\r%1").arg(plik));
        if (!w.klucz)
            throw Error(QStringLiteral("Nie odczytano klucza prywatnego certyfikatu KSeF: złe hasło albo w pliku "
                                       "PEM nie ma klucza.\r%1").arg(plik));
    } else {
        Bio bio(BIO_new_mem_buf(bajty.constData(), int(bajty.size())));
        Pkcs12 p12(d2i_PKCS12_bio(bio.get(), nullptr));
        if (!p12) {
            ERR_clear_error();
            throw Error(QStringLiteral("Plik nie jest certyfikatem KSeF (PEM ani PKCS#12):\r%1").arg(plik));
        }
        EVP_PKEY *k = nullptr;
        X509 *c = nullptr;
        // The CA chain is not requested. On success the key and certificate are handed straight to
        // the owning pointers below.
        if (!PKCS12_parse(p12.get(), h.constData(), &k, &c, nullptr)) {
            ERR_clear_error();
            throw Error(QStringLiteral("Złe hasło certyfikatu KSeF (PKCS#12):\r%1").arg(plik));
        }
        w.klucz.reset(k);
        w.cert.reset(c);
        // A container can parse with the right password yet hold no certificate or no key.
        if (!w.cert || !w.klucz)
            throw Error(QStringLiteral("W pliku PKCS#12 nie ma certyfikatu KSeF z kluczem prywatnym:\r%1").arg(plik));
    }
    // Returns 1 only when the key's public half is the one in the certificate.
    if (X509_check_private_key(w.cert.get(), w.klucz.get()) != 1) {
        ERR_clear_error();
        throw Error(QStringLiteral("Klucz prywatny w pliku nie należy do certyfikatu KSeF:\r%1").arg(plik));
    }
    return w;
}

// The ten-digit numbers the certificate's subject names (in the serial number, the
// organisation identifier such as VATPL-…, the name).
QStringList nipy(X509 *cert)
{
    QStringList wynik;
    X509_NAME *nazwa = X509_get_subject_name(cert);
    // The lookarounds demand a run of exactly ten digits. "VATPL-1234567890" yields 1234567890,
    // while an eleven-digit run yields nothing.
    static const QRegularExpression dziesiec(QStringLiteral("(?<!\\d)\\d{10}(?!\\d)"));
    for (int i = 0; i < X509_NAME_entry_count(nazwa); ++i) {
        ASN1_STRING *s = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nazwa, i));
        unsigned char *utf8 = nullptr;
        // Returns a negative length on failure, and that entry is skipped. Otherwise OpenSSL
        // allocates the buffer, which is freed once copied into a QString.
        const int n = ASN1_STRING_to_UTF8(&utf8, s);
        if (n < 0)
            continue;
        const QString tekst = QString::fromUtf8(reinterpret_cast<const char *>(utf8), n);
        OPENSSL_free(utf8);
        for (auto it = dziesiec.globalMatch(tekst); it.hasNext();)
            wynik << it.next().captured();
    }
    return wynik;
}

// Renders the serial as upper-case hex through a BIGNUM. For example, serial 0x1A2B3 gives
// "1A2B3", which becomes "01A2B3".
QString numerSeryjny(X509 *cert)
{
    std::unique_ptr<BIGNUM, Zwolnij<BIGNUM, BN_free>> bn(ASN1_INTEGER_to_BN(X509_get_serialNumber(cert), nullptr));
    char *hex = BN_bn2hex(bn.get());
    QString s = QString::fromLatin1(hex);
    OPENSSL_free(hex);
    // Whole bytes, as the certificate holds them.
    if (s.size() % 2)
        s.prepend(QLatin1Char('0'));
    return s;
}

// Signs the bytes with SHA-256: RSA-PSS for RSA keys, ECDSA on P-256 only for EC keys. The EC
// result is converted from DER to the fixed 64-byte r || s form.
QByteArray podpisz(EVP_PKEY *klucz, const QByteArray &tresc)
{
    const int typ = EVP_PKEY_get_base_id(klucz);
    if (typ != EVP_PKEY_RSA && typ != EVP_PKEY_EC)
        throw Error(QStringLiteral("Klucz certyfikatu KSeF nie jest kluczem RSA ani EC."));
    if (typ == EVP_PKEY_EC) {
        char krzywa[64] = {};
        size_t dl = 0;
        if (!EVP_PKEY_get_utf8_string_param(klucz, "group", krzywa, sizeof krzywa, &dl)
            || QLatin1String(krzywa) != QLatin1String("prime256v1"))
            throw Error(QStringLiteral("Klucz EC certyfikatu KSeF nie leży na krzywej P-256."));
    }
    Kontekst ctx(EVP_MD_CTX_new());
    EVP_PKEY_CTX *pctx = nullptr;
    // pctx belongs to ctx and is freed with it. It is used only to set the RSA padding options.
    bool ok = EVP_DigestSignInit(ctx.get(), &pctx, EVP_sha256(), nullptr, klucz) == 1;
    if (ok && typ == EVP_PKEY_RSA)
        ok = EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PSS_PADDING) == 1
            && EVP_PKEY_CTX_set_rsa_pss_saltlen(pctx, 32) == 1 && EVP_PKEY_CTX_set_rsa_mgf1_md(pctx, EVP_sha256()) == 1;
    // The first call, with a null buffer, gives only an upper bound on the length. The second
    // writes the signature and sets the real length, which the resize after it applies, since a
    // DER ECDSA signature varies in size.
    size_t dlugosc = 0;
    ok = ok && EVP_DigestSign(ctx.get(), nullptr, &dlugosc, reinterpret_cast<const unsigned char *>(tresc.constData()),
                              size_t(tresc.size())) == 1;
    QByteArray podpis(qsizetype(dlugosc), '\0');
    ok = ok && EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(podpis.data()), &dlugosc,
                              reinterpret_cast<const unsigned char *>(tresc.constData()), size_t(tresc.size())) == 1;
    if (!ok) {
        ERR_clear_error();
        throw Error(QStringLiteral("Nie udało się podpisać linku certyfikatem KSeF."));
    }
    podpis.resize(qsizetype(dlugosc));
    if (typ == EVP_PKEY_RSA)
        return podpis;
    // DER SEQUENCE (r, s) to r || s, 32 bytes each.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(podpis.constData());
    // d2i advances p. A parse failure gives the same signing error as above.
    Podpis sig(d2i_ECDSA_SIG(nullptr, &p, long(podpis.size())));
    if (!sig)
        throw Error(QStringLiteral("Nie udało się podpisać linku certyfikatem KSeF."));
    QByteArray p1363(64, '\0');
    // Left-pads with zeros, so an r or s shorter than 32 bytes still fills its half exactly.
    BN_bn2binpad(ECDSA_SIG_get0_r(sig.get()), reinterpret_cast<unsigned char *>(p1363.data()), 32);
    BN_bn2binpad(ECDSA_SIG_get0_s(sig.get()), reinterpret_cast<unsigned char *>(p1363.data()) + 32, 32);
    return p1363;
}

} // namespace

// Strips the seller NIP to digits ("PL 123-456-78-90" becomes "1234567890"). It loads the
// certificate, which throws first on a bad file or password, and refuses a certificate whose
// subject does not name that NIP. It then signs the UTF-8 link text and appends the signature as
// its last segment.
QString linkKoduII(const QString &plikCertyfikatu, const QString &haslo, const QString &nipSprzedawcy,
                   const QByteArray &plikFaktury, const QString &host)
{
    QString nip = nipSprzedawcy;
    nip.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    const Wczytany w = wczytaj(plikCertyfikatu, haslo);
    const QStringList wCertyfikacie = nipy(w.cert.get());
    if (!wCertyfikacie.contains(nip))
        throw Error(wCertyfikacie.isEmpty()
                        ? QStringLiteral("Certyfikat KSeF nie podaje NIP, więc nie można sprawdzić, że jest "
                                         "certyfikatem sprzedawcy (NIP %1).").arg(nip)
                        : QStringLiteral("Certyfikat KSeF jest wystawiony dla NIP %1, a nie dla NIP sprzedawcy %2.")
                              .arg(wCertyfikacie.first(), nip));
    // %2 occurs twice, so the one NIP fills both the context and the seller positions. A blank or
    // all-whitespace host falls back to the default host.
    const QString tresc = QStringLiteral("%1/certificate/Nip/%2/%2/%3/%4")
                              .arg(host.trimmed().isEmpty() ? QStringLiteral("qr.ksef.mf.gov.pl") : host.trimmed(), nip,
                                   numerSeryjny(w.cert.get()), KsefWyslane::sha256Base64Url(plikFaktury));
    return QStringLiteral("https://") + tresc + QLatin1Char('/') + base64Url(podpisz(w.klucz.get(), tresc.toUtf8()));
}

} // namespace KsefCertyfikat
