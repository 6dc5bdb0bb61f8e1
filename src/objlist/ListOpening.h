#pragma once

#include "windows/ListPickReceiver.h"
#include "windows/WindowRegistry.h"

#include <QString>

#include <optional>
#include <vector>

// What a caller passes when it opens the list window: the definition row
// the window shows and the settings that differ from that row's. Callers
// elsewhere ask the window registry with set-up calls ("Init", "InitEx",
// "SetMsgID", ...); the window reads them into one opening and applies it,
// the definition first and the settings over it.
namespace objlist {

// Where the window's definition comes from.
enum class ListDefinition {
    None,     // no definition named: the window opens empty
    SoftParm, // the SoftParm row of definitionID ("Init")
    Table,    // the row ID = definitionID of definitionTable ("InitEx"; empty reads TypeList)
};

struct ListOpening {
    ListDefinition definition = ListDefinition::None;
    long definitionID = 0;
    QString definitionTable;
    shell::ListPickReceiver* receiver = nullptr; // not null: a picker handing rows back here

    // Settings over the definition's; absent ones keep what it gives.
    std::optional<QString> caption; // "SetCaption" and "SetParm" alike; the later one counts
    std::optional<QString> sqlCont;
    std::optional<long> msgID;
    std::optional<bool> showNav;
    std::optional<bool> showProp;
    std::optional<long> showTree;
    std::optional<long> propID;
    std::optional<long> authState;
    std::optional<long> authStateZH;
    std::optional<long> authBatch;
    std::optional<long> browState;
    std::optional<long> needAuth;
    std::optional<long> loadAll;
    std::optional<long> showSelObj;
    std::optional<long> hideToolBar;
    std::optional<long> mulInsert;
};

// The opening a request's set-up calls describe, with the request's
// receiver. A later call of a name overrides an earlier one; a name the
// window does not know changes nothing; a missing argument reads as 0,
// false or the empty text.
ListOpening OpeningOfSetUp(const std::vector<shell::SetUpCall>& setUp, shell::ListPickReceiver* receiver);

} // namespace objlist
