// The pictures of templates (see ObrazyRaportu.h).
#include "ObrazyRaportu.h"

#include <QImageReader>

#include <qrencode.h>

#include <memory>

namespace ObrazyRaportu {

QImage kodQr(const QString &tekst, int modul)
{
    if (tekst.isEmpty() || modul < 1)
        return {};
    const QByteArray bajty = tekst.toUtf8();
    // Version 0 lets libqrencode pick the smallest symbol that holds the bytes, and the unique_ptr
    // hands the code to QRcode_free on every return below.
    std::unique_ptr<QRcode, void (*)(QRcode *)> kod(
        QRcode_encodeData(int(bajty.size()), reinterpret_cast<const unsigned char *>(bajty.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!kod)
        return {};
    const int margines = 4;
    // The quiet zone of four modules lies on each side, so a 21-module symbol at 8 dots a module
    // is (21 + 8) * 8 = 232 dots a side.
    const int strona = (kod->width + 2 * margines) * modul;
    QImage obraz(strona, strona, QImage::Format_Mono);
    obraz.setColor(0, qRgb(255, 255, 255));
    obraz.setColor(1, qRgb(0, 0, 0));
    // Colour index 0 is white, so this fill leaves the quiet zone and every light module white.
    obraz.fill(0);
    for (int y = 0; y < kod->width; ++y)
        for (int x = 0; x < kod->width; ++x) {
            // Only the lowest bit of each byte marks a dark module; the other bits are not read.
            if (!(kod->data[y * kod->width + x] & 1))
                continue;
            for (int dy = 0; dy < modul; ++dy)
                for (int dx = 0; dx < modul; ++dx)
                    obraz.setPixel((margines + x) * modul + dx, (margines + y) * modul + dy, 1);
        }
    return obraz;
}

QImage zPliku(const QString &sciezka)
{
    if (sciezka.isEmpty())
        return {};
    QImageReader czytnik(sciezka);
    // The file's orientation tag is applied, so a photo stored rotated is read upright.
    czytnik.setAutoTransform(true);
    return czytnik.read();
}

} // namespace ObrazyRaportu
