// The pictures a template may print (formats "kod_qr" and "obraz"): a QR code of a text
// (ISO/IEC 18004, error correction level M, with its quiet zone of four modules) and a
// picture read from a file. Each reaches the band as an image resource of its text.
#pragma once

#include <QImage>
#include <QString>

namespace ObrazyRaportu {

// The QR code of the text in black and white, `modul` dots a module; a null image for an
// empty text or one too long for a symbol.
QImage kodQr(const QString &tekst, int modul = 8);
// The picture of a file (PNG, JPEG, BMP); a null image when it cannot be read.
QImage zPliku(const QString &sciezka);

} // namespace ObrazyRaportu
