/*
 * Opens the project list by its command number and takes one project through its life: added,
 * renamed and deleted, each step checked in the table HT_XMB and in the grid. SetUp finds the list
 * window, FillNextForm queues the answer to the form that the following command opens, and RowOf
 * turns a name into a grid row. FillNextForm therefore has to stand before the Add or Edit it
 * serves.
 */
#include "ListTestWindows.h"
#include "support/mainwindow/MainWindowOnEngines.h"
#include "support/mainwindow/MainWindowSession.h"

#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "inputform/dlgInputEx.h"
#include "objlist/dlgCustomer.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QComboBox>
#include <QDialog>

#include <gtest/gtest.h>

// The projects as the toolbar command "项目设置" opens them: the list window
// on the project record type, and projects added, changed and deleted there
// through the input form.
namespace projectlist_test {

using listtest::GridColumn;
using listtest::Scalar;
using objlist::dlgCustomer;

class ProjectList : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        ASSERT_TRUE(session->Pick(1220));
        QWidget* host = testsupport::MainWindowSession::OpenWindow(QStringLiteral("dlgCustomer"));
        ASSERT_NE(host, nullptr) << testsupport::MainWindowSession::OpenWindowNames().join(',').toStdString();
        // The window found under that name may be the list itself or a host that contains it, so
        // the cast is tried first and the search among its children second.
        window = qobject_cast<dlgCustomer*>(host);
        if (!window)
            window = host->findChild<dlgCustomer*>();
        ASSERT_NE(window, nullptr);
    }
    // Fills the project form that the next command opens and saves it.
    void FillNextForm(const QString& code, const QString& name) {
        // Captures by copy: the handler runs later, when a command opens the form, and the
        // caller's code and name may be gone by then.
        session->OnNextModal([=](QDialog& dialog) {
            auto* form = dialog.findChild<dlgInputEx*>();
            ASSERT_NE(form, nullptr);
            form->CtrlItems()->GetItem(QStringLiteral("Code"))->SetText(code);
            form->CtrlItems()->GetItem(QStringLiteral("Name"))->SetText(name);
            ControlItem* group = form->CtrlItems()->GetItem(QStringLiteral("GroupID"));
            ASSERT_TRUE(group && group->cmbBox);
            // Picks the group by its stored value 1, not by its position. A value that is not
            // offered gives index -1, which leaves the box without a choice.
            group->cmbBox->setCurrentIndex(group->cmbBox->findData(qlonglong(1)));
            form->tbrTop_ButtonClick(QStringLiteral("OK"));
        });
    }
    int RowOf(const QString& name) const {
        // A name that is not listed has index -1, so the result is FixedRows() - 1. With one fixed
        // row, the first data row gives 1 and a missing name gives 0; callers compare with
        // FixedRows() to tell them apart.
        return GridColumn(*window->grdPage(), "Name").indexOf(name) + window->grdPage()->FixedRows();
    }

    dlgCustomer* window = nullptr;
};

QV_ON_BOTH_ENGINES(BothEngines, ProjectList);

TEST_P(ProjectList, OpensTitledOnTheProjectsWithTheirColumns) {
    EXPECT_EQ(window->window()->windowTitle(), QStringLiteral("项目设置"));
    EXPECT_EQ(window->GetTableName(), QStringLiteral("HT_XMB"));
    platform::grid::GridControl& grid = *window->grdPage();
    EXPECT_EQ(grid.TextMatrix(0, grid.ColIndex(QStringLiteral("Name"))), QStringLiteral("项目名称"));
    EXPECT_EQ(grid.TextMatrix(0, grid.ColIndex(QStringLiteral("SumYSF"))), QStringLiteral("累计收付"));
    EXPECT_EQ(GridColumn(grid, "Name"), (QStringList{QStringLiteral("办公楼装修一期"), QStringLiteral("滨江花园二期")}));
    EXPECT_EQ(window->GetMsgID(), 1220);
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
}

TEST_P(ProjectList, AProjectIsAddedChangedAndDeletedFromTheList) {
    FillNextForm(QStringLiteral("XM0003"), QStringLiteral("城东仓储中心"));
    window->tbrTop_ButtonClick(QStringLiteral("Add"));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HT_XMB Where Name='城东仓储中心'")).toInt(), 1);
    ASSERT_GE(RowOf(QStringLiteral("城东仓储中心")), window->grdPage()->FixedRows())
        << session->Ui().Messages().join('|').toStdString();

    // Edit and Delete work on the current row, so the project is looked up by name again before
    // each of them.
    window->grdPage()->SetRow(RowOf(QStringLiteral("城东仓储中心")));
    FillNextForm(QStringLiteral("XM0003"), QStringLiteral("城东仓储中心二期"));
    window->tbrTop_ButtonClick(QStringLiteral("Edit"));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HT_XMB Where Name='城东仓储中心二期'")).toInt(), 1);
    EXPECT_GE(RowOf(QStringLiteral("城东仓储中心二期")), window->grdPage()->FixedRows());

    window->grdPage()->SetRow(RowOf(QStringLiteral("城东仓储中心二期")));
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    window->tbrTop_ButtonClick(QStringLiteral("Delete"));
    // The pattern covers the first name and the changed one, so a row left under either would be
    // counted.
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HT_XMB Where Name Like '城东%'")).toInt(), 0);
    EXPECT_EQ(RowOf(QStringLiteral("城东仓储中心二期")), window->grdPage()->FixedRows() - 1);
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HT_XMB")).toInt(), 2) << "the other projects stay";
}

} // namespace projectlist_test
