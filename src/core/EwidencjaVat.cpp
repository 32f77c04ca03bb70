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

// The columns of the register, in the order of the file's table Ewidencja_Vat.
const char *const kKolumny = R"(Data_wystawienia, Data_sprzedazy, Numer_faktury, NIP, Nazwa, Adres,
    Brutto, "23_netto", "23_vat", "8_netto", "8_vat", "5_netto", "5_vat", "0_netto", "0_vat", Netto, VAT, Rodzaj,
    "4_netto", "4_vat", "0WDT_netto", "0EX_netto", "zw_netto", "np_netto", "oo_netto")";

// One invoice a row, from the figures the invoice stored when it was saved: the
// counterparty (%1: "Kup" in the sales register, "Sprz" in the purchase one; its address
// is the city, a comma and the street as the user typed it), its gross total, and the net
// (and, where there is tax, the VAT) of the groups of rate codes the structured invoice
// sums: 23/22, 8/7, 5, 4/3, 0 KR, 0 WDT, 0 EX, zw, np (I and II) and oo, each the sum of the
// invoice's per-rate figures in the group; Netto and VAT add the groups. A group without
// figures is 0. A purchase of "Koszty wykorzystania samochodu 50/50" shows the half of each
// rate's VAT that may be deducted (rounded half up to the grosz). Every figure is summed in
// whole grosze, as whole numbers, and only then divided by 100, so it is the exact decimal
// on every engine (on SQLite the REAL nearest to it, as its general text reads back), and
// page sums and totals are sums of the invoices' rounded figures. The invoices come in the
// order of the sale-date index, so no sorting is needed; each row keeps its stage and its
// invoice's key, the order it was entered in. A sale belongs to the month of its sale date
// (%3), a purchase to the month of its deduction: the later of its sale date and the day
// it was received (JpkV7m::kDataOdliczenia), so a December invoice received in January is
// deducted in January, as the JPK_V7M file of the month deducts it. A correction belongs
// to the month its rule gives (Korekty::dzienRejestru), with its differences. An invoice in a foreign
// currency shows its złoty figures (each rate's net and VAT at the NBP rate, %4 and the
// VAT of kVatOdliczany), its gross their sum; one without a rate shows none.
const char *const kBudowa = R"(
INSERT INTO Ewidencja_Vat (Data_wystawienia, Data_sprzedazy, Numer_faktury, NIP, Nazwa, Adres,
    Brutto, "23_netto", "23_vat", "8_netto", "8_vat", "5_netto", "5_vat", "4_netto", "4_vat",
    "0_netto", "0_vat", "0WDT_netto", "0EX_netto", "zw_netto", "np_netto", "oo_netto",
    Netto, VAT, Rodzaj, Etap, ID_Faktury)
SELECT Data_wystawienia, Data_sprzedazy, Numer_faktury, NIP, Nazwa, Adres, Brutto,
    n23 / 100.0, v23 / 100.0, n8 / 100.0, v8 / 100.0, n5 / 100.0, v5 / 100.0, n4 / 100.0, v4 / 100.0,
    n0 / 100.0, 0, nWDT / 100.0, nEX / 100.0, nzw / 100.0, nnp / 100.0, noo / 100.0,
    (n23 + n8 + n5 + n4 + n0 + nWDT + nEX + nzw + nnp + noo) / 100.0, (v23 + v8 + v5 + v4) / 100.0, :rodzaj,
    :etap, ID_Faktury
FROM (
    SELECT F.ID_Faktury AS ID_Faktury, F.Data_wystawienia AS Data_wystawienia,
        F.Data_sprzedazy AS Data_sprzedazy, coalesce(F.Numer_faktury, '') AS Numer_faktury,
        coalesce(F.%1_NIP, '') AS NIP, coalesce(F.%1_Nazwa, '') AS Nazwa,
        trim(coalesce(F.%1_Miasto, '') || CASE WHEN trim(coalesce(F.%1_Miasto, '')) <> ''
            AND trim(coalesce(F.%1_Ulica, '')) <> '' THEN ', ' ELSE ' ' END
            || coalesce(F.%1_Ulica, '')) AS Adres,
        CASE WHEN F.Waluta IS NULL THEN coalesce(F.Razem_brutto, 0)
            ELSE coalesce(sum(%5 + %6), 0) / 100.0 END AS Brutto,
        coalesce(sum(CASE WHEN S.Stawka IN ('23', '22') THEN %4 END), 0) AS n23,
        coalesce(sum(CASE WHEN S.Stawka IN ('23', '22') THEN %2 END), 0) AS v23,
        coalesce(sum(CASE WHEN S.Stawka IN ('8', '7') THEN %4 END), 0) AS n8,
        coalesce(sum(CASE WHEN S.Stawka IN ('8', '7') THEN %2 END), 0) AS v8,
        coalesce(sum(CASE WHEN S.Stawka = '5' THEN %4 END), 0) AS n5,
        coalesce(sum(CASE WHEN S.Stawka = '5' THEN %2 END), 0) AS v5,
        coalesce(sum(CASE WHEN S.Stawka IN ('4', '3') THEN %4 END), 0) AS n4,
        coalesce(sum(CASE WHEN S.Stawka IN ('4', '3') THEN %2 END), 0) AS v4,
        coalesce(sum(CASE WHEN S.Stawka = '0 KR' THEN %4 END), 0) AS n0,
        coalesce(sum(CASE WHEN S.Stawka = '0 WDT' THEN %4 END), 0) AS nWDT,
        coalesce(sum(CASE WHEN S.Stawka = '0 EX' THEN %4 END), 0) AS nEX,
        coalesce(sum(CASE WHEN S.Stawka = 'zw' THEN %4 END), 0) AS nzw,
        coalesce(sum(CASE WHEN S.Stawka IN ('np I', 'np II') THEN %4 END), 0) AS nnp,
        coalesce(sum(CASE WHEN S.Stawka = 'oo' THEN %4 END), 0) AS noo
    FROM Faktury F LEFT JOIN Faktury_Stawki S ON S.ID_Faktury = F.ID_Faktury
    WHERE F.W_ewidencji_VAT = 'Tak' AND F.Rodzaj_faktury = :rodzaj
        AND %3
    GROUP BY F.Data_sprzedazy, F.ID_Faktury
) AS G
ORDER BY Data_sprzedazy, ID_Faktury)";

// A stored amount (a whole number of grosze as the column holds it) as whole grosze.
QString grosze(const QString &kolumna)
{
    return QStringLiteral("CAST(round(%1 * 100) AS BIGINT)").arg(kolumna);
}

// The VAT of a per-rate row that the register shows, in grosze: all of it, or for a car
// used also privately the deductible half, halved half up.
const char *const kVatOdliczany = R"((CASE WHEN F.Rodzaj_kosztu = 'Koszty wykorzystania samochodu 50/50'
    THEN (CASE WHEN %1 >= 0 THEN (%1 + 1) / 2 ELSE (%1 - 1) / 2 END)
    ELSE %1 END))";

// A per-rate row's net and VAT in złote: its own in an invoice in złote, at the rate in a
// foreign currency.
const QString kZloteNetto = QStringLiteral("(CASE WHEN F.Waluta IS NULL THEN S.Netto ELSE S.Netto_PLN END)");
const QString kZloteVat = QStringLiteral("(CASE WHEN F.Waluta IS NULL THEN S.VAT ELSE S.VAT_PLN END)");

// This connection's own register: a temporary table of the file's table's name and
// columns, with each row's stage and invoice; made empty the first time.
void przygotuj(Query &q)
{
    q.setSql(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS Ewidencja_Vat AS SELECT %1, 0 AS Etap, "
                            "0 AS ID_Faktury FROM Ewidencja_Vat WHERE 1 = 0")
                 .arg(QLatin1String(kKolumny)));
    q.exec();
}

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
    przygotuj(q);
    q.setSql(QStringLiteral("DELETE FROM Ewidencja_Vat"));
    q.exec();
    const QString sql = QString::fromUtf8(kBudowa).arg(
        licznik, QString::fromUtf8(kVatOdliczany).arg(grosze(kZloteVat)),
        Korekty::wOkresie(kod == QLatin1String("FS"), QStringLiteral(":od"), QStringLiteral(":przed")),
        grosze(kZloteNetto), grosze(QStringLiteral("S.Netto_PLN")), grosze(QStringLiteral("S.VAT_PLN")));
    for (int i = 0; i < kroki.size(); ++i) {
        q.setSql(sql);
        q.bind(QStringLiteral(":rodzaj"), kod);
        q.bind(QStringLiteral(":etap"), i);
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
    przygotuj(ewidencja);
    ewidencja.setSql(QStringLiteral("SELECT %1 FROM Ewidencja_Vat ORDER BY Data_sprzedazy ASC, Etap, ID_Faktury")
                         .arg(QLatin1String(kKolumny)));
    ewidencja.open();
}

} // namespace EwidencjaVat
