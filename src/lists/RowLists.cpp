/*
 * Appends query rows to a list control and can then restore the selection remembered for it.
 * AddTableToList only builds the statement and hands it to AddRowsToList, which does the work and
 * turns failures into log entries, so callers are not told of them.
 */
#include "RowLists.h"

#include "ListControl.h"
#include "RowValues.h"

#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/Numbers.h"
#include "core/mdlReg.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"

#include <QWidget>

#include <algorithm>

namespace lists {

namespace {

// The remembered index of the control, as the user options keep it.
int RememberedIndex(const ListControl& control) {
    QWidget* widget = control.Widget();
    const QString key = mdlReg::FormName(*FormOf(*widget)) + widget->objectName();
    const int stored = core::IntegerOf(mdlReg::GetRegSetting(key, 0));
    // The list must hold at least one item, since clamp needs an upper bound not below the lower
    // one. With four items, a stored 9 becomes 3 and a stored -1 becomes 0.
    return std::clamp(stored, 0, control.ListCount() - 1);
}

} // namespace

void AddRowsToList(ListControl& control, platform::db::DbGate11* db, const QString& sql, const QVariantList& params,
                   const QString& textColumn, bool remember) {
    try {
        if (!db)
            throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("no database"));
        const platform::db::RecordsetPtr rs = db->OpenRsParams(sql, params);
        if (!rs)
            throw platform::AppError(platform::errnum::DatabaseError, db->ErrorText());
        // Leaving here keeps the current selection and spares RememberedIndex an empty list.
        if (rs->Eof())
            return;
        // If reading fails midway, the items added so far stay in the control.
        for (; !rs->Eof(); rs->MoveNext())
            control.AddItem(TextOf(*rs, textColumn), IntegerOf(*rs, QStringLiteral("ID")));
        if (remember)
            control.SetListIndex(RememberedIndex(control));
    } catch (...) {
        mdlFile::WriteErrorLog("mdlControl", QStringLiteral("LoadComboListBySql"),
                               sql + QLatin1Char('|') + textColumn, core::CurrentError().Description);
    }
}

void AddTableToList(ListControl& control, platform::db::DbGate11* db, const QString& table,
                    const QString& textColumn, bool remember) {
    AddRowsToList(control, db, QStringLiteral("Select * From ") + table + QStringLiteral(" Order By OrderNo"), {},
                  textColumn, remember);
}

} // namespace lists
