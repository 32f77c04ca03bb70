// Report job (see ReportJob.h).
#include "ReportJob.h"

#include "ReportExport.h"
#include "ReportTemplate.h"
#include "Database.h"
#include "Przerywanie.h"
#include "ZapisPliku.h"
#include "Dialogs.h"
#include "Errors.h"
#include "Query.h"

#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QScopeGuard>

#include <optional>

ReportJob::ReportJob(ReportService &service, bool zEdycjaSzablonu, QObject *parent)
    : QObject(parent), m_service(service), m_db(&service.database()), m_zEdycja(zEdycjaSzablonu)
{
}

ReportJob::~ReportJob() = default;

bool ReportJob::loadFromFile(const QString &path)
{
    m_fileName = path;
    m_documentName.clear();
    m_text.clear();
    m_variables.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_text = QString::fromUtf8(file.readAll());
    return true;
}

void ReportJob::setTemplateText(const QString &text) { m_text = text; }

void ReportJob::saveToFile(const QString &path)
{
    // Only a template that makes a printout is written: an empty one or one that does not
    // parse would leave every later printout without pages.
    if (m_text.trimmed().isEmpty())
        throw Error(QStringLiteral("Szablon wydruku jest pusty i nie został zapisany w pliku:\r%1").arg(path));
    try {
        ReportTemplate::parse(m_text);
    } catch (const TemplateError &e) {
        throw Error(QStringLiteral("Szablon wydruku zawiera błąd i nie został zapisany w pliku:\r%1\r%2")
                        .arg(path, e.message()));
    }
    ZapisPliku::zapisz(path, m_text.toUtf8());
    m_fileName = path;
}

void ReportJob::setVariable(const QString &category, const QString &name, const QString &expression)
{
    for (Variable &v : m_variables) {
        if (v.category == category && v.name == name) {
            v.expression = expression;
            return;
        }
    }
    m_variables << Variable{category, name, expression};
}

void ReportJob::setDataSet(const QString &userName, const Query *query)
{
    forgetDataSets();
    m_sources.insert(userName, Source{query, QString(), {}});
}

void ReportJob::setDataSet(const QString &userName, const QString &sql, const QVariantList &values)
{
    forgetDataSets();
    m_sources.insert(userName, Source{nullptr, sql, values});
}

void ReportJob::keepDataSets()
{
    forgetDataSets();
    try {
        m_kept = readDataSets(true);
        m_hasKept = true;
    } catch (const Error &) {
        // Nothing kept: the prepare that follows reads again and shows the error.
    }
}

void ReportJob::forgetDataSets()
{
    m_kept.clear();
    m_hasKept = false;
}

QHash<QString, DataSet> ReportJob::readDataSets(bool keep) const
{
    QHash<QString, DataSet> sets;
    for (auto it = m_sources.constBegin(); it != m_sources.constEnd(); ++it) {
        const Source &s = it.value();
        if (s.query) {
            sets.insert(it.key(), ReportEngine::fromQuery(*s.query, keep));
        } else {
            sets.insert(it.key(), ReportEngine::read(m_db, s.sql, s.values));
        }
    }
    return sets;
}

PreparedReport ReportJob::prepareText(const QString &templateText) const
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
    const auto koniec = qScopeGuard([&] {
        przerywanie.reset();
        if (pokazano)
            dialogs.progressDone();
    });

    PreparedReport wynik;
    try {
        // Read for this prepare alone: the caller's queries are read where they stand.
        const QHash<QString, DataSet> sets = m_hasKept ? m_kept : readDataSets(false);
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

bool ReportJob::prepare()
{
    m_prepared = prepareText(m_text);
    return m_prepared.error.isEmpty();
}

QString ReportJob::title() const
{
    const QString base = QFileInfo(m_fileName).completeBaseName();
    return base.isEmpty() ? QStringLiteral("Wydruk") : base;
}

void ReportJob::exportPdf(const QString &path) { ReportExport::pdf(m_prepared, path, title()); }
void ReportJob::exportXlsx(const QString &path) { ReportExport::xlsx(m_prepared, path, title()); }
void ReportJob::exportDocx(const QString &path) { ReportExport::docx(m_prepared, path, title()); }
