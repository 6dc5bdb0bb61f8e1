// The row format of goods lines: one mapping for every line table, goods
// table and goods view, driven by the row's columns in their order.
#include "BillText.h"
#include "clsMtl.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "platform/base/AppError.h"
#include "platform/base/Numeric.h"
#include "platform/base/Variant.h"
#include "platform/db/Recordset.h"

#include <QHash>

namespace {

// The kind decides how Serial treats a column. Long, Text, Double and Date go through a member
// pointer, Setter through the line's properties, and Code, ClCode, Name and SnLen to fields that
// Serial names itself. Derived and DerivedStoreOnly are both skipped on loading and computed on
// storing.
enum class MtlKind { Long, Text, Double, Setter, Code, ClCode, Name, SnLen, Date, Derived, DerivedStoreOnly };

enum class Prop { None, Amount, CJPrice, OriginPrice, Agio, UAmount1, UAmount2, UBAmount, UPrice1, FZUnit, Price, SumCess,
                  SumP, SumPEx, SumJF };

// The pointer that is set must fit the kind, since Serial dereferences it without a null check.
// Kinds that work through a property fill prop instead.
struct MtlColumn {
    MtlKind kind;
    long clsMtl::*longField = nullptr;
    QString clsMtl::*textField = nullptr;
    double clsMtl::*doubleField = nullptr;
    Prop prop = Prop::None;
};

// These builders pair a kind with its pointer, so a table entry cannot name one without the other.
// T and Dt take the same pointer type; the difference is that a Dt column is stored through
// StoredDate.
MtlColumn L(long clsMtl::*f) { return {MtlKind::Long, f, nullptr, nullptr}; }
MtlColumn T(QString clsMtl::*f) { return {MtlKind::Text, nullptr, f, nullptr}; }
MtlColumn D(double clsMtl::*f) { return {MtlKind::Double, nullptr, nullptr, f}; }
MtlColumn S(Prop p) { return {MtlKind::Setter, nullptr, nullptr, nullptr, p}; }
MtlColumn Dt(QString clsMtl::*f) { return {MtlKind::Date, nullptr, f, nullptr}; }

const QHash<QString, MtlColumn>& MtlColumns()
{
    // Keys are lower case to match the lowered column name. RulesOf keeps pointers to the entries,
    // so the table must not change once it is built.
    static const QHash<QString, MtlColumn> columns{
        {"orderno", L(&clsMtl::OrderNo)}, {"id", L(&clsMtl::ID)}, {"objid", L(&clsMtl::ObjID)},
        {"checkflag", L(&clsMtl::CheckFlag)}, {"rowlevel", L(&clsMtl::RowLevel)}, {"parentid", L(&clsMtl::ParentID)},
        {"iotype", L(&clsMtl::IOType)}, {"mtltype", L(&clsMtl::MtlType)}, {"groupid", L(&clsMtl::GroupID)},
        {"relordertype", L(&clsMtl::RelOrderType)}, {"agioflag", L(&clsMtl::AgioFlag)}, {"tdflag", L(&clsMtl::TDFlag)},
        {"isroom", L(&clsMtl::IsRoom)}, {"ratetype", L(&clsMtl::RateType)}, {"usedate", L(&clsMtl::UseDate)},
        {"stopjs", L(&clsMtl::StopJS)}, {"hourjf", L(&clsMtl::HourJF)}, {"colorid", L(&clsMtl::ColorID)},
        {"sizegroupid", L(&clsMtl::SizeGroupID)}, {"colorgroupid", L(&clsMtl::ColorGroupID)},
        {"printflag", L(&clsMtl::PrintFlag)}, {"editflag", L(&clsMtl::EditFlag)},
        {"authman", T(&clsMtl::AuthMan)}, {"billman", T(&clsMtl::BillMan)}, {"parentcode", T(&clsMtl::ParentCode)},
        {"barcode", T(&clsMtl::BarCode)}, {"color", T(&clsMtl::Color)}, {"sizeex", T(&clsMtl::SizeEx)},
        {"pinpai", T(&clsMtl::PinPai)}, {"pihao", T(&clsMtl::PiHao)}, {"fcode", T(&clsMtl::FCode)},
        {"snpre", T(&clsMtl::SNPre)}, {"poscode", T(&clsMtl::PosCode)}, {"moneytype", T(&clsMtl::MoneyType)},
        {"sname", T(&clsMtl::sName)}, {"groupname", T(&clsMtl::GroupName)}, {"billcode", T(&clsMtl::BillCode)},
        {"relbillcode", T(&clsMtl::RelBillCode)}, {"productarea", T(&clsMtl::ProductArea)},
        {"provide", T(&clsMtl::Provide)}, {"xhtype", T(&clsMtl::XHType)}, {"unit", T(&clsMtl::Unit)},
        {"codeex", T(&clsMtl::CodeEx)}, {"defaultck", T(&clsMtl::DefaultCK)}, {"empman", T(&clsMtl::EmpMan)},
        {"remark", T(&clsMtl::Remark)}, {"memos", T(&clsMtl::Memos)}, {"ckname", T(&clsMtl::CKName)},
        {"custext1", T(&clsMtl::CusText1)}, {"custext2", T(&clsMtl::CusText2)}, {"custext3", T(&clsMtl::CusText3)},
        {"custext4", T(&clsMtl::CusText4)}, {"custext5", T(&clsMtl::CusText5)},
        {"amountexec", D(&clsMtl::AmountExec)}, {"pdamount", D(&clsMtl::PDAmount)}, {"upamount", D(&clsMtl::UpAmount)},
        {"downamount", D(&clsMtl::DownAmount)}, {"buyprice", D(&clsMtl::BuyPrice)},
        {"costprice", D(&clsMtl::CostPrice)}, {"saleprice", D(&clsMtl::SalePrice)}, {"price1", D(&clsMtl::Price1)},
        {"price2", D(&clsMtl::Price2)}, {"cess", D(&clsMtl::Cess)}, {"jf", D(&clsMtl::JF)},
        {"cusval1", D(&clsMtl::CusVal1)}, {"cusval2", D(&clsMtl::CusVal2)}, {"cusval3", D(&clsMtl::CusVal3)},
        {"js", D(&clsMtl::JS)},
        {"amount", S(Prop::Amount)}, {"cjprice", S(Prop::CJPrice)}, {"originprice", S(Prop::OriginPrice)},
        {"agio", S(Prop::Agio)}, {"uamount1", S(Prop::UAmount1)}, {"uamount2", S(Prop::UAmount2)},
        {"ubamount", S(Prop::UBAmount)}, {"uprice1", S(Prop::UPrice1)}, {"fzunit", S(Prop::FZUnit)},
        {"code", {MtlKind::Code}}, {"clcode", {MtlKind::ClCode}}, {"name", {MtlKind::Name}}, {"clname", {MtlKind::Name}},
        {"snlen", {MtlKind::SnLen}},
        {"authdate", Dt(&clsMtl::AuthDate)}, {"billdate", Dt(&clsMtl::BillDate)},
        {"relbilldate", Dt(&clsMtl::RelBillDate)}, {"expdate", Dt(&clsMtl::ExpDate)}, {"xfdate", Dt(&clsMtl::XFDate)},
        {"xqdate", Dt(&clsMtl::XQDate)}, {"sjjhdate", Dt(&clsMtl::SJJHDate)},
        {"price", {MtlKind::Derived, nullptr, nullptr, nullptr, Prop::Price}},
        {"sumcess", {MtlKind::Derived, nullptr, nullptr, nullptr, Prop::SumCess}},
        {"sump", {MtlKind::DerivedStoreOnly, nullptr, nullptr, nullptr, Prop::SumP}},
        {"sumpex", {MtlKind::DerivedStoreOnly, nullptr, nullptr, nullptr, Prop::SumPEx}},
        {"sumjf", {MtlKind::DerivedStoreOnly, nullptr, nullptr, nullptr, Prop::SumJF}},
    };
    return columns;
}

// A column's value as the number its text starts with. A value held as a
// number is taken as it is (its text would read back the same number).
double NumberOfValue(const QVariant& value)
{
    // A bool is left to the text path, like the values that are not numbers.
    if (platform::IsNumericType(value) && value.typeId() != QMetaType::Bool)
        return value.toDouble();
    return core::LeadingNumber(bills::ValueText(value));
}

// The rules of a recordset's columns, resolved once for the rows of one
// query: a grid load serialises thousands of rows of the same columns.
const std::vector<const MtlColumn*>& RulesOf(const platform::db::Recordset& rs)
{
    // The cache holds the columns of the last recordset asked for. Switching between recordsets
    // with different columns rebuilds it each time, and there is no lock, in keeping with lines
    // being used on the user interface thread only.
    static std::vector<QString> names;
    static std::vector<const MtlColumn*> rules;
    const int count = rs.FieldCount();
    // Comparing the counts first keeps names[i] within range in the loop. The order of the columns
    // counts as well, because rules are found by position.
    bool same = static_cast<int>(names.size()) == count;
    for (int i = 0; same && i < count; ++i) {
        const QString& name = rs.FieldAt(i).name;
        // Rows of one recordset share their column names: the same text data.
        same = names[i].constData() == name.constData() || names[i] == name;
    }
    if (!same) {
        names.clear();
        rules.clear();
        const QHash<QString, MtlColumn>& columns = MtlColumns();
        for (int i = 0; i < count; ++i) {
            // The stored copy shares the text data of the column name and keeps it alive, which is
            // what lets the check above compare addresses before it compares characters.
            names.push_back(rs.FieldAt(i).name);
            const auto found = columns.constFind(names.back().toLower());
            // A column without a rule still gets a null entry, so that the index of a rule stays
            // the index of its column.
            rules.push_back(found == columns.cend() ? nullptr : &*found);
        }
    }
    // The reference shows other rules after a call with different columns. Serial holds it through
    // its loop, so nothing called from there may serialise a row of another shape.
    return rules;
}

// Setters recompute their dependents, so when stored values disagree the later column wins.
// OriginPrice 100, Agio 0.8, CJPrice 75 in that order end with Agio 0.75; with Agio last, CJPrice
// ends as 80.
void LoadProperty(clsMtl& line, Prop prop, const QVariant& raw)
{
    // The unit text is handled before the number conversion, since the setter reads the factors
    // out of the whole text.
    if (prop == Prop::FZUnit) {
        line.SetFZUnit(bills::ValueText(raw));
        return;
    }
    const double value = NumberOfValue(raw);
    switch (prop) {
    case Prop::Amount: line.SetAmount(value); break;
    case Prop::CJPrice: line.SetCJPrice(value); break;
    case Prop::OriginPrice: line.SetOriginPrice(value); break;
    case Prop::Agio: line.SetAgio(value); break;
    case Prop::UAmount1: line.SetUAmount1(value); break;
    // With a unit text present this also recomputes Amount from the split: factors 12 and 144 with
    // UAmount1 2, UBAmount 3 and UAmount2 1 give 24 + 3 + 144 = 171. An Amount column further on
    // in the row replaces that result.
    case Prop::UAmount2: line.SetUAmount2(value); break;
    case Prop::UBAmount: line.SetUBAmount(value); break;
    // Takes effect only when the first unit factor is already known, so FZUnit has to come earlier
    // in the row. With factor 12, a value of 24 sets CJPrice to 2.
    case Prop::UPrice1: line.SetUPrice1(value); break;
    default: break;
    }
}

// The line is not const because reading Price, directly or inside a total, also remembers the
// computed price in the line.
QVariant PropertyValue(clsMtl& line, Prop prop)
{
    switch (prop) {
    case Prop::Amount: return line.Amount();
    case Prop::CJPrice: return line.CJPrice();
    case Prop::OriginPrice: return line.OriginPrice();
    case Prop::Agio: return line.Agio();
    case Prop::UAmount1: return line.UAmount1();
    case Prop::UAmount2: return line.UAmount2();
    case Prop::UBAmount: return line.UBAmount();
    case Prop::UPrice1: return line.UPrice1();
    case Prop::FZUnit: return line.FZUnit();
    // Computed from the deal price and the tax rate at this moment: CJPrice 100 with Cess 13 is
    // stored as 113, whatever price was given to the line before.
    case Prop::Price: return line.Price();
    case Prop::SumCess: return line.SumCess();
    case Prop::SumP: return line.SumP();
    case Prop::SumPEx: return line.SumPEx();
    case Prop::SumJF: return line.SumJF();
    case Prop::None: break;
    }
    return {};
}

// The fallback for a missing date depends on the column, so the field is recognised by comparing
// member pointers.
QVariant StoredDate(clsMtl& line, QString clsMtl::*field)
{
    const QString& text = line.*field;
    // Only an empty text becomes null here; other text is passed on without a date check.
    if (field == &clsMtl::AuthDate || field == &clsMtl::BillDate)
        return text.isEmpty() ? platform::Null() : QVariant(text);
    // The current time goes into the row only; the line keeps its own text, unlike XFDate below.
    if (field == &clsMtl::RelBillDate)
        return bills::IsDateText(text) ? text : bills::NowText();
    if (field == &clsMtl::ExpDate)
        return bills::IsDateText(text) ? QVariant(text) : platform::Null();
    // The replacement is written back to the line first, so that the line and the stored row carry
    // the same time.
    if (field == &clsMtl::XFDate) {
        if (!bills::IsDateText(line.XFDate))
            line.XFDate = bills::NowText();
        return line.XFDate;
    }
    if (field == &clsMtl::XQDate)
        return text.isEmpty() ? bills::TodayText() : text;
    // The last case has no test of its own. A Date rule added to the table for a new field would
    // also get this fixed date when empty, unless it is given a branch above.
    return text.isEmpty() ? QStringLiteral("1901-01-01") : text; // sjjhdate
}

} // namespace

// Works on the row the recordset stands on and neither moves nor saves it; that stays with the
// caller. Columns are handled one by one, so after a false result the others have still been taken
// over.
bool clsMtl::Serial(bool bLoad, platform::db::Recordset* rs)
{
    int current = -1; // the column being handled
    // Only a failure builds the texts of its log line: a grid load serialises thousands of lines.
    const auto logFailure = [&] {
        QString column;
        // The index is still -1 when the recordset itself is refused, and the pointer may be null
        // then; the log line goes out with an empty column name.
        if (rs && current >= 0 && current < rs->FieldCount())
            column = rs->FieldAt(current).name;
        mdlFile::WriteErrorLog(core::ErrOwner::Object(QStringLiteral("clsMtl")), QStringLiteral("Serial"),
                               QStringLiteral("sFiled=") + column,
                               QStringLiteral("可能是数据库字段长度不够") + core::CurrentError().Description);
    };
    // The exception is thrown to be caught right here: a null or closed recordset is logged like a
    // failing column and answered with false instead of raising.
    try {
        if (!rs || rs->State() != platform::db::Recordset::StateOpen)
            throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("记录集没有打开"));
    } catch (...) {
        logFailure();
        return false;
    }
    const std::vector<const MtlColumn*>& rules = RulesOf(*rs);
    bool allTaken = true;
    // ClCode takes precedence over Code when a row has both, in either order: coming first it
    // blocks the later Code column, coming second it overwrites what Code had set.
    bool hadClCode = false;
    const int count = static_cast<int>(rules.size());
    for (int i = 0; i < count; ++i) {
        try {
            const MtlColumn* found = rules[i];
            if (!found)
                continue;
            // Set before any value is touched, so that a failure is logged under the right column.
            current = i;
            const MtlColumn& rule = *found;
            if (bLoad) {
                if (rule.kind == MtlKind::Derived || rule.kind == MtlKind::DerivedStoreOnly)
                    continue;
                const QVariant& raw = rs->Value(i);
                switch (rule.kind) {
                case MtlKind::Long: this->*rule.longField = bills::WholeOf(NumberOfValue(raw)); break;
                case MtlKind::Text:
                case MtlKind::Date: this->*rule.textField = bills::ValueText(raw); break;
                case MtlKind::Double: this->*rule.doubleField = NumberOfValue(raw); break;
                case MtlKind::Setter: LoadProperty(*this, rule.prop, raw); break;
                case MtlKind::ClCode:
                    Code = bills::ValueText(raw);
                    hadClCode = true;
                    break;
                case MtlKind::Code:
                    if (!hadClCode)
                        Code = bills::ValueText(raw);
                    break;
                case MtlKind::Name: name = bills::ValueText(raw); break;
                case MtlKind::SnLen: SNLen = bills::ValueText(raw); break;
                default: break;
                }
                continue;
            }
            QVariant value;
            switch (rule.kind) {
            case MtlKind::Long: value = static_cast<int>(this->*rule.longField); break;
            case MtlKind::Text: value = this->*rule.textField; break;
            case MtlKind::Double: value = this->*rule.doubleField; break;
            // Properties and computed totals are stored alike through their getters, so the row
            // receives the values as the line works them out now.
            case MtlKind::Setter:
            case MtlKind::Derived:
            case MtlKind::DerivedStoreOnly: value = PropertyValue(*this, rule.prop); break;
            // A row with both code columns gets the same Code in each.
            case MtlKind::Code:
            case MtlKind::ClCode: value = Code; break;
            case MtlKind::Name: value = name; break;
            // The line holds this as text but the column receives a number, the one the text
            // starts with.
            case MtlKind::SnLen: value = core::LeadingNumber(SNLen); break;
            case MtlKind::Date: value = StoredDate(*this, rule.textField); break;
            }
            rs->SetValue(i, value);
        } catch (...) {
            // The try block sits inside the loop, so one failing column does not keep the rest
            // from being handled; the flag carries the failure to the result.
            allTaken = false;
            logFailure();
        }
    }
    return allTaken;
}
