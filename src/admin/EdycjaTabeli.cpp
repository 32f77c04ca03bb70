// Editable one-column grid (see EdycjaTabeli.h).
#include "EdycjaTabeli.h"

#include "RachunekFaktury.h"

#include "Nawigator.h"
#include "Errors.h"
#include "Formats.h"
#include "Dialogs.h"
#include "Guard.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTimer>

// The rows of the data set, the record in editing showing its typed text, and the new
// record while one is inserted (after the others).
class ModelTabeli : public QAbstractTableModel
{
public:
    // The model is owned by the table and reads and writes the table's state through m_t.
    ModelTabeli(EdycjaTabeli *tabela, QString tytul)
        : QAbstractTableModel(tabela), m_t(tabela), m_tytul(std::move(tytul))
    {
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        if (parent.isValid() || !m_t->m_dane.isActive())
            return 0;
        // While inserting, one extra row follows the stored records: with 3 records there are 4
        // rows, and row 3 is the new one (m_wierszEdycji).
        return m_t->m_dane.recordCount() + (m_t->m_stan == EdycjaTabeli::Stan::Wstawianie ? 1 : 0);
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : 1;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        // The row in editing shows the typed text in m_wartosc, not the stored value.
        if (m_t->m_stan != EdycjaTabeli::Stan::Przegladanie && index.row() == m_t->m_wierszEdycji)
            return m_t->m_wartosc;
        // Any row past the stored records shows an empty text.
        if (index.row() >= m_t->m_dane.recordCount())
            return QString();
        return Field::text(m_t->m_dane.value(index.row(), m_t->m_kolumna));
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        const QString text = value.toString();
        // In browsing, only a real change starts editing, so opening and closing an editor without
        // typing leaves the state alone.
        if (m_t->m_stan == EdycjaTabeli::Stan::Przegladanie) {
            if (text == data(index, Qt::EditRole).toString())
                return false; // an editor closed without a change
            m_t->m_wierszEdycji = index.row();
            m_t->ustawStan(EdycjaTabeli::Stan::Edycja);
        } else if (index.row() != m_t->m_wierszEdycji) {
            // While one row is in editing, edits to any other row are refused.
            return false;
        }
        m_t->m_wartosc = text;
        emit dataChanged(index, index);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 0)
            return m_tytul;
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // An empty reset makes the view ask for everything again after the data set was reopened or
    // closed.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    // Callers set the state to Wstawianie first, so rowCount already counts the row when the view
    // learns of it.
    void dodajWiersz(int row)
    {
        beginInsertRows(QModelIndex(), row, row);
        endInsertRows();
    }
    // Repaints one row after its text was set from outside the editor.
    void odswiezWiersz(int row) { emit dataChanged(index(row, 0), index(row, 0)); }

private:
    EdycjaTabeli *m_t;
    QString m_tytul;
};

EdycjaTabeli::EdycjaTabeli(RekordyUstawien &rekordy, Dialogs &dialogs, RekordyUstawien::Lista lista,
                           const QString &tytul, const Wartosc &wartosc, QWidget *parent)
    : QTableView(parent), m_dialogs(dialogs), m_rekordy(rekordy), m_lista(lista),
      m_kolumna(RekordyUstawien::kolumna(lista)), m_rodzaj(wartosc)
{
    m_model = new ModelTabeli(this, tytul);
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                    | QAbstractItemView::EditKeyPressed);
    // Tab leaves the grid for the next field; the arrows move within it.
    setTabKeyNavigation(false);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->hide();
    // Every change of the current row goes to zmianaWiersza, which decides whether to post.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &now, const QModelIndex &before) {
                zmianaWiersza(now.row(), before.row());
            });
}

void EdycjaTabeli::dolacz(Nawigator *nawigator)
{
    m_nawigatory << nawigator;
    connect(nawigator, &Nawigator::klikniety, this, guarded([this](Nawigator::Przycisk p) {
        switch (p) {
        case Nawigator::Wstaw: wstaw(); break;
        case Nawigator::Usun: usun(); break;
        case Nawigator::Edytuj: edytuj(); break;
        case Nawigator::Zapisz: zapisz(); break;
        case Nawigator::Anuluj: anuluj(); break;
        }
    }));
    // A newly attached navigator gets the current state at once.
    ustawStan(m_stan);
}

void EdycjaTabeli::otworz()
{
    if (!m_dane.isActive())
        wczytaj();
}

void EdycjaTabeli::zamknij()
{
    if (!m_dane.isActive())
        return;
    // Leaving with a typed record keeps it; when the database refuses it the error shows
    // and the record is dropped with the closed data set.
    if (m_stan != Stan::Przegladanie)
        Guard::run([this] { zapisz(); });
    // The flag stops zmianaWiersza from reacting to the row changes caused by the reset.
    m_przywracanie = true;
    // The state is cleared before the reset, so rowCount no longer counts an inserted row.
    m_stan = Stan::Przegladanie;
    m_wierszEdycji = -1;
    m_dane.close();
    m_model->reset();
    m_przywracanie = false;
    ustawStan(Stan::Przegladanie);
}

// Returns -1 when there is no current index.
int EdycjaTabeli::biezacy() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

void EdycjaTabeli::wstaw()
{
    if (!m_dane.isActive())
        return;
    // A pending edit is posted first; if it throws, nothing is inserted.
    if (m_stan != Stan::Przegladanie)
        zapisz();
    const int row = m_dane.recordCount();
    m_wierszEdycji = row;
    m_wartosc.clear();
    m_stan = Stan::Wstawianie;
    m_model->dodajWiersz(row);
    ustawStan(Stan::Wstawianie);
    // The flag keeps the move to the new row from being handled as leaving a record.
    m_przywracanie = true;
    setCurrentIndex(m_model->index(row, 0));
    m_przywracanie = false;
    edit(m_model->index(row, 0));
}

void EdycjaTabeli::usun()
{
    if (!m_dane.isActive())
        return;
    // During an insert, delete only drops the new row.
    if (m_stan == Stan::Wstawianie) {
        anuluj();
        return;
    }
    const int row = biezacy();
    // Only a stored record can be deleted.
    if (row < 0 || row >= m_dane.recordCount())
        return;
    if (!m_dialogs.question(QStringLiteral("Usuwanie rekordu"),
                           QStringLiteral("Czy na pewno usunąć zaznaczony rekord?")))
        return;
    m_rekordy.usun(m_lista, m_dane.value(row, QStringLiteral("Wiersz")));
    ustawStan(Stan::Przegladanie);
    emit zmieniono();
    // The record after the deleted one (or the new last one) becomes current.
    const int next = qMin(row + 1, m_dane.recordCount() - 1);
    wczytaj(next > row ? m_dane.value(next, QStringLiteral("Wiersz")) : QVariant());
}

void EdycjaTabeli::edytuj()
{
    const int row = biezacy();
    // Editing starts only from browsing, with a stored row current.
    if (m_stan != Stan::Przegladanie || row < 0 || row >= m_dane.recordCount())
        return;
    m_wierszEdycji = row;
    // The typed text starts as the stored text, so the editor opens with it.
    m_wartosc = Field::text(m_dane.value(row, m_kolumna));
    ustawStan(Stan::Edycja);
    edit(m_model->index(row, 0));
}

void EdycjaTabeli::wpisz(const QString &tekst)
{
    if (m_stan == Stan::Przegladanie)
        edytuj();
    // When no editing could start (no current stored record), the text is dropped.
    if (m_stan == Stan::Przegladanie)
        return;
    m_wartosc = tekst;
    m_model->odswiezWiersz(m_wierszEdycji);
}

void EdycjaTabeli::zapisz()
{
    if (m_stan == Stan::Przegladanie)
        return;
    const QModelIndex idx = m_model->index(m_wierszEdycji, 0);
    // commitData sends the open editor's text through setData into m_wartosc before it is checked.
    if (QWidget *editor = indexWidget(idx)) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    // A value that is no whole number in range, or an empty text, stops the post with an
    // error naming the value; so does one the database refuses (a text too long).
    QVariant value;
    // Every check throws before anything is written, so the state stays Edycja or Wstawianie and
    // the typed text is kept.
    if (m_rodzaj.typ == Typ::LiczbaCalkowita) {
        value = Formats::fieldInteger(m_wartosc, m_rodzaj.podpis, 0, m_rodzaj.najwyzej);
    } else if (m_rodzaj.typ == Typ::StawkaVat) {
        // An empty result means the text names no rate the program knows.
        const QString kod = RachunekFaktury::Stawka::normalizuj(m_wartosc);
        if (kod.isEmpty())
            throw Error(QStringLiteral("Pole \"%1\" nie zawiera stawki VAT, którą program zna: %2.")
                            .arg(m_rodzaj.podpis, RachunekFaktury::Stawka::kody().join(QStringLiteral(", "))));
        value = kod;
    } else {
        if (m_wartosc.trimmed().isEmpty())
            throw Error(QStringLiteral("Pole \"%1\" jest puste: należy wpisać nazwę.")
                            .arg(m_rodzaj.podpis));
        value = m_wartosc;
    }
    // An insert passes no key; the call returns the key of the saved row, which wczytaj selects
    // again.
    QVariant wiersz = m_stan == Stan::Wstawianie ? QVariant() : m_dane.value(m_wierszEdycji, QStringLiteral("Wiersz"));
    Guard::withCaptions({{m_kolumna, m_rodzaj.podpis}}, [&] { wiersz = m_rekordy.zapisz(m_lista, wiersz, value); });
    // The state is cleared only after the write succeeded.
    m_stan = Stan::Przegladanie;
    m_wierszEdycji = -1;
    wczytaj(wiersz);
    emit zmieniono();
}

void EdycjaTabeli::anuluj()
{
    if (m_stan == Stan::Przegladanie)
        return;
    const QModelIndex idx = m_model->index(m_wierszEdycji, 0);
    if (QWidget *editor = indexWidget(idx))
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    const QVariant wiersz = m_stan == Stan::Edycja
                                ? m_dane.value(m_wierszEdycji, QStringLiteral("Wiersz"))
                                : QVariant();
    m_stan = Stan::Przegladanie;
    m_wierszEdycji = -1;
    m_przywracanie = true;
    // In the Przegladanie state the reset also removes an inserted row.
    m_model->reset();
    m_przywracanie = false;
    // An edited row is reloaded and selected again; a dropped insert only updates the navigators.
    if (wiersz.isValid())
        wczytaj(wiersz);
    else
        ustawStan(Stan::Przegladanie);
}

void EdycjaTabeli::wczytaj(const QVariant &wiersz)
{
    m_przywracanie = true;
    m_rekordy.otworz(m_dane, m_lista);
    m_model->reset();
    // The first row is selected by default, or none when the table is empty.
    int row = m_dane.isEmpty() ? -1 : 0;
    // Linear search for the key; when it is absent, the first row stays selected.
    if (wiersz.isValid())
        for (int i = 0; i < m_dane.recordCount(); ++i)
            if (m_dane.value(i, QStringLiteral("Wiersz")) == wiersz)
                row = i;
    if (row >= 0)
        setCurrentIndex(m_model->index(row, 0));
    m_przywracanie = false;
    // Called again because the reload can change whether the data set is empty.
    ustawStan(m_stan);
}

void EdycjaTabeli::ustawStan(Stan stan)
{
    m_stan = stan;
    // Navigators learn both whether a record is being edited and whether there is any record.
    const bool pusty = !m_dane.isActive() || m_dane.isEmpty();
    for (Nawigator *n : m_nawigatory)
        n->ustawStan(stan != Stan::Przegladanie, pusty);
}

void EdycjaTabeli::zmianaWiersza(int nowy, int poprzedni)
{
    // Only leaving the row in editing for another row matters; moves made by the code itself carry
    // m_przywracanie.
    if (m_przywracanie || m_stan == Stan::Przegladanie || poprzedni != m_wierszEdycji
        || nowy == poprzedni)
        return;
    // Leaving the record posts it (once the view has finished moving); when that fails the
    // record stays current and in editing.
    const int row = m_wierszEdycji;
    // Posting waits until the view has finished changing the current row.
    QTimer::singleShot(0, this, [this, row] {
        // The state can change before the timer fires, for example by a cancel, so it is checked
        // again.
        if (m_stan == Stan::Przegladanie || row != m_wierszEdycji)
            return;
        // Guard::run returns false when the post threw; the view is then moved back without
        // reacting to that move.
        if (!Guard::run([this] { zapisz(); })) {
            m_przywracanie = true;
            setCurrentIndex(m_model->index(row, 0));
            m_przywracanie = false;
        }
    });
}
