/*
 * Prints one voucher for the selected grid rows and ties them together with a serial code.
 * PrintEquipVoucher looks up the tables of the grid type, lets CheckVoucherSelection judge the
 * rows and, unless they already carry a code, has BuildEquipLSM write the totals row to Equip_LSM
 * and stamp the new code on the records in one transaction. The totals row and the lines are then
 * read back by that code and handed to the preview. A refusal travels as a text up to
 * PrintEquipVoucher, which shows it.
 */
#include "EquipmentVoucher.h"

#include "core/BoundQueries.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "core/mdlIndex.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Transaction.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "printing/mdlRpt.h"
#include "records/EquipAmounts.h"

#include <QDateTime>
#include <QFileInfo>

namespace mdlRpt {

namespace {

const QString kApproved = QStringLiteral("办理审结");

// A missing column gives the same empty text as an empty cell, so callers that must tell them
// apart ask HasColumn or RequireColumn first. Column 0 counts as missing too.
QString Cell(const platform::grid::GridControl& grid, int row, const char* key) {
    const int col = grid.ColIndex(QString::fromLatin1(key));
    return col > 0 ? grid.TextMatrix(row, col) : QString();
}
bool HasColumn(const platform::grid::GridControl& grid, const char* key) {
    return grid.ColIndex(QString::fromLatin1(key)) > 0;
}
// A column the voucher cannot do without: its absence is a definition fault.
void RequireColumn(const platform::grid::GridControl& grid, const char* key) {
    if (!HasColumn(grid, key))
        throw platform::AppError(platform::errnum::ItemNotFound, QStringLiteral("明细表格缺少列：") + QLatin1String(key));
}

// One carried value: a row whose cell differs from a non-empty carried value
// fails; otherwise the row's cell is carried on (an empty one too).
struct Carried {
    const char* key;
    QString value;
    // The order of the rows matters: an empty cell followed by A passes, A followed by an empty
    // cell fails.
    bool Matches(const QString& cell) const { return value.isEmpty() || cell == value; }
};

// Both members are fixed SQL fragments that go into the statement as text. The sums have to name
// TotalAmount and TotalPrice, which BuildEquipLSM reads.
struct Totals {
    const char* groups;
    const char* sums;
};

// The totals statement's grouping and sums by source table.
Totals TotalsOf(const QString& table) {
    // The amount comes from AmountDJ for the equipment table and from AmountEx for the others. The
    // price is amount times Price, so 3 pieces at 200 give 600, except for the two tables that
    // bring a finished SumP.
    const QString lower = table.toLower();
    static const char* const kGroups = "EquipAddType, LYType, DepartMent, UseDepartMent, AccountType, LBSubject";
    if (lower == QLatin1String("equipment"))
        return {kGroups, "Sum(AmountDJ) As TotalAmount, Sum(AmountDJ*Price) As TotalPrice"};
    if (lower == QLatin1String("equip_zcio"))
        return {kGroups, "Sum(AmountEx) As TotalAmount, Sum(AmountEx*Price) As TotalPrice"};
    if (lower == QLatin1String("equip_zccz"))
        return {kGroups, "Sum(BJMoney) As TotalBJMoney, Sum(AmountEx) As TotalAmount, Sum(SumP) As TotalPrice"};
    // Only here are the former departments part of the grouping, so records that moved from
    // different departments fall into different groups.
    if (lower == QLatin1String("equip_zcbg"))
        return {"EquipAddType, LYType, OldDepartMent, OldUseDepartMent, DepartMent, UseDepartMent, AccountType, "
                "LBSubject",
                "Sum(AmountEx) As TotalAmount, Sum(SumP) As TotalPrice"};
    return {kGroups, "Sum(AmountEx) As TotalAmount, Sum(AmountEx*Price) As TotalPrice"};
}

// Three IDs give "?,?,?". A count of 0 would leave "In ()", which is not valid SQL, so
// BuildEquipLSM turns an empty list away beforehand.
QString Placeholders(int count) {
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// Has to yield exactly as many values as Placeholders yields marks for the same list.
QVariantList IDValues(const QStringList& ids) {
    QVariantList values;
    for (const QString& id : ids)
        values << id.toLongLong();
    return values;
}

// The field may be absent: the former departments are selected for one table only, and for the
// others they are stored as empty text.
QString Text(const platform::db::Recordset& row, const char* field) {
    return row.HasField(QLatin1String(field)) ? row.Value(QLatin1String(field)).toString() : QString();
}

} // namespace

// A grid type not listed here has no voucher; the selection check then returns an empty result and
// PrintEquipVoucher returns false. Only 5101 has both the approval and the stock-material rules
// switched on.
std::optional<VoucherSource> VoucherSourceOf(long gridType) {
    switch (gridType) {
    case 5101: return VoucherSource{QStringLiteral("EquipMent"), QStringLiteral("v_EquipMentEx"), true, true};
    case 5106: return VoucherSource{QStringLiteral("EquipMent"), QStringLiteral("v_EquipMentEx"), true, false};
    case 5102:
    case 5103: return VoucherSource{QStringLiteral("Equip_ZCIO"), QStringLiteral("v_Equip_ZCIO"), true, false};
    case 5105: return VoucherSource{QStringLiteral("Equip_ZCCZ"), QStringLiteral("v_Equip_ZCCZ"), true, false};
    case 5107: return VoucherSource{QStringLiteral("Equip_ZCBG"), QStringLiteral("v_Equip_ZCBG"), false, false};
    case 6094: return VoucherSource{QStringLiteral("Equip_FS"), QStringLiteral("Equip_FS"), false, false};
    default: return std::nullopt;
    }
}

VoucherSelection CheckVoucherSelection(long gridType, const platform::grid::GridControl& grid,
                                       const QString& templateBaseName) {
    // Judges the rows in two passes, each row by itself and then the rows against each other, and
    // stops at the first refusal. A selection without data rows comes back with neither refusal
    // nor IDs and is turned away later by BuildEquipLSM.
    VoucherSelection result;
    const std::optional<VoucherSource> source = VoucherSourceOf(gridType);
    if (!source)
        return result;
    QList<int> rows;
    for (int i = 0; i < grid.SelectedRows(); ++i)
        if (grid.SelectedRow(i) >= grid.FixedRows())
            rows << grid.SelectedRow(i);
    // The first pass: approval and the stock-material template rules; the
    // asset type and in/out state carried on are the last row's.
    QString assetType, ioState;
    for (int row : rows) {
        if (source->needsApproval) {
            RequireColumn(grid, "AuthStatus");
            if (Cell(grid, row, "AuthStatus") != kApproved) {
                result.refusal = QStringLiteral("还未通过最后审批，暂时不能打印！");
                return result;
            }
        }
        if (!source->stockRules)
            continue;
        RequireColumn(grid, "EquipType");
        assetType = Cell(grid, row, "EquipType");
        // Without an in/out column the template rules below do not apply to the row, but its asset
        // type has already been noted.
        if (!HasColumn(grid, "ZCIOType"))
            continue;
        ioState = Cell(grid, row, "ZCIOType");
        // The direct-issue template takes only rows in the state 直接领用 that are not fixed assets.
        if (templateBaseName == QStringLiteral("库存物资直接领用单")) {
            if (ioState != QStringLiteral("直接领用")) {
                result.refusal = QStringLiteral("资产明细这里只能打印库存物资直接领用单，出入库状态为【直接领用】才能打印！");
                return result;
            }
            if (assetType == QStringLiteral("固定资产")) {
                result.refusal = QStringLiteral("库存物资才能打印库存物资直接领用单，资产类型必须为【固定资产】，"
                                                "请在右上角选择固定资产减少报表！");
                return result;
            }
        } else if (templateBaseName.contains(QStringLiteral("固定资产")) && assetType == QStringLiteral("库存物资")) {
            result.refusal = QStringLiteral("库存物资只能选择库存物资直接领用单，资产类型必须为【固定资产】，"
                                            "请在右上角选择固定资产减少报表！");
            return result;
        }
    }
    // The second pass: the rows against each other.
    Carried type{"EquipType", assetType}, department{"DepartMent", {}}, io{"ZCIOType", ioState},
        subject{"LBSubject", {}}, funding{"AccountType", {}}, origin{"EquipAddType", {}}, code{"CWCode", {}};
    // The entries point at the variables above, so what the loop carries on is visible in them by
    // name. Their order decides which refusal is shown when a row breaks several rules.
    const struct {
        Carried* carried;
        const char* refusal;
    } checks[] = {
        {&type, "选定的包含库存物资和固定资产，不能混合在一起打印！"},
        {&department, "必须是同一个部门才能在一起打印，不同部门的不能混合在一起打印！"},
        {&io, "选定的库存物资必须是都是直接领用或者都是入库的，不能混合在一起打印！"},
        {&subject, "选定的库存物资列报经费科目必须一致才能一起打印！"},
        {&funding, "选定的库存物资经费管理部门必须一致才能一起打印！"},
        {&origin, "选定的库存物资资产来源必须一致才能一起打印！"},
    };
    for (int row : rows) {
        for (const auto& check : checks) {
            // A rule whose column the grid does not have is skipped, unlike the required columns,
            // whose absence throws.
            if (!HasColumn(grid, check.carried->key))
                continue;
            const QString cell = Cell(grid, row, check.carried->key);
            if (!check.carried->Matches(cell)) {
                result.refusal = QString::fromUtf8(check.refusal);
                return result;
            }
            // Every row is compared with the in/out state of the first pass.
            if (check.carried != &io)
                check.carried->value = cell;
            // funding has just taken over the cell of this row, so on grid 5101 each row needs a
            // funding department, not only the first.
            if (check.carried == &funding && gridType == 5101 && funding.value.isEmpty()) {
                result.refusal = QStringLiteral("选定的库存物资经费管理部门不能为空，为空则不能打印！");
                return result;
            }
        }
        // Kept apart from the table of checks because its refusal names the two codes that clash.
        if (HasColumn(grid, "CWCode")) {
            const QString cell = Cell(grid, row, "CWCode");
            if (!code.Matches(cell)) {
                result.refusal = QStringLiteral("同一个流水码才能一起打印，不同部门的不能混合在一起打印！流水码[") +
                                 code.value + QLatin1Char(',') + cell + QLatin1Char(']');
                return result;
            }
            code.value = cell;
        }
        RequireColumn(grid, "ID");
        // Rewritten as a plain whole number, since the list is later bound value by value and also
        // stored joined with commas.
        result.ids << QString::number(qlonglong(core::LeadingNumber(Cell(grid, row, "ID"))));
    }
    // A code found on the rows makes PrintEquipVoucher show the existing voucher instead of
    // building a new one.
    result.serialCode = code.value;
    return result;
}

QString BuildEquipLSM(platform::db::DbGate11& db, long gridType, const QString& strView, const QString& strTable,
                      const QStringList& ids, QString& refusal) {
    // The reason is handed back in refusal, and an empty code tells the caller to look at it.
    if (ids.isEmpty()) {
        refusal = QStringLiteral("请先选中要打印的记录！");
        return QString();
    }
    QString caption, tableName;
    // Caption and table name only describe the voucher; without the system database or a
    // definition row they are stored empty.
    if (core::gDbSys) {
        const auto definition = core::BoundRows(*core::gDbSys,
                                                QStringLiteral("Select Caption, tblName From DBTblList Where GridType=?"),
                                                {qlonglong(gridType)});
        if (!definition->Eof()) {
            caption = Text(*definition, "Caption");
            tableName = Text(*definition, "tblName");
        }
    }
    const Totals totals = TotalsOf(strTable);
    // The grouping stands in both Select and Group By through the same %1. View and column names
    // are joined into the text and only the IDs are bound, so strView must not come from input.
    const auto groups = core::BoundRows(db,
                                        QStringLiteral("Select %1, %2 From %3 Where ID In (%4) Group By %1")
                                            .arg(QLatin1String(totals.groups), QLatin1String(totals.sums), strView,
                                                 Placeholders(int(ids.size()))),
                                        IDValues(ids));
    if (groups->Eof()) {
        refusal = QStringLiteral("选中的记录已不存在，不能打印！");
        return QString();
    }
    // Everything needed from the group is copied before moving on, because the recordset gives
    // access to the current row only.
    const double total = core::LeadingNumber(Text(*groups, "TotalPrice"));
    const double amount = core::LeadingNumber(Text(*groups, "TotalAmount"));
    QVariantMap values;
    for (const char* field :
         {"EquipAddType", "DepartMent", "AccountType", "LBSubject", "UseDepartMent", "LYType", "OldDepartMent",
          "OldUseDepartMent"})
        values.insert(QLatin1String(field), Text(*groups, field));
    // A second row means a second group. This is settled before the transaction begins, so a
    // refused selection leaves no trace in the tables.
    groups->MoveNext();
    if (!groups->Eof()) {
        // One voucher carries one group's totals.
        refusal = QStringLiteral("选中的记录分属不同的汇总类别（资产来源、来源类型、部门、使用部门、经费管理部门、"
                                 "列报经费科目），不能在一张凭证上一起打印！");
        return QString();
    }
    // The split of the total by asset source (1 上级调拨, 2 本级自筹) and
    // whether it came from the supplying unit (1) or not (2).
    const QString source = values.value(QStringLiteral("EquipAddType")).toString();
    const bool supplied = values.value(QStringLiteral("LYType")).toString() == QStringLiteral("供应部队");
    const int sourceDigit = source == QStringLiteral("上级调拨") ? 1 : source == QStringLiteral("本级自筹") ? 2 : 0;
    // A supplyDigit of 0 asks for the source as a whole. With a total of 600 from 本级自筹 and 供应部队,
    // split(2, 0) and split(2, 1) give 600 and the other four give 0. Any other asset source makes
    // all six 0.
    const auto split = [&](int digit, int supplyDigit) {
        if (sourceDigit != digit)
            return 0.0;
        if (supplyDigit == 0)
            return total;
        return (supplied ? 1 : 2) == supplyDigit ? total : 0.0;
    };

    // Covers the new voucher row and the stamping of the records, so that neither is committed
    // without the other.
    platform::db::Transaction transaction(db);
    QString code;
    const std::optional<int> id = mdlIndex::InsertWithNewID(&db, QStringLiteral("Equip_LSM"), QStringLiteral("ID"), [&](int newID) {
        // The serial code is the new ID as text, known only once the ID has been assigned; it is
        // kept outside for the update that follows.
        code = QString::number(newID);
        return db.ExecSqlParams(
            QStringLiteral("Insert Into Equip_LSM (ID, CWCode, BillMan, BillDate, DBID, OrderCaption, tblName, "
                           "ObjIDList, TotalAmount, TotalPrice, TotalPrice1, TotalPrice2, TotalPrice11, TotalPrice12, "
                           "TotalPrice21, TotalPrice22, EquipAddType, LYType, DepartMent, UseDepartMent, AccountType, "
                           "LBSubject, OldDepartMent, OldUseDepartMent) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {newID, code, core::gUserName, QDateTime::currentDateTime(), qlonglong(gridType), caption, tableName,
             ids.join(QLatin1Char(',')), amount, total, split(1, 0), split(2, 0), split(1, 1), split(1, 2),
             split(2, 1), split(2, 2), values.value(QStringLiteral("EquipAddType")), values.value(QStringLiteral("LYType")),
             values.value(QStringLiteral("DepartMent")), values.value(QStringLiteral("UseDepartMent")),
             values.value(QStringLiteral("AccountType")), values.value(QStringLiteral("LBSubject")),
             values.value(QStringLiteral("OldDepartMent")), values.value(QStringLiteral("OldUseDepartMent"))});
    });
    // The code comes first because the Set placeholder stands before the ID list.
    QVariantList params{code};
    params << IDValues(ids);
    // The conditions run from left to right: without a new ID nothing is stamped, and without the
    // stamping nothing is committed.
    if (!id || !db.ExecSqlParams(QStringLiteral("Update %1 Set CWCode=? Where ID In (%2)")
                                     .arg(strTable, Placeholders(int(ids.size()))),
                                 params) ||
        (transaction.IsOpen() && !transaction.Commit())) {
        refusal = QStringLiteral("生成流水码失败：") + db.ErrorText();
        return QString();
    }
    return code;
}

// Takes the IDs as one text and runs on the account set. The reason for a refusal is not passed on
// here, so the caller sees only an empty code.
QString BuildEquipLSM(long& gridType, platform::grid::GridControl*, const QString& strView, const QString& strTable,
                      QString& strIDList) {
    if (!core::gDbAdo)
        return QString();
    QString refusal;
    QStringList ids;
    for (qlonglong id : core::IDsInList(strIDList))
        ids << QString::number(id);
    return BuildEquipLSM(*core::gDbAdo, gridType, strView, strTable, ids, refusal);
}

// The result says whether the grid type has a voucher at all: false leaves the printing to the
// caller, while true is also returned after a refusal or a failure.
bool PrintEquipVoucher(long gridType, platform::grid::GridControl& grid, const QString& templatePath, long printMode,
                       long directToPrint) {
    namespace ui = platform::ui;
    const std::optional<VoucherSource> source = VoucherSourceOf(gridType);
    if (!source)
        return false;
    // Declared outside the try block so that the log entry can name the last statement set; it is
    // empty when the failure came earlier.
    QString statement;
    try {
        if (!core::gDbAdo)
            throw platform::AppError(platform::errnum::DatabaseError, QStringLiteral("账套未打开"));
        platform::db::DbGate11& db = *core::gDbAdo;
        const VoucherSelection selection = CheckVoucherSelection(gridType, grid, QFileInfo(templatePath).completeBaseName());
        if (!selection.refusal.isEmpty()) {
            ui::MsgBox(selection.refusal, ui::vbExclamation);
            return true;
        }
        // Nothing is written for a voucher that cannot be shown.
        if (!QFileInfo::exists(templatePath)) {
            ui::MsgBox(QStringLiteral("报表文件[") + templatePath + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"),
                       ui::vbExclamation);
            return true;
        }
        QString code = selection.serialCode;
        // Rows that already share a code skip this block and are printed again without a write.
        if (code.isEmpty()) {
            QString refusal;
            code = BuildEquipLSM(db, gridType, source->view, source->table, selection.ids, refusal);
            if (code.isEmpty()) {
                ui::MsgBox(refusal, ui::vbExclamation);
                return true;
            }
            // The new code is put into the selected grid rows as well, so that printing them again
            // without reloading finds it and does not build a second voucher.
            const int codeCol = grid.ColIndex(QStringLiteral("CWCode"));
            for (int i = 0; i < grid.SelectedRows(); ++i)
                if (codeCol > 0 && grid.SelectedRow(i) >= grid.FixedRows())
                    grid.SetTextMatrix(grid.SelectedRow(i), codeCol, code);
        }
        statement = QStringLiteral("Select * From Equip_LSM Where CWCode=?");
        const auto master = core::BoundRows(db, statement, {code});
        // The lines are chosen by code and not by selection, so printing one row of an earlier
        // voucher brings all records stamped with its code. For grid 6094 AmountEx also appears
        // under the name AmountDJ.
        statement = (gridType == 6094 ? QStringLiteral("Select *, AmountEx*1 As AmountDJ From ") : QStringLiteral("Select * From ")) +
                    source->view + QStringLiteral(" Where CWCode=? Order By DepartMent, LBSubject");
        const auto lines = core::BoundRows(db, statement, {code});
        if (HasColumn(grid, "ObjID"))
            for (int i = 0; i < grid.SelectedRows(); ++i)
                if (grid.SelectedRow(i) >= grid.FixedRows())
                    mdlDoc::CalcEquipSBAmount(long(core::LeadingNumber(Cell(grid, grid.SelectedRow(i), "ObjID"))),
                                              gridType);
        OpenGridPreview(templatePath, master, lines, printMode, directToPrint);
    } catch (const std::exception&) {
        // A failure goes to the error log without a message on screen.
        mdlFile::WriteErrorLog("mdlRpt", QStringLiteral("PrintPreviewGrid"), statement);
    }
    return true;
}

} // namespace mdlRpt
