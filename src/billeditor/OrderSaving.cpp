// The save command: the header from the controls, the checks of the lines
// and the required fields, then the whole bill stored as one transaction.
#include "OrderState.h"

#include "bills/BillText.h"
#include "bills/clsVoucherPart.h"
#include "bills/mdlMtl.h"
#include "bills/posting/GoodsBillCommands.h"
#include "bills/posting/mdlJxc.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/RequiredFields.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/FailureCause.h"
#include "core/MainWindowProgress.h"
#include "core/Numbers.h"
#include "core/UserOptions.h"
#include "grid/GridRowOperations.h"
#include "grid/mdlGridExSetup.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "startup/AccountSetParameters.h"
#include "windows/CommandIds.h"

#include <QLineEdit>

#include <cmath>

using platform::grid::GridControl;

namespace {

// What a new voucher showed before its save, to tell the user the number it
// was stored under when that one had to give way.
struct ShownVoucherNumber {
    QString number;
    bool otherMonths = false;

    explicit ShownVoucherNumber(const clsOrder& order)
    {
        if (const clsVoucherPart* voucher = order.Voucher()) {
            number = voucher->CertNo;
            otherMonths = voucher->CarriesOtherMonthsNumber(bills::ParseDateText(order.BillDate).date());
        }
    }

    // Empty when the voucher kept the number it showed.
    QString Renumbering(const clsOrder& stored) const
    {
        const clsVoucherPart* voucher = stored.Voucher();
        if (!voucher || voucher->CertNo == number)
            return QString();
        if (number.isEmpty())
            return QStringLiteral("本凭证已保存为凭证号[%1]。").arg(voucher->CertNo);
        if (otherMonths) {
            const QDate date = bills::ParseDateText(stored.BillDate).date();
            return QStringLiteral("凭证号[%1]属于其他月份，本凭证已保存为%2年%3月的凭证号[%4]。")
                .arg(number, QString::number(date.year()), QString::number(date.month()), voucher->CertNo);
        }
        return QStringLiteral("凭证号[%1]已被其他凭证使用，本凭证已保存为凭证号[%2]。").arg(number, voucher->CertNo);
    }
};

using billeditor::Warn;

// The back colour of a line that leaves its warehouse's stock limits (pink).
constexpr platform::grid::OleColor kOutsideStockLimits = 11897850;

// Debit and credit of a voucher agree to the money's decimals.
bool Balanced(double debit, double credit)
{
    const double scale = std::pow(10.0, startup::gMoneyLen > 0 ? startup::gMoneyLen : 2);
    return core::RoundHalfEven(debit * scale) == core::RoundHalfEven(credit * scale);
}

// Front-desk consumption: its lines leave the default warehouse, and a
// line already stored was tested when it was entered (its stock has moved
// since), so only the new ones are tested again.
bool IsConsumptionType(long orderType) { return orderType == 2103 || orderType == 2203 || orderType == 2403; }

// The warehouses and directions a line of the bill type is checked against.
std::vector<std::pair<QString, long>> StockTests(const clsOrder& order, long orderType)
{
    if (IsConsumptionType(orderType))
        return {{core::gDftCK, -1}};
    if (orderType == 55) {
        if (order.InOutType == 1)
            return {{order.InCK, 1}};
        if (order.InOutType == -1)
            return {{order.OutCK, -1}};
        return {};
    }
    if (orderType == 57)
        return {{order.InCK, 1}, {order.OutCK, -1}};
    if (order.InOutType == 1)
        return {{order.InCK, 1}};
    return {{order.OutCK, -1}};
}

} // namespace

bool dlgOrder::ProcSaveOrder(bool bAddNew)
{
    if (d->busy)
        return false;
    if (IsHotelMode())
        return SaveOrderEx();
    bool result = false;
    {
        const billeditor::BusyHold hold(d->busy);
        const platform::ui::WaitCursor wait;
        try {
            if (!d->mcOrder) {
                Warn(QStringLiteral("还未选定单据修改，请先选择！"));
                return false;
            }
            if (d->mcOrder->CheckFlag == 1) {
                platform::ui::MsgBox(QStringLiteral("单据已经审核过，不能修改!"), platform::ui::vbInformation);
                return false;
            }
            if (!SaveUIToOrder(*d->mcOrder) || !PassesSaveChecks())
                return false;
            if (mdlJxc::IsExistOrder(*d->mcOrder)) {
                // A stored bill: the edit's refusals are the save's result.
                result = ProcOrder(shell::RecordOperation::Edit, false);
            } else if (StoreBill()) {
                platform::ui::MsgBox(QStringLiteral("已经成功保存到数据库中!"), platform::ui::vbInformation);
                d->mbSaved = true;
                d->mbChanged = false;
                result = true;
            }
        } catch (...) {
            mdlFile::WriteErrorLog(this, QStringLiteral("ProcSaveOrder"), QStringLiteral("cOrder"));
            result = false;
        }
    }
    if (!result) {
        EnsureEntryRow();
        return false;
    }
    if (bAddNew)
        ProcOrder(shell::RecordOperation::Add, true);
    return true;
}

bool dlgOrder::PassesSaveChecks()
{
    if (RefuseTypedBillDate())
        return false;
    // A quantity without goods counts in the totals shown, yet no goods can
    // be stored for it: its row is named, before any row leaves the grid,
    // rather than the line being left out of the save unseen.
    if (d->mlngPropType == 1 && d->grdPage->Cols() > 0) {
        if (const int row = billeditor::FirstRowWithoutGoods(*d->grdPage); row >= 0) {
            d->grdPage->SetRow(row);
            Warn(QStringLiteral("第%1行有数量但没有商品，请输入商品编码或者删除该行！").arg(row - d->grdPage->FixedRows() + 1));
            return false;
        }
    }
    if (d->mlngGridTypeC > 0) {
        DropEmptyRows();
        if (d->grdPage->Rows() <= d->grdPage->FixedRows()) {
            Warn(QStringLiteral("单据没有数据，将无法保存！"));
            EnsureEntryRow();
            return false;
        }
    }
    if (d->mlngPropType == 1 && !IsValidMtl()) {
        EnsureEntryRow();
        return false;
    }
    if (d->mlngPropType == 4 && d->mlngOrderType == 5101
        && !Balanced(mdlGridEx::GetGridColSumVisible(*d->grdPage, QStringLiteral("DebitMoney")),
                     mdlGridEx::GetGridColSumVisible(*d->grdPage, QStringLiteral("CreditMoney")))) {
        Warn(QStringLiteral("借贷不平衡，请重新输入借方或者贷方金额！"));
        return false;
    }
    if (!mdlControl::IsValidData(d->mCtrlItems.get())) {
        EnsureEntryRow();
        return false;
    }
    return true;
}

bool dlgOrder::StoreBill()
{
    const billeditor::BusyHold hold(d->busy);
    clsOrder& order = *d->mcOrder;
    QString refusal;
    // Later stock bills that the average cost depends on: nothing is written.
    if (order.ID > 0 && mdlJxc::IsHasNextOrder(order, refusal)) {
        Warn(QStringLiteral("该单据之后已有其他出入库单据，商品出入库信息无法保存！\r") + refusal);
        return false;
    }
    DropEmptyRows();
    if (!AssemblyProductIsKnown())
        return false;
    // An assembly's product and components all lie in its one warehouse,
    // whichever way it goes: the stock is recounted there.
    if (d->mlngOrderType == 58)
        order.OutCK = order.InCK;
    const auto storeLines = [this](clsOrder& cOrder, GridControl& grid) { return SaveProp(cOrder, grid); };
    const QString drawnCode = order.Code;
    const ShownVoucherNumber shownVoucherNumber(order);
    const bool isNew = order.ID <= 0;
    const platform::db::DbGate11* db = core::gDbAdo.get();
    const unsigned long lossesBefore = db ? db->ConnectionLosses() : 0;
    mdlJxc::SaveBaseline baseline{d->mStoredPrint};
    if (!mdlJxc::SaveBill(order, *d->grdPage, d->mlngGridTypeC != 0 ? mdlJxc::BillLineStore(storeLines) : nullptr,
                          &refusal, isNew ? nullptr : &baseline)) {
        // Another workstation's change is not overwritten; what was typed
        // stays in the editor.
        if (baseline.found != mdlJxc::StoredBill::AsRead) {
            TellBillChanged(baseline.found == mdlJxc::StoredBill::Gone);
            return false;
        }
        // A connection the server dropped during the save is said as such,
        // even when the save's last statements opened it again; the bill
        // stays in the editor to be saved again.
        Warn(db && db->ConnectionLosses() != lossesBefore
                 ? QStringLiteral("保存失败") + core::FailureCauseForUser(QString(), true)
             : refusal.isEmpty() ? QStringLiteral("保存失败") +
                                       core::FailureCauseForUser(db ? db->WorkFailureText() : QString(), false)
                                 : QStringLiteral("该单据已被引用，无法修改或删除！\r") + refusal);
        return false;
    }
    // The bill as stored: its number (taken again when another workstation
    // had drawn the same one), its ID and its lines.
    mdlJxc::GetOrderInfo(order, static_cast<int>(d->mlngOrderType));
    if (isNew && order.Code != drawnCode)
        platform::ui::MsgBox(QStringLiteral("单据号[%1]已被其他用户使用，本单据已保存为单据号[%2]。").arg(drawnCode, order.Code),
                             platform::ui::vbInformation);
    if (const QString renumbering = isNew ? shownVoucherNumber.Renumbering(order) : QString(); !renumbering.isEmpty())
        platform::ui::MsgBox(renumbering, platform::ui::vbInformation);
    const bool loaded = d->mbLoaded;
    d->mbLoaded = false;
    LoadUIFromOrder(d->mcOrder);
    d->mbLoaded = loaded;
    InitToolBar();
    return true;
}

bool dlgOrder::IsValidMtl()
{
    core::ProgressOn(QStringLiteral("开始检验数据！"));
    bool result = false;
    bool stockRefused = false;
    bool failed = false;
    try {
        const long type = d->mlngOrderType;
        GridControl& grid = *d->grdPage;
        // Stock-taking sheets, assemblies and price bills (which carry no
        // quantities) are not checked line by line.
        if (!((type >= 11 && type <= 59) || d->mlngMsgID == shell::Id(shell::Command::AddConsumption)) || type == 54 || type == 56 || type == 58) {
            result = true;
        } else {
            bool zeroFound = false;
            for (int row = grid.Rows() - 1; row >= grid.FixedRows() && !zeroFound; --row) {
                clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
                if (!line) {
                    line = clsMtl::New();
                    mdlMtl::UpdateGridRowToMtl(grid, row, *line);
                }
                if (line->Amount() == 0 && !line->Code.isEmpty()) {
                    Warn(QStringLiteral("商品[") + line->Code + QStringLiteral("]数量为0,请输入数量或者删除！"));
                    grid.SetRow(row);
                    zeroFound = true;
                } else if (line->Code.isEmpty() && line->name.isEmpty()) {
                    grid.RemoveItem(row);
                }
            }
            if (!zeroFound) {
                result = true;
                // A stock sheet has one warehouse field, "InCK": the warehouse
                // of whichever direction the sheet moves its goods.
                if (type == 55 && d->mCtrlItems)
                    if (const ControlItem* ck = d->mCtrlItems->GetItem(QStringLiteral("InCK"))) {
                        if (d->mcOrder->InOutType == 1)
                            d->mcOrder->InCK = ck->Text();
                        else if (d->mcOrder->InOutType == -1)
                            d->mcOrder->OutCK = ck->Text();
                    }
                // What the bill's earlier lines move of each goods and warehouse.
                QHash<QString, double> earlier;
                const auto tests = StockTests(*d->mcOrder, type);
                for (int row = grid.FixedRows(); row < grid.Rows() && result; ++row) {
                    const clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
                    if (!line)
                        continue;
                    line->BillCode = d->mcOrder->Code;
                    if (IsConsumptionType(type) && line->IsSaved)
                        continue;
                    for (const auto& [ck, direction] : tests) {
                        const QString key = ck + QLatin1Char('\n') + line->Code;
                        if (!mdlMtl::IsValidMtlEx(ck, *line, direction, earlier.value(key))) {
                            result = false;
                            stockRefused = true;
                            grid.SetRow(row);
                            break;
                        }
                        earlier[key] += direction * line->Amount();
                    }
                    if (result && line->KCFlag != 0)
                        grid.SetCell(platform::grid::CellBackColor, row, grid.FixedCols(), row, grid.Cols() - 1,
                                     QVariant::fromValue(kOutsideStockLimits));
                    if (grid.Rows() > 1)
                        core::ProgressValue(
                            static_cast<int>(core::RoundHalfEven(row * 100.0 / (grid.Rows() - 1))));
                }
            }
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("IsValidMtl"), QStringLiteral("cOrder"));
        failed = true;
        result = false;
    }
    // Without the stock warning option a zero quantity only warns (the line
    // is left out when the lines are stored); a stock refusal and a failed
    // check always stop the save.
    if (core::gAutoCKTip == 0 && !stockRefused && !failed)
        result = true;
    core::ProgressOff();
    return result;
}
