// Setting the input form up for a record and opening it: the set-up calls,
// the loading of the window, and the dialog that hosts it while it is modal.
#include "InputFormState.h"

#include "bills/clsMtl.h"
#include "controls/ControlItems.h"
#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/Edition.h"
#include "core/FormPlacement.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/RunGlobals.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"
#include "records/ApprovalFlows.h"
#include "startup/AccountSetGridSetup.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace inputform {

// The dialog a form is shown modal in. Its close box and Esc ask the form's
// closing question, which may keep it open.
class InputFormHost : public QDialog {
public:
    // The layout makes this dialog the form's Qt parent while the host lives; mForm is only a
    // reference, and ownership stays with the caller.
    InputFormHost(dlgInputEx& form, QWidget* owner) : QDialog(owner), mForm(form) {
        setObjectName(QStringLiteral("dlgInputEx"));
        setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        setSizeGripEnabled(true);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&form);
        // Integer division gives 613 by 400. This is only the starting size, since Form_Load runs
        // later and may restore a stored placement over it.
        resize(9200 / 15, 6000 / 15);
    }
    // Qt deletes child widgets together with their parent, so the form must be detached before the
    // base destructor runs.
    ~InputFormHost() override {
        // The form outlives its host: the caller reads its results after.
        mForm.setParent(nullptr);
    }

    // cancel has to start as false because QueryUnload only writes true into it. After a Yes
    // answer it is true and the dialog is left alone here, as a successful save ends it through
    // the form itself.
    void reject() override {
        bool cancel = false;
        mForm.QueryUnload(cancel);
        if (!cancel)
            QDialog::reject();
    }

protected:
    // For a visible dialog QDialog::closeEvent calls reject(), so QueryUnload runs a second time.
    // The user is not asked twice, because a No answer has already cleared mbChanged.
    void closeEvent(QCloseEvent* event) override {
        bool cancel = false;
        mForm.QueryUnload(cancel);
        if (cancel)
            event->ignore();
        else
            QDialog::closeEvent(event);
    }

private:
    dlgInputEx& mForm;
};

// The text after the last bar is dropped, so a list has to end with one: "A|B|" gives A and B. An
// empty list still splits into one empty part, which keeps removeLast valid and yields no names.
QStringList ListedFields(const QString& list) {
    QStringList names = list.split(QLatin1Char('|'));
    names.removeLast();
    names.removeAll(QString());
    return names;
}

// The pointer stays owned by gDbAdo. RecordDb falls back on it when the form was given no
// connection of its own.
platform::db::DbGate11* AccountSet() { return core::gDbAdo.get(); }

// Compares whole keys without regard to case: "code" matches "Code" but not "BillCode".
bool KeyIn(const QString& key, std::initializer_list<const char*> keys) {
    for (const char* one : keys)
        if (key.compare(QLatin1String(one), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace inputform

namespace {

// A missing recordset, a position outside the rows, an unknown field and a database null all give
// the same empty text, so callers cannot tell them apart.
QString FieldText(const platform::db::RecordsetPtr& rs, const QString& field) {
    if (!rs || rs->Eof() || rs->Bof() || !rs->HasField(field))
        return QString();
    const QVariant value = rs->Value(field);
    return value.isNull() ? QString() : value.toString();
}

} // namespace

// Has to run before Form_Load, and before setters such as SetObjID or SetSub, because it
// overwrites the owner ID and the navigation setting they write.
void dlgInputEx::Init(long lngOperType, long lngGridType, long lParentID, platform::grid::GridControl* grid,
                      const platform::db::RecordsetPtr& rs, const QString& strObjDetail,
                      const platform::db::RecordsetPtr& rsParent, const QString& strTableGroup, long lMsgID) {
    d->mlngOperType = lngOperType;
    d->mlngOpenedOperType = lngOperType;
    mlngGridType = lngGridType;
    d->mlngObjID = lParentID;
    d->mstrObjDetail = strObjDetail;
    d->mrsParent = rsParent;
    d->mgrdParent = grid;
    // A list row that cannot be copied leaves the form without one; it then opens as empty.
    core::PassOver([&] {
        if (rs)
            mAdoRs = rs->Clone();
    });
    // HideForm reports Accepted only for 1, so a form that nobody confirms counts as rejected.
    mRet = 2;
    d->mbLoaded = false;
    // Reset ahead of the switch, since SetSub replaces it with 0 for the kinds that have a
    // sub-table.
    d->mlngShowNav = -1;
    d->mstrTableGroup = strTableGroup;
    d->mlngMsgID = lMsgID;
    d->mbSaved = false;
    mlngSoftID = core::gSoftID;
    d->mlngPropType = 0;
    // The grid type selects the property type and, for some kinds, the sub-table. For example 6026
    // gets type 6, sub-table Equip_SYD and child grid type 6028, while 6022 gets a sub-table but
    // keeps type 0.
    switch (lngGridType) {
    case 4051:
    case 4082:
        d->mlngPropType = 6;
        break;
    case 4054:
        d->mlngPropType = 7;
        break;
    case 6003:
    case 6028:
        d->mlngPropType = 6;
        // Other operations keep the related ID set through SetRelID; an edit replaces it with the
        // one stored in the record.
        if (lngOperType == kEdit)
            // A record without a readable RelID keeps the related record it was given.
            core::PassOver([&] {
                d->mlngRelID = long(core::LeadingNumber(FieldText(mAdoRs, QStringLiteral("RelID"))));
            });
        break;
    case 6022:
        SetSub(QStringLiteral("Equip_JYJLD"), 6023, QStringLiteral("v_Equip_JYJH"), QStringLiteral("DateN"), 0);
        break;
    case 6026:
        d->mlngPropType = 6;
        SetSub(QStringLiteral("Equip_SYD"), 6028, QStringLiteral("v_EquipMent"), QStringLiteral("BookInDate"), 0);
        break;
    case 6027:
    case 6073:
        d->mlngPropType = 6;
        SetSub(QStringLiteral("Equip_IOD"), 6028, QStringLiteral("v_EquipMent"), QStringLiteral("BookInDate"), 0);
        break;
    case 6053:
        d->mlngPropType = 6;
        SetSub(QStringLiteral("Equip_DBD"), 6028, QStringLiteral("v_EquipMent"), QStringLiteral("BookInDate"), 0);
        break;
    default:
        break;
    }
    // The mode also steers IsHasStartFlow: with authorisation needed, 0 makes it look up the
    // user's flow and 1 skips that lookup.
    if (lngOperType == kApprove) {
        d->mlngAuthMode = 1;
        // A record returned to its maker opens as an edit; without a record
        // the state cannot be read and the form does not approve.
        if (!mAdoRs || mAdoRs->Eof() ||
            FieldText(mAdoRs, QStringLiteral("AuthStatus")) == QStringLiteral("未提交/未通过"))
            d->mlngAuthMode = 0;
    }
}

// Counterpart of Init for a record picked in a tree. It chooses no property type, sub-table or
// approval mode, and a null record throws after the first fields have already been assigned.
void dlgInputEx::InitEx(long lngOperType, long lngGridType, long lParentID, platform::tree::TreeView* trvView,
                        const platform::db::RecordsetPtr& rs, long lMsgID) {
    d->mlngOperType = lngOperType;
    d->mlngOpenedOperType = lngOperType;
    mlngGridType = lngGridType;
    d->mlngObjID = lParentID;
    d->mtrvParent = trvView;
    // The tree gives the record itself: without one there is nothing to edit.
    if (!rs)
        throw platform::AppError(platform::errnum::InvalidArgument, QStringLiteral("InitEx: no record"));
    mAdoRs = rs->Clone();
    mRet = 2;
    d->mbLoaded = false;
    d->mlngShowNav = -1;
    d->mbFromTree = true;
    d->mlngMsgID = lMsgID;
    mlngSoftID = core::gSoftID;
    d->mbSaved = false;
}

// The view name is derived from the table name, so Equip_SYD is read through v_Equip_SYD and a
// view of that name must exist. A child grid type above 0 also makes Form_Unload store the column
// widths.
void dlgInputEx::SetSub(const QString& strTableSub, long lGridTypeC, const QString& strTableRel,
                        const QString& strDateCode, long lngShowNav) {
    d->mlngShowNav = lngShowNav;
    mlngGridTypeC = lGridTypeC;
    mstrTableSub = strTableSub;
    mstrTableSubView = QStringLiteral("v_") + strTableSub;
    mstrTableRel = strTableRel;
    d->mstrDateCode = strDateCode;
}

void dlgInputEx::SetNeedAuth(long lNeedAuth) { d->mlngNeedAuth = lNeedAuth; }
void dlgInputEx::SetShowSelObj(long lShowSelObj) { d->mlngShowSelObjSet = lShowSelObj; }
void dlgInputEx::LogSavesAs(const QString& action) { d->mSaveLogAction = action; }
void dlgInputEx::SetPID(long lParentID) { d->mlngPID = lParentID; }
void dlgInputEx::SetRelID(long lngRelID) { d->mlngRelID = lngRelID; }
void dlgInputEx::SetObjID(long lngObjID) { d->mlngObjID = lngObjID; }
// The connection is borrowed and must stay alive while the form uses it. Passing null returns the
// form to the account set's connection.
void dlgInputEx::SetDbAdo(platform::db::DbGate11* db) { d->mDbAdo = db; }
void dlgInputEx::SetCaptionFlag(const QString& strCaptionFlag) { d->mstrCaptionFlag = strCaptionFlag; }
long dlgInputEx::GetMsgID() const { return d->mlngMsgID; }
void dlgInputEx::SetChosenFile(const QString& path) { mstrFileName = path; }

// With a parent path of "docs" and an owner Code of "A01" the result is "docs\A01".
QString dlgInputEx::GetRelPath() const {
    QString path = d->mstrParentPath;
    // An owner row that cannot be read leaves the path at the owner's folder.
    core::PassOver([&] {
        // The right-hand side is built completely before path is changed, so a failing read cannot
        // leave a half-joined path.
        if (d->mrsParent && d->mrsParent->RecordCount() > 0 && !d->mrsParent->Eof())
            path += QStringLiteral("\\") + FieldText(d->mrsParent, QStringLiteral("Code"));
    });
    return path;
}

// Does nothing until the control items exist. Fields the form does not have are skipped, and the
// amount goes to both JGAmount and Amount, so whichever is present gets filled.
void dlgInputEx::SetMtl(const clsMtl& mtl) {
    if (!d->mCtrlItems)
        return;
    const auto put = [&](const char* field, const QString& text) {
        if (ControlItem* item = d->mCtrlItems->GetItem(QString::fromLatin1(field)))
            // A goods field that refuses the text keeps its own; the other fields are still filled.
            core::PassOver([&] { item->SetText(text); });
    };
    put("CLCode", mtl.Code);
    put("CLName", mtl.name);
    put("Unit", mtl.Unit);
    put("XHType", mtl.XHType);
    put("JGAmount", inputform::ShortText(mtl.Amount()));
    put("Amount", inputform::ShortText(mtl.Amount()));
    put("ProductArea", mtl.ProductArea);
    put("CostPrice", inputform::ShortText(mtl.CostPrice));
}

// True means the form may go on, including when no check is needed. The lookup stores its result
// in mlngFlowID, and a result of 0 is reported to the user here, so callers need no message of
// their own.
bool dlgInputEx::IsHasStartFlow() {
    if (d->mlngNeedAuth != 1 || d->mlngAuthMode != 0)
        return true;
    d->mlngFlowID = mdlDoc::GetUserFlowID(core::gUserName, mlngGridType);
    if (d->mlngFlowID == 0) {
        platform::ui::MsgBox(QStringLiteral("用户") + core::gUserName + QStringLiteral("无发起流程权限，请联系管理员开通"),
                             platform::ui::vbExclamation);
        return false;
    }
    return true;
}

// False tells ShowModal not to show the dialog.
bool dlgInputEx::Form_Load() {
    for (QPlainTextEdit* remark : txtRemark)
        remark->hide();
    cmdReadCard->hide();
    d->mbChanged = false;
    d->mbCancel = false;
    txtDetail->setPlainText(d->mstrObjDetail);
    InitDynamicControl();
    LoadRptFileList();
    // Toolbars without the account set's images keep the built-in ones.
    core::PassOver([&] {
        startup::SetAccountSetToolBarImages(*tbrTop);
        startup::SetAccountSetToolBarImages(*tbrProp);
    });
    // A placement that cannot be restored leaves the designed one.
    core::PassOver([&] {
        // Form_Unload saves the same widget under the same key, table name plus grid type, so both
        // places must change together.
        QWidget& placed = d->host ? static_cast<QWidget&>(*d->host) : static_cast<QWidget&>(*this);
        mdlReg::LoadFormPosEx(placed, d->mstrTableName + QString::number(mlngGridType), false);
    });
    if (d->mlngObjID == kNoOwner || d->mlngObjID == kNoOwnerToo || d->mlngObjID == kViewOnly ||
        d->mlngShowSelObj == 1) {
        static const std::map<QString, QString> captions{
            {QStringLiteral("HTB"), QStringLiteral("选择合同项目")},
            {QStringLiteral("HT_Group"), QStringLiteral("选择合同项目")},
            {QStringLiteral("HT_SB"), QStringLiteral("选择合同项目")},
            {QStringLiteral("v_HTB"), QStringLiteral("选择合同项目")},
            {QStringLiteral("RS_EmpGroup"), QStringLiteral("选择人员")},
            {QStringLiteral("RS_Employee"), QStringLiteral("选择人员")},
            {QStringLiteral("v_RS_Employee"), QStringLiteral("选择人员")},
            {QStringLiteral("EquipMent"), QStringLiteral("选择设备")},
            {QStringLiteral("v_EquipMent"), QStringLiteral("选择设备")},
            {QStringLiteral("RS_DAB"), QStringLiteral("选择档案")},
        };
        // A table group without a caption here hides the selection button; EquipMent, for example,
        // shows it with the caption for choosing equipment.
        const auto it = captions.find(d->mstrTableGroup);
        cmdSelObj->setVisible(it != captions.end());
        if (it != captions.end())
            cmdSelObj->setText(it->second);
        if (d->mlngObjID == kViewOnly)
            TopButton(QStringLiteral("OK"))->setVisible(false);
    }
    // IsHasStartFlow stands first so that it runs for every operation and sets mlngFlowID where
    // needed. A missing flow stops only adding and copying; an edit still opens after the message.
    if (!IsHasStartFlow() && (d->mlngOperType == kAdd || d->mlngOperType == kCopyAdd))
        return false;
    // Returning true still shows the dialog, but without the form settings and control states, and
    // with mbLoaded left false.
    if (!SerialControls(true, d->mlngOperType))
        return true;
    if (d->mbFlowFinished)
        return false;
    InitFormSet();
    ApplyControlStates();
    // Cleared again because the steps above write into the inputs, which must not count as the
    // user's changes when the form is closed.
    d->mbChanged = false;
    d->mbLoaded = true;
    return true;
}

void dlgInputEx::ShowModal(QWidget* owner) {
    {
        // The inner block destroys the host, and so detaches the form, before ShowModal returns to
        // the caller.
        inputform::InputFormHost host(*this, owner);
        d->host = &host;
        host.setWindowTitle(d->caption);
        if (Form_Load()) {
            // Set once more in case loading changed the caption.
            host.setWindowTitle(d->caption);
            FitWindowToLayout();
            controls::ShowModal(host);
        }
        // Runs even when loading refused to open the form, and must come before d->host is cleared
        // because it stores the host's placement.
        Form_Unload();
        d->host = nullptr;
    }
}

// done() ends the modal loop without passing through reject(), so a form closing itself after a
// save is not asked about unsaved input.
void dlgInputEx::HideForm() {
    if (d->host)
        d->host->done(mRet == 1 ? QDialog::Accepted : QDialog::Rejected);
    else
        hide();
}

// Can be null when neither connection exists, so callers test the result before using it.
platform::db::DbGate11* dlgInputEx::RecordDb() const { return d->mDbAdo ? d->mDbAdo : inputform::AccountSet(); }
