// CSV files of the data export (see EksportCsv.h).
#include "EksportCsv.h"

#include "Cp1250.h"
#include "Errors.h"
#include "Formats.h"
#include "Query.h"

#include <QIODevice>

namespace EksportCsv {

// Every column is taken, and the export picks its columns by field name.
const QString kZapytanieKontrahentow = QStringLiteral("SELECT * FROM Kontraheci");
const QString kZapytanieTowarow =
    QStringLiteral("SELECT Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto, Brutto, VAT, PKWiU, Stan"
                   " FROM Towary LEFT JOIN Magazyn ON Towary.ID_Towaru=Magazyn.ID_Towaru"
                   " ORDER BY Nazwa ASC");

const QList<Kolumna> &kolumnyKontrahentow()
{
    // Built once on first call; every call returns the same list, whose order is the order of the
    // columns in the file.
    static const QList<Kolumna> kolumny = {
        {QStringLiteral("Nazwa kontrahenta"), QStringLiteral("Nazwa"), Rodzaj::NazwaKontrahenta},
        {QStringLiteral("NIP"), QStringLiteral("NIP"), Rodzaj::Tekst},
        {QStringLiteral("Rodzaj kontrahenta"), QStringLiteral("Typ"), Rodzaj::Tekst},
        {QStringLiteral("Kod pocztowy"), QStringLiteral("Kod"), Rodzaj::Tekst},
        {QStringLiteral("Miejscowość"), QStringLiteral("Miasto"), Rodzaj::Tekst},
        {QStringLiteral("Ulica"), QStringLiteral("Ulica"), Rodzaj::Tekst},
    };
    return kolumny;
}

const QList<Kolumna> &kolumnyTowarow()
{
    static const QList<Kolumna> kolumny = {
        {QStringLiteral("Nazwa towaru"), QStringLiteral("Nazwa"), Rodzaj::Tekst},
        {QStringLiteral("Rodzaj towaru"), QStringLiteral("Rodzaj"), Rodzaj::Tekst},
        {QStringLiteral("Jednostka miary"), QStringLiteral("Jednostka"), Rodzaj::Tekst},
        {QStringLiteral("PKWiU"), QStringLiteral("PKWiU"), Rodzaj::Tekst},
        {QStringLiteral("Stawka VAT"), QStringLiteral("Stawka_VAT"), Rodzaj::Tekst},
        {QStringLiteral("Cena netto"), QStringLiteral("Netto"), Rodzaj::Kwota},
        {QStringLiteral("Cena brutto"), QStringLiteral("Brutto"), Rodzaj::Kwota},
        {QStringLiteral("Wartość VAT"), QStringLiteral("VAT"), Rodzaj::Kwota},
        {QStringLiteral("Stan magazynowy"), QStringLiteral("Stan"), Rodzaj::Stan},
    };
    return kolumny;
}

namespace {

// The value of a column as the file holds it, from the value the query gives.
QString wartoscPola(Rodzaj rodzaj, const QVariant &v)
{
    // An amount that is a number is written as its general text read back would be,
    // without the way through that text.
    if (rodzaj == Rodzaj::Kwota && !v.isNull()
        && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int))
        return Formats::amount(Formats::generalValue(v.toDouble()));
    // Amounts that are not numbers, and all other kinds, go through their trimmed text.
    QString tekst = Field::text(v).trimmed();
    switch (rodzaj) {
    case Rodzaj::Tekst:
        break;
    case Rodzaj::NazwaKontrahenta:
        // A CR inside a name becomes a blank so the record stays on one line. Quotes are dropped,
        // so names never need doubling in dopisz.
        tekst.replace(QLatin1Char('\r'), QLatin1Char(' '));
        tekst.remove(QLatin1Char('"'));
        break;
    case Rodzaj::Kwota:
        // An empty amount is read as "0", so a NULL amount is written as zero in the amount
        // format.
        tekst = Formats::amount(Formats::toNumber(tekst.isEmpty() ? QStringLiteral("0") : tekst));
        break;
    case Rodzaj::Stan:
        // An empty stock figure becomes "0"; any other value is written unformatted.
        if (tekst.isEmpty())
            tekst = QStringLiteral("0");
        break;
    }
    return tekst;
}

// Appends a field, between double quotes with its own doubled, to a line.
void dopisz(QString &tekst, const QString &pole)
{
    tekst += QLatin1Char('"');
    // Each inner quote is doubled, e.g. a"b is written as "a""b". A field without quotes is
    // appended without a copy.
    if (pole.contains(QLatin1Char('"')))
        tekst += QString(pole).replace(QLatin1Char('"'), QStringLiteral("\"\""));
    else
        tekst += pole;
    tekst += QLatin1Char('"');
}

} // namespace

QString wartosc(const Kolumna &kolumna, const Query &zapytanie)
{
    // Looks the column up by name on every call; zapisz resolves the indexes once instead.
    return wartoscPola(kolumna.rodzaj, zapytanie.field(kolumna.pole).value());
}

QByteArray linia(const QStringList &pola)
{
    // For example, fields a and b give "a";"b" followed by CR LF. The whole line is encoded to
    // Windows-1250 at once.
    QString tekst;
    for (qsizetype i = 0; i < pola.size(); ++i) {
        if (i > 0)
            tekst += QLatin1Char(';');
        dopisz(tekst, pola.at(i));
    }
    tekst += QStringLiteral("\r\n");
    return Cp1250::encode(tekst);
}

QByteArray naglowek(const QList<Kolumna> &kolumny)
{
    QStringList pola;
    for (const Kolumna &k : kolumny)
        pola << k.naglowek;
    return linia(pola);
}

QByteArray rekord(const QList<Kolumna> &kolumny, const Query &zapytanie)
{
    QStringList pola;
    for (const Kolumna &k : kolumny)
        pola << wartosc(k, zapytanie);
    return linia(pola);
}

void zapisz(QIODevice &plik, const QString &nazwaPliku, const QList<Kolumna> &kolumny,
            Query &zapytanie, const std::function<void()> &postep)
{
    const auto write = [&](const QByteArray &bytes) {
        if (plik.write(bytes) != bytes.size())
            throw Error(QStringLiteral("Błąd zapisu do pliku:\r%1").arg(nazwaPliku));
    };
    // The header comes first, so a query without records still gives a file holding the header
    // line.
    write(naglowek(kolumny));
    // Each column found once, not by its name in every record; the lines gathered into
    // blocks of about a megabyte, each written at once.
    QVector<int> indeksy;
    for (const Kolumna &k : kolumny) {
        // All columns are resolved before the first record, so a missing column fails with only
        // the header written.
        const int i = zapytanie.columnIndex(k.pole);
        if (i < 0)
            zapytanie.field(k.pole); // raises the error that names the column
        indeksy << i;
    }
    // kBlok is 1,048,576 bytes. The extra 4096 reserved leaves room for a line that crosses the
    // threshold without a reallocation.
    constexpr qsizetype kBlok = 1 << 20;
    QByteArray blok;
    blok.reserve(kBlok + 4096);
    // Reused for every record and cleared each time, so its buffer is allocated once.
    QString tekst;
    for (zapytanie.first(); !zapytanie.eof(); zapytanie.next()) {
        // The current record's index, used with the column indexes to read values without name
        // lookups.
        const int r = zapytanie.recNo();
        tekst.clear();
        for (qsizetype c = 0; c < kolumny.size(); ++c) {
            if (c > 0)
                tekst += QLatin1Char(';');
            dopisz(tekst, wartoscPola(kolumny.at(c).rodzaj, zapytanie.value(r, indeksy.at(c))));
        }
        tekst += QStringLiteral("\r\n");
        blok += Cp1250::encode(tekst);
        // A block is flushed once it reaches kBlok, so it may exceed it by its last line.
        if (blok.size() >= kBlok) {
            write(blok);
            blok.clear();
        }
        // Called after each record, even while its bytes are still buffered and not yet written.
        if (postep)
            postep();
    }
    // Writes the last partial block; with no records nothing follows the header.
    if (!blok.isEmpty())
        write(blok);
}

} // namespace EksportCsv
