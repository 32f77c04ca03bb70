// Record edited through bound boxes (see EdycjaRekordu.h).
#include "EdycjaRekordu.h"

#include "Nawigator.h"
#include "Formats.h"
#include "Guard.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

EdycjaRekordu::EdycjaRekordu(RekordyUstawien &rekordy, RekordyUstawien::Rekord rekord, QObject *parent)
    : QObject(parent), m_rekordy(rekordy), m_rekord(rekord)
{
}

void EdycjaRekordu::powiaz(QLineEdit *pole, const QString &kolumna, const QString &podpis, Typ typ)
{
    m_pola << Powiazanie{pole, kolumna, podpis, typ};
    connect(pole, &QLineEdit::textEdited, this, [this] { ustawEdycje(true); });
}

void EdycjaRekordu::powiaz(QPlainTextEdit *pole, const QString &kolumna, const QString &podpis)
{
    m_pola << Powiazanie{pole, kolumna, podpis, Typ::Tekst};
    // Filling the box blocks its signals, so only the user's changes get here.
    connect(pole, &QPlainTextEdit::textChanged, this, [this] { ustawEdycje(true); });
}

void EdycjaRekordu::dolacz(Nawigator *nawigator)
{
    m_nawigatory << nawigator;
    nawigator->ustawStan(m_wEdycji);
    connect(nawigator, &Nawigator::klikniety, this, guarded([this](Nawigator::Przycisk p) {
        if (p == Nawigator::Zapisz)
            zapisz();
        else if (p == Nawigator::Anuluj)
            anuluj();
    }));
}

void EdycjaRekordu::otworz()
{
    if (m_dane.isActive())
        return;
    m_rekordy.otworz(m_dane, m_rekord);
    wypelnij();
}

void EdycjaRekordu::odswiez()
{
    m_rekordy.otworz(m_dane, m_rekord);
    wypelnij();
}

QString EdycjaRekordu::tekst(const Powiazanie &p) const
{
    if (auto *line = qobject_cast<QLineEdit *>(p.pole))
        return line->text();
    return static_cast<QPlainTextEdit *>(p.pole)->toPlainText();
}

void EdycjaRekordu::zapisz()
{
    if (!m_wEdycji)
        return;
    if (m_sprawdz)
        m_sprawdz();
    QStringList kolumny;
    QVariantList wartosci;
    QHash<QString, QString> podpisy;
    for (const Powiazanie &p : m_pola) {
        kolumny << p.kolumna;
        podpisy.insert(p.kolumna, p.podpis);
        wartosci << wartosc(p);
    }
    m_dane.first();
    // The row shown is written; an empty table gets its first row.
    const QVariant wiersz = m_dane.isActive() && !m_dane.isEmpty() ? m_dane.field(QStringLiteral("Wiersz")).value()
                                                                  : QVariant();
    // A value the database refuses (a text too long) is named by its field's caption.
    Guard::withCaptions(podpisy, [&] { m_rekordy.zapisz(m_rekord, wiersz, kolumny, wartosci); });
    odswiez();
    emit zapisano();
}

QVariant EdycjaRekordu::wartosc(const Powiazanie &p) const
{
    // A number or a date that does not convert stops the post with an error naming its field.
    const QString t = tekst(p);
    switch (p.typ) {
    case Typ::LiczbaCalkowita:
        return Formats::fieldInteger(t, p.podpis, 0, 2147483647);
    case Typ::Data:
        return t.trimmed().isEmpty() ? QVariant() : QVariant(Formats::toDate(t.trimmed()));
    case Typ::Kwota:
        return t.trimmed().isEmpty() ? 0.0 : Formats::fieldNumber(t, p.podpis);
    case Typ::Tekst:
        break;
    }
    return t;
}

void EdycjaRekordu::anuluj()
{
    if (m_dane.isActive())
        wypelnij();
    else
        ustawEdycje(false);
}

void EdycjaRekordu::wypelnij()
{
    m_dane.first();
    const bool jest = !m_dane.isEmpty();
    for (const Powiazanie &p : m_pola) {
        const Field f = jest ? m_dane.field(p.kolumna) : Field();
        const QString t = p.typ == Typ::Kwota ? Formats::amount(f.isNull() ? 0.0 : f.asFloat()) : f.asString();
        // setText() never emits textEdited, so only the multi-line box needs blocking; the
        // one-line boxes still tell their own listeners about the change.
        if (auto *line = qobject_cast<QLineEdit *>(p.pole)) {
            line->setText(t);
            line->setCursorPosition(0);
        } else {
            const QSignalBlocker blocker(p.pole);
            static_cast<QPlainTextEdit *>(p.pole)->setPlainText(t);
        }
    }
    ustawEdycje(false);
}

void EdycjaRekordu::ustawEdycje(bool wEdycji)
{
    const bool zmiana = m_wEdycji != wEdycji;
    m_wEdycji = wEdycji;
    for (Nawigator *n : m_nawigatory)
        n->ustawStan(wEdycji);
    if (zmiana)
        emit stanZmieniony(wEdycji);
}
