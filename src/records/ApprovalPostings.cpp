/*
 * Applies the follow-up updates of a finished flow, picked by the numeric record type, to
 * equipment, asset rows, contracts and bills. SaveAuthInfoOneAfter is the entry; it runs Post and
 * turns its exceptions into PostingFailed. A failure therefore shows in one of two ways, as false
 * with the reason left in the connection or as an exception already logged. No transaction is
 * opened here, so a caller has to roll back the updates made before a failure. The contract totals
 * depend on a callback that must be registered beforehand.
 */
#include "ApprovalPostings.h"

#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"

#include <QStringList>

namespace mdlDoc {

namespace {

// A function-local static is built on first use, so a registration made during another file's
// static initialisation still finds it ready.
ContractTotalsUpdater& TotalsUpdater() {
    static ContractTotalsUpdater updater;
    return updater;
}

// The table name is joined into the statement and just the ID is bound, so the name must have been
// checked before; RunApprovalAction does this with IsPlainName.
platform::db::RecordsetPtr Document(platform::db::DbGate11& db, const QString& table, long id) {
    return db.OpenRsParams(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"), {qlonglong(id)});
}

// Needs a recordset that is not null and stands on a row; the column itself may be missing.
QString DocumentText(const platform::db::RecordsetPtr& rs, const char* field) {
    return rs->HasField(QLatin1String(field)) ? core::ValueText(rs->Value(QLatin1String(field))) : QString();
}

// "Update Equip_MX Set <assignments> Where ObjID=? And ID In (...)" over the
// parsed IDs; no statement for an empty list. A list with an item that names
// no row is refused whole: posting only the readable part would move some of
// the document's assets and leave the rest behind while the flow is finished.
bool UpdateListedAssets(platform::db::DbGate11& db, const QString& assignments, QVariantList values, long equipID,
                        const QString& mxList) {
    const std::optional<QVector<qlonglong>> parsed = ParseIDList(mxList);
    if (!parsed)
        throw platform::AppError(platform::errnum::InvalidArgument,
                                 QStringLiteral("资产明细列表[") + mxList + QStringLiteral("]中有无效的编号，不能过账！"));
    const QVector<qlonglong>& ids = *parsed;
    if (ids.isEmpty())
        return true;
    QStringList marks;
    // Values follow the marks: first those of the assignments, then the equipment, then the IDs.
    // Equipment 7 with "12,15" ends in "ObjID=? And ID In (?,?)" and 7, 12, 15. The ObjID
    // condition keeps rows of other equipment untouched even when their IDs are listed.
    values << qlonglong(equipID);
    for (qlonglong id : ids) {
        marks << QStringLiteral("?");
        values << id;
    }
    return db.ExecSqlParams(QStringLiteral("Update Equip_MX Set ") + assignments +
                                QStringLiteral(" Where ObjID=? And ID In (") + marks.join(QLatin1Char(',')) +
                                QLatin1Char(')'),
                            values);
}

// SumP is derived afresh from the stored amount and price, so running this twice gives the same
// result.
bool RecomputeEquipAmount(platform::db::DbGate11& db, long equipID) {
    return db.ExecSqlParams(QStringLiteral("Update EquipMent Set SumP=Amount*Price Where ID=?"), {qlonglong(equipID)});
}

} // namespace

std::optional<QVector<qlonglong>> ParseIDList(const QString& list) {
    QVector<qlonglong> ids;
    // "12, ,15" gives 12 and 15, "12,a" gives nullopt, and so does a number too large for 64 bits.
    // An empty list is a valid result, which callers must keep apart from nullopt.
    for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString text = item.trimmed();
        if (text.isEmpty())
            continue;
        bool ok = false;
        const qlonglong id = text.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        ids << id;
    }
    return ids;
}

// A later registration replaces the earlier one.
void SetContractTotalsUpdater(ContractTotalsUpdater updater) { TotalsUpdater() = std::move(updater); }

namespace {

// A type without a case of its own goes straight to the bill flag at the end, and true then means
// there was nothing to fail.
bool Post(platform::db::DbGate11& db, long dbID, const QString& tableName, long recordID) {
    bool ok = true;
    switch (dbID) {
    case 4249: {
        const auto payment = Document(db, QStringLiteral("HT_FKB"), recordID);
        const long contract = payment && !payment->Eof() ? core::IntegerOf(payment->Value(QStringLiteral("ObjID"))) : 0;
        if (TotalsUpdater())
            ok = TotalsUpdater()(db, contract, recordID);
        break;
    }
    case 5101:
        ok = db.ExecSqlParams(QStringLiteral("Update EquipMent Set AmountDJ=Amount Where ID=?"), {qlonglong(recordID)});
        break;
    case 5105: {
        const auto disposal = Document(db, tableName, recordID);
        if (!disposal)
            return false;
        // A disposal that is gone leaves nothing to recompute and counts as posted, unlike the
        // movements below, which throw.
        if (!disposal->Eof())
            ok = RecomputeEquipAmount(db, core::IntegerOf(disposal->Value(QStringLiteral("ObjID"))));
        break;
    }
    case 5106: {
        const auto lines = db.OpenRsParams(QStringLiteral("Select ObjID From Equip_FS Where PID=? Order By ID"),
                                           {qlonglong(recordID)});
        if (!lines)
            return false;
        // Testing ok in the loop condition stops at the first failed line and keeps that failure
        // as the result.
        for (; ok && !lines->Eof(); lines->MoveNext())
            ok = RecomputeEquipAmount(db, core::IntegerOf(lines->Value(0)));
        break;
    }
    case 5301:
        ok = db.ExecSqlParams(QStringLiteral("Update Equip_MX Set DBState='完成', LYType='入库' Where ObjID=?"),
                              {qlonglong(recordID)});
        break;
    case 5302:
    case 5303: {
        const auto movement = Document(db, tableName, recordID);
        if (!movement)
            return false;
        // A document gone by now cannot be posted: an error of the postings,
        // logged under their name with what was missing.
        if (movement->Eof())
            throw platform::AppError(platform::errnum::NoCurrentRecord,
                                     QStringLiteral("要过账的单据已不存在：%1 ID=%2").arg(tableName).arg(recordID));
        const long equip = core::IntegerOf(movement->Value(QStringLiteral("ObjID")));
        const QString list = DocumentText(movement, "MXList");
        QString assignments = QStringLiteral("CKName=?, Address=?");
        QVariantList values{DocumentText(movement, "InCK"), DocumentText(movement, "Address")};
        // Both types set the place; 5303 also sets LYType and DBState. The added mark and its
        // value must be appended together, since marks are matched by position.
        if (dbID == 5303) {
            assignments += QStringLiteral(", LYType=?, DBState='完成'");
            values << DocumentText(movement, "LYType");
        }
        ok = UpdateListedAssets(db, assignments, values, equip, list);
        break;
    }
    default:
        break;
    }
    // Reached from every case that breaks out of the switch, whatever the type. Testing ok first
    // skips the flag after a failed posting.
    if (ok && (tableName == QLatin1String("JXC_Order") || tableName == QLatin1String("JXC_IOCK")))
        ok = db.ExecSqlParams(QStringLiteral("Update ") + tableName + QStringLiteral(" Set CheckFlag=1 Where ID=?"),
                              {qlonglong(recordID)});
    return ok;
}

} // namespace

bool SaveAuthInfoOneAfter(platform::db::DbGate11& db, long dbID, const QString& tableName, long recordID) {
    try {
        return Post(db, dbID, tableName, recordID);
    } catch (const platform::AppError& error) {
        mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("SaveAuthInfoOneAfter"), QString(), error.Description());
        // The separate type tells RunApprovalAction that the error is already in the log, while
        // number and text are carried over.
        throw PostingFailed(error.Number(), error.Description());
    }
}

} // namespace mdlDoc
