// An editable grid over a one-column table (units of measure, VAT rates) with the
// navigator's insert, delete, edit, post and cancel. Typing into a cell edits its record;
// moving to another row posts it. A post the database refuses raises its error and leaves
// the record in editing with the typed value.
#pragma once

#include "Query.h"
#include "Rekordy.h"

#include <QTableView>

class Dialogs;
class Nawigator;
class ModelTabeli;

class EdycjaTabeli : public QTableView
{
    Q_OBJECT
public:
    enum class Typ { Tekst, LiczbaCalkowita, StawkaVat };
    enum class Stan { Przegladanie, Edycja, Wstawianie };
    // What the column holds: a text that may not be empty, a whole number from 0 up to
    // `najwyzej`, or a VAT rate code (stored as its code: "23", "0 KR", "zw"); `podpis`
    // names the value in every refusal.
    struct Wartosc
    {
        Typ typ;
        QString podpis;
        int najwyzej = 0;
    };

    // The data set is the settings' list in the order of its value (each row with its
    // key); the column's title is `tytul`.
    EdycjaTabeli(RekordyUstawien &rekordy, Dialogs &dialogs, RekordyUstawien::Lista lista,
                 const QString &tytul, const Wartosc &wartosc, QWidget *parent = nullptr);

signals:
    // A record was stored or deleted.
    void zmieniono();

public:

    void dolacz(Nawigator *nawigator);

    void otworz();  // opens the data set when it is closed
    void zamknij(); // closes it; a record in editing is posted first
    bool isActive() const { return m_dane.isActive(); }
    const Query &dane() const { return m_dane; }
    Stan stan() const { return m_stan; }

    // Navigator operations.
    void wstaw();
    void usun();
    void edytuj();
    void zapisz();
    void anuluj();

    // Sets the text of the current record as if typed into its cell.
    void wpisz(const QString &tekst);

private:
    friend class ModelTabeli;

    void ustawStan(Stan stan);
    void wczytaj(const QVariant &wiersz = QVariant()); // reopens, keeps that row current
    int biezacy() const;
    void zmianaWiersza(int nowy, int poprzedni);

    Dialogs &m_dialogs;
    RekordyUstawien &m_rekordy;
    RekordyUstawien::Lista m_lista;
    QString m_kolumna;
    Wartosc m_rodzaj;
    Query m_dane;
    ModelTabeli *m_model;
    QList<Nawigator *> m_nawigatory;
    Stan m_stan = Stan::Przegladanie;
    int m_wierszEdycji = -1; // row of the model being edited or inserted
    QString m_wartosc;       // its typed text
    bool m_przywracanie = false;
};
