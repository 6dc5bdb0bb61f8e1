#include "BillMenuCommands.h"

#include "mdlNav.h"

#include <utility>

namespace shell {

namespace {

constexpr long kFirstBillMenuID = 28000;

// The kinds and the command ids whose rights govern their new bills;
// vouchers have no new-bill command of their own, so their menu entry's id
// governs them.
const std::vector<std::pair<long, long>>& KindsAndRights()
{
    static const std::vector<std::pair<long, long>> kinds{
        {2, 1083},  {33, 1080}, {35, 1079}, {36, 1081}, {41, 1084}, {42, 1086}, {43, 1087},
        {44, 1089}, {52, 1047}, {53, 1091}, {54, 1049}, {55, 1051}, {57, 1094}, {58, 1092},
        {61, 1063}, {62, 1064}, {63, 1095}, {71, 1082}, {81, 1085}, {5101, kFirstBillMenuID + 5101},
    };
    return kinds;
}

} // namespace

long BillMenuKindOf(long id)
{
    for (const auto& [kind, rights] : KindsAndRights())
        if (kFirstBillMenuID + kind == id)
            return kind;
    return 0;
}

long BillMenuRightsOf(long id)
{
    for (const auto& [kind, rights] : KindsAndRights())
        if (kFirstBillMenuID + kind == id)
            return rights;
    return 0;
}

const std::vector<long>& BillMenuCommandIDs()
{
    static const std::vector<long> ids = [] {
        std::vector<long> all;
        for (const auto& [kind, rights] : KindsAndRights())
            all.push_back(kFirstBillMenuID + kind);
        return all;
    }();
    return ids;
}

void OpenNewBillFromMenu(long id)
{
    if (const long kind = BillMenuKindOf(id))
        mdlNav::ShowNewOrder(kind, BillMenuRightsOf(id));
}

} // namespace shell
