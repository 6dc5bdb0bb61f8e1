#pragma once

#include <QString>

#include <functional>

// What the security layer reads and writes of the layers above it (start-up
// owns the edition's report roots, the logged-in user's department and the
// account set's options). Start-up installs the functions; without them the
// report tree shows every root, no department is known, and a change of the
// permission-group option lives only in the permission editor.
namespace security {

struct SecurityEnvironment {
    std::function<QString()> reportRoots;                              // the edition's RptStrIndex
    std::function<QString()> departmentName;                           // the logged-in user's department
    std::function<void(long)> setUsePermGroup;                         // the in-memory UsePermGroup option
    std::function<void(const QString&, const QString&)> saveParmValue; // writes an account-set option
};

void SetSecurityEnvironment(SecurityEnvironment environment);
const SecurityEnvironment& CurrentSecurityEnvironment();
void ResetSecurityEnvironment();

// Readings with the defaults above.
QString ReportRoots();
QString DepartmentName();

} // namespace security
