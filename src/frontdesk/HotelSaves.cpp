// The front-desk operations' writes, each one transaction.
#include "HotelSaves.h"

#include "MemberCard.h"
#include "PlainNames.h"
#include "bills/BillText.h"
#include "core/BoundQueries.h"
#include "core/Clock.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "core/mdlIndex.h"
#include "mdlHotel.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Transaction.h"

#include <functional>

namespace frontdesk {

namespace {

// A refusal the user is told about; the transaction is rolled back.
struct Refused {
    // InTransaction returns this text to the caller unchanged, so it must be fit to show to the
    // user.
    QString message;
};

// Table names cannot be bound as query parameters and are inserted into the SQL text, so a name
// handed in from outside has to pass here before its first use.
void CheckTable(const QString& table)
{
    if (!IsPlainName(table))
        throw Refused{QStringLiteral("表名[%1]无效！").arg(table)};
}

// The same guard for tables whose rows are claimed, released and merged; the operations taking a
// resTable call it before their first query.
void CheckResourceTable(const QString& table)
{
    if (!IsResourceTable(table))
        throw Refused{QStringLiteral("资源表[%1]无效！").arg(table)};
}

// Shared by the checks that read a resource back and find that it is not in the state this
// operation needs.
QString BusyMessage(const QString& code)
{
    return QStringLiteral("[%1]已被其他站点改变了状态，请刷新后重试！").arg(code);
}

// Turns a missing ID into an exception, so callers can use the number directly and a failure ends
// the transaction.
int NewID(platform::db::DbGate11& db, const QString& table)
{
    const auto id = mdlIndex::GetNewID(&db, table);
    if (!id)
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    return *id;
}

// A code without a row gives an empty string. Claim and release compare the result with a bill
// number or a marker, so an unknown resource is refused like a busy one.
QString ResourceBill(platform::db::DbGate11& db, const QString& table, const QString& code)
{
    const auto rs = core::BoundRows(db, QStringLiteral("Select BillCode From %1 Where Code=?").arg(table), {code});
    return rs->Eof() ? QString() : bills::ValueText(rs->Value(0));
}

// Takes a resource for a bill: the update names the states it may come
// from, and afterwards the resource must carry the bill. A row lock held
// until the end of the transaction keeps another station out meanwhile.
void ClaimResource(platform::db::DbGate11& db, const QString& table, const QString& code, const QString& billCode,
                   const QString& fromStates)
{
    // The list of states goes into the SQL text, so callers pass fixed literals such as "0,2".
    // Clearing the parent columns drops any link left from an earlier merge.
    core::BoundExec(db,
                    QStringLiteral("Update %1 Set State=1, BillCode=?, ParentID=0, ParentCode='' Where Code=? And State In (%2)")
                        .arg(table, fromStates),
                    {billCode, code});
    // An update that matches no row raises no error; reading the bill number back is what shows
    // whether the claim worked.
    if (ResourceBill(db, table, code) != billCode)
        throw Refused{BusyMessage(code)};
}

// Frees a resource that still holds the bill: marked first, so that the
// check tells this release from one another station made.
void ReleaseResource(platform::db::DbGate11& db, const QString& table, const QString& code, const QString& billCode,
                     long state)
{
    // For bill B1 the resource first carries "~B1". Had the bill number simply been cleared, an
    // empty value could equally be the work of another station, and the check below could not tell
    // the two apart.
    const QString marker = QStringLiteral("~") + billCode;
    core::BoundExec(db, QStringLiteral("Update %1 Set BillCode=? Where Code=? And BillCode=? And State=1").arg(table),
                    {marker, code, billCode});
    if (ResourceBill(db, table, code) != marker)
        throw Refused{BusyMessage(code)};
    // Matches on the marker, so it finishes only the release begun above and gives the resource
    // its final state.
    core::BoundExec(db,
                    QStringLiteral("Update %1 Set ParentID=0, ParentCode='', BillCode='', State=? Where Code=? And BillCode=?")
                        .arg(table),
                    {qlonglong(state), code, marker});
}

// An opening's fee is the list price times the discount (the discount set
// last); a change of room charges the price set for the new room, the
// discount following from the list price (the price set last).
enum class Charged { ListTimesDiscount, PriceSet };

// Adds one room fee line to the bill of the given stay, with quantity 1. The group and rate type
// come from the stay, while code, name and prices come from the arguments, since an opening covers
// several rooms with one stay object.
void AddRoomFeeLine(platform::db::DbGate11& db, const clsHotel& stay, const QString& code, const QString& name,
                    double agio, double originPrice, double price, Charged charged = Charged::ListTimesDiscount)
{
    clsMtl line;
    line.ID = NewID(db, QStringLiteral("Hotel_XFMX"));
    line.Code = code;
    line.name = name;
    line.BillCode = stay.BillCode;
    line.GroupName = stay.GroupName;
    line.RateType = stay.RateType;
    line.SetAmount(1);
    line.BillMan = core::gUserName;
    line.IsRoom = 1;
    line.MtlType = 6;
    if (charged == Charged::PriceSet) {
        // A discount of 0 means none was given and is taken as 1, the full price; used as it is,
        // it would stand for a fee of nothing.
        line.SetAgio(agio == 0 ? 1 : agio);
        line.SetOriginPrice(originPrice);
        line.SetCJPrice(price);
    } else {
        // The setters are called in a different order from the branch above, and that order
        // decides which figure is kept, so the two branches must not be folded into one.
        line.SetOriginPrice(originPrice);
        line.SetCJPrice(price);
        line.SetAgio(agio == 0 ? 1 : agio);
    }
    const auto rs = core::BoundRows(db, QStringLiteral("Select * From Hotel_XFMX Where 1=-1"));
    rs->AddNew();
    if (!line.Serial(false, rs.get()))
        throw platform::AppError(platform::errnum::DatabaseError, QStringLiteral("房费明细保存失败"));
    rs->Update();
}

// Inserts the object as a new row of any of the stay, booking or settlement tables. The caller
// must have set the ID and bill number beforehand, because nothing is filled in here.
void AddStayRow(platform::db::DbGate11& db, const QString& table, clsHotel& row)
{
    const auto rs = core::BoundRows(db, QStringLiteral("Select * From %1 Where 1=-1").arg(table));
    rs->AddNew();
    row.Serial(false, rs.get());
    rs->Update();
}

// Books a deposit or, with a negative amount, a refund against a stay, then rebuilds the stay's
// deposit from all its movements. On return movement.YJMoney is no longer the amount moved but the
// total: with 300 already paid, a movement of 200 comes back as 500. Callers that need the amount
// must keep their own copy.
void RecordDeposit(platform::db::DbGate11& db, clsHotel& movement, const QString& stay)
{
    // A movement saved again under its own number replaces the earlier one, so its amount enters
    // the sum once.
    core::BoundExec(db, QStringLiteral("Delete From Hotel_YJGL Where BillCode=?"), {movement.BillCode});
    const auto rs = core::BoundRows(db, QStringLiteral("Select * From Hotel_YJGL Where 1=-1"));
    rs->AddNew();
    movement.Serial(false, rs.get());
    // These values are set after Serial so that they win over whatever it wrote from the object.
    rs->SetValue(QStringLiteral("ID"), NewID(db, QStringLiteral("Hotel_YJGL")));
    rs->SetValue(QStringLiteral("RelBillCode"), stay);
    rs->SetValue(QStringLiteral("TotalPrice"), movement.YJMoney);
    // Refunds are recorded as cash whatever the payment mode, and so is a deposit with no mode
    // chosen.
    rs->SetValue(QStringLiteral("SKMode"), movement.YJMoney < 0 || movement.SKMode.isEmpty() ? QStringLiteral("现金")
                                                                                             : movement.SKMode);
    rs->SetValue(QStringLiteral("BillDate"), core::Now());
    rs->Update();
    // The days are added to the stored figure, not set, so a movement that extends nothing must
    // arrive with XZDays at 0.
    core::BoundExec(db, QStringLiteral("Update Hotel_BKKD Set YZDays=YZDays+? Where BillCode=?"),
                    {qlonglong(movement.XZDays), stay});
    // Summed only after the new row is in, and from the table instead of the object, so the stored
    // deposit agrees with the movements.
    movement.YJMoney =
        core::BoundNumber(db, QStringLiteral("Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=?"), {stay});
    core::BoundExec(db, QStringLiteral("Update Hotel_BKKD Set YJMoney=? Where BillCode=?"), {movement.YJMoney, stay});
}

// Runs the writes in one transaction: all of them or none.
SaveResult InTransaction(const char* procedure, const std::function<void(platform::db::DbGate11&)>& writes)
{
    try {
        auto& db = frontdesk::AccountSet();
        platform::db::Transaction tx(db);
        if (!tx.IsOpen())
            throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
        // An exception from the writes skips the commit, and leaving the block then ends the
        // transaction with nothing kept. This is why the helpers throw instead of returning error
        // codes.
        writes(db);
        if (!tx.Commit())
            throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
        return {true, {}};
    } catch (const Refused& refused) {
        // A refusal is an expected outcome, so it is reported with its own words and not logged.
        return {false, refused.message};
    } catch (...) {
        // Other failures go to the log under the procedure name, while the user gets a general
        // message without the technical cause.
        mdlFile::WriteErrorLog(core::ErrOwner::Object(QStringLiteral("dlgOrder")), QString::fromUtf8(procedure));
        return {false, QStringLiteral("保存失败，已撤消本次的全部修改！")};
    }
}

} // namespace

// Opens one bill over one or more resources. Each row is claimed, gets its stay row and, if
// wanted, a fee line; then the other resources are tied to the master, the deposit is booked and
// the totals are calculated. The rows must include the master's own code, because the master's
// resource ID is picked up while going through them.
SaveResult OpenStay(const QString& resTable, clsHotel& master, const QVector<OpeningRow>& rows, bool roomFeeLines,
                    const QString& bookingBillCode)
{
    return InTransaction("SavePropEx", [&](platform::db::DbGate11& db) {
        CheckResourceTable(resTable);
        if (master.BillCode.isEmpty())
            throw Refused{QStringLiteral("单据编号不能为空！")};
        // A master is its own parent; this is set before the clone so that each stay row carries
        // the master's code too.
        master.ParentCode = master.Code;
        auto row = master.Clone();
        // Rows left under the same number are removed once, before the loop. Inside it, the
        // deletion would take away the rows just added for the previous resources.
        core::BoundExec(db, QStringLiteral("Delete From Hotel_BKKD Where BillCode=?"), {row->BillCode});
        core::BoundExec(db, QStringLiteral("Delete From Hotel_XFMX Where BillCode=?"), {row->BillCode});
        const QString now = bills::NowText();
        long masterID = 0;
        for (const auto& r : rows) {
            // A resource is opened from available or booked only.
            ClaimResource(db, resTable, r.code, row->BillCode, QStringLiteral("0,2"));
            // This is the ID of the resource itself, used for the parent links; the stay row gets
            // a separate number of its own below.
            const auto resource = core::BoundRows(db, QStringLiteral("Select ID From %1 Where Code=?").arg(resTable), {r.code});
            const long resourceID = resource->Eof() ? 0 : core::IntegerOf(resource->Value(0));
            row->Code = r.code;
            if (!r.name.isEmpty())
                row->name = r.name;
            row->Agio = r.agio;
            row->OriginPrice = r.originPrice;
            row->Price = r.price;
            row->HourJF = r.hourly ? 1 : 0;
            row->BillMan = core::gUserName;
            row->RZState = QStringLiteral("正在消费");
            row->BillDate = now;
            row->BeginDate = now;
            row->OrderCaption = QStringLiteral("消费");
            row->RateType = r.rateType;
            row->ID = NewID(db, QStringLiteral("Hotel_BKKD"));
            // Stay rows start without a deposit; the amount is booked once for the bill after the
            // loop, and RecordDeposit then writes the total to them.
            row->YJMoney = 0;
            row->EndDate.clear();
            // Removes just this resource's booking under the given number; other resources booked
            // under it keep theirs.
            core::BoundExec(db, QStringLiteral("Delete From Hotel_Order Where Code=? And BillCode=?"),
                            {r.code, bookingBillCode});
            if (roomFeeLines)
                AddRoomFeeLine(db, *row, r.code, r.hourly ? QStringLiteral("钟点房") : QStringLiteral("主房间费"), r.agio,
                               r.originPrice, r.price);
            AddStayRow(db, QStringLiteral("Hotel_BKKD"), *row);
            // From here on master.ID is the resource's ID, not that of a stay row.
            if (r.code == master.Code) {
                masterID = resourceID;
                master.ID = resourceID;
                master.State = 1;
            }
        }
        // The others point to the master, whose bill pays.
        for (const auto& r : rows) {
            if (r.code != master.Code)
                core::BoundExec(db, QStringLiteral("Update %1 Set ParentCode=?, ParentID=? Where Code=?").arg(resTable),
                                {master.Code, qlonglong(masterID), r.code});
        }
        // Comes after the loop because RecordDeposit updates stay rows that must already exist. It
        // works on a copy, so that zeroing the days, which an opening does not extend, leaves the
        // master's own figure alone.
        if (master.YJMoney > 0) {
            clsHotel movement = *master.Clone();
            movement.XZDays = 0;
            RecordDeposit(db, movement, master.BillCode);
            master.YJMoney = movement.YJMoney;
        }
        // Last, since the totals depend on the fee lines and the deposit; an error here undoes the
        // whole opening.
        mdlHotel::CalcHotelOrRaise(master.BillCode, &master);
    });
}

// Records one booking row for each resource, either all under the booking's number or each under a
// fresh one from nextNumber.
SaveResult BookStay(const QString& resTable, clsHotel& booking, const QVector<BookingRow>& rows,
                    const std::function<QString()>& nextNumber) {
    return InTransaction("SavePropEx", [&](platform::db::DbGate11& db) {
        CheckResourceTable(resTable);
        if (booking.BillCode.isEmpty())
            throw Refused{QStringLiteral("单据编号不能为空！")};
        // Three rooms booked with nextNumber given get three numbers; with FlagF 3, or without the
        // function, all three share booking.BillCode.
        const bool ownNumbers = nextNumber && booking.FlagF != 3;
        // A booking saved again replaces its rows; fresh numbers have none.
        if (!ownNumbers)
            core::BoundExec(db, QStringLiteral("Delete From Hotel_Order Where BillCode=?"), {booking.BillCode});
        for (const BookingRow& booked : rows) {
            const QString& code = booked.code;
            const QString number = ownNumbers ? nextNumber() : booking.BillCode;
            // An empty number would leave a booking that cannot be found by its bill, so the rows
            // already written are rolled back as well.
            if (number.isEmpty())
                throw platform::AppError(platform::errnum::DatabaseError, QStringLiteral("单据编号生成失败"));
            // Only an available resource becomes booked; one in use keeps its
            // state and bill, and the booking is recorded all the same.
            core::BoundExec(db,
                            QStringLiteral("Update %1 Set State=2, BillCode=? Where Code=? And State=0").arg(resTable),
                            {number, code});
            // A fresh copy for each row keeps the caller's booking unchanged and stops one
            // resource's values from reaching the next.
            auto row = booking.Clone();
            row->BillCode = number;
            row->Code = code;
            row->name = booked.name;
            row->GroupName = booked.groupName;
            row->ID = NewID(db, QStringLiteral("Hotel_Order"));
            // The rest is the working copy's, as the editor showed it.
            row->BillMan = core::gUserName;
            AddStayRow(db, QStringLiteral("Hotel_Order"), *row);
        }
    });
}

// Updates only the named fields of a stay. The names must be in lower case, because each column is
// lowered before it is looked up. It opens no transaction, so it runs within the caller's.
void WriteStayFields(platform::db::DbGate11& db, clsHotel& stay, const QStringList& fields)
{
    if (fields.isEmpty())
        return;
    // Only the table's own columns, by the names it gives them.
    const auto shape = core::BoundRows(db, QStringLiteral("Select * From Hotel_BKKD Where 1=-1"));
    QStringList assignments;
    QVariantList values;
    // The loop goes over the table's columns and not over the requested fields, so the SQL holds
    // no name that came from the caller, and a field without a column is passed over.
    for (int i = 0; i < shape->FieldCount(); ++i) {
        const QString column = shape->FieldAt(i).name;
        if (!fields.contains(column.toLower()) || !IsPlainName(column))
            continue;
        const QVariant value = StoredValue(stay, column);
        // A column for which the object supplies no value keeps what is stored instead of being
        // emptied.
        if (!value.isValid())
            continue;
        // Name and value are appended together because the placeholders are bound by position; the
        // bill number for the Where clause must follow as the last value.
        assignments << column + QStringLiteral("=?");
        values << value;
    }
    // Without this an update with an empty Set list would be sent, which is not valid SQL.
    if (assignments.isEmpty())
        return;
    values << stay.BillCode;
    core::BoundExec(db, QStringLiteral("Update Hotel_BKKD Set %1 Where BillCode=?").arg(assignments.join(QStringLiteral(", "))),
                    values);
}

// Saves edits to an open stay without touching its lines, deposit or totals.
SaveResult UpdateStay(clsHotel& stay, const QStringList& fields) {
    return InTransaction("SaveOrderEx", [&](platform::db::DbGate11& db) {
        // The bill number is the sole key of the update; an empty one could not name a stay.
        if (stay.BillCode.isEmpty())
            throw Refused{QStringLiteral("单据编号不能为空！")};
        WriteStayFields(db, stay, fields);
    });
}

// Writes a sale that is settled at once: consumption lines, a stay row already marked as left, and
// a settlement row. It claims no resource. The transaction is the one SaveXFMX opens, and the
// header rows are written through its callback.
SaveResult DirectBill(clsHotel& bill, const QVector<clsMtlPtr>& lines, const QString& sourceJSState) {
    // Returned directly, not thrown, since no InTransaction is around this function to catch a
    // Refused.
    if (bill.BillCode.isEmpty())
        return {false, QStringLiteral("单据编号不能为空！")};
    // The totals come from the lines and replace what the bill held: lines of 30 and 18 give 48 in
    // both fields.
    double total = 0;
    for (const clsMtlPtr& line : lines)
        total += line->SumP();
    bill.TotalSumHK = total;
    bill.TotalPrice = total;
    bill.BillMan = core::gUserName;
    // A settlement kind chosen for the bill stays; an on-account bill settled now is settled.
    if (bill.JSState.isEmpty() || sourceJSState == QStringLiteral("挂账"))
        bill.JSState = QStringLiteral("已结账");
    bill.FlagF = 3;
    bill.RZState = QStringLiteral("已经离店");
    // Calculated after the totals and the settlement state are set, so that it works on the final
    // figures; the sign is dropped for storage.
    bill.ZLMoney = qAbs(bill.GetZLMoney());
    // Runs before the lines are stored and in the same transaction, so headers and lines succeed
    // or fail together. No removable set is passed, so stored lines missing from the list are
    // deleted.
    const bool ok = mdlHotel::SaveXFMX(lines, &bill, [&bill](platform::db::DbGate11& db) {
        // Saving the sale again under the same number replaces both header rows.
        core::BoundExec(db, QStringLiteral("Delete From Hotel_BKKD Where BillCode=?"), {bill.BillCode});
        core::BoundExec(db, QStringLiteral("Delete From Hotel_SFB Where BillCode=?"), {bill.BillCode});
        // The stay row needs its own ID and caption, so it is written from a copy while the bill
        // keeps its values for the settlement row.
        auto stay = bill.Clone();
        stay->ID = NewID(db, QStringLiteral("Hotel_BKKD"));
        stay->OrderCaption = QStringLiteral("快餐外卖");
        AddStayRow(db, QStringLiteral("Hotel_BKKD"), *stay);
        // The stay points to its own number because stay and settlement share it here; Checkout
        // fills the same column with the settlement's number.
        core::BoundExec(db, QStringLiteral("Update Hotel_BKKD Set RelBillCode=? Where BillCode=?"),
                        {bill.BillCode, bill.BillCode});
        bill.ID = NewID(db, QStringLiteral("Hotel_SFB"));
        // A deposit given back leaves none on the settlement.
        if (bill.mbTYJ != 0)
            bill.YJMoney = 0;
        AddStayRow(db, QStringLiteral("Hotel_SFB"), bill);
    });
    // SaveXFMX has already logged the cause, so only the message is left to give.
    if (!ok)
        return {false, QStringLiteral("保存失败，已撤消本次的全部修改！")};
    // Done after the commit, so that the member's total is refreshed from bills that are really
    // stored.
    if (!bill.CustomerCode.isEmpty())
        UpdateMemberTotalEx(QStringLiteral("hotel_sfb"), bill.CustomerCode);
    return {true, {}};
}

// Stores an expense header and lets the caller write its lines.
SaveResult AddExpense(const QString& headerTable, clsHotel& expense,
                      const std::function<bool(const QString& billCode)>& writeLines) {
    return InTransaction("SaveOrderEx", [&](platform::db::DbGate11& db) {
        // An empty table name falls back to the settlement table; the check comes after this
        // choice so that it covers both cases.
        const QString table = headerTable.isEmpty() ? QStringLiteral("Hotel_SFB") : headerTable;
        CheckTable(table);
        if (expense.BillCode.isEmpty())
            throw Refused{QStringLiteral("单据编号不能为空！")};
        expense.ID = NewID(db, table);
        expense.BillMan = core::gUserName;
        // A date already on the expense is kept, and only a missing one becomes the current time.
        if (expense.BillDate.isEmpty())
            expense.BillDate = bills::NowText();
        AddStayRow(db, table, expense);
        // The header goes in first, and a false result from the callback is turned into an
        // exception so that a header does not stay behind without its lines.
        if (writeLines && !writeLines(expense.BillCode))
            throw platform::AppError(platform::errnum::DatabaseError, QStringLiteral("SaveFee"));
    });
}

// Books a deposit for a stay that is already open. After success movement.YJMoney holds the stay's
// total deposit, as RecordDeposit leaves it.
SaveResult AddDeposit(clsHotel& movement, const QString& stayBillCode)
{
    return InTransaction("HotelAddYJ", [&](platform::db::DbGate11& db) {
        if (movement.BillCode.isEmpty() || stayBillCode.isEmpty())
            throw Refused{QStringLiteral("单据编号不能为空！")};
        RecordDeposit(db, movement, stayBillCode);
    });
}

// Settles a bill taken from src: returns the deposit if asked, writes the settlement row, frees
// each resource of the group, closes the stays and fixes the figures of the open lines. The bill
// is changed on the way, so after a failure its fields may no longer match the database.
SaveResult Checkout(const CheckoutRequest& request, clsHotel& bill, const clsHotel& src, const QVector<GroupRow>& group,
                    const QVector<clsMtlPtr>& lines)
{
    // A source with a settlement state was settled before, for instance on account, and does not
    // refresh the member's total again at the end.
    const bool firstSettlement = src.JSState.isEmpty();
    SaveResult result = InTransaction("SavePropEx", [&](platform::db::DbGate11& db) {
        CheckResourceTable(request.resTable);
        CheckTable(request.headerTable);
        CheckTable(request.lineTable);
        if (bill.BillCode.isEmpty())
            throw Refused{QStringLiteral("单据编号不能为空！")};
        // A settlement saved again under the same number replaces the earlier row.
        core::BoundExec(db, QStringLiteral("Delete From %1 Where BillCode=?").arg(request.headerTable), {bill.BillCode});
        // The refund is a negative movement under the settlement's number, tied to the stay. A
        // deposit of 500 gives a movement of -500, RecordDeposit sums the stay to 0, and 0 is what
        // the settlement then stores.
        if (bill.mbTYJ != 0 && bill.GZMoney != 0 && bill.YJMoney > 0) {
            clsHotel refund = *bill.Clone();
            refund.YJMoney = -bill.YJMoney;
            refund.XZDays = 0;
            RecordDeposit(db, refund, src.BillCode);
            // The settlement holds what is left of the stay's deposit.
            bill.YJMoney = refund.YJMoney;
        }
        if (bill.JSState.isEmpty())
            bill.JSState = QStringLiteral("已结账");
        // Follows the default above and overrides any chosen state: paying an on-account bill
        // always ends as settled.
        if (src.JSState == QStringLiteral("挂账")) {
            bill.JSState = QStringLiteral("已结账");
            // A bill type that offers no payment mode settles the account
            // without one rather than under the default the save put in.
            if (!request.headerHasSKMode)
                bill.SKMode.clear();
            // The on-account row is removed only if it holds no deposit. One with a deposit stays
            // and is marked settled further down; after a removal that later update finds no row.
            if (src.YJMoney == 0)
                core::BoundExec(db, QStringLiteral("Delete From %1 Where BillCode=?").arg(request.headerTable),
                                {src.BillCode});
        }
        bill.BillMan = core::gUserName;
        // With flagF 3 the bill keeps the date of its source; otherwise it is dated at the
        // checkout.
        bill.BillDate = request.flagF == 3 ? src.BillDate : bills::NowText();
        bill.ID = NewID(db, request.headerTable);
        {
            // The block closes the recordset before the updates below run on the same connection.
            const auto rs = core::BoundRows(db, QStringLiteral("Select * From %1 Where 1=-1").arg(request.headerTable));
            rs->AddNew();
            bill.Serial(false, rs.get());
            // Not every header table has a column for the signer, and setting one that is absent
            // must be avoided.
            if (!request.signer.isEmpty() && rs->HasField(QStringLiteral("SignMan")))
                rs->SetValue(QStringLiteral("SignMan"), request.signer);
            rs->Update();
        }
        const bool plates = request.resTable.toUpper() == QLatin1String("YL_SP");
        // With cleaningMinutes at 30 a room goes to state 3, from which ChangeState can set it to
        // 0; a row of YL_SP, or a room without cleaning time, is available at once.
        const long freedState = !plates && request.cleaningMinutes > 0 ? 3 : 0;
        const QDateTime now = core::Now();
        for (const auto& row : group) {
            // A flagF of 3 has no resource to give back, and ReleaseResource would refuse it and
            // cancel the checkout.
            if (request.flagF != 3)
                ReleaseResource(db, request.resTable, row.code, row.billCode, freedState);
            // Each stay of the group is closed under its own bill number and pointed to the common
            // settlement, which is how a merged group is traced to the bill that paid.
            core::BoundExec(db,
                            QStringLiteral("Update Hotel_BKKD Set RZState=?, CustomerCode=?, Customer=?, RelBillCode=?, "
                                           "EndDate=? Where BillCode=?"),
                            {QStringLiteral("已经离店"), bill.CustomerCode, bill.Customer, bill.BillCode, now,
                             row.billCode});
            // A returned bill keeps no consumption lines. The statement names the source bill and
            // not the row, so after the first pass it finds nothing more.
            if (bill.JSState == QStringLiteral("退单"))
                core::BoundExec(db, QStringLiteral("Delete From Hotel_XFMX Where BillCode=?"), {src.BillCode});
        }
        if (src.JSState == QStringLiteral("挂账"))
            core::BoundExec(db, QStringLiteral("Update %1 Set JSState=?, SKMode=? Where BillCode=?").arg(request.headerTable),
                            {QStringLiteral("已结账"), bill.SKMode, src.BillCode});
        // Lines already marked as saved keep their stored figures. For the others the amounts from
        // the screen are written and the timing is stopped; ID, code and bill must all match, so
        // no other bill's line can be hit.
        for (const auto& line : lines) {
            if (line->IsSaved)
                continue;
            core::BoundExec(db,
                            QStringLiteral("Update %1 Set StopJS=1, Amount=?, Agio=?, OriginPrice=?, CJPrice=?, Price=?, "
                                           "SumP=? Where ID=? And CLCode=? And BillCode=?")
                                .arg(request.lineTable),
                            {line->Amount(), line->Agio(), line->OriginPrice(), line->CJPrice(), line->Price(),
                             line->SumP(), qlonglong(line->ID), line->Code, line->BillCode});
        }
    });
    // Only after a successful commit, and only for a first settlement with a customer.
    if (result.ok && firstSettlement && !bill.CustomerCode.isEmpty())
        UpdateMemberTotalEx(QStringLiteral("jxc_iock"), bill.CustomerCode);
    return result;
}

// Moves an open bill to another room. Within the same room group only the code changes and the fee
// goes on; in another group the stay's start is reset and a new fee line is added at the new
// room's price. The bill number stays the same throughout.
SaveResult ChangeRoom(const QString& resTable, clsHotel& newRoom, const clsHotel& oldRoom, bool deleteOldRoomFee)
{
    return InTransaction("SavePropEx", [&](platform::db::DbGate11& db) {
        CheckResourceTable(resTable);
        // Moving a room onto itself would claim and release the same row, so it is refused
        // together with a source that has no bill.
        if (oldRoom.BillCode.isEmpty() || newRoom.Code == oldRoom.Code)
            throw Refused{QStringLiteral("请选择另一个可供的房间！")};
        newRoom.BillCode = oldRoom.BillCode;
        // A room merged into another bill stays merged in its new room.
        const auto parent = core::BoundRows(
            db, QStringLiteral("Select ParentID, ParentCode From %1 Where Code=? And BillCode=?").arg(resTable),
            {oldRoom.Code, oldRoom.BillCode});
        // The link is read before the release below, which clears it on the old room.
        const long parentID = parent->Eof() ? 0 : core::IntegerOf(parent->Value(0));
        const QString parentCode = parent->Eof() ? QString() : bills::ValueText(parent->Value(1));
        // Unlike an opening, a change accepts only an available room, not a booked one.
        ClaimResource(db, resTable, newRoom.Code, oldRoom.BillCode, QStringLiteral("0"));
        ReleaseResource(db, resTable, oldRoom.Code, oldRoom.BillCode, 0);
        // A parent equal to the old room means that room was itself the master; the new one then
        // keeps the cleared link that the claim gave it.
        if (!parentCode.isEmpty() && parentCode != oldRoom.Code) {
            core::BoundExec(db, QStringLiteral("Update %1 Set ParentID=?, ParentCode=? Where Code=?").arg(resTable),
                            {qlonglong(parentID), parentCode, newRoom.Code});
            newRoom.ParentID = parentID;
            newRoom.ParentCode = parentCode;
        }
        // Merged resources follow their master.
        core::BoundExec(db, QStringLiteral("Update %1 Set ParentCode=?, ParentID=? Where ParentCode=? And State=1").arg(resTable),
                        {newRoom.Code, qlonglong(newRoom.ID), oldRoom.Code});
        // Every timed line of the bill stops at the change, the old room's
        // fee included; a new room's fee starts afresh below.
        core::BoundExec(db, QStringLiteral("Update Hotel_XFMX Set StopJS=1 Where BillCode=?"), {oldRoom.BillCode});
        // The group decides whether the price continues. After the lines are renamed to the new
        // code, the old fee line stands for the new room.
        if (newRoom.GroupName == oldRoom.GroupName) {
            core::BoundExec(db, QStringLiteral("Update Hotel_BKKD Set Code=? Where BillCode=? And Code=?"),
                            {newRoom.Code, oldRoom.BillCode, oldRoom.Code});
            core::BoundExec(db, QStringLiteral("Update Hotel_XFMX Set CLCode=? Where BillCode=? And CLCode=?"),
                            {newRoom.Code, oldRoom.BillCode, oldRoom.Code});
        } else {
            // Without this deletion the old room's lines remain on the bill, stopped, and are
            // charged beside the new fee.
            if (deleteOldRoomFee)
                core::BoundExec(db, QStringLiteral("Delete From Hotel_XFMX Where BillCode=? And CLCode=?"),
                                {oldRoom.BillCode, oldRoom.Code});
            // The start moves to now, so that time spent in the old room is not counted at the new
            // room's rate.
            core::BoundExec(db, QStringLiteral("Update Hotel_BKKD Set Code=?, BeginDate=? Where BillCode=? And Code=?"),
                            {newRoom.Code, core::Now(), oldRoom.BillCode, oldRoom.Code});
            AddRoomFeeLine(db, newRoom, newRoom.Code, QStringLiteral("房间费"), newRoom.Agio, newRoom.OriginPrice,
                           newRoom.Price, Charged::PriceSet);
        }
        // The totals follow the lines.
        mdlHotel::CalcHotelOrRaise(oldRoom.BillCode, &newRoom);
        // Set after the last write, so a failed move does not leave the object marked as in use.
        newRoom.State = 1;
    });
}

// Changes a state by hand, but only from the state the user saw on the screen. If another station
// changed it first, the update finds no row and the check below refuses.
SaveResult ChangeState(const QString& resTable, const QString& code, long fromState, long toState)
{
    return InTransaction("ChangeState", [&](platform::db::DbGate11& db) {
        CheckResourceTable(resTable);
        // States 1 and 2 belong to opening and booking, which also keep a bill number on the
        // resource. So 3 to 0 is allowed, while 2 to 0 is refused because it would leave that
        // number behind.
        const auto manual = [](long state) { return state == 0 || (state >= 3 && state <= 6); };
        if (!manual(fromState) || !manual(toState))
            throw Refused{QStringLiteral("开单和预订的状态不能在这里更改！")};
        core::BoundExec(db, QStringLiteral("Update %1 Set State=? Where Code=? And State=?").arg(resTable),
                        {qlonglong(toState), code, qlonglong(fromState)});
        // The new state is read back because an update without a matching row gives no error.
        const auto rs = core::BoundRows(db, QStringLiteral("Select State From %1 Where Code=?").arg(resTable), {code});
        if (rs->Eof() || core::IntegerOf(rs->Value(0)) != toState)
            throw Refused{BusyMessage(code)};
    });
}

// Ties the listed resources to the master's bill. Each keeps its own bill number and gets only the
// parent link; one that cannot be joined cancels the whole merge.
SaveResult MergeRooms(const QString& resTable, const clsHotel& master, const QStringList& codes)
{
    return InTransaction("SavePropEx", [&](platform::db::DbGate11& db) {
        CheckResourceTable(resTable);
        // The master pays only while its bill is still open and its own:
        // another station may have checked it out or merged it meanwhile.
        const auto held = core::BoundRows(db, QStringLiteral("Select State, ParentCode From %1 Where Code=?").arg(resTable),
                                          {master.Code});
        const QString masterParent = held->Eof() ? QString() : bills::ValueText(held->Value(1));
        // The master must be in use and have either no parent or itself as parent; otherwise
        // resources would hang on one that is itself paid for by another bill.
        if (held->Eof() || core::IntegerOf(held->Value(0)) != 1 ||
            (!masterParent.isEmpty() && masterParent != master.Code))
            throw Refused{BusyMessage(master.Code)};
        for (const QString& code : codes) {
            // The master may be in the list; its link is cleared, not pointed at itself, and both
            // forms count as unmerged in the check above.
            if (code == master.Code) {
                core::BoundExec(db, QStringLiteral("Update %1 Set ParentID=0, ParentCode='' Where Code=?").arg(resTable), {code});
                continue;
            }
            // Only a resource with a bill open joins another bill, and only
            // while no other station has joined it to a bill of its own.
            core::BoundExec(db,
                            QStringLiteral("Update %1 Set ParentID=?, ParentCode=? Where Code=? And State=1 And "
                                           "(ParentCode Is Null Or ParentCode='' Or ParentCode=Code Or ParentCode=?)")
                                .arg(resTable),
                            {qlonglong(master.ID), master.Code, code, master.Code});
            // Confirms the link, and so also catches a resource that was not in use or already
            // belonged to another master.
            const auto rs = core::BoundRows(db, QStringLiteral("Select ParentCode From %1 Where Code=?").arg(resTable), {code});
            if (rs->Eof() || bills::ValueText(rs->Value(0)) != master.Code)
                throw Refused{BusyMessage(code)};
        }
    });
}

// Takes resources out of a merge. The parent IDs the user's screen showed serve to detect a merge
// changed in the meantime, and one mismatch undoes the whole cancellation.
SaveResult CancelMerge(const QString& resTable, const QStringList& codes, const QHash<QString, long>& seenParents)
{
    return InTransaction("SavePropEx", [&](platform::db::DbGate11& db) {
        CheckResourceTable(resTable);
        for (const QString& code : codes) {
            const auto seen = seenParents.constFind(code);
            // Without a remembered parent there is nothing to compare, so the link is cleared
            // unconditionally.
            if (seen == seenParents.cend()) {
                core::BoundExec(db, QStringLiteral("Update %1 Set ParentID=0, ParentCode='' Where Code=?").arg(resTable),
                                {code});
                continue;
            }
            const auto now = core::BoundRows(db, QStringLiteral("Select ParentID From %1 Where Code=?").arg(resTable), {code});
            if (now->Eof() || core::IntegerOf(now->Value(0)) != *seen)
                throw Refused{BusyMessage(code)};
            // The parent is named again in the condition, so a link changed between the read and
            // this update is not overwritten.
            core::BoundExec(db,
                            QStringLiteral("Update %1 Set ParentID=0, ParentCode='' Where Code=? And ParentID=?").arg(resTable),
                            {code, qlonglong(*seen)});
        }
    });
}

} // namespace frontdesk
