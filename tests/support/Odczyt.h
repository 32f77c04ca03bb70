// What a test reads back from a data folder to compare it: the rows of a query as texts, an
// invoice's stored per-rate figures, and the company row set up as a test's seller or buyer.
#pragma once

#include "Database.h"
#include "Query.h"
#include "RachunekFaktury.h"
#include "SumyFaktury.h"

#include <QString>
#include <QStringList>

namespace Odczyt {

// Each row "a|b|c", the values as the program shows them.
inline QStringList wiersze(Database &db, const QString &sql)
{
    Query q(&db);
    q.setSql(sql);
    q.open();
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r) {
        QStringList pola;
        for (int c = 0; c < q.columnCount(); ++c)
            pola << Field::text(q.value(r, c));
        out << pola.join(QLatin1Char('|'));
    }
    return out;
}

// The per-rate figures an invoice stored, "code net tax" in the order of the codes, and its
// total: "23 100,00 23,00; 8 10,00 0,80 = 133,80".
inline QString stawki(Database &db, qint64 id)
{
    const RachunekFaktury::Sumy s = SumyFaktury::odczytaj(db, id);
    QStringList out;
    for (const RachunekFaktury::SumaStawki &st : s.stawki)
        out << QStringLiteral("%1 %2 %3").arg(st.stawka.kod, st.netto.tekst(), st.vat.tekst());
    return out.join(QStringLiteral("; ")) + QStringLiteral(" = ") + s.brutto.tekst();
}

// The company of the data folder: a name, an address in Warsaw and the NIP.
inline void firma(Database &db, const QString &nip)
{
    db.execScript(QStringLiteral("UPDATE Firma SET Nazwa = 'Firma testowa', Kod = '00-950', Miasto = 'Warszawa', "
                                 "Ulica = 'ul. Prosta 1', NIP = '%1'")
                      .arg(nip));
}

} // namespace Odczyt
