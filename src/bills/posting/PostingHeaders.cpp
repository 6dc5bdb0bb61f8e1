// Bill headers: add, edit, existence, load, delete, void; the kind's
// OrderList row; the vendor's last stock-in date and the partner totals.
#include "PostingSupport.h"
#include "VoucherNumbers.h"
#include "core/Connections.h"
#include "core/mdlIndex.h"
#include "lists/OrderNumbering.h"
#include "mdlJxc.h"

namespace {

using posting::Fail;

// AddEditOrder takes every mode other than this as an edit; EditOrder passes 3.
constexpr int kAdd = 2;

// Raises instead of returning an empty name, because the callers splice the result straight into
// their SQL text.
QString TableOf(const clsOrder& cOrder)
{
    const QString table = mdlJxc::GetOrderTableName(static_cast<int>(cOrder.OrderType()));
    if (table.isEmpty())
        Fail(QStringLiteral("单据类型 %1 没有单据表").arg(cOrder.OrderType()));
    return table;
}

// Writes a new header row under the bill's code; the database numbers it.
void InsertHeader(clsOrder& cOrder, const QString& table)
{
    // The condition is never true: the query brings no rows, only the columns that AddNew needs.
    const platform::db::RecordsetPtr rs = bills::Query(QStringLiteral("Select * From ") + table
                                                       + QStringLiteral(" Where 1 = 0"));
    rs->AddNew();
    // Serial(false) copies the bill into the recordset; GetOrderInfo passes true for the opposite
    // direction.
    if (!cOrder.Serial(false, rs.get()))
        Fail(QStringLiteral("单据表头有字段无法保存"));
    rs->Update();
    // The ID can be read only after Update has stored the row. Later edits, deletes and voids find
    // the header by it.
    cOrder.ID = bills::WholeOf(core::LeadingNumber(bills::ValueText(rs->Value(QStringLiteral("ID")))));
}

// Stores a new header; a number another workstation has just taken is drawn
// again from the kind's numbering, so the bill is never lost.
void AddHeader(clsOrder& cOrder, const QString& table)
{
    const int type = static_cast<int>(cOrder.OrderType());
    // The loop has no end condition of its own: it leaves by the return after a successful insert
    // or by an exception.
    for (int attempt = 1;; ++attempt) {
        try {
            InsertHeader(cOrder, table);
            return;
        } catch (const platform::AppError& e) {
            // Only a clash of unique keys is worth another number. Other errors, and a clash on
            // the last permitted attempt, go on to the caller unchanged.
            if (attempt >= mdlIndex::kNewIdAttempts || !mdlIndex::IsUniqueKeyConflict(e.Description()))
                throw;
        }
        mdlJxc::OrderInfo info;
        mdlJxc::InitOrderInfo(type, info);
        const QString code = mdlSystem::GetOrderCode(type, info.preCode, info.format, cOrder.BillDate);
        // Without a new number the next insert would hit the same clash, so the add stops here. If
        // the bill holds code A and the numbering answers A again, the message names A.
        if (code.isEmpty() || code == cOrder.Code)
            Fail(QStringLiteral("单据号[%1]已被占用").arg(cOrder.Code));
        // The bill itself takes the new number, so the next InsertHeader stores it and the caller
        // sees it afterwards.
        cOrder.Code = code;
    }
}

void RewriteHeader(clsOrder& cOrder, const QString& table)
{
    if (cOrder.ID <= 0)
        Fail(QStringLiteral("单据[%1]还没有保存").arg(cOrder.Code));
    // The row is looked up by ID, not by Code, so an edit finds its header even when the code on
    // the bill differs from the stored one.
    const platform::db::RecordsetPtr rs =
        bills::Query(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID = ?"), {qlonglong(cOrder.ID)});
    if (rs->Eof())
        Fail(QStringLiteral("单据[%1]不存在").arg(cOrder.Code));
    if (!cOrder.Serial(false, rs.get()))
        Fail(QStringLiteral("单据表头有字段无法保存"));
    rs->Update();
}

// The stored code of the header with the bill's ID; raises when the bill was
// never stored or its row is gone.
QString StoredCode(const clsOrder& cOrder, const QString& table)
{
    if (cOrder.ID <= 0)
        Fail(QStringLiteral("单据[%1]还没有保存").arg(cOrder.Code));
    const platform::db::RecordsetPtr rs =
        bills::Query(QStringLiteral("Select Code From ") + table + QStringLiteral(" Where ID = ?"), {qlonglong(cOrder.ID)});
    if (rs->Eof())
        Fail(QStringLiteral("单据[%1]不存在").arg(cOrder.Code));
    return bills::ValueText(rs->Value(0));
}

void Log(const clsOrder& cOrder, const char* action)
{
    posting::LogBillAction(cOrder, QString::fromUtf8(action));
}

} // namespace

namespace mdlJxc {

bool AddEditOrder(clsOrder& cOrder, int mode)
{
    // A blank code is refused before any database work. An edit isn't tested here; it depends on
    // the ID instead.
    if (mode == kAdd && cOrder.Code.trimmed().isEmpty())
        return false;
    // This log text is built before the work runs, so it shows the code the bill came with, even
    // if AddHeader draws another one.
    return posting::Posted("AddEditOrder", cOrder.Code + QStringLiteral("SQL:"), [&] {
        const QString table = TableOf(cOrder);
        if (mode == kAdd) {
            // The number is not final yet: AddHeader may still replace cOrder.Code after a clash.
            // Take no copy of the code before AddHeader has returned.
            posting::ClaimVoucherNumber(cOrder, table);
            AddHeader(cOrder, table);
        } else {
            RewriteHeader(cOrder, table);
        }
        // The vendor's date is a by-product: its failure is logged and the
        // stored header stands.
        UpdateVenderCus(cOrder);
        // Logged after the header is written, so that an add is recorded under the code it was
        // finally stored with.
        Log(cOrder, mode == kAdd ? "增加操作" : "修改操作");
        return true;
    });
}

bool AddOrder(clsOrder& cOrder) { return AddEditOrder(cOrder, kAdd); }

bool EditOrder(clsOrder& cOrder) { return AddEditOrder(cOrder, 3); }

// Returns true when there is nothing to do: a kind without this date, an empty vendor or an
// unreadable bill date. False means the update failed. The stored date isn't compared, so the bill
// saved last decides it.
bool UpdateVenderCus(const clsOrder& cOrder)
{
    if (!TraitsOf(static_cast<int>(cOrder.OrderType())).vendorStockInDate || cOrder.Vender.isEmpty())
        return true;
    const QDateTime date = bills::ParseDateText(cOrder.BillDate);
    if (!date.isValid())
        return true;
    // One statement and no transaction of its own: inside a bill's save a
    // failure undoes this statement alone, not the save around it.
    const QString sql = QStringLiteral("Update Pub_Vender Set LastRKDate = ? Where Name = ?");
    try {
        platform::db::DbGate11& db = bills::AccountSet();
        // A failed statement is reported by a false result with ErrorText, while the catch below
        // handles what is thrown. Both end in the log and return false.
        if (db.ExecSqlParams(sql, {date, cOrder.Vender}))
            return true;
        mdlFile::WriteErrorLog("mdlJXC", QStringLiteral("UpdateVenderCus"), cOrder.Code + QStringLiteral("SQL:") + sql,
                               db.ErrorText());
    } catch (...) {
        mdlFile::WriteErrorLog("mdlJXC", QStringLiteral("UpdateVenderCus"), cOrder.Code + QStringLiteral("SQL:") + sql);
    }
    return false;
}

// The totals are summed afresh from the stored bills instead of being adjusted by this one, so
// running it again gives the same result. The bill must already be stored, or voided, for the sums
// to reflect it.
bool UpdateCrmInfoByOrder(const clsOrder& cOrder)
{
    const BillTraits traits = TraitsOf(static_cast<int>(cOrder.OrderType()));
    if (traits.partner == PartnerSide::None)
        return true;
    return posting::Posted("UpdateCrmInfoByOrder", cOrder.Code, [&] {
        const bool vendor = traits.partner == PartnerSide::Vendor;
        const QString partnerTable = vendor ? QStringLiteral("Pub_Vender") : QStringLiteral("Pub_Customer");
        const QString nameColumn = vendor ? QStringLiteral("Vender") : QStringLiteral("Customer");
        const QString name = vendor ? cOrder.Vender : cOrder.Customer;
        const QVariantList partner{cOrder.CustomerCode, name};
        // The partner's row is locked before the sums are read. Summing first would let another
        // workstation post a bill for the same partner in between, and the totals written below
        // would miss it.
        posting::LockRows(partnerTable, QStringLiteral("TotalJE"), QStringLiteral("Code = ? And Name = ?"), partner);
        // This tail is appended to both sums, so it starts with And and needs a condition before
        // it. Its two placeholders take the values of partner in order: code, then name.
        const QString who = QStringLiteral(" And CustomerCode = ? And ") + nameColumn + QStringLiteral(" = ? And ")
                            + posting::NotVoid();
        // The parentheses are required: And binds tighter than Or, so without them the partner and
        // void conditions would apply to the last type alone.
        const QString goodsTypes = vendor ? QStringLiteral("(OrderType = 31 Or OrderType = 33)")
                                          : QStringLiteral("(OrderType = 41 Or OrderType = 48 Or OrderType = 42)");
        // InOutType gives each bill its sign. With partnerSign 1, a bill of 1000 at InOutType 1
        // and one of 200 at -1 give 800; with partnerSign -1 they give -800.
        const double volume =
            traits.partnerSign * posting::SumOf(QStringLiteral("Select Sum(TotalPrice * InOutType) From JXC_IOCK Where ")
                                                    + goodsTypes + who,
                                                partner);
        const double paid = posting::SumOf(QStringLiteral("Select Sum(TotalPrice) From JXC_SFB Where OrderType = ")
                                               + (vendor ? QStringLiteral("71") : QStringLiteral("81")) + who,
                                           partner);
        // The third total is the open remainder: a volume of 800 with 500 paid stores 300, and it
        // turns negative when more was paid than the volume.
        bills::Execute(QStringLiteral("Update ") + partnerTable
                           + QStringLiteral(" Set TotalJE = ?, TotalYSFMoney = ?, TotalWSFMoney = ? Where Code = ? And Name = ?"),
                       {volume, paid, volume - paid, cOrder.CustomerCode, name});
        return true;
    });
}

bool IsExistOrder(const clsOrder& cOrder)
{
    return IsExistOrder(static_cast<int>(cOrder.OrderType()), cOrder.Code);
}

// Removes the header and the rows that hang on it by code or ID. Stock and cost are not recounted
// here.
bool DelOrder(clsOrder& cOrder)
{
    return posting::Posted("DelOrder", cOrder.Code, [&] {
        const BillTraits traits = TraitsOf(static_cast<int>(cOrder.OrderType()));
        const QString table = TableOf(cOrder);
        // The code must be read before the header is deleted, since the dependent rows are found
        // by it. The stored code is used because the one on the bill may have been changed since
        // loading.
        const QString code = StoredCode(cOrder, table);
        const QVariantList id{qlonglong(cOrder.ID)};
        bills::Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID = ?"), id);
        // A kind may have no line table; the statement would then have no table name.
        if (!traits.lineTable.isEmpty())
            bills::Execute(QStringLiteral("Delete From ") + traits.lineTable + QStringLiteral(" Where BillCode = ?"), {code});
        bills::Execute(QStringLiteral("Delete From JXC_OrderAuth Where BillCode = ?"), {code});
        // Matched by ID and code together, because header IDs are numbered per table and two kinds
        // can share one.
        bills::Execute(QStringLiteral("Delete From OA_AuthStep Where ObjID = ? And BillCode = ?"), {qlonglong(cOrder.ID), code});
        // The table name is the header table's plus FJ, so each kind deleted here needs a table of
        // that name, keyed by the header's ID.
        bills::Execute(QStringLiteral("Delete From ") + table + QStringLiteral("FJ Where ObjID = ?"), id);
        // These are the rows SaveDetail writes, kept under the bill's code alone.
        if (traits.lineTable == QLatin1String("JXC_IOCKCJB"))
            bills::Execute(QStringLiteral("Delete From JXC_IOCKCJBAnti Where BillCode = ?"), {code});
        Log(cOrder, "删除操作");
        return true;
    });
}

// Keeps all rows and only marks them. FlagE = -1 on the header is what makes the cost replay pass
// over the bill's lines.
bool VoidOrder(clsOrder& cOrder)
{
    return posting::Posted("VoidOrder", cOrder.Code, [&] {
        const BillTraits traits = TraitsOf(static_cast<int>(cOrder.OrderType()));
        const QString table = TableOf(cOrder);
        const QString code = StoredCode(cOrder, table);
        bills::Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set FlagE = -1 Where ID = ?"),
                       {qlonglong(cOrder.ID)});
        if (!traits.lineTable.isEmpty())
            bills::Execute(QStringLiteral("Update ") + traits.lineTable + QStringLiteral(" Set EditFlag = -1 Where BillCode = ?"),
                           {code});
        // Set only after both updates went through, so a failed statement leaves the bill in
        // memory as it was.
        cOrder.FlagE = -1;
        Log(cOrder, "作废操作");
        return true;
    });
}

// Reads from the configuration database, not the account set. A missing row returns false without
// a log entry; a failure returns false with one.
bool InitOrderInfo(long orderListID, OrderInfo& info)
{
    try {
        if (!core::gDbSys)
            Fail(QStringLiteral("配置数据库未打开"));
        const platform::db::RecordsetPtr rs =
            core::gDbSys->OpenRsParams(QStringLiteral("Select * From OrderList Where ID = ?"), {qlonglong(orderListID)});
        if (!rs)
            Fail(core::gDbSys->ErrorText());
        if (rs->Eof())
            return false;
        // A configuration database of an older release may lack a column:
        // that value keeps what it held, and the others are still read.
        const auto has = [&](const char* column) { return rs->HasField(QString::fromLatin1(column)); };
        const auto text = [&](const char* column) { return bills::ValueText(rs->Value(QString::fromLatin1(column))); };
        // Raises when the text is not a number, which ends the whole read through the catch below.
        const auto strict = [&](const char* column) {
            const std::optional<double> number = bills::StrictNumber(text(column));
            if (!number)
                throw platform::AppError(13, QStringLiteral("类型不匹配：%1").arg(QString::fromLatin1(column)));
            return static_cast<long>(bills::WholeOf(*number));
        };
        const auto readText = [&](const char* column, QString& out) {
            if (has(column))
                out = text(column);
        };
        // The column is tested before it is read, so a missing column is skipped while a present
        // one with bad content still raises.
        const auto readStrict = [&](const char* column, long& out) {
            if (has(column))
                out = strict(column);
        };
        // Each value is handed out as it is read: a value that cannot be read
        // ends the read and leaves the ones before it filled.
        readStrict("ChildGridType", info.childGridType);
        readText("Caption", info.caption);
        readStrict("SoftID", info.softID);
        readStrict("InOutType", info.inOutType);
        if (has("RelGridType"))
            info.relGridType = static_cast<long>(bills::WholeOf(core::LeadingNumber(text("RelGridType"))));
        readText("PreCode", info.preCode);
        readText("RptFileName", info.rptFileName);
        readText("ParentPath", info.parentPath);
        readText("Format", info.format);
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlJXC", QStringLiteral("InitOrderInfo"));
        return false;
    }
}

// Finds the header by the given type and the code already in cOrder; the bill's own type and ID
// play no part in the search.
bool GetOrderInfo(clsOrder& cOrder, int orderType, platform::db::RecordsetPtr* rsOut)
{
    try {
        const QString table = GetOrderTableName(orderType);
        if (table.isEmpty())
            Fail(QStringLiteral("单据类型 %1 没有单据表").arg(orderType));
        const platform::db::RecordsetPtr rs = bills::Query(
            QStringLiteral("Select * From ") + table + QStringLiteral(" Where OrderType = ? And Code = ?"),
            {orderType, cOrder.Code});
        // Handed out before the end-of-data test, so the caller receives the recordset even when
        // no header was found.
        if (rsOut)
            *rsOut = rs;
        if (rs->Eof())
            return false;
        // Loaded into a copy first: if a field can't be read, cOrder keeps its old state instead
        // of a mix of old and new fields.
        clsOrder loaded = cOrder;
        if (!loaded.Serial(true, rs.get()))
            Fail(QStringLiteral("单据表头有字段无法读取"));
        cOrder = loaded;
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlJXC", QStringLiteral("GetOrderInfo"));
        return false;
    }
}

} // namespace mdlJxc
