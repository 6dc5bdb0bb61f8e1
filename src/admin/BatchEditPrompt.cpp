#include "BatchEditPrompt.h"

#include "dlgInput.h"

#include "controls/ModalShow.h"
#include "grid/mdlGridExBatchEdit.h"

#include <QApplication>
#include <QComboBox>

namespace admin {

namespace {

std::optional<mdlGridEx::BatchEditAnswer> AskInInputBox(const mdlGridEx::BatchEditRequest& request) {
    dlgInput box(QApplication::activeWindow());
    box.SetGridType(request.gridType);
    box.Init(dlgInput::kModeBatchEdit, QString(), request.groupTable);
    for (const mdlGridEx::BatchEditRequest::Field& field : request.fields)
        box.cmbField->addItem(field.key + QLatin1Char('|') + field.caption);
    box.RegLoadCmbField();
    controls::ShowModal(box);
    if (box.mRet != 1 || box.cmbField->currentIndex() < 0)
        return std::nullopt;
    mdlGridEx::BatchEditAnswer answer;
    answer.fieldKey = box.cmbField->currentText().section(QLatin1Char('|'), 0, 0);
    answer.valueText = box.cmbEdit->currentText();
    const int chosen = box.cmbEdit->currentIndex();
    if (chosen >= 0 && box.cmbEdit->itemText(chosen) == answer.valueText) {
        answer.listIndex = chosen;
        answer.itemData = box.cmbEdit->itemData(chosen);
    }
    return answer;
}

} // namespace

void InstallBatchEditPrompt() { mdlGridEx::SetBatchEditPrompt(AskInInputBox); }

} // namespace admin
