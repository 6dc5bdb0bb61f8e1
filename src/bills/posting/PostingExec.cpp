// Executed quantities, returned money and finished flags of source bills,
// the same recomputation whether a referring bill was saved, deleted or
// voided; and the settled money of stock bills.
#include "PostingSupport.h"
#include "bills/mdlMtl.h"
#include "core/Clock.h"
#include "core/UserOptions.h"
#include "mdlJxc.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "startup/AccountSetParameters.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace {

using posting::Fail;

// The cell goes through text to its leading number, the same way the positional reads below do it.
double Number(const platform::db::RecordsetPtr& rs, const char* column)
{
    return core::LeadingNumber(bills::ValueText(rs->Value(QString::fromLatin1(column))));
}

// Lines of a referring line table that count: not on a void bill.
QString LiveLines(const QString& alias = QString())
{
    const QString column = alias.isEmpty() ? QStringLiteral("EditFlag") : alias + QStringLiteral(".EditFlag");
    // The brackets matter because callers join this with And; without them the Or would let in
    // lines of other bills. A line whose EditFlag was never set counts as live.
    return QStringLiteral("(") + column + QStringLiteral(" Is Null Or ") + column + QStringLiteral(" > -1)");
}

// One line of a source bill as the recount needs it. The last two fields name the bill this line
// itself came from, which lets a return be followed one level further up.
struct SourceLine {
    long id = 0;
    QString code;
    double amount = 0;
    QString relBillCode;
    long relOrderType = 0;
};

// The order by OrderNo and then ID is part of the result: ShareOut fills lines in this order and
// gives the remainder to the last line of each goods.
std::vector<SourceLine> SourceLines(const QString& table, const QString& billCode)
{
    std::vector<SourceLine> lines;
    const auto rs = bills::Query(QStringLiteral("Select ID, CLCode, Amount, RelBillCode, RelOrderType From ") + table
                                     + QStringLiteral(" Where BillCode = ? And ") + LiveLines()
                                     + QStringLiteral(" Order By OrderNo, ID"),
                                 {billCode});
    for (; !rs->Eof(); rs->MoveNext()) {
        SourceLine line;
        // Values are read by position, so these indexes must stay in step with the Select list
        // above.
        line.id = bills::WholeOf(core::LeadingNumber(bills::ValueText(rs->Value(0))));
        line.code = bills::ValueText(rs->Value(1));
        line.amount = core::LeadingNumber(bills::ValueText(rs->Value(2)));
        line.relBillCode = bills::ValueText(rs->Value(3));
        line.relOrderType = bills::WholeOf(core::LeadingNumber(bills::ValueText(rs->Value(4))));
        lines.push_back(line);
    }
    return lines;
}

// Shares each goods' total out over the source lines of that goods in line
// order: each line up to its quantity, the last one takes what remains.
void ShareOut(const QString& table, const QString& column, const std::vector<SourceLine>& lines,
              QHash<QString, double> remaining)
{
    // Later lines overwrite earlier ones, which leaves the ID of the last line for each goods
    // code.
    QHash<QString, long> lastLine;
    for (const SourceLine& line : lines)
        lastLine[line.code] = line.id;
    std::vector<QVariantList> shares;
    shares.reserve(lines.size());
    for (const SourceLine& line : lines) {
        // A reference into the function's own copy of the totals, so each share reduces what the
        // next line of the same goods can get. Goods without a total start at 0, which is how a
        // line's old quantity is cleared once nothing refers to it.
        double& left = remaining[line.code];
        // Two lines of one goods with 5 and 3: a total of 6 gives 5 and 1, a total of 4 gives 4
        // and 0, and a total of 10 gives 5 and 5, so an excess stays visible on the last line. A
        // negative total gives 0 to the first and the whole negative amount to the last.
        const double share = line.id == lastLine.value(line.code) ? left : std::max(0.0, std::min(left, line.amount));
        left -= share;
        shares.push_back({share, qlonglong(line.id)});
    }
    const platform::db::StatementsFailTogether together(bills::AccountSet());
    bills::ExecuteEach(QStringLiteral("Update ") + table + QStringLiteral(" Set ") + column +
                           QStringLiteral(" = ? Where ID = ?"),
                       shares);
}

// The sum of the expression over the referring lines of the source, per goods.
QHash<QString, double> TotalsByGoods(const QString& expression, const QString& table, const QString& source)
{
    // Goods no live line refers to are absent here rather than 0; ShareOut treats both alike.
    QHash<QString, double> totals;
    const auto rs = bills::Query(QStringLiteral("Select CLCode, Sum(") + expression + QStringLiteral(") From ") + table
                                     + QStringLiteral(" Where RelBillCode = ? And ") + LiveLines()
                                     + QStringLiteral(" Group By CLCode"),
                                 {source});
    for (; !rs->Eof(); rs->MoveNext())
        totals.insert(bills::ValueText(rs->Value(0)), core::LeadingNumber(bills::ValueText(rs->Value(1))));
    return totals;
}

// Recomputes a source bill from the lines that refer to it instead of adding or subtracting a
// difference, so repeating it gives the same quantities. Run picks the rule by the pair of bill
// types and writes quantities; Flag then derives the finished flag from them, so it has to come
// second.
class SourceRecount {
public:
    // Recomputes one source bill for a referring bill type; each source is
    // recomputed once per command, so returns that name each other end.
    void Run(const QString& relBillCode, int orderType, int relOrderType, const clsOrder* cOrder)
    {
        if (relBillCode.isEmpty())
            return;
        // The types belong to the key because the same source code can need a different rule for
        // another referring type.
        const QString key = relBillCode + QLatin1Char('|') + QString::number(orderType) + QLatin1Char('|')
                            + QString::number(relOrderType);
        if (mVisited.contains(key))
            return;
        // Marked before the work starts, because Returned calls Run again from inside it; marking
        // afterwards would let bills that name each other recurse without end.
        mVisited.insert(key);
        const mdlJxc::BillTraits referring = mdlJxc::TraitsOf(orderType);
        const mdlJxc::BillTraits source = mdlJxc::TraitsOf(relOrderType);
        // The order of these tests matters: a return type takes this branch whatever its number.
        // Type 51 is recounted only against 4702, through Issued, or against 6, through the last
        // branch; with other sources nothing happens.
        if (referring.isReturn)
            Returned(relBillCode, referring, source, cOrder);
        else if (orderType == 51 && relOrderType == 4702)
            Issued(relBillCode);
        else if (orderType == 4701 || orderType == 4703)
            return;
        else if (orderType == 4702)
            Planned(relBillCode, cOrder);
        else if (orderType == 4704)
            Accepted(relBillCode, cOrder);
        else if (orderType != 51 || relOrderType == 6)
            Executed(relBillCode, referring, source, relOrderType);
    }

private:
    // Bill types that have no header or line table cannot be recounted, and their callers leave
    // quietly.
    static bool Lockable(const mdlJxc::BillTraits& source)
    {
        return !source.headerTable.isEmpty() && !source.lineTable.isEmpty();
    }

    static void LockSource(const mdlJxc::BillTraits& source, const QString& code)
    {
        posting::LockRows(source.headerTable, QStringLiteral("FlagF"), QStringLiteral("Code = ?"), {code});
    }

    // The usual case: what the referring lines carry, net of what was in
    // turn carried out of them (received less returned).
    void Executed(const QString& code, const mdlJxc::BillTraits& referring, const mdlJxc::BillTraits& source,
                  int relOrderType)
    {
        if (!Lockable(source) || referring.lineTable.isEmpty() || relOrderType == 4 || relOrderType == 7)
            return;
        // The header is locked before lines and totals are read, so that two recounts of one
        // source do not both write sums taken before the other's change.
        LockSource(source, code);
        const std::vector<SourceLine> lines = SourceLines(source.lineTable, code);
        // A referring line of 10 from which 3 have been returned counts as 7 towards the source.
        // This relies on AmountExec of the referring lines being up to date already.
        ShareOut(source.lineTable, QStringLiteral("AmountExec"), lines,
                 TotalsByGoods(QStringLiteral("Amount - AmountExec"), referring.lineTable, code));
        // Sources of type 1 also get today's date at midnight on all their lines, each time they
        // are recounted and whatever the totals came to.
        if (relOrderType == 1)
            bills::Execute(QStringLiteral("Update ") + source.lineTable + QStringLiteral(" Set SJJHDate = ? Where BillCode = ?"),
                           {QDateTime(core::Today(), QTime(0, 0)), code});
    }

    // A return: the returned money of its source, the returned quantities of
    // the source's lines, and by option the orders above.
    void Returned(const QString& code, const mdlJxc::BillTraits& referring, const mdlJxc::BillTraits& source,
                  const clsOrder* cOrder)
    {
        if (!Lockable(source))
            return;
        LockSource(source, code);
        // The money is summed over whole return bills of this type, while the quantities below
        // come from their lines.
        const double money = posting::SumOf(
            QStringLiteral("Select Sum(SumP) From v_cjio Where RelBillCode = ? And OrderType = ? And ")
                + posting::NotVoid(),
            {code, referring.orderType});
        bills::Execute(QStringLiteral("Update ") + source.headerTable + QStringLiteral(" Set YTMoney = ? Where Code = ?"),
                       {money, code});
        const std::vector<SourceLine> lines = SourceLines(source.lineTable, code);
        // Return lines count with their full Amount here, not net as in Executed.
        ShareOut(source.lineTable, QStringLiteral("AmountExec"), lines,
                 TotalsByGoods(QStringLiteral("Amount"), referring.lineTable, code));
        // Only the value 1 carries the return further up; otherwise the orders behind the source
        // keep their quantities.
        if (startup::gTHAutoCalcDD != 1)
            return;
        // Several lines may come from the same order, which needs only one pass.
        QStringList seen;
        for (const SourceLine& line : lines) {
            if (line.relBillCode.isEmpty() || seen.contains(line.relBillCode))
                continue;
            seen << line.relBillCode;
            // The source now plays the referring bill. This must follow the ShareOut above, since
            // the order's total is taken net of the AmountExec just written: with 10 ordered, 10
            // received and 4 returned, the receipt line holds 4 and the order line drops to 6.
            Run(line.relBillCode, source.orderType, static_cast<int>(line.relOrderType), cOrder);
            // In that example 4 are open again, so the order's FlagF goes back to 0.
            Flag(line.relBillCode, static_cast<int>(line.relOrderType));
        }
    }

    // A material issue against a processing order: its materials' issued
    // quantities.
    void Issued(const QString& code)
    {
        // The quantities go to LYAmount of the 4702 lines, a column apart from the AmountExec the
        // other rules use.
        const mdlJxc::BillTraits source = mdlJxc::TraitsOf(4702);
        LockSource(source, code);
        const std::vector<SourceLine> lines = SourceLines(source.lineTable, code);
        ShareOut(source.lineTable, QStringLiteral("LYAmount"), lines,
                 TotalsByGoods(QStringLiteral("Amount"), QStringLiteral("JXC_IOCKCJB"), code));
    }

    // A processing order: the quantity its plan has put into processing.
    void Planned(const QString& code, const clsOrder* cOrder)
    {
        // This rule needs the referring bill itself; a caller passing null may do so only for
        // types other than 4702 and 4704.
        if (!cOrder)
            Fail(QStringLiteral("没有加工单"));
        // The bill's own reference decides whether there is a plan to update; the update then goes
        // by the code passed in.
        if (cOrder->RelBillCode.isEmpty())
            return;
        posting::LockRows(QStringLiteral("SC_JHD"), QStringLiteral("FlagF"), QStringLiteral("Code = ?"), {code});
        // Sums every processing order of the plan that is not void, so saving, voiding or deleting
        // one of them needs no separate arithmetic.
        const double amount = posting::SumOf(
            QStringLiteral("Select Sum(JGAmount) From SC_JGD Where RelBillCode = ? And ") + posting::NotVoid(), {code});
        bills::Execute(QStringLiteral("Update SC_JHD Set YXDAmount = ? Where Code = ?"), {amount, code});
    }

    // An acceptance bill: the accepted and rejected quantities of its
    // processing order and of the order's materials. A product without a
    // bill of materials has no materials to update; the next lines go on.
    void Accepted(const QString& code, const clsOrder* cOrder)
    {
        if (!cOrder)
            Fail(QStringLiteral("没有验收单"));
        posting::LockRows(QStringLiteral("SC_JGD"), QStringLiteral("FlagF"), QStringLiteral("Code = ?"), {code});
        // The products come from the stored lines of this acceptance bill, so the recount has to
        // run while those lines still exist; with none left, nothing is updated. Void lines are
        // not filtered out here on purpose of the result: their products must be visited for the
        // sums below to fall.
        const auto own = bills::Query(QStringLiteral("Select CLCode From SC_YSDetail Where BillCode = ? Order By OrderNo, ID"),
                                      {cOrder->Code});
        for (; !own->Eof(); own->MoveNext()) {
            const QString product = bills::ValueText(own->Value(0));
            const QVariantList which{code, product};
            const QString where = QStringLiteral(" From SC_YSDetail Where RelBillCode = ? And CLCode = ? And ") + LiveLines();
            // Both sums cover the live lines of all acceptance bills for this order and product,
            // not just this bill, so a product listed twice merely writes the same values again.
            const double accepted = posting::SumOf(QStringLiteral("Select Sum(YSAmount)") + where, which);
            const double rejected = posting::SumOf(QStringLiteral("Select Sum(FPAmount)") + where, which);
            bills::Execute(QStringLiteral("Update SC_JGD Set SYAmount = ?, FPAmount = ? Where Code = ?"),
                           {accepted, rejected, code});
            // Only parts that also exist in Pub_CJB are returned by the join; other parts of the
            // product are passed over.
            const auto parts = bills::Query(
                QStringLiteral("SELECT B.Amount AS BomAmount, B.Code FROM SC_BOM AS B INNER JOIN Pub_CJB AS C ON B.Code = "
                               "C.Code Where B.ParentCode = ?"),
                {product});
            for (; !parts->Eof(); parts->MoveNext()) {
                const double perUnit = Number(parts, "BomAmount");
                // Rejected pieces used up material too, so SYAmount of a part covers both, unlike
                // the header's, which holds the accepted quantity alone. With 8 accepted, 2
                // rejected and a BomAmount of 3, the part gets 30 and 6.
                bills::Execute(QStringLiteral("Update SC_JGDetail Set SYAmount = ?, FPAmount = ? Where BillCode = ? And CLCode = ?"),
                               {(accepted + rejected) * perUnit, rejected * perUnit, code,
                                bills::ValueText(parts->Value(QStringLiteral("Code")))});
            }
        }
    }

public:
    // Works from the stored lines alone and keeps no record of visits, so it can be called without
    // a recount object and as often as needed.
    static void Flag(const QString& code, int orderType)
    {
        if (code.isEmpty() || orderType == 4 || orderType == 7)
            return;
        const mdlJxc::BillTraits source = mdlJxc::TraitsOf(orderType);
        // Only headers in these two tables get their flag here; sources kept elsewhere are left
        // alone.
        if (source.headerTable != QLatin1String("JXC_Order") && source.headerTable != QLatin1String("JXC_IOCK"))
            return;
        // Counts lines with something still open. Lines of 5 and 3 with 5 and 1 executed give one
        // open line; an overfilled line does not make up for it, because lines are not summed
        // together.
        const double open = posting::SumOf(QStringLiteral("Select Count(*) From ") + source.lineTable
                                               + QStringLiteral(" Where Amount - AmountExec > 0 And BillCode = ?"),
                                           {code});
        // The flag is set in both directions, so a finished source reopens when a referring bill
        // goes. A source without lines counts as finished.
        bills::Execute(QStringLiteral("Update ") + source.headerTable + QStringLiteral(" Set FlagF = ? Where Code = ?"),
                       {open > 0 ? 0 : 1, code});
    }

private:
    // Lives as long as the recount object, so the object's lifetime decides how far "once per
    // source" reaches.
    QSet<QString> mVisited;
};

// The settled money of a stock bill from the settlement lines naming it.
void Settled(const QString& relBillCode, long orderType, long relOrderType, const QString& remark)
{
    // The settlement's type supplies the tables to sum from, the source's type the table to write
    // to; only sources held in JXC_IOCK have settled money.
    const mdlJxc::BillTraits settlement = mdlJxc::TraitsOf(static_cast<int>(orderType));
    const mdlJxc::BillTraits source = mdlJxc::TraitsOf(static_cast<int>(relOrderType));
    if (source.headerTable == QLatin1String("JXC_IOCK")) {
        // A stock table without the settled-money column is an account set
        // that was never upgraded: the user is told what to do, and the
        // command fails as a whole.
        const auto upgradeNeeded = [](auto&& write) {
            try {
                write();
            } catch (...) {
                platform::ui::MsgBox(QStringLiteral("系统检测到您使用的是旧版本数据库，请重启软件后做升级数据库操作，或者联系软件开发商升级为最新数据库版本！"),
                                     platform::ui::vbExclamation);
                throw;
            }
        };
        // The lock names YSFMoney, so a table without that column already fails here, before
        // anything is summed or written.
        upgradeNeeded([&] {
            posting::LockRows(source.headerTable, QStringLiteral("YSFMoney"), QStringLiteral("Code = ?"), {relBillCode});
        });
        // A line counts only if neither it nor its settlement header is void. The sum is taken
        // afresh over all settlements naming the bill, so payments of 100 and 50 give 150, and
        // voiding the second brings it back to 100.
        const double money = posting::SumOf(
            QStringLiteral("Select Sum(D.BCSFMoney) From ") + settlement.lineTable
                + QStringLiteral(" AS D INNER JOIN ") + settlement.headerTable
                + QStringLiteral(" AS S ON S.Code = D.BillCode Where D.RelBillCode = ? And ") + LiveLines(QStringLiteral("D"))
                + QStringLiteral(" And ") + posting::NotVoid(QStringLiteral("S")),
            {relBillCode});
        upgradeNeeded(
            [&] { bills::Execute(QStringLiteral("Update JXC_IOCK Set YSFMoney = ? Where Code = ?"), {money, relBillCode}); });
    }
    // The receipt's remark onto the source's lines; a removed receipt leaves
    // the remarks as they are.
    if (orderType == 81 && core::gAutoCalcCMtlAmount != 0 && !remark.isEmpty() && !source.lineTable.isEmpty())
        bills::Execute(QStringLiteral("Update ") + source.lineTable + QStringLiteral(" Set Remark = ?, Memos = ? Where BillCode = ?"),
                       {remark, remark, relBillCode});
}

} // namespace

namespace mdlJxc {

// Writes the quantities only; the finished flag is a separate call to UpdateRelOrderFlag. cOrder
// may be null unless orderType is 4702 or 4704 and the rule for it is reached.
bool UpdateRelOrderExec(const QString& relBillCode, long orderType, long relOrderType, const clsOrder* cOrder)
{
    // A source with many lines takes a while; the pointer comes back on
    // every way out, a failure's too.
    const platform::ui::WaitCursor wait;
    return posting::Posted("UpdateRelOrderExec", QStringLiteral("cMtl"), [&] {
        SourceRecount().Run(relBillCode, static_cast<int>(orderType), static_cast<int>(relOrderType), cOrder);
        return true;
    });
}

// Call it after UpdateRelOrderExec for the same source, because the flag is read off the
// AmountExec values written there.
bool UpdateRelOrderFlag(const QString& billCode, long orderType)
{
    return posting::Posted("UpdateRelOrderFlag", QStringLiteral("cMtl"), [&] {
        SourceRecount::Flag(billCode, static_cast<int>(orderType));
        return true;
    });
}

bool UpdateRelOrderInfo(const clsOrder& cOrder, platform::grid::GridControl& grid)
{
    return posting::Posted("UpdateRelOrderInfo", QStringLiteral("cMtl"), [&] {
        const BillTraits traits = TraitsOf(static_cast<int>(cOrder.OrderType()));
        // One object serves the whole grid, so twenty rows from the same order recount it once.
        // That first pass reads the database rather than the grid, so the bill's lines must
        // already be in their final state before this runs.
        SourceRecount recount;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            // The bill type's rollback kind picks what a row is taken for; with any kind other
            // than these two, the rows have no effect.
            if (traits.rollback == Rollback::GoodsSources) {
                const clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
                // Rows without a line object or without a source are normal in a goods grid and
                // are skipped.
                if (!line || line->RelBillCode.isEmpty() || line->RelOrderType == 0)
                    continue;
                recount.Run(line->RelBillCode, static_cast<int>(cOrder.OrderType()), static_cast<int>(line->RelOrderType),
                            &cOrder);
                // Runs for each row, even where the recount was skipped as already done; it then
                // writes the same flag again.
                SourceRecount::Flag(line->RelBillCode, static_cast<int>(line->RelOrderType));
            } else if (traits.rollback == Rollback::SettledMoney) {
                const QVariant data = grid.RowData(row);
                // Settlement rows are stricter than goods rows: one without its fee object fails
                // the command, since its source's money could not be brought up to date.
                if (!data.canConvert<clsFeePtr>() || !data.value<clsFeePtr>())
                    Fail(QStringLiteral("第 %1 行没有结算明细").arg(row));
                const clsFeePtr fee = data.value<clsFeePtr>();
                // The empty remark keeps Settled from overwriting the remarks on the source's
                // lines.
                if (!fee->RelBillCode.isEmpty())
                    Settled(fee->RelBillCode, cOrder.OrderType(), fee->RelOrderType, QString());
            }
        }
        return true;
    });
}

bool UpdateRelOrderByMtl(const clsOrder& cOrder, const clsMtl& cMtl)
{
    // Type 0 means the line has no source, which counts as success.
    if (cMtl.RelOrderType == 0)
        return true;
    return posting::Posted("UpdateRelOrderByMtl", QStringLiteral("cMtl"), [&] {
        // The same two steps as for a grid row, but with a fresh recount object per call, so calls
        // for several lines of one source repeat the work.
        SourceRecount().Run(cMtl.RelBillCode, static_cast<int>(cOrder.OrderType()), static_cast<int>(cMtl.RelOrderType),
                            &cOrder);
        SourceRecount::Flag(cMtl.RelBillCode, static_cast<int>(cMtl.RelOrderType));
        return true;
    });
}

// SaveFee calls this after storing each row, so the sum includes that row. Two rows of 100 and 50
// for one bill write 100 first and 150 after the second, on top of what other settlements paid.
bool UpdateRelOrderByFee(const QString& relBillCode, long orderType, long relOrderType, const QString& remark)
{
    return posting::Posted("UpdateRelOrderByFee", QStringLiteral("cOrder"), [&] {
        Settled(relBillCode, orderType, relOrderType, remark);
        return true;
    });
}

} // namespace mdlJxc
