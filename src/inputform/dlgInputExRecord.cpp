// The record's way into the inputs and back: SerialControls. Loading keeps
// the record's facts in the form (ID, audit and execution flags, group,
// maker, owner), fills a new record's defaults and never shows a stored
// password. Saving writes the inputs into the record's row by its ID (a new
// row numbered by the allocator, which draws again when another workstation
// took the number), with a typed password stored as its hash.
#include "InputFormState.h"

#include "controls/ControlItems.h"
#include "controls/GroupComboTree.h"
#include "controls/GroupTreeSearch.h"
#include "controls/SerialAdoRs.h"
#include "controls/TextWidthLimit.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/RecordText.h"
#include "core/SqlLookupSupport.h"
#include "core/RunGlobals.h"
#include "core/ShellPictures.h"
#include "core/TextUtils.h"
#include "controls/GroupTreeSearch.h"
#include "core/mdlIndex.h"
#include "lists/OrderNumbering.h"
#include "platform/base/AppError.h"
#include "platform/base/Variant.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"
#include "rules/events/FieldEvents.h"
#include "rules/flows/NextFlowStep.h"
#include "security/DataScope.h"
#include "security/PasswordHash.h"
#include "startup/AccountSetParameters.h"
#include "startup/LoginRecord.h"
#include "reports/analyses/equipment/EquipmentStatistics.h"

#include <QDate>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <algorithm>

namespace inputform {

// Table and column names come from the definition rows and the stored field
// lists; only plain names are put into statements.
bool IsPlainName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

} // namespace inputform

namespace {

long RecordNumber(const platform::db::RecordsetPtr& rs, const char* field) {
    const QString name = QString::fromLatin1(field);
    if (!rs || rs->Eof() || rs->Bof() || !rs->HasField(name))
        return 0;
    return long(core::LeadingNumber(rs->Value(name).toString()));
}

bool HasCurrentRow(const platform::db::RecordsetPtr& rs) { return rs && rs->State() != 0 && !rs->Eof() && !rs->Bof(); }

void SetIfPresent(platform::db::Recordset& rs, const char* field, const QVariant& value) {
    const QString name = QString::fromLatin1(field);
    if (rs.HasField(name))
        rs.SetValue(name, value);
}

bool IsEmptyValue(const QVariant& value) { return value.isNull() || value.toString().trimmed().isEmpty(); }

} // namespace

bool dlgInputEx::SerialControls(bool bLoad, long lOperType) {
    return bLoad ? LoadRecordIntoControls(lOperType) : WriteControlsIntoRecord(lOperType);
}

void dlgInputEx::LoadGroupList() {
    ControlItem* group = d->mCtrlItems->GetItem(QStringLiteral("GroupID"));
    if (!group || !group->cmbBox || group->IsLoadList || !inputform::IsPlainName(d->mstrTableGroup))
        return;
    platform::db::DbGate11* db =
        d->mstrTableGroup.compare(QLatin1String("pub_cjgroup"), Qt::CaseInsensitive) == 0 && d->mDbAdo
            ? d->mDbAdo
            : inputform::AccountSet();
    if (!db)
        return;
    // Only the groups the user may see of the tables whose groups are scoped.
    static const QStringList scoped{QStringLiteral("pub_cusgroup"), QStringLiteral("equip_group"),
                                    QStringLiteral("mem_group"),    QStringLiteral("ht_group"),
                                    QStringLiteral("rs_empgroup"),  QStringLiteral("sys_ugroup")};
    QString scope;
    if (scoped.contains(d->mstrTableGroup.toLower()) && mlngGridType != 6082)
        scope = mdlSystem::GetPermGroupFilter(d->mstrTableGroup, QStringLiteral("ID"), 0, mlngGridType, 0);
    // Subgroups show under their group, as in the group tree. A list that
    // cannot be read stays empty without a word; the load goes on.
    const auto rs = db->OpenRs(QStringLiteral("Select * From ") + d->mstrTableGroup +
                               (scope.isEmpty() ? QString() : QStringLiteral(" Where ") + scope) +
                               QStringLiteral(" Order By OrderNo, ID"));
    if (rs)
        controls::FillGroupCombo(group->cmbBox, *rs);
    group->IsLoadList = true;
}

// A step that fails ends the load with one log line and False: the form
// then opens without its per-table settings and control states, instead of
// showing a record only partly transferred as if it were whole.
bool dlgInputEx::LoadRecordIntoControls(long lOperType) {
    if (!d->mCtrlItems)
        return false;
    d->mbFilling = true;
    const bool loaded = TransferRecordIntoControls(lOperType);
    d->mbFilling = false;
    return loaded;
}

bool dlgInputEx::TransferRecordIntoControls(long lOperType) {
    core::LoggedSteps steps(this, QStringLiteral("SerialControls"));
    const auto run = [&](auto&& step) {
        steps.Run(step, QStringLiteral("|"));
        return !steps.Failed();
    };
    if (!run([&] { LoadGroupList(); }) ||
        !run([&] { mdlControl::LimitTextsToColumns(d->mCtrlItems.get(), mAdoRs.get()); }))
        return false;
    const bool fromRecord = HasCurrentRow(mAdoRs) && lOperType != kAdd;
    if (fromRecord) {
        d->mlngID = RecordNumber(mAdoRs, "ID");
        d->mlngCheckFlag = RecordNumber(mAdoRs, "CheckFlag");
        if (d->mlngShowExec == 1)
            d->mlngFlagE = RecordNumber(mAdoRs, "FlagE");
        // A group chosen before the load stays; a record without one sets none.
        if (const long group = RecordNumber(mAdoRs, "GroupID"); d->mlngGroupID == 0 && group != 0)
            d->mlngGroupID = group;
        if (mAdoRs->HasField(QStringLiteral("BillMan")))
            d->mstrBillMan = mAdoRs->Value(QStringLiteral("BillMan")).toString();
        if (mAdoRs->HasField(QStringLiteral("AuthMan")))
            d->mstrAuthMan = mAdoRs->Value(QStringLiteral("AuthMan")).toString();
        // A stored record belongs to the owner it names, none included: an
        // edit opened from an owner's list must not move it to that owner.
        // The caller's modes (no owner, view only) are not owners and stay:
        // a view-only form must never write.
        if (mAdoRs->HasField(QStringLiteral("ObjID")) && d->mlngObjID >= 0)
            d->mlngObjID = RecordNumber(mAdoRs, "ObjID");
        if (!run([&] { mdlControl::SerialAdoRs(d->mCtrlItems.get(), mAdoRs.get(), true); }) ||
            !run([&] { LoadOwnerOfRecord(); }))
            return false;
    }
    if (fromRecord && lOperType != kCopyAdd) {
        if (!run([&] { NoteReadRecord(*mAdoRs); }))
            return false;
    } else {
        d->mReadRecord.clear();
    }
    if (lOperType == kAdd || lOperType == kCopyAdd) {
        // A copy starts from the shown values but is a new record of this
        // user; the maker of the record copied stays known, so copying
        // another user's record asks for the right to his records.
        d->mlngID = 0;
        d->mlngCheckFlag = 0;
        d->mlngFlagE = 0;
        if (lOperType == kAdd || !fromRecord)
            d->mstrBillMan = core::gUserName;
        if (!run([&] { LoadNewRecordDefaults(); }))
            return false;
    }
    // A stored password is never shown: an empty password input keeps it.
    for (const char* field : {"Pwd", "PwdEx"})
        if (ControlItem* pwd = d->mCtrlItems->GetItem(QString::fromLatin1(field)))
            if (!run([&] { pwd->SetText(QString()); }))
                return false;
    return true;
}

// What the record holds by ID and the inputs show by name: its owner (name
// and summary), its project, its kind of receipt or payment.
void dlgInputEx::LoadOwnerOfRecord() {
    ControlItems& items = *d->mCtrlItems;
    const long owner = RecordNumber(mAdoRs, "ObjID");
    if (mAdoRs->HasField(QStringLiteral("ObjID")) && inputform::IsPlainName(d->mstrTableGroup) && owner > 0) {
        platform::db::DbGate11* db = inputform::AccountSet();
        const auto parent = db ? db->OpenRsParams(QStringLiteral("Select * From ") + d->mstrTableGroup +
                                                      QStringLiteral(" Where ID=?"),
                                                  {qlonglong(owner)})
                               : nullptr;
        if (parent && !parent->Eof()) {
            d->mrsParent = parent;
            if (ControlItem* name = items.GetItem(QStringLiteral("ObjName")); name && parent->HasField(QStringLiteral("Name")))
                name->SetText(parent->Value(QStringLiteral("Name")).toString());
            if (mlngGridType >= 5101 && mlngGridType <= 5107)
                txtDetail->setPlainText(mdlJxc::GetTextFromRs(5101, parent.get(), 0).toString());
            if (d->mlngShowSelObj == 1 || mlngGridTypeG > 0) {
                txtDetail->setProperty("Tag", QString::number(owner));
                txtDetail->setPlainText(mdlJxc::GetTextFromRs(int(mlngGridTypeG), parent.get(), 0).toString());
            }
        }
    }
    if (ControlItem* project = items.GetItem(QStringLiteral("XMName")))
        project->SetTag(qlonglong(RecordNumber(mAdoRs, "XMID")));
    if (mlngGridType == 4002)
        if (ControlItem* kind = items.GetItem(QStringLiteral("SFKName")))
            kind->SetTag(qlonglong(RecordNumber(mAdoRs, "HTSFType")));
}

// The first default that fails ends the defaults with one log line; the
// form opens with those set so far, as a record to be completed by hand.
void dlgInputEx::LoadNewRecordDefaults() {
    core::LoggedSteps(this, QStringLiteral("PreLoadSerialControl")).Run([&] { PresetNewRecord(); });
}

void dlgInputEx::PresetNewRecord() {
    ControlItems& items = *d->mCtrlItems;
    const auto show = [&](const char* field, const QString& text) {
        if (ControlItem* item = items.GetItem(QString::fromLatin1(field)))
            item->SetText(text);
    };
    const auto ownerText = [&](const char* column) {
        const QString name = QString::fromLatin1(column);
        return d->mrsParent && !d->mrsParent->Eof() && d->mrsParent->HasField(name) ? d->mrsParent->Value(name).toString()
                                                                                     : QString();
    };
    if (ControlItem* billMan = items.GetItem(QStringLiteral("BillMan")); billMan && billMan->Text().isEmpty())
        billMan->SetText(core::gUserName);
    for (ControlItem* item : items.Inputs())
        if (item->dtp && (d->mlngOperType == kAdd || !item->dtp->date().isValid() ||
                          item->dtp->date() <= QDate(1901, 1, 1)))
            item->dtp->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    if (d->mlngOperType == kAdd) {
        // A new record is this user's, in this user's department.
        show("EmpMan", core::gUserName);
        show("DepartMent", startup::gDeptName);
        // The hours the owning equipment has run so far.
        if (items.GetItem(QStringLiteral("LJYZHours"))) {
            const QDate today = QDate::currentDate();
            show("LJYZHours", inputform::ShortText(mdlRpt::GetEquipTJValue(QStringLiteral("ljyzhours"), d->mlngObjID,
                                                                           today.year(), today.month(), 0)));
        }
        // Added under no group: the group of the user's department, when the
        // account set presets it.
        if (d->mlngObjID == 0 && items.GetItem(QStringLiteral("GroupID")))
            d->mlngObjID = long(core::NumberOf(mdlIndex::GetDeptIDByName(d->mstrTableGroup)));
        if (items.GetItem(QStringLiteral("ObjID")))
            show("ObjID", QString::number(std::max(d->mlngObjID, 0L)));
        switch (mlngGridType) {
        case 4162:
            // Prices carried by the record the form was handed.
            if (HasCurrentRow(mAdoRs))
                for (const char* price : {"CQPrice1", "CQPrice2", "BQPrice"})
                    if (mAdoRs->HasField(QString::fromLatin1(price)))
                        show(price, core::ValueText(mAdoRs->Value(QString::fromLatin1(price))));
            break;
        case 4077:
            show("JCState", QStringLiteral("进行中"));
            break;
        case 4108:
            show("ZCIOType", QStringLiteral("出库"));
            show("JCState", QStringLiteral("进行中"));
            break;
        case 5008:
        case 6008:
            if (d->mrsParent && !d->mrsParent->Eof()) {
                show("OldDepartMent", ownerText("UseDepartMent"));
                show("OldEmpMan", ownerText("EmpMan"));
                show("OldBGMan", ownerText("BGMan"));
                show("OldAddress", ownerText("Address"));
                show("OldTeam", ownerText("UseTeam"));
            }
            break;
        case 5101:
        case 5106:
            if (ControlItem* group = items.GetItem(QStringLiteral("GroupID"))) {
                // Where departments are user groups, a new card belongs to
                // the user's group; elsewhere the group it was added under
                // stays, since no group of the user is known.
                if (startup::gDeptID > 0) {
                    d->mlngObjID = startup::gDeptID;
                    group->SetText(startup::gDeptName);
                    if (group->cmbBox)
                        if (const int index = group->cmbBox->findData(qlonglong(d->mlngObjID)); index >= 0)
                            group->cmbBox->setCurrentIndex(index);
                }
                // Used by the department of the user who registers it.
                show("UseDepartMent", startup::gDeptName);
                show("DepartMent", startup::gDeptParentName);
                show("BGMan", startup::gDeptLeader);
            }
            break;
        case 6060:
            show("PeriodUnit", QStringLiteral("小时"));
            break;
        case 6107:
            show("Amount", QStringLiteral("1"));
            break;
        case 7002:
            show("OldDepartMent", ownerText("NewDepartMent"));
            show("OldHeadShip", ownerText("HeadShip"));
            break;
        default:
            break;
        }
        show("AuthMan", core::gUserName);
        if (ControlItem* date = items.GetItem(QStringLiteral("AuthDate")); date && date->dtp)
            date->dtp->setDateTime(QDateTime::currentDateTime());
    } else if (d->mlngOperType == kCopyAdd) {
        // A copy is booked in now.
        StartCopyAsOwnRecord(QStringLiteral("PreLoadSerialControl"));
        if (ControlItem* booked = items.GetItem(QStringLiteral("BookInDate")); booked && booked->dtp)
            booked->dtp->setDateTime(QDateTime::currentDateTime());
        if (mlngGridType == 6080)
            show("GBCode", mdlSystem::GetOrderCodeEx(int(d->mlngObjID), d->mstrTableName, QStringLiteral("GBCode"),
                                                     QString(), d->mstrFormat,
                                                     QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                                                     d->mstrDateField));
    }
    if (mlngGridType == inputform::kFlowStepGridType && (d->mlngOperType == kAdd || d->mlngOperType == kCopyAdd)) {
        // A step record belongs to the owner's next step; a finished flow takes none.
        long step = 0;
        const QString name = mdlSystem::GetNextFlowStep(mlngGridType, d->mlngObjID, d->mstrTableName, step);
        if (name.isEmpty()) {
            d->mbFlowFinished = true;
            platform::ui::MsgBox(QStringLiteral("已经审核完毕，无需再审核！"), platform::ui::vbExclamation);
            return;
        }
        show("FlowCurNo", QString::number(step));
        show("FlowCurStep", name);
    }
    if (ControlItem* group = items.GetItem(QStringLiteral("GroupID")); group && group->cmbBox) {
        const long wanted = d->mlngGroupID > 0 ? d->mlngGroupID : d->mlngObjID;
        const int index = group->cmbBox->findData(qlonglong(wanted));
        if (index >= 0)
            group->cmbBox->setCurrentIndex(index);
    }
    GetNewCode();
}

// A copy is a new record of the user who copies: he is its maker, and it has
// not entered any approval flow, whatever the record it was copied from had
// gone through.
void dlgInputEx::StartCopyAsOwnRecord(const QString& procedure) {
    if (!d->mCtrlItems)
        return;
    ControlItems& items = *d->mCtrlItems;
    core::LoggedSteps steps(this, procedure);
    const auto show = [&](const char* field, const QString& text) {
        if (ControlItem* item = items.GetItem(QString::fromLatin1(field)))
            steps.Run([&] { item->SetText(text); });
    };
    show("BillMan", core::gUserName);
    for (const char* field :
         {"AuthResult", "AuthStatus", "AuthMan", "NextAuthMan", "AuthStepName", "AuthNote", "AuthEdManList"})
        show(field, QString());
    show("AuthStepNo", QStringLiteral("0"));
    show("FlowID", QStringLiteral("0"));
}

bool dlgInputEx::WriteControlsIntoRecord(long lOperType) {
    auto* db = RecordDb();
    if (!d->mCtrlItems || !db || !inputform::IsPlainName(d->mstrTableName))
        return false;
    const bool isNew = lOperType == kAdd || lOperType == kCopyAdd;
    const QString table = d->mstrTableName;
    const auto rs = isNew ? db->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"))
                          : db->OpenRsParams(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"),
                                             {qlonglong(d->mlngID)});
    if (!rs)
        throw platform::AppError(platform::errnum::DatabaseError, db->ErrorText());
    if (isNew) {
        rs->AddNew();
        // A file attached in the form was copied into the record's folder of
        // the shared folder; the record keeps that folder to find it again.
        if (d->mCtrlItems->GetItem(QStringLiteral("FilePath")))
            SetIfPresent(*rs, "RelPath", rules::events::StoredRelPath(GetRelPath()));
    } else if (rs->Eof()) {
        throw platform::AppError(platform::errnum::RowChanged, QStringLiteral("记录已不存在"));
    } else if (!d->mReadRecord.isEmpty()) {
        // What may be overwritten is what the form read, not what is stored now.
        rs->TakeReadValues(d->mReadRecord);
    }
    if (!mdlControl::SerialAdoRs(d->mCtrlItems.get(), rs.get(), false))
        return false;

    // Fields the inputs do not carry.
    const auto hasInput = [&](const char* field) { return d->mCtrlItems->GetItem(QString::fromLatin1(field)) != nullptr; };
    const auto isEmpty = [&](const char* field) {
        const QString name = QString::fromLatin1(field);
        return rs->HasField(name) && IsEmptyValue(rs->Value(name));
    };
    // A record without a maker, and no input for one, is this user's.
    if (isEmpty("BillMan") && !hasInput("BillMan"))
        rs->SetValue(QStringLiteral("BillMan"), core::gUserName);
    // Booking dates the form does not show are the moment of saving.
    for (const char* dated : {"BillDate", "LRDate", "BookInDate", "JDDate"})
        if (!hasInput(dated) && isEmpty(dated))
            rs->SetValue(QString::fromLatin1(dated), QDateTime::currentDateTime());
    if (!hasInput("AuthStatus") && isEmpty("AuthStatus"))
        rs->SetValue(QStringLiteral("AuthStatus"), QStringLiteral("未提交/未通过"));
    if (!hasInput("BillCode") && isEmpty("BillCode")) {
        const QString code = mdlSystem::GetOrderCodeEx(int(d->mlngObjID), d->mstrTableName, QStringLiteral("BillCode"),
                                                       d->mstrPreCode, d->mstrFormat,
                                                       QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                                                       d->mstrDateField);
        if (!code.isEmpty())
            rs->SetValue(QStringLiteral("BillCode"), code);
    }
    if (d->mlngRelID > 0)
        SetIfPresent(*rs, "RelID", qlonglong(d->mlngRelID));
    // A child record keeps its parent; an edit leaves the stored one.
    if (d->mlngPID != 0 && lOperType != kEdit)
        SetIfPresent(*rs, "ParentID", qlonglong(d->mlngPID));
    if (isNew) {
        // Only a new record takes the group it was opened under, and only
        // where the type's group is its GroupID: an edit opened under a
        // parent group would move the record, and a type owned by another
        // table would store its owner's ID as a group.
        if (d->mstrTGField.compare(QLatin1String("GroupID"), Qt::CaseInsensitive) == 0 && !hasInput("GroupID") &&
            d->mlngObjID > 0)
            SetIfPresent(*rs, "GroupID", qlonglong(d->mlngObjID));
        for (const char* flag : {"CheckFlag", "FlagE"})
            SetIfPresent(*rs, flag, 0);
    }
    // An equipment card registers the quantity it holds; an attached one is
    // a main item of its own; an approval record is stamped by its saver.
    if (rs->HasField(QStringLiteral("Amount")) &&
        (mlngGridType == 5101 || mlngGridType == 5301 || (mlngGridType == 5106 && rs->HasField(QStringLiteral("IsMain"))))) {
        SetIfPresent(*rs, "AmountDJ", rs->Value(QStringLiteral("Amount")));
        if (mlngGridType == 5106)
            rs->SetValue(QStringLiteral("IsMain"), 1);
    }
    if (mlngGridType == 5115) {
        SetIfPresent(*rs, "AuthMan", core::gUserName);
        SetIfPresent(*rs, "AuthTime", QDateTime::currentDateTime());
    }
    // Fields kept outside the inputs' texts: the owner (picked in the form
    // or given by the caller), the project picked for the record, the kind
    // of a payment plan, the search name made from the name.
    {
        // The form's owner, over what an ObjID input shows; a picked owner
        // wins, and without a pick the form's owner stands.
        long owner = d->mlngObjID;
        if (d->mlngShowSelObj == 1)
            if (const long picked = long(core::LeadingNumber(txtDetail->property("Tag").toString())); picked > 0)
                owner = picked;
        if (owner > 0)
            SetIfPresent(*rs, "ObjID", qlonglong(owner));
    }
    // The kind and the project as their inputs hold them, none (0) included:
    // a cleared project leaves the record. An input that never held one
    // leaves the column as it is.
    const auto heldID = [](ControlItem* item, const char* column, platform::db::Recordset& record) {
        bool isNumber = false;
        const qlonglong id = item ? item->Tag().toString().trimmed().toLongLong(&isNumber) : 0;
        if (isNumber)
            SetIfPresent(record, column, id);
    };
    if (mlngGridType == 4002 && !d->mCtrlItems->GetItem(QStringLiteral("HTSFType")))
        heldID(d->mCtrlItems->GetItem(QStringLiteral("SFKName")), "HTSFType", *rs);
    heldID(d->mCtrlItems->GetItem(QStringLiteral("XMName")), "XMID", *rs);
    if (rs->HasField(QStringLiteral("SName")) && !d->mCtrlItems->GetItem(QStringLiteral("SName")) &&
        rs->HasField(QStringLiteral("Name"))) {
        // The short code is made from the name, which may be longer than the
        // code's column: it is cut to the column.
        QString initials = mdlString::GetPinyinInitials(rs->Value(QStringLiteral("Name")).toString());
        if (const long width = controls::TextColumnWidth(rs->Fields(QStringLiteral("SName"))); width > 0)
            initials.truncate(width);
        rs->SetValue(QStringLiteral("SName"), initials);
    }
    if (ControlItem* pwd = d->mCtrlItems->GetItem(QStringLiteral("Pwd")); pwd && rs->HasField(QStringLiteral("Pwd"))) {
        const QString typed = pwd->Text();
        if (typed.isEmpty() && !isNew) {
            rs->SetValue(QStringLiteral("Pwd"), rs->OriginalValue(rs->FieldIndex(QStringLiteral("Pwd"))));
        } else {
            const QString hash = typed.isEmpty() ? QString() : security::HashPassword(typed);
            if (!typed.isEmpty() && hash.isEmpty())
                throw platform::AppError(platform::errnum::DatabaseError, QStringLiteral("密码无法保存"));
            rs->SetValue(QStringLiteral("Pwd"), hash);
        }
    }

    // A file chosen for the record goes into the record itself only on the
    // server; the file engine keeps just its path.
    if (!mstrFileName.isEmpty() && startup::gFileSaveToDB == 1 && rs->HasField(QStringLiteral("ContB")))
        if (const platform::db::DbGate11* accountSet = inputform::AccountSet(); accountSet && accountSet->DBType == 1)
            mdlSystem::SavePicToField(rs->Fields(QStringLiteral("ContB")), mstrFileName);

    if (isNew) {
        const auto id = mdlIndex::InsertWithNewID(db, table, QStringLiteral("ID"), [&](int newID) {
            rs->SetValue(QStringLiteral("ID"), newID);
            rs->Update();
            return true;
        });
        if (!id)
            throw platform::AppError(platform::errnum::DatabaseError, db->ErrorText());
        d->mlngID = *id;
    } else {
        rs->Update();
    }
    return true;
}
