#pragma once

#include <QString>

#include <vector>

namespace platform::db {
class DbGate11;
}

// The approval flows a user may start. A flow names its starters in
// UserListPerm: user names separated by commas, or "[所有人]" for everybody.
namespace admin {

// The token of a user list that stands for every user.
inline constexpr char kEveryUserToken[] = "[所有人]";

// Whether a user list names the user, or everybody, as one whole item of the
// list. Items are compared whole after their surrounding blanks are trimmed,
// letter case significant: "张三" is not on the list "张三丰,李四", and
// "[所有人]" counts only as an item of its own. An empty name matches no
// named item.
//
// This is the user-list rule of the flows and permission lists; it moves,
// unchanged, to the shared user-list matcher once that exists.
bool UserListHoldsUser(const QString& userList, const QString& userName);

struct StartableFlow {
    long ID = 0;
    QString Name;
};

// The flows of a record type (the view v_OA_FlowList by DBID) whose starters
// hold the user, in ascending StepS (then ID). The record type goes into the
// query as a bound value and the user is matched here, never in SQL. A query
// that fails raises the database error with the connection's reason.
std::vector<StartableFlow> StartableFlows(platform::db::DbGate11& db, long dbid, const QString& userName);

} // namespace admin
