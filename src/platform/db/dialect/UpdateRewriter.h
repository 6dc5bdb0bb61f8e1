#pragma once

#include "SqlNode.h"

namespace platform::db::dialect {

// An update that reads other tables, in the one form both engines take:
//   UPDATE target AS a SET column = ..., ... FROM other AS b, ... WHERE join AND condition
//
// Access joins the tables after UPDATE; the table updated is the one whose
// prefix the set columns carry (the first one when they carry none):
//   UPDATE HT_XMB AS B INNER JOIN HT_SFJHEx AS A ON B.Name=A.XMName SET A.GCJZMJ = B.GCJZMJ
//   UPDATE EquipMent a, T b SET a.Hours=b.Hours WHERE a.ID=b.ObjID
// SQL Server names the target or its alias after UPDATE and lists it again in
// FROM, where the engines would read it as a second copy of the table:
//   UPDATE A SET A.GCJZMJ=B.GCJZMJ FROM HT_SFJHEx AS A, HT_XMB AS B WHERE A.XMName=B.Name
//   UPDATE T1 SET Amount=b.Amount FROM T1 a, T2 b WHERE a.Code=b.Code
//
// Neither engine takes a prefix on a set column; it is dropped from every
// update. Inner joins and lists of tables only: an update with an outer join,
// or one that sets columns of two tables, stays as written.
void RewriteJoinedUpdate(Nodes& statement);

} // namespace platform::db::dialect
