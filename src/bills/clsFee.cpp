/*
 * Moves a settlement line between its object and a recordset row, driven by a table from column
 * name to member pointer. Serial walks the row's columns, looks each name up in lower case and
 * skips those the table does not know, so one routine serves rows with differing columns. Both
 * directions use the same rules.
 */
#include "clsFee.h"

#include "BillText.h"
#include "core/Numbers.h"
#include "platform/db/Recordset.h"

#include <QHash>

namespace {

// Exactly one of the three pointers is set in each rule. The date flag goes together with text,
// which is why Serial tests it before the plain text case.
struct FeeColumn {
    QString clsFee::*text = nullptr;
    double clsFee::*number = nullptr;
    long clsFee::*whole = nullptr;
    bool date = false;
};

const QHash<QString, FeeColumn>& FeeColumns()
{
    // Keys must be lower case, because Serial lowers the column name before the lookup.
    static const QHash<QString, FeeColumn> columns{
        {"id", {nullptr, nullptr, &clsFee::ID}},
        {"billcode", {&clsFee::BillCode}},
        {"relbillcode", {&clsFee::RelBillCode}},
        {"relbilldate", {&clsFee::RelBillDate, nullptr, nullptr, true}},
        {"reltotalprice", {nullptr, &clsFee::RelTotalPrice}},
        {"relordertype", {nullptr, nullptr, &clsFee::RelOrderType}},
        {"ysfmoney", {nullptr, &clsFee::YSFMoney}},
        {"wsfmoney", {nullptr, &clsFee::WSFMoney}},
        {"ytmoney", {nullptr, &clsFee::YTMoney}},
        {"bcsfmoney", {nullptr, &clsFee::BCSFMoney}},
        {"bcjhmoney", {nullptr, &clsFee::BCJHMoney}},
        {"remark", {&clsFee::Remark}},
        {"memos", {&clsFee::Memos}},
        {"feetype", {&clsFee::FeeType}},
        {"feename", {&clsFee::FeeName}},
    };
    return columns;
}

} // namespace

void clsFee::Serial(bool bLoad, platform::db::Recordset& rs)
{
    const QHash<QString, FeeColumn>& columns = FeeColumns();
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const auto found = columns.constFind(rs.FieldAt(i).name.toLower());
        if (found == columns.cend())
            continue;
        const FeeColumn& rule = *found;
        if (bLoad) {
            const QString text = bills::ValueText(rs.Value(i));
            // A source date that does not read as a date is replaced by the current time on
            // loading, so an empty column does not stay empty in the object.
            if (rule.date)
                this->*rule.text = bills::IsDateText(text) ? text : bills::NowText();
            else if (rule.text)
                this->*rule.text = text;
            else if (rule.number)
                this->*rule.number = core::LeadingNumber(text);
            else
                this->*rule.whole = bills::WholeOf(core::LeadingNumber(text));
        } else if (rule.date && (this->*rule.text).isEmpty()) {
            rs.SetValue(i, QVariant::fromValue(nullptr)); // a line without a source date stores none
        } else if (rule.text) {
            // A date that is not empty also ends here and is stored as it stands, without a date
            // check.
            rs.SetValue(i, this->*rule.text);
        } else if (rule.number) {
            rs.SetValue(i, this->*rule.number);
        } else {
            rs.SetValue(i, static_cast<int>(this->*rule.whole));
        }
    }
}
