// Program entry: the application, its windows in their fixed order, the message loop.
#include "app/Okna.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvena"));
    QApplication::setApplicationDisplayName(QStringLiteral("Talvena"));
    utworzOkna(QCoreApplication::applicationDirPath());
    pokazOknoGlowne();
    const int result = QApplication::exec();
    zniszczOkna();
    return result;
}
