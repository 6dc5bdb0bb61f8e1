#include "EquipCostLines.h"

#include "CaseSteps.h"

#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"

#include <map>

namespace mdlControl {

using rules::aftersave::CaseSteps;

void EquipADDFYMX(QString& strTable, long& lID) { EquipADDFYMX(core::AccountSetDb(), strTable, lID); }

void EquipADDFYMX(platform::db::DbGate11& db, const QString& strTable, long lID) {
    if (strTable.toUpper() != QLatin1String("EQUIP_FYM"))
        return;
    // A failure other than a missing column ends the apportionment; a header
    // that is gone is such a failure and leaves every line as it was.
    CaseSteps steps = CaseSteps::EndingAtFailure(db, QStringLiteral("EquipADDFYMX"));
    const qlonglong header = lID;
    long lines = 0;
    steps.Run([&] {
        lines = long(
            core::RoundHalfEven(steps.Number(QStringLiteral("Select Count(*) From Equip_FY Where PID=?"), {header})));
    });
    if (lines <= 0)
        return;
    platform::db::RecordsetPtr row;
    steps.Run([&] { row = steps.Rows(QStringLiteral("Select * From Equip_FYM Where ID=?"), {header}); });
    // A cost column the header lacks spreads 0.
    std::map<QString, double> shares;
    for (const char* column : {"WXCLF", "RYFY", "RGF1", "RGF2", "WXJJF", "RHYF", "QGF"}) {
        const QString name = QLatin1String(column);
        shares[name] = 0;
        steps.Run([&] { shares[name] = rules::aftersave::RowNumber(*row, name) / lines; });
    }
    if (steps.Failed())
        return;
    const auto share = [&](const char* column) { return shares[QLatin1String(column)]; };
    // One statement per group of columns, each standing alone: a lines table
    // that lacks a column loses only the statement naming it, silently.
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
