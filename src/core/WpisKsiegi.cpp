// Book entries (see WpisKsiegi.h).
#include "WpisKsiegi.h"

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
        const QString zly = Walidatory::BladNumeruKSeF(w.ksef);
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
            grosze << Formats::cents(Formats::fieldNumber(w.kwoty.at(i), naglowkiKwot().value(i)));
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
        return q.lastInsertId();
    }
    q.bind(id);
    if (q.exec() == 0)
        throw Error(QStringLiteral("W Podatkowej Księdze nie ma wpisu o identyfikatorze %1; "
                                   "zmian nie zapisano.").arg(id));
    return id;
}

std::optional<Ksiegowanie> zFaktury(Database &db, qint64 id_faktury)
{
    if (id_faktury <= 0)
        return std::nullopt;
    Query f(&db);
    f.setSql(QStringLiteral("SELECT Numer_faktury, Data_sprzedazy, Rodzaj_faktury, Rodzaj_kosztu, "
                            "Numer_KSeF, Sprz_NIP, Kup_NIP FROM Faktury WHERE ID_Faktury = ?"));
    f.bind(id_faktury);
    f.open();
    if (f.isEmpty())
        return std::nullopt;
    Ksiegowanie k;
    k.numer = f.field(QStringLiteral("Numer_faktury")).asString();
    k.data = f.field(QStringLiteral("Data_sprzedazy")).asString();
    const QString rodzaj = f.field(QStringLiteral("Rodzaj_faktury")).asString();
    const QString koszt = f.field(QStringLiteral("Rodzaj_kosztu")).asString();

    Query w(&db);
    w.setSql(QStringLiteral("SELECT ID_Ksiegi FROM Ksiega_podatkowa WHERE Numer = ? AND Data = ? LIMIT 10"));
    w.bind(k.numer).bind(k.data);
    w.open();
    if (!w.isEmpty()) {
        k.wKsiedze = true;
        return k;
    }

    Query s(&db);
    s.setSql(QStringLiteral("SELECT DISTINCT Numer_faktury, Data_sprzedazy, Sprz_Nazwa, Kup_Nazwa, "
                            "Miejsce_wystawienia, SUM(Wartosc_Netto) AS Netto, "
                            "SUM(Wartosc_Brutto) AS Brutto FROM Zestawienie_Faktur "
                            "WHERE ID_Faktury = ? GROUP BY Numer_faktury, Data_sprzedazy, "
                            "Sprz_Nazwa, Kup_Nazwa, Miejsce_wystawienia"));
    s.bind(id_faktury);
    s.open();

    const bool sprzedaz = rodzaj == QLatin1String("FS");
    Wpis &e = k.wpis;
    e.data = k.data;
    e.numer = k.numer;
    e.adres = s.field(QStringLiteral("Miejsce_wystawienia")).asString();
    e.nazwa = s.field(sprzedaz ? QStringLiteral("Kup_Nazwa") : QStringLiteral("Sprz_Nazwa")).asString();
    e.opis = koszt;
    // The contractor's tax number: the buyer's of a sale, the seller's of a purchase.
    e.nip = f.field(sprzedaz ? QStringLiteral("Kup_NIP") : QStringLiteral("Sprz_NIP")).asString();
    e.ksef = f.field(QStringLiteral("Numer_KSeF")).asString();

    const QString netto = Formats::amount(s.field(QStringLiteral("Netto")).asFloat());
    const QString brutto = Formats::amount(s.field(QStringLiteral("Brutto")).asFloat());
    enum { Zakup = 3 };
    // By the kind of the invoice and of its revenue or expense; a later rule overwrites
    // what an earlier one wrote.
    if (sprzedaz) {
        e.kwoty[PrzychodWartosc] = e.kwoty[PrzychodRazem] = netto;
        return k;
    }
    const bool wydatek = koszt.contains(QLatin1String("Koszt"));
    if (koszt.contains(QLatin1String("Zakup")))
        e.kwoty[Zakup] = netto;
    if (wydatek)
        e.kwoty[Pozostale] = e.kwoty[RazemWydatki] = netto;
    if (wydatek && koszt.contains(QLatin1String("50/50")))
        e.kwoty[Pozostale] = e.kwoty[RazemWydatki] = Formats::amount(Formats::toNumber(brutto) / 2);
    if (wydatek && koszt.contains(QStringLiteral("pełne brutto")))
        e.kwoty[Pozostale] = e.kwoty[RazemWydatki] = brutto;
    return k;
}

} // namespace WpisKsiegi
