// The property tabs of the current goods item: its stock per warehouse (a
// row for every permitted warehouse, empty where the goods has none yet),
// its extra prices and its bill of materials with the audit state, and the
// edits of the stock limits and prices.
#include "GoodsProps.h"
#include "GoodsState.h"
#include "frmGoods.h"

#include "bills/mdlMtl.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSetup.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/DataScope.h"

#include <QAction>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace goods;
using platform::grid::GridControl;

namespace {

// Fifteen significant digits hide the rounding noise of a double and add no trailing zeros: 0.1 +
// 0.2 is shown as 0.3, and 200 as 200.
QString NumberText(double value) { return QString::number(value, 'g', 15); }

// A column missing from the user's layout is skipped, so the rest of the row is still filled.
void SetCell(GridControl& grid, int row, const char* key, const QString& text) {
    const int col = grid.ColIndex(QString::fromLatin1(key));
    if (col >= 0)
        grid.SetTextMatrix(row, col, text);
}

} // namespace

// The one way into the tabs, used after loading, on a row change, on a tab switch and after
// recalculating. Any tab other than prices and bill of materials is treated as stock. Without an
// item the tab's grid is cut back to its headings.
void frmGoods::LoadProp(long lTab, const clsMtlPtr& cMtl) {
    // Set before anything is loaded because PictureGallery takes the pictures' owner from it.
    d->propMtl = cMtl;
    try {
        if (lTab == kPriceTab) {
            d->curPropGridType = kPriceGridType;
            if (cMtl)
                LoadPriceTab(*cMtl);
            else
                d->grdProp[kPriceTab]->SetRows(d->grdProp[kPriceTab]->FixedRows());
        } else if (lTab == kBomTab) {
            d->printCaption = QString::fromUtf8("物料结构清单");
            d->curPropGridType = kBomGridType;
            if (cMtl)
                LoadBomTab(*cMtl);
            else
                d->grdProp[kBomTab]->SetRows(d->grdProp[kBomTab]->FixedRows());
        } else if (cMtl) {
            // Warehouses that cannot be read end the loading, pictures and all.
            if (!LoadStockTab(*cMtl)) {
                mdlFile::WriteErrorLog(this, QStringLiteral("LoadProp"), cMtl->Code,
                                       d->db ? d->db->ErrorText() : QString());
                return;
            }
        } else {
            d->grdProp[kStockTab]->SetRows(d->grdProp[kStockTab]->FixedRows());
        }
        // Runs without an item as well, with owner ID 0, so the picture list is renewed along with
        // the emptied tab.
        LoadPictures();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadProp"));
    }
}

// The property tabs are never narrower than the stock per warehouse needs to
// show whole: a figure cut at the pane's edge reads as another number (200
// as 20), whatever size the window or the remembered panes have.
void frmGoods::FitPropertyTabs() {
    QTableView* view = d->grdProp[kStockTab]->View();
    if (!view)
        return;
    // Room for the scroll bar is counted even while none is shown, so it cannot cover a column
    // once it appears. Columns of 300 with a frame of 1 and a bar of 16 need 300 + 2 + 16 = 318.
    int width = view->horizontalHeader()->length() + 2 * view->frameWidth() +
                view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    if (view->verticalHeader()->isVisible())
        width += view->verticalHeader()->width();
    // The tab pane's frame around the page.
    width += 2 * d->TabProp->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, d->TabProp) + 4;
    // Only a lower bound: the splitter can still make the tabs wider.
    d->TabProp->setMinimumWidth(width);
}

// Fills the stock tab in one of two layouts, by batch or by warehouse. False means the warehouses
// could not be read, on which LoadProp logs the error and stops; an item with no stock rows still
// gives true.
bool frmGoods::LoadStockTab(const clsMtl& cMtl) {
    GridControl& grid = *d->grdProp[kStockTab];
    if (d->showPiHao) {
        d->printCaption = QString::fromUtf8("批号信息");
        d->curPropGridType = kBatchGridType;
        mdlGridEx::InitGridByType(grid, kBatchGridType, true, 0);
        grid.SetRows(grid.FixedRows());
        // This loader takes the statement as plain text without bound values, so a quote in the
        // code is doubled: A'1 becomes A''1.
        if (core::gDbAdo)
            mdlGridEx::LoadGridBySQL(grid, *core::gDbAdo,
                                     QStringLiteral("Select * From JXC_CKCJBPH Where CLCode = '%1' Order By PiHao")
                                         .arg(QString(cMtl.Code).replace(QLatin1Char('\''), QStringLiteral("''"))),
                                     true, 0, false);
        return true;
    }
    d->curPropGridType = kStockGridType;
    // The batch layout may have replaced the columns of this same grid; the warehouse layout is
    // set up again only when its name column is missing, not for every goods item.
    if (grid.ColIndex(QStringLiteral("CKName")) < 0)
        mdlGridEx::InitGridByType(grid, kStockGridType, true, 0);
    // Emptied before the look-up, so a failure cannot leave the previous item's stock under the
    // new one.
    grid.SetRows(grid.FixedRows());
    if (!d->db)
        return false;
    const auto rows = LoadStockRows(*d->db, cMtl.Code, mdlSystem::GetPermGroupFilter(QStringLiteral("JXC_CK"),
                                                                                      QStringLiteral("ID"), 0, 0, 0));
    // No value means the query failed, unlike an empty list, which just leaves the tab without
    // rows.
    if (!rows)
        return false;
    for (const StockRow& stock : *rows) {
        // Rows count from 0, so the old count is the index of the row being added: with one
        // heading row the first warehouse lands in row 1.
        const int row = grid.Rows();
        grid.SetRows(row + 1);
        SetCell(grid, row, "CKName", stock.warehouse);
        SetCell(grid, row, "Amount", NumberText(stock.amount));
        SetCell(grid, row, "UpAmount", NumberText(stock.upAmount));
        SetCell(grid, row, "DownAmount", NumberText(stock.downAmount));
    }
    return true;
}

// The rows are cleared first, so a missing database or a failed query shows an empty tab instead
// of another item's prices. ID settles the order of prices that share an OrderNo.
void frmGoods::LoadPriceTab(const clsMtl& cMtl) {
    GridControl& grid = *d->grdProp[kPriceTab];
    grid.SetRows(grid.FixedRows());
    if (!d->db)
        return;
    const auto rs = d->db->OpenRsParams(QStringLiteral("Select * From Pub_CJPrice Where Code=? Order By OrderNo, ID"),
                                        {cMtl.Code});
    if (rs)
        mdlGridEx::LoadGridByRs(grid, *rs, true, 0, false);
}

void frmGoods::LoadBomTab(const clsMtl& cMtl) {
    GridControl& grid = *d->grdProp[kBomTab];
    grid.SetRows(grid.FixedRows());
    if (d->db) {
        const auto rs = d->db->OpenRsParams(QStringLiteral("Select * From SC_BOM Where ParentCode=? Order By OrderNo"),
                                            {cMtl.Code});
        if (rs)
            mdlGridEx::LoadGridByRs(grid, *rs, true, 0, false);
    }
    // Every component row gets its own item, built from its cells and marked as saved because it
    // came from the database. Later edits in grdProp_ValidateEdit change that item.
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        auto line = std::make_shared<clsMtl>();
        mdlMtl::UpdateGridRowToMtl(grid, row, *line);
        line->IsSaved = true;
        grid.SetRowData(row, QVariant::fromValue(line));
    }
    MarkBomCodeButton();
    ShowAuditState();
}

// Reads the window's current item, not the one LoadBomTab was given, so cMtl has to be set before
// LoadProp is called, as the loading and the row change do. Without a current item the earlier
// display stays.
void frmGoods::ShowAuditState() {
    const clsMtlPtr goods = d->cMtl;
    if (!goods)
        return;
    const bool audited = goods->CheckFlag != 0;
    d->bomAudited = audited;
    d->grdProp[kBomTab]->setEnabled(!audited);
    // The button names the step that is possible next: an audited item offers to take the audit
    // back, the others offer the audit.
    if (QAction* audit = ToolAction(QStringLiteral("Audit")))
        audit->setText(audited ? QString::fromUtf8("反审") : QString::fromUtf8("审核"));
    d->lblFlag->setText(audited ? QString::fromUtf8("已审核") : QString::fromUtf8("未审核"));
    d->txtBillMan->setText(goods->BillMan);
    d->txtBillDate->setText(goods->BillDate);
    d->txtAuthMan->setText(goods->AuthMan);
    d->txtAuthDate->setText(goods->AuthDate);
}

// Loads a tab only when it is opened. The new tab is noted before the load, so a later row change
// fills the right one even if there was no goods row to load now.
void frmGoods::TabProp_Switch(int tab) {
    try {
        if (tab == d->curTab)
            return;
        d->curTab = tab;
        // Without a goods row under the cursor the tab keeps what it showed.
        const clsMtlPtr goods = d->loaded ? RowGoods(d->grdPage->Row()) : nullptr;
        if (goods)
            LoadProp(tab, goods);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("TabProp_Switch"), QString::number(tab));
    }
}

// Restricts only the stock tab: the limits and the dates may be edited, while the warehouse and
// its amount are refused. Keys are compared in lower case.
void frmGoods::grdProp_BeforeEdit(int index, int row, int col, bool& cancel) {
    (void)row;
    GridControl& grid = *d->grdProp.at(size_t(index));
    if (index != kStockTab)
        return;
    static const QStringList editable{QStringLiteral("upamount"), QStringLiteral("downamount"),
                                      QStringLiteral("begindate"), QStringLiteral("builddate"),
                                      QStringLiteral("enddate")};
    if (!editable.contains(grid.ColKey(col).toLower()))
        cancel = true;
}

// Handles an edit before the cell takes it; setting cancel refuses it. Limits and prices are
// written to the database here and then, and refused if that fails. Edits of the bill of materials
// change only the grid and the row's item.
void frmGoods::grdProp_ValidateEdit(int index, int row, int col, bool& cancel) {
    GridControl& grid = *d->grdProp.at(size_t(index));
    GridControl& goodsGrid = *d->grdPage;
    try {
        if (goodsGrid.Row() < goodsGrid.FixedRows() || row < grid.FixedRows() || !d->db) {
            cancel = true;
            return;
        }
        const QString key = grid.ColKey(col);
        const QString text = grid.EditText();
        if (index == kStockTab) {
            // Other stock columns are let through without being stored here.
            if (key.compare(QLatin1String("UpAmount"), Qt::CaseInsensitive) != 0 &&
                key.compare(QLatin1String("DownAmount"), Qt::CaseInsensitive) != 0)
                return;
            if (RefusedNotANumber(grid, col, text)) {
                cancel = true;
                return;
            }
            const double limit = core::LeadingNumber(text);
            // The cell shows the number that is stored, not the typed text: an empty entry passes
            // the test above and becomes 0.
            grid.SetEditText(NumberText(limit));
            const QString warehouse = grid.TextMatrix(row, grid.ColIndex(QStringLiteral("CKName")));
            // The limit goes to every goods selected above, all or none.
            if (!SetStockLimit(*d->db, warehouse, SelectedCodes(), key, limit)) {
                platform::ui::MsgBox(QString::fromUtf8("库存上下限保存失败！"), platform::ui::vbExclamation);
                cancel = true;
            }
        } else if (index == kPriceTab) {
            // An unchanged cell needs no write.
            if (text == grid.TextMatrix(row, col))
                return;
            // The price row is addressed by the ID in its own cells; a row without one reads as 0
            // and is refused below.
            const long id = long(core::LeadingNumber(grid.TextMatrix(row, grid.ColIndex(QStringLiteral("ID")))));
            const int type = grid.ColDataType(col);
            if ((type == 3 || type == 5) && RefusedNotANumber(grid, col, text)) {
                cancel = true;
                return;
            }
            if (id <= 0 || !UpdatePriceCell(*d->db, id, key, type, text)) {
                cancel = true;
                return;
            }
            // Tidied only after the write went through, and only for the types tested as numbers
            // above; other texts stay as typed.
            if (type == 3 || type == 5)
                grid.SetEditText(NumberText(core::LeadingNumber(text)));
        } else if (index == kBomTab) {
            // A row without an item gets one built from its cells, so the branches below always
            // have a line to write to.
            clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
            if (!line) {
                line = std::make_shared<clsMtl>();
                mdlMtl::UpdateGridRowToMtl(grid, row, *line);
                grid.SetRowData(row, QVariant::fromValue(line));
            }
            const QString lower = key.toLower();
            if (lower == QLatin1String("code")) {
                const QString code = text.trimmed();
                const int codeCol = grid.ColIndex(QStringLiteral("Code"));
                // A component may appear once in the list. The edited row is left out, and letter
                // case does not count: ab1 clashes with AB1.
                for (int other = grid.FixedRows(); other < grid.Rows(); ++other) {
                    if (other != row && grid.TextMatrix(other, codeCol).compare(code, Qt::CaseInsensitive) == 0) {
                        platform::ui::MsgBox(QString::fromUtf8("编码【") + code + QString::fromUtf8("】 已经存在！请重新输入!"),
                                             platform::ui::vbExclamation);
                        cancel = true;
                        return;
                    }
                }
                // The goods may not be entered as a component of itself.
                if (d->cMtl && d->cMtl->Code.compare(code, Qt::CaseInsensitive) == 0) {
                    platform::ui::MsgBox(QString::fromUtf8("编码【") + code + QString::fromUtf8("】 跟主编码相同，请重新选择!"),
                                         platform::ui::vbExclamation);
                    cancel = true;
                    return;
                }
                // An unknown code is not refused: a blank item takes the row, and the cell gets
                // that item's code in place of the typed one.
                clsMtlPtr found = mdlMtl::GetMtlFromDBByCode(code, 0, QString(), QStringLiteral("Code"));
                if (!found)
                    found = std::make_shared<clsMtl>();
                // A newly entered component starts with an amount of 1, whatever the row held
                // before.
                found->SetAmount(1);
                mdlMtl::UpdateMtlToGrid(grid, found, row, true);
                // The cell would otherwise take the typed text; this gives it the code as the item
                // has it.
                grid.SetEditText(found->Code);
            } else if (lower == QLatin1String("amount")) {
                // From here on the row's item is kept in step with the cell being edited. Columns
                // not named in this chain change in the grid alone.
                line->SetAmount(core::LeadingNumber(text));
            } else if (lower == QLatin1String("barcode")) {
                line->BarCode = text;
            } else if (lower == QLatin1String("codeex")) {
                line->CodeEx = text;
            } else if (lower == QLatin1String("custext1")) {
                line->CusText1 = text;
            } else if (lower == QLatin1String("custext2")) {
                line->CusText2 = text;
            } else if (lower == QLatin1String("custext3")) {
                line->CusText3 = text;
            } else if (lower == QLatin1String("remark")) {
                line->Remark = text;
            }
        }
    } catch (...) {
        // An edit that broke off midway is refused, so the cell keeps its former text.
        cancel = true;
        mdlFile::WriteErrorLog(this, QStringLiteral("grdProp_ValidateEdit"));
    }
}

// Makes the selected price row the goods' own cost and sale price. The database is written first;
// if that fails, neither the item nor the goods grid changes, so they do not show prices that were
// not stored.
void frmGoods::ProcSetDftPrice() {
    GridControl& prices = *d->grdProp[kPriceTab];
    const int row = prices.Row();
    // Only the item the goods row holds takes the default prices.
    const int goodsRow = d->grdPage->Row();
    clsMtlPtr goods = goodsRow >= d->grdPage->FixedRows() ? mdlMtl::LineOfRow(*d->grdPage, goodsRow) : nullptr;
    // Needs a goods row with its own item, a price row under the headings and an open database;
    // otherwise nothing happens.
    if (!goods || row < prices.FixedRows() || row >= prices.Rows() || !d->db)
        return;
    const double cost = core::LeadingNumber(prices.TextMatrix(row, prices.ColIndex(QStringLiteral("CostPrice"))));
    const double sale = core::LeadingNumber(prices.TextMatrix(row, prices.ColIndex(QStringLiteral("SalePrice"))));
    if (!d->db->ExecSqlParams(QStringLiteral("Update Pub_CJB Set CostPrice=?, SalePrice=? Where ID=?"),
                              {cost, sale, qlonglong(goods->ID)}))
        return;
    goods->CostPrice = cost;
    goods->SalePrice = sale;
    mdlMtl::UpdateMtlToGrid(*d->grdPage, goods, goodsRow, true);
}

// Recalculates the stock of the current item for each warehouse listed in the tab, then loads the
// tab again to show the new figures. Only the rows shown are worked through, so the tab must be
// filled beforehand.
void frmGoods::ProcRecalcStock() {
    if (!d->cMtl)
        return;
    if (d->showPiHao)
        platform::ui::MsgBox(QString::fromUtf8("重算批次号，将自动清除批号库存为0的批号信息，更方便查看哪些批次货还未出完货！"),
                             platform::ui::vbInformation);
    GridControl& grid = *d->grdProp[kStockTab];
    const int ckCol = grid.ColIndex(QStringLiteral("CKName"));
    const int batchCol = grid.ColIndex(QStringLiteral("PiHao"));
    // A layout without the warehouse column makes the condition false at once, and no row is
    // recalculated.
    for (int row = grid.FixedRows(); ckCol >= 0 && row < grid.Rows(); ++row) {
        // The handler sits inside the loop so that one failing warehouse is logged and the others
        // are still recalculated.
        try {
            // The call below takes just a warehouse and an item, so the batch number has to travel
            // in the item.
            if (batchCol >= 0)
                d->cMtl->PiHao = grid.TextMatrix(row, batchCol);
            mdlMtl::UpdateCKKCByMtl(grid.TextMatrix(row, ckCol), *d->cMtl);
        } catch (...) {
            mdlFile::WriteErrorLog(this, QStringLiteral("ProcRecalcStock"));
        }
    }
    LoadProp(kStockTab, d->cMtl);
}
