#pragma once

#include <QString>

namespace testsupport {

// A path inside the source tree the tests were built from ("data",
// "tests/data/inventory.tsv"). Only the support library knows where that tree
// lies, so no other test source's compiled object depends on it.
QString SourcePath(const QString& relative);

} // namespace testsupport
