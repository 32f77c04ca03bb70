// The command line (see WierszPolecen.h).
#include "WierszPolecen.h"

#include "datastore/Database.h"
#include "datastore/Errors.h"
#include "invoices/KsefFa3.h"
#include "platform/Dialogs.h"
#include "taxrecords/JpkPkpir.h"

#include <QDir>

#include <cstdio>
#include <functional>

namespace WierszPolecen {

namespace {

const QString kDane = QStringLiteral("--dane");
const QString kPomoc = QStringLiteral("--help");

// One job: the option, the names of its arguments, what it does (for the help) and the
// work on the open database, which returns the confirmation or throws Error.
struct Polecenie
{
    QString opcja;
    QStringList argumenty;
    QString opis;
    std::function<QString(Database &, const QStringList &)> wykonaj;
};

const QList<Polecenie> &polecenia()
{
    static const QList<Polecenie> lista = {
        {QStringLiteral("--eksport-fa3"),
         {QStringLiteral("NUMER"), QStringLiteral("PLIK.xml")},
         QStringLiteral("zapisuje fakturę sprzedaży o tym numerze w pliku KSeF (FA(3) XML)"),
         [](Database &db, const QStringList &a) {
             return KsefFa3::eksportuj(db, KsefFa3::fakturaSprzedazy(db, a.at(0)), a.at(1));
         }},
        {QStringLiteral("--import-fa3"),
         {QStringLiteral("PLIK.xml")},
         QStringLiteral("dodaje fakturę zakupu z pliku KSeF (FA(3) XML); stanów magazynowych nie zmienia"),
         [](Database &db, const QStringList &a) { return KsefFa3::importuj(db, a.at(0)).komunikat; }},
        {QStringLiteral("--jpk-pkpir"),
         {QStringLiteral("RRRR|RRRR-MM"), QStringLiteral("PLIK.xml")},
         QStringLiteral("zapisuje Podatkową Księgę Przychodów i Rozchodów roku albo miesiąca w pliku "
                        "JPK_PKPIR (XML)"),
         [](Database &db, const QStringList &a) {
             return JpkPkpir::eksportuj(db, JpkPkpir::okres(a.at(0)), a.at(1));
         }},
    };
    return lista;
}

const Polecenie *znajdz(const QString &opcja)
{
    for (const Polecenie &p : polecenia())
        if (p.opcja == opcja)
            return &p;
    return nullptr;
}

void wypisz(FILE *strumien, const QString &tekst)
{
    const QByteArray bajty = (Dialogs::displayText(tekst) + QLatin1Char('\n')).toUtf8();
    std::fwrite(bajty.constData(), 1, size_t(bajty.size()), strumien);
    std::fflush(strumien);
}

int bledneWywolanie(const QString &tekst)
{
    wypisz(stderr, tekst + QStringLiteral("\rPolecenie „Talvena --help” wypisuje dostępne opcje."));
    return kBledneWywolanie;
}

} // namespace

bool czyPolecenie(const QStringList &argumenty)
{
    for (const QString &a : argumenty)
        if (a == kDane || a == kPomoc || znajdz(a))
            return true;
    return false;
}

QString pomoc()
{
    QString t = QStringLiteral("Talvena: faktury, magazyn i ewidencje małej firmy.\r\r"
                               "Bez opcji program otwiera swoje okna. Z opcją wykonuje jedno "
                               "polecenie bez okien:\r");
    for (const Polecenie &p : polecenia())
        t += QStringLiteral("  Talvena [--dane FOLDER] %1 %2\r      %3\r")
                 .arg(p.opcja, p.argumenty.join(QLatin1Char(' ')), p.opis);
    t += QStringLiteral("  Talvena --help\r      wypisuje tę pomoc\r\r"
                        "  --dane FOLDER   folder danych z plikiem BazaTLQZ.mdb; bez tej opcji "
                        "folder Dane obok programu\r\r"
                        "Kod wyjścia: 0 – wykonano; 1 – odmowa albo błąd (komunikat na "
                        "standardowym wyjściu błędów); 2 – błędne wywołanie.");
    return t;
}

int wykonaj(const QStringList &argumenty, const QString &folderProgramu)
{
    QString dane = QDir(folderProgramu).filePath(QStringLiteral("Dane"));
    const Polecenie *polecenie = nullptr;
    QStringList wartosci;
    for (int i = 0; i < argumenty.size(); ++i) {
        const QString &a = argumenty.at(i);
        if (a == kPomoc) {
            wypisz(stdout, pomoc());
            return kWykonano;
        }
        if (a == kDane) {
            if (i + 1 >= argumenty.size())
                return bledneWywolanie(QStringLiteral("Opcja --dane wymaga nazwy folderu danych."));
            dane = argumenty.at(++i);
            continue;
        }
        const Polecenie *p = znajdz(a);
        if (!p)
            return bledneWywolanie(a.startsWith(QLatin1Char('-'))
                                       ? QStringLiteral("Nieznana opcja: %1").arg(a)
                                       : QStringLiteral("Nieoczekiwany argument: %1").arg(a));
        if (polecenie)
            return bledneWywolanie(QStringLiteral("Podaj jedno polecenie naraz, a nie %1 i %2.")
                                       .arg(polecenie->opcja, p->opcja));
        if (i + p->argumenty.size() >= argumenty.size())
            return bledneWywolanie(QStringLiteral("Opcja %1 wymaga argumentów: %2.")
                                       .arg(p->opcja, p->argumenty.join(QLatin1Char(' '))));
        polecenie = p;
        wartosci = argumenty.mid(i + 1, p->argumenty.size());
        i += int(p->argumenty.size());
    }
    if (!polecenie)
        return bledneWywolanie(QStringLiteral("Nie podano polecenia."));
    try {
        Database db;
        db.open(QDir(dane).filePath(QStringLiteral("BazaTLQZ.mdb")));
        wypisz(stdout, polecenie->wykonaj(db, wartosci));
        return kWykonano;
    } catch (const Error &e) {
        wypisz(stderr, e.message());
    } catch (const std::exception &e) {
        wypisz(stderr, QString::fromUtf8(e.what()));
    }
    return kOdmowa;
}

} // namespace WierszPolecen
