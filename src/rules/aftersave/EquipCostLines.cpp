#include "EquipCostLines.h"

#include "CaseSteps.h"

#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"

namespace mdlControl {

using rules::aftersave::CaseSteps;

void EquipADDFYMX(QString& strTable, long& lID) { EquipADDFYMX(core::AccountSetDb(), strTable, lID); }

void EquipADDFYMX(platform::db::DbGate11& db, const QString& strTable, long lID) {
    if (strTable.toUpper() != QLatin1String("EQUIP_FYM"))
        return;
    CaseSteps steps(db, QStringLiteral("EquipADDFYMX"), strTable);
    const qlonglong header = lID;
    long lines = 0;
    steps.Run([&] {
        lines = long(
            core::RoundHalfEven(steps.Number(QStringLiteral("Select Count(*) From Equip_FY Where PID=?"), {header})));
    });
    if (lines <= 0)
        return;
    platform::db::RecordsetPtr row;
    const bool read = steps.Run([&] {
        row = steps.Rows(QStringLiteral("Select * From Equip_FYM Where ID=?"), {header});
        if (row->Eof())
            throw platform::AppError(platform::errnum::NoCurrentRecord,
                                     QStringLiteral("费用分摊单[%1]不存在").arg(lID));
    });
    if (!read)
        return;
    // A cost column the header lacks spreads 0.
    const auto share = [&](const char* column) {
        return row->HasField(QLatin1String(column)) ? rules::aftersave::RowNumber(*row, QLatin1String(column)) / lines
                                                    : 0.0;
    };
    // One statement per group of columns, each standing alone: a lines table
    // that lacks a column loses only the statement naming it.
    const auto update = [&](const QString& assignments, QVariantList values) {
        values << header;
        steps.Run([&] {
            steps.Exec(QStringLiteral("Update Equip_FY Set ") + assignments + QStringLiteral(" Where PID=?"), values);
        });
    };
    update(QStringLiteral("WXCLF=?, RYFY=?, RGF1=?, RGF2=?, WXJJF=?"),
           {share("WXCLF"), share("RYFY"), share("RGF1"), share("RGF2"), share("WXJJF")});
    update(QStringLiteral("RHYF=?"), {share("RHYF")});
    update(QStringLiteral("QGF=?"), {share("QGF")});
    update(QStringLiteral("FYLY='费用分摊'"), {});
    QVariant date = QVariant::fromValue(nullptr); // no statistics date: the lines' dates are emptied
    steps.Run([&] { date = rules::aftersave::CopiedValue(*row, QStringLiteral("TJDate")); });
    update(QStringLiteral("TJDate=?"), {date});
    update(QStringLiteral("IOType=-1"), {});
}

} // namespace mdlControl
