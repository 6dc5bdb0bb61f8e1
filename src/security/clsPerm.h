#pragma once

#include <QHash>
#include <QString>

namespace security {

// One right of the permission dictionary: the operation string (or report
// string) of one owner for one command id or computed role number.
// An operation string holds one character per operation number, counted
// from 1: "A" allows; "X", "S", any other character and any position past
// the end refuse.
struct clsPerm {
    long UserID = 0;
    long PermID = 0;
    QString UserName;
    QString RoleID;
    QString RoleName;
    QString PermString;
    QString PermStringEx;
    long MsgID = 0;

    // Owner, "K", command id: "5K1133".
    QString Key() const;
    bool IsValidOper(long operation) const;
    // The operation named by a grid column key: its last character is the
    // operation number ("R5" asks for 5), so only operations 1 to 9.
    bool IsValidOperByKey(const QString& key) const;
    // The report string lists allowed report ids as "|3|17|".
    bool IsValidRpt(long reportID) const;
};

QString PermKey(long ownerID, long commandID);

// Keyed by clsPerm::Key().
using PermDictionary = QHash<QString, clsPerm>;

// The operation check on a dictionary: true when the owner has an entry for
// the command that does not grant the operation. No entry: allowed.
bool IsRefused(const PermDictionary& dictionary, long ownerID, long commandID, long operation);

} // namespace security
