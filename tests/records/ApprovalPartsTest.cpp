/*
 * Calls the functions beneath the approval action directly and compares their results, the
 * messages shown and the rows written. Each test starts from the fixture's rows and adds what it
 * needs; documents of other record types are imitated by selecting literal values under the
 * expected column names from the one contract row. Messages gather in ui until it is reset, so a
 * reset comes before the checks that count them. Every test runs once for each engine.
 */
#include "ApprovalFixture.h"

#include "records/ApprovalChecks.h"
#include "records/ApprovalFlows.h"
#include "records/ApprovalLists.h"
#include "records/ApprovalPostings.h"
#include "platform/base/AppError.h"
#include "platform/ui/MsgBoxStyle.h"
#include "support/ErrorLogWatch.h"

namespace approvalpartstests {

// The pieces the approval action is made of: reading flows and approvers,
// the approval lists, the checks of equipment documents and the postings of
// the final pass.
namespace {

using namespace recordstest;

// Adds nothing to the fixture; the separate class gives these tests a suite name of their own,
// which the instantiation at the end needs.
class ApprovalParts : public ApprovalTest {};

TEST_P(ApprovalParts, ApproversAreResolvedAndMergedByWholeNames) {
    // A marker value, so the check after the call proves that the step's name was really written.
    QString stepName = QStringLiteral("(none)");
    // The placeholder is replaced where it stands: 张三 belongs to group 902, whose leader is 部长甲,
    // and the fixed name 李四 follows.
    EXPECT_EQ(mdlDoc::GetFlowStepAuthMan(Db(), kFlow, 1, QStringLiteral("张三"), stepName),
              QStringLiteral("部长甲,李四"));
    EXPECT_EQ(stepName, QStringLiteral("部门审核"));
    EXPECT_EQ(mdlDoc::GetFlowStepAuthMan(Db(), kFlow, 1, QStringLiteral("无名"), stepName),
              QStringLiteral("[本级领导],李四"))
        << "a maker who is no user leaves the placeholders";
    // The third step asks for the leader one level up, so the search goes from group 902 to its
    // parent 901 and finds 总监乙.
    EXPECT_EQ(mdlDoc::GetFlowStepAuthMan(Db(), kFlow, 3, QStringLiteral("张三"), stepName),
              QStringLiteral("总监乙,赵六"));
    // A step that does not exist gives an empty list and leaves the caller's step name as it was,
    // so the name alone does not show whether the step was found.
    stepName = QStringLiteral("kept");
    EXPECT_EQ(mdlDoc::GetFlowStepAuthMan(Db(), kFlow, 9, QStringLiteral("张三"), stepName), QString());
    EXPECT_EQ(stepName, QStringLiteral("kept"));
    EXPECT_EQ(mdlDoc::GetFlowMaxStepNo(Db(), kFlow), 3);
    // A flow without step rows has 0 as its highest step, not an error.
    EXPECT_EQ(mdlDoc::GetFlowMaxStepNo(Db(), 999), 0);

    QString name, next;
    EXPECT_EQ(mdlDoc::GetCurAuthStep(Db(), kContract, kContracts, kFlow, name, next), 0);
    EXPECT_EQ(next, QStringLiteral("[本级领导],李四")) << "without history: the first step's list as stored";

    // 李四 acts twice and is listed once, at his first place. 张三 comes after 张三丰 and must still be
    // added, which a plain substring search for duplicates would miss.
    for (const char* actor : {"张三丰", "李四", "张三", "李四"})
        Exec(QStringLiteral("Insert Into OA_AuthStep (DBID, FlowID, ObjID, AuthMan) Values (4001, 901, 900, '%1')")
                 .arg(QString::fromUtf8(actor)));
    EXPECT_EQ(mdlDoc::GetAuthedManList(Db(), kContract, kContracts), QStringLiteral("张三丰,李四,张三"));

    // The step's own approvers, those chosen by the user, and the list expected from both.
    struct Merge {
        const char* step;
        const char* chosen;
        const char* merged;
    };
    // Chosen names already in the step's list are dropped: 张三,李四 with 李四,王五 gives 张三,李四,王五. An
    // empty entry before a comma disappears. The comparison is with the step's list only, so a
    // name chosen twice, like 王五 in the last row, stays twice.
    for (const Merge& m :
         {Merge{"张三,李四", "李四,王五", "张三,李四,王五"}, Merge{"", "王五", "王五"}, Merge{",张三", "", "张三"},
          Merge{"张三丰", "张三", "张三丰,张三"}, Merge{"张三", "王五,王五", "张三,王五,王五"}})
        EXPECT_EQ(mdlDoc::MergeAuthManList(QString::fromUtf8(m.step), QString::fromUtf8(m.chosen)),
                  QString::fromUtf8(m.merged))
            << m.step << " + " << m.chosen;

    ui.Reset();
    EXPECT_FALSE(mdlDoc::IsFlowAuthMan(QString(), QStringLiteral("张三"))) << "an empty list admits nobody";
    EXPECT_FALSE(mdlDoc::IsFlowAuthMan(QStringLiteral("张三丰,"), QStringLiteral("张三")));
    EXPECT_TRUE(mdlDoc::IsFlowAuthMan(QStringLiteral("李四,张三,"), QStringLiteral("张三")));
    // Two messages for three calls: each refusal shows one and the admitted approver causes none.
    ASSERT_EQ(ui.Messages().size(), 2);
    EXPECT_EQ(ui.Messages().first(), QStringLiteral("无审批该流程权限,请联系管理员开通此审批流程权限！张三"));

    EXPECT_TRUE(mdlDoc::IsTreeTable(QStringLiteral("HTB")));
    EXPECT_FALSE(mdlDoc::IsTreeTable(QStringLiteral("HT_XMB")));
}

TEST_P(ApprovalParts, TheUsersFirstFlowComesByTheFlowsOrder) {
    AddFlow(910, kContracts, "后建先用", "王五", {{"审核", "李四"}});
    // AddFlow stored 910 here, which would sort this flow behind 901; 0 puts it in front.
    Exec("Update OA_FlowList Set StepS=0 Where ID=910");
    core::gUserName = QStringLiteral("王五");
    EXPECT_EQ(mdlDoc::GetUserFlowID(QStringLiteral("王五"), kContracts), 910);
    // Flow 910 now comes first but does not name 张三 as a starter, so his flow is still 901.
    EXPECT_EQ(mdlDoc::GetUserFlowID(QStringLiteral("张三"), kContracts), kFlow);
    EXPECT_EQ(mdlDoc::GetUserFlowID(QStringLiteral("张"), kContracts), 0) << "part of a name starts nothing";

    testsupport::ErrorLogWatch log;
    // Makes the read of the flow list fail. The view stays gone for the rest of the test, so
    // checks that need it belong above this line.
    Exec("Drop View v_OA_FlowList");
    EXPECT_EQ(mdlDoc::GetUserFlowID(QStringLiteral("张三"), kContracts), 0) << "an unreadable flow list starts nothing";
    EXPECT_TRUE(log.Lines().isEmpty()) << log.Lines().join('|').toStdString();
}

TEST_P(ApprovalParts, ASubmissionPastTheFirstStepIsRefusedAndTheReviewListKeepsOneRowPerRecord) {
    EXPECT_TRUE(mdlDoc::IsCanSubmitAuth(Db(), kContract, kContracts));
    // Without a flow-list row, or with one at step 1, the record may still be submitted; step 2
    // below is where it is refused.
    Exec("Insert Into OA_FlowAuthList (ObjID, DBID, FlowID, AuthStepNo) Values (900, 4001, 901, 1)");
    EXPECT_TRUE(mdlDoc::IsCanSubmitAuth(Db(), kContract, kContracts));
    Exec("Update OA_FlowAuthList Set AuthStepNo=2");
    ui.Reset();
    EXPECT_FALSE(mdlDoc::IsCanSubmitAuth(Db(), kContract, kContracts));
    EXPECT_EQ(ui.Messages().size(), 1);

    // SetUp does not empty HT_Auth, and the counts below have no filter, so leftover rows would
    // spoil them.
    Exec("Delete From HT_Auth");
    long lastID = 0;
    // Saves the same record three times. One row with a higher ID after each round shows that the
    // earlier entry is replaced and not added to.
    for (int save = 0; save < 3; ++save) {
        const auto record = Db().OpenRs(QStringLiteral("Select * From HTB Where ID=900"));
        ASSERT_TRUE(record && !record->Eof());
        mdlDoc::AddEditAuthList(kContracts, QStringLiteral("合同"), QStringLiteral("HTB"), *record);
        EXPECT_EQ(Count("Select Count(*) From HT_Auth"), 1);
        // Count returns the number the query selects, so here it reads the row's ID and not a
        // count.
        const long id = Count("Select ID From HT_Auth");
        EXPECT_GT(id, lastID) << "each save moves the row to the end";
        lastID = id;
    }
    EXPECT_EQ(Text("Select BillMan From HT_Auth"), QStringLiteral("张三"));
    EXPECT_EQ(Count("Select OrderID From HT_Auth"), kContract);
    // The fixture inserts the contract without a BillDate, so the date found here was filled in by
    // the save.
    EXPECT_FALSE(Text("Select BillDate From HT_Auth").isEmpty()) << "a record without a date is dated now";
}

TEST_P(ApprovalParts, EquipmentDocumentsAreCheckedBeforeSubmissionAndTheFinalPass) {
    // Builds a one-row record of any shape from the contract row. It returns a value, so it can
    // only use EXPECT; an ASSERT needs a void function, and the caller therefore has to test the
    // result itself.
    const auto record = [&](const QString& columns) {
        auto rs = Db().OpenRs(QStringLiteral("Select ") + columns + QStringLiteral(" From HTB Where ID=900"));
        EXPECT_TRUE(rs && !rs->Eof()) << Db().ErrorText().toStdString();
        return rs;
    };
    struct Case {
        const char* what;
        long type;
        const char* columns;
        int answer; // the user's answer to a question; 0: none asked
        bool passes;
        // nullptr expects no message at all; an empty text expects one message and leaves its
        // beginning open, since every string starts with the empty one.
        const char* shown;
    };
    const QString confirm = QStringLiteral("请确认提交审核部门是否正确，数量 单价 金额 是否吻合，单击确定继续提交！");
    // For 5101 the product is 3 * 10 = 30. A sum of 30.02 is off by 0.02, less than a thousandth
    // of it; 31 is off by 1, about 3 percent, and brings the warning, which the user may still
    // confirm. For 5303 a quantity of 0.5 is refused and 1 passes.
    const Case cases[] = {
        {"within a thousandth", 5101, "3 As Amount, 10 As Price, 30.02 As SumP", platform::ui::vbOK, true, ""},
        {"too far apart, confirmed", 5101, "3 As Amount, 10 As Price, 31 As SumP", platform::ui::vbOK, true,
         "数量 * 单价 <> 金额 ,相差太大"},
        {"cancelled", 5101, "3 As Amount, 10 As Price, 30 As SumP", platform::ui::vbCancel, false, ""},
        {"a quantity below one", 5303, "0.5 As AmountEx, 'A库' As InCK, 'B库' As OutCK, '出库' As LYType", 0, false,
         "出库数量必须大于0！ "},
        {"a transfer within one store", 5303, "2 As AmountEx, 'A库' As InCK, 'A库' As OutCK, '调拨出库' As LYType", 0,
         false, "转入仓库不能跟转出仓库是同一个仓库，请重新选择转入仓库！"},
        {"a transfer between stores", 5303, "1 As AmountEx, 'A库' As InCK, 'B库' As OutCK, '调拨出库' As LYType", 0,
         true, nullptr},
        // A document whose table lacks the kind, or the issuing store, cannot
        // show it moves between two stores.
        {"no kind, one store", 5303, "1 As AmountEx, 'A库' As InCK, 'A库' As OutCK", 0, false,
         "转入仓库不能跟转出仓库是同一个仓库，请重新选择转入仓库！"},
        {"no kind, two stores", 5303, "1 As AmountEx, 'A库' As InCK, 'B库' As OutCK", 0, true, nullptr},
        {"a transfer without its issuing store", 5303, "1 As AmountEx, 'A库' As InCK, '调拨出库' As LYType", 0, false,
         "转入仓库不能跟转出仓库是同一个仓库，请重新选择转入仓库！"},
        {"a type without checks", 4001, "ID", 0, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.Reset();
        // An answer is prepared only where a question is expected; 0 can mean none because vbOK
        // and vbCancel are both nonzero.
        if (c.answer)
            ui.AnswerMsgBox(c.answer);
        auto rs = record(QString::fromUtf8(c.columns));
        ASSERT_TRUE(rs);
        EXPECT_EQ(mdlDoc::IsValidAuthAmount(Db(), c.type, *rs), c.passes);
        if (!c.shown) {
            EXPECT_TRUE(ui.Messages().isEmpty());
        } else {
            ASSERT_EQ(ui.Messages().size(), 1);
            EXPECT_TRUE(ui.Messages().first().startsWith(QString::fromUtf8(c.shown)));
            // Only the 5101 check asks for confirmation, so only its message ends with that text,
            // with or without the warning before it.
            if (c.type == 5101) {
                EXPECT_TRUE(ui.Messages().first().endsWith(confirm));
            }
        }
    }
    // 5301: as many asset rows as registered.
    Exec("Insert Into Equip_MX (ObjID) Values (900)");
    ui.Reset();
    // One asset row against 2 registered is refused. After the second insert the same open record
    // passes, so the rows are counted again at each call.
    auto registration = record("ID, 2 As AmountDJ");
    EXPECT_FALSE(mdlDoc::IsValidAuthAmount(Db(), 5301, *registration));
    Exec("Insert Into Equip_MX (ObjID) Values (900)");
    EXPECT_TRUE(mdlDoc::IsValidAuthAmount(Db(), 5301, *registration));
    // The final pass of an out-of-stock document needs its receiving store.
    auto noStore = record("'' As InCK");
    ui.Reset();
    EXPECT_FALSE(mdlDoc::IsValidAuthFields(5303, *noStore));
    // value(0) gives an empty string if no message was shown, so the comparison fails cleanly
    // where first() would read from an empty list.
    EXPECT_EQ(ui.Messages().value(0),
              QStringLiteral("转入仓库\r等字段不能为空，不能通过终审，请完善这些字段信息，再重新审批通过！"));
}

// Every rule a 5303 document breaks adds its text to the one warning, in
// rule order; the final pass of an equipment card names each empty field of
// the four its layout holds, and a layout without them never refuses.
TEST_P(ApprovalParts, TheWarningsOfTheChecksNameEveryFaultInOrder) {
    const QString cr = QStringLiteral("\r");
    const QString complete = QStringLiteral("不能提交审核，请完善这些字段信息，再重新提交审批！");
    // Breaks three rules at once: the quantity is 0, the receiving store is empty, and the two
    // stores are equal because both are empty.
    auto document =
        Db().OpenRs(QStringLiteral("Select 0 As AmountEx, '' As InCK, '' As OutCK, '调拨出库' As LYType From HTB Where ID=900"));
    ASSERT_TRUE(document && !document->Eof());
    ui.Reset();
    EXPECT_FALSE(mdlDoc::IsValidAuthAmount(Db(), 5303, *document));
    ASSERT_EQ(ui.Messages().size(), 1);
    // The first two texts each end with the request to complete the fields; the text about equal
    // stores comes last and stands without it.
    EXPECT_EQ(ui.Messages().first(), QStringLiteral("出库数量必须大于0！ ") + cr + complete +
                                         QStringLiteral("做出库时候，转入仓库等字段不能为空！ ") + cr + complete +
                                         QStringLiteral("转入仓库不能跟转出仓库是同一个仓库，请重新选择转入仓库！"));

    const QString closing = QStringLiteral("等字段不能为空，不能通过终审，请完善这些字段信息，再重新审批通过！");
    // The warning names a field by its Title from the layout, so an empty EquipType1 is reported
    // as 资产类别.
    ExecSys(QStringLiteral("Insert Into DBTblField (ObjID, Field, Code, Title, Style, [Row], Col, ColCount) Values "
                           "(5106, 'EquipType1', 'EquipType1', '资产类别', 0, 40, 2, 2)"));
    // This row is in the layout and its column is empty in one case below, yet the warning must
    // not name it.
    ExecSys(QStringLiteral("Insert Into DBTblField (ObjID, Field, Code, Title, Style, [Row], Col, ColCount) Values "
                           "(5106, '@备注说明行', 'Remark2', '说明', 0, 41, 2, 2)"));
    ExecSys(QStringLiteral("Insert Into DBTblField (ObjID, Field, Code, Title, Style, [Row], Col, ColCount) Values "
                           "(5106, 'EmCust1', 'EmCust1', '自定义一', 0, 42, 2, 2)"));
    struct Case {
        const char* what;
        long type;
        const char* columns;
        const char* missing; // the titles named, comma-ended and CR-led; nullptr: passes
    };
    // A checked field that the record does not carry counts as empty, as EmCust1 does in the third
    // case. The last case uses a type whose layout has none of the checked fields, so it passes.
    const Case cases[] = {
        {"both fields empty", 5106, "'ZC-1' As Code, '塔吊' As Name, '' As EquipType1, '' As EmCust1",
         "\r资产类别,\r自定义一,"},
        {"one field empty, the remark row left out", 5106,
         "'ZC-1' As Code, '塔吊' As Name, 'A' As EquipType1, '' As EmCust1, '' As Remark2", "\r自定义一,"},
        {"a column the record lacks", 5106, "'ZC-1' As Code, '塔吊' As Name, 'A' As EquipType1", "\r自定义一,"},
        {"complete", 5106, "'ZC-1' As Code, '塔吊' As Name, 'A' As EquipType1, 'B' As EmCust1", nullptr},
        {"a layout without the four fields", 5101, "'ZC-1' As Code, '塔吊' As Name", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.Reset();
        auto card = Db().OpenRs(QStringLiteral("Select ") + QString::fromUtf8(c.columns) +
                                QStringLiteral(" From HTB Where ID=900"));
        ASSERT_TRUE(card && !card->Eof()) << Db().ErrorText().toStdString();
        EXPECT_EQ(mdlDoc::IsValidAuthFields(c.type, *card), c.missing == nullptr);
        if (!c.missing) {
            EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join('|').toStdString();
            continue;
        }
        ASSERT_EQ(ui.Messages().size(), 1);
        // With only EmCust1 empty the text is the code and name, a CR, 自定义一 with its comma,
        // another CR and the closing sentence.
        EXPECT_EQ(ui.Messages().first(),
                  QStringLiteral("资产编码[ZC-1]名称[塔吊]  ") + QString::fromUtf8(c.missing) + cr + closing);
    }
}

TEST_P(ApprovalParts, TheFinalPassPostsOnlyTheListedAssetsOfTheDocumentsEquipment) {
    Exec("CREATE TABLE Equip_ZCDB (ID int NOT NULL PRIMARY KEY, ObjID int DEFAULT 0, MXList varchar(255), "
         "InCK varchar(100), Address varchar(255), LYType varchar(50))");
    // Assets 12, 15 and 16 belong to equipment 7, and 17 to equipment 8. No readable list names
    // 16, and 17 is listed for a document of equipment 7, so neither may ever receive the store.
    for (int id : {12, 15, 16})
        Exec(QStringLiteral("Insert Into Equip_MX (ID, ObjID, CKName) Values (%1, 7, '旧库')").arg(id));
    Exec("Insert Into Equip_MX (ID, ObjID, CKName) Values (17, 8, '旧库')");
    struct Case {
        const char* list;
        const char* posted; // the rows that received the store, in ID order
        bool readable;      // false: the whole list is refused, nothing posted
    };
    // Empty entries are skipped: ",12,15" posts 12 and 15, and "12,,17," posts 12 and silently
    // passes over 17. One entry that is no number refuses the whole list before a row is written,
    // so "12,x,,17," leaves 12 untouched; in "15,12;16" that entry is "12;16".
    for (const Case& c : {Case{",12,15", "12,15", true}, Case{"12,,17,", "12", true}, Case{"", "", true},
                          Case{",", "", true}, Case{"12,x,,17,", "", false}, Case{"15,12;16", "", false}}) {
        SCOPED_TRACE(c.list);
        // Puts the assets back to the old store and removes the last document, so the rows found
        // in 新库 come from this round alone.
        Exec("Update Equip_MX Set CKName='旧库', DBState=''");
        Exec("Delete From Equip_ZCDB");
        Exec(QStringLiteral("Insert Into Equip_ZCDB (ID, ObjID, MXList, InCK, Address, LYType) Values "
                            "(1, 7, '%1', '新库', '二楼', '调拨出库')")
                 .arg(QString::fromLatin1(c.list)));
        if (c.readable)
            EXPECT_TRUE(mdlDoc::SaveAuthInfoOneAfter(Db(), 5303, QStringLiteral("Equip_ZCDB"), 1));
        else
            EXPECT_THROW(mdlDoc::SaveAuthInfoOneAfter(Db(), 5303, QStringLiteral("Equip_ZCDB"), 1), platform::AppError);
        QStringList posted;
        // A posted asset is recognised by its new store; it must also carry the state 完成 and the
        // document's own LYType. The order by ID makes the joined text comparable.
        const auto rs =
            Db().OpenRs(QStringLiteral("Select ID, DBState, LYType From Equip_MX Where CKName='新库' Order By ID"));
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            posted << rs->Value(0).toString();
            EXPECT_EQ(rs->Value(1).toString(), QStringLiteral("完成"));
            EXPECT_EQ(rs->Value(2).toString(), QStringLiteral("调拨出库"));
        }
        EXPECT_EQ(posted.join(','), QString::fromLatin1(c.posted));
    }
    // A missing document raises PostingFailed, unlike an empty asset list, which posts nothing and
    // succeeds.
    EXPECT_THROW(mdlDoc::SaveAuthInfoOneAfter(Db(), 5303, QStringLiteral("Equip_ZCDB"), 99), mdlDoc::PostingFailed)
        << "no such document";
    Exec("Insert Into JXC_IOCK (ID) Values (31)");
    // The table name is compared with its case: the lower-case name returns true but leaves
    // CheckFlag at 0, and the exact name below sets it to 1.
    EXPECT_TRUE(mdlDoc::SaveAuthInfoOneAfter(Db(), 5107, QStringLiteral("jxc_iock"), 31));
    EXPECT_EQ(Count("Select CheckFlag From JXC_IOCK Where ID=31"), 0) << "the bill tables are named exactly";
    EXPECT_TRUE(mdlDoc::SaveAuthInfoOneAfter(Db(), 5107, QStringLiteral("JXC_IOCK"), 31));
    EXPECT_EQ(Count("Select CheckFlag From JXC_IOCK Where ID=31"), 1);
}

// Registers every test for the file engine and the server engine; EngineName supplies the ending
// of each test's name.
INSTANTIATE_TEST_SUITE_P(Engines, ApprovalParts, ::testing::Values(Engine::File, Engine::Server), EngineName);

} // namespace

} // namespace approvalpartstests
