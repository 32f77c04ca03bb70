// FA(3) e-invoices (see KsefFa3.h). Amounts are counted in whole grosze, so the sums of
// a document are checked exactly; the file writes them with a dot and two decimals.
#include "KsefFa3.h"
#include "Waluty.h"

#include "KsefXml.h"
#include "NumerKsef.h"
#include "KsefFa3Elementy.h"
#include "KsefFa3Rodzaje.h"
#include "Korekty.h"
#include "Rekordy.h"
#include "Database.h"
#include "Errors.h"
#include "Formats.h"
#include "Query.h"
#include "Transaction.h"
#include "Slownie.h"
#include "Walidatory.h"
#include "SumyFaktury.h"
#include "FaktyFa3.h"
#include "Identyfikator.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <algorithm>
#include <array>

namespace KsefFa3 {

namespace {

const QString kNs = KsefXml::kNamespace;

// --- Amounts, rates, texts -------------------------------------------------------------

using KsefXml::cyfryNip;
using KsefXml::token;

// Grosze as the schema writes an amount: "-12.05".
QString kwota(qint64 grosze) { return Formats::xmlAmount(grosze); }

// Grosze as the program shows an amount: "12,05".
QString pokaz(qint64 grosze) { return Kwota::zGroszy(grosze).tekst(); }

// A unit price with up to eight decimals, at least two.
QString cena(double value) { return Dziesietna::zDouble(value).tekst(2).replace(QLatin1Char(','), QLatin1Char('.')); }

// A decimal of the file ("-12.5", at most two decimals after the schema's check) in grosze.
qint64 groszeZPliku(const QString &tekst)
{
    QString t = tekst.trimmed();
    const bool minus = t.startsWith(QLatin1Char('-'));
    if (minus || t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    const int kropka = t.indexOf(QLatin1Char('.'));
    const QString cale = kropka < 0 ? t : t.left(kropka);
    const QString ulamek = kropka < 0 ? QString() : t.mid(kropka + 1);
    const qint64 v = cale.toLongLong() * 100 + (ulamek + QStringLiteral("00")).left(2).toLongLong();
    return minus ? -v : v;
}

// The tax of a net value at a whole rate, halves away from zero.
qint64 podatek(qint64 netto, int stawka)
{
    const qint64 v = netto * stawka;
    return (v >= 0 ? v + 50 : v - 50) / 100;
}

// The rate groups of the document's sums, in its order: the suffix of P_13_x (and P_14_x),
// whether it has a tax sum, its rates as a text, and the codes (P_12) in it.
struct Grupa
{
    const char *sufiks;
    bool podatek;
    const char *stawki;
    std::array<const char *, 2> kody;
};
constexpr std::array<Grupa, 11> kGrupy = {{{"1", true, "23% i 22%", {"23", "22"}},
                                           {"2", true, "8% i 7%", {"8", "7"}},
                                           {"3", true, "5%", {"5", nullptr}},
                                           {"4", true, "4% i 3%", {"4", "3"}},
                                           {"6_1", false, "0% (kraj)", {"0 KR", nullptr}},
                                           {"6_2", false, "0% (WDT)", {"0 WDT", nullptr}},
                                           {"6_3", false, "0% (eksport)", {"0 EX", nullptr}},
                                           {"7", false, "zw", {"zw", nullptr}},
                                           {"8", false, "np I", {"np I", nullptr}},
                                           {"9", false, "np II", {"np II", nullptr}},
                                           {"10", false, "oo", {"oo", nullptr}}}};

// The group of a rate code, -1 for one the structure has no sum for (an older percent).
int grupa(const QString &kod)
{
    for (int g = 0; g < int(kGrupy.size()); ++g)
        for (const char *k : kGrupy[g].kody)
            if (k && kod == QLatin1String(k))
                return g;
    return -1;
}

// A line's rate code as the structure writes it (a stored bare 0 is "0 KR"); a text that is
// no code stays as it is, for the refusal to name.
QString kodLinii(const Query &pozycje, int r)
{
    const QString tekst = Field::text(pozycje.value(r, QStringLiteral("VAT")));
    const QString kod = RachunekFaktury::Stawka::normalizuj(tekst);
    return kod.isEmpty() ? tekst : kod;
}

// A quantity as the structure writes it: a dot and at most six decimals ("288.52").
QString ilosc(const Dziesietna &d) { return d.tekst().replace(QLatin1Char(','), QLatin1Char('.')); }

Query firma(Database &db)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT * FROM Firma LIMIT 1"));
    q.open();
    if (q.isEmpty())
        throw Error(QStringLiteral("Brak danych firmy w ustawieniach programu."));
    return q;
}

// --- Export ------------------------------------------------------------------------------

// The characters KSeF refuses in a document although XML allows them (its list of
// discouraged characters): the C1 controls U+007F–U+009F, U+FDD0–U+FDEF and the last two
// code points of every plane. Error naming the element, the character and the text.
void sprawdzZnaki(const QString &element, const QString &tekst)
{
    const QList<uint> znaki = tekst.toUcs4();
    for (const uint c : znaki) {
        const bool zly = (c >= 0x7F && c <= 0x9F) || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
        if (zly)
            throw Error(QStringLiteral("Pole %1 zawiera znak U+%2, którego KSeF nie przyjmuje (znak sterujący, "
                                       "niewidoczny na ekranie):\r„%3”\rUsuń ten znak z danych faktury "
                                       "(najczęściej trafia do nich przy wklejaniu tekstu).")
                            .arg(element)
                            .arg(c, 4, 16, QLatin1Char('0'))
                            .arg(tekst));
    }
}

// The buyer's identifier as FA(3) writes it, by the kind the invoice stores: a Polish NIP
// with its right check digit (NIP), a VAT number of another member state of its form
// (KodUE and NrVatUE: "DE", "123456789"), another tax identifier with its country (KodKraju
// and NrID), or none for a buyer marked as having none (BrakID, a private person). A NIP
// that is not one, or an EU VAT number of a wrong form, is refused: a buyer written
// "without identifier" never receives the invoice in KSeF. The address carries the
// buyer's country.
struct Nabywca
{
    QString nip, kodUE, nrVatUE, kodKraju, nrId;
    bool brak = false;
    QString kraj = QStringLiteral("PL"); // of the address
};
Nabywca nabywca(const QString &tekst, const QString &nazwa, const QString &rodzaj, const QString &kraj)
{
    Nabywca n;
    const Identyfikator::Rodzaj r = Identyfikator::zKodu(rodzaj);
    n.kraj = Identyfikator::czyKodKraju(kraj) ? kraj : QStringLiteral("PL");
    if (r == Identyfikator::Rodzaj::Brak) {
        n.brak = true;
        return n;
    }
    if (r == Identyfikator::Rodzaj::Inny) {
        if (tekst.trimmed().isEmpty())
            throw Error(QStringLiteral("Nabywca (%1) ma wybrany inny identyfikator podatkowy, ale go nie wpisano.").arg(nazwa));
        n.kodKraju = n.kraj;
        n.nrId = tekst.trimmed();
        return n;
    }
    if (r == Identyfikator::Rodzaj::VatUE) {
        const QString blad = Identyfikator::bladVatUE(tekst);
        if (!blad.isEmpty())
            throw Error(QStringLiteral("Nabywca (%1): %2").arg(nazwa, blad));
        const Identyfikator::NumerUE numer = *Identyfikator::rozbierzUE(tekst);
        n.kodUE = numer.prefiks;
        n.nrVatUE = numer.numer;
        return n;
    }
    const QString nip = cyfryNip(tekst);
    if (Identyfikator::znaki(tekst).isEmpty())
        throw Error(QStringLiteral("Nabywca (%1) nie ma NIP ani numeru VAT UE. Wpisz go albo oznacz nabywcę jako "
                                   "osobę bez identyfikatora podatkowego (osoba prywatna).")
                        .arg(nazwa));
    if (Walidatory::Czy_same_cyfry(nip) && nip.size() == 10) {
        if (Walidatory::AnalizaNIP(nip) != 0)
            throw Error(QStringLiteral("NIP nabywcy „%1” ma błędną cyfrę kontrolną; KSeF udostępnia fakturę "
                                       "nabywcy po jego NIP, więc popraw go przed zapisem pliku.")
                            .arg(tekst));
        n.nip = nip;
        return n;
    }
    throw Error(QStringLiteral("Identyfikator nabywcy „%1” nie jest ani NIP (10 cyfr), ani numerem VAT innego państwa "
                               "UE (kod kraju i do 12 znaków, np. DE123456789). Popraw go albo oznacz nabywcę jako "
                               "osobę bez identyfikatora podatkowego (osoba prywatna).")
                    .arg(tekst));
}

// What KSeF refuses of the invoice itself: no lines (where its kind needs them), an issue
// date after today.
void sprawdzFakture(const Query &f, const Query &pozycje, const QDate &dzis, bool bezWierszy = false)
{
    if (pozycje.recordCount() == 0 && !bezWierszy)
        throw Error(QStringLiteral("Faktura nie ma żadnej pozycji; KSeF nie przyjmuje faktury bez pozycji."));
    const QDate wystawiona = f.field(QStringLiteral("Data_wystawienia")).asDate();
    if (wystawiona > dzis)
        throw Error(QStringLiteral("Data wystawienia %1 jest późniejsza niż dzisiejsza (%2); KSeF nie przyjmuje "
                                   "faktury wystawionej z datą przyszłą.")
                        .arg(Formats::date(wystawiona), Formats::date(dzis)));
}

// The FA(3) writer: elements in the structure's namespace.
class Pisarz : public KsefXml::Pisarz, public KsefFa3Rodzaje::Wyjscie
{
public:
    explicit Pisarz(QByteArray *out) : KsefXml::Pisarz(out, kNs) {}
    void otworz(const char *nazwa) override { start(nazwa); }
    void wpisz(const char *nazwa, const QString &wartosc) override { pole(nazwa, wartosc); }
    void zamknij() override { koniec(); }
    // Every text is checked for the characters KSeF refuses before it is written.
    void pole(const char *nazwa, const QString &wartosc)
    {
        sprawdzZnaki(QLatin1String(nazwa), wartosc);
        KsefXml::Pisarz::pole(nazwa, wartosc);
    }
    // An address: the street in the first line, postal code and city in the second; an
    // address without a street has the city line first.
    void adres(const QString &ulica, const QString &kodMiasto, const QString &kraj = QStringLiteral("PL"))
    {
        start("Adres");
        pole("KodKraju", kraj);
        pole("AdresL1", ulica.isEmpty() ? kodMiasto : ulica);
        if (!ulica.isEmpty() && !kodMiasto.isEmpty())
            pole("AdresL2", kodMiasto);
        koniec();
    }
};

struct Sumy
{
    std::array<qint64, kGrupy.size()> netto{}, vat{}, vatZl{};
    std::array<bool, kGrupy.size()> jest{};
    qint64 brutto = 0;
};

// The document's sums: the invoice's stored per-rate figures added up by group, and its
// stored total; the lines only say which groups the invoice has and must all have a rate
// code the structure knows.
Sumy sumyFaktury(Database &db, qint64 id, const Query &pozycje)
{
    Sumy s;
    for (int r = 0; r < pozycje.recordCount(); ++r) {
        const QString stawka = kodLinii(pozycje, r);
        const int g = grupa(stawka);
        if (g < 0)
            throw Error(QStringLiteral("Pozycja %1 („%2”) ma stawkę VAT „%3”, której struktura FA(3) "
                                       "nie zna (zna %4).")
                            .arg(r + 1)
                            .arg(Field::text(pozycje.value(r, QStringLiteral("Towar"))), stawka,
                                 RachunekFaktury::Stawka::kody().join(QStringLiteral(", "))));
        s.jest[g] = true;
    }
    const RachunekFaktury::Sumy zapisane = SumyFaktury::odczytaj(db, id);
    for (const RachunekFaktury::SumaStawki &st : zapisane.stawki) {
        const int g = grupa(st.stawka.kod);
        if (g < 0)
            continue;
        s.jest[g] = true;
        s.netto[g] += st.netto.grosze();
        s.vat[g] += st.vat.grosze();
    }
    s.brutto = zapisane.brutto.grosze();
    // An invoice in a foreign currency: each group's VAT in złote (P_14_xW).
    if (const std::optional<Waluty::Zlote> z = Waluty::zlote(db, id))
        for (auto it = z->vat.cbegin(); it != z->vat.cend(); ++it)
            if (const int g = grupa(it.key()); g >= 0)
                s.vatZl[g] += it.value().grosze();
    return s;
}

void piszPodmioty(Pisarz &p, const Query &f, const Query &firma, const FaktyFa3::Naglowek &fakty)
{
    const auto pole = [&f](const char *nazwa) { return token(f.field(QLatin1String(nazwa)).asString()); };
    const auto zFirmy = [&firma](const char *nazwa) { return token(firma.field(QLatin1String(nazwa)).asString()); };

    p.start("Podmiot1");
    p.start("DaneIdentyfikacyjne");
    p.pole("NIP", cyfryNip(zFirmy("NIP")));
    p.pole("Nazwa", zFirmy("Nazwa"));
    p.koniec();
    p.adres(zFirmy("Ulica"), token(zFirmy("Kod") + QLatin1Char(' ') + zFirmy("Miasto")));
    p.koniec();

    // A buyer marked without identifier in the facts is one whatever its kind says.
    const Nabywca n = nabywca(pole("Kup_NIP"), pole("Kup_Nazwa"),
                              fakty.nabywca_bez_id ? QStringLiteral("BRAK") : pole("Kup_Rodzaj_identyfikatora"),
                              pole("Kup_Kraj"));
    p.start("Podmiot2");
    p.start("DaneIdentyfikacyjne");
    if (!n.nip.isEmpty()) {
        p.pole("NIP", n.nip);
    } else if (!n.kodUE.isEmpty()) {
        p.pole("KodUE", n.kodUE);
        p.pole("NrVatUE", n.nrVatUE);
    } else if (!n.nrId.isEmpty()) {
        p.pole("KodKraju", n.kodKraju);
        p.pole("NrID", n.nrId);
    } else {
        p.pole("BrakID", QStringLiteral("1"));
    }
    p.pole("Nazwa", pole("Kup_Nazwa"));
    p.koniec();
    if (!pole("Kup_Ulica").isEmpty() || !pole("Kup_Miasto").isEmpty())
        p.adres(pole("Kup_Ulica"), pole("Kup_Miasto"), n.kraj);
    p.pole("JST", QStringLiteral("2"));
    p.pole("GV", QStringLiteral("2"));
    p.koniec();
}

// What the rate codes of an invoice's lines say in its annotations: reverse charge (P_18,
// "odwrotne obciążenie": the buyer accounts for the tax) for a line "oo" (the buyer in
// Poland) or "np II" (a service of art. 28b to a business of another member state, art. 100
// ust. 1 pkt 4), and for an exempt ("zw") line the exemption with its legal basis.
struct Kody
{
    bool odwrotne = false;
    bool zwolnione = false;
    QString podstawa, tekst; // "P_19A", "P_19B" or "P_19C" and its text
};

Kody kodyFaktury(const Query &f, const Query &pozycje)
{
    Kody k;
    for (int r = 0; r < pozycje.recordCount(); ++r) {
        const QString kod = kodLinii(pozycje, r);
        k.odwrotne = k.odwrotne || kod == QLatin1String("oo") || kod == QLatin1String("np II");
        k.zwolnione = k.zwolnione || kod == QLatin1String("zw");
    }
    k.podstawa = f.field(QStringLiteral("Zwolnienie_podstawa")).asString();
    k.tekst = token(f.field(QStringLiteral("Zwolnienie_tekst")).asString());
    if (k.zwolnione && k.tekst.isEmpty())
        throw Error(QStringLiteral("Faktura ma pozycje zwolnione od podatku (zw), a nie podaje podstawy "
                                   "prawnej zwolnienia. Wpisz ją na fakturze albo w ustawieniach programu."));
    if (k.zwolnione && k.podstawa != QLatin1String("P_19A") && k.podstawa != QLatin1String("P_19B")
        && k.podstawa != QLatin1String("P_19C"))
        k.podstawa = QStringLiteral("P_19A");
    return k;
}

void piszAdnotacje(Pisarz &p, const Kody &kody, const FaktyFa3::Naglowek &fakty)
{
    // Cash accounting, self-billing and split payment as the invoice has them; reverse charge
    // and exemption as the lines' codes say; no new means of transport, simplified procedure
    // or margin.
    const auto takNie = [](bool tak) { return tak ? QStringLiteral("1") : QStringLiteral("2"); };
    p.start("Adnotacje");
    p.pole("P_16", takNie(fakty.metoda_kasowa));
    p.pole("P_17", takNie(fakty.samofakturowanie));
    p.pole("P_18", takNie(kody.odwrotne));
    p.pole("P_18A", takNie(fakty.mpp));
    p.start("Zwolnienie");
    if (kody.zwolnione) {
        p.pole("P_19", QStringLiteral("1"));
        p.pole(kody.podstawa.toLatin1().constData(), kody.tekst);
    } else {
        p.pole("P_19N", QStringLiteral("1"));
    }
    p.koniec();
    p.start("NoweSrodkiTransportu");
    p.pole("P_22N", QStringLiteral("1"));
    p.koniec();
    p.pole("P_23", QStringLiteral("2"));
    p.start("PMarzy");
    p.pole("P_PMarzyN", QStringLiteral("1"));
    p.koniec();
    p.koniec();
}

// A line's quantity, unit price and value: net (P_9A, P_11), or on a gross-priced invoice
// gross (P_9B, P_11A) with the line's tax (P_11Vat); a line without a quantity (a value
// only) has neither quantity nor price.
void piszIloscICene(Pisarz &p, const Query &pozycje, int r, bool brutto)
{
    const QVariant iloscLinii = pozycje.value(r, QStringLiteral("Ilosc"));
    if (!iloscLinii.isNull()) {
        p.pole("P_8B", ilosc(Dziesietna::zDouble(iloscLinii.toDouble())));
        p.pole(brutto ? "P_9B" : "P_9A", cena(pozycje.value(r, QStringLiteral("Cena_jednostkowa")).toDouble()));
    }
    // The line's discount (P_10) stands between the price and the value.
    const QVariant rabat = pozycje.value(r, QStringLiteral("Rabat"));
    if (!rabat.isNull())
        p.pole("P_10", cena(rabat.toDouble()));
    const auto kwotaLinii = [&](const char *kolumna) {
        return Kwota::zDouble(pozycje.value(r, QLatin1String(kolumna)).toDouble()).xml();
    };
    if (brutto) {
        p.pole("P_11A", kwotaLinii("Wartosc_Brutto"));
        p.pole("P_11Vat", kwotaLinii("Wartosc_VAT"));
    } else {
        p.pole("P_11", kwotaLinii("Wartosc_Netto"));
    }
}

// The line `r` of `pozycje` as the line `nr` of the document; a correction's line as it
// stood before carries StanPrzed. kurs: the rate of a foreign-currency invoice, written with
// each line (KursWaluty); empty for one in złote.
void piszWiersz(Pisarz &p, const Query &pozycje, int r, int nr, bool brutto, bool stanPrzed, const QString &kurs)
{
    {
        const auto tekst = [&](const char *nazwa) { return token(Field::text(pozycje.value(r, QLatin1String(nazwa)))); };
        const QVariant dostawa = pozycje.value(r, QStringLiteral("Data_dostawy"));
        p.start("FaWiersz");
        p.pole("NrWierszaFa", QString::number(nr));
        if (!dostawa.isNull() && !Field::text(dostawa).isEmpty())
            p.pole("P_6A", Field::text(dostawa));
        p.pole("P_7", tekst("Towar"));
        if (!tekst("PKWiU").isEmpty())
            p.pole("PKWiU", tekst("PKWiU"));
        if (!tekst("Jednostka_miary").isEmpty())
            p.pole("P_8A", tekst("Jednostka_miary"));
        piszIloscICene(p, pozycje, r, brutto);
        p.pole("P_12", kodLinii(pozycje, r));
        if (Field(QString(), pozycje.value(r, QStringLiteral("Zalacznik_15"))).asInteger() == 1)
            p.pole("P_12_Zal_15", QStringLiteral("1"));
        if (!tekst("GTU").isEmpty())
            p.pole("GTU", tekst("GTU"));
        if (!kurs.isEmpty())
            p.pole("KursWaluty", kurs);
        if (stanPrzed)
            p.pole("StanPrzed", QStringLiteral("1"));
        p.koniec();
    }
}

// The invoice's lines; a correction's as FA(3) shows them: each line as it stood before
// (StanPrzed) followed by the line after, under the same number; lines added or dropped by
// the correction stand alone.
void piszPozycje(Pisarz &p, const Query &pozycje, const Query *przed, bool brutto, const QString &kurs)
{
    const int ilePrzed = przed ? przed->recordCount() : 0;
    for (int r = 0; r < std::max<int>(ilePrzed, pozycje.recordCount()); ++r) {
        if (r < ilePrzed)
            piszWiersz(p, *przed, r, r + 1, brutto, true, kurs);
        if (r < pozycje.recordCount())
            piszWiersz(p, pozycje, r, r + 1, brutto, false, kurs);
    }
}

void piszPlatnosc(Pisarz &p, const Query &f, const Query &firma, const FaktyFa3::Naglowek &fakty)
{
    const QDate termin = f.field(QStringLiteral("Termin_zaplaty")).asDate();
    const QString sposob = token(f.field(QStringLiteral("Sposob_zaplaty")).asString());
    const bool zaplacono = f.field(QStringLiteral("Zaplacono")).asString() == QLatin1String("Tak");
    if (zaplacono && !fakty.data_zaplaty.isValid())
        throw Error(QStringLiteral("Faktura jest oznaczona jako zapłacona, ale nie ma daty zapłaty; wpisz ją w "
                                   "fakturze (FA(3) podaje datę zapłaty zapłaconej faktury)."));
    if (!termin.isValid() && sposob.isEmpty() && !zaplacono && fakty.forma_platnosci == 0
        && fakty.zaplaty_czesciowe.isEmpty())
        return;
    p.start("Platnosc");
    if (zaplacono) {
        p.pole("Zaplacono", QStringLiteral("1"));
        p.pole("DataZaplaty", Formats::date(fakty.data_zaplaty));
    } else if (!fakty.zaplaty_czesciowe.isEmpty()) {
        p.pole("ZnacznikZaplatyCzesciowej", QStringLiteral("1"));
        for (const QString &wpis : fakty.zaplaty_czesciowe.split(QLatin1Char('\r'), Qt::SkipEmptyParts)) {
            const QStringList czesci = wpis.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            p.start("ZaplataCzesciowa");
            p.pole("KwotaZaplatyCzesciowej", czesci.value(0));
            p.pole("DataZaplatyCzesciowej", czesci.value(1));
            if (czesci.size() > 2)
                p.pole("FormaPlatnosci", czesci.value(2));
            p.koniec();
        }
    }
    if (termin.isValid()) {
        p.start("TerminPlatnosci");
        p.pole("Termin", Formats::date(termin));
        p.koniec();
    }
    // The form as the invoice chose it, else as its payment text names it.
    const int kod = fakty.forma_platnosci != 0 ? fakty.forma_platnosci : FaktyFa3::kodFormy(sposob);
    const QString forma = kod != 0 ? QString::number(kod) : QString();
    if (!forma.isEmpty()) {
        p.pole("FormaPlatnosci", forma);
    } else if (!sposob.isEmpty()) {
        p.pole("PlatnoscInna", QStringLiteral("1"));
        p.pole("OpisPlatnosci", sposob);
    }
    // A transfer goes to the company's account.
    QString konto = firma.field(QStringLiteral("Numer_konta")).asString();
    konto.remove(QRegularExpression(QStringLiteral("\\s")));
    if (forma == QLatin1String("6") && !konto.isEmpty()) {
        p.start("RachunekBankowy");
        p.pole("NrRB", konto);
        const QString bank = token(firma.field(QStringLiteral("Nazwa_banku")).asString());
        if (!bank.isEmpty())
            p.pole("NazwaBanku", bank);
        p.koniec();
    }
    p.koniec();
}

Query naglowek(Database &db, qint64 id)
{
    Query f(&db);
    f.setSql(QStringLiteral("SELECT * FROM Faktury WHERE ID_Faktury = ? AND ID_Faktury > 0"));
    f.bind(id);
    f.open();
    if (f.isEmpty())
        throw Error(QStringLiteral("Nie ma takiej faktury w bazie danych programu."));
    return f;
}

} // namespace

qint64 fakturaSprzedazy(Database &db, const QString &numer)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT ID_Faktury FROM Faktury WHERE Numer_faktury = ? AND "
                            "Rodzaj_faktury = 'FS' AND ID_Faktury > 0"));
    q.bind(numer);
    q.open();
    if (q.isEmpty())
        throw Error(QStringLiteral("Nie ma faktury sprzedaży numer %1 w bazie danych programu.").arg(numer));
    if (q.recordCount() > 1)
        throw Error(QStringLiteral("Numer %1 ma %2 faktury sprzedaży w bazie danych programu; nie "
                                   "wiadomo, którą zapisać.")
                        .arg(numer)
                        .arg(q.recordCount()));
    return q.field(QStringLiteral("ID_Faktury")).value().toLongLong();
}

namespace {

QByteArray zbuduj(Database &db, const Query &f, qint64 id, const QDateTime &wytworzono)
{
    if (f.field(QStringLiteral("Rodzaj_faktury")).asString() != QLatin1String("FS"))
        throw Error(QStringLiteral("To jest faktura zakupu; do pliku KSeF zapisuje się tylko faktury "
                                   "sprzedaży (FS)."));
    const Query dane = firma(db);
    Query pozycje(&db);
    pozycje.setSql(QStringLiteral("SELECT * FROM Faktury_Detale WHERE ID_Faktury = ? ORDER BY ID_Detalu"));
    pozycje.bind(id);
    pozycje.open();
    const PowiazaniaFaktur::Dane rodzaj = PowiazaniaFaktur::wczytaj(db, id);
    const bool korekta = PowiazaniaFaktur::korekta(rodzaj.typ);
    Query przed(&db);
    przed.setSql(QStringLiteral("SELECT * FROM Faktury_Detale_Przed WHERE ID_Faktury = ? ORDER BY ID_Detalu"));
    przed.bind(id);
    przed.open();
    Query zamowienie(&db);
    zamowienie.setSql(QStringLiteral("SELECT * FROM Zamowienia_Detale WHERE ID_Faktury = ? ORDER BY ID_Detalu"));
    zamowienie.bind(id);
    zamowienie.open();
    sprawdzFakture(f, pozycje, QDate::currentDate(), KsefFa3Rodzaje::bezWierszy(rodzaj.typ));
    Sumy sumy = sumyFaktury(db, id, pozycje);
    // A correction shows the groups of its lines before too (a rate corrected shows both).
    if (korekta) {
        const Sumy sumyPrzed = sumyFaktury(db, id, przed);
        for (size_t g = 0; g < kGrupy.size(); ++g)
            sumy.jest[g] = sumy.jest[g] || sumyPrzed.jest[g];
    }
    const FaktyFa3::Naglowek fakty = FaktyFa3::odczytaj(db, id);
    // A "0 WDT" line to a buyer without another member state's VAT number (an invoice saved
    // before the save checked it) is not written as an intra-Community supply.
    {
        ZapisFaktury::Naglowek n;
        n.rodzaj_faktury = QStringLiteral("FS");
        n.kup_nazwa = f.field(QStringLiteral("Kup_Nazwa")).asString();
        n.kup_nip = f.field(QStringLiteral("Kup_NIP")).asString();
        n.kup_kraj = f.field(QStringLiteral("Kup_Kraj")).asString();
        n.kup_rodzaj = fakty.nabywca_bez_id ? QStringLiteral("BRAK") : f.field(QStringLiteral("Kup_Rodzaj_identyfikatora")).asString();
        const QString blad = ZapisFaktury::bladWdt(n, sumy.jest[size_t(grupa(QStringLiteral("0 WDT")))]);
        if (!blad.isEmpty())
            throw Error(blad);
    }
    // A foreign currency needs its rate, at most six places as the structure holds it.
    const Waluty::Kurs waluta = Waluty::odczytaj(db, id);
    QString kursPozycji;
    if (waluta.obca()) {
        if (!waluta.jestKurs())
            throw Error(QStringLiteral("Faktura jest w walucie %1 i nie ma kursu NBP; wpisz kurs w nagłówku faktury.")
                            .arg(waluta.waluta));
        if (waluta.kurs.jednostki() % 100 != 0)
            throw Error(QStringLiteral("Kurs %1 ma więcej niż sześć miejsc po przecinku, a struktura FA(3) zapisuje "
                                       "najwyżej sześć.")
                            .arg(Waluty::kursTekst(waluta.kurs)));
        kursPozycji = Waluty::kursXml(waluta.kurs);
    }

    QByteArray xml;
    Pisarz p(&xml);
    p.w.writeStartDocument();
    p.w.writeDefaultNamespace(kNs);
    p.start("Faktura");
    p.start("Naglowek");
    p.kodFormularza(QStringLiteral("FA (3)"), QStringLiteral("1-0E"), QStringLiteral("FA"));
    p.pole("WariantFormularza", QStringLiteral("3"));
    p.pole("DataWytworzeniaFa", wytworzono.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z'));
    p.pole("SystemInfo", QStringLiteral("Talvena"));
    p.koniec();

    piszPodmioty(p, f, dane, fakty);

    p.start("Fa");
    p.pole("KodWaluty", waluta.obca() ? waluta.waluta : Waluty::kPln);
    p.pole("P_1", Formats::date(f.field(QStringLiteral("Data_wystawienia")).asDate()));
    const QString miejsce = token(f.field(QStringLiteral("Miejsce_wystawienia")).asString());
    if (!miejsce.isEmpty())
        p.pole("P_1M", miejsce);
    p.pole("P_2", token(f.field(QStringLiteral("Numer_faktury")).asString()));
    // A billing period stands in place of the sale date.
    const QDate sprzedaz = f.field(QStringLiteral("Data_sprzedazy")).asDate();
    if (fakty.okres_od.isValid() && fakty.okres_do.isValid()) {
        p.start("OkresFa");
        p.pole("P_6_Od", Formats::date(fakty.okres_od));
        p.pole("P_6_Do", Formats::date(fakty.okres_do));
        p.koniec();
    } else if (sprzedaz.isValid()) {
        p.pole("P_6", Formats::date(sprzedaz));
    }
    for (size_t g = 0; g < kGrupy.size(); ++g) {
        if (!sumy.jest[g])
            continue;
        p.pole(QByteArray("P_13_").append(kGrupy[g].sufiks).constData(), kwota(sumy.netto[g]));
        if (kGrupy[g].podatek)
            p.pole(QByteArray("P_14_").append(kGrupy[g].sufiks).constData(), kwota(sumy.vat[g]));
        // The VAT in złote of a foreign-currency invoice (the groups of a tax: 1 to 4).
        if (kGrupy[g].podatek && waluta.obca() && g < 4)
            p.pole(QByteArray("P_14_").append(kGrupy[g].sufiks).append("W").constData(), kwota(sumy.vatZl[g]));
    }
    p.pole("P_15", kwota(sumy.brutto));
    // An advance invoice without lines has its annotations from its order.
    piszAdnotacje(p, kodyFaktury(f, pozycje.recordCount() == 0 ? zamowienie : pozycje), fakty);
    p.pole("RodzajFaktury", PowiazaniaFaktur::kod(rodzaj.typ));
    KsefFa3Rodzaje::piszPoRodzaju(p, rodzaj);
    piszPozycje(p, pozycje, korekta ? &przed : nullptr,
                RachunekFaktury::metoda(f.field(QStringLiteral("Metoda")).asString()) == RachunekFaktury::Metoda::OdBrutto,
                kursPozycji);
    piszPlatnosc(p, f, dane, fakty);
    KsefFa3Rodzaje::piszZamowienie(p, rodzaj);
    p.koniec(); // Fa
    p.koniec(); // Faktura
    p.w.writeEndDocument();

    // Checked against the schema before anyone sees it.
    const KsefXml::Document doc = KsefXml::parseOwn(xml);
    const QString blad = KsefXml::schemaError(doc.get());
    if (!blad.isEmpty())
        throw Error(QStringLiteral("Faktura nie spełnia schematu FA(3): %1").arg(blad));
    const QString nip = cyfryNip(dane.field(QStringLiteral("NIP")).asString());
    if (Walidatory::AnalizaNIP(nip) != 0)
        throw Error(QStringLiteral("NIP firmy w ustawieniach programu (%1) ma błędną cyfrę "
                                   "kontrolną.")
                        .arg(nip));
    return xml;
}

} // namespace

Plik dokument(Database &db, qint64 id, const QDateTime &wytworzono)
{
    const Query f = naglowek(db, id);
    Plik plik;
    plik.numer = f.field(QStringLiteral("Numer_faktury")).asString();
    try {
        plik.xml = zbuduj(db, f, id, wytworzono);
    } catch (const Error &e) {
        throw Error(QStringLiteral("Nie zapisano faktury numer %1 do pliku KSeF.\r%2").arg(plik.numer, e.message()));
    }
    return plik;
}

QString zapisz(const Plik &plik, const QString &sciezka)
{
    const QString blad = KsefXml::zapiszPlik(plik.xml, sciezka);
    if (!blad.isEmpty())
        throw Error(QStringLiteral("Nie zapisano faktury numer %1 do pliku KSeF.\r%2").arg(plik.numer, blad));
    return QStringLiteral("Zapisano fakturę numer %1 w pliku KSeF (FA(3) XML):\r%2").arg(plik.numer, sciezka);
}

QString eksportuj(Database &db, qint64 id, const QString &sciezka) { return zapisz(dokument(db, id), sciezka); }

QString nazwaPliku(const QString &numer)
{
    QString nazwa = numer.trimmed();
    for (QChar &c : nazwa)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('.'))
            c = QLatin1Char('_');
    return (nazwa.isEmpty() ? QStringLiteral("faktura") : nazwa) + QStringLiteral(".xml");
}

// --- Import ------------------------------------------------------------------------------

namespace {

// The root must be the FA(3) invoice; a file of another structure or version is named.
void sprawdzStrukture(_xmlNode *korzen)
{
    const QString nazwa = KsefXml::localName(korzen);
    const QString ns = KsefXml::namespaceOf(korzen);
    if (nazwa == QLatin1String("Faktura") && ns == kNs)
        return;
    const QString przestrzen = ns.isEmpty() ? QStringLiteral("bez przestrzeni nazw") : QStringLiteral("przestrzeń nazw ") + ns;
    if (nazwa == QLatin1String("Faktura")) {
        const QString kod = KsefXml::attribute(
            KsefXml::anyChild(KsefXml::anyChild(korzen, "Naglowek"), "KodFormularza"), "kodSystemowy");
        throw Error(QStringLiteral("Plik jest fakturą w strukturze %1 (%2), a program czyta tylko "
                                   "strukturę FA (3).")
                        .arg(kod.isEmpty() ? QStringLiteral("innej wersji") : kod, przestrzen));
    }
    throw Error(QStringLiteral("Plik nie jest fakturą w strukturze FA (3): jego element główny to %1 (%2).")
                    .arg(nazwa, przestrzen));
}

QDate data(const QString &tekst) { return QDate::fromString(tekst.trimmed(), Qt::ISODate); }

void czytajPlatnosc(_xmlNode *platnosc, Dokument &d)
{
    using namespace KsefXml;
    for (_xmlNode *t = child(platnosc, "TerminPlatnosci"); t && !d.termin.isValid(); t = nextSibling(t))
        d.termin = data(text(child(t, "Termin")));
    const QString forma = text(child(platnosc, "FormaPlatnosci")).trimmed();
    static const QMap<QString, QString> formy = {
        {QStringLiteral("1"), QStringLiteral("gotówka")}, {QStringLiteral("2"), QStringLiteral("karta")},
        {QStringLiteral("3"), QStringLiteral("bon")},     {QStringLiteral("4"), QStringLiteral("czek")},
        {QStringLiteral("5"), QStringLiteral("kredyt")},  {QStringLiteral("6"), QStringLiteral("przelew")},
        {QStringLiteral("7"), QStringLiteral("mobilna")}};
    d.sposobZaplaty = formy.value(forma, token(text(child(platnosc, "OpisPlatnosci"))));
    d.fakty.forma_platnosci = forma.toInt();
    if (text(child(platnosc, "Zaplacono")).trimmed() == QLatin1String("1")) {
        d.zaplacono = true;
        d.fakty.data_zaplaty = data(text(child(platnosc, "DataZaplaty")));
    }
    // Partial payments, each its amount, date and form where given.
    QStringList czesciowe;
    for (_xmlNode *z = child(platnosc, "ZaplataCzesciowa"); z; z = nextSibling(z)) {
        QString wpis = text(child(z, "KwotaZaplatyCzesciowej")).trimmed() + QLatin1Char(' ')
                       + text(child(z, "DataZaplatyCzesciowej")).trimmed();
        const QString formaCzesci = text(child(z, "FormaPlatnosci")).trimmed();
        if (!formaCzesci.isEmpty())
            wpis += QLatin1Char(' ') + formaCzesci;
        czesciowe << wpis;
    }
    d.fakty.zaplaty_czesciowe = czesciowe.join(QLatin1Char('\r'));
    // A transfer due 7, 10 or 14 days after the sale is one of the program's own choices.
    const qint64 dni = d.sprzedaz.isValid() && d.termin.isValid() ? d.sprzedaz.daysTo(d.termin) : 0;
    if (forma == QLatin1String("6") && (dni == 7 || dni == 10 || dni == 14))
        d.sposobZaplaty = QStringLiteral("przelew %1 dni").arg(dni);
    if (_xmlNode *rachunek = child(platnosc, "RachunekBankowy")) {
        const QString bank = token(text(child(rachunek, "NazwaBanku")));
        d.sprzBank = token(text(child(rachunek, "NrRB")));
        if (!bank.isEmpty())
            d.sprzBank += QStringLiteral(" (") + bank + QLatin1Char(')');
    }
    // A factor's account is where the buyer pays: it takes the place of the seller's.
    if (_xmlNode *faktor = child(platnosc, "RachunekBankowyFaktora")) {
        const QString bank = token(text(child(faktor, "NazwaBanku")));
        d.sprzBank = QStringLiteral("rachunek faktora: ") + token(text(child(faktor, "NrRB")));
        if (!bank.isEmpty())
            d.sprzBank += QStringLiteral(" (") + bank + QLatin1Char(')');
    }
}

// A line's discount, delivery date, GTU code and annex-15 marker.
void czytajFaktyWiersza(_xmlNode *w, Wiersz &wiersz)
{
    using namespace KsefXml;
    const QString rabat = text(child(w, "P_10")).trimmed();
    if (!rabat.isEmpty())
        wiersz.fakty.rabat = Dziesietna::zTekstu(QString(rabat).replace(QLatin1Char('.'), QLatin1Char(',')));
    wiersz.fakty.data_dostawy = data(text(child(w, "P_6A")));
    wiersz.fakty.gtu = text(child(w, "GTU")).trimmed();
    wiersz.fakty.zalacznik15 = text(child(w, "P_12_Zal_15")).trimmed() == QLatin1String("1");
}

} // namespace

Dokument czytaj(const QByteArray &bytes)
{
    using namespace KsefXml;
    const Document doc = parse(bytes);
    _xmlNode *korzen = root(doc.get());
    sprawdzStrukture(korzen);
    const QString blad = schemaError(doc.get());
    if (!blad.isEmpty())
        throw Error(QStringLiteral("Plik nie jest zgodny ze schematem FA(3): %1").arg(blad));

    _xmlNode *fa = child(korzen, "Fa");
    const QString waluta = text(child(fa, "KodWaluty")).trimmed();
    Dokument d;
    d.waluta = waluta;
    d.bajty = bytes;
    d.tylkoWPliku = KsefFa3Elementy::sprawdz(korzen);
    KsefFa3Rodzaje::czytaj(fa, d);
    d.numer = token(text(child(fa, "P_2")));
    d.wystawiona = data(text(child(fa, "P_1")));
    d.miejsce = token(text(child(fa, "P_1M")));
    d.sprzedaz = data(text(child(fa, "P_6")));
    if (_xmlNode *okres = child(fa, "OkresFa")) {
        d.fakty.okres_od = data(text(child(okres, "P_6_Od")));
        d.fakty.okres_do = data(text(child(okres, "P_6_Do")));
    }
    if (!d.sprzedaz.isValid())
        d.sprzedaz = d.fakty.okres_do;
    if (!d.sprzedaz.isValid())
        d.sprzedaz = d.wystawiona;

    _xmlNode *podmiot1 = child(korzen, "Podmiot1");
    _xmlNode *dane1 = child(podmiot1, "DaneIdentyfikacyjne");
    d.sprzNip = text(child(dane1, "NIP")).trimmed();
    d.sprzNazwa = token(text(child(dane1, "Nazwa")));
    _xmlNode *adres = child(podmiot1, "Adres");
    d.sprzAdres1 = token(text(child(adres, "AdresL1")));
    d.sprzAdres2 = token(text(child(adres, "AdresL2")));
    const QString krajSprz = token(text(child(adres, "KodKraju")));
    if (!krajSprz.isEmpty())
        d.sprzKraj = krajSprz;
    _xmlNode *dane2 = child(child(korzen, "Podmiot2"), "DaneIdentyfikacyjne");
    d.kupNip = text(child(dane2, "NIP")).trimmed();
    d.kupNazwa = token(text(child(dane2, "Nazwa")));
    _xmlNode *adres2 = child(child(korzen, "Podmiot2"), "Adres");
    d.kupAdres1 = token(text(child(adres2, "AdresL1")));
    d.kupAdres2 = token(text(child(adres2, "AdresL2")));
    const QString krajKup = token(text(child(adres2, "KodKraju")));
    if (!krajKup.isEmpty())
        d.kupKraj = krajKup;
    if (_xmlNode *ue = child(dane2, "NrVatUE")) {
        const QString kodUE = token(text(child(dane2, "KodUE")));
        d.kupId = kodUE + token(text(ue));
        d.kupRodzaj = QStringLiteral("UE");
        if (krajKup.isEmpty())
            d.kupKraj = Identyfikator::krajPrefiksu(kodUE);
    } else if (_xmlNode *id = child(dane2, "NrID")) {
        d.kupId = token(text(id));
        d.kupRodzaj = QStringLiteral("INNY");
        const QString krajId = token(text(child(dane2, "KodKraju")));
        if (!krajId.isEmpty())
            d.kupKraj = krajId;
    }
    d.fakty.nabywca_bez_id = text(child(dane2, "BrakID")).trimmed() == QLatin1String("1");
    if (d.fakty.nabywca_bez_id)
        d.kupRodzaj = QStringLiteral("BRAK");
    _xmlNode *adnotacje = child(fa, "Adnotacje");
    const auto tak = [adnotacje](const char *nazwa) { return text(child(adnotacje, nazwa)).trimmed() == QLatin1String("1"); };
    d.fakty.metoda_kasowa = tak("P_16");
    d.fakty.samofakturowanie = tak("P_17");
    d.fakty.mpp = tak("P_18A");

    for (const Grupa &g : kGrupy)
        for (const QString &suma : {QStringLiteral("P_13_") + QLatin1String(g.sufiks),
                                    QStringLiteral("P_14_") + QLatin1String(g.sufiks)})
            if (_xmlNode *n = child(fa, suma.toLatin1().constData()))
                d.sumy.insert(suma, text(n).trimmed());
    if (_xmlNode *n = child(fa, "P_15"))
        d.sumy.insert(QStringLiteral("P_15"), text(n).trimmed());
    // The VAT in złote of a foreign-currency invoice, groups 1 to 4.
    for (int g = 0; g < 4; ++g) {
        const QString nazwa = QStringLiteral("P_14_") + QLatin1String(kGrupy[g].sufiks) + QLatin1Char('W');
        if (_xmlNode *n = child(fa, nazwa.toLatin1().constData()))
            d.sumy.insert(nazwa, text(n).trimmed());
    }
    if (_xmlNode *n = child(fa, "KursWalutyZ"))
        d.kurs = text(n).trimmed();
    _xmlNode *zwolnienie = child(child(fa, "Adnotacje"), "Zwolnienie");
    for (const char *podstawa : {"P_19A", "P_19B", "P_19C"})
        if (_xmlNode *n = child(zwolnienie, podstawa)) {
            d.zwolnieniePodstawa = QLatin1String(podstawa);
            d.zwolnienieTekst = token(text(n));
        }

    for (_xmlNode *w = child(fa, "FaWiersz"); w; w = nextSibling(w)) {
        Wiersz wiersz;
        wiersz.linia = line(w);
        wiersz.nazwa = token(text(child(w, "P_7")));
        wiersz.jednostka = token(text(child(w, "P_8A")));
        wiersz.pkwiu = token(text(child(w, "PKWiU")));
        wiersz.ilosc = text(child(w, "P_8B")).trimmed();
        wiersz.cena = text(child(w, "P_9A")).trimmed();
        wiersz.netto = text(child(w, "P_11")).trimmed();
        wiersz.vat = text(child(w, "P_11Vat")).trimmed();
        wiersz.cenaBrutto = text(child(w, "P_9B")).trimmed();
        wiersz.brutto = text(child(w, "P_11A")).trimmed();
        wiersz.stawka = token(text(child(w, "P_12")));
        wiersz.kurs = text(child(w, "KursWaluty")).trimmed();
        czytajFaktyWiersza(w, wiersz);
        wiersz.stanPrzed = text(child(w, "StanPrzed")).trimmed() == QLatin1String("1");
        (wiersz.stanPrzed ? d.wierszePrzed : d.wiersze) << wiersz;
    }
    if (d.wiersze.isEmpty() && !KsefFa3Rodzaje::bezWierszy(d.rodzaj.typ))
        throw Error(QStringLiteral("Faktura nie ma pozycji (FaWiersz)."));
    czytajPlatnosc(child(fa, "Platnosc"), d);
    return d;
}

Dokument wczytaj(const QString &plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Nie można otworzyć pliku."));
    // Never more than the limit and one byte: enough to tell the file is too large.
    Dokument d = czytaj(f.read(KsefXml::kMaxBytes + 1));
    d.numerKsef = numerKsefZNazwy(plik);
    return d;
}

QString numerKsefZNazwy(const QString &plik) { return NumerKsef::zNazwyPliku(plik); }

namespace {

void sprawdzNabywce(const Dokument &d, const QString &nipFirmy)
{
    if (nipFirmy.isEmpty())
        throw Error(QStringLiteral("W ustawieniach programu nie wpisano NIP firmy, więc nie można "
                                   "sprawdzić, czy faktura jest wystawiona na firmę."));
    if (d.kupNip.isEmpty())
        throw Error(QStringLiteral("Nabywca na fakturze (%1) nie ma numeru NIP, a faktura zakupu musi "
                                   "być wystawiona na firmę z ustawień programu (NIP %2).")
                        .arg(d.kupNazwa, nipFirmy));
    if (cyfryNip(d.kupNip) != nipFirmy)
        throw Error(QStringLiteral("Nabywcą na fakturze jest %1 (NIP %2), a nie firma z ustawień "
                                   "programu (NIP %3).")
                        .arg(d.kupNazwa, d.kupNip, nipFirmy));
}

// Whether the document's seller is the company: its sales invoice issued in another program.
bool czySprzedaz(Database &db, const Dokument &d)
{
    const QString nipFirmy = cyfryNip(firma(db).field(QStringLiteral("NIP")).asString());
    return !nipFirmy.isEmpty() && cyfryNip(d.sprzNip) == nipFirmy;
}

void sprawdzDuplikat(Database &db, const Dokument &d)
{
    // The number is indexed; the few invoices of that number are compared by tax number.
    Query q(&db);
    q.setSql(czySprzedaz(db, d) ? QStringLiteral("SELECT Sprz_NIP FROM Faktury WHERE Numer_faktury = ? AND "
                                                 "Rodzaj_faktury = 'FS' AND ID_Faktury > 0")
                                : QStringLiteral("SELECT Sprz_NIP FROM Faktury WHERE Numer_faktury = ? AND "
                                                 "Rodzaj_faktury <> 'FS' AND ID_Faktury > 0"));
    q.bind(d.numer);
    q.open();
    for (int r = 0; r < q.recordCount(); ++r)
        if (cyfryNip(Field::text(q.value(r, 0))) == cyfryNip(d.sprzNip))
            throw Error(QStringLiteral("Faktura numer %1 od sprzedawcy o NIP %2 jest już w bazie "
                                       "danych programu.")
                            .arg(d.numer, d.sprzNip));
    if (d.numerKsef.isEmpty())
        return;
    q.setSql(QStringLiteral("SELECT Numer_faktury FROM Faktury WHERE Numer_KSeF = ? AND ID_Faktury > 0"));
    q.bind(d.numerKsef);
    q.open();
    if (!q.isEmpty())
        throw Error(QStringLiteral("Faktura o numerze KSeF %1 jest już w bazie danych programu (numer "
                                   "faktury %2).")
                        .arg(d.numerKsef, q.field(QStringLiteral("Numer_faktury")).asString()));
}

// A line in grosze with its rate code and group.
struct Linia
{
    ZapisFaktury::Pozycja pozycja;
    qint64 netto = 0, vat = 0, brutto = 0;
    int grupa = 0;
};

// Whether the document's lines are priced gross (P_9B, P_11A) rather than net.
bool odBrutto(const Dokument &d)
{
    for (const Wiersz &w : d.wiersze)
        if (!w.netto.isEmpty() || !w.cena.isEmpty())
            return false;
    for (const Wiersz &w : d.wiersze)
        if (!w.brutto.isEmpty() || !w.cenaBrutto.isEmpty())
            return true;
    return false;
}

Linia linia(const Wiersz &w, int nr, bool brutto)
{
    if (w.nazwa.isEmpty())
        throw Error(QStringLiteral("Pozycja %1 (wiersz %2 pliku) nie ma nazwy (P_7).").arg(nr).arg(w.linia));
    const QString opis = QStringLiteral("Pozycja %1 („%2”)").arg(nr).arg(w.nazwa);
    Linia l;
    ZapisFaktury::Pozycja &p = l.pozycja;
    p.fakty = w.fakty;
    if (!w.fakty.gtu.isEmpty() && FaktyFa3::kodGtu(w.fakty.gtu) != w.fakty.gtu)
        throw Error(opis + QStringLiteral(" ma kod GTU „%1”, którego program nie zna (GTU_01 … GTU_13).").arg(w.fakty.gtu));
    p.towar = w.nazwa;
    p.jednostka_miary = w.jednostka;
    p.pkwiu = w.pkwiu;

    // A quantity with up to six decimals (the schema's); none: a line of a value only.
    if (!w.ilosc.isEmpty())
        p.ilosc = Dziesietna::zTekstu(w.ilosc);

    if (w.stawka.isEmpty())
        throw Error(opis + QStringLiteral(" nie podaje stawki VAT (P_12)."));
    const RachunekFaktury::Stawka stawka{w.stawka};
    if (grupa(stawka.kod) < 0)
        throw Error(opis + QStringLiteral(" ma stawkę VAT „%1”, której program nie zna (zna %2).")
                               .arg(w.stawka, RachunekFaktury::Stawka::kody().join(QStringLiteral(", "))));
    p.vat = stawka.kod;
    l.grupa = grupa(stawka.kod);
    const int procent = stawka.procentPodatku();

    // The line's value as written, or its price times its quantity rounded to the grosz;
    // its tax as the file gives it (P_11Vat), or the line's own at its rate; the invoice's
    // figures are the file's, per rate.
    const QString &cenaTekst = brutto ? w.cenaBrutto : w.cena;
    const QString &wartosc = brutto ? w.brutto : w.netto;
    const Dziesietna cenaPliku = cenaTekst.isEmpty() ? Dziesietna() : Dziesietna::zTekstu(cenaTekst);
    qint64 kwotaLinii = 0;
    if (!wartosc.isEmpty())
        kwotaLinii = groszeZPliku(wartosc);
    else if (!cenaTekst.isEmpty() && p.ilosc)
        kwotaLinii = iloczyn(*p.ilosc, cenaPliku).grosze();
    else
        throw Error(opis + (brutto ? QStringLiteral(" nie podaje ceny brutto z ilością (P_9B, P_8B) ani "
                                                    "wartości brutto (P_11A).")
                                   : QStringLiteral(" nie podaje ceny netto z ilością (P_9A, P_8B) ani "
                                                    "wartości netto (P_11).")));
    if (!cenaTekst.isEmpty())
        p.cena_jednostkowa = cenaPliku;
    else if (p.ilosc && p.ilosc->jednostki() != 0)
        p.cena_jednostkowa = Dziesietna::zJednostek(qint64((__int128(kwotaLinii) * Dziesietna::kSkala * (Dziesietna::kSkala / 100))
                                                           / p.ilosc->jednostki()));
    if (brutto) {
        l.brutto = kwotaLinii;
        l.vat = w.vat.isEmpty() ? RachunekFaktury::liniaOdBrutto(Kwota::zGroszy(kwotaLinii), procent).vat.grosze()
                                : groszeZPliku(w.vat);
        l.netto = l.brutto - l.vat;
    } else {
        l.netto = kwotaLinii;
        l.vat = w.vat.isEmpty() ? podatek(l.netto, procent) : groszeZPliku(w.vat);
        l.brutto = l.netto + l.vat;
    }
    return l;
}

// The document's sums against the lines, and the figures the invoice keeps: the file's
// own per-rate net and tax (P_13_x, P_14_x) and its total (P_15), as the issuer invoiced
// them; no line is changed to fit. A group's net and tax may differ from its lines' by the
// rounding of each line (a grosz a line: lines priced gross split their tax each); any
// other difference (a group's net against P_13_x, its tax, the gross against P_15) is named
// in `niezgodne`, and the invoice is still stored with the file's figures. A group of two
// rates (23 and 22 %) keeps each rate's computed figures, the file's difference going to
// the rate with the larger net.
RachunekFaktury::Sumy sumyZPliku(const QList<Linia> &linie, const Dokument &d, bool brutto, QStringList &niezgodne)
{
    const auto suma = [&d](const QString &nazwa) { return groszeZPliku(d.sumy.value(nazwa)); };
    QList<RachunekFaktury::Linia> dlaRachunku;
    for (const Linia &l : linie)
        dlaRachunku << RachunekFaktury::Linia{RachunekFaktury::Stawka{l.pozycja.vat}, Kwota::zGroszy(l.netto),
                                              Kwota::zGroszy(l.brutto)};
    RachunekFaktury::Sumy sumy = RachunekFaktury::policz(
        dlaRachunku, brutto ? RachunekFaktury::Metoda::OdBrutto : RachunekFaktury::Metoda::OdNetto);
    for (int g = 0; g < int(kGrupy.size()); ++g) {
        qint64 netto = 0, vat = 0, ile = 0;
        for (const Linia &l : linie)
            if (l.grupa == g) {
                netto += l.netto;
                vat += l.vat;
                ++ile;
            }
        const QString sufiks = QLatin1String(kGrupy[g].sufiks);
        const qint64 nettoPliku = suma(QStringLiteral("P_13_") + sufiks);
        if (brutto ? qAbs(netto - nettoPliku) > ile : netto != nettoPliku)
            niezgodne << QStringLiteral("Wartości netto pozycji ze stawką %1 dają razem %2, a faktura "
                                        "podaje w P_13_%3 kwotę %4.")
                             .arg(QLatin1String(kGrupy[g].stawki), pokaz(netto), sufiks, pokaz(nettoPliku));
        const qint64 vatPliku = kGrupy[g].podatek ? suma(QStringLiteral("P_14_") + sufiks) : 0;
        if (qAbs(vatPliku - vat) > ile)
            niezgodne << QStringLiteral("Podatek pozycji ze stawką %1 daje razem %2, a faktura podaje w "
                                        "P_14_%3 kwotę %4.")
                             .arg(QLatin1String(kGrupy[g].stawki), pokaz(vat), sufiks, pokaz(vatPliku));
        // The rows of this group take the file's net and tax.
        RachunekFaktury::SumaStawki *najwieksza = nullptr;
        qint64 nettoWierszy = 0, vatWierszy = 0;
        for (RachunekFaktury::SumaStawki &st : sumy.stawki)
            if (grupa(st.stawka.kod) == g) {
                nettoWierszy += st.netto.grosze();
                vatWierszy += st.vat.grosze();
                if (!najwieksza || qAbs(st.netto.grosze()) > qAbs(najwieksza->netto.grosze()))
                    najwieksza = &st;
            }
        if (najwieksza) {
            najwieksza->netto += Kwota::zGroszy(nettoPliku - nettoWierszy);
            najwieksza->vat += Kwota::zGroszy(vatPliku - vatWierszy);
            najwieksza->brutto = najwieksza->netto + najwieksza->vat;
        }
    }
    sumy.zsumuj();
    qint64 bruttoLinii = 0;
    for (const Linia &l : linie)
        bruttoLinii += l.brutto;
    const qint64 bruttoPliku = suma(QStringLiteral("P_15"));
    if (bruttoPliku != bruttoLinii && qAbs(bruttoPliku - bruttoLinii) > linie.size())
        niezgodne << QStringLiteral("Wartości brutto pozycji dają razem %1, a faktura podaje należność "
                                    "ogółem (P_15) %2.")
                         .arg(pokaz(bruttoLinii), pokaz(bruttoPliku));
    else if (bruttoPliku != sumy.brutto.grosze())
        niezgodne << QStringLiteral("Sumy netto i podatku według stawek dają razem %1, a faktura podaje "
                                    "należność ogółem (P_15) %2.")
                         .arg(pokaz(sumy.brutto.grosze()), pokaz(bruttoPliku));
    // The amount due is the file's.
    sumy.brutto = Kwota::zGroszy(bruttoPliku);
    return sumy;
}

// A simplified invoice may name its goods only (no rate, no value): its one line takes the
// document's one rate group with its net and tax. Lines without a value among several, or
// sums in several rates, cannot be told apart: the file is refused.
Wiersz uproszczona(const Dokument &d, Wiersz w)
{
    if (!w.stawka.isEmpty() || !w.netto.isEmpty() || !w.cena.isEmpty() || !w.brutto.isEmpty() || !w.cenaBrutto.isEmpty())
        return w;
    int jedyna = -1, ile = 0;
    for (int g = 0; g < int(kGrupy.size()); ++g)
        if (d.sumy.contains(QStringLiteral("P_13_") + QLatin1String(kGrupy[g].sufiks))) {
            jedyna = g;
            ++ile;
        }
    if (d.wiersze.size() != 1 || ile != 1)
        throw Error(QStringLiteral("Faktura uproszczona ma pozycję „%1” bez stawki VAT i wartości, a pozycji albo "
                                   "stawek w sumach faktury jest więcej niż jedna; nie wiadomo, jakie kwoty "
                                   "przypisać pozycjom.")
                        .arg(w.nazwa));
    const QString sufiks = QLatin1String(kGrupy[jedyna].sufiks);
    w.stawka = QLatin1String(kGrupy[jedyna].kody[0]);
    w.netto = d.sumy.value(QStringLiteral("P_13_") + sufiks);
    w.vat = kGrupy[jedyna].podatek ? d.sumy.value(QStringLiteral("P_14_") + sufiks, QStringLiteral("0")) : QStringLiteral("0");
    return w;
}

// The figures of an invoice of another kind than plain: its own per-rate net and tax
// (P_13_x, P_14_x) and total (P_15) as the file gives them, which are what the VAT register
// takes: for a correction the differences, for an advance invoice the advance, for a final
// invoice what remains after its advances. Each group's rate is that of a line of the group
// (after, before, or of the order), else its first. A correction with lines is checked: per
// group its lines after minus its lines before must give P_13_x (and P_14_x, within a grosz a
// line); the net and tax of all groups must give P_15. A difference is named in `niezgodne`.
RachunekFaktury::Sumy sumyRodzaju(const QList<Linia> &po, const QList<Linia> &przed, const QList<Linia> &zamowienie,
                                  const Dokument &d, QStringList &niezgodne)
{
    const auto suma = [&d](const QString &nazwa) { return groszeZPliku(d.sumy.value(nazwa)); };
    const bool korekta = PowiazaniaFaktur::korekta(d.rodzaj.typ) && d.rodzaj.typ != PowiazaniaFaktur::Typ::KOR_ZAL
                         && !(po.isEmpty() && przed.isEmpty());
    RachunekFaktury::Sumy sumy;
    for (int g = 0; g < int(kGrupy.size()); ++g) {
        const QString sufiks = QLatin1String(kGrupy[g].sufiks);
        const bool jest = d.sumy.contains(QStringLiteral("P_13_") + sufiks) || d.sumy.contains(QStringLiteral("P_14_") + sufiks);
        qint64 netto = 0, vat = 0, ile = 0;
        QString kod;
        for (const QList<Linia> *lista : {&po, &przed, &zamowienie})
            for (const Linia &l : *lista)
                if (l.grupa == g) {
                    if (kod.isEmpty())
                        kod = l.pozycja.vat;
                    if (lista == &zamowienie)
                        continue;
                    const int znak = lista == &po ? 1 : -1;
                    netto += znak * l.netto;
                    vat += znak * l.vat;
                    ++ile;
                }
        if (!jest && !(korekta && (netto != 0 || vat != 0)))
            continue;
        const qint64 nettoPliku = suma(QStringLiteral("P_13_") + sufiks);
        const qint64 vatPliku = kGrupy[g].podatek ? suma(QStringLiteral("P_14_") + sufiks) : 0;
        if (korekta && netto != nettoPliku)
            niezgodne << QStringLiteral("Pozycje po korekcie minus pozycje przed korektą ze stawką %1 dają wartość "
                                        "netto %2, a faktura podaje w P_13_%3 kwotę %4.")
                             .arg(QLatin1String(kGrupy[g].stawki), pokaz(netto), sufiks, pokaz(nettoPliku));
        if (korekta && qAbs(vat - vatPliku) > ile)
            niezgodne << QStringLiteral("Pozycje po korekcie minus pozycje przed korektą ze stawką %1 dają podatek "
                                        "%2, a faktura podaje w P_14_%3 kwotę %4.")
                             .arg(QLatin1String(kGrupy[g].stawki), pokaz(vat), sufiks, pokaz(vatPliku));
        if (kod.isEmpty())
            kod = QLatin1String(kGrupy[g].kody[0]);
        sumy.stawki << RachunekFaktury::SumaStawki{RachunekFaktury::Stawka{kod}, Kwota::zGroszy(nettoPliku),
                                                   Kwota::zGroszy(vatPliku), Kwota::zGroszy(nettoPliku + vatPliku)};
    }
    sumy.uporzadkuj();
    sumy.zsumuj();
    const qint64 bruttoPliku = suma(QStringLiteral("P_15"));
    if (bruttoPliku != sumy.brutto.grosze())
        niezgodne << QStringLiteral("Sumy netto i podatku według stawek dają razem %1, a faktura podaje "
                                    "należność ogółem (P_15) %2.")
                         .arg(pokaz(sumy.brutto.grosze()), pokaz(bruttoPliku));
    sumy.brutto = Kwota::zGroszy(bruttoPliku);
    return sumy;
}

// Texts longer than their columns are refused, not cut.
void sprawdzDlugosc(const QString &co, const QString &wartosc, int najwyzej)
{
    if (wartosc.size() > najwyzej)
        throw Error(QStringLiteral("%1 ma %2 znaków, a program mieści w tym miejscu najwyżej %3:\r%4")
                        .arg(co)
                        .arg(wartosc.size())
                        .arg(najwyzej)
                        .arg(wartosc));
}

// The street and the line of postal code and city of an address given in one or two lines
// ("ul. Prosta 1, 00-001 Warszawa" is split at its postal code).
std::pair<QString, QString> ulicaIMiasto(const QString &l1, const QString &l2)
{
    if (!l2.isEmpty())
        return {l1, l2};
    static const QRegularExpression wzor(QStringLiteral("^(.*\\S)\\s*,\\s*(\\d{2}-\\d{3}\\s+\\S.*)$"));
    const QRegularExpressionMatch m = wzor.match(l1);
    if (m.hasMatch())
        return {m.captured(1), m.captured(2)};
    return {l1, QString()};
}

// The currency of a document: its code, and its rate, one for every line that gives it
// (KursWaluty) or the invoice's (KursWalutyZ); the złoty VAT each group gives (P_14_xW) goes
// to the group's rate (a group of two rates: to the one of the larger net).
Waluty::Kurs walutaDokumentu(const Dokument &d, QHash<QString, Kwota> &vatZlote, const QList<Linia> &linie)
{
    Waluty::Kurs k;
    k.waluta = d.waluta.isEmpty() ? Waluty::kPln : d.waluta;
    if (!k.obca())
        return k;
    QString kurs;
    for (const Wiersz &w : d.wiersze) {
        if (w.kurs.isEmpty())
            continue;
        if (!kurs.isEmpty() && Waluty::kursZTekstu(w.kurs) != Waluty::kursZTekstu(kurs))
            throw Error(QStringLiteral("Pozycje faktury podają różne kursy waluty (%1 i %2 w wierszu %3 pliku), a "
                                       "program przelicza fakturę po jednym kursie.")
                            .arg(kurs, w.kurs)
                            .arg(w.linia));
        kurs = w.kurs;
    }
    if (kurs.isEmpty())
        kurs = d.kurs;
    if (!kurs.isEmpty())
        k.kurs = Waluty::kursZTekstu(kurs);
    for (int g = 0; g < 4; ++g) {
        const QString nazwa = QStringLiteral("P_14_") + QLatin1String(kGrupy[g].sufiks) + QLatin1Char('W');
        if (!d.sumy.contains(nazwa))
            continue;
        QString stawka;
        qint64 najwiecej = -1;
        for (const Linia &l : linie)
            if (l.grupa == g && qAbs(l.netto) > najwiecej) {
                najwiecej = qAbs(l.netto);
                stawka = l.pozycja.vat;
            }
        if (!stawka.isEmpty())
            vatZlote.insert(stawka, Kwota::zGroszy(groszeZPliku(d.sumy.value(nazwa))));
    }
    return k;
}

} // namespace

Zakup zakup(Database &db, const Dokument &d)
{
    const Query dane = firma(db);
    const bool sprzedaz = czySprzedaz(db, d);
    if (!sprzedaz)
        sprawdzNabywce(d, cyfryNip(dane.field(QStringLiteral("NIP")).asString()));
    if (!d.numerKsef.isEmpty()) {
        const QString blad = NumerKsef::blad(d.numerKsef, d.sprzNip);
        if (!blad.isEmpty())
            throw Error(QStringLiteral("Numer KSeF z nazwy pliku nie należy do tej faktury. ") + blad);
    }
    sprawdzDuplikat(db, d);

    const bool brutto = odBrutto(d);
    const PowiazaniaFaktur::Typ typ = d.rodzaj.typ;
    Zakup z;
    QList<Linia> linie, przed, zamowienie;
    for (int i = 0; i < d.wiersze.size(); ++i)
        linie << linia(typ == PowiazaniaFaktur::Typ::UPR ? uproszczona(d, d.wiersze.at(i)) : d.wiersze.at(i), i + 1, brutto);
    for (int i = 0; i < d.wierszePrzed.size(); ++i)
        przed << linia(d.wierszePrzed.at(i), i + 1, brutto);
    // The order's lines are net (P_11NettoZ, P_11VatZ).
    for (int i = 0; i < d.zamowienie.size(); ++i)
        zamowienie << linia(d.zamowienie.at(i), i + 1, false);
    z.sumy = typ == PowiazaniaFaktur::Typ::VAT || typ == PowiazaniaFaktur::Typ::UPR
                 ? sumyZPliku(linie, d, brutto, z.niezgodnosci)
                 : sumyRodzaju(linie, przed, zamowienie, d, z.niezgodnosci);
    z.naglowek.metoda = brutto ? RachunekFaktury::Metoda::OdBrutto : RachunekFaktury::Metoda::OdNetto;
    z.naglowek.waluta = walutaDokumentu(d, z.vatZlote, linie);
    z.naglowek.zwolnienie_podstawa = d.zwolnieniePodstawa;
    z.naglowek.zwolnienie_tekst = d.zwolnienieTekst;

    ZapisFaktury::Naglowek &n = z.naglowek;
    const auto [ulica, miasto] = ulicaIMiasto(d.sprzAdres1, d.sprzAdres2);
    n.numer = d.numer;
    n.data_wystawienia = d.wystawiona;
    n.data_sprzedazy = d.sprzedaz;
    n.termin_zaplaty = d.termin.isValid() ? d.termin : d.sprzedaz;
    n.sposob_zaplaty = d.sposobZaplaty;
    // Without a place of issue the invoice takes the seller's city.
    n.miejsce_wystawienia = d.miejsce;
    if (n.miejsce_wystawienia.isEmpty())
        n.miejsce_wystawienia = QString(miasto).remove(QRegularExpression(QStringLiteral("^\\d{2}-\\d{3}\\s+")));
    n.sprz_nazwa = d.sprzNazwa;
    n.sprz_miasto = miasto;
    n.sprz_ulica = ulica;
    n.sprz_nip = d.sprzNip;
    n.sprz_bank = d.sprzBank;
    if (sprzedaz) {
        // The buyer as the file names it; the seller is the company as the file writes it.
        const auto [ulicaKup, miastoKup] = ulicaIMiasto(d.kupAdres1, d.kupAdres2);
        n.kup_nazwa = d.kupNazwa;
        n.kup_miasto = miastoKup;
        n.kup_ulica = ulicaKup;
        n.kup_nip = d.kupNip.isEmpty() ? d.kupId : d.kupNip;
        n.kup_kraj = d.kupKraj;
        n.kup_rodzaj = d.kupRodzaj;
        n.sprz_kraj = d.sprzKraj;
        n.sprz_rodzaj = QStringLiteral("NIP");
        n.rodzaj_faktury = QStringLiteral("FS");
        n.rodzaj_kosztu = QStringLiteral("Sprzedaż towarów i usług");
    } else {
        n.kup_nazwa = dane.field(QStringLiteral("Nazwa")).asString();
        n.kup_miasto = dane.field(QStringLiteral("Kod")).asString() + QLatin1Char(' ')
                       + dane.field(QStringLiteral("Miasto")).asString();
        n.kup_ulica = dane.field(QStringLiteral("Ulica")).asString();
        n.kup_nip = dane.field(QStringLiteral("NIP")).asString();
        n.kup_kraj = QStringLiteral("PL");
        n.kup_rodzaj = QStringLiteral("NIP");
        n.sprz_kraj = d.sprzKraj;
        n.sprz_rodzaj = d.sprzNip.isEmpty() ? QStringLiteral("BRAK") : QStringLiteral("NIP");
        n.rodzaj_faktury = QStringLiteral("FZ");
        n.rodzaj_kosztu = QStringLiteral("Zakup towarów handlowych");
    }
    n.zaplacono = d.zaplacono ? QStringLiteral("Tak") : QStringLiteral("Nie");
    n.w_ewidencji_vat = QStringLiteral("Tak");
    n.numer_ksef = d.numerKsef;
    FaktyFa3::Naglowek fakty = d.fakty;
    fakty.niezgodnosci = z.niezgodnosci.join(QLatin1Char('\r'));
    n.fakty = fakty;

    // The lengths FA(3) gives these texts.
    sprawdzDlugosc(QStringLiteral("Numer faktury (P_2)"), n.numer, 256);
    sprawdzDlugosc(QStringLiteral("Sposób zapłaty"), n.sposob_zaplaty, 256);
    sprawdzDlugosc(QStringLiteral("Miejsce wystawienia"), n.miejsce_wystawienia, 256);
    sprawdzDlugosc(QStringLiteral("Kod pocztowy i miejscowość sprzedawcy"), n.sprz_miasto, 512);
    sprawdzDlugosc(QStringLiteral("Adres sprzedawcy"), n.sprz_ulica, 512);
    sprawdzDlugosc(QStringLiteral("Rachunek bankowy sprzedawcy"), n.sprz_bank, 300);
    sprawdzDlugosc(QStringLiteral("Kod pocztowy i miejscowość nabywcy"), n.kup_miasto, 512);
    sprawdzDlugosc(QStringLiteral("Adres nabywcy"), n.kup_ulica, 512);
    sprawdzDlugosc(QStringLiteral("Identyfikator nabywcy"), n.kup_nip, 50);
    sprawdzDlugosc(QStringLiteral("Podstawa prawna zwolnienia (%1)").arg(d.zwolnieniePodstawa), n.zwolnienie_tekst, 256);
    for (int i = 0; i < linie.size(); ++i) {
        Linia &l = linie[i];
        sprawdzDlugosc(QStringLiteral("Nazwa pozycji %1 (P_7)").arg(i + 1), l.pozycja.towar, 512);
        sprawdzDlugosc(QStringLiteral("Jednostka miary pozycji %1 (P_8A)").arg(i + 1), l.pozycja.jednostka_miary, 50);
        sprawdzDlugosc(QStringLiteral("PKWiU pozycji %1").arg(i + 1), l.pozycja.pkwiu, 50);
        if (l.pozycja.ilosc && qAbs(l.pozycja.ilosc->jednostki()) >= Dziesietna::kSkala * qint64(1000000000))
            throw Error(QStringLiteral("Pozycja %1 ma ilość %2, większą niż program zapisuje (do 999 999 999,999999).")
                            .arg(i + 1)
                            .arg(d.wiersze.at(i).ilosc));
        l.pozycja.wartosc_netto = Kwota::zGroszy(l.netto);
        l.pozycja.wartosc_vat = Kwota::zGroszy(l.vat);
        l.pozycja.wartosc_brutto = Kwota::zGroszy(l.brutto);
        z.pozycje << l.pozycja;
    }
    // The lines before a correction and the order, with their figures as the file gives them.
    const auto pozycja = [](const Linia &l, const QString &co) {
        ZapisFaktury::Pozycja p = l.pozycja;
        sprawdzDlugosc(co + QStringLiteral(" – nazwa"), p.towar, 512);
        sprawdzDlugosc(co + QStringLiteral(" – jednostka miary"), p.jednostka_miary, 50);
        sprawdzDlugosc(co + QStringLiteral(" – PKWiU"), p.pkwiu, 50);
        p.wartosc_netto = Kwota::zGroszy(l.netto);
        p.wartosc_vat = Kwota::zGroszy(l.vat);
        p.wartosc_brutto = Kwota::zGroszy(l.brutto);
        return p;
    };
    z.rodzaj = d.rodzaj;
    for (int i = 0; i < przed.size(); ++i)
        z.rodzaj.wiersze_przed << pozycja(przed.at(i), QStringLiteral("Pozycja %1 przed korektą").arg(i + 1));
    for (int i = 0; i < zamowienie.size(); ++i)
        z.rodzaj.zamowienie << PowiazaniaFaktur::WierszZamowienia{
            pozycja(zamowienie.at(i), QStringLiteral("Pozycja %1 zamówienia").arg(i + 1)), d.zamowienie.at(i).stanPrzed};
    KsefFa3Rodzaje::powiaz(db, d, sprzedaz, z.rodzaj);
    z.brutto = z.sumy.brutto;
    return z;
}

namespace {

// The received file, byte for byte, with its invoice: what the invoice's columns do not hold
// stays readable there.
void zachowajPlik(Database &db, qint64 id, const Dokument &d)
{
    Query q(&db);
    q.setSql(QStringLiteral("INSERT INTO Pliki_otrzymane (ID_Faktury, Zaimportowano, SHA256, Plik) VALUES (?, ?, ?, ?)"));
    q.bind(id).bind(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    q.bind(QString::fromLatin1(QCryptographicHash::hash(d.bajty, QCryptographicHash::Sha256).toHex()));
    q.bind(d.bajty);
    q.exec();
}

} // namespace

qint64 zapiszZakup(Database &db, const Dokument &d, Zakup &z)
{
    Transaction t(db, true);
    z = zakup(db, d);
    const qint64 id = ZapisFaktury::dodajZPozycjami(db, z.naglowek, z.pozycje, z.sumy, z.vatZlote);
    PowiazaniaFaktur::zapisz(db, id, z.rodzaj);
    // A correction's words are those of the amount to pay or to return, as the program's own.
    if (PowiazaniaFaktur::korekta(z.rodzaj.typ)) {
        Query q(&db);
        q.setSql(QStringLiteral("UPDATE Faktury SET Slowanie = ? WHERE ID_Faktury = ?"));
        q.bind(Korekty::slownie(z.sumy, z.naglowek.waluta.waluta)).bind(id);
        q.exec();
    }
    // A correction or final invoice imported before this invoice links to it now.
    PowiazaniaFaktur::powiazOczekujace(db, id);
    zachowajPlik(db, id, d);
    t.commit();
    return id;
}

namespace {

// The other party of an imported invoice as a new contractor (see Import): its key, 0 when a
// contractor has its identifier (or, without one, its name) already, or when its texts do
// not fit the contractor's fields (the invoice keeps them whole). A Polish postal code
// ("00-950 Warszawa") goes to its own field; an address abroad keeps its line as the city.
qint64 dopiszKontrahenta(Database &db, const ZapisFaktury::Naglowek &n)
{
    const bool sprzedaz = n.rodzaj_faktury == QLatin1String("FS");
    const QString nazwa = sprzedaz ? n.kup_nazwa : n.sprz_nazwa;
    const QString id = sprzedaz ? n.kup_nip : n.sprz_nip;
    const QString rodzaj = sprzedaz ? n.kup_rodzaj : n.sprz_rodzaj;
    const QString kraj = sprzedaz ? n.kup_kraj : n.sprz_kraj;
    const QString ulica = sprzedaz ? n.kup_ulica : n.sprz_ulica;
    QString miasto = sprzedaz ? n.kup_miasto : n.sprz_miasto;
    QString kod;
    static const QRegularExpression kodPocztowy(QStringLiteral("^(\\d{2}-\\d{3})\\s+(\\S.*)$"));
    const QRegularExpressionMatch m = kodPocztowy.match(miasto);
    if (kraj == QLatin1String("PL") && m.hasMatch()) {
        kod = m.captured(1);
        miasto = m.captured(2);
    }
    if (nazwa.isEmpty() || miasto.size() > 50 || ulica.size() > 60 || id.size() > 15)
        return 0;
    // A contractor of that tax number (compared by its key) is there already; without a
    // number, one of that name without a number.
    Query q(&db);
    if (taxNumberKey(id).isEmpty()) {
        q.setSql(QStringLiteral("SELECT 1 FROM Kontraheci WHERE Nazwa = ? AND trim(coalesce(NIP, '')) = '' LIMIT 1"));
        q.bind(nazwa);
        q.open();
        if (!q.isEmpty())
            return 0;
        q.close();
    } else if (Rekordy::otworz(db)->kontrahenci().zNipem(id)) {
        return 0;
    }
    q.setSql(QStringLiteral("INSERT INTO Kontraheci (Nazwa, Kod, Miasto, Ulica, NIP, Typ, Kraj, Rodzaj_identyfikatora) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    q.bind(nazwa).bind(kod).bind(miasto).bind(ulica).bind(id);
    q.bind(sprzedaz ? QStringLiteral("Odbiorca") : QStringLiteral("Dostawca"));
    q.bind(Identyfikator::czyKodKraju(kraj) ? kraj : QStringLiteral("PL"));
    q.bind(rodzaj.isEmpty() ? Identyfikator::kod(Identyfikator::rozpoznaj(id).rodzaj) : rodzaj);
    q.exec();
    return q.lastInsertId();
}

} // namespace

Import importuj(Database &db, const QString &plik)
{
    Import wynik;
    try {
        Zakup z;
        const Dokument d = wczytaj(plik);
        // A sales invoice sent from here comes back from KSeF with its number.
        const QString numer = przypiszNumerKsef(db, d);
        if (!numer.isEmpty()) {
            wynik.numer = d.numer;
            wynik.komunikat = numer;
            return wynik;
        }
        {
            // The invoice and its new contractor are stored together.
            Transaction t(db, true);
            wynik.id = zapiszZakup(db, d, z);
            wynik.kontrahent = dopiszKontrahenta(db, z.naglowek);
            t.commit();
        }
        wynik.numer = z.naglowek.numer;
        if (z.naglowek.rodzaj_faktury == QLatin1String("FS"))
            wynik.komunikat = QStringLiteral("Zaimportowano fakturę sprzedaży numer %1 (wystawioną w innym "
                                             "programie).\rNabywca: %2\rPozycji: %3, wartość brutto: %4 zł.\r"
                                             "Stany magazynowe i licznik faktur nie zostały zmienione.")
                                  .arg(z.naglowek.numer, z.naglowek.kup_nazwa)
                                  .arg(z.pozycje.size())
                                  .arg(z.brutto.tekstGrupowany());
        else
            wynik.komunikat = QStringLiteral("Zaimportowano fakturę zakupu numer %1.\rSprzedawca: %2\rPozycji: %3, "
                                             "wartość brutto: %4 zł.\rStany magazynowe nie zostały "
                                             "zmienione (faktura może dotyczyć usług): towary przyjęte na "
                                             "magazyn wpisz w oknie magazynu.")
                                  .arg(z.naglowek.numer, z.naglowek.sprz_nazwa)
                                  .arg(z.pozycje.size())
                                  .arg(z.brutto.tekstGrupowany());
        if (wynik.kontrahent != 0)
            wynik.komunikat += QStringLiteral("\rDopisano nowego kontrahenta „%1”.")
                                   .arg(z.naglowek.rodzaj_faktury == QLatin1String("FS") ? z.naglowek.kup_nazwa
                                                                                          : z.naglowek.sprz_nazwa);
        // A foreign-currency invoice: its amounts are in its currency, and without a rate it has no złote.
        const Waluty::Kurs &waluta = z.naglowek.waluta;
        if (waluta.obca()) {
            wynik.komunikat.replace(QStringLiteral(" zł.\r"), QStringLiteral(" %1.\r").arg(waluta.waluta));
            wynik.komunikat += waluta.jestKurs()
                                   ? QStringLiteral("\rKurs waluty z pliku: %1 zł za 1 %2.").arg(Waluty::kursTekst(waluta.kurs), waluta.waluta)
                                   : QStringLiteral("\rPlik nie podaje kursu waluty %1: wpisz kurs NBP w nagłówku faktury, zanim "
                                                    "trafi ona do rejestru VAT, JPK i księgi.")
                                         .arg(waluta.waluta);
        }
        if (const QString rodzaj = KsefFa3Rodzaje::opis(z.rodzaj); !rodzaj.isEmpty())
            wynik.komunikat += QStringLiteral("\r") + rodzaj;
        if (!d.tylkoWPliku.isEmpty())
            wynik.komunikat += QStringLiteral("\rZachowane w zapisanym pliku faktury (poza jej polami): %1.")
                                   .arg(d.tylkoWPliku.join(QStringLiteral(", ")));
        if (!z.naglowek.numer_ksef.isEmpty())
            wynik.komunikat += QStringLiteral("\rNumer KSeF faktury (z nazwy pliku): %1.").arg(z.naglowek.numer_ksef);

        if (!z.niezgodnosci.isEmpty()) {
            wynik.ostrzezenie = QStringLiteral("Uwaga: sumy faktury %1 w pliku nie zgadzają się z jej "
                                               "pozycjami. Pozycje zapisano tak, jak podaje je plik; "
                                               "sprawdź fakturę u sprzedawcy.\r%2")
                                    .arg(z.naglowek.numer, z.niezgodnosci.join(QLatin1Char('\r')));
            wynik.komunikat += QStringLiteral("\r") + wynik.ostrzezenie;
        }
    } catch (const Error &e) {
        throw Error(QStringLiteral("Nie zaimportowano faktury z pliku:\r%1\r%2").arg(plik, e.message()));
    }
    return wynik;
}

QString przypiszNumerKsef(Database &db, const Dokument &d)
{
    if (d.numerKsef.isEmpty() || !czySprzedaz(db, d))
        return QString();
    Query q(&db);
    q.setSql(QStringLiteral("SELECT ID_Faktury, Data_wystawienia, Numer_KSeF FROM Faktury WHERE Numer_faktury = ? AND "
                            "Rodzaj_faktury = 'FS' AND ID_Faktury > 0"));
    q.bind(d.numer);
    q.open();
    if (q.recordCount() != 1)
        return QString();
    const QString jest = q.field(QStringLiteral("Numer_KSeF")).asString();
    if (jest == d.numerKsef)
        return QString();
    if (!jest.isEmpty())
        throw Error(QStringLiteral("Faktura sprzedaży numer %1 ma już numer KSeF %2, a plik jest nazwany numerem %3.")
                        .arg(d.numer, jest, d.numerKsef));
    if (q.field(QStringLiteral("Data_wystawienia")).asDate() != d.wystawiona)
        throw Error(QStringLiteral("Faktura sprzedaży numer %1 ma inną datę wystawienia (%2) niż plik %3 (%4); "
                                   "numeru KSeF nie przypisano.")
                        .arg(d.numer, Formats::date(q.field(QStringLiteral("Data_wystawienia")).asDate()), d.numerKsef,
                             Formats::date(d.wystawiona)));
    const QString blad = NumerKsef::blad(d.numerKsef, firma(db).field(QStringLiteral("NIP")).asString());
    if (!blad.isEmpty())
        throw Error(blad);
    const qint64 id = q.field(QStringLiteral("ID_Faktury")).value().toLongLong();
    q.close();
    q.setSql(QStringLiteral("UPDATE Faktury SET Numer_KSeF = ? WHERE ID_Faktury = ?"));
    q.bind(d.numerKsef).bind(id);
    q.exec();
    // Corrections and final invoices waiting for it by its KSeF number link now.
    PowiazaniaFaktur::powiazOczekujace(db, id);
    return QStringLiteral("Faktura sprzedaży numer %1 otrzymała numer KSeF %2 (z nazwy pobranego pliku).")
        .arg(d.numer, d.numerKsef);
}

QString duplikat(Database &db, const Dokument &d)
{
    try {
        sprawdzDuplikat(db, d);
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

} // namespace KsefFa3
