// The browser's list: the statement from the filters, its loading, the
// attachments of the current bill, the list's cell edits and the hand-back of
// lines in picker use.
#include "dlgFindOrder.h"

#include "bills/mdlMtl.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/RequiredFields.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "grid/GridCellText.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSetup.h"
#include "grid/TotalsStrip.h"
#include "lists/BillTables.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"
#include "platform/ui/Dialogs.h"
#include "security/DataScope.h"
#include "security/UserPermissions.h"
#include "windows/LineReceivers.h"
#include "windows/CommandIds.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QStyle>

using platform::grid::GridControl;
using namespace billbrowser;

// Fills either grid from a statement. The old rows are removed only once the query has succeeded,
// so a failed query leaves the former list in view.
void dlgFindOrder::LoadGrid(GridControl& grid, const Statement& statement) {
    if (!core::gDbAdo)
        return;
    auto rs = core::gDbAdo->OpenRsParams(statement.sql, statement.params);
    if (!rs) {
        // Failures are logged under mdlGridEx and LoadGridBySQL, so look for those names in the
        // log and not for this method.
        mdlFile::WriteErrorLog(QStringLiteral("mdlGridEx"), QStringLiteral("LoadGridBySQL"),
                               statement.sql + QStringLiteral("[数据库应该升级]"), core::gDbAdo->ErrorText());
        return;
    }
    // Cutting the grid back to its fixed rows drops the data rows and keeps the headings.
    grid.SetRows(grid.FixedRows());
    mdlGridEx::LoadGridByRs(grid, *rs, true, 0, false);
}

// A missing column or a row out of range reads as an empty string, the same as a blank cell, so
// callers may ask for columns that the current layout lacks. ProcAuthSel, for one, treats a
// missing TableName like a row with no document.
QString dlgFindOrder::Cell(int row, const QString& key) const {
    const int col = mGrdPage->ColIndex(key);
    return col < 0 || row < 0 || row >= mGrdPage->Rows() ? QString() : mGrdPage->TextMatrix(row, col);
}

ListFilter dlgFindOrder::CurrentFilter() const {
    ListFilter filter;
    filter.auditIndex = mCmbAutdit->currentIndex();
    filter.maker = mCmbUserID->currentText();
    filter.code = mTxtCode->text();
    filter.table = mstrTable;
    // isHidden tells whether the box itself was hidden, where isVisible would also be false while
    // the window is not yet shown. A box that is ticked but hidden has no effect on the filter.
    filter.outstandingOnly = mChkShowWSF->isChecked() && !mChkShowWSF->isHidden();
    filter.voidOnly = mChkShowDel->isChecked();
    filter.conditions = PanelConditions();
    filter.useConditions = !filter.conditions.empty();
    return filter;
}

Statement dlgFindOrder::GetSqlContent() const { return billbrowser::GetSqlContent(CurrentFilter()); }

// Settles the bill type first, because the browse right and the table both depend on it, then
// checks the conditions, and only then builds the statement. Each refusal returns before the grid
// is touched, so the former list stays.
void dlgFindOrder::LoadRsOrderToGrid() {
    try {
        // The type is read from the box only while its frame is not hidden. Otherwise
        // mlngOrderType keeps the value it already has.
        if (!mFrame2->isHidden()) {
            if (mCmbType->currentIndex() < 0) {
                platform::ui::MsgBox(QStringLiteral("请选择要查找的订单类型!"), platform::ui::vbExclamation);
                mCmbType->setFocus();
                return;
            }
            mlngOrderType = mCmbType->currentData().toLongLong();
        }
        if (mdlSystem::IsNoPerm(mdlSystem::GetMsgIDByOrderType(mlngOrderType), shell::RecordOperation::Browse)) {
            security::ShowOperationRefusal();
            return;
        }
        // A coded condition typed with letters would search another code.
        if (const QString field = UnreadableCodedCondition(CurrentFilter()); !field.isEmpty()) {
            platform::ui::MsgBox(mdlControl::CaptionOf(*mCtrlItems, field) + QStringLiteral("必须是数字！"),
                                 platform::ui::vbExclamation);
            if (ControlItem* item = mCtrlItems->GetItem(field); item && item->mCtrl)
                item->mCtrl->setFocus();
            return;
        }
        const QDateTime start = DayStart(mDtpStart->date());
        const QDateTime end = DayEnd(mDtpEnd->date());
        // The approval list is limited by the two dates alone; the maker, code and panel
        // conditions are not passed to it.
        if (mlngAuthMode == 1) {
            mstrSql = ApprovalListStatement(start, end);
        } else {
            // Picker use keeps the table it was given. In other use mstrTable must be set before
            // CurrentFilter is called below, because the filter copies it; the attachment methods
            // use it later too.
            if (mlngSelMode != 1)
                mstrTable = mdlJxc::GetOrderTableName(int(mlngOrderType));
            mstrSql = ListStatement(mstrTable, mlngOrderType, start, end, CurrentFilter(), mlngMsgID);
        }
        LoadGrid(*mGrdPage, mstrSql);
        // Both steps work on the rows just loaded, and the totals are shown last so that they take
        // in the updated amounts.
        if (mlngMsgID != 0 && mlngSelMode != 1) {
            UpdateWSFMoney(*mGrdPage, mlngMsgID);
            mdlGridEx::ShowTotalsStrip(*mGrdPage, *mGrdSum);
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadRsOrderToGrid"));
    }
}

// Shows the attachments whose ObjID is the given bill ID. It runs when the current row changes,
// when the attachment pane is opened and after a file has been added.
void dlgFindOrder::LoadProp(long billID) {
    try {
        mdlGridEx::InitGridByType(*mGrdProp, mlngGridTypeFJ, true, 0);
        if (!IsPlainName(mstrTable))
            return;
        Statement s;
        s.Append(QStringLiteral("Select * From ") + mstrTable + QStringLiteral("FJ Where ObjID=? Order By ID"),
                 {qlonglong(billID)});
        LoadGrid(*mGrdProp, s);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadProp"));
    }
}

void dlgFindOrder::grdPage_BeforeEdit(int row, int col, bool& cancel) {
    static const QStringList editable{
        QStringLiteral("CLCode"), QStringLiteral("BillCode"), QStringLiteral("CLName"), QStringLiteral("Code"),
        QStringLiteral("Amount"), QStringLiteral("CJPrice"),  QStringLiteral("OriginPrice"), QStringLiteral("Price"),
        QStringLiteral("Agio"),   QStringLiteral("Cess"),     QStringLiteral("SFKFlag"), QStringLiteral("BCSFMoney"),
        QStringLiteral("Remark"), QStringLiteral("FeeType"),  QStringLiteral("FeeName")};
    try {
        const QString key = mGrdPage->ColKey(col);
        // Columns outside the list are refused, so a new column stays read-only until its key is
        // added here. The case of the key does not matter.
        if (!editable.contains(key, Qt::CaseInsensitive)) {
            cancel = true;
            return;
        }
        // A price being typed shows the arrow of its price list in the cell.
        if (key.compare(QLatin1String("Price"), Qt::CaseInsensitive) == 0) {
            mGrdPage->SetCell(platform::grid::CellPicture, row, col,
                              QApplication::style()->standardIcon(QStyle::SP_ArrowDown));
            mGrdPage->SetCell(platform::grid::CellPictureAlignment, row, col, platform::grid::AlignRightCenter);
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_BeforeEdit"));
    }
}

// Applies to the receivables and payables lists only. Typing an amount in BCSFMoney checks it
// against WSFMoney, and marking SFKFlag fills in the whole outstanding amount.
void dlgFindOrder::grdPage_ValidateEdit(int row, int col, bool& cancel) {
    try {
        if (mlngMsgID != shell::Id(shell::Command::Receivables) && mlngMsgID != shell::Id(shell::Command::Payables))
            return;
        const QString key = mGrdPage->ColKey(col);
        const int amountCol = mGrdPage->ColIndex(QStringLiteral("BCSFMoney"));
        const double outstanding = core::LeadingNumber(Cell(row, QStringLiteral("WSFMoney")));
        // While the cell editor is open the new text is in the editor and not yet in the cell;
        // otherwise the cell itself holds it.
        const QString text = mGrdPage->EditWindow() ? mGrdPage->EditText() : mGrdPage->TextMatrix(row, col);
        if (key.compare(QLatin1String("BCSFMoney"), Qt::CaseInsensitive) == 0) {
            // With nothing outstanding, the editor and the cell are emptied and cancel is left
            // alone, so the user can move on and is not held in a cell that accepts no amount.
            if (!(outstanding > 0)) {
                platform::ui::MsgBox(QStringLiteral("无未收付款金额不能收付！"), platform::ui::vbExclamation);
                mGrdPage->SetEditText(QString());
                mGrdPage->SetTextMatrix(row, col, QString());
                return;
            }
            // With 100.10 outstanding, both sides come to 10010 cents and the full amount passes,
            // while 100.11 gives 10011 and is refused.
            const double amount = core::LeadingNumber(text);
            // Amounts are compared in cents, so the outstanding amount itself
            // is accepted whatever its binary rounding.
            if (qRound64(amount * 100) > qRound64(outstanding * 100)) {
                platform::ui::MsgBox(QStringLiteral("收付款金额不能大于未收付金额，请重新输入！"),
                                     platform::ui::vbExclamation);
                cancel = true;
                return;
            }
            // The test above lets a negative amount through, since -5 against 100 is -500 cents
            // against 10000, so it is refused separately here.
            if (amount < 0) {
                platform::ui::MsgBox(QStringLiteral("收付款金额不能小于零，请重新输入！"), platform::ui::vbExclamation);
                cancel = true;
                return;
            }
            // The accepted number replaces the typed text in the editor and in the cell. The cell
            // must have it before the totals are refreshed, which happens while the edit is still
            // being validated.
            const QString value = core::NumberText(amount);
            mGrdPage->SetEditText(value);
            mGrdPage->SetTextMatrix(row, col, value);
            mdlGridEx::ShowTotalsStrip(*mGrdPage, *mGrdSum);
        } else if (key.compare(QLatin1String("SFKFlag"), Qt::CaseInsensitive) == 0 && amountCol >= 0) {
            // A text that FlagText cannot read counts as unmarked, which clears the amount of the
            // row.
            bool marked = false;
            try {
                marked = grid::FlagText(text);
            } catch (...) {
            }
            // Marking a row with 80 outstanding puts 80 into BCSFMoney. Marking one with nothing
            // outstanding is cancelled, and taking the mark away empties the amount.
            if (marked && outstanding > 0) {
                mGrdPage->SetTextMatrix(row, amountCol, Cell(row, QStringLiteral("WSFMoney")));
            } else if (marked) {
                platform::ui::MsgBox(QStringLiteral("无未收付款金额不能收付！"), platform::ui::vbExclamation);
                cancel = true;
                mGrdPage->SetTextMatrix(row, amountCol, QString());
            } else {
                mGrdPage->SetTextMatrix(row, amountCol, QString());
            }
            mdlGridEx::ShowTotalsStrip(*mGrdPage, *mGrdSum);
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_ValidateEdit"));
    }
}

void dlgFindOrder::grdPage_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol) {
    (void)newCol;
    try {
        // Moving along the same row changes neither the bill nor its attachments, so they are not
        // read again.
        if (oldRow == newRow)
            return;
        // The price arrow stays with the cell being edited only.
        if (oldRow >= mGrdPage->FixedRows() && oldRow < mGrdPage->Rows() && oldCol >= 0 &&
            mGrdPage->ColKey(oldCol).compare(QLatin1String("Price"), Qt::CaseInsensitive) == 0)
            mGrdPage->SetCell(platform::grid::CellPicture, oldRow, oldCol, QVariant());
        const int idCol = mGrdPage->ColIndex(QStringLiteral("ID"));
        if (idCol > 0 && newRow >= mGrdPage->FixedRows()) {
            // mlngSelID is what the attachment commands work on later, so it must follow the
            // current row. In the approval list the ID column holds the key of the HT_Auth row,
            // not of a bill, so no attachments are loaded for it.
            mlngSelID = long(core::LeadingNumber(mGrdPage->TextMatrix(newRow, idCol)));
            if (mlngSelID > 0 && mlngAuthMode != 1)
                LoadProp(mlngSelID);
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_AfterRowColChange"));
    }
}

// In picker use a double click hands the row back without its amount. Elsewhere it opens the bill,
// except on the two payment columns, where it belongs to editing the cell.
void dlgFindOrder::grdPage_DblClick() {
    const int row = mGrdPage->Row();
    if (mlngSelMode == 1) {
        if (row >= mGrdPage->FixedRows() && row < mGrdPage->Rows())
            HandBackRow(row, false);
        return;
    }
    const QString key = mGrdPage->ColKey(mGrdPage->Col());
    if (key.compare(QLatin1String("SFKFlag"), Qt::CaseInsensitive) == 0 ||
        key.compare(QLatin1String("BCSFMoney"), Qt::CaseInsensitive) == 0)
        return;
    ProcSeeOrder();
}

// The goods record is read anew by its code, then given the price from the row, so the receiver
// gets the bill's price and not the stored one. Without a receiver, or when the code finds no
// goods, the row is passed over.
void dlgFindOrder::HandBackRow(int row, bool withAmount) {
    if (!mfrmParent)
        return;
    const double price = core::LeadingNumber(Cell(row, QStringLiteral("Price")));
    clsMtlPtr mtl = mdlMtl::GetMtlFromDBByCode(Cell(row, QStringLiteral("CLCode")), 2, QString(), QStringLiteral("Code"));
    if (!mtl || mtl->Code.isEmpty())
        return;
    mtl->SalePrice = price;
    if (withAmount)
        mtl->SetAmount(core::LeadingNumber(Cell(row, QStringLiteral("Amount"))));
    mfrmParent->InsertMtl(*mtl, true);
}

// Hands back each selected data row with its amount, unlike the double click. A row whose goods
// are not found is skipped and the rest go on, but an exception ends the loop with the earlier
// rows already handed over.
void dlgFindOrder::InsertSelMtls() {
    try {
        for (int i = 0; i < mGrdPage->SelectedRows(); ++i) {
            const int row = mGrdPage->SelectedRow(i);
            if (row >= mGrdPage->FixedRows())
                HandBackRow(row, true);
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InsertSelMtls"));
    }
}
