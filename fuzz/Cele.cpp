// The fuzzing targets (see Cele.h).
#include "Cele.h"

#include "Errors.h"
#include "Formats.h"
#include "KsefFa3.h"
#include "Dialogs.h"
#include "ReportEngine.h"
#include "ReportTemplate.h"
#include "KodyPocztowe.h"
#include "Konfiguracja.h"

#include <QFile>
#include <QTemporaryDir>

namespace Cele {

namespace {

// Boxes answered by nobody: a target never waits for a user.
class CicheOkna final : public Dialogs
{
public:
    // Every message and error box returns at once; a yes/no question is always answered no.
    void information(const QString &, const QString & = QString()) override {}
    bool question(const QString &, const QString &) override { return false; }
    void error(const QString &) override {}
    // Both file dialogs return an empty string instead of asking for a path.
    QString saveFile(const QString &, const QString &, const QString &, const QString &,
                     const QString & = QString()) override
    {
        return {};
    }
    QString openFile(const QString &, const QString &, const QString & = QString()) override { return {}; }
};

// One folder for the whole run; each input is written to the same file.
QString plik(const char *nazwa, QByteArrayView dane)
{
    // The folder is created on the first call and lives until the program ends, so all inputs
    // share it.
    static QTemporaryDir folder;
    const QString sciezka = folder.filePath(QString::fromLatin1(nazwa));
    QFile f(sciezka);
    // Truncate drops the previous input's bytes, so a short input never keeps the tail of a longer
    // earlier one.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(dane.data(), dane.size());
    return sciezka;
}

} // namespace

void kodyPocztowe(QByteArrayView dane)
{
    KodyPocztowe kody;
    kody.wczytaj(plik("BazaKody.csv", dane));
    // A fixed code is looked up in whatever dictionary the input produced.
    kody.miasto(QStringLiteral("00-950"));
    // fromLatin1 maps each byte to one character, so any byte sequence becomes a text.
    const QString tekst = QString::fromLatin1(dane);
    QString kod, miasto;
    // The split code is then looked up as well.
    KodyPocztowe::rozbij(tekst, kod, miasto);
    kody.miasto(kod);
}

void konfiguracja(QByteArrayView dane)
{
    CicheOkna okna;
    Konfiguracja k(okna);
    // The settings are read from the file that holds the input; the later set and flush write back
    // to that same file.
    k.setPath(plik("konfiguracja.dat", dane));
    k.value(QStringLiteral("[lista_faktur_width]"));
    k.number(QStringLiteral("[lista_faktur_height]"), 0);
    k.set(QStringLiteral("[lista_faktur_width]"), QStringLiteral("800"));
    k.flush();
}

void formaty(QByteArrayView dane)
{
    // fromUtf8 turns invalid byte sequences into replacement characters rather than failing.
    const QString tekst = QString::fromUtf8(dane);
    // Each conversion has its own try, so one refusal does not skip the conversions after it.
    try {
        const double liczba = Formats::toNumber(tekst);
        Formats::amount(liczba);
        Formats::groupedAmount(liczba);
        Formats::general(liczba);
        Formats::stock(liczba);
    } catch (const ConversionError &) {
    }
    try {
        Formats::toInteger(tekst);
    } catch (const ConversionError &) {
    }
    // What a user types into an amount or a quantity field.
    try {
        Formats::amount(Formats::fieldNumber(tekst, QStringLiteral("Netto"), true));
    } catch (const ConversionError &) {
    }
    try {
        // The bounds lie on both sides of zero.
        Formats::fieldInteger(tekst, QStringLiteral("Ilość"), -5, 32767);
    } catch (const ConversionError &) {
    }
    try {
        Formats::date(Formats::toDate(tekst));
        Formats::dateTime(Formats::toDateTime(tekst));
    } catch (const ConversionError &) {
    }
    Formats::isNumber(tekst);
}

void szablon(QByteArrayView dane)
{
    const QString tekst = QString::fromUtf8(dane);
    try {
        ReportTemplate::parse(tekst);
    } catch (const Error &) {
    }
    // Layout runs even when parsing threw, with empty arguments and a null pointer for the last
    // one.
    ReportEngine::prepare(tekst, {}, {}, nullptr);
}

void fa3(QByteArrayView dane)
{
    try {
        // toByteArray copies the viewed bytes into an owned array.
        KsefFa3::czytaj(dane.toByteArray());
    } catch (const Error &) {
    }
}

} // namespace Cele
