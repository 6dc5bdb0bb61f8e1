#pragma once

#include <QString>

namespace mdlControl {

// The pick-field key of a field: families of fields share one pick list and
// one rule (every person field folds onto "empman", the party fields onto
// "vender", the department fields onto "department", ...). The name is
// compared in lower case; a name outside the families comes back exactly as
// it was passed.
QString GetSelFieldKey(const QString& sField);

} // namespace mdlControl
