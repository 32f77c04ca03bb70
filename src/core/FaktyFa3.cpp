// An invoice's FA(3) facts (see FaktyFa3.h).
#include "FaktyFa3.h"

#include "Database.h"
#include "Query.h"

#include <QRegularExpression>

namespace FaktyFa3 {

namespace {

// The FA(3) forms in the order of their codes, so the form with code k sits at index k − 1; the
// list is built once, on the first call.
const QStringList &formy()
{
    static const QStringList f = {QStringLiteral("gotówka"), QStringLiteral("karta"), QStringLiteral("bon"),
                                  QStringLiteral("czek"),    QStringLiteral("kredyt"), QStringLiteral("przelew"),
                                  QStringLiteral("mobilna")};
    return f;
}

// A NULL column gives an invalid QDate, which the header treats as no date; zapisz writes an
// invalid date back as NULL, so a date survives a save and a read unchanged.
QDate data(const Field &f) { return f.isNull() ? QDate() : f.asDate(); }

} // namespace

// Codes outside 1–7, 0 included, give an empty text instead of an out-of-range index; 6 gives
// formy().at(5), "przelew".
QString formaPlatnosci(int kod) { return kod >= 1 && kod <= 7 ? formy().at(kod - 1) : QString(); }

QStringList formyPlatnosci()
{
    // The empty first entry stands for no form, so a choice's index equals its code: index 0 is
    // none, index 6 is "6 przelew".
    QStringList lista{QString()};
    for (int k = 1; k <= 7; ++k)
        lista << QStringLiteral("%1 %2").arg(k).arg(formaPlatnosci(k));
    return lista;
}

int kodFormy(const QString &tekst)
{
    // Trimmed and lower-cased first, so "  Przelew" and the choice "6 przelew" are read alike.
    const QString t = tekst.trimmed().toLower();
    if (t.isEmpty())
        return 0;
    // A leading digit 1–7 counts only alone or before a space, as the choice list writes it. "6
    // przelew" gives 6. In "14 dni przelewem" the second character is "4", so the 1 is not taken,
    // and the word tests below give 6.
    if (t.size() >= 1 && t.at(0) >= QLatin1Char('1') && t.at(0) <= QLatin1Char('7')
        && (t.size() == 1 || t.at(1) == QLatin1Char(' ')))
        return t.at(0).unicode() - '0';
    // The word tests run in this order and the first hit wins. "kart", "przelew", "mobiln" and
    // "blik" match anywhere in the text; the others only at its start.
    if (t.startsWith(QStringLiteral("gotówk")))
        return 1;
    if (t.contains(QLatin1String("kart")))
        return 2;
    if (t.startsWith(QLatin1String("bon")))
        return 3;
    if (t.startsWith(QLatin1String("czek")))
        return 4;
    if (t.startsWith(QLatin1String("kredyt")))
        return 5;
    if (t.contains(QLatin1String("przelew")))
        return 6;
    if (t.contains(QLatin1String("mobiln")) || t.contains(QLatin1String("blik")))
        return 7;
    return 0;
}

// Each failed check adds one line " - …" ended by "\r"; an empty result means the header passes. A
// half-filled period is reported before the dates are compared, so an invalid date is never
// compared.
QString bledy(const Naglowek &n, bool zaplacono)
{
    QString lista;
    const QString nl = QStringLiteral("\r");
    if (n.okres_od.isValid() != n.okres_do.isValid())
        lista += QStringLiteral(" - Okres rozliczeniowy musi mieć datę początku i końca!") + nl;
    else if (n.okres_od.isValid() && n.okres_od > n.okres_do)
        lista += QStringLiteral(" - Okres rozliczeniowy kończy się przed swoim początkiem!") + nl;
    // A payment date without the paid flag is refused; the paid flag without a date is not checked
    // here.
    if (n.data_zaplaty.isValid() && !zaplacono)
        lista += QStringLiteral(" - Data zapłaty jest wpisana, a faktura nie jest oznaczona jako zapłacona!") + nl;
    return lista;
}

// Every unset value goes in as NULL: an invalid date, a form outside 1–7, an empty text. odczytaj
// then reads it back as unset. The flags are stored as 0 or 1, and the invoice id is bound last,
// for the WHERE placeholder.
void zapisz(Database &db, qint64 id, const Naglowek &n)
{
    Query q(&db);
    q.setSql(QStringLiteral("UPDATE Faktury SET Data_zaplaty = ?, Forma_platnosci = ?, MPP = ?, "
                            "Metoda_kasowa = ?, Samofakturowanie = ?, Okres_od = ?, Okres_do = ?, "
                            "Nabywca_bez_ID = ?, Niezgodnosci = ?, Zaplaty_czesciowe = ? WHERE ID_Faktury = ?"));
    q.bind(n.data_zaplaty.isValid() ? QVariant(n.data_zaplaty) : QVariant());
    q.bind(n.forma_platnosci >= 1 && n.forma_platnosci <= 7 ? QVariant(n.forma_platnosci) : QVariant());
    q.bind(int(n.mpp)).bind(int(n.metoda_kasowa)).bind(int(n.samofakturowanie));
    q.bind(n.okres_od.isValid() ? QVariant(n.okres_od) : QVariant());
    q.bind(n.okres_do.isValid() ? QVariant(n.okres_do) : QVariant());
    q.bind(int(n.nabywca_bez_id));
    q.bind(n.niezgodnosci.isEmpty() ? QVariant() : QVariant(n.niezgodnosci));
    q.bind(n.zaplaty_czesciowe.isEmpty() ? QVariant() : QVariant(n.zaplaty_czesciowe));
    q.bind(id);
    q.exec();
}

// An id with no row gives a default Naglowek: no dates, form 0 and every flag false.
Naglowek odczytaj(Database &db, qint64 id)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT Data_zaplaty, Forma_platnosci, MPP, Metoda_kasowa, Samofakturowanie, "
                            "Okres_od, Okres_do, Nabywca_bez_ID, Niezgodnosci, Zaplaty_czesciowe FROM Faktury WHERE ID_Faktury = ?"));
    q.bind(id);
    q.open();
    Naglowek n;
    if (q.isEmpty())
        return n;
    n.data_zaplaty = data(q.field(QStringLiteral("Data_zaplaty")));
    // A NULL form reads as 0, the header's value for none.
    n.forma_platnosci = q.field(QStringLiteral("Forma_platnosci")).isNull() ? 0 : q.field(QStringLiteral("Forma_platnosci")).asInteger();
    n.mpp = q.field(QStringLiteral("MPP")).asInteger() != 0;
    n.metoda_kasowa = q.field(QStringLiteral("Metoda_kasowa")).asInteger() != 0;
    n.samofakturowanie = q.field(QStringLiteral("Samofakturowanie")).asInteger() != 0;
    n.okres_od = data(q.field(QStringLiteral("Okres_od")));
    n.okres_do = data(q.field(QStringLiteral("Okres_do")));
    n.nabywca_bez_id = q.field(QStringLiteral("Nabywca_bez_ID")).asInteger() != 0;
    n.niezgodnosci = q.field(QStringLiteral("Niezgodnosci")).asString();
    n.zaplaty_czesciowe = q.field(QStringLiteral("Zaplaty_czesciowe")).asString();
    return n;
}

// The pattern takes an optional "GTU" or "GTU_" in any case, an optional leading zero, then one or
// two digits. Only 1–13 are kept, zero-padded: "gtu5" and "005" both give "GTU_05", while "14"
// gives an empty text.
QString kodGtu(const QString &tekst)
{
    static const QRegularExpression wzor(QStringLiteral("^(?:GTU_?)?0?(\\d{1,2})$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = wzor.match(tekst.trimmed());
    if (!m.hasMatch())
        return QString();
    const int n = m.captured(1).toInt();
    return n >= 1 && n <= 13 ? QStringLiteral("GTU_%1").arg(n, 2, 10, QLatin1Char('0')) : QString();
}

// An absent discount, an invalid delivery date or an empty GTU is stored as NULL; the GTU is
// written as given, without passing through kodGtu.
void zapiszWiersz(Database &db, qint64 idDetalu, const Wiersz &w)
{
    Query q(&db);
    q.setSql(QStringLiteral("UPDATE Faktury_Detale SET Rabat = ?, Data_dostawy = ?, GTU = ?, Zalacznik_15 = ? "
                            "WHERE ID_Detalu = ?"));
    q.bind(w.rabat ? QVariant(w.rabat->naDouble()) : QVariant());
    q.bind(w.data_dostawy.isValid() ? QVariant(w.data_dostawy) : QVariant());
    q.bind(w.gtu.isEmpty() ? QVariant() : QVariant(w.gtu));
    q.bind(int(w.zalacznik15)).bind(idDetalu);
    q.exec();
}

void zapiszTowar(Database &db, qint64 idTowaru, const QString &gtu, bool zalacznik15)
{
    Query q(&db);
    q.setSql(QStringLiteral("UPDATE Towary SET GTU = ?, Zalacznik_15 = ? WHERE ID_Towaru = ?"));
    // A text kodGtu does not recognise is stored as NULL instead of as typed, so this path leaves
    // only "GTU_01" … "GTU_13" or NULL in Towary.
    q.bind(kodGtu(gtu).isEmpty() ? QVariant() : QVariant(kodGtu(gtu))).bind(int(zalacznik15)).bind(idTowaru);
    q.exec();
}

// Goods with no row give an empty code and false.
std::pair<QString, bool> odczytajTowar(Database &db, qint64 idTowaru)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT GTU, Zalacznik_15 FROM Towary WHERE ID_Towaru = ?"));
    q.bind(idTowaru);
    q.open();
    if (q.isEmpty())
        return {QString(), false};
    return {q.field(QStringLiteral("GTU")).asString(), q.field(QStringLiteral("Zalacznik_15")).asInteger() != 0};
}

QStringList kodyGtu()
{
    // The empty first entry is the choice of no code.
    QStringList k{QString()};
    for (int i = 1; i <= 13; ++i)
        k << QStringLiteral("GTU_%1").arg(i, 2, 10, QLatin1Char('0'));
    return k;
}

void zTowaru(Database &db, qint64 idDetalu, qint64 idTowaru)
{
    Query q(&db);
    // Both values come from subqueries on the goods id, so that id is bound twice. Goods with no
    // row leave the line's GTU NULL and, through coalesce, its annex-15 marker 0.
    q.setSql(QStringLiteral("UPDATE Faktury_Detale SET GTU = (SELECT GTU FROM Towary WHERE ID_Towaru = ?), "
                            "Zalacznik_15 = coalesce((SELECT Zalacznik_15 FROM Towary WHERE ID_Towaru = ?), 0) "
                            "WHERE ID_Detalu = ?"));
    q.bind(idTowaru).bind(idTowaru).bind(idDetalu);
    q.exec();
}

// The amount test runs first and spares the query for smaller invoices. Exactly 1 500 000 grosze
// does not require the marker; 1 500 001 does. After that, any one line under the key marked annex
// 15 is enough (LIMIT 1).
bool wymagaMpp(Database &db, qint64 kluczPozycji, Kwota brutto)
{
    if (brutto.grosze() <= kProgMppGroszy)
        return false;
    Query q(&db);
    q.setSql(QStringLiteral("SELECT 1 FROM Faktury_Detale WHERE ID_Faktury = ? AND Zalacznik_15 = 1 LIMIT 1"));
    q.bind(kluczPozycji);
    q.open();
    return !q.isEmpty();
}

// The amount is written as Kwota::tekstGrupowany groups it; the 15 000 zł in the text is
// kProgMppGroszy in złoty.
QString komunikatMpp(Kwota brutto)
{
    return QStringLiteral("Faktura na kwotę %1 zł brutto (więcej niż 15 000 zł) obejmuje towary lub usługi "
                          "z załącznika nr 15 do ustawy o VAT, więc musi mieć oznaczenie „mechanizm "
                          "podzielonej płatności”. Oznaczenie zostało zaznaczone; sprawdź fakturę i zapisz "
                          "ją ponownie.")
        .arg(brutto.tekstGrupowany());
}

} // namespace FaktyFa3
