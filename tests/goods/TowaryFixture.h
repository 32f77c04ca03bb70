// A program folder with a small catalogue for the goods windows: goods with and without a
// stock record, a service, a cost, a name with an apostrophe.
#pragma once

#include "support/ProgramFixture.h"

#include "Query.h"
#include "OknoGl.h"

#include <QStringList>

class TowaryFixture : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        start([this] {
            execOnDatabase(QStringLiteral(
                "UPDATE Firma SET Nazwa = 'Moja Firma', Miasto = 'Warszawa', Kod = '00-950', "
                "Format_Numeru = 'FV/[NNN]';"
                "INSERT INTO Towary (ID_Towaru, Nazwa, Rodzaj, Jednostka, Stawka_VAT, Netto, Brutto, VAT, PKWiU) VALUES "
                "(1, 'Śruba 12 mm', 'Towar', 'szt.', 23, 4.15, 5.10, 0.95, '25.94'),"
                "(2, 'Montaż', 'Usługa', 'godz.', 23, 100, 123, 23, ''),"
                "(3, 'Farba', 'Towar', 'l', 8, 50, 54, 4, ''),"
                "(4, 'Klej O''Brien', 'Towar', 'szt.', 23, 5, 6.15, 1.15, ''),"
                "(5, 'Papier', 'Koszt', 'kg', 5, 2, 2.1, 0.1, ''),"
                "(12, 'Młotek', 'Towar', 'szt.', 23, 30, 36.9, 6.9, '');"
                "INSERT INTO Magazyn (ID_Towaru, Stan) VALUES (1, 5), (3, 0), (4, -2);"));
        });
        autoRun();
    }

    QVariant value(const QString &sql) { return queryValue(sql); }
    // The stock level of an item; invalid without a stock record.
    QVariant stan(int towar)
    {
        return value(QStringLiteral("SELECT Stan FROM Magazyn WHERE ID_Towaru = %1").arg(towar));
    }
    // One column of an open list, in its order.
    static QStringList kolumna(const Query &lista, const QString &pole)
    {
        QStringList out;
        for (int r = 0; r < lista.recordCount(); ++r)
            out << Field::text(lista.value(r, pole));
        return out;
    }
};
