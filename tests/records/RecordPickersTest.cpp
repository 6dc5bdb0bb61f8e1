/*
 * Exercises the mdlDoc pickers and one project query. A test that opens a real dialog first starts
 * a MainWindowSession and hands OnNextModal a callback, because the dialog is modal and the
 * callback has to act while the picker call is still running; the choice then reaches the receiver
 * passed to the picker. The entry editor is played by a lambda registered for
 * WindowKind::Dictionary, which must be unregistered before the test's locals go. The equipment
 * query needs no window and runs on both engines.
 */
#include "support/mainwindow/MainWindowSession.h"

#include "ApprovalFixture.h"

#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/dlgTree.h"
#include "core/Connections.h"
#include "core/Edition.h"
#include "lists/DropDownGlobals.h"
#include "objlist/dlgCustomer.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "records/RecordPickers.h"
#include "windows/ListPickReceiver.h"
#include "windows/MainWindowLookup.h"
#include "windows/WindowRegistry.h"

#include <QDialog>
#include <QLineEdit>

namespace recordpickerstests {

// The pickers open the real list window as a modal picker and the picked
// row comes back to the caller's receiver; the entry editor, which is not
// built yet, is announced, and the look-up of a project's equipment skips
// rows without an ID.
namespace {

using testsupport::MainWindowSession;

// Appends each call instead of overwriting, so the size of ids shows how often the picker
// answered.
struct Picked : shell::ListPickReceiver {
    void SetControlText(const QString& sCode, const QString& sText, long lID) override {
        codes << sCode;
        names << sText;
        ids << lID;
    }
    QStringList codes, names;
    QList<long> ids;
};

TEST(RecordPickers, TheCustomerPickerHandsThePickedRowBackUnderTheCallersCaption) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    // The ID is read from the table rather than written down, so the test fits whatever customers
    // the account set holds.
    const long customerID =
        core::gDbAdo->OpenRs(QStringLiteral("Select Min(ID) From Pub_Customer"))->Value(0).toLongLong();
    QString title;
    // Must be set before SelCustomer is called. A failed ASSERT in here leaves only the lambda,
    // not the test.
    session.OnNextModal([&](QDialog& dialog) {
        title = dialog.windowTitle();
        auto* list = dialog.findChild<objlist::dlgCustomer*>();
        ASSERT_NE(list, nullptr);
        platform::grid::GridControl& grid = *list->grdPage();
        const int idCol = grid.ColIndex(QStringLiteral("ID"));
        // Fixed rows are headings, so the search for the customer's row starts below them.
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            if (grid.TextMatrix(row, idCol).toLong() == customerID)
                grid.SetRow(row);
        // The double-click takes the grid's current row, which is why SetRow comes first.
        list->grdPage_DblClick();
    });
    Picked picked;
    mdlDoc::SelCustomer(&picked, 0, QStringLiteral("甲方单位选择"));
    EXPECT_EQ(session.ModalsShown().last(), QStringLiteral("dlgCustomer"));
    EXPECT_TRUE(title.startsWith(QStringLiteral("甲方单位选择"))) << title.toStdString();
    // An ASSERT, since first() on an empty list is not allowed.
    ASSERT_EQ(picked.ids.size(), 1);
    EXPECT_EQ(picked.ids.first(), customerID);
    EXPECT_EQ(lists::gIsMember, 0) << "only edition 22 picks members";
}

TEST(RecordPickers, TheEntryEditorFillsTheControlAndWithoutItNothingChanges) {
    platform::ui::ScriptedUi ui;
    ControlItems items;
    QLineEdit box;
    ControlItem* control = items.AddEx(&box, QStringLiteral("txtProjName"), QStringLiteral("ProjName"));
    ASSERT_NE(control, nullptr);
    control->SetTag(qlonglong(41));
    // No opener is registered for the Dictionary window yet, so this call finds no editor.
    mdlDoc::SelTypeDetail(items, *control);
    EXPECT_TRUE(ui.Messages().isEmpty()) << "a missing window is the program's fault, logged, not announced";
    EXPECT_TRUE(box.text().isEmpty());

    shell::WindowRequest seen;
    // Plays the user who picks an entry. The std::any in the request must hold exactly a
    // shell::ListPickReceiver*; any_cast on another type, even a pointer to a derived class, gives
    // null.
    shell::RegisterWindowOpener(shell::WindowKind::Dictionary, [&](const shell::WindowRequest& request) {
        seen = request;
        (*std::any_cast<shell::ListPickReceiver*>(&request.receiver))
            ->SetControlText(QString(), QStringLiteral("滨江一期"), 7);
        return true;
    });
    mdlDoc::SelTypeDetail(items, *control);
    shell::UnregisterWindowOpener(shell::WindowKind::Dictionary);
    EXPECT_EQ(box.text(), QStringLiteral("滨江一期"));
    ASSERT_EQ(seen.setUp.size(), 1u);
    EXPECT_EQ(seen.setUp.front().args.value(0), QStringLiteral("41K")) << "the list in the control's Tag";
    EXPECT_EQ(seen.show, shell::WindowShow::Modal);
}

// The dialog is rejected in the test, so there is no pick to store.
struct NoGroup : GroupPickReceiver {
    void SetControlText(const QString&, const QString&, long&) override {}
};

// The group tree and the entry editor sit over the main window, whatever
// window asked for them.
TEST(RecordPickers, TheGroupTreeAndTheEntryEditorAreOwnedByTheMainWindow) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    // Without this check a null main window would equal the null starting value of the owners, and
    // the comparisons below would prove nothing.
    ASSERT_NE(shell::MainWindowWidget(), nullptr);
    QWidget* treeOwner = nullptr;
    bool shown = false;
    session.OnNextModal([&](QDialog& dialog) {
        shown = true;
        // The parent has to be read now, while the dialog still exists.
        treeOwner = dialog.parentWidget();
        dialog.reject();
    });
    NoGroup back;
    mdlDoc::SelGroupTree(&back, nullptr, 0, 0, QStringLiteral("Sys_UGroup"), 0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(treeOwner, shell::MainWindowWidget());

    ControlItems items;
    QLineEdit box;
    ControlItem* control = items.AddEx(&box, QStringLiteral("txtProjName"), QStringLiteral("ProjName"));
    ASSERT_NE(control, nullptr);
    control->SetTag(qlonglong(41));
    QWidget* editorOwner = nullptr;
    shell::RegisterWindowOpener(shell::WindowKind::Dictionary, [&](const shell::WindowRequest& request) {
        editorOwner = request.owner;
        return true;
    });
    mdlDoc::SelTypeDetail(items, *control);
    shell::UnregisterWindowOpener(shell::WindowKind::Dictionary);
    EXPECT_EQ(editorOwner, shell::MainWindowWidget());
}

// Adds nothing to ApprovalTest; it gives the suite a name of its own to instantiate per engine.
class ProjectEquipment : public recordstest::ApprovalTest {};

// Document 901 is an issue (出库) with lines for 3, Null and 7; document 902 is a receipt (入库) with
// a line for 9. The Null and the receipt's 9 drop out, which leaves "3,7".
TEST_P(ProjectEquipment, TheIssuedEquipmentOfAProjectIsAListOfIDsOnly) {
    Exec("Insert Into Equip_IOM (ID, ZCIOType, ProjName) Values (901, '出库', '滨江一期')");
    Exec("Insert Into Equip_IOM (ID, ZCIOType, ProjName) Values (902, '入库', '滨江一期')");
    Exec("Insert Into Equip_IOD (ID, PID, ObjID) Values (901, 901, 3)");
    Exec("Insert Into Equip_IOD (ID, PID, ObjID) Values (902, 901, Null)");
    Exec("Insert Into Equip_IOD (ID, PID, ObjID) Values (903, 901, 7)");
    Exec("Insert Into Equip_IOD (ID, PID, ObjID) Values (904, 902, 9)");
    EXPECT_EQ(mdlDoc::GetProjEquipOutIDs(QStringLiteral("滨江一期")), QStringLiteral("3,7"));
    // The quotes are part of the project name. Were they to end the SQL literal, the condition
    // would hold for other projects' rows and IDs would come back.
    EXPECT_EQ(mdlDoc::GetProjEquipOutIDs(QStringLiteral("' Or '1'='1")), QString());
}

INSTANTIATE_TEST_SUITE_P(Engines, ProjectEquipment,
                         ::testing::Values(recordstest::Engine::File, recordstest::Engine::Server),
                         recordstest::EngineName);

} // namespace

} // namespace recordpickerstests
