// Foreign currency and NBP rates (see Waluty.h).
#include "Waluty.h"

#include "Cp1250.h"
#include "Database.h"
#include "Errors.h"
#include "Formats.h"
#include "Query.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace Waluty {

Dziesietna kursZTekstu(const QString &tekst)
{
    const QString t = tekst.trimmed();
    // Accepts one to nine integer digits and, optionally, a point or comma followed by one to six
    // decimals. There is no sign or grouping, so "-1" and "4 251,2" fail here, while "0" passes
    // the pattern and is rejected by the check below.
    static const QRegularExpression wzor(QStringLiteral("^\\d{1,9}([.,]\\d{1,6})?$"));
    if (!wzor.match(t).hasMatch())
        throw Error(QStringLiteral("Kurs waluty „%1” nie jest liczbą dodatnią o najwyżej sześciu miejscach po "
                                   "przecinku (np. 4,2512).")
                        .arg(t));
    const Dziesietna d = Dziesietna::zTekstu(t);
    // Rejects a value that is all zeros after parsing, such as "0,000000". Zero is what Kurs
    // treats as "not given", so it can never be typed in as a rate.
    if (!(d > Dziesietna()))
        throw Error(QStringLiteral("Kurs waluty musi być większy od zera."));
    return d;
}

// Only a comma is replaced, so the output uses a decimal point whichever separator
// Dziesietna::tekst produces.
QString kursXml(const Dziesietna &kurs) { return kurs.tekst().replace(QLatin1Char(','), QLatin1Char('.')); }

QString kursTekst(const Dziesietna &kurs) { return kurs.tekst(4); }

QString bledy(const Kurs &k, const QDate &obowiazek, bool wymagany)
{
    // An invoice in PLN (or with an empty code) has nothing to check and yields an empty list.
    if (!k.obca())
        return QString();
    const QString nl = QStringLiteral("\r");
    static const QRegularExpression kod(QStringLiteral("^[A-Z]{3}$"));
    QString lista;
    if (!kod.match(k.waluta).hasMatch())
        lista += QStringLiteral(" - Kod waluty „%1” nie jest kodem ISO 4217 (trzy wielkie litery, np. EUR)!").arg(k.waluta) + nl;
    // The missing rate, table and date checks apply only when wymagany is set. A purchase may
    // therefore be saved with them still empty.
    if (!k.jestKurs() && wymagany)
        lista += QStringLiteral(" - Brak kursu waluty (średni kurs NBP z tabeli A)!") + nl;
    if (k.tabela.trimmed().isEmpty() && wymagany)
        lista += QStringLiteral(" - Brak numeru tabeli kursów NBP!") + nl;
    // The ordering check in the else branch also runs when wymagany is false, but only when both
    // dates are valid. A table dated on or after the tax point fails. For example, table
    // 2026-03-10 with obowiazek 2026-03-10 fails, while 2026-03-09 passes.
    if (!k.data.isValid() && wymagany)
        lista += QStringLiteral(" - Brak daty tabeli kursów NBP!") + nl;
    else if (k.data.isValid() && obowiazek.isValid() && k.data >= obowiazek)
        lista += QStringLiteral(" - Data tabeli kursów NBP (%1) nie poprzedza dnia %2: kurs bierze się z ostatniego "
                                "dnia roboczego przed powstaniem obowiązku podatkowego!")
                     .arg(Formats::date(k.data), Formats::date(obowiazek))
                 + nl;
    return lista;
}

QDate dzienObowiazku(const QDate &sprzedaz, const QDate &wystawienie)
{
    // The earlier valid date wins. Sale 2026-03-10 with issue 2026-03-05 gives the issue date. An
    // invalid issue date gives the sale date. An invalid sale date with a valid issue date gives
    // the issue date. If both are invalid, the result is the invalid sale date.
    if (wystawienie.isValid() && (!sprzedaz.isValid() || wystawienie < sprzedaz))
        return wystawienie;
    return sprzedaz;
}

Kwota naZlote(Kwota kwota, const Dziesietna &kurs) { return kwota.razy(kurs); }

Zlote przelicz(const RachunekFaktury::Sumy &sumy, const Dziesietna &kurs)
{
    Zlote z;
    // Each rate's net and VAT are converted and rounded separately, then summed. The totals are
    // therefore sums of rounded per-rate figures, not the converted invoice total, which can
    // differ by a grosz.
    for (const RachunekFaktury::SumaStawki &s : sumy.stawki) {
        const Kwota n = naZlote(s.netto, kurs), v = naZlote(s.vat, kurs);
        z.netto[s.stawka.kod] += n;
        z.vat[s.stawka.kod] += v;
        z.razemNetto += n;
        z.razemVat += v;
    }
    return z;
}

Kurs odczytaj(Database &db, qint64 id)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT Waluta, Kurs, Tabela_kursu, Data_kursu FROM Faktury WHERE ID_Faktury = ?"));
    q.bind(id);
    q.open();
    Kurs k;
    // With no such invoice, the default Kurs is returned: currency PLN and no rate, table or date.
    if (q.isEmpty())
        return k;
    const QString waluta = q.field(QStringLiteral("Waluta")).asString().trimmed();
    // An empty stored currency keeps the PLN default, so the invoice counts as being in złote.
    if (!waluta.isEmpty())
        k.waluta = waluta;
    const QString kurs = q.field(QStringLiteral("Kurs")).asString();
    // An empty stored rate leaves kurs at zero, so jestKurs() is false for it.
    if (!kurs.isEmpty())
        k.kurs = Dziesietna::zTekstu(kurs);
    k.tabela = q.field(QStringLiteral("Tabela_kursu")).asString();
    k.data = q.field(QStringLiteral("Data_kursu")).asDate();
    return k;
}

void zapisz(Database &db, qint64 id, const Kurs &k)
{
    Query q(&db);
    q.setSql(QStringLiteral("UPDATE Faktury SET Waluta = ?, Kurs = ?, Tabela_kursu = ?, Data_kursu = ? "
                            "WHERE ID_Faktury = ?"));
    const bool obca = k.obca();
    // For an invoice in PLN, all four columns are written as NULL, clearing any currency it had
    // before.
    q.bind(obca ? QVariant(k.waluta) : QVariant());
    // The rate as its exact text, so no binary rounding ever reaches a figure.
    q.bind(obca && k.jestKurs() ? QVariant(kursXml(k.kurs)) : QVariant());
    q.bind(obca && !k.tabela.trimmed().isEmpty() ? QVariant(k.tabela.trimmed()) : QVariant());
    q.bind(obca && k.data.isValid() ? QVariant(k.data) : QVariant());
    q.bind(id);
    q.exec();
}

void zapiszZlote(Database &db, qint64 id, const QHash<QString, Kwota> &vatDany)
{
    const Kurs k = odczytaj(db, id);
    Query q(&db);
    // The old złoty figures are cleared first. An invoice that is now in PLN, or has lost its
    // rate, keeps none from a previous save.
    q.setSql(QStringLiteral("UPDATE Faktury_Stawki SET Netto_PLN = NULL, VAT_PLN = NULL WHERE ID_Faktury = ?"));
    q.bind(id);
    q.exec();
    if (!k.obca() || !k.jestKurs())
        return;
    q.setSql(QStringLiteral("SELECT Stawka, Netto, VAT FROM Faktury_Stawki WHERE ID_Faktury = ? ORDER BY Stawka"));
    q.bind(id);
    q.open();
    struct Wiersz
    {
        QString stawka;
        Kwota netto, vat;
    };
    QList<Wiersz> wiersze;
    for (int r = 0; r < q.recordCount(); ++r) {
        const QString stawka = Field::text(q.value(r, 0));
        // The net is always recomputed from the currency net at the invoice's rate. Only the VAT
        // can be taken from vatDany.
        const Kwota netto = naZlote(Kwota::zDouble(q.value(r, 1).toDouble()), k.kurs);
        // A VAT figure given for a rate code overrides the computed one for that rate alone. Codes
        // in vatDany that match no stored rate are ignored.
        const Kwota vat = vatDany.contains(stawka) ? vatDany.value(stawka)
                                                   : naZlote(Kwota::zDouble(q.value(r, 2).toDouble()), k.kurs);
        wiersze << Wiersz{stawka, netto, vat};
    }
    q.close();
    // The rows are collected before any updates because the same Query object is then reused for
    // each UPDATE.
    for (const Wiersz &w : std::as_const(wiersze)) {
        q.setSql(QStringLiteral("UPDATE Faktury_Stawki SET Netto_PLN = ?, VAT_PLN = ? WHERE ID_Faktury = ? AND Stawka = ?"));
        q.bind(w.netto.naDouble()).bind(w.vat.naDouble()).bind(id).bind(w.stawka);
        q.exec();
    }
}

std::optional<Zlote> zlote(Database &db, qint64 id)
{
    const Kurs k = odczytaj(db, id);
    Query q(&db);
    q.setSql(QStringLiteral("SELECT Stawka, Netto, VAT, Netto_PLN, VAT_PLN FROM Faktury_Stawki WHERE ID_Faktury = ? "
                            "ORDER BY Stawka"));
    q.bind(id);
    q.open();
    Zlote z;
    for (int r = 0; r < q.recordCount(); ++r) {
        const QString stawka = Field::text(q.value(r, 0));
        // A foreign invoice reads the stored złoty columns (3 and 4), while an invoice in PLN
        // reads its own net and VAT (1 and 2).
        const int n = k.obca() ? 3 : 1, v = k.obca() ? 4 : 2;
        // A single rate without stored złoty figures makes the whole result absent. This is the
        // state zapiszZlote leaves for a foreign invoice with no rate.
        if (k.obca() && (q.value(r, n).isNull() || q.value(r, v).isNull()))
            return std::nullopt;
        const Kwota netto = Kwota::zDouble(q.value(r, n).toDouble());
        const Kwota vat = Kwota::zDouble(q.value(r, v).toDouble());
        z.netto[stawka] += netto;
        z.vat[stawka] += vat;
        z.razemNetto += netto;
        z.razemVat += vat;
    }
    return z;
}

// --- The NBP archive ----------------------------------------------------------------------

namespace {

QString bezCudzyslowow(QString t)
{
    t = t.trimmed();
    // Only one pair of enclosing double quotes is removed, and the text is trimmed again
    // afterwards.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        t = t.mid(1, t.size() - 2).trimmed();
    return t;
}

QString tekstPliku(const QByteArray &bajty)
{
    QByteArray b = bajty;
    // A UTF-8 byte-order mark is dropped before decoding.
    if (b.startsWith("\xEF\xBB\xBF"))
        b = b.mid(3);
    // The decoder is stateless and checked for errors. Any invalid UTF-8 sends the whole file to
    // the Windows-1250 decoder instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString t = utf8.decode(b);
    if (!utf8.hasError())
        return t;
    return Cp1250::decode(b);
}

QDate dataWiersza(const QString &t)
{
    // Accepts eight digits read as yyyyMMdd, or yyyy-MM-dd. Anything else, or an impossible date
    // such as 20260231, gives an invalid QDate that the caller reports.
    static const QRegularExpression krotka(QStringLiteral("^\\d{8}$"));
    if (krotka.match(t).hasMatch())
        return QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (iso.match(t).hasMatch())
        return QDate::fromString(t, Qt::ISODate);
    return QDate();
}

} // namespace

TabelaNbp czytajArchiwum(const QByteArray &bajty)
{
    const QString tekst = tekstPliku(bajty);
    // "\r\n" is tried first, so a CRLF ending is one break rather than two.
    const QStringList linie = tekst.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    const QString nieTo = QStringLiteral("Plik nie jest archiwum średnich kursów walut NBP (tabela A) w formacie CSV: ");
    int naglowek = -1;
    for (int i = 0; i < linie.size(); ++i) {
        const QStringList pola = linie.at(i).split(QLatin1Char(';'));
        // The header is the first line with more than one field whose first field, unquoted and
        // lower-cased, is "data". Lines above it are ignored.
        if (pola.size() > 1 && bezCudzyslowow(pola.first()).toLower() == QLatin1String("data")) {
            naglowek = i;
            break;
        }
    }
    if (naglowek < 0)
        throw Error(nieTo + QStringLiteral("nie ma w nim wiersza nagłówka zaczynającego się od „data” "
                                           "(data;1THB;1USD;…)."));
    struct Kolumna
    {
        int indeks;
        QString kod;
        int jednostek;
    };
    QList<Kolumna> kolumny;
    int nrTabeli = -1, pelnyNumer = -1;
    // Splits a column heading into a unit count and a three-letter code. For example, "100HUF"
    // gives 100 and HUF, and "1 usd" gives 1 and USD.
    static const QRegularExpression kodKolumny(QStringLiteral("^(\\d+)\\s*([A-Za-z]{3})$"));
    const QStringList pola = linie.at(naglowek).split(QLatin1Char(';'));
    TabelaNbp t;
    for (int c = 1; c < pola.size(); ++c) {
        const QString p = bezCudzyslowow(pola.at(c));
        const QString male = p.toLower();
        const QRegularExpressionMatch m = kodKolumny.match(p);
        if (m.hasMatch()) {
            const int jednostek = m.captured(1).toInt();
            // A heading such as "0USD" would make the division below meaningless, so it is
            // refused.
            if (jednostek <= 0)
                throw Error(nieTo + QStringLiteral("kolumna „%1” ma zerową liczbę jednostek.").arg(p));
            kolumny << Kolumna{c, m.captured(2).toUpper(), jednostek};
            t.waluty << m.captured(2).toUpper();
        } else if (male.startsWith(QStringLiteral("pełny numer")) || male.startsWith(QStringLiteral("pelny numer"))) {
            pelnyNumer = c;
        } else if (male.startsWith(QLatin1String("nr tabeli")) || male.startsWith(QLatin1String("numer tabeli"))) {
            nrTabeli = c;
        }
    }
    if (kolumny.isEmpty())
        throw Error(nieTo + QStringLiteral("nagłówek nie ma kolumn walut (jak „1USD”, „100HUF”)."));
    for (int i = naglowek + 1; i < linie.size(); ++i) {
        const QStringList w = linie.at(i).split(QLatin1Char(';'));
        const QString pierwsze = bezCudzyslowow(w.first());
        // Only lines starting with a digit are data rows.
        if (pierwsze.isEmpty() || !pierwsze.at(0).isDigit())
            continue; // the names' line, the closing lines of codes, names and units, blank lines
        const QDate data = dataWiersza(pierwsze);
        if (!data.isValid())
            throw Error(QStringLiteral("Wiersz %1 pliku NBP ma błędną datę „%2” (oczekiwano RRRRMMDD).")
                            .arg(i + 1)
                            .arg(pierwsze));
        DzienNbp d;
        d.data = data;
        for (const Kolumna &k : std::as_const(kolumny)) {
            // QList::value returns an empty string for a column past the end of a short row, so a
            // missing cell counts as no quote.
            const QString wartosc = bezCudzyslowow(w.value(k.indeks));
            if (wartosc.isEmpty())
                continue; // not quoted that day
            static const QRegularExpression liczba(QStringLiteral("^\\d{1,9}([.,]\\d{1,8})?$"));
            if (!liczba.match(wartosc).hasMatch())
                throw Error(QStringLiteral("Wiersz %1 pliku NBP (dzień %2) ma w kolumnie %3 błędny kurs „%4”.")
                                .arg(i + 1)
                                .arg(Formats::date(data), k.kod, wartosc));
            const Dziesietna kurs = Dziesietna::zTekstu(wartosc);
            // Divided down to one unit, exactly: 1,2345 for 100 HUF is 0,012345.
            const std::int64_t j = kurs.jednostki();
            // The rate's integer of smallest units must divide exactly by the column's unit count.
            // Otherwise an error is raised rather than a rounded rate.
            if (j % k.jednostek != 0)
                throw Error(QStringLiteral("Kurs %1 z dnia %2 (%3 za %4) nie daje się podzielić na jedną jednostkę "
                                           "bez zaokrąglenia.")
                                .arg(k.kod, Formats::date(data), wartosc)
                                .arg(k.jednostek));
            d.kursy.insert(k.kod, Dziesietna::zJednostek(j / k.jednostek));
        }
        // The full table number is preferred, and the short number column is used only when the
        // full one is absent or empty.
        QString numer = pelnyNumer >= 0 ? bezCudzyslowow(w.value(pelnyNumer)) : QString();
        if (numer.isEmpty() && nrTabeli >= 0)
            numer = bezCudzyslowow(w.value(nrTabeli));
        // A bare number ("1") gets the table's full form.
        static const QRegularExpression samNumer(QStringLiteral("^\\d{1,3}$"));
        if (samNumer.match(numer).hasMatch())
            numer = QStringLiteral("%1/A/NBP/%2").arg(numer.toInt(), 3, 10, QLatin1Char('0')).arg(data.year());
        d.numer = numer;
        t.dni << d;
    }
    if (t.dni.isEmpty())
        throw Error(nieTo + QStringLiteral("nie ma w nim żadnego dnia notowań."));
    // Rows are sorted by ascending date, which kursNaDzien relies on to stop at the first day not
    // before the requested one.
    std::stable_sort(t.dni.begin(), t.dni.end(), [](const DzienNbp &a, const DzienNbp &b) { return a.data < b.data; });
    // After sorting, rows with the same date are neighbours, so comparing each row with the
    // previous one finds every duplicate.
    for (int i = 1; i < t.dni.size(); ++i)
        if (t.dni.at(i).data == t.dni.at(i - 1).data)
            throw Error(QStringLiteral("Plik NBP ma dwa wiersze z dnia %1.").arg(Formats::date(t.dni.at(i).data)));
    return t;
}

TabelaNbp wczytajArchiwum(const QString &plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Nie można otworzyć pliku kursów NBP:\r%1").arg(plik));
    // A year's archive is some tens of kilobytes; a file of megabytes is no such archive.
    const qint64 najwiecej = 4 * 1024 * 1024;
    // One byte past the limit is read, so a file larger than 4 MiB is detected without reading all
    // of it.
    const QByteArray bajty = f.read(najwiecej + 1);
    if (bajty.size() > najwiecej)
        throw Error(QStringLiteral("Plik %1 jest za duży jak na archiwum kursów NBP.").arg(plik));
    return czytajArchiwum(bajty);
}

Kurs kursNaDzien(const TabelaNbp &tabela, const QString &waluta, const QDate &dzien)
{
    // The currency must be one of the file's column codes, compared exactly, so the code must
    // already be in capitals.
    if (!tabela.waluty.contains(waluta))
        throw Error(QStringLiteral("W pliku NBP nie ma kursów waluty %1.").arg(waluta));
    if (!dzien.isValid())
        throw Error(QStringLiteral("Nie podano dnia, przed którym szuka się kursu."));
    const DzienNbp *ostatni = nullptr;
    // Scanning in date order keeps the latest day before dzien that quotes the currency. Days
    // without a quote for it are passed over.
    for (const DzienNbp &d : tabela.dni) {
        if (d.data >= dzien)
            break;
        if (d.kursy.contains(waluta))
            ostatni = &d;
    }
    if (!ostatni)
        throw Error(QStringLiteral("W pliku NBP nie ma kursu %1 sprzed dnia %2 (pierwsze notowanie w pliku: %3). "
                                   "Na początek roku potrzebny jest plik z poprzedniego roku.")
                        .arg(waluta, Formats::date(dzien), Formats::date(tabela.dni.first().data)));
    // The error is raised only when the whole file ends before dzien and the rate found is more
    // than seven days older. For example, dzien 2026-03-20 with the file's last day 2026-03-10
    // fails, while a last day of 2026-03-19 passes.
    if (tabela.dni.last().data < dzien && ostatni->data.daysTo(dzien) > 7)
        throw Error(QStringLiteral("Plik NBP kończy się na dniu %1, a kurs potrzebny jest sprzed dnia %2: "
                                   "w pliku brakuje późniejszych tabel.")
                        .arg(Formats::date(tabela.dni.last().data), Formats::date(dzien)));
    Kurs k;
    k.waluta = waluta;
    k.kurs = ostatni->kursy.value(waluta);
    k.tabela = ostatni->numer;
    k.data = ostatni->data;
    return k;
}

} // namespace Waluty
