/*
 * Stores a list window's layout and options as the window unloads. Form_Unload builds its setting
 * names once, then passes each write as a lambda to a local wrapper that catches whatever the
 * write throws. Pane sizes go through SavePane, which presents a splitter as the panes
 * RegSaveElasticPos expects. The work happens at most once, and only after a load has run.
 */
#include "dlgCustomer.h"

#include "ListSettingNames.h"
#include "ListState.h"

#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/mdlReg.h"
#include "grid/mdlGridExSetup.h"
#include "platform/base/AppError.h"
#include "ListLayout.h"
#include "ListPages.h"
#include "PropTabs.h"

#include "controls/ControlItems.h"
#include "controls/PaneSizes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>

// The window's close: the column widths, the placement, the pane sizes and
// the options go back where the next opening reads them. Every step runs;
// the last failure is logged.
namespace objlist {

namespace {

// The pane container's orientations as the pane rows store them.
constexpr long kRowsOfPanes = 4;
constexpr long kColumnsOfPanes = 5;

void SavePane(const QString& name, QSplitter& splitter, long orient, int index, long state) {
    controls::SplitterPanes panes(splitter);
    mdlControl::RegSaveElasticPos(name, panes, orient, index, state);
}

} // namespace

void dlgCustomer::Form_Unload() {
    if (!d->loadRan || d->unloaded)
        return;
    // Set before the steps run, so a second call returns at the guard even while the first is
    // still saving.
    d->unloaded = true;
    const SettingNames names{objectName(), d->gridType, d->softID};
    QString lastError;
    bool failed = false;
    // Each lambda runs before step returns, so capturing locals by reference is sound. A later
    // failure overwrites lastError: if the group index and the page size both fail, only the page
    // size's text is logged.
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
            // No text can be read here, so lastError keeps that of an earlier failure or stays
            // empty.
            failed = true;
        }
    };
    const auto checked = [](const QCheckBox* box) { return qlonglong(box->isChecked() ? 1 : 0); };
    step([&] { mdlGridEx::SaveGridColWidth(d->grdPage, d->gridType); });
    step([&] {
        const QString caller = CallerName(d->receiver);
        mdlReg::SaveFormPosEx(PlacementHost(*this), names.PlacementSuffix(caller));
    });
    step([&] {
        if (d->prop.ctrlItems)
            d->prop.ctrlItems->Clear();
    });
    step([&] { d->prop.colProp.reset(); });
    // With the pane off nothing is written, and the size stored earlier stays.
    if (d->showNav)
        step([&] { SavePane(LeftPaneName(objectName(), d->gridType), *d->elcMain, kColumnsOfPanes, 0, 1); });
    // PropertyPaneToggle saves and reloads this pane under the same key with 4 and 2 as literals;
    // change them together. elcState is 0 or 1 after a toggle.
    if (d->showProp)
        step([&] { SavePane(PropertyPaneName(objectName(), d->gridType), *d->elcRight, kRowsOfPanes, 2, d->elcState); });
    // This key is fixed, not built from names, so it doesn't vary with the grid type.
    step([&] {
        if (d->prop.TabPropEx)
            mdlReg::SaveRegSetting(QStringLiteral("CurTabPropEx"), qlonglong(d->prop.TabPropEx->currentIndex()));
    });
    // A combo box without a selection gives -1, which is stored as it is.
    step([&] { mdlReg::SaveRegSetting(names.Field(), qlonglong(d->query.cmbField->currentIndex())); });
    step([&] { mdlReg::SaveRegSetting(names.CurGroupIndex(), qlonglong(d->nav.curGroupIndex)); });
    if (d->needAuth < 1)
        step([&] {
            SavePane(GroupTreePaneName(objectName(), d->gridType, d->needAuth, d->authState), *d->nav.elcLeft, kRowsOfPanes,
                     1, 1);
        });
    step([&] { mdlReg::SaveRegSetting(names.ShowSum(), checked(d->chkShowSum)); });
    step([&] { mdlReg::SaveRegSetting(names.ShowSelGroup(), checked(d->query.chkShowSelGroup)); });
    step([&] { mdlReg::SaveRegSetting(names.SqlUnion(), checked(d->nav.chkSqlUnion)); });
    step([&] { mdlReg::SaveRegSetting(names.TabNav(), qlonglong(d->nav.tabNav->currentIndex())); });
    step([&] { mdlReg::SaveRegSetting(names.SelType(), checked(d->query.chkSelType)); });
    // The number the text starts with, as typed ("12.5" stays 12.5); the
    // next opening reads it back as a whole number.
    step([&] { mdlReg::SaveRegSetting(names.PageSize(), PageSizeValueOfText(d->txtPageSize->text())); });
    step([&] { mdlReg::SaveRegSetting(names.ReportFile(), qlonglong(d->cmbFile->currentIndex())); });
    if (failed)
        mdlFile::WriteErrorLog(this, QStringLiteral("Form_Unload"), QString(), lastError);
}

} // namespace objlist
