#pragma once

#include <QString>

#include <functional>
#include <optional>

class QComboBox;

namespace rules {

// What preparing a drop-down box needs of the subsystems that own it: the
// drop-down list loader (mdlSystem.LoadCmbList of the lists subsystem: box,
// list name, clear first, in/out type), the account-set option that puts the
// user's department into department boxes (gUseDftDept) and that department's
// name (gDeptName). Start-up registers them; until it does, nothing is loaded
// and the option reads 0.
struct FieldCmbSources {
    std::function<void(QComboBox* cmb, const QString& listName, bool clearFirst, int inOutType)> loadCmbList;
    std::function<long()> useDftDept;
    std::function<QString()> deptName;
};

void SetFieldCmbSources(FieldCmbSources sources);
void ResetFieldCmbSources();

// The user's department when the account set presets it (option 1);
// nothing otherwise, also while no source is installed.
std::optional<QString> PresetDepartment();

// Fills a drop-down box by list name through the installed loader; does
// nothing while none is installed. Every layer below the lists subsystem
// loads its boxes through this one hook.
void LoadCmbList(QComboBox* cmb, const QString& listName, bool clearFirst, int inOutType);

} // namespace rules

namespace mdlJxc {

// Prepares a drop-down box of an input or query-condition control by its
// field key: the assembly kind ("zzcxtype") gets its list at once; a
// department field answers 1 and, when the default department is in use,
// shows the user's department. Every other key is left to the field rules
// when the control gets the focus. Answers 1 for a department key, else 0.
int InitFieldCmb(QComboBox* cmb, const QString& key);

} // namespace mdlJxc
