// The invoice templates of a data folder (see SzablonFaktury.h).
#include "SzablonFaktury.h"

#include <QRegularExpression>

namespace SzablonFaktury {

QString tekstStawki(const QString &kolumna)
{
    // No square brackets: a template reads them as its expressions.
    return QStringLiteral("CASE WHEN %1 IN ('0 KR', '0 WDT', '0 EX') THEN '0% ' || substr(%1, 3) "
                          "WHEN %1 IN ('zw', 'oo', 'np I', 'np II') THEN %1 ELSE %1 || '%' END")
        .arg(kolumna);
}

QString zapytanieStawek()
{
    // In the order of the rate codes: 23, 22, 8, 7, 5, 4, 3, 0 KR, 0 WDT, 0 EX, zw, oo, np.
    return QStringLiteral("SELECT %1 AS Stawka, Netto, VAT AS Kwota_VAT, Brutto\n"
                          "FROM Faktury_Stawki WHERE ID_Faktury = [Faktura.ID_Faktury]\n"
                          "ORDER BY CAST(Stawka AS INTEGER) DESC, CASE Stawka WHEN '0 KR' THEN 1 "
                          "WHEN '0 WDT' THEN 2 WHEN '0 EX' THEN 3 WHEN 'zw' THEN 4 WHEN 'oo' THEN 5 "
                          "ELSE 6 END, Stawka")
        .arg(tekstStawki(QStringLiteral("Stawka")));
}

QString uaktualnij(const QString &szablon)
{
    // Every release before the stored figures had this per-rate query, blanks aside.
    static const QRegularExpression stareStawki(QStringLiteral(
        "SELECT\\s+VAT\\s+AS\\s+Stawka\\s*,\\s*SUM\\(Wartosc_Netto\\)\\s+AS\\s+Netto\\s*,\\s*"
        "SUM\\(Wartosc_VAT\\)\\s+AS\\s+Kwota_VAT\\s*,\\s*SUM\\(Wartosc_Brutto\\)\\s+AS\\s+Brutto\\s+"
        "FROM\\s+Faktury_Detale\\s+WHERE\\s+ID_Faktury\\s*=\\s*\\[Faktura\\.ID_Faktury\\]\\s+"
        "GROUP\\s+BY\\s+VAT\\s+ORDER\\s+BY\\s+VAT\\s+DESC"));
    // The query of the stored figures before rates were codes.
    static const QRegularExpression stawkiLiczbowe(QStringLiteral(
        "SELECT\\s+CAST\\(Stawka\\s+AS\\s+INTEGER\\)\\s+AS\\s+Stawka\\s*,\\s*Netto\\s*,\\s*VAT\\s+AS\\s+"
        "Kwota_VAT\\s*,\\s*Brutto\\s+FROM\\s+Faktury_Stawki\\s+WHERE\\s+ID_Faktury\\s*=\\s*"
        "\\[Faktura\\.ID_Faktury\\]\\s+ORDER\\s+BY\\s+CAST\\(Stawka\\s+AS\\s+INTEGER\\)\\s+DESC\\s*,\\s*Stawka"));
    QString t = szablon;
    t.replace(stareStawki, zapytanieStawek());
    t.replace(stawkiLiczbowe, zapytanieStawek());
    // A rate is printed as its code's text ("23%", "0% KR", "zw"), no longer a number and "%".
    static const QRegularExpression stawkaPozycji(QStringLiteral("\\[Faktura\\.VAT\\s*\\|\\s*liczba\\s*\\]%"));
    static const QRegularExpression stawkaTabeli(QStringLiteral("\\[StawkiVAT\\.Stawka\\s*\\|\\s*liczba\\s*\\]%"));
    t.replace(stawkaPozycji, QStringLiteral("[Faktura.Stawka_VAT]"));
    t.replace(stawkaTabeli, QStringLiteral("[StawkiVAT.Stawka]"));
    // The invoice's totals are on every row of its data set.
    t.replace(QStringLiteral("SUMA(Faktura.Wartosc_Netto)"), QStringLiteral("Faktura.Razem_netto"));
    t.replace(QStringLiteral("SUMA(Faktura.Wartosc_VAT)"), QStringLiteral("Faktura.Razem_VAT"));
    t.replace(QStringLiteral("SUMA(Faktura.Wartosc_Brutto)"), QStringLiteral("Faktura.Razem_brutto"));
    return t;
}

bool znaWaluty(const QString &szablon)
{
    static const QRegularExpression zbior(QStringLiteral("@zapytanie\\s+Waluta\\b"));
    return szablon.contains(zbior);
}

} // namespace SzablonFaktury
