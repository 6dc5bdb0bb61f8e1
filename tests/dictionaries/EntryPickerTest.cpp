/*
 * Runs two add-and-pick flows through real modal dialogs, with callbacks queued by OnNextModal
 * playing the user. Each callback must be queued before the call that opens its dialog, since that
 * call blocks until the dialog closes. Results are read from the form field or the tree and then
 * confirmed in Pub_TypeDetail.
 */
#include "DictionaryTestSupport.h"

#include "dictionaries/dlgTypeSet.h"

#include "controls/ControlItems.h"
#include "inputform/dlgInputEx.h"
#include "objlist/dlgCustomer.h"
#include "platform/tree/TreeView.h"
#include "shell/frmMain.h"
#include "support/mainwindow/MainWindowOnEngines.h"
#include "windows/CommandIds.h"

#include <QDialog>
#include <QPushButton>

namespace entrypickertests {

// Picking an entry as the user does: the employees list's 增加 opens the
// input form, the "..." of the post field opens the type-list editor on its
// list, a new entry typed there is chosen with 选择 and lands in the field;
// and the entry tree's add goes through the input form too.
namespace {

using namespace dictionarytests;
using testsupport::MainWindowSession;

class EntryPicker : public testsupport::MainWindowOnEngines {};

// Finds the button beside a field, ignoring the case of the field name and skipping items without
// a button. Returns null when there is none; the button still belongs to the form.
QPushButton* FieldButton(const dlgInputEx& form, const QString& field) {
    for (ControlItem* item : form.CtrlItems()->Inputs())
        if (item->cmdButton && item->FieldName.compare(field, Qt::CaseInsensitive) == 0)
            return item->cmdButton;
    return nullptr;
}

TEST_P(EntryPicker, TheFieldsButtonPicksAnEntryOfItsList) {
    QString filled;
    // Callbacks are used in the order they are queued: this one gets the input form, the next one
    // the editor that opens from within it.
    session->OnNextModal([&](QDialog& dialog) {
        auto* form = dialog.findChild<dlgInputEx*>();
        ASSERT_NE(form, nullptr) << dialog.objectName().toStdString();
        QPushButton* button = FieldButton(*form, QStringLiteral("HeadShip"));
        QStringList names;
        // Collected only for the failure message; a plus sign marks the fields that have a button.
        for (ControlItem* item : form->CtrlItems()->Inputs())
            names << item->FieldName + (item->cmdButton ? QStringLiteral("+") : QString());
        ASSERT_NE(button, nullptr) << form->mlngGridType << names.join(',').toStdString();
        // The click returns only after the nested editor has closed, so the field can be read on
        // the next line.
        button->click();
        filled = form->CtrlItems()->GetItem(QStringLiteral("HeadShip"))->Text();
        // The text was copied to filled beforehand, because the form is not available to the outer
        // test. Rejecting ends the dialog without pressing OK.
        dialog.reject();
    });
    session->OnNextModal([&](QDialog& dialog) {
        auto* editor = qobject_cast<dlgTypeSet*>(&dialog);
        ASSERT_NE(editor, nullptr) << dialog.objectName().toStdString();
        // Opened from a field, the editor shows a single tree node, the list that belongs to the
        // field.
        EXPECT_EQ(editor->treeNavigate->Nodes().Count(), 1);
        EXPECT_TRUE(editor->ToolButton(QStringLiteral("Select"))->isVisible());
        // A new entry of the list, named in place, is the one chosen.
        editor->tbrTop_ButtonClick(QStringLiteral("Add"));
        platform::grid::GridControl& grid = *editor->grdPage;
        // Add makes the new row the current one, so grid.Row() addresses it. Type closes the cell
        // editor, so the name is entered before Select picks the row.
        ASSERT_TRUE(Type(grid, grid.Row(), Col(grid, "Name"), QStringLiteral("技术总监")));
        editor->tbrTop_ButtonClick(QStringLiteral("Select"));
    });
    // The employees list, as 员工管理 opens it.
    objlist::dlgCustomer employees;
    employees.Init(7);
    employees.Form_Load();
    employees.WinCmdMsg(shell::Id(shell::Command::AddRecord));
    EXPECT_EQ(filled, QStringLiteral("技术总监"));
    // Only the name was typed; the stored SName JSZJ, the pinyin initials of 技术总监, has to be
    // filled in by the editor.
    EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From Pub_TypeDetail Where ObjID=52 And Name='技术总监' And SName='JSZJ'")), 1);
}

TEST_P(EntryPicker, TheEntryTreeAddsThroughTheInputForm) {
    dlgTypeSet editor(&session->Window());
    editor.Init(QStringLiteral("301K"), core::gDbAdo.get(), QStringLiteral("Pub_TypeDetail"), false);
    ASSERT_TRUE(editor.Form_Load());
    platform::tree::TreeView& tree = *editor.treeRight;
    ASSERT_TRUE(tree.Nodes().Exists(QStringLiteral("4110K")));
    // AddChild hangs the new entry under the selected node, so the selection has to come before
    // the command.
    tree.SetSelectedItem(tree.Nodes().Item(QStringLiteral("4110K")));
    session->OnNextModal([&](QDialog& dialog) {
        auto* form = dialog.findChild<dlgInputEx*>();
        ASSERT_NE(form, nullptr) << dialog.objectName().toStdString();
        form->CtrlItems()->GetItem(QStringLiteral("Code"))->SetText(QStringLiteral("0103"));
        form->CtrlItems()->GetItem(QStringLiteral("Name"))->SetText(QStringLiteral("皖南片区"));
        form->tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    editor.WinCmdMsg(Of(TypeSetCommand::AddChild));
    const long id = AdoCount(QStringLiteral("Select ID From Pub_TypeDetail Where Name='皖南片区'"));
    // AdoCount gives 0 when no row is found, so a failed save stops the test here and prints the
    // messages that were shown.
    ASSERT_GT(id, 0) << session->Ui().Messages().join('|').toStdString();
    // The parent comes from the selected key 4110K and the list from 301K, the key passed to Init.
    EXPECT_EQ(AdoCount(QStringLiteral("Select ParentID From Pub_TypeDetail Where ID=?"), {qlonglong(id)}), 4110);
    EXPECT_EQ(AdoCount(QStringLiteral("Select ObjID From Pub_TypeDetail Where ID=?"), {qlonglong(id)}), 301);
    const QString key = QString::number(id) + QStringLiteral("K");
    ASSERT_TRUE(tree.Nodes().Exists(key));
    // The node's text joins code and name with a bar, and the node must appear under its parent
    // without reloading the tree.
    EXPECT_EQ(tree.Nodes().Item(key).Text(), QStringLiteral("0103|皖南片区"));
    EXPECT_EQ(tree.Nodes().Item(key).Parent().Key(), QStringLiteral("4110K"));
    editor.Form_Unload();
}

QV_ON_BOTH_ENGINES(Dictionaries, EntryPicker);

} // namespace

} // namespace entrypickertests
