#pragma once

#include <QString>

// The keys of group trees: a group node is keyed by its ID and "K" (12K), an
// item node by its group's key, its own ID and "C" (12K5C), the placeholder
// under a group that has not been read by the group's key, a carriage return
// and "T". The digits a key begins with give the ID back.
namespace mdlIndex {

// The placeholder key under the node keyed `key`.
QString GetTempNodeKey(const QString& key);

} // namespace mdlIndex

namespace controls::grouptree {

// The ID a key begins with (12K5C gives 12); 0 when it starts with no digit.
long KeyID(const QString& key);
// The key of the group node of an ID: 12 gives 12K.
QString GroupKey(long id);
// An ID list ("3,5,12") rewritten from the numbers it holds, so that only
// decimal IDs and commas reach a statement; entries that are not numbers
// are dropped ("0" when none is left of a non-empty list).
QString NormalizedIDList(const QString& idList);

} // namespace controls::grouptree
