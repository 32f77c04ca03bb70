// Shared utilities of the main window: auxiliary lists, postal codes, validators and the
// amount in words.
#include "OknoGl.h"

#include "admin/EdycjaTabeli.h"
#include "admin/Ustawieniafrm.h"
#include "app/Okna.h"
#include "goods/Towar_Edycjafrm.h"
#include "invoices/Faktura_Edycja_Towarufrm.h"
#include "shell/Slownie.h"
#include "shell/Walidatory.h"

#include <QComboBox>
#include <QCoreApplication>

namespace {

// Fills a list with nothing chosen.
void wypelnij(QComboBox *lista, const QStringList &pozycje)
{
    lista->clear();
    lista->addItems(pozycje);
    lista->setCurrentIndex(-1);
}

// Selects the item of exactly that text, when the list holds one.
void wybierz(QComboBox *lista, const QString &tekst)
{
    const int i = lista->findText(tekst, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        lista->setCurrentIndex(i);
}

} // namespace

// The choice lists of the goods editor and the invoice line editor come from the settings
// window's data sets, which this also opens: the company and employee ones stay open for
// reports and invoice numbering. Rates and units changed later reach the lists at the next
// start.
void TAOknoGl::Wczytaj_listy_pomocnicze()
{
    Ustawienia->otworzDaneStale();

    QStringList stawki;
    const Query &rates = Ustawienia->DBGrid2->dane();
    for (int i = 0; i < rates.recordCount(); ++i)
        stawki << Field::text(rates.value(i, QStringLiteral("Stawka")));
    wypelnij(Towar_Edycja->ComboBox1, stawki);
    wypelnij(Faktura_Edycja_Towaru->ComboBox1, stawki);
    wybierz(Towar_Edycja->ComboBox1, QStringLiteral("23"));

    Ustawienia->DBGrid1->otworz();
    const Query &units = Ustawienia->DBGrid1->dane();
    QStringList jednostki;
    for (int i = 0; i < units.recordCount(); ++i)
        jednostki << Field::text(units.value(i, QStringLiteral("Nazwa")));
    wypelnij(Towar_Edycja->ComboBox2, jednostki);
    wybierz(Towar_Edycja->ComboBox2, QStringLiteral("szt."));
    wybierz(Towar_Edycja->ComboBox3, QStringLiteral("Towar"));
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
