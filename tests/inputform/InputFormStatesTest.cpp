#include "InputFormFixture.h"

#include <QAction>
#include <QLineEdit>

namespace {

using inputformtest::Engine;
using inputformtest::InputFormTest;

// The customer form governed by command 1186 for 李四, whose entry for it
// allows operations 1 to 5 but neither 6 (confidential fields) nor 10
// (strictly controlled fields); Code and Name are strict, Phone and the
// group confidential.
class InputFormStates : public InputFormTest {
protected:
    void SetUp() override {
        InputFormTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Exec("Insert Into Sys_Users (ID,Name,ParentID) Values (3,'李四',1)");
        ExecSys("Update DBTblList Set MsgID=1186 Where ID=2013");
        Exec("Insert Into Pub_ParmSet (Code, [Value]) Values ('fieldstrict2013', 'Code|Name|')");
        Exec("Insert Into Pub_ParmSet (Code, [Value]) Values ('fieldcrypt2013', 'Phone|GroupID|')");
    }
    void Entitle(const QString& permString) {
        Exec(QStringLiteral("Insert Into Sys_Permission (UserID,RoleID,PermString) Values (3,%1,'%2')")
                 .arg(RoleOf(1186))
                 .arg(permString));
        ASSERT_TRUE(Login(3, QStringLiteral("李四")));
    }
};

TEST_P(InputFormStates, StrictAndConfidentialFieldsFollowTheUsersRights) {
    Entitle(QStringLiteral("AAAAAXAAAXAAAAA"));
    auto edit = Open(dlgInputEx::kEdit, 2013, QStringLiteral("Pub_Customer"), 1001);
    EXPECT_FALSE(Input(*edit, "Code")->Enabled());
    EXPECT_FALSE(Input(*edit, "Name")->Enabled());
    EXPECT_TRUE(Input(*edit, "LinkMan")->Enabled());
    ControlItem* phone = Input(*edit, "Phone");
    EXPECT_FALSE(phone->Enabled());
    EXPECT_EQ(phone->txtBox->echoMode(), QLineEdit::Password) << "a masked text shows stars";
    EXPECT_FALSE(Input(*edit, "GroupID")->Visible()) << "a masked list is not shown";
    EXPECT_TRUE(edit->TopButton(QStringLiteral("Audit")) && !edit->TopButton(QStringLiteral("Audit"))->isVisible());

    auto add = Open(dlgInputEx::kAdd, 2013, QStringLiteral("Pub_Customer"));
    EXPECT_TRUE(Input(*add, "Code")->Enabled()) << "a new record's strict fields stay open";
    EXPECT_TRUE(Input(*add, "Name")->Enabled());
}

TEST_P(InputFormStates, AUserWithTheRightsSeesEveryField) {
    Entitle(QStringLiteral("AAAAAAAAAAAAAAA"));
    auto edit = Open(dlgInputEx::kEdit, 2013, QStringLiteral("Pub_Customer"), 1001);
    EXPECT_TRUE(Input(*edit, "Code")->Enabled());
    EXPECT_EQ(Input(*edit, "Phone")->txtBox->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(Input(*edit, "GroupID")->Enabled());
    EXPECT_TRUE(Input(*edit, "GroupID")->Visible());
}

// A command outside the rights tree has no entry for anybody: it refuses
// nobody, so the user keeps every field and may change another user's record.
TEST_P(InputFormStates, AUserWithoutAnEntryForTheCommandKeepsEveryRight) {
    ExecSys("Update DBTblList Set MsgID=98765 Where ID=2013"); // a command outside the rights tree
    ASSERT_TRUE(Login(3, QStringLiteral("李四")));
    auto edit = Open(dlgInputEx::kEdit, 2013, QStringLiteral("Pub_Customer"), 1001);
    EXPECT_TRUE(Input(*edit, "Code")->Enabled());
    EXPECT_EQ(Input(*edit, "Phone")->txtBox->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(Input(*edit, "GroupID")->Visible());
    EXPECT_TRUE(Input(*edit, "GroupID")->Enabled());

    Type(*edit, "LinkMan", QStringLiteral("王强"));
    EXPECT_TRUE(edit->SaveData(false)) << "the customer is Admin's, the command refuses nobody";
    EXPECT_EQ(Record(QStringLiteral("Pub_Customer"), 1001)->Value(QStringLiteral("LinkMan")).toString(),
              QStringLiteral("王强"));
}

INSTANTIATE_TEST_SUITE_P(Engines, InputFormStates, ::testing::Values(Engine::File, Engine::Server),
                         inputformtest::EngineName);

} // namespace
