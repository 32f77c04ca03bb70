// Shared utilities of the main window: auxiliary lists and postal codes.
#include "OknoGl.h"


#include <QComboBox>
#include <QCoreApplication>

// The choice lists of the goods editor and the invoice line editor come from the settings
// (the composition root says how); rates and units changed later reach them through the
// change notifications.
void TAOknoGl::Wczytaj_listy_pomocnicze()
{
    if (m_moduly.wczytajListyPomocnicze)
        m_moduly.wczytajListyPomocnicze();
}

void TAOknoGl::Wczytaj_kody()
{
    kody_pocztowe.wczytaj(sciezka_dane + QStringLiteral("BazaKody.csv"),
                          [] { QCoreApplication::processEvents(); });
}

QString TAOknoGl::Miasto_z_kodu(const QString &kod_pocztowy) const
{
    return kody_pocztowe.miasto(kod_pocztowy);
}
