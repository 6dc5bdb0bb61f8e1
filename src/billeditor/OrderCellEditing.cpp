// Typing into the line grid's cells: which cells take typing, and what a
// typed text does to the row's line, the row and the totals.
#include "LineRules.h"
#include "OrderState.h"

#include "bills/BillText.h"
#include "bills/LineCellEdits.h"
#include "bills/clsFee.h"
#include "bills/dlgPrice.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/DateBox.h"
#include "controls/ModalShow.h"
#include "bills/mdlMtl.h"
#include "core/ErrorLog.h"
#include "core/UserOptions.h"
#include "grid/GridRowOperations.h"
#include "grid/mdlGridExKeyEnter.h"
#include "grid/CodeListPopups.h"
#include "grid/popParms.h"
#include "platform/grid/ComboList.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "windows/CommandIds.h"

using platform::grid::GridControl;

namespace {

constexpr long kGoodsPickerKind = 2;

// The row's line; a row without one gets a line read from its cells.
clsMtlPtr LineOrFromCells(GridControl& grid, int row)
{
    if (clsMtlPtr line = mdlMtl::LineOfRow(grid, row))
        return line;
    clsMtlPtr line = clsMtl::New();
    mdlMtl::UpdateGridRowToMtl(grid, row, *line);
    grid.SetRowData(row, QVariant::fromValue(line));
    return line;
}

} // namespace

void dlgOrder::grdPage_BeforeEdit(int row, int col, bool& cancel)
{
    try {
        GridControl& grid = *d->grdPage;
        if (row < grid.FixedRows() || row >= grid.Rows())
            return;
        if (d->mlngPropType == 3) {
            // A room line takes its discount, billing and prices, nothing else.
            static const QStringList roomCells{QStringLiteral("agio"), QStringLiteral("hourjf"),
                                               QStringLiteral("price"), QStringLiteral("originprice"),
                                               QStringLiteral("ratetype")};
            cancel = !roomCells.contains(grid.ColKey(col).toLower());
            return;
        }
        if (d->mlngPropType != 1) {
            OtherLineCells_BeforeEdit(col);
            return;
        }
        const clsMtlPtr line = LineOrFromCells(grid, row);
        // A stored timed line's quantity is counted by the clock; 修改数量 opens it for typing.
        const bool opened = row == d->timedAmountRow && grid.ColKey(col) == QLatin1String("Amount");
        cancel = !opened && billeditor::IsGoodsCellLocked(*line, grid.ColKey(col));
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_BeforeEdit"));
    }
}

void dlgOrder::grdPage_ValidateEdit(int row, int col, bool& cancel)
{
    GridControl& grid = *d->grdPage;
    if (row < grid.FixedRows() || row >= grid.Rows() || col < 1)
        return;
    QString text = grid.EditText();
    if (IsListEditEntry(text)) {
        // The user maintains the column's list; the entry chosen there is the value.
        text = EditColumnList(col);
        grid.SetEditText(text);
    }
    if (d->mlngPropType == 3) {
        RoomCell_ValidateEdit(row, col, text);
        return;
    }
    if (d->mlngPropType != 1) {
        // An unchanged settlement cell still brings the totals up to date.
        cancel = !OtherLineCells_ValidateEdit(row, col, text);
        return;
    }
    if (text == grid.TextMatrix(row, col))
        return;
    ApplyTypedCell(row, col, text, cancel);
}

void dlgOrder::grdPage_AfterEdit(int row, int col)
{
    // A text put into the cell without the editor: the same rules as typing
    // it, the line's own values being the old ones.
    GridControl& grid = *d->grdPage;
    if (row < grid.FixedRows() || row >= grid.Rows() || col < 1)
        return;
    if (d->mlngPropType != 1) {
        // A refused settlement amount leaves the line's own amount shown.
        if (!OtherLineCells_ValidateEdit(row, col, grid.TextMatrix(row, col)))
            if (const auto fee = grid.RowData(row).value<clsFeePtr>())
                grid.SetTextMatrix(row, col, bills::NumText(grid.ColKey(col).compare(QLatin1String("BCJHMoney"),
                                                                                   Qt::CaseInsensitive) == 0
                                                                ? fee->BCJHMoney
                                                                : fee->BCSFMoney));
        return;
    }
    bool cancel = false;
    ApplyTypedCell(row, col, grid.TextMatrix(row, col), cancel);
    // A refused text leaves the cell showing what the line holds.
    if (cancel)
        if (const clsMtlPtr line = mdlMtl::LineOfRow(grid, row))
            mdlMtl::UpdateMtlToGrid(grid, line, row, true);
}

void dlgOrder::RoomCell_ValidateEdit(int row, int col, const QString& typed)
{
    GridControl& grid = *d->grdPage;
    try {
        if (!IsHotelMode())
            return;
        // The room price noted in the operation log is that of a goods line
        // sold as a room; the room's own line is priced here unnoted.
        const QString key = grid.ColKey(col).toLower();
        const QString value = key == QLatin1String("ratetype")
                                  ? platform::grid::ComboList::Parse(grid.ColComboList(col)).StoredValue(typed)
                                  : typed;
        d->hotel->RoomCellEdited(*this, row, key, value);
        // The editor stores what the room now shows in its cell.
        grid.SetEditText(grid.TextMatrix(row, col));
        if (d->mbLoaded)
            d->mbChanged = true;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_ValidateEdit"));
    }
}

void dlgOrder::ApplyTypedCell(int row, int col, const QString& typed, bool& cancel)
{
    GridControl& grid = *d->grdPage;
    try {
        const QString key = grid.ColKey(col);
        const clsMtlPtr held = mdlMtl::LineOfRow(grid, row);
        clsMtlPtr line = LineOrFromCells(grid, row);
        QString cellText = typed;
        if (key == QLatin1String("CLCode")) {
            QString code = typed.trimmed();
            // The whole code decides: a code that only begins like the old one is other goods.
            if (held && !held->Code.isEmpty() && code == held->Code)
                return;
            if (IsHotelMode() && !code.isEmpty() && !mdlMtl::IsExistMtl(code)) {
                if (const clsMtlPtr special = d->hotel->LineByCode(*this, code)) {
                    mdlMtl::UpdateMtlToGrid(grid, special, row, true);
                    if (d->mbLoaded)
                        d->mbChanged = true;
                    CalcOrderMtlPrice();
                    EnsureEntryRow();
                    return;
                }
            }
            // A code no goods has, the empty one included, is looked for in
            // the goods list; the line's other cells stay as they are.
            if (!mdlMtl::IsExistMtl(code)) {
                if (!mdlGridEx::ShowPopCodeList(grid, code, grid.TextMatrix(row, col))) {
                    line->Code.clear();
                    grid.SetEditText(QString());
                    grid.SetTextMatrix(row, col, QString());
                    return;
                }
                if (code == grid.TextMatrix(row, col))
                    return;
            }
            const QString partner = d->mcOrder ? d->mcOrder->Customer : QString();
            line = bills::FillLineByCode(grid, row, code, d->mlngBusinessType, partner);
            if (line)
                mdlMtl::UpdatePHByMtl(grid, line->CKName, *line, row, d->mlngOrderType, QString());
            cellText = code;
        } else {
            billeditor::GoodsCellContext context;
            context.orderType = d->mlngOrderType;
            context.inOutType = d->mlngInOutType;
            context.billCode = d->mcOrder ? d->mcOrder->Code : QString();
            const int book = grid.ColIndex(QStringLiteral("QMAmount"));
            if (book > 0)
                context.bookQuantity = core::LeadingNumber(grid.TextMatrix(row, book));
            context.comboList = grid.ColComboList(col);
            const billeditor::GoodsCellOutcome outcome = billeditor::ApplyGoodsCellText(*line, key, typed, context);
            if (outcome.notANumber)
                platform::ui::MsgBox(grid.TextMatrix(0, col) + QStringLiteral("必须是数字！"), platform::ui::vbExclamation);
            if (outcome.notADate)
                platform::ui::MsgBox(grid.TextMatrix(0, col) + controls::NotADateComplaint(), platform::ui::vbExclamation);
            if (outcome.cancelled) {
                cancel = true;
                return;
            }
            // A room price typed over is noted for the room, as shown and typed.
            const bool roomPrice = key == QLatin1String("OriginPrice") || key == QLatin1String("CJPrice")
                                   || key == QLatin1String("Price");
            if (roomPrice && line->IsRoom == 1 && IsHotelMode() && typed != grid.TextMatrix(row, col))
                d->hotel->LogRoomAction(QStringLiteral("修改房价:原房价(") + grid.TextMatrix(row, col)
                                        + QStringLiteral(") 新房价(") + typed + QStringLiteral(")"));
            cellText = outcome.cellText;
        }
        grid.SetTextMatrix(row, col, cellText);
        if (line) {
            line->IsSaved = false;
            if (d->mlngOperType == shell::Code(shell::RecordOperation::Edit))
                line->EditFlag = 1;
            grid.SetRowData(row, QVariant::fromValue(line));
            mdlMtl::UpdateTailGridByRow(grid, row);
        }
        // The editor stores what the row now shows in its cell.
        grid.SetEditText(grid.TextMatrix(row, col));
        CalcOrderMtlPrice();
        if (d->mbLoaded)
            d->mbChanged = true;
        EnsureEntryRow();
    } catch (...) {
        // A failure halfway would leave the cell saying what the line does
        // not hold, and the save would store what the user does not see.
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_ValidateEdit"));
        cancel = true;
    }
}

void dlgOrder::ConnectLineHandlers()
{
    GridControl& grid = *d->grdPage;
    connect(&grid, &GridControl::BeforeEdit, this,
            [this](int row, int col, bool& cancel) { grdPage_BeforeEdit(row, col, cancel); });
    connect(&grid, &GridControl::ValidateEdit, this,
            [this](int row, int col, bool& cancel) { grdPage_ValidateEdit(row, col, cancel); });
    connect(&grid, &GridControl::AfterEdit, this, [this](int, int) { EnsureEntryRow(); });
    connect(&grid, &GridControl::CellButtonClick, this, &dlgOrder::grdPage_CellButtonClick);
    connect(&grid, &GridControl::KeyDown, this, [this](int& keyCode, int shift) { grdPage_KeyDownEx(keyCode, shift); });
    // Enter walks the line's cells as the Enter-key option says; a goods
    // line appended on the way carries an empty goods line object.
    connect(&grid, &GridControl::KeyUp, this, [this](int& keyCode, int) {
        if (keyCode != 13)
            return;
        mdlGridEx::NewLineObject newLine;
        if (d->mlngOrderType < 60 && d->mlngPropType != 4)
            newLine = [] { return QVariant::fromValue(clsMtl::New()); };
        mdlGridEx::GridKeyEnter(*d->grdPage, static_cast<qlonglong>(core::gKeyEnter), newLine);
    });
    BuildInputPanels();
    BindCommandKeys();
    ConnectGridMenus();
    ConnectGridSync();
}

void dlgOrder::ShowLineCellButtons()
{
    GridControl& grid = *d->grdPage;
    if (d->mlngPropType != 1)
        return;
    // The price cells open the price dialog and the code cell the goods picker
    // from a button at their right edge; a column with a list of its own keeps it.
    for (const char* key : {"Price", "CJPrice", "CLCode"}) {
        const int col = grid.ColIndex(QString::fromLatin1(key));
        if (col > 0 && grid.ColComboList(col).isEmpty())
            grid.SetColComboList(col, QStringLiteral("..."));
    }
}

void dlgOrder::grdPage_CellButtonClick(int row, int col)
{
    GridControl& grid = *d->grdPage;
    if (d->mlngPropType != 1 || row < grid.FixedRows() || row >= grid.Rows())
        return;
    try {
        const QString key = grid.ColKey(col);
        const clsMtlPtr line = LineOrFromCells(grid, row);
        if (line->IsSaved)
            return;
        if (grid.EditWindow())
            grid.FinishEditing(true);
        if (key == QLatin1String("Price") || key == QLatin1String("CJPrice")) {
            dlgPrice dialog(this);
            dialog.Init(line);
            controls::ShowModal(dialog);
            if (dialog.mRet == 1) {
                line->IsSaved = false;
                mdlMtl::UpdateTailGridByRow(grid, row);
                if (d->mbLoaded)
                    d->mbChanged = true;
            }
            CalcOrderMtlPrice();
        } else if (key == QLatin1String("CLCode")) {
            // Settlement kinds have no goods to pick.
            if (d->mlngOrderType >= 60 && d->mlngOrderType <= 2100)
                return;
            grid.SetRow(row);
            // The goods picker answers a goods code, an empty text (置空) or
            // "Find" (查找, the full goods catalogue).
            QString result = grid.TextMatrix(row, col);
            if (!mdlGridEx::ShowPopEditor(grid, QStringLiteral("CLCode"), QStringLiteral("请选择商品"), result,
                                          kGoodsPickerKind))
                return;
            if (result == QLatin1String("Find")) {
                ProcSelectMtl();
                return;
            }
            if (result.isEmpty()) {
                mdlMtl::UpdateMtlToGrid(grid, clsMtl::New(), row, true);
            } else if (const clsMtlPtr picked = bills::FillLineByCode(grid, row, result, d->mlngBusinessType,
                                                                      d->mcOrder ? d->mcOrder->Customer : QString())) {
                const double agio = d->mcOrder ? d->mcOrder->Agio : 0;
                picked->SetAgio(agio == 0 ? 1 : agio);
                // A counted line needs the book stock of the counted warehouse
                // beside it, or its difference is the whole count.
                if (d->mlngOrderType == 56 && d->mcOrder) {
                    if (d->mcOrder->InCK.isEmpty())
                        if (const ControlItem* ck = d->mCtrlItems ? d->mCtrlItems->GetItem(QStringLiteral("InCK")) : nullptr)
                            d->mcOrder->InCK = ck->Text();
                    mdlMtl::UpdateCKKC(grid, d->mcOrder->InCK, *picked, row, d->txtCode->text());
                }
                mdlMtl::UpdatePHByMtl(grid, picked->CKName, *picked, row, d->mlngOrderType, QString());
                mdlMtl::UpdateTailGridByRow(grid, row);
            }
            grid.SetIsSelected(row, true);
            if (d->mbLoaded)
                d->mbChanged = true;
            CalcOrderMtlPrice();
            EnsureEntryRow();
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_BeforeMouseDown"));
    }
}

void dlgOrder::grdPage_KeyDownEx(int& keyCode, int shift)
{
    GridControl& grid = *d->grdPage;
    try {
        // Backspace, or Delete without a modifier, starts the cell over empty.
        mdlGridEx::GridKeyPressEdit(&grid, keyCode, shift);
        const bool lastRow = grid.Row() == grid.Rows() - 1;
        // Insert (45) anywhere, Down (40) on the last line when the option says so.
        // The kind of lines the grid holds chooses the line, as the line
        // toolbar does: the front desk's consumption lines are goods lines.
        if (keyCode == 45 || (keyCode == 40 && lastRow && core::gKeyDownAppend == 1))
            LineAddDelete(shell::RecordOperation::Add, d->mlngPropType != 1);
    } catch (...) {
        mdlFile::WriteErrorLog(&grid, QStringLiteral("grdPage_KeyDownEx"));
    }
}
