#include "OwnerRanges.h"

namespace inputform {

namespace {

using shell::SetUpCall;

std::vector<SetUpCall> SoftList(long softID) { return {{QStringLiteral("Init"), {qlonglong(softID)}}}; }

// A record type's list from its definition row, with its navigation tree
// and without its property pages and top toolbar.
std::vector<SetUpCall> DefinitionList(long definitionID) {
    return {{QStringLiteral("InitEx"), {qlonglong(definitionID), QStringLiteral("DBTblList")}},
            {QStringLiteral("SetShowNav"), {true}},
            {QStringLiteral("SetShowProp"), {false}},
            {QStringLiteral("SetHideToolBar"), {1}}};
}

// The owner lists: contracts by the contract list definition 4247,
// equipment by the equipment list definition 5011; the record types they
// stand for (4001, 5101) name the owner's summary. Record type 4261 lies
// among the contract types but is owned by a piece of equipment, so it is
// tested first: the list opened and the table its choice is read from stay
// one. The edges of the contract and equipment lists (4999, 5001 to 6000,
// 6999) open a list but own no record read back: the pick only names the
// owner.
std::vector<OwnerRange> MakeRanges() {
    return {
        {4261, 4261, DefinitionList(5011), QStringLiteral("设备列表"), QStringLiteral("EquipMent"), 5101},
        {2001, 2998, SoftList(2), QStringLiteral("客户列表"), QStringLiteral("Pub_Customer"), 2013},
        {3001, 3998, SoftList(3), QStringLiteral("会员列表"), QStringLiteral("Member"), 3001},
        {4001, 4998, DefinitionList(4247), QStringLiteral("合同列表"), QStringLiteral("HTB"), 4001},
        {4999, 4999, DefinitionList(4247), QStringLiteral("合同列表"), QString(), 0},
        {7001, 7998, SoftList(7), QStringLiteral("职员列表"), QStringLiteral("RS_Employee"), 7001},
        {6001, 6998, DefinitionList(5011), QStringLiteral("设备列表"), QStringLiteral("EquipMent"), 5101},
        {5001, 6999, DefinitionList(5011), QStringLiteral("设备列表"), QString(), 0},
    };
}

} // namespace

const std::vector<OwnerRange>& OwnerRanges() {
    static const std::vector<OwnerRange> ranges = MakeRanges();
    return ranges;
}

const OwnerRange* OwnerRangeOf(long recordType) {
    for (const OwnerRange& range : OwnerRanges())
        if (recordType >= range.from && recordType <= range.to)
            return &range;
    return nullptr;
}

} // namespace inputform
