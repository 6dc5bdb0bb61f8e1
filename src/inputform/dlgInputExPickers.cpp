// Pickers of the input form. A field's "..." button, the owner button and
// the next-approver button open a list window as a modal picker through the
// window registry, with this form as the receiver; the picked rows come back
// through SetControlText (or SetSelGroup for a group) and fill the field
// that was waiting for them and the fields that follow from it.
#include "InputFormState.h"

#include "OwnerRanges.h"

#include "controls/ComboLists.h"
#include "controls/ControlItems.h"
#include "controls/ModalShow.h"
#include "controls/dlgTree.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/RecordText.h"
#include "core/SqlLookup.h"
#include "core/UserLists.h"
#include "attachments/mdlDraw.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "records/RecordPickers.h"
#include "core/SelFieldKey.h"
#include "rules/events/FieldEvents.h"
#include "windows/WindowRegistry.h"
#include "startup/AccountSetParameters.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

using shell::SetUpCall;

// Fields an equipment owner passes on to the form: the form's field, the
// equipment's column.
constexpr std::pair<const char*, const char*> kEquipmentFields[] = {
    {"oldprojname", "ProjName"}, {"olddepartment", "usedepartment"}, {"oldaddress", "address"},
    {"oldbgman", "bgman"},       {"oldteam", "UseTeam"},             {"PriceED", "PriceED"},
    {"YHED", "YHED"},            {"syaddress", "address"},           {"address", "address"},
    {"SGAddress", "address"},
};

// A name added to a "," list once, as a whole item.
QString WithName(const QString& list, const QString& name) {
    if (name.isEmpty() || core::UserListNames(list, name))
        return list;
    return list.isEmpty() ? name : list + QStringLiteral(",") + name;
}

// The record of the table with that ID on the account set; null when there
// is none or it cannot be read.
platform::db::RecordsetPtr RecordOf(const QString& table, long id) {
    platform::db::DbGate11* db = inputform::AccountSet();
    if (!db || !inputform::IsPlainName(table))
        return nullptr;
    const auto rs = db->OpenRsParams(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"),
                                     {qlonglong(id)});
    return rs && !rs->Eof() ? rs : nullptr;
}

// Whether the name is a supplier's: a party that a client pick leaves alone.
bool IsSupplierName(const QString& name) {
    platform::db::DbGate11* db = inputform::AccountSet();
    if (name.isEmpty() || !db)
        return false;
    const auto rs = db->OpenRsParams(QStringLiteral("Select ID From Pub_Vender Where Name=?"), {name});
    return rs && !rs->Eof();
}

QString Summary(long gridType, const platform::db::RecordsetPtr& rs) {
    return mdlJxc::GetTextFromRs(int(gridType), rs.get(), 0).toString();
}

} // namespace

// ---- opening the pickers

bool dlgInputEx::OpenListPicker(const std::vector<SetUpCall>& setUp, const QString& function) {
    shell::WindowRequest request;
    request.kind = shell::WindowKind::ListWindow;
    request.function = function;
    request.setUp = setUp;
    request.instance = shell::WindowInstance::New;
    request.show = shell::WindowShow::Modal;
    request.receiver = static_cast<shell::ListPickReceiver*>(this);
    return shell::OpenWindow(request);
}

void dlgInputEx::OpenOwnerPicker() {
    const inputform::OwnerRange* range = inputform::OwnerRangeOf(mlngGridType);
    if (!range) {
        // A record type no list serves has no owner to pick.
        platform::ui::MsgBox(QStringLiteral("该资料没有可选择的所属对象！"), platform::ui::vbExclamation);
        return;
    }
    OpenListPicker(range->listSetUp, range->function);
}

void dlgInputEx::OpenUserPicker(long target) {
    d->mlngPickTarget = target;
    mdlDoc::SelUserList(static_cast<shell::ListPickReceiver*>(this), 1);
    d->mlngPickTarget = 0;
}

void dlgInputEx::FieldButton_Click(ControlItem* item) {
    // Pressing a button is an edit whatever the picker brings back.
    OnInputChanged();
    d->mstrCurField = item->FieldName;
    const QString key = item->FieldName.toLower();
    if (inputform::KeyIn(key, {"objid", "objname"})) {
        OpenOwnerPicker();
    } else if (inputform::KeyIn(key, {"authmanlist", "userlistsee", "userlistperm"})) {
        OpenUserPicker(0);
    } else if (inputform::KeyIn(key, {"groupid", "oldgroupid"})) {
        OpenGroupPicker();
    } else if (key == QLatin1String("lbsubject")) {
        mdlDoc::SelLBSubject(this, this);
    } else if (key == QLatin1String("filepathopen")) {
        // The form's record is an attachment row: open its file.
        mdlDraw::OpenRsFile(mAdoRs, d->mstrTableName, inputform::AccountSet());
    } else {
        // Customers, vendors, staff, projects, files, goods, subjects,
        // department trees and dictionaries: the pickers every panel shares.
        mdlControl::CtrlItems_Click(*d->mCtrlItems, *item);
    }
}

// The group tree of the record's group table, within the user's scope,
// opened on the group the form was opened under.
void dlgInputEx::OpenGroupPicker() {
    class GroupBack : public GroupPickReceiver {
    public:
        explicit GroupBack(dlgInputEx& form) : mForm(form) {}
        void SetControlText(const QString& sCode, const QString& sText, long& lID) override {
            mForm.SetControlText(sCode, sText, lID);
        }

    private:
        dlgInputEx& mForm;
    };
    platform::db::DbGate11* db = inputform::AccountSet();
    if (!db || !inputform::IsPlainName(d->mstrTableGroup))
        return;
    GroupBack back(*this);
    mdlDoc::SelGroupTree(&back, nullptr, d->mlngMsgID, d->mlngObjID, d->mstrTableGroup, 0);
}

// The owner button picks by the record type's group table: equipment from
// the equipment pick list, files and contracts from the list of the owners'
// record type; the hand-back reads the picked row from the table that list
// shows. The button of the other group tables picks from the owner list of
// the record type, as the owner field's button does.
void dlgInputEx::cmdSelObj_Click() {
    try {
        const QString group = d->mstrTableGroup.toLower();
        const auto definitionTable = [](long id) {
            const auto rs = core::gDbSys ? core::gDbSys->OpenRsParams(
                                               QStringLiteral("Select tblName From DBTblList Where ID=?"), {qlonglong(id)})
                                         : nullptr;
            return rs && !rs->Eof() ? rs->Value(0).toString() : QString();
        };
        d->mstrCurField = QStringLiteral("objid");
        const auto pickFrom = [&](const QString& table, long summaryType) {
            d->mstrPickOwnerTable = table;
            d->mlngPickOwnerType = summaryType;
        };
        if (inputform::KeyIn(group, {"equipment", "v_equipment"})) {
            pickFrom(QStringLiteral("EquipMent"), 5101);
            mdlDoc::SelMtlList(static_cast<shell::ListPickReceiver*>(this), 0, QString());
        } else if (inputform::KeyIn(group, {"rs_dab", "v_rs_dab", "htb", "ht_sb", "v_htb"})) {
            long ownerType = mlngGridTypeG;
            // A contract's record without an owner type of its own picks a contract.
            if (ownerType <= 0 && !group.contains(QLatin1String("rs_dab")))
                ownerType = 4001;
            pickFrom(definitionTable(ownerType), ownerType);
            mdlDoc::SelDBTblObj(static_cast<shell::ListPickReceiver*>(this), ownerType, 0);
        } else {
            OpenOwnerPicker();
        }
    } catch (const std::exception&) {
        mdlFile::WriteErrorLog(this, QStringLiteral("cmdSelObj_Click"));
    }
    d->mstrPickOwnerTable.clear();
    d->mlngPickOwnerType = 0;
}

void dlgInputEx::cmdSelAuth_Click() { OpenUserPicker(2); }

// ---- the hand-back

void dlgInputEx::AppendSelUser(long target, const QString& sText) {
    if (target == 3) {
        d->mPickedApprovers << sText;
    } else if (target == 2) {
        txtNextAuthManList->setText(WithName(txtNextAuthManList->text(), sText));
    } else if (target == 1) {
        const int col = grdPage->ColIndex(d->mstrCurField);
        const int row = grdPage->Row();
        if (col >= 0 && row >= grdPage->FixedRows())
            grdPage->SetTextMatrix(row, col, WithName(grdPage->TextMatrix(row, col), sText));
    }
}

void dlgInputEx::SetControlText(const QString& sCode, const QString& sText, long lID) {
    core::LoggedSteps steps(this, QStringLiteral("SetControlText"));
    if (d->mlngPickTarget > 0) {
        // A picked approver belongs to the approver list only.
        steps.Run([&] { AppendSelUser(d->mlngPickTarget, sText); });
        return;
    }
    if (d->mstrCurField.isEmpty()) {
        steps.Run([&] { InsertRelInfo(sCode, sText, lID); });
        return;
    }
    if (d->mlngObjID == kViewOnly) {
        steps.Run([&] {
            if (const auto rs = RecordOf(d->mstrTableName, lID)) {
                mAdoRs = rs;
                txtDetail->setPlainText(Summary(mlngGridType, rs));
            }
        });
        return;
    }
    ControlItems* items = d->mCtrlItems.get();
    if (!items)
        return;
    const auto setField = [&](const QString& field, const QString& text) {
        if (ControlItem* item = items->GetItem(field))
            item->SetText(text);
    };
    ControlItem* current = items->GetItem(d->mstrCurField);
    const QString key = d->mstrCurField.toLower();
    steps.Run([&] {
        if (inputform::KeyIn(key, {"objid", "objname"})) {
            d->mlngObjID = lID;
            // The table of the list the owner button opened, else the owner
            // list of the record type.
            QString ownerTable = d->mstrPickOwnerTable;
            long summaryType = d->mlngPickOwnerType;
            if (ownerTable.isEmpty()) {
                const inputform::OwnerRange* range = inputform::OwnerRangeOf(mlngGridType);
                if (!range)
                    return;
                ownerTable = range->ownerTable;
                summaryType = range->summaryGridType;
                if (ownerTable.isEmpty())
                    return;
            }
            if (ownerTable.compare(QLatin1String("HTB"), Qt::CaseInsensitive) == 0) {
                // A contract owner brings its code, project and custom texts.
                long contract = lID;
                steps.Run([&] { mdlControl::UpdateCtrlByHTB(QStringLiteral("HTB"), *items, QString(), contract); });
            }
            const auto owner = RecordOf(ownerTable, lID);
            if (!owner)
                return;
            const bool anotherOwner = !d->mrsParent || d->mrsParent->Eof() ||
                                      qRound64(core::LeadingNumber(d->mrsParent->Value(QStringLiteral("ID")).toString())) != lID;
            d->mrsParent = owner;
            if (anotherOwner)
                OwnerChanged();
            if (ownerTable.compare(QLatin1String("EquipMent"), Qt::CaseInsensitive) == 0)
                for (const auto& [field, column] : kEquipmentFields)
                    if (owner->HasField(QString::fromLatin1(column)))
                        setField(QString::fromLatin1(field), owner->Value(QString::fromLatin1(column)).toString());
            setField(QStringLiteral("ObjID"), QString::number(lID));
            if (owner->HasField(QStringLiteral("Name")))
                setField(QStringLiteral("ObjName"), owner->Value(QStringLiteral("Name")).toString());
            txtDetail->setProperty("Tag", QString::number(lID));
            txtDetail->setPlainText(Summary(summaryType, owner));
        } else if (inputform::KeyIn(key, {"htcode", "projname"})) {
            const auto contract = RecordOf(QStringLiteral("HTB"), lID);
            if (!contract)
                return;
            d->mrsParent = contract;
            // The contract's code, name and custom texts, as an owner pick brings them.
            long picked = lID;
            mdlControl::UpdateCtrlByHTB(QStringLiteral("HTB"), *items, QString(), picked);
            d->mlngObjID = lID;
        } else if (key == QLatin1String("xmname")) {
            const auto project = RecordOf(QStringLiteral("HT_XMB"), lID);
            if (!project)
                return;
            // The project's name and its contract and value texts.
            long projectID = lID;
            mdlControl::UpdateCtrlByHTXMB(*items, QString(), projectID);
            setField(QStringLiteral("XMID"), QString::number(lID));
        } else if (inputform::KeyIn(key, {"zlcode", "zlname"})) {
            d->mrsParent = RecordOf(QStringLiteral("HTB"), lID);
            setField(QStringLiteral("ZLCode"), sCode);
            setField(QStringLiteral("ZLName"), sText);
        } else if (inputform::KeyIn(key, {"yzname", "yzcode"})) {
            const auto seal = RecordOf(QStringLiteral("HT_YZB"), lID);
            if (!seal)
                return;
            if (seal->Value(QStringLiteral("YZState")).toString() != QStringLiteral("正常")) {
                platform::ui::MsgBox(QStringLiteral("印章【") + sCode + QStringLiteral("】不是正常状态,请选择完好状态印章！"),
                                     platform::ui::vbExclamation);
                return;
            }
            const QString project = seal->Value(QStringLiteral("ProjName")).toString();
            if (!project.isEmpty()) {
                platform::ui::MsgBox(QStringLiteral("印章【") + sCode + QStringLiteral("】已经借出工程【") + project +
                                         QStringLiteral("】了,请选择还未使用的工程！"),
                                     platform::ui::vbExclamation);
                return;
            }
            setField(QStringLiteral("YZCode"), sCode);
            setField(QStringLiteral("YZName"), sText);
        } else if (inputform::KeyIn(key, {"authmanlist", "userlistsee", "userlistperm"})) {
            if (current)
                current->SetText(WithName(current->Text(), sText));
        } else if (inputform::KeyIn(key, {"groupid", "usedepartment"})) {
            if (!current)
                return;
            // Only a text box or a combo box shows a picked group; any other
            // kind of input keeps what it holds.
            if (current->ControlType == controls::ctlkind::ComboBox && current->cmbBox) {
                // A list-only combo takes the text only as one of its entries.
                if (current->cmbBox->isEditable())
                    current->cmbBox->setEditText(sText);
                else if (const int named = current->cmbBox->findText(sText); named >= 0)
                    current->cmbBox->setCurrentIndex(named);
                const int index = current->cmbBox->findData(qlonglong(lID));
                if (index >= 0)
                    current->cmbBox->setCurrentIndex(index);
            } else if (current->ControlType == controls::ctlkind::TextBox) {
                current->SetText(sText);
                current->SetTag(qlonglong(lID));
            }
            if (key == QLatin1String("usedepartment") || startup::gUseGroup == 1)
                LoadKeeperList(lID);
        } else if (key == QLatin1String("empman")) {
            if (current)
                current->SetText(sText);
            platform::db::DbGate11* db = inputform::AccountSet();
            const auto rs = db ? db->OpenRsParams(QStringLiteral("Select NewDepartMent, Tel, MobileTel From "
                                                                 "RS_Employee Where Name=?"),
                                                  {sText})
                               : nullptr;
            if (!rs || rs->Eof())
                return;
            const QString department = rs->Value(QStringLiteral("NewDepartMent")).toString();
            setField(QStringLiteral("DepartMent"), department);
            setField(QStringLiteral("NewDepartMent"), department);
        } else if (key == QLatin1String("j_corpname")) {
            // The client is the record's party, which lists and analyses
            // show from Vender, unless the party is a supplier.
            if (current)
                current->SetText(sText);
            ControlItem* party = items->GetItem(QStringLiteral("Vender"));
            if (party && !IsSupplierName(party->Text()))
                party->SetText(sText);
        } else if (current) {
            current->SetText(sText);
        }
    });
    OnInputChanged();
}

void dlgInputEx::SetSelGroup(long lID, const QString& sText, const QString& strTable) {
    core::LoggedSteps steps(this, QStringLiteral("SetSelGroup"));
    if (d->mlngPickTarget > 0) {
        steps.Run([&] { AppendSelUser(d->mlngPickTarget, sText); });
        return;
    }
    ControlItem* current = d->mCtrlItems ? d->mCtrlItems->GetItem(d->mstrCurField) : nullptr;
    if (!current)
        return;
    const QString key = d->mstrCurField.toLower();
    steps.Run([&] {
        if (key == QLatin1String("usedepartment")) {
            if (const auto group = RecordOf(strTable, lID))
                current->SetText(group->Value(QStringLiteral("Name")).toString());
        } else if (inputform::KeyIn(key, {"authmanlist", "userlistsee", "userlistperm"})) {
            current->SetText(WithName(current->Text(), sText));
        } else {
            current->SetText(sText);
        }
    });
    OnInputChanged();
}

// The keepers of a group: its users who may approve.
void dlgInputEx::LoadKeeperList(long groupID) {
    ControlItem* keeper = d->mCtrlItems ? d->mCtrlItems->GetItem(QStringLiteral("BGMan")) : nullptr;
    platform::db::DbGate11* db = inputform::AccountSet();
    if (!keeper || !keeper->cmbBox || !db)
        return;
    keeper->cmbBox->clear();
    // Each keeper carries his user ID; the box restores the choice stored for it.
    QString key;
    mdlControl::LoadComboListBySql(keeper->cmbBox,
                                   db,
                                   QStringLiteral("Select * From v_Sys_users Where GroupID=") + QString::number(groupID) +
                                       QStringLiteral(" And AuthGrade>0"),
                                   QStringLiteral("Name"), key, true);
    keeper->IsLoadList = true;
}
