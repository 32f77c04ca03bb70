// The settings window TUstawienia, caption "Talvena - Ustawienia programu": the company's
// data, the current employee, units of measure, VAT rates, invoice numbering with a live
// example, and two switches that last until the program ends (deleting invoices allowed,
// printouts in design mode). Its company and employee data sets are opened at start and
// stay open for the whole run; invoice numbering reads its surname and first-name boxes.
#pragma once

#include "Rekordy.h"
#include "ModuleWindow.h"

#include <functional>
#include <memory>

class Database;
class Dialogs;
class EdycjaRekordu;
class EdycjaTabeli;
class Nawigator;
class QAction;
class QCheckBox;
class QLabel;
class Konfiguracja;
class QLineEdit;
class QPushButton;
class QPlainTextEdit;
class QTabWidget;
class ReportService;

class TUstawienia : public ModuleWindow
{
    Q_OBJECT
public:
    // sciezka_tabela_faktur: the invoice list's column layout file, which the restore of
    // the table defaults deletes.
    TUstawienia(Database &db, Dialogs &dialogs, ReportService &raporty,
                const QString &sciezka_tabela_faktur, QWidget *parent = nullptr);

    QTabWidget *PageControl1 = nullptr; // "Dane firmy", "Jednostki miary i wartości stałe"

    // Company (table Firma) and employee (first row of Pracownicy).
    EdycjaRekordu *DaneFirmy = nullptr;
    EdycjaRekordu *DanePracownika = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr; // Nazwa
    QLineEdit *DBEdit1 = nullptr;      // Kod
    QLineEdit *DBEdit2 = nullptr;      // Miasto
    QLineEdit *DBEdit3 = nullptr;      // Ulica
    QLineEdit *DBEdit4 = nullptr;      // NIP
    QLineEdit *DBEdit5 = nullptr;      // Regon
    QLineEdit *DBEdit6 = nullptr;      // Nazwa_banku
    QLineEdit *DBEdit7 = nullptr;      // Numer_konta
    QLineEdit *DBEdit8 = nullptr;      // Telefon
    QLineEdit *DBEdit9 = nullptr;      // E-mail
    QLineEdit *DBEdit10 = nullptr;     // Stwona_www
    // What the book's JPK_PKPIR file takes from the company record.
    QLineEdit *DBEdit15 = nullptr;     // Kod_urzedu_skarbowego
    QLabel *Label23 = nullptr;         // the name of that tax office
    QLineEdit *DBEdit16 = nullptr;     // Imie (a sole trader's first name)
    QLineEdit *DBEdit17 = nullptr;     // Nazwisko
    QLineEdit *DBEdit18 = nullptr;     // Data_urodzenia, yyyy-mm-dd
    QLineEdit *DBEdit11 = nullptr;     // Pracownicy.Nazwisko
    QLineEdit *DBEdit12 = nullptr;     // Pracownicy.Imie
    QLabel *Label20 = nullptr;         // "Błędny!" beside the NIP
    QLabel *Label21 = nullptr;         // "Błędny!" beside the REGON
    QLabel *Label22 = nullptr;         // "Błędny!" beside the account number
    Nawigator *DBNavigator1 = nullptr; // company: post, cancel
    Nawigator *DBNavigator2 = nullptr; // employee: post, cancel

    // Units and rates.
    EdycjaTabeli *DBGrid1 = nullptr; // Miary
    EdycjaTabeli *DBGrid2 = nullptr; // Stawki
    Nawigator *DBNavigator3 = nullptr;
    Nawigator *DBNavigator4 = nullptr;

    // Invoice numbering (company record).
    QLineEdit *DBEdit13 = nullptr; // Format_Numeru, typed letters become capitals
    QLineEdit *DBEdit14 = nullptr; // Ostatni_Numer_Faktury
    QLineEdit *FormatKorekty = nullptr;  // Format_Numeru_Korekty, the corrections' series
    QLineEdit *LicznikKorekty = nullptr; // Ostatni_Numer_Korekty
    // The default rate code of new goods, and the default legal basis of exempt lines: its
    // field ("P_19A", "P_19B", "P_19C") and its text.
    QLineEdit *StawkaDomyslna = nullptr;
    QLineEdit *ZwolnieniePodstawa = nullptr;
    QLineEdit *ZwolnienieTekst = nullptr;
    Nawigator *DBNavigator5 = nullptr;
    QLabel *Label19 = nullptr; // the live example

    QCheckBox *CheckBox1 = nullptr; // "Zezwalaj na usunięcie faktur z bazy danych."
    // The company settles VAT by cash accounting (P_16): its new sales invoices say so.
    QCheckBox *MetodaKasowa = nullptr;
    QCheckBox *CheckBox2 = nullptr; // "Pracuj z wydrukami w trybie projektowania."

    QAction *Przywrocdomyslneustawienia1 = nullptr;

    // KSeF (the configuration file, never the database): the host of the printouts' QR
    // codes and the offline certificate with its password.
    QCheckBox *KsefTestowy = nullptr;  // the test system's host
    QLineEdit *KsefPlikCertyfikatu = nullptr; // the certificate file (chosen, not typed)
    QPushButton *KsefWybierz = nullptr;
    QPushButton *KsefUsun = nullptr;
    // The configuration file those are written to (set by the composition root).
    void ustawKonfiguracje(Konfiguracja *konfiguracja) { m_konfiguracja = konfiguracja; }

    // The city of a postal code, empty when the code is not known: a complete code typed
    // into the company's data fills in its city, as in the contractor editor.
    void ustawMiastoZKodu(std::function<QString(const QString &kod_pocztowy)> miastoZKodu)
    {
        m_miastoZKodu = std::move(miastoZKodu);
    }
    // Opens the company, employee and rate data sets (start-up; they stay open).
    void otworzDaneStale();
    // Reads the company record again (after its last invoice number changed elsewhere).
    void odswiezFirme();
    // Whether invoices may be deleted: the switch that shows the invoice list's delete item.
    bool usuwanieFakturDozwolone() const;
    // The VAT rates and the units of measure, in the order of their tables.
    QStringList stawki();
    QStringList jednostki();

    void Wylicz_przyklad();
    // The employee of the employee page (surname, first name): the initials of invoice
    // numbers.
    QString nazwiskoPracownika() const;
    QString imiePracownika() const;
    // The invoice number the pattern makes with a counter value.
    QString przykladNumeru(const QString &licznik) const;
    // The longest invoice number the invoice and the book hold.
    static constexpr int kNajdluzszyNumer = 20;
    void DBEdit4Exit();
    void DBEdit5Exit();
    void DBEdit7Exit();
    void CheckBox1Click();
    void CheckBox2Click();
    void Przywrocdomyslneustawienia1Click();

signals:
    // The employee record was saved: "surname first-name".
    void pracownikZapisany(const QString &nazwisko_imie);
    // The switch of deleting invoices was set or cleared.
    void usuwanieFakturZmienione(bool dozwolone);
    // The switch of design mode was set or cleared.
    void trybProjektowaniaZmieniony(bool wlaczony);
    // The table defaults were restored: the layout file is gone and is not to be written
    // again in this run.
    void przywroconoDomyslneTabele();
    // A VAT rate or a unit of measure was stored or deleted.
    void listyZmienione();

protected:
    void FormShow() override;
    void FormHide() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Refuses (throws) a numbering pattern whose numbers do not fit the invoice number.
    void sprawdzNumeracje() const;
    // The default rate is a code and the basis one of the structure's three fields.
    void sprawdzStawkeIZwolnienie() const;
    // Refuses (throws) a tax office code not on the schema's list and a date of birth that
    // is no date.
    void sprawdzDaneJpk() const;
    // Shows the name of the tax office whose code the box holds.
    void pokazUrzad();
    QWidget *utworzDaneFirmy();
    std::unique_ptr<Rekordy> m_rekordy;
    Dialogs &m_dialogs;
    ReportService &m_raporty;
    QString m_sciezka_tabela_faktur;
    std::function<QString(const QString &)> m_miastoZKodu;
    QWidget *utworzJednostkiIStawki();
    QWidget *utworzKsef();
    void wczytajKsef();
    Konfiguracja *m_konfiguracja = nullptr;
};
