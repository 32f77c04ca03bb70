// A report object: loads a template, takes data sets and variables, then shows the
// preview (or the designer while design mode is on).
//
// The windows print in this order:
//
//   // an invoice (main window's frxReport1 = new Raport(raporty, false, this))
//   faktura.setSql("SELECT * FROM Zestawienie_Faktur WHERE ID_Faktury=?");
//   faktura.bind(id);
//   faktura.open();
//   frxReport1->setDataSet("Faktura", &faktura);   // read when the report is shown
//   frxReport1->loadFromFile(sciezka_dane + "FakturaQZ.fr3");
//   frxReport1->showReport();
//
//   // the VAT register (RaportEwidencji = new Raport(raporty, true, this)): EwidencjaVAT.fr3
//   // with rows, EwidencjaVATPusty.fr3 without; both name the period from the variables
//   RaportEwidencji->setDataSet("Ewidencja", &ewidencja);
//   RaportEwidencji->loadFromFile(sciezka_dane + "EwidencjaVATPusty.fr3");
//   RaportEwidencji->setVariable("DataEwidencji", "miesiac", "'luty 2016'");
//   RaportEwidencji->setVariable("DataEwidencji", "rodzaj", "'Sprzedaż'");
//   RaportEwidencji->showReport();
//
// The data sets "Firma" and "Pracownik" are read from the connection for every template.
// The template language is described in ReportTemplate.h.
#pragma once

#include "ReportDesigner.h"
#include "ReportEngine.h"
#include "ReportPreview.h"
#include "ReportService.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

class Database;
class Query;
class QPrinter;
class QWidget;

class Raport : public QObject
{
    Q_OBJECT
public:
    // zEdycjaSzablonu: the preview also offers loading, saving and editing a template.
    Raport(ReportService &service, bool zEdycjaSzablonu, QObject *parent = nullptr);
    ~Raport() override;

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

    // 2. Variables: category, name and a report expression as the value ("'Sprzedaż'").
    void setVariable(const QString &category, const QString &name, const QString &expression);
    void clearVariables() { m_variables.clear(); }

    // Data sets by user name: the rows of an open query, or an SQL text run with its values
    // bound. They are read when the report is shown (showReport, showPreview, design) and
    // the report keeps that copy: the preview, the designer and a template loaded from the
    // preview print those rows even after the caller's query is closed. Until it is shown,
    // and after a data set is set again, every prepare reads them afresh.
    void setDataSet(const QString &userName, const Query *query);
    void setDataSet(const QString &userName, const QString &sql, const QVariantList &values = {});
    void removeDataSet(const QString &userName);

    // 3. Shows the designer (modal) while design mode is on, otherwise prepares the report
    // afresh and shows the preview window. Each reads the data sets anew.
    void showReport();
    void showPreview();
    void design();
    // The designer over the rows kept when the report was shown ("Edytuj szablon...").
    void openDesigner();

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
    void print(QPrinter *printer);

    bool offersTemplateEditing() const { return m_zEdycja; }
    ReportPreview *previewWindow() const { return m_preview; }
    ReportDesigner *designerWindow() const { return m_designer; }

private:
    QHash<QString, DataSet> readDataSets() const;
    void keepDataSets();
    void forgetDataSets();
    QString title() const;

    ReportService &m_service;
    Database *m_db;
    bool m_zEdycja;
    QString m_fileName;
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
    QPointer<ReportPreview> m_preview;
    QPointer<ReportDesigner> m_designer;
};
