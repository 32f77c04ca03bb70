// Shared utilities of the main window: auxiliary lists and postal codes.
#include "OknoGl.h"

#include "Ustawieniafrm.h"
#include "Towar_Edycjafrm.h"
#include "Faktura_Edycja_Towarufrm.h"

#include <QComboBox>
#include <QCoreApplication>

// The choice lists of the goods editor and the invoice line editor come from the settings
// window's data sets, which this also opens: the company and employee ones stay open for
// reports and invoice numbering. Rates and units changed later reach the lists at the next
// start.
void TAOknoGl::Wczytaj_listy_pomocnicze()
{
    if (!m_moduly.Ustawienia)
        return;
    m_moduly.Ustawienia->otworzDaneStale();
    const QStringList stawki = m_moduly.Ustawienia->stawki();
    const QStringList jednostki = m_moduly.Ustawienia->jednostki();
    if (m_moduly.Towar_Edycja)
        m_moduly.Towar_Edycja->odswiezListy(stawki, jednostki);
    if (m_moduly.Faktura_Edycja_Towaru)
        m_moduly.Faktura_Edycja_Towaru->odswiezStawki(stawki);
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
