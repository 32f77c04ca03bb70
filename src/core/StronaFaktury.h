// One side of an invoice as a contractor gives it: the name, the line of postal code and
// city, the street, the tax number, the country (ISO code) and the kind of identifier
// (Identyfikator's code; both empty: taken from the number). The contractor picker announces its choice as one,
// and the invoice editor fills its seller or buyer from it.
#pragma once

#include <QMetaType>
#include <QString>

#include <utility>

// Which side of an invoice a contractor is picked for.
enum class KtoraStrona { Sprzedajacy, Kupujacy };

struct StronaFaktury
{
    // A side of the four texts alone takes its country and kind from the number.
    StronaFaktury(QString nazwa_ = {}, QString kod_miasto_ = {}, QString ulica_ = {}, QString nip_ = {},
                  QString kraj_ = {}, QString rodzaj_ = {})
        : nazwa(std::move(nazwa_)), kod_miasto(std::move(kod_miasto_)), ulica(std::move(ulica_)), nip(std::move(nip_)),
          kraj(std::move(kraj_)), rodzaj(std::move(rodzaj_))
    {
    }
    QString nazwa;
    QString kod_miasto;
    QString ulica;
    QString nip;
    QString kraj, rodzaj;
};
Q_DECLARE_METATYPE(StronaFaktury)
