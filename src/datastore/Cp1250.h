// Windows-1250, the 8-bit code page of the program's text files (postal codes, exports).
// Table-driven so that it behaves the same on every platform, with or without ICU.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace Cp1250 {

// Every byte maps to one character; the five bytes the code page leaves undefined map to
// the control characters of the same value, as Windows does.
QString decode(QByteArrayView bytes);
// A character the code page cannot hold becomes "?".
QByteArray encode(QStringView text);

} // namespace Cp1250
