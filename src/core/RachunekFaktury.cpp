// The one computation of an invoice's figures (see RachunekFaktury.h).
#include "RachunekFaktury.h"

#include <algorithm>

namespace RachunekFaktury {

WartosciLinii linia(const Dziesietna &ilosc, const Dziesietna &cena, int procent)
{
    return linia(iloczyn(ilosc, cena), procent);
}

WartosciLinii linia(Kwota netto, int procent)
{
    const Kwota vat = netto.procent(procent);
    return {netto, vat, netto + vat};
}

WartosciLinii liniaOdBrutto(Kwota brutto, int procent)
{
    const Kwota vat = brutto.czesc(procent, 100 + procent);
    return {brutto - vat, vat, brutto};
}

void Sumy::zsumuj()
{
    netto = vat = brutto = Kwota();
    for (const SumaStawki &s : std::as_const(stawki)) {
        netto += s.netto;
        vat += s.vat;
        brutto += s.brutto;
    }
}

Sumy policz(const QList<Linia> &linie, Metoda metoda)
{
    Q_UNUSED(metoda);
    Sumy s;
    for (const Linia &l : linie) {
        auto it = std::find_if(s.stawki.begin(), s.stawki.end(),
                               [&l](const SumaStawki &x) { return x.stawka == l.stawka; });
        if (it == s.stawki.end()) {
            s.stawki << SumaStawki{l.stawka, {}, {}, {}};
            it = s.stawki.end() - 1;
        }
        it->netto += l.netto;
    }
    for (SumaStawki &x : s.stawki) {
        x.vat = x.netto.procent(x.stawka.procent);
        x.brutto = x.netto + x.vat;
    }
    std::sort(s.stawki.begin(), s.stawki.end(), [](const SumaStawki &a, const SumaStawki &b) {
        return a.stawka.procent > b.stawka.procent;
    });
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
