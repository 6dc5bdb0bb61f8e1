#pragma once

#include "QueryConditionText.h"

#include <QString>

class ControlItems;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolBar;
class QWidget;

// The query bar above the list's grid (one column, a date range or a value,
// "仅显示选定组") and the condition page of the navigation tabs (the
// condition pane and "模糊查询"): their state and their controls. The window
// builds the controls; the bar decides which inputs a column shows and what
// its inputs ask for.
namespace objlist {

// The data type of a date column: its query is a range, any other a value.
constexpr long kQueryDateType = 7;

struct QueryBar {
    // ---- state -------------------------------------------------------------------
    long queryKind = 0;        // 0 date column, 1 any other
    QString cmbFieldTag;       // the chosen query column's key
    bool queryRefused = false; // the last value could not be read for its column
    long showSelGroup = 0;     // "仅显示选定组"
    long selType = 1;          // "模糊查询" of the condition pane

    // ---- controls ----------------------------------------------------------------
    QComboBox* cmbField = nullptr;
    QWidget* frameSqlDate = nullptr;
    QWidget* frameSqlValue = nullptr;
    QDateEdit* dtpStart = nullptr;
    QDateEdit* dtpEnd = nullptr;
    QComboBox* cmbValue = nullptr;
    QLineEdit* txtValue = nullptr;
    QPushButton* cmdReadCard = nullptr;
    QCheckBox* chkShowSelGroup = nullptr;
    QWidget* frameParent = nullptr;        // the condition page
    QCheckBox* chkSelType = nullptr;
    ControlItems* conditionPane = nullptr; // the condition pane's inputs, made on first use
    QToolBar* tbrTop3 = nullptr;           // beside "模糊查询" on the condition page

    // The column chosen: a date column shows the range, any other the value inputs.
    void ShowColumn(const QString& key, long dataType);
    // The value list is the value input shown, not the text box or the card reader.
    void ShowValueList();
    // What the inputs ask for: the column and its kind, the range, the value
    // shown (the list's text or the text box's) and the data of a picked
    // list entry other than the first ("所有"), and the group option. The
    // column's grid data type, the group and the engine are the caller's.
    QueryBarInput Input() const;
};

} // namespace objlist
