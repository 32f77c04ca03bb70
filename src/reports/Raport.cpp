// Report object (see Raport.h).
#include "Raport.h"

#include "ReportDesigner.h"
#include "ReportExport.h"
#include "ReportPreview.h"
#include "ReportTemplate.h"
#include "datastore/Database.h"
#include "datastore/Errors.h"
#include "datastore/Przerywanie.h"
#include "datastore/Query.h"
#include "datastore/ZapisPliku.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <optional>

// zEdycjaSzablonu is handed to each preview this object opens; m_db points at the service's
// database.
Raport::Raport(ReportService &service, bool zEdycjaSzablonu, QObject *parent)
    : QObject(parent), m_service(service), m_db(&service.database()), m_zEdycja(zEdycjaSzablonu)
{
}

Raport::~Raport()
{
    delete m_preview;
    delete m_designer;
}

bool Raport::loadFromFile(const QString &path)
{
    // The name is taken and the old text and variables are dropped before the open is tried, so a
    // failed load leaves an empty template under the new name.
    m_fileName = path;
    m_text.clear();
    m_variables.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The whole file is read as UTF-8, the encoding saveToFile writes.
    m_text = QString::fromUtf8(file.readAll());
    return true;
}

void Raport::setTemplateText(const QString &text) { m_text = text; }

void Raport::saveToFile(const QString &path)
{
    // Only a template that makes a printout is written: an empty one or one that does not
    // parse would leave every later printout without pages.
    if (m_text.trimmed().isEmpty())
        throw Error(QStringLiteral("Szablon wydruku jest pusty i nie został zapisany w pliku:\r%1").arg(path));
    try {
        // Parsed only to check it; the parsed template is not kept.
        ReportTemplate::parse(m_text);
    } catch (const TemplateError &e) {
        throw Error(QStringLiteral("Szablon wydruku zawiera błąd i nie został zapisany w pliku:\r%1\r%2")
                        .arg(path, e.message()));
    }
    ZapisPliku::zapisz(path, m_text.toUtf8());
    // The name changes only once the checks and the write above have passed without throwing.
    m_fileName = path;
}

void Raport::setVariable(const QString &category, const QString &name, const QString &expression)
{
    // A variable is keyed by category and name: setting the same pair again replaces its
    // expression in place rather than adding a second one.
    for (Variable &v : m_variables) {
        if (v.category == category && v.name == name) {
            v.expression = expression;
            return;
        }
    }
    m_variables << Variable{category, name, expression};
}

void Raport::setDataSet(const QString &userName, const Query *query)
{
    // Every change to the sources drops the kept data sets, so the next prepare reads the new
    // ones; insert replaces an earlier source of the same user name.
    forgetDataSets();
    m_sources.insert(userName, Source{query, QString(), {}});
}

void Raport::setDataSet(const QString &userName, const QString &sql, const QVariantList &values)
{
    forgetDataSets();
    m_sources.insert(userName, Source{nullptr, sql, values});
}

void Raport::removeDataSet(const QString &userName)
{
    forgetDataSets();
    m_sources.remove(userName);
}

void Raport::keepDataSets()
{
    forgetDataSets();
    try {
        // m_hasKept becomes true only after every set was read; on an error it stays false from
        // forgetDataSets.
        m_kept = readDataSets();
        m_hasKept = true;
    } catch (const Error &) {
        // Nothing kept: the prepare that follows reads again and shows the error.
    }
}

void Raport::forgetDataSets()
{
    m_kept.clear();
    m_hasKept = false;
}

QHash<QString, DataSet> Raport::readDataSets() const
{
    QHash<QString, DataSet> sets;
    for (auto it = m_sources.constBegin(); it != m_sources.constEnd(); ++it) {
        const Source &s = it.value();
        // A source with a query takes its rows from it; otherwise its SQL runs with its bound
        // values on m_db.
        if (s.query) {
            sets.insert(it.key(), ReportEngine::fromQuery(*s.query));
        } else {
            sets.insert(it.key(), ReportEngine::read(m_db, s.sql, s.values));
        }
    }
    return sets;
}

PreparedReport Raport::prepareText(const QString &templateText) const
{
    // The template's queries may run long or never end: after a second a box offers
    // "Przerwij", and one that takes more of the engine's memory than any printout needs
    // is stopped (ReportEngine::read limits the rows and their bytes).
    Dialogs &dialogs = m_service.dialogs();
    QElapsedTimer czas;
    czas.start();
    qint64 ostatnio = 0;
    bool pokazano = false;
    QString powod;
    std::optional<Przerywanie> przerywanie;
    // Without an open database there is no Przerywanie, hence no progress box and no memory limit.
    if (m_db && m_db->isOpen())
        przerywanie.emplace(*m_db, [&]() {
            if (przerywanie->przyrostPamieci() > ReportEngine::kQueryMemoryLimit) {
                powod = QStringLiteral("zapytanie zajęło ponad %1 MB pamięci.")
                            .arg(ReportEngine::kQueryMemoryLimit / (1024 * 1024));
                return true;
            }
            const qint64 ms = czas.elapsed();
            if (ms < 1000 || ms - ostatnio < 100)
                return false;
            ostatnio = ms;
            pokazano = true;
            if (dialogs.progress(QStringLiteral("Wydruk \"%1\" czyta dane z bazy…\rJeśli trwa to zbyt "
                                                "długo, wybierz „Przerwij”.")
                                     .arg(title()))) {
                powod = QStringLiteral("przerwano po %1 s.").arg(ms / 1000);
                return true;
            }
            return false;
        });
    // Runs on every exit, exceptions included: przerywanie is reset first, and the progress box is
    // closed only if it was shown.
    const auto koniec = qScopeGuard([&] {
        przerywanie.reset();
        if (pokazano)
            dialogs.progressDone();
    });

    PreparedReport wynik;
    try {
        // Sets kept by keepDataSets are used when there are any; otherwise they are read now, and
        // a read error lands in wynik.error like an engine error.
        const QHash<QString, DataSet> sets = m_hasKept ? m_kept : readDataSets();
        wynik = ReportEngine::prepare(templateText, sets, m_variables, m_db, m_allCopies);
    } catch (const Error &e) {
        wynik.error = e.message();
    }
    // A stopped query is named with its template and data set (the engine names the set).
    if (!powod.isEmpty() || wynik.error.contains(QLatin1String("Zapytanie przerwano")))
        wynik.error = QStringLiteral("Szablon wydruku \"%1\": %2%3")
                          .arg(m_fileName.isEmpty() ? title() : m_fileName, wynik.error,
                               powod.isEmpty() ? QString() : QStringLiteral("\rZapytanie ") + powod);
    return wynik;
}

bool Raport::prepare()
{
    m_prepared = prepareText(m_text);
    // m_prepared is replaced even on failure, so the exports below then work on a result that
    // holds only the error.
    return m_prepared.error.isEmpty();
}

QString Raport::title() const
{
    // completeBaseName drops only the last extension; without a file name the title is "Wydruk".
    const QString base = QFileInfo(m_fileName).completeBaseName();
    return base.isEmpty() ? QStringLiteral("Wydruk") : base;
}

// Each export and print uses the last result of prepare().
void Raport::exportPdf(const QString &path) { ReportExport::pdf(m_prepared, path, title()); }
void Raport::exportXlsx(const QString &path) { ReportExport::xlsx(m_prepared, path, title()); }
void Raport::exportDocx(const QString &path) { ReportExport::docx(m_prepared, path, title()); }
void Raport::print(QPrinter *printer) { ReportExport::print(m_prepared, printer); }

void Raport::showReport()
{
    if (m_service.designMode())
        design();
    else
        showPreview();
}

void Raport::showPreview()
{
    // The data is read once here so the preview's later prepares reuse it; m_allCopies is cleared
    // before preparing.
    keepDataSets();
    m_allCopies = false;
    prepare(); // the previous result is discarded
    // The preview window is made once and reused, refreshed with the new result each time.
    if (!m_preview)
        m_preview = new ReportPreview(this, m_zEdycja, QApplication::activeWindow());
    m_preview->refresh();
    m_preview->show();
    m_preview->raise();
    m_preview->activateWindow();
}

void Raport::design()
{
    keepDataSets();
    openDesigner();
}

void Raport::openDesigner()
{
    // Each call replaces the previous designer with a new one.
    delete m_designer;
    m_designer = new ReportDesigner(this, QApplication::activeWindow());
    m_service.ui().runDesigner(*m_designer);
    // A designer that the seam left open (tests drive it without a modal loop) stays.
    if (m_designer && !m_designer->isVisible())
        delete m_designer;
}
