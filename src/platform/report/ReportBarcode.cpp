/*
 * Encodes a text with the zint library and copies the resulting bitmap into a QImage.
 */
#include "ReportBarcode.h"

#include <zint.h>

#include <memory>

namespace platform::report {

QImage BarcodeImage(int symbology, const QString& text) {
    if (symbology <= 0 || text.isEmpty())
        return {};
    // The deleter frees the symbol on every return path.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        return {};
    symbol->symbology = symbology;
    symbol->input_mode = UNICODE_MODE;
    const QByteArray data = text.toUtf8();
    // Results below ZINT_ERROR are warnings and still give an image.
    if (ZBarcode_Encode_and_Buffer(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                   int(data.size()), 0) >= ZINT_ERROR)
        return {};
    QImage image(symbol->bitmap_width, symbol->bitmap_height, QImage::Format_RGB32);
    const unsigned char* rgb = symbol->bitmap;
    // The bitmap holds three bytes per pixel, row after row without padding, so one pointer runs
    // through it all.
    for (int y = 0; y < symbol->bitmap_height; ++y)
        for (int x = 0; x < symbol->bitmap_width; ++x, rgb += 3)
            image.setPixel(x, y, qRgb(rgb[0], rgb[1], rgb[2]));
    return image;
}

} // namespace platform::report
