// The schema a file must hold (see WzorSchematu.h).
#include "WzorSchematu.h"

#include "Database.h"
#include "Query.h"

#include <QHash>
#include <QMultiHash>
#include <QMutex>

#include <map>

namespace WzorSchematu {

Obraz odczytaj(Database &db)
{
    Obraz o;
    Query q(&db);
    // A table the engine could give no columns for still counts as there.
    q.setSql(QStringLiteral("SELECT m.type, m.name, p.name, upper(p.type) FROM sqlite_master AS m "
                            "LEFT JOIN pragma_table_info(m.name) AS p WHERE m.type IN ('table', 'view') "
                            "AND m.name NOT LIKE 'sqlite%' ORDER BY m.name, p.cid"));
    q.open();
    for (int r = 0; r < q.recordCount(); ++r) {
        const QString nazwa = Field::text(q.value(r, 1));
        // operator[] creates the entry before any column is added, so a table whose join gave no
        // column row still appears, with an empty list.
        QStringList &kolumny =
            (Field::text(q.value(r, 0)) == QLatin1String("view") ? o.widoki : o.tabele)[nazwa];
        if (!q.value(r, 2).isNull())
            kolumny << Field::text(q.value(r, 2)) + QLatin1Char(' ') + Field::text(q.value(r, 3));
    }
    return o;
}

Obraz zbuduj(int wersja)
{
    // Built at `wersja` in a throwaway in-memory database, then read back with odczytaj, so the
    // pattern is what this program's own create() makes.
    Database pamiec;
    pamiec.create(QStringLiteral(":memory:"), wersja);
    return odczytaj(pamiec);
}

const Obraz &wzor(int wersja)
{
    struct Wbudowany
    {
        int wersja = 0;
        Obraz obraz;
    };
    // Parsed once, on first call. An empty compiled-in description has no trailing newline, so
    // zOpisu refuses it and every version then goes through the map below.
    static const std::optional<Wbudowany> wbudowany = []() -> std::optional<Wbudowany> {
        int w = 0;
        std::optional<Obraz> o = zOpisu(opisWbudowany(), w);
        if (!o)
            return std::nullopt;
        return Wbudowany{w, std::move(*o)};
    }();
    // Only a request for the compiled-in version is answered without taking the lock.
    if (wbudowany && wbudowany->wersja == wersja)
        return wbudowany->obraz;
    // Nodes of a map stay where they are while others are added.
    static std::map<int, Obraz> wzory;
    static QMutex zamek;
    // The lock is held through both lookup and build, so threads asking for the same version build
    // it only once.
    const QMutexLocker blokada(&zamek);
    auto it = wzory.find(wersja);
    if (it == wzory.end())
        it = wzory.emplace(wersja, zbuduj(wersja)).first;
    return it->second;
}

QString roznica(const Obraz &wzor, const Obraz &plik)
{
    // Names compared without regard to letter case: each name of the file once, folded
    // (of two that fold alike the later in the file's order counts, as a lookup in it would
    // find it last).
    const auto porownaj = [](const QMap<QString, QStringList> &w, const QMap<QString, QStringList> &p,
                             const QString &rodzaj) -> QString {
        QHash<QString, const QStringList *> wPliku;
        wPliku.reserve(p.size());
        for (auto j = p.cbegin(); j != p.cend(); ++j)
            wPliku.insert(j.key().toCaseFolded(), &j.value());
        for (auto it = w.cbegin(); it != w.cend(); ++it) {
            // value() gives nullptr for a name the file lacks.
            const QStringList *jest = wPliku.value(it.key().toCaseFolded());
            if (!jest)
                return QStringLiteral("brak %1 %2").arg(rodzaj, it.key());
            // Each column of the file by its folded name, with its folded "name TYPE".
            QMultiHash<QString, QString> kolumny;
            kolumny.reserve(jest->size());
            for (const QString &k : *jest) {
                const QString f = k.toCaseFolded();
                kolumny.insert(f.section(QLatin1Char(' '), 0, 0), f);
            }
            for (const QString &kolumna : it.value()) {
                const QString nazwa = kolumna.section(QLatin1Char(' '), 0, 0);
                const QString f = kolumna.toCaseFolded();
                // Pattern column "Numer TEXT" becomes "numer text" and is looked up by "numer". A
                // file column "NUMER text" matches it; "numer INTEGER" gives the type message. If
                // several file columns fold to that name, each one must match.
                const auto [od, do_] = kolumny.equal_range(f.section(QLatin1Char(' '), 0, 0));
                if (od == do_)
                    return QStringLiteral("brak kolumny %1 (%2 %3)").arg(nazwa, rodzaj, it.key());
                for (auto k = od; k != do_; ++k)
                    if (*k != f)
                        return QStringLiteral("kolumna %1 (%2 %3) ma inny rodzaj danych").arg(nazwa, rodzaj, it.key());
            }
        }
        return QString();
    };
    // Views are compared only when every table matches, so the result names one difference at
    // most.
    const QString t = porownaj(wzor.tabele, plik.tabele, QStringLiteral("tabeli"));
    return t.isEmpty() ? porownaj(wzor.widoki, plik.widoki, QStringLiteral("widoku")) : t;
}

QByteArray opis(const Obraz &obraz, int wersja)
{
    // A table A with one column "x INTEGER" at version 3 gives "wersja 3\nt A\nk x INTEGER\n".
    // QMap's key order makes the text the same for equal schemas.
    QByteArray out = "wersja " + QByteArray::number(wersja) + '\n';
    const auto dopisz = [&out](const QMap<QString, QStringList> &m, char rodzaj) {
        for (auto it = m.cbegin(); it != m.cend(); ++it) {
            out += rodzaj;
            out += ' ' + it.key().toUtf8() + '\n';
            for (const QString &k : it.value())
                out += "k " + k.toUtf8() + '\n';
        }
    };
    dopisz(obraz.tabele, 't');
    dopisz(obraz.widoki, 'w');
    return out;
}

std::optional<Obraz> zOpisu(QByteArrayView tekst, int &wersja)
{
    // An empty text fails here, as does one cut off before its last newline.
    if (!tekst.endsWith('\n'))
        return std::nullopt;
    // The final newline is removed first, so split() does not yield an empty last line that the
    // length check below would refuse.
    const QList<QByteArray> wiersze = tekst.chopped(1).toByteArray().split('\n');
    if (wiersze.isEmpty() || !wiersze.first().startsWith("wersja "))
        return std::nullopt;
    bool liczba = false;
    // mid(7) skips "wersja "; a non-number, 0 or a negative version is refused.
    wersja = wiersze.first().mid(7).toInt(&liczba);
    if (!liczba || wersja < 1)
        return std::nullopt;
    Obraz o;
    QStringList *kolumny = nullptr;
    for (qsizetype i = 1; i < wiersze.size(); ++i) {
        const QByteArray &w = wiersze.at(i);
        // Every line needs a kind letter, a space and at least one more byte.
        if (w.size() < 3 || w.at(1) != ' ')
            return std::nullopt;
        const QString reszta = QString::fromUtf8(w.mid(2));
        switch (w.at(0)) {
        case 't':
            // Each 'k' line below is added to the most recent t or w entry. A repeated name reuses
            // its existing list, so its columns are appended.
            kolumny = &o.tabele[reszta];
            break;
        case 'w':
            kolumny = &o.widoki[reszta];
            break;
        case 'k':
            if (!kolumny)
                return std::nullopt;
            *kolumny << reszta;
            break;
        default:
            return std::nullopt;
        }
    }
    return o;
}

} // namespace WzorSchematu
