/*
 * Builds the dictionary keys and interprets the operation and report strings stored under them.
 */
#include "clsPerm.h"

namespace security {

QString PermKey(long ownerID, long commandID) {
    return QString::number(ownerID) + QLatin1Char('K') + QString::number(commandID);
}

QString clsPerm::Key() const { return PermKey(UserID, MsgID); }

bool clsPerm::IsValidOper(long operation) const {
    // "AXA" grants operations 1 and 3; 0 and 4 fail the range check before at() is reached.
    return operation >= 1 && operation <= PermString.size() && PermString.at(operation - 1) == QLatin1Char('A');
}

bool clsPerm::IsValidOperByKey(const QString& key) const {
    // A last character that is no digit gives -1, which is refused.
    return !key.isEmpty() && IsValidOper(key.back().digitValue());
}

bool clsPerm::IsValidRpt(long reportID) const {
    // The bars keep report 7 from matching "|17|".
    return PermString.contains(QLatin1Char('|') + QString::number(reportID) + QLatin1Char('|'));
}

bool IsRefused(const PermDictionary& dictionary, long ownerID, long commandID, long operation) {
    const auto entry = dictionary.constFind(PermKey(ownerID, commandID));
    return entry != dictionary.constEnd() && !entry->IsValidOper(operation);
}

} // namespace security
