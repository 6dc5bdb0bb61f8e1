/*
 * Turns the named set-up calls of a window request into one ListOpening. OpeningOfSetUp walks the
 * calls in their order and looks each name up in a table of readers built once. The reader found
 * converts the call's arguments and writes them into the opening. Nothing is applied to a window
 * here, so the result is plain data.
 */
#include "ListOpening.h"

#include <functional>
#include <map>

namespace objlist {

namespace {

using shell::SetUpCall;

// The value passes through a 64-bit integer, and an argument that does not convert, such as the
// text "abc", gives 0 just as a missing one does.
long LongArg(const SetUpCall& call, int index) {
    return index < call.args.size() ? static_cast<long>(call.args.at(index).toLongLong()) : 0;
}

QString TextArg(const SetUpCall& call, int index) {
    return index < call.args.size() ? call.args.at(index).toString() : QString();
}

bool BoolArg(const SetUpCall& call, int index) { return index < call.args.size() && call.args.at(index).toBool(); }

using Reader = std::function<void(ListOpening&, const SetUpCall&)>;

// Assigning through the member pointer fills the optional even when the value is 0. "SetMsgID"
// without an argument therefore sets msgID to 0, which differs from leaving it absent and keeping
// the definition's value.
template <typename Member>
Reader LongInto(Member member) {
    return [member](ListOpening& o, const SetUpCall& call) { o.*member = LongArg(call, 0); };
}

// QVariant decides what is true: a nonzero number is, while the texts "0", "false" and the empty
// one are not.
template <typename Member>
Reader BoolInto(Member member) {
    return [member](ListOpening& o, const SetUpCall& call) { o.*member = BoolArg(call, 0); };
}

template <typename Member>
Reader TextInto(Member member) {
    return [member](ListOpening& o, const SetUpCall& call) { o.*member = TextArg(call, 0); };
}

const std::map<QString, Reader>& Readers() {
    // Names match exactly, letter case included. A new setting needs an entry here as well as its
    // field in ListOpening.
    static const std::map<QString, Reader> readers = {
        {QStringLiteral("Init"),
         [](ListOpening& o, const SetUpCall& call) {
             o.definition = ListDefinition::SoftParm;
             o.definitionID = LongArg(call, 0);
             // Drops the table of an earlier "InitEx": after InitEx(7, "T") and Init(3) the
             // opening holds SoftParm, 3 and no table.
             o.definitionTable.clear();
         }},
        {QStringLiteral("InitEx"),
         [](ListOpening& o, const SetUpCall& call) {
             o.definition = ListDefinition::Table;
             o.definitionID = LongArg(call, 0);
             o.definitionTable = TextArg(call, 1);
         }},
        {QStringLiteral("SetMsgID"), LongInto(&ListOpening::msgID)},
        {QStringLiteral("SetShowNav"), BoolInto(&ListOpening::showNav)},
        {QStringLiteral("SetShowProp"), BoolInto(&ListOpening::showProp)},
        {QStringLiteral("SetShowTree"), LongInto(&ListOpening::showTree)},
        {QStringLiteral("SetPropID"), LongInto(&ListOpening::propID)},
        {QStringLiteral("SetSqlCont"), TextInto(&ListOpening::sqlCont)},
        {QStringLiteral("SetAuthState"), LongInto(&ListOpening::authState)},
        {QStringLiteral("SetAuthStateZH"), LongInto(&ListOpening::authStateZH)},
        {QStringLiteral("SetAuthAuthBatch"), LongInto(&ListOpening::authBatch)},
        {QStringLiteral("SetBrowState"), LongInto(&ListOpening::browState)},
        {QStringLiteral("SetLoadAll"), LongInto(&ListOpening::loadAll)},
        {QStringLiteral("SetParm"), TextInto(&ListOpening::caption)},
        {QStringLiteral("SetCaption"), TextInto(&ListOpening::caption)},
        {QStringLiteral("SetShowSelObj"), LongInto(&ListOpening::showSelObj)},
        {QStringLiteral("SetHideToolBar"), LongInto(&ListOpening::hideToolBar)},
        {QStringLiteral("SetMulInsert"), LongInto(&ListOpening::mulInsert)},
        {QStringLiteral("SetNeedAuth"), LongInto(&ListOpening::needAuth)},
    };
    return readers;
}

} // namespace

ListOpening OpeningOfSetUp(const std::vector<SetUpCall>& setUp, shell::ListPickReceiver* receiver) {
    ListOpening opening;
    opening.receiver = receiver;
    for (const SetUpCall& call : setUp) {
        const auto reader = Readers().find(call.name);
        if (reader != Readers().end())
            reader->second(opening, call);
    }
    return opening;
}

} // namespace objlist
