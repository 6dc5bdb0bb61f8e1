// The approval grid of the input form: the approver columns offer a pick
// button, and the approvers picked for a step join its list once each.
#include "InputFormState.h"

#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/RunGlobals.h"
#include "core/Twips.h"
#include "core/UserLists.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "records/ApprovalFlows.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

namespace {
// The staff list, the picker of the approval grid's approvers.
constexpr long kStaffList = 7;
// The detail lines of an equipment card's attached equipment.
constexpr long kAttachedEquipmentLines = 6094;
} // namespace

void dlgInputEx::grdAuth_BeforeEdit(int /*row*/, int col) {
    try {
        const QString key = grdAuth->ColKey(col).toLower();
        if (key == QStringLiteral("authmanlist") || key == QStringLiteral("uselist") ||
            key == QStringLiteral("uselistperm"))
            grdAuth->SetColComboList(col, QStringLiteral("..."));
    } catch (const std::exception&) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdAuth_BeforeEdit"));
    }
}

void dlgInputEx::grdAuth_CellButtonClick(int row, int col) {
    try {
        // The shipped column key is "AuthManList": the key is compared as
        // the edit start compares it, whatever its letter case.
        if (grdAuth->ColKey(col).compare(QLatin1String("authmanlist"), Qt::CaseInsensitive) != 0)
            return;
        d->mPickedApprovers.clear();
        d->mlngPickTarget = 3;
        OpenListPicker({{QStringLiteral("Init"), {qlonglong(kStaffList)}},
                        {QStringLiteral("SetShowProp"), {false}},
                        {QStringLiteral("SetMulInsert"), {1}}},
                       QStringLiteral("人员资料"));
        d->mlngPickTarget = 0;
        QString list = grdAuth->TextMatrix(row, col);
        for (const QString& name : std::as_const(d->mPickedApprovers)) {
            if (name.isEmpty() || core::UserListNames(list, name))
                continue;
            list = list.isEmpty() ? name : list + QStringLiteral(",") + name;
        }
        d->mPickedApprovers.clear();
        grdAuth->SetTextMatrix(row, col, list);
    } catch (const std::exception&) {
        d->mlngPickTarget = 0;
        mdlFile::WriteErrorLog(this, QStringLiteral("grdAuth_CellButtonClick"));
    }
}

// ---- where the record stands in its flow

namespace {

QString RecordText(const platform::db::RecordsetPtr& rs, const char* field) {
    const QString name = QString::fromLatin1(field);
    return rs && rs->State() != 0 && !rs->Eof() && rs->HasField(name) ? rs->Value(name).toString() : QString();
}

// The step's approvers with the maker's leaders in place of the leader
// placeholders.
QString StepApprovers(platform::db::DbGate11& db, long flowID, long stepNo, const QString& maker) {
    QString stepName;
    return mdlDoc::GetFlowStepAuthMan(db, flowID, stepNo, maker, stepName);
}

bool HasLeaderPlaceholder(const QString& approvers) {
    return approvers.contains(QStringLiteral("[本级领导]")) || approvers.contains(QStringLiteral("[上级领导]"));
}

} // namespace

// The panel as the record's state in its flow asks: a maker completing a
// record at step 0 may choose the flow and save; a record under way shows
// its step, its approvers and the next ones; a finished record can only be
// printed.
void dlgInputEx::ShowAuthState() {
    core::LoggedSteps steps(this, QStringLiteral("LoadAuthInfo"));
    const bool approver = d->mlngAuthMode == 1;
    const bool fromRecord = mAdoRs && mAdoRs->State() != 0 && !mAdoRs->Eof() && d->mlngOperType != kCopyAdd;
    const QString status = fromRecord ? RecordText(mAdoRs, "AuthStatus") : QString();
    QString maker = fromRecord ? RecordText(mAdoRs, "BillMan") : QString();
    if (maker.isEmpty())
        maker = core::gUserName;
    // A record keeps the flow it was submitted into, whatever flow its
    // maker would start today.
    if (fromRecord)
        d->mlngFlowID = long(core::LeadingNumber(RecordText(mAdoRs, "FlowID")));
    if (d->mlngFlowID == 0)
        d->mlngFlowID = mdlDoc::GetUserFlowID(maker, mlngGridType);
    // The flows the maker may use, on the record's own.
    steps.Run([&] {
        cmbFlow->clear();
        if (platform::db::DbGate11* db = inputform::AccountSet())
            for (const core::StartableFlow& flow : core::FlowsUserMayStart(*db, mlngGridType, maker))
                cmbFlow->addItem(flow.name, qlonglong(flow.id));
        cmbFlow->setCurrentIndex(cmbFlow->findData(qlonglong(d->mlngFlowID)));
    });
    lblAuthStatus->setText(status);
    QAction* submit = TopButton(QStringLiteral("BatchSubmit"));
    QAction* ok = TopButton(QStringLiteral("OK"));
    if (!approver)
        submit->setText(QStringLiteral("提交"));
    else
        ok->setEnabled(false);
    submit->setVisible(true);

    platform::db::DbGate11* flowDb = inputform::AccountSet();
    const long lastStep = flowDb ? mdlDoc::GetFlowMaxStepNo(*flowDb, d->mlngFlowID) : 0;
    long step = 0;
    QString approvers;
    steps.Run([&] {
        if (!flowDb)
            return;
        QString stepName;
        step = mdlDoc::GetCurAuthStep(*flowDb, d->mlngID, mlngGridType, d->mlngFlowID, stepName, approvers);
        // Before any history the first step's list still names the maker's
        // leaders by their placeholders: the approvers are those leaders.
        if (step == 0 && HasLeaderPlaceholder(approvers))
            approvers = StepApprovers(*flowDb, d->mlngFlowID, 1, maker);
    });
    steps.Run([&] { LoadAuthInfo(); });
    LoadAuthStep();
    cmbFlow->setEnabled(false);
    QWidget* nextLabel = findChild<QWidget*>(QStringLiteral("lblAuthManListNext"));
    auto* stepApprovers = findChild<QLabel*>(QStringLiteral("lblAuthManList"));
    auto* authing = findChild<QLabel*>(QStringLiteral("lblAuthing"));

    if (status == QStringLiteral("办理审结") || step >= lastStep) {
        lblStepNo->setText(QStringLiteral("审批状态提示："));
        // The final state is what the reader came for: it is shown large.
        for (QLabel* label : {lblStepNo, lblAuthStatus}) {
            QFont font = label->font();
            font.setPointSize(15);
            label->setFont(font);
            label->setFixedHeight(core::TwipsToPixels(500));
        }
        if (authing)
            authing->setText(QStringLiteral("已经审核通过,请点击取消或者关闭按钮退出审核界面"));
        lblStepNo->setProperty("Tag", qlonglong(step));
        if (d->mCtrlItems && !d->mstrFieldStrict.isEmpty())
            d->mCtrlItems->EnalbleByField(d->mstrFieldStrict, false);
        // Nothing is left to approve (also a type whose maker has no flow
        // or whose flow has no steps): the record can be printed.
        TopButton(QStringLiteral("Print"))->setVisible(true);
        submit->setVisible(false);
        tbrProp->setEnabled(false);
        for (const char* hidden : {"lblAuthResult", "lblAuthManList", "lblAuthManListNext", "cmdSelAuth", "cmbAuthNote",
                                   "lblAuthsug", "cmbAuthResult", "txtNextAuthManList"})
            if (QWidget* widget = findChild<QWidget*>(QString::fromLatin1(hidden)))
                widget->hide();
        if (mlngGridTypeC == kAttachedEquipmentLines) {
            // The attached equipment of a finished card can still be
            // printed, but no longer picked or deleted.
            tbrProp->setEnabled(true);
            d->mbLinesLocked = true;
            if (QAction* print = PropButton(QStringLiteral("Print")))
                print->setVisible(true);
            for (const char* locked : {"Sel", "Delete"})
                if (QAction* button = PropButton(QString::fromLatin1(locked)))
                    button->setEnabled(false);
        }
        return;
    }
    if (approver)
        ++step;
    lblStepNo->setText(flowDb ? mdlDoc::GetFlowStepName(*flowDb, d->mlngFlowID, step) : QString());
    txtAuthManList->setText(approvers);
    if (stepApprovers)
        stepApprovers->setText(QStringLiteral("本阶段审核人:") + approvers);
    lblStepNo->setProperty("Tag", qlonglong(step));
    if (step == lastStep) {
        txtNextAuthManList->hide();
        cmdSelAuth->hide();
        if (auto* next = qobject_cast<QLabel*>(nextLabel))
            next->setText(QStringLiteral("终审"));
        if (approver)
            submit->setText(QStringLiteral("审核"));
    } else {
        platform::db::DbGate11* db = inputform::AccountSet();
        txtNextAuthManList->setText(db ? StepApprovers(*db, d->mlngFlowID, step + 1, maker) : QString());
    }
    if (!approver)
        submit->setEnabled(status.isEmpty() || status == QStringLiteral("未提交/未通过"));
    if (step > 1)
        ok->setEnabled(false);
    if (step == 0 && !approver) {
        // Completing the record: the only state in which the flow may change.
        for (QWidget* hidden : {static_cast<QWidget*>(txtNextAuthManList), static_cast<QWidget*>(cmdSelAuth), nextLabel})
            if (hidden)
                hidden->hide();
        lblStepNo->setText(QStringLiteral("完善数据"));
        tbrProp->setEnabled(true);
        ok->setText(QStringLiteral("保存"));
        cmbFlow->setEnabled(true);
    } else if (step != 0) {
        tbrProp->setEnabled(false);
    }
}
