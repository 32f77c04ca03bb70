// Saving an invoice (see ZapisFaktury.h).
#include "ZapisFaktury.h"

#include "Korekty.h"
#include "Rekordy.h"
#include "NumerKsef.h"
#include "Numeracja.h"
#include "SumyFaktury.h"
#include "SzkiceFaktur.h"
#include "Database.h"
#include "Errors.h"
#include "Formats.h"
#include "Query.h"
#include "Transaction.h"
#include "Slownie.h"
#include "Zaliczki.h"
#include "Walidatory.h"
#include "Identyfikator.h"

#include <map>
#include <memory>

namespace ZapisFaktury {

QString bledy(const Naglowek &n)
{
    QString lista;
    const QString nl = QStringLiteral("\r");
    if (n.numer.isEmpty())
        lista += QStringLiteral(" - Brak numeru Faktury!") + nl;
    if (n.sprz_nazwa.isEmpty())
        lista += QStringLiteral(" - Brak danych Sprzedającego!") + nl;
    if (n.kup_nazwa.isEmpty())
        lista += QStringLiteral(" - Brak danych Kupującego!") + nl;
    if (n.miejsce_wystawienia.isEmpty())
        lista += QStringLiteral(" - Brak danych miejsca sprzedaży!") + nl;
    if (n.rodzaj_faktury != QLatin1String("FS") && n.data_wplywu.isValid() && n.data_wystawienia.isValid()
        && n.data_wplywu < n.data_wystawienia)
        lista += QStringLiteral(" - Data wpływu jest wcześniejsza niż data wystawienia!") + nl;
    if (!n.numer_ksef.isEmpty()) {
        const QString blad = NumerKsef::blad(n.numer_ksef, n.sprz_nip);
        if (!blad.isEmpty())
            lista += QStringLiteral(" - ") + blad + nl;
    }
    if (n.fakty)
        lista += FaktyFa3::bledy(*n.fakty, n.zaplacono == QLatin1String("Tak"));
    lista += Waluty::bledy(n.waluta, Waluty::dzienObowiazku(n.data_sprzedazy, n.data_wystawienia),
                          n.rodzaj_faktury == QLatin1String("FS"));
    return lista;
}

namespace {

// A side's kind and country as stored: given, or taken from the identifier.
std::pair<Identyfikator::Rodzaj, QString> strona(const QString &rodzaj, const QString &kraj, const QString &id)
{
    const Identyfikator::Rozpoznanie r = Identyfikator::rozpoznaj(id);
    const QString k = kraj.trimmed().toUpper();
    if (rodzaj.trimmed().isEmpty())
        return {r.rodzaj, k.isEmpty() ? r.kraj : k};
    return {Identyfikator::zKodu(rodzaj), k.isEmpty() ? r.kraj : k};
}

} // namespace

QString bladWdt(const Naglowek &n, bool zWdt)
{
    if (!zWdt || n.rodzaj_faktury != QLatin1String("FS"))
        return QString();
    const bool bezId = n.kup_rodzaj.isEmpty() && n.fakty && n.fakty->nabywca_bez_id;
    const auto [rodzaj, kraj] = strona(bezId ? QStringLiteral("BRAK") : n.kup_rodzaj, n.kup_kraj, n.kup_nip);
    const QString pomoc = QStringLiteral("Stawkę 0% WDT (wewnątrzwspólnotowa dostawa towarów) stosuje się tylko "
                                         "do dostawy dla nabywcy z ważnym numerem VAT UE innego państwa członkowskiego "
                                         "niż Polska. ");
    if (rodzaj != Identyfikator::Rodzaj::VatUE)
        return pomoc + QStringLiteral("Nabywca „%1” nie ma numeru VAT UE: wpisz go u nabywcy albo zmień stawkę.")
                           .arg(n.kup_nazwa);
    const QString blad = Identyfikator::bladVatUE(n.kup_nip);
    if (!blad.isEmpty())
        return pomoc + blad;
    const Identyfikator::NumerUE numer = *Identyfikator::rozbierzUE(n.kup_nip);
    if (numer.prefiks == QLatin1String("PL") || kraj == QLatin1String("PL"))
        return pomoc + QStringLiteral("Nabywca „%1” ma polski numer VAT UE %2.").arg(n.kup_nazwa, Identyfikator::znaki(n.kup_nip));
    return QString();
}

QString komunikatBledow(const QString &bledy)
{
    return QStringLiteral("Nie można zapisać Faktury!!!\rWykryto następujące błędy i "
                          "niezgodności:\r")
           + bledy;
}

QString sumaBrutto(Database &db, qint64 id, RachunekFaktury::Metoda metoda)
{
    const RachunekFaktury::Sumy sumy = SumyFaktury::zPozycji(db, id, metoda);
    return sumy.stawki.isEmpty() ? QString() : sumy.brutto.tekstGrupowany();
}

namespace {

// The words of an invoice's total, as the save stores them.
QString slownie(const RachunekFaktury::Sumy &sumy, const Waluty::Kurs &waluta)
{
    return Slownie::Kwota_slownie(sumy.stawki.isEmpty() ? QString() : sumy.brutto.tekstGrupowany(), waluta.waluta);
}

// The header columns an insert and an update share, in this order: Numer_Faktury,
// Data_wystawienia, Data_sprzedazy, Termin_zaplaty, Sposob_zaplaty, Miejsce_wystawienia,
// Sprz_Nazwa, Sprz_Miasto, Sprz_Ulica, Sprz_NIP, Sprz_Bank, Kup_Nazwa, Kup_Miasto,
// Kup_Ulica, Kup_NIP, Zaplacono, Rodzaj_kosztu, W_ewidencji_VAT, Slowanie, Numer_KSeF (an
// empty number stored as none).
void bindWspolne(Query &q, const Naglowek &n, const QString &slowa)
{
    q.bind(n.numer).bind(n.data_wystawienia).bind(n.data_sprzedazy).bind(n.termin_zaplaty);
    q.bind(n.sposob_zaplaty).bind(n.miejsce_wystawienia);
    q.bind(n.sprz_nazwa).bind(n.sprz_miasto).bind(n.sprz_ulica).bind(n.sprz_nip).bind(n.sprz_bank);
    q.bind(n.kup_nazwa).bind(n.kup_miasto).bind(n.kup_ulica).bind(n.kup_nip);
    q.bind(n.zaplacono).bind(n.rodzaj_kosztu).bind(n.w_ewidencji_vat).bind(slowa);
    q.bind(n.numer_ksef.isEmpty() ? QVariant() : QVariant(n.numer_ksef));
}

// What the invoice model adds to a header: its method and its exemption's basis.
void zapiszModel(Database &db, qint64 id, const Naglowek &n)
{
    Query q(&db);
    q.setSql(QStringLiteral("UPDATE Faktury SET Metoda = ?, Zwolnienie_podstawa = ?, Zwolnienie_tekst = ? "
                            "WHERE ID_Faktury = ?"));
    q.bind(RachunekFaktury::nazwa(n.metoda));
    q.bind(n.zwolnienie_tekst.trimmed().isEmpty() ? QVariant() : QVariant(n.zwolnienie_podstawa));
    q.bind(n.zwolnienie_tekst.trimmed().isEmpty() ? QVariant() : QVariant(n.zwolnienie_tekst.trimmed()));
    q.bind(id);
    q.exec();
}

// A purchase's receipt date, the one given or its issue date; a sale has none. Runs inside
// the caller's transaction, after the header is written.
void zapiszDateWplywu(Database &db, const Naglowek &n, qint64 id)
{
    Query q(&db);
    q.setSql(QStringLiteral("UPDATE Faktury SET Data_wplywu = CASE WHEN Rodzaj_faktury = 'FS' THEN NULL "
                            "ELSE coalesce(?, Data_wystawienia) END WHERE ID_Faktury = ?"));
    q.bind(n.data_wplywu.isValid() ? QVariant(n.data_wplywu) : QVariant()).bind(id);
    q.exec();
}

// The parties' countries and kinds of identifier (see Naglowek), after the facts are
// written: the buyer's "BRAK" and Nabywca_bez_ID go together.
void zapiszStrony(Database &db, qint64 id, const Naglowek &n)
{
    Query q(&db);
    QString kupRodzaj = n.kup_rodzaj;
    if (kupRodzaj.trimmed().isEmpty()) {
        q.setSql(QStringLiteral("SELECT Nabywca_bez_ID FROM Faktury WHERE ID_Faktury = ?"));
        q.bind(id);
        q.open();
        if (!q.isEmpty() && q.value(0, 0).toInt() == 1)
            kupRodzaj = QStringLiteral("BRAK");
        q.close();
    }
    const auto [kup, kupKraj] = strona(kupRodzaj, n.kup_kraj, n.kup_nip);
    const bool sprzedaz = n.rodzaj_faktury == QLatin1String("FS");
    const QString sprzRodzaj = !n.sprz_rodzaj.trimmed().isEmpty() || sprzedaz || !n.sprz_nip.trimmed().isEmpty()
                                   ? n.sprz_rodzaj
                                   : QStringLiteral("BRAK");
    const auto [sprz, sprzKraj] = strona(sprzRodzaj, n.sprz_kraj, n.sprz_nip);
    q.setSql(QStringLiteral("UPDATE Faktury SET Kup_Kraj = ?, Kup_Rodzaj_identyfikatora = ?, Nabywca_bez_ID = ?, "
                            "Sprz_Kraj = ?, Sprz_Rodzaj_identyfikatora = ? WHERE ID_Faktury = ?"));
    q.bind(kupKraj).bind(Identyfikator::kod(kup)).bind(kup == Identyfikator::Rodzaj::Brak ? 1 : 0);
    q.bind(sprzKraj).bind(Identyfikator::kod(sprz)).bind(id);
    q.exec();
}

// Whether the lines under `klucz` have a "0 WDT" rate.
bool maWdt(Database &db, qint64 klucz)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM Faktury_Detale WHERE ID_Faktury = ? AND VAT = '0 WDT') "
                            "THEN 1 ELSE 0 END"));
    q.bind(klucz);
    q.open();
    return q.value(0, 0).toInt() == 1;
}

// A sale's "0 WDT" lines against its buyer (see bladWdt).
void sprawdzWdt(Database &db, const Naglowek &n, qint64 klucz)
{
    const QString blad = bladWdt(n, maWdt(db, klucz));
    if (!blad.isEmpty())
        throw Error(QStringLiteral("Nie można zapisać Faktury.\r") + blad);
}

// Inserts the header and returns the key it was given; runs inside the caller's transaction.
qint64 wstawNaglowek(Database &db, const Naglowek &n, const QString &slowa)
{
    Query q(&db);
    q.setSql(QStringLiteral(
        "INSERT INTO Faktury (Numer_Faktury, Data_wystawienia, Data_sprzedazy, Termin_zaplaty, "
        "Sposob_zaplaty, Miejsce_wystawienia, Sprz_Nazwa, Sprz_Miasto, Sprz_Ulica, Sprz_NIP, "
        "Sprz_Bank, Kup_Nazwa, Kup_Miasto, Kup_Ulica, Kup_NIP, Zaplacono, Rodzaj_kosztu, "
        "W_ewidencji_VAT, Slowanie, Numer_KSeF, Rodzaj_Faktury, Wystawil) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    bindWspolne(q, n, slowa);
    q.bind(n.rodzaj_faktury).bind(n.wystawil);
    q.exec();
    const qint64 id = q.lastInsertId();
    zapiszModel(db, id, n);
    if (n.fakty)
        FaktyFa3::zapisz(db, id, *n.fakty);
    zapiszStrony(db, id, n);
    zapiszDateWplywu(db, n, id);
    Waluty::zapisz(db, id, n.waluta);
    return id;
}

} // namespace

namespace {

// The draft `szkic` is still there to be saved: a draft dropped meanwhile (its invoice
// deleted from the list, say) has no lines to save.
void sprawdzSzkic(Database &db, qint64 szkic)
{
    if (!SzkiceFaktur::istnieje(db, szkic))
        throw Error(QStringLiteral("Nie można zapisać Faktury: jej pozycji nie ma już w bazie danych "
                                   "(fakturę anulowano lub usunięto w innym oknie). Rozpocznij ją od nowa."));
}

// Moves the draft's lines under `id` and drops the draft.
void przeniesSzkic(Database &db, qint64 szkic, qint64 id)
{
    Query q(&db);
    q.setSql(QStringLiteral("UPDATE Faktury_Detale SET ID_Faktury = ? WHERE ID_Faktury = ?"));
    q.bind(id).bind(szkic);
    q.exec();
    SzkiceFaktur::porzuc(db, szkic);
}

} // namespace

// Stock moves by the lines of `klucz` (its lines, or a correction's lines before it) whose
// name is that of stocked goods (the first item of that name): `znak` times their
// quantity, grouped by item. Goods without a stock row get one.
void przesunStan(Database &db, qint64 klucz, int znak, bool wierszePrzed)
{
    // The quantities are summed here as exact decimals; the records write each item's move.
    Query q(&db);
    q.setSql(QStringLiteral(
        "SELECT T.ID_Towaru AS ID_Towaru, R.Ilosc AS Ilosc FROM ("
        "  SELECT (SELECT ID_Towaru FROM Towary WHERE Towary.Nazwa = D.Towar "
        "          ORDER BY ID_Towaru LIMIT 1) AS ID_Towaru, D.Ilosc AS Ilosc "
        "  FROM %1 D WHERE D.ID_Faktury = ?) R "
        "JOIN Towary T ON T.ID_Towaru = R.ID_Towaru "
        "WHERE T.Rodzaj = 'Towar'")
                 .arg(wierszePrzed ? QStringLiteral("Faktury_Detale_Przed") : QStringLiteral("Faktury_Detale")));
    q.bind(klucz);
    q.open();
    std::map<qint64, std::int64_t> ruchy; // item -> units of 10^-8
    for (int r = 0; r < q.recordCount(); ++r) {
        std::int64_t &suma = ruchy[q.value(r, 0).toLongLong()];
        const QVariant ilosc = q.value(r, 1);
        if (!ilosc.isNull())
            suma += Dziesietna::zDouble(ilosc.toDouble()).jednostki();
    }
    q.close();
    const std::unique_ptr<Rekordy> rekordy = Rekordy::otworz(db);
    for (const auto &[towar, suma] : ruchy)
        rekordy->towary().przesunStan(towar, Dziesietna::zJednostek(znak * suma));
}

qint64 wstawZeSzkicu(Database &db, const Naglowek &n, qint64 szkic, const RachunekFaktury::Sumy &sumy,
                     const QString &slowa)
{
    Transaction t(db, true);
    sprawdzSzkic(db, szkic);
    const qint64 id = wstawNaglowek(db, n, slowa);
    przeniesSzkic(db, szkic, id);
    SumyFaktury::zapisz(db, id, sumy);
    t.commit();
    return id;
}

Nowa dodaj(Database &db, const Naglowek &n, qint64 szkic)
{
    // A write transaction from the start: the counter read here is the one written back.
    Transaction t(db, true);
    sprawdzSzkic(db, szkic);
    const bool sprzedaz = n.rodzaj_faktury == QLatin1String("FS");
    Naglowek naglowek = n;
    Nowa wynik;
    Numeracja::Numer numer;
    if (sprzedaz) {
        numer = Numeracja::wolny(db);
        naglowek.numer = numer.numer;
        wynik.pokazanyZajety = numer.numer != n.numer && Numeracja::zajety(db, n.numer);
    }
    sprawdzWdt(db, n, szkic);
    const RachunekFaktury::Sumy sumy = SumyFaktury::zPozycji(db, szkic, n.metoda);
    const qint64 id = wstawNaglowek(db, naglowek, slownie(sumy, n.waluta));
    przeniesSzkic(db, szkic, id);
    SumyFaktury::zapisz(db, id, sumy);
    Waluty::zapiszZlote(db, id);

    if (sprzedaz) {
        Query q(&db);
        q.setSql(QStringLiteral("UPDATE Firma SET Ostatni_Numer_Faktury = ?"));
        q.bind(numer.kolejny);
        q.exec();
    }

    // Stock moves at the first save: out for a sale, in for a purchase. Goods without a
    // stock row get one, with a negative level when sold.
    przesunStan(db, id, sprzedaz ? -1 : 1);
    // A correction or final invoice received before this invoice links to it now.
    PowiazaniaFaktur::powiazOczekujace(db, id);

    t.commit();
    wynik.id = id;
    wynik.numer = naglowek.numer;
    return wynik;
}

QString komunikatNumeru(const QString &pokazany, const Nowa &nowa)
{
    if (nowa.numer == pokazany)
        return {};
    if (nowa.pokazanyZajety)
        return QStringLiteral("Numer %1 nadano w międzyczasie innej fakturze.\rZapisana faktura otrzymała "
                              "numer %2.")
            .arg(pokazany, nowa.numer);
    return QStringLiteral("Zapisana faktura otrzymała numer %2, a nie %1: od rozpoczęcia faktury zmienił się "
                          "licznik faktur, data lub pracownik.")
        .arg(pokazany, nowa.numer);
}

qint64 zacznijZmiany(Database &db, qint64 id)
{
    Transaction t(db);
    const qint64 klucz = SzkiceFaktur::zalozZmiany(db, id);
    kopiujPozycje(db, id, klucz);
    t.commit();
    return klucz;
}

void kopiujPozycje(Database &db, qint64 z, qint64 klucz)
{
    Query q(&db);
    q.setSql(QStringLiteral(
        "INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, Cena_jednostkowa, Ilosc, "
        "Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT, PKWiU, Rabat, Data_dostawy, GTU, Zalacznik_15) "
        "SELECT ?, Towar, Jednostka_miary, Cena_jednostkowa, Ilosc, Wartosc_Netto, Wartosc_VAT, "
        "Wartosc_Brutto, VAT, PKWiU, Rabat, Data_dostawy, GTU, Zalacznik_15 FROM Faktury_Detale "
        "WHERE ID_Faktury = ? ORDER BY ID_Detalu"));
    q.bind(klucz).bind(z);
    q.exec();
}

void porzucZmiany(Database &db, qint64 id) { SzkiceFaktur::porzucZmiany(db, id); }

void popraw(Database &db, const Naglowek &n, qint64 id, qint64 szkic)
{
    Transaction t(db, true);
    Query q(&db);
    const bool zmianyPozycji = szkic != 0;
    if (zmianyPozycji)
        sprawdzSzkic(db, szkic);
    q.setSql(QStringLiteral("SELECT Rodzaj_faktury FROM Faktury WHERE ID_Faktury = ?"));
    q.bind(id);
    q.open();
    const bool sprzedaz = q.field(QStringLiteral("Rodzaj_faktury")).asString() == QLatin1String("FS");
    q.close();
    if (sprzedaz) {
        Naglowek jakSprzedaz = n;
        jakSprzedaz.rodzaj_faktury = QStringLiteral("FS");
        sprawdzWdt(db, jakSprzedaz, zmianyPozycji ? szkic : id);
    }
    if (zmianyPozycji) {
        // Stock: what the old lines moved goes back, what the new ones move goes out.
        przesunStan(db, id, sprzedaz ? 1 : -1);
        przesunStan(db, szkic, sprzedaz ? -1 : 1);
        q.setSql(QStringLiteral("DELETE FROM Faktury_Detale WHERE ID_Faktury = ?"));
        q.bind(id);
        q.exec();
        przeniesSzkic(db, szkic, id);
    }
    // A correction keeps the differences of its lines after against those before; an advance
    // invoice keeps its figures, a final invoice's are what its advances leave.
    const bool korekta = Korekty::jestKorekta(db, id);
    const RachunekFaktury::Sumy sumy = korekta ? Korekty::roznice(db, id, n.metoda)
                                               : Zaliczki::sumyRodzaju(db, id, SumyFaktury::zPozycji(db, id, n.metoda));
    zapiszModel(db, id, n);
    q.setSql(QStringLiteral(
        "UPDATE Faktury SET Numer_Faktury = ?, Data_wystawienia = ?, Data_sprzedazy = ?, "
        "Termin_zaplaty = ?, Sposob_zaplaty = ?, Miejsce_wystawienia = ?, Sprz_Nazwa = ?, "
        "Sprz_Miasto = ?, Sprz_Ulica = ?, Sprz_NIP = ?, Sprz_Bank = ?, Kup_Nazwa = ?, "
        "Kup_Miasto = ?, Kup_Ulica = ?, Kup_NIP = ?, Zaplacono = ?, Rodzaj_kosztu = ?, "
        "W_ewidencji_VAT = ?, Slowanie = ?, Numer_KSeF = ? WHERE ID_Faktury = ?"));
    bindWspolne(q, n, korekta ? Korekty::slownie(sumy, n.waluta.waluta) : slownie(sumy, n.waluta));
    q.bind(id);
    q.exec();
    if (n.fakty)
        FaktyFa3::zapisz(db, id, *n.fakty);
    zapiszStrony(db, id, n);
    zapiszDateWplywu(db, n, id);
    Waluty::zapisz(db, id, n.waluta);
    SumyFaktury::zapisz(db, id, sumy);
    Waluty::zapiszZlote(db, id);
    // Its number, date or KSeF number typed now may be what a waiting correction names.
    PowiazaniaFaktur::powiazOczekujace(db, id);
    t.commit();
}

qint64 dodajZPozycjami(Database &db, const Naglowek &n, const QList<Pozycja> &pozycje,
                       const RachunekFaktury::Sumy &sumy, const QHash<QString, Kwota> &vatZlote)
{
    Transaction t(db);
    const qint64 id = wstawNaglowek(db, n, slownie(sumy, n.waluta));
    Query q(&db);
    for (const Pozycja &p : pozycje) {
        q.setSql(QStringLiteral(
            "INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, Cena_jednostkowa, "
            "Ilosc, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT, PKWiU) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        q.bind(id).bind(p.towar).bind(p.jednostka_miary);
        // A line of a value only has neither quantity nor price: both print empty.
        q.bind(!p.ilosc && p.cena_jednostkowa == Dziesietna() ? QVariant() : QVariant(p.cena_jednostkowa.naDouble()));
        q.bind(p.ilosc ? QVariant(p.ilosc->naDouble()) : QVariant());
        q.bind(p.wartosc_netto.naDouble()).bind(p.wartosc_vat.naDouble()).bind(p.wartosc_brutto.naDouble());
        q.bind(p.vat).bind(p.pkwiu);
        q.exec();
        FaktyFa3::zapiszWiersz(db, q.lastInsertId(), p.fakty);
    }
    SumyFaktury::zapisz(db, id, sumy);
    Waluty::zapiszZlote(db, id, vatZlote);
    t.commit();
    return id;
}

} // namespace ZapisFaktury
