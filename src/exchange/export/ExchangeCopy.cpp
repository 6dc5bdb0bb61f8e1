/*
 * Copies whole tables row by row between two open databases and drives the import of a picked
 * exchange file. CopyTable runs CopyRows on the main table first and then on each child, because a
 * merge can only rewrite a child's ObjID once the main table's old-to-new number map is complete.
 * ProcImportTable does the same one level up: the groups' map is filled before the records that
 * refer to it. The copying code opens no transaction itself; ProcImportTable holds one around both
 * copies and commits when both succeeded.
 */
#include "ExchangeCopy.h"

#include "attachments/InsertedRows.h"
#include "attachments/PlainNames.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/Connections.h"
#include "core/MainWindowProgress.h"
#include "core/OperationLog.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "startup/DataFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace mdlIO {

namespace {

using platform::db::DbGate11;

// The condition 1=0 matches no row, yet the record set still describes the table's columns. A
// query that cannot be opened gives an empty list.
QStringList ColumnsOf(DbGate11& db, const QString& table) {
    QStringList columns;
    const auto rs = db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
    for (int i = 0; rs && i < rs->FieldCount(); ++i)
        columns << rs->FieldAt(i).name;
    return columns;
}

// Lets the windows repaint every so many rows of a long copy.
void Breathe(long row, long total) {
    // Row 400 of 1600 shows 25 percent. A total of 0 or less shows 0 instead of dividing by it.
    if (row % 200 == 0) {
        core::ProgressValue(total > 0 ? int(row * 100 / total) : 0);
        // User input is held back while the events run, so a click or key cannot start another
        // action in the middle of the copy.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// The 0 returned for a missing number is only a filler; callers must look at found before using
// it.
qlonglong Mapped(const IdMap& map, const QVariant& value, bool& found) {
    const auto hit = map.find(value.toLongLong());
    found = hit != map.end();
    return found ? hit->second : 0;
}

// Copies one table and stops at the first failed write, returning the counts so far. The name is
// checked before it is joined into any SQL text, and an unsuitable name or absent table returns ok
// with no rows, so the caller carries on with the next table. Only a merge fills the number map;
// in other modes idMap comes back empty.
CopyResult CopyRows(long mode, DbGate11& source, DbGate11& target, const QString& table, const IdMap* ownerMap,
                    const IdMap* groupMap, IdMap* idMap) {
    CopyResult result;
    if (!exchange::IsPlainName(table) || !source.ExistTable(table) || !target.ExistTable(table))
        return result;
    const QStringList targetColumns = ColumnsOf(target, table);
    const auto rows = source.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Order By ID"));
    if (!rows)
        return {false, 0, 0, source.ErrorText()};
    const bool merge = mode == kCopyMerge;
    // The columns both sides have; a merge leaves ID to the target.
    std::vector<int> sourceIndex;
    QStringList columns;
    for (int i = 0; i < rows->FieldCount(); ++i) {
        const QString name = rows->FieldAt(i).name;
        if (!targetColumns.contains(name, Qt::CaseInsensitive))
            continue;
        if (merge && name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            continue;
        sourceIndex.push_back(i);
        columns << name;
    }
    // An absent column has a negative index, which equals no i in the loop below, so its branch
    // simply does not run.
    const int idIndex = rows->FieldIndex(QStringLiteral("ID"));
    const int objIndex = rows->FieldIndex(QStringLiteral("ObjID"));
    const int groupIndex = rows->FieldIndex(QStringLiteral("GroupID"));
    const int parentIndex = rows->FieldIndex(QStringLiteral("ParentID"));
    // A merge needs the source ID as the key of its map. This test stands before the clearing, so
    // a table with no shared column is not emptied for nothing.
    if (columns.isEmpty() || (merge && idIndex < 0))
        return result;
    if (mode == kCopyReplace && !target.ClearTable(table))
        return {false, 0, 0, target.ErrorText()};
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // Two columns Name and GroupID give "(Name,GroupID) Values (?,?)". Passing all three texts to
    // one arg call fills the places in a single pass, so a percent sign in one text is not taken
    // for a marker.
    const QString insert = QStringLiteral("Insert Into %1 (%2) Values (%3)")
                               .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    IdMap ownMap;
    std::vector<std::pair<qlonglong, qlonglong>> parents; // new ID, old parent
    const long total = rows->RecordCount();
    long done = 0;
    // Moving on and counting sit in the loop header, so the continue statements below still
    // advance the record set and the progress.
    for (; !rows->Eof(); rows->MoveNext(), Breathe(++done, total)) {
        QVariantList values;
        bool keep = true;
        for (size_t k = 0; k < sourceIndex.size(); ++k) {
            const int i = sourceIndex[k];
            QVariant value = rows->Value(i);
            // An ObjID missing from the owner map drops the row, while a GroupID missing from the
            // group map keeps its value and the row. CopyTable passes one of the two maps at most
            // to each call.
            if (merge && i == objIndex && ownerMap) {
                bool found = false;
                value = Mapped(*ownerMap, value, found);
                keep = found;
            } else if (merge && i == groupIndex && groupMap) {
                bool found = false;
                const qlonglong group = Mapped(*groupMap, value, found);
                if (found)
                    value = group;
            }
            values << value;
        }
        if (!keep) {
            ++result.skipped;
            continue;
        }
        // Outside a merge the ID is among the copied columns, so references between rows still
        // match and no map is needed.
        if (!merge) {
            if (!target.ExecSqlParams(insert, values))
                return {false, result.rows, result.skipped, target.ErrorText()};
            ++result.rows;
            continue;
        }
        const qlonglong newID = exchange::InsertRow(target, insert, values);
        if (newID <= 0)
            return {false, result.rows, result.skipped, target.ErrorText()};
        ownMap[rows->Value(idIndex).toLongLong()] = newID;
        // A parent may come later than its child in ID order, so its new number can still be
        // unknown here. With source row 3 under row 7, numbered 101 and 105 by the target, the
        // pair (101, 7) waits and later sets ParentID of 101 to 105. A parent of 0 is not queued.
        if (parentIndex >= 0 && rows->Value(parentIndex).toLongLong() != 0)
            parents.emplace_back(newID, rows->Value(parentIndex).toLongLong());
        ++result.rows;
    }
    // A tree's parents are numbered once every row of it is in.
    for (const auto& [newID, oldParent] : parents) {
        const auto parent = ownMap.find(oldParent);
        if (parent != ownMap.end() &&
            !target.ExecSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set ParentID=? Where ID=?"),
                                  {parent->second, newID}))
            return {false, result.rows, result.skipped, target.ErrorText()};
    }
    if (idMap)
        *idMap = std::move(ownMap);
    return result;
}

} // namespace

// All children resolve ObjID against the main table's map, so only one level of children is
// carried. Names are trimmed and empty ones dropped.
CopyResult CopyTable(long mode, DbGate11& source, DbGate11& target, const QString& table, const QString& children,
                     const IdMap* groupMap, IdMap* idMap) {
    IdMap ownMap;
    CopyResult result = CopyRows(mode, source, target, table, nullptr, groupMap, &ownMap);
    for (const QString& child : children.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // Stopping here keeps the first failure: a further round would overwrite result.ok and
        // result.error.
        if (!result.ok)
            break;
        const CopyResult part = CopyRows(mode, source, target, child.trimmed(), &ownMap, nullptr, nullptr);
        result.ok = part.ok;
        result.rows += part.rows;
        result.skipped += part.skipped;
        result.error = part.error;
    }
    if (idMap)
        *idMap = std::move(ownMap);
    return result;
}

QString ExchangeTemplatePath() { return startup::DataFile(QStringLiteral("qvtmp.sys")); }

// QFile::copy refuses to overwrite, so an existing file has to go first. The copy takes over the
// template's permissions; without the added owner write right, a read-only template would give a
// file that cannot be filled.
bool MakeExchangeFile(const QString& path) {
    if (QFileInfo::exists(path) && !QFile::remove(path))
        return false;
    return QFile::copy(ExchangeTemplatePath(), path) &&
           QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
}

std::unique_ptr<DbGate11> OpenExchangeFile(const QString& path) {
    QFile file(path);
    // A file shorter than 16 bytes simply fails the comparison. The handle is closed before the
    // database layer opens the same path.
    if (!file.open(QIODevice::ReadOnly) || !file.read(16).startsWith("SQLite format 3"))
        return nullptr;
    file.close();
    auto db = std::make_unique<DbGate11>();
    db->DBType = 0;
    db->DataSource = path;
    db->Password = startup::DataFilePassword();
    if (!db->OpenDB())
        return nullptr;
    return db;
}

void ProcImportTable(const QString& groupTable, const QString& mainTable, const QString& propList) {
    try {
        QString kind = QStringLiteral("mdb");
        const QString path = mdlFile::ShowOpenDialog(QString(), kind, false);
        if (path.isEmpty())
            return;
        const auto file = OpenExchangeFile(path);
        if (!file) {
            platform::ui::MsgBox(QStringLiteral("不是有效的mdb文件，无法导入！"));
            return;
        }
        mdlJxc::AddLogInfoEx(QStringLiteral("ProcImportTable"), QStringLiteral("导入操作"),
                             QStringLiteral("导入") + groupTable + QLatin1Char('|') + mainTable, 0);
        // Groups are asked about; records alone go in unasked.
        if (!groupTable.isEmpty() &&
            platform::ui::MsgBox(QStringLiteral("将把文件中的分组、记录及其明细追加到现有分组和记录之后，现有数据不会删除；"
                                                "建议先备份数据库。单击确定开始导入！"),
                                 platform::ui::vbOKCancel | platform::ui::vbQuestion) != platform::ui::vbOK)
            return;
        DbGate11& account = *core::gDbAdo;
        core::ProgressOn(QStringLiteral("开始复制数据"));
        platform::db::Transaction transaction(account);
        IdMap groups;
        // The default result is ok, which lets the main table run when no group table is given.
        CopyResult groupResult;
        if (!groupTable.isEmpty())
            groupResult = CopyTable(kCopyMerge, *file, account, groupTable, QString(), nullptr, &groups);
        CopyResult mainResult;
        if (groupResult.ok)
            mainResult = CopyTable(kCopyMerge, *file, account, mainTable, propList,
                                   groupTable.isEmpty() ? nullptr : &groups);
        // Commit is reached only when both copies succeeded, so groups do not stay behind without
        // their records.
        const bool ok = groupResult.ok && mainResult.ok && transaction.Commit();
        core::ProgressOff();
        if (!ok) {
            const QString error = !groupResult.ok ? groupResult.error : mainResult.error;
            mdlFile::WriteErrorLog(QStringLiteral("mdlIO"), QStringLiteral("ProcImportTable"), path, error);
            platform::ui::MsgBox(QStringLiteral("导入失败，没有导入任何数据：") + error, platform::ui::vbExclamation);
            return;
        }
        // The total covers groups, records and property rows: 3 groups, 20 records and 40 property
        // rows show 63.
        QString summary = QStringLiteral("导入完成：共导入%1条记录").arg(groupResult.rows + mainResult.rows);
        if (mainResult.skipped > 0)
            summary += QStringLiteral("，%1条明细找不到所属记录，未导入").arg(mainResult.skipped);
        platform::ui::MsgBox(summary + QStringLiteral("。"), platform::ui::vbInformation);
    } catch (const std::exception& e) {
        // An exception jumps past the ProgressOff above, so the progress display is closed here as
        // well.
        core::ProgressOff();
        mdlFile::WriteErrorLog(QStringLiteral("mdlIO"), QStringLiteral("ProcImportTable"), QString(),
                            QString::fromUtf8(e.what()));
    }
}

} // namespace mdlIO
