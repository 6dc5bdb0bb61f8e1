/*
 * Switches the bar between date and value inputs and gathers what they hold; ShowColumn sets the
 * kind and key that Input later copies.
 */
#include "QueryBar.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace objlist {

void QueryBar::ShowColumn(const QString& key, long dataType) {
    const bool date = dataType == kQueryDateType;
    frameSqlDate->setVisible(date);
    frameSqlValue->setVisible(!date);
    queryKind = date ? 0 : 1;
    cmbFieldTag = key;
}

void QueryBar::ShowValueList() {
    txtValue->hide();
    cmbValue->show();
    cmdReadCard->hide();
}

QueryBarInput QueryBar::Input() const {
    QueryBarInput input;
    input.queryKind = queryKind;
    input.key = cmbFieldTag;
    input.start = dtpStart->date();
    input.end = dtpEnd->date();
    // isHidden() ignores hidden parents, so the list still counts while its frame is not visible.
    input.valueListShown = !cmbValue->isHidden();
    input.valueText = input.valueListShown ? cmbValue->currentText() : txtValue->text();
    const int picked = cmbValue->currentIndex();
    // Typing over a pick can leave currentIndex on the old entry, so its data counts only while
    // the text still matches.
    if (input.valueListShown && picked > 0 && cmbValue->itemText(picked) == input.valueText)
        input.pickedData = cmbValue->itemData(picked);
    input.showSelGroup = showSelGroup;
    return input;
}

} // namespace objlist
