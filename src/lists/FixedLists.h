#pragma once

#include <QString>

#include <vector>

// The value lists written into the system: audit and approval states,
// payment and settlement kinds, depreciation methods, plan kinds, sex,
// marital and employment state and the like, each under the selection keys
// of the fields that show it.
namespace lists {

// What the drop-down loader does after a list of its own: stop, or go on to
// the list definitions (Pub_TypeList) of the field.
enum class AfterList { Stop, Lookup };

struct ListItem {
    QString text;
    int itemData = 0;
};

struct FixedList {
    std::vector<ListItem> items;
    bool selectFirst = false;
    AfterList then = AfterList::Stop;
};

// The fixed list of a selection key (lower case); nothing for a key without
// one. `context` is the caller's context number: with 6060 the period units
// are only hours and kilometres. The year list runs from the current year.
bool FindFixedList(const QString& selectionKey, int context, FixedList& list);

} // namespace lists
