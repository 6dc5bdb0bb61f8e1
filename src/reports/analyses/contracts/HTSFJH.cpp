// Contract receivable and payable plan: contract sums, instalments by month
// and by ten-day part of the start month, received and signed figures,
// differences and area prices, per contract or per project group.
#include "ContractAnalyses.h"

#include "../AnalysisFrame.h"
#include "../PeriodBounds.h"

#include "core/Numbers.h"
#include "core/SqlWorkTables.h"
#include "core/SqlText.h"
#include "grid/mdlGridExMarks.h"
#include "grid/mdlGridExPaged.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"

#include <algorithm>
#include <array>
#include <functional>

namespace mdlRpt {

using namespace frame;

namespace {

// One report type's settings. The groups decide what a row of the plan stands for, and the flags
// switch on the optional steps in AnlyHTSFJH, so a new type is mostly a new entry in Variants.
struct Variant {
    long gridType;
    QStringList groups;  // the grouping fields; Code alone is one row per contract
    bool monthHeaders;   // month columns headed by the period's months
    bool areas;          // the project's areas and prices per area
    bool categoryPrices; // a price per area for each contract category
    bool needsProject;   // refused without a project
};

// The table is built on the first call and lives until the program ends, which is why VariantOf
// can hand out pointers into it. The types with areas or category prices all group by XMName, and
// they must, because those steps find their rows by the project name.
const std::array<Variant, 7>& Variants() {
    static const std::array<Variant, 7> variants = [] {
        const QStringList project{QStringLiteral("XMName")};
        const QStringList projectVendor{QStringLiteral("XMName"), QStringLiteral("Vender")};
        const QStringList projectCategory{QStringLiteral("XMName"), QStringLiteral("GCLBCode"), QStringLiteral("GCLB"),
                                          QStringLiteral("Vender")};
        return std::array<Variant, 7>{{
            {4140, {QStringLiteral("Code")}, true, false, false, false},
            {4141, projectCategory, false, true, false, true},
            {4142, project, false, true, false, false},
            {4143, project, false, true, true, false},
            {4144, projectVendor, true, false, false, false},
            {4145, projectCategory, false, true, false, true},
            {4146, project, false, true, false, false},
        }};
    }();
    return variants;
}

// An unknown type gives a null pointer, and AnlyHTSFJH then leaves without touching the grid or
// the table.
const Variant* VariantOf(long gridType) {
    for (const Variant& v : Variants()) {
        if (v.gridType == gridType)
            return &v;
    }
    return nullptr;
}

// The row key: the grouping fields' texts joined, an empty field read as
// the empty text, so a group with an empty field still finds its row.
QString KeyExpression(const QStringList& groups) {
    // For XMName and Vender the server text is ''+IsNull(XMName,'')+IsNull(Vender,'') As NameX.
    // IsNull is needed because + with a Null makes the whole key Null. Rows stores this key and
    // Spread looks it up again, so both must use the same expression.
    QStringList parts;
    if (Db().DBType == 1) {
        for (const QString& g : groups)
            parts << QStringLiteral("IsNull(%1,'')").arg(g);
        return QStringLiteral("''+") + parts.join(QLatin1Char('+')) + QStringLiteral("  As NameX");
    }
    // Here & already reads a Null as the empty text, so the fields need no wrapping.
    return QStringLiteral("'' & ") + groups.join(QStringLiteral(" & ")) + QStringLiteral("  As NameX");
}

// The window's condition in front of a statement's own conditions.
QString ConditionPrefix(const QString& condition) {
    // The result always ends in "And ", so whatever follows must be a condition, if need be just
    // 1=1. An empty condition gives "1=1 And ", and "and Code='X'" gives "1=1 and Code='X' And ".
    const QString text = condition.trimmed();
    QString prefix;
    if (text.isEmpty())
        prefix = QStringLiteral("1=1 And ");
    else if (text.left(3).toLower() == QLatin1String("and"))
        prefix = QStringLiteral("1=1 ") + text + QStringLiteral(" And ");
    else
        prefix = text + QStringLiteral(" And ");
    // Only date literals change for the server: a "#" the user typed sits
    // inside a quoted value and stays part of it.
    if (Db().DBType == 1)
        prefix = core::DateLiteralsForServer(prefix);
    return prefix;
}

// Keeps the time down to the second, which the month and ten-day ends at 23:59:59 rely on.
QString Literal(const QDateTime& when) { return DateLiteral(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))); }

// Hides every month column, then heads and shows the period's columns.
void WriteMonthHeaders(GridControl& grid, const QDate& start, int columns) {
    // All twelve are hidden first, so a short period does not leave columns of a longer earlier
    // run on view. A column the grid does not have is passed over here and below.
    for (int k = 1; k <= 12; ++k) {
        if (const int col = grid.ColIndex(QStringLiteral("YSFM%1").arg(k)); col >= 0)
            grid.SetColHidden(col, true);
    }
    // The header text goes into rows 0 to this one. The lower limit of 0 keeps the range valid for
    // a grid without fixed rows.
    const int lastHeader = std::max(0, grid.FixedRows() - 1);
    for (int k = 1; k <= columns; ++k) {
        const int col = grid.ColIndex(QStringLiteral("YSFM%1").arg(k));
        if (col < 0)
            continue;
        grid.SetCell(platform::grid::CellText, 0, col, lastHeader, col,
                     contracts::MonthHeader(start.year(), start.month(), k));
        grid.SetColHidden(col, false);
    }
}

// One run of the plan on the user's table. Rows must come first: it creates the rows, and the
// later steps only update them, found by NameX or by the project name. The condition, key and
// grouping texts are prepared once in the constructor so that all queries select and group alike.
class PlanRun {
public:
    PlanRun(const Variant& variant, const QString& table, const QString& condition)
        : table(table), prefix(ConditionPrefix(condition)), key(KeyExpression(variant.groups)),
          g(variant.groups.join(QLatin1Char(','))), perContract(variant.gridType == 4140),
          // The grouped rows leave out contracts without a project, so their figures stay out too.
          own(perContract ? QString() : QStringLiteral("XMName<>'' And ")) {}

    // One trap serves all steps of the run, so a failure in one of them shows in Ended() for those
    // that follow. The statement beside it holds the SQL set last, which AnlyHTSFJH passes on as
    // context when it loads the grid.
    Trap trap{"AnlyHTSFJH", {381, 3265}};
    QString statement;

    void Exec(const QString& sql, const QVariantList& params = {}) {
        statement = sql;
        trap.Step([&] { ExecOrRaise(sql, params); }, sql);
    }

    // Each row of the query gives one column of its group's row the value of field.
    void Spread(const QString& query, const std::function<QString(platform::db::Recordset&)>& column,
                const QString& field) {
        // A value replaces what the column holds and is not added to it, so the query must give at
        // most one row per group and target column. With key P1, target YSFM3 and 500 as the
        // field, the update sets YSFM3= 500 where NameX is P1. The key is passed as a parameter
        // because it is made of entered texts. A row whose target is empty is left out.
        statement = query;
        RecordsetPtr rows;
        trap.Step([&] { rows = OpenOrRaise(query); }, query);
        ForEachRow(rows, [&](platform::db::Recordset& row) {
            if (trap.Ended())
                return;
            const QString target = column(row);
            if (target.isEmpty())
                return;
            QString update;
            trap.Step(
                [&] {
                    update = QStringLiteral("Update %1 Set %2= %3  Where NameX =  ?")
                                 .arg(table, target, PlainNumber(Number(row.Value(field))));
                    statement = update;
                    ExecOrRaise(update, {Text(row.Value(QStringLiteral("NameX")))});
                },
                update);
        });
    }

    // Creates one row per contract, or one per group with the contract figures summed. The
    // comparison XMName<>'' drops empty project names and Nulls alike, and the later queries
    // repeat it through own.
    void Rows() {
        if (perContract) {
            Exec(QStringLiteral(
                     " Insert   Into   %1   (NameX,ObjID,TotalPrice,BZRate,AuthMoney,AuthDiffMoney,SumWSFMoney,"
                     "SumYSFMoney,SumCont)  Select %2 ,ID ,TotalPrice,BZRate,AuthMoney,AuthDiffMoney,"
                     "SumWSFMoney,SumYSFMoney,SumCont From  HTB    Where %3  1=1")
                     .arg(table, key, prefix));
            return;
        }
        Exec(QStringLiteral(
                 " Insert   Into   %1   (NameX, %2 ,TotalPrice,AuthMoney,AuthDiffMoney,SumWSFMoney,SumYSFMoney,"
                 "SumCont)  Select %3   , %2 ,Sum(TotalPrice),Sum(AuthMoney),Sum(AuthDiffMoney),"
                 "Sum(SumWSFMoney),Sum(SumYSFMoney),Sum(SumCont) From  HTB    Where %4  XMName<>'' Group BY %2 ")
                 .arg(table, g, key, prefix));
    }

    // Sums the instalments due in the period by year and month and puts them into the column
    // counted from the start month. For a period from November 2019, November goes to YSFM1 and
    // January 2020 to YSFM3. SumYSFM is added up from the twelve columns, so an instalment without
    // a column is not in it. Differences reads SumYSFM and therefore has to run later.
    void MonthPlan(const QDate& start, const QString& from, const QString& to) {
        const QString query = QStringLiteral("SELECT %1, %2 , Year(YSDate) AS LYear, Month(YSDate) AS LMonth, "
                                             "sum(YSMoney) AS YSM  From v_HT_SFJH Where %3 %4 YSDate >= %5  And   "
                                             "YSDate <= %6 GROUP BY %2 , Year(YSDate), Month(YSDate) ")
                                  .arg(key, g, prefix, own, from, to);
        Spread(
            query,
            [&](platform::db::Recordset& row) {
                const int k =
                    contracts::MonthColumn(start.year(), start.month(), int(Number(row.Value(QStringLiteral("LYear")))),
                                           int(Number(row.Value(QStringLiteral("LMonth")))));
                return k > 0 ? QStringLiteral("YSFM%1").arg(k) : QString();
            },
            QStringLiteral("YSM"));
        Exec(QStringLiteral(
                 "Update  %1 Set SumYSFM =YSFM1+YSFM2+YSFM3+YSFM4+YSFM5+YSFM6+YSFM7+YSFM8+YSFM9+YSFM10+YSFM11+"
                 "YSFM12")
                 .arg(table));
        Exec(QStringLiteral("Update  %1 Set SumWSFMJ =SumWSFMoney-SumYSFM").arg(table));
    }

    // The start month's days 1 to 10, 11 to 20 and 21 to its end, whatever the period's length.
    void TenDayParts(const QDate& firstOfMonth) {
        // Each part ends one second before the next begins, so none overlap. For February 2019 the
        // bounds are the 1st, 11th and 21st and 1 March, and the last part ends on 28 February at
        // 23:59:59. A part lies within one month, so grouping by Month still gives one row per
        // group, as Spread needs.
        const std::array<QDate, 4> bounds{firstOfMonth, firstOfMonth.addDays(10), firstOfMonth.addDays(20),
                                          firstOfMonth.addMonths(1)};
        for (int d = 1; d <= 3; ++d) {
            const QString from = Literal(QDateTime(bounds[size_t(d - 1)], QTime(0, 0)));
            const QString to = Literal(QDateTime(bounds[size_t(d)], QTime(0, 0)).addSecs(-1));
            const QString query = QStringLiteral("SELECT %1, %2 ,  sum(YSMoney) AS YSM  From v_HT_SFJH Where %3 %4 "
                                                 "YSDate >= %5  And   YSDate <= %6 GROUP BY %2 , Month(YSDate) ")
                                      .arg(key, g, prefix, own, from, to);
            const QString column = QStringLiteral("YSFD%1").arg(d);
            Spread(
                query, [column](platform::db::Recordset&) { return column; }, QStringLiteral("YSM"));
        }
    }

    // The two bounds are those of the whole start month and not of the report period. Receipts are
    // taken by their SSDate and signed contracts by their BillDate. A group without either in that
    // month is not updated.
    void StartMonth(const QString& from, const QString& to) {
        Spread(
            QStringLiteral("Select %1,%2, Sum(SSMoney) As SFKMoney From v_HTSFB   Where %3 %4 SSDate >= %5  And   "
                           "SSDate <= %6 GROUP BY %2  ")
                .arg(key, g, prefix, own, from, to),
            [](platform::db::Recordset&) { return QStringLiteral("CurSFKMoney"); }, QStringLiteral("SFKMoney"));
        Spread(
            QStringLiteral("Select %1,%2, Sum(TotalPrice) As CurQDMoney From HTB   Where %3 %4 BillDate >= %5  And   "
                           "BillDate <= %6 GROUP BY %2  ")
                .arg(key, g, prefix, own, from, to),
            [](platform::db::Recordset&) { return QStringLiteral("CurQDMoney"); }, QStringLiteral("CurQDMoney"));
    }

    // The pieces run in the order listed: SumGD2 reads the SumGD1 stored just before it, and
    // SumJDWSF is set to 0 before the rows with something open overwrite it. With TotalPrice 1000,
    // AuthDiffMoney 100, SumYSFMoney 300, SumWSFMoney 650, SumCont 200 and SumYSFM 500 the results
    // are SumGD1 600, SumGD2 50, SumGD3 250, SumGD4 -100, SumGD5 150 and SumJDWSF 0.
    void Differences() {
        // What the progress leaves open is never below nothing: a contract
        // received ahead of its progress (or without any progress recorded)
        // has nothing open by it, and keeps the signed figure in SumGD4.
        for (const char* piece :
             {" Set SumJDWSF = 0", " Set SumJDWSF = SumCont-SumYSFMoney Where SumCont>SumYSFMoney",
              " Set SumGD1 = TotalPrice-AuthDiffMoney-SumYSFMoney",
              " Set SumGD2 = SumWSFMoney-SumGD1", " Set SumGD3 = TotalPrice-AuthDiffMoney-SumWSFMoney",
              " Set SumGD4 = SumCont-SumYSFMoney", " Set SumGD5 = SumWSFMoney-SumYSFM"})
            Exec(QStringLiteral("Update ") + table + QString::fromLatin1(piece));
    }

    // Copies the project's areas from HT_XMB by project name; the two texts do the same, as each
    // database has its own form of an update with a join. The prices are computed from the copied
    // areas, and CategoryPrices divides by one of them too, so this step goes first.
    void Areas() {
        Exec(Db().DBType == 1
                 ? QStringLiteral("UPDATE A  Set A.GCJZMJ=B.GCJZMJ,A.GCKGJZMJ=B.GCKGJZMJ,A.GCJRMJ=B.GCJRMJ,"
                                  "A.GCKGJRMJ=B.GCKGJRMJ From %1 As A,HT_XMB As B Where A.XMName=B.Name")
                       .arg(table)
                 : QStringLiteral("UPDATE HT_XMB AS B INNER JOIN %1 AS A ON B.Name=A.XMName SET A.GCJZMJ = B.GCJZMJ, "
                                  "A.GCJRMJ = B.GCJRMJ, A.GCKGJZMJ = B.GCKGJZMJ, A.GCKGJRMJ = B.GCKGJRMJ")
                       .arg(table));
        // The condition keeps out a division by zero for projects without that area. A TotalPrice
        // of 1000000 with GCKGJZMJ 5000 and GCKGJRMJ 4000 gives DFPrice 200 and KSDBL 0.8.
        Exec(QStringLiteral("Update %1  Set DFPrice=TotalPrice/GCKGJZMJ,KSDBL=GCKGJRMJ/GCKGJZMJ  Where GCKGJZMJ>0")
                 .arg(table));
        // A separate statement, because it reads the two values just stored: 200 * (1 + 1 - 0.8) =
        // 240.
        Exec(QStringLiteral("Update %1  Set  KSPrice = DFPrice * (1 + 1 - KSDBL)").arg(table));
    }

    // Price1 .. Price20: a category's contract price per area, the column
    // numbered by the category code read as a number.
    void CategoryPrices() {
        // The query needs no condition on the project name: contracts without one have no row in
        // the table, so their update finds nothing.
        const QString query = QStringLiteral("Select XMName,GCLBCode,GCLB,Sum(TotalPrice) as SumTotalPrice From HTB  "
                                             "Where %1  1=1  GROUP BY XMName,GCLBCode,GCLB")
                                  .arg(prefix);
        statement = query;
        RecordsetPtr rows;
        trap.Step([&] { rows = OpenOrRaise(query); }, query);
        ForEachRow(rows, [&](platform::db::Recordset& row) {
            if (trap.Ended())
                return;
            const double code = core::LeadingNumber(Text(row.Value(QStringLiteral("GCLBCode"))));
            // The range is tested before the conversion to int, which is undefined for a number
            // too large for it. The last test refuses fractions, so a code read as 3.5 is skipped
            // and not taken for column 3.
            if (code < 1 || code > 20 || code != double(int(code)))
                return;
            // Category 3 with contracts of 400000 and an area of 5000 gives Price3 = 80. The area
            // is read from the row itself, and rows without one are left alone.
            Exec(QStringLiteral("Update %1 Set Price%2= %3/GCKGJZMJ Where XMName =  ? And GCKGJZMJ>0 ")
                     .arg(table)
                     .arg(int(code))
                     .arg(PlainNumber(Number(row.Value(QStringLiteral("SumTotalPrice"))))),
                 {Text(row.Value(QStringLiteral("XMName")))});
        });
    }

    // Reads the finished table into rs in the grid's own order. Grouped reports are read twice,
    // because their rows are first numbered by key.
    void ReadBack(RecordsetPtr& rs, long gridType) {
        const QString order = mdlGridEx::GetGridOrderBySql(gridType, true, QString());
        if (perContract) {
            // The view shows the shared table; a user's own copy is read directly.
            const QString source = table.compare(QStringLiteral("HT_SFJHEx"), Qt::CaseInsensitive) == 0
                                       ? QStringLiteral("v_HT_SFJHEx")
                                       : table;
            statement = QStringLiteral("Select * From ") + source + QLatin1Char(' ') + order;
            trap.Step([&] { rs = OpenOrRaise(statement); }, statement);
            return;
        }
        statement = QStringLiteral("Select * From %1 Order By NameX").arg(table);
        trap.Step([&] { rs = OpenOrRaise(statement); }, statement);
        long number = 0;
        // After a failed read an empty pointer goes in instead of rs, which might still be the
        // recordset the caller came with; its rows must not be numbered. The numbers start at 1
        // and follow NameX, whatever order the grid shows.
        ForEachRow(trap.Ended() ? RecordsetPtr() : rs, [&](platform::db::Recordset& row) {
            Exec(QStringLiteral("Update %1 Set OrderNO= %2 Where NameX=?").arg(table).arg(++number),
                 {Text(row.Value(QStringLiteral("NameX")))});
        });
        // Opened again because the first recordset was read before OrderNO was written.
        statement = QStringLiteral("Select * From ") + table + QLatin1Char(' ') + order;
        trap.Step([&] { rs = OpenOrRaise(statement); }, statement);
    }

private:
    QString table;
    QString prefix;
    QString key;
    QString g;
    // Must stay declared before own: members are initialised in the order of their declaration,
    // and own is chosen by this flag.
    bool perContract;
    QString own;
};

} // namespace

// Checks the type and project, clears the user's table, works out the dates and then lets PlanRun
// fill the table step by step before the grid is loaded. Both refusals come before the table is
// cleared, so the result of the last run survives them.
void AnlyHTSFJH(long gridType, const QString& project, RecordsetPtr& rsPrint, RecordsetPtr& rs, GridControl& grid,
                const QString& start, const QString& end, const QString& condition, bool showSubtotals,
                bool showTotal) {
    const ProgressCaption progress(QStringLiteral("正在分析合同应收付款"));
    const Variant* variant = VariantOf(gridType);
    if (!variant)
        return;
    if (variant->needsProject && project.trimmed().isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("还未选定项目，请先选择项目!"), platform::ui::vbExclamation);
        return;
    }
    QString table;
    {
        // This part has a trap of its own because PlanRun, which brings the one for the run,
        // cannot be built until the table name is known. rsPrint is set for 4141 and left as it is
        // for the other types.
        Trap opening("AnlyHTSFJH", {381, 3265});
        if (gridType == 4141) {
            const QString sql = QStringLiteral("Select * From HT_XMB Where Name=?");
            opening.Step([&] { rsPrint = OpenOrRaise(sql, {project}); }, sql);
        }
        // Each user works on his own copy on the server.
        opening.Step([&] {
            table = mdlSystem::GetUserTmpTable(QStringLiteral("HT_SFJHEx"), false, QString());
            mdlSystem::DBAdoDelTable(&Db(), table);
        });
        if (opening.Ended())
            return;
    }
    PlanRun run(*variant, table, condition);
    QDate first;
    QDate last;
    QString from;
    QString to;
    run.trap.Step([&] {
        first = DateTimeOf(start).date();
        last = DateTimeOf(end).date();
        from = DateLiteral(start);
        to = DateLiteral(end, true);
    });
    if (run.trap.Ended())
        return;
    // The month plan keeps to the exact period, while the ten-day parts and the start month
    // figures use the full calendar month. For a start on 15 November the month columns count
    // instalments from the 15th, the others from the 1st.
    const QDate firstOfMonth(first.year(), first.month(), 1);
    // Types without month headers leave the grid's month columns as they are; the monthly values
    // are still computed, since SumYSFM and the differences are built on them.
    if (variant->monthHeaders)
        run.trap.Step([&] { WriteMonthHeaders(grid, first, contracts::MonthColumns(first, last)); });
    run.Rows();
    run.MonthPlan(first, from, to);
    run.TenDayParts(firstOfMonth);
    run.StartMonth(Literal(QDateTime(firstOfMonth, QTime(0, 0))),
                   Literal(QDateTime(firstOfMonth.addMonths(1), QTime(0, 0)).addSecs(-1)));
    // Runs after the month plan because it needs SumYSFM, and before ReadBack like all steps that
    // write to the table, so that rs shows their figures.
    run.Differences();
    if (variant->areas)
        run.Areas();
    if (variant->categoryPrices)
        run.CategoryPrices();
    run.ReadBack(rs, gridType);
    run.trap.Step([&] { mdlGridEx::LoadGridByRsSum(grid, *rs, showSubtotals, showTotal, true, 0, 0, 0); },
                  run.statement);
}

} // namespace mdlRpt
