#include "RecordServices.h"

#include "core/FieldKinds.h"
#include "RecordValues.h"
#include "core/TableNames.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/ShellHelpers.h"
#include "grid/GridDispCache.h"
#include "grid/mdlGridExLoad.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "startup/AccountSetParameters.h"

#include <QPlainTextEdit>

#include <memory>

namespace mdlDoc {

namespace {

QString RelativePath(const platform::grid::GridControl& grid, int row) {
    return records::GridCell(grid, row, QStringLiteral("FilePath")) + QLatin1Char('/') +
           records::GridCell(grid, row, QStringLiteral("FileName")) + QLatin1Char('.') +
           records::GridCell(grid, row, QStringLiteral("FileExt"));
}

void FillDetailLines(platform::db::Recordset* record, long gridType, QPlainTextEdit& left, QPlainTextEdit& right,
                     const QStringList& leftOut) {
    if (!record || record->Eof())
        return;
    const clsGridDisp* disp = grid::FindGridDisp(gridType);
    // A grid type no grid has been set up with yet has no columns cached:
    // they are read for this text alone, leaving the cache to the grids.
    std::unique_ptr<clsGridDisp> loaded;
    if (!disp || disp->Count() == 0) {
        loaded = std::make_unique<clsGridDisp>();
        if (!loaded->CreatePage(gridType)) {
            // A layout that cannot be read is a fault to find in the log;
            // the boxes keep what they showed.
            mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("FillDetailInfo"), QString(),
                                   QStringLiteral("表格类型%1没有列定义").arg(gridType));
            return;
        }
        disp = loaded.get();
    }
    QString leftText, rightText;
    int position = 0;
    for (const auto& col : *disp) {
        ++position;
        // The lower-case "groupname" is the list's grouping column; a
        // "GroupName" column is a field of the record and is listed.
        if (col->Hidden || col->Key == QLatin1String("groupname") ||
            leftOut.contains(col->Key, Qt::CaseInsensitive))
            continue;
        // A column the record lacks lists an empty value.
        const QString line =
            col->Caption + QStringLiteral(": ") + records::FieldText(*record, col->Key) + QStringLiteral("\r\n");
        (position < 20 ? leftText : rightText) += line;
    }
    left.setPlainText(leftText);
    right.setPlainText(rightText);
}

} // namespace

bool IsNumType(long adoType) { return GetFieldType(adoType) == 1; }
bool IsDateType(long adoType) { return GetFieldType(adoType) == 2; }

void FillDetailInfo(platform::db::Recordset* record, long gridType, QPlainTextEdit& left, QPlainTextEdit& right,
                    const QStringList& leftOut) {
    // A value that cannot be read ends the listing here, logged under this
    // service's name; the boxes keep what they showed.
    try {
        FillDetailLines(record, gridType, left, right, leftOut);
    } catch (const std::exception&) {
        mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("FillDetailInfo"));
    }
}

void LoadDupRecords(const QString& key, platform::grid::GridControl& grid, const QString& table) {
    if (!core::gDbAdo || !records::IsPlainName(key) || !records::IsPlainName(table))
        return;
    mdlGridEx::LoadGridBySQL(grid, *core::gDbAdo,
                             QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + key +
                                 QStringLiteral(" In (Select ") + key + QStringLiteral(" From ") + table +
                                 QStringLiteral(" Group By ") + key + QStringLiteral(" Having Count(*)>1)"),
                             true, 0, true);
}

void SetImgUrl(long recordID, platform::grid::GridControl& grid, const QString& table) {
    if (!core::gDbAdo || grid.Row() < grid.FixedRows() || !records::IsPlainName(table))
        return;
    core::gDbAdo->ExecSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set ImgUrl=? Where ID=?"),
                                {RelativePath(grid, grid.Row()), qlonglong(recordID)});
}

QString GetFileUrl(const QString& relativePath) {
    if (startup::gServerHTTP.endsWith(QLatin1Char('/')))
        startup::gServerHTTP.chop(1);
    const QString base = startup::gServerHTTP.startsWith(QLatin1String("http"))
                             ? startup::gServerHTTP
                             : QStringLiteral("http://") + startup::gServerHTTP;
    return base + QLatin1Char('/') + relativePath;
}

void OpenFileUrl(platform::grid::GridControl& grid) {
    QString url = GetFileUrl(RelativePath(grid, grid.Row()));
    mdlSystem::GoWebURL(url);
}

} // namespace mdlDoc
