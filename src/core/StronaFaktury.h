// One side of an invoice as a contractor gives it: the name, the line of postal code and
// city, the street and the tax number. The contractor picker announces its choice as one,
// and the invoice editor fills its seller or buyer from it.
#pragma once

#include <QMetaType>
#include <QString>

struct StronaFaktury
{
    QString nazwa;
    QString kod_miasto;
    QString ulica;
    QString nip;
};
Q_DECLARE_METATYPE(StronaFaktury)
