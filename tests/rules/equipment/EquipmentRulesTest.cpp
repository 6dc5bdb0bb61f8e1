/*
 * Checks the equipment rules: scrapping assets past their life, working out rent for lent assets,
 * building one detail row per unit of an asset, and looking up record type definitions. The rules
 * work on the account database, while record types come from a second, configuration database that
 * SetUp opens and puts into a global. Results are judged by the stored rows, by the exact messages
 * collected in ui and by the error log. The detail rule takes its asset from the current row of a
 * grid, which AssetGrid imitates.
 */
#include "core/SqlLookupFixture.h"

#include "core/Clock.h"
#include "core/Connections.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/ScriptedUi.h"
#include "rules/equipment/DBTblInfo.h"
#include "rules/equipment/EquipmentRules.h"

namespace equipmentrules {

// The equipment rules on a fresh account set, with the shipped configuration
// database for the record types and today fixed.
class EquipmentRulesTest : public LookupAccountSetTest {
protected:
    void SetUp() override {
        LookupAccountSetTest::SetUp();
        // After a skip or failure in the base class its folder and database cannot be relied on,
        // so nothing more is prepared.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The database is opened before it is handed to the global, so a failed opening ends SetUp
        // without replacing what the global holds.
        auto sys = std::make_unique<platform::db::DbGate11>();
        sys->DBType = 0;
        sys->DataSource = folder->DataFile(QStringLiteral("qvcfg.sys"));
        ASSERT_TRUE(sys->OpenDB()) << sys->ErrorText().toStdString();
        core::gDbSys = std::move(sys);
        // Only the assets of the test.
        Exec("Delete From EquipMent");
        Exec("Delete From Equip_IO");
        Exec("Delete From Equip_MX");
    }

    // Code and name are built from the ID, for instance SB1 and 设备1, which is the form the
    // scrapping message lists.
    void AddAsset(int id, const QVariant& begin, const QVariant& years, const QVariant& state) {
        ASSERT_TRUE(Db().ExecSqlParams(QStringLiteral("Insert Into EquipMent (ID, Code, Name, BeginDate, UseYears, UseState) "
                                                      "Values (?, ?, ?, ?, ?, ?)"),
                                       {id, QStringLiteral("SB%1").arg(id), QStringLiteral("设备%1").arg(id), begin, years,
                                        state}))
            << Db().ErrorText().toStdString();
    }

    // A Null state reads as empty text here.
    QString StateOf(int id) { return Scalar(QStringLiteral("Select UseState From EquipMent Where ID=%1").arg(id)).toString(); }

    platform::ui::ScriptedUi ui;
};

const QVariant kNull = QVariant::fromValue(nullptr);

TEST_P(EquipmentRulesTest, AssetsPastTheirLifeAreScrappedOnce) {
    // 10 x 365 days from 2016-03-01 end on 2026-02-27, two days before the tenth
    // anniversary (two leap days fall inside); from the next day the life is past.
    AddAsset(1, QDate(2016, 3, 1), 10, QStringLiteral("完好"));
    AddAsset(2, QDate(2016, 3, 1), 10, kNull);                    // a Null state is not scrapped yet
    AddAsset(3, QDate(2016, 3, 1), 10, QStringLiteral("已报废"));  // never listed again
    AddAsset(4, QDate(2016, 3, 1), 11, QStringLiteral("完好"));    // life still running
    AddAsset(5, kNull, 1, QStringLiteral("完好"));                  // no start date
    AddAsset(6, QDate(2016, 3, 1), kNull, QStringLiteral("完好"));  // no life
    {
        // Late evening is chosen on purpose: the comparison goes by day, so the hour must not push
        // the asset past its life.
        const core::FixedClock clock(QDateTime(QDate(2026, 2, 27), QTime(23, 0)));
        mdlSystem::EquipAutoBF();
    }
    EXPECT_EQ(StateOf(1), "完好") << "the day the life ends is not past it";
    {
        const core::FixedClock clock(QDateTime(QDate(2026, 2, 28), QTime(8, 0)));
        // The second call finds nothing, because the first has set the state that takes an asset
        // off the list. That accounts for the last of the three messages.
        mdlSystem::EquipAutoBF();
        mdlSystem::EquipAutoBF();
    }
    EXPECT_EQ(StateOf(1), "已报废");
    EXPECT_EQ(StateOf(2), "已报废");
    EXPECT_EQ(StateOf(4), "完好");
    EXPECT_EQ(StateOf(5), "完好");
    EXPECT_EQ(StateOf(6), "完好");
    // The count of 2 covers assets 1 and 2 only, so the asset that was already scrapped is not
    // reported again.
    EXPECT_EQ(ui.Messages(), QStringList({"无有效的报废资产信息！", "自动报废成功，共报废 2个资产！\r[SB1]设备1\r[SB2]设备2\r",
                                          "无有效的报废资产信息！"}));
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_P(EquipmentRulesTest, RentIsDaysSinceLendingTimesTheDayRent) {
    Exec("Insert Into EquipMent (ID, Code, Name, DayRent) Values (1, 'SB1', '水准仪', 12.5)");
    Exec("Insert Into EquipMent (ID, Code, Name, DayRent) Values (2, 'SB2', '全站仪', Null)");
    // SumRent starts at 99, so a record that the rule passes over can be told from one it set to
    // 0.
    const QString lend = QStringLiteral("Insert Into Equip_IO (ID, ObjID, ZCIOType, JCDate, SumRent) Values (?, ?, ?, ?, 99)");
    const QString lent = QStringLiteral("借出");
    // From 7 May 15:30 to 10 May 9:00 is less than three full days, but calendar days count: 3 x
    // 12.5 = 37.5.
    ASSERT_TRUE(Db().ExecSqlParams(lend, {1, 1, lent, QDateTime(QDate(2026, 5, 7), QTime(15, 30))}));
    ASSERT_TRUE(Db().ExecSqlParams(lend, {2, 1, lent, QDate(2026, 5, 10)}));
    ASSERT_TRUE(Db().ExecSqlParams(lend, {3, 1, lent, kNull}));                      // passed over
    ASSERT_TRUE(Db().ExecSqlParams(lend, {4, 1, QStringLiteral("归还"), QDate(2026, 5, 1)})); // not lent
    ASSERT_TRUE(Db().ExecSqlParams(lend, {5, 2, lent, QDate(2026, 5, 1)}));           // no day rent
    // A date two days ahead is not cut off at zero: -2 x 12.5 = -25.
    ASSERT_TRUE(Db().ExecSqlParams(lend, {6, 1, lent, QDate(2026, 5, 12)}));          // lent in the future
    {
        const core::FixedClock clock(QDateTime(QDate(2026, 5, 10), QTime(9, 0)));
        // Running twice must give the same amounts, since the rent is set anew each time and not
        // added to the old sum.
        mdlSystem::EquipAutoCalcRent();
        mdlSystem::EquipAutoCalcRent();
    }
    const auto rent = [&](int id) { return Scalar(QStringLiteral("Select SumRent From Equip_IO Where ID=%1").arg(id)).toDouble(); };
    EXPECT_DOUBLE_EQ(rent(1), 37.5);
    EXPECT_DOUBLE_EQ(rent(2), 0);
    EXPECT_DOUBLE_EQ(rent(3), 99);
    EXPECT_DOUBLE_EQ(rent(4), 99);
    EXPECT_DOUBLE_EQ(rent(5), 0);
    EXPECT_DOUBLE_EQ(rent(6), -25);
    // The message counts lending records and not different assets: records 1, 2, 5 and 6 are
    // written, though they belong to two assets.
    EXPECT_EQ(ui.Messages(), QStringList(2, "自动计算日租金成功，共有 4个资产！\r"));

    Exec("Delete From Equip_IO");
    // The real clock applies here, which does not matter as no lending is left to calculate.
    mdlSystem::EquipAutoCalcRent();
    EXPECT_EQ(ui.Messages().last(), "无有效的资产借出信息！");
}

// The asset list's grid: a header row and one row per asset with its ID.
class AssetGrid {
public:
    // Row 0 is the header, so the first ID lands in row 1 and the numbers given to On count from 1
    // in the order of the list.
    explicit AssetGrid(std::initializer_list<QString> ids) {
        // The size is set first, so that the column and rows filled below exist.
        grid.SetCols(2);
        grid.SetFixedRows(1);
        grid.SetRows(1 + int(ids.size()));
        grid.SetColKey(1, QStringLiteral("ID"));
        int row = 1;
        for (const QString& id : ids)
            grid.SetTextMatrix(row++, 1, id);
    }
    // Selects the row and returns the same grid, because the rule reads its asset from the grid's
    // current row.
    platform::grid::GridControl& On(int row) {
        grid.SetRow(row);
        return grid;
    }
    platform::grid::GridControl grid;
};

TEST_P(EquipmentRulesTest, AnAssetEntryGetsOneDetailRowPerUnitOnce) {
    // Three units, a code and the unsubmitted state are what a successful build needs; the assets
    // that follow each fail or vary one of these.
    Exec("Insert Into EquipMent (ID, Code, Name, Amount, AuthStatus, Address, CKName) "
         "Values (7, 'A01', '测距仪', 3, '未提交/未通过', '二号库', '设备仓')");
    Exec("Insert Into EquipMent (ID, Code, Name, Amount, AuthStatus) Values (8, 'A02', '水准仪', 2, '已审核')");
    Exec("Insert Into EquipMent (ID, Code, Name, Amount, AuthStatus) Values (9, '', '无编码', 2, '未提交/未通过')");
    Exec("Insert Into EquipMent (ID, Code, Name, Amount, AuthStatus) Values (10, 'A10', '零数量', 0, '未提交/未通过')");
    // This row of another asset holds the highest ID, so the new detail rows must continue with
    // 41.
    Exec("Insert Into Equip_MX (ID, ObjID, BarCode) Values (40, 99, 'X')");
    // The ID 0 stands for a row without an asset, and 11 is an ID that is not in the table.
    AssetGrid assets({"7", "8", "9", "10", "0", "11"});

    // Record type 5120 leads to the detail table Equip_MX, as the last test confirms. The second
    // call must find the three rows and refuse.
    mdlSystem::EquipAutoBuildFS(assets.On(1), 5120);
    mdlSystem::EquipAutoBuildFS(assets.On(1), 5120);
    mdlSystem::EquipAutoBuildFS(assets.On(2), 5120);
    mdlSystem::EquipAutoBuildFS(assets.On(3), 5120);
    mdlSystem::EquipAutoBuildFS(assets.On(4), 5120);
    mdlSystem::EquipAutoBuildFS(assets.On(5), 5120);
    mdlSystem::EquipAutoBuildFS(assets.On(6), 5120); // an asset that is gone: logged, no message
    mdlSystem::EquipAutoBuildFS(assets.On(0), 5120); // the header row: nothing

    const platform::db::RecordsetPtr rows = Db().OpenRs(
        "Select ID, ObjID, Code, BarCode, Address, CKName, Amount, LYType, DBState From Equip_MX Where ObjID=7 Order By ID");
    QStringList texts;
    for (; rows && !rows->Eof(); rows->MoveNext()) {
        QStringList cells;
        // Amount goes through a double, so it prints as 1 whatever numeric type the engine
        // returns.
        for (int i = 0; i < 9; ++i)
            cells << (i == 6 ? QString::number(rows->Value(i).toDouble()) : rows->Value(i).toString());
        texts << cells.join(QLatin1Char(' '));
    }
    // The bar code is the asset's code with a three-digit number, A01 and 001 giving A01001. Each
    // row stands for one unit, so its Amount is 1 and not the asset's 3, while the address and
    // store are copied.
    EXPECT_EQ(texts, QStringList({"41 7 A01 A01001 二号库 设备仓 1 入库 调拨中", "42 7 A01 A01002 二号库 设备仓 1 入库 调拨中",
                                  "43 7 A01 A01003 二号库 设备仓 1 入库 调拨中"}));
    // The six messages belong to the first six calls in order. An amount of 0 is no refusal: it
    // ends normally and reports 0 rows.
    EXPECT_EQ(ui.Messages(), QStringList({"自动生成，共有 3个资产！\r", "该资产已经生成资产明细，切勿重复生成资产明细！",
                                          "只有未提交未审核状态才能做生成操作,切勿重复生成资产明细！", "资产编码不能为空！",
                                          "自动生成，共有 0个资产！\r", "请选定资产！"}));
    EXPECT_EQ(ErrorLogText().count("EquipAutoBuildFS(Select * From EquipMent Where ID=11)"), 1)
        << ErrorLogText().toStdString();
}

TEST_P(EquipmentRulesTest, ARecordTypeWithoutADetailTableWritesNothing) {
    Exec("Insert Into EquipMent (ID, Code, Name, Amount, AuthStatus) Values (7, 'A01', '测距仪', 3, '未提交/未通过')");
    Exec("Insert Into EquipMent (ID, Code, Name, Amount, AuthStatus) Values (8, 'A02', '水准仪', 1, '已提交')");
    AssetGrid assets({"7", "8"});
    mdlSystem::EquipAutoBuildFS(assets.On(1), 987654);
    EXPECT_EQ(Scalar("Select Count(*) From Equip_MX").toInt(), 0);
    EXPECT_EQ(ui.Messages(), QStringList());
    // The record type has no definition, so the table name stays empty, which shows as the gap
    // after From in the logged query.
    EXPECT_EQ(ErrorLogText().count("EquipAutoBuildFS(Select Count(*) From  Where ObjID=7)"), 1)
        << ErrorLogText().toStdString();
    // The asset's own refusals come before the detail table is looked for.
    mdlSystem::EquipAutoBuildFS(assets.On(2), 987654);
    EXPECT_EQ(ui.Messages(), QStringList({"只有未提交未审核状态才能做生成操作,切勿重复生成资产明细！"}));
}

TEST_P(EquipmentRulesTest, RecordTypeDefinitionsKeepTheOutputsOfAMissingRow) {
    // The outputs start with recognisable values, so it can be seen whether a lookup wrote to
    // them.
    QString table = QStringLiteral("kept"), preCode = QStringLiteral("kept"), format, dateField = QStringLiteral("kept");
    bool autoCode = true;
    mdlSystem::GetDBTblInfo(987654, table, autoCode, preCode, format, dateField);
    EXPECT_EQ(table, "kept");
    EXPECT_TRUE(autoCode);
    // A row that exists replaces the outputs, even with an empty value: dateField goes from "kept"
    // to "".
    mdlSystem::GetDBTblInfo(5301, table, autoCode, preCode, format, dateField);
    EXPECT_EQ(table, "EquipMent");
    EXPECT_TRUE(autoCode);
    EXPECT_EQ(preCode, "ZC");
    EXPECT_EQ(format, "0000");
    EXPECT_EQ(dateField, "");
    // autoCode has been true up to here, so this second definition is the one that proves the flag
    // is really written.
    mdlSystem::GetDBTblInfo(5120, table, autoCode, preCode, format, dateField);
    EXPECT_EQ(table, "Equip_MX");
    EXPECT_FALSE(autoCode);
}

QV_LOOKUP_ON_BOTH_ENGINES(EquipmentRulesTest);

} // namespace equipmentrules
