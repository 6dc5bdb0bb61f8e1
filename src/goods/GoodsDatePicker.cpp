// The date editor over a date cell of a property grid: the batch dates of
// the stock tab and the dates of the price tab. Picking changes the cell;
// closing the editor (Escape, Enter, or leaving it) stores the last date
// picked, once, by the row's ID; a typed text that is no date is refused. While it is open neither the property row
// nor the goods row can change under it.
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
        connect(picker, &QDateTimeEdit::dateChanged, self, [self, index](const QDate& date) {
            GoodsState& s = self->State();
            if (s.dtPickIndex == index && s.dtPickRow >= 0)
                s.grdProp.at(size_t(index))->SetTextMatrix(s.dtPickRow, s.dtPickCol, date.toString(kDateFormat));
        });
    }
    return picker;
}

void frmGoods::grdProp_StartEdit(int index, int row, int col, bool& cancel) {
    try {
        platform::grid::GridControl& grid = *d->grdProp.at(size_t(index));
        if (grid.ColDataType(col) != platform::grid::DataDate)
            return;
        cancel = true;
        d->dtPickIndex = index;
        d->dtPickRow = row;
        d->dtPickCol = col;
        controls::CellDatePicker* picker = dtPick(index);
        picker->OpenOver(grid, row, col);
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
    const int row = d->dtPickRow;
    const int col = d->dtPickCol;
    d->dtPickIndex = d->dtPickRow = d->dtPickCol = -1;
    controls::CellDatePicker* picker = dtPick(index);
    picker->CloseUp();
    picker->hide();
    platform::grid::GridControl& grid = *d->grdProp.at(size_t(index));
    const QString before = picker->CellText();
    if (!picker->TypedDateTime()) {
        // A typed text that is no date stores nothing: the cell shows what
        // is stored, and the user is told which column.
        grid.SetTextMatrix(row, col, before);
        platform::ui::MsgBox(grid.TextMatrix(0, col) + controls::NotADateComplaint(), platform::ui::vbExclamation);
        return;
    }
    const QString text = grid.TextMatrix(row, col);
    if (text == before)
        return;
    const QString table = DateTable(*d, index);
    const QString key = grid.ColKey(col);
    const int idCol = grid.ColIndex(QStringLiteral("ID"));
    const long id = idCol >= 0 ? long(core::LeadingNumber(grid.TextMatrix(row, idCol))) : 0;
    // Nothing stored for a row without ID, a grid whose rows are no table's,
    // or a user who may not change the goods: the cell shows what is stored.
    bool stored = false;
    // The batches are read from the account set, the prices from the window's database.
    platform::db::DbGate11* db = index == kStockTab ? core::gDbAdo.get() : d->db;
    if (!table.isEmpty() && id > 0 && IsPlainColumn(key) && db && !mdlSystem::IsNoPermMsg(d->msgID, 3)) {
        stored = db->ExecSqlParams(QStringLiteral("Update %1 Set %2=? Where ID=?").arg(table, key),
                                   {QDate::fromString(text, kDateFormat), qlonglong(id)});
        if (!stored)
            platform::ui::MsgBox(QString::fromUtf8("日期保存失败：") + db->ErrorText(), platform::ui::vbExclamation);
    }
    if (!stored)
        grid.SetTextMatrix(row, col, before);
}
