#include "dlgCustomer.h"

#include "ListState.h"
#include "ListWriteGuard.h"
#include "RecordRequests.h"

#include "bills/BillText.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "grid/mdlGridExMarks.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

#include <QStringList>

#include <stdexcept>

// A committed edit of the main grid goes back to its record, checked by its
// column's kind; the mouse on the grid opens its menu or toggles marks.
namespace objlist {

namespace {

// The stored value behind an entry of a "#value;text|..." list, or an empty
// text when the list has no entry of that text.
QString DataValueOf(const QString& comboList, const QString& text) {
    for (const QString& entry : comboList.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (!entry.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype semicolon = entry.indexOf(QLatin1Char(';'));
        if (semicolon > 1 && entry.mid(semicolon + 1) == text)
            return entry.mid(1, semicolon - 1);
    }
    return QString();
}

} // namespace

void dlgCustomer::grdPage_ValidateEdit(int row, int col, bool& cancel) {
    try {
        platform::grid::GridControl& grid = *d->grdPage;
        const QString key = grid.ColKey(col);
        const QString lower = key.toLower();
        if (lower.startsWith(QLatin1String("@auth")))
            return;
        const int idCol = grid.ColIndex(QStringLiteral("ID"));
        const long id = idCol >= 0 ? core::LeadingInteger(grid.TextMatrix(row, idCol)) : 0;
        QString value = grid.EditText();
        if (lower == QLatin1String("birthday") || lower == QLatin1String("comday")) {
            // A date may come with its time, as the system writes dates.
            if (!bills::IsDateText(value)) {
                cancel = true;
                return;
            }
        } else if (lower == QLatin1String("memcardtype") || lower == QLatin1String("yhtype")) {
            value = DataValueOf(grid.ColComboList(col), value);
            if (value.isEmpty())
                return;
        }
        WriteCellBack(d->db, d->tableName, key, value, id);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_ValidateEdit"));
    }
}

// An edit on a contact-record tab goes straight to the contact record of its
// row; a date column takes only a date. The property grid's cells are not
// edited in place today (its before-edit refuses them), so this serves a
// grid that lets them be.
void dlgCustomer::grdProp_ValidateEdit(int row, int col, bool& cancel) {
    const long kind = d->prop.curPropType;
    if (kind != 9 && kind != 10 && kind != 11)
        return;
    try {
        platform::grid::GridControl& grid = *d->prop.grdProp;
        const QString key = grid.ColKey(col);
        const QString lower = key.toLower();
        const QString value = grid.EditText();
        if ((lower == QLatin1String("relbegintime") || lower == QLatin1String("nextreldate") ||
             lower == QLatin1String("bookindate")) &&
            !bills::IsDateText(value)) {
            cancel = true;
            return;
        }
        const int idCol = grid.ColIndex(QStringLiteral("ID"));
        const long contact = idCol >= 0 ? core::LeadingInteger(grid.TextMatrix(row, idCol)) : 0;
        if (contact <= 0)
            throw std::runtime_error("the row carries no contact record");
        if (!WriteCellBack(d->db, QStringLiteral("CRM_RelInfo"), key, value, contact))
            throw std::runtime_error("the contact record was not written");
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdProp_ValidateEdit"));
    }
}

void dlgCustomer::grdPage_MouseDown(int button, int, int x, int) {
    if (button == 2) { // the right button
        ShowPopupMenu(d->receiver ? 5 : 1);
        return;
    }
    platform::grid::GridControl& grid = *d->grdPage;
    // Only a press on the row-number column toggles the marks.
    if (grid.Cols() < 1 || x < 0 || x >= grid.ColWidth(0))
        return;
    // Marking is how rows are picked out, in pickers, approval and view-only
    // lists as much as anywhere, so it asks no right and reads no mode.
    if (!d->db)
        return;
    core::LoggedSteps steps(this, QStringLiteral("grdPage_MouseDown"));
    steps.Run([&] { mdlGridEx::GridToggleMark(grid, *d->db, d->tableName); });
}

} // namespace objlist
