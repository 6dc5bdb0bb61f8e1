/*
 * Generates further entry styles from a base type and deletes them again. GenNewType derives a
 * free number from the base type's number and copies its GridList, type and GridDisp records under
 * it in one transaction. ProcAddDelGridType drives this from grdPage, whose first row is the base
 * and the source of new styles. ParentID holds the base's number in a generated style, and
 * deletion relies on it to tell such styles from base types. The grid is changed once the database
 * work has succeeded.
 */
#include "dlgDBStyle.h"

#include "DesignerSupport.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/mdlIndex.h"
#include "grid/GridTableRows.h"
#include "grid/mdlGridExSupport.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"

#include <map>

using platform::grid::GridControl;

namespace {

// Adds a copy of the record rs stands on to the table: every column as read,
// but those in `skip` (left to the table) and those in `set` (given here).
bool InsertCopy(platform::db::DbGate11& db, const QString& table, const platform::db::Recordset& rs,
                const std::map<QString, QVariant>& set, const QStringList& skip) {
    // Names and values are filled in the same pass, so a skipped column is missing from both and
    // the marks counted from values fit the names.
    QStringList names;
    QVariantList values;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QString name = rs.FieldAt(i).name;
        // Column names become part of the statement and can't be passed as parameters, so a name
        // that fails the plain-name test is left out.
        if (skip.contains(name, Qt::CaseInsensitive) || !designers::IsPlainName(name))
            continue;
        QVariant value = rs.Value(i);
        // Replaces values of columns the record has; an entry in set for a column that is absent
        // adds nothing. Names are compared without regard to case.
        for (const auto& [column, given] : set)
            if (column.compare(name, Qt::CaseInsensitive) == 0)
                value = given;
        names << QLatin1Char('[') + name + QLatin1Char(']');
        values << value;
    }
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    return db.ExecSqlParams(QStringLiteral("Insert Into ") + table + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                                QStringLiteral(") Values (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                            values);
}

// A query that can't be opened gives the same false as one without rows.
bool Exists(platform::db::DbGate11& db, const QString& sql, const QVariantList& params) {
    const platform::db::RecordsetPtr rs = db.OpenRsParams(sql, params);
    return rs && !rs->Eof();
}

} // namespace

// Fills the source up to four digits with zeros on the right and appends the counter with at least
// two digits: "12" and 3 give 120003, "1001" and 1 give 100101. Zero means that no number can be
// made, for a source that is not numeric or is longer than four characters, or for a counter below
// 1.
long dlgDBStyle::NewTypeNumber(const QString& source, long counter) {
    const QString s = source.trimmed();
    bool ok = false;
    s.toLong(&ok);
    if (!ok || s.size() > 4 || counter < 1)
        return 0;
    const QString text = s + QString(4 - s.size(), QLatin1Char('0')) + QStringLiteral("%1").arg(counter, 2, 10, QLatin1Char('0'));
    return text.toLong(&ok);
}

// Returns the new style's number, or 0 after writing the reason to the error log. The placed
// fields in mstrTableField are not copied, so the new style starts with columns to choose from but
// an empty layout.
long dlgDBStyle::GenNewType(const QString& strTable, const QString& vGridType) {
    platform::db::DbGate11* sys = core::gDbSys.get();
    if (!sys || !designers::IsPlainName(strTable))
        return 0;
    const long source = vGridType.trimmed().toLong();
    // Testing with counter 1 settles whether the source is usable, before the database is asked
    // and before the search below depends on valid numbers.
    if (NewTypeNumber(vGridType, 1) == 0) {
        mdlFile::WriteErrorLog(this, QStringLiteral("GenNewType"), vGridType,
                               QStringLiteral("类型编号超过四位，不能生成新的样式编号"));
        return 0;
    }
    try {
        const platform::db::RecordsetPtr count = sys->OpenRsParams(
            QStringLiteral("Select Count(*) From ") + strTable + QStringLiteral(" Where ParentID=?"), {qlonglong(source)});
        if (!count)
            throw platform::AppError(3001, sys->ErrorText());
        // Counting starts after the styles already derived from this source: two of them make 3
        // the first candidate.
        long counter = count->Eof() ? 1 : core::IntegerOf(count->Value(0)) + 1;
        long number = NewTypeNumber(vGridType, counter);
        // The count alone doesn't ensure a free number. If styles 01, 02 and 03 existed and 02 was
        // deleted, the count gives 03 again and the search moves on to 04. Sources 12 and 1200
        // also share one number range because of the zero filling.
        while (Exists(*sys, QStringLiteral("Select ID From ") + strTable + QStringLiteral(" Where ID=?"), {qlonglong(number)}))
            number = NewTypeNumber(vGridType, ++counter);
        const platform::db::RecordsetPtr gridList =
            sys->OpenRsParams(QStringLiteral("Select * From GridList Where GridType=?"), {qlonglong(source)});
        const platform::db::RecordsetPtr type = sys->OpenRsParams(
            QStringLiteral("Select * From ") + strTable + QStringLiteral(" Where ID=?"), {qlonglong(source)});
        const platform::db::RecordsetPtr columns =
            sys->OpenRsParams(QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo"), {qlonglong(source)});
        // The GridList and type records are required, since there would be nothing to copy; a type
        // without GridDisp records is accepted and simply gets no columns.
        if (!gridList || gridList->Eof() || !type || type->Eof() || !columns)
            throw platform::AppError(3021, QStringLiteral("来源类型没有表格定义：") + vGridType);
        const std::optional<int> gridListID = mdlIndex::GetNewID(sys, QStringLiteral("GridList"));
        if (!gridListID)
            throw platform::AppError(3001, sys->ErrorText());
        // Errors up to this point can throw directly; from here on the transaction has to be
        // rolled back before leaving.
        if (!sys->BeginTrans())
            throw platform::AppError(3001, sys->ErrorText());
        bool ok = InsertCopy(*sys, QStringLiteral("GridList"), *gridList,
                             {{QStringLiteral("ID"), qlonglong(*gridListID)}, {QStringLiteral("GridType"), qlonglong(number)}},
                             {});
        // The type's copy takes the new number as its ID and as GridType, while ParentID keeps the
        // source. This link is what the count above and the deletion of styles look for.
        ok = ok && InsertCopy(*sys, strTable, *type,
                              {{QStringLiteral("ID"), qlonglong(number)},
                               {QStringLiteral("GridType"), qlonglong(number)},
                               {QStringLiteral("ParentID"), qlonglong(source)}},
                              {});
        // The columns keep their order and settings under the new GridType. ID is left out because
        // the source's IDs are already in use by its own columns.
        for (; ok && !columns->Eof(); columns->MoveNext())
            ok = InsertCopy(*sys, QStringLiteral("GridDisp"), *columns, {{QStringLiteral("GridType"), qlonglong(number)}},
                            {QStringLiteral("ID")});
        if (!ok || !sys->CommitTrans()) {
            const QString reason = sys->ErrorText();
            sys->RollbackTrans();
            // Thrown after the rollback, so that the handler below has just the logging left to
            // do.
            throw platform::AppError(3001, reason);
        }
        return number;
    } catch (const platform::AppError& error) {
        mdlFile::WriteErrorLog(this, QStringLiteral("GenNewType"), vGridType, error.Description());
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("GenNewType"));
    }
    return 0;
}

// Zero adds a style, other values delete the selected ones. Both need the administrator test to
// pass and a page grid with an ID column and at least one row.
void dlgDBStyle::ProcAddDelGridType(long lDel) {
    if (!designers::PassesAdministratorTest())
        return;
    GridControl& grid = *grdPage;
    platform::db::DbGate11* sys = core::gDbSys.get();
    if (!sys)
        return;
    try {
        const int first = grid.FixedRows();
        const int idCol = grid.ColIndex(QStringLiteral("ID"));
        if (grid.Rows() <= first || idCol < 0)
            return;
        if (lDel == 0) {
            // The source is the first row whichever row is current, so a style is derived from the
            // base and not from another generated style.
            const QString sourceText = grid.TextMatrix(first, idCol);
            const long number = GenNewType(mstrTableList, sourceText);
            if (number == 0) {
                designers::TellNotStored(QStringLiteral("不能为类型[") + sourceText +
                                         QStringLiteral("]生成新的录入界面样式，详见错误日志！"));
                return;
            }
            const int row = grid.Rows();
            grid.SetRows(row + 1);
            // The new row starts as a copy of the base row's texts, and the three numbers that
            // differ are then overwritten; a column the grid lacks is passed over.
            for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
                grid.SetTextMatrix(row, col, grid.TextMatrix(first, col));
            const auto put = [&](const char* key, const QString& text) {
                const int col = grid.ColIndex(QString::fromLatin1(key));
                if (col >= 0)
                    grid.SetTextMatrix(row, col, text);
            };
            put("ParentID", sourceText);
            put("ID", QString::number(number));
            put("GridType", QString::number(number));
            // Marks the row as an outline node at level 1, so that it is placed under the base
            // row.
            grid.SetIsSubtotal(row, true);
            grid.SetRowOutlineLevel(row, 1);
            grid.SetRowData(row, qlonglong(number));
            grid.SetRow(row);
            grid.ShowCell(row, 1);
            return;
        }
        // With the base row or a fixed row current there is nothing that may be deleted, so no
        // question is asked.
        if (grid.Row() <= first)
            return;
        QString prompt;
        QList<int> rows;
        if (!mdlGridEx::ShowDelMsg(grid, prompt, 0, rows))
            return;
        const int parentCol = grid.ColIndex(QStringLiteral("ParentID"));
        QList<int> styles;
        bool baseSelected = false;
        for (int row : rows) {
            // A grid without a ParentID column gives 0 here, which makes a row count as a base
            // type and protects it from deletion.
            const long parent = parentCol >= 0 ? long(core::LeadingNumber(grid.TextMatrix(row, parentCol))) : 0;
            if (row == first || parent <= 0)
                baseSelected = true;
            else
                styles << row;
        }
        // The refusal concerns the base rows alone; generated styles in the same selection are
        // still deleted below.
        if (baseSelected)
            designers::TellNotStored(QStringLiteral("基本录入界面样式不能删除，只删除由它生成的样式！"));
        if (styles.isEmpty() || !sys->BeginTrans())
            return;
        bool ok = true;
        for (auto it = styles.crbegin(); ok && it != styles.crend(); ++it) {
            const qlonglong n = core::LeadingInteger(grid.TextMatrix(*it, idCol));
            // The four deletions remove the placed fields, the type, its columns and its grid
            // record. They stop at the first failure, and the shared transaction then restores the
            // styles already handled in this run.
            ok = sys->ExecSqlParams(QStringLiteral("Delete From ") + mstrTableField + QStringLiteral(" Where ObjID=?"), {n}) &&
                 sys->ExecSqlParams(QStringLiteral("Delete From ") + mstrTableList + QStringLiteral(" Where ID=?"), {n}) &&
                 sys->ExecSqlParams(QStringLiteral("Delete From GridDisp Where GridType=?"), {n}) &&
                 sys->ExecSqlParams(QStringLiteral("Delete From GridList Where GridType=?"), {n});
        }
        if (!ok || !sys->CommitTrans()) {
            const QString reason = sys->ErrorText();
            sys->RollbackTrans();
            designers::TellNotStored(QStringLiteral("录入界面样式没有删除：") + reason);
            return;
        }
        // Removal from the bottom keeps the remaining row numbers in styles valid; this relies on
        // their ascending order.
        for (auto it = styles.crbegin(); it != styles.crend(); ++it)
            grid.RemoveItem(*it);
        // The current row number may now stand for a different style, so the row-change handler is
        // called directly to bring the rest of the form into line with it.
        if (grid.Row() >= first && grid.Row() < grid.Rows())
            grdPage_AfterRowColChange(-1, -1, grid.Row(), grid.Col());
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcAddDelGridType"));
    }
}
