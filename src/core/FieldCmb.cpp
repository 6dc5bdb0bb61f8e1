/*
 * Keeps one process-wide set of callbacks and prepares drop-down boxes through it. InitFieldCmb
 * folds the key, then asks the loader for a list or shows the preset department. Each callback is
 * tested before it is called, so a partly filled set works too.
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

std::optional<QString> PresetDepartment() {
    const FieldCmbSources& sources = Sources();
    if (!sources.useDftDept || sources.useDftDept() != 1)
        return std::nullopt;
    // With the option on but no name source the result is an empty text, not nullopt, so
    // InitFieldCmb still changes the box.
    return sources.deptName ? sources.deptName() : QString();
}

void LoadCmbList(QComboBox* cmb, const QString& listName, bool clearFirst, int inOutType) {
    if (Sources().loadCmbList)
        Sources().loadCmbList(cmb, listName, clearFirst, inOutType);
}

} // namespace rules

namespace mdlJxc {

int InitFieldCmb(QComboBox* cmb, const QString& key) {
    const QString folded = mdlControl::GetSelFieldKey(key).toLower();
    if (folded == QLatin1String("zzcxtype")) {
        rules::LoadCmbList(cmb, key, true, 0);
        return 0;
    }
    if (folded != QLatin1String("department"))
        return 0;
    const std::optional<QString> department = rules::PresetDepartment();
    if (cmb && department) {
        // A fixed list must already hold the name: findText gives -1 for an unknown one, which
        // leaves nothing selected.
        if (cmb->isEditable())
            cmb->setEditText(*department);
        else
            cmb->setCurrentIndex(cmb->findText(*department));
    }
    return 1;
}

} // namespace mdlJxc
