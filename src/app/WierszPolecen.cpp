// The command line (see WierszPolecen.h).
#include "WierszPolecen.h"

#include "Rekordy.h"

#include "BlokadaFolderu.h"
#include "Database.h"
#include "Errors.h"
#include "Formats.h"
#include "Query.h"
#include "KsefFa3.h"
#include "KsefPakiet.h"
#include "KsefWyslane.h"
#include "Dialogs.h"
#include "ReportService.h"
#include "EwidencjaVat.h"
#include "KsiegaOkresu.h"
#include "Okres.h"
#include "JpkPkpir.h"
#include "JpkV7m.h"
#include "ReportJob.h"
#include "Wydruki.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <functional>

namespace WierszPolecen {

namespace {

// These three are recognised anywhere on the command line by czyPolecenie and wykonaj; kA4 is a
// flag that is gathered apart and appended after the command's own arguments, so a job looks for
// it with contains and not at a fixed index.
const QString kDane = QStringLiteral("--dane");
const QString kPomoc = QStringLiteral("--help");
const QString kA4 = QStringLiteral("--a4");
// How long a job waits for the data folder held by another program (ms).
constexpr int kCzekanieNaFolder = 3000;

// A printout made without windows asks nothing: no box, no printer, no designer.
class BezOkien final : public Dialogs, public ReportUi
{
public:
    // Every request gets the refusing answer: question says no, the file dialogs return empty
    // paths, choosePrinter returns false and the designer does nothing, so no job here can wait on
    // a person.
    void information(const QString &, const QString &) override {}
    bool question(const QString &, const QString &) override { return false; }
    void error(const QString &) override {}
    QString saveFile(const QString &, const QString &, const QString &, const QString &, const QString &) override
    {
        return QString();
    }
    QString openFile(const QString &, const QString &, const QString &) override { return QString(); }
    bool choosePrinter(QPrinter &, int, QWidget *) override { return false; }
    void runDesigner(QDialog &) override {}
    // Nobody can choose "Przerwij": a template's query that runs on past the time any
    // printout needs is stopped (asked first a second after it began).
    bool progress(const QString &) override
    {
        // The clock starts at a query's first progress call and progressDone invalidates it, so
        // each query is timed from its own start; a query still asking at 60001 ms gets true and
        // is stopped.
        if (!m_czas.isValid())
            m_czas.start();
        return m_czas.elapsed() > kCzasZapytania;
    }
    void progressDone() override { m_czas.invalidate(); }

private:
    // 60000 ms, one minute.
    static constexpr qint64 kCzasZapytania = 60000;
    QElapsedTimer m_czas;
};

// The templates lie in the data folder beside the database.
QString folderSzablonow(const Database &db)
{
    // The folder of the database file with a trailing slash, so a template's name can be appended
    // directly: ".../Dane/BazaTLQZ.mdb" gives ".../Dane/".
    return QFileInfo(db.path()).absolutePath() + QLatin1Char('/');
}

// Lays out a report prepared as the window prepares it and writes its PDF, as the
// preview's export does.
QString zapiszPdf(ReportJob &raport, bool wczytany, const QString &plik)
{
    // Three checks in order (template not read, template blank, prepare failing), each thrown as
    // Error naming the file; wykonaj prints it to the error stream and exits with kOdmowa.
    if (!wczytany)
        throw Error(QStringLiteral("Nie można odczytać szablonu wydruku:\r%1").arg(raport.fileName()));
    if (raport.templateText().trimmed().isEmpty())
        throw Error(QStringLiteral("Szablon wydruku jest pusty:\r%1").arg(raport.fileName()));
    if (!raport.prepare())
        throw Error(QStringLiteral("Szablon wydruku %1 zawiera błąd:\r%2").arg(raport.fileName(), raport.errorText()));
    raport.exportPdf(plik);
    return QStringLiteral("Zapisano wydruk w pliku %1 (stron: %2).").arg(plik).arg(raport.pageCount());
}

QString pdfFaktury(Database &db, const QString &numer, const QString &plik)
{
    // A number may match several invoices; exactly one is required, and both zero and many are
    // refused before any report object is made.
    const QList<RekordyFaktur::Faktura> znalezione = Rekordy::otworz(db)->faktury().wedlugNumeru(numer);
    if (znalezione.isEmpty())
        throw Error(QStringLiteral("Nie ma faktury numer %1 w bazie danych programu.").arg(numer));
    if (znalezione.size() > 1)
        throw Error(QStringLiteral("Numer %1 ma %2 faktury w bazie danych programu; nie wiadomo, którą "
                                   "wydrukować.").arg(numer).arg(znalezione.size()));
    // BezOkien serves as both the Dialogs and the ReportUi of the service; declared first, it is
    // destroyed last, after raporty and raport that refer to it.
    BezOkien bezOkien;
    ReportService raporty(db, bezOkien, bezOkien);
    ReportJob raport(raporty, false);
    Query faktura(&db);
    const bool wczytany = Wydruki::faktura(raport, faktura, znalezione.first().id, znalezione.first().rodzaj,
                                           folderSzablonow(db));
    return zapiszPdf(raport, wczytany, plik);
}

QString pdfEwidencji(Database &db, const QStringList &a)
{
    // a.at(0) is "RRRR-MM" or "RRRR". When przed is od plus one year the range is a whole year and
    // the first entry of miesiace() is used; otherwise the entry at the month's number, so 2024-03
    // picks miesiace().at(3).
    const Okres::Zakres zakres = Okres::zTekstu(a.at(0));
    // Upper-cased so "fs" and "fz" are accepted too; the refusal quotes the argument as it was
    // typed.
    const QString kod = a.at(1).toUpper();
    if (kod != QLatin1String("FS") && kod != QLatin1String("FZ"))
        throw Error(QStringLiteral("Rodzaj ewidencji %1 nie jest ani FS (sprzedaż), ani FZ (zakup).").arg(a.at(1)));
    // The "miesiąc:" choice of the window that names this period on the printout.
    const QString miesiac = zakres.przed == zakres.od.addYears(1) ? Okres::miesiace().first()
                                                                  : Okres::miesiace().at(zakres.od.month());
    // Built as the window builds it, into this job's own table.
    EwidencjaVat::buduj(db, kod, zakres.od, zakres.przed);
    // Opened only after buduj, so it reads the table buduj has just filled for this range and
    // kind.
    Query ewidencja(&db);
    EwidencjaVat::otworz(ewidencja);
    BezOkien bezOkien;
    ReportService raporty(db, bezOkien, bezOkien);
    ReportJob raport(raporty, true);
    const bool wczytany = Wydruki::ewidencjaVat(raport, ewidencja, miesiac, QString::number(zakres.od.year()),
                                                kod == QLatin1String("FS"), folderSzablonow(db));
    return zapiszPdf(raport, wczytany, a.at(2));
}

QString pdfKsiegi(Database &db, const QStringList &a)
{
    // Compiled once; exactly four digits, so "24" or "2024-01" is refused here before the database
    // is read.
    static const QRegularExpression rok(QStringLiteral("^\\d{4}$"));
    if (!rok.match(a.at(0)).hasMatch())
        throw Error(QStringLiteral("Rok %1 nie jest rokiem (RRRR).").arg(a.at(0)));
    Query ksiega(&db);
    // The first entry of miesiace() asks for the whole year, as the whole-year choice does in
    // pdfEwidencji.
    KsiegaOkresu::otworz(ksiega, Okres::zakres(a.at(0).toInt(), Okres::miesiace().first()));
    // A year without entries is refused before any template is loaded or file written.
    if (ksiega.isEmpty())
        throw Error(QStringLiteral("W wybranym roku nie ma żadnych wpisów!\rWybierz inny rok rozliczeniowy!"));
    BezOkien bezOkien;
    ReportService raporty(db, bezOkien, bezOkien);
    ReportJob raport(raporty, false);
    // Flags come after the arguments, so a.at(1) stays the file name whether or not --a4 was
    // given.
    const bool wczytany = Wydruki::ksiega(raport, ksiega, a.contains(kA4), folderSzablonow(db));
    return zapiszPdf(raport, wczytany, a.at(1));
}

// Declared ahead because importFa3 prints with it before its definition.
void wypisz(FILE *strumien, const QString &tekst);

// One file, or a folder or ZIP file of them: the table goes to the standard output, and a
// refused file makes the whole a refusal (exit code 1) with the counts as its message.
QString importFa3(Database &db, const QString &sciezka)
{
    // A single file returns its own message; anything its import throws passes up to wykonaj.
    if (!KsefPakiet::czyPakiet(sciezka))
        return KsefFa3::importuj(db, sciezka).komunikat;
    const KsefPakiet::Wynik w = KsefPakiet::importuj(db, sciezka);
    // With nothing refused the table itself is the confirmation; otherwise the table goes to the
    // standard output first and the counts follow as the Error on the error stream.
    if (!w.odrzucono())
        return w.tekst();
    wypisz(stdout, w.tekst());
    throw Error(QStringLiteral("Nie zaimportowano wszystkich plików. ") + w.podsumowanie());
}

// One job: the option, the names of its arguments, what it does (for the help) and the
// work on the open database, which returns the confirmation or throws Error.
struct Polecenie
{
    QString opcja;
    // The names of the positional arguments; their count decides how many following command-line
    // words wykonaj hands to the job.
    QStringList argumenty;
    QString opis;
    std::function<QString(Database &, const QStringList &)> wykonaj;
    QStringList flagi = {}; // options it may take besides its arguments; passed after them
};

const QList<Polecenie> &polecenia()
{
    // Built once on the first call; znajdz returns pointers into this static list, which stay
    // valid for the rest of the program.
    static const QList<Polecenie> lista = {
        {QStringLiteral("--eksport-fa3"),
         {QStringLiteral("NUMER"), QStringLiteral("PLIK.xml")},
         QStringLiteral("zapisuje fakturę sprzedaży o tym numerze w pliku KSeF (FA(3) XML)"),
         [](Database &db, const QStringList &a) {
             // wykonaj has already made sure the arguments are there, so a.at(0) is the number and
             // a.at(1) the file.
             return KsefWyslane::eksportuj(db, KsefFa3::fakturaSprzedazy(db, a.at(0)), a.at(1));
         }},
        {QStringLiteral("--import-fa3"),
         {QStringLiteral("PLIK.xml|FOLDER|PLIK.zip")},
         QStringLiteral("dodaje fakturę z pliku KSeF (FA(3) XML), zakupu albo sprzedaży wystawionej przez firmę "
                        "w innym programie, albo faktury ze wszystkich plików "
                        "XML folderu lub archiwum ZIP, każdą osobno (tabela: plik, wynik, powód; faktury "
                        "już zapisane są pomijane); stanów magazynowych nie zmienia"),
         [](Database &db, const QStringList &a) { return importFa3(db, a.at(0)); }},
        {QStringLiteral("--pdf-faktura"),
         {QStringLiteral("NUMER"), QStringLiteral("PLIK.pdf")},
         QStringLiteral("zapisuje wydruk faktury o tym numerze w pliku PDF"),
         [](Database &db, const QStringList &a) { return pdfFaktury(db, a.at(0), a.at(1)); }},
        {QStringLiteral("--pdf-ewidencja"),
         {QStringLiteral("RRRR-MM|RRRR"), QStringLiteral("FS|FZ"), QStringLiteral("PLIK.pdf")},
         QStringLiteral("buduje ewidencję VAT sprzedaży (FS) albo zakupów (FZ) miesiąca lub roku, jak okno "
                        "ewidencji, i zapisuje jej wydruk w pliku PDF"),
         [](Database &db, const QStringList &a) { return pdfEwidencji(db, a); }},
        {QStringLiteral("--pdf-ksiega"),
         {QStringLiteral("RRRR"), QStringLiteral("PLIK.pdf")},
         QStringLiteral("zapisuje wydruk podatkowej księgi przychodów i rozchodów roku w pliku PDF; "
                        "z --a4 w układzie A4"),
         [](Database &db, const QStringList &a) { return pdfKsiegi(db, a); },
         {kA4}},
        {QStringLiteral("--jpk-pkpir"),
         {QStringLiteral("RRRR|RRRR-MM"), QStringLiteral("PLIK.xml")},
         QStringLiteral("zapisuje Podatkową Księgę Przychodów i Rozchodów roku albo miesiąca w pliku "
                        "JPK_PKPIR (XML)"),
         [](Database &db, const QStringList &a) {
             // zTekstu takes a year or a month, so one option exports either period.
             return JpkPkpir::eksportuj(db, Okres::zTekstu(a.at(0)), a.at(1));
         }},
        {QStringLiteral("--jpk-v7m"),
         {QStringLiteral("RRRR-MM"), QStringLiteral("PLIK.xml")},
         QStringLiteral("zapisuje ewidencję VAT miesiąca z deklaracją VAT-7 w pliku JPK_V7M (XML); "
                        "nadwyżkę z poprzedniego miesiąca (P_39) bierze z poprzedniego pliku zapisanego "
                        "przez program, a drugi plik tego samego miesiąca jest korektą"),
         [](Database &db, const QStringList &a) {
             // Only the month form is taken here; JpkV7m::miesiac reads "RRRR-MM".
             return JpkV7m::eksportuj(db, JpkV7m::miesiac(a.at(0)), a.at(1));
         }},
    };
    return lista;
}

const Polecenie *znajdz(const QString &opcja)
{
    // A linear search returning the first match; the options in the list are distinct, so the
    // match is unique.
    for (const Polecenie &p : polecenia())
        if (p.opcja == opcja)
            return &p;
    return nullptr;
}

void wypisz(FILE *strumien, const QString &tekst)
{
    // Written as UTF-8 bytes with fwrite, so the text is never read as a printf format, and
    // flushed at once so the standard output and the error stream come out in the order they were
    // written.
    const QByteArray bajty = (Dialogs::displayText(tekst) + QLatin1Char('\n')).toUtf8();
    std::fwrite(bajty.constData(), 1, size_t(bajty.size()), strumien);
    std::fflush(strumien);
}

int bledneWywolanie(const QString &tekst)
{
    // Every invocation error ends with the hint to --help and returns kBledneWywolanie, which the
    // help names exit code 2.
    wypisz(stderr, tekst + QStringLiteral("\rPolecenie „Talvena --help” wypisuje dostępne opcje."));
    return kBledneWywolanie;
}

} // namespace

// True when any argument is a known option, even a lone "--a4"; wykonaj then refuses it as "Nie
// podano polecenia."
bool czyPolecenie(const QStringList &argumenty)
{
    for (const QString &a : argumenty)
        if (a == kDane || a == kPomoc || a == kA4 || znajdz(a))
            return true;
    return false;
}

// Any argument with the prefix counts, even one that no command has.
bool czyWydruk(const QStringList &argumenty)
{
    for (const QString &a : argumenty)
        if (a.startsWith(QLatin1String("--pdf-")))
            return true;
    return false;
}

QString pomoc()
{
    QString t = QStringLiteral("Talvena: faktury, magazyn i ewidencje małej firmy.\r\r"
                               "Bez opcji program otwiera swoje okna. Z opcją wykonuje jedno "
                               "polecenie bez okien:\r");
    // One entry per command, e.g. "Talvena [--dane FOLDER] --pdf-ksiega RRRR PLIK.pdf [--a4]"
    // followed by its description on the next line.
    for (const Polecenie &p : polecenia())
        t += QStringLiteral("  Talvena [--dane FOLDER] %1 %2%3\r      %4\r")
                 .arg(p.opcja, p.argumenty.join(QLatin1Char(' ')),
                      p.flagi.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(p.flagi.join(QStringLiteral("] ["))),
                      p.opis);
    t += QStringLiteral("  Talvena --help\r      wypisuje tę pomoc\r\r"
                        "  --dane FOLDER   folder danych z plikiem BazaTLQZ.mdb; bez tej opcji "
                        "folder Dane obok programu\r\r"
                        "Kod wyjścia: 0 – wykonano; 1 – odmowa albo błąd (komunikat na "
                        "standardowym wyjściu błędów); 2 – błędne wywołanie.");
    return t;
}

int wykonaj(const QStringList &argumenty, const QString &folderProgramu)
{
    // The default is the Dane folder beside the program; each --dane replaces it, so the last one
    // given wins.
    QString dane = QDir(folderProgramu).filePath(QStringLiteral("Dane"));
    const Polecenie *polecenie = nullptr;
    QStringList wartosci;
    QStringList flagi;
    // A single pass in which options may come in any order; --help returns at once when reached,
    // unless an earlier word has already been refused.
    for (int i = 0; i < argumenty.size(); ++i) {
        const QString &a = argumenty.at(i);
        if (a == kA4) {
            flagi << a;
            continue;
        }
        if (a == kPomoc) {
            wypisz(stdout, pomoc());
            return kWykonano;
        }
        if (a == kDane) {
            // --dane as the last word has no folder to take.
            if (i + 1 >= argumenty.size())
                return bledneWywolanie(QStringLiteral("Opcja --dane wymaga nazwy folderu danych."));
            // ++i consumes the folder name so the loop does not read it as an option.
            dane = argumenty.at(++i);
            continue;
        }
        const Polecenie *p = znajdz(a);
        if (!p)
            return bledneWywolanie(a.startsWith(QLatin1Char('-'))
                                       ? QStringLiteral("Nieznana opcja: %1").arg(a)
                                       : QStringLiteral("Nieoczekiwany argument: %1").arg(a));
        // Only one command per call; the second found is refused by name along with the first.
        if (polecenie)
            return bledneWywolanie(QStringLiteral("Podaj jedno polecenie naraz, a nie %1 i %2.")
                                       .arg(polecenie->opcja, p->opcja));
        // The next words are taken by position even when they look like options. With
        // ["--pdf-faktura", "FV1"], i=0 and a count of 2, 0+2 >= 2, so this is refused; adding
        // "x.pdf" makes the size 3 and it passes.
        if (i + p->argumenty.size() >= argumenty.size())
            return bledneWywolanie(QStringLiteral("Opcja %1 wymaga argumentów: %2.")
                                       .arg(p->opcja, p->argumenty.join(QLatin1Char(' '))));
        polecenie = p;
        wartosci = argumenty.mid(i + 1, p->argumenty.size());
        // Skips the words taken as arguments so they are not read as options.
        i += int(p->argumenty.size());
    }
    if (!polecenie)
        return bledneWywolanie(QStringLiteral("Nie podano polecenia."));
    // Checked only after the loop because a flag may come before its command.
    for (const QString &f : std::as_const(flagi))
        if (!polecenie->flagi.contains(f))
            return bledneWywolanie(QStringLiteral("Opcja %1 nie dotyczy polecenia %2.").arg(f, polecenie->opcja));
    wartosci += flagi;
    try {
        // A job waits a little for a program that works on the folder, then refuses.
        BlokadaFolderu blokada;
        // Only an existing folder is locked, waiting up to kCzekanieNaFolder; blokada is declared
        // before db, so the lock is released after the connection closes when the try block ends.
        if (QFileInfo(dane).isDir())
            blokada.zajmij(dane, kCzekanieNaFolder);
        Database db;
        db.open(QDir(dane).filePath(QStringLiteral("BazaTLQZ.mdb")));
        // The job's confirmation goes to the standard output and the exit code is kWykonano.
        wypisz(stdout, polecenie->wykonaj(db, wartosci));
        return kWykonano;
    } catch (const Error &e) {
        // Both kinds of exception end on the error stream and fall through to kOdmowa; what() is
        // read as UTF-8.
        wypisz(stderr, e.message());
    } catch (const std::exception &e) {
        wypisz(stderr, QString::fromUtf8(e.what()));
    }
    return kOdmowa;
}

} // namespace WierszPolecen
