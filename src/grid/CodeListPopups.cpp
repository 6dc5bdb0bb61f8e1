#include "CodeListPopups.h"

#include "PopupPlacement.h"
#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/SqlLookup.h"
#include "mdlGridExLoad.h"
#include "mdlGridExSetup.h"
#include "popBillCode.h"
#include "security/UserPermissions.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

#include <QApplication>
#include <QCursor>
#include <functional>

using platform::grid::GridControl;

namespace {

constexpr long kGoodsGridType = 4;
constexpr long kCostCommand = 1245;
constexpr long kAuditOperation = 5;

// The normal arrow while a list is up; the caller's pointer afterwards.
class ArrowCursor {
public:
    ArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
    ArrowCursor(const ArrowCursor&) = delete;
    ArrowCursor& operator=(const ArrowCursor&) = delete;
};

// What differs between the three lists.
struct CodeList {
    QString table;                       // queried and checked for the picked code
    QVariant gridType;                   // Empty: no layout
    QString condition;                   // appended with And; empty for none
    bool hideCostForAudit = false;       // the grid-cell goods list also hides CostPrice without operation 5
    std::function<void(popBillCode&)> place;
    QString* name = nullptr;             // receives the picked Name (table list)
    QString cancelCode;                  // what a cancel gives back as code
};

platform::db::RecordsetPtr Query(const CodeList& list, const QString& typed)
{
    QString sql = QStringLiteral("Select * From ") + list.table
                  + QStringLiteral(" where (Code Like ? Or Name Like ? Or SName Like ?)");
    if (!list.condition.isEmpty())
        sql += QStringLiteral(" And ") + list.condition;
    sql += QStringLiteral(" order by Code");
    const QString pattern = QLatin1Char('%') + typed + QLatin1Char('%');
    if (!core::gDbAdo)
        throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("帐套未打开"));
    auto rs = core::gDbAdo->OpenRsParams(sql, {pattern, pattern, pattern});
    if (!rs)
        throw platform::AppError(platform::errnum::DatabaseError, core::gDbAdo->ErrorText());
    return rs;
}

void SetUpGrid(GridControl& grid, const CodeList& list)
{
    if (!list.gridType.isValid())
        return;
    mdlGridEx::InitGridByType(grid, list.gridType.toLongLong(), true, 0);
    const int costCol = grid.ColIndex(QStringLiteral("CostPrice"));
    if (list.hideCostForAudit && costCol > 0 && mdlSystem::IsNoPerm(kCostCommand, kAuditOperation))
        grid.SetColHidden(costCol, true);
}

QString CellOf(const GridControl& grid, const QString& key)
{
    return grid.TextMatrix(grid.Row(), grid.ColIndex(key));
}

// The list loop: shown again while the pick is refused (no data row, or a
// code that no longer exists).
bool RunCodeList(CodeList list, QWidget* owner, QString& code, const QString& procedure)
{
    ArrowCursor arrow;
    try {
        popBillCode popup(mdlGridEx::PopupOwner(owner));
        list.place(popup);
        GridControl& grid = popup.grdPage();
        for (;;) {
            SetUpGrid(grid, list);
            auto rs = Query(list, code);
            if (rs->Eof())
                return false;
            mdlGridEx::LoadGridByRs(grid, *rs, true, 0, false);
            if (grid.Rows() > grid.FixedRows()) {
                grid.SetRow(grid.FixedRows());
                grid.ShowCell(grid.FixedRows(), grid.Col() < 0 ? 0 : grid.Col());
            }
            popup.ModalResult = 0;
            controls::ShowModal(popup);
            if (popup.ModalResult != 1) {
                code = list.cancelCode;
                return false;
            }
            if (grid.Row() < grid.FixedRows())
                continue;
            if (list.name != nullptr)
                *list.name = CellOf(grid, QStringLiteral("Name"));
            const QString picked = CellOf(grid, QStringLiteral("Code"));
            if (mdlSystem::IsExistRs(list.table, picked, QStringLiteral("Code"))) {
                code = picked;
                return true;
            }
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlGridEx", procedure, code);
        return false;
    }
}

} // namespace

namespace mdlGridEx {

QVariant GetPopGridType(const QString& tableName)
{
    const QString table = tableName.toLower();
    if (table == QLatin1String("member"))
        return 3001;
    if (table == QLatin1String("pub_customer"))
        return 2013;
    if (table == QLatin1String("pub_vender"))
        return 1001;
    if (table == QLatin1String("pub_typedetail"))
        return 12;
    if (table == QLatin1String("rs_employee"))
        return 7001;
    return QVariant();
}

bool ShowPopCodeList(GridControl& grid, QString& code, const QString& restoreText)
{
    CodeList list;
    list.table = QStringLiteral("Pub_CJB");
    list.gridType = static_cast<int>(kGoodsGridType);
    list.hideCostForAudit = true;
    list.place = [&grid](popBillCode& popup) { SetPopFormPos(grid, popup); };
    list.cancelCode = restoreText;
    return RunCodeList(std::move(list), &grid, code, QStringLiteral("ShowPopCodeList"));
}

bool ShowPopCodeListByTextBox(QWidget& box, QString& code, const QString& restoreText)
{
    CodeList list;
    list.table = QStringLiteral("Pub_CJB");
    list.gridType = static_cast<int>(kGoodsGridType);
    list.place = [&box](popBillCode& popup) { SetPopFormPosByTextBox(box, popup); };
    list.cancelCode = restoreText;
    return RunCodeList(std::move(list), &box, code, QStringLiteral("ShowPopCodeListByTextBox"));
}

bool ShowPopTableListByTextBox(QWidget& box, QString& code, const QString& table, QString& name,
                               const QString& condition)
{
    CodeList list;
    list.table = table;
    list.gridType = GetPopGridType(table);
    list.condition = condition;
    list.place = [&box](popBillCode& popup) { SetPopFormPosByTextBox(box, popup); };
    list.name = &name;
    list.cancelCode = name;
    return RunCodeList(std::move(list), &box, code, QStringLiteral("ShowPopTableListByTextBox"));
}

} // namespace mdlGridEx
