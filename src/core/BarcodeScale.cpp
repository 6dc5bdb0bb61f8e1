/*
 * Cuts a scale barcode into goods code, number and money by walking it in step with a shared
 * pattern of letters.
 */
#include "BarcodeScale.h"

#include "Numbers.h"

namespace core {

QString gStrBarCodeMode;

void ResetBarcodeScale() {
    gStrBarCodeMode.clear();
}

} // namespace core

namespace mdlSystem {

void ParseBarCode(const QString& barcode, QString& wareCode, double& number, double& money) {
    if (core::gStrBarCodeMode.isEmpty())
        core::gStrBarCodeMode = QLatin1String(core::kDefaultBarCodeMode);
    const QString& pattern = core::gStrBarCodeMode;
    QString ware;
    QString numberDigits;
    QString moneyDigits;
    // The walk ends with the shorter of the two texts. Under the default pattern, 2112345012345
    // gives goods code 12345 and number digits 01234, so the number is 12.34; without an "E"
    // position the money stays 0.
    for (qsizetype i = 0; i < barcode.size() && i < pattern.size(); ++i) {
        const QChar letter = pattern.at(i);
        if (letter == QLatin1Char('W'))
            ware += barcode.at(i);
        else if (letter == QLatin1Char('N'))
            numberDigits += barcode.at(i);
        else if (letter == QLatin1Char('E'))
            moneyDigits += barcode.at(i);
    }
    wareCode = ware;
    number = core::LeadingNumber(numberDigits) / 100;
    money = core::LeadingNumber(moneyDigits) / 100;
}

} // namespace mdlSystem
