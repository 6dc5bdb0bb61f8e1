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
    steps.Run([&] {
        const auto row = steps.Rows(QStringLiteral("Select * From Equip_FYM Where ID=?"), {header});
        if (row->Eof())
            throw platform::AppError(platform::errnum::NoCurrentRecord,
                                     QStringLiteral("费用分摊单[%1]不存在").arg(lID));
        const auto share = [&](const char* column) {
            return row->HasField(QLatin1String(column))
                       ? rules::aftersave::RowNumber(*row, QLatin1String(column)) / lines
                       : 0.0;
        };
        steps.Exec(QStringLiteral("Update Equip_FY Set WXCLF=?, RYFY=?, RGF1=?, RGF2=?, WXJJF=?, RHYF=?, QGF=?, "
                                  "FYLY='费用分摊', TJDate=?, IOType=-1 Where PID=?"),
                   {share("WXCLF"), share("RYFY"), share("RGF1"), share("RGF2"), share("WXJJF"), share("RHYF"),
                    share("QGF"), rules::aftersave::CopiedValue(*row, QStringLiteral("TJDate")), header});
    });
}

} // namespace mdlControl
