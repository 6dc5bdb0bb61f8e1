// Goods look-ups of bill entry, and the goods master rows.
#include "AccountSet.h"
#include "BillText.h"
#include "SqlNames.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/UserOptions.h"
#include "core/mdlIndex.h"
#include "mdlMtl.h"
#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"
#include "startup/AccountSetParameters.h"

namespace {

// Finds goods by code, barcode or another column, and saves goods rows. Look-ups run inside
// LookUp, which turns an exception into the caller's failed flag, so an empty result with the flag
// clear means "not found"; the two sums return no value on failure, and the two save methods log
// and return false. Serial(true) fills a line from the current row and Serial(false) writes the
// line into it. Values are bound as parameters, while table and column names, which cannot be
// bound, pass through CheckedName before they join the SQL text.
void SetFailed(bool* failed, bool value)
{
    if (failed)
        *failed = value;
}

// Runs a look-up; a failure leaves what it filled and reports itself through
// `failed`, so a caller can tell a database error from "not found".
template <typename Body>
void LookUp(bool* failed, Body&& body)
{
    // Cleared before the body runs, not after, so that a body may set the flag itself and still
    // end normally, as GetMtlFromDBByCode does.
    SetFailed(failed, false);
    try {
        body();
    } catch (...) {
        SetFailed(failed, true);
    }
}

// Goes through text, so numeric and text columns are parsed by the same rule.
double ColumnNumber(platform::db::Recordset& rs, const QString& name)
{
    return core::LeadingNumber(bills::ValueText(rs.Value(name)));
}

// Never gives null: with no matching row, or on failure, the caller gets the new line without its
// goods data and must look at its content or at failed.
clsMtlPtr FirstRowLine(const QString& sql, const QVariantList& params, bool* failed)
{
    auto line = clsMtl::New();
    LookUp(failed, [&] {
        const platform::db::RecordsetPtr rs = bills::Query(sql, params);
        if (rs->Eof())
            return;
        line->Serial(true, rs.get());
        // Set after Serial, so it replaces whatever the row may have supplied.
        line->MoneyType = startup::gCurMoney;
    });
    return line;
}

} // namespace

namespace mdlMtl {

// False also comes back when the query fails, so a caller that would add the goods on false has to
// check failed first.
bool IsExistMtl(const QString& code, bool* failed)
{
    bool exists = false;
    LookUp(failed, [&] {
        exists = !bills::Query(QStringLiteral("Select Code From Pub_CJB Where Code = ?"), {code})->Eof();
    });
    return exists;
}

// Gives 0 for an unknown code and for a failed query alike; no flag is passed, so callers cannot
// tell these from a stored 0.
long GetMtlAgioFlag(const QString& code)
{
    long flag = 0;
    LookUp(nullptr, [&] {
        const auto rs = bills::Query(QStringLiteral("Select AgioFlag From Pub_CJB Where Code = ?"), {code});
        if (!rs->Eof())
            flag = bills::WholeOf(ColumnNumber(*rs, QStringLiteral("AgioFlag")));
    });
    return flag;
}

// The starting price depends on businessType: type 2 starts from the sale price, the others from
// the cost price. With gDftPriceType 1, Price1 12 and SalePrice 15, a type 2 line leaves with
// SalePrice and OriginPrice 12. Price type 3 keeps the row's sale price unless the customer has an
// earlier one.
clsMtlPtr GetMtlFromDBByCode(const QString& value, long businessType, const QString& customer, const QString& column,
                             bool* failed)
{
    auto line = clsMtl::New();
    LookUp(failed, [&] {
        const auto rs = bills::Query(
            QStringLiteral("Select * From v_PubCJB Where %1 = ?").arg(bills::CheckedName(column)), {value});
        if (rs->Eof())
            return;
        line->Serial(true, rs.get());
        // The inner handler keeps a price error from leaving the body, so the two assignments
        // after it still run on the found goods.
        try {
            if (businessType == 2) {
                switch (core::gDftPriceType) {
                case 1: line->SalePrice = line->Price1; break;
                case 2: line->SalePrice = line->Price2; break;
                default: break;
                }
                // Set before the search, so a customer without an earlier price, or a failed
                // query, leaves a usable starting price.
                line->SetOriginPrice(line->SalePrice);
                if (core::gDftPriceType == 3 && !customer.isEmpty())
                    UpdateMtlByLastPrice(customer, *line);
            } else {
                line->SetOriginPrice(line->CostPrice);
            }
        } catch (...) {
            // A failed price search keeps the starting price; the goods were found.
            SetFailed(failed, true);
        }
        line->MoneyType = startup::gCurMoney;
        // The ID read so far belongs to the goods row and must not stand as the ID of a bill line.
        // A line that was not found does not get this far.
        line->ID = -1;
    });
    return line;
}

// Takes over the latest price this customer had for the same code and unit, so a price per box is
// not used for a piece. No such row leaves the line unchanged. Database errors are not caught
// here; the caller has to handle them.
void UpdateMtlByLastPrice(const QString& customer, clsMtl& line)
{
    // The line's own bill is left out by its number (a line ID and a goods ID
    // are different numberings), and so are void bills.
    QString sql = QStringLiteral(
        "Select Top 1 Price, CJPrice From v_cjio Where OrderType In (41, 44) And Customer = ? And CLCode = ? "
        "And Unit = ? And (FlagE Is Null Or FlagE <> -1)");
    QVariantList params{customer, line.Code, line.Unit};
    // The condition and its parameter are added together, because parameters are matched to the
    // question marks by position.
    if (!line.BillCode.isEmpty()) {
        sql += QStringLiteral(" And BillCode <> ?");
        params << line.BillCode;
    }
    // The ID decides between bills of the same date; without this order, Top 1 could return any of
    // the matching rows.
    sql += QStringLiteral(" Order By BillDate Desc, ID Desc");
    const auto rs = bills::Query(sql, params);
    if (rs->Eof())
        return;
    const double price = ColumnNumber(*rs, QStringLiteral("Price"));
    line.SalePrice = price;
    line.SetCJPrice(ColumnNumber(*rs, QStringLiteral("CJPrice")));
    line.SetPrice(price);
    // Reads SalePrice back after the setters have run, so this line has to stay last.
    line.SetOriginPrice(line.SalePrice);
}

clsMtlPtr GetMtlFromDBByBarCode(const QString& barCode, const QString& table, bool* failed)
{
    return GetMtlFromDBByField(barCode, table, QStringLiteral("BarCode"), failed);
}

// The names are checked while the arguments are built, before LookUp is entered. A refused name
// therefore needs this method's own handler to become failed and an empty line.
clsMtlPtr GetMtlFromDBByField(const QString& value, const QString& table, const QString& column, bool* failed)
{
    try {
        return FirstRowLine(QStringLiteral("Select * From %1 Where %2 = ?")
                                .arg(bills::CheckedName(table), bills::CheckedName(column)),
                            {value}, failed);
    } catch (...) {
        SetFailed(failed, true);
        return clsMtl::New();
    }
}

// barCode and line are changed when a row is found and otherwise keep what the caller passed. A
// null line is replaced by a new one; an existing one is filled in place.
QString GetMtlCodeByAntiCode(const QString& antiCode, QString& barCode, clsMtlPtr& line, bool* failed)
{
    QString code;
    LookUp(failed, [&] {
        const auto rs = bills::Query(
            QStringLiteral("Select C.CusText1, C.CusText2, C.CusText3, C.CusText4, C.CusText5, C.ObjID, C.CLName, A.* "
                           "From JXC_IOCKCJB C Inner Join JXC_IOCKCJBAnti A On C.BillCode = A.BillCode "
                           "And C.CLCode = A.CLCode Where C.IOType = 1 And A.AntiCode = ?"),
            {antiCode});
        if (rs->Eof())
            return;
        if (!line)
            line = clsMtl::New();
        line->Serial(true, rs.get());
        barCode = bills::ValueText(rs->Value(QStringLiteral("BarCode")));
        // Read last, so a non-empty code means the line and the barcode were filled as well.
        code = bills::ValueText(rs->Value(QStringLiteral("CLCode")));
    });
    return code;
}

// The amount is signed by IOType: a row with Amount 5 and IOType -1 adds -5. No value means the
// query failed, which callers must keep apart from a sum of 0.
std::optional<double> GetSumAmountByBarCode(const QString& barCode, const QString& table, long ioType)
{
    try {
        const auto rs = bills::Query(QStringLiteral("Select Sum(Amount * IOType) From %1 Where BarCode = ? And IOType = ?")
                                         .arg(bills::CheckedName(table)),
                                     {barCode, static_cast<int>(ioType)});
        // Sum without grouping returns one row even if nothing matches, and that row holds Null,
        // so the value is converted through text instead of being read as a number.
        return rs->Eof() ? 0.0 : core::LeadingNumber(bills::ValueText(rs->Value(0)));
    } catch (...) {
        return std::nullopt;
    }
}

// Sums over all IOType values, which gives the balance: 10 with IOType 1 and 4 with IOType -1 make
// 6.
std::optional<double> GetSumAmountByBarCodeEx(const QString& barCode, const QString& table)
{
    try {
        const auto rs = bills::Query(
            QStringLiteral("Select Sum(Amount * IOType) From %1 Where BarCode = ?").arg(bills::CheckedName(table)),
            {barCode});
        return rs->Eof() ? 0.0 : core::LeadingNumber(bills::ValueText(rs->Value(0)));
    } catch (...) {
        return std::nullopt;
    }
}

// ---- Goods master rows ------------------------------------------------------

bool AddEditMtl(clsMtl& line)
{
    try {
        // If several rows share the code, the one with the lowest ID is updated.
        const auto rs = bills::Query(QStringLiteral("Select * From Pub_CJB Where Code = ? Order By ID"), {line.Code});
        if (rs->Eof()) {
            // A new goods row: another workstation may take the same number
            // at the same moment, so the number is drawn again when the
            // table's key refuses it.
            const std::optional<int> id = mdlIndex::InsertWithNewID(
                &bills::AccountSet(), QStringLiteral("Pub_CJB"), QString(), [&](int newID) {
                    // The condition matches nothing: the recordset is opened for its columns, to
                    // add a row. It is opened inside the callback so that each attempt starts from
                    // a fresh one.
                    const auto added = bills::Query(QStringLiteral("Select * From Pub_CJB Where 1 = 0"));
                    added->AddNew();
                    // Has to precede Serial, which writes the line's ID into the row.
                    line.ID = newID;
                    line.Serial(false, added.get());
                    added->Update();
                    return true;
                });
            if (!id)
                throw platform::AppError(platform::errnum::DatabaseError, QStringLiteral("取不到新的编号"));
            line.ID = *id;
            return true;
        }
        // The row format writes the line's ID; on an update the goods row
        // keeps its own key whatever the line carries (a bill line's ID).
        const long lineID = line.ID;
        line.ID = bills::WholeOf(core::LeadingNumber(bills::ValueText(rs->Value(QStringLiteral("ID")))));
        line.Serial(false, rs.get());
        // Put back before Update, so a refused update does not leave the line with the goods row's
        // ID.
        line.ID = lineID;
        rs->Update();
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog(core::ErrOwner::Object(QStringLiteral("clsMtl")), QStringLiteral("AddEditMtl"));
        return false;
    }
}

// Writes a chosen list of columns instead of using Serial, so it serves tables that have just some
// of them. Rows are matched by code, and by owner as well if the table has a CustomerID column.
bool AddEditRsMtl(clsMtl& line, const QString& table)
{
    try {
        const QString name = bills::CheckedName(table);
        // A goods row belongs to its owner: two owners may hold the same code.
        const auto probe = bills::Query(QStringLiteral("Select * From %1 Where 1 = 0").arg(name));
        // The empty result is enough to learn whether the column exists, which decides the form of
        // the next query.
        const bool owned = probe->HasField(QStringLiteral("CustomerID"));
        // Owner 0 is "no owner": rows written before the column had its
        // default hold Null there and are the same goods row.
        const QString owner = line.CustomerID == 0 ? QStringLiteral("(CustomerID = ? Or CustomerID Is Null)")
                                                   : QStringLiteral("CustomerID = ?");
        const auto rs = owned ? bills::Query(QStringLiteral("Select * From %1 Where Code = ? And %2 Order By ID")
                                                 .arg(name, owner),
                                             {line.Code, static_cast<int>(line.CustomerID)})
                              : bills::Query(QStringLiteral("Select * From %1 Where Code = ? Order By ID").arg(name),
                                             {line.Code});
        // A column the table lacks is passed over; any other error still ends the save.
        const auto skipMissing = [](auto&& statement) {
            try {
                statement();
            } catch (const platform::AppError& e) {
                if (e.Number() != platform::errnum::ItemNotFound)
                    throw;
            }
        };
        // A new row hands its key to the line; an updated row keeps its own.
        if (rs->Eof()) {
            rs->AddNew();
            const std::optional<int> id = mdlIndex::GetNewID(&bills::AccountSet(), name);
            if (!id)
                throw platform::AppError(platform::errnum::DatabaseError, QStringLiteral("取不到新的编号"));
            line.ID = *id;
            skipMissing([&] { rs->SetValue(QStringLiteral("ID"), *id); });
        }
        // The long fields are cast because QVariant has no constructor for long. CustomerID is
        // written on updates too, so a matched row with Null there becomes 0.
        const std::vector<std::pair<QString, QVariant>> values{
            {"CustomerID", static_cast<int>(line.CustomerID)}, {"Code", line.Code}, {"Name", line.name},
            {"ProductArea", line.ProductArea}, {"XHType", line.XHType}, {"GroupID", static_cast<int>(line.GroupID)},
            {"Unit", line.Unit}, {"BuyPrice", line.BuyPrice}, {"SalePrice", line.SalePrice},
            {"CostPrice", line.CostPrice}, {"JF", line.JF}, {"UpAmount", line.UpAmount},
            {"DefaultCK", line.DefaultCK}, {"Remark", line.Remark}, {"AgioFlag", static_cast<int>(line.AgioFlag)},
        };
        for (const auto& [column, value] : values)
            skipMissing([&] { rs->SetValue(column, value); });
        rs->Update();
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog(core::ErrOwner::Object(QStringLiteral("clsMtl")), QStringLiteral("AddEditRsMtl"));
        return false;
    }
}

} // namespace mdlMtl
