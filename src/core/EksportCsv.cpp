// CSV files of the data export (see EksportCsv.h).
#include "EksportCsv.h"

#include "Cp1250.h"
#include "Errors.h"
#include "Formats.h"
#include "Query.h"

#include <QIODevice>

namespace EksportCsv {

const QString kZapytanieKontrahentow = QStringLiteral("SELECT * FROM Kontraheci");
const QString kZapytanieTowarow =
    QStringLiteral("SELECT Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto, Brutto, VAT, PKWiU, Stan"
                   " FROM Towary LEFT JOIN Magazyn ON Towary.ID_Towaru=Magazyn.ID_Towaru"
                   " ORDER BY Nazwa ASC");

const QList<Kolumna> &kolumnyKontrahentow()
{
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

QString wartosc(const Kolumna &kolumna, const Query &zapytanie)
{
    QString tekst = zapytanie.field(kolumna.pole).asString().trimmed();
    switch (kolumna.rodzaj) {
    case Rodzaj::Tekst:
        break;
    case Rodzaj::NazwaKontrahenta:
        tekst.replace(QLatin1Char('\r'), QLatin1Char(' '));
        tekst.remove(QLatin1Char('"'));
        break;
    case Rodzaj::Kwota:
        tekst = Formats::amount(Formats::toNumber(tekst.isEmpty() ? QStringLiteral("0") : tekst));
        break;
    case Rodzaj::Stan:
        if (tekst.isEmpty())
            tekst = QStringLiteral("0");
        break;
    }
    return tekst;
}

QByteArray linia(const QStringList &pola)
{
    QString tekst;
    for (qsizetype i = 0; i < pola.size(); ++i) {
        if (i > 0)
            tekst += QLatin1Char(';');
        QString pole = pola.at(i);
        pole.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        tekst += QLatin1Char('"') + pole + QLatin1Char('"');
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
    write(naglowek(kolumny));
    for (zapytanie.first(); !zapytanie.eof(); zapytanie.next()) {
        write(rekord(kolumny, zapytanie));
        if (postep)
            postep();
    }
}

} // namespace EksportCsv
