/*
 * Keeps the group selection and turns a clicked navigation node into condition text; the last
 * letter of the node's key decides which condition it gives.
 */
#include "NavPane.h"

#include "ListNavigation.h"

#include "controls/GroupTreeMoves.h"
#include "core/Numbers.h"
#include "platform/tree/TreeView.h"

namespace objlist {

bool NavPane::SelectGroup(const QString& nodeKey, const platform::tree::Node& node) {
    const long groupID = static_cast<long>(core::LeadingNumber(nodeKey));
    // The subtree is read only when the ID changes; to reread it for the same group, curGroupIndex
    // must change first.
    if (groupID == curGroupIndex)
        return false;
    curGroupIndex = groupID;
    // GroupFilter turns an empty list into no condition, so the all-groups node leaves rows
    // unfiltered.
    nodeIndexs = StandsForAllGroups(node) ? QString() : mdlIndex::GetNodeChildIndexS(node);
    return true;
}

QString NavigationNodeCondition(const QString& nodeKey, const platform::tree::Node& node, const QString& table,
                                controls::SqlForm form) {
    if (nodeKey.endsWith(QLatin1Char('C'))) {
        const platform::tree::Node list = node.Parent();
        if (!list)
            return QString();
        controls::WhereConditions where(form);
        where.Add(NavigationField(list.Tag().toString(), table), controls::Compare::Equal, controls::ColumnType::Text,
                  node.Text());
        return where.Text();
    }
    if (nodeKey.endsWith(QLatin1Char('K')))
        return QStringLiteral("1=1");
    return QString();
}

} // namespace objlist
