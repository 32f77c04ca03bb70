// The one computation of an invoice's figures (see RachunekFaktury.h).
#include "RachunekFaktury.h"

#include "Errors.h"
#include "Formats.h"

#include <QMap>
#include <QRegularExpression>

#include <algorithm>

namespace RachunekFaktury {

QString nazwa(Metoda m) { return m == Metoda::OdBrutto ? QStringLiteral("brutto") : QStringLiteral("netto"); }
Metoda metoda(const QString &n)
{
    // Only "brutto", with blanks around it and in any letter case, selects the gross method; any
    // other text, empty included, selects net.
    return n.trimmed().compare(QLatin1String("brutto"), Qt::CaseInsensitive) == 0 ? Metoda::OdBrutto : Metoda::OdNetto;
}

const QStringList &Stawka::kody()
{
    // The order here is the display order: kolejnosc() ranks a code by its index, so moving an
    // entry reorders every per-rate table.
    static const QStringList k = {QStringLiteral("23"),    QStringLiteral("22"),   QStringLiteral("8"),
                                  QStringLiteral("7"),     QStringLiteral("5"),    QStringLiteral("4"),
                                  QStringLiteral("3"),     QStringLiteral("0 KR"), QStringLiteral("0 WDT"),
                                  QStringLiteral("0 EX"),  QStringLiteral("zw"),   QStringLiteral("oo"),
                                  QStringLiteral("np I"),  QStringLiteral("np II")};
    return k;
}

QString Stawka::normalizuj(const QString &tekst)
{
    QString t = tekst.simplified();
    t.remove(QLatin1Char('%'));
    // Simplifying again closes the gap the removed "%" leaves: "0 % KR" becomes "0  KR", then "0
    // KR".
    t = t.simplified();
    if (t.isEmpty())
        return QString();
    // "0% KR" as the grid shows it, "0 kr", "0KR".
    static const QRegularExpression zero(QStringLiteral("^0\\s*(KR|WDT|EX)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    // This spacing- and case-free match gives the three zero codes, e.g. "0kr" becomes "0 KR".
    const QRegularExpressionMatch m = zero.match(t);
    if (m.hasMatch())
        return QStringLiteral("0 ") + m.captured(1).toUpper();
    const QString male = t.toLower();
    if (male == QLatin1String("zw") || male == QLatin1String("oo"))
        return male;
    static const QRegularExpression np(QStringLiteral("^np\\s*(i|ii)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch n = np.match(t);
    // For example, "NP ii" becomes "np II".
    if (n.hasMatch())
        return QStringLiteral("np ") + n.captured(1).toUpper();
    bool ok = false;
    // Any whole percent from 0 to 99 is accepted, not only the structure's, so an older "18" stays
    // "18". A decimal such as "23.5" fails toInt and gives an empty code.
    const int p = t.toInt(&ok);
    if (!ok || p < 0 || p > 99)
        return QString();
    return p == 0 ? QStringLiteral("0 KR") : QString::number(p);
}

Stawka Stawka::zProcentu(int p) { return Stawka{p == 0 ? QStringLiteral("0 KR") : QString::number(p)}; }

int Stawka::procent() const
{
    // This is checked before toInt, which would fail on "0 KR".
    if (kod.startsWith(QLatin1String("0 ")))
        return 0;
    bool ok = false;
    const int p = kod.toInt(&ok);
    // The codes zw, oo and np fail toInt and give -1.
    return ok ? p : -1;
}

bool Stawka::zFa3() const { return kody().contains(kod); }

QString Stawka::tekst() const
{
    if (kod.startsWith(QLatin1String("0 ")))
        return QStringLiteral("0% ") + kod.mid(2);
    const int p = procent();
    // "23" gives "23%"; a code without a percent, such as "zw", is shown as its code.
    return p >= 0 ? QString::number(p) + QLatin1Char('%') : kod;
}

int Stawka::kolejnosc() const
{
    const int i = int(kody().indexOf(kod));
    // For example, "23" ranks 0, "22" ranks 1000, "0 KR" ranks 7000.
    if (i >= 0)
        return i * 1000;
    // An older percent among the structure's by its size.
    const int p = procent();
    // An older percent goes just before the first structure code with a smaller percent. "18"
    // ranks 2000-1-18 = 1981, between 22 and 8, and "20" ranks 1979, ahead of it. A code whose
    // procent() is -1 and is not in the list finds no such code and ranks last.
    for (int k = 0; k < kody().size(); ++k)
        if (Stawka{kody().at(k)}.procent() < p)
            return k * 1000 - 1 - p;
    return 100000;
}

WartosciLinii linia(const Dziesietna &ilosc, const Dziesietna &cena, int procent)
{
    return linia(iloczyn(ilosc, cena), procent);
}

WartosciLinii linia(Kwota netto, int procent)
{
    const Kwota vat = netto.procent(procent);
    return {netto, vat, netto + vat};
}

WartosciLinii linia(const Dziesietna &ilosc, const Dziesietna &cena, const Stawka &stawka, Metoda m)
{
    // The product is taken as gross and split at procentPodatku(), so zw, oo and np lines carry no
    // tax.
    if (m == Metoda::OdBrutto)
        return liniaOdBrutto(iloczyn(ilosc, cena), stawka.procentPodatku());
    return linia(ilosc, cena, stawka.procentPodatku());
}

WartosciLinii liniaOdBrutto(Kwota brutto, int procent)
{
    // For example, a gross of 123.00 at 23 gives a tax of 123.00 × 23 / 123 = 23.00 and a net of
    // 100.00.
    const Kwota vat = brutto.czesc(procent, 100 + procent);
    return {brutto - vat, vat, brutto};
}

namespace {

Dziesietna liczbaPola(const QString &tekst, const QString &pole, int miejsc, std::int64_t najwyzej)
{
    Formats::fieldNumber(tekst, pole);
    const QString t = tekst.trimmed();
    // The later of "," and "." is the decimal separator, so in "1.234,56" the fraction is "56".
    const qsizetype przecinek = qMax(t.indexOf(QLatin1Char(',')), t.indexOf(QLatin1Char('.')));
    // A text with an exponent skips the decimal count and is left to Dziesietna::zTekstu.
    if (przecinek >= 0 && !t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        QString ulamek = t.mid(przecinek + 1);
        // Trailing zeros do not count: "2,5000000" passes the six-place limit of a quantity.
        while (ulamek.endsWith(QLatin1Char('0')))
            ulamek.chop(1);
        if (ulamek.size() > miejsc)
            throw ConversionError(QStringLiteral("Pole \"%1\" przyjmuje najwyżej %2 miejsc po przecinku.")
                                      .arg(pole)
                                      .arg(miejsc));
    }
    const Dziesietna d = Dziesietna::zTekstu(t);
    // The value is compared in scaled units. A quantity of 1000000000 exceeds 999999999 × kSkala
    // and is refused.
    if (d.jednostki() > najwyzej * Dziesietna::kSkala)
        throw ConversionError(QStringLiteral("Wartość w polu \"%1\" jest za duża: pole przyjmuje najwyżej %2.")
                                  .arg(pole, Dziesietna::zCalkowitej(najwyzej).tekst()));
    return d;
}

} // namespace

Dziesietna ilosc(const QString &tekst, const QString &pole) { return liczbaPola(tekst, pole, 6, kNajwiekszaIlosc); }

Dziesietna cena(const QString &tekst, const QString &pole)
{
    return liczbaPola(tekst, pole, Dziesietna::kMiejsc, 9999999999);
}

void Sumy::zsumuj()
{
    // The totals are reset first, so calling this again does not add the rows twice.
    netto = vat = brutto = Kwota();
    for (const SumaStawki &s : std::as_const(stawki)) {
        netto += s.netto;
        vat += s.vat;
        brutto += s.brutto;
    }
}

Sumy roznica(const Sumy &od, const Sumy &odjac)
{
    // Rows are keyed by code. A rate found only in odjac starts from zero Kwota values and ends
    // negative. For example, od 23: 100 less odjac 23: 80 and 8: 10 gives 23: 20 and 8: -10.
    QMap<QString, SumaStawki> wg;
    for (const SumaStawki &s : od.stawki)
        wg[s.stawka.kod] = s;
    for (const SumaStawki &s : odjac.stawki) {
        SumaStawki &r = wg[s.stawka.kod];
        // A row created by operator[] has an empty code, so the rate is set from odjac.
        r.stawka = s.stawka;
        r.netto -= s.netto;
        r.vat -= s.vat;
        r.brutto -= s.brutto;
    }
    Sumy out;
    for (const SumaStawki &s : std::as_const(wg))
        out.stawki << s;
    // The QMap yields rows in code-text order ("0 KR" before "23"), so they are sorted by
    // kolejnosc before the totals are taken.
    out.uporzadkuj();
    out.zsumuj();
    return out;
}

void Sumy::uporzadkuj()
{
    std::stable_sort(stawki.begin(), stawki.end(), [](const SumaStawki &a, const SumaStawki &b) {
        return a.stawka.kolejnosc() < b.stawka.kolejnosc();
    });
}

Sumy policz(const QList<Linia> &linie, Metoda metoda)
{
    Sumy s;
    for (const Linia &l : linie) {
        // Lines are grouped per rate in first-seen order. Both net and gross are added up, and the
        // method decides which one the tax is taken from.
        auto it = std::find_if(s.stawki.begin(), s.stawki.end(),
                               [&l](const SumaStawki &x) { return x.stawka == l.stawka; });
        if (it == s.stawki.end()) {
            s.stawki << SumaStawki{l.stawka, {}, {}, {}};
            it = s.stawki.end() - 1;
        }
        it->netto += l.netto;
        it->brutto += l.brutto;
    }
    for (SumaStawki &x : s.stawki) {
        const int p = x.stawka.procentPodatku();
        if (metoda == Metoda::OdBrutto) {
            // From gross: the tax in the sum of the gross values, the net the rest.
            x.vat = x.brutto.czesc(p, 100 + p);
            x.netto = x.brutto - x.vat;
        } else {
            // The tax is taken once on the per-rate sum, not as the sum of the line taxes. For
            // example, three 0.33 lines at 23% each show 0.08 (0.24 in all), but the rate's tax is
            // 0.99 × 23% = 0.2277, which gives 0.23.
            x.vat = x.netto.procent(p);
            x.brutto = x.netto + x.vat;
        }
    }
    s.uporzadkuj();
    s.zsumuj();
    return s;
}

Kwota polowaPodatku(const Sumy &sumy)
{
    Kwota polowa;
    for (const SumaStawki &s : sumy.stawki)
        polowa += s.vat.czesc(1, 2);
    return polowa;
}

} // namespace RachunekFaktury
