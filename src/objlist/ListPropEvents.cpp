#include "dlgCustomer.h"

#include "ListRows.h"
#include "ListState.h"

#include "bills/clsMtl.h"
#include "bills/mdlMtl.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/Twips.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "grid/mdlGridExLoad.h"
#include "lists/BillTables.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

#include <QLabel>
#include <QTabBar>

#include <algorithm>

// Events of the property pages: a row change in the property grid loads the
// child rows of the row (a bill's lines, a child table's rows), the totals
// row keeps the grid's widths, and the attachment views' switch is remembered.
namespace objlist {

// A bill tab of type 3651 lists bills of type 51.
QString BillLinesTable(long orderType) {
    return mdlJxc::GetOrderDetailTableName(int(orderType == 3651 ? 51 : orderType));
}

void dlgCustomer::grdProp_AfterRowColChange(int oldRow, int, int newRow, int) {
    PropArea& p = d->prop;
    if (oldRow == newRow || !p.curProp)
        return;
    try {
        const clsProp& tab = *p.curProp;
        platform::db::DbGate11* db = AccountSetOf(*d);
        if (!db || newRow < 0)
            return;
        const int codeCol = p.grdProp->ColIndex(QStringLiteral("Code"));
        const int idCol = p.grdProp->ColIndex(QStringLiteral("ID"));
        QString sql;
        QVariantList params;
        if (tab.OrderType != 0) {
            if (tab.TabData != 7 && tab.TabData != 8)
                return;
            // The lines of the chosen bill, from its bill type's line table.
            const QString lines = BillLinesTable(tab.OrderType);
            if (lines.isEmpty() || codeCol < 0)
                return;
            sql = QStringLiteral("Select * From ") + lines + QStringLiteral(" Where BillCode=?");
            params = {p.grdProp->TextMatrix(newRow, codeCol)};
        } else if (tab.GridChild != 0 && !tab.ChildTableName.isEmpty()) {
            if (idCol < 0)
                return;
            sql = QStringLiteral("Select * From ") + tab.ChildTableName + QStringLiteral(" Where PID=?");
            params = {qlonglong(core::LeadingNumber(p.grdProp->TextMatrix(newRow, idCol)))};
        } else {
            return;
        }
        const platform::db::RecordsetPtr rs = db->OpenRsParams(sql, params);
        if (!rs) {
            // Logged under the grid loader, as any refused grid query is.
            mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("LoadGridBySQL"), sql + QStringLiteral("[数据库应该升级]"),
                                   db->ErrorText());
            return;
        }
        mdlGridEx::LoadGridByRs(*p.grdPropEx, *rs, true, 0, false);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdProp_AfterRowColChange"));
    }
}

void dlgCustomer::grdProp_StockTip(int newRow, int newCol) {
    PropArea& p = d->prop;
    platform::grid::GridControl& grid = *p.grdProp;
    if (newCol < 0 || !p.lblTip)
        return;
    if (grid.ColKey(newCol).compare(QLatin1String("CLName"), Qt::CaseInsensitive) != 0) {
        p.lblTip->hide();
        return;
    }
    if (newRow < grid.FixedRows())
        return;
    core::LoggedSteps steps(this, QStringLiteral("grdProp_AfterRowColChange"));
    steps.Run([&] {
        const int codeCol = grid.ColIndex(QStringLiteral("CLCode"));
        clsMtl goods;
        goods.Code = codeCol >= 0 ? grid.TextMatrix(newRow, codeCol) : QString();
        // Beside the name cell, by the tip's present size: below it when the
        // grid has room, else with its bottom level with the cell's.
        const QRect cell(core::TwipsToPixels(grid.ColPos(newCol)), core::TwipsToPixels(grid.RowPos(newRow)),
                         core::TwipsToPixels(grid.ColWidth(newCol)), core::TwipsToPixels(grid.RowHeight(newRow)));
        const int below = cell.top() + cell.height();
        const int top = grid.height() - grid.y() >= p.lblTip->height() + below ? below : below - p.lblTip->height();
        p.lblTip->move(cell.left() + cell.width(), top);
        // Then it grows to its text, never shrinks.
        p.lblTip->setText(mdlMtl::GetCKAmountText(goods, false));
        const QSize text = p.lblTip->fontMetrics().size(0, p.lblTip->text());
        if (p.lblTip->width() < text.width())
            p.lblTip->resize(text.width(), p.lblTip->height());
        if (p.lblTip->height() < text.height())
            p.lblTip->resize(p.lblTip->width(), text.height() + core::TwipsToPixels(100));
        p.lblTip->show();
        p.lblTip->raise();
    });
}

void dlgCustomer::grdProp_AfterUserResize(int, int col) {
    PropArea& p = d->prop;
    if (col > 0 && col < p.grdPropSum->Cols())
        // A totals column that cannot follow keeps its width; nothing is stored.
        core::PassOver([&] { p.grdPropSum->SetColWidth(col, p.grdProp->ColWidth(col)); });
}

void dlgCustomer::TabPropPic_Switch(int oldTab, int newTab) {
    if (oldTab == newTab || newTab < 0)
        return;
    core::gImgBrowMode = newTab;
    core::LoggedSteps steps(this, QStringLiteral("TabPropPic_Switch"));
    steps.Run([&] { mdlReg::SaveRegSetting(QStringLiteral("ImgBrowMode"), int(newTab)); });
    if (newTab == 1)
        LoadProp(d->prop.curPropPage, d->curID, false);
}

} // namespace objlist
