/*
 * Shared helpers for the group tree code: database calls that throw instead of returning a
 * failure, node and placeholder tests, message boxes, a transaction guard and the sort clause for
 * items. Because the database helpers raise an AppError, callers can run several steps in a row
 * and handle failure in one catch block. The goods sort clause comes from a replaceable callback
 * held here, which the setters at the end change.
 */
#include "controls/GroupTreeSupport.h"

#include "controls/GroupTreeKeys.h"
#include "controls/GroupTreeLoad.h"
#include "platform/base/AppError.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"
#include "security/UserPermissions.h"
#include "windows/CommandIds.h"

namespace controls::grouptree {

namespace {

// The static is created on the first call, so it exists whichever caller comes first; the
// reference lets the setters replace it.
std::function<QString()>& GoodsOrderSource() {
    static std::function<QString()> source;
    return source;
}

[[noreturn]] void RaiseDbError(platform::db::DbGate11* db) {
    throw platform::AppError(platform::errnum::DatabaseError,
                             db ? db->ErrorText() : QStringLiteral("数据库连接未打开"));
}

} // namespace

QString TableOf(const TreeView& tree) { return tree.Tag().toString(); }

QString TextOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QString();
    return value.toString();
}

platform::db::RecordsetPtr OpenOrRaise(platform::db::DbGate11* db, const QString& sql, int lockType) {
    platform::db::RecordsetPtr rs = db ? db->OpenRs(sql, 2, lockType, 3, 300) : nullptr;
    if (!rs) RaiseDbError(db);
    return rs;
}

platform::db::RecordsetPtr OpenParamsOrRaise(platform::db::DbGate11* db, const QString& sql,
                                             const QVariantList& params) {
    platform::db::RecordsetPtr rs = db ? db->OpenRsParams(sql, params, 300) : nullptr;
    if (!rs) RaiseDbError(db);
    return rs;
}

void ExecOrRaise(platform::db::DbGate11* db, const QString& sql, const QVariantList& params) {
    // A missing connection counts as a failure, and RaiseDbError then uses its own text because
    // there is no ErrorText to read.
    const bool done = db && (params.isEmpty() ? db->ExecSql(sql, 600) : db->ExecSqlParams(sql, params, 600));
    if (!done) RaiseDbError(db);
}

Node AddGroupNode(TreeView& tree, const Node& parent, const QString& key, const QString& text) {
    if (!parent) return tree.Nodes().Add(key, text, kImageGroup);
    return tree.Nodes().Add(parent, platform::tree::tvwChild, key, text, kImageGroup, kImageGroupSelected);
}

// True means the level was still unloaded. The placeholder is gone afterwards, so a second call
// for the same node returns false until a new one is added.
bool TakePlaceholder(TreeView& tree, const Node& node) {
    const QString placeholder = mdlIndex::GetTempNodeKey(node.Key());
    Node child = node.Child();
    for (int i = 0, count = node.Children(); i < count && child; ++i, child = child.Next()) {
        if (child.Key() == placeholder) {
            tree.Nodes().Remove(child);
            // Leaving at once matters: the loop step would otherwise ask the removed node for its
            // next sibling.
            return true;
        }
    }
    return false;
}

long NodeID(const Node& node) { return KeyID(node.Key()); }

double NodeLevel(const Node& node) { return core::NumberOf(node.Tag()); }

bool IsPlaceholder(const Node& node) {
    // A placeholder's key derives from its parent's key, so a top-level node is never one.
    const Node parent = node.Parent();
    return parent && node.Key() == mdlIndex::GetTempNodeKey(parent.Key());
}

// True means refused, with the user already told, so callers simply return.
bool RefusedGroupRight(long operation, const QString& refusal) {
    if (!mdlSystem::IsNoPerm(shell::Id(shell::Command::GroupRights), operation)) return false;
    Warn(QStringLiteral("用户") + core::gUserName + refusal + security::GrantHint());
    return true;
}

void Warn(const QString& text) { platform::ui::MsgBox(text, platform::ui::vbExclamation); }

bool Confirmed(const QString& question) {
    return platform::ui::MsgBox(question, platform::ui::vbOKCancel | platform::ui::vbQuestion) ==
           platform::ui::vbOK;
}

Transaction::Transaction(platform::db::DbGate11* db) : mDb(db) {
    // If this throws, the destructor does not run, so nothing is rolled back that was never begun.
    if (!mDb || !mDb->BeginTrans()) RaiseDbError(mDb);
    mOpen = true;
}

Transaction::~Transaction() {
    // Reached without Commit, for example when a statement throws, the work is undone.
    if (mOpen) mDb->RollbackTrans();
}

void Transaction::Commit() {
    // Cleared before the commit is tried: a failed commit rolls back below and throws, and the
    // destructor must not roll back a second time.
    mOpen = false;
    if (!mDb->CommitTrans()) {
        mDb->RollbackTrans();
        RaiseDbError(mDb);
    }
}

QString ItemOrderClause(const QString& itemTable) {
    // The table name matches in any letter case. The clauses written here start with a blank so
    // they can be appended directly to a statement.
    if (itemTable.toLower() != QStringLiteral("pub_cjb")) return QStringLiteral("  Order By OrderNo");
    const auto& source = GoodsOrderSource();
    return source ? source() : QStringLiteral(" Order By ID");
}

} // namespace controls::grouptree

namespace mdlIndex {

void SetGoodsOrderSource(std::function<QString()> source) {
    controls::grouptree::GoodsOrderSource() = std::move(source);
}

// An empty callback makes ItemOrderClause fall back to ordering goods by ID.
void ResetGoodsOrderSource() { controls::grouptree::GoodsOrderSource() = nullptr; }

} // namespace mdlIndex
