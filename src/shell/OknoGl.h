// The main window: opens the database connection it is given, owns the shared statement
// and report objects, the data folder, the configuration file and the current employee;
// its menu and quick buttons show and hide the module windows it is wired to. The shared
// utilities of the program are its methods.
#pragma once

#include "Database.h"
#include "Query.h"
#include "KodyPocztowe.h"
#include "Konfiguracja.h"

#include <QMainWindow>
#include <QPixmap>

#include <functional>

class QAction;
class MonthCalendar;
class QGroupBox;
class QLabel;
class QTimer;
class QToolButton;
class Dialogs;
class ModuleWindow;
class Raport;
class ReportService;

class TAOknoGl : public QMainWindow
{
    Q_OBJECT
public:
    // programFolder: the folder of the program file; the data folder "Dane" stands in it.
    // The window opens `db` on the data folder's database and keeps it for the whole run.
    TAOknoGl(const QString &programFolder, Database &db, Dialogs &dialogs, ReportService &raporty,
             QWidget *parent = nullptr);
    ~TAOknoGl() override;

    // The windows the main window shows and hides, and what its quick buttons start in
    // them; given once by the composition root. Each window comes through a function that
    // builds it on its first call (the root gives it its menu item then), so a window
    // never shown is never made.
    struct Moduly
    {
        std::function<ModuleWindow *()> Ustawienia, Kontrahenci, Towary, Magazyn, ListaFaktur, Ewidencje,
            PodatkowaKsiega, Oprogramie;
        std::function<QWidget *()> ExportDanych;
        std::function<void()> nowaFakturaSprzedazy, nowaFakturaZakupu, nowyTowar, nowyKontrahent;
        // Reads the rates and units of the settings into the editors' lists.
        std::function<void()> wczytajListyPomocnicze;
        // Writes the invoice list's column layout to a file, at the end of the run.
        std::function<void(const QString &)> zapiszUkladTabeli;
    };
    void polacz(const Moduly &moduly);

    // State
    QString sciezka_dane;          // data folder, with its trailing separator
    QString sciezka_tabela_faktur; // sciezka_dane + "tabela_faktur.dat"
    QString pracownik;             // "surname first-name" of the first employee row
    bool czyszczenie_ustawien = false;

    // Shared objects
    Database &ADOConnection1;
    Konfiguracja konfiguracja;
    Raport *frxReport1 = nullptr;
    QTimer *AutoRun = nullptr;
    KodyPocztowe kody_pocztowe;

    // Main menu items
    QAction *Zamknij1 = nullptr;
    QAction *Ustawieniaprogramu1 = nullptr;
    QAction *BazaKontrahentow1 = nullptr;
    QAction *BazaTowarowiUslug1 = nullptr;
    QAction *Magazyn1 = nullptr;
    QAction *BazaFaktur1 = nullptr;
    QAction *EwidencjeVAT1 = nullptr;
    QAction *PodatkowaKsiega1 = nullptr;
    QAction *EksportdanychzTalvena1 = nullptr;
    QAction *Kopiazapasowa1 = nullptr;  // "Kopia zapasowa bazy danych…"
    QAction *Przywroczkopii1 = nullptr; // "Przywróć bazę danych z kopii…"
    QAction *Oprogramie1 = nullptr;

    // Controls
    QWidget *Image1 = nullptr; // the wallpaper
    MonthCalendar *MonthCalendar1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QToolButton *SpeedButton[9] = {};
    QLabel *Label1 = nullptr; // hover description

    // Status bar panels 1 to 3.
    void setStatusPanel(int panel, const QString &text);
    QString statusPanel(int panel) const;
    // Panel 2 names the current employee ("surname first-name"); panel 3 tells that
    // printouts open in the designer.
    void pokazPracownika(const QString &nazwisko_imie);
    void pokazTrybProjektowania(bool wlaczony);

    // Wallpaper: whether the picture is stretched (decided at creation). A picture drawn as
    // it is keeps only the centred part the window can show (the screens' size, or the
    // window's when larger): tapeta() is that part, tapetaCzesc() where it stands in the
    // whole picture, of size tapetaCala(); a window grown past it reads the whole picture.
    bool tapetaRozciagnieta() const { return m_stretch; }
    const QPixmap &tapeta() const { return m_wallpaper; }
    QRect tapetaCzesc() const { return m_wallpaperPart; }
    QSize tapetaCala() const { return m_wallpaperSize; }

    // Start-up timer's work, once the main window shows: the lists and the postal codes.
    void AutoRunTimer();

    // Module toggle: hides a showing window, shows a hidden one; the menu item's check
    // mark follows.
    void Przelacz(QWidget *okno, QAction *pozycja);

    // Configuration file "konfiguracja.dat": an entry is written at once; the size of
    // the invoice list is applied from it (a missing or malformed value keeps the size)
    // when the root builds the list.
    void Zapisz_Konfiguracje(const QString &pole, const QString &wartosc);
    void Wczytaj_konfiguracje();
    QString sciezkaKonfiguracji() const { return sciezka_dane + QStringLiteral("konfiguracja.dat"); }

    // Auxiliary lists and postal codes.
    void Wczytaj_listy_pomocnicze();
    void Wczytaj_kody();
    QString Miasto_z_kodu(const QString &kod_pocztowy) const;

    // A backup of the database to a file the user chooses; a restore from such a copy,
    // after which every open window shows the restored data.
    void Kopiazapasowa1Click();
    void Przywroczkopii1Click();
    QString sciezkaBazy() const { return sciezka_dane + QStringLiteral("BazaTLQZ.mdb"); }

    // Handlers of the quick buttons that start something in a list window.
    void dodajFaktureSprzedazy();
    void dodajFaktureZakupu();
    void dodajTowar();
    void dodajKontrahenta();
    // Shows a module window that is hidden, then starts the work in it.
    void pokazIWykonaj(QWidget *okno, QAction *pozycja, const std::function<void()> &praca);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormClose();
    void utworzMenu();
    void utworzPrzyciski(QWidget *parent);
    void wczytajTapete();
    // The part of the picture file into m_wallpaper (an empty rectangle: all of it).
    void odczytajTapete(const QRect &czesc);
    void wczytajPracownika();
    // The window a function of Moduly gives, built now if it was not; nullptr without one.
    static QWidget *oknoModulu(const std::function<ModuleWindow *()> &modul);

    Dialogs &m_dialogs;
    ReportService &m_raporty;
    Moduly m_moduly;
    QString m_programFolder;
    QLabel *m_panels[3] = {};
    QPixmap m_wallpaper;
    QRect m_wallpaperPart;  // of the whole picture, which is m_wallpaperSize
    QSize m_wallpaperSize;
    bool m_stretch = false;
};
