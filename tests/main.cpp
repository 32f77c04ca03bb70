// Test entry: the application object exists before any test builds a window.
#include "stres/StresZapisow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QtGlobal>

int main(int argc, char **argv)
{
    // The child of the crash run of saving: it saves until it is killed.
    if (argc == 3 && qstrcmp(argv[1], StresZapisow::kArgument) == 0) {
        QCoreApplication app(argc, argv);
        return StresZapisow::dziecko(QString::fromLocal8Bit(argv[2]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
