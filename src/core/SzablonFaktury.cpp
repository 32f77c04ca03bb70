// The invoice templates of a data folder (see SzablonFaktury.h).
#include "SzablonFaktury.h"

#include <QRegularExpression>

namespace SzablonFaktury {

QString zapytanieStawek()
{
    return QStringLiteral("SELECT CAST(Stawka AS INTEGER) AS Stawka, Netto, VAT AS Kwota_VAT, Brutto\n"
                          "FROM Faktury_Stawki WHERE ID_Faktury = [Faktura.ID_Faktury]\n"
                          "ORDER BY CAST(Stawka AS INTEGER) DESC, Stawka");
}

QString uaktualnij(const QString &szablon)
{
    // Every release before the stored figures had this per-rate query, blanks aside.
    static const QRegularExpression stareStawki(QStringLiteral(
        "SELECT\\s+VAT\\s+AS\\s+Stawka\\s*,\\s*SUM\\(Wartosc_Netto\\)\\s+AS\\s+Netto\\s*,\\s*"
        "SUM\\(Wartosc_VAT\\)\\s+AS\\s+Kwota_VAT\\s*,\\s*SUM\\(Wartosc_Brutto\\)\\s+AS\\s+Brutto\\s+"
        "FROM\\s+Faktury_Detale\\s+WHERE\\s+ID_Faktury\\s*=\\s*\\[Faktura\\.ID_Faktury\\]\\s+"
        "GROUP\\s+BY\\s+VAT\\s+ORDER\\s+BY\\s+VAT\\s+DESC"));
    QString t = szablon;
    t.replace(stareStawki, zapytanieStawek());
    // The invoice's totals are on every row of its data set.
    t.replace(QStringLiteral("SUMA(Faktura.Wartosc_Netto)"), QStringLiteral("Faktura.Razem_netto"));
    t.replace(QStringLiteral("SUMA(Faktura.Wartosc_VAT)"), QStringLiteral("Faktura.Razem_VAT"));
    t.replace(QStringLiteral("SUMA(Faktura.Wartosc_Brutto)"), QStringLiteral("Faktura.Razem_brutto"));
    return t;
}

} // namespace SzablonFaktury
