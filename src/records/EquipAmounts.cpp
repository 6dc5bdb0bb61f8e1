/*
 * Recalculates an equipment record's quantities from the document lines that carry its ID, then
 * stores them on its EquipMent row. The sums are read through one query helper, which throws when
 * a query fails, so the single catch block covers reading and writing alike. Writing starts only
 * after the last sum has been read, and its statements run in a fixed order because the later ones
 * calculate from columns the earlier ones have set. Callers learn of a failure from the written
 * flag, not from an exception.
 */
#include "EquipAmounts.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"

namespace mdlDoc {

namespace {

// Sum(AmountEx) of the equipment's rows of a source, with a further
// condition and, when excluded is above 0, without that line.
double SumOf(platform::db::DbGate11& db, const QString& source, long equipID, const QString& condition,
             const QVariantList& values, long excluded) {
    // The placeholders are filled by position: ObjID first, then the values of the condition, then
    // the excluded ID. A condition must therefore bring exactly as many values as it has question
    // marks.
    QString sql = QStringLiteral("Select Sum(AmountEx) From ") + source + QStringLiteral(" Where ObjID=?") + condition;
    QVariantList params{qlonglong(equipID)};
    params.append(values);
    if (excluded > 0) {
        sql += QStringLiteral(" And ID<>?");
        params << qlonglong(excluded);
    }
    const auto rs = db.OpenRsParams(sql, params);
    // A Sum without Group By yields one row even when no line matches, so an empty result means a
    // failed query and not equipment without documents.
    if (!rs || rs->Eof())
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    return core::NumberOf(rs->Value(0));
}

bool InOutDocument(long gridType) {
    return gridType == 5102 || gridType == 5103 || gridType == 5302 || gridType == 5303;
}

} // namespace

EquipAmounts CalcEquipSBAmount(long equipID, long gridType, long excludedLineID) {
    EquipAmounts a;
    if (!core::gDbAdo)
        return a;
    platform::db::DbGate11& db = *core::gDbAdo;
    const QString io = QStringLiteral("v_Equip_ZCIO");
    const QString ofKind = QStringLiteral(" And ZCIOType=?");
    const QString booked = QStringLiteral(" And CWCode<>'' And ZCIOType=?");
    bool inTransaction = false;
    try {
        const long ioExcluded = InOutDocument(gridType) ? excludedLineID : 0;
        const double in = SumOf(db, io, equipID, ofKind, {QStringLiteral("入库")}, ioExcluded);
        const double out = SumOf(db, io, equipID, ofKind, {QStringLiteral("出库")}, ioExcluded);
        const double direct = SumOf(db, io, equipID, ofKind, {QStringLiteral("直接领用")}, ioExcluded);
        const double inReal = SumOf(db, io, equipID, booked, {QStringLiteral("入库")}, excludedLineID);
        const double outReal = SumOf(db, io, equipID, booked, {QStringLiteral("出库")}, excludedLineID);
        // Direct use enters and leaves at once: with 10 in, 3 out and 2 used directly, in becomes
        // 12 and out becomes 5.
        a.in = in + direct;
        a.out = out + direct;
        a.stock = inReal - (out + direct);
        a.changed =
            SumOf(db, QStringLiteral("v_Equip_ZCBG"), equipID, QString(), {}, gridType == 5107 ? excludedLineID : 0);
        a.disposed =
            SumOf(db, QStringLiteral("v_Equip_ZCCZ"), equipID, QString(), {}, gridType == 5105 ? excludedLineID : 0);
        a.accepted =
            SumOf(db, QStringLiteral("Equip_FS"), equipID, QString(), {}, gridType == 5106 ? excludedLineID : 0);

        if (!db.BeginTrans())
            throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
        // Set only once the transaction is open, so that a sum failing earlier does not lead to a
        // rollback in the catch block.
        inTransaction = true;
        const qlonglong id = equipID;
        bool ok = true;
        if (excludedLineID == 0)
            ok = db.ExecSqlParams(QStringLiteral("Update EquipMent Set AmountIn=?, AmountOut=?, AmountInReal=?, "
                                                 "AmountOutReal=?, AmountKC=? Where ID=?"),
                                  {a.in, a.out, inReal, outReal, a.stock, id});
        ok =
            ok && db.ExecSqlParams(QStringLiteral("Update EquipMent Set AmountBG=?, AmountCZ=?, AmountHB=? Where ID=?"),
                                   {a.changed, a.disposed, a.accepted, id});
        // Reads the three columns written just before: AmountDJ 20, AmountHB 2, AmountCZ 3 and
        // AmountBG 1 leave 14. SumP needs its own statement afterwards, since in standard SQL an
        // Update's expressions see the row's old values; at a Price of 5 it becomes 70.
        ok = ok &&
             db.ExecSqlParams(
                 QStringLiteral("Update EquipMent Set Amount=AmountDJ-AmountHB-AmountCZ-AmountBG Where ID=?"), {id});
        ok = ok && db.ExecSqlParams(QStringLiteral("Update EquipMent Set SumP=Amount*Price Where ID=?"), {id});
        if (!ok || !db.CommitTrans())
            throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    } catch (const platform::AppError& error) {
        // The other members may already hold some of the new figures here, so a caller has to test
        // this flag before using them.
        a.written = false;
        if (inTransaction)
            db.RollbackTrans();
        mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("CalcEquipSBAmount"), QString(), error.Description());
    }
    return a;
}

} // namespace mdlDoc
