#include "designers/dlgDBStyle.h"
#include "designers/dlgGridSet.h"
#include "designers/dlgPropSet.h"

#include "controls/ControlSources.h"
#include "platform/base/AppError.h"
#include "platform/grid/GridControl.h"
#include "support/ErrorLogWatch.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QToolBar>

#include <functional>

namespace designerfailedstepstests {

// A designer's opening goes on past a step that fails. The property-tab
// settings write such a failure to the error log under the window and
// "Form_Load"; the grid column designer and the definition designer pass it
// over by design. Either way the rows still load.
namespace {

// The toolbars' pictures cannot be set while the object lives.
class FailingToolBarPictures {
public:
    FailingToolBarPictures() : mKept(controls::Sources()) {
        controls::ControlSources failing = mKept;
        failing.initToolBarImage = [](QToolBar&) { throw platform::AppError(5, QStringLiteral("图片读不出")); };
        controls::SetControlSources(std::move(failing));
    }
    ~FailingToolBarPictures() { controls::SetControlSources(mKept); }
    FailingToolBarPictures(const FailingToolBarPictures&) = delete;
    FailingToolBarPictures& operator=(const FailingToolBarPictures&) = delete;

private:
    controls::ControlSources mKept;
};

bool HasRows(const platform::grid::GridControl& grid) { return grid.Rows() > grid.FixedRows(); }

class DesignerFailedSteps : public testsupport::MainWindowOnEngines {};

TEST_P(DesignerFailedSteps, AFailingOpeningStepIsLoggedWhereTheWindowLogsItAndTheRowsStillLoad) {
    struct Case {
        const char* name;
        std::function<bool()> open; // opens the window; true when its rows loaded
        QString logged;             // owner and procedure; empty when the failure is passed over
    };
    const Case cases[] = {
        {"property-tab settings",
         [] {
             dlgPropSet tabs;
             tabs.Init(nullptr, 112, 4);
             return tabs.Form_Load() && HasRows(*tabs.grdPage);
         },
         QStringLiteral("dlgPropSet.Form_Load(")},
        {"grid column designer",
         [] {
             dlgGridSet columns;
             columns.Init(nullptr, 4001, 0, nullptr);
             return columns.Form_Load() && HasRows(*columns.grdCols);
         },
         QString()},
        {"definition designer",
         [] {
             dlgDBStyle designer;
             designer.InitEx(400101, 4, QStringLiteral("DBTblDftRpt"));
             return designer.Form_Load() && HasRows(*designer.grdPage);
         },
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FailingToolBarPictures failing;
        testsupport::ErrorLogWatch log;
        EXPECT_TRUE(c.open());
        const QStringList lines = log.Lines();
        if (c.logged.isEmpty()) {
            EXPECT_TRUE(lines.isEmpty()) << lines.join('|').toStdString();
            continue;
        }
        ASSERT_EQ(lines.size(), 1) << lines.join('|').toStdString();
        EXPECT_TRUE(lines.first().contains(c.logged)) << lines.first().toStdString();
        EXPECT_TRUE(lines.first().contains(QStringLiteral("图片读不出"))) << lines.first().toStdString();
    }
}

QV_ON_BOTH_ENGINES(Engines, DesignerFailedSteps);

} // namespace
} // namespace designerfailedstepstests
