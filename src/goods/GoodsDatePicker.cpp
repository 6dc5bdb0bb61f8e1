// The date editor over a date cell of a property grid: the batch dates of
// the stock tab and the dates of the price tab. Every date picked changes the
// cell and is stored at once by the row's ID, so the last one picked stays;
// closing the editor (Escape, Enter, or leaving it) only hides it. While it is
// open neither the property row nor the goods row can change under it.
#include "GoodsMaster.h"
#include "GoodsState.h"
#include "frmGoods.h"

#include "controls/CellDatePicker.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/UserPermissions.h"

#include <QDate>

using namespace goods;

namespace {

constexpr int kKeyEscape = 27;
constexpr int kKeyEnter = 13;
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The table whose rows a property grid shows by ID, when its dates are
// stored: the batches of the stock tab and the extra prices.
QString DateTable(const GoodsState& d, int index) {
    if (index == kStockTab && d.curPropGridType == kBatchGridType)
        return QStringLiteral("JXC_CKCJBPH");
    if (index == kPriceTab)
        return QStringLiteral("Pub_CJPrice");
    return {};
}

} // namespace

controls::CellDatePicker* frmGoods::dtPick(int index) const {
    controls::CellDatePicker*& picker = d->dtPick.at(size_t(index));
    if (!picker) {
        picker = new controls::CellDatePicker(d->grdProp.at(size_t(index)));
        picker->setObjectName(QStringLiteral("dtPick(%1)").arg(index));
        picker->setCalendarPopup(true);
        picker->hide();
        auto* self = const_cast<frmGoods*>(this);
        connect(picker, &controls::CellDatePicker::KeyDown, self,
                [self, index](int keyCode) { self->dtPick_KeyDown(index, keyCode); });
        connect(picker, &controls::CellDatePicker::LostFocus, self, [self, index] { self->dtPick_LostFocus(index); });
        connect(picker, &QDateTimeEdit::dateChanged, self,
                [self, index](const QDate& date) { self->dtPick_Change(index, date); });
    }
    return picker;
}

void frmGoods::grdProp_StartEdit(int index, int row, int col, bool& cancel) {
    try {
        platform::grid::GridControl& grid = *d->grdProp.at(size_t(index));
        if (grid.ColDataType(col) != platform::grid::DataDate)
            return;
        cancel = true;
        // A user who may not change the goods gets no editor to store dates with.
        if (!DateTable(*d, index).isEmpty() && mdlSystem::IsNoPermMsg(d->msgID, shell::RecordOperation::Edit))
            return;
        // Laid over the cell first: the date it starts on is not a pick.
        d->dtPickIndex = -1;
        controls::CellDatePicker* picker = dtPick(index);
        picker->OpenOver(grid, row, col);
        d->dtPickIndex = index;
        d->dtPickRow = row;
        d->dtPickCol = col;
        d->dtPickStored = grid.TextMatrix(row, col);
        // The calendar drops down at once, as F4 would open it.
        picker->DropDown();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdProp_StartEdit"));
    }
}

void frmGoods::dtPick_KeyDown(int index, int keyCode) {
    if (keyCode == kKeyEscape || keyCode == kKeyEnter)
        dtPick_LostFocus(index);
}

void frmGoods::dtPick_LostFocus(int index) {
    if (d->dtPickIndex != index || d->dtPickRow < 0)
        return;
    d->dtPickIndex = d->dtPickRow = d->dtPickCol = -1;
    controls::CellDatePicker* picker = dtPick(index);
    picker->CloseUp();
    picker->hide();
}

void frmGoods::dtPick_Change(int index, const QDate& date) {
    if (d->dtPickIndex != index || d->dtPickRow < 0)
        return;
    try {
        platform::grid::GridControl& grid = *d->grdProp.at(size_t(index));
        const int row = d->dtPickRow;
        const int col = d->dtPickCol;
        const QString text = date.toString(kDateFormat);
        grid.SetTextMatrix(row, col, text);
        if (row < grid.FixedRows() || text == d->dtPickStored)
            return;
        const QString table = DateTable(*d, index);
        const QString key = grid.ColKey(col);
        const int idCol = grid.ColIndex(QStringLiteral("ID"));
        const long id = idCol >= 0 ? long(core::LeadingNumber(grid.TextMatrix(row, idCol))) : 0;
        // The batches are read from the account set, the prices from the window's database.
        platform::db::DbGate11* db = index == kStockTab ? core::gDbAdo.get() : d->db;
        if (table.isEmpty() || id <= 0 || !IsPlainColumn(key) || !db)
            return;
        if (db->ExecSqlParams(QStringLiteral("Update %1 Set %2=? Where ID=?").arg(table, key), {date, qlonglong(id)})) {
            d->dtPickStored = text;
            return;
        }
        // A date the database refused is not shown as if stored.
        grid.SetTextMatrix(row, col, d->dtPickStored);
        platform::ui::MsgBox(QString::fromUtf8("日期保存失败：") + db->ErrorText(), platform::ui::vbExclamation);
    } catch (...) {
    }
}
