/*
 * Fills tables of an account set from fixed values or from another database: the demonstration
 * company, the goods library, or one named table copied into the open set. Row replacement runs
 * through InTransaction and ReplaceRows together, so a refused row brings the old rows back. For a
 * set that is not the open one, OpenAccountSetAt makes a separate connection, released when the
 * calling function ends. The mdlSystem entry points catch exceptions and write them to the error
 * log.
 */
#include "NewAccountSetData.h"

#include "DataFolder.h"
#include "RecordCopy.h"
#include "AccountSetNames.h"
#include "mdlSoftParm.h"
#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/MainWindowProgress.h"
#include "core/SysIni.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/WaitCursor.h"

#include <utility>

namespace startup {

// The caller owns the connection. In network mode the password comes from core::gDBPwd, not from
// the arguments. A failed open gives null and drops the connection, so its error text is gone by
// then.
std::unique_ptr<platform::db::DbGate11> OpenAccountSetAt(const QString& source, const QString& user,
                                                         const QString& database) {
    auto db = std::make_unique<platform::db::DbGate11>();
    db->DataSource = source;
    if (core::gDBType == 1) {
        db->DBType = 1;
        db->DBName = database;
        db->UserID = user;
        db->Password = core::gDBPwd;
    } else {
        db->DBType = 0;
        db->Password = DataFilePassword();
    }
    if (!db->OpenDB())
        return nullptr;
    return db;
}

} // namespace startup

namespace mdlSystem {

namespace {

using platform::db::DbGate11;

// The demonstration company every new account set starts with.
const std::pair<const char*, const char*> kDemonstrationCompany[] = {
    {"CorpName", "青禾示范商贸有限公司"},
    {"CorpAddress", "江宁区 南京市"},
    {"CorpTel", "025 58316270"},
    {"CorpFax", "025 58316270"},
    {"CorpPost", "211100"},
    {"CorpWebUrl", "www.qinghe-demo.cn"},
    {"LinkMan", "林晓岚"},
    {"CorpBankName", "示范银行南京江宁支行"},
    {"CorpBankNumber", "6666666666"},
    {"Mobile", ""},
};

// Runs the body inside a transaction of db: committed when it returns true,
// rolled back when it returns false or raises (the error goes on).
template <typename Body>
bool InTransaction(DbGate11& db, Body&& body) {
    // Without a transaction the body is not run at all, since its changes could not be undone.
    if (!db.BeginTrans())
        return false;
    bool done = false;
    try {
        done = body();
    } catch (...) {
        // Rolling back before the rethrow keeps the connection from being left inside an open
        // transaction.
        db.RollbackTrans();
        throw;
    }
    // The answer of the commit itself is passed on, so a body that succeeded still gives false
    // when the commit reports failure.
    if (done)
        return db.CommitTrans();
    db.RollbackTrans();
    return false;
}

// Replaces every row of table in target by the rows of source's table,
// progress shown with caption. False when anything is left undone.
bool ReplaceRows(DbGate11& source, DbGate11& target, const QString& table, const QString& caption) {
    // The source is opened before the delete, so an unreadable table costs the target nothing. Run
    // this only inside InTransaction, as nothing here restores the deleted rows. The table name is
    // joined into the SQL as it stands, so callers pass a fixed or checked name.
    auto from = source.OpenRs(QStringLiteral("Select * From %1").arg(table));
    if (!from)
        return false;
    if (!target.ExecSql(QStringLiteral("Delete From %1 Where 1=1").arg(table), 600))
        return false;
    // The condition matches no row: the recordset supplies the columns and takes the new rows.
    auto into = target.OpenRs(QStringLiteral("Select * From %1 Where 1=-1").arg(table));
    if (!into)
        return false;
    core::ProgressOn(caption);
    // The copy goes on past refused rows and counts them. One refused row in 500 gives failed = 1,
    // so Complete() is false and the caller's transaction rolls everything back. An empty source
    // table counts as complete and leaves the target empty.
    return CopyRsToRs(*from, *into).Complete();
}

} // namespace

QVariant DBUpdateTableSysToAdo(DbGate11& db, const QString& strTable) {
    try {
        DbGate11* target = core::gDbAdo.get();
        // A table name cannot be bound as a parameter, so it is checked before it becomes part of
        // the statements.
        if (!target || !startup::IsSafeDatabaseName(strTable))
            return QVariant();
        // Tries the source table before a transaction is begun; a table that cannot be opened ends
        // here without a log entry.
        if (!db.OpenRs(QStringLiteral("Select * From %1 Where 1=-1").arg(strTable)))
            return QVariant();
        const bool copied = InTransaction(*target, [&] {
            return ReplaceRows(db, *target, strTable, QStringLiteral("开始更新数据库配置"));
        });
        core::ProgressOff();
        if (!copied)
            mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("DBUpdateTableSysToAdo"), strTable,
                                   QStringLiteral("未能完整复制，保留原有数据") + QStringLiteral("：") +
                                       target->ErrorText());
        return copied ? QVariant(true) : QVariant();
    } catch (...) {
        // An exception jumps past the normal ProgressOff, so the progress display is ended here
        // too.
        core::ProgressOff();
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("DBUpdateTableSysToAdo"), QString(),
                               core::CurrentError().Description);
        return QVariant();
    }
}

namespace {

// DBInitMtl on an account set already open: the library is read and its rows
// replace the set's goods in one transaction.
bool ImportGoodsLibrary(DbGate11& target, const QString& source) {
    try {
        platform::ui::WaitCursor wait;
        DbGate11 library;
        // The library is opened as a file database whichever mode the target uses.
        library.DBType = 0;
        library.DataSource = startup::DataFile(startup::gDftDBMtlFile);
        library.Password = startup::DataFilePassword();
        // An empty library name stops here before an open is tried, and the goods stay as they
        // are.
        if (startup::gDftDBMtlFile.isEmpty() || !library.OpenDB())
            return false;
        // Tells a file that opens but has no goods groups from a failed copy, with its own log
        // message, before any row is deleted.
        if (!library.OpenRs(QStringLiteral("Select * From Pub_CJGroup Where 1=-1"))) {
            mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("DBInitMtl"),
                                   source + QStringLiteral("无商品资料，不是一个正确的商品库"), library.ErrorText());
            return false;
        }
        // Both tables share one transaction: if the groups are copied and the goods then fail, the
        // groups are rolled back as well, so goods and groups come from the same source. When the
        // groups fail, the goods are not tried.
        const bool replaced = InTransaction(target, [&] {
            return ReplaceRows(library, target, QStringLiteral("Pub_CJGroup"), QStringLiteral("开始导入分组信息")) &&
                   ReplaceRows(library, target, QStringLiteral("Pub_CJB"), QStringLiteral("开始导入商品资料信息"));
        });
        core::ProgressOff();
        if (!replaced)
            mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("DBInitMtl"), source,
                                   QStringLiteral("商品库未能完整导入，新帐套保留模板中的商品资料") +
                                       QStringLiteral("：") + target.ErrorText());
        return replaced;
    } catch (...) {
        core::ProgressOff();
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("DBInitMtl"), QString(), core::CurrentError().Description);
        return false;
    }
}

} // namespace

void DBInitCorpInfo(const QString& source, const QString& user, const QString& database) {
    try {
        platform::ui::WaitCursor wait;
        // One connection for both steps, and the company's rows in one
        // transaction: opening an account set reads its whole schema, and
        // each commit of its own waits for the disk.
        const auto target = startup::OpenAccountSetAt(source, user, database);
        if (!target)
            return;
        // The company rows stand or fall together: if the fourth update fails, the first three are
        // undone. The result is not used, so the goods import below runs either way.
        InTransaction(*target, [&] {
            for (const auto& [code, value] : kDemonstrationCompany) {
                if (!target->ExecSqlParams(QStringLiteral("Update Sys_Info Set Cont=? Where Code=?"),
                                           {QString::fromUtf8(value), QString::fromUtf8(code)}, 600))
                    return false;
            }
            return true;
        });
        // Uses the connection already open instead of DBInitMtl, which would open the account set
        // a second time.
        ImportGoodsLibrary(*target, source);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("DBInitCorpInfo"), QString(),
                               core::CurrentError().Description);
    }
}

bool DBInitMtl(const QString& source, const QString& user, const QString& database) {
    try {
        const auto target = startup::OpenAccountSetAt(source, user, database);
        // A target that did not open gives false before the library is touched.
        return target && ImportGoodsLibrary(*target, source);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("DBInitMtl"), QString(), core::CurrentError().Description);
        return false;
    }
}

} // namespace mdlSystem
