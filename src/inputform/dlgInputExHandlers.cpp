// What the input form's own controls and commands do: the top toolbar, the
// detail toolbar, the grid pop-up commands, the small boxes and buttons,
// and the hand-back of pickers.
#include "InputFormState.h"

#include "bills/clsMtl.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/PassOver.h"
#include "core/RunGlobals.h"
#include "core/UserLists.h"
#include "grid/mdlGridExFitWidths.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "windows/DesignerRequests.h"
#include "windows/WindowRegistry.h"
#include "windows/CommandIds.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

void dlgInputEx::CmdBars_Execute(long id) {
    switch (id) {
    case shell::Id(shell::Command::PropAdd):
        // An empty line goes in as every other line does, with its goods
        // line behind it, so the cells typed into it reach the saved line.
        InsertMtl(clsMtl(), true);
        break;
    case shell::Id(shell::Command::PropDelete):
        DelProp();
        break;
    case Of(InputFormCommand::AutoCountAssets):
        AutoEquipPD();
        break;
    case Of(InputFormCommand::DetailColumns):
        OpenColumnSettings(*grdPage, mlngGridTypeC);
        break;
    case Of(InputFormCommand::ApprovalColumns):
        OpenColumnSettings(*grdAuth, inputform::kApprovalGridType);
        break;
    default:
        break;
    }
}

// The column settings of one of the form's grids, laid out again after
// Apply or OK; modal, since the form itself is. A form without a detail
// type opens them too: the settings window then lets the user choose the grid.
void dlgInputEx::OpenColumnSettings(platform::grid::GridControl& grid, long gridType) {
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::Designer, QStringLiteral("显示隐藏列"),
        {{QStringLiteral("dlgGridSet.Init"), {grid.objectName(), qlonglong(gridType), 0, QVariant()}}},
        shell::WindowShow::Modal, shell::WindowInstance::New);
    request.owner = this;
    request.receiver = shell::ColumnDesignerGrids{&grid, nullptr};
    shell::OpenWindow(request);
}

void dlgInputEx::AutoEquipPD() {
    ControlItem* department = d->mCtrlItems ? d->mCtrlItems->GetItem(QStringLiteral("DepartMent")) : nullptr;
    if (!department) {
        platform::ui::MsgBox(QStringLiteral("无部门设置字段，无法自动盘点！"), platform::ui::vbExclamation);
        return;
    }
    core::LoggedSteps steps(this, QStringLiteral("AutoEquipPD"));
    steps.Run([&] {
        auto* db = inputform::AccountSet();
        const auto rs = db->OpenRsParams(QStringLiteral("Select * From v_EquipMent Where UseDepartment=?"),
                                         {department->Text().trimmed()});
        if (!rs)
            throw std::runtime_error(db->ErrorText().toStdString());
        grdPage->SetRows(grdPage->FixedRows());
        for (; !rs->Eof(); rs->MoveNext()) {
            const int row = grdPage->Rows();
            grdPage->SetRows(row + 1);
            for (int col = grdPage->FixedCols(); col < grdPage->Cols(); ++col) {
                const QString key = grdPage->ColKey(col);
                QString text;
                if (key.compare(QLatin1String("AmountEx"), Qt::CaseInsensitive) == 0 ||
                    key.compare(QLatin1String("PDAmount"), Qt::CaseInsensitive) == 0)
                    text = rs->Value(QStringLiteral("Amount")).toString();
                else if (key.compare(QLatin1String("ObjID"), Qt::CaseInsensitive) == 0)
                    text = rs->Value(QStringLiteral("ID")).toString();
                else if (rs->HasField(key) && key.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
                    text = rs->Value(key).toString();
                grdPage->SetTextMatrix(row, col, text);
            }
            CalcEquipAmount(row);
        }
        CalcPropTotal();
        OnInputChanged();
    });
}

void dlgInputEx::chkCheckCode_Click() { d->mstrCheckCode = chkCheckCode->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

void dlgInputEx::cmbAuthResult_Click() {
    if (cmbAuthResult->currentText() == QStringLiteral("通过"))
        cmbAuthNote->setText(QStringLiteral("同意"));
    else if (cmbAuthResult->currentText() == QStringLiteral("未通过"))
        cmbAuthNote->setText(QStringLiteral("不同意"));
}

void dlgInputEx::cmbFile_Click() { d->mstrRptFileName = cmbFile->currentText(); }

// The chosen flow and its steps, in step order.
void dlgInputEx::cmbFlow_Click() {
    d->mlngFlowID = cmbFlow->currentData().toLongLong();
    LoadAuthStep();
}

void dlgInputEx::LoadAuthStep() {
    // The maker names the next approvers anew for the flow now chosen.
    if (d->mlngAuthMode == 0)
        txtNextAuthManList->clear();
    core::LoggedSteps steps(this, QStringLiteral("LoadAuthStep"));
    steps.Run([&] {
        auto* db = inputform::AccountSet();
        const auto rs = db->OpenRsParams(QStringLiteral("Select StepNo, Name, AuthManList From OA_FlowStep Where "
                                                        "ObjID=? Order By StepNo"),
                                         {qlonglong(d->mlngFlowID)});
        if (!rs)
            throw std::runtime_error(db->ErrorText().toStdString());
        platform::grid::GridControl& grid = *grdAuthStep;
        grid.SetFixedRows(1);
        grid.SetFixedCols(1);
        grid.SetCols(4);
        const QStringList keys{QStringLiteral("StepNo"), QStringLiteral("Name"), QStringLiteral("AuthManList")};
        const QStringList captions{QStringLiteral("步骤"), QStringLiteral("步骤名称"), QStringLiteral("审核人")};
        for (int i = 0; i < keys.size(); ++i) {
            grid.SetColKey(i + 1, keys[i]);
            grid.SetTextMatrix(0, i + 1, captions[i]);
        }
        grid.SetRows(1);
        for (; !rs->Eof(); rs->MoveNext()) {
            const int row = grid.Rows();
            grid.SetRows(row + 1);
            grid.SetTextMatrix(row, 0, QString::number(row));
            for (int i = 0; i < keys.size(); ++i)
                grid.SetTextMatrix(row, i + 1, rs->Value(i).toString());
        }
        // The steps' names and approvers show whole.
        mdlGridEx::WidenColsToRows(grid);
    });
}

void dlgInputEx::cmdAddLike_Click() {
    d->mlngOperType = kAdd;
    d->mlngOpenedOperType = kAdd;
    d->mlngID = 0;
    d->mbSaved = false;
    d->mstrBillMan = core::gUserName;
    StartCopyAsOwnRecord(QStringLiteral("cmdAddLike_Click"));
    SetFormCaption(d->mstrCaption + QStringLiteral("_增加类似"));
    GetNewCode();
    if (cmdAddLike->isVisibleTo(this))
        TopButton(QStringLiteral("OK"))->setEnabled(true);
}

void dlgInputEx::ProcCancel() {
    mRet = 2;
    d->mbCancel = true;
    HideForm();
}

void dlgInputEx::OnInputChanged() {
    if (d->mbFilling || !d->mbLoaded)
        return;
    // Whatever was typed after a save is unsaved again.
    d->mbChanged = true;
    d->mbSaved = false;
}
