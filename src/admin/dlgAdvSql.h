#pragma once

#include <QDialog>

#include <functional>

class ControlItem;
class ControlItems;
class QCheckBox;
class QDateTimeEdit;
class QToolBar;

namespace platform::db {
class Recordset;
}

// The shared field rules a condition panel's combos follow when clicked and
// focused (the rules live above this folder and install themselves at
// start-up). Without them a click does nothing and a focus fills only what
// the dialog knows itself.
struct ConditionFieldRules {
    std::function<void(ControlItems&, ControlItem&)> click;
    std::function<void(ControlItems&, ControlItem&)> gotFocus;
};
void SetConditionFieldRules(ConditionFieldRules rules);

// 高级查询: one condition input per condition column of a grid type (a range
// for numbers, a period and two dates for dates, a value list for the
// rest), handed back on OK as WHERE text of " and (...)" terms built with
// bound-safe quoting. "模糊查询" compares texts by containment and is
// remembered. Caller: Init, show modal, and when mRet is 1 read mstrSqlCont.
class dlgAdvSql : public QDialog {
    Q_OBJECT
public:
    explicit dlgAdvSql(QWidget* parent = nullptr);
    ~dlgAdvSql() override;

    void Init(long lngGridType, long lngMsgID, platform::db::Recordset* rs, const QString& strTableGroup);
    long GetMsgID() const { return mlngMsgID; }
    // Builds the condition inputs, restores the placement per grid type and
    // the fuzzy flag.
    void Form_Load();
    // "OK", "Cancel"; "Set" and "Design" do nothing.
    void tbrTop_ButtonClick(const QString& key);
    // "所有" opens the two pickers to every date: from 1900-01-01 to a day
    // past now. Any other choice leaves them as they are.
    static void DateComboSelect(const QString& sText, QDateTimeEdit* dtpStart, QDateTimeEdit* dtpEnd);
    // An empty code or name condition is named to the user ("<caption>不能
    // 为空"); false when one was.
    bool IsValidData();

    long mRet = 2;
    long mlngGridType = 0;
    platform::db::Recordset* mAdoRs = nullptr;
    QString mstrSqlCont;

    ControlItems* mCtrlItems;
    QWidget* frameParent;
    QCheckBox* chkSelType;
    QToolBar* tbrTop;

    void mCtrlItems_GotFocus(ControlItem* item);
    void mCtrlItems_Click(ControlItem* item);

protected:
    void done(int result) override;

private:
    QString mstrTableGroup;
    long mlngSelType = 0;
    long mlngMsgID = 0;
};
