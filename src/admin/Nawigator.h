// A record navigator: a row of small buttons that insert, delete, edit, post or cancel the
// record of a data set. The buttons that post and cancel are enabled only while the record
// is being edited.
#pragma once

#include <QList>
#include <QWidget>

class QToolButton;

class Nawigator : public QWidget
{
    Q_OBJECT
public:
    enum Przycisk { Wstaw, Usun, Edytuj, Zapisz, Anuluj };

    Nawigator(const QList<Przycisk> &przyciski, QWidget *parent = nullptr);

    // The button, or nullptr when the navigator has none of that kind.
    QToolButton *przycisk(Przycisk p) const;
    // Enables the buttons to suit a data set that is (or is not) being edited; an empty
    // one has nothing to delete or edit.
    void ustawStan(bool wEdycji, bool pusty = false);

signals:
    void klikniety(Nawigator::Przycisk p);

private:
    QToolButton *m_przyciski[5] = {};
};
