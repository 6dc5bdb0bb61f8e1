/*
 * Builds a search form from the condition columns of a grid type and turns the user's entries into
 * SQL condition text. Init stores the grid type, recordset and group table, and has to come before
 * Form_Load, which uses the grid type to build the inputs and find the saved placement. While the
 * form is open, focus fills the combo lists on demand and a click on a period sets its two dates.
 * OK leaves the text in mstrSqlCont and 1 in mRet, and done stores the placement and the fuzzy
 * flag as the form closes.
 */
#include "dlgAdvSql.h"

#include "AdminToolBar.h"

#include "controls/ComboLists.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/DynamicControlSql.h"
#include "controls/RequiredFields.h"
#include "controls/QueryConditions.h"
#include "core/Clock.h"
#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/DatePeriods.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/PassOver.h"
#include "core/mdlReg.h"
#include "lists/LoadCmbList.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The static is built at the first call, so rules can be installed during start-up whatever the
// order in which other globals are set up. One set serves every dialog.
ConditionFieldRules& FieldRules() {
    static ConditionFieldRules rules;
    return rules;
}

const QString kSelTypeSetting = QStringLiteral("dlgAdvSqlchkSelType");
const QString kAll = QStringLiteral("所有");

// A period list is tagged with its own field name (a value list's tag is the
// number of the drop-down list that filled it).
bool IsPeriodCombo(const ControlItem& item) {
    // Case is ignored: field "billdate" with tag "BillDate" is a period list, while tag "12" or an
    // empty tag is not.
    const QString tag = item.Tag().toString();
    return !tag.isEmpty() && tag.compare(item.FieldName, Qt::CaseInsensitive) == 0;
}

} // namespace

void SetConditionFieldRules(ConditionFieldRules rules) { FieldRules() = std::move(rules); }

void dlgAdvSql::DateComboSelect(const QString& sText, QDateTimeEdit* dtpStart, QDateTimeEdit* dtpEnd) {
    if (sText != kAll || !dtpStart || !dtpEnd)
        return;
    dtpStart->setDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    // At 14:00 today the end becomes 14:00 tomorrow, so records stamped later today stay inside
    // the range.
    dtpEnd->setDateTime(core::Now().addDays(1));
}

bool dlgAdvSql::IsValidData() {
    bool valid = true;
    for (const char* key : {"code", "name"}) {
        const QString field = QString::fromLatin1(key);
        const ControlItem* item = mCtrlItems->GetItem(field);
        // A panel without this column passes; only an input that exists and is empty counts as a
        // failure.
        if (!item || !item->Text().isEmpty())
            continue;
        platform::ui::MsgBox(mdlControl::CaptionOf(*mCtrlItems, field) + QStringLiteral("不能为空"),
                             platform::ui::vbExclamation | platform::ui::vbOKOnly);
        // The loop goes on, so with both code and name empty the user gets two messages before
        // false is returned.
        valid = false;
    }
    return valid;
}

dlgAdvSql::dlgAdvSql(QWidget* parent)
    : QDialog(parent), mCtrlItems(new ControlItems(this)), frameParent(new QWidget), chkSelType(new QCheckBox(this)),
      tbrTop(new QToolBar(this)) {
    setObjectName(QStringLiteral("dlgAdvSql"));
    setWindowTitle(QStringLiteral("高级查询"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(772, 426);
    frameParent->setObjectName(QStringLiteral("frameParent"));
    chkSelType->setObjectName(QStringLiteral("chkSelType"));
    chkSelType->setText(QStringLiteral("模糊查询"));
    tbrTop->setObjectName(QStringLiteral("tbrTop"));
    admin::AddToolButtons(*tbrTop,
                          {{"Set", "设置", "报表设置"},
                           {"Design", "设计", "设计输入表格形式"},
                           {"OK", "确定", "确定操作"},
                           {"Cancel", "取消", "取消操作"}},
                          [this](const QString& key) { tbrTop_ButtonClick(key); });
    auto* scroll = new QScrollArea(this);
    // The scroll area takes ownership of frameParent, which was made without a parent.
    scroll->setWidget(frameParent);
    // The panel keeps its own size and scrolls when larger than the view, so Form_Load has to size
    // it once the inputs exist.
    scroll->setWidgetResizable(false);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkSelType);
    bottom->addStretch();
    bottom->addWidget(tbrTop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(bottom);

    connect(chkSelType, &QCheckBox::toggled, this, [this](bool on) { mlngSelType = on ? 1 : 0; });
    connect(mCtrlItems, &ControlItems::GotFocus, this, &dlgAdvSql::mCtrlItems_GotFocus);
    connect(mCtrlItems, &ControlItems::Click, this, &dlgAdvSql::mCtrlItems_Click);
}

dlgAdvSql::~dlgAdvSql() = default;

void dlgAdvSql::Init(long lngGridType, long lngMsgID, platform::db::Recordset* rs, const QString& strTableGroup) {
    mlngGridType = lngGridType;
    mAdoRs = rs;
    mlngMsgID = lngMsgID;
    mstrTableGroup = strTableGroup;
    // Clears the last result, so a dialog closed without OK reads as cancelled: mRet stays 2 and
    // the text stays empty.
    mstrSqlCont.clear();
    mRet = 2;
}

void dlgAdvSql::Form_Load() {
    core::LoggedSteps steps(this, QStringLiteral("Form_Load"));
    steps.Run([&] { mdlControl::InitDynamicControlSql(mCtrlItems, this, frameParent, mlngGridType, 0); });
    frameParent->adjustSize();
    steps.Run([&] { mdlReg::LoadFormPosEx(*this, QString::number(mlngGridType)); });
    steps.Run([&] {
        // Set directly as well, because toggled fires only when the box changes: a stored 0 on an
        // unticked box sends no signal. A stored number other than 0 counts as 1.
        mlngSelType = mdlReg::GetRegSetting(kSelTypeSetting, 0).toInt() != 0 ? 1 : 0;
        chkSelType->setChecked(mlngSelType == 1);
    });
}

// A condition list is filled when it first gets the focus: the groups of
// the record type, the shared area lists, the periods of a date column, or
// "所有" and the field's drop-down values.
void dlgAdvSql::mCtrlItems_GotFocus(ControlItem* item) {
    if (!item || !item->cmbBox)
        return;
    core::LoggedSteps(this, QStringLiteral("mCtrlItems_GotFocus")).Run([&] {
        QComboBox* combo = item->cmbBox;
        const QString field = item->FieldName.toLower();
        if (field == QLatin1String("groupid")) {
            // With no group table or connection yet, the list stays unmarked, so a later focus
            // tries again.
            if (item->IsLoadList || mstrTableGroup.isEmpty() || !core::gDbAdo)
                return;
            QString noKey;
            // The group table is the record type's own definition, never typed.
            mdlControl::LoadComboListBySql(combo, core::gDbAdo.get(),
                                           QStringLiteral("Select * From ") + mstrTableGroup +
                                               QStringLiteral("  Order By OrderNo"),
                                           QStringLiteral("Name"), noKey, false);
            item->IsLoadList = true;
        } else if (field == QLatin1String("corpcountry") || field == QLatin1String("corpprovince")) {
            if (FieldRules().gotFocus)
                FieldRules().gotFocus(*mCtrlItems, *item);
        } else if (field == QLatin1String("corpcity")) {
            return;
        } else if (!item->IsLoadList) {
            // Clearing first matters on a retry: IsLoadList is set only after loading finishes, so
            // a load that threw part-way may have left entries behind.
            combo->clear();
            if (IsPeriodCombo(*item)) {
                mdlSystem::LoadCmbPeriod(combo);
            } else {
                combo->addItem(kAll);
                mdlSystem::LoadCmbList(combo, field, false, 0);
            }
            item->IsLoadList = true;
        }
    });
}

void dlgAdvSql::mCtrlItems_Click(ControlItem* item) {
    if (!item || item->ControlType != controls::ctlkind::ComboBox || !item->cmbBox)
        return;
    try {
        // Value lists go to the installed click rule, if there is one; only period lists go on to
        // the date pickers.
        if (!IsPeriodCombo(*item)) {
            if (FieldRules().click)
                FieldRules().click(*mCtrlItems, *item);
            return;
        }
        const QString tag = item->Tag().toString();
        // The pickers are found by name: tag "date" leads to "datestart" and "dateend". Both must
        // exist, or neither is changed.
        ControlItem* start = mCtrlItems->GetItem(tag + QStringLiteral("start"));
        ControlItem* end = mCtrlItems->GetItem(tag + QStringLiteral("end"));
        if (start && start->dtp && end && end->dtp)
            mdlSystem::GetPeriodDate(item->cmbBox, start->dtp, end->dtp);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("mCtrlItems_Click"), item->FieldName,
                               core::CurrentError().Description);
    }
}

void dlgAdvSql::tbrTop_ButtonClick(const QString& key) {
    const QString k = key.toLower();
    if (k == QLatin1String("ok")) {
        mRet = 1;
        // A condition that cannot be built is left out; the list then shows
        // more rows, never fewer than the user asked for.
        core::PassOver([&] {
            const long dbType = core::gDbAdo ? core::gDbAdo->DBType : 0;
            // If building throws, the assignment does not happen and mstrSqlCont keeps the empty
            // text from Init.
            mstrSqlCont = mdlControl::GetDynamicControlSql(mCtrlItems, mAdoRs, mlngSelType, dbType);
        });
        accept();
    } else if (k == QLatin1String("cancel")) {
        mRet = 2;
        reject();
    }
}

// accept and reject both end here, so placement and flag are stored on Cancel too. The two saves
// share one try: an error in the first skips the second. The base call comes after the catch, so a
// failed save is logged and the dialog still closes.
void dlgAdvSql::done(int result) {
    try {
        mdlReg::SaveFormPosEx(*this, QString::number(mlngGridType));
        mdlReg::SaveRegSetting(kSelTypeSetting, int(mlngSelType));
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("Form_Unload"), QString(), core::CurrentError().Description);
    }
    QDialog::done(result);
}
