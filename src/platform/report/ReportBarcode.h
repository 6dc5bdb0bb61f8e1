#pragma once

#include <QImage>
#include <QString>

namespace platform::report {

// The barcode of a text in a symbology of the barcode library (its symbology
// numbers: 20 Code 128, 8 Code 39, 13 EAN-13, 58 QR code, ...); a null image
// when the text cannot be encoded in it.
QImage BarcodeImage(int symbology, const QString& text);

} // namespace platform::report
