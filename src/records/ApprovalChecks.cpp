/*
 * Decides, by record type number, whether an equipment record may be submitted or finally passed.
 * Both checks only read: they take values from the record passed in, and for some types also count
 * detail rows or read the field layout from the database. A refusal is told to the user before
 * false is returned, so a caller needs no message of its own. The small helpers make an absent
 * field look like zero or empty text, which lets most rules treat absent and unfilled alike.
 */
#include "ApprovalChecks.h"

#include "core/Connections.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"

#include <cmath>

namespace mdlDoc {

namespace {

const QString kCr = QStringLiteral("\r");

// An absent field gives 0, so callers that must tell it from a stored zero have to ask HasField
// themselves.
double NumberField(const platform::db::Recordset& record, const char* field) {
    return record.HasField(QLatin1String(field)) ? core::NumberOf(record.Value(QLatin1String(field))) : 0;
}

QString TextField(const platform::db::Recordset& record, const char* field) {
    return record.HasField(QLatin1String(field)) ? core::ValueText(record.Value(QLatin1String(field))) : QString();
}

void Warn(const QString& text) { platform::ui::MsgBox(text, platform::ui::vbExclamation); }

} // namespace

bool IsValidAuthAmount(platform::db::DbGate11& db, long dbID, platform::db::Recordset& record) {
    switch (dbID) {
    case 5101: {
        const double sum = NumberField(record, "SumP");
        const double product = NumberField(record, "Amount") * NumberField(record, "Price");
        QString question = QStringLiteral("请确认提交审核部门是否正确，数量 单价 金额 是否吻合，单击确定继续提交！");
        // The tolerance is 0.1 percent of the sum. For a sum of 1000 it is 1: 10 at 99.95 differs
        // by 0.5 and passes quietly, 10 at 99 differs by 10 and adds the warning. With a sum of 0,
        // any product other than 0 adds it.
        if (std::fabs(sum - product) > 0.001 * sum)
            question.prepend(QStringLiteral("数量 * 单价 <> 金额 ,相差太大"));
        // The mismatch only changes the question; the user's answer alone decides.
        return platform::ui::MsgBox(question, platform::ui::vbOKCancel | platform::ui::vbQuestion) ==
               platform::ui::vbOK;
    }
    case 5301: {
        const auto rs = db.OpenRsParams(QStringLiteral("Select Count(*) From Equip_MX Where ObjID=?"),
                                        {qlonglong(core::IntegerOf(record.Value(QStringLiteral("ID"))))});
        // A failed query refuses as well. An absent AmountDJ reads as 0 and so matches only a
        // record without detail rows.
        if (!rs || rs->Eof() || core::NumberOf(rs->Value(0)) != NumberField(record, "AmountDJ")) {
            Warn(QStringLiteral("登记入库数量跟资产明细数量不一致，请检查确保生产的资产明细数量跟登记数量一致！"));
            return false;
        }
        return true;
    }
    case 5303: {
        const QString complete = QStringLiteral("不能提交审核，请完善这些字段信息，再重新提交审批！");
        // Collects the text of each broken rule, so the user sees them together; an empty message
        // means the record passes.
        QString message;
        if (!record.HasField(QStringLiteral("AmountEx")) || NumberField(record, "AmountEx") < 1)
            message = QStringLiteral("出库数量必须大于0！ ") + kCr + complete;
        const QString inStore = TextField(record, "InCK");
        if (inStore.isEmpty())
            message += QStringLiteral("做出库时候，转入仓库等字段不能为空！ ") + kCr + complete;
        // A document that cannot tell its kind or one of its stores is taken
        // as a transfer within one store: it is refused, never let through.
        const bool transfer =
            !record.HasField(QStringLiteral("LYType")) || TextField(record, "LYType") == QStringLiteral("调拨出库");
        // Two empty stores compare equal, so a transfer with neither filled in gets both the
        // empty-store and the same-store text.
        const bool oneStore = !record.HasField(QStringLiteral("InCK")) || !record.HasField(QStringLiteral("OutCK")) ||
                              inStore == TextField(record, "OutCK");
        if (transfer && oneStore)
            message += QStringLiteral("转入仓库不能跟转出仓库是同一个仓库，请重新选择转入仓库！");
        if (message.isEmpty())
            return true;
        Warn(message);
        return false;
    }
    default:
        return true;
    }
}

bool IsValidAuthFields(long dbID, platform::db::Recordset& record) {
    const QString closing = QStringLiteral("等字段不能为空，不能通过终审，请完善这些字段信息，再重新审批通过！");
    if (dbID == 5303) {
        if (!TextField(record, "InCK").isEmpty())
            return true;
        Warn(QStringLiteral("转入仓库") + kCr + closing);
        return false;
    }
    if (dbID != 5101 && dbID != 5106)
        return true;
    // Built before the layout is read because both refusals below start with it.
    QString message = QStringLiteral("资产编码[") + TextField(record, "Code") + QStringLiteral("]名称[") +
                      TextField(record, "Name") + QStringLiteral("]  ");
    // Without the layout the fields cannot be named: the final pass waits.
    const auto layout = core::gDbSys
                            ? core::gDbSys->OpenRsParams(
                                  QStringLiteral("Select Field, Code, Title From DBTblField Where ObjID=? Order By ID"),
                                  {qlonglong(dbID)})
                            : nullptr;
    if (!layout) {
        Warn(message + kCr + closing);
        return false;
    }
    // The loop goes on after the first gap, so one message names every missing field by its layout
    // title.
    bool complete = true;
    for (; !layout->Eof(); layout->MoveNext()) {
        if (core::ValueText(layout->Value(QStringLiteral("Field"))) == QStringLiteral("@备注说明行"))
            continue;
        const QString code = core::ValueText(layout->Value(QStringLiteral("Code")));
        const QString lower = code.toLower();
        // Only these four codes are required, and only when the layout lists them; a layout with
        // none of them lets the record pass. Case is ignored here, while the record is asked with
        // the code as the layout spells it.
        if (lower != QLatin1String("equiptype1") && lower != QLatin1String("equiptype2") &&
            lower != QLatin1String("remark2") && lower != QLatin1String("emcust1"))
            continue;
        // A field the layout lists but the record does not carry counts as empty and blocks the
        // pass.
        if (!record.HasField(code) || core::ValueText(record.Value(code)).isEmpty()) {
            message += kCr + core::ValueText(layout->Value(QStringLiteral("Title"))) + QLatin1Char(',');
            complete = false;
        }
    }
    if (complete)
        return true;
    Warn(message + kCr + closing);
    return false;
}

} // namespace mdlDoc
