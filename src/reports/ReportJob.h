// A report job: a template with its data sets and variables, prepared into pages and
// written to a PDF, XLSX or DOCX file, without a window. The command line and the print
// setups of the documents use it as it is; the windows' report object (`Raport`, in the
// window layer) adds the preview, the designer and the printer.
//
// The order of use:
//
//   job.loadFromFile(folder + "FakturaQZ.fr3");
//   job.setDataSet("Faktura", "SELECT * FROM Zestawienie_Faktur WHERE ID_Faktury = ?", {id});
//   job.setVariable("DataEwidencji", "miesiac", "'luty 2016'");
//   if (job.prepare()) job.exportPdf(path);
//
// The data sets "Firma" and "Pracownik" are read from the connection for every template.
// The template language is described in ReportTemplate.h.
#pragma once

#include "ReportEngine.h"
#include "ReportService.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantList>

class Database;
class Query;

class ReportJob : public QObject
{
    Q_OBJECT
public:
    // zEdycjaSzablonu: the preview also offers loading, saving and editing a template.
    ReportJob(ReportService &service, bool zEdycjaSzablonu, QObject *parent = nullptr);
    ~ReportJob() override;

    ReportService &service() const { return m_service; }
    Dialogs &dialogs() const { return m_service.dialogs(); }

    // 1. The template. Loading forgets the variables. A missing or unreadable file leaves
    // the report empty (no pages, no message) and returns false; the name is kept, so the
    // designer saves a new template under it.
    bool loadFromFile(const QString &path);
    QString fileName() const { return m_fileName; }
    QString templateText() const { return m_text; }
    void setTemplateText(const QString &text);
    // Writes the template text (UTF-8) whole or not at all; throws Error when the file
    // cannot be written, and when the text is empty or does not parse (nothing written).
    void saveToFile(const QString &path);

    // The name an export proposes for its file, without extension ("Faktura FS-3-2024"):
    // given by the caller after loading (loading forgets it); none proposes the
    // template's name.
    void setDocumentName(const QString &name) { m_documentName = name; }
    QString documentName() const { return m_documentName; }

    // 2. Variables: category, name and a report expression as the value ("'Sprzedaż'").
    void setVariable(const QString &category, const QString &name, const QString &expression);

    // Data sets by user name: the rows of an open query, or an SQL text run with its values
    // bound. They are read when the report is shown (showReport, showPreview, design) and
    // the report keeps that copy: the preview, the designer and a template loaded from the
    // preview print those rows even after the caller's query is closed. Until it is shown,
    // and after a data set is set again, every prepare reads them afresh.
    void setDataSet(const QString &userName, const Query *query);
    void setDataSet(const QString &userName, const QString &sql, const QVariantList &values = {});

    // A template with copies (ORYGINAŁ, KOPIA) prints the first alone unless all are asked
    // for; the preview offers the choice, and each showing starts with the original alone.
    void setAllCopies(bool all) { m_allCopies = all; }
    bool allCopies() const { return m_allCopies; }

    // Headless operations (the preview uses them too).
    bool prepare(); // false when the template has an error (then errorText() says where)
    PreparedReport prepareText(const QString &templateText) const;
    const PreparedReport &prepared() const { return m_prepared; }
    int pageCount() const { return m_prepared.pageCount(); }
    QString errorText() const { return m_prepared.error; }
    QStringList notes() const { return m_prepared.notes; }
    // Exports of the prepared pages; throw Error when the file cannot be written.
    void exportPdf(const QString &path);
    void exportXlsx(const QString &path);
    void exportDocx(const QString &path);

    bool offersTemplateEditing() const { return m_zEdycja; }

protected:
    // The rows of the data sets are read now and kept for every later prepare (the
    // preview and the designer print what was shown); forgetting them reads afresh.
    void keepDataSets();
    void forgetDataSets();

private:
    // keep: the sets outlive the callers' queries (copied), else they read them in place.
    QHash<QString, DataSet> readDataSets(bool keep) const;
    QString title() const;

    ReportService &m_service;
    Database *m_db;
    bool m_zEdycja;
    QString m_fileName;
    QString m_documentName;
    QString m_text;
    QVector<Variable> m_variables;
    struct Source
    {
        const Query *query = nullptr;
        QString sql;
        QVariantList values;
    };
    QHash<QString, Source> m_sources;
    QHash<QString, DataSet> m_kept; // the rows read when the report was shown
    bool m_hasKept = false;
    bool m_allCopies = false;
    PreparedReport m_prepared;
};
