/*
 * Fills a grid with the approval steps stored for one bill, one grid row per OA_AuthStep record,
 * matching cells to columns by key so that the grid decides which details are shown.
 */
#include "OrderAuthSteps.h"

#include "bills/AccountSet.h"
#include "bills/BillText.h"
#include "core/ErrorLog.h"
#include "core/MainWindowProgress.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"

namespace mdlJxc {

void LoadOrderAuth(platform::grid::GridControl& grid, long DBID, const clsOrder& cOrder)
{
    // A failure is logged and goes no further, so the caller gets no sign of it and the grid keeps
    // the rows added up to that point.
    try {
        const auto rs = bills::Query(QStringLiteral("Select * From OA_AuthStep Where DBID = ? And FlowID = ? And ObjID = ? "
                                                    "Order By ID"),
                                     {qlonglong(DBID), qlonglong(cOrder.FlowID), qlonglong(cOrder.ID)});
        grid.SetRows(grid.FixedRows());
        const char* const keys[] = {"BillCode", "AuthMan", "AuthTime", "AuthCont", "AuthResult"};
        for (; !rs->Eof(); rs->MoveNext()) {
            const int row = grid.Rows();
            grid.SetRows(row + 1);
            for (const char* key : keys) {
                const QString name = QString::fromLatin1(key);
                const int col = grid.ColIndex(name);
                // The opinion and the result never go into the first column,
                // which numbers the rows.
                const bool verdict = name == QLatin1String("AuthCont") || name == QLatin1String("AuthResult");
                // ColIndex is negative for a key the grid lacks, and that detail is left out. The
                // code, name and time may land in column 0; only the two verdict keys are barred
                // from it.
                if (col < 0 || (verdict && col == 0))
                    continue;
                const QString text = name == QLatin1String("BillCode") ? cOrder.Code
                                     : rs->HasField(name)              ? bills::ValueText(rs->Value(name))
                                                                       : QString();
                grid.SetTextMatrix(row, col, text);
            }
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlJXC", QStringLiteral("LoadOrderAuth"), QStringLiteral("cOrder"));
    }
    core::ProgressOff();
}

} // namespace mdlJxc
