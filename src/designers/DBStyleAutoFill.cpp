/*
 * Rebuilds a type's entry layout from its grid columns, replacing the stored one. ProcAutoFill
 * reads the type's width and its columns, draws a starting number, then deletes the old field rows
 * and inserts the new ones in one transaction, so a failure part-way leaves the old layout in
 * place. For each column AutoFillStyle chooses the optional style values and NextLayoutCell moves
 * on to the next cell. After the commit the field list is loaded again from the database.
 */
#include "dlgDBStyle.h"

#include "DesignerSupport.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/mdlIndex.h"
#include "grid/mdlGridExSupport.h"
#include "lists/TypeLists.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"

#include <tuple>

// The tests run from weakest to strongest, so a later one overrides an earlier one: a key with
// "Date" in it that is also a names list ends with style 1 and a button. The "Date" test is
// case-sensitive, the "groupid" test is not, and the latter leaves hasButton untouched. A value
// that stays negative means "not set", and ProcAutoFill then omits that column.
dlgDBStyle::AutoStyle dlgDBStyle::AutoFillStyle(const QString& key, long dataType, bool namesList) {
    AutoStyle style;
    if (key.contains(QLatin1String("Date")))
        style.style = 2;
    if (dataType == 7)
        style.style = 2;
    if (namesList) {
        style.style = 1;
        style.hasButton = 1;
    }
    if (key.toLower() == QLatin1String("groupid"))
        style.style = 1;
    return style;
}

void dlgDBStyle::ProcAutoFill() {
    if (platform::ui::MsgBox(QStringLiteral("自动填充功能是根据当前列设置自动填充，生成录入界面，将会删除以前的录入样式!\r"
                                            "请慎重使用此功能，单击确定自动填充！"),
                             platform::ui::vbOKCancel | platform::ui::vbQuestion) != platform::ui::vbOK)
        return;
    platform::db::DbGate11* sys = core::gDbSys.get();
    if (!sys)
        return;
    try {
        const platform::db::RecordsetPtr type = sys->OpenRsParams(
            QStringLiteral("Select * From ") + mstrTableList + QStringLiteral(" Where ID=?"), {qlonglong(mlngObjID)});
        // A type without a stored row ends the command quietly, before anything has been changed.
        if (!type || type->Eof())
            return;
        const long storedCols = long(core::LeadingNumber(designers::FieldText(type->Value(QStringLiteral("Cols")))));
        // The type's width as stored: Cols / 2 fields a row; a width that no
        // content column equals puts every field in row 1.
        const long cols = storedCols;
        // GroupID is taken even when it is hidden or has no caption; other columns need both
        // visibility and a caption.
        const platform::db::RecordsetPtr columns = sys->OpenRsParams(
            QStringLiteral("Select * From GridDisp Where GridType=? And ((IsHidden=0 And Caption<>'') Or [Key]='GroupID') "
                           "Order By OrderNo"),
            {qlonglong(mlngGridType)});
        if (!columns)
            throw platform::AppError(3001, sys->ErrorText());
        // Drawn once, before the delete and outside the transaction, so a failed query leaves
        // nothing to roll back. The rows then count up from it: a first number of 41 gives 41, 42,
        // 43. Nothing reserves these numbers, so a refused insert undoes the whole fill.
        const std::optional<int> firstID = mdlIndex::GetNewID(sys, mstrTableField);
        if (!firstID)
            throw platform::AppError(3001, sys->ErrorText());
        const bool recordTypes = mstrTableField == QLatin1String("DBTblField");
        if (!sys->BeginTrans())
            throw platform::AppError(3001, sys->ErrorText());
        bool ok = sys->ExecSqlParams(QStringLiteral("Delete From ") + mstrTableField + QStringLiteral(" Where ObjID=?"),
                                     {qlonglong(mlngObjID)});
        long id = *firstID;
        long row = 1;
        long col = 2;
        for (; ok && !columns->Eof(); columns->MoveNext()) {
            const QString key = designers::FieldText(columns->Value(QStringLiteral("Key"))).trimmed();
            // Skipped columns use up neither a number nor a layout cell, since both advance only
            // after an insert.
            if (key == QLatin1String("ID") || key == QLatin1String("ObjID"))
                continue;
            const QString caption = designers::FieldText(columns->Value(QStringLiteral("Caption")));
            const AutoStyle style = AutoFillStyle(key, core::IntegerOf(columns->Value(QStringLiteral("DataType"))),
                                                  lists::gDicTypeList.Exists(key.toLower()));
            // The names and the parameters are matched by position, so each optional name must be
            // appended together with its value.
            QString names = QStringLiteral("ID, ObjID, Code, Field, Title, [Row], Col");
            QVariantList params{qlonglong(id), qlonglong(mlngObjID), key, QLatin1Char('@') + caption, caption,
                                qlonglong(row), qlonglong(col)};
            // A bill type's rows are found by their ObjID alone.
            if (recordTypes) {
                names += QStringLiteral(", GridType");
                params << qlonglong(mlngObjID);
            }
            if (style.style >= 0) {
                names += QStringLiteral(", Style");
                params << qlonglong(style.style);
            }
            if (style.hasButton >= 0) {
                names += QStringLiteral(", HasButton");
                params << qlonglong(style.hasButton);
            }
            QString marks;
            // One mark for each value: the seven fixed ones, plus up to three for GridType, Style
            // and HasButton, so between 7 and 10.
            for (int i = 0; i < params.size(); ++i)
                marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
            ok = sys->ExecSqlParams(QStringLiteral("Insert Into ") + mstrTableField + QStringLiteral(" (") + names +
                                        QStringLiteral(") Values (") + marks + QLatin1Char(')'),
                                    params);
            ++id;
            std::tie(row, col) = NextLayoutCell(row, col, cols);
        }
        // After a failed statement the commit is not tried, because the test stops at !ok.
        if (!ok || !sys->CommitTrans()) {
            // The error text is fetched before the rollback, which is itself a database call and
            // could replace it.
            const QString reason = sys->ErrorText();
            sys->RollbackTrans();
            throw platform::AppError(3001, reason);
        }
        LoadTableField(mlngObjID);
    } catch (const platform::AppError& error) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcAutoFill"), QString(), error.Description());
        designers::TellNotStored(QStringLiteral("自动填充没有完成，原来的录入界面保持不变：") + error.Description());
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcAutoFill"));
    }
}
