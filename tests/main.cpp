// Test entry: the application object exists before any test builds a window.
#include "stres/StresZapisow.h"

#include "BlokadaFolderu.h"
#include "Database.h"
#include "Errors.h"
#include "KsefFa3.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <QtGlobal>

#include <cstdio>

int main(int argc, char **argv)
{
    // The child of the crash run of saving: it saves until it is killed.
    if ((argc == 3 || argc == 5) && qstrcmp(argv[1], StresZapisow::kArgument) == 0) {
        QCoreApplication app(argc, argv);
        if (argc == 5)
            return StresZapisow::dziecko(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toUInt(),
                                         QByteArray(argv[4]).toInt());
        return StresZapisow::dziecko(QString::fromLocal8Bit(argv[2]));
    }
    // A program of its own that imports one FA(3) file into a database, as a second
    // workstation would (no folder lock): "--importuj-fa3 BAZA PLIK".
    if (argc == 4 && qstrcmp(argv[1], "--importuj-fa3") == 0) {
        QCoreApplication app(argc, argv);
        try {
            Database db;
            db.open(QString::fromLocal8Bit(argv[2]));
            std::printf("%s\n", KsefFa3::importuj(db, QString::fromLocal8Bit(argv[3])).komunikat.toUtf8().constData());
            return 0;
        } catch (const Error &e) {
            std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
            return 1;
        }
    }
    // A program that holds a data folder until it is killed: "--trzymaj-folder FOLDER".
    if (argc == 3 && qstrcmp(argv[1], "--trzymaj-folder") == 0) {
        QCoreApplication app(argc, argv);
        BlokadaFolderu blokada;
        blokada.zajmij(QString::fromLocal8Bit(argv[2]));
        std::printf("gotowy\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(60);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
