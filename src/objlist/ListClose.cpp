#include "dlgCustomer.h"

#include "ListSettingNames.h"
#include "ListState.h"

#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/mdlReg.h"
#include "grid/mdlGridExSetup.h"
#include "platform/base/AppError.h"
#include "ListPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

// The window's close: the column widths, the placement, the pane sizes and
// the options go back where the next opening reads them. Every step runs;
// the last failure is logged.
namespace objlist {

void dlgCustomer::Form_Unload() {
    if (!d->loaded || d->unloaded)
        return;
    d->unloaded = true;
    const SettingNames names{objectName(), d->gridType, d->softID};
    QString lastError;
    bool failed = false;
    const auto step = [&](const std::function<void()>& run) {
        try {
            run();
        } catch (const platform::AppError& e) {
            failed = true;
            lastError = e.Description();
        } catch (const std::exception& e) {
            failed = true;
            lastError = QString::fromUtf8(e.what());
        } catch (...) {
            failed = true;
        }
    };
    const auto checked = [](const QCheckBox* box) { return qlonglong(box->isChecked() ? 1 : 0); };
    step([&] { mdlGridEx::SaveGridColWidth(d->grdPage, d->gridType); });
    step([&] {
        const QString caller = CallerName(d->receiver);
        mdlReg::SaveFormPosEx(PlacementHost(*this), names.PlacementSuffix(caller));
    });
    step([&] { SaveLayout(); });
    step([&] { mdlReg::SaveRegSetting(names.Field(), qlonglong(d->cmbField->currentIndex())); });
    step([&] { mdlReg::SaveRegSetting(names.CurGroupIndex(), qlonglong(d->curGroupIndex)); });
    step([&] { mdlReg::SaveRegSetting(names.ShowSum(), checked(d->chkShowSum)); });
    step([&] { mdlReg::SaveRegSetting(names.ShowSelGroup(), checked(d->chkShowSelGroup)); });
    step([&] { mdlReg::SaveRegSetting(names.SqlUnion(), checked(d->chkSqlUnion)); });
    step([&] { mdlReg::SaveRegSetting(names.TabNav(), qlonglong(d->tabNav->currentIndex())); });
    step([&] { mdlReg::SaveRegSetting(names.SelType(), checked(d->chkSelType)); });
    step([&] { mdlReg::SaveRegSetting(names.PageSize(), double(PageSizeOfText(d->txtPageSize->text()))); });
    step([&] { mdlReg::SaveRegSetting(names.ReportFile(), qlonglong(d->cmbFile->currentIndex())); });
    if (failed)
        mdlFile::WriteErrorLog(this, QStringLiteral("Form_Unload"), QString(), lastError);
}

} // namespace objlist
