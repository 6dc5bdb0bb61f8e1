/*
 * Keeps one environment for the whole process, created on first use and replaced as a whole by
 * setting or resetting; the two text getters call its callbacks and answer an empty string where
 * none is set.
 */
#include "SecurityEnvironment.h"

namespace security {

namespace {

SecurityEnvironment& Environment() {
    static SecurityEnvironment environment;
    return environment;
}

} // namespace

void SetSecurityEnvironment(SecurityEnvironment environment) { Environment() = std::move(environment); }

const SecurityEnvironment& CurrentSecurityEnvironment() { return Environment(); }

void ResetSecurityEnvironment() { Environment() = SecurityEnvironment{}; }

QString ReportRoots() { return Environment().reportRoots ? Environment().reportRoots() : QString(); }

QString DepartmentName() { return Environment().departmentName ? Environment().departmentName() : QString(); }

} // namespace security
