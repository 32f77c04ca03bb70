// Program entry: the application, its windows in their fixed order, the message loop.
#include "app/Okna.h"
#include "platform/Dialogs.h"
#include "reports/ReportService.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvena"));
    QApplication::setApplicationDisplayName(QStringLiteral("Talvena"));
    // The program speaks Polish whatever the machine's settings: Qt's own texts (file
    // dialog, standard buttons) too.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QTranslator qtPolski;
    if (qtPolski.load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtPolski);
    QtDialogs dialogs;
    QtReportUi reportUi;
    Okna okna(QCoreApplication::applicationDirPath(), dialogs, reportUi);
    okna.pokazOknoGlowne();
    return QApplication::exec();
}
