// The record's way into the inputs and back: SerialControls. Loading keeps
// the record's facts in the form (ID, audit and execution flags, group,
// maker, owner), fills a new record's defaults and never shows a stored
// password. Saving writes the inputs into the record's row by its ID (a new
// row numbered by the allocator, which draws again when another workstation
// took the number), with a typed password stored as its hash.
#include "InputFormState.h"

#include "controls/ControlItems.h"
#include "controls/SerialAdoRs.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/RunGlobals.h"
#include "core/mdlIndex.h"
#include "platform/base/AppError.h"
#include "platform/base/Variant.h"
#include "platform/db/DbGate11.h"
#include "security/PasswordHash.h"

#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QRegularExpression>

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
    const auto rs = db->OpenRs(QStringLiteral("Select ID, Name From ") + d->mstrTableGroup +
                               QStringLiteral(" Order By OrderNo, ID"));
    if (!rs) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadCtrlByRs"), d->mstrTableGroup, db->ErrorText());
        return;
    }
    group->cmbBox->clear();
    for (; !rs->Eof(); rs->MoveNext())
        group->cmbBox->addItem(rs->Value(QStringLiteral("Name")).toString(), rs->Value(QStringLiteral("ID")));
    group->cmbBox->setCurrentIndex(-1);
    group->IsLoadList = true;
}

bool dlgInputEx::LoadRecordIntoControls(long lOperType) {
    if (!d->mCtrlItems)
        return false;
    d->mbFilling = true;
    core::LoggedSteps steps(this, QStringLiteral("SerialControls"));
    steps.Run([&] { LoadGroupList(); });
    const bool fromRecord = HasCurrentRow(mAdoRs) && lOperType != kAdd;
    if (fromRecord) {
        d->mlngID = RecordNumber(mAdoRs, "ID");
        d->mlngCheckFlag = RecordNumber(mAdoRs, "CheckFlag");
        d->mlngFlagE = RecordNumber(mAdoRs, "FlagE");
        d->mlngGroupID = RecordNumber(mAdoRs, "GroupID");
        if (mAdoRs->HasField(QStringLiteral("BillMan")))
            d->mstrBillMan = mAdoRs->Value(QStringLiteral("BillMan")).toString();
        if (const long owner = RecordNumber(mAdoRs, "ObjID"); owner > 0)
            d->mlngObjID = owner;
        steps.Run([&] { mdlControl::SerialAdoRs(d->mCtrlItems.get(), mAdoRs.get(), true); });
    }
    if (lOperType == kAdd || lOperType == kCopyAdd) {
        // A copy starts from the shown values but is a new record of this user.
        d->mlngID = 0;
        d->mlngCheckFlag = 0;
        d->mlngFlagE = 0;
        d->mstrBillMan = core::gUserName;
        steps.Run([&] { LoadNewRecordDefaults(); });
    }
    // A stored password is never shown: an empty password input keeps it.
    for (const char* field : {"Pwd", "PwdEx"})
        if (ControlItem* pwd = d->mCtrlItems->GetItem(QString::fromLatin1(field)))
            steps.Run([&] { pwd->SetText(QString()); });
    d->mbFilling = false;
    return true;
}

void dlgInputEx::LoadNewRecordDefaults() {
    ControlItems& items = *d->mCtrlItems;
    if (ControlItem* billMan = items.GetItem(QStringLiteral("BillMan")); billMan && billMan->Text().isEmpty())
        billMan->SetText(core::gUserName);
    for (ControlItem* item : items.Inputs())
        if (item->dtp && (d->mlngOperType == kAdd || !item->dtp->date().isValid() ||
                          item->dtp->date() <= QDate(1901, 1, 1)))
            item->dtp->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    if (ControlItem* group = items.GetItem(QStringLiteral("GroupID")); group && group->cmbBox) {
        const long wanted = d->mlngGroupID > 0 ? d->mlngGroupID : d->mlngObjID;
        const int index = group->cmbBox->findData(qlonglong(wanted));
        if (index >= 0)
            group->cmbBox->setCurrentIndex(index);
    }
    GetNewCode();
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
    if (isNew)
        rs->AddNew();
    else if (rs->Eof())
        throw platform::AppError(platform::errnum::NoCurrentRecord, QStringLiteral("记录已不存在"));
    if (!mdlControl::SerialAdoRs(d->mCtrlItems.get(), rs.get(), false))
        return false;

    // Fields the inputs do not carry.
    if (isNew) {
        if (rs->HasField(QStringLiteral("BillMan")) && IsEmptyValue(rs->Value(QStringLiteral("BillMan"))))
            rs->SetValue(QStringLiteral("BillMan"), core::gUserName);
        if (rs->HasField(QStringLiteral("BillDate")) && IsEmptyValue(rs->Value(QStringLiteral("BillDate"))))
            rs->SetValue(QStringLiteral("BillDate"), QDateTime::currentDateTime());
        if (!d->mCtrlItems->GetItem(QStringLiteral("ObjID")) && d->mlngObjID > 0)
            SetIfPresent(*rs, "ObjID", qlonglong(d->mlngObjID));
        if (d->mstrTGField.compare(QLatin1String("GroupID"), Qt::CaseInsensitive) == 0 &&
            !d->mCtrlItems->GetItem(QStringLiteral("GroupID")) && d->mlngObjID > 0)
            SetIfPresent(*rs, "GroupID", qlonglong(d->mlngObjID));
        if (d->mlngPID > 0)
            SetIfPresent(*rs, "ParentID", qlonglong(d->mlngPID));
        if (d->mlngRelID > 0)
            SetIfPresent(*rs, "RelID", qlonglong(d->mlngRelID));
        for (const char* flag : {"CheckFlag", "FlagE"})
            SetIfPresent(*rs, flag, 0);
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
