// The header of a test's sales invoice: the test company "Firma testowa" (NIP 5260250274)
// selling to "Odbiorca SA" (NIP 6770001122), issued 2 April 2026 for a sale of 1 April,
// payable by transfer in 14 days; a test changes what its case is about.
#pragma once

#include "ZapisFaktury.h"

#include <QDate>
#include <QString>

namespace NaglowekTestowy {

inline ZapisFaktury::Naglowek sprzedaz(const QString &numer)
{
    ZapisFaktury::Naglowek n;
    n.numer = numer;
    n.data_wystawienia = QDate(2026, 4, 2);
    n.data_sprzedazy = QDate(2026, 4, 1);
    n.termin_zaplaty = QDate(2026, 4, 16);
    n.sposob_zaplaty = QStringLiteral("przelew 14 dni");
    n.miejsce_wystawienia = QStringLiteral("Warszawa");
    n.sprz_nazwa = QStringLiteral("Firma testowa");
    n.sprz_miasto = QStringLiteral("00-950 Warszawa");
    n.sprz_ulica = QStringLiteral("ul. Prosta 1");
    n.sprz_nip = QStringLiteral("5260250274");
    n.kup_nazwa = QStringLiteral("Odbiorca SA");
    n.kup_miasto = QStringLiteral("30-001 Kraków");
    n.kup_ulica = QStringLiteral("Długa 5");
    n.kup_nip = QStringLiteral("6770001122");
    n.rodzaj_faktury = QStringLiteral("FS");
    n.zaplacono = QStringLiteral("Nie");
    n.rodzaj_kosztu = QStringLiteral("Sprzedaż towarów i usług");
    n.w_ewidencji_vat = QStringLiteral("Tak");
    return n;
}

} // namespace NaglowekTestowy
