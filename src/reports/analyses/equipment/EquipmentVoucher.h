#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// The asset voucher: up to eight selected asset records on one printed
// voucher. The rows must be able to stand together (approved, one
// department, one funding subject and department, one asset source, one
// serial code); they then share a serial code (CWCode) with one print record
// in Equip_LSM that carries the voucher's totals.
namespace mdlRpt {

// The table that receives the serial code and the view that gives totals and
// lines, by the grid type of the printed rows.
struct VoucherSource {
    QString table;
    QString view;
    bool needsApproval = true;
    bool stockRules = false; // the stock-material template rules (5101)
};
std::optional<VoucherSource> VoucherSourceOf(long gridType);

// The selected rows checked against each other: their IDs in selection order,
// the serial code they already share (empty: not printed yet), or the
// refusal to show.
struct VoucherSelection {
    QStringList ids;
    QString serialCode;
    QString refusal;
};
VoucherSelection CheckVoucherSelection(long gridType, const platform::grid::GridControl& grid,
                                       const QString& templateBaseName);

// Creates the print record of the rows and stamps its serial code into them,
// in one transaction; returns the code, or an empty text with the reason in
// refusal when nothing was written.
QString BuildEquipLSM(platform::db::DbGate11& db, long gridType, const QString& strView, const QString& strTable,
                      const QStringList& ids, QString& refusal);
QString BuildEquipLSM(long& gridType, platform::grid::GridControl* grid, const QString& strView,
                      const QString& strTable, QString& strIDList);

// The voucher print of the input form's detail grid, after the permission
// and the row-count questions: false for a grid type without a voucher.
bool PrintEquipVoucher(long gridType, platform::grid::GridControl& grid, const QString& templatePath, long printMode,
                       long directToPrint);

} // namespace mdlRpt
