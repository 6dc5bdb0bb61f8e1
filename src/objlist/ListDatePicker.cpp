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

// The date editor that stands over a date cell of the main grid. Picking
// dates changes only the cell; Enter (or leaving the editor) writes the date
// once to the record's table by the record's ID, Esc puts the cell back and
// writes nothing.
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
        connect(d->dtPick, &QDateTimeEdit::dateChanged, self, [self](const QDate& date) {
            ListState& s = self->State();
            if (!s.dtPick->isHidden() && s.dtPickRow >= 0)
                s.grdPage->SetTextMatrix(s.dtPickRow, s.dtPickCol, date.toString(QStringLiteral("yyyy-MM-dd")));
        });
    }
    return d->dtPick;
}

void dlgCustomer::grdPage_StartEdit(int row, int col, bool& cancel) {
    platform::grid::GridControl& grid = *d->grdPage;
    if (grid.ColDataType(col) != platform::grid::DataDate)
        return;
    cancel = true;
    d->dtPickRow = row;
    d->dtPickCol = col;
    dtPick()->OpenOver(grid, row, col);
}

void dlgCustomer::dtPick_KeyDown(int keyCode) {
    if (!d->dtPick || d->dtPick->isHidden() || d->dtPickRow < 0)
        return;
    if (keyCode == kKeyEscape) {
        d->grdPage->SetTextMatrix(d->dtPickRow, d->dtPickCol, d->dtPick->CellText());
        d->dtPickRow = -1;
        d->dtPick->hide();
    } else if (keyCode == kKeyEnter) {
        dtPick_LostFocus();
    }
}

void dlgCustomer::dtPick_LostFocus() {
    if (!d->dtPick || d->dtPickRow < 0)
        return;
    const int row = d->dtPickRow;
    const int col = d->dtPickCol;
    d->dtPickRow = -1;
    d->dtPick->hide();
    platform::grid::GridControl& grid = *d->grdPage;
    const QString text = grid.TextMatrix(row, col);
    if (text == d->dtPick->CellText())
        return;
    const int idCol = grid.ColIndex(QStringLiteral("ID"));
    const long id = idCol >= 0 ? grid.TextMatrix(row, idCol).toLong() : 0;
    // A record in its approval flow, or approved, changes here no more than
    // in its form: the rule refuses with its reason and the cell goes back.
    if (id > 0 && !mdlDoc::IsCanEditDelRs(RecordRightsID(d->msgID), id, d->tableName)) {
        grid.SetTextMatrix(row, col, d->dtPick->CellText());
        return;
    }
    // The object table, never the list's view: the record's own row.
    if (!WriteCellBack(d->db, d->tableName, grid.ColKey(col), text, id))
        mdlFile::WriteErrorLog(this, QStringLiteral("dtPick_LostFocus"), grid.ColKey(col));
}

} // namespace objlist
