#pragma once

#include <QString>

#include <functional>

class QToolBar;


// What the run-time panels need of subsystems built above them: the
// picture storage mode of the open account set (gImgSaveMode: 1 = pictures
// lie on the attachment server) and the web address of a stored attachment
// path (mdlDoc.GetFileUrl), and the shared toolbar pictures a dialog's
// buttons take by key (mdlSystem.InitToolBarImage). Start-up registers them;
// until it does the storage mode reads 0, attachment paths have no address
// and toolbars keep their text. Drop-down boxes load through
// rules::LoadCmbList.
namespace controls {

struct ControlSources {
    std::function<long()> imgSaveMode;
    std::function<QString(const QString& path)> fileUrl;
    std::function<void(QToolBar& toolbar)> initToolBarImage;
};

void SetControlSources(ControlSources sources);
void ResetControlSources();
const ControlSources& Sources();

} // namespace controls
