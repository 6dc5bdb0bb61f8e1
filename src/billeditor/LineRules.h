#pragma once
#include "bills/clsMtl.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// The value rules of goods lines in the bill editor, apart from any window:
// what a typed cell does to its line (quantities, units, prices, discount,
// tax), which cells take no typing, group discounts, the pieces an
// anti-counterfeit code stands for, the barcode box's text and batch
// numbering. The editor's handlers call them; tests run them as tables.
namespace billeditor {

// What the cell rules read of the bill and of the row besides the line.
struct GoodsCellContext {
    long orderType = 0;
    // OrderList.InOutType of the bill kind: 1 goods come in, -1 go out, 0 neither.
    long inOutType = 0;
    QString billCode;
    // The row's book quantity (QMAmount) when the grid has that column.
    std::optional<double> bookQuantity;
    // The column's drop-down list, for the columns that store the chosen
    // entry's data value (Color, RateType).
    QString comboList;
};

struct GoodsCellOutcome {
    // The edit is cancelled: the cell keeps its old text, the line is as it was.
    bool cancelled = false;
    // Cancelled because a number column was given a text that is no number.
    bool notANumber = false;
    // Cancelled because a date column was given a text that is no date.
    bool notADate = false;
    // The text the cell takes (a number column shows the number it read).
    QString cellText;
};

// Applies a text typed into a goods-line cell (other than the goods code) to
// the row's line by the column key. A number column refuses a text that is
// not wholly a number (notANumber), the expiry date a text that is no date
// (notADate). Asks the open-quantity question (bill
// types 41 and 48) and the unit question; a No cancels. A failure of the
// line's own rules (a unit split that cannot be made) cancels too and leaves
// the line as it was, so cell and line never disagree.
GoodsCellOutcome ApplyGoodsCellText(clsMtl& line, const QString& key, const QString& text,
                                    const GoodsCellContext& context);

// Whether a goods-line cell takes no typing: the derived columns never do,
// and a saved front-desk line takes only its rate type, remark, discount and
// (unless it is a room) quantity.
bool IsGoodsCellLocked(const clsMtl& line, const QString& key);

// A group discount list ("办公用品:0.9;电脑耗材:0.8;") by exact group name;
// entries without a name, a ":" or a number are passed over.
QHash<QString, double> ParseGroupAgioList(const QString& list);
// The line's discount: its group's entry in the list, else dAgio.
void UpdateMtlAgio(clsMtl& line, double dAgio, const QString& agioList);

// The whole-number data value ("#n;") of the drop-down entry whose caption
// is text; 0 when the list has no such entry.
long ComboDataOf(const QString& comboList, const QString& text);

// ---- Scanned codes -----------------------------------------------------------

struct ScannedCode {
    QString barCode;
    double quantity = 1;
};
// The barcode box's text as barcodes with their quantities, one per line;
// the separator setting is "Tab键" or "逗号". A quantity that is no number
// ends the list there and sets `bad`.
std::vector<ScannedCode> SplitScannedText(const QString& text, const QString& separatorSetting, bool* bad);

// Pieces of an anti-counterfeit code under the standard rules (8: 48,
// 9: 96, 10 or 11: 12; other lengths 0).
int AntiCodePieces(const QString& code);
// Pieces under the packing-code rules; 0 for a length that is no code.
int AntiCodePiecesEx(const QString& code, bool stockIn);

// ---- Batch numbers -------------------------------------------------------------

// The number after which automatic batch numbers go on: the highest
// numeric batch number among the stored ones (0 when none is numeric).
long PiHaoBase(const QStringList& stored);
// A batch number as eight digits with leading zeros.
QString PiHaoText(long number);

} // namespace billeditor
