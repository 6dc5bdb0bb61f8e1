#include "security/UserPermissions.h"
#include "accounts/dlgPerm.h"

#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/MsgBoxStyle.h"
#include "support/PgTestDatabase.h"
#include "support/mainwindow/MainWindowSession.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

namespace dlgpermreportrightstests {

namespace {

using platform::tree::Node;
using SessionEngine = testsupport::Engine;
using testsupport::MainWindowSession;

constexpr long kUserRightsCommand = 1073; // 用户权限
constexpr long kReportRole = 100004;     // the report row of edition 4

// Report rights as the administrator gives them: the permission editor
// opened from the main window's menu, reports ticked in its report tree and
// saved, then the editor opened again.
class ReportRights : public ::testing::TestWithParam<SessionEngine> {
protected:
    void SetUp() override {
        if (GetParam() == SessionEngine::Network)
            QV_SKIP_WITHOUT_PG_SERVER();
        session.emplace(GetParam(), false);
        // The report tree comes from the configuration file: in place of the
        // edition's, a group with two reports (12 before 7 in the tree) and
        // one report on its own.
        platform::db::DbGate11 config;
        config.DataSource = session->Folder().DataFile(QStringLiteral("qvcfg.sys"));
        ASSERT_TRUE(config.OpenDB()) << config.ErrorText().toStdString();
        for (const char* sql : {"Delete From AnlyList",
                                "Insert Into AnlyList (ID,ParentID,Name,OrderNo) Values (1,0,'销售报表',1)",
                                "Insert Into AnlyList (ID,ParentID,Name,OrderNo) Values (12,1,'年报',1)",
                                "Insert Into AnlyList (ID,ParentID,Name,OrderNo) Values (7,1,'月报',2)",
                                "Insert Into AnlyList (ID,ParentID,Name,OrderNo) Values (40,0,'库存报表',2)"})
            ASSERT_TRUE(config.ExecSql(QString::fromUtf8(sql))) << sql << ": " << config.ErrorText().toStdString();
        config.CloseDB();
        ASSERT_TRUE(session->Start());
        // The template grants the administrator the edition's reports; here
        // he starts without report rights.
        ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Delete From Sys_Permission Where RoleID=") +
                                          QString::number(kReportRole)));
    }

    // Opens the editor from the menu; the script plays the user in it.
    void InEditor(std::function<void(dlgPerm&)> play) {
        bool shown = false;
        session->OnNextModal([&](QDialog& dialog) {
            auto* editor = qobject_cast<dlgPerm*>(&dialog);
            ASSERT_NE(editor, nullptr) << dialog.objectName().toStdString();
            shown = true;
            editor->Form_Load(); // what showing it runs
            play(*editor);
            editor->reject();
        });
        EXPECT_TRUE(session->Pick(kUserRightsCommand)) << "用户权限 is on a menu";
        EXPECT_TRUE(shown) << "the permission editor did not open";
    }

    static void ClickUser(dlgPerm& editor, const QString& key) {
        const Node node = editor.treeUser->Nodes().Item(key);
        editor.treeUser->SetSelectedItem(node);
        editor.treeUser_NodeClick(node);
    }
    // Ticks or unticks a report's check box as a click does.
    static void TickReport(dlgPerm& editor, const QString& name, bool ticked = true) {
        const QList<QTreeWidgetItem*> items =
            editor.treeRpt->Widget()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        items.front()->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    }
    static QStringList TickedReports(dlgPerm& editor) {
        QStringList keys;
        for (int index = 1; index <= editor.treeRpt->Nodes().Count(); ++index)
            if (const Node node = editor.treeRpt->Nodes().Item(index); node.Checked())
                keys << node.Key();
        keys.sort();
        return keys;
    }

    QVariant Stored(const QString& field) {
        const auto rs = core::gDbAdo->OpenRs(QStringLiteral("Select %1 From Sys_Permission Where UserID=2 And RoleID=%2")
                                                 .arg(field)
                                                 .arg(kReportRole));
        return rs && !rs->Eof() ? rs->Value(0) : QVariant();
    }

    std::optional<MainWindowSession> session;
};

TEST_P(ReportRights, AreSavedInTreeOrderAndShownAgainAtTheNextOpening) {
    EXPECT_FALSE(mdlSystem::CheckRptPerm(7)) << "no report is granted yet";
    session->Ui().Reset();

    InEditor([&](dlgPerm& editor) {
        ClickUser(editor, QStringLiteral("2K")); // Admin
        EXPECT_EQ(TickedReports(editor), QStringList());
        TickReport(editor, QStringLiteral("月报"));
        TickReport(editor, QStringLiteral("年报"));
        editor.tblSel_ButtonClick(QStringLiteral("Save"));
    });
    EXPECT_EQ(session->Ui().Messages(), QStringList{QStringLiteral("已经成功保存！")});
    // A ticked report ticks its group too; the ids follow the tree.
    EXPECT_EQ(Stored(QStringLiteral("PermString")).toString(), QStringLiteral("|1|12|7|"));
    EXPECT_EQ(Stored(QStringLiteral("IsRpt")).toInt(), 1);
    // The administrator's own rights were reloaded at once.
    EXPECT_TRUE(mdlSystem::CheckRptPerm(7));
    EXPECT_TRUE(mdlSystem::CheckRptPerm(12));

    InEditor([&](dlgPerm& editor) {
        ClickUser(editor, QStringLiteral("2K"));
        EXPECT_EQ(TickedReports(editor), (QStringList{QStringLiteral("12K"), QStringLiteral("1K"), QStringLiteral("7K")}));
        // Unticking the group unticks its reports; nothing ticked is saved
        // as the bare separator.
        TickReport(editor, QStringLiteral("销售报表"), false);
        editor.tblSel_ButtonClick(QStringLiteral("Save"));
    });
    EXPECT_EQ(Stored(QStringLiteral("PermString")).toString(), QStringLiteral("|"));
    EXPECT_FALSE(mdlSystem::CheckRptPerm(40));
    InEditor([&](dlgPerm& editor) {
        ClickUser(editor, QStringLiteral("2K"));
        EXPECT_EQ(TickedReports(editor), QStringList());
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportRights, ::testing::Values(SessionEngine::StandAlone, SessionEngine::Network),
                         [](const ::testing::TestParamInfo<SessionEngine>& info) {
                             return info.param == SessionEngine::StandAlone ? std::string("StandAlone")
                                                                     : std::string("Network");
                         });

} // namespace

} // namespace dlgpermreportrightstests
