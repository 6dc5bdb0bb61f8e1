/*
 * Carries out three bulk commands on assets: scrapping, rent calculation and the creation of
 * detail rows. Each reads and checks what it needs before it writes, so a refusal or an empty
 * selection changes no data. The variable sql follows the statement being worked on, which lets
 * both the failure helper and the catch handler name it in the log. EquipAutoBuildFS also depends
 * on GetDBTblInfo for the table it fills, and its checks must stay ahead of the first insert.
 */
#include "EquipmentRules.h"

#include "DBTblInfo.h"

#include "core/Clock.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/mdlIndex.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "rules/daily/DateValues.h"

#include <vector>

namespace mdlSystem {

namespace {

const char* const kEquipOwner = "mdlSystem";
// Serves both as the filter of the selection and as the value written, so an asset marked once is
// not picked up by the next run.
const QString kEquipScrapped = QStringLiteral("已报废");
// Compared with AuthStatus as a whole text; it has to match the stored wording exactly or the
// command refuses the asset.
const QString kEquipNotSubmitted = QStringLiteral("未提交/未通过");

// Results, refusals and successes all go through here and so share the exclamation icon.
void TellEquip(const QString& text) { platform::ui::MsgBox(text, platform::ui::vbExclamation); }

// The failure of a rule: the statement and the engine's reason to the log.
void LogEquipFailure(const char* procedure, const QString& context, const platform::db::DbGate11& db) {
    mdlFile::WriteErrorLog(kEquipOwner, QString::fromLatin1(procedure), context, db.ErrorText());
}

// Integer values are returned directly, without a detour through rounding. Other types are
// converted and rounded half to even, so 2.5 gives 2 and 3.5 gives 4.
qlonglong WholeEquipNumber(const QVariant& value) {
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        return value.toLongLong();
    return qlonglong(core::RoundHalfEven(core::NumberOf(value)));
}

QString EquipText(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

} // namespace

void EquipAutoBF() {
    QString sql;
    try {
        platform::db::DbGate11* db = core::gDbAdo.get();
        if (!db)
            return;
        platform::ui::WaitCursor wait;
        // The Is Null test is needed because in SQL a comparison with Null is not true;
        // UseState<>? alone would miss assets that have no state yet.
        sql = QStringLiteral("Select ID,Code,Name,BeginDate,UseYears From EquipMent Where UseState Is Null Or "
                             "UseState<>? Order By ID");
        const platform::db::RecordsetPtr rs = db->OpenRsParams(sql, {kEquipScrapped});
        if (!rs)
            return LogEquipFailure("EquipAutoBF", sql, *db);
        // The life ends BeginDate + UseYears x 365 days; it has run out when
        // the start of today lies after that moment.
        const QDateTime today(core::Today(), QTime(0, 0));
        // The ids and the message text grow together, so the final message names the same assets
        // that the updates address.
        std::vector<qlonglong> ids;
        QString list;
        for (; !rs->Eof(); rs->MoveNext()) {
            const QDateTime begin = rules::DateTimeOfValue(rs->Value(QStringLiteral("BeginDate")));
            const QVariant years = rs->Value(QStringLiteral("UseYears"));
            if (!begin.isValid() || years.isNull())
                continue;
            // Milliseconds need 64 bits, since a single year is already 31,536,000,000. With
            // BeginDate 2020-01-01 and 5 years, 1825 days lead to 2024-12-30 because of the leap
            // days. The test below is strict, so the asset is still left alone on that day and is
            // scrapped from 2024-12-31.
            const qint64 lifeMSecs = qint64(core::NumberOf(years) * 365.0 * 86400000.0);
            if (!(today > begin.addMSecs(lifeMSecs)))
                continue;
            ids.push_back(WholeEquipNumber(rs->Value(QStringLiteral("ID"))));
            list += QLatin1Char('[') + EquipText(rs->Value(QStringLiteral("Code"))) + QLatin1Char(']') +
                    EquipText(rs->Value(QStringLiteral("Name"))) + QLatin1Char('\r');
        }
        if (ids.empty()) {
            TellEquip(QStringLiteral("无有效的报废资产信息！"));
            return;
        }
        sql = QStringLiteral("Update EquipMent Set UseState=? Where ID=?");
        platform::db::Transaction transaction(*db);
        for (qlonglong id : ids)
            transaction.Exec(sql, {kEquipScrapped, id});
        // The list of scrapped assets is shown only once the commit has succeeded; a failure goes
        // to the log instead.
        if (!transaction.Commit())
            return LogEquipFailure("EquipAutoBF", sql, *db);
        TellEquip(QStringLiteral("自动报废成功，共报废 ") + QString::number(ids.size()) + QStringLiteral("个资产！\r") + list);
    } catch (...) {
        mdlFile::WriteErrorLog(kEquipOwner, QStringLiteral("EquipAutoBF"), sql);
    }
}

void EquipAutoCalcRent() {
    QString sql;
    try {
        platform::db::DbGate11* db = core::gDbAdo.get();
        if (!db)
            return;
        platform::ui::WaitCursor wait;
        // Read by position below: 0 DayRent, 1 ObjID, 2 ID of the lending row, 3 JCDate.
        sql = QStringLiteral("Select M.DayRent,P.ObjID,P.ID,P.JCDate From v_EquipMent As M Inner Join Equip_IO As P "
                             "On M.ID=P.ObjID Where P.ZCIOType=?");
        const platform::db::RecordsetPtr rs = db->OpenRsParams(sql, {QStringLiteral("借出")});
        if (!rs)
            return LogEquipFailure("EquipAutoCalcRent", sql, *db);
        const QDate today = core::Today();
        sql = QStringLiteral("Update Equip_IO Set SumRent=? Where ID=? And ObjID=?");
        // The rents are worked out first and written as one series: one
        // statement bound once a row, all rows or none.
        std::vector<QVariantList> rents;
        rents.reserve(size_t(rs->RecordCount()));
        for (; !rs->Eof(); rs->MoveNext()) {
            // The time of day is dropped, so something lent late yesterday already counts as one
            // day.
            const QDate lent = rules::DateOfValue(rs->Value(3));
            if (!lent.isValid())
                continue;
            // The values follow the placeholders of the update: rent, ID, ObjID. Lent on
            // 2026-03-01 at a day rent of 12.5, a row gets 10 x 12.5 = 125 on 2026-03-11, and 0 on
            // the lending day itself. The sum replaces the stored one, so repeating the command on
            // the same day does not add to it.
            rents.push_back({double(lent.daysTo(today)) * core::NumberOf(rs->Value(0)), WholeEquipNumber(rs->Value(2)),
                             WholeEquipNumber(rs->Value(1))});
        }
        if (!db->ExecSqlEach(sql, rents))
            return LogEquipFailure("EquipAutoCalcRent", sql, *db);
        const long count = long(rents.size());
        if (count == 0)
            TellEquip(QStringLiteral("无有效的资产借出信息！"));
        else
            TellEquip(QStringLiteral("自动计算日租金成功，共有 ") + QString::number(count) + QStringLiteral("个资产！\r"));
    } catch (...) {
        mdlFile::WriteErrorLog(kEquipOwner, QStringLiteral("EquipAutoCalcRent"), sql);
    }
}

void EquipAutoBuildFS(platform::grid::GridControl& grid, long lType) {
    QString sql;
    try {
        platform::db::DbGate11* db = core::gDbAdo.get();
        // A row above FixedRows is a heading, not an asset, and ends the command without a
        // message.
        const int row = grid.Row();
        if (!db || row < grid.FixedRows())
            return;
        const int idCol = grid.ColIndex(QStringLiteral("ID"));
        // A grid without an ID column yields 0 and so gets the same request to select an asset as
        // a cell that holds no positive number.
        const qlonglong assetID =
            idCol < 0 ? 0 : qlonglong(core::RoundHalfEven(core::LeadingNumber(grid.TextMatrix(row, idCol))));
        if (assetID < 1) {
            TellEquip(QStringLiteral("请选定资产！"));
            return;
        }
        // The name starts out empty, so a record type without a definition is recognised by the
        // check on table further down.
        QString table, preCode, format, dateField;
        bool autoCode = false;
        GetDBTblInfo(lType, table, autoCode, preCode, format, dateField);
        sql = QStringLiteral("Select * From EquipMent Where ID=?");
        const platform::db::RecordsetPtr asset = db->OpenRsParams(sql, {assetID});
        if (!asset)
            return LogEquipFailure("EquipAutoBuildFS", sql, *db);
        // An asset that is gone is a failure of the reading: logged, no message.
        if (asset->Eof())
            return mdlFile::WriteErrorLog(kEquipOwner, QStringLiteral("EquipAutoBuildFS"),
                                          QStringLiteral("Select * From EquipMent Where ID=") + QString::number(assetID),
                                          QStringLiteral("资产[%1]不存在").arg(assetID));
        if (EquipText(asset->Value(QStringLiteral("AuthStatus"))) != kEquipNotSubmitted) {
            TellEquip(QStringLiteral("只有未提交未审核状态才能做生成操作,切勿重复生成资产明细！"));
            return;
        }
        // Every bar code built below begins with this code, which is why an empty one is refused.
        const QString code = EquipText(asset->Value(QStringLiteral("Code")));
        if (code.isEmpty()) {
            TellEquip(QStringLiteral("资产编码不能为空！"));
            return;
        }
        // The table name comes from the definition and must name a table;
        // without one the command ends here with a log line, like any
        // failure of this statement.
        if (table.isEmpty() || !db->IsTableExist(table)) {
            mdlFile::WriteErrorLog(kEquipOwner, QStringLiteral("EquipAutoBuildFS"),
                                   QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where ObjID=") +
                                       QString::number(assetID),
                                   QStringLiteral("记录类型没有资产明细表：") + table);
            return;
        }
        // A table name cannot be bound as a parameter, so it is joined into the text here and in
        // the insert. The existence check above therefore has to come first; the asset ID is still
        // bound.
        sql = QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where ObjID=?");
        const platform::db::RecordsetPtr existing = db->OpenRsParams(sql, {assetID});
        if (!existing || existing->Eof())
            return LogEquipFailure("EquipAutoBuildFS", sql, *db);
        if (core::NumberOf(existing->Value(0)) > 0) {
            TellEquip(QStringLiteral("该资产已经生成资产明细，切勿重复生成资产明细！"));
            return;
        }
        // A fractional amount is rounded half to even to get the number of rows: 3.5 gives 4, 2.5
        // gives 2.
        const long count = long(core::RoundHalfEven(core::NumberOf(asset->Value(QStringLiteral("Amount")))));
        if (count < 0) {
            TellEquip(QStringLiteral("无有效生成资产！"));
            return;
        }

        // Created only after the last refusal, so the message boxes above appear before the busy
        // pointer does.
        platform::ui::WaitCursor wait;
        const QString address = EquipText(asset->Value(QStringLiteral("Address")));
        const QString store = EquipText(asset->Value(QStringLiteral("CKName")));
        // Amount is fixed at 1 because each row stands for one unit. The eight bound values must
        // keep the order of the remaining columns.
        sql = QStringLiteral("Insert Into ") + table +
              QStringLiteral(" (ID,ObjID,Code,BarCode,Address,CKName,Amount,LYType,DBState) Values (?,?,?,?,?,?,1,?,?)");
        platform::db::Transaction transaction(*db);
        for (long i = 1; i <= count; ++i) {
            // The running number is padded to at least three digits: code A01 gives A01007 for
            // unit 7. Three is a minimum width, so unit 1000 becomes A011000 with nothing cut off.
            const QString barCode = code + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            // The new ID reaches the insert through the callback, which runs the statement on the
            // transaction so that the detail rows belong to the same unit of work, and hands the
            // result of Exec back to InsertWithNewID.
            const auto id = mdlIndex::InsertWithNewID(db, table, QString(), [&](int newID) {
                return transaction.Exec(sql, {newID, assetID, code, barCode, address, store, QStringLiteral("入库"),
                                              QStringLiteral("调拨中")});
            });
            if (!id)
                break;
        }
        if (!transaction.Commit())
            return LogEquipFailure("EquipAutoBuildFS", sql, *db);
        TellEquip(QStringLiteral("自动生成，共有 ") + QString::number(count) + QStringLiteral("个资产！\r"));
    } catch (...) {
        mdlFile::WriteErrorLog(kEquipOwner, QStringLiteral("EquipAutoBuildFS"), sql);
    }
}

} // namespace mdlSystem
