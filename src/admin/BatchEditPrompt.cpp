/*
 * Answers a batch change request by filling the input box with the request's fields, showing it
 * and translating the user's choice back.
 */
#include "BatchEditPrompt.h"

#include "dlgInput.h"

#include "controls/ModalShow.h"
#include "windows/MainWindowLookup.h"

#include <QComboBox>

namespace admin {

std::optional<mdlGridEx::BatchEditAnswer> AskBatchEditInInputBox(const mdlGridEx::BatchEditRequest& request) {
    dlgInput box(shell::MainWindowWidget());
    // The mode reads its grid type from the message: each grid type keeps
    // its own remembered field.
    box.Init(dlgInput::kModeBatchEdit, QString::number(request.gridType), request.groupTable);
    for (const mdlGridEx::BatchEditRequest::Field& field : request.fields)
        box.cmbField->addItem(field.key + QLatin1Char('|') + field.caption);
    // Runs after the fields are added, since a remembered field can only be selected from a filled
    // list.
    box.RegLoadCmbField();
    controls::ShowModal(box);
    if (box.mRet != 1 || box.cmbField->currentIndex() < 0)
        return std::nullopt;
    mdlGridEx::BatchEditAnswer answer;
    // Undoes the joining above: "Price|Unit price" gives the key "Price".
    answer.fieldKey = box.cmbField->currentText().section(QLatin1Char('|'), 0, 0);
    answer.valueText = box.cmbEdit->currentText();
    const int chosen = box.cmbEdit->currentIndex();
    // The text may have been typed over a picked entry; index and item data are passed on only
    // while they still belong to the text.
    if (chosen >= 0 && box.cmbEdit->itemText(chosen) == answer.valueText) {
        answer.listIndex = chosen;
        answer.itemData = box.cmbEdit->itemData(chosen);
    }
    return answer;
}

void InstallBatchEditPrompt() { mdlGridEx::SetBatchEditPrompt(AskBatchEditInInputBox); }

} // namespace admin
