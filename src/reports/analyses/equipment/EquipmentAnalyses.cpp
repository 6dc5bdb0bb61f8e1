// The asset register's in/out lines with their running balance, and the
// equipment cost and profit analysis.
#include "EquipmentAnalyses.h"

#include "core/ErrorLog.h"
#include "core/SqlWorkTables.h"
#include "grid/mdlGridExPaged.h"
#include "platform/db/DbGate11.h"
#include "reports/AnalysisDispatch.h"
#include "reports/analyses/AnalysisFrame.h"
#include "reports/analyses/PeriodBounds.h"
#include "security/DataScope.h"

#include <QDateTime>

namespace mdlRpt {

using namespace frame;
using platform::db::RecordsetPtr;
using platform::grid::GridControl;

namespace {

const QString kEquipIOFixedAsset = QStringLiteral("固定资产");
const QString kEquipIOApproved = QStringLiteral("办理审结");

// The columns the in/out lines bring into the result as they stand.
const QString kEquipIOColumns =
    QStringLiteral("Vender,EmpMan,BuyDate,Department,UseDepartMent,SumMary,BillDate,SJSubject,LBSubject,EquipType,"
                   "LYType,ZCIOType,Code,Name,BarCode,XHType,BGMan,Unit,Price,SumP,AccountType,GroupID,AmountEx,"
                   "Amount1,SumP1,Amount2,SumP2");

// The text in front of the analysis' own conditions: the window's condition
// followed by " And ", or "1=1 And " without one.
QString ConditionPrefix(QString& condition) {
    condition = condition.trimmed();
    if (condition.isEmpty())
        return QStringLiteral("1=1 And ");
    if (condition.left(3).toLower() == QLatin1String("and"))
        return QStringLiteral("1=1 ") + condition + QStringLiteral(" And ");
    return condition + QStringLiteral(" And ");
}

// A date as the memo shows it: the day alone at midnight, with its time otherwise.
QString DayText(const QVariant& value) {
    const QDateTime when = value.toDateTime();
    if (!when.isValid())
        return Text(value);
    return when.time() == QTime(0, 0) ? when.toString(QStringLiteral("yyyy-MM-dd"))
                                      : when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The name key of every row: name and model joined by "_", matched
// NULL-safely (no model and an empty one are one model).
void WriteNameKeys(const QString& table, QString& statement) {
    statement = Db().DBType == 1
                    ? QStringLiteral("Update %1 Set NameX=IsNull(Name,'')+'_'+IsNull(XHType,'')").arg(table)
                    : QStringLiteral("Update %1 Set NameX=Name & '_' & XHType").arg(table);
    if (!Exec(statement))
        mdlFile::WriteErrorLog("mdlRpt", QStringLiteral("AnlyEquipIO"), statement, Db().ErrorText());
}

// The running balance row by row, in the order the result is shown, with
// each row's memo: one balance through every fixed asset, a new one at each
// name and model of the stock materials. A row whose update fails is logged
// and the pass goes on: the balance is carried in memory, so the rows after
// it still show theirs, and the grid is loaded with every line of the period.
void WriteBalances(const QString& table, bool oneBalance, QString& statement) {
    statement = QStringLiteral("Select * From ") + table + QStringLiteral(" Order By NameX,BillDate,ID");
    const RecordsetPtr rows = OpenOrRaise(statement);
    statement = QStringLiteral("Update %1 Set MemoF=?,Amount3=?,SumP3=? Where ID=?").arg(table);
    double amount = 0;
    double value = 0;
    QString previous;
    ForEachRow(rows, [&](platform::db::Recordset& row) {
        const QString key = Text(row.Value(QStringLiteral("NameX")));
        // Texts compare without regard to case, as the database groups them.
        if (!oneBalance && key.compare(previous, Qt::CaseInsensitive) != 0) {
            amount = 0;
            value = 0;
        }
        previous = key;
        amount += Number(row.Value(QStringLiteral("Amount1"))) - Number(row.Value(QStringLiteral("Amount2")));
        value += Number(row.Value(QStringLiteral("SumP1"))) - Number(row.Value(QStringLiteral("SumP2")));
        const QString memo = DayText(row.Value(QStringLiteral("BuyDate"))) + QLatin1Char('_') +
                             Text(row.Value(QStringLiteral("EmpMan"))) + QLatin1Char('_') +
                             Text(row.Value(QStringLiteral("Vender")));
        if (!Exec(statement, {memo, amount, value, row.Value(QStringLiteral("ID"))}))
            mdlFile::WriteErrorLog("mdlRpt", QStringLiteral("AnlyEquipIO"), statement, Db().ErrorText());
    });
}

// The register's columns but the three the cost analysis sums, as the list shows them beside the sums.
QString EquipmentColumns() {
    const RecordsetPtr shape = OpenOrRaise(QStringLiteral("Select * From EquipMent Where 1=0"));
    QStringList columns;
    for (int i = 0; i < shape->FieldCount(); ++i) {
        const QString name = shape->Fields(i).Name();
        if (!QStringList{QStringLiteral("LJYZHours"), QStringLiteral("InMoney"), QStringLiteral("OutMoney")}.contains(
                name, Qt::CaseInsensitive))
            columns << QStringLiteral("E.") + name;
    }
    return columns.join(QLatin1Char(','));
}

} // namespace

void AnlyEquipIO(RecordsetPtr& rs, GridControl& grid, const QString& start, const QString& end,
                 const QString& assetType, QString& condition, long showSubtotals, long showTotal) {
    const ProgressCaption progress(QStringLiteral("正在进行库存物资登记分析"));
    QString statement;
    Trap trap("AnlyEquipIO", {457, 3265});
    QString table;
    trap.Step([&] {
        table = mdlSystem::GetUserTmpTable(QStringLiteral("Anly_EquipIO"), false, QString());
        mdlSystem::DBAdoDelTable(&Db(), table);
        statement = QStringLiteral("Select * From ") + table;
        rs = OpenOrRaise(statement);
    }, statement);
    if (trap.Ended())
        return;
    const bool fixedAsset = assetType == kEquipIOFixedAsset;
    trap.Step([&] {
        const QString view = fixedAsset ? QStringLiteral("v_Equip_ZCOper") : QStringLiteral("v_Equip_ZCIOEx");
        const QString scope = mdlSystem::GetPermGroupFilter(QStringLiteral("Sys_UGroup"), QStringLiteral("GroupID"), 0, 0, 0);
        const Period period = PeriodOf(start, end);
        QString where = ConditionPrefix(condition) + QStringLiteral("EquipType=? And AuthStatus=? And ");
        if (!scope.trimmed().isEmpty())
            where += scope + QStringLiteral(" And ");
        statement = QStringLiteral(" Insert Into %1 (%2) Select %2 From %3 Where %4 BillDate >= ? And BillDate < ?")
                        .arg(table, kEquipIOColumns, view, where);
        // A failed insert is logged with its statement; the run goes on with what the table holds.
        if (!Exec(statement, {assetType, kEquipIOApproved, period.from, period.before}))
            mdlFile::WriteErrorLog("mdlRpt", QStringLiteral("AnlyEquipIO"), statement, Db().ErrorText());
    }, statement);
    trap.Step([&] { WriteNameKeys(table, statement); }, statement);
    trap.Step([&] { WriteBalances(table, fixedAsset, statement); }, statement);
    trap.Step([&] {
        statement = QStringLiteral("Select * From ") + table + QStringLiteral(" Order By NameX,BillDate,ID");
        rs = OpenOrRaise(statement);
        mdlGridEx::LoadGridByRsSum(grid, *rs, showSubtotals != 0, showTotal != 0, true, 0, 0, 0);
    }, statement);
}

void AnlySBTJ(RecordsetPtr& rs, GridControl& grid, const QString& start, const QString& end,
              const QString& condition) {
    const ProgressCaption progress(QStringLiteral("正在进行设备统计"));
    QString statement;
    Trap trap("AnlySBTJ", {457, 3265}, Trap::After::Continue, QStringLiteral("可能有数据字段溢出"));
    QString result;
    QString sums;
    trap.Step([&] {
        result = mdlSystem::GetUserTmpTable(QStringLiteral("Anly_SBFYTJ"), false, QString());
        mdlSystem::DBAdoDelTable(&Db(), result);
        sums = mdlSystem::GetUserTmpTable(QStringLiteral("Anly_SBFYTJ"), true, QStringLiteral("1"));
        mdlSystem::DBAdoDelTable(&Db(), sums);
        rs = OpenOrRaise(QStringLiteral("Select * From ") + result);
    });
    const QString cond = NormaliseCondition(condition);
    Period period;
    bool datesRead = false;
    trap.Step([&] {
        period = PeriodOf(start, end);
        datesRead = true;
    });
    // Each source's sums as rows of the working table; a source whose
    // statement fails (a condition naming a column it lacks) adds nothing.
    const struct {
        const char* column;
        const char* sum;
        const char* source;
        const char* date;
    } parts[] = {{"LJYZHours", "Sum(LJYZHours)", "EQUIP_DAYS", "MonthN"},
                 {"InMoney", "Sum(YZMoney)", "EQUIP_DAYS", "MonthN"},
                 {"OutMoney", "Sum(ZJF+GPSF+RYFY+RANYOU+WXF+RHYF+WXHJXF+WXCLF)", "Equip_FY", "TJDate"}};
    for (const auto& part : parts) {
        if (!datesRead || sums.isEmpty())
            break;
        trap.Step([&] {
            statement = QStringLiteral("Insert Into %1 (ObjID,%2) Select ObjID,%3 As %2 From %4 Where 1=1 %5 And %6 >= ? "
                                       "And %6 < ? Group By ObjID")
                            .arg(sums, QLatin1String(part.column), QLatin1String(part.sum), QLatin1String(part.source),
                                 cond, QLatin1String(part.date));
            ExecOrRaise(statement, {period.from, period.before});
        }, statement);
    }
    trap.Step([&] {
        statement = QStringLiteral("Insert Into %1 (ObjID,LJYZHours,InMoney,OutMoney) Select ObjID,Sum(LJYZHours),"
                                   "Sum(InMoney),Sum(OutMoney) From %2 Group By ObjID")
                        .arg(result, sums);
        ExecOrRaise(statement);
        // The rate is a share of the income; without income there is none.
        statement = QStringLiteral("Update %1 Set YKMoney=InMoney-OutMoney,PerYK=IIf(InMoney>0,(InMoney-OutMoney)/InMoney,0)")
                        .arg(result);
        if (Db().DBType == 1)
            statement = QStringLiteral("Update %1 Set YKMoney=InMoney-OutMoney,PerYK=Case When InMoney>0 Then "
                                       "(InMoney-OutMoney)/InMoney Else 0 End")
                            .arg(result);
        ExecOrRaise(statement);
    }, statement);
    trap.Step([&] {
        statement = QStringLiteral("Select %1,S.LJYZHours,S.InMoney,S.OutMoney,S.YKMoney,S.PerYK From EquipMent E Inner "
                                   "Join %2 S On E.ID=S.ObjID Where S.InMoney>0 Order By E.Code")
                        .arg(EquipmentColumns(), result);
        RecordsetPtr list = OpenOrRaise(statement);
        rs = list;
        mdlGridEx::LoadGridByRsSum(grid, *rs, false, true, true, 0, 0, 0);
    }, statement);
}

void RegisterEquipmentAnalyses() {
    const auto equipIO = [](const QString& assetType) {
        return [assetType](reports::AnalysisArgs& a) {
            QString condition = a.queryCondition;
            // The in/out lists take the boxes' ticks as they stand, shown or not.
            const auto box = [&a](const char* name) {
                return a.options.value(QString::fromLatin1(name)).toInt() != 0 ? 1L : 0L;
            };
            AnlyEquipIO(a.rs, a.grid, a.start, a.end, assetType, condition, box("chkShowXJ"), box("chkShowZJ"));
        };
    };
    using reports::DateRange;
    reports::RegisterAnalysis(5117, equipIO(kEquipIOFixedAsset), DateRange::Read);
    reports::RegisterAnalysis(6097, equipIO(QStringLiteral("库存物资")), DateRange::Read);
    reports::RegisterAnalysis(
        6122, [](reports::AnalysisArgs& a) { AnlySBTJ(a.rs, a.grid, a.start, a.end, a.queryCondition); },
        DateRange::Read);
}

} // namespace mdlRpt
