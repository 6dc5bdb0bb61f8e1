#include "reports/ReportEnginesFixture.h"

#include "core/RunGlobals.h"
#include "platform/base/Variant.h"
#include "platform/grid/GridControl.h"
#include "reports/analyses/equipment/EquipmentAnalyses.h"

#include <QFile>

// The asset register's in/out analysis and the equipment cost analysis on a
// fixture of the test's own assets, lines, running days and costs.
namespace equipmentanalysestests {

using reportstest::ReportEngines;

class EquipmentAnalyses : public ReportEngines {
protected:
    void SetUp() override {
        ReportEngines::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        core::gUserID = 7;
        for (const char* table : {"Equip_ZCIO", "Equip_ZCCZ", "EQUIP_DAYS", "Equip_FY"})
            Exec(QStringLiteral("Delete From ") + QLatin1String(table));
        Exec(QStringLiteral("Update EquipMent Set LJYZHours=0, InMoney=0, OutMoney=0"));
        const struct {
            int id;
            const char* name;
            const char* model; // null for none
            const char* type;
        } assets[] = {{3840, "手套", nullptr, "库存物资"}, {3841, "口罩", nullptr, "库存物资"},
                      {3842, "挖掘机", "PC200", "固定资产"}};
        for (const auto& a : assets)
            Exec(QStringLiteral("Insert Into EquipMent (ID, GroupID, Code, Name, XHType, EquipType, EmpMan, Vender, "
                                "BuyDate) Values (?, 102, ?, ?, ?, ?, ?, ?, ?)"),
                 {a.id, QStringLiteral("T%1").arg(a.id), QString::fromUtf8(a.name),
                  a.model ? QVariant(QString::fromUtf8(a.model)) : platform::Null(), QString::fromUtf8(a.type),
                  QStringLiteral("李工"), a.id == 3841 ? platform::Null() : QVariant(QStringLiteral("东方公司")),
                  QDate(2026, 3, 1).startOfDay()});
    }
    void Line(int asset, const char* type, double amount, double price, const QDateTime& when,
              const char* state = "办理审结") {
        Exec(QStringLiteral("Insert Into Equip_ZCIO (ObjID, ZCIOType, AmountEx, Price, SumP, AuthStatus, BillDate) "
                            "Values (?, ?, ?, ?, ?, ?, ?)"),
             {asset, QString::fromUtf8(type), amount, price, amount * price, QString::fromUtf8(state), when});
    }
    static QDateTime At(int m, int d, int h = 9) { return QDateTime(QDate(2026, m, d), QTime(h, 0)); }
    QStringList Result(const QStringList& fields) const {
        QStringList lines;
        if (!rs)
            return {QStringLiteral("<no recordset>")};
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            for (const QString& f : fields) {
                const QVariant v = rs->Value(f);
                cells << (platform::IsNull(v) ? QStringLiteral("-")
                          : v.typeId() == QMetaType::QString ? v.toString()
                                                             : QString::number(v.toDouble()));
            }
            lines << cells.join(QLatin1Char(' '));
        }
        return lines;
    }
    QString ErrorLog() const {
        QFile file(folder.Path() + QStringLiteral("/Log/ErrorOper.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    platform::grid::GridControl grid;
    platform::db::RecordsetPtr rs;
};

TEST_P(EquipmentAnalyses, StockMaterialsKeepOneBalancePerNameAndModel) {
    Line(3806, "入库", 200, 35, At(3, 5));
    Line(3806, "出库", 60, 35, At(4, 10));
    Line(3806, "出库", 20, 35, At(4, 11), "未审核"); // not through its approval
    Line(3807, "入库", 500, 12, At(3, 5));
    Line(3807, "出库", 120, 12, At(5, 18, 17));   // late on the last day
    Line(3807, "出库", 30, 12, At(5, 19));       // after the period
    Line(3840, "入库", 100, 5, At(4, 1));        // two names without a model
    Line(3841, "入库", 50, 2, At(4, 2));
    Line(3841, "出库", 10, 2, At(4, 3));
    Line(3842, "入库", 1, 120000, At(4, 1));     // a fixed asset
    QString condition = QStringLiteral("  ");
    mdlRpt::AnlyEquipIO(rs, grid, QStringLiteral("2026-03-01"), QStringLiteral("2026-05-18"),
                        QStringLiteral("库存物资"), condition, 0, 0);
    QStringList lines = Result({"NameX", "Amount1", "Amount2", "Amount3", "SumP3"});
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"口罩_ 0 10 40 80", "口罩_ 50 0 50 100", "安全帽_标准型 0 60 140 4900",
                                  "安全帽_标准型 200 0 200 7000", "手套_ 100 0 100 500", "钢丝绳_Φ16 0 120 380 4560",
                                  "钢丝绳_Φ16 500 0 500 6000"}));
    EXPECT_TRUE(condition.isEmpty()) << "the condition is trimmed in place";
    EXPECT_EQ(grid.Rows() - grid.FixedRows(), 7);
    // The memo joins the purchase date, the keeper and the supplier; a missing one stays empty.
    EXPECT_EQ(Column("Select MemoF From Anly_EquipIO" + QString(DbType() == 1 ? "007" : "") +
                     " Where NameX='口罩_' And Amount2=0"),
              QStringList{"2026-03-01_李工_"});

    // A condition of the window narrows the lines; one starting with "and" too.
    for (const char* text : {"Name='手套'", "and Name='手套'", "AND Name='手套'"}) {
        QString narrowed = QString::fromUtf8(text);
        mdlRpt::AnlyEquipIO(rs, grid, QStringLiteral("2026-03-01"), QStringLiteral("2026-05-18"),
                            QStringLiteral("库存物资"), narrowed, 0, 0);
        EXPECT_EQ(Result({"NameX", "Amount3"}), QStringList{"手套_ 100"}) << text;
    }
}

// A row the database refuses to update is logged; the rows after it keep
// their running balance and the grid shows every line of the period.
TEST_P(EquipmentAnalyses, ABalanceRowThatCannotBeWrittenIsLoggedAndTheRunGoesOn) {
    // Two balances of 140 cannot both be stored under a unique index, which
    // the user's copy takes over from the result table.
    Exec(QStringLiteral("Create Unique Index qv_one_balance On Anly_EquipIO (Amount3) Where Amount3 > 0"));
    Line(3806, "入库", 140, 35, At(3, 5));
    Line(3807, "入库", 200, 12, At(3, 6));
    Line(3807, "出库", 60, 12, At(4, 10));
    Line(3807, "出库", 40, 12, At(4, 20));
    QString condition;
    mdlRpt::AnlyEquipIO(rs, grid, QStringLiteral("2026-03-01"), QStringLiteral("2026-05-18"),
                        QStringLiteral("库存物资"), condition, 0, 0);
    EXPECT_EQ(Result({"NameX", "Amount3"}), (QStringList{"安全帽_标准型 140", "钢丝绳_Φ16 200", "钢丝绳_Φ16 0",
                                                         "钢丝绳_Φ16 100"}))
        << "the refused row alone keeps the 0 it was inserted with" << ErrorLog().toStdString();
    EXPECT_EQ(grid.Rows() - grid.FixedRows(), 4);
    EXPECT_TRUE(ErrorLog().contains(QStringLiteral("AnlyEquipIO"))) << ErrorLog().toStdString();
}

TEST_P(EquipmentAnalyses, FixedAssetsRunOneBalanceThroughEveryRow) {
    Line(3842, "入库", 1, 120000, At(3, 20));
    Line(3842, "出库", 1, 120000, At(4, 1));
    Line(3805, "入库", 1, 86000, At(3, 2));
    Line(3806, "入库", 200, 35, At(3, 5)); // a stock material
    QString condition;
    mdlRpt::AnlyEquipIO(rs, grid, QStringLiteral("2026-03-01 00:00:00"), QStringLiteral("2026-12-31 23:59:59"),
                        QStringLiteral("固定资产"), condition, 0, 1);
    const QStringList lines = Result({"Name", "Amount3", "SumP3"});
    ASSERT_EQ(lines.size(), 3) << lines.join('|').toStdString();
    EXPECT_EQ(lines.last().section(' ', 1), QStringLiteral("1 86000")) << "the last row holds the sum of all rows";
    EXPECT_FALSE(lines.filter(QStringLiteral("挖掘机")).isEmpty());

    // A start after the end finds nothing and writes nothing.
    mdlRpt::AnlyEquipIO(rs, grid, QStringLiteral("2026-12-31"), QStringLiteral("2026-01-01"),
                        QStringLiteral("固定资产"), condition, 0, 0);
    EXPECT_TRUE(Result({"Name"}).isEmpty());
    EXPECT_EQ(ErrorLog(), QString());

    // A date that is none is refused before any statement is built from it.
    mdlRpt::AnlyEquipIO(rs, grid, QStringLiteral("2026-03-01' Or 1=1 --"), QStringLiteral("2026-12-31"),
                        QStringLiteral("固定资产"), condition, 0, 0);
    EXPECT_TRUE(Result({"Name"}).isEmpty());
    EXPECT_TRUE(ErrorLog().contains(QStringLiteral("日期格式不正确"))) << ErrorLog().toStdString();
}

TEST_P(EquipmentAnalyses, CostAnalysisSumsThePeriodIntoTheUsersTableAndLeavesTheRegisterAlone) {
    const auto day = [&](int equip, const QDateTime& when, double hours, double income) {
        Exec(QStringLiteral("Insert Into EQUIP_DAYS (ObjID, MonthL, MonthN, LJYZHours, YZMoney) Values (?, ?, ?, ?, ?)"),
             {equip, when, when, hours, income});
    };
    const auto cost = [&](int equip, const QDateTime& when, double repair, double fuel) {
        Exec(QStringLiteral("Insert Into Equip_FY (ObjID, TJDate, WXF, RANYOU, SGF, ZJF, WXHJXF, RYFY, GPSF, WXCLF, RHYF) "
                            "Values (?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0)"),
             {equip, when, repair, fuel});
    };
    day(1001, At(11, 1, 0), 8, 3000);   // on the first day, at midnight
    day(1001, At(11, 30, 18), 4, 1000); // late on the last day
    day(1001, At(12, 1, 0), 9, 9999);   // after the period
    cost(1001, At(11, 15), 1200, 800);
    day(1002, At(11, 10), 2, 500);
    cost(1002, At(11, 12), 700, 0);     // costs above income
    cost(3840, At(11, 12), 50, 0);      // no income: not listed
    Exec(QStringLiteral("Update EquipMent Set InMoney=777 Where ID=3841")); // a stale value of the register
    mdlRpt::AnlySBTJ(rs, grid, QStringLiteral("2026-11-01"), QStringLiteral("2026-11-30"), QString());
    QStringList lines = Result({"ID", "LJYZHours", "InMoney", "OutMoney", "YKMoney", "PerYK"});
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"1001 12 4000 2000 2000 0.5", "1002 2 500 700 -200 -0.4"}));
    EXPECT_EQ(Column("Select InMoney From EquipMent Where ID=1001"), QStringList{"0"}) << "the register is not written";
    EXPECT_GE(grid.Rows() - grid.FixedRows(), 3) << "two equipment and the grand total";
    EXPECT_EQ(ErrorLog(), QString());

    // A condition naming a column the costs lack drops the costs and keeps the running figures.
    mdlRpt::AnlySBTJ(rs, grid, QStringLiteral("2026-11-01"), QStringLiteral("2026-11-30"),
                     QStringLiteral("YZMoney>600"));
    EXPECT_EQ(Result({"ID", "InMoney", "OutMoney"}), QStringList{"1001 4000 0"});
    EXPECT_TRUE(ErrorLog().contains(QStringLiteral("可能有数据字段溢出")));
}

REPORT_ENGINES(EquipmentAnalyses);

} // namespace equipmentanalysestests
