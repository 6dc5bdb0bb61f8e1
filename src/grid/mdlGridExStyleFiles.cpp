/*
 * Copies grid, bill and record definitions between the configuration database and a style file,
 * which is itself opened as a database. GridDispImpExpSingle moves one definition, its list row
 * and its detail rows, in a transaction on the receiving side; the direction only decides which
 * database is source and which is target. GridDispImpExp handles the definitions behind one
 * window, GridDispExpAll a whole run of grid types. Both choose the file by dialog and hold it in
 * a StyleFile, so it is closed on each way out.
 */
#include "mdlGridExStyleFiles.h"

#include "mdlGridExFitWidths.h"
#include "mdlGridExSetup.h"
#include "mdlGridExSupport.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/FilePaths.h"
#include "core/MainWindowProgress.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "core/SysIni.h"
#include "core/mdlIndex.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/sys/ProgramInfo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "startup/RecordCopy.h"

#include <QFile>

namespace mdlGridEx {

namespace {

using platform::db::DbGate11;
using platform::db::Recordset;
using platform::db::RecordsetPtr;

const QString kStyleKind = QStringLiteral("grd");

// Writes the source row's columns into the target's current row by name;
// columns the target lacks, and `skip`, are left out.
void CopyColumns(const Recordset& source, Recordset& target, const QString& skip) {
    // Going by name lets the two databases differ in column order and in extra columns.
    for (int i = 0; i < source.FieldCount(); ++i) {
        const QString name = source.FieldAt(i).name;
        if (name.compare(skip, Qt::CaseInsensitive) == 0 || !target.HasField(name))
            continue;
        target.SetValue(name, source.Value(i));
    }
}

// A style file opened for one operation and closed with it.
class StyleFile {
public:
    // An empty path, a file that does not exist and a failed open all leave the object closed
    // without an exception, so callers must ask IsOpen before they use Db.
    explicit StyleFile(const QString& path) {
        mDb.DBType = 0;
        mDb.DataSource = path;
        mOpen = !path.isEmpty() && QFile::exists(path) && mDb.OpenDB();
    }
    ~StyleFile() {
        // Only a database that was really opened is closed again.
        if (mOpen)
            mDb.CloseDB();
    }
    // A copy would close the same database a second time, so copying is ruled out.
    StyleFile(const StyleFile&) = delete;
    StyleFile& operator=(const StyleFile&) = delete;
    bool IsOpen() const { return mOpen; }
    DbGate11& Db() { return mDb; }

private:
    DbGate11 mDb;
    bool mOpen = false;
};

// Asks for the target of an export and makes it from the template when new.
QString ChooseExportFile(const QString& proposedName) {
    // A file that already exists is not overwritten by the template. It keeps its other
    // definitions, and the export replaces only those with the same key.
    const QString path = mdlFile::ShowSaveDialog(proposedName, kStyleKind);
    // A cancelled dialog gives no path, and no file can be made there: the
    // export ends as a failure in the error log.
    if (!QFile::exists(path) && !QFile::copy(StyleTemplatePath(), path))
        throw platform::AppError(75, QStringLiteral("无法创建样式文件「") + path + QStringLiteral("」"));
    return path;
}

// True also means that the user has been told, so callers just return.
bool TemplateMissing() {
    if (QFile::exists(StyleTemplatePath()))
        return false;
    platform::ui::MsgBox(QStringLiteral("模版文件") + StyleTemplatePath() + QStringLiteral("不存在，无法导出！"),
                         platform::ui::vbExclamation);
    return true;
}

} // namespace

QString StyleTemplatePath() {
    const QString base = core::gRunInfo == 1 ? mdlFile::GetParentPath() : platform::sys::ProgramDir();
    return mdlFile::CombinePath(mdlFile::CombinePath(base, QStringLiteral("Data")), QStringLiteral("style.grd"));
}

bool GridDispImpExpSingle(long lMode, long lID, const QString& strListTable, const QString& strDetailTable,
                          const QString& strKey, DbGate11& db) {
    // These refusals return false without a log entry, unlike the failures further down.
    if (lID == 0 || (lMode != kStyleImport && lMode != kStyleExport) || !core::gDbSys)
        return false;
    const QString id = QString::number(lID);
    // For ObjID the two tables use different key columns: id 7 selects ID = 7 in the list table
    // and ObjID = 7 in the detail table. With GridType the same column name serves both.
    const bool byObjID = strKey == QLatin1String("ObjID");
    const QString listSql = QStringLiteral("Select * From ") + strListTable + QStringLiteral(" Where ") +
                            (byObjID ? QStringLiteral("ID") : strKey) + QStringLiteral("= ") + id;
    const QString detailDelete =
        QStringLiteral("Delete From ") + strDetailTable + QStringLiteral(" Where ") + strKey + QStringLiteral("= ") + id;
    const QString detailSql =
        QStringLiteral("Select * From ") + strDetailTable + QStringLiteral(" Where ") + strKey + QStringLiteral("=") + id;
    const bool importing = lMode == kStyleImport;
    DbGate11& source = importing ? db : *core::gDbSys;
    DbGate11& target = importing ? *core::gDbSys : db;
    // Tells the handler whether there is anything to roll back; an error while the source is being
    // read comes before the transaction begins.
    bool inTransaction = false;
    try {
        // The source is read before the target changes.
        RecordsetPtr sourceList = core::OpenRows(source, listSql);
        // A definition the source lacks ends the call here, before the target's own copy is
        // touched.
        if (sourceList->Eof())
            throw platform::AppError(platform::errnum::NoCurrentRecord,
                                     QStringLiteral("样式中没有该定义：") + strListTable + QLatin1Char(' ') + id);
        RecordsetPtr sourceDetail = core::OpenRows(source, detailSql);
        const bool newDetailIDs = importing && strDetailTable.compare(QLatin1String("GridDisp"), Qt::CaseInsensitive) != 0;

        if (!target.BeginTrans())
            throw platform::AppError(platform::errnum::DatabaseError, target.ErrorText());
        inTransaction = true;
        // The same query looks for the row in the target: an existing row is overwritten,
        // otherwise a new one is added.
        RecordsetPtr targetList = core::OpenRows(target, listSql);
        if (targetList->Eof())
            targetList->AddNew();
        // The list row goes over whole, its ID included: a grid type's row is
        // keyed by GridType (its ID is only a row number), a bill or record
        // definition by the ID it carries.
        CopyColumns(*sourceList, *targetList, QString());
        targetList->Update();
        // All old detail rows go before the new ones are written, otherwise fields the style no
        // longer has would stay beside the imported or exported ones.
        if (!target.ExecSql(detailDelete, 600))
            throw platform::AppError(platform::errnum::DatabaseError, target.ErrorText());
        // New field IDs follow the largest left after the old fields went.
        long nextID = 0;
        if (newDetailIDs) {
            // New IDs are needed only on import, where the configuration database is the target,
            // so asking it directly reads the same connection that ran the delete.
            const std::optional<int> first = mdlIndex::GetNewID(core::gDbSys.get(), strDetailTable);
            if (!first)
                throw platform::AppError(platform::errnum::DatabaseError, core::gDbSys->ErrorText());
            nextID = *first;
        }
        RecordsetPtr targetDetail = core::OpenRows(target, detailSql);
        // Exported rows go as they are; imported grid columns take the
        // target's own IDs, imported bill and record fields new IDs and
        // values converted by their kind.
        const mdlSystem::CopyOutcome copied =
            !importing     ? mdlSystem::CopyRsToRs(*sourceDetail, *targetDetail)
            : newDetailIDs ? mdlSystem::CopyRsToRsByID(*sourceDetail, *targetDetail, nextID)
                           : mdlSystem::CopyRsToRs(*sourceDetail, *targetDetail, QStringLiteral("ID"));
        // The old detail rows are already deleted at this point. Throwing on a partial copy makes
        // the handler roll back, which brings them back together with the old list row.
        if (!copied.Complete())
            throw platform::AppError(platform::errnum::DatabaseError,
                                     QStringLiteral("样式的明细行未能全部写入：") + strDetailTable + QLatin1Char(' ') + id);
        if (!target.CommitTrans())
            throw platform::AppError(platform::errnum::DatabaseError, target.ErrorText());
        // The widths a style brings were chosen by whoever made it: they are
        // not widened to fit this installation's data.
        if (importing && strDetailTable.compare(QLatin1String("GridDisp"), Qt::CaseInsensitive) == 0)
            MarkAllColWidthsSet(lID);
        return true;
    } catch (...) {
        if (inTransaction)
            target.RollbackTrans();
        mdlFile::WriteErrorLog(kModule, QStringLiteral("GridDispImpExpSingle"));
        return false;
    }
}

void GridDispImpExp(long lMode, platform::grid::GridControl* grid, long lGridType, long lOrderID, long lTblID) {
    try {
        if (lMode == kStyleImport) {
            QString kind = kStyleKind;
            StyleFile file(mdlFile::ShowOpenDialog(QString(), kind, false));
            if (!file.IsOpen())
                return;
            // The &= operator evaluates its right side even after a failure, so each definition is
            // tried. Each has its own transaction, so those that succeeded stay imported when
            // another one fails.
            bool complete = true;
            if (lGridType != 0) {
                complete &= GridDispImpExpSingle(kStyleImport, lGridType, "GridList", "GridDisp", "GridType", file.Db());
                // This runs after a failed import as well; the grid then shows again what the
                // database holds.
                if (grid)
                    ReloadGridDisp(*grid, lGridType, 0); // 0: the grid's own permission id
            }
            if (lOrderID != 0)
                complete &= GridDispImpExpSingle(kStyleImport, lOrderID, "OrderList", "OrderField", "ObjID", file.Db());
            if (lTblID != 0)
                complete &= GridDispImpExpSingle(kStyleImport, lTblID, "DBTblList", "DBTblField", "ObjID", file.Db());
            if (!complete) {
                platform::ui::MsgBox(QStringLiteral("样式导入未完成：样式文件中缺少所需的定义或无法读取，详见错误日志！"),
                                     platform::ui::vbExclamation);
                return;
            }
            // Only the grid is reloaded on the spot, so a bill or record definition needs the
            // window to be opened again.
            QString text = QStringLiteral("成功导入");
            if (lOrderID != 0 || lTblID != 0)
                text += QStringLiteral(", 请先退出该窗体，然后重新进入该窗体以使导入样式的生效！");
            platform::ui::MsgBox(text, platform::ui::vbExclamation);
            return;
        }
        if (lMode != kStyleExport)
            return;
        // The export reads widths from the database, so the grid's current ones are stored first.
        // They stay stored even if the template is missing or the dialog is cancelled.
        if (grid)
            SaveGridColWidth(grid, lGridType);
        if (TemplateMissing())
            return;
        // The grid type serves as the proposed file name, for example "12".
        StyleFile file(ChooseExportFile(QString::number(lGridType)));
        if (!file.IsOpen())
            return;
        // As on import, a failed definition does not keep the following ones from being exported;
        // it only changes the closing message.
        bool complete = true;
        if (lGridType != 0)
            complete &= GridDispImpExpSingle(kStyleExport, lGridType, "GridList", "GridDisp", "GridType", file.Db());
        if (lOrderID != 0)
            complete &= GridDispImpExpSingle(kStyleExport, lOrderID, "OrderList", "OrderField", "ObjID", file.Db());
        if (lTblID != 0)
            complete &= GridDispImpExpSingle(kStyleExport, lTblID, "DBTblList", "DBTblField", "ObjID", file.Db());
        platform::ui::MsgBox(complete ? QStringLiteral("成功导出！")
                                      : QStringLiteral("样式导出未完成，详见错误日志！"),
                             complete ? platform::ui::vbInformation : platform::ui::vbExclamation);
    } catch (...) {
        mdlFile::WriteErrorLog(kModule, QStringLiteral("GridDispImpExp"));
    }
}

void GridDispExpAll(long lMode, QString& strWhere) {
    platform::ui::WaitCursor wait;
    try {
        if (lMode == kStyleImport) {
            QString kind = kStyleKind;
            StyleFile file(mdlFile::ShowOpenDialog(QString(), kind, false));
            if (!file.IsOpen())
                return;
            // The file decides which types are imported. A type that fails is logged by
            // GridDispImpExpSingle and the loop goes on with the next.
            RecordsetPtr types = core::OpenRows(file.Db(), QStringLiteral("Select * From GridList"));
            for (; !types->Eof(); types->MoveNext())
                GridDispImpExpSingle(kStyleImport, core::IntegerOf(types->Value(QStringLiteral("GridType"))),
                                     "GridList", "GridDisp", "GridType", file.Db());
            return;
        }
        if (lMode != kStyleExport || TemplateMissing())
            return;
        StyleFile file(ChooseExportFile(QString()));
        if (!file.IsOpen())
            return;
        // strWhere is the caller's own string and comes back trimmed. It may be a bare condition
        // or begin with a lower-case "and": "SoftID=1" gives Where SoftID=1, "and SoftID=1" gives
        // Where 1=1 and SoftID=1.
        strWhere = strWhere.trimmed();
        QString sql = QStringLiteral("Select * From GridList");
        if (!strWhere.isEmpty())
            sql += strWhere.startsWith(QLatin1String("and")) ? QStringLiteral(" Where 1=1 ") + strWhere
                                                             : QStringLiteral(" Where ") + strWhere;
        RecordsetPtr types = core::OpenRows(*core::gDbSys, sql);
        core::ProgressOn(QStringLiteral("开始导出"));
        // The count serves only the progress percentage; the loop itself runs to the end of the
        // recordset.
        const long count = types->RecordCount();
        long done = 0;
        bool complete = true;
        for (; !types->Eof(); types->MoveNext()) {
            complete &= GridDispImpExpSingle(kStyleExport, core::IntegerOf(types->Value(QStringLiteral("GridType"))),
                                             "GridList", "GridDisp", "GridType", file.Db());
            // done is raised before the division, so the last type shows 100. With 8 types the
            // first gives 12.5, which rounds half to even to 12. A count below 1 is taken as 1, so
            // the divisor is never zero.
            core::ProgressValue(static_cast<int>(core::RoundHalfEven(++done * 100.0 / std::max(count, 1L))));
        }
        core::ProgressOff();
        platform::ui::MsgBox(complete ? QStringLiteral("成功导出！") : QStringLiteral("样式导出未完成，详见错误日志！"),
                             complete ? platform::ui::vbInformation : platform::ui::vbExclamation);
    } catch (...) {
        // An exception can leave the loop while the progress display is on, so it is switched off
        // here as well.
        core::ProgressOff();
        mdlFile::WriteErrorLog(kModule, QStringLiteral("GridDispImpExp"));
    }
}

} // namespace mdlGridEx
