// Shared utilities of the main window: auxiliary lists, postal codes, validators and the
// amount in words.
#include "OknoGl.h"

#include "shell/Slownie.h"
#include "shell/Walidatory.h"

#include <QCoreApplication>

void TAOknoGl::Wczytaj_listy_pomocnicze() {}

void TAOknoGl::Wczytaj_kody()
{
    kody_pocztowe.wczytaj(sciezka_dane + QStringLiteral("BazaKody.csv"),
                          [] { QCoreApplication::processEvents(); });
}

QString TAOknoGl::Miasto_z_kodu(const QString &kod_pocztowy) const
{
    return kody_pocztowe.miasto(kod_pocztowy);
}

int TAOknoGl::AnalizaNIP(const QString &ciagNIP) const { return Walidatory::AnalizaNIP(ciagNIP); }
int TAOknoGl::AnalizaREGON(const QString &ciagREGON) const
{
    return Walidatory::AnalizaREGON(ciagREGON);
}
bool TAOknoGl::TestIBAN(const QString &numer_konta) const
{
    return Walidatory::TestIBAN(numer_konta);
}
bool TAOknoGl::Czy_same_cyfry(const QString &ciag) const { return Walidatory::Czy_same_cyfry(ciag); }
QString TAOknoGl::Liczba_na_Slowa(const QString &liczbaIn) const
{
    return Slownie::Liczba_na_Slowa(liczbaIn);
}
