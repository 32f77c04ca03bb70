// Drafts of invoices (see SzkiceFaktur.h).
#include "SzkiceFaktur.h"

#include "Query.h"
#include "Transaction.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace SzkiceFaktur {

QString sesja()
{
    // A function-local static is created on the first call and then kept for the whole run, so
    // every draft of this run carries one value. The next run gets a new value, which is how
    // pozostawiony tells other runs' drafts apart.
    static const QString s = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return s;
}

namespace {

qint64 wstaw(Database &db, const QVariant &idFaktury, const QString &rodzaj)
{
    Query q(&db);
    q.setSql(QStringLiteral("INSERT INTO Szkice_Faktur (ID_Faktury, Rodzaj_faktury, Sesja, Zalozono) "
                            "VALUES (?, ?, ?, ?)"));
    // ID_Faktury is NULL for a new invoice's draft. An empty kind is stored as NULL, which
    // pozostawiony's search accepts for any kind.
    q.bind(idFaktury).bind(rodzaj.isEmpty() ? QVariant() : QVariant(rodzaj)).bind(sesja());
    // Stored with seconds. pozostawiony later cuts the text to its first 16 characters,
    // "yyyy-MM-dd HH:mm".
    q.bind(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    q.exec();
    // The new row number becomes the draft's key by negation: draft row 7 owns the lines under
    // ID_Faktury -7.
    return klucz(q.lastInsertId());
}

void usun(Database &db, qint64 k)
{
    Query q(&db);
    // The lines are found by the negative key `k`, and the draft row by its positive number,
    // numer(k).
    q.setSql(QStringLiteral("DELETE FROM Faktury_Detale WHERE ID_Faktury = ?"));
    q.bind(k);
    q.exec();
    q.setSql(QStringLiteral("DELETE FROM Szkice_Faktur WHERE ID_Szkicu = ?"));
    q.bind(numer(k));
    q.exec();
}

// Drops every draft the statement `sql` (reading ID_Szkicu) finds, with its lines.
void usunZnalezione(Database &db, const QString &sql, const QVariant &wartosc)
{
    Query q(&db);
    q.setSql(sql);
    q.bind(wartosc);
    q.open();
    QList<qint64> szkice;
    for (int r = 0; r < q.recordCount(); ++r)
        szkice << q.value(r, 0).toLongLong();
    // All numbers are collected and the reading query is closed before any row is deleted, so the
    // deletions never run against an open result of the same table.
    q.close();
    for (const qint64 id : std::as_const(szkice))
        usun(db, klucz(id));
}

} // namespace

qint64 zaloz(Database &db, const QString &rodzaj) { return wstaw(db, QVariant(), rodzaj); }

qint64 zalozZmiany(Database &db, qint64 idFaktury)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT Rodzaj_faktury FROM Faktury WHERE ID_Faktury = ?"));
    q.bind(idFaktury);
    q.open();
    // The changes' draft takes the kind of the invoice being changed. A missing invoice gives an
    // empty kind, which wstaw stores as NULL.
    const QString rodzaj = q.isEmpty() ? QString() : q.field(QStringLiteral("Rodzaj_faktury")).asString();
    q.close();
    return wstaw(db, idFaktury, rodzaj);
}

bool istnieje(Database &db, qint64 k)
{
    // Only negative keys belong to drafts, so 0 and invoice ids are answered without a query.
    if (k >= 0)
        return false;
    Query q(&db);
    q.setSql(QStringLiteral("SELECT 1 FROM Szkice_Faktur WHERE ID_Szkicu = ?"));
    q.bind(numer(k));
    q.open();
    return !q.isEmpty();
}

void zmienRodzaj(Database &db, qint64 k, const QString &rodzaj)
{
    Query q(&db);
    // The header is cleared together with the kind change, so a draft continuing as another kind
    // keeps no fields of the old kind.
    q.setSql(QStringLiteral("UPDATE Szkice_Faktur SET Rodzaj_faktury = ?, Naglowek = NULL WHERE ID_Szkicu = ?"));
    q.bind(rodzaj).bind(numer(k));
    q.exec();
}

void porzuc(Database &db, qint64 k)
{
    // Only a draft's key: never an invoice's lines.
    if (k >= 0)
        return;
    // The lines and the draft row are deleted in one transaction, so neither is left without the
    // other.
    Transaction t(db);
    usun(db, k);
    t.commit();
}

void porzucZmiany(Database &db, qint64 idFaktury)
{
    // Only a positive id can be a saved invoice with drafts of changes.
    if (idFaktury <= 0)
        return;
    Transaction t(db);
    usunZnalezione(db, QStringLiteral("SELECT ID_Szkicu FROM Szkice_Faktur WHERE ID_Faktury = ?"), idFaktury);
    t.commit();
}

std::optional<Pozostawiony> pozostawiony(Database &db, const QString &rodzaj)
{
    // What other runs left that nobody will take: drafts without lines, and the changes of
    // saved invoices (each stays as it was saved).
    Transaction t(db);
    // Lines are matched to a draft by D.ID_Faktury = -S.ID_Szkicu. For example, draft 5 of an
    // earlier run with no lines is deleted here, while draft 3 of that run with two FS lines
    // survives the sweep. The sweep is committed before the search below.
    usunZnalezione(db,
                   QStringLiteral("SELECT S.ID_Szkicu FROM Szkice_Faktur S WHERE S.Sesja <> ? AND (S.ID_Faktury IS "
                                  "NOT NULL OR NOT EXISTS (SELECT 1 FROM Faktury_Detale D WHERE D.ID_Faktury = "
                                  "-S.ID_Szkicu))"),
                   sesja());
    t.commit();

    Query q(&db);
    // Only new invoices' drafts of other runs whose kind matches or is NULL are considered, and
    // the highest number wins. Continuing the example for FS, draft 3 is offered with Pozycji = 2.
    q.setSql(QStringLiteral(
        "SELECT S.ID_Szkicu, S.Zalozono, (SELECT count(*) FROM Faktury_Detale D WHERE D.ID_Faktury = "
        "-S.ID_Szkicu) AS Pozycji FROM Szkice_Faktur S WHERE S.Sesja <> ? AND S.ID_Faktury IS NULL AND "
        "(S.Rodzaj_faktury IS NULL OR S.Rodzaj_faktury = ?) ORDER BY S.ID_Szkicu DESC LIMIT 1"));
    q.bind(sesja()).bind(rodzaj);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    Pozostawiony p;
    p.klucz = klucz(q.field(QStringLiteral("ID_Szkicu")).asInteger());
    p.pozycji = int(q.field(QStringLiteral("Pozycji")).asInteger());
    // A NULL Zalozono, from a draft kept before the column was filled, reads as an empty text, and
    // pytanie then says "przed aktualizacją programu".
    p.zalozono = q.field(QStringLiteral("Zalozono")).asString().left(16);
    return p;
}

QString pytanie(const Pozostawiony &p)
{
    return QStringLiteral("Znaleziono fakturę, której nie zapisano przy poprzedniej pracy programu "
                          "(rozpoczętą %1, pozycji: %2).\rCzy wstawić jej pozycje na tę fakturę?\r"
                          "Jeśli nie, zostaną usunięte.")
        .arg(p.zalozono.isEmpty() ? QStringLiteral("przed aktualizacją programu") : p.zalozono)
        .arg(p.pozycji);
}

void przejmij(Database &db, qint64 k, const QString &rodzaj)
{
    Query q(&db);
    q.setSql(QStringLiteral("UPDATE Szkice_Faktur SET Sesja = ?, Rodzaj_faktury = ? WHERE ID_Szkicu = ?"));
    // Once it carries this run's sesja, the draft is no longer found by pozostawiony during this
    // run.
    q.bind(sesja()).bind(rodzaj).bind(numer(k));
    q.exec();
}

void zapiszNaglowek(Database &db, qint64 k, const QVariantMap &naglowek)
{
    Query q(&db);
    q.setSql(QStringLiteral("UPDATE Szkice_Faktur SET Naglowek = ? WHERE ID_Szkicu = ?"));
    // The whole map is stored as one compact JSON object, replacing any header kept before.
    q.bind(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(naglowek)).toJson(QJsonDocument::Compact)));
    q.bind(numer(k));
    q.exec();
}

QVariantMap naglowek(Database &db, qint64 k)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT Naglowek FROM Szkice_Faktur WHERE ID_Szkicu = ?"));
    q.bind(numer(k));
    q.open();
    // A missing draft row gives an empty header. A NULL Naglowek reads as an empty text, which
    // fails to parse and so also gives an empty map below.
    if (q.isEmpty())
        return {};
    // A header that does not read as an object (written by no version of the program) is none.
    const QJsonDocument d = QJsonDocument::fromJson(q.field(QStringLiteral("Naglowek")).asString().toUtf8());
    return d.isObject() ? d.object().toVariantMap() : QVariantMap();
}

namespace {
// The FA(3) facts are nested under this one key of the header map, so their presence tells a
// header that keeps facts from one that does not.
const QString kFakty = QStringLiteral("fakty_fa3");
// An invalid date is stored as an empty text.
QString dzien(const QDate &d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }
// Reading back, an empty or malformed text gives an invalid QDate.
QDate dzien(const QVariant &v) { return QDate::fromString(v.toString(), Qt::ISODate); }
} // namespace

void wpiszFakty(QVariantMap &naglowek, const FaktyFa3::Naglowek &f)
{
    // insert replaces any facts the header already held.
    naglowek.insert(kFakty, QVariantMap{{QStringLiteral("data_zaplaty"), dzien(f.data_zaplaty)},
                                        {QStringLiteral("forma_platnosci"), f.forma_platnosci},
                                        {QStringLiteral("mpp"), f.mpp},
                                        {QStringLiteral("metoda_kasowa"), f.metoda_kasowa},
                                        {QStringLiteral("samofakturowanie"), f.samofakturowanie},
                                        {QStringLiteral("okres_od"), dzien(f.okres_od)},
                                        {QStringLiteral("okres_do"), dzien(f.okres_do)},
                                        {QStringLiteral("nabywca_bez_id"), f.nabywca_bez_id},
                                        {QStringLiteral("niezgodnosci"), f.niezgodnosci},
                                        {QStringLiteral("zaplaty_czesciowe"), f.zaplaty_czesciowe}});
}

std::optional<FaktyFa3::Naglowek> fakty(const QVariantMap &naglowek)
{
    // A header without the key yields no facts at all, rather than a Naglowek of defaults.
    if (!naglowek.contains(kFakty))
        return std::nullopt;
    const QVariantMap m = naglowek.value(kFakty).toMap();
    FaktyFa3::Naglowek f;
    f.data_zaplaty = dzien(m.value(QStringLiteral("data_zaplaty")));
    // A form outside 1–7 is none, as the tab would show it.
    const int forma = m.value(QStringLiteral("forma_platnosci")).toInt();
    f.forma_platnosci = forma >= 1 && forma <= 7 ? forma : 0;
    f.mpp = m.value(QStringLiteral("mpp")).toBool();
    f.metoda_kasowa = m.value(QStringLiteral("metoda_kasowa")).toBool();
    f.samofakturowanie = m.value(QStringLiteral("samofakturowanie")).toBool();
    // A billing period is both of its days or none.
    f.okres_od = dzien(m.value(QStringLiteral("okres_od")));
    f.okres_do = dzien(m.value(QStringLiteral("okres_do")));
    if (!f.okres_od.isValid() || !f.okres_do.isValid())
        f.okres_od = f.okres_do = QDate();
    f.nabywca_bez_id = m.value(QStringLiteral("nabywca_bez_id")).toBool();
    f.niezgodnosci = m.value(QStringLiteral("niezgodnosci")).toString();
    f.zaplaty_czesciowe = m.value(QStringLiteral("zaplaty_czesciowe")).toString();
    return f;
}

} // namespace SzkiceFaktur
