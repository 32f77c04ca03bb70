// Program entry: the application, its main window (the others made on first use), the
// message loop; or, with an option on the command line, one job without windows.
#include "Okna.h"
#include "WierszPolecen.h"
#include "Errors.h"
#include "Dialogs.h"
#include "ReportService.h"
#include "QtDialogs.h"
#include "QtReportUi.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QStringList argumenty;
    for (int i = 1; i < argc; ++i)
        argumenty << QString::fromLocal8Bit(argv[i]);
    if (WierszPolecen::czyPolecenie(argumenty)) {
        // Standard error carries the job's own message alone: the framework's notes on the
        // environment (a missing runtime folder, fonts) are not for a script to read.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        });
        // The structured files run on the core alone, without a display library; a
        // printout needs fonts and the layout of the report engine.
        std::unique_ptr<QCoreApplication> app;
        if (WierszPolecen::czyWydruk(argumenty)) {
            // No window and no display: printouts are laid out with fonts, drawn on no screen.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            app = std::make_unique<QGuiApplication>(argc, argv);
        } else {
            app = std::make_unique<QCoreApplication>(argc, argv);
        }
        argumenty = QCoreApplication::arguments().mid(1);
        return WierszPolecen::wykonaj(argumenty, QCoreApplication::applicationDirPath());
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvena"));
    // The program speaks Polish whatever the machine's settings: Qt's own texts (file
    // dialog, standard buttons) too.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QTranslator qtPolski;
    if (qtPolski.load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtPolski);
    QtDialogs dialogs;
    QtReportUi reportUi;
    std::unique_ptr<Okna> okna;
    try {
        okna = std::make_unique<Okna>(QCoreApplication::applicationDirPath(), dialogs, reportUi);
    } catch (const Error &e) {
        // Another copy of the program works on the data folder.
        dialogs.error(e.message());
        return 1;
    }
    okna->pokazOknoGlowne();
    return QApplication::exec();
}
