/*
 * Fills a tree view from a group table and works on the nodes it holds. LoadIndex and LoadIndexEx
 * read one level per call and put a placeholder under nodes that can be opened; a later call with
 * such a node as ndParent takes the placeholder away and reads its children. LoadIndexAll reads
 * everything below its start in one recursive run, and LoadIndexChild adds a group's items. The
 * table name comes from the tree itself, and node keys carry the IDs that later queries use.
 * Failures while reading are logged here, not passed on.
 */
#include "controls/GroupTreeLoad.h"

#include "controls/GroupTreeKeys.h"
#include "controls/GroupTreeSearch.h"
#include "controls/GroupTreeSupport.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>

namespace mdlIndex {

using namespace controls::grouptree;
using platform::AppError;
using platform::db::DbGate11;
using platform::db::RecordsetPtr;
namespace treeerr = platform::tree::errnum;

namespace {

const QString kSelectFrom = QStringLiteral("Select * From ");

// The caller's extra condition, trimmed for him too, joined with "And".
QString ExtraConditionSql(QString& extraCondition) {
    extraCondition = extraCondition.trimmed();
    if (extraCondition.isEmpty()) return QString();
    // Either form works: "and Kind=1" gains only a space in front, "Kind=1" becomes " And Kind=1".
    // The comparison ignores case.
    if (extraCondition.left(3).compare(QStringLiteral("and"), Qt::CaseInsensitive) == 0)
        return QLatin1Char(' ') + extraCondition;
    return QStringLiteral(" And ") + extraCondition;
}

// Whether the group has child rows; nothing when the test cannot run.
RecordsetPtr ChildTest(DbGate11* db, const QString& table, const QVariant& id) {
    // Uses OpenRs instead of OpenOrRaise: a failed test gives null and does not end the load.
    // LoadIndex wants at least one row in the result, LoadIndexEx only a result.
    return db->OpenRs(kSelectFrom + table + QStringLiteral(" Where ParentID =") + TextOf(id) +
                          QStringLiteral(" Order By OrderNo "),
                      2, 3, 3, 300);
}

void AddPlaceholder(TreeView& tree, const Node& node) {
    tree.Nodes().Add(node, platform::tree::tvwChild, GetTempNodeKey(node.Key()), QString());
}

// Codes shown as the Ex and All loaders show them: Code followed by Name.
QString CodeAndName(const platform::db::Recordset& rs, bool showCode) {
    const QString name = TextOf(rs.Value(QStringLiteral("Name")));
    return showCode ? TextOf(rs.Value(QStringLiteral("Code"))) + name : name;
}

// The Ex and All loaders' statement for one level.
QString ExLevelSql(const QString& table, const Node& ndParent, long parentID, const QString& idList) {
    // The first case that applies wins: the children of ndParent, else the single row parentID,
    // else the top level. Only the last one looks at the ID list. The list has to come in
    // normalized, as it is pasted into the statement.
    if (ndParent)
        return kSelectFrom + table + QStringLiteral(" Where ParentID =") + QString::number(KeyID(ndParent.Key())) +
               QStringLiteral(" Order By OrderNo ");
    if (parentID != 0)
        return kSelectFrom + table + QStringLiteral(" Where ID = ") + QString::number(parentID) +
               QStringLiteral(" Order By OrderNo");
    const QString sql = kSelectFrom + table + QStringLiteral(" Where ParentID = 0");
    if (idList.isEmpty()) return sql + QStringLiteral(" Order By OrderNo");
    return sql + QStringLiteral(" And ID In (") + idList + QStringLiteral(")  Order By OrderNo");
}

QVariant ExTag(const Node& ndParent, const QVariant& id) {
    // Below the top the Tag is the group's ID, not a level as LoadIndex sets it; top nodes get 0.
    // Code reading Tags has to know which loader ran.
    return ndParent ? QVariant(core::NumberOf(id)) : QVariant(0);
}

void LoadAllLevel(TreeView& tree, DbGate11* db, const Node& ndParent, long parentID, bool showCode,
                  const QString& idList, QSet<long>& ancestors) {
    // Events handled below may close the window and delete the tree; this pointer then turns null.
    const QPointer<TreeView> alive(&tree);
    // Held for the whole level: events run during the load, and adding, renaming, hiding and
    // deleting groups do nothing while the tree is busy.
    TreeView::BusyGuard busy(tree);
    try {
        const QString table = TableOf(tree);
        RecordsetPtr rs = OpenOrRaise(db, ExLevelSql(table, ndParent, parentID, NormalizedIDList(idList)), 4);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVariant id = rs->Value(QStringLiteral("ID"));
            const long rowID = core::IntegerOf(id);
            // The set holds only the groups on the way down to this level. Starting at 3, with 7
            // under 3 and 3 under 7, row 3 turns up again below 7 and is logged and skipped.
            if (ancestors.contains(rowID)) {
                mdlFile::WriteErrorLog("mdlIndex", "LoadIndexAll", QStringLiteral("ndParent"),
                                       QStringLiteral("分组 %1 的上级链循环，已跳过").arg(rowID));
                continue;
            }
            Node node = AddGroupNode(tree, ndParent, GroupKey(rowID), CodeAndName(*rs, showCode));
            node.SetTag(ExTag(ndParent, id));
            ancestors.insert(rowID);
            // Deeper levels are loaded without codes and without the ID list. Since `node` is
            // given, the statement asks for its children and rowID plays no part.
            LoadAllLevel(tree, db, node, rowID, false, QString(), ancestors);
            ancestors.remove(rowID);
            QCoreApplication::processEvents();
            // Each outer call reaches this same check before it touches the tree again, so the
            // whole recursion unwinds.
            if (!alive) return; // the window closed meanwhile
        }
        rs->Close();
        if (ndParent) Node(ndParent).SetExpanded(true);
    } catch (...) {
        // The failure ends this level only: the calling level goes on with its next row.
        mdlFile::WriteErrorLog("mdlIndex", "LoadIndexAll", QStringLiteral("ndParent"), core::CurrentError().Description);
    }
}

// ExpandNode and ExpandNodeAll: the nodes present at the start, by index.
void ExpandPresentNodes(TreeView& tree, const char* procedure) {
    try {
        // Counted once, so nodes added while others expand are not visited. Nodes may also go away
        // meanwhile, hence the check in the loop and the tolerated IndexOutOfBounds.
        const int count = tree.Nodes().Count();
        for (int index = 1; index <= count; ++index) {
            if (tree.Nodes().Count() < index) break;
            try {
                tree.Nodes().Item(index).SetExpanded(true);
            } catch (const AppError& error) {
                if (error.Number() != treeerr::IndexOutOfBounds) throw;
            }
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", procedure, QString(), core::CurrentError().Description);
    }
}

} // namespace

void LoadIndex(TreeView& tree, DbGate11* db, const Node& ndParent, long parentID, bool& showCode,
               const QString& idList, QString& extraCondition) {
    // Table and statement are declared outside the try block so that the handler can log them as
    // far as they got.
    const QString table = TableOf(tree);
    QString sql;
    try {
        const QString ids = NormalizedIDList(idList);
        if (!ndParent && parentID != 0) {
            // That one row becomes the top level; the ID list does not apply.
            sql = kSelectFrom + table + QStringLiteral(" Where ID = ") + QString::number(parentID) + QLatin1Char(' ');
        } else if (!ndParent) {
            sql = kSelectFrom + table + QStringLiteral(" Where ParentID = 0");
            if (!ids.isEmpty()) sql += QStringLiteral(" And ID In (") + ids + QStringLiteral(") ");
        } else {
            // False means there is no placeholder to take, so the level is not read a second time.
            if (!TakePlaceholder(tree, ndParent)) return;
            const QString n = QString::number(KeyID(ndParent.Key()));
            sql = ids.isEmpty() ? kSelectFrom + table + QStringLiteral(" Where ParentID =") + n
                                : kSelectFrom + table + QStringLiteral(" Where ParentID = ") + n +
                                      QStringLiteral(" And ID In (") + ids + QStringLiteral(") ");
        }
        // Every branch above has opened a Where clause, so the extra condition can follow with
        // And.
        sql += ExtraConditionSql(extraCondition) + QStringLiteral(" Order By OrderNo");
        RecordsetPtr rs = OpenOrRaise(db, sql, 4);
        // The parent's Tag is its level, as set below: children of a node with Tag 1 get 2, top
        // nodes get 1.
        const double parentLevel = ndParent ? core::NumberOf(ndParent.Tag()) : 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVariant id = rs->Value(QStringLiteral("ID"));
            QString text = TextOf(rs->Value(QStringLiteral("Name")));
            if (showCode) {
                // A missing Code column shows at the first row. The text still holds the plain
                // name then, and clearing showCode spares later rows the attempt and tells the
                // caller.
                try {
                    text = TextOf(rs->Value(QStringLiteral("Code"))) + QLatin1Char('|') + text;
                } catch (const AppError& error) {
                    if (error.Number() != platform::errnum::ItemNotFound) throw;
                    showCode = false; // a table without codes shows names
                }
            }
            Node node;
            try {
                node = AddGroupNode(tree, ndParent, GroupKey(core::IntegerOf(id)), text);
            } catch (const AppError& error) {
                if (error.Number() != treeerr::KeyNotUnique) throw;
                showCode = false;
                continue; // loaded before: no second node
            }
            node.SetTag(ndParent ? QVariant(parentLevel + 1) : QVariant(1));
            if (RecordsetPtr children = ChildTest(db, table, id); children && children->RecordCount() > 0)
                AddPlaceholder(tree, node);
        }
        if (ndParent) Node(ndParent).SetExpanded(true);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", "LoadIndex",
                               QStringLiteral("ndParent strTableName=") + table + QStringLiteral("strSql: ") + sql,
                               core::CurrentError().Description);
    }
}

void LoadIndexEx(TreeView& tree, DbGate11* db, const Node& ndParent, long parentID, bool showCode,
                 const QString& idList) {
    try {
        const QString table = TableOf(tree);
        if (ndParent && !TakePlaceholder(tree, ndParent)) return;
        RecordsetPtr rs = OpenOrRaise(db, ExLevelSql(table, ndParent, parentID, NormalizedIDList(idList)), 4);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVariant id = rs->Value(QStringLiteral("ID"));
            Node node = AddGroupNode(tree, ndParent, GroupKey(core::IntegerOf(id)), CodeAndName(*rs, showCode));
            node.SetTag(ExTag(ndParent, id));
            // Every group can be opened: it may hold items even without subgroups.
            if (ChildTest(db, table, id)) AddPlaceholder(tree, node);
        }
        if (ndParent) Node(ndParent).SetExpanded(true);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", "LoadIndexEx", QStringLiteral("ndParent"), core::CurrentError().Description);
    }
}

void LoadIndexAll(TreeView& tree, DbGate11* db, const Node& ndParent, long parentID, bool showCode,
                  const QString& idList) {
    QSet<long> ancestors;
    // Starts with ndParent and every node above it, so a row that leads back to one of them is
    // skipped on the first level too.
    for (Node up = ndParent; up; up = up.Parent()) ancestors.insert(KeyID(up.Key()));
    LoadAllLevel(tree, db, ndParent, parentID, showCode, idList, ancestors);
}

void LoadIndexChild(TreeView& tree, DbGate11* db, const QString& itemSource, const QString& groupField,
                    const Node& ndParent, bool showCode, const QString& nameField, const QString& codeField) {
    if (!ndParent) return;
    try {
        const QString lower = itemSource.toLower();
        QString sql = itemSource;
        // Text with both words is run as it stands, without group filter or order clause. A plain
        // table name such as Goods, with groupField GroupID under 12K, becomes "Select * From
        // Goods Where GroupID =12" plus the order clause.
        if (!(lower.contains(QStringLiteral("select")) && lower.contains(QStringLiteral("from")))) {
            sql = kSelectFrom + itemSource + QStringLiteral(" Where ") + groupField + QStringLiteral(" =") +
                  QString::number(KeyID(ndParent.Key())) + QStringLiteral("  ") + ItemOrderClause(itemSource);
        }
        RecordsetPtr rs = OpenOrRaise(db, sql, 4);
        for (; !rs->Eof(); rs->MoveNext()) {
            QString text = showCode ? TextOf(rs->Value(QStringLiteral("Code"))) + QLatin1Char('|') +
                                          TextOf(rs->Value(QStringLiteral("Name")))
                                    : TextOf(rs->Value(nameField));
            if (!codeField.isEmpty()) text += QLatin1Char('[') + TextOf(rs->Value(codeField)) + QLatin1Char(']');
            const QString key =
                ndParent.Key() + QString::number(core::IntegerOf(rs->Value(QStringLiteral("ID")))) + QLatin1Char('C');
            // Item 5 under 12K has the key 12K5C. Skipping keys already there lets the function
            // run again on a group and add only the new items.
            if (IsExistNode(key, tree)) continue;
            Node item = tree.Nodes().Add(ndParent, platform::tree::tvwChild, key, text, 1, 2);
            item.SetTag(TextOf(rs->Value(QStringLiteral("Code"))));
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", "LoadIndexChild", QStringLiteral("ndParent"),
                               core::CurrentError().Description);
    }
}

void ExpandNode(TreeView& tree) { ExpandPresentNodes(tree, "ExpandNode"); }

void ExpandNodeAll(TreeView& tree) { ExpandPresentNodes(tree, "ExpandNodeAll"); }

void ColapseNode(TreeView& tree) {
    try {
        for (int index = 1; index <= tree.Nodes().Count(); ++index) tree.Nodes().Item(index).SetExpanded(false);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", "ColapseNode", QString(), core::CurrentError().Description);
    }
}

void ClearNodes(TreeView& tree) {
    try {
        // Backwards, so that a removal does not shift the indexes still to come. If one removal
        // takes several nodes, the next index can lie past the end, which is ignored.
        for (int index = tree.Nodes().Count(); index >= 1; --index) {
            try {
                tree.Nodes().Remove(index);
            } catch (const AppError& error) {
                if (error.Number() != treeerr::IndexOutOfBounds) throw;
            }
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", "ClearNodes", QString(), core::CurrentError().Description);
    }
}

QString GetSelectNodeIndex(TreeView& tree) {
    try {
        QStringList ids;
        for (int index = 1; index <= tree.Nodes().Count(); ++index) {
            const Node node = tree.Nodes().Item(index);
            if (node.Checked()) ids.append(QString::number(KeyID(node.Key())));
        }
        return ids.join(QLatin1Char(','));
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", "GetSelectNodeIndex", QString(), core::CurrentError().Description);
        return QString();
    }
}

void SetSelectNodeIndex(TreeView& tree, const QString& idList) {
    try {
        // With commas at both ends each ID is matched whole: ",3,12," contains ",12," but not
        // ",2,". The list must have no blanks around its IDs, and nodes it leaves out keep the
        // check mark they have.
        const QString wrapped = QLatin1Char(',') + idList + QLatin1Char(',');
        for (int index = 1; index <= tree.Nodes().Count(); ++index) {
            Node node = tree.Nodes().Item(index);
            const QString id = QLatin1Char(',') + QString::number(KeyID(node.Key())) + QLatin1Char(',');
            if (wrapped.contains(id)) node.SetChecked(true);
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", "SetSelectNodeIndex", QString(), core::CurrentError().Description);
    }
}

bool IsExistRsField(const RecordsetPtr& rs, const QString& fieldName) {
    try {
        if (!rs) return false;
        const QString wanted = fieldName.toLower();
        for (int index = 0; index < rs->FieldCount(); ++index)
            if (rs->FieldAt(index).name.toLower() == wanted) return true;
        return false;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", "IsExistRsField", QString(), core::CurrentError().Description);
        return false;
    }
}

} // namespace mdlIndex
