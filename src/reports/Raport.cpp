// Report object (see Raport.h).
#include "Raport.h"

#include "ReportDesigner.h"
#include "ReportExport.h"
#include "ReportPreview.h"
#include "datastore/Errors.h"
#include "datastore/Query.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

void Raport::setTemplateText(const QString &text) { m_text = text; }

void Raport::saveToFile(const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_text.toUtf8()) < 0 || !file.commit())
        throw Error(QStringLiteral("Nie można zapisać szablonu wydruku:\r%1").arg(path));
    m_fileName = path;
}

void Raport::setVariable(const QString &category, const QString &name, const QString &expression)
{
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

bool Raport::prepare()
{
    m_prepared = prepareText(m_text);
    return m_prepared.error.isEmpty();
}

QString Raport::title() const
{
    const QString base = QFileInfo(m_fileName).completeBaseName();
    return base.isEmpty() ? QStringLiteral("Wydruk") : base;
}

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
    keepDataSets();
    m_allCopies = false;
    prepare(); // the previous result is discarded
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
    delete m_designer;
    m_designer = new ReportDesigner(this, QApplication::activeWindow());
    m_service.ui().runDesigner(*m_designer);
    // A designer that the seam left open (tests drive it without a modal loop) stays.
    if (m_designer && !m_designer->isVisible())
        delete m_designer;
}
