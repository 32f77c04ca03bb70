// Saving an invoice (see ZapisFaktury.h).
#include "ZapisFaktury.h"

#include "Database.h"
#include "Formats.h"
#include "Query.h"
#include "Transaction.h"
#include "Walidatory.h"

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
    if (!n.numer_ksef.isEmpty()) {
        const QString blad = Walidatory::BladNumeruKSeF(n.numer_ksef);
        if (!blad.isEmpty())
            lista += QStringLiteral(" - ") + blad + nl;
    }
    return lista;
}

QString komunikatBledow(const QString &bledy)
{
    return QStringLiteral("Nie można zapisać Faktury!!!\rWykryto następujące błędy i "
                          "niezgodności:\r")
           + bledy;
}

QString sumaBrutto(Database &db, qint64 id)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT SUM(Wartosc_Brutto) AS sumka FROM Faktury_Detale "
                            "WHERE ID_Faktury = ?"));
    q.bind(id);
    q.open();
    const Field sumka = q.field(QStringLiteral("sumka"));
    return sumka.isNull() ? QString() : Formats::groupedAmount(sumka.asFloat());
}

namespace {

// The header columns an insert and an update share, in this order: Numer_Faktury,
// Data_wystawienia, Data_sprzedazy, Termin_zaplaty, Sposob_zaplaty, Miejsce_wystawienia,
// Sprz_Nazwa, Sprz_Miasto, Sprz_Ulica, Sprz_NIP, Sprz_Bank, Kup_Nazwa, Kup_Miasto,
// Kup_Ulica, Kup_NIP, Zaplacono, Rodzaj_kosztu, W_ewidencji_VAT, Slowanie, Numer_KSeF (an
// empty number stored as none).
void bindWspolne(Query &q, const Naglowek &n)
{
    q.bind(n.numer).bind(n.data_wystawienia).bind(n.data_sprzedazy).bind(n.termin_zaplaty);
    q.bind(n.sposob_zaplaty).bind(n.miejsce_wystawienia);
    q.bind(n.sprz_nazwa).bind(n.sprz_miasto).bind(n.sprz_ulica).bind(n.sprz_nip).bind(n.sprz_bank);
    q.bind(n.kup_nazwa).bind(n.kup_miasto).bind(n.kup_ulica).bind(n.kup_nip);
    q.bind(n.zaplacono).bind(n.rodzaj_kosztu).bind(n.w_ewidencji_vat).bind(n.slownie);
    q.bind(n.numer_ksef.isEmpty() ? QVariant() : QVariant(n.numer_ksef));
}

// Inserts the header and returns the key it was given; runs inside the caller's transaction.
qint64 wstawNaglowek(Database &db, const Naglowek &n)
{
    Query q(&db);
    q.setSql(QStringLiteral(
        "INSERT INTO Faktury (Numer_Faktury, Data_wystawienia, Data_sprzedazy, Termin_zaplaty, "
        "Sposob_zaplaty, Miejsce_wystawienia, Sprz_Nazwa, Sprz_Miasto, Sprz_Ulica, Sprz_NIP, "
        "Sprz_Bank, Kup_Nazwa, Kup_Miasto, Kup_Ulica, Kup_NIP, Zaplacono, Rodzaj_kosztu, "
        "W_ewidencji_VAT, Slowanie, Numer_KSeF, Rodzaj_Faktury, Wystawil) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    bindWspolne(q, n);
    q.bind(n.rodzaj_faktury).bind(n.wystawil);
    q.exec();
    return q.lastInsertId();
}

} // namespace

qint64 dodaj(Database &db, const Naglowek &n, int numer_faktury_obecnej)
{
    Transaction t(db);
    const qint64 id = wstawNaglowek(db, n);
    Query q(&db);

    q.setSql(QStringLiteral("UPDATE Faktury_Detale SET ID_Faktury = ? WHERE ID_Faktury = 0"));
    q.bind(id);
    q.exec();

    const bool sprzedaz = n.rodzaj_faktury == QLatin1String("FS");
    if (sprzedaz) {
        q.setSql(QStringLiteral("UPDATE Firma SET Ostatni_Numer_Faktury = ?"));
        q.bind(numer_faktury_obecnej);
        q.exec();
    }

    // Stock moves once, at the first save: every line whose name is that of stocked goods
    // (the first item of that name) moves its quantity, out for a sale, in for a purchase.
    // Goods without a stock row get one, with a negative level when sold.
    q.setSql(QStringLiteral(
        "INSERT INTO Magazyn (ID_Towaru, Stan) "
        "SELECT T.ID_Towaru, ? * SUM(R.Ilosc) FROM ("
        "  SELECT (SELECT ID_Towaru FROM Towary WHERE Towary.Nazwa = D.Towar "
        "          ORDER BY ID_Towaru LIMIT 1) AS ID_Towaru, D.Ilosc AS Ilosc "
        "  FROM Faktury_Detale D WHERE D.ID_Faktury = ?) R "
        "JOIN Towary T ON T.ID_Towaru = R.ID_Towaru "
        "WHERE T.Rodzaj = 'Towar' GROUP BY T.ID_Towaru "
        "ON CONFLICT (ID_Towaru) DO UPDATE SET Stan = coalesce(Stan, 0) + excluded.Stan"));
    q.bind(sprzedaz ? -1 : 1);
    q.bind(id);
    q.exec();

    t.commit();
    return id;
}

void popraw(Database &db, const Naglowek &n, qint64 id)
{
    Transaction t(db);
    Query q(&db);
    q.setSql(QStringLiteral(
        "UPDATE Faktury SET Numer_Faktury = ?, Data_wystawienia = ?, Data_sprzedazy = ?, "
        "Termin_zaplaty = ?, Sposob_zaplaty = ?, Miejsce_wystawienia = ?, Sprz_Nazwa = ?, "
        "Sprz_Miasto = ?, Sprz_Ulica = ?, Sprz_NIP = ?, Sprz_Bank = ?, Kup_Nazwa = ?, "
        "Kup_Miasto = ?, Kup_Ulica = ?, Kup_NIP = ?, Zaplacono = ?, Rodzaj_kosztu = ?, "
        "W_ewidencji_VAT = ?, Slowanie = ?, Numer_KSeF = ? WHERE ID_Faktury = ?"));
    bindWspolne(q, n);
    q.bind(id);
    q.exec();
    t.commit();
}

qint64 dodajZPozycjami(Database &db, const Naglowek &n, const QList<Pozycja> &pozycje)
{
    Transaction t(db);
    const qint64 id = wstawNaglowek(db, n);
    Query q(&db);
    for (const Pozycja &p : pozycje) {
        q.setSql(QStringLiteral(
            "INSERT INTO Faktury_Detale (ID_Faktury, Towar, Jednostka_miary, Cena_jednostkowa, "
            "Ilosc, Wartosc_Netto, Wartosc_VAT, Wartosc_Brutto, VAT, PKWiU) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        q.bind(id).bind(p.towar).bind(p.jednostka_miary).bind(p.cena_jednostkowa).bind(p.ilosc);
        q.bind(p.wartosc_netto).bind(p.wartosc_vat).bind(p.wartosc_brutto).bind(p.vat).bind(p.pkwiu);
        q.exec();
    }
    t.commit();
    return id;
}

} // namespace ZapisFaktury
