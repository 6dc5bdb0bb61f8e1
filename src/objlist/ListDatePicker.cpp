#include "dlgCustomer.h"

#include "CommandRights.h"
#include "ListState.h"
#include "RecordRequests.h"

#include "controls/CellDatePicker.h"
#include "core/ErrorLog.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"
#include "records/RecordDeletion.h"

#include <QDate>

// The date editor that stands over a date cell of the main grid. Every date
// picked goes into the cell and at once into the record (by the record's ID,
// in the object table); Esc puts the cell's old text back, Enter or leaving
// the editor closes it. While it is open the grid neither scrolls nor lets
// its rows and columns be resized, so the editor stays over its cell.
namespace objlist {

namespace {

constexpr int kKeyEscape = 27;
constexpr int kKeyEnter = 13;

} // namespace

controls::CellDatePicker* dlgCustomer::dtPick() const {
    if (!d->dtPick) {
        d->dtPick = new controls::CellDatePicker(d->grdPage);
        d->dtPick->setCalendarPopup(true);
        d->dtPick->hide();
        auto* self = const_cast<dlgCustomer*>(this);
        connect(d->dtPick, &controls::CellDatePicker::KeyDown, self,
                [self](int keyCode) { self->dtPick_KeyDown(keyCode); });
        connect(d->dtPick, &controls::CellDatePicker::LostFocus, self, [self] { self->dtPick_LostFocus(); });
        connect(d->dtPick, &QDateTimeEdit::dateChanged, self, [self](const QDate& date) { self->dtPick_Change(date); });
        const auto refuseWhileOpen = [self](bool& cancel) {
            if (self->d->dtPick && !self->d->dtPick->isHidden())
                cancel = true;
        };
        connect(d->grdPage, &platform::grid::GridControl::BeforeScroll, self,
                [refuseWhileOpen](int, int, int, int, bool& cancel) { refuseWhileOpen(cancel); });
        connect(d->grdPage, &platform::grid::GridControl::BeforeUserResize, self,
                [refuseWhileOpen](int, int, bool& cancel) { refuseWhileOpen(cancel); });
    }
    return d->dtPick;
}

void dlgCustomer::grdPage_StartEdit(int row, int col, bool& cancel) {
    platform::grid::GridControl& grid = *d->grdPage;
    if (grid.ColDataType(col) != platform::grid::DataDate)
        return;
    cancel = true;
    d->dtPickRow = -1; // the date the editor opens on is no pick
    d->dtPickChecked = false;
    controls::CellDatePicker& picker = *dtPick();
    picker.OpenOver(grid, row, col);
    d->dtPickRow = row;
    d->dtPickCol = col;
    picker.DropDown();
}

void dlgCustomer::dtPick_Change(const QDate& date) {
    if (!d->dtPick || d->dtPick->isHidden() || d->dtPickRow < 0)
        return;
    const int row = d->dtPickRow;
    const int col = d->dtPickCol;
    platform::grid::GridControl& grid = *d->grdPage;
    const int idCol = grid.ColIndex(QStringLiteral("ID"));
    const long id = idCol >= 0 ? grid.TextMatrix(row, idCol).toLong() : 0;
    // A record in its approval flow, or approved, changes here no more than
    // in its form: the rule refuses with its reason, the cell goes back and
    // the editor closes.
    if (!d->dtPickChecked) {
        d->dtPickChecked = true;
        d->dtPick->CloseUp(); // the rule may speak: no calendar left open under its message
        if (id > 0 && !mdlDoc::IsCanEditDelRs(RecordRightsID(d->msgID), id, d->tableName)) {
            grid.SetTextMatrix(row, col, d->dtPick->CellText());
            d->dtPickRow = -1;
            d->dtPick->CloseUp();
            d->dtPick->hide();
            return;
        }
    }
    const QString text = date.toString(QStringLiteral("yyyy-MM-dd"));
    grid.SetTextMatrix(row, col, text);
    // The object table, never the list's view: the record's own row.
    if (!WriteCellBack(d->db, d->tableName, grid.ColKey(col), text, id))
        mdlFile::WriteErrorLog(this, QStringLiteral("dtPick_Change"), grid.ColKey(col));
}

void dlgCustomer::dtPick_KeyDown(int keyCode) {
    if (!d->dtPick || d->dtPick->isHidden() || d->dtPickRow < 0)
        return;
    if (keyCode == kKeyEscape) {
        d->grdPage->SetTextMatrix(d->dtPickRow, d->dtPickCol, d->dtPick->CellText());
        d->dtPickRow = -1;
        d->dtPick->CloseUp();
        d->dtPick->hide();
    } else if (keyCode == kKeyEnter) {
        dtPick_LostFocus();
    }
}

void dlgCustomer::dtPick_LostFocus() {
    if (!d->dtPick)
        return;
    d->dtPickRow = -1;
    d->dtPick->CloseUp();
    d->dtPick->hide();
}

} // namespace objlist
