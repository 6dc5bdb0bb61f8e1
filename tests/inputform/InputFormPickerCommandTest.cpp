/*
 * Drives one contract entry through the real windows of a main window session, once per storage
 * engine. Two handlers are queued before the command is sent: the first works the input form, and
 * the button it clicks opens the picker that the second handler works. What they see is copied
 * into locals of the test, which compares the texts with each other and with the stored row once
 * the command has returned.
 */
#include "support/mainwindow/MainWindowSession.h"

#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "inputform/dlgInputEx.h"
#include "objlist/dlgCustomer.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "windows/CommandIds.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

// Picking a field's value as the user does: the contracts list's 增加 opens
// the input form, the party's "..." button opens the customers list as a
// picker over it, a double-click on a customer fills the field, and the
// saved contract carries the name.
namespace {

using SessionEngine = testsupport::Engine;
using testsupport::MainWindowSession;

class PickerCommand : public ::testing::TestWithParam<SessionEngine> {};

// Returns null when no input of the field has a button; inputs of that field without one are
// passed over, and letter case is ignored.
QPushButton* FieldButton(const dlgInputEx& form, const QString& field) {
    for (ControlItem* item : form.CtrlItems()->Inputs())
        if (item->cmdButton && item->FieldName.compare(field, Qt::CaseInsensitive) == 0)
            return item->cmdButton;
    return nullptr;
}

// Looks the column up by key, so the test does not depend on the column order of the list.
QString Cell(const objlist::dlgCustomer& list, int row, const char* key) {
    const platform::grid::GridControl& grid = *list.grdPage();
    return grid.TextMatrix(row, grid.ColIndex(QString::fromLatin1(key)));
}

TEST_P(PickerCommand, TheCustomerButtonOfANewContractFillsThePartyFromThePickedCustomer) {
    if (GetParam() == SessionEngine::Network)
        QV_SKIP_WITHOUT_PG_SERVER();
    MainWindowSession session(GetParam());
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();

    QString picked;
    QString pickerTitle;
    QString filled;
    // A failed ASSERT inside a handler leaves only that handler, so the checks after the command
    // still run.
    session.OnNextModal([&](QDialog& dialog) {
        auto* form = dialog.findChild<dlgInputEx*>();
        ASSERT_NE(form, nullptr);
        QPushButton* button = FieldButton(*form, QStringLiteral("J_CorpName"));
        ASSERT_NE(button, nullptr);
        button->click();
        // Read straight after the click, because the picker has to open, hand back its row and
        // close within it.
        filled = form->CtrlItems()->GetItem(QStringLiteral("J_CorpName"))->Text();
        form->CtrlItems()->GetItem(QStringLiteral("Code"))->SetText(QStringLiteral("HT-PICK-01"));
        form->CtrlItems()->GetItem(QStringLiteral("Name"))->SetText(QStringLiteral("选取甲方的合同"));
        QComboBox* group = form->CtrlItems()->GetItem(QStringLiteral("GroupID"))->cmbBox;
        ASSERT_GT(group->count(), 0);
        group->setCurrentIndex(0);
        form->tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    session.OnNextModal([&](QDialog& dialog) {
        pickerTitle = dialog.windowTitle();
        auto* list = dialog.findChild<objlist::dlgCustomer*>();
        ASSERT_NE(list, nullptr);
        // Row 1 exists only from two rows up.
        ASSERT_GT(list->grdPage()->Rows(), 1);
        list->grdPage()->SetRow(1);
        // Taken before the double-click, which may close the list.
        picked = Cell(*list, 1, "Name");
        list->grdPage_DblClick();
    });

    // The same class serves as contracts list here and as customers picker above.
    objlist::dlgCustomer contracts;
    contracts.Init(4);
    contracts.Form_Load();
    contracts.WinCmdMsg(shell::Id(shell::Command::AddRecord));

    // Cuts off dialogs shown before the form, so the two names must follow each other with nothing
    // after them.
    EXPECT_EQ(session.ModalsShown().mid(session.ModalsShown().indexOf(QStringLiteral("dlgInputEx"))),
              (QStringList{QStringLiteral("dlgInputEx"), QStringLiteral("dlgCustomer")}));
    EXPECT_TRUE(pickerTitle.contains(QStringLiteral("客户"))) << pickerTitle.toStdString();
    ASSERT_FALSE(picked.isEmpty());
    EXPECT_EQ(filled, picked);
    EXPECT_TRUE(session.Ui().Messages().isEmpty()) << session.Ui().Messages().join('|').toStdString();
    // Reads the table rather than the form, so a save that did not store the name fails here.
    const auto rs = core::gDbAdo->OpenRs(QStringLiteral("Select J_CorpName From HTB Where Code='HT-PICK-01'"));
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(rs->Value(0).toString(), picked);
}

INSTANTIATE_TEST_SUITE_P(Engines, PickerCommand, ::testing::Values(SessionEngine::StandAlone, SessionEngine::Network),
                         [](const auto& info) { return info.param == SessionEngine::StandAlone ? "File" : "Server"; });

} // namespace
