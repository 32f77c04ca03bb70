// Fuzzing target "szablon" (see Cele.h).
#include "Cele.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Templates lay pages out with fonts: an application on the offscreen platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Cele::szablon(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
