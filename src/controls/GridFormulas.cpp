#include "GridFormulas.h"

namespace mdlControl {

QVariant CheckGridFunc(const QString&, long, long, const QString&) { return QVariant(); }

void UpdateGridFunc(const QString&, long, long, platform::grid::GridControl*) {}

} // namespace mdlControl
