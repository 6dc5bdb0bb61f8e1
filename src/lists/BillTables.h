#pragma once

#include <QString>

// The header table of each bill type and the test whether a bill code is
// taken, which numbering needs; the bill services build on them.
namespace mdlJxc {

// Below 20 "JXC_Order"; 21 to 59 "JXC_IOCK"; 101 "JXC_SQD"; 4701 to 4704
// "SC_JHD", "SC_JGD", "SC_FYD", "SC_YSD"; 5101 "CW_Cert"; any other type above
// 60 "JXC_SFB"; 20 and 60 have no table (empty text).
QString GetOrderTableName(int orderType);

// The line table beside it: "JXC_OrderCJB", "JXC_IOCKCJB", "JXC_SQDetail",
// "SC_JGDetail", "SC_FYDetail", "SC_YSDetail", "CW_CertDetail" and
// "JXC_SFDetail"; empty for 20, 60 and 4701 (a plan has no lines).
QString GetOrderDetailTableName(int orderType);

// Whether the header table of the bill type holds a bill with this code, of
// any bill type that shares the table. False for an empty code, a type
// without a table and a failed query (logged with the code as context).
bool IsExistOrder(int orderType, const QString& code);

} // namespace mdlJxc
