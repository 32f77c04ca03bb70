// The book as a JPK_PKPIR (3) file (see JpkPkpir.h). Amounts are counted in whole grosze,
// so the control sum is the sum of the amounts as the file writes them.
#include "JpkPkpir.h"

#include "SpisyZNatury.h"
#include "Database.h"
#include "Errors.h"
#include "Formats.h"
#include "Query.h"
#include "KsefXml.h"
#include "Walidatory.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <array>
#include <optional>

namespace JpkPkpir {

namespace {

// The file's default namespace; every element the Pisarz writes without a namespace of its own
// goes into it.
const QString kNs = QStringLiteral("http://jpk.mf.gov.pl/wzor/2024/10/30/10302/");
// The namespace of shared definitions, bound to the etd prefix in zbuduj; piszPodatnika writes a
// natural person's identity fields in it.
const QString kEtd = QStringLiteral("http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/01/05/eD/DefinicjeTypy/");

using Formats::cents;
using KsefXml::token;

// The book's amount columns in the order of K_7 ... K_14.
const char *const kKwoty[] = {"Przychod_wartosc", "Przychod_pozostale", "Przychod_razem", "Zakup",
                              "Koszty", "Wynagrodzenia", "Pozostale", "Razem_wydatki"};
// Same order and count as kKwoty, so amount i of an entry is written as element kPolaKwot[i];
// kwotyWpisu relies on indexes 2 and 7 being the totals.
const char *const kPolaKwot[] = {"K_7", "K_8", "K_9", "K_10", "K_11", "K_12", "K_13", "K_14"};

} // namespace

// Reads the first Firma row, each text through token, and refuses what the file's header and
// taxpayer section could not carry; each refusal points to the settings tab.
Podatnik podatnik(Database &db)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT * FROM Firma LIMIT 1"));
    q.open();
    if (q.isEmpty())
        throw Error(QStringLiteral("Brak danych firmy w ustawieniach programu."));
    const auto tekst = [&q](const char *kolumna) { return token(q.field(QLatin1String(kolumna)).asString()); };
    Podatnik p;
    p.nip = KsefXml::cyfryNip(tekst("NIP"));
    p.nazwa = tekst("Nazwa");
    p.imie = tekst("Imie");
    p.nazwisko = tekst("Nazwisko");
    p.urodzenie = q.field(QStringLiteral("Data_urodzenia")).asDate();
    p.email = tekst("E-mail");
    p.telefon = tekst("Telefon");
    p.urzad = tekst("Kod_urzedu_skarbowego");

    const QString gdzie = QStringLiteral(" (okno ustawień programu, zakładka „Dane firmy”)");
    if (p.urzad.isEmpty())
        throw Error(QStringLiteral("W ustawieniach programu nie wpisano kodu urzędu skarbowego") + gdzie
                    + QLatin1Char('.'));
    // The office code must be one of those urzedySkarbowe reads from the bundled list; if that
    // list cannot be loaded it is empty, and every code is refused.
    if (!urzedySkarbowe().contains(p.urzad))
        throw Error(QStringLiteral("Kodu urzędu skarbowego %1 z ustawień programu nie ma w wykazie "
                                   "urzędów skarbowych")
                        .arg(p.urzad)
                    + gdzie + QLatin1Char('.'));
    if (p.nip.isEmpty() || Walidatory::AnalizaNIP(p.nip) != 0)
        throw Error(QStringLiteral("NIP firmy w ustawieniach programu (%1) jest pusty albo błędny.").arg(p.nip));
    // Counts the filled personal fields: 0 is a company, 3 a natural person, and 1 or 2 a
    // half-filled owner. A first name and surname without a birth date count 2 and are refused.
    const int osoby = int(!p.imie.isEmpty()) + int(!p.nazwisko.isEmpty()) + int(p.urodzenie.isValid());
    if (osoby != 0 && osoby != 3)
        throw Error(QStringLiteral("W ustawieniach programu podano tylko część danych właściciela: "
                                   "osoba fizyczna potrzebuje imienia, nazwiska i daty urodzenia, a "
                                   "firma nie podaje żadnego z nich")
                    + gdzie + QLatin1Char('.'));
    // A company, having no personal fields, must have the name that piszPodatnika writes as
    // PelnaNazwa.
    if (osoby == 0 && p.nazwa.isEmpty())
        throw Error(QStringLiteral("W ustawieniach programu nie ma nazwy firmy") + gdzie + QLatin1Char('.'));
    return p;
}

namespace {

// The period is half-open, so DataDo is the day before przed, the last day of a month for a
// monthly file.
void piszNaglowek(KsefXml::Pisarz &p, const Okres::Zakres &okres, const QDateTime &wytworzono,
                  const QString &urzad)
{
    p.start("Naglowek");
    p.kodFormularza(QStringLiteral("JPK_PKPIR (3)"), QStringLiteral("1-0"), QStringLiteral("JPK_PKPIR"));
    p.pole("WariantFormularza", QStringLiteral("3"));
    // Submitted for the first time.
    p.pole("CelZlozenia", QStringLiteral("1"));
    // The creation time is converted to UTC and marked with Z, whatever time zone wytworzono
    // carries.
    p.pole("DataWytworzeniaJPK", wytworzono.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z'));
    p.pole("DataOd", Formats::date(okres.od));
    p.pole("DataDo", Formats::date(okres.przed.addDays(-1)));
    p.pole("KodUrzedu", urzad);
    p.koniec();
}

} // namespace

// A valid birth date alone chooses a natural person; podatnik has already required a first name
// and surname with it. The person's fields go in the etd namespace, a company's in the file's own.
// The two koniec calls close the person or company element and then Podmiot1.
void piszPodatnika(KsefXml::Pisarz &p, const Podatnik &d, const QString &etd)
{
    p.start("Podmiot1");
    p.w.writeAttribute(QStringLiteral("rola"), QStringLiteral("Podatnik"));
    if (d.urodzenie.isValid()) {
        p.start("OsobaFizyczna");
        p.pole(etd, "NIP", d.nip);
        p.pole(etd, "ImiePierwsze", d.imie);
        p.pole(etd, "Nazwisko", d.nazwisko);
        p.pole(etd, "DataUrodzenia", Formats::date(d.urodzenie));
    } else {
        p.start("OsobaNiefizyczna");
        p.pole("NIP", d.nip);
        p.pole("PelnaNazwa", d.nazwa);
    }
    // Email and telephone are optional. An email that is empty, longer than 255 characters or not
    // one token with an @, or a telephone longer than 16, is left out rather than refused.
    static const QRegularExpression email(QStringLiteral("^\\S+@\\S+$"));
    if (d.email.size() <= 255 && email.match(d.email).hasMatch())
        p.pole("Email", d.email);
    if (!d.telefon.isEmpty() && d.telefon.size() <= 16)
        p.pole("Telefon", d.telefon);
    p.koniec();
    p.koniec();
}

// Gives the country and number for K_4A and K_4B, or none when the text holds no digit at all. It
// throws when the text has digits but neither accepted form.
std::optional<std::pair<QString, QString>> identyfikator(const QString &nip)
{
    static const QRegularExpression inne(QStringLiteral("[\\s-]"));
    static const QRegularExpression cyfra(QStringLiteral("\\d"));
    static const QRegularExpression zagraniczny(QStringLiteral("^[A-Z]{2}[0-9A-Z]{2,48}$"));
    const QString s = nip.toUpper().remove(inne);
    if (!s.contains(cyfra))
        return std::nullopt;
    // Without a two-letter prefix, or with PL, the text must be a Polish NIP: "PL 526-025-02-74"
    // and "5260250274" both give PL and the ten digits. Otherwise it must be a country code
    // followed by 2 to 48 letters or digits.
    const bool kraj = s.size() > 2 && s.at(0).isLetter() && s.at(1).isLetter();
    if (!kraj || s.startsWith(QLatin1String("PL"))) {
        const QString numer = kraj ? s.mid(2) : s;
        if (Walidatory::AnalizaNIP(numer) != 0)
            throw Error(QStringLiteral("NIP kontrahenta „%1” jest błędny (zła długość, znaki inne niż cyfry albo zła "
                                       "cyfra kontrolna).").arg(nip));
        return std::make_pair(QStringLiteral("PL"), numer);
    }
    if (!zagraniczny.match(s).hasMatch())
        throw Error(QStringLiteral("Numer podatkowy kontrahenta „%1” nie ma postaci kodu kraju i numeru "
                                   "(litery i cyfry).").arg(nip));
    return std::make_pair(s.left(2), s.mid(2));
}

namespace {

// The sums of the period's entries, as the file writes their amounts.
struct Sumy
{
    int wierszy = 0;
    qint64 przychody = 0, zakupy = 0, wydatki = 0;
};

// The book's columns the file reads, found once by name and read by their index.
struct Kolumny
{
    // Looks each column up once and throws naming the first one missing, so a book without a
    // column fails before any row is written.
    explicit Kolumny(const Query &q)
    {
        const auto indeks = [&q](const char *kolumna) {
            const int i = q.columnIndex(QLatin1String(kolumna));
            if (i < 0)
                throw Error(QStringLiteral("Brak kolumny %1 w Księdze.").arg(QLatin1String(kolumna)));
            return i;
        };
        for (int k = 0; k < 8; ++k)
            kwoty[k] = indeks(kKwoty[k]);
        data = indeks("Data");
        numer = indeks("Numer");
        nazwa = indeks("Nazwa");
        adres = indeks("Adres");
        opis = indeks("Opis");
        ksef = indeks("Numer_KSeF");
        opisBR = indeks("Opis_BR");
        wartoscBR = indeks("Wartosc_BR");
        nip = indeks("NIP");
        uwagi = indeks("Uwagi");
    }

    int kwoty[8] = {};
    int data = 0, numer = 0, nazwa = 0, adres = 0, opis = 0, ksef = 0, opisBR = 0, wartoscBR = 0, nip = 0,
        uwagi = 0;
};

// An amount in grosze, straight from the number the book holds.
qint64 kwota(const Query &q, int r, int kolumna)
{
    // Formats::cents turns the stored number into whole grosze, so the sums add exactly the
    // amounts the file writes.
    return cents(q.value(r, kolumna).toDouble());
}

// The eight amounts of an entry, K_7 ... K_14. The totals are their parts added (revenue
// K_7 + K_8, expenses K_12 + K_13), whatever an entry of an earlier version stored.
std::array<qint64, 8> kwotyWpisu(const Query &q, int r, const Kolumny &kol)
{
    // Indexes 2 and 7 are recomputed from their parts. Stored parts of 100.00 and 20.00 under a
    // stored total of 110.00 write K_9 as 120.00.
    std::array<qint64, 8> k{};
    for (int i = 0; i < 8; ++i)
        k[i] = kwota(q, r, kol.kwoty[i]);
    k[2] = k[0] + k[1];
    k[7] = k[5] + k[6];
    return k;
}

// The rows of the file, written straight into bytes as the document's XML writer lays
// its elements out (a new line and two spaces a level before each element; &, <, > and "
// escaped), so that they go into the document where its writer's next element would; an
// entry's amounts are added to the sums as it is written.
class Wiersze
{
public:
    // The literal newlines and spaces must match the Pisarz's indentation: rows sit one level
    // under JPK, their fields two levels under it.
    void start() { m_out += "\n  <PKPIRWiersz>"; }
    void koniec() { m_out += "\n  </PKPIRWiersz>"; }
    // Escaping the UTF-8 bytes one by one is enough, because the four escaped characters are ASCII
    // and never occur inside a multi-byte sequence.
    void pole(const char *nazwa, const QString &wartosc)
    {
        otworz(nazwa);
        const QByteArray u = wartosc.toUtf8();
        for (const char c : u) {
            switch (c) {
            case '&': m_out += "&amp;"; break;
            case '<': m_out += "&lt;"; break;
            case '>': m_out += "&gt;"; break;
            case '"': m_out += "&quot;"; break;
            default: m_out += c; break;
            }
        }
        zamknij(nazwa);
    }
    // An amount in grosze as Formats::xmlAmount writes it, without a text between.
    void kwota(const char *nazwa, qint64 grosze)
    {
        otworz(nazwa);
        // The magnitude is taken in unsigned arithmetic, so negating even the most negative qint64
        // stays defined.
        const quint64 a = grosze < 0 ? quint64(0) - quint64(grosze) : quint64(grosze);
        char cyfry[32];
        char *koniec = cyfry + sizeof cyfry;
        char *p = koniec;
        // Digits are written backwards from the end of the buffer: -12345 grosze puts "45", ".",
        // "123" and "-" and reads "-123.45". Zero still gives "0.00", because the do-loop runs at
        // least once.
        const unsigned reszta = unsigned(a % 100);
        *--p = char('0' + reszta % 10);
        *--p = char('0' + reszta / 10);
        *--p = '.';
        quint64 zlote = a / 100;
        do {
            *--p = char('0' + zlote % 10);
            zlote /= 10;
        } while (zlote > 0);
        if (grosze < 0)
            *--p = '-';
        // The longest result, a sign, 17 digits of złoty, the point and two decimals, takes 21 of
        // the 32 bytes.
        m_out.append(p, koniec - p);
        zamknij(nazwa);
    }
    const QByteArray &bajty() const { return m_out; }
    void rezerwuj(qsizetype n) { m_out.reserve(n); }

private:
    void otworz(const char *nazwa)
    {
        m_out += "\n    <";
        m_out += nazwa;
        m_out += '>';
    }
    void zamknij(const char *nazwa)
    {
        m_out += "</";
        m_out += nazwa;
        m_out += '>';
    }
    QByteArray m_out;
};

// One entry as a row of the file; refuses what the file cannot hold, naming the entry.
void piszWiersz(Wiersze &p, Sumy &s, const Query &q, const Kolumny &k, int r, int lp)
{
    // The required texts, the KSeF number and the research value are checked before p.start. A
    // later identifier refusal leaves the row unfinished, but any Error leaves zbuduj and no file
    // is returned. The date is read without token; the other texts go through it.
    const auto tekst = [&](int kolumna) { return token(Field::text(q.value(r, kolumna))); };
    const QString data = Field::text(q.value(r, k.data));
    const QString numer = tekst(k.numer);
    const QString nazwa = tekst(k.nazwa);
    const QString adres = tekst(k.adres);
    const QString opis = tekst(k.opis);
    // The subject of every refusal: the entry's Lp. and date, plus " (dowód …)" when the entry has
    // a document number.
    const auto wpis = [&] {
        return QStringLiteral("Wpis Lp. %1 z dnia %2%3")
            .arg(lp)
            .arg(data, numer.isEmpty() ? QString() : QStringLiteral(" (dowód %1)").arg(numer));
    };
    const std::pair<const QString *, const char *> wymagane[] = {
        {&numer, "numeru dowodu księgowego"},
        {&nazwa, "imienia i nazwiska (firmy) kontrahenta"},
        {&adres, "adresu kontrahenta"},
        {&opis, "opisu zdarzenia gospodarczego"}};
    for (const auto &[wartosc, czego] : wymagane)
        if (wartosc->isEmpty())
            throw Error(QStringLiteral("%1 nie ma %2.").arg(wpis(), QString::fromUtf8(czego)));
    const QString ksef = tekst(k.ksef);
    if (!ksef.isEmpty()) {
        const QString blad = Walidatory::BladNumeruKSeF(ksef);
        if (!blad.isEmpty())
            throw Error(wpis() + QStringLiteral(":\r") + blad);
    }
    const QString opisBR = tekst(k.opisBR);
    const qint64 wartoscBR = kwota(q, r, k.wartoscBR);
    // A research value without a description is refused; a description with a zero value writes
    // K_16B as 0.00.
    if (opisBR.isEmpty() && wartoscBR != 0)
        throw Error(QStringLiteral("%1 ma wartość kosztów działalności badawczo-rozwojowej bez ich opisu.").arg(wpis()));

    p.start();
    p.pole("K_1", QString::number(lp));
    p.pole("K_2", data);
    p.pole("K_3A", numer);
    if (!ksef.isEmpty())
        p.pole("K_3B", ksef);
    // An identifier refusal is rethrown with the entry named; an entry whose NIP field holds no
    // digit gets no K_4A or K_4B.
    std::optional<std::pair<QString, QString>> nip;
    try {
        nip = identyfikator(tekst(k.nip));
    } catch (const Error &e) {
        throw Error(wpis() + QStringLiteral(":\r") + e.message());
    }
    if (nip) {
        p.pole("K_4A", nip->first);
        p.pole("K_4B", nip->second);
    }
    p.pole("K_5A", nazwa);
    p.pole("K_5B", adres);
    p.pole("K_6", opis);
    const std::array<qint64, 8> kwoty = kwotyWpisu(q, r, k);
    for (int i = 0; i < 8; ++i)
        p.kwota(kPolaKwot[i], kwoty[i]);
    if (!opisBR.isEmpty()) {
        p.pole("K_16A", opisBR);
        p.kwota("K_16B", wartoscBR);
    }
    const QString uwagi = tekst(k.uwagi);
    if (!uwagi.isEmpty())
        p.pole("K_17", uwagi);
    p.koniec();
    // The sums add the amounts as written: revenue is K_9, purchases are K_10 + K_11, expenses are
    // K_14, all in grosze.
    ++s.wierszy;
    s.przychody += kwoty[2];
    s.zakupy += kwoty[3] + kwoty[4];
    s.wydatki += kwoty[7];
}

// Checks the taxpayer first, then reads the period's entries in date and id order; a period
// without entries is refused, so no file ever has zero rows.
QByteArray zbuduj(Database &db, const Okres::Zakres &okres, const QDateTime &wytworzono, Sumy &sumyOkresu)
{
    const Podatnik d = podatnik(db);
    Query q(&db);
    q.setSql(QStringLiteral("SELECT * FROM Ksiega_podatkowa WHERE Data >= ? AND Data < ? "
                            "ORDER BY Data, ID_Ksiegi"));
    q.bind(okres.od).bind(okres.przed);
    q.open();
    if (q.isEmpty())
        throw Error(QStringLiteral("W tym okresie w Księdze nie ma żadnych wpisów."));
    // The entries are numbered from the start of the year, so a month goes on from the
    // months before it.
    Query przed(&db);
    przed.setSql(QStringLiteral("SELECT count(*) AS n FROM Ksiega_podatkowa WHERE Data >= ? AND Data < ?"));
    // Counts the entries of the same year dated before the period: with 40 earlier entries, the
    // first row of the file gets K_1 41.
    przed.bind(QDate(okres.od.year(), 1, 1)).bind(okres.od);
    przed.open();
    const int poprzednie = przed.field(QStringLiteral("n")).asInteger();

    QByteArray xml;
    KsefXml::Pisarz p(&xml, kNs);
    p.w.writeStartDocument();
    p.w.writeDefaultNamespace(kNs);
    p.w.writeNamespace(kEtd, QStringLiteral("etd"));
    p.start("JPK");
    piszNaglowek(p, okres, wytworzono, d.urzad);
    piszPodatnika(p, d, kEtd);

    // One pass over the entries writes their rows and adds up the sums the rows follow.
    const Kolumny kolumny(q);
    Wiersze wiersze;
    // About 700 bytes are reserved per row, so the buffer need not grow again and again; a longer
    // row still fits, the buffer just grows.
    wiersze.rezerwuj(qsizetype(q.recordCount()) * 700);
    // Reset here, so the caller's Sumy holds only the rows of this build.
    sumyOkresu = Sumy();
    for (int r = 0; r < q.recordCount(); ++r)
        piszWiersz(wiersze, sumyOkresu, q, kolumny, r, poprzednie + r + 1);
    // Costs: stocktaking at the start, purchases and incidental costs, expenses, less the
    // stocktaking at the end; income: revenue less costs. The stocktakings are those dated
    // within the period: a month's file has the year's opening one only in January and its
    // closing one only in December.
    const SpisyZNatury::Okresu spisy = SpisyZNatury::dlaOkresu(db, okres);
    // With opening stock 1 000.00, purchases 500.00, expenses 300.00 and closing stock 800.00,
    // costs are 1 000.00; with revenue of 2 500.00, P_4 is 1 500.00.
    const qint64 koszty = spisy.poczatek + sumyOkresu.zakupy + sumyOkresu.wydatki - spisy.koniec;
    p.start("PKPIRInfo");
    p.pole("P_1", Formats::xmlAmount(spisy.poczatek));
    p.pole("P_2", Formats::xmlAmount(spisy.koniec));
    p.pole("P_3", Formats::xmlAmount(koszty));
    p.pole("P_4", Formats::xmlAmount(sumyOkresu.przychody - koszty));
    p.koniec();
    for (const SpisyZNatury::Spis &s : spisy.wCiagu) {
        p.start("PKPIRSpis");
        p.pole("P_5A", Formats::date(s.data));
        p.pole("P_5B", Formats::xmlAmount(s.grosze));
        p.koniec();
    }
    // The writer has written nothing it holds back, so the rows follow its last element.
    p.w.device()->write(wiersze.bajty());
    // The control section follows the rows; its count and revenue come from piszWiersz, so they
    // match the rows written.
    p.start("PKPIRCtrl");
    p.pole("LiczbaWierszy", QString::number(sumyOkresu.wierszy));
    p.pole("SumaPrzychodow", Formats::xmlAmount(sumyOkresu.przychody));
    p.koniec();
    p.koniec(); // JPK
    p.w.writeEndDocument();

    // The finished document is checked against the bundled schema; any failure refuses the whole
    // file instead of returning it.
    const QString blad = KsefXml::schemaErrorOfOwn(xml, KsefXml::Schemat::JpkPkpir);
    if (!blad.isEmpty())
        throw Error(QStringLiteral("Plik nie spełnia schematu JPK_PKPIR(3): %1").arg(blad));
    return xml;
}

} // namespace

// A range of one whole year that starts in January is named by the year; any other range by the
// year and month of its start.
QString nazwaOkresu(const Okres::Zakres &okres)
{
    if (okres.od.month() == 1 && okres.przed == okres.od.addYears(1))
        return QString::number(okres.od.year());
    return okres.od.toString(QStringLiteral("yyyy-MM"));
}

QString nazwaPliku(const Okres::Zakres &okres)
{
    return QStringLiteral("JPK_PKPIR_%1.xml").arg(nazwaOkresu(okres));
}

// Every Error of the build is thrown again with the period's name before it, so the message says
// which file was not made; on failure nothing is returned.
Plik dokument(Database &db, const Okres::Zakres &okres, const QDateTime &wytworzono)
{
    Plik plik;
    plik.okres = nazwaOkresu(okres);
    try {
        Sumy wynik;
        plik.xml = zbuduj(db, okres, wytworzono, wynik);
        plik.wierszy = wynik.wierszy;
        plik.przychody = wynik.przychody;
    } catch (const Error &e) {
        throw Error(QStringLiteral("Nie zapisano Księgi za okres %1 do pliku JPK_PKPIR.\r%2").arg(plik.okres, e.message()));
    }
    return plik;
}

// The returned text gives the path, the number of entries and the revenue; the grosze are divided
// by 100 only for display.
QString zapisz(const Plik &plik, const QString &sciezka)
{
    const QString blad = KsefXml::zapiszPlik(plik.xml, sciezka);
    if (!blad.isEmpty())
        throw Error(QStringLiteral("Nie zapisano Księgi za okres %1 do pliku JPK_PKPIR.\r%2").arg(plik.okres, blad));
    return QStringLiteral("Zapisano Księgę za okres %1 w pliku JPK_PKPIR:\r%2\rWpisów: %3, przychód razem: %4 zł.")
        .arg(plik.okres, sciezka)
        .arg(plik.wierszy)
        .arg(Formats::groupedAmount(double(plik.przychody) / 100));
}

QString eksportuj(Database &db, const Okres::Zakres &okres, const QString &sciezka)
{
    return zapisz(dokument(db, okres), sciezka);
}

const QMap<QString, QString> &urzedySkarbowe()
{
    // Built once from the schema's enumeration: each value is a code, and the documentation after
    // it is that office's name, its whitespace simplified. A resource that cannot be opened gives
    // an empty map, kept for the rest of the run.
    static const QMap<QString, QString> urzedy = [] {
        QMap<QString, QString> m;
        QFile f(QStringLiteral(":/jpk/KodyUrzedowSkarbowych_v8-0E.xsd"));
        if (!f.open(QIODevice::ReadOnly))
            return m;
        QXmlStreamReader r(&f);
        QString kod;
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement)
                continue;
            // kod keeps the last enumeration value seen, so each documentation element is paired
            // with the enumeration before it.
            if (r.name() == QLatin1String("enumeration"))
                kod = r.attributes().value(QStringLiteral("value")).toString();
            else if (r.name() == QLatin1String("documentation") && !kod.isEmpty())
                m.insert(kod, r.readElementText().simplified());
        }
        return m;
    }();
    return urzedy;
}

} // namespace JpkPkpir
