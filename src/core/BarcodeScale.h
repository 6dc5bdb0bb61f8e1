#pragma once

#include <QString>

// Barcodes printed by weighing scales: the goods code together with a weight
// or an amount of money, laid out by a pattern.
namespace core {

// The pattern of the account set (option StrBarCodeMode), one letter per
// barcode position from the left: "W" a digit of the goods code, "N" of the
// number (weight or quantity), "E" of the money amount, both with two
// decimals implied; "F" (prefix), "C" (check digit) and any other character,
// lower-case letters included, mark positions that are ignored. The
// account-set options load it; empty until then.
extern QString gStrBarCodeMode;
inline constexpr char kDefaultBarCodeMode[] = "FFWWWWWNNNNNC";

void ResetBarcodeScale();

} // namespace core

namespace mdlSystem {

// Splits a scale barcode by gStrBarCodeMode, which becomes the default
// pattern first when it is empty. All three outputs are always set: the
// goods code (empty when the pattern has no "W" within the barcode), the
// number and the money (the leading number of their digits divided by 100,
// 0 without digits). The check digit is not verified and the lengths are not
// compared: a short barcode yields the parts that fit.
void ParseBarCode(const QString& barcode, QString& wareCode, double& number, double& money);

} // namespace mdlSystem
