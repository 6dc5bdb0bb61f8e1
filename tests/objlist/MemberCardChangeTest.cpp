/*
 * Runs the card-change command of the member list on one stored member and compares the database
 * before and after. The first data row is selected and its ID, card number and the member count
 * are read. Then a handler is queued with OnNextModal, which has to happen before the command,
 * since the command opens the form the handler fills and saves. What the handler sees goes into
 * captured locals, which are judged once the command has returned, beside the stored row, the
 * count and the grid.
 */
#include "ListTestWindows.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "inputform/dlgInputEx.h"
#include "objlist/ListCommandIds.h"
#include "objlist/ListState.h"
#include "objlist/dlgCustomer.h"
#include "platform/grid/GridControl.h"

#include <QDialog>

#include <gtest/gtest.h>

// 会员卡换卡 in the member list edits the selected member in the card-change
// layout: the new card number replaces the old one on the same member.
namespace membercardchange_test {

using listtest::Scalar;
using objlist::dlgCustomer;
using objlist::ListCommand;

class MemberCardChange : public testsupport::MainWindowOnEngines {};

QV_ON_BOTH_ENGINES(BothEngines, MemberCardChange);

TEST_P(MemberCardChange, TheNewCardNumberReplacesTheOldOneOnTheSameMember) {
    if (!Started())
        return;
    std::unique_ptr<dlgCustomer> members = listtest::Document(3);
    ASSERT_NE(members, nullptr);
    members->grdPage()->SetRow(members->grdPage()->FixedRows());
    const long member = members->State().curID;
    ASSERT_GT(member, 0);
    const QString oldCode = Scalar(QStringLiteral("Select Code From Member Where ID=?"), {qlonglong(member)}).toString();
    const int count = Scalar(QStringLiteral("Select Count(*) From Member")).toInt();

    QString caption;
    QString shownCode;
    QStringList fields;
    session->OnNextModal([&](QDialog& dialog) {
        auto* form = dialog.findChild<dlgInputEx*>();
        ASSERT_NE(form, nullptr);
        caption = dialog.windowTitle();
        // A name the form lacks is left out of the list, so the later comparison with the five
        // names in this order fails when one of them is missing.
        for (const char* field : {"Code", "Name", "memcardtype", "UseFlag", "Remark"})
            if (form->CtrlItems()->GetItem(QString::fromLatin1(field)))
                fields << QString::fromLatin1(field);
        ControlItem* code = form->CtrlItems()->GetItem(QStringLiteral("Code"));
        ASSERT_NE(code, nullptr);
        // Read before SetText, so the comparison with oldCode sees the number the form opened with
        // and not the one typed here.
        shownCode = code->Text();
        code->SetText(QStringLiteral("HY-NEW-0001"));
        form->tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    members->WinCmdMsg(Id(ListCommand::ChangeCard));

    EXPECT_TRUE(caption.contains(QStringLiteral("会员卡换卡"))) << caption.toStdString();
    EXPECT_EQ(fields, (QStringList{"Code", "Name", "memcardtype", "UseFlag", "Remark"}));
    EXPECT_EQ(shownCode, oldCode);
    EXPECT_EQ(Scalar(QStringLiteral("Select Code From Member Where ID=?"), {qlonglong(member)}).toString(),
              QStringLiteral("HY-NEW-0001"))
        << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Member")).toInt(), count) << "no member is added";
    EXPECT_EQ(listtest::GridColumn(*members->grdPage(), "Code").value(0), QStringLiteral("HY-NEW-0001"));
}

} // namespace membercardchange_test
