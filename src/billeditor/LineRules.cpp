/*
 * Turns what the user types or scans in the bill editor into values on goods lines.
 * ApplyGoodsCellText is the centre: it reads the text once, picks a branch by column key, works on
 * a copy of the line and writes the copy back only when the branch ran to its end. Its helpers ask
 * the user about open quantities and units or look up drop-down values. The remaining functions
 * stand apart and keep no state between calls: locked cells, group discounts, scanned codes,
 * pieces per code and batch numbers.
 */
#include "LineRules.h"

#include "bills/BillText.h"
#include "bills/mdlMtl.h"
#include "bills/posting/FollowUpBills.h"
#include "controls/DateText.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/UnitsCurrencies.h"
#include "core/UserOptions.h"
#include "platform/ui/Dialogs.h"

#include <QStringList>

#include <algorithm>

namespace billeditor {

namespace {

const QString kCR = QStringLiteral("\r");

// The match is exact and case-sensitive, so "amount" does not find "Amount".
bool KeyIn(const QString& key, std::initializer_list<const char*> keys)
{
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == QLatin1String(k); });
}

// The open-quantity question of a delivery line taken from an order; false
// when the user keeps the old quantity.
bool AcceptsOverOpenQuantity(const clsMtl& line, double amount, long orderType)
{
    if (orderType != 41 && orderType != 48)
        return true;
    // A quantity equal to the open one passes without a question: with 10 open, 10 is accepted and
    // 10.5 asks. A line that names no source bill has nothing to compare with.
    if (line.RelBillCode.isEmpty() || amount <= line.UnAmountExec)
        return true;
    return platform::ui::MsgBox(QStringLiteral("您输入的出库数量[") + bills::NumText(amount)
                                    + QStringLiteral("]已超出该订单的未执行数量[") + bills::NumText(line.UnAmountExec)
                                    + QStringLiteral("]您确认保存吗？"),
                                platform::ui::vbQuestion | platform::ui::vbYesNo)
           == platform::ui::vbYes;
}

// A unit change: quantity and list price follow the conversion, or, without
// one, the user decides whether only the unit text changes.
bool ChangeUnit(clsMtl& line, const QString& text)
{
    double factor = 0;
    try {
        factor = mdlJxc::GetUnitXS(line.Unit, text.trimmed());
    } catch (...) {
        factor = 0; // a unit without a factor converts nowhere
    }
    // Quantity is multiplied and list price divided by the same factor, so their product stays the
    // same apart from rounding: 2 at 24 with a factor of 12 becomes 24 at 2. The test for a
    // positive factor also keeps the division away from zero.
    if (factor > 0) {
        line.Unit = text.trimmed();
        line.SetAmount(bills::RoundQuantity(line.Amount() * factor));
        line.SetOriginPrice(line.OriginPrice() / factor);
        return true;
    }
    if (platform::ui::MsgBox(QStringLiteral("不支持单位") + line.Unit + QStringLiteral(" 到 ") + text
                                 + QStringLiteral("换算，确信要更改吗？") + kCR + kCR
                                 + QStringLiteral(" 您可以到系统设置中设置单位换算规则！"),
                             platform::ui::vbQuestion | platform::ui::vbYesNo)
        != platform::ui::vbYes)
        return false;
    line.Unit = text;
    return true;
}

// The goods-line columns that hold a number.
bool IsNumberCell(const QString& key)
{
    // A key whose branch in ApplyGoodsCellText uses the number it read belongs in this list. Left
    // out, a text that cannot be read would pass the check there and be applied as 0.
    return KeyIn(key, {"Amount", "UBAmount", "UAmount1", "UAmount2", "PDAmount", "OriginPrice", "CostPrice", "UPrice1",
                       "UPrice2", "CJPrice", "Price", "Agio", "Cess", "JF", "CusVal1", "CusVal2", "CusVal3", "UseDate",
                       "JS"});
}

} // namespace

GoodsCellOutcome ApplyGoodsCellText(clsMtl& line, const QString& key, const QString& text,
                                    const GoodsCellContext& context)
{
    GoodsCellOutcome outcome;
    // The cell takes the text as typed unless a branch below replaces it, as most number branches
    // do with the number's own text.
    outcome.cellText = text;
    // A number cell takes a number or nothing (0); anything else is refused
    // before any rule runs, so the line keeps its value.
    const std::optional<double> typedNumber = core::ReadNumber(text);
    if (IsNumberCell(key) && !typedNumber && !text.trimmed().isEmpty()) {
        outcome.cancelled = true;
        outcome.notANumber = true;
        return outcome;
    }
    const double number = typedNumber.value_or(0);
    const QString numberText = bills::NumText(number);
    // Bill type 42 is left out even when its goods come in, so a price typed there does not carry
    // over to the cost price.
    const bool inbound = context.inOutType == 1 && context.orderType != 42;
    // The rules work on a copy: a failure halfway leaves the line untouched.
    clsMtl edited = line;
    try {
        if (KeyIn(key, {"CodeEx"})) {
            edited.CodeEx = text.trimmed();
        } else if (KeyIn(key, {"BarCode"})) {
            edited.BarCode = text.trimmed();
        } else if (KeyIn(key, {"Amount"})) {
            if (!AcceptsOverOpenQuantity(line, number, context.orderType)) {
                outcome.cancelled = true;
                return outcome;
            }
            outcome.cellText = numberText;
            edited.SetAmount(number);
            // StopJS is set here for a typed quantity, also for 0. The branches that change the
            // quantity by another way, such as the unit or PDAmount, do not set it themselves.
            if (edited.MtlType == 1)
                edited.StopJS = 1;
            edited.CalcFJAmount();
        } else if (KeyIn(key, {"UBAmount", "UAmount1", "UAmount2"})) {
            outcome.cellText = numberText;
            // Two of the quantities go through setters and the third straight into its field.
            // CalcSumAmount follows for all three, and if it throws, the copy is dropped together
            // with the new part.
            if (key == QLatin1String("UBAmount"))
                edited.SetUBAmount(number);
            else if (key == QLatin1String("UAmount1"))
                edited.SetUAmount1(number);
            else
                edited.mdUAmount2 = number;
            edited.CalcSumAmount();
        } else if (KeyIn(key, {"AmountExec"})) {
        } else if (KeyIn(key, {"PDAmount"})) {
            // The typed number is a count, and the line's quantity becomes its difference from the
            // book: 95 counted against 100 in the book gives -5. Without a book quantity there is
            // no difference to form, so the line stays as it is.
            if (context.bookQuantity) {
                outcome.cellText = numberText;
                edited.PDAmount = number;
                edited.SetAmount(bills::RoundQuantity(number - *context.bookQuantity));
            }
        } else if (KeyIn(key, {"OriginPrice"})) {
            outcome.cellText = numberText;
            edited.SetOriginPrice(number);
        } else if (KeyIn(key, {"CostPrice"})) {
            outcome.cellText = numberText;
            edited.CostPrice = number;
            // This test is wider than inbound: bills that move goods neither in nor out (0) also
            // pass the cost on to the list price.
            if ((context.inOutType == 1 || context.inOutType == 0) && context.orderType != 42)
                edited.SetOriginPrice(number);
        } else if (KeyIn(key, {"UPrice1", "UPrice2"})) {
            outcome.cellText = numberText;
            if (key == QLatin1String("UPrice1"))
                edited.SetUPrice1(number);
            else
                edited.SetUPrice2(number);
            // The cost takes CJPrice as it stands after the setter, not the typed number, so the
            // order of these two steps matters.
            if (inbound)
                edited.CostPrice = edited.CJPrice();
        } else if (KeyIn(key, {"CJPrice"})) {
            outcome.cellText = numberText;
            edited.SetCJPrice(number);
            if (inbound)
                edited.CostPrice = number;
        } else if (KeyIn(key, {"Price"})) {
            outcome.cellText = numberText;
            edited.UpdatePrice(number);
        } else if (KeyIn(key, {"Agio"})) {
            outcome.cellText = numberText;
            edited.SetAgio(number);
        } else if (KeyIn(key, {"Cess", "JF", "CusVal1", "CusVal2", "CusVal3"})) {
            outcome.cellText = numberText;
            // The last arm catches whatever is left, so a key added to the condition above without
            // an arm of its own would be written to CusVal3.
            double* field = key == QLatin1String("Cess")      ? &edited.Cess
                            : key == QLatin1String("JF")      ? &edited.JF
                            : key == QLatin1String("CusVal1") ? &edited.CusVal1
                            : key == QLatin1String("CusVal2") ? &edited.CusVal2
                                                              : &edited.CusVal3;
            *field = number;
        } else if (KeyIn(key, {"Unit"})) {
            if (!ChangeUnit(edited, text)) {
                outcome.cancelled = true;
                return outcome;
            }
        } else if (KeyIn(key, {"MoneyType"})) {
            edited.MoneyType = text.trimmed();
        } else if (KeyIn(key, {"Color"})) {
            edited.Color = text;
            // A colour that is not in the drop-down list is still kept as text, with 0 as its
            // ColorID.
            edited.ColorID = ComboDataOf(context.comboList, text);
        } else if (KeyIn(key, {"SizeEx"})) {
            edited.SizeEx = text;
        } else if (KeyIn(key, {"PinPai"})) {
            edited.PinPai = text;
        } else if (KeyIn(key, {"PiHao"})) {
            edited.PiHao = text;
            // A batch that tells its production day gives the expiry again.
            if (mdlMtl::BatchMadeOn(edited.PiHao).isValid())
                edited.ExpDate.clear();
        } else if (KeyIn(key, {"FCode"})) {
            edited.FCode = text;
        } else if (KeyIn(key, {"PosCode"})) {
            edited.PosCode = text;
        } else if (KeyIn(key, {"UseDate"})) {
            edited.UseDate = bills::WholeOf(number);
            // A new shelf life moves the expiry its batch gives.
            if (mdlMtl::BatchMadeOn(edited.PiHao).isValid())
                edited.ExpDate.clear();
        } else if (KeyIn(key, {"ExpDate"})) {
            // The expiry date is stored as a date: any form the date inputs
            // read is kept as yyyy-MM-dd, an emptied cell leaves the line
            // without one, and a day that does not exist is refused.
            const QString typed = text.trimmed();
            if (!typed.isEmpty()) {
                const QDateTime date = controls::ReadDate(typed);
                if (!date.isValid()) {
                    outcome.cancelled = true;
                    outcome.notADate = true;
                    return outcome;
                }
                // The same text goes back to the cell below, so cell and line show the date in one
                // form whatever form was typed.
                edited.ExpDate = bills::DateTextOf(date.date());
            } else {
                edited.ExpDate.clear();
            }
            outcome.cellText = edited.ExpDate;
        } else if (KeyIn(key, {"RelBillCode"})) {
            edited.RelBillCode = text;
            // A RelOrderType of 0 stays 0; any other value is replaced by the one that belongs to
            // this kind of bill.
            if (edited.RelOrderType != 0)
                edited.RelOrderType = mdlJxc::GetRelOrderType(context.orderType);
        } else if (KeyIn(key, {"CusText1", "CusText3", "CusText4", "CusText5", "Remark", "Memos"})) {
            QString* field = key == QLatin1String("CusText1")   ? &edited.CusText1
                             : key == QLatin1String("CusText3") ? &edited.CusText3
                             : key == QLatin1String("CusText4") ? &edited.CusText4
                             : key == QLatin1String("CusText5") ? &edited.CusText5
                             : key == QLatin1String("Remark")   ? &edited.Remark
                                                                : &edited.Memos;
            *field = text.trimmed();
        } else if (KeyIn(key, {"CusText2"})) {
            edited.CusText2 = text.trimmed();
            // The two texts are read as the first and last number of a run with both ends counted:
            // 101 and 110 give 110 - 101 + 1 = 10. Only an edit of CusText2 does this sum, so a
            // later change to CusText1 leaves the quantity alone.
            if (core::gAutoCalcCMtlAmount == 1)
                edited.SetAmount(core::LeadingNumber(edited.CusText2) - core::LeadingNumber(edited.CusText1) + 1);
        } else if (KeyIn(key, {"JS"})) {
            edited.JS = number;
            edited.BillCode = context.billCode;
        } else if (KeyIn(key, {"RateType"})) {
            // The line stores the entry's data value, not its caption; a caption that is not in
            // the list is stored as 0.
            edited.RateType = ComboDataOf(context.comboList, text);
        } else {
            // Keys without a branch of their own end here, change nothing but the bill code and
            // are not cancelled. AmountExec has an empty branch above and so does not get this
            // far.
            edited.BillCode = context.billCode;
        }
    } catch (...) {
        // Whatever a setter or helper throws is logged and becomes a plain cancel. Both notANumber
        // and notADate stay false, which sets this case apart from a refused text.
        mdlFile::WriteErrorLog(core::ErrOwner::Object(QStringLiteral("dlgOrder")), QStringLiteral("grdPage_ValidateEdit"));
        outcome.cancelled = true;
        return outcome;
    }
    // The one place where the caller's line changes; each cancelled edit has returned before it.
    line = edited;
    return outcome;
}

bool IsGoodsCellLocked(const clsMtl& line, const QString& key)
{
    if (line.IsSaved) {
        // MtlType 2 closes the quantity only once the line is saved. The columns left open here
        // still pass the check below, which holds none of them.
        const bool open = KeyIn(key, {"RateType", "Remark", "Agio"}) || (key == QLatin1String("Amount") && line.MtlType != 2);
        if (!open)
            return true;
    }
    return KeyIn(key, {"CLName", "XHType", "SumP", "PerJS", "SumCess", "SumYH", "SumPEx", "SumJF", "FZUnit"});
}

QHash<QString, double> ParseGroupAgioList(const QString& list)
{
    QHash<QString, double> agios;
    for (const QString& entry : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int colon = entry.indexOf(QLatin1Char(':'));
        // This drops an entry without a colon (-1) and one that starts with it (0).
        if (colon <= 0)
            continue;
        const QString name = entry.left(colon).trimmed();
        const std::optional<double> value = bills::StrictNumber(entry.mid(colon + 1).trimmed());
        // The first entry of a group wins: "A:0.9;A:0.8" gives 0.9 for A.
        if (!name.isEmpty() && value && !agios.contains(name))
            agios.insert(name, *value);
    }
    return agios;
}

void UpdateMtlAgio(clsMtl& line, double dAgio, const QString& agioList)
{
    const QHash<QString, double> agios = ParseGroupAgioList(agioList);
    const auto found = agios.constFind(line.GroupName.trimmed());
    // A line whose group is blank takes dAgio, as does one whose group is not in the list.
    line.SetAgio(found != agios.constEnd() && !line.GroupName.trimmed().isEmpty() ? *found : dAgio);
}

long ComboDataOf(const QString& comboList, const QString& text)
{
    // Entries are parted by "|" and the first exact caption wins: in "#3;Red|#5;Blue" the text
    // Blue gives 5. Entries without a leading "#" carry no data value and are skipped, and a value
    // that is no whole number comes out as 0.
    for (const QString& entry : comboList.split(QLatin1Char('|'))) {
        if (!entry.startsWith(QLatin1Char('#')))
            continue;
        const int semicolon = entry.indexOf(QLatin1Char(';'));
        if (semicolon > 0 && entry.mid(semicolon + 1) == text)
            return entry.mid(1, semicolon - 1).toLong();
    }
    return 0;
}

std::vector<ScannedCode> SplitScannedText(const QString& text, const QString& separatorSetting, bool* bad)
{
    // The flag is optional, and it is reset first so that a value from an earlier call does not
    // linger.
    if (bad)
        *bad = false;
    std::vector<ScannedCode> codes;
    // Every setting other than the comma one means Tab, an empty setting included.
    const QChar separator = separatorSetting == QStringLiteral("逗号") ? QLatin1Char(',') : QLatin1Char('\t');
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (text.isEmpty())
        lines = {QString()};
    for (const QString& line : lines) {
        const int at = line.indexOf(separator);
        if (at < 0) {
            // A line without a separator is all barcode and counts once. Empty lines count too: a
            // text that ends in a line break gives a last entry with an empty barcode and quantity
            // 1.
            codes.push_back({line, 1});
            continue;
        }
        // With the comma setting, "A1,3" gives barcode A1 with quantity 3. Only the first
        // separator splits, so all that follows it must read as one number.
        const std::optional<double> quantity = bills::StrictNumber(line.mid(at + 1).trimmed());
        if (!quantity) {
            if (bad)
                *bad = true;
            // The codes read so far are still returned, so a caller has to look at the flag to
            // know that the list was cut short.
            break;
        }
        codes.push_back({line.left(at), *quantity});
    }
    return codes;
}

int AntiCodePieces(const QString& code)
{
    switch (code.length()) {
    case 8:
        return 48;
    case 9:
        return 96;
    case 10:
    case 11:
        return 12;
    default:
        return 0;
    }
}

int AntiCodePiecesEx(const QString& code, bool stockIn)
{
    const QString first2 = code.left(2);
    switch (code.length()) {
    case 8:
        // The leading digit that means 20 pieces depends on the direction: "91234567" is 20 on the
        // way in but 48 on the way out, and "81234567" the reverse.
        return code.startsWith(stockIn ? QLatin1Char('9') : QLatin1Char('8')) ? 20 : 48;
    case 10:
        if (first2 == QLatin1String("11") || first2 == QLatin1String("21"))
            return 36;
        if (first2 == QLatin1String("12") || first2 == QLatin1String("22"))
            return 24;
        return 12;
    case 12:
        // Twelve digits ending in 00 stand for a pack, of 5 when the code starts with 9 and
        // otherwise of 12; any other ending is a single piece. Lengths 9 and 11, which
        // AntiCodePieces accepts, give 0 here.
        if (code.endsWith(QLatin1String("00")))
            return code.startsWith(QLatin1Char('9')) ? 5 : 12;
        return 1;
    default:
        return 0;
    }
}

long PiHaoBase(const QStringList& stored)
{
    long highest = 0;
    for (const QString& text : stored) {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        // Texts that are no number are passed over: 00000007, A12 and 12 give 12. The upper bound
        // keeps the value within a long and leaves out longer digit strings, so one of eleven
        // digits does not move the numbering.
        if (ok && value > highest && value < 1e9)
            highest = static_cast<long>(core::RoundHalfEven(value));
    }
    return highest;
}

// Eight is a minimum width: 42 becomes 00000042, while a nine-digit number, which PiHaoBase can
// return, keeps all its digits.
QString PiHaoText(long number) { return QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0')); }

} // namespace billeditor
