#include "SearchValueList.h"

#include "GridDispCache.h"
#include "clsGridDisp.h"

#include "core/PassOver.h"
#include "lists/LoadCmbList.h"

#include <QComboBox>

namespace grid {

QString SearchAllEntry() { return QStringLiteral("所有"); }

const clsGridCol* FirstColumnCaptioned(long gridType, const QString& caption) {
    const clsGridDisp* disp = FindGridDisp(gridType);
    if (!disp)
        return nullptr;
    for (const auto& col : *disp)
        if (col->Caption == caption)
            return col.get();
    return nullptr;
}

void ResetSearchValues(QComboBox& box) {
    box.clear();
    box.addItem(SearchAllEntry());
    box.setCurrentIndex(0);
}

void AddSearchValues(QComboBox& box, const QString& fieldKey) {
    // A value list that cannot be filled keeps only the "all" entry; the user
    // can still search without a value.
    core::PassOver([&] { mdlSystem::LoadCmbList(&box, fieldKey, false, 0); });
}

} // namespace grid
