// Book entries (see WpisKsiegi.h).
#include "WpisKsiegi.h"

#include "Korekty.h"
#include "NumerKsef.h"

#include "SumyFaktury.h"
#include "Database.h"
#include "Errors.h"
#include "Formats.h"
#include "Query.h"
#include "Walidatory.h"

#include <QVariantList>

namespace WpisKsiegi {

namespace {

// The longest texts the entry's columns hold, by the heading of their field.
struct Limit
{
    const char *naglowek;
    int znakow;
};
const Limit kNumer{"Numer dowodu księgowego", 20};
const Limit kNazwa{"Imię i nazwisko (firma)", 255};
const Limit kAdres{"Adres", 60};
const Limit kNip{"NIP kontrahenta", 15};
const Limit kOpisBR{"Koszty działalności badawczo-rozwojowej: opis", 50};
const Limit kUwagi{"Uwagi", 100};

} // namespace

const QStringList &naglowkiKwot()
{
    static const QStringList naglowki{
        QStringLiteral("wartość sprzedanych towarów i usług"), QStringLiteral("pozostałe przychody"),
        QStringLiteral("razem przychód"), QStringLiteral("zakup towarów handlowych i usług"),
        QStringLiteral("koszty uboczne zakupu"), QStringLiteral("wynagrodzenia w gotówce i naturze"),
        QStringLiteral("pozostałe wydatki"), QStringLiteral("razem wydatki")};
    return naglowki;
}

QString naglowekWartosciBR() { return QStringLiteral("Koszty działalności badawczo-rozwojowej: wartość"); }

QString razem(const QString &a, const QString &b)
{
    const auto grosze = [](const QString &t) -> std::optional<qint64> {
        if (t.trimmed().isEmpty())
            return 0;
        if (!Formats::isNumber(t))
            return std::nullopt;
        return Formats::cents(Formats::toNumber(t));
    };
    const std::optional<qint64> x = grosze(a), y = grosze(b);
    if (!x || !y)
        return QString();
    return Formats::amount(double(*x + *y) / 100);
}

QString blad(const Wpis &w)
{
    if (w.data.isEmpty() || w.numer.isEmpty() || w.nazwa.isEmpty() || w.adres.isEmpty()
        || w.opis.isEmpty())
        return QStringLiteral("UWAGA!!!\rNie wypełniono podstawowych danych wpisu!\r"
                              "Należy podać brakujące dane!");
    const std::pair<const QString &, Limit> teksty[] = {{w.numer, kNumer}, {w.nazwa, kNazwa},
                                                       {w.adres, kAdres},   {w.nip, kNip},
                                                       {w.opisBR, kOpisBR}, {w.uwagi, kUwagi}};
    // Letters counted as the database counts them: an emoji is one.
    for (const auto &[tekst, limit] : teksty) {
        if (tekst.toUcs4().size() > limit.znakow)
            return QStringLiteral("Tekst w polu \"%1\" jest za długi: pole mieści najwyżej %2 "
                                  "znaków.")
                .arg(QString::fromUtf8(limit.naglowek))
                .arg(limit.znakow);
    }
    // An invoice's KSeF number has its form; none is fine too.
    if (!w.ksef.isEmpty()) {
        const QString zly = NumerKsef::blad(w.ksef);
        if (!zly.isEmpty())
            return zly;
    }
    if (w.opisBR.isEmpty() && Formats::isNumber(w.wartoscBR) && Formats::toNumber(w.wartoscBR) != 0)
        return QStringLiteral("Podano wartość kosztów działalności badawczo-rozwojowej bez ich "
                              "opisu.\rNależy podać opis kosztu albo wartość 0,00.");
    return QString();
}

qint64 zapisz(Database &db, const Wpis &w, qint64 id)
{
    // Every amount converts before anything is written.
    // The totals are their parts added in grosze: revenue 7 + 8, expenses 14 + 15.
    QVariantList wartosci;
    QList<qint64> grosze;
    for (int i = 0; i < w.kwoty.size(); ++i) {
        if (i == PrzychodRazem || i == RazemWydatki)
            grosze << 0;
        else
            grosze << Formats::cents(Formats::fieldNumber(w.kwoty.at(i), naglowkiKwot().value(i), w.korekta));
    }
    grosze[PrzychodRazem] = grosze[PrzychodWartosc] + grosze[PrzychodPozostale];
    grosze[RazemWydatki] = grosze[Wynagrodzenia] + grosze[Pozostale];
    for (const qint64 g : std::as_const(grosze))
        wartosci << double(g) / 100;
    wartosci << Formats::fieldNumber(w.wartoscBR, naglowekWartosciBR());

    Query q(&db);
    if (id == 0) {
        q.setSql(QStringLiteral("INSERT INTO Ksiega_podatkowa (Data, Numer, Nazwa, Adres, Opis, "
                                "Przychod_wartosc, Przychod_pozostale, Przychod_razem, Zakup, Koszty, "
                                "Wynagrodzenia, Pozostale, Razem_wydatki, Wartosc_BR, Numer_KSeF, NIP, "
                                "Opis_BR, Uwagi) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    } else {
        q.setSql(QStringLiteral("UPDATE Ksiega_podatkowa SET Data = ?, Numer = ?, Nazwa = ?, Adres = ?, "
                                "Opis = ?, Przychod_wartosc = ?, Przychod_pozostale = ?, "
                                "Przychod_razem = ?, Zakup = ?, Koszty = ?, Wynagrodzenia = ?, "
                                "Pozostale = ?, Razem_wydatki = ?, Wartosc_BR = ?, Numer_KSeF = ?, "
                                "NIP = ?, Opis_BR = ?, Uwagi = ? WHERE ID_Ksiegi = ?"));
    }
    q.bind(w.data).bind(w.numer).bind(w.nazwa).bind(w.adres).bind(w.opis);
    for (const QVariant &v : std::as_const(wartosci))
        q.bind(v);
    // The 2026 columns an entry may leave out are stored as none when empty.
    for (const QString &tekst : {w.ksef, w.nip, w.opisBR, w.uwagi})
        q.bind(tekst.isEmpty() ? QVariant() : QVariant(tekst));
    if (id == 0) {
        q.exec();
        id = q.lastInsertId();
    } else {
        q.bind(id);
        if (q.exec() == 0)
            throw Error(QStringLiteral("W Podatkowej Księdze nie ma wpisu o identyfikatorze %1; "
                                       "zmian nie zapisano.").arg(id));
    }
    // The currency of an entry posted from an invoice; an entry changed without it keeps its own.
    if (w.waluta) {
        const Waluty::Kurs &k = w.waluta->kurs;
        q.setSql(QStringLiteral("UPDATE Ksiega_podatkowa SET Waluta = ?, Kwota_waluty = ?, Kurs = ?, Tabela_kursu = ?, "
                                "Data_kursu = ? WHERE ID_Ksiegi = ?"));
        q.bind(k.waluta).bind(w.waluta->kwota.naDouble()).bind(Waluty::kursXml(k.kurs));
        q.bind(k.tabela.isEmpty() ? QVariant() : QVariant(k.tabela));
        q.bind(k.data.isValid() ? QVariant(k.data) : QVariant()).bind(id);
        q.exec();
    }
    return id;
}

namespace {

// An entry of an invoice in a foreign currency: each amount the entry holds (in the
// currency so far) converted at the book's rate, the currency amount and the rate kept.
Ksiegowanie &walutaWpisu(Database &db, qint64 id, const Query &f, const Waluty::TabelaNbp *tabela, Ksiegowanie &k)
{
    const Waluty::Kurs kursFaktury = Waluty::odczytaj(db, id);
    if (!kursFaktury.obca())
        return k;
    const QDate dzien = QDate::fromString(k.data, Qt::ISODate);
    const QDate obowiazek = Waluty::dzienObowiazku(f.field(QStringLiteral("Data_sprzedazy")).asDate(),
                                                   f.field(QStringLiteral("Data_wystawienia")).asDate());
    Waluty::Kurs kurs = kursFaktury;
    if (tabela)
        kurs = Waluty::kursNaDzien(*tabela, kursFaktury.waluta, dzien);
    else if (obowiazek != dzien || !kursFaktury.jestKurs())
        k.uwagaKursu = QStringLiteral("Faktura %1 jest w walucie %2. Do księgi przelicza się ją po kursie NBP z "
                                      "ostatniego dnia roboczego przed dniem %3, a kurs zapisany na fakturze (%4) "
                                      "dotyczy dnia %5. Sprawdź kwoty i kurs wpisu.")
                           .arg(k.numer, kursFaktury.waluta, k.data,
                                kursFaktury.jestKurs() ? Waluty::kursTekst(kursFaktury.kurs) : QStringLiteral("brak"),
                                Formats::date(obowiazek));
    Wpis &e = k.wpis;
    Wpis::Waluta w;
    w.kurs = kurs;
    for (QString &kwota : e.kwoty) {
        const ::Kwota wartosc = ::Kwota::zTekstu(kwota);
        if (wartosc.czyZero())
            continue;
        if (w.kwota.czyZero())
            w.kwota = wartosc;
        kwota = Waluty::naZlote(wartosc, kurs.kurs).tekst();
    }
    e.waluta = w;
    e.uwagi = opisWaluty(w);
    return k;
}

} // namespace

QString opisWaluty(const Wpis::Waluta &w)
{
    QString t = QStringLiteral("%1 %2 po kursie %3").arg(w.kwota.tekstGrupowany(), w.kurs.waluta, Waluty::kursTekst(w.kurs.kurs));
    if (!w.kurs.tabela.isEmpty() || w.kurs.data.isValid())
        t += QStringLiteral(" (tabela %1 z %2)").arg(w.kurs.tabela, Formats::date(w.kurs.data));
    return t;
}

std::optional<Ksiegowanie> zFaktury(Database &db, qint64 id_faktury, const Waluty::TabelaNbp *tabela)
{
    if (id_faktury <= 0)
        return std::nullopt;
    Query f(&db);
    f.setSql(QStringLiteral("SELECT Numer_faktury, Data_sprzedazy, Data_wystawienia, Rodzaj_faktury, Rodzaj_kosztu, "
                            "Numer_KSeF, Sprz_NIP, Kup_NIP, Sprz_Nazwa, Kup_Nazwa, Sprz_Miasto, "
                            "Kup_Miasto, Sprz_Ulica, Kup_Ulica, Typ_faktury, "
                            "CASE WHEN Rodzaj_faktury = 'FS' THEN %1 ELSE %2 END AS Dzien_korekty "
                            "FROM Faktury F WHERE ID_Faktury = ?")
                 .arg(Korekty::dzienRejestru(true), Korekty::dzienRejestru(false)));
    f.bind(id_faktury);
    f.open();
    if (f.isEmpty())
        return std::nullopt;
    Ksiegowanie k;
    k.numer = f.field(QStringLiteral("Numer_faktury")).asString();
    const bool korekta =
        PowiazaniaFaktur::korekta(PowiazaniaFaktur::zKodu(f.field(QStringLiteral("Typ_faktury")).asString())
                                      .value_or(PowiazaniaFaktur::Typ::VAT));
    k.data = f.field(korekta ? QStringLiteral("Dzien_korekty") : QStringLiteral("Data_sprzedazy")).asString();
    const QString rodzaj = f.field(QStringLiteral("Rodzaj_faktury")).asString();
    const QString koszt = f.field(QStringLiteral("Rodzaj_kosztu")).asString();
    const bool sprzedaz = rodzaj == QLatin1String("FS");
    // The contractor: the buyer of a sale, the seller of a purchase.
    const auto kontrahenta = [&](const char *pole) {
        return f.field((sprzedaz ? QStringLiteral("Kup_") : QStringLiteral("Sprz_")) + QLatin1String(pole)).asString();
    };
    const QString nip = kontrahenta("NIP");

    // Posted already: the book holds the invoice's number and date for the same contractor
    // (an entry written before the book kept tax numbers counts by number and date).
    Query w(&db);
    w.setSql(QStringLiteral("SELECT ID_Ksiegi FROM Ksiega_podatkowa WHERE Numer = ? AND Data = ? "
                            "AND (coalesce(NIP, '') = '' OR NIP = ?) LIMIT 1"));
    w.bind(k.numer).bind(k.data).bind(nip);
    w.open();
    if (!w.isEmpty()) {
        k.wKsiedze = true;
        return k;
    }

    Wpis &e = k.wpis;
    e.korekta = korekta;
    e.data = k.data;
    e.numer = k.numer;
    // The contractor's address, cut to the column's 60 letters.
    const QString miasto = kontrahenta("Miasto").trimmed();
    const QString ulica = kontrahenta("Ulica").trimmed();
    e.adres = miasto.isEmpty() || ulica.isEmpty() ? miasto + ulica : miasto + QStringLiteral(", ") + ulica;
    const QList<uint> litery = e.adres.toUcs4();
    if (litery.size() > kAdres.znakow)
        e.adres = QString::fromUcs4(reinterpret_cast<const char32_t *>(litery.constData()), kAdres.znakow);
    e.nazwa = kontrahenta("Nazwa");
    e.opis = koszt;
    e.nip = nip;
    e.ksef = f.field(QStringLiteral("Numer_KSeF")).asString();

    // The invoice's stored figures; those of a final invoice are what its advances left, and
    // its revenue is the whole delivery, its lines' figures.
    const QString typ = f.field(QStringLiteral("Typ_faktury")).asString();
    // An advance invoice of a sale is no revenue, nor is its correction.
    if (sprzedaz && (typ == QLatin1String("ZAL") || typ == QLatin1String("KOR_ZAL"))) {
        k.odmowa = QStringLiteral("%1 %2 nie jest przychodem: zaliczkę wpisuje się do księgi "
                                  "z fakturą rozliczającą, w pełnej wartości dostawy (art. 14 ust. 3 pkt 1 "
                                  "ustawy o PIT).")
                       .arg(typ == QLatin1String("ZAL") ? QStringLiteral("Faktura zaliczkowa")
                                                        : QStringLiteral("Korekta faktury zaliczkowej"),
                            k.numer);
        return k;
    }
    const RachunekFaktury::Sumy sumy = sprzedaz && typ == QLatin1String("ROZ")
                                           ? SumyFaktury::zPozycji(db, id_faktury, SumyFaktury::metoda(db, id_faktury))
                                           : SumyFaktury::odczytaj(db, id_faktury);
    const QString netto = sumy.netto.tekst();
    const QString brutto = sumy.brutto.tekst();
    enum { PrzychodWartosc = 0, PrzychodRazem = 2, Zakup = 3, Pozostale = 6, RazemWydatki = 7 };
    // By the kind of the invoice and of its revenue or expense; a later rule overwrites
    // what an earlier one wrote.
    if (sprzedaz) {
        e.kwoty[PrzychodWartosc] = e.kwoty[PrzychodRazem] = netto;
        return walutaWpisu(db, id_faktury, f, tabela, k);
    }
    const bool wydatek = koszt.contains(QLatin1String("Koszt"));
    if (koszt.contains(QLatin1String("Zakup")))
        e.kwoty[Zakup] = netto;
    if (wydatek)
        e.kwoty[Pozostale] = e.kwoty[RazemWydatki] = netto;
    // A car used also privately: 75 % of the net value and of the half of the VAT that may
    // not be deducted (the register shows the other half), rounded to the grosz.
    if (wydatek && koszt.contains(QLatin1String("50/50"))) {
        const ::Kwota nieodliczony = sumy.vat - RachunekFaktury::polowaPodatku(sumy);
        e.kwoty[Pozostale] = e.kwoty[RazemWydatki] = (sumy.netto + nieodliczony).czesc(75, 100).tekst();
    }
    if (wydatek && koszt.contains(QStringLiteral("pełne brutto")))
        e.kwoty[Pozostale] = e.kwoty[RazemWydatki] = brutto;
    return walutaWpisu(db, id_faktury, f, tabela, k);
}

bool korekty(Database &db, const QString &numer)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT 1 FROM Faktury WHERE Numer_faktury = ? AND Typ_faktury IN ('KOR', 'KOR_ZAL', "
                            "'KOR_ROZ') LIMIT 1"));
    q.bind(numer);
    q.open();
    return !q.isEmpty();
}

} // namespace WpisKsiegi
