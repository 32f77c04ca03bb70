// The first record of a table edited through boxes bound to its columns: the boxes show
// the stored values; typing puts the record into editing; post writes every bound column
// back (bound values, one statement), cancel shows the stored values again. A post the
// database refuses raises its error and leaves the record in editing with the typed values.
#pragma once

#include "Query.h"
#include "Rekordy.h"

#include <QList>
#include <QObject>

#include <functional>

class Nawigator;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

class EdycjaRekordu : public QObject
{
    Q_OBJECT
public:
    // How a column's value reads in its box and goes back: text as typed; a whole number;
    // a date yyyy-mm-dd (an empty box is no date); an amount shown with two decimals.
    enum class Typ { Tekst, LiczbaCalkowita, Data, Kwota };

    EdycjaRekordu(RekordyUstawien &rekordy, RekordyUstawien::Rekord rekord, QObject *parent = nullptr);

    // podpis: the field's caption, which every refusal of its value names. A whole number
    // (LiczbaCalkowita) goes from 0 up to the largest of the 32-bit column.
    void powiaz(QLineEdit *pole, const QString &kolumna, const QString &podpis, Typ typ = Typ::Tekst);
    void powiaz(QPlainTextEdit *pole, const QString &kolumna, const QString &podpis);
    // The navigator's post and cancel buttons act on this record and follow its state.
    void dolacz(Nawigator *nawigator);

    // Opens the data set when it is closed and shows its first record.
    void otworz();
    // Reads the record again; changes not posted are dropped.
    void odswiez();
    bool isActive() const { return m_dane.isActive(); }
    bool wEdycji() const { return m_wEdycji; }
    // The data set (every column of the record, with its key as "Wiersz").
    const Query &dane() const { return m_dane; }

    // A check that runs before every post; it refuses the post by throwing, and the
    // record stays in editing.
    void ustawSprawdzenie(std::function<void()> sprawdz) { m_sprawdz = std::move(sprawdz); }
    // Post: writes the bound columns of the record (or inserts it into an empty table).
    void zapisz();
    // Cancel: the boxes show the stored values again.
    void anuluj();

signals:
    void zapisano();
    void stanZmieniony(bool wEdycji);

private:
    struct Powiazanie
    {
        QWidget *pole;
        QString kolumna;
        QString podpis;
        Typ typ;
    };

    void wypelnij();
    void ustawEdycje(bool wEdycji);
    QString tekst(const Powiazanie &p) const;
    QVariant wartosc(const Powiazanie &p) const;

    RekordyUstawien &m_rekordy;
    RekordyUstawien::Rekord m_rekord;
    Query m_dane;
    QList<Powiazanie> m_pola;
    QList<Nawigator *> m_nawigatory;
    bool m_wEdycji = false;
    std::function<void()> m_sprawdz;
};
