/*
 * Folds a field name onto its family's key by a linear scan of a fixed table. The input is lowered
 * but the table is not, so its names must be written in lower case to match.
 */
#include "SelFieldKey.h"

#include <initializer_list>

namespace mdlControl {

namespace {

struct KeyFamily {
    // The arrays behind these lists live as long as kFamilies because the table initialises them
    // in place.
    std::initializer_list<const char*> names;
    const char* key;
};

// The first family holding the name wins.
const KeyFamily kFamilies[] = {
    {{"jyknowledge"}, "knowledge"},
    {{"empman", "lrman", "reqman", "bxman", "lyman", "wxman", "pzman"}, "empman"},
    {{"bgman", "newbgman", "linkman"}, "bgman"},
    {{"newaddress", "address", "sgaddress", "syaddress"}, "address"},
    {{"newteam", "oldteam"}, "useteam"},
    {{"jsdw", "vender", "fbvender", "factory", "skcorp"}, "vender"},
    {{"wxdepartment", "jsdepartment", "indepartment", "outdepartment", "usedepartment", "newdepartment",
      "olddepartment"},
     "department"},
    {{"newprojname", "oldprojname"}, "projname"},
};

} // namespace

// "NewBgMan" is compared as "newbgman" and gives "bgman"; "Remark" is in no family and keeps its
// capital R.
QString GetSelFieldKey(const QString& sField) {
    const QString lowered = sField.toLower();
    for (const KeyFamily& family : kFamilies)
        for (const char* name : family.names)
            if (lowered == QLatin1String(name))
                return QString::fromLatin1(family.key);
    return sField;
}

} // namespace mdlControl
