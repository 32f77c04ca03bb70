// The invoice list on SQLite (RekordyFaktur::lista): the filter, and the search through the
// invoices' own index of their texts (Faktury_Teksty and its trigram index Faktury_Szukaj,
// kept in step by triggers; see the schema's version 18).
//
// A search is `like` on the chosen column, always: what the index adds is where the rows
// are looked for. Three plans, by how many invoices the text may be in:
//  - few (at most kKandydatow, or one or two characters in few of a sample): the invoices
//    that hold every trigram of the text (for a text of three characters or more) or
//    whose folded text holds it (one or two characters, read from the narrow
//    Faktury_Teksty) are read by their keys and sorted;
//  - many: the invoices are read in the list's order until a thousand are found, which
//    comes soon when the text is common;
//  - a whole KSeF number: its own index.
#include "RekordySqlite.h"

#include "Database.h"
#include "KsefWyslane.h"
#include "Query.h"
#include "Walidatory.h"

namespace {

using Filtr = RekordyFaktur::Filtr;

// Above this many candidates the list's order finds its thousand rows sooner than the
// candidates would be read and sorted.
constexpr int kKandydatow = 20000;
// One or two characters are common when more than one in fifty of a sample of this many
// invoices hold them (at a million invoices, about as many as kKandydatow).
constexpr int kProbka = 20000;

QString kolumnaFaktur(Filtr::Gdzie gdzie)
{
    switch (gdzie) {
    case Filtr::Gdzie::Sprzedajacy: return QStringLiteral("Sprz_Nazwa");
    case Filtr::Gdzie::Kupujacy: return QStringLiteral("Kup_Nazwa");
    case Filtr::Gdzie::NumerKsef: return QStringLiteral("Numer_KSeF");
    case Filtr::Gdzie::Numer: break;
    }
    return QStringLiteral("Numer_faktury");
}

// The same column in Faktury_Teksty and Faktury_Szukaj.
QString kolumnaIndeksu(Filtr::Gdzie gdzie)
{
    switch (gdzie) {
    case Filtr::Gdzie::Sprzedajacy: return QStringLiteral("Sprzedajacy");
    case Filtr::Gdzie::Kupujacy: return QStringLiteral("Kupujacy");
    case Filtr::Gdzie::NumerKsef: return QStringLiteral("Numer_KSeF");
    case Filtr::Gdzie::Numer: break;
    }
    return QStringLiteral("Numer");
}

// The ordering of the list: a stored column of it and the keys the same way.
QString porzadek(const Filtr &f, bool bezIndeksu)
{
    static const QStringList kolumny = {
        QStringLiteral("Numer_faktury"),  QStringLiteral("Sprz_Nazwa"),     QStringLiteral("Kup_Nazwa"),
        QStringLiteral("Data_sprzedazy"), QStringLiteral("Termin_zaplaty"), QStringLiteral("Rodzaj_faktury"),
        QStringLiteral("Zaplacono"),      QStringLiteral("W_ewidencji_VAT")};
    const QString kolumna = kolumny.contains(f.porzadek) ? f.porzadek : QStringLiteral("Data_sprzedazy");
    const QString kierunek = f.malejaco ? QStringLiteral("DESC") : QStringLiteral("ASC");
    // "+" keeps the column's collation but no index: the rows found are sorted.
    return QStringLiteral("%1%2 %3, ID_Faktury %3")
        .arg(bezIndeksu ? QStringLiteral("+") : QString(), kolumna, kierunek);
}

int ile(Database &db, const QString &sql, const QString &wartosc)
{
    Query q(&db);
    q.setSql(sql);
    q.bind(wartosc);
    q.open();
    return q.value(0, 0).toInt();
}

// The text folded as the index holds it.
QString zlozony(Database &db, const QString &tekst)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT tekst_szukania(?)"));
    q.bind(tekst);
    q.open();
    return q.value(0, 0).toString();
}

// The FTS5 query of the invoices whose column holds every trigram of a folded text that
// begin at every third character and at the last three (so each character is in one):
// all of them are in an invoice that holds the text. Empty for a text under three
// characters.
QString trygramy(const QString &kolumna, const QString &tekst)
{
    const QList<uint> znaki = tekst.toUcs4();
    const qsizetype n = znaki.size();
    if (n < 3)
        return {};
    QStringList czesci;
    for (qsizetype i = 0;; i += 3) {
        const qsizetype od = qMin(i, n - 3);
        QString trygram = QString::fromUcs4(reinterpret_cast<const char32_t *>(znaki.constData() + od), 3);
        trygram.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        const QString czesc = QLatin1Char('"') + trygram + QLatin1Char('"');
        if (!czesci.contains(czesc))
            czesci << czesc;
        if (od == n - 3)
            break;
    }
    return QStringLiteral("{%1} : (%2)").arg(kolumna, czesci.join(QStringLiteral(" AND ")));
}

} // namespace

void listaFakturSqlite(Database &db, Query &lista, const RekordyFaktur::Filtr &f)
{
    QString warunki;
    QVariantList wartosci;
    bool kandydaci = false; // the rows found are read by their keys and sorted
    if (!f.szukaj.isEmpty()) {
        if (f.gdzie == Filtr::Gdzie::NumerKsef && Walidatory::BladNumeruKSeF(f.szukaj.toUpper()).isEmpty()) {
            warunki = QStringLiteral(" AND Numer_KSeF = ?");
            wartosci << f.szukaj.toUpper();
        } else {
            const QString kolumna = kolumnaIndeksu(f.gdzie);
            const QString szukany = zlozony(db, f.szukaj);
            const QString dopasowanie = trygramy(kolumna, szukany);
            if (!dopasowanie.isEmpty()) {
                kandydaci = ile(db,
                                QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM Faktury_Szukaj WHERE "
                                               "Faktury_Szukaj MATCH ? LIMIT %1)")
                                    .arg(kKandydatow + 1),
                                dopasowanie)
                            <= kKandydatow;
                if (kandydaci) {
                    warunki = QStringLiteral(" AND ID_Faktury IN (SELECT rowid FROM Faktury_Szukaj WHERE "
                                             "Faktury_Szukaj MATCH ?)");
                    wartosci << dopasowanie;
                }
            } else {
                // Whether one or two characters are common is told by a sample of the
                // folded texts, so that a rare text reads them through once.
                const QString zawiera = QStringLiteral("SELECT ID_Faktury FROM Faktury_Teksty WHERE instr(%1, ?) > 0")
                                            .arg(kolumna);
                kandydaci = ile(db,
                                QStringLiteral("SELECT count(*) FROM (SELECT %1 AS t FROM Faktury_Teksty LIMIT %2) "
                                               "WHERE instr(t, ?) > 0")
                                    .arg(kolumna)
                                    .arg(kProbka),
                                szukany)
                            <= kProbka / 50;
                if (kandydaci) {
                    warunki = QStringLiteral(" AND ID_Faktury IN (%1)").arg(zawiera);
                    wartosci << szukany;
                }
            }
            // The text is matched as typed: its own % and _ are no wildcards.
            warunki += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(kolumnaFaktur(f.gdzie));
            wartosci << likeContains(f.szukaj);
        }
    } else {
        if (f.rodzaj != Filtr::Rodzaj::Wszystkie) {
            warunki += QStringLiteral(" AND Rodzaj_Faktury = ?");
            wartosci << (f.rodzaj == Filtr::Rodzaj::Sprzedaz ? QStringLiteral("FS") : QStringLiteral("FZ"));
        }
        if (f.od.isValid()) {
            warunki += QStringLiteral(" AND Data_sprzedazy >= ?");
            wartosci << f.od;
        }
        if (f.doDnia.isValid()) {
            warunki += QStringLiteral(" AND Data_sprzedazy <= ?");
            wartosci << f.doDnia;
        }
        if (f.zaplata != Filtr::Zaplata::Wszystkie) {
            warunki += QStringLiteral(" AND Zaplacono = ?");
            wartosci << (f.zaplata == Filtr::Zaplata::Zaplacone ? QStringLiteral("Tak") : QStringLiteral("Nie"));
        }
    }
    // The thousand rows shown are chosen by their key first, and only they get their sums.
    const QString sql =
        QStringLiteral(
            "SELECT *, Razem_netto AS Netto, Razem_brutto AS Brutto, Razem_VAT AS VAT, "
            "coalesce(Faktury.Waluta, 'PLN') AS Kod_waluty, "
            "(SELECT COUNT(ID_Ksiegi) FROM Ksiega_podatkowa K WHERE K.Numer = Faktury.Numer_faktury "
            "AND K.Data = Faktury.Data_sprzedazy AND (coalesce(K.NIP, '') = '' OR klucz_nip(K.NIP) = "
            "klucz_nip(CASE Faktury.Rodzaj_faktury WHEN 'FS' THEN Faktury.Kup_NIP ELSE Faktury.Sprz_NIP END))) "
            "AS Ksiega, ")
        + KsefWyslane::stanSql(QStringLiteral("Faktury"))
        + QStringLiteral(" AS Stan_KSeF, "
                         "CASE WHEN coalesce(Niezgodnosci, '') <> '' THEN 'niezgodne z pozycjami' ELSE '' END "
                         "AS Sumy_pliku "
                         "FROM Faktury WHERE ID_Faktury IN (SELECT ID_Faktury FROM Faktury WHERE ID_Faktury > 0")
        + warunki + QStringLiteral(" ORDER BY ") + porzadek(f, kandydaci) + QStringLiteral(" LIMIT ")
        + QString::number(RekordyFaktur::kNajwiecejWierszy) + QStringLiteral(") ORDER BY ") + porzadek(f, false);
    lista.close();
    lista.setDatabase(&db);
    lista.setSql(sql);
    for (const QVariant &v : std::as_const(wartosci))
        lista.bind(v);
    lista.open();
}
