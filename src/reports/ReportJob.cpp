// Report job (see ReportJob.h).
#include "ReportJob.h"

#include "ReportExport.h"
#include "Errors.h"
#include "Query.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_text.toUtf8()) < 0 || !file.commit())
        throw Error(QStringLiteral("Nie można zapisać szablonu wydruku:\r%1").arg(path));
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
        m_kept = readDataSets();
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

QHash<QString, DataSet> ReportJob::readDataSets() const
{
    QHash<QString, DataSet> sets;
    for (auto it = m_sources.constBegin(); it != m_sources.constEnd(); ++it) {
        const Source &s = it.value();
        if (s.query) {
            sets.insert(it.key(), ReportEngine::fromQuery(*s.query));
        } else {
            sets.insert(it.key(), ReportEngine::read(m_db, s.sql, s.values));
        }
    }
    return sets;
}

PreparedReport ReportJob::prepareText(const QString &templateText) const
{
    QHash<QString, DataSet> sets;
    try {
        sets = m_hasKept ? m_kept : readDataSets();
    } catch (const Error &e) {
        PreparedReport failed;
        failed.error = e.message();
        return failed;
    }
    return ReportEngine::prepare(templateText, sets, m_variables, m_db, m_allCopies);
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
