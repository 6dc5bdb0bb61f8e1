/*
 * Looks up, writes and deletes goods rows, and carries a changed code or text into the tables that
 * repeat it. The look-ups answer yes, no or failed, so a caller must test for a value before
 * reading it. SyncGoodsCopies first settles whether the old code is shared, then writes the row's
 * edit, the component lines, the order and stock lines, and at last what hangs on a changed code.
 * It takes inUse from its caller, the question IsGoodsInUse answers. Inside a transaction no
 * single statement's result is looked at; the outcome is what Commit returns.
 */
#include "GoodsMaster.h"

#include "bills/clsMtl.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

#include <QRegularExpression>

namespace goods {

using platform::db::DbGate11;
using platform::db::Transaction;

namespace {

// The goods window's own steps: its lines name the window.
const core::ErrOwner kOwner = core::ErrOwner::Object(QStringLiteral("frmGoods"));

// A recordset that could not be opened gives no value, which keeps a failed query from passing as
// "no rows".
std::optional<bool> HasRows(DbGate11& db, const QString& sql, const QVariantList& params) {
    const auto rs = db.OpenRsParams(sql, params);
    if (!rs)
        return std::nullopt;
    return !rs->Eof();
}

// A goods-library file holds goods, groups, prices, bills of materials and
// the stock tables, but no bills.
bool HoldsBills(DbGate11& db) { return db.IsTableExist(QStringLiteral("JXC_IOCKCJB")); }

// Both ways out of SyncGoodsCopies end here, so a failed commit is logged under the old code with
// the database's error text.
bool CommitOrLog(DbGate11& db, Transaction& trans, const QString& oldCode) {
    if (trans.Commit())
        return true;
    mdlFile::WriteErrorLog(kOwner, QStringLiteral("ProcEditMtl"), oldCode, db.ErrorText());
    return false;
}

} // namespace

// A column name cannot be bound like a value and is put into the statement as text, hence this
// test. "CostPrice" passes; "1a", "a b" and an empty name do not.
bool IsPlainColumn(const QString& column) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(column).hasMatch();
}

bool RefusedNotANumber(const platform::grid::GridControl& grid, int col, const QString& text) {
    if (text.trimmed().isEmpty() || core::ReadNumber(text))
        return false;
    platform::ui::MsgBox(grid.TextMatrix(0, col) + QStringLiteral("必须是数字！"), platform::ui::vbExclamation);
    return true;
}

// Without the stock line table the answer is no and neither table is queried. A stock line found,
// or a failed look-up, settles the answer at once; order lines are asked only when there is no
// stock line.
std::optional<bool> IsGoodsInUse(DbGate11& db, const QString& code) {
    if (!HoldsBills(db))
        return false;
    const auto stock = HasRows(db, QStringLiteral("Select ID From JXC_IOCKCJB Where CLCode=?"), {code});
    if (!stock || *stock)
        return stock;
    return HasRows(db, QStringLiteral("Select ID From JXC_OrderCJB Where CLCode=?"), {code});
}

std::optional<bool> IsGoodsCodeTaken(DbGate11& db, const QString& code, long excludeID) {
    // The cast is needed because QVariant has no constructor of its own for long.
    return HasRows(db, QStringLiteral("Select ID From Pub_CJB Where Code=? And ID<>?"), {code, qlonglong(excludeID)});
}

// Expects goods to carry the new code and texts already, while oldCode is the code the lines are
// still stored under.
bool SyncGoodsCopies(DbGate11& db, const QString& oldCode, const clsMtl& goods, bool inUse,
                     const std::optional<MasterEdit>& edit) {
    // Tested before the transaction opens, since the name goes into the update as text.
    if (edit && !IsPlainColumn(edit->column))
        return false;
    // Two goods rows that share a code (an older account set may hold them)
    // share the lines and stock kept under it, which cannot be told apart:
    // the item that leaves the code leaves them all with the one keeping it.
    std::optional<bool> leavesShared = false;
    // An unchanged code leaves nothing behind, so no look-up is made. For goods 7 going from A1 to
    // B2 the question is whether a row other than 7 has A1; leaving out 7 makes the answer the
    // same whether or not its own row has been written yet.
    if (goods.Code != oldCode)
        leavesShared = IsGoodsCodeTaken(db, oldCode, goods.ID);
    if (!leavesShared) {
        mdlFile::WriteErrorLog(kOwner, QStringLiteral("ProcEditMtl"), oldCode, db.ErrorText());
        return false;
    }
    Transaction trans(db);
    if (edit)
        trans.Exec(QStringLiteral("Update Pub_CJB Set %1=? Where ID=?").arg(edit->column),
                   {edit->value, qlonglong(edit->id)});
    // With a shared old code only the edit of the goods row, if there is one, is committed.
    if (*leavesShared)
        return CommitOrLog(db, trans, oldCode);
    trans.Exec(QStringLiteral("Update SC_BOM Set Code=?, Name=?, XHType=?, CodeEx=?, Unit=?, BarCode=? Where Code=?"),
               {goods.Code, goods.name, goods.XHType, goods.CodeEx, goods.Unit, goods.BarCode, oldCode});
    // The texts go first because these lines are found by the old code; once the code updates
    // below have run, the moved lines would no longer match it.
    if (inUse) {
        const QVariantList texts{goods.name, goods.XHType, goods.CodeEx, goods.PinPai, goods.Color, oldCode};
        trans.Exec(QStringLiteral("Update JXC_IOCKCJB Set CLName=?, XHType=?, CodeEx=?, PinPai=?, Color=? Where CLCode=?"),
                   texts);
        trans.Exec(QStringLiteral("Update JXC_OrderCJB Set CLName=?, XHType=?, CodeEx=?, PinPai=?, Color=? Where CLCode=?"),
                   texts);
        // Lines of closed bills keep the code they were closed with.
        trans.Exec(QStringLiteral("Update JXC_OrderCJB Set CLCode=? Where CLCode=? And ID In "
                                  "(Select ID From v_cjdd Where FlagE Is Null Or FlagE<>1)"),
                   {goods.Code, oldCode});
        // Null is tested for by itself: in SQL, Null<>1 is not true, so lines of bills with an
        // empty FlagE would otherwise keep the old code.
        trans.Exec(QStringLiteral("Update JXC_IOCKCJB Set CLCode=? Where CLCode=? And ID In "
                                  "(Select ID From v_cjio Where FlagE Is Null Or FlagE<>1)"),
                   {goods.Code, oldCode});
    }
    // The delete must come before the move. Its owner list leaves out this goods' ID, so after a
    // move from A1 to B2 it would take the goods' own rows too. Null codes are kept out of the
    // list because Not In is never true against a list holding a Null, and nothing would be
    // deleted.
    if (goods.Code != oldCode && db.IsTableExist(QStringLiteral("JXC_CKCJB"))) {
        // Rows left under the new code that no other goods owns are dropped;
        // the goods' own rows, limits included, move with it.
        trans.Exec(QStringLiteral("Delete From JXC_CKCJB Where CLCode=? And CLCode Not In "
                                  "(Select Code From Pub_CJB Where ID<>? And Code Is Not Null)"),
                   {goods.Code, qlonglong(goods.ID)});
        trans.Exec(QStringLiteral("Update JXC_CKCJB Set CLCode=? Where CLCode=?"), {goods.Code, oldCode});
        trans.Exec(QStringLiteral("Update JXC_CKCJBPH Set CLCode=? Where CLCode=?"), {goods.Code, oldCode});
    }
    // Prices and the bills of materials headed by this goods move whether or not the stock table
    // exists or the goods is in use.
    if (goods.Code != oldCode) {
        trans.Exec(QStringLiteral("Update Pub_CJPrice Set Code=? Where Code=?"), {goods.Code, oldCode});
        trans.Exec(QStringLiteral("Update SC_BOM Set ParentCode=? Where ParentCode=?"), {goods.Code, oldCode});
    }
    return CommitOrLog(db, trans, oldCode);
}

// Lines are matched by the current code alone, so those of closed bills get the texts as well.
// Null pointers are skipped like items without a code.
bool SyncLineTexts(DbGate11& db, const std::vector<const clsMtl*>& items, bool unitOnly) {
    Transaction trans(db);
    for (const clsMtl* item : items) {
        if (!item || item->Code.isEmpty())
            continue;
        if (unitOnly) {
            trans.Exec(QStringLiteral("Update JXC_OrderCJB Set Unit=? Where CLCode=?"), {item->Unit, item->Code});
            trans.Exec(QStringLiteral("Update JXC_IOCKCJB Set Unit=? Where CLCode=?"), {item->Unit, item->Code});
        } else {
            // The values follow the order of the question marks in both statements, with the code
            // last for the Where.
            const QVariantList texts{item->name, item->XHType, item->CodeEx, item->PinPai, item->Color, item->Code};
            trans.Exec(QStringLiteral("Update JXC_OrderCJB Set CLName=?, XHType=?, CodeEx=?, PinPai=?, Color=? "
                                      "Where CLCode=?"),
                       texts);
            trans.Exec(QStringLiteral("Update JXC_IOCKCJB Set CLName=?, XHType=?, CodeEx=?, PinPai=?, Color=? "
                                      "Where CLCode=?"),
                       texts);
        }
    }
    return trans.Commit();
}

bool UpdateMtl(DbGate11& db, const clsMtl& goods) {
    try {
        const auto rs = db.OpenRsParams(QStringLiteral("Select * From Pub_CJB Where ID=?"), {qlonglong(goods.ID)});
        QString failure;
        // Serial gets a copy, so the caller's item stays as it is.
        clsMtl copy = goods;
        if (!rs)
            failure = db.ErrorText();
        else if (rs->Eof())
            failure = QStringLiteral("no goods row with this ID");
        else if (!copy.Serial(false, rs.get()))
            failure = QStringLiteral("the goods does not fit its row");
        if (failure.isEmpty())
            rs->Update();
        else
            mdlFile::WriteErrorLog(kOwner, QStringLiteral("UpdateMtl"), QString::number(goods.ID), failure);
        return failure.isEmpty();
    } catch (...) {
        mdlFile::WriteErrorLog(kOwner, QStringLiteral("UpdateMtl"));
        return false;
    }
}

// All IDs are tested before the transaction opens, so one bad ID refuses the whole list: for 5 and
// "x", the "x" reads as 0 and goods 5 stays too.
bool DeleteGoods(DbGate11& db, const QVariantList& ids) {
    for (const QVariant& id : ids)
        if (id.toLongLong() <= 0)
            return false;
    Transaction trans(db);
    for (const QVariant& id : ids) {
        trans.Exec(QStringLiteral("Delete From Pub_CJB Where ID=?"), {id.toLongLong()});
        trans.Exec(QStringLiteral("Delete From Pub_CJImg Where ObjID=?"), {id.toLongLong()});
    }
    return trans.Commit();
}

} // namespace goods
