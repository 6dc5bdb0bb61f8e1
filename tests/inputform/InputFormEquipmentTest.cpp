/*
 * Saves equipment documents through the input form and checks what a save does to the equipment
 * table, the copies of scrapped equipment, the progress display, the error log and the bill
 * editor. SetUp registers two document types, and Document opens a form of a type with one line
 * for an equipment. The tests then type the header inputs, queue message box answers before
 * SaveData needs them, and read the result back from the database. Progress display, window opener
 * and equipment updates are set through free functions rather than on the form, so a test that
 * replaces one has to put it back.
 */
#include "InputFormFixture.h"
#include "support/ErrorLogWatch.h"

#include "bills/clsMtl.h"
#include "bills/clsOrder.h"
#include "core/MainWindowProgress.h"
#include "core/SqlLookupSupport.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "rules/aftersave/EquipmentSaveUpdates.h"
#include "windows/WindowRegistry.h"

namespace {

using inputformtest::Engine;
using inputformtest::InputFormTest;
using platform::grid::GridControl;

// Equipment documents over the template's equipment 1001 (塔式起重机, kept
// by 陈工 in 工程部) and 1002 (全站仪), with a transfer (6053) and a
// scrapping (6074) type whose lines go to Equip_DBD.
class InputFormEquipment : public InputFormTest {
protected:
    void SetUp() override {
        InputFormTest::SetUp();
        // A skip or fatal failure inside the base set-up only returns from that function, so
        // without this check the inserts below would still run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Both types share the header table Equip_DBM and the line table Equip_DBD; only number
        // and caption differ. The repeated %1 is filled by a single arg call, so ID and GridType
        // are the same number.
        for (long type : {6053L, 6074L})
            ExecSys(QStringLiteral("Insert Into DBTblList (ID, GridType, Caption, tblName, TableSub, TableSubView, "
                                   "GridTypeC, PropType, RowHeight, ColWidth, lblWidth) Values (%1, %1, '%2', "
                                   "'Equip_DBM', 'Equip_DBD', 'Equip_DBD', 6028, 6, 300, 2400, 1100)")
                        .arg(type)
                        .arg(type == 6053 ? QStringLiteral("设备调拨") : QStringLiteral("设备报废")));
        // The transfer form gets no BGMan input, which the transfer test relies on when it expects
        // the custodian to stay. Names and types here must match the cases of the test that
        // deletes an input again.
        Field(6053, "Code", 1);
        Field(6053, "DBState", 2);
        Field(6053, "NewDepartMent", 3);
        Field(6074, "Code", 1);
        Field(6074, "DelFlag", 2);
    }
    // Adds one input to a type's layout, with the code serving as its title too. Call it before a
    // form of that type is opened, as the form is built from these rows.
    void Field(long type, const char* code, int row) {
        ExecSys(QStringLiteral("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) Values "
                               "(%1, '%2', '%2', 0, %3, 2, 2)")
                    .arg(type)
                    .arg(QString::fromLatin1(code))
                    .arg(row));
    }
    // A document of the type with one line for the equipment; extra line
    // columns as key=value.
    std::unique_ptr<dlgInputEx> Document(long type, long equipment, const QStringList& cells) {
        // The form comes back open and unsaved: the caller still types the header inputs and calls
        // SaveData.
        auto form = Open(dlgInputEx::kAdd, type, QStringLiteral("Equip_DBM"));
        GridControl& grid = *form->grdPage;
        form->CmdBars_Execute(shell::Id(shell::Command::PropAdd));
        // The command appends the line at the end of the grid, so the last row is the one to fill.
        const int row = grid.Rows() - 1;
        grid.SetTextMatrix(row, grid.ColIndex("ObjID"), QString::number(equipment));
        for (const QString& cell : cells) {
            // A column is added per cell and keyed by the text before the first "=": "UseState=完好"
            // gives a column UseState holding 完好. What follows that first sign is kept whole, so a
            // value may contain "=" itself.
            grid.SetCols(grid.Cols() + 1);
            grid.SetColKey(grid.Cols() - 1, cell.section('=', 0, 0));
            grid.SetTextMatrix(row, grid.Cols() - 1, cell.section('=', 1));
        }
        return form;
    }
    // The field name goes into the statement as it is, so pass column names only. Numbers come
    // back as text, which is why the quantity checks convert them.
    QString EquipmentText(long id, const char* field) {
        return Scalar(QStringLiteral("Select %1 From EquipMent Where ID=%2").arg(QString::fromLatin1(field)).arg(id))
            .toString();
    }
};

// A finished transfer writes the department the form carries and leaves
// the custodian alone when the form has no custodian field.
TEST_P(InputFormEquipment, AFinishedTransferWritesOnlyTheFieldsTheFormHas) {
    // A transfer still in approval writes its state to the equipment, while the department waits
    // for the finished one.
    auto pending = Document(6053, 1001, {});
    Type(*pending, "Code", QStringLiteral("DB01"));
    Type(*pending, "DBState", QStringLiteral("审批中"));
    Type(*pending, "NewDepartMent", QStringLiteral("设备部"));
    ASSERT_TRUE(pending->SaveData(false));
    EXPECT_EQ(EquipmentText(1001, "DBState"), QStringLiteral("审批中"));
    EXPECT_EQ(EquipmentText(1001, "UseDepartMent"), QStringLiteral("工程部"));

    // The second transfer starts from what the first left, 审批中 and 工程部, so both changes checked
    // below can only come from this save.
    auto done = Document(6053, 1001, {});
    Type(*done, "Code", QStringLiteral("DB02"));
    Type(*done, "DBState", QStringLiteral("已完成"));
    Type(*done, "NewDepartMent", QStringLiteral("设备部"));
    ASSERT_TRUE(done->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(EquipmentText(1001, "DBState"), QStringLiteral("已完成"));
    EXPECT_EQ(EquipmentText(1001, "UseDepartMent"), QStringLiteral("设备部"));
    // 陈工 is the template's custodian; an update that wrote a missing input as empty text would
    // wipe the name.
    EXPECT_EQ(EquipmentText(1001, "BGMan"), QStringLiteral("陈工"));
}

// Scrapping keeps a copy of the equipment in Equip_BF before the row
// leaves EquipMent; "完好" becomes "待报废"; answered Cancel, the equipment
// stays untouched.
TEST_P(InputFormEquipment, ScrappingKeepsACopyBeforeRemovingTheEquipment) {
    // UseState and DelReason are line columns, whereas DelFlag is a header input: the flag asks
    // for the scrapping and the line says what is recorded about it.
    auto kept = Document(6074, 1002, {QStringLiteral("UseState=完好"), QStringLiteral("DelReason=老化")});
    Type(*kept, "Code", QStringLiteral("BF01"));
    Type(*kept, "DelFlag", QStringLiteral("1"));
    // The question is asked during the save, so its answer has to be queued first.
    ui.AnswerMsgBox(platform::ui::vbCancel);
    // Cancel drops only the scrapping; the save itself still succeeds.
    ASSERT_TRUE(kept->SaveData(false));
    EXPECT_EQ(EquipmentText(1002, "UseState"), QStringLiteral("完好"));
    EXPECT_EQ(Count("Select Count(*) From Equip_BF"), 0);

    // The apostrophe in the reason would end an SQL text early if it were not escaped or bound, so
    // this line also covers how the copy is written.
    auto scrapped = Document(6074, 1002, {QStringLiteral("UseState=完好"), QStringLiteral("DelReason=它's 老化")});
    Type(*scrapped, "Code", QStringLiteral("BF02"));
    Type(*scrapped, "DelFlag", QStringLiteral("1"));
    ui.AnswerMsgBox(platform::ui::vbOK);
    ASSERT_TRUE(scrapped->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Count("Select Count(*) From EquipMent Where ID=1002"), 0);
    // The copy holds the old equipment number in ObjID, the way to find it once the row has left
    // EquipMent.
    const auto copy = Db().OpenRs("Select Name, UseState, DelReason, DelDate From Equip_BF Where ObjID=1002");
    ASSERT_TRUE(copy && !copy->Eof());
    EXPECT_EQ(copy->Value(QStringLiteral("Name")).toString(), QStringLiteral("全站仪"));
    EXPECT_EQ(copy->Value(QStringLiteral("UseState")).toString(), QStringLiteral("待报废"));
    EXPECT_EQ(copy->Value(QStringLiteral("DelReason")).toString(), QStringLiteral("它's 老化"));
    EXPECT_FALSE(copy->Value(QStringLiteral("DelDate")).isNull());
    // One entry after two attempts: the cancelled one leaves no trace in the log.
    EXPECT_EQ(Count("Select Count(*) From Sys_Log Where Operation='报废设备'"), 1);
}

// Saving a stock-out document (the edition's 6027) recomputes the
// quantities of the equipment on its lines from all its in/out rows.
TEST_P(InputFormEquipment, AnInOutDocumentRecomputesItsEquipmentsQuantities) {
    // Existing rows of the equipment are removed so that the sums come from the two rows below: 4
    // in, 1 out, 3 in stock. One row has a CWCode and the other has none, and both count.
    ASSERT_TRUE(Exec("Delete From Equip_ZCIO Where ObjID=1002"));
    ASSERT_TRUE(Exec("Insert Into Equip_ZCIO (ID, ObjID, ZCIOType, AmountEx, CWCode) Values (9001, 1002, '入库', 4, 'PZ1')"));
    ASSERT_TRUE(Exec("Insert Into Equip_ZCIO (ID, ObjID, ZCIOType, AmountEx, CWCode) Values (9002, 1002, '出库', 1, '')"));
    // Zeroed first, so that the expected figures cannot be left over from earlier.
    ASSERT_TRUE(Exec("Update EquipMent Set AmountIn=0, AmountOut=0, AmountKC=0 Where ID=1002"));
    // The document's own line is given no amount and leaves the totals at 4 and 1. Its job is to
    // name 1002 as the equipment to recompute.
    auto form = Document(6027, 1002, {});
    Type(*form, "Code", QStringLiteral("IO01"));
    ASSERT_TRUE(form->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(EquipmentText(1002, "AmountIn").toDouble(), 4);
    EXPECT_EQ(EquipmentText(1002, "AmountOut").toDouble(), 1);
    EXPECT_EQ(EquipmentText(1002, "AmountKC").toDouble(), 3);
    EXPECT_EQ(EquipmentText(1001, "AmountIn").toDouble(), 0) << "equipment not on the document stays";
}

// A failing recalculation fails the whole save: SaveData returns false, the user is told, and
// neither the document's header nor the old quantity is changed.
TEST_P(InputFormEquipment, AnInOutDocumentWhoseQuantitiesCannotBeRecomputedIsNotSaved) {
    // The quantities are summed from this view; without it the recalculation
    // fails and rolls back, and the save must not go on outside a transaction.
    ASSERT_TRUE(Exec(GetParam() == Engine::Server ? "Drop View v_Equip_ZCIO Cascade" : "Drop View v_Equip_ZCIO"));
    // 7 is a marker: had the recalculation written anything before failing, the last check would
    // find another number.
    ASSERT_TRUE(Exec("Update EquipMent Set AmountIn=7 Where ID=1002"));
    auto form = Document(6027, 1002, {});
    Type(*form, "Code", QStringLiteral("IO02"));
    EXPECT_FALSE(form->SaveData(false));
    ASSERT_FALSE(ui.Messages().isEmpty());
    // Only the start of the message is compared, so the cause that follows may be worded
    // differently by the two engines.
    EXPECT_TRUE(ui.Messages().last().startsWith(QStringLiteral("保存失败："))) << ui.Messages().last().toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Equip_IOM Where Code='IO02'")).toInt(), 0) << "the document is not kept";
    EXPECT_EQ(EquipmentText(1002, "AmountIn").toDouble(), 7);
}

// Every save shows "开始计算" while the equipment follows the record and
// clears it after; the kinds that go line by line move the bar by the share
// of the grid's rows done.
TEST_P(InputFormEquipment, TheEquipmentUpdatesShowTheirProgress) {
    QStringList shown;
    QList<int> values;
    int cleared = 0;
    // The callbacks hold references to the three locals above, so they must not be called once the
    // test has returned; the reset at the end takes them out.
    core::SetProgressDisplay({[&](const QString& text) { shown << text; }, [&](int value) { values << value; },
                              [&] { ++cleared; }});
    auto document = Document(6027, 1001, {});
    GridControl& grid = *document->grdPage;
    // A second line makes the steps of the bar visible: with the heading the grid now has three
    // rows.
    document->CmdBars_Execute(shell::Id(shell::Command::PropAdd));
    grid.SetTextMatrix(grid.Rows() - 1, grid.ColIndex("ObjID"), QStringLiteral("1002"));
    Type(*document, "Code", QStringLiteral("IO03"));
    ASSERT_TRUE(document->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(shown, QStringList{QStringLiteral("开始计算")});
    // Row 1 of 3 is 33.3 percent and row 2 is 66.7, rounded to 33 and 67. The heading counts in
    // the total but not as work done, which is why the expected values start above 0.
    EXPECT_EQ(values, (QList<int>{33, 67})) << "rows 1 and 2 of 3";
    EXPECT_EQ(cleared, 1);

    // The recorders are emptied so that the next save is judged alone.
    shown.clear();
    values.clear();
    cleared = 0;
    // The first 1001 is the record type and the last one the vendor's record number.
    auto vendor = Open(dlgInputEx::kEdit, 1001, QStringLiteral("Pub_Vender"), 1001);
    Type(*vendor, "LinkMan", QStringLiteral("新联系人"));
    ASSERT_TRUE(vendor->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(shown, QStringList{QStringLiteral("开始计算")}) << "a type without equipment work changes nothing";
    EXPECT_TRUE(values.isEmpty());
    EXPECT_EQ(cleared, 1);
    core::ResetProgressDisplay();
}

// A stored repair's own goods lines open as a parts-issue bill in the bill
// editor; a repair by an outside firm, or one whose lines all came from
// elsewhere, issues none.
TEST_P(InputFormEquipment, ARepairsOwnGoodsLinesOpenAsAPartsIssue) {
    // The form must have this input before it opens, as the cases below type the kind of firm into
    // it.
    Field(6003, "WXCorpType", 9);
    std::vector<shell::WindowRequest> opened;
    // Stands in for the bill editor: it keeps the request for inspection, and returning true
    // reports the window as opened.
    shell::RegisterWindowOpener(shell::WindowKind::BillEditor, [&](const shell::WindowRequest& request) {
        opened.push_back(request);
        return true;
    });
    // Against the first case, the second changes only the firm and the third only the line's flag,
    // so either one alone is enough to stop the issue.
    const struct {
        const char* corpType;
        long editFlag;
        bool issued;
    } cases[] = {{"0", 0, true}, {"1", 0, false}, {"0", 1, false}};
    // The repairs of earlier cases stay stored, so the counter gives each its own code, WX-PART-1
    // to WX-PART-3, and the count by code below can be exactly 1.
    int n = 0;
    for (const auto& c : cases) {
        opened.clear();
        auto repair = Open(dlgInputEx::kAdd, 6003, QStringLiteral("Equip_WX"), 0, 1001);
        const QString code = QStringLiteral("WX-PART-%1").arg(++n);
        Type(*repair, "Code", code);
        Type(*repair, "BillCode", code);
        Type(*repair, "WXCorpType", QString::fromLatin1(c.corpType));
        GridControl& grid = *repair->grdPage;
        // The text below goes into column 1, which needs at least two columns.
        grid.SetCols(std::max(grid.Cols(), 2));
        grid.SetRows(grid.FixedRows() + 2);
        // This row has text but no goods object attached. The issue must pass over it, hence the
        // single line expected further down.
        grid.SetTextMatrix(grid.FixedRows(), 1, QStringLiteral("无货品数据的行"));
        auto line = clsMtl::New();
        line->Code = QStringLiteral("P1");
        line->name = QStringLiteral("轴承");
        line->SetAmount(2);
        line->EditFlag = c.editFlag;
        // The goods travel as row data, not as cell text; the save takes them from here.
        grid.SetRowData(grid.FixedRows() + 1, QVariant::fromValue(line));
        ASSERT_TRUE(repair->SaveData(false)) << ui.Messages().join('|').toStdString();
        // Fatal on purpose, because the checks below read opened[0].
        ASSERT_EQ(opened.size(), c.issued ? 1u : 0u) << c.corpType << " " << c.editFlag;
        if (!c.issued)
            continue;
        // The request carries its set-up calls in order: the first one's first argument is the
        // bill, the last one's is the list of goods lines. An argument of another type would
        // convert to a null pointer, caught by the next check.
        const clsOrderPtr issue = opened[0].setUp.front().args.value(0).value<clsOrderPtr>();
        ASSERT_TRUE(issue);
        EXPECT_EQ(issue->OrderType(), 51);
        EXPECT_EQ(issue->Remark, QStringLiteral("由维修单[") + code + QStringLiteral("]产生"));
        EXPECT_EQ(opened[0].setUp.back().args.value(0).toList().size(), 1) << "the goods line only";
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Equip_WX Where Code='%1'").arg(code)), 1)
            << "the repair is stored before the bill opens";
    }
    // The opener refers to this test's local vector and must not outlive it.
    shell::UnregisterWindowOpener(shell::WindowKind::BillEditor);
}

// The equipment updates of a saved repair run after the updates of the
// records that depend on it: they find the equipment's repair date the
// after-save step wrote.
TEST_P(InputFormEquipment, TheEquipmentUpdatesOfASaveFollowItsAfterSaveUpdates) {
    // With the date emptied, any date the spy sees was written by this very save.
    ASSERT_TRUE(Exec("Update EquipMent Set EditDate=Null Where ID=1001"));
    // A copy of the current updates, needed to restore them after the spy.
    const rules::EquipmentSaveUpdates kept = rules::GetEquipmentSaveUpdates();
    QStringList seen;
    rules::EquipmentSaveUpdates spy;
    // The query runs through the database gate the save passes in, so it sees what the save has
    // written so far. A missing row and an empty date both count as undated.
    spy.useState = [&](platform::db::DbGate11& db, const QString&, long equipID) {
        const auto rs = db.OpenRsParams(QStringLiteral("Select EditDate From EquipMent Where ID=?"), {qlonglong(equipID)});
        seen << (rs && !rs->Eof() && !core::ValueText(rs->Value(0)).isEmpty() ? QStringLiteral("dated")
                                                                          : QStringLiteral("undated"));
    };
    rules::SetEquipmentSaveUpdates(spy);
    auto repair = Open(dlgInputEx::kAdd, 6003, QStringLiteral("Equip_WX"), 0, 1001);
    Type(*repair, "Code", QStringLiteral("WX-ORDER-1"));
    Type(*repair, "BillCode", QStringLiteral("WX-ORDER-1"));
    const bool saved = repair->SaveData(false);
    // Restored before the result is asserted: a failing ASSERT returns at once and would leave a
    // spy behind that refers to a dead local.
    rules::SetEquipmentSaveUpdates(kept);
    ASSERT_TRUE(saved) << ui.Messages().join('|').toStdString();
    // One entry also shows that the update ran once for the one equipment.
    EXPECT_EQ(seen, QStringList{QStringLiteral("dated")});
}

// A document whose form lacks an input its kind cannot do without is still
// stored, but its equipment is left as it was, with one line in the error
// log; a repair missing one issues no parts either.
TEST_P(InputFormEquipment, ADocumentLackingAnInputItNeedsLeavesTheEquipmentAlone) {
    const testsupport::ErrorLogWatch log;
    std::vector<shell::WindowRequest> opened;
    shell::RegisterWindowOpener(shell::WindowKind::BillEditor, [&](const shell::WindowRequest& request) {
        opened.push_back(request);
        return true;
    });
    // The column is the equipment field the kind would write. For scrapping it differs from the
    // missing input: without DelFlag it is UseState that must stay.
    const struct {
        long type;
        const char* missing;
        const char* column;
    } cases[] = {{6003, "WXState", "WXState"}, {6053, "DBState", "DBState"}, {6074, "DelFlag", "UseState"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        // Removed before the form opens, since the form is built from these rows.
        ExecSys(QStringLiteral("Delete From DBTblField Where ObjID=%1 And Code='%2'")
                    .arg(c.type)
                    .arg(QString::fromLatin1(c.missing)));
        // 原状态 is a value that no update here writes, so finding it after the save proves the
        // column was left alone.
        ASSERT_TRUE(Exec(QStringLiteral("Update EquipMent Set %1='原状态' Where ID=1001").arg(QString::fromLatin1(c.column))));
        // The log grows over the three cases; only lines from this position on belong to the
        // current one.
        const int before = int(log.Lines().size());
        const QString code = QStringLiteral("LACK-%1").arg(c.type);
        std::unique_ptr<dlgInputEx> form;
        // A repair gets its equipment as the owner passed to Open and its goods as row data, while
        // the other two kinds name the equipment on a grid line.
        if (c.type == 6003) {
            form = Open(dlgInputEx::kAdd, 6003, QStringLiteral("Equip_WX"), 0, 1001);
            Type(*form, "BillCode", code);
            GridControl& grid = *form->grdPage;
            grid.SetCols(std::max(grid.Cols(), 2));
            grid.SetRows(grid.FixedRows() + 1);
            auto line = clsMtl::New();
            line->Code = QStringLiteral("P1");
            // Flag 0 marks the goods as the repair's own, which would otherwise call for a parts
            // issue.
            line->EditFlag = 0;
            grid.SetRowData(grid.FixedRows(), QVariant::fromValue(line));
        } else {
            form = Document(c.type, 1001, {QStringLiteral("UseState=完好"), QStringLiteral("DelReason=老化")});
        }
        Type(*form, "Code", code);
        ASSERT_TRUE(form->SaveData(false)) << ui.Messages().join('|').toStdString();
        EXPECT_EQ(EquipmentText(1001, c.column), QStringLiteral("原状态"));
        // Matters for the scrapping case, where an update that went ahead would have removed the
        // row.
        EXPECT_EQ(Count("Select Count(*) From EquipMent Where ID=1001"), 1);
        const QStringList lines = log.Lines().mid(before);
        ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
        // The entry has to name both the procedure and the absent input, so that the faulty layout
        // can be found from the log alone.
        EXPECT_TRUE(lines[0].contains(QStringLiteral("CalcProp")) && lines[0].contains(QLatin1String(c.missing)))
            << lines[0].toStdString();
    }
    EXPECT_TRUE(opened.empty()) << "a repair that could not update its equipment issues no parts";
    shell::UnregisterWindowOpener(shell::WindowKind::BillEditor);
}

// The tests run once against the file database and once against the server, and GetParam tells
// them which.
INSTANTIATE_TEST_SUITE_P(Engines, InputFormEquipment, ::testing::Values(Engine::File, Engine::Server),
                         inputformtest::EngineName);

} // namespace
