// Editing the detail lines in the grid: which cells may be edited, typed
// amounts read as numbers, a goods line's amount from its price and
// quantity, equipment quantities kept within what the equipment allows, the
// derived columns of an equipment line, the header's totals, the user-list
// cells' picker, and the grids' pop-up menus.
#include "InputFormState.h"

#include "bills/clsMtl.h"
#include "bills/mdlMtl.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "records/EquipAmounts.h"
#include "windows/CommandIds.h"

#include <QCursor>
#include <QMenu>

namespace {

using platform::grid::GridControl;

// A cell of the line by column key; a key the grid lacks (or at the header
// column) is no cell.
int LineCol(const GridControl& grid, const char* key) {
    const int col = grid.ColIndex(QString::fromLatin1(key));
    return col > 0 ? col : -1;
}

// A missing column reads as 0 here, the same as a cell holding 0. Callers that must tell the two
// apart test LineCol first, as CalcEquipAmount does for Price.
double LineNumber(const GridControl& grid, int row, const char* key) {
    const int col = LineCol(grid, key);
    return col > 0 ? core::LeadingNumber(grid.TextMatrix(row, col)) : 0;
}

// A key the grid lacks is skipped without an error, so the same calculation can serve grids that
// show only some of the derived columns.
void PutNumber(GridControl& grid, int row, const char* key, double value) {
    const int col = LineCol(grid, key);
    if (col > 0)
        grid.SetTextMatrix(row, col, inputform::ShortText(value));
}

// The whole text, blanks around it aside, must be a number.
double StrictNumber(const QString& text) {
    // Unlike LineNumber, an empty cell fails here, and so does a number with trailing text such as
    // "12 pcs" or with a thousands separator.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("类型不匹配"));
    return value;
}

// CalcEquipAmount picks its in and out quantities by this text. For a record type not listed the
// text is empty, and both quantities stay 0.
QString MovementKind(long recordType) {
    switch (recordType) {
    case 5036:
        return QStringLiteral("清查盘点");
    case 6027:
        return QStringLiteral("出库");
    case 6038:
        return QStringLiteral("直接领用");
    case 6073:
        return QStringLiteral("入库");
    default:
        return QString();
    }
}

// The goods line the row holds; a row without one gets a line read from its
// cells, at no discount unless the row shows one.
clsMtlPtr GoodsLineOf(GridControl& grid, int row) {
    // A line already held is returned as it stands, without reading the cells again; a caller that
    // has just changed a cell must pass the change on itself.
    if (clsMtlPtr held = mdlMtl::LineOfRow(grid, row))
        return held;
    auto line = std::make_shared<clsMtl>();
    // Set before the cells are read, so that a discount found in the row can still replace it.
    line->SetAgio(1);
    mdlMtl::UpdateGridRowToMtl(grid, row, *line);
    // The row and the caller share one line object: what the caller then changes on it, such as
    // its price, is changed for the row too.
    grid.SetRowData(row, QVariant::fromValue(line));
    return line;
}

} // namespace

// Fills the derived cells of one row from Amount, AmountEx, Price and, for a stocktake, PDAmount.
// It reads the cells and not the editor, so a typed value must be in its cell before the call. The
// kind of movement comes from the grid type, not from the header's ZCIOType that
// grdPage_ValidateEdit uses for its limits.
void dlgInputEx::CalcEquipAmount(int row) {
    try {
        GridControl& grid = *grdPage;
        const QString kind = MovementKind(mlngGridType);
        const int exCol = LineCol(grid, "AmountEx");
        // A blank AmountEx, or a grid without that column, ends the calculation here before a
        // single cell has been written.
        const double e = StrictNumber(exCol > 0 ? grid.TextMatrix(row, exCol) : QString());
        const double a = LineNumber(grid, row, "Amount");
        if (LineCol(grid, "Price") < 0)
            throw platform::AppError(platform::errnum::ItemNotFound, QStringLiteral("Price"));
        const double p = LineNumber(grid, row, "Price");
        double diff = a - e;
        PutNumber(grid, row, "AmountDiff", diff);
        // Cleared before the kind is looked at: should a stocktake grid lack PDAmount, the throw
        // below leaves zeros here and not the figures of an earlier calculation.
        for (const char* key : {"Amount1", "Amount2", "SumP1", "SumP2"})
            PutNumber(grid, row, key, 0);
        double in = 0;
        double out = 0;
        double counted = 0;
        if (kind == QStringLiteral("入库")) {
            in = e;
        } else if (kind == QStringLiteral("出库")) {
            out = e;
        } else if (kind == QStringLiteral("直接领用")) {
            in = e;
            // Direct use counts as in and out at once: with AmountEx 4 and Price 5, Amount1 and
            // Amount2 both become 4, SumP1 and SumP2 both 20.
            out = e;
        } else if (kind == QStringLiteral("清查盘点")) {
            if (LineCol(grid, "PDAmount") < 0)
                throw platform::AppError(platform::errnum::ItemNotFound, QStringLiteral("PDAmount"));
            const double c = LineNumber(grid, row, "PDAmount");
            // A stocktake compares the count with AmountEx, and this difference replaces the
            // Amount - AmountEx written above. With AmountEx 10, Price 5 and a count of 8, diff is
            // -2, so 2 go out, SumP2 is 10 and SumPD 40; a count of 13 brings 3 in and SumP1 is
            // 15.
            diff = c - e;
            if (diff > 0)
                in = diff;
            else
                out = -diff;
            counted = p * c;
            PutNumber(grid, row, "AmountDiff", diff);
        }
        // For an intake with Amount 10, AmountEx 4 and Price 5, Amount1 is 4, Amount2 0, SumP1 20,
        // SumP 50 and SumPrice 20. SumPD goes back to 0 for every kind but the stocktake.
        PutNumber(grid, row, "Amount1", in);
        PutNumber(grid, row, "Amount2", out);
        PutNumber(grid, row, "SumP1", p * in);
        PutNumber(grid, row, "SumP2", p * out);
        PutNumber(grid, row, "SumP", p * a);
        PutNumber(grid, row, "SumPrice", p * e);
        PutNumber(grid, row, "SumPD", counted);
    } catch (const std::exception&) {
        // The failure goes no further than the log, so grdPage_ValidateEdit still reaches the
        // header's totals, summed from whatever the row now holds.
        mdlFile::WriteErrorLog(this, QStringLiteral("CalcEquipAmount"));
    }
}

std::vector<std::pair<long, QString>> dlgInputEx::PopupMenuItems(long menuType) const {
    std::vector<std::pair<long, QString>> items;
    if (menuType == 0) {
        items = {{shell::Id(shell::Command::PropAdd), QStringLiteral("插入")},
                 {shell::Id(shell::Command::PropDelete), QStringLiteral("删除")},
                 {Of(InputFormCommand::DetailColumns), QStringLiteral("显示隐藏列")}};
        if (mlngGridType == 5036)
            items.emplace_back(Of(InputFormCommand::AutoCountAssets), QStringLiteral("自动盘点资产"));
    } else if (menuType == 1) {
        items = {{Of(InputFormCommand::ApprovalColumns), QStringLiteral("显示隐藏列")}};
    }
    return items;
}

void dlgInputEx::ShowPopupMenu(long menuType) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("Popup"));
    // The command's number travels in the action's data, so the choice can be handed to
    // CmdBars_Execute without looking at the caption.
    for (const auto& [id, caption] : PopupMenuItems(menuType))
        menu.addAction(caption)->setData(qlonglong(id));
    // exec waits for the choice and gives null when the menu is dismissed; the menu can therefore
    // live on the stack.
    if (QAction* chosen = menu.exec(QCursor::pos()))
        CmdBars_Execute(chosen->data().toLongLong());
}

// The order of the tests matters: the lock comes first, so that neither the free editing of type
// 6091 nor the column list of type 6 can open a locked line.
void dlgInputEx::grdPage_BeforeEdit(int /*row*/, int col, bool& cancel) {
    // Lines whose toolbar is locked (a record in or through its flow) keep
    // what they hold.
    if (!tbrProp->isEnabled() || d->mbLinesLocked) {
        cancel = true;
        return;
    }
    const QString key = grdPage->ColKey(col);
    if (mlngGridType == 6091) {
        cancel = false;
        return;
    }
    if (d->mlngPropType == 6) {
        // Assigned both ways, so a listed column is opened even if cancel came in as true; the
        // ZSCode and JYCost test below can only add a refusal.
        cancel = !inputform::KeyIn(key, {"PDAmount", "AmountEx", "ISState", "Memo", "DelReason", "BJMoney"});
        return;
    }
    if (inputform::KeyIn(key, {"ZSCode", "JYCost"}) && d->mlngJYStateFlag == 0)
        cancel = true;
}

// Takes the typed text by column key, first match wins: the Price branch for goods lines has to
// stand before the general one. Numbers are put into the cell here because the calculations and
// CalcPropTotal read cells, and into the editor so that both hold the same text.
void dlgInputEx::grdPage_ValidateEdit(int row, int col, bool& cancel) {
    GridControl& grid = *grdPage;
    const QString key = grid.ColKey(col);
    // Without this header input the kind is empty, and none of the three quantity limits below
    // applies.
    ControlItem* kindInput = d->mCtrlItems ? d->mCtrlItems->GetItem(QStringLiteral("ZCIOType")) : nullptr;
    const QString kind = kindInput ? kindInput->Text() : QString();
    if (inputform::KeyIn(key, {"IOState"})) {
        grid.SetTextMatrix(row, col, grid.EditText());
    } else if (inputform::KeyIn(key, {"Amount"})) {
        const double v = core::LeadingNumber(grid.EditText());
        grid.SetEditText(inputform::ShortText(v));
        grid.SetTextMatrix(row, col, inputform::ShortText(v));
        if (LineCol(grid, "Price") > 0)
            PutNumber(grid, row, "SumP", LineNumber(grid, row, "Price") * v);
        // Done after SumP is written, so the line object is brought up to date from a row whose
        // quantity and amount already agree.
        if (d->mlngPropType == 1)
            mdlMtl::UpdateGridRowToMtl(grid, row, *GoodsLineOf(grid, row));
    } else if (inputform::KeyIn(key, {"Price"}) && d->mlngPropType == 1) {
        // A goods line prices itself: the typed price is the price with tax,
        // and the amount follows from the line at once.
        const double v = core::LeadingNumber(grid.EditText());
        grid.SetEditText(inputform::ShortText(v));
        grid.SetTextMatrix(row, col, inputform::ShortText(v));
        // The price is in its cell by now, so a row without a line object gets one built from the
        // new price, not the old.
        const clsMtlPtr line = GoodsLineOf(grid, row);
        line->UpdatePrice(v);
        PutNumber(grid, row, "SumP", line->SumP());
    } else if (inputform::KeyIn(key, {"Price", "BJMoney"})) {
        const double v = core::LeadingNumber(grid.EditText());
        grid.SetEditText(inputform::ShortText(v));
        grid.SetTextMatrix(row, col, inputform::ShortText(v));
        // BJMoney plays no part in this calculation; it reaches the header through CalcPropTotal
        // below.
        CalcEquipAmount(row);
    } else if (inputform::KeyIn(key, {"AmountEx", "PDAmount"})) {
        const double v = core::LeadingNumber(grid.EditText());
        grid.SetEditText(inputform::ShortText(v));
        const double amount = LineNumber(grid, row, "Amount");
        const double amountIn = LineNumber(grid, row, "AmountIn");
        const double amountOut = LineNumber(grid, row, "AmountOut");
        const double stock = LineNumber(grid, row, "AmountKC");
        const auto N = [](double value) { return inputform::ShortText(value); };
        QString refusal;
        // With Amount 10 and AmountIn 4, an intake of 6 passes and 7 is refused. A limit column
        // the grid lacks reads as 0, so an issue without AmountKC refuses anything above 0.
        if (kind == QStringLiteral("入库") && v > amount - amountIn)
            refusal = QStringLiteral("已入库") + N(amountIn) + QStringLiteral("本次入库不能大于 (") + N(amount - amountIn) +
                      QStringLiteral(")");
        else if (kind == QStringLiteral("直接领用") && v > amount - amountOut)
            refusal = QStringLiteral("资产登记是") + N(amount) + QStringLiteral("已经出库 ") + N(amountOut) +
                      QStringLiteral(",本次直接领用不能大于 (") + N(amount - amountOut) + QStringLiteral(")");
        else if (kind == QStringLiteral("出库") && v > stock)
            refusal = QStringLiteral("库存只有") + N(stock) + QStringLiteral("本次出库不能大于 (") + N(stock) +
                      QStringLiteral(")");
        if (!refusal.isEmpty()) {
            platform::ui::MsgBox(refusal, platform::ui::vbExclamation);
            cancel = true;
        }
        // Called even after a refusal, since it also refreshes the row's counts; it writes the
        // cell itself when the quantity is accepted.
        if (mlngGridType == 5106) {
            KeepAttachedWithinEquipment(row, col, v, cancel);
        } else if (!cancel) {
            grid.SetTextMatrix(row, col, inputform::ShortText(v));
            CalcEquipAmount(row);
        }
    }
    CalcPropTotal();
    OnInputChanged();
}

// A line of equipment attached to a main card takes no more of that
// equipment than is left to take: what went out (or was registered, for
// equipment used directly), less what is attached elsewhere and disposed.
// The line's own stored quantity is left out of that count.
void dlgInputEx::KeepAttachedWithinEquipment(int row, int col, double v, bool& cancel) {
    GridControl& grid = *grdPage;
    try {
        // PutNumber would pass over a missing column in silence, so both are required before any
        // count or stored line is touched.
        if (LineCol(grid, "Amount") < 0)
            throw platform::AppError(platform::errnum::ItemNotFound, QStringLiteral("Amount"));
        if (LineCol(grid, "SumP") < 0)
            throw platform::AppError(platform::errnum::ItemNotFound, QStringLiteral("SumP"));
        const long equipID = long(LineNumber(grid, row, "ObjID"));
        const long lineID = long(LineNumber(grid, row, "ID"));
        const mdlDoc::EquipAmounts now = mdlDoc::CalcEquipSBAmount(equipID, 5106, lineID);
        PutNumber(grid, row, "AmountIn", now.in);
        PutNumber(grid, row, "AmountOut", now.out);
        PutNumber(grid, row, "AmountKC", now.stock);
        PutNumber(grid, row, "AmountBG", now.changed);
        PutNumber(grid, row, "AmountCZ", now.disposed);
        PutNumber(grid, row, "AmountHB", now.accepted);
        platform::db::DbGate11* db = inputform::AccountSet();
        const auto equipment =
            db ? db->OpenRsParams(QStringLiteral("Select ZCIOType, AmountDJ, Price From EquipMent Where ID=?"),
                                  {qlonglong(equipID)})
               : nullptr;
        // Equipment that is not found has an empty kind and so falls to the last case, with limit
        // 0.
        const bool found = equipment && !equipment->Eof();
        const auto number = [&](const char* column) {
            return found ? core::LeadingNumber(equipment->Value(QString::fromLatin1(column)).toString()) : 0.0;
        };
        const QString kind = found ? equipment->Value(QStringLiteral("ZCIOType")).toString().trimmed() : QString();
        const auto N = [](double value) { return inputform::ShortText(value); };
        double limit = 0;
        QString refusal;
        if (kind == QStringLiteral("入库")) {
            // With 10 out, 3 accepted and 2 disposed, 5 are left: 5 passes and 6 is refused.
            limit = now.out - now.accepted - now.disposed;
            refusal = QStringLiteral("该资产出库[") + N(now.out) + QStringLiteral("]已处置[") + N(now.disposed) +
                      QStringLiteral("]已验收[") + N(now.accepted) + QStringLiteral("]本次处置数量不能大于 (") + N(limit) +
                      QStringLiteral(")");
        } else if (kind == QStringLiteral("直接领用")) {
            const double registered = number("AmountDJ");
            limit = registered - now.accepted - now.disposed;
            refusal = QStringLiteral("该资产登记[") + N(registered) + QStringLiteral("]已处置[") + N(now.disposed) +
                      QStringLiteral("]已验收[") + N(now.accepted) + QStringLiteral("]本次处置数量不能大于 (") +
                      N(limit) + QStringLiteral(")");
        } else {
            // Equipment neither taken in nor in direct use has nothing to give.
            refusal = QStringLiteral("该资产没有可处置的数量，本次处置数量不能大于 (0)");
        }
        if (v > limit) {
            platform::ui::MsgBox(refusal, platform::ui::vbExclamation);
            cancel = true;
            return;
        }
        PutNumber(grid, row, "Amount", v);
        // An edit the caller has already refused stops here, before the typed cell and the stored
        // line change.
        if (cancel)
            return;
        grid.SetTextMatrix(row, col, N(v));
        // The stored line changes at once, so the equipment's counts below
        // and on other stations include it.
        if (db && lineID > 0 && inputform::IsPlainName(mstrTableSub))
            db->ExecSqlParams(QStringLiteral("Update ") + mstrTableSub + QStringLiteral(" Set AmountEx=? Where ID=?"),
                              {v, qlonglong(lineID)});
        // The price is the equipment record's, not the row's Price cell: 3 pieces at 200 put 600
        // into both SumP and SumPrice.
        const double price = number("Price");
        PutNumber(grid, row, "SumP", price * v);
        PutNumber(grid, row, "SumPrice", price * v);
        // Counted again with 0 in place of the line's ID, so that this time no line is left out;
        // it must follow the update above to see the new quantity.
        mdlDoc::CalcEquipSBAmount(equipID, 5106, 0);
    } catch (const std::exception&) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_ValidateEdit"));
    }
}

namespace {

// The key is lowered before comparing, so the names in this list must be in lower case to match.
bool IsUserListKey(const QString& key) {
    return inputform::KeyIn(key.toLower(), {"userlistsee", "authmanlist", "userlistperm"});
}

} // namespace

// Walks the columns the grid has at this moment, so it has to run after they are loaded. Column 0
// is the header column and is skipped.
void dlgInputEx::ShowUserListButtons() {
    for (int col = 1; col < grdPage->Cols(); ++col)
        if (IsUserListKey(grdPage->ColKey(col)))
            grdPage->SetColComboList(col, QStringLiteral("..."));
}

void dlgInputEx::grdPage_CellButtonClick(int row, int col) {
    const QString key = grdPage->ColKey(col).toLower();
    if (!IsUserListKey(key) || row < grdPage->FixedRows() || !tbrProp->isEnabled() || d->mbLinesLocked)
        return;
    // The field and the row are set before the picker opens, because the call itself passes
    // neither.
    d->mstrCurField = key;
    grdPage->SetRow(row);
    OpenUserPicker(1);
    OnInputChanged();
}

void dlgInputEx::ConnectDetailGrid() {
    // cancel is handed on by reference: the handler's answer has to be in it when the signal
    // returns to the grid.
    connect(grdPage, &GridControl::BeforeEdit, this, [this](int row, int col, bool& cancel) {
        grdPage_BeforeEdit(row, col, cancel);
    });
    connect(grdPage, &GridControl::ValidateEdit, this, [this](int row, int col, bool& cancel) {
        grdPage_ValidateEdit(row, col, cancel);
    });
    connect(grdPage, &GridControl::CellButtonClick, this, [this](int row, int col) {
        grdPage_CellButtonClick(row, col);
    });
    connect(grdPage, &GridControl::MouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            ShowPopupMenu(0);
    });
    // The approval grid's handler gets no cancel, so it cannot refuse an edit through this
    // connection.
    connect(grdAuth, &GridControl::BeforeEdit, this, [this](int row, int col, bool&) { grdAuth_BeforeEdit(row, col); });
    connect(grdAuth, &GridControl::CellButtonClick, this, [this](int row, int col) { grdAuth_CellButtonClick(row, col); });
    connect(grdAuth, &GridControl::MouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            ShowPopupMenu(1);
    });
}
