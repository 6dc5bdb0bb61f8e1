/*
 * Fills or presets a combo box according to its field key, through one shared set of replaceable
 * callbacks; a callback that is not set is skipped.
 */
#include "FieldCmb.h"

#include "SelFieldKey.h"

#include <QComboBox>

namespace rules {

namespace {

FieldCmbSources& Sources() {
    static FieldCmbSources sources;
    return sources;
}

} // namespace

void SetFieldCmbSources(FieldCmbSources sources) { Sources() = std::move(sources); }

void ResetFieldCmbSources() { Sources() = FieldCmbSources(); }

void LoadCmbList(QComboBox* cmb, const QString& listName, bool clearFirst, int inOutType) {
    if (Sources().loadCmbList)
        Sources().loadCmbList(cmb, listName, clearFirst, inOutType);
}

} // namespace rules

namespace mdlJxc {

int InitFieldCmb(QComboBox* cmb, const QString& key) {
    const rules::FieldCmbSources& sources = rules::Sources();
    const QString folded = mdlControl::GetSelFieldKey(key).toLower();
    if (folded == QLatin1String("zzcxtype")) {
        // The loader gets the key as the caller spelled it; only the comparison uses the folded
        // form.
        rules::LoadCmbList(cmb, key, true, 0);
        return 0;
    }
    if (folded != QLatin1String("department"))
        return 0;
    if (cmb && sources.useDftDept && sources.useDftDept() == 1) {
        const QString department = sources.deptName ? sources.deptName() : QString();
        // In a fixed list, a department that is not found gives index -1, which clears the
        // selection.
        if (cmb->isEditable())
            cmb->setEditText(department);
        else
            cmb->setCurrentIndex(cmb->findText(department));
    }
    // The department key returns 1 even when nothing was preset.
    return 1;
}

} // namespace mdlJxc
