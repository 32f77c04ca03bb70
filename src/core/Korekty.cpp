// Correcting invoices (see Korekty.h).
#include "Korekty.h"

#include "JpkV7m.h"
#include "Numeracja.h"
#include "Slownie.h"
#include "Waluty.h"
#include "Zaliczki.h"
#include "SumyFaktury.h"
#include "Rekordy.h"
#include "SzkiceFaktur.h"
#include "Database.h"
#include "Errors.h"
#include "Query.h"
#include "Transaction.h"

#include <QMap>

namespace Korekty {

namespace {

using RachunekFaktury::Stawka;
using RachunekFaktury::SumaStawki;
using RachunekFaktury::Sumy;

// The kinds of corrections, as Typ_faktury stores them.
const char *const kKorekty = "('KOR', 'KOR_ZAL', 'KOR_ROZ')";

using PowiazaniaFaktur::Typ;

// The order as it stands after an advance invoice or a correction of one (its lines not
// marked as before), or as it stood before (those marked).
QList<ZapisFaktury::Pozycja> zamowienie(const PowiazaniaFaktur::Dane &d, bool przed)
{
    QList<ZapisFaktury::Pozycja> wynik;
    for (const PowiazaniaFaktur::WierszZamowienia &w : d.zamowienie)
        if (w.stan_przed == przed)
            wynik << w.pozycja;
    return wynik;
}

// The amount an invoice leaves to pay as it stands after its correction `id`: a correction's
// amount before it (P_15ZK) and its difference, another invoice's gross total.
Kwota doZaplatyPo(Database &db, qint64 id)
{
    const PowiazaniaFaktur::Dane d = PowiazaniaFaktur::wczytaj(db, id);
    const Kwota brutto = SumyFaktury::odczytaj(db, id).brutto;
    return PowiazaniaFaktur::korekta(d.typ) && d.kwota_przed_korekta ? *d.kwota_przed_korekta + brutto : brutto;
}

// A correction of an advance: its order before and after it, its P_15ZK and the order's value
// go into `d`; returns its figures (the advance after less the advance before).
Sumy rozniceZaliczki(Database &db, PowiazaniaFaktur::Dane &d, qint64 szkic, RachunekFaktury::Metoda metoda,
                     std::optional<Kwota> zaliczkaPo)
{
    const PowiazaniaFaktur::Korygowana &k = d.korygowane.last();
    QList<ZapisFaktury::Pozycja> zamPrzed;
    Sumy przed;
    if (k.id != 0) {
        const PowiazaniaFaktur::Dane korygowana = PowiazaniaFaktur::wczytaj(db, k.id);
        if (korygowana.typ != Typ::ZAL && korygowana.typ != Typ::KOR_ZAL)
            throw Error(QStringLiteral("Nie można zapisać korekty faktury zaliczkowej: faktura %1 nie jest fakturą "
                                       "zaliczkową.")
                            .arg(k.numer));
        zamPrzed = zamowienie(korygowana, false);
        przed = stanZaliczki(db, k.id);
    } else {
        zamPrzed = zamowienie(d, true);
        if (d.kwota_przed_korekta && *d.kwota_przed_korekta > Kwota() && !zamPrzed.isEmpty())
            przed = Zaliczki::podzial(Zaliczki::zamowienie(zamPrzed, metoda), *d.kwota_przed_korekta);
    }
    const QList<ZapisFaktury::Pozycja> zamPo = PowiazaniaFaktur::pozycje(db, szkic);
    const Sumy wartoscPo = Zaliczki::zamowienie(zamPo, metoda);
    const Kwota kwota = zaliczkaPo.value_or(przed.brutto);
    if (kwota < Kwota())
        throw Error(QStringLiteral("Kwota zaliczki po korekcie nie może być ujemna (zaliczkę zwróconą w całości "
                                   "wpisuje się jako 0,00)."));
    const Sumy po = kwota.czyZero() ? Sumy{} : Zaliczki::podzial(wartoscPo, kwota);
    d.zamowienie.clear();
    for (const ZapisFaktury::Pozycja &p : zamPrzed)
        d.zamowienie << PowiazaniaFaktur::WierszZamowienia{p, true};
    for (const ZapisFaktury::Pozycja &p : zamPo)
        d.zamowienie << PowiazaniaFaktur::WierszZamowienia{p, false};
    d.wiersze_przed.clear();
    d.kwota_przed_korekta = przed.brutto;
    d.wartosc_zamowienia = wartoscPo.brutto;
    return RachunekFaktury::roznica(po, przed);
}

} // namespace

ZapisFaktury::Naglowek naglowek(Database &db, qint64 id)
{
    Query q(&db);
    q.setSql(QStringLiteral(
        "SELECT Numer_Faktury, Data_wystawienia, Data_sprzedazy, Termin_zaplaty, Sposob_zaplaty, "
        "Miejsce_wystawienia, Sprz_Nazwa, Sprz_Miasto, Sprz_Ulica, Sprz_NIP, Sprz_Bank, Kup_Nazwa, Kup_Miasto, "
        "Kup_Ulica, Kup_NIP, Rodzaj_faktury, Zaplacono, Rodzaj_kosztu, W_ewidencji_VAT, Numer_KSeF, Slowanie, "
        "Wystawil, Metoda, Zwolnienie_podstawa, Zwolnienie_tekst, Data_wplywu FROM Faktury WHERE ID_Faktury = ?"));
    q.bind(id);
    q.open();
    if (q.isEmpty())
        throw Error(QStringLiteral("Nie ma faktury o identyfikatorze %1.").arg(id));
    const auto t = [&](const char *pole) { return q.field(QLatin1String(pole)).asString(); };
    ZapisFaktury::Naglowek n;
    n.numer = t("Numer_Faktury");
    n.data_wystawienia = q.field(QStringLiteral("Data_wystawienia")).asDate();
    n.data_sprzedazy = q.field(QStringLiteral("Data_sprzedazy")).asDate();
    n.termin_zaplaty = q.field(QStringLiteral("Termin_zaplaty")).asDate();
    n.sposob_zaplaty = t("Sposob_zaplaty");
    n.miejsce_wystawienia = t("Miejsce_wystawienia");
    n.sprz_nazwa = t("Sprz_Nazwa");
    n.sprz_miasto = t("Sprz_Miasto");
    n.sprz_ulica = t("Sprz_Ulica");
    n.sprz_nip = t("Sprz_NIP");
    n.sprz_bank = t("Sprz_Bank");
    n.kup_nazwa = t("Kup_Nazwa");
    n.kup_miasto = t("Kup_Miasto");
    n.kup_ulica = t("Kup_Ulica");
    n.kup_nip = t("Kup_NIP");
    n.rodzaj_faktury = t("Rodzaj_faktury");
    n.zaplacono = t("Zaplacono");
    n.rodzaj_kosztu = t("Rodzaj_kosztu");
    n.w_ewidencji_vat = t("W_ewidencji_VAT");
    n.numer_ksef = t("Numer_KSeF");
    n.slownie = t("Slowanie");
    n.wystawil = t("Wystawil");
    n.metoda = RachunekFaktury::metoda(t("Metoda"));
    n.zwolnienie_podstawa = t("Zwolnienie_podstawa");
    n.zwolnienie_tekst = t("Zwolnienie_tekst");
    n.data_wplywu = q.field(QStringLiteral("Data_wplywu")).asDate();
    return n;
}

bool jestKorekta(Database &db, qint64 id) { return PowiazaniaFaktur::korekta(PowiazaniaFaktur::typ(db, id)); }

Poczatek zacznij(Database &db, qint64 id, const QDate &dzis)
{
    Transaction t(db);
    Poczatek p;
    const ZapisFaktury::Naglowek korygowana = naglowek(db, id);
    p.naglowek = korygowana;
    p.naglowek.data_wystawienia = dzis;
    p.naglowek.termin_zaplaty = qMax(korygowana.termin_zaplaty, dzis);
    p.naglowek.numer_ksef.clear();
    p.naglowek.slownie.clear();
    // The correction is in the corrected invoice's currency, at its rate.
    p.naglowek.waluta = Waluty::odczytaj(db, id);
    p.naglowek.wystawil.clear();
    if (korygowana.rodzaj_faktury == QLatin1String("FS"))
        p.naglowek.numer = Numeracja::nastepny(db, true).numer;
    else
        p.naglowek.numer.clear();
    // A purchase's correction is received on its own day, typed by the user.
    p.naglowek.data_wplywu = QDate();
    if (!p.naglowek.data_sprzedazy.isValid())
        p.naglowek.data_sprzedazy = korygowana.data_wystawienia;

    const PowiazaniaFaktur::Dane dotad = PowiazaniaFaktur::wczytaj(db, id);
    p.dane.typ = dotad.typ == PowiazaniaFaktur::Typ::ZAL ? PowiazaniaFaktur::Typ::KOR_ZAL
                 : dotad.typ == PowiazaniaFaktur::Typ::ROZ ? PowiazaniaFaktur::Typ::KOR_ROZ
                 : PowiazaniaFaktur::korekta(dotad.typ) ? dotad.typ
                                                         : PowiazaniaFaktur::Typ::KOR;
    p.dane.typ_korekty = 1;
    p.dane.korygowane << PowiazaniaFaktur::Korygowana{id, korygowana.numer, korygowana.data_wystawienia,
                                                      korygowana.numer_ksef};
    p.dane.wiersze_przed = PowiazaniaFaktur::pozycje(db, id);
    // A final invoice's correction names the advances it settled.
    if (dotad.typ == Typ::ROZ || dotad.typ == Typ::KOR_ROZ)
        p.dane.zaliczkowe = dotad.zaliczkowe;

    p.szkic = SzkiceFaktur::zaloz(db, korygowana.rodzaj_faktury);
    ZapisFaktury::kopiujPozycje(db, id, p.szkic);
    if (p.dane.typ == Typ::KOR_ZAL) {
        // An advance's correction: the order as it stands is the draft's lines and the
        // order before; the advance's amount as it stands.
        const QList<ZapisFaktury::Pozycja> zam = zamowienie(dotad, false);
        for (const ZapisFaktury::Pozycja &z : zam)
            p.dane.zamowienie << PowiazaniaFaktur::WierszZamowienia{z, true};
        PowiazaniaFaktur::wpiszPozycje(db, p.szkic, zam);
        p.zaliczka = stanZaliczki(db, id).brutto;
        p.dane.kwota_przed_korekta = p.zaliczka;
    }
    t.commit();
    return p;
}

Sumy sumy(const QList<ZapisFaktury::Pozycja> &pozycje, RachunekFaktury::Metoda metoda)
{
    QList<RachunekFaktury::Linia> linie;
    for (const ZapisFaktury::Pozycja &p : pozycje) {
        const QString kod = Stawka::normalizuj(p.vat);
        linie << RachunekFaktury::Linia{Stawka{kod.isEmpty() ? p.vat : kod}, p.wartosc_netto, p.wartosc_brutto};
    }
    return RachunekFaktury::policz(linie, metoda);
}

Sumy roznice(const Sumy &przed, const Sumy &po) { return RachunekFaktury::roznica(po, przed); }

bool zmniejszenie(const Sumy &r)
{
    return r.netto < Kwota() || (r.netto.czyZero() && r.vat < Kwota());
}

QString slownie(const Sumy &r, const QString &waluta)
{
    const Kwota k = r.brutto < Kwota() ? -r.brutto : r.brutto;
    return Slownie::Kwota_slownie(k.tekstGrupowany(), waluta);
}

QString naglowekKwoty(const Kwota &brutto)
{
    return brutto < Kwota() ? QStringLiteral("Do zwrotu") : QStringLiteral("Do zapłaty");
}

Sumy roznice(Database &db, qint64 id, RachunekFaktury::Metoda metoda)
{
    const PowiazaniaFaktur::Dane d = PowiazaniaFaktur::wczytaj(db, id);
    // An advance's correction has no lines to compute from, nor has a received correction
    // given by rates only: their figures stay.
    if (d.typ == Typ::KOR_ZAL || (d.wiersze_przed.isEmpty() && PowiazaniaFaktur::pozycje(db, id).isEmpty()))
        return SumyFaktury::odczytaj(db, id);
    return roznice(sumy(d.wiersze_przed, metoda), SumyFaktury::zPozycji(db, id, metoda));
}

Sumy roznice(Database &db, const PowiazaniaFaktur::Dane &d, qint64 szkic, RachunekFaktury::Metoda metoda,
             std::optional<Kwota> zaliczkaPo)
{
    if (d.typ == Typ::KOR_ZAL && !d.korygowane.isEmpty()) {
        PowiazaniaFaktur::Dane kopia = d;
        return rozniceZaliczki(db, kopia, szkic, metoda, zaliczkaPo);
    }
    return roznice(sumy(d.wiersze_przed, metoda), SumyFaktury::zPozycji(db, szkic, metoda));
}

Sumy zaliczkaTeraz(Database &db, qint64 id)
{
    // The advance invoice and every correction that corrects it or one of its corrections.
    QList<qint64> faktury{id};
    Query q(&db);
    for (int i = 0; i < faktury.size() && i < 1000; ++i) {
        q.setSql(QStringLiteral("SELECT K.ID_Faktury FROM Faktury_korygowane K JOIN Faktury F ON F.ID_Faktury = "
                                "K.ID_Faktury WHERE K.ID_korygowanej = ? AND F.Typ_faktury = 'KOR_ZAL' "
                                "ORDER BY K.ID_Faktury"));
        q.bind(faktury.at(i));
        q.open();
        for (; !q.eof(); q.next()) {
            const qint64 korekta = q.field(QStringLiteral("ID_Faktury")).value().toLongLong();
            if (!faktury.contains(korekta))
                faktury << korekta;
        }
    }
    QList<Sumy> czesci;
    for (const qint64 f : std::as_const(faktury))
        czesci << SumyFaktury::odczytaj(db, f);
    return Zaliczki::suma(czesci);
}

Sumy stanZaliczki(Database &db, qint64 id)
{
    // The advance invoice's figures and the differences of its corrections, from the last
    // correction back along the chain (bounded: a chain never loops, but a file could).
    QList<Sumy> czesci;
    qint64 biezaca = id;
    for (int krok = 0; krok < 1000 && biezaca > 0; ++krok) {
        const PowiazaniaFaktur::Dane d = PowiazaniaFaktur::wczytaj(db, biezaca);
        czesci << SumyFaktury::odczytaj(db, biezaca);
        if (d.typ != Typ::KOR_ZAL || d.korygowane.isEmpty())
            break;
        biezaca = d.korygowane.last().id;
        if (biezaca == 0) {
            // The advance before is not in the program: its amount split over the order before.
            const QList<ZapisFaktury::Pozycja> przed = zamowienie(d, true);
            if (d.kwota_przed_korekta && *d.kwota_przed_korekta > Kwota() && !przed.isEmpty())
                czesci << Zaliczki::podzial(Zaliczki::zamowienie(przed, SumyFaktury::metoda(db, id)),
                                            *d.kwota_przed_korekta);
        }
    }
    return Zaliczki::suma(czesci);
}

ZapisFaktury::Nowa wystaw(Database &db, const ZapisFaktury::Naglowek &n, qint64 szkic, PowiazaniaFaktur::Dane d,
                          std::optional<Kwota> zaliczkaPo)
{
    // A write transaction from the start: the counter read here is the one written back.
    Transaction t(db, true);
    if (d.korygowane.isEmpty())
        throw Error(QStringLiteral("Nie można zapisać korekty: nie wskazano faktury korygowanej."));
    if (d.przyczyna.trimmed().isEmpty())
        throw Error(QStringLiteral("Nie można zapisać korekty: nie podano przyczyny korekty."));
    if (!PowiazaniaFaktur::korekta(d.typ))
        d.typ = PowiazaniaFaktur::Typ::KOR;
    if (d.typ_korekty == 0)
        d.typ_korekty = 1;
    d.przyczyna = d.przyczyna.trimmed();
    const bool sprzedaz = n.rodzaj_faktury == QLatin1String("FS");
    // The lines before are those of the corrected invoice as it stands at the save.
    const PowiazaniaFaktur::Korygowana &k = d.korygowane.last();
    if (k.id != 0) {
        Query q(&db);
        q.setSql(QStringLiteral("SELECT Rodzaj_faktury FROM Faktury WHERE ID_Faktury = ?"));
        q.bind(k.id);
        q.open();
        if (q.isEmpty())
            throw Error(QStringLiteral("Nie można zapisać korekty: faktury %1 nie ma już w bazie danych.").arg(k.numer));
        if ((q.field(QStringLiteral("Rodzaj_faktury")).asString() == QLatin1String("FS")) != sprzedaz)
            throw Error(QStringLiteral("Nie można zapisać korekty: faktura %1 jest innego rodzaju (sprzedaż / zakup).")
                            .arg(k.numer));
        d.wiersze_przed = PowiazaniaFaktur::pozycje(db, k.id);
    }

    ZapisFaktury::Naglowek h = n;
    ZapisFaktury::Nowa wynik;
    Numeracja::Numer numer;
    if (sprzedaz) {
        numer = Numeracja::wolny(db, true);
        h.numer = numer.numer;
        wynik.pokazanyZajety = numer.numer != n.numer && Numeracja::zajety(db, n.numer);
    }
    if (h.numer.trimmed().isEmpty())
        throw Error(QStringLiteral("Nie można zapisać korekty: brak jej numeru."));

    Sumy r;
    // The lines the correction keeps as its own: none for an advance's correction, whose
    // lines after are the order after it.
    qint64 pozycjeKorekty = szkic;
    if (d.typ == Typ::KOR_ZAL) {
        r = rozniceZaliczki(db, d, szkic, n.metoda, zaliczkaPo);
        pozycjeKorekty = SzkiceFaktur::zaloz(db, n.rodzaj_faktury);
    } else {
        const Sumy przed = sumy(d.wiersze_przed, n.metoda);
        r = roznice(przed, SumyFaktury::zPozycji(db, szkic, n.metoda));
        // P_15ZK: what the corrected invoice left to pay as it stood; a final invoice's is
        // what its advances left, after its earlier corrections.
        d.kwota_przed_korekta = d.typ == Typ::KOR_ROZ && k.id != 0 ? doZaplatyPo(db, k.id) : przed.brutto;
    }
    const qint64 id = ZapisFaktury::wstawZeSzkicu(db, h, pozycjeKorekty, r, slownie(r, h.waluta.waluta));
    if (pozycjeKorekty != szkic)
        SzkiceFaktur::porzuc(db, szkic);
    PowiazaniaFaktur::zapisz(db, id, d);
    Waluty::zapiszZlote(db, id);
    PowiazaniaFaktur::powiazOczekujace(db, id);

    // Stock by the difference: what the lines before moved goes back, the lines after move.
    ZapisFaktury::przesunStan(db, id, sprzedaz ? 1 : -1, true);
    ZapisFaktury::przesunStan(db, id, sprzedaz ? -1 : 1);

    if (sprzedaz) {
        Query q(&db);
        q.setSql(QStringLiteral("UPDATE Firma SET Ostatni_Numer_Korekty = ?"));
        q.bind(numer.kolejny);
        q.exec();
    }
    t.commit();
    wynik.id = id;
    wynik.numer = h.numer;
    return wynik;
}

QString dzienRejestru(bool sprzedaz)
{
    // The correction's own day: a sale's issue date, a purchase's receipt date.
    const QString wlasny = sprzedaz ? QStringLiteral("F.Data_wystawienia")
                                    : QStringLiteral("coalesce(F.Data_wplywu, F.Data_wystawienia)");
    // The corrected invoice's day: its sale date (a purchase's: its deduction day) when it
    // is in the program, else its issue date as linked; the correction's sale date when it
    // links none.
    const QString korygowanej = sprzedaz
        ? QStringLiteral("coalesce((SELECT min(coalesce(K2.Data_sprzedazy, K.Data_wystawienia)) FROM Faktury_korygowane K "
                         "LEFT JOIN Faktury K2 ON K2.ID_Faktury = K.ID_korygowanej WHERE K.ID_Faktury = F.ID_Faktury), "
                         "F.Data_sprzedazy)")
        : QStringLiteral("coalesce((SELECT min(coalesce(%1, K.Data_wystawienia)) FROM Faktury_korygowane K "
                         "LEFT JOIN Faktury K2 ON K2.ID_Faktury = K.ID_korygowanej WHERE K.ID_Faktury = F.ID_Faktury), "
                         "F.Data_sprzedazy)")
              .arg(QString::fromUtf8(JpkV7m::kDataOdliczenia).replace(QLatin1String("F."), QLatin1String("K2.")));
    const QString zwykly = sprzedaz ? QStringLiteral("F.Data_sprzedazy") : QString::fromUtf8(JpkV7m::kDataOdliczenia);
    // A decrease: the net falls, or with the net unchanged the tax falls (zmniejszenie).
    const QString spadek = QStringLiteral(
        "(coalesce(F.Razem_netto, 0) < 0 OR (coalesce(F.Razem_netto, 0) = 0 AND coalesce(F.Razem_VAT, 0) < 0))");
    return QStringLiteral("(CASE WHEN F.Typ_faktury IN %1 THEN (CASE WHEN NOT %2 AND coalesce(F.Typ_korekty, 1) = 1 "
                          "THEN %3 ELSE %4 END) ELSE %5 END)")
        .arg(QLatin1String(kKorekty), spadek, korygowanej, wlasny, zwykly);
}

QString wOkresie(bool sprzedaz, const QString &od, const QString &przed)
{
    const QString zwykly = sprzedaz ? QStringLiteral("F.Data_sprzedazy") : QString::fromUtf8(JpkV7m::kDataOdliczenia);
    const QString dzien = dzienRejestru(sprzedaz);
    // "Typ_faktury <> 'VAT'" as the partial index of the other kinds states it, so that
    // the corrections are found by that index and the rest by the sale date's.
    return QStringLiteral("((F.Typ_faktury NOT IN %1 AND %2 >= %4 AND %2 < %5) OR (F.Typ_faktury <> 'VAT' AND "
                          "F.Typ_faktury IN %1 AND %3 >= %4 AND %3 < %5))")
        .arg(QLatin1String(kKorekty), zwykly, dzien, od, przed);
}

QString powodOstrzezenia(Database &db, qint64 id)
{
    Query q(&db);
    q.setSql(QStringLiteral(
        "SELECT CASE WHEN coalesce(F.Numer_KSeF, '') <> '' THEN 1 ELSE 0 END AS Ksef, "
        "CASE WHEN EXISTS (SELECT 1 FROM Pliki_KSeF P WHERE P.ID_Faktury = F.ID_Faktury) THEN 1 ELSE 0 END AS Plik, "
        "CASE WHEN EXISTS (SELECT 1 FROM Ksiega_podatkowa K WHERE K.Numer = F.Numer_faktury AND (coalesce(K.NIP, '') = '' "
        "OR K.NIP = CASE WHEN F.Rodzaj_faktury = 'FS' THEN F.Kup_NIP ELSE F.Sprz_NIP END)) THEN 1 ELSE 0 END AS Ksiega "
        "FROM Faktury F WHERE F.ID_Faktury = ?"));
    q.bind(id);
    q.open();
    if (q.isEmpty())
        return {};
    QStringList powody;
    if (q.field(QStringLiteral("Ksef")).asInteger() != 0)
        powody << QStringLiteral("ma numer KSeF");
    if (q.field(QStringLiteral("Plik")).asInteger() != 0)
        powody << QStringLiteral("wyeksportowano ją do pliku FA(3)");
    if (q.field(QStringLiteral("Ksiega")).asInteger() != 0)
        powody << QStringLiteral("jest w Podatkowej Księdze Przychodów i Rozchodów");
    q.close();
    // The register the user built last, in this connection's own table (which hides the
    // file's table of that name).
    if (Rekordy::otworz(db)->ksiega().ewidencjaZbudowana()) {
        Query r(&db);
        r.setSql(QStringLiteral("SELECT 1 FROM Ewidencja_Vat E JOIN Faktury F ON F.Numer_faktury = E.Numer_faktury "
                                "AND F.Data_wystawienia = E.Data_wystawienia WHERE F.ID_Faktury = ? LIMIT 1"));
        r.bind(id);
        r.open();
        if (!r.isEmpty())
            powody << QStringLiteral("jest w zbudowanej ewidencji VAT");
    }
    if (powody.isEmpty())
        return {};
    return QStringLiteral("Ta faktura została już wystawiona: %1.\rFaktury przekazanej nabywcy nie poprawia się, "
                          "lecz wystawia do niej fakturę korygującą (\"Wystaw korektę\").")
        .arg(powody.join(QStringLiteral(", ")));
}

} // namespace Korekty
