/*
 * Drives the voucher code from three sides: the selection check on hand-filled grids, the building
 * of the print record on database rows, and the questions asked before a preview. The check needs
 * only a grid, so it is a plain test with a table of cases. The other tests take their connection
 * from the engine fixture and read the written tables back with queries. A refusal text is the
 * common result: an empty one lets the selection through, and a refused build gives back an empty
 * code.
 */
#include "reports/ReportEnginesFixture.h"

#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "printing/mdlRpt.h"
#include "reports/analyses/equipment/EquipmentVoucher.h"

// The asset voucher: which selections may stand on one voucher, and the
// print record with its serial code that the rows then share.
namespace equipmentanalysestests {

using reportstest::ReportEngines;

// A grid with the columns named, one row per record, all rows selected.
void Fill(platform::grid::GridControl& grid, const QStringList& keys, const std::vector<QStringList>& rows) {
    // Row 0 and column 0 stay free for headings, so both counts are one larger than the data. Two
    // records with seven keys give 3 rows and 8 columns, and the first cell of the first record
    // lands at (1, 1).
    grid.SetCols(int(keys.size()) + 1);
    grid.SetRows(int(rows.size()) + 1);
    for (int col = 0; col < keys.size(); ++col)
        grid.SetColKey(col + 1, keys[col]);
    for (size_t row = 0; row < rows.size(); ++row) {
        for (int col = 0; col < rows[row].size(); ++col)
            grid.SetTextMatrix(int(row) + 1, col + 1, rows[row][col]);
        grid.SetIsSelected(int(row) + 1, true);
    }
}

TEST(EquipmentVoucherChecks, SelectionsThatCannotShareAVoucherAreRefused) {
    // The cells of each case row follow this order by position. A key inserted in the middle
    // shifts the meaning of the later cells in every row below, so the rows have to change with
    // it.
    const QStringList keys{"ID", "AuthStatus", "EquipType", "ZCIOType", "DepartMent", "AccountType", "CWCode"};
    const QString ok = QStringLiteral("办理审结");
    const struct {
        const char* name;
        long gridType;
        const char* templateName;
        std::vector<QStringList> rows;
        // Empty where the selection is accepted. Otherwise the full message is compared, so a
        // change of wording in the check has to be made here too.
        QString refusal;
    } cases[] = {
        {"approved rows of one department", 5106, "固定资产增加", {{"1", ok, "固定资产", "入库", "工程部", "后勤部", ""},
                                                                  {"2", ok, "固定资产", "入库", "工程部", "后勤部", ""}},
         QString()},
        {"an unapproved row", 5106, "x", {{"1", ok, "", "", "", "", ""}, {"2", "审批中", "", "", "", "", ""}},
         QStringLiteral("还未通过最后审批，暂时不能打印！")},
        {"changes need no approval", 5107, "x", {{"1", "审批中", "", "", "", "", ""}}, QString()},
        {"two departments", 5106, "x", {{"1", ok, "", "", "工程部", "", ""}, {"2", ok, "", "", "设备部", "", ""}},
         QStringLiteral("必须是同一个部门才能在一起打印，不同部门的不能混合在一起打印！")},
        {"an empty department first passes", 5106, "x",
         {{"1", ok, "", "", "", "", ""}, {"2", ok, "", "", "设备部", "", ""}}, QString()},
        {"direct use template, row in stock", 5101, "库存物资直接领用单",
         {{"1", ok, "库存物资", "入库", "工程部", "后勤部", ""}},
         QStringLiteral("资产明细这里只能打印库存物资直接领用单，出入库状态为【直接领用】才能打印！")},
        {"fixed-asset template, stock row", 5101, "固定资产减少", {{"1", ok, "库存物资", "直接领用", "", "后勤部", ""}},
         QStringLiteral("库存物资只能选择库存物资直接领用单，资产类型必须为【固定资产】，请在右上角选择固定资产减少报表！")},
        {"no funding department", 5101, "库存物资直接领用单", {{"1", ok, "库存物资", "直接领用", "工程部", "", ""}},
         QStringLiteral("选定的库存物资经费管理部门不能为空，为空则不能打印！")},
        {"a printed row before an unprinted one", 5106, "x",
         {{"1", ok, "", "", "", "", "17"}, {"2", ok, "", "", "", "", ""}},
         QStringLiteral("同一个流水码才能一起打印，不同部门的不能混合在一起打印！流水码[17,]")},
    };
    for (const auto& c : cases) {
        platform::grid::GridControl grid;
        Fill(grid, keys, c.rows);
        const mdlRpt::VoucherSelection selection =
            mdlRpt::CheckVoucherSelection(c.gridType, grid, QString::fromUtf8(c.templateName));
        EXPECT_EQ(selection.refusal, c.refusal) << c.name;
        // The IDs are looked at for accepted selections only, where each selected row must deliver
        // one. What a refused selection carries in its ID list is left open.
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(selection.ids.size(), qsizetype(c.rows.size())) << c.name;
        }
    }
}

class EquipmentVoucher : public ReportEngines {};

TEST_P(EquipmentVoucher, ThePrintRecordCarriesTheTotalsAndItsCodeReachesTheRows) {
    Exec(QStringLiteral("Delete From Equip_ZCBG"));
    // Both rows agree in every column but the ID, so they fall into one group and may share a
    // record. SumP is 500 on each and AmountEx is 2. The expected total of 1000 is therefore 500 +
    // 500, with the quantity not multiplied in again.
    for (int id : {701, 702})
        Exec(QStringLiteral("Insert Into Equip_ZCBG (ID, ObjID, AmountEx, SumP, EquipAddType, LYType, DepartMent, "
                            "UseDepartMent, AccountType, LBSubject) Values (?, 1001, 2, 500, '本级自筹', '供应部队', "
                            "'工程部', '工程部', '后勤部', '设备费')"),
             {id});
    QString refusal;
    const QString code = mdlRpt::BuildEquipLSM(*core::gDbAdo, 5107, QStringLiteral("v_Equip_ZCBG"),
                                               QStringLiteral("Equip_ZCBG"), {"701", "702"}, refusal);
    ASSERT_FALSE(code.isEmpty()) << refusal.toStdString();
    // The two rows must hold the very code that was returned, while the record keeps their IDs as
    // one comma-separated list. The later lookup by ID with the same value shows that the code is
    // also the record's ID.
    EXPECT_EQ(Column(QStringLiteral("Select CWCode From Equip_ZCBG Order By ID")), (QStringList{code, code}));
    EXPECT_EQ(Column(QStringLiteral("Select ObjIDList From Equip_LSM Where CWCode='%1'").arg(code)),
              QStringList{QStringLiteral("701,702")});
    // 本级自筹 from the supplying unit: the total, and its share under 2 and 21.
    const auto split = core::gDbAdo->OpenRs(QStringLiteral("Select TotalPrice, TotalPrice2, TotalPrice21, TotalPrice1, "
                                                           "TotalPrice22 From Equip_LSM Where ID=%1")
                                                .arg(code));
    ASSERT_TRUE(split && !split->Eof());
    // In the order of the Select list, not of the column names: TotalPrice, TotalPrice2 and
    // TotalPrice21 receive the 1000, TotalPrice1 and TotalPrice22 stay at 0.
    const double expected[] = {1000, 1000, 1000, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(split->Value(i).toDouble(), expected[i]) << i;

    // Rows of two groups cannot share one voucher: nothing is written.
    Exec(QStringLiteral("Insert Into Equip_ZCBG (ID, ObjID, AmountEx, SumP, EquipAddType, LYType, DepartMent) "
                        "Values (703, 1001, 1, 100, '上级调拨', '', '工程部')"));
    Exec(QStringLiteral("Insert Into Equip_ZCBG (ID, ObjID, AmountEx, SumP, EquipAddType, LYType, DepartMent) "
                        "Values (704, 1001, 1, 100, '本级自筹', '', '工程部')"));
    const QStringList before = Column(QStringLiteral("Select Count(*) From Equip_LSM"));
    // Rows 703 and 704 have the same department and differ only in EquipAddType, which alone must
    // be enough for the refusal. The record count taken before the call and the still empty CWCode
    // of both rows show that the refusal comes before the first write.
    EXPECT_TRUE(mdlRpt::BuildEquipLSM(*core::gDbAdo, 5107, QStringLiteral("v_Equip_ZCBG"), QStringLiteral("Equip_ZCBG"),
                                      {"703", "704"}, refusal)
                    .isEmpty());
    EXPECT_TRUE(refusal.contains(QStringLiteral("不能在一张凭证上一起打印"))) << refusal.toStdString();
    EXPECT_EQ(Column(QStringLiteral("Select Count(*) From Equip_LSM")), before);
    EXPECT_EQ(Column(QStringLiteral("Select Count(*) From Equip_ZCBG Where ID In (703, 704) And CWCode Is Not Null "
                                    "And CWCode<>''")),
              QStringList{QStringLiteral("0")});
}

// How many rows one page takes is asked before anything else; more than
// eight are refused at once, without asking whether to print them anyway.
TEST_P(EquipmentVoucher, TheNumberOfSelectedRowsIsSettledBeforeTheRowsAreChecked) {
    const QString asked = QStringLiteral(
        "请确认是打印单挑还是打印多条，如果打印多条，可以选中多条,单页每次打印最多8条，确信打印吗？");
    const QString overSix =
        QStringLiteral("选中超过6条记录，可能导致一页无法打印，请选中不要超过6条记录,确信要打印吗?");
    const QString overEight = QStringLiteral("选中超过8条记录，请选中不要超过8条记录!");
    const struct {
        int rows;
        // Answers are queued in the order the boxes appear. With 7 rows the first OK leads to the
        // warning about six, where Cancel ends the run. With 9 rows the second box is the refusal
        // about eight, and the warning about six must not show up in between.
        std::vector<int> answers;
        QStringList shown;
    } cases[] = {
        {6, {platform::ui::vbCancel}, {asked}},
        {7, {platform::ui::vbOK, platform::ui::vbCancel}, {asked, overSix}},
        {9, {platform::ui::vbOK, platform::ui::vbOK}, {asked, overEight}},
    };
    for (const auto& c : cases) {
        ui.Reset();
        for (int answer : c.answers)
            ui.AnswerMsgBox(answer);
        platform::grid::GridControl grid;
        // The grid has an ID column and none of the columns the selection check reads. The
        // messages are compared as a whole list, so a refusal from that check would show up as an
        // extra entry.
        Fill(grid, {"ID"}, std::vector<QStringList>(size_t(c.rows), QStringList{QStringLiteral("1")}));
        long gridType = 5101;
        mdlRpt::PrintPreviewGrid(gridType, &grid, 0, QStringLiteral("/nowhere/资产卡片.tab"), 0, 0);
        EXPECT_EQ(ui.Messages().join(QLatin1Char('|')).toStdString(), c.shown.join(QLatin1Char('|')).toStdString())
            << c.rows << " rows";
    }
}

TEST_P(EquipmentVoucher, EveryVoucherViewTotalsItsRows) {
    // The grouping columns and sums of each source exist on both engines.
    for (long gridType : {5101L, 5102L, 5105L, 5107L, 6094L}) {
        const auto source = mdlRpt::VoucherSourceOf(gridType);
        ASSERT_TRUE(source);
        QString refusal;
        // The ID is chosen to match no record, so the expected outcome is the message that the
        // records no longer exist. Getting exactly this text, and not some other failure, shows
        // that the query on the source's view could be run.
        mdlRpt::BuildEquipLSM(*core::gDbAdo, gridType, source->view, source->table, {"999999"}, refusal);
        EXPECT_EQ(refusal, QStringLiteral("选中的记录已不存在，不能打印！")) << gridType;
    }
}

REPORT_ENGINES(EquipmentVoucher);

} // namespace equipmentanalysestests
