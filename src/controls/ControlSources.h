#pragma once

#include <QString>

#include <functional>

class QComboBox;

// What the run-time panels need of subsystems built above them: the
// drop-down list loader by field name (mdlSystem.LoadCmbList: box, field
// name, clear first, in/out kind), the picture storage mode of the open
// account set (gImgSaveMode: 1 = pictures lie on the attachment server) and
// the web address of a stored attachment path (mdlDoc.GetFileUrl). Start-up
// registers them; until it does no list is loaded, the storage mode reads 0
// and attachment paths have no address.
namespace controls {

struct ControlSources {
    std::function<void(QComboBox* cmb, const QString& fieldName, bool clearFirst, long inOutKind)> loadCmbList;
    std::function<long()> imgSaveMode;
    std::function<QString(const QString& path)> fileUrl;
};

void SetControlSources(ControlSources sources);
void ResetControlSources();
const ControlSources& Sources();

} // namespace controls
