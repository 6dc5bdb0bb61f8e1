// Stock of goods per warehouse, and the stock check of a bill's lines.
#include "AccountSet.h"
#include "BillText.h"
#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/mdlIndex.h"
#include "mdlMtl.h"
#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "startup/AccountSetParameters.h"

#include <QSet>

#include <vector>

using platform::grid::GridControl;

namespace {

// The warehouses of one account set, in their order.
struct WarehouseList {
    QString accountSet; // which account set the list was read from
    QStringList names;
    QStringList codes;
};

// Made empty on the first call and kept for the whole run. The reference lets ResetCKInfo and
// InitCKInfo replace the list in place.
WarehouseList& mDicCK()
{
    static WarehouseList list;
    return list;
}

// Type 1, source srv and database a give the key 1|srv|a; without a connection the key is empty.
// Switching to another database changes the key, and that makes GetCKAmountInfo reload the
// warehouses.
QString AccountSetKey()
{
    if (!core::gDbAdo)
        return QString();
    return QString::number(core::gDbAdo->DBType) + QLatin1Char('|') + core::gDbAdo->DataSource + QLatin1Char('|')
           + core::gDbAdo->DBName;
}

double FirstNumber(const platform::db::RecordsetPtr& rs)
{
    return rs->Eof() ? 0.0 : core::LeadingNumber(bills::ValueText(rs->Value(0)));
}

// The stock of the goods in the warehouse from the recount view (void bills
// are not in it), leaving out one bill when its number is given.
double MovementSum(const QString& ck, const QString& code, const QString& exceptBill)
{
    // IOType carries the sign of a movement: 10 in with IOType 1 and 3 out with -1 give 10 - 3 =
    // 7.
    QString sql = QStringLiteral("Select Sum(IOType * Amount) From v_cjkc Where CKName = ? And CLCode = ?");
    QVariantList params{ck, code};
    if (!exceptBill.isEmpty()) {
        // The null test is needed because SQL does not count null <> 'x' as true, so movements
        // without a bill code would drop out of the sum.
        sql += QStringLiteral(" And (BillCode Is Null Or BillCode <> ?)");
        params << exceptBill;
    }
    return bills::RoundQuantity(FirstNumber(bills::Query(sql, params)));
}

void WriteKeyCell(GridControl& grid, int row, const QString& key, double value)
{
    const int col = grid.ColIndex(key);
    if (col > 0)
        grid.SetTextMatrix(row, col, bills::NumText(value));
}

} // namespace

namespace mdlMtl {

// With the names empty, the next GetCKAmountInfo that has to query reads the warehouses again.
void ResetCKInfo() { mDicCK() = WarehouseList(); }

// Replaces the list row by row in OrderNo order. Errors are logged and not passed on, which is why
// GetCKAmountInfo tests the names again after calling this.
void InitCKInfo()
{
    WarehouseList& list = mDicCK();
    list = WarehouseList();
    list.accountSet = AccountSetKey();
    try {
        const auto rs = bills::Query(QStringLiteral("Select * From JXC_CK Order By OrderNo"));
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString name = bills::ValueText(rs->Value(QStringLiteral("Name")));
            // Names must be unique, since stock rows are matched by warehouse name. A second row
            // with the same name ends the load.
            if (list.names.contains(name))
                throw platform::AppError(457, QStringLiteral("关键字已经同集合中的一个元素相关联"));
            list.names << name;
            list.codes << bills::ValueText(rs->Value(QStringLiteral("Code")));
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlMtl", QStringLiteral("InitCKInfo"));
    }
}

// Serves the text kept in the line unless refresh is set or nothing is kept. A failure is logged
// and returns an empty string, while the line keeps its old text.
QString GetCKAmountInfo(clsMtl& line, bool refresh)
{
    if (!refresh && !line.CKAmountInfo.isEmpty())
        return line.CKAmountInfo;
    try {
        // The list belongs to the account set it was read from.
        if (mDicCK().names.isEmpty() || mDicCK().accountSet != AccountSetKey())
            InitCKInfo();
        const QStringList& names = mDicCK().names;
        // Without names the In list below would be empty, which standard SQL does not accept.
        if (names.isEmpty())
            throw platform::AppError(platform::errnum::DatabaseError, QStringLiteral("没有仓库"));
        QStringList marks;
        QVariantList params;
        // One placeholder per name, so three warehouses give ?,?,?. The goods code must be bound
        // after the names because its placeholder comes last.
        for (const QString& name : names) {
            marks << QStringLiteral("?");
            params << name;
        }
        params << line.Code;
        const auto rs = bills::Query(
            QStringLiteral("Select * From JXC_CKCJB Where CKName In (%1) And CLCode = ?").arg(marks.join(QLatin1Char(','))),
            params);
        QString text = line.Code + QLatin1Char('|') + line.name + QStringLiteral("\r\n");
        for (; !rs->Eof(); rs->MoveNext()) {
            const double amount = core::LeadingNumber(bills::ValueText(rs->Value(QStringLiteral("Amount"))));
            if (amount != 0)
                text += QStringLiteral("仓库:") + bills::ValueText(rs->Value(QStringLiteral("CKName")))
                        + QStringLiteral("|当前库存：") + bills::NumText(amount) + QStringLiteral("\r\n");
        }
        line.CKAmountInfo = text;
        return text;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlMtl", QStringLiteral("GetCKAmountInfo"));
        return QString();
    }
}

// Prefers CKPHAmountInfo when that holds more than blanks or the bare heading. When the stock
// query fails, an empty text lands in the line, so the next call queries again even without
// refresh.
QString GetCKAmountText(clsMtl& line, bool refresh)
{
    line.CKAmountInfo = GetCKAmountInfo(line, refresh);
    const QString heading = line.Code + QLatin1Char('|') + line.name + QStringLiteral("\r\n");
    const QString batches = line.CKPHAmountInfo.trimmed();
    if (!batches.isEmpty() && line.CKPHAmountInfo != heading)
        return line.CKPHAmountInfo;
    return line.CKAmountInfo;
}

// With 12 in stock, 2 of them from billCode, the stored row gets 12 and the book quantity is 10.
// The database is written first, so an error raised there leaves the line and its cells as they
// were.
void UpdateCKKC(GridControl& grid, const QString& ck, clsMtl& line, int row, const QString& billCode)
{
    try {
        const double book = MovementSum(ck, line.Code, billCode);
        // The stored stock row holds the stock of every saved bill; only the
        // book quantity of the count line leaves the bill being edited out.
        const double stock = billCode.isEmpty() ? book : MovementSum(ck, line.Code, QString());
        bills::Execute(QStringLiteral("Update JXC_CKCJB Set Amount = ? Where CKName = ? And CLCode = ?"),
                       {stock, ck, line.Code});
        // QMAmount is renewed only when the grid has that column; otherwise the difference below
        // uses the value the line already had.
        if (grid.ColIndex(QStringLiteral("QMAmount")) > 0) {
            line.QMAmount = book;
            WriteKeyCell(grid, row, QStringLiteral("QMAmount"), book);
        }
        // A counted quantity of 0 is taken as not entered and becomes the book quantity, so with
        // book 10 the difference is 10 - 10 = 0.
        if (line.PDAmount == 0)
            line.PDAmount = book;
        WriteKeyCell(grid, row, QStringLiteral("PDAmount"), line.PDAmount);
        // Counted minus book: 8 counted against 10 gives -2, a shortage.
        line.SetAmount(bills::RoundQuantity(line.PDAmount - line.QMAmount));
        WriteKeyCell(grid, row, QStringLiteral("Amount"), line.Amount());
    } catch (...) {
        mdlFile::WriteErrorLog("mdlMtl", QStringLiteral("UpdateCKKC"));
    }
}

// The empty bill code makes book and stored stock the same sum. UpdateCKKC catches its own errors,
// so one failing row does not stop the others, but a row without a line ends the loop with the
// rows above already updated.
void UpdateCKKCAll(GridControl& grid, const QString& ck)
{
    try {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const clsMtlPtr line = LineOfRow(grid, row);
            if (!line)
                throw platform::AppError(91, QStringLiteral("网格行没有商品明细"));
            UpdateCKKC(grid, ck, *line, row, QString());
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlMtl", QStringLiteral("UpdateCKKCAll"));
    }
}

void UpdateCKKCByMtl(const QString& ck, clsMtl& line)
{
    line.CurCkSumAmount = UpdateCKKCByGoods(ck, {line.Code}).value(line.Code);
}

// First reads the sums and row IDs in chunks, then settles each code once: extra rows are deleted,
// missing rows inserted, and the amounts of existing rows collected for one write at the end. The
// result has an entry for each code given, 0 without movements. Errors go to the caller, unlike in
// UpdateCKKC.
QHash<QString, double> UpdateCKKCByGoods(const QString& rawCk, const QStringList& codes)
{
    const QString ck = rawCk.trimmed();
    QHash<QString, double> sums;
    sums.reserve(codes.size());
    // Codes go in as bound values, a bounded number per statement.
    constexpr qsizetype kChunk = 400;
    QHash<QString, QList<int>> rowsOf; // stored stock row IDs per goods, in ID order
    rowsOf.reserve(codes.size());
    // 900 codes give chunks of 400, 400 and 100, as mid stops at the end of the list.
    for (qsizetype from = 0; from < codes.size(); from += kChunk) {
        const QStringList chunk = codes.mid(from, kChunk);
        QStringList marks;
        QVariantList params{ck};
        for (const QString& code : chunk) {
            marks << QStringLiteral("?");
            params << code;
        }
        const auto moved = bills::Query(
            QStringLiteral("Select CLCode, Sum(IOType * Amount) From v_cjkc Where CKName = ? And CLCode In (%1) Group By CLCode")
                .arg(marks.join(QLatin1Char(','))),
            params);
        for (; !moved->Eof(); moved->MoveNext())
            sums.insert(bills::ValueText(moved->Value(0)),
                        bills::RoundQuantity(core::LeadingNumber(bills::ValueText(moved->Value(1)))));
        const auto rows = bills::Query(
            QStringLiteral("Select ID, CLCode From JXC_CKCJB Where CKName = ? And CLCode In (%1) Order By ID").arg(marks.join(QLatin1Char(','))),
            params);
        // Reading in ID order puts the lowest ID first in each list, and that row survives. A code
        // repeated in a later chunk adds its IDs again without changing which is first.
        for (; !rows->Eof(); rows->MoveNext())
            rowsOf[bills::ValueText(rows->Value(1))]
                << bills::WholeOf(core::LeadingNumber(bills::ValueText(rows->Value(0))));
    }
    platform::db::DbGate11& db = bills::AccountSet();
    QSet<QString> done;
    done.reserve(codes.size());
    std::vector<QVariantList> stored; // the amounts of the rows there are, written together at the end
    for (const QString& code : codes) {
        // A repeated code is settled once; for goods without a row, a second pass would try to
        // insert again.
        if (done.contains(code))
            continue;
        done.insert(code);
        const double amount = sums.value(code);
        sums.insert(code, amount);
        const QList<int> rows = rowsOf.value(code);
        if (!rows.isEmpty()) {
            // One row per warehouse and goods: extra rows go, the first keeps its limits.
            if (rows.size() > 1) {
                // A failed statement raises and fails the command that recounts.
                const platform::db::StatementsFailTogether together(db);
                bills::Execute(QStringLiteral("Delete From JXC_CKCJB Where CKName = ? And CLCode = ? And ID <> ?"),
                               {ck, code, rows.first()});
            }
            // Amount before ID, the order of the placeholders in the closing update.
            stored.push_back({amount, rows.first()});
            continue;
        }
        const std::optional<int> added = mdlIndex::InsertWithNewID(&db, QStringLiteral("JXC_CKCJB"), QString(), [&](int id) {
            return db.ExecSqlParams(
                QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount, GG) Values (?, ?, ?, ?, '1')"),
                {id, ck, code, amount});
        });
        if (added)
            continue;
        // Another workstation made the row meanwhile: it takes the sum.
        bills::Execute(QStringLiteral("Update JXC_CKCJB Set Amount = ?, GG = '1' Where CKName = ? And CLCode = ?"),
                       {amount, ck, code});
    }
    const platform::db::StatementsFailTogether together(db);
    bills::ExecuteEach(QStringLiteral("Update JXC_CKCJB Set Amount = ?, GG = '1' Where ID = ?"), stored);
    return sums;
}

void UpdatePHByMtl(GridControl&, const QString&, clsMtl&, long, long, const QString&) {}

// With 5 in stock, ioType -1 and amount 8, after is 5 - 8 = -3 and the row is refused, unless the
// goods type or the setting allows it. An amount of 5 leaves 0 and passes. An error also returns
// false, so a row that could not be checked does not pass.
bool IsValidMtlEx(const QString& ck, clsMtl& line, long ioType, double earlierOnBill)
{
    QString statement;
    try {
        statement = QStringLiteral(
            "Select Sum(Amount * IOType) From v_cjio Where CKName = ? And CLCode = ? "
            "And (BillCode Is Null Or BillCode <> ?) And (FlagE Is Null Or FlagE <> -1)");
        // The query leaves the whole bill out, so what its rows above move has to be added here.
        const double before =
            bills::RoundQuantity(FirstNumber(bills::Query(statement, {ck, line.Code, line.BillCode})) + earlierOnBill);
        statement = QStringLiteral("Select UpAmount, DownAmount From JXC_CKCJB Where CKName = ? And CLCode = ? Order By ID");
        const auto limits = bills::Query(statement, {ck, line.Code});
        double up = 0;
        double down = 0;
        if (!limits->Eof()) {
            up = core::LeadingNumber(bills::ValueText(limits->Value(0)));
            down = core::LeadingNumber(bills::ValueText(limits->Value(1)));
        }
        const double after = bills::RoundQuantity(before + ioType * line.Amount());
        // The line gets these values before GetWarnMsg is called, which is handed only the
        // warehouse. A refused line keeps them too.
        line.CurCkSumAmount = after;
        line.UpAmount = up;
        line.DownAmount = down;
        const QString warning = line.GetWarnMsg(ck);
        const bool mayGoNegative = line.MtlType == 1 || line.MtlType == 2 || line.MtlType == 6;
        if (!mayGoNegative && startup::gAllowZeroKC == 0 && after < 0) {
            const QString cr = QStringLiteral("\r");
            platform::ui::MsgBox(
                QStringLiteral("  商品[") + line.Code + QStringLiteral("  ") + line.name + QStringLiteral("]在仓库 [") + ck
                    + QStringLiteral("]中当前库存为 [ ") + bills::NumText(before) + QStringLiteral("],将出现负库存")
                    + bills::NumText(after) + QStringLiteral("小于零!") + cr + cr
                    + QStringLiteral(" 因为您在系统选项中设置了不允许零库存出库,整张单据将无法保存，请您先增加该商品库存再做出库操作！")
                    + cr + cr
                    // The way to the setting follows this program's own menus.
                    + QStringLiteral("您可以在【工具】-【系统选项】中的【进销存】设置中 【仓库选项设置】中设置 是否允许负库存出库！"),
                platform::ui::vbExclamation);
            return false;
        }
        if (!warning.isEmpty())
            platform::ui::MsgBox(warning, platform::ui::vbExclamation);
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlMtl", QStringLiteral("IsValidMtlEx"), statement);
        return false;
    }
}

// Returns the first grid row refused, or nullopt when none is. Take two rows of 6, 10 in stock,
// ioType -1 and goods that may not go negative: the first leaves 4, the second starts from 10 - 6
// = 4 and would end at -2, so the second row is returned.
std::optional<int> CheckGridStock(GridControl& grid, const QString& ck, long ioType)
{
    QHash<QString, double> earlier; // what the rows above move, per goods
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const clsMtlPtr line = LineOfRow(grid, row);
        if (!line || line->Code.isEmpty())
            continue;
        if (!IsValidMtlEx(ck, *line, ioType, earlier.value(line->Code)))
            return row;
        earlier[line->Code] += ioType * line->Amount();
    }
    return std::nullopt;
}

} // namespace mdlMtl
