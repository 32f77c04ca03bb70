// Fuzzing target "fa3" (see Cele.h).
#include "Cele.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The schema is read from the program's resources: an application object first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Cele::fa3(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
