// KOD II: the certificate link of an invoice issued offline, signed with a certificate
// made here by openssl (RSA and EC P-256, PEM with an encrypted key and PKCS#12), is
// verified by openssl itself: RSASSA-PSS with SHA-256, MGF1 SHA-256 and a 32-byte salt; ECDSA
// with SHA-256 whose r || s form is turned back into DER here. A wrong password, a
// certificate of another NIP and a file that is no certificate are refused with their text.
#include "Errors.h"
#include "KsefCertyfikat.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Openssl
{
    int kod = -1;
    QString wyjscie;
};

Openssl openssl(const QStringList &argumenty, const QString &folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral("openssl"), argumenty);
    // Waits at most 60 seconds, then reads the exit code and output that exist. Standard output
    // and error are joined so a failed assertion shows openssl's own complaint.
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

QByteArray czytaj(const QString &sciezka)
{
    QFile f(sciezka);
    // A file that cannot be opened reads as an empty array. A missing .key or .crt then yields a
    // short PEM rather than stopping here.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void zapisz(const QString &sciezka, const QByteArray &b)
{
    QFile f(sciezka);
    // A failed ASSERT in a void helper returns only from this helper, and the calling test goes
    // on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// One unsigned big-endian integer as DER.
QByteArray derInteger(QByteArray v)
{
    // DER integers are minimal, so leading zero bytes are dropped while the following byte's top
    // bit is clear, keeping at least one byte. For example, 32 bytes starting 00 7F shrink to 31.
    while (v.size() > 1 && v.at(0) == 0 && !(quint8(v.at(1)) & 0x80))
        v.remove(0, 1);
    // A top bit that is set would read as negative, so a zero byte goes in front. For example, 32
    // bytes starting 80 become 33.
    if (quint8(v.at(0)) & 0x80)
        v.prepend('\0');
    // Tag 0x02 with a one-byte short-form length. This holds for lengths below 128, and these
    // integers are at most 33 bytes.
    return QByteArray(1, 0x02) + QByteArray(1, char(v.size())) + v;
}

// The invoice bytes whose SHA-256 goes into the link; both tests sign this same text.
const QByteArray kFaktura = "<Faktura>przykład</Faktura>";

class KsefCertyfikatTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_tmp.isValid()); }

    // A certificate with its key (encrypted with the password) for the NIP, as PEM and PKCS#12.
    void certyfikat(const QString &nazwa, const QStringList &klucz, const QString &nip)
    {
        const QString d = m_tmp.path();
        // Makes a self-signed certificate whose subject carries serialNumber VATPL-<NIP>, with the
        // key form given by klucz and encrypted with "tajne". The file names are relative to the
        // working folder d.
        Openssl o = openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + klucz
                                + QStringList{QStringLiteral("-keyout"), nazwa + QStringLiteral(".key"),
                                              QStringLiteral("-out"), nazwa + QStringLiteral(".crt"),
                                              QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"),
                                              QStringLiteral("/CN=Firma testowa/serialNumber=VATPL-%1").arg(nip),
                                              QStringLiteral("-passout"), QStringLiteral("pass:tajne")},
                            d);
        ASSERT_EQ(o.kod, 0) << o.wyjscie.toStdString();
        // The .pem holds the encrypted key followed by the certificate in one file.
        zapisz(QDir(d).filePath(nazwa + QStringLiteral(".pem")),
               czytaj(QDir(d).filePath(nazwa + QStringLiteral(".key"))) + czytaj(QDir(d).filePath(nazwa + QStringLiteral(".crt"))));
        // The PKCS#12 file uses the same password for reading the key and for the export.
        o = openssl({QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-inkey"), nazwa + QStringLiteral(".key"),
                     QStringLiteral("-in"), nazwa + QStringLiteral(".crt"), QStringLiteral("-passin"), QStringLiteral("pass:tajne"),
                     QStringLiteral("-passout"), QStringLiteral("pass:tajne"), QStringLiteral("-out"), nazwa + QStringLiteral(".p12")},
                    d);
        ASSERT_EQ(o.kod, 0) << o.wyjscie.toStdString();
        // The public key alone goes to .pub, which the verification step reads.
        o = openssl({QStringLiteral("x509"), QStringLiteral("-in"), nazwa + QStringLiteral(".crt"), QStringLiteral("-pubkey"),
                     QStringLiteral("-noout"), QStringLiteral("-out"), nazwa + QStringLiteral(".pub")},
                    d);
        ASSERT_EQ(o.kod, 0) << o.wyjscie.toStdString();
    }
    QString serial(const QString &nazwa)
    {
        const Openssl o = openssl({QStringLiteral("x509"), QStringLiteral("-in"), nazwa + QStringLiteral(".crt"),
                                   QStringLiteral("-serial"), QStringLiteral("-noout")},
                                  m_tmp.path());
        // openssl prints "serial=<hex>", and the part after '=' is the serial the link should
        // carry.
        return o.wyjscie.trimmed().section(QLatin1Char('='), 1);
    }
    QString plik(const QString &nazwa) const { return m_tmp.filePath(nazwa); }

    QTemporaryDir m_tmp;
};

TEST_F(KsefCertyfikatTest, TheLinkIsSignedAsTheSystemVerifiesIt)
{
    // The link carries the invoice hash as unpadded base64url.
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(kFaktura, QCryptographicHash::Sha256)
                                                 .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    const struct
    {
        const char *nazwa;
        QStringList klucz;
        bool ec;
    } przypadki[] = {
        {"rsa", {QStringLiteral("-newkey"), QStringLiteral("rsa:2048")}, false},
        {"ec", {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                QStringLiteral("ec_paramgen_curve:prime256v1")}, true},
    };
    for (const auto &p : przypadki) {
        const QString n = QLatin1String(p.nazwa);
        certyfikat(n, p.klucz, QStringLiteral("5260250274"));
        // The seller's NIP is passed with dashes below but expected here as ten digits, twice,
        // before the serial and the hash.
        const QString tresc = QStringLiteral("qr.ksef.mf.gov.pl/certificate/Nip/5260250274/5260250274/%1/%2")
                                  .arg(serial(n), hash);
        for (const char *rozszerzenie : {".pem", ".p12"}) {
            const QString link = KsefCertyfikat::linkKoduII(plik(n + QLatin1String(rozszerzenie)), QStringLiteral("tajne"),
                                                            QStringLiteral("526-025-02-74"), kFaktura);
            // The link is the scheme, then this content, then one more path segment holding the
            // signature.
            ASSERT_TRUE(link.startsWith(QStringLiteral("https://") + tresc + QLatin1Char('/')))
                << p.nazwa << rozszerzenie << ": " << link.toStdString();
            QByteArray podpis = QByteArray::fromBase64(link.section(QLatin1Char('/'), -1).toLatin1(),
                                                       QByteArray::Base64UrlEncoding);
            if (p.ec) {
                ASSERT_EQ(podpis.size(), 64) << "r || s, 32 bytes each";
                // ECDSA comes back as raw r || s with 32 bytes each, while openssl dgst wants a
                // DER SEQUENCE of two INTEGERs. The total is at most 70 bytes, so a one-byte
                // length fits.
                const QByteArray rs = derInteger(podpis.left(32)) + derInteger(podpis.mid(32));
                podpis = QByteArray(1, 0x30) + QByteArray(1, char(rs.size())) + rs;
            } else {
                // A 2048-bit RSA key gives a 256-byte signature.
                EXPECT_EQ(podpis.size(), 256);
            }
            zapisz(plik(QStringLiteral("tresc.txt")), tresc.toUtf8());
            zapisz(plik(QStringLiteral("podpis.bin")), podpis);
            QStringList weryfikacja{QStringLiteral("dgst"), QStringLiteral("-sha256")};
            if (!p.ec)
                weryfikacja << QStringLiteral("-sigopt") << QStringLiteral("rsa_padding_mode:pss") << QStringLiteral("-sigopt")
                            << QStringLiteral("rsa_pss_saltlen:32") << QStringLiteral("-sigopt")
                            << QStringLiteral("rsa_mgf1_md:sha256");
            weryfikacja << QStringLiteral("-verify") << n + QStringLiteral(".pub") << QStringLiteral("-signature")
                        << QStringLiteral("podpis.bin") << QStringLiteral("tresc.txt");
            const Openssl o = openssl(weryfikacja, m_tmp.path());
            // Both the exit code and the "Verified OK" line are required.
            EXPECT_EQ(o.kod, 0) << p.nazwa << rozszerzenie << ": " << o.wyjscie.toStdString();
            EXPECT_TRUE(o.wyjscie.contains(QStringLiteral("Verified OK"))) << o.wyjscie.toStdString();
        }
    }
}

TEST_F(KsefCertyfikatTest, AWrongPasswordAnotherNipOrNoCertificateIsRefused)
{
    certyfikat(QStringLiteral("rsa"), {QStringLiteral("-newkey"), QStringLiteral("rsa:2048")}, QStringLiteral("5260250274"));
    // Plain text under a .p12 name, so the file opens but parses as neither PEM nor PKCS#12.
    // brak.p12 below is never written, which makes opening it fail.
    zapisz(plik(QStringLiteral("zly.p12")), "to nie certyfikat");
    const struct
    {
        QString plik, haslo, nip, komunikat;
    } przypadki[] = {
        {plik(QStringLiteral("rsa.pem")), QStringLiteral("zle"), QStringLiteral("5260250274"), QStringLiteral("złe hasło")},
        {plik(QStringLiteral("rsa.p12")), QStringLiteral("zle"), QStringLiteral("5260250274"),
         QStringLiteral("Złe hasło certyfikatu KSeF")},
        {plik(QStringLiteral("rsa.p12")), QStringLiteral("tajne"), QStringLiteral("1111111111"),
         QStringLiteral("Certyfikat KSeF jest wystawiony dla NIP 5260250274, a nie dla NIP sprzedawcy 1111111111.")},
        {plik(QStringLiteral("zly.p12")), QStringLiteral("tajne"), QStringLiteral("5260250274"),
         QStringLiteral("Plik nie jest certyfikatem KSeF (PEM ani PKCS#12)")},
        {plik(QStringLiteral("brak.p12")), QStringLiteral("tajne"), QStringLiteral("5260250274"),
         QStringLiteral("Nie można otworzyć pliku certyfikatu KSeF")},
    };
    for (const auto &p : przypadki) {
        try {
            KsefCertyfikat::linkKoduII(p.plik, p.haslo, p.nip, kFaktura);
            // Reaching this line means the call returned a link instead of throwing Error.
            ADD_FAILURE() << p.plik.toStdString() << " accepted";
        } catch (const Error &e) {
            // contains, not equality, so the message may carry more text around the expected part.
            EXPECT_TRUE(e.message().contains(p.komunikat)) << e.message().toStdString();
        }
    }
}

} // namespace
