// What the source-bill picker hands to the calling window: whole bills, or
// the chosen lines of the current bill.
#include "dlgRelOrder.h"

#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "platform/grid/GridControl.h"
#include "windows/DesignerRequests.h"
#include "windows/LineReceivers.h"
#include "windows/WindowRegistry.h"

#include <QApplication>

using platform::grid::GridControl;

namespace {

// An absent column reads as empty text, which LeadingNumber callers below then take as 0.
QString Text(const GridControl& grid, int row, const QString& key) {
    const int col = grid.ColIndex(key);
    return col < 0 ? QString() : grid.TextMatrix(row, col);
}

// The rows the user selected, in the order of the grid's selection; none
// when nothing is selected.
std::vector<int> ChosenRows(const GridControl& grid) {
    // Selected rows that fall among the captions or past the end are dropped, so callers can read
    // cells without checking again.
    std::vector<int> rows;
    for (int i = 0; i < grid.SelectedRows(); ++i)
        if (const int row = grid.SelectedRow(i); row >= grid.FixedRows() && row < grid.Rows())
            rows.push_back(row);
    return rows;
}

} // namespace

// Hands over the list grid itself; no rows are picked here, that is left to the receiver. Without
// a receiver nothing happens.
void dlgRelOrder::ProcInsert() {
    try {
        if (mfrmP)
            mfrmP->InsertRelOrderInfo(*mGrdPage);
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcInsert"), QString(), QString::fromUtf8(e.what()));
    }
}

// Sends the selected bills one at a time by code and type. The empty text and the 0 stand where
// ProcInsertMtl passes a line's CLCode and ID. An exception stops the run, and bills already
// handed over stay with the receiver.
void dlgRelOrder::ProcInsertRelOrder() {
    try {
        if (!mfrmP)
            return;
        for (const int row : ChosenRows(*mGrdPage)) {
            // The bill's own type names its line table; the picker's kind is
            // the fall-back for lists without that column.
            long type = long(core::LeadingNumber(Text(*mGrdPage, row, QStringLiteral("OrderType"))));
            if (type <= 0)
                type = mlngRelOrderType;
            mfrmP->InsertMtlByRelOrder(Text(*mGrdPage, row, QStringLiteral("Code")), type, QString(), 0);
        }
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcInsertRelOrder"), QString(), QString::fromUtf8(e.what()));
    }
}

// Sends the selected lines in the form their grid type calls for. Under 37 each line names its own
// bill in RelBillCode and RelOrderType; under 120 the lines belong to the list's current bill, so
// its code is read once before the loop. Other grid types insert nothing.
void dlgRelOrder::ProcInsertMtl() {
    try {
        if (!mfrmP)
            return;
        const QString code = CurrentCode();
        for (const int row : ChosenRows(*mGrdProp)) {
            if (mlngGridTypeProp == 37) {
                mfrmP->InsertFeeBySQD(Text(*mGrdProp, row, QStringLiteral("RelBillCode")),
                                      long(core::LeadingNumber(Text(*mGrdProp, row, QStringLiteral("RelOrderType")))));
            } else if (mlngGridTypeProp == 120) {
                mfrmP->InsertMtlByRelOrder(code, mlngRelOrderType, Text(*mGrdProp, row, QStringLiteral("CLCode")),
                                           long(core::LeadingNumber(Text(*mGrdProp, row, QStringLiteral("ID")))));
            }
        }
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcInsertMtl"), QString(), QString::fromUtf8(e.what()));
    }
}

// The key is the object name BuildControls gives the toolbar action and is matched exactly, so
// both places must change together.
void dlgRelOrder::tbrPropEx_ButtonClick(const QString& key) {
    if (key == QLatin1String("Insert"))
        ProcInsert();
    else if (key == QLatin1String("Close"))
        close();
    else if (key == QLatin1String("Find"))
        LoadRelOrders(GetSqlCondition());
}

void dlgRelOrder::CmdBars_Execute(long id) {
    try {
        switch (static_cast<RelOrderEntry>(id)) {
        case RelOrderEntry::InsertBills:
            // The -1 is what InitRel stores when the source is given by table name; that case and
            // 4702 to 4704 hand over the grid, other types go bill by bill.
            if (mlngOrderType == -1 || (mlngOrderType >= 4702 && mlngOrderType <= 4704))
                ProcInsert();
            else
                ProcInsertRelOrder();
            break;
        case RelOrderEntry::InsertLines: ProcInsertMtl(); break;
        case RelOrderEntry::ListColumns:
        case RelOrderEntry::LineColumns: {
            // Both column entries share this branch; the flag picks the grid's name, its grid type
            // and the widget, which must belong together.
            const bool list = id == static_cast<long>(RelOrderEntry::ListColumns);
            shell::WindowRequest request = shell::MakeWindowRequest(
                shell::WindowKind::Designer, QStringLiteral("显示隐藏列"),
                {{QStringLiteral("Init"),
                  {list ? QStringLiteral("grdPage") : QStringLiteral("grdProp"),
                   qlonglong(list ? mlngRelGridType : mlngGridTypeProp), 0, QVariant()}}},
                shell::WindowShow::Modal);
            request.receiver = shell::ColumnDesignerGrids{list ? static_cast<QWidget*>(mGrdPage) : mGrdProp, nullptr};
            shell::OpenWindow(request);
            break;
        }
        }
    } catch (...) {
    }
}
