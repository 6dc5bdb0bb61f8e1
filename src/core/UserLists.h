#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace platform::db {
class DbGate11;
}

// Lists of user names as the flows and permissions store them: who may start
// a flow (UserListPerm), who approves a step (AuthManList), who acts next
// (NextAuthMan), who has acted (AuthEdManList). A list is one text of names
// separated by commas, often with a comma at either end; names are taken as
// they stand (no blanks trimmed), and empty items name nobody. A user is in a
// list only as a whole item: 王 is not in 王五, nor "%" in anything. The
// predicates and the conditions below apply the same rule, the one to a text
// in hand and the other to a column in a query.
namespace core {

// The item that stands for every user.
inline const QString kEveryUser = QStringLiteral("[所有人]");

// The names of a list in order, without the empty items.
QStringList UserListItems(const QString& list);

// Whether userName is one of the list's items. The name is compared as it
// stands, letter case included; an empty name, or one holding a comma, is in
// no list.
bool UserListNames(const QString& list, const QString& userName);

// Whether the list lets userName in: the user is one of its items, or the
// item "[所有人]" is (for any user with a name).
bool UserListAdmits(const QString& list, const QString& userName);

// The same tests as conditions on a list column, in the form of the
// connection kind (DbGate11::DBType: 0 the file engine, 1 the server); the
// name goes in as a quoted text, so no character of it acts as a pattern.
// A name that can be in no list gives a condition no row meets.
QString UserListNamesCondition(const QString& column, const QString& userName, long dbType);
QString UserListAdmitsCondition(const QString& column, const QString& userName, long dbType);

// A flow of a record type that a user may start.
struct StartableFlow {
    long id = 0;
    QString name;
};

// The flows of record type dbID (rows of v_OA_FlowList) whose UserListPerm
// admits userName, in ascending StepS (then ID); the first is the user's
// default flow. A failing query raises a database error with the
// connection's reason.
std::vector<StartableFlow> FlowsUserMayStart(platform::db::DbGate11& db, long dbID, const QString& userName);

} // namespace core
