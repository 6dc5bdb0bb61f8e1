#pragma once

#include <QString>

#include <optional>

// The statement that fills the goods grid: the goods view limited by a
// search condition or by the goods of the chosen groups, the user's data
// scope, optionally only goods with stock limits, and the grid's sort.
namespace goods {

struct MainStatementParts {
    QString view = QStringLiteral("v_Pub_CJB");
    // A condition the search built (values quoted by the condition builder);
    // one that starts with "and" follows "1=1".
    QString condition;
    // The IDs of the groups shown ("3,5,9"); empty: every group.
    QString nodeIndexs;
    // The user's data scope ("GroupID In (...)"); empty: no limit.
    QString scope;
    // Only goods with a lower or upper stock limit in a warehouse the user
    // may see (userCKList, quoted names; empty: every warehouse).
    bool showCK = false;
    QString userCKList;
    // Children of the selected tree node: with showCK and no group list a
    // node with more than 20 is not loaded.
    int selectedNodeChildren = 0;
    QString orderBy;
};

// The statement; nothing when the grid should keep its rows (the stock-limit
// view of a wide tree without a group).
std::optional<QString> BuildMainStatement(const MainStatementParts& parts);

} // namespace goods
