// The VAT register build (see EwidencjaVat.h).
#include "EwidencjaVat.h"

#include "Korekty.h"
#include "Okres.h"
#include "Database.h"
#include "Query.h"
#include "Transaction.h"

#include <QVector>

namespace EwidencjaVat {

namespace {

// One invoice a row, from the figures the invoice stored when it was saved: the
// counterparty (%1: "Kup" in the sales register, "Sprz" in the purchase one; its address
// is the city, a comma and the street as the user typed it), its gross total, and the net
// (and, where there is tax, the VAT) of the groups of rate codes the structured invoice
// sums: 23/22, 8/7, 5, 4/3, 0 KR, 0 WDT, 0 EX, zw, np (I and II) and oo, each the sum of the
// invoice's per-rate figures in the group; Netto and VAT add the groups. A group without
// figures is 0. A purchase of "Koszty wykorzystania samochodu 50/50" shows the half of each
// rate's VAT that may be deducted (rounded half up to the grosz). Every figure is an exact
// decimal of whole grosze, stored as its general text reads back, so page sums and totals
// are sums of the invoices' rounded figures. The invoices come in the order of the
// sale-date index, so no sorting is needed. A sale belongs to the month of its sale date
// (%3), a purchase to the month of its deduction: the later of its sale date and the day
// it was received (JpkV7m::kDataOdliczenia), so a December invoice received in January is
// deducted in January, as the JPK_V7M file of the month deducts it. A correction belongs
// to the month its rule gives (Korekty::dzienRejestru), with its differences. An invoice in a foreign
// currency shows its złoty figures (each rate's net and VAT at the NBP rate, %4 and the
// VAT of kVatOdliczany), its gross their sum; one without a rate shows none.
const char *const kBudowa = R"(
INSERT INTO temp.Ewidencja_Vat (Data_wystawienia, Data_sprzedazy, Numer_faktury, NIP, Nazwa, Adres,
    Brutto, "23_netto", "23_vat", "8_netto", "8_vat", "5_netto", "5_vat", "4_netto", "4_vat",
    "0_netto", "0_vat", "0WDT_netto", "0EX_netto", "zw_netto", "np_netto", "oo_netto",
    Netto, VAT, Rodzaj)
SELECT Data_wystawienia, Data_sprzedazy, Numer_faktury, NIP, Nazwa, Adres, Brutto,
    n23, v23, n8, v8, n5, v5, n4, v4, n0, 0, nWDT, nEX, nzw, nnp, noo,
    liczba_ogolna(n23 + n8 + n5 + n4 + n0 + nWDT + nEX + nzw + nnp + noo), liczba_ogolna(v23 + v8 + v5 + v4), :rodzaj
FROM (
    SELECT F.ID_Faktury AS ID_Faktury, F.Data_wystawienia AS Data_wystawienia,
        F.Data_sprzedazy AS Data_sprzedazy, coalesce(F.Numer_faktury, '') AS Numer_faktury,
        coalesce(F.%1_NIP, '') AS NIP, coalesce(F.%1_Nazwa, '') AS Nazwa,
        trim(coalesce(F.%1_Miasto, '') || CASE WHEN trim(coalesce(F.%1_Miasto, '')) <> ''
            AND trim(coalesce(F.%1_Ulica, '')) <> '' THEN ', ' ELSE ' ' END
            || coalesce(F.%1_Ulica, '')) AS Adres,
        CASE WHEN F.Waluta IS NULL THEN coalesce(F.Razem_brutto, 0)
            ELSE liczba_ogolna(coalesce(sum(S.Netto_PLN + S.VAT_PLN), 0)) END AS Brutto,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka IN ('23', '22') THEN %4 END), 0)) AS n23,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka IN ('23', '22') THEN %2 END), 0)) AS v23,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka IN ('8', '7') THEN %4 END), 0)) AS n8,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka IN ('8', '7') THEN %2 END), 0)) AS v8,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka = '5' THEN %4 END), 0)) AS n5,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka = '5' THEN %2 END), 0)) AS v5,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka IN ('4', '3') THEN %4 END), 0)) AS n4,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka IN ('4', '3') THEN %2 END), 0)) AS v4,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka = '0 KR' THEN %4 END), 0)) AS n0,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka = '0 WDT' THEN %4 END), 0)) AS nWDT,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka = '0 EX' THEN %4 END), 0)) AS nEX,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka = 'zw' THEN %4 END), 0)) AS nzw,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka IN ('np I', 'np II') THEN %4 END), 0)) AS nnp,
        liczba_ogolna(coalesce(sum(CASE WHEN S.Stawka = 'oo' THEN %4 END), 0)) AS noo
    FROM Faktury F LEFT JOIN Faktury_Stawki S ON S.ID_Faktury = F.ID_Faktury
    WHERE F.W_ewidencji_VAT = 'Tak' AND F.Rodzaj_faktury = :rodzaj
        AND %3
    GROUP BY F.Data_sprzedazy, F.ID_Faktury
)
ORDER BY Data_sprzedazy, ID_Faktury)";

// The VAT of a per-rate row that the register shows: all of it, or for a car used also
// privately the deductible half, in whole grosze halved half up.
const char *const kVatOdliczany = R"(CASE WHEN F.Rodzaj_kosztu = 'Koszty wykorzystania samochodu 50/50'
    THEN (CASE WHEN round(%1 * 100) >= 0 THEN (CAST(round(%1 * 100) AS INTEGER) + 1) / 2
               ELSE (CAST(round(%1 * 100) AS INTEGER) - 1) / 2 END) / 100.0
    ELSE %1 END)";

// A per-rate row's net and VAT in złote: its own in an invoice in złote, at the rate in a
// foreign currency.
const QString kZloteNetto = QStringLiteral("(CASE WHEN F.Waluta IS NULL THEN S.Netto ELSE S.Netto_PLN END)");
const QString kZloteVat = QStringLiteral("(CASE WHEN F.Waluta IS NULL THEN S.VAT ELSE S.VAT_PLN END)");

// The stages of a build: the months of a year, or the one month.
QVector<Okres::Zakres> etapy(const QDate &od, const QDate &przed)
{
    QVector<Okres::Zakres> out;
    for (QDate d = od; d < przed; d = d.addMonths(1))
        out << Okres::Zakres{d, qMin(d.addMonths(1), przed)};
    return out;
}

} // namespace

void buduj(Database &db, const QString &kod, const QDate &od, const QDate &przed,
           const std::function<void(int, int)> &poEtapie)
{
    const QString licznik = kod == QLatin1String("FS") ? QStringLiteral("Kup") : QStringLiteral("Sprz");
    const QVector<Okres::Zakres> kroki = etapy(od, przed);
    // A temporary table of the file's table's name: every statement of this connection
    // reads it instead, so a build by another program never mixes with this one.
    Transaction t(db);
    Query q(&db);
    q.setSql(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS Ewidencja_Vat AS SELECT * FROM "
                            "main.Ewidencja_Vat WHERE 0"));
    q.exec();
    q.setSql(QStringLiteral("DELETE FROM temp.Ewidencja_Vat"));
    q.exec();
    const QString sql = QString::fromUtf8(kBudowa).arg(
        licznik, QString::fromUtf8(kVatOdliczany).arg(kZloteVat),
        Korekty::wOkresie(kod == QLatin1String("FS"), QStringLiteral(":od"), QStringLiteral(":przed")), kZloteNetto);
    for (int i = 0; i < kroki.size(); ++i) {
        q.setSql(sql);
        q.bind(QStringLiteral(":rodzaj"), kod);
        q.bind(QStringLiteral(":od"), kroki.at(i).od);
        q.bind(QStringLiteral(":przed"), kroki.at(i).przed);
        q.exec();
        if (poEtapie)
            poEtapie(i + 1, int(kroki.size()));
    }
    t.commit();
}

void otworz(Query &ewidencja)
{
    ewidencja.close();
    ewidencja.setSql(QStringLiteral("SELECT * FROM Ewidencja_Vat ORDER BY Data_sprzedazy ASC, rowid"));
    ewidencja.open();
}

} // namespace EwidencjaVat
