// The detail lines' toolbar and the lines other windows hand to the form:
// goods lines (never the same goods twice), rows of another grid, and the
// pickers the toolbar's 引用 opens, whose picks become lines.
#include "InputFormState.h"

#include "OwnerRanges.h"

#include "bills/clsMtl.h"
#include "bills/mdlMtl.h"
#include "controls/ControlItems.h"
#include "controls/WhereConditions.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "grid/GridRowOperations.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "windows/ListPickReceiver.h"
#include "windows/LineReceivers.h"
#include "windows/WindowRegistry.h"
#include "records/RecordPickers.h"

#include <QWidget>

// A click never ends in an error: the commands report their own failures,
// and one that fails anyway (a window that cannot open) is passed over.
void dlgInputEx::tbrProp_ButtonClick(const QString& key) {
    // A picker opened from here hands its rows to the lines, not to a field.
    d->mstrCurField.clear();
    core::PassOver([&] { RunPropButton(key); });
}

void dlgInputEx::RunPropButton(const QString& key) {
    if (key == QStringLiteral("Add")) {
        // A line made here is marked as typed by hand.
        auto line = std::make_shared<clsMtl>();
        line->EditFlag = 1;
        InsertMtl(*line, true);
    } else if (key == QStringLiteral("AddNew")) {
        ProcProp(kAdd);
    } else if (key == QStringLiteral("Sel")) {
        OpenLinePicker();
    } else if (key == QStringLiteral("Delete")) {
        DelProp();
    } else if (key == QStringLiteral("Export")) {
        ExportLines();
    } else if (key == QStringLiteral("Print")) {
        PrintLines();
    }
}

// The lines go to the export window with the form's caption as the sheet's title.
void dlgInputEx::ExportLines() {
    shell::OpenWindow(shell::MakeWindowRequest(
        shell::WindowKind::ImportExport, QStringLiteral("导出到Excel"),
        {{QStringLiteral("ProcExport"),
          {QVariant::fromValue<QObject*>(this), QVariant::fromValue<QObject*>(grdPage), windowTitle()}}},
        shell::WindowShow::Modal, shell::WindowInstance::New));
}

// The selected lines on the record type's own template, through the preview
// (with its questions), never straight to the printer.
void dlgInputEx::PrintLines() {
    shell::OpenWindow(shell::MakeWindowRequest(shell::WindowKind::PrintPreview, QStringLiteral("打印明细"),
                                               {{QStringLiteral("PrintPreviewGrid"),
                                                 {qlonglong(mlngGridTypeC), QVariant::fromValue<QObject*>(grdPage),
                                                  qlonglong(d->mlngMsgID), RecordTemplatePath(), 0, 0}}},
                                               shell::WindowShow::Modal, shell::WindowInstance::New));
}

// The goods catalogue as a picker for the current line: it hands every chosen
// item back to this form as a line of its own. The form has no replacement
// of a line, so the catalogue's replace command is refused.
void dlgInputEx::OpenGoodsPicker() {
    struct GoodsLines : shell::GoodsLineReceiver {
        dlgInputEx& form;
        explicit GoodsLines(dlgInputEx& f) : form(f) {}
        void SetMtl(clsMtl& tMtl) override { form.InsertMtl(tMtl); }
        void InsertMtl(const clsMtl& tMtl, bool) override { form.InsertMtl(tMtl); }
        void ReplaceMtl(const clsMtl&) override {}
        bool ReplacesLines() const override { return false; }
        platform::grid::GridControl* LinesToRenumber() override { return form.grdPage; }
    } receiver(*this);
    // A current line that cannot be read opens the catalogue without one;
    // a catalogue that fails to open leaves the lines as they were.
    QVariant line;
    core::PassOver([&] {
        const long row = grdPage->Row();
        if (row >= grdPage->FixedRows() && row < grdPage->Rows()) {
            auto mtl = std::make_shared<clsMtl>();
            if (const auto stored = grdPage->RowData(row).value<clsMtlPtr>())
                mtl = stored;
            else
                mdlMtl::UpdateGridRowToMtl(*grdPage, row, *mtl);
            line = QVariant::fromValue(mtl);
        }
    });
    shell::WindowRequest request =
        shell::MakeWindowRequest(shell::WindowKind::GoodsWindow, QStringLiteral("商品选择"),
                                 {{QStringLiteral("Init"), {1, QVariant::fromValue<QObject*>(this), line}}},
                                 shell::WindowShow::Modal, shell::WindowInstance::New);
    request.receiver = static_cast<shell::GoodsLineReceiver*>(&receiver);
    core::PassOver([&] { shell::OpenWindow(request); });
}

// The related-document picker over the record type's relation table; it
// hands its list back to InsertRelOrderInfo. The form takes whole rows only.
void dlgInputEx::OpenRelatedPicker() {
    struct RelatedRows : shell::SourceLineReceiver {
        dlgInputEx& form;
        explicit RelatedRows(dlgInputEx& f) : form(f) {}
        bool InsertRelOrderInfo(const platform::grid::GridControl& grdSrc) override {
            return form.InsertRelOrderInfo(grdSrc);
        }
        bool InsertMtlByRelOrder(const QString&, long, const QString&, long) override { return false; }
        bool InsertFeeBySQD(const QString&, long) override { return false; }
    } receiver(*this);
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::SourceBillPicker, QStringLiteral("引用单据"),
        {{QStringLiteral("InitRel"), {mstrTableRel, d->mstrDateCode, qlonglong(mlngGridTypeC + 1)}}},
        shell::WindowShow::Modal, shell::WindowInstance::New);
    request.receiver = static_cast<shell::SourceLineReceiver*>(&receiver);
    shell::OpenWindow(request);
}

// The pickers whose rows become lines, by record type and detail kind:
// the shared equipment and employee pickers, several rows at once.
void dlgInputEx::OpenLinePicker() {
    auto* receiver = static_cast<shell::ListPickReceiver*>(this);
    switch (mlngGridType) {
    case 5106:
        mdlDoc::SelMtlList(receiver, 1,
                           QStringLiteral(" ID <>") + QString::number(d->mlngID) +
                               QStringLiteral(" And (IsMain=0 Or IsMain Is Null) "));
        return;
    case 6053: {
        // The department typed in the form goes in as a value, never as text
        // of the statement.
        ControlItem* from = d->mCtrlItems ? d->mCtrlItems->GetItem(QStringLiteral("OldDepartMent")) : nullptr;
        QString condition;
        if (from && !from->Text().isEmpty()) {
            platform::db::DbGate11* db = inputform::AccountSet();
            controls::WhereConditions where(controls::SqlFormOf(db ? db->DBType : 0));
            where.Add(QStringLiteral("UseDepartMent"), controls::Compare::Equal, controls::ColumnType::Text, from->Text());
            condition = where.Text().mid(QStringLiteral(" and ").size());
        }
        mdlDoc::SelMtlList(receiver, 1, condition);
        return;
    }
    case 5003:
    case 5073:
    case 6003:
    case 6112:
        OpenGoodsPicker();
        return;
    case 6026:
    case 6027:
    case 6038:
    case 6073:
    case 6074:
        mdlDoc::SelMtlList(receiver, 1, QString());
        return;
    default:
        break;
    }
    if (d->mlngPropType == 6)
        mdlDoc::SelMtlList(receiver, 1, QString());
    else if (d->mlngPropType == 7)
        mdlDoc::SelEmployee(receiver, 1);
    else
        OpenRelatedPicker();
}

// A detail record through its own input form.
void dlgInputEx::ProcProp(long eOper) {
    shell::WindowRequest request;
    request.kind = shell::WindowKind::InputForm;
    request.function = QStringLiteral("明细资料");
    request.setUp = {{QStringLiteral("ObjectAddEdit"),
                      {qlonglong(eOper), 0, QVariant::fromValue<QObject*>(grdPage), qlonglong(mlngGridTypeC), mstrTableSub,
                       QString(), QVariant(), d->mstrTableGroup, 0, QVariant(), 0, 0, 0, 0}}};
    request.show = shell::WindowShow::Modal;
    request.owner = this;
    shell::OpenWindow(request);
}

void dlgInputEx::InsertMtl(const clsMtl& tMtl, bool bAddRow) {
    try {
        // The caller's line is never stored: the grid keeps a copy.
        auto line = std::make_shared<clsMtl>(tMtl);
        // A record's line is priced from what the goods cost, whatever price
        // the window that chose them started from.
        line->SetOriginPrice(line->CostPrice);
        platform::grid::GridControl& grid = *grdPage;
        const int codeCol = grid.ColIndex(QStringLiteral("CLCode"));
        if (codeCol >= 0 && grid.FindRow(line->Code, grid.FixedRows(), codeCol, true) > 0)
            return;
        const int row = mdlGridEx::GridInsertRow(&grid, bAddRow);
        if (line->Amount() == 0)
            line->SetAmount(1);
        mdlMtl::UpdateMtlToGrid(grid, line, row, true);
        CalcPropTotal();
        OnInputChanged();
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InsertMtl"), QString(), QString::fromUtf8(e.what()));
    }
}

bool dlgInputEx::InsertRelOrderInfo(const platform::grid::GridControl& grdSrc) {
    try {
        const int count = grdSrc.SelectedRows();
        if (count <= 0)
            return false;
        platform::grid::GridControl& grid = *grdPage;
        for (int i = count - 1; i >= 0; --i) {
            const int source = grdSrc.SelectedRow(i);
            const int row = grid.Rows();
            grid.SetRows(row + 1);
            for (int col = grdSrc.FixedCols(); col < grdSrc.Cols(); ++col) {
                const int target = grid.ColIndex(grdSrc.ColKey(col));
                if (target > 0)
                    grid.SetTextMatrix(row, target, grdSrc.TextMatrix(source, col));
            }
            // A source grid without an ID column is noted in the log and the
            // line still comes, related to nothing.
            long id = 0;
            if (const int sourceID = grdSrc.ColIndex(QStringLiteral("ID")); sourceID >= 0)
                id = long(core::LeadingNumber(grdSrc.TextMatrix(source, sourceID)));
            else
                mdlFile::WriteErrorLog(this, QStringLiteral("InsertRelOrderInfo"), QString(),
                                       QStringLiteral("来源表格没有ID列"));
            if (const int col = grid.ColIndex(QStringLiteral("ID")); col >= 0)
                grid.SetTextMatrix(row, col, QStringLiteral("0"));
            if (const int col = grid.ColIndex(QStringLiteral("RelID")); col >= 0)
                grid.SetTextMatrix(row, col, QString::number(id));
        }
        OnInputChanged();
        platform::ui::MsgBox(QStringLiteral("成功导入") + QString::number(count) + QStringLiteral("条记录!"),
                             platform::ui::vbInformation);
        return true;
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InsertRelOrderInfo"), QString(), QString::fromUtf8(e.what()));
        return false;
    }
}
